/*
 * Implements a feature set as a shared, ordered std::set in which the feature number alone decides
 * order and identity. FeatureNumberLess supplies that order, and the intersection and both
 * comparisons rely on it by walking two sets side by side in ascending order. Since the methods
 * dereference the storage pointer, each set must have storage, even when it has no features.
 */
#include "SharedFeatureIdSet.h"

#include <utility>

#include "FeatureId.h"
#include "OrdanAssert.h"

namespace {

// No class derives from FeatureId: its number is read without a virtual call.
DataModelIds::tagFeatureEnum NumberOf(const OdqSharedPtr<const FeatureId>& kr) { return kr->FeatureId::GetFeatureEnum(); }

}  // namespace

// Two different FeatureId objects with the same number count as equal, so the set keeps the one
// inserted first. Elements must not be null, because both are dereferenced.
bool SharedFeatureIdSet::FeatureNumberLess::operator()(const OdqSharedPtr<const FeatureId>& krA,
                                                       const OdqSharedPtr<const FeatureId>& krB) const {
  return NumberOf(krA) < NumberOf(krB);
}

// Lookup by number compares in both directions, so this overload and the next one are both needed
// by find.
bool SharedFeatureIdSet::FeatureNumberLess::operator()(const OdqSharedPtr<const FeatureId>& krA,
                                                       DataModelIds::tagFeatureEnum eB) const {
  return NumberOf(krA) < eB;
}

bool SharedFeatureIdSet::FeatureNumberLess::operator()(DataModelIds::tagFeatureEnum eA,
                                                       const OdqSharedPtr<const FeatureId>& krB) const {
  return eA < NumberOf(krB);
}

SharedFeatureIdSet::SharedFeatureIdSet() : m_shpoFeatureIdSet(new FeatureIdSet()) {}

SharedFeatureIdSet::SharedFeatureIdSet(FeatureIdSet oSet)
    : m_shpoFeatureIdSet(new FeatureIdSet(std::move(oSet))) {}

// Adopts the caller's storage without copying it; the pointer must not be null.
SharedFeatureIdSet::SharedFeatureIdSet(const OdqSharedPtr<FeatureIdSet>& kshpoSet)
    : m_shpoFeatureIdSet(kshpoSet) {}

SharedFeatureIdSet::SharedFeatureIdSet(const SharedFeatureIdSet& kroOther) = default;

SharedFeatureIdSet& SharedFeatureIdSet::operator=(const SharedFeatureIdSet& kroOther) {
  if (this != &kroOther) m_shpoFeatureIdSet = kroOther.m_shpoFeatureIdSet;
  return *this;
}

SharedFeatureIdSet::~SharedFeatureIdSet() = default;

bool SharedFeatureIdSet::IsFeatureIdInSet(const FeatureId& kroFeatureId) const {
  X_ASSERT(0 != m_shpoFeatureIdSet.get());
  return m_shpoFeatureIdSet->find(kroFeatureId.GetFeatureEnum()) != m_shpoFeatureIdSet->end();
}

bool SharedFeatureIdSet::IsFeatureIdInSet(const OdqSharedPtr<const FeatureId>& kshpoFeatureId) const {
  X_ASSERT(0 != m_shpoFeatureIdSet.get());
  return m_shpoFeatureIdSet->find(kshpoFeatureId) != m_shpoFeatureIdSet->end();
}

// Adds to the end of the vector and leaves what it already holds.
void SharedFeatureIdSet::AppendFeatureNumbers(std::vector<int32_t>& rveNumbers) const {
  for (const OdqSharedPtr<const FeatureId>& kr : GetSetRef()) rveNumbers.push_back(NumberOf(kr));
}

// Merges the two ordered sets in one pass. For {3,7,9} and {7,9,12}, 3 is skipped as the smaller,
// 7 and 9 match and are kept, and the walk stops when the left side ends.
const SharedFeatureIdSet SharedFeatureIdSet::GetIntersection(const SharedFeatureIdSet& kroOther) const {
  SharedFeatureIdSet oResult;
  FeatureIdSet& roResult = oResult.GetSetRef();
  auto itL = GetSetRef().begin(), itR = kroOther.GetSetRef().begin();
  const auto itLEnd = GetSetRef().end(), itREnd = kroOther.GetSetRef().end();
  while (itL != itLEnd && itR != itREnd) {
    const int32_t l = (*itL)->GetFeatureEnum(), r = (*itR)->GetFeatureEnum();
    if (l < r) {
      ++itL;
    } else if (r < l) {
      ++itR;
    } else {
      // Matches arrive in ascending order, so the end is the right hint and spares a search for
      // each insertion.
      roResult.insert(roResult.end(), *itL);
      ++itL;
      ++itR;
    }
  }
  return oResult;
}

// Passing the set by value copies the container, but its pointers still lead to the same FeatureId
// objects.
SharedFeatureIdSet SharedFeatureIdSet::CreateDeepCopy(const SharedFeatureIdSet& kroSource) {
  return SharedFeatureIdSet(kroSource.GetSetRef());
}

bool SharedFeatureIdSet::operator==(const SharedFeatureIdSet& kroOther) const {
  // Equal sizes are also what keeps itR from running past its end in the loop below.
  if (GetSize() != kroOther.GetSize()) return false;
  auto itR = kroOther.GetSetRef().begin();
  for (const auto& kshpo : GetSetRef())
    if (kshpo->GetFeatureEnum() != (*itR++)->GetFeatureEnum()) return false;
  return true;
}

bool SharedFeatureIdSet::operator<(const SharedFeatureIdSet& kroOther) const {
  auto itL = GetSetRef().begin(), itR = kroOther.GetSetRef().begin();
  const auto itLEnd = GetSetRef().end(), itREnd = kroOther.GetSetRef().end();
  for (; itL != itLEnd; ++itL, ++itR) {
    if (itR == itREnd) return false;
    const int32_t l = (*itL)->GetFeatureEnum(), r = (*itR)->GetFeatureEnum();
    if (l != r) return l < r;
  }
  // The left side ran out with no difference found, so it is less only if the right side has more;
  // equal sets give false, as a strict order requires.
  return itR != itREnd;
}
