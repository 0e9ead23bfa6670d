#pragma once
// The address of one setting of a settings instance, or of one capability of
// it: the path of (feature, item index) components below the job level, and a
// capability type (CAPTYPE_NO_MORE_ENUMS for a setting). Item index -1 means
// "no item index". Indexes arrive as unsigned numbers and are kept in 16 bits;
// 65535 and 0xFFFFFFFF mean "no item index", and any other index above 32767
// is reported and refused with ExceptionIndexOutOfBounds, since it would
// alias another item once stored. The checksum is cached inside const
// members, so one identifier must not be used from two threads at once.
#include <cstdint>
#include <utility>
#include <vector>

#include "AttributeId.h"
#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "FeatIndexPairVector.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class CapabilityId;
class FeatureId;
class ListOfValuesItemId;
class SettingId;
class SettingIdentifierIterator;

class HUBMODEL_API SettingIdentifier {
 public:
  struct MatchItem;  // one item of the sequence the matchers walk
  using FeatIndexPairVector = ::FeatIndexPairVector;
  using FeatIndexPair = FeatIndexPairVector::value_type;
  static constexpr SimpleLovItemIdType kNoItemIndex = -1;
  // The largest item index an identifier holds (a signed 16-bit index;
  // 65535 would come back as no item and address the whole list).
  static constexpr unsigned int kLargestItemIndex = 32767;

