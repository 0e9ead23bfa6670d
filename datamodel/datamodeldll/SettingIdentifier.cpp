/*
 * Implements a path through a tree of settings as a vector of pairs, each a feature and an
 * optional item index, plus one capability type that turns the last component from a feature into
 * a capability. The empty path stands for the job level. Constructors and the Push methods extend
 * the path at its end, the Get methods derive values and copies from it, and the comparisons read
 * it by component or as a flat sequence of items. A checksum of the path is cached, so an edit of
 * the vector also has to make the cached value stale.
 */
#include "SettingIdentifier.h"

#include <algorithm>

#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "QtsySyntax.h"
#include "SettingIdentifierIterator.h"

namespace DM = DataModelIds;

namespace {

// Room for four components is taken up front, so building a path of that length by successive
// appends does not reallocate the vector.
constexpr size_t kReservedComponents = 4;

// The %ld takes a LONG, so the unsigned index is cast at each use; the no-index value 0xFFFFFFFF
// then prints as -1.
const char16_t kM1[] = u"A ListOfValuesItemId (%ld) was supplied, but the feature (%s) is not a ListOfValues/1setof";
const char16_t kM2[] =
    u"The incoming SettingIdentifier is expected to be a FeatureIdWithContext because we're pushing a feature onto "
    u"it. However, it's %s.";
const char16_t kM3[] = u"The current SettingIdentifier was expected to be a feature. However, it's %s.";
const char16_t kM7[] =
    u"The current SettingIdentifier is expected to be a FeatureIdWithContext because we're pushing a feature onto it. "
    u"However, it's %s.";

}  // namespace

// The attribute-id view. Every caller discards it, so only its check is made:
// a capability type without a leaf means the identifier is inconsistent.
// Static rather than in the unnamed namespace, whose name a report would carry.
static void GetSettingIdVectorType(const SettingIdentifier::FeatIndexPairVector& krvPairs,
                                   DM::CapabilityTypeEnum eCapabilityType) {
  // A path with components is accepted with any capability type; the condition below concerns the
  // empty path.
  if (!krvPairs.empty()) return;
  X_ASSERT((eCapabilityType == DataModelIds::CAPTYPE_NO_MORE_ENUMS),
           u"The capability type is unexpectedly set to something other than CAPTYPE_NO_MORE_ENUMS, which indicates a "
           u"CapabilityId, but there's no corresponding feature in the vector!");
}

// Narrows a caller's index to the stored 16-bit form. Both 0xFFFF and 0xFFFFFFFF mean "no index"
// and give kNoItemIndex. Any other value above kLargestItemIndex throws, since plain narrowing
// would turn 65537 into 1 and so name a different item.
SimpleLovItemIdType SettingIdentifier::ToStoredItemIndex(unsigned int uiItemIndex) {
  if (uiItemIndex == 0xFFFFu || uiItemIndex == 0xFFFFFFFFu) return kNoItemIndex;
  if (uiItemIndex > kLargestItemIndex)
    X_THROW(ExceptionIndexOutOfBounds,
            u"The item index %lu is larger than the largest item index a setting identifier holds (%lu).",
            static_cast<DWORD>(uiItemIndex), static_cast<DWORD>(kLargestItemIndex));
  return static_cast<SimpleLovItemIdType>(uiItemIndex);
}

// Makes an empty path of the given type. The checksum can be marked valid at once because
// CalculateSettingIdentifierCheckSum arrives at 0 for a path without components, whatever the
// capability type.
SettingIdentifier::SettingIdentifier(DM::CapabilityTypeEnum eCapabilityType)
    : m_fChecksumIsValid(true), m_eCapabilityType(eCapabilityType) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
}

// The cached checksum is copied with its flag, so a copy of an identifier that was already hashed
// needs no second pass over the path.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource)
    : m_fChecksumIsValid(kroSource.m_fChecksumIsValid),
      m_uiChecksum(kroSource.m_uiChecksum),
      m_vFeatIndexPairs(kroSource.m_vFeatIndexPairs),
      m_eCapabilityType(kroSource.m_eCapabilityType) {}

SettingIdentifier::SettingIdentifier(SettingIdentifier&& rroSource) noexcept
    : m_fChecksumIsValid(rroSource.m_fChecksumIsValid),
      m_uiChecksum(rroSource.m_uiChecksum),
      m_vFeatIndexPairs(std::move(rroSource.m_vFeatIndexPairs)),
      m_eCapabilityType(rroSource.m_eCapabilityType) {
  // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly, and
  // the checksum is set to match the empty path. The source keeps its capability type.
  rroSource.m_vFeatIndexPairs.clear();
  rroSource.SetChecksumOfNoComponents();
}

SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  // The job level is represented by the empty path, not by a component, hence the append that
  // skips FEAT_JOB.
  AppendSkippingJob(eFeature, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(const FeatureId& kroFeature) : SettingIdentifier(kroFeature.GetFeatureEnum()) {}

// Makes a path of one component with an index, such as (A, 3). An index has a meaning only on a
// list-of-values parent, and neither the wildcard nor the job level can carry one; the asserts
// check this before the append.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, unsigned int uiItemIndex) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  const SimpleLovItemIdType sIndex = ToStoredItemIndex(uiItemIndex);
  X_ASSERT((eFeature != DataModelIds::FEAT_ANY));
  X_ASSERT((eFeature != DataModelIds::FEAT_JOB));
  X_ASSERT((FeatureId::IsListOfValuesParentFeature(eFeature)), kM1, static_cast<LONG>(uiItemIndex),
           FeatureId(eFeature).GetDumpDisplayString(true));
  Append(eFeature, sIndex);
}

SettingIdentifier::SettingIdentifier(const FeatureId& krfeatId, const ListOfValuesItemId& kroItem) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  const DM::tagFeatureEnum eFeature = krfeatId.GetFeatureEnum();
  const SimpleLovItemIdType sIndex = ToStoredItemIndex(kroItem.GetItemIndex());
  X_ASSERT((eFeature != DataModelIds::FEAT_ANY));
  X_ASSERT((eFeature != DataModelIds::FEAT_JOB));
  X_ASSERT((krfeatId.IsListOfValuesParentFeature()), kM1, static_cast<LONG>(kroItem.GetItemIndex()),
           krfeatId.GetDumpDisplayString(true));
  Append(eFeature, sIndex);
}

// Makes a capability without context: the single component names the feature the capability
// belongs to. The plain Append is used, so a capability of FEAT_JOB does keep FEAT_JOB as its
// component.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eCapabilityType)
    : m_eCapabilityType(eCapabilityType) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  Append(eFeature, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(const CapabilityId& kroCapability)
    : SettingIdentifier(kroCapability.GetFeatureEnum(), kroCapability.GetCapabilityTypeEnum()) {}

// ToStoredItemIndex turns 0xFFFFFFFF into kNoItemIndex, so the first feature gets no index.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2)
    : SettingIdentifier(eFeature, 0xFFFFFFFFu, eFeature2) {}

// The index belongs to the first feature: (A, 2, B) gives the path (A, 2), (B, none).
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, unsigned int uiItemIndex, DM::tagFeatureEnum eFeature2) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  AppendSkippingJob(eFeature, ToStoredItemIndex(uiItemIndex));
  // FEAT_JOB is the root, so it makes sense only at the front of a path; from the second feature
  // on it is asserted against.
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  Append(eFeature2, kNoItemIndex);
}

// Here the index belongs to the second feature: (A, B, 2) gives the path (A, none), (B, 2). Only
// the order of the arguments separates this overload from the one above.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2, unsigned int uiItemIndex2) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  const SimpleLovItemIdType sIndex2 = ToStoredItemIndex(uiItemIndex2);
  AppendSkippingJob(eFeature, kNoItemIndex);
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  Append(eFeature2, sIndex2);
}

SettingIdentifier::SettingIdentifier(const FeatureId& krfeatId, const FeatureId& krfeatId2) {
  m_vFeatIndexPairs.reserve(kReservedComponents);
  AppendSkippingJob(krfeatId.GetFeatureEnum(), kNoItemIndex);
  X_ASSERT((krfeatId2.GetFeatureEnum() != DataModelIds::FEAT_JOB));
  Append(krfeatId2.GetFeatureEnum(), kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2, DM::tagFeatureEnum eFeature3)
    : SettingIdentifier(eFeature, 0xFFFFFFFFu, eFeature2, eFeature3) {}

// Longer paths are built by delegation. The shorter constructor converts the index and appends the
// earlier features, which leaves only the last feature to check and append here.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, unsigned int uiItemIndex, DM::tagFeatureEnum eFeature2,
                                     DM::tagFeatureEnum eFeature3)
    : SettingIdentifier(eFeature, uiItemIndex, eFeature2) {
  X_ASSERT((eFeature3 != DataModelIds::FEAT_JOB));
  Append(eFeature3, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2, unsigned int uiItemIndex2,
                                     DM::tagFeatureEnum eFeature3)
    : SettingIdentifier(eFeature, eFeature2, uiItemIndex2) {
  X_ASSERT((eFeature3 != DataModelIds::FEAT_JOB));
  Append(eFeature3, kNoItemIndex);
}

// Delegates down to the constructor for two features, so the components are appended in order from
// eFeature to eFeature4.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2, DM::tagFeatureEnum eFeature3,
                                     DM::tagFeatureEnum eFeature4)
    : SettingIdentifier(eFeature, 0xFFFFFFFFu, eFeature2, eFeature3, eFeature4) {}

SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, unsigned int uiItemIndex, DM::tagFeatureEnum eFeature2,
                                     DM::tagFeatureEnum eFeature3, DM::tagFeatureEnum eFeature4)
    : SettingIdentifier(eFeature, uiItemIndex, eFeature2, eFeature3) {
  X_ASSERT((eFeature4 != DataModelIds::FEAT_JOB));
  Append(eFeature4, kNoItemIndex);
}

// Five components are more than kReservedComponents, so the last append may have to grow the
// vector.
SettingIdentifier::SettingIdentifier(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2, DM::tagFeatureEnum eFeature3,
                                     DM::tagFeatureEnum eFeature4, DM::tagFeatureEnum eFeature5)
    : SettingIdentifier(eFeature, eFeature2, eFeature3, eFeature4) {
  X_ASSERT((eFeature5 != DataModelIds::FEAT_JOB));
  Append(eFeature5, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(const FeatureId& krfeatId, const FeatureId& krfeatId2, const FeatureId& krfeatId3)
    : SettingIdentifier(krfeatId, krfeatId2) {
  X_ASSERT((krfeatId3.GetFeatureEnum() != DataModelIds::FEAT_JOB));
  Append(krfeatId3.GetFeatureEnum(), kNoItemIndex);
}

// A path that ends in a capability cannot be extended, because the capability type applies to
// whatever component is last.
void SettingIdentifier::CheckSourceIsFeature(const SettingIdentifier& kroSource) const {
  X_ASSERT((kroSource.IsFeatureIdentifier()), kM2, kroSource.GetDumpDisplayString());
}

// Copies the path of the source but neither its capability type nor its checksum; those start from
// the member defaults.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, DM::tagFeatureEnum eFeature)
    : m_vFeatIndexPairs(kroSource.m_vFeatIndexPairs) {
  CheckSourceIsFeature(kroSource);
  AppendSkippingJob(eFeature, kNoItemIndex);
}

// Takes the path over instead of copying it, so the source is left as an empty path, as after the
// move constructor.
SettingIdentifier::SettingIdentifier(SettingIdentifier&& rroSource, DM::tagFeatureEnum eFeature)
    : m_vFeatIndexPairs(std::move(rroSource.m_vFeatIndexPairs)) {
  rroSource.m_vFeatIndexPairs.clear();
  rroSource.SetChecksumOfNoComponents();
  X_ASSERT((rroSource.IsFeatureIdentifier()), kM2, rroSource.GetDumpDisplayString());
  AppendSkippingJob(eFeature, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, const FeatureId& kroFeature)
    : SettingIdentifier(kroSource, kroFeature.GetFeatureEnum()) {}

// The appended feature receives the index; the components taken from kroSource keep the indexes
// they had.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, DM::tagFeatureEnum eFeature, unsigned int uiItemIndex)
    : m_vFeatIndexPairs(kroSource.m_vFeatIndexPairs) {
  CheckSourceIsFeature(kroSource);
  AppendSkippingJob(eFeature, ToStoredItemIndex(uiItemIndex));
}

SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, DM::tagFeatureEnum eFeature,
                                     DM::tagFeatureEnum eFeature2)
    : SettingIdentifier(kroSource, eFeature) {
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  AppendSkippingJob(eFeature2, kNoItemIndex);
}

SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, DM::tagFeatureEnum eFeature,
                                     DM::tagFeatureEnum eFeature2, DM::tagFeatureEnum eFeature3)
    : SettingIdentifier(kroSource, eFeature) {
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  Append(eFeature2, kNoItemIndex);
  X_ASSERT((eFeature3 != DataModelIds::FEAT_JOB));
  Append(eFeature3, kNoItemIndex);
}

// The index goes to eFeature2, the new leaf, while eFeature is left without one.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSource, DM::tagFeatureEnum eFeature,
                                     DM::tagFeatureEnum eFeature2, unsigned int uiItemIndex2)
    : m_vFeatIndexPairs(kroSource.m_vFeatIndexPairs) {
  CheckSourceIsFeature(kroSource);
  const SimpleLovItemIdType sIndex2 = ToStoredItemIndex(uiItemIndex2);
  AppendSkippingJob(eFeature, kNoItemIndex);
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  AppendSkippingJob(eFeature2, sIndex2);
}

// Turns a feature path into the capability of its last feature. Parents that are lists of values
// get index 0, even where they had another index, and the leaf loses its index: (A, 3), (B, 2)
// becomes (A, 0), (B, none) if A is such a list.
void SettingIdentifier::MakeCapabilityOfLeaf(DM::CapabilityTypeEnum eCapabilityType) {
  m_eCapabilityType = eCapabilityType;
  // An empty path is the job level. A capability needs a component to apply to, so FEAT_JOB is
  // stored explicitly here; GetFeatureIdWithContextFromCapability takes it out again.
  if (m_vFeatIndexPairs.empty()) {
    Append(DM::FEAT_JOB, kNoItemIndex);
    return;
  }
  EnsureParentListOfValuesHaveItemIdsOfZero_Helper(m_vFeatIndexPairs);
  m_vFeatIndexPairs.back().second = kNoItemIndex;
}

// The leaf of kroFeature itself becomes the capability, whereas the overload that also takes a
// feature adds a new leaf for it.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroFeature, DM::CapabilityTypeEnum eCapabilityType)
    : m_vFeatIndexPairs(kroFeature.m_vFeatIndexPairs) {
  X_ASSERT((kroFeature.IsFeatureIdentifier()), kM2, kroFeature.GetDumpDisplayString());
  MakeCapabilityOfLeaf(eCapabilityType);
}

SettingIdentifier::SettingIdentifier(SettingIdentifier&& rroFeature, DM::CapabilityTypeEnum eCapabilityType)
    : m_vFeatIndexPairs(std::move(rroFeature.m_vFeatIndexPairs)) {
  rroFeature.m_vFeatIndexPairs.clear();
  rroFeature.SetChecksumOfNoComponents();
  X_ASSERT((rroFeature.IsFeatureIdentifier()), kM2, rroFeature.GetDumpDisplayString());
  MakeCapabilityOfLeaf(eCapabilityType);
}

SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSettingIdentifier, DM::tagFeatureEnum eFeature,
                                     DM::CapabilityTypeEnum eCapabilityType)
    : m_vFeatIndexPairs(kroSettingIdentifier.m_vFeatIndexPairs), m_eCapabilityType(eCapabilityType) {
  X_ASSERT((kroSettingIdentifier.IsFeatureIdentifier()), kM2, kroSettingIdentifier.GetDumpDisplayString());
  // Appended before the helper runs, so that the former leaf of the source counts as a parent and
  // also gets index 0 if it is a list of values. In the other order it would keep its old index.
  Append(eFeature, kNoItemIndex);
  EnsureParentListOfValuesHaveItemIdsOfZero_Helper(m_vFeatIndexPairs);
}

SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroSettingIdentifier, const CapabilityId& kroCapability)
    : SettingIdentifier(kroSettingIdentifier, kroCapability.GetFeatureEnum(), kroCapability.GetCapabilityTypeEnum()) {}

// Joins two paths. The type of kroFirst is taken over first so that the check in the body can look
// at it. The joined path ends in the leaf of kroSecond and therefore finally takes the type of
// kroSecond.
SettingIdentifier::SettingIdentifier(const SettingIdentifier& kroFirst, const SettingIdentifier& kroSecond)
    : m_vFeatIndexPairs(kroFirst.m_vFeatIndexPairs), m_eCapabilityType(kroFirst.m_eCapabilityType) {
  X_ASSERT((IsFeatureIdentifier()), kM3, GetDumpDisplayString());
  m_vFeatIndexPairs.insert(m_vFeatIndexPairs.end(), kroSecond.m_vFeatIndexPairs.begin(), kroSecond.m_vFeatIndexPairs.end());
  m_eCapabilityType = kroSecond.m_eCapabilityType;
}

// Copies the range from itFirst up to, but not including, itLast as it stands, with no check and
// no change to the indexes.
SettingIdentifier::SettingIdentifier(DM::CapabilityTypeEnum eCapabilityType, FeatIndexPairVector::const_iterator itFirst,
                                     FeatIndexPairVector::const_iterator itLast)
    : m_vFeatIndexPairs(itFirst, itLast), m_eCapabilityType(eCapabilityType) {}

// Takes over a vector that the caller has already brought into its final form; nothing is checked
// or adjusted.
SettingIdentifier::SettingIdentifier(DM::CapabilityTypeEnum eCapabilityType, FeatIndexPairVector&& rrvPairs)
    : m_vFeatIndexPairs(std::move(rrvPairs)), m_eCapabilityType(eCapabilityType) {}

SettingIdentifier::~SettingIdentifier() = default;

// Keeps the indexes of the parents, unlike the constructor from a context and a capability: the
// context (A, 3) with a capability on B gives (A, 3), (B, none) and not (A, 0), (B, none).
SettingIdentifier SettingIdentifier::CreateCapabilityIdWithContextWithNonZeroItemIds(
    const SettingIdentifier& kroSettingIdentifier, const CapabilityId& kroCapability) {
  X_ASSERT((kroSettingIdentifier.IsFeatureIdentifier()), kM2, kroSettingIdentifier.GetDumpDisplayString());
  FeatIndexPairVector vPairs;
  vPairs.reserve(kroSettingIdentifier.m_vFeatIndexPairs.size() + 1);
  vPairs = kroSettingIdentifier.m_vFeatIndexPairs;
  vPairs.emplace_back(kroCapability.GetFeatureEnum(), kNoItemIndex);
  return SettingIdentifier(kroCapability.GetCapabilityTypeEnum(), std::move(vPairs));
}

