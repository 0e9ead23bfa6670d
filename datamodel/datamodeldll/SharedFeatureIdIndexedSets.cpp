/*
 * Keeps a vector of shared feature sets behind a shared pointer that may be null. The public
 * queries treat null as an empty sequence, while indexed access and storing go through
 * GetOrCreateVectorOfSharedFeatureIdSet, which fills the pointer in. Sharing happens on two
 * levels: copies of an object share the vector, and a set inside the vector can share its feature
 * storage with sets held elsewhere. CreateDeepCopy separates both levels.
 */
#include "SharedFeatureIdIndexedSets.h"

#include <utility>

#include "FeatureId.h"
#include "OrdanAssert.h"

SharedFeatureIdIndexedSets::SharedFeatureIdIndexedSets() = default;

// Set 0 copies only kroSet's storage pointer, so later edits to the features show on both sides.
SharedFeatureIdIndexedSets::SharedFeatureIdIndexedSets(const SharedFeatureIdSet& kroSet)
    : m_shpvoSharedFeatureIdSets(new SetVector(1, kroSet)) {}

SharedFeatureIdIndexedSets::SharedFeatureIdIndexedSets(
    const OdqSharedPtr<SharedFeatureIdSet::FeatureIdSet>& kshpoSet)
    : m_shpvoSharedFeatureIdSets(new SetVector(1, SharedFeatureIdSet(kshpoSet))) {}

SharedFeatureIdIndexedSets::SharedFeatureIdIndexedSets(SharedFeatureIdSet::FeatureIdSet oSet)
    : m_shpvoSharedFeatureIdSets(new SetVector(1, SharedFeatureIdSet(std::move(oSet)))) {}

SharedFeatureIdIndexedSets::SharedFeatureIdIndexedSets(const SharedFeatureIdIndexedSets& kroOther) = default;

SharedFeatureIdIndexedSets& SharedFeatureIdIndexedSets::operator=(
    const SharedFeatureIdIndexedSets& kroOther) {
  if (this != &kroOther) m_shpvoSharedFeatureIdSets = kroOther.m_shpvoSharedFeatureIdSets;
  return *this;
}

SharedFeatureIdIndexedSets::~SharedFeatureIdIndexedSets() = default;

// Const, because const readers need it too; the pointer member is mutable for this. A vector made
// here holds no sets, so GetNumSharedFeatureIdSets still gives 0 afterwards.
SharedFeatureIdIndexedSets::SetVector& SharedFeatureIdIndexedSets::GetOrCreateVectorOfSharedFeatureIdSet()
    const {
  if (!IsVectorMemberInitialized()) m_shpvoSharedFeatureIdSets = OdqSharedPtr<SetVector>(new SetVector());
  return *m_shpvoSharedFeatureIdSets;
}

bool SharedFeatureIdIndexedSets::AreAllEmpty() const {
  if (!IsVectorMemberInitialized()) return true;
  for (const SharedFeatureIdSet& kro : *m_shpvoSharedFeatureIdSets)
    if (!kro.IsEmpty()) return false;
  return true;
}

uint32_t SharedFeatureIdIndexedSets::GetNumSharedFeatureIdSets() const {
  return IsVectorMemberInitialized() ? static_cast<uint32_t>(m_shpvoSharedFeatureIdSets->size()) : 0;
}

// A feature held in several sets counts once per set: {3,7} and {7} give 3, though their union has
// 2 members.
uint64_t SharedFeatureIdIndexedSets::GetTotalSize() const {
  uint64_t c = 0;
  if (IsVectorMemberInitialized())
    for (const SharedFeatureIdSet& kro : *m_shpvoSharedFeatureIdSets) c += kro.GetSize();
  return c;
}

bool SharedFeatureIdIndexedSets::IsFeatureIdInAnySet(const FeatureId& kroFeatureId) const {
  if (!IsVectorMemberInitialized()) return false;
  for (const SharedFeatureIdSet& kro : *m_shpvoSharedFeatureIdSets)
    if (kro.IsFeatureIdInSet(kroFeatureId)) return true;
  return false;
}

bool SharedFeatureIdIndexedSets::IsFeatureIdInAnySet(
    const OdqSharedPtr<const FeatureId>& kshpoFeatureId) const {
  return IsFeatureIdInAnySet(*kshpoFeatureId);
}