  explicit SettingIdentifier(DataModelIds::CapabilityTypeEnum eCapabilityType = DataModelIds::CAPTYPE_NO_MORE_ENUMS);
  SettingIdentifier(const SettingIdentifier& kroSource);
  SettingIdentifier(SettingIdentifier&& rroSource) noexcept;
  explicit SettingIdentifier(DataModelIds::tagFeatureEnum eFeature);
  explicit SettingIdentifier(const FeatureId& kroFeature);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex);
  SettingIdentifier(const FeatureId& krfeatId, const ListOfValuesItemId& kroItem);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eCapabilityType);
  explicit SettingIdentifier(const CapabilityId& kroCapability);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex, DataModelIds::tagFeatureEnum eFeature2);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2, unsigned int uiItemIndex2);
  SettingIdentifier(const FeatureId& krfeatId, const FeatureId& krfeatId2);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2,
                    DataModelIds::tagFeatureEnum eFeature3);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex, DataModelIds::tagFeatureEnum eFeature2,
                    DataModelIds::tagFeatureEnum eFeature3);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2, unsigned int uiItemIndex2,
                    DataModelIds::tagFeatureEnum eFeature3);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2,
                    DataModelIds::tagFeatureEnum eFeature3, DataModelIds::tagFeatureEnum eFeature4);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex, DataModelIds::tagFeatureEnum eFeature2,
                    DataModelIds::tagFeatureEnum eFeature3, DataModelIds::tagFeatureEnum eFeature4);
  SettingIdentifier(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2,
                    DataModelIds::tagFeatureEnum eFeature3, DataModelIds::tagFeatureEnum eFeature4,
                    DataModelIds::tagFeatureEnum eFeature5);
  SettingIdentifier(const FeatureId& krfeatId, const FeatureId& krfeatId2, const FeatureId& krfeatId3);
  SettingIdentifier(const SettingIdentifier& kroSource, DataModelIds::tagFeatureEnum eFeature);
  SettingIdentifier(SettingIdentifier&& rroSource, DataModelIds::tagFeatureEnum eFeature);
  SettingIdentifier(const SettingIdentifier& kroSource, const FeatureId& kroFeature);
  SettingIdentifier(const SettingIdentifier& kroSource, DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex);
  SettingIdentifier(const SettingIdentifier& kroSource, DataModelIds::tagFeatureEnum eFeature,
                    DataModelIds::tagFeatureEnum eFeature2);
  SettingIdentifier(const SettingIdentifier& kroSource, DataModelIds::tagFeatureEnum eFeature,
                    DataModelIds::tagFeatureEnum eFeature2, DataModelIds::tagFeatureEnum eFeature3);
  SettingIdentifier(const SettingIdentifier& kroSource, DataModelIds::tagFeatureEnum eFeature,
                    DataModelIds::tagFeatureEnum eFeature2, unsigned int uiItemIndex2);
  // The capability of the source's leaf: parents normalised to item 0, the
  // leaf without item index; the job level's capability is (FEAT_JOB, -1).
  SettingIdentifier(const SettingIdentifier& kroFeature, DataModelIds::CapabilityTypeEnum eCapabilityType);
  SettingIdentifier(SettingIdentifier&& rroFeature, DataModelIds::CapabilityTypeEnum eCapabilityType);
  SettingIdentifier(const SettingIdentifier& kroSettingIdentifier, DataModelIds::tagFeatureEnum eFeature,
                    DataModelIds::CapabilityTypeEnum eCapabilityType);
  SettingIdentifier(const SettingIdentifier& kroSettingIdentifier, const CapabilityId& kroCapability);
  // The first's components, then the second's, with the second's type.
  SettingIdentifier(const SettingIdentifier& kroFirst, const SettingIdentifier& kroSecond);
  ~SettingIdentifier();

  static SettingIdentifier CreateCapabilityIdWithContextWithNonZeroItemIds(const SettingIdentifier& kroSettingIdentifier,
                                                                           const CapabilityId& kroCapability);

  SettingIdentifier& operator=(const SettingIdentifier& kroOther);
  SettingIdentifier& operator=(SettingIdentifier&& rroOther) noexcept;
  void swap(SettingIdentifier& roOther) noexcept;
  void swap(SettingIdentifier&& rroOther) noexcept { AssignRvalue(std::move(rroOther)); }

  bool operator==(const SettingIdentifier& kroOther) const;
  bool operator!=(const SettingIdentifier& kroOther) const { return !(*this == kroOther); }
  // Capability type first (so every capability sorts before every setting),
  // then the components lexicographically.
  bool operator<(const SettingIdentifier& kroOther) const;

  bool IsFeatureIdentifier() const { return m_eCapabilityType == DataModelIds::CAPTYPE_NO_MORE_ENUMS; }
  bool IsCapabilityIdentifier() const { return m_eCapabilityType != DataModelIds::CAPTYPE_NO_MORE_ENUMS; }
  bool IsFeatJob() const { return m_vFeatIndexPairs.empty(); }
  DataModelIds::tagFeatureEnum GetLeafFeatureEnum() const {
    return m_vFeatIndexPairs.empty() ? DataModelIds::FEAT_JOB : m_vFeatIndexPairs.back().first;
  }
  bool IsLeafAListOfValuesItemId() const { return !m_vFeatIndexPairs.empty() && m_vFeatIndexPairs.back().second != kNoItemIndex; }
  bool IsLeafAListOfValuesItemIdWithValueOfZero() const {
    return !m_vFeatIndexPairs.empty() && m_vFeatIndexPairs.back().second == 0;
  }
  bool IsLeafListOfValuesParentSetting() const;
  AttributeValue::AttributeValueEnum GetLeafSettingUniqueSyntax() const;
  bool ContainsQtsyContextSettings() const;
  DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const { return m_eCapabilityType; }
  const FeatIndexPairVector& GetFeatIndexPairs() const { return m_vFeatIndexPairs; }
  size_t GetNumberOfComponents() const { return m_vFeatIndexPairs.size(); }

  // Checksum of the components and type, computed once per change.
  unsigned int GetSettingIdWithContextChecksum() const { return CalculateSettingIdentifierCheckSum(); }
  bool IsChecksumCached() const { return m_fChecksumIsValid; }

  // Leaf and context. The SettingId answered belongs to the calling thread's
  // dictionaries (the constant FEAT_JOB feature for the job level, the
  // constant FEAT_ANY feature for a wildcard leaf).
  const SettingId& GetSetting() const;
  // Also gives the leaf's item index in rapItem (emptied when it has none).
  const SettingId& GetSetting(OdqUniquePtr<ListOfValuesItemId>& rapItem) const;
  const FeatureId& GetFeatureIdByRef() const;
  const FeatureId& GetFeatureIdByRef(OdqUniquePtr<ListOfValuesItemId>& rapItem) const;
  const CapabilityId& GetCapabilityIdByRef() const;
  // 0 at the job level; a leaf without index is reported and gives 0.
  unsigned int GetLeafListOfValuesItemIdIndex() const;
  OdqUniquePtr<ListOfValuesItemId> TryToGetLeafListOfValuesItemId() const;
  DataModelIds::tagFeatureEnum GetContextFeatureEnum() const;
  DataModelIds::tagFeatureEnum GetTopContextFeatureEnum() const;
  unsigned int GetNumberOfListOfValuesOfListOfAttributes() const;
  static const SettingIdentifier& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum eFeature);
  // A member of the media collection (210): of a capability's setting, or,
  // with fInSettingsTree, of an attribute met in a settings tree (which adds
  // media-size-name).
  static bool IsMediaCollectionMember(DataModelIds::tagFeatureEnum eFeature, bool fInSettingsTree);
  // The leaf names a capability holding a list of feature ids (supported,
  // required or user-definable features).
  bool IsListOfFeaturesCapability() const;
  // The leaf setting's syntaxes.
  AttributeValue::AttributeValueEnum GetSyntax() const;
  AttributeValue::AttributeValueEnum GetUniqueSyntax() const;
  bool IsValidSyntax(AttributeValue::AttributeValueEnum eSyntax) const { return GetSyntax() == eSyntax; }
  // One identifier per component; only a capability's leaf keeps the type.
  void GetComponents(std::vector<SettingIdentifier>& rvoComponents) const;

  // Derived identifiers; the identifier itself is left as it is.
  SettingIdentifier GetContextCopy() const;
  OdqUniquePtr<SettingIdentifier> GetSettingParent() const;
  SettingIdentifier GetWithoutQtsyContextSettings() const;
  SettingIdentifier GetWithoutLeafListOfValuesItemId(OdqUniquePtr<ListOfValuesItemId>& rapItem) const;
  OdqUniquePtr<SettingIdentifier> GetCopyWithoutFirstParentSettingId() const;
  SettingIdentifier GetCopyWhereParentListOfValuesHaveItemIdsOfZero() const;
  // The setting behind a capability; media members gain their media-col.
  SettingIdentifier GetFeatureIdWithContextFromCapability() const;
  // The copy with uiNewIndex after the prefix, or the job level when there is
  // no index after it. An index that would alias is refused.
  SettingIdentifier CreateCopyWithNewIndexIfOneExistsAfterThis(const SettingIdentifier& kroPrefix, unsigned int uiNewIndex,
                                                               bool& rfChanged) const;
  SettingIdentifier GetCopyWithZeroedListOfValueItemIds() const;
  // Each indexed component becomes (f, -1), (FEAT_ANY, -1).
  SettingIdentifier GetCopyWithWildcardedListOfValueItemIds() const;
  SettingIdentifier GetCopyWithoutListOfValueItemIds() const;

  // Editing in place. Item indexes are refused as the constructors refuse
  // them, before anything changes.
  SettingIdentifier& SetFeatureId(DataModelIds::tagFeatureEnum eFeature);
  SettingIdentifier& SetFeatureId(const FeatureId& kroFeature);
  // Appends (f, -1), leaving out FEAT_JOB; the identifier must be a setting.
  SettingIdentifier& PushFeature(DataModelIds::tagFeatureEnum eFeature);
  SettingIdentifier& PushFeature(const FeatureId& kroFeature);
  // Appends (f, i), leaving out FEAT_JOB.
  SettingIdentifier& PushFeature(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex);
  SettingIdentifier& PushFeature(const FeatureId& kroFeature, const ListOfValuesItemId& kroItem);
  SettingIdentifier& PushFeatures(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2);
  SettingIdentifier& PushFeatures(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2,
                                  DataModelIds::tagFeatureEnum eFeature3);
  SettingIdentifier& PushFeatures(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagFeatureEnum eFeature2,
                                  DataModelIds::tagFeatureEnum eFeature3, DataModelIds::tagFeatureEnum eFeature4);
  // Sets the leaf's item index; nothing without a leaf.
  SettingIdentifier& PushListOfValuesItemId(unsigned int uiItemIndex);
  SettingIdentifier& PushListOfValuesItemId(const ListOfValuesItemId& kroItem);
  // Appends the other's components and takes its capability type.
  SettingIdentifier& PushFullContext(const SettingIdentifier& kroOther);
  // Gives item 0 to every parent list without an item index; true when nothing changed.
  bool EnsureParentListOfValuesHaveItemIds();
  // The index nearest the leaf becomes the item's; false when none exists.
  bool ChangeLastListOfValuesItemId(const ListOfValuesItemId& kroItem);
  // Back to the job level (checksum valid, 0).
  void ClearFullContext();
  // What a walk that appends each child's components to its parent's
  // identifier (Settings::PushContextForAttribute) comes back to: the
  // number of components, the leaf's item index, the type and the checksum.
  struct Mark {
    size_t cComponents;
    SimpleLovItemIdType sLeafIndex;
    DataModelIds::CapabilityTypeEnum eCapabilityType;
    bool fChecksumIsValid;
    uint32_t uiChecksum;
  };
  Mark GetMark() const {
    return Mark{m_vFeatIndexPairs.size(), m_vFeatIndexPairs.empty() ? kNoItemIndex : m_vFeatIndexPairs.back().second,
                m_eCapabilityType, m_fChecksumIsValid, m_uiChecksum};
  }
  // Drops the components appended since the mark and gives the leaf its
  // index back; the components up to the mark must be the ones it saw.
  void BackToMark(const Mark& kroMark) {
    while (m_vFeatIndexPairs.size() > kroMark.cComponents) m_vFeatIndexPairs.pop_back();
    if (kroMark.cComponents != 0) m_vFeatIndexPairs.back().second = kroMark.sLeafIndex;
    m_eCapabilityType = kroMark.eCapabilityType;
    m_fChecksumIsValid = kroMark.fChecksumIsValid;
    m_uiChecksum = kroMark.uiChecksum;
  }
  // Context up to the which-th list of values of collections (its index moved
  // to rapItem), and the rest after it; both empty when there is no such list.
  void SplitAtListOfValuesOfListOfAttributes(unsigned int uiWhichListOfValuesOfListOfAttributes,
                                             SettingIdentifier& roListOfValuesOfListOfAttributesContext,
                                             SettingIdentifier& roRest, OdqUniquePtr<ListOfValuesItemId>& rapItem) const;

  // Tests.
  bool Contains(const AttributeId& kroId) const;
  bool Contains(AttributeId::AttributeIdEnum eKind) const;
  bool IsListOfValuesOfListOfAttributes() const;
  bool ContainsListOfValuesOfListOfAttributes() const;
  bool ContainsListOfValuesItemId() const;
  bool ContainsNonZeroListOfValuesItemId() const;
  bool DoAllParentListOfValuesHaveItemIds() const;
  DataModelIds::tagFeatureEnum FindParentListOfValuesWithNoItemIdOrWildcard() const;
  bool IsEqualIgnoringListOfValuesItemIds(const SettingIdentifier& kroOther) const;

  // Walks the attribute ids the identifier names.
  SettingIdentifierIterator GetIterator() const;

  // Matching. A right-side FEAT_ANY stands for any run of left items (none
  // included); on a capability's leaf only FEAT_ANY with CAPTYPE_ANY does.
  bool ContainsWildcards() const;
  bool IsEqualWithWildcardsOnlyOnRight(const SettingIdentifier& kroOther) const;
  // The last item the matchers walk (a feature or an item index), unless it
  // is a wildcard or there is none: an identifier matches this one with
  // wildcards on the right only when it ends in the same item.
  bool GetLastMatchItem(bool& rfFeature, int32_t& riValue) const;
  // Wildcards on either side.
  bool IsEqualWithWildcards(const SettingIdentifier& kroOther) const;
  // The prefix's leaf without item index matches any item index there.
  bool StartsWith(const SettingIdentifier& kroPrefix) const;
  // The item index right after a prefix naming a list-of-values setting.
  bool GetIndexIfOneExistsAfterThis(const SettingIdentifier& kroPrefix, unsigned int& ruiIndex) const;
  // Component order alone; capability types take no part.
  bool ConceptuallyLessThan(const SettingIdentifier& kroOther) const;

  // Empty unless set by hand: no operation fills the dump text.
  CXString GetDumpDisplayString(bool fDetail = true, bool fFlag2 = true, bool fFlag3 = false) const;
  CXString GetDumpDisplayStringMultiLine(bool fDetail = true) const;
  void Dump(bool fDetail = true) const;

  // The stored form of an index handed in: -1 for 65535 and 0xFFFFFFFF, the
  // index itself up to 32767; anything else is reported and refused.
  static SimpleLovItemIdType ToStoredItemIndex(unsigned int uiItemIndex);

 private:
  SettingIdentifier(DataModelIds::CapabilityTypeEnum eCapabilityType, FeatIndexPairVector::const_iterator itFirst,
                    FeatIndexPairVector::const_iterator itLast);
  SettingIdentifier(DataModelIds::CapabilityTypeEnum eCapabilityType, FeatIndexPairVector&& rrvPairs);

  bool GetIndexPositionAfter(const SettingIdentifier& kroPrefix, size_t& rcPosition) const;
  void AssignRvalue(SettingIdentifier&& rroSource) noexcept;
  void Append(DataModelIds::tagFeatureEnum eFeature, SimpleLovItemIdType sIndex) {
    m_vFeatIndexPairs.emplace_back(eFeature, sIndex);
  }
  void AppendSkippingJob(DataModelIds::tagFeatureEnum eFeature, SimpleLovItemIdType sIndex) {
    if (eFeature != DataModelIds::FEAT_JOB) Append(eFeature, sIndex);
  }
  void CheckSourceIsFeature(const SettingIdentifier& kroSource) const;
  void CheckListOfValuesIndex(DataModelIds::tagFeatureEnum eFeature, unsigned int uiItemIndex) const;
  void MakeCapabilityOfLeaf(DataModelIds::CapabilityTypeEnum eCapabilityType);
  CXString GetDumpDisplayStringHelper(bool fFlag1, bool fFlag2, bool fFlag3, bool fFlag4) const;

  static void EnsureParentListOfValuesHaveItemIdsOfZero_Helper(FeatIndexPairVector& rvPairs);
  static bool EnsureParentListOfValuesHaveItemIds_Helper(FeatIndexPairVector& rvPairs);
  // Whether a parent list of values in the path lacks its item index.
  bool NeedsParentListOfValuesItemIds() const;
  unsigned int CalculateSettingIdentifierCheckSum() const;
  void UpdateOtherMembersToReflectChangeToPrimaryVectorMember() { m_fChecksumIsValid = false; }
  // A path without components sums to 0, whatever the type; a moved-from
  // source keeps no checksum of the path it gave away.
  void SetChecksumOfNoComponents() {
    m_fChecksumIsValid = true;
    m_uiChecksum = 0;
  }

  mutable bool m_fChecksumIsValid = false;
  mutable uint32_t m_uiChecksum = 0;
  FeatIndexPairVector m_vFeatIndexPairs;
  DataModelIds::CapabilityTypeEnum m_eCapabilityType = DataModelIds::CAPTYPE_NO_MORE_ENUMS;
};

class HUBMODEL_API SettingIdWithContextConceptualLessThanComparator {
 public:
  bool operator()(const SettingIdentifier& kroLeft, const SettingIdentifier& kroRight) const {
    return kroLeft.ConceptuallyLessThan(kroRight);
  }
};