SettingIdentifier& SettingIdentifier::operator=(const SettingIdentifier& kroOther) {
  if (this == &kroOther) return *this;
  m_fChecksumIsValid = kroOther.m_fChecksumIsValid;
  m_uiChecksum = kroOther.m_uiChecksum;
  m_eCapabilityType = kroOther.m_eCapabilityType;
  m_vFeatIndexPairs = kroOther.m_vFeatIndexPairs;
  return *this;
}

SettingIdentifier& SettingIdentifier::operator=(SettingIdentifier&& rroOther) noexcept {
  AssignRvalue(std::move(rroOther));
  return *this;
}

// Moves by swapping. This path is cleared first, so the source receives an empty vector, along
// with the old capability type of this object. Without the self test, the clearing would destroy
// the very path that is being moved.
void SettingIdentifier::AssignRvalue(SettingIdentifier&& rroSource) noexcept {
  if (this == &rroSource) return;
  m_vFeatIndexPairs.clear();
  std::swap(m_fChecksumIsValid, rroSource.m_fChecksumIsValid);
  std::swap(m_uiChecksum, rroSource.m_uiChecksum);
  m_vFeatIndexPairs.swap(rroSource.m_vFeatIndexPairs);
  std::swap(m_eCapabilityType, rroSource.m_eCapabilityType);
  // The swap gave the source the checksum of this object's old path, which does not fit its now
  // empty vector.
  rroSource.SetChecksumOfNoComponents();
}

void SettingIdentifier::swap(SettingIdentifier& roOther) noexcept {
  if (this == &roOther) return;
  std::swap(m_fChecksumIsValid, roOther.m_fChecksumIsValid);
  // The checksum and its flag travel with the vector they describe, so neither object has to be
  // hashed again.
  std::swap(m_uiChecksum, roOther.m_uiChecksum);
  m_vFeatIndexPairs.swap(roOther.m_vFeatIndexPairs);
  std::swap(m_eCapabilityType, roOther.m_eCapabilityType);
}

// Compares features, indexes and the capability type. The cached checksums are left out, since
// either side may not have computed its own yet.
bool SettingIdentifier::operator==(const SettingIdentifier& kroOther) const {
  if (m_vFeatIndexPairs.size() != kroOther.m_vFeatIndexPairs.size()) return false;
  for (size_t i = 0; i < m_vFeatIndexPairs.size(); ++i)
    if (m_vFeatIndexPairs[i].first != kroOther.m_vFeatIndexPairs[i].first ||
        m_vFeatIndexPairs[i].second != kroOther.m_vFeatIndexPairs[i].second)
      return false;
  return m_eCapabilityType == kroOther.m_eCapabilityType;
}

// Orders by capability type first, so identifiers of one type lie next to each other in a sorted
// container; the path decides only between identifiers of the same type.
bool SettingIdentifier::operator<(const SettingIdentifier& kroOther) const {
  if (m_eCapabilityType != kroOther.m_eCapabilityType) return m_eCapabilityType < kroOther.m_eCapabilityType;
  return SettingIdComponentsLessThan{}(m_vFeatIndexPairs, kroOther.m_vFeatIndexPairs);
}

// The question goes to FeatureId or to CapabilityId, depending on what the leaf is. The job level
// answers false.
bool SettingIdentifier::IsLeafListOfValuesParentSetting() const {
  if (m_vFeatIndexPairs.empty()) return false;
  const DM::tagFeatureEnum eLeaf = m_vFeatIndexPairs.back().first;
  if (IsFeatureIdentifier()) return FeatureId::IsListOfValuesParentFeature(eLeaf);
  return CapabilityId::IsListOfValuesParentCapability(eLeaf, m_eCapabilityType);
}

AttributeValue::AttributeValueEnum SettingIdentifier::GetLeafSettingUniqueSyntax() const {
  // The job level has no leaf to look up; it is reported as a list of attributes.
  if (m_vFeatIndexPairs.empty()) return AttributeValue::AVTE_LISTOFATTRIBUTES;
  const DM::tagFeatureEnum eLeaf = m_vFeatIndexPairs.back().first;
  if (IsFeatureIdentifier()) return FeatureId::GetUniqueSyntax(eLeaf);
  return CapabilityId::GetUniqueSyntax(eLeaf, m_eCapabilityType);
}

bool SettingIdentifier::ContainsQtsyContextSettings() const {
  for (const FeatIndexPair& p : m_vFeatIndexPairs)
    if (FeatureId::GetFeatureIdRef(p.first).IsQtsyContextFeature()) return true;
  return false;
}