// Needs an existing vector, since the pointer is dereferenced unchecked. Inserting keeps an
// element that is already there, so for one feature number the FeatureId object from the lowest
// index stays.
SharedFeatureIdSet::FeatureIdSet SharedFeatureIdIndexedSets::GetUnion() const {
  SharedFeatureIdSet::FeatureIdSet oUnion;
  for (const SharedFeatureIdSet& kro : *m_shpvoSharedFeatureIdSets)
    oUnion.insert(kro.GetSetRef().begin(), kro.GetSetRef().end());
  return oUnion;
}

const SharedFeatureIdSet SharedFeatureIdIndexedSets::GetIntersection(
    const SharedFeatureIdIndexedSets& kroOther) const {
  // Must come before the GetUnion calls, which need a vector on both sides.
  if (!IsVectorMemberInitialized() || !kroOther.IsVectorMemberInitialized()) return SharedFeatureIdSet();
  const SharedFeatureIdSet oOtherUnion(kroOther.GetUnion());
  const SharedFeatureIdSet oThisUnion(GetUnion());
  return oThisUnion.GetIntersection(oOtherUnion);
}

SharedFeatureIdIndexedSets SharedFeatureIdIndexedSets::CreateDeepCopy(
    const SharedFeatureIdIndexedSets& kroSource) {
  SharedFeatureIdIndexedSets oCopy;
  // Covers a missing vector as well as one without sets; either way the copy is left without a
  // vector.
  if (kroSource.GetNumSharedFeatureIdSets() == 0) return oCopy;
  SetVector& rvCopy = oCopy.GetOrCreateVectorOfSharedFeatureIdSet();
  for (const SharedFeatureIdSet& kro : *kroSource.m_shpvoSharedFeatureIdSets)
    rvCopy.push_back(SharedFeatureIdSet::CreateDeepCopy(kro));
  return oCopy;
}

const SharedFeatureIdSet& SharedFeatureIdIndexedSets::GetSharedFeatureIdSetRef(
    unsigned int uiWhichSet) const {
  SetVector& rvoSharedFeatureIdSets = GetOrCreateVectorOfSharedFeatureIdSet();
  if (uiWhichSet < rvoSharedFeatureIdSets.size()) return rvoSharedFeatureIdSets[uiWhichSet];
  // If the assertion returns, the lines below still give the caller a valid reference.
  X_ASSERT((uiWhichSet < rvoSharedFeatureIdSets.size()),
           u"The specified index, %ld, is invalid. There are only %ld items in the container. Caller should "
           u"have used "
           u"GetNumSharedFeatureIdSets() to calculate index.",
           static_cast<LONG>(uiWhichSet), static_cast<LONG>(rvoSharedFeatureIdSets.size()));
  // Nothing is read past the end: set 0, made when there is none.
  if (rvoSharedFeatureIdSets.empty()) rvoSharedFeatureIdSets.emplace_back();
  // The reference points into the vector, so it must not be held across a SetSharedFeatureIdSet
  // call that makes the vector grow.
  return rvoSharedFeatureIdSets[0];
}

SharedFeatureIdSet& SharedFeatureIdIndexedSets::GetSharedFeatureIdSetRef(unsigned int uiWhichSet) {
  return const_cast<SharedFeatureIdSet&>(
      static_cast<const SharedFeatureIdIndexedSets*>(this)->GetSharedFeatureIdSetRef(uiWhichSet));
}

void SharedFeatureIdIndexedSets::SetSharedFeatureIdSet(SharedFeatureIdSet& roSet, unsigned int uiWhichSet) {
  SetVector& rv = GetOrCreateVectorOfSharedFeatureIdSet();
  if (uiWhichSet < rv.size()) {
    // The address test skips assigning a set to itself. Otherwise the slot lets go of its old
    // storage and shares roSet's, which objects sharing this vector see as well.
    if (&rv[uiWhichSet] != &roSet) rv[uiWhichSet] = roSet;
    return;
  }
  // The given set may live inside this vector: share it before the vector grows.
  const SharedFeatureIdSet oShared(roSet);
  // The cast comes before the addition so that the largest index does not wrap to 0 where size_t
  // is wider. With one set stored and index 3, room is made for 4, empty sets fill 1 and 2, and
  // the given set lands at 3.
  rv.reserve(static_cast<size_t>(uiWhichSet) + 1);
  while (rv.size() < uiWhichSet) rv.emplace_back();
  rv.push_back(oShared);
}