// Adds one component without an index; PushListOfValuesItemId can fill the index in afterwards.
SettingIdentifier& SettingIdentifier::PushFeature(DM::tagFeatureEnum eFeature) {
  // Without an index to check: this runs once per attribute a walk meets.
  X_ASSERT((IsFeatureIdentifier()), kM7, GetDumpDisplayString());
  AppendSkippingJob(eFeature, kNoItemIndex);
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

SettingIdentifier& SettingIdentifier::PushFeature(const FeatureId& kroFeature) { return PushFeature(kroFeature.GetFeatureEnum()); }

SettingIdentifier& SettingIdentifier::PushFeature(DM::tagFeatureEnum eFeature, unsigned int uiItemIndex) {
  // Converted before the path is touched, so an index that is too large throws and leaves the
  // identifier unchanged.
  const SimpleLovItemIdType sIndex = ToStoredItemIndex(uiItemIndex);
  X_ASSERT((IsFeatureIdentifier()), kM7, GetDumpDisplayString());
  // Pushing the job level adds no component, and the index given with it is dropped.
  if (eFeature != DM::FEAT_JOB) Append(eFeature, sIndex);
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

SettingIdentifier& SettingIdentifier::PushFeature(const FeatureId& kroFeature, const ListOfValuesItemId& kroItem) {
  return PushFeature(kroFeature.GetFeatureEnum(), kroItem.GetItemIndex());
}

// Only the first feature may be FEAT_JOB: pushing (FEAT_JOB, B) adds B alone, while FEAT_JOB in
// second place is asserted against.
SettingIdentifier& SettingIdentifier::PushFeatures(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2) {
  X_ASSERT((IsFeatureIdentifier()), kM7, GetDumpDisplayString());
  AppendSkippingJob(eFeature, kNoItemIndex);
  X_ASSERT((eFeature2 != DataModelIds::FEAT_JOB));
  Append(eFeature2, kNoItemIndex);
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

// The shorter overload checks that the identifier still ends in a feature and appends the first
// two, so only the third is left to add.
SettingIdentifier& SettingIdentifier::PushFeatures(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2,
                                                   DM::tagFeatureEnum eFeature3) {
  PushFeatures(eFeature, eFeature2);
  X_ASSERT((eFeature3 != DataModelIds::FEAT_JOB));
  Append(eFeature3, kNoItemIndex);
  return *this;
}

SettingIdentifier& SettingIdentifier::PushFeatures(DM::tagFeatureEnum eFeature, DM::tagFeatureEnum eFeature2,
                                                   DM::tagFeatureEnum eFeature3, DM::tagFeatureEnum eFeature4) {
  PushFeatures(eFeature, eFeature2, eFeature3);
  X_ASSERT((eFeature4 != DataModelIds::FEAT_JOB));
  Append(eFeature4, kNoItemIndex);
  return *this;
}

// Fills in the index of the current leaf and adds no component: pushing 2 turns (A, none) into (A,
// 2). A feature pushed after that becomes a child of this item.
SettingIdentifier& SettingIdentifier::PushListOfValuesItemId(unsigned int uiItemIndex) {
  const SimpleLovItemIdType sIndex = ToStoredItemIndex(uiItemIndex);
  X_ASSERT((!m_vFeatIndexPairs.empty()),
           u"It doesn't make sense to push a ListOfValuesItemId on a SettingIdentifier that doesn't already have a "
           u"feature.The vector is empty.");
  // Calling back() on an empty vector is undefined, so the path is left empty if the assert above
  // returns.
  if (m_vFeatIndexPairs.empty()) return *this;
  X_ASSERT((m_vFeatIndexPairs.empty() || (m_vFeatIndexPairs.back().second == ((SimpleLovItemIdType)-1))),
           u"Pushing a ListOfValuesItemId onto a SettingIdentifier that already has an index value associated with the "
           u"leaf Feature. You can't have two ListOfValuesItemIds in a row. %s",
           GetDumpDisplayString());
  // An index the leaf already had is replaced if the assert above returns.
  m_vFeatIndexPairs.back().second = sIndex;
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

SettingIdentifier& SettingIdentifier::PushListOfValuesItemId(const ListOfValuesItemId& kroItem) {
  return PushListOfValuesItemId(kroItem.GetItemIndex());
}

// Gives index 0 to each parent list of values that lacks an index. The answer is true when nothing
// had to be changed and false when the path was altered.
bool SettingIdentifier::EnsureParentListOfValuesHaveItemIds() {
  // Most identifiers need nothing: they are only looked at.
  if (!NeedsParentListOfValuesItemIds()) return true;
  // On a copy: a feature the dictionary does not know throws midway, and the
  // identifier must then be as it was.
  FeatIndexPairVector vPairs(m_vFeatIndexPairs);
  const bool fUnchanged = EnsureParentListOfValuesHaveItemIds_Helper(vPairs);
  if (!fUnchanged) {
    // Swapping vectors does not throw, so the path changes only after all lookups have succeeded.
    m_vFeatIndexPairs.swap(vPairs);
    UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  }
  return fUnchanged;
}

// Leaves the feature identifier of the job level, even if this was a capability before.
void SettingIdentifier::ClearFullContext() {
  m_vFeatIndexPairs.clear();
  m_eCapabilityType = DM::CAPTYPE_NO_MORE_ENUMS;
  SetChecksumOfNoComponents();
}

// Sets the parents to 0 whether or not they had an index, whereas
// EnsureParentListOfValuesHaveItemIds_Helper fills in missing ones only. The leaf is not a parent
// and keeps its index.
void SettingIdentifier::EnsureParentListOfValuesHaveItemIdsOfZero_Helper(FeatIndexPairVector& rvPairs) {
  if (rvPairs.size() < 2) return;
  for (size_t i = 0; i + 1 < rvPairs.size(); ++i) {
    if (rvPairs[i].first == DM::FEAT_ANY) continue;
    if (FeatureId::IsListOfValuesParentFeature(rvPairs[i].first)) rvPairs[i].second = 0;
  }
}

// Makes the same tests as EnsureParentListOfValuesHaveItemIds_Helper, but without writing. The two
// have to agree: a case that is added only to the helper would not be reached, because the caller
// returns early when this answers false.
bool SettingIdentifier::NeedsParentListOfValuesItemIds() const {
  // The comparison uses i + 1 because size() - 1 would wrap to a huge number for an empty path.
  for (size_t i = 0; i + 1 < m_vFeatIndexPairs.size(); ++i) {
    const FeatIndexPair& kro = m_vFeatIndexPairs[i];
    if (kro.first == DM::FEAT_ANY || kro.second != kNoItemIndex) continue;
    if (FeatureId::IsListOfValuesParentFeature(kro.first)) return true;
  }
  return false;
}

// For (A, none), (B, 4), (C, none) with all three being lists of values, A gets 0, B keeps 4, and
// C stays without an index because it is the leaf. The result is then false, for "changed".
bool SettingIdentifier::EnsureParentListOfValuesHaveItemIds_Helper(FeatIndexPairVector& rvPairs) {
  if (rvPairs.size() < 2) return true;
  bool fUnchanged = true;
  for (size_t i = 0; i + 1 < rvPairs.size(); ++i) {
    if (rvPairs[i].first == DM::FEAT_ANY || rvPairs[i].second != kNoItemIndex) continue;
    if (FeatureId::IsListOfValuesParentFeature(rvPairs[i].first)) {
      rvPairs[i].second = 0;
      fUnchanged = false;
    }
  }
  return fUnchanged;
}

// Hashes the path on the first call and stores the result, although the method is const; later
// calls return the stored value until an edit makes it stale. For each feature, and again for each
// index, the running value is shifted left by five bits and the new part is added.
unsigned int SettingIdentifier::CalculateSettingIdentifierCheckSum() const {
  if (m_fChecksumIsValid) return m_uiChecksum;
  // Wrapping arithmetic in unsigned numbers: the same bits as the signed form.
  uint32_t h = 0;
  const bool fCapability = IsCapabilityIdentifier();
  // The leaf of a capability is left out of the loop because it is mixed in below, together with
  // the capability type.
  const size_t cPath = (fCapability && !m_vFeatIndexPairs.empty()) ? m_vFeatIndexPairs.size() - 1 : m_vFeatIndexPairs.size();
  for (size_t i = 0; i < cPath; ++i) {
    const FeatIndexPair& p = m_vFeatIndexPairs[i];
    h = (h << 5) + static_cast<uint32_t>(p.first);
    // An index of 0 still causes a shift and so differs from no index: a feature of value 1 gives
    // h = 1 alone, 32 with index 0, and 32 + 8192 = 8224 with index 2.
    if (p.second != kNoItemIndex) h = (h << 5) + (static_cast<uint32_t>(static_cast<int32_t>(p.second)) << 12);
  }
  // A capability without components has no leaf to read.
  if (fCapability && !m_vFeatIndexPairs.empty()) {
    const FeatIndexPair& leaf = m_vFeatIndexPairs.back();
    // The type is placed 16 bits above the feature, so capabilities of different types on one
    // feature contribute different values.
    h = (h << 5) + ((static_cast<uint32_t>(m_eCapabilityType) << 16) + static_cast<uint32_t>(leaf.first));
    if (leaf.second != kNoItemIndex) h = (h << 5) + (static_cast<uint32_t>(static_cast<int32_t>(leaf.second)) << 12);
  }
  // One Park-Miller step by Schrage's method.
  const int64_t hs = static_cast<int32_t>(h);
  // 127773 and 2836 are the quotient and the remainder of 2147483647 divided by 16807, so c
  // becomes 16807 * hs modulo 2147483647. For hs = 32, q is 0, r is 32 and c is 537824.
  const int64_t q = hs / 127773;
  const int64_t r = hs - q * 127773;
  int64_t c = 16807 * r - 2836 * q;
  // One addition is enough: r stays above -127773 and the part taken from q is small, so c cannot
  // fall to -2147483647 or below.
  if (c < 0) c += 2147483647;
  m_uiChecksum = static_cast<uint32_t>(c);
  m_fChecksumIsValid = true;
  return m_uiChecksum;
}

CXString SettingIdentifier::GetDumpDisplayString(bool fDetail, bool fFlag2, bool fFlag3) const {
  return GetDumpDisplayStringHelper(fDetail, true, fFlag2, fFlag3);
}

CXString SettingIdentifier::GetDumpDisplayStringHelper(bool fFlag1, bool fFlag2, bool, bool) const {
  if (fFlag1 || fFlag2)
    GetSettingIdVectorType(m_vFeatIndexPairs, m_eCapabilityType);
  else
    X_UNREACHABLE(u"Unimplemented block!");
  return CXString();
}

CXString SettingIdentifier::GetDumpDisplayStringMultiLine(bool) const { return CXString(); }

void SettingIdentifier::Dump(bool) const { GetSettingIdVectorType(m_vFeatIndexPairs, m_eCapabilityType); }

// Ignores the capability type, so a feature and a capability on the same path are equivalent here,
// while operator< separates them. A path sorts before any longer path that begins with it.
bool SettingIdentifier::ConceptuallyLessThan(const SettingIdentifier& kroOther) const {
  return std::lexicographical_compare(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end(),
                                      kroOther.m_vFeatIndexPairs.begin(), kroOther.m_vFeatIndexPairs.end());
}

// CAPTYPE_ANY counts by itself, even if no component is FEAT_ANY.
bool SettingIdentifier::ContainsWildcards() const {
  if (m_eCapabilityType == DM::CAPTYPE_ANY) return true;
  return std::any_of(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end(),
                     [](const FeatIndexPair& p) { return p.first == DM::FEAT_ANY; });
}

// One item of the attribute-id sequence the matchers walk.
struct SettingIdentifier::MatchItem {
  // True for the feature or capability of a component, false for its item index. Both kinds keep
  // their number in iValue, so the kind must be compared along with the value.
  bool fSetting;
  // Set on the setting item of the last component, even when an index item follows it. ItemsEqual
  // uses it to decide whether the capability types matter.
  bool fLeaf;
  int32_t iValue;  // the feature, or the item index
  // An index item does not carry this flag itself, though a wildcard on the opposite side may
  // cover it.
  bool fWildcard;
};

namespace {

// The attribute-id sequence of one identifier: on the stack for the usual
// short paths, so that matching allocates nothing.
class MatchItems {
 public:
  // Flattens the path: each component gives a setting item and, if it has an index, an index item
  // right after it. The path (A, 3), (B, none) becomes the three items A, 3, B.
  explicit MatchItems(const SettingIdentifier& kroId) {
    const auto& krvPairs = kroId.GetFeatIndexPairs();
    SettingIdentifier::MatchItem* p = m_aoInline;
    // Reckons with two items per component, so eight components fit inline and nine go to the
    // vector, even if none of them has an index.
    if (krvPairs.size() * 2 > kInline) {
      // Brought to its full size before the pointer is taken; growing the vector later could leave
      // m_pItems dangling.
      m_voOverflow.resize(krvPairs.size() * 2);
      p = m_voOverflow.data();
    }
    m_pItems = p;
    for (size_t i = 0; i < krvPairs.size(); ++i) {
      const bool fLeaf = i + 1 == krvPairs.size();
      bool fWildcard = krvPairs[i].first == DM::FEAT_ANY;
      // On the leaf of a capability, FEAT_ANY is a wildcard only together with CAPTYPE_ANY; with a
      // specific type it is an ordinary item.
      if (fLeaf && kroId.IsCapabilityIdentifier()) fWildcard = fWildcard && kroId.GetCapabilityTypeEnum() == DM::CAPTYPE_ANY;
      p[m_cItems++] = {true, fLeaf, krvPairs[i].first, fWildcard};
      if (krvPairs[i].second != SettingIdentifier::kNoItemIndex) p[m_cItems++] = {false, false, krvPairs[i].second, false};
    }
  }
  // m_pItems may point into m_aoInline of the same object, so a memberwise copy would point into
  // the array of the object it was copied from.
  MatchItems(const MatchItems&) = delete;
  MatchItems& operator=(const MatchItems&) = delete;
  size_t size() const { return m_cItems; }
  const SettingIdentifier::MatchItem& operator[](size_t i) const { return m_pItems[i]; }
  // Also true for an empty tail, so two sequences that end at the same time match.
  bool AllWildcardsFrom(size_t i) const {
    for (; i < m_cItems; ++i)
      if (!m_pItems[i].fWildcard) return false;
    return true;
  }

 private:
  static constexpr size_t kInline = 16;
  SettingIdentifier::MatchItem m_aoInline[kInline];
  std::vector<SettingIdentifier::MatchItem> m_voOverflow;
  SettingIdentifier::MatchItem* m_pItems = nullptr;
  size_t m_cItems = 0;
};

// The capability types matter as soon as one of the two items is a leaf. The feature path A and
// the capability path A, B both begin with A, but the first A is a leaf, so the differing types
// make them unequal.
bool ItemsEqual(const SettingIdentifier::MatchItem& a, const SettingIdentifier& kroA, const SettingIdentifier::MatchItem& b,
                const SettingIdentifier& kroB) {
  if (a.fSetting != b.fSetting || a.iValue != b.iValue) return false;
  if (a.fSetting && (a.fLeaf || b.fLeaf)) return kroA.GetCapabilityTypeEnum() == kroB.GetCapabilityTypeEnum();
  return true;
}

}  // namespace

bool SettingIdentifier::IsEqualWithWildcardsOnlyOnRight(const SettingIdentifier& kroOther) const {
  X_ASSERT((!ContainsWildcards()),
           u"Only expect to see a wildcard in the right-hand object of this method, not on the left ('this' object): %s",
           GetDumpDisplayString());
  // A wildcard on the right covers any number of consecutive items on the left, including none.
  // For A, 3, B against A, wildcard, B, the A items pair up, the wildcard sets fPending, and the
  // search for B passes over the 3.
  const MatchItems vL(*this);
  const MatchItems vR(kroOther);
  // The left side's wildcards count as ordinary items.
  size_t i = 0, j = 0;
  // Set from the moment a wildcard is read until the next ordinary item on the right has been
  // found on the left.
  bool fPending = false;
  for (;;) {
    // The left side is used up, so what is still unread on the right has to be able to stand for
    // nothing.
    if (i == vL.size())
      return vR.AllWildcardsFrom(j);
    // Items remain on the left; they are covered only if the right side ended in a wildcard.
    if (j == vR.size()) return fPending;
    if (vR[j].fWildcard) {
      fPending = true;
      ++j;
      continue;
    }
    if (fPending) {
      // Looks for the nearest equal item at or after i; the items passed over are the ones the
      // wildcard covers.
      size_t k = i;
      while (k < vL.size() && !ItemsEqual(vL[k], *this, vR[j], kroOther)) ++k;
      if (k == vL.size()) return false;
      i = k + 1;
      ++j;
      fPending = false;
      continue;
    }
    if (!ItemsEqual(vL[i], *this, vR[j], kroOther)) return false;
    ++i;
    ++j;
  }
}

// Reads the last item MatchItems would produce without building the sequence. The answer is false
// for an empty path and for one that ends in a wildcard, and the two outputs are then left as they
// were.
bool SettingIdentifier::GetLastMatchItem(bool& rfFeature, int32_t& riValue) const {
  if (m_vFeatIndexPairs.empty()) return false;
  const FeatIndexPair& krLeaf = m_vFeatIndexPairs.back();
  // An index comes after its feature in the sequence, so it is the last item whenever the leaf has
  // one.
  if (krLeaf.second != kNoItemIndex) {
    rfFeature = false;
    riValue = krLeaf.second;
    return true;
  }
  // As MatchItems reads the leaf.
  if (krLeaf.first == DM::FEAT_ANY && (!IsCapabilityIdentifier() || m_eCapabilityType == DM::CAPTYPE_ANY)) return false;
  rfFeature = true;
  riValue = krLeaf.first;
  return true;
}

// Compares whole components and treats FEAT_ANY like any other value. (A, none) is a prefix of (A,
// 3), (B, none), but (A, 2) is not. An empty prefix is the job level and fits every path.
bool SettingIdentifier::StartsWith(const SettingIdentifier& kroPrefix) const {
  const size_t m = kroPrefix.m_vFeatIndexPairs.size();
  if (m == 0) return true;
  if (m_vFeatIndexPairs.size() < m) return false;
  // Above the leaf of the prefix, feature and index must both agree exactly; there a missing index
  // matches only a missing index.
  for (size_t i = 0; i + 1 < m; ++i)
    if (m_vFeatIndexPairs[i] != kroPrefix.m_vFeatIndexPairs[i]) return false;
  const FeatIndexPair& krPrefixLeaf = kroPrefix.m_vFeatIndexPairs[m - 1];
  const FeatIndexPair& krHere = m_vFeatIndexPairs[m - 1];
  if (krPrefixLeaf.first != krHere.first) return false;
  // The leaf of the prefix may leave the index open, and then any index or none is accepted here.
  if (krPrefixLeaf.second != kNoItemIndex && krPrefixLeaf.second != krHere.second) return false;
  // If both paths end at the same component, their types must agree. Otherwise the leaf of the
  // prefix is a parent in this path, and since parents are features, a capability cannot be the
  // prefix.
  if (m_vFeatIndexPairs.size() == m) return m_eCapabilityType == kroPrefix.m_eCapabilityType;
  return kroPrefix.IsFeatureIdentifier();
}

// An index that follows a prefix is stored in the same component as the last feature of the
// prefix, hence position m - 1. For the prefix (A, none) and the path (A, 4), (B, none) the
// position is 0. After a prefix that already ends in an index comes a feature, so the answer is
// false.
bool SettingIdentifier::GetIndexPositionAfter(const SettingIdentifier& kroPrefix, size_t& rcPosition) const {
  const size_t m = kroPrefix.m_vFeatIndexPairs.size();
  if (m == 0 || kroPrefix.m_vFeatIndexPairs.back().second != kNoItemIndex || !StartsWith(kroPrefix)) return false;
  if (m_vFeatIndexPairs[m - 1].second == kNoItemIndex) return false;
  rcPosition = m - 1;
  return true;
}

bool SettingIdentifier::GetIndexIfOneExistsAfterThis(const SettingIdentifier& kroPrefix, unsigned int& ruiIndex) const {
  size_t cPosition = 0;
  // ruiIndex is written only when the answer is true; otherwise the caller's value stays.
  if (!GetIndexPositionAfter(kroPrefix, cPosition)) return false;
  ruiIndex = static_cast<unsigned int>(static_cast<int32_t>(m_vFeatIndexPairs[cPosition].second));
  return true;
}

// ---- Leaf and context -------------------------------------------------------

namespace {

unsigned int ToUnsignedIndex(SimpleLovItemIdType sIndex) { return static_cast<unsigned int>(static_cast<int32_t>(sIndex)); }

// Replaces the pointer in either case: without an index it becomes null, so an item from an
// earlier call cannot be mistaken for a result.
void GiveItem(OdqUniquePtr<ListOfValuesItemId>& rapItem, SimpleLovItemIdType sIndex) {
  if (sIndex == SettingIdentifier::kNoItemIndex)
    rapItem.reset();
  else
    rapItem.reset(new ListOfValuesItemId(ToUnsignedIndex(sIndex)));
}

// A capability's leaf is no FeatureId: its feature's FeatureId stands in.
const FeatureId& AsFeatureId(const SettingId& kroSettingId) {
  if (kroSettingId.GetAttributeIdType() == AttributeId::AIDTE_FEATURE) return static_cast<const FeatureId&>(kroSettingId);
  return FeatureId::GetFeatureIdRef(kroSettingId.GetFeatureEnum());
}

// Passes false for the settings tree, so FEAT_MEDIA_SIZE_NAME does not count as a member here.
bool IsMediaColMemberForCapabilities(DM::tagFeatureEnum eFeature) {
  return SettingIdentifier::IsMediaCollectionMember(eFeature, false);
}

}  // namespace

bool SettingIdentifier::IsMediaCollectionMember(DM::tagFeatureEnum eFeature, bool fInSettingsTree) {
  const int32_t n = eFeature;
  if (n == DM::FEAT_MEDIA_SIZE_NAME) return fInSettingsTree;
  // The range test relies on the numeric order of the enumeration: a value placed between
  // FEAT_MEDIA_COLOR and FEAT_MEDIA_RECYCLED becomes a member without a change here.
  return n == DM::FEAT_MEDIA_KEY || n == DM::FEAT_MEDIA_SIZE || n == DM::FEAT_MEDIA_SIZE_OPTION || (n >= DM::FEAT_MEDIA_COLOR && n <= DM::FEAT_MEDIA_RECYCLED) || n == DM::FEAT_INPUT_TRAY || n == DM::FEAT_MEDIA_SIZE_UNITS || n == DM::FEAT_MEDIA_SIDES_COATED || n == DM::FEAT_MEDIA_COATING ||
         n == DM::FEAT_MEDIA_WEIGHT_OPTION || n == DM::FEAT_MEDIA_INFO || n == DM::FEAT_TRAY_FEED;
}

// Resolves the leaf to its id object. An empty path gives the feature FEAT_JOB before the
// capability type is looked at.
const SettingId& SettingIdentifier::GetSetting() const {
  if (m_vFeatIndexPairs.empty()) return FeatureId::GetConstantFeatureId(DM::FEAT_JOB);
  const DM::tagFeatureEnum eLeaf = m_vFeatIndexPairs.back().first;
  if (IsFeatureIdentifier()) {
    // The wildcard has no dictionary entry: the thread's constant stands for it.
    if (eLeaf == DM::FEAT_ANY) return FeatureId::GetConstantFeatureId(DM::FEAT_ANY);
    return FeatureId::GetFeatureIdRef(eLeaf);
  }
  return CapabilityId::GetCapabilityIdRef(eLeaf, m_eCapabilityType);
}

const SettingId& SettingIdentifier::GetSetting(OdqUniquePtr<ListOfValuesItemId>& rapItem) const {
  const SettingId& kroSetting = GetSetting();
  // An empty path and a leaf without an index both set rapItem to null.
  GiveItem(rapItem, m_vFeatIndexPairs.empty() ? kNoItemIndex : m_vFeatIndexPairs.back().second);
  return kroSetting;
}

// Yields a FeatureId in either case: if the leaf is a capability and the assert returns,
// AsFeatureId answers with the FeatureId of the capability's feature, which avoids an invalid
// downcast.
const FeatureId& SettingIdentifier::GetFeatureIdByRef() const {
  const SettingId& kroSettingId = GetSetting();
  X_ASSERT((AttributeId::AIDTE_FEATURE == kroSettingId.GetAttributeIdType()),
           u"The leaf SettingId was expected to be a FeatureId. However, the leaf SettingId is %s for %s.",
           kroSettingId.GetDumpDisplayString(true), GetDumpDisplayString());
  return AsFeatureId(kroSettingId);
}

const FeatureId& SettingIdentifier::GetFeatureIdByRef(OdqUniquePtr<ListOfValuesItemId>& rapItem) const {
  const SettingId& kroSettingId = GetSetting(rapItem);
  X_ASSERT((AttributeId::AIDTE_FEATURE == kroSettingId.GetAttributeIdType()),
           u"The leaf SettingId was always expected to be a FeatureId. However, the leaf SettingId is %s for %s.",
           kroSettingId.GetDumpDisplayString(true), GetDumpDisplayString());
  return AsFeatureId(kroSettingId);
}

const CapabilityId& SettingIdentifier::GetCapabilityIdByRef() const {
  const SettingId& kroSettingId = GetSetting();
  X_ASSERT((AttributeId::AIDTE_CAPABILITY == kroSettingId.GetAttributeIdType()),
           u"The leaf SettingId was expected to be a CapabilityId. However, the leaf SettingId is %s for %s.",
           kroSettingId.GetDumpDisplayString(true), GetDumpDisplayString());
  // A FeatureId is no CapabilityId: the job level's supported features stand in.
  if (kroSettingId.GetAttributeIdType() != AttributeId::AIDTE_CAPABILITY)
    return CapabilityId::GetConstantCapabilityId(DM::FEAT_JOB, DM::CAPTYPE_SUPPORTED_FEATURES);
  return static_cast<const CapabilityId&>(kroSettingId);
}

// Three cases give 0: an empty path, a leaf without an index, which X_VERIFY reports, and a real
// index of 0. TryToGetLeafListOfValuesItemId sets the last case apart by returning null for the
// other two.
unsigned int SettingIdentifier::GetLeafListOfValuesItemIdIndex() const {
  if (m_vFeatIndexPairs.empty()) return 0;
  const SimpleLovItemIdType kroLeafIndex = m_vFeatIndexPairs.back().second;
  if (kroLeafIndex == kNoItemIndex) {
    X_VERIFY((kroLeafIndex != ((SimpleLovItemIdType)-1)),
             u"The leaf attribute was expected to be a ListOfValuesItemId. However, the leaf attribute isn't set for %s.",
             GetDumpDisplayString());
    return 0;
  }
  return ToUnsignedIndex(kroLeafIndex);
}

OdqUniquePtr<ListOfValuesItemId> SettingIdentifier::TryToGetLeafListOfValuesItemId() const {
  OdqUniquePtr<ListOfValuesItemId> apItem;
  if (!m_vFeatIndexPairs.empty()) GiveItem(apItem, m_vFeatIndexPairs.back().second);
  return apItem;
}

// The context is the component just before the leaf. A path of one component lies directly below
// the job level, so the answer is FEAT_JOB.
DM::tagFeatureEnum SettingIdentifier::GetContextFeatureEnum() const {
  const size_t c = m_vFeatIndexPairs.size();
  return c < 2 ? DM::FEAT_JOB : m_vFeatIndexPairs[c - 2].first;
}

// Gives the outermost component: for A, B, C that is A, while GetContextFeatureEnum gives B. A
// single component is the leaf and not a context.
DM::tagFeatureEnum SettingIdentifier::GetTopContextFeatureEnum() const {
  return m_vFeatIndexPairs.size() < 2 ? DM::FEAT_JOB : m_vFeatIndexPairs.front().first;
}

unsigned int SettingIdentifier::GetNumberOfListOfValuesOfListOfAttributes() const {
  unsigned int c = 0;
  for (const FeatIndexPair& p : m_vFeatIndexPairs)
    if (FeatureId::GetFeatureIdRef(p.first).IsListOfValuesOfListOfAttributes()) ++c;
  return c;
}

const SettingIdentifier& SettingIdentifier::GetConstantFeatureIdWithContext(DM::tagFeatureEnum eFeature) {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantSettingIdWithContext(eFeature);
}

// Splits the path into identifiers of one component each, with their indexes. Only the last one
// can be a capability, since the parents are features whatever the type of the whole path.
void SettingIdentifier::GetComponents(std::vector<SettingIdentifier>& rvoComponents) const {
  rvoComponents.clear();
  rvoComponents.reserve(m_vFeatIndexPairs.size());
  for (size_t i = 0; i < m_vFeatIndexPairs.size(); ++i) {
    const bool fCapabilityLeaf = IsCapabilityIdentifier() && i + 1 == m_vFeatIndexPairs.size();
    rvoComponents.push_back(SettingIdentifier(fCapabilityLeaf ? m_eCapabilityType : DM::CAPTYPE_NO_MORE_ENUMS,
                                              m_vFeatIndexPairs.begin() + static_cast<std::ptrdiff_t>(i),
                                              m_vFeatIndexPairs.begin() + static_cast<std::ptrdiff_t>(i) + 1));
  }
}

// ---- Derived identifiers ----------------------------------------------------

SettingIdentifier SettingIdentifier::GetContextCopy() const {
  // The job level has no leaf to drop, and end() - 1 would be invalid on an empty vector.
  if (m_vFeatIndexPairs.empty()) return SettingIdentifier();
  return SettingIdentifier(DM::CAPTYPE_NO_MORE_ENUMS, m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end() - 1);
}

// Null means that this is the job level itself. A path of one component does have a parent, which
// is the empty path.
OdqUniquePtr<SettingIdentifier> SettingIdentifier::GetSettingParent() const {
  if (m_vFeatIndexPairs.empty()) return OdqUniquePtr<SettingIdentifier>();
  return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(GetContextCopy()));
}

SettingIdentifier SettingIdentifier::GetWithoutQtsyContextSettings() const {
  SettingIdentifier oCopy(*this);
  if (m_vFeatIndexPairs.empty()) return oCopy;
  for (FeatIndexPair& p : oCopy.m_vFeatIndexPairs) {
    const FeatureId& kroFeature = FeatureId::GetFeatureIdRef(p.first);
    if (!kroFeature.IsQtsyContextFeature()) continue;
    const OdqUniquePtr<FeatureId> apParent = kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
    // Only the feature is exchanged, so the component keeps its place and its index. A context
    // feature for which no parent is returned stays in the path.
    if (apParent) p.first = apParent->GetFeatureEnum();
  }
  // The copy brought the cached checksum of the source along, and that does not fit a changed
  // path.
  oCopy.UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return oCopy;
}

// Separates the leaf from its item: (A, 2), (B, 3) gives (A, 2), (B, none) and the item 3. The
// indexes of the parents stay.
SettingIdentifier SettingIdentifier::GetWithoutLeafListOfValuesItemId(OdqUniquePtr<ListOfValuesItemId>& rapItem) const {
  rapItem.reset();
  SettingIdentifier oCopy(*this);
  if (m_vFeatIndexPairs.empty()) return oCopy;
  GiveItem(rapItem, m_vFeatIndexPairs.back().second);
  oCopy.m_vFeatIndexPairs.back().second = kNoItemIndex;
  oCopy.UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return oCopy;
}

// Drops the outermost component together with its index. Below two components nothing would
// remain, so the result is null.
OdqUniquePtr<SettingIdentifier> SettingIdentifier::GetCopyWithoutFirstParentSettingId() const {
  if (m_vFeatIndexPairs.size() < 2) return OdqUniquePtr<SettingIdentifier>();
  return OdqUniquePtr<SettingIdentifier>(
      new SettingIdentifier(m_eCapabilityType, m_vFeatIndexPairs.begin() + 1, m_vFeatIndexPairs.end()));
}

// Works on a plain vector, so that the result is constructed from the finished path and takes over
// no cached checksum.
SettingIdentifier SettingIdentifier::GetCopyWhereParentListOfValuesHaveItemIdsOfZero() const {
  FeatIndexPairVector vPairs(m_vFeatIndexPairs);
  EnsureParentListOfValuesHaveItemIdsOfZero_Helper(vPairs);
  return SettingIdentifier(m_eCapabilityType, std::move(vPairs));
}

// Drops the capability type and the index of the leaf. A media member that does not already follow
// FEAT_MEDIA_COL gets that collection inserted before it: a capability on FEAT_MEDIA_COLOR alone
// becomes the feature path FEAT_MEDIA_COL, FEAT_MEDIA_COLOR.
SettingIdentifier SettingIdentifier::GetFeatureIdWithContextFromCapability() const {
  X_ASSERT((IsCapabilityIdentifier()),
           u"Expecting this method to be called with a 'CapabilityIdWithContext', however this SettingIdentifier "
           u"contains only features! %s",
           GetDumpDisplayString());
  if (m_vFeatIndexPairs.empty()) return *this;
  FeatIndexPairVector vPairs(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end() - 1);
  const DM::tagFeatureEnum eLeaf = m_vFeatIndexPairs.back().first;
  // FEAT_JOB is the component MakeCapabilityOfLeaf stored for the job level; as a feature, the job
  // level is the empty path again.
  if (eLeaf != DM::FEAT_JOB) {
    if (IsMediaColMemberForCapabilities(eLeaf) && (vPairs.empty() || vPairs.back().first != DM::FEAT_MEDIA_COL))
      vPairs.emplace_back(DM::FEAT_MEDIA_COL, kNoItemIndex);
    vPairs.emplace_back(eLeaf, kNoItemIndex);
  }
  return SettingIdentifier(DM::CAPTYPE_NO_MORE_ENUMS, std::move(vPairs));
}

SettingIdentifier SettingIdentifier::CreateCopyWithNewIndexIfOneExistsAfterThis(const SettingIdentifier& kroPrefix,
                                                                                unsigned int uiNewIndex,
                                                                                bool& rfChanged) const {
  // Converted before the search, so an index that is too large throws even when there would have
  // been nothing to change.
  const SimpleLovItemIdType sNewIndex = ToStoredItemIndex(uiNewIndex);
  size_t cPosition = 0;
  rfChanged = GetIndexPositionAfter(kroPrefix, cPosition);
  // The result is an empty identifier here, not a copy of this one, so callers have to look at
  // rfChanged before using it.
  if (!rfChanged) return SettingIdentifier();
  SettingIdentifier oCopy(*this);
  // A new index of 0xFFFF or 0xFFFFFFFF has become kNoItemIndex and so removes the existing index.
  oCopy.m_vFeatIndexPairs[cPosition].second = sNewIndex;
  oCopy.UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return oCopy;
}

SettingIdentifier SettingIdentifier::GetCopyWithZeroedListOfValueItemIds() const {
  SettingIdentifier oCopy(*this);
  bool fChanged = false;
  for (FeatIndexPair& p : oCopy.m_vFeatIndexPairs)
    if (p.second > 0) {
      p.second = 0;
      fChanged = true;
    }
  // If no index was rewritten, the checksum taken over from the source still fits the copy.
  if (fChanged) oCopy.UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return oCopy;
}

// Replaces each index by a wildcard component after its feature: (A, 3), (B, none) becomes A,
// FEAT_ANY, B. Since matching treats an index as an item of its own, the wildcard can then cover
// the index at that place.
SettingIdentifier SettingIdentifier::GetCopyWithWildcardedListOfValueItemIds() const {
  FeatIndexPairVector vPairs;
  vPairs.reserve(m_vFeatIndexPairs.size() * 2);
  for (const FeatIndexPair& p : m_vFeatIndexPairs) {
    vPairs.emplace_back(p.first, kNoItemIndex);
    if (p.second != kNoItemIndex) vPairs.emplace_back(DM::FEAT_ANY, kNoItemIndex);
  }
  return SettingIdentifier(m_eCapabilityType, std::move(vPairs));
}

SettingIdentifier SettingIdentifier::GetCopyWithoutListOfValueItemIds() const {
  FeatIndexPairVector vPairs(m_vFeatIndexPairs);
  for (FeatIndexPair& p : vPairs) p.second = kNoItemIndex;
  return SettingIdentifier(m_eCapabilityType, std::move(vPairs));
}

// ---- Editing ----------------------------------------------------------------

SettingIdentifier& SettingIdentifier::SetFeatureId(DM::tagFeatureEnum eFeature) {
  X_ASSERT((IsFeatureIdentifier()),
           u"This SettingIdentifier is expected to be a FeatureIdWithContext because we're setting a new feature. "
           u"However, it's %s.",
           GetDumpDisplayString());
  // Replaces the leaf and drops its index, which belonged to the old feature; the parents stay.
  // The job level has no leaf to replace, so there the feature is appended.
  if (m_vFeatIndexPairs.empty())
    Append(eFeature, kNoItemIndex);
  else
    m_vFeatIndexPairs.back() = FeatIndexPair(eFeature, kNoItemIndex);
  m_eCapabilityType = DM::CAPTYPE_NO_MORE_ENUMS;
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

SettingIdentifier& SettingIdentifier::SetFeatureId(const FeatureId& kroFeature) { return SetFeatureId(kroFeature.GetFeatureEnum()); }

// Appends all components of kroOther and takes over its capability type, so a feature path can
// become a capability path.
SettingIdentifier& SettingIdentifier::PushFullContext(const SettingIdentifier& kroOther) {
  X_ASSERT((IsFeatureIdentifier()), kM3, GetDumpDisplayString());
  // A vector must not be given a range of its own elements to insert, so appending an identifier
  // to itself goes through a copy.
  if (this == &kroOther) {
    const FeatIndexPairVector vOther(kroOther.m_vFeatIndexPairs);
    m_vFeatIndexPairs.insert(m_vFeatIndexPairs.end(), vOther.begin(), vOther.end());
  } else {
    m_vFeatIndexPairs.insert(m_vFeatIndexPairs.end(), kroOther.m_vFeatIndexPairs.begin(), kroOther.m_vFeatIndexPairs.end());
  }
  m_eCapabilityType = kroOther.m_eCapabilityType;
  UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  return *this;
}

// Searches from the leaf upwards and changes the first index it meets: the new index 5 turns (A,
// 2), (B, 7), (C, none) into (A, 2), (B, 5), (C, none). False means that the path has no index;
// none is added then.
bool SettingIdentifier::ChangeLastListOfValuesItemId(const ListOfValuesItemId& kroItem) {
  const SimpleLovItemIdType sIndex = ToStoredItemIndex(kroItem.GetItemIndex());
  for (auto it = m_vFeatIndexPairs.rbegin(); it != m_vFeatIndexPairs.rend(); ++it) {
    if (it->second == kNoItemIndex) continue;
    it->second = sIndex;
    UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
    return true;
  }
  return false;
}

// Cuts the path after the chosen list. For (A, 2), (B, none) with A the first such list, the
// number 0 gives the context (A, none), the item 2 and the rest (B, none).
void SettingIdentifier::SplitAtListOfValuesOfListOfAttributes(unsigned int uiWhichListOfValuesOfListOfAttributes,
                                                              SettingIdentifier& roListOfValuesOfListOfAttributesContext,
                                                              SettingIdentifier& roRest,
                                                              OdqUniquePtr<ListOfValuesItemId>& rapItem) const {
  X_ASSERT((roListOfValuesOfListOfAttributesContext.IsFeatureIdentifier()),
           u"Programming error - Incompatible types.roListOfValuesOfListOfAttributesContext must be a feature");
  // The results may be this identifier itself: work from a copy of the path.
  const FeatIndexPairVector vPairs(m_vFeatIndexPairs);
  const bool fCapability = IsCapabilityIdentifier();
  const DM::CapabilityTypeEnum eType = m_eCapabilityType;
  // Both results are emptied before the search, so after a failed one they hold the job level and
  // nothing from an earlier use.
  for (SettingIdentifier* po : {&roListOfValuesOfListOfAttributesContext, &roRest}) {
    po->m_vFeatIndexPairs.clear();
    po->m_eCapabilityType = DM::CAPTYPE_NO_MORE_ENUMS;
    po->UpdateOtherMembersToReflectChangeToPrimaryVectorMember();
  }
  auto kposFeature = vPairs.end();
  unsigned int uiCount = 0;
  for (auto it = vPairs.begin(); it != vPairs.end(); ++it) {
    // The last component of a capability path is judged as a capability, the ones before it as
    // features.
    const bool fCapabilityLeaf = fCapability && it + 1 == vPairs.end();
    const SettingId& kroSettingId = fCapabilityLeaf ? static_cast<const SettingId&>(CapabilityId::GetCapabilityIdRef(it->first, eType))
                                                    : static_cast<const SettingId&>(FeatureId::GetFeatureIdRef(it->first));
    if (!kroSettingId.IsListOfValuesOfListOfAttributes()) continue;
    // Counting starts at 0: the value compared is the number of matching lists met before this
    // one.
    if (uiCount++ == uiWhichListOfValuesOfListOfAttributes) {
      kposFeature = it;
      break;
    }
  }
  if (vPairs.end() == kposFeature) {
    // Reported with the condition the path itself names.
    ORDAN_CHECK_FAIL_(Verify, "m_vFeatIndexPairs.end() != kposFeature", true,
             u"Programming error - Could not find the requested ListOfValuesOfListOfAttributes specified by "
             u"uiWhichListOfValuesOfListOfAttributes. Be sure to call "
             u"SettingIdentifier::GetNumberOfListOfValuesOfListOfAttributes() prior to calling this method to identify "
             u"the max value for uiWhichListOfValuesOfListOfAttributes.");
    return;
  }
  roListOfValuesOfListOfAttributesContext.m_vFeatIndexPairs.assign(vPairs.begin(), kposFeature + 1);
  // The index moves out of the context and into rapItem. If the list has none, rapItem is not
  // touched and still holds what the caller passed in.
  if (kposFeature->second != kNoItemIndex) {
    GiveItem(rapItem, kposFeature->second);
    roListOfValuesOfListOfAttributesContext.m_vFeatIndexPairs.back().second = kNoItemIndex;
  }
  roRest.m_vFeatIndexPairs.assign(kposFeature + 1, vPairs.end());
}

// ---- Tests ------------------------------------------------------------------

bool SettingIdentifier::Contains(const AttributeId& kroId) const {
  switch (kroId.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      const DM::tagFeatureEnum eFeature = static_cast<const FeatureId&>(kroId).GetFeatureEnum();
      // The job level is above every path although it is not normally stored as a component, so it
      // is answered without a search.
      if (eFeature == DM::FEAT_JOB) return true;
      // The last component of a capability path names a capability, so it is kept out of the
      // search for a feature. The test for an empty path keeps size() - 1 from wrapping.
      const size_t cSearched = IsFeatureIdentifier() ? m_vFeatIndexPairs.size()
                                                     : (m_vFeatIndexPairs.empty() ? 0 : m_vFeatIndexPairs.size() - 1);
      for (size_t i = 0; i < cSearched; ++i)
        if (m_vFeatIndexPairs[i].first == eFeature) return true;
      return false;
    }
    case AttributeId::AIDTE_CAPABILITY: {
      const CapabilityId& kroCapability = static_cast<const CapabilityId&>(kroId);
      // Only the leaf can be a capability, so feature and type are compared there and nowhere
      // else.
      return IsCapabilityIdentifier() && !m_vFeatIndexPairs.empty() &&
             m_vFeatIndexPairs.back().first == kroCapability.GetFeatureEnum() &&
             m_eCapabilityType == kroCapability.GetCapabilityTypeEnum();
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM: {
      // Only components that have an index: 65535 names no item.
      const SimpleLovItemIdType sIndex =
          static_cast<SimpleLovItemIdType>(static_cast<const ListOfValuesItemId&>(kroId).GetItemIndex() & 0xFFFFu);
      return std::any_of(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end(), [sIndex](const FeatIndexPair& p) {
        return p.second != kNoItemIndex && p.second == sIndex;
      });
    }
    default:
      X_UNREACHABLE(u"Unreachable code");
      return false;
  }
}

bool SettingIdentifier::Contains(AttributeId::AttributeIdEnum eKind) const {
  switch (eKind) {
    case AttributeId::AIDTE_FEATURE:
      // Holds for the empty path too, since the job level is itself a feature.
      return true;
    case AttributeId::AIDTE_CAPABILITY:
      return IsCapabilityIdentifier();
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      return ContainsListOfValuesItemId();
    default:
      return false;
  }
}

bool SettingIdentifier::IsListOfValuesOfListOfAttributes() const {
  // With an index on the leaf, the identifier names one item of the list and no longer the list
  // itself.
  if (m_vFeatIndexPairs.empty() || m_vFeatIndexPairs.back().second != kNoItemIndex) return false;
  return GetSetting().IsListOfValuesOfListOfAttributes();
}

// Unlike IsListOfValuesOfListOfAttributes, this also counts a list whose component has an index.
bool SettingIdentifier::ContainsListOfValuesOfListOfAttributes() const {
  if (m_vFeatIndexPairs.empty()) return false;
  for (size_t i = 0; i + 1 < m_vFeatIndexPairs.size(); ++i)
    if (FeatureId::GetFeatureIdRef(m_vFeatIndexPairs[i].first).IsListOfValuesOfListOfAttributes()) return true;
  // The leaf is asked through GetSetting, which resolves it as a capability if it is one; the
  // parents above are looked up as features.
  return GetSetting().IsListOfValuesOfListOfAttributes();
}

bool SettingIdentifier::ContainsListOfValuesItemId() const {
  return std::any_of(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end(),
                     [](const FeatIndexPair& p) { return p.second != kNoItemIndex; });
}

bool SettingIdentifier::ContainsNonZeroListOfValuesItemId() const {
  return std::any_of(m_vFeatIndexPairs.begin(), m_vFeatIndexPairs.end(), [](const FeatIndexPair& p) { return p.second > 0; });
}

// Gives the opposite answer to NeedsParentListOfValuesItemIds. A leaf without an index is allowed,
// and so is a path without parents.
bool SettingIdentifier::DoAllParentListOfValuesHaveItemIds() const {
  for (size_t i = 0; i + 1 < m_vFeatIndexPairs.size(); ++i) {
    const FeatIndexPair& p = m_vFeatIndexPairs[i];
    if (p.first != DM::FEAT_ANY && p.second == kNoItemIndex && FeatureId::IsListOfValuesParentFeature(p.first)) return false;
  }
  return true;
}

// Finds the outermost such parent. FEAT_ANY as the result means that there is none; it cannot be
// confused with a hit, because wildcard components are skipped.
DM::tagFeatureEnum SettingIdentifier::FindParentListOfValuesWithNoItemIdOrWildcard() const {
  for (size_t i = 0; i + 1 < m_vFeatIndexPairs.size(); ++i) {
    const FeatIndexPair& p = m_vFeatIndexPairs[i];
    // A wildcard right after a list takes the place of its index, which is the form
    // GetCopyWithWildcardedListOfValueItemIds builds, so such a parent is not reported.
    if (p.first == DM::FEAT_ANY || p.second != kNoItemIndex || m_vFeatIndexPairs[i + 1].first == DM::FEAT_ANY) continue;
    if (FeatureId::IsListOfValuesParentFeature(p.first)) return p.first;
  }
  return DM::FEAT_ANY;
}

// Compares features place by place: (A, 2), (B, none) equals (A, none), (B, 5). The number of
// components and the capability type still have to agree.
bool SettingIdentifier::IsEqualIgnoringListOfValuesItemIds(const SettingIdentifier& kroOther) const {
  if (m_eCapabilityType != kroOther.m_eCapabilityType || m_vFeatIndexPairs.size() != kroOther.m_vFeatIndexPairs.size())
    return false;
  for (size_t i = 0; i < m_vFeatIndexPairs.size(); ++i)
    if (m_vFeatIndexPairs[i].first != kroOther.m_vFeatIndexPairs[i].first) return false;
  return true;
}

// Wildcards may stand on either side, each covering any number of items, including none. For A,
// wildcard, C against A, B, C, the A items pair up, the left side becomes pending, the search on
// the right passes B and finds C, and both sides end together.
bool SettingIdentifier::IsEqualWithWildcards(const SettingIdentifier& kroOther) const {
  const MatchItems vL(*this);
  const MatchItems vR(kroOther);
  const auto fnAllWildcards = [](const MatchItems& v, size_t from) { return v.AllWildcardsFrom(from); };
  // The first item from k on of the same kind as the one sought that equals it
  // or is a wildcard; the size when there is none.
  const auto fnSearch = [](const MatchItems& v, size_t k, const SettingIdentifier& kroIn, const MatchItem& sought,
                           const SettingIdentifier& kroSoughtIn) {
    for (; k < v.size(); ++k) {
      // An index is sought among indexes and a setting among settings; an item of the other kind
      // is passed over as covered by the wildcard.
      if (v[k].fSetting != sought.fSetting) continue;
      if (v[k].fWildcard || ItemsEqual(v[k], kroIn, sought, kroSoughtIn)) break;
    }
    return k;
  };
  size_t i = 0, j = 0;
  // A set flag means that a wildcard on that side is open, so items on the opposite side may be
  // passed over until one fits.
  bool fLeftPending = false, fRightPending = false;
  for (;;) {
    // An open wildcard at the end of the left side covers whatever remains on the right. Without
    // one, the remainder must consist of wildcards, which can stand for nothing.
    if (i == vL.size()) return fLeftPending || fnAllWildcards(vR, j);
    if (j == vR.size()) return fRightPending || fnAllWildcards(vL, i);
    if (vL[i].fWildcard) {
      fLeftPending = true;
      ++i;
    } else if (vR[j].fWildcard) {
      fRightPending = true;
      ++j;
    } else if (fLeftPending) {
      const size_t k = fnSearch(vR, j, kroOther, vL[i], *this);
      if (k == vR.size()) return false;
      fLeftPending = false;
      // The search can also stop at a wildcard on the right, which then becomes the open one. In
      // that case i stays where it is, because vL[i] has not yet been paired with an equal item.
      fRightPending = vR[k].fWildcard;
      j = k + 1;
      if (!vR[k].fWildcard) ++i;
    } else if (fRightPending) {
      // The same step with the sides exchanged: the right side has the open wildcard and the left
      // side is searched.
      const size_t k = fnSearch(vL, i, *this, vR[j], kroOther);
      if (k == vL.size()) return false;
      fRightPending = false;
      fLeftPending = vL[k].fWildcard;
      i = k + 1;
      if (!vL[k].fWildcard) ++j;
    } else {
      if (!ItemsEqual(vL[i], *this, vR[j], kroOther)) return false;
      ++i;
      ++j;
    }
  }
}

SettingIdentifierIterator SettingIdentifier::GetIterator() const { return SettingIdentifierIterator(*this); }

bool SettingIdentifier::IsListOfFeaturesCapability() const {
  if (!IsCapabilityIdentifier() || m_vFeatIndexPairs.empty()) return false;
  // The type is tested before the leaf is looked up, so other capability types are turned away
  // without a lookup.
  if (m_eCapabilityType != DM::CAPTYPE_SUPPORTED_FEATURES && m_eCapabilityType != DM::CAPTYPE_REQUIRED_FEATURES &&
      m_eCapabilityType != DM::CAPTYPE_USER_DEFINABLE)
    return false;
  // The type alone does not decide: the leaf must also be a list of values of options whose Qtsy
  // syntax is a set of keywords.
  const SettingId& kroLeaf = GetSetting();
  return kroLeaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && kroLeaf.GetSyntax() == AttributeValue::AVTE_OPTION &&
         kroLeaf.GetQtsySyntax().GetSyntaxEnum() == QtsySyntax::EQTSY_1SETOF_KEYWORD;
}

AttributeValue::AttributeValueEnum SettingIdentifier::GetSyntax() const { return GetSetting().GetSyntax(); }
AttributeValue::AttributeValueEnum SettingIdentifier::GetUniqueSyntax() const { return GetSetting().GetUniqueSyntax(); }
