#pragma once
// The store of one settings instance: a tree of attributes under the job
// level's root list. A setting is found by its identifier's path and by the
// nested attribute id of its leaf; a value counts as specified only when its
// own flag is set and no list on its path is unspecified. Reads never create
// or report anything; a missing setting is SSET_NONEXISTENT with the outputs
// untouched. Writes create the lists on their path, report every change to
// the instance's notification front (the context) and leave the previous
// state to the transactors of what they touch. Checks on inactive or
// read-only stores report and let the operation run.
#include <cstdint>
#include <set>
#include <vector>

#include "Attribute.h"
#include "AttributeValue.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SettingsContext.h"
#include "SharedFeatureIdSet.h"

class AttributeFilter;
class AttributeId;
class ByteBuffer;
class Dimension;
class FeatureId;
class ListOfFeaturesSettingsReference;
class ListOfValues;
class ListOfValuesSettingsReference;
class ListOfValuesItemId;
class ListValue;
class NestedAttributeId;
class RangeOfInteger;
class Resolution;
class SetOfSettingIds;
class SettingId;
class SettingIdentifier;
class UtcTime;
class ValueId;

class HUBMODEL_API Settings {
 public:
  enum SettingsStateEnum : int32_t { SSET_SPECIFIED = 1, SSET_UNSPECIFIED = 2, SSET_NONEXISTENT = 3 };
  // Owned values ordered by their LessThan; an equal value is not added.
  struct SharedAttributeValueLess {
    bool operator()(const OdqSharedPtr<AttributeValue>& krA, const OdqSharedPtr<AttributeValue>& krB) const {
      return krA->LessThan(*krB);
    }
  };
  typedef std::set<OdqSharedPtr<AttributeValue>, SharedAttributeValueLess> UniqueValuesSet;

  explicit Settings(const SettingsContext& kroSettingsContext);
  // The whole tree is copied; the context copy is neither read-only nor inactive.
  Settings(const Settings& kroOther);
  ~Settings();

  SettingsContext& GetSettingsContext() { return m_oSettingsContext; }
  const SettingsContext& GetSettingsContext() const { return m_oSettingsContext; }
  // The root's transactor is what the model's root transactor parents.
  // Handing out the root for writing counts as a change (see GetGeneration).
  Attribute& GetRootAttribute() {
    ++m_ulGeneration;
    return m_oRootAttribute;
  }
  ListValue& GetRootList();
  const ListValue& GetRootList() const;
  // Moves on whenever what is stored may have changed: every write, and every
  // hand-out of the root for writing. Answers read from the settings can be
  // kept while it stays; a holder of the root that changes the tree later
  // must ask for the root again.
  uint64_t GetGeneration() const { return m_ulGeneration; }

  // Reads.
  bool IsSpecified(const SettingIdentifier& krsid) const;
  unsigned int GetNumberOfChildren(const SettingIdentifier& krsid) const;
  std::vector<SettingIdentifier> GetSettingIdWithContextChildren(const SettingIdentifier& krsid) const;
  OdqUniquePtr<AttributeValue> GetValue(const SettingIdentifier& krsid, SettingsStateEnum& reState) const;
  OdqUniquePtr<AttributeId> GetOptionValueAttributeId(const SettingIdentifier& krsid, SettingsStateEnum& reState) const;
  SettingsStateEnum GetOptionValue(const SettingIdentifier& krsid, ValueId& rvalidValue) const;
  SettingsStateEnum GetIntegerValue(const SettingIdentifier& krsid, int32_t& riValue) const;
  SettingsStateEnum GetDimensionValue(const SettingIdentifier& krsid, Dimension& roValue) const;
  SettingsStateEnum GetStringValue(const SettingIdentifier& krsid, CXString& rcsValue) const;
  SettingsStateEnum GetBooleanValue(const SettingIdentifier& krsid, bool& rfValue) const;
  // The bounds as stored, not reordered.
  SettingsStateEnum GetRangeValues(const SettingIdentifier& krsid, int32_t& riLower, int32_t& riUpper) const;
  SettingsStateEnum GetDimensionRangeValues(const SettingIdentifier& krsid, Dimension& roLower, Dimension& roUpper) const;
  SettingsStateEnum GetResolutionValues(const SettingIdentifier& krsid, int32_t& riCrossFeed, int32_t& riFeed,
                                        int32_t& riUnits) const;
  SettingsStateEnum GetBytesValue(const SettingIdentifier& krsid, ByteBuffer& rbufValue) const;
  SettingsStateEnum GetDateTimeValue(const SettingIdentifier& krsid, UtcTime& roValue) const;
  // Members of another syntax are reported and left out.
  SettingsStateEnum GetListOfResolutionValues(const SettingIdentifier& krsid, std::vector<Resolution>& rvValues) const;
  SettingsStateEnum GetListOfStringValues(const SettingIdentifier& krsid, std::vector<CXString>& rvValues) const;
  SettingsStateEnum GetListOfRangeValues(const SettingIdentifier& krsid, std::vector<RangeOfInteger>& rvValues) const;

  // Views of a list of options; without the list they read an empty one.
  ListOfFeaturesSettingsReference GetListOfFeatureValues(const SettingIdentifier& krsid, SettingsStateEnum& reState) const;
  ListOfValuesSettingsReference GetListOfOptions(const SettingIdentifier& krsid, SettingsStateEnum& reState) const;

  // The identifier of the attribute kraid inside the list named by the
  // parent; fReplaceQtsyContextFeatures puts a Qtsy context feature's parent
  // feature in its place.
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParentSettingIdWithContext,
                                                  const AttributeId& kraid, bool fReplaceQtsyContextFeatures) const;
  // The same made in place, where it extends the parent: the components of a
  // feature below a setting are appended to roSettingIdWithContext, an
  // item's index is set on its leaf, and true is answered. For any other
  // attribute the identifier is left as it was and false answered: only
  // the copying form makes it. A walk undoes the change with a
  // SettingIdentifier::Mark taken before, so that it makes no identifier
  // per attribute.
  bool PushContextForAttribute(SettingIdentifier& roSettingIdWithContext, const AttributeId& kraid,
                               bool fReplaceQtsyContextFeatures) const;

  // Locating. rfInUnspecifiedList tells whether a list on the way is unspecified.
  AttributeValue* GetAttributeValuePtr(ListValue* poStart, const SettingIdentifier& krsid,
                                       bool& rfInUnspecifiedList) const;
  Attribute* GetAttributePtr(ListValue* poStart, const SettingIdentifier& krsid, bool& rfInUnspecifiedList) const;
  // The list of values of a list-of-values setting whose members have
  // eExpectedSyntax (AVTE_UNSPECIFIED: any), or null after a report.
  ListValue* GetListOfValuesParentPtr(ListValue* poStart, const SettingIdentifier& krsid,
                                      OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                      AttributeValue::AttributeValueEnum eExpectedSyntax,
                                      bool* pfInUnspecifiedList) const;
  // The list that holds the leaf, or null when a list on the way is missing
  // and may not be created. In create mode the new lists are reported.
  ListValue* FindOrCreateParentLists(ListValue* poStart, const SettingIdentifier& krsid,
                                     OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool fCreate,
                                     bool* pfCreated, bool* pfInUnspecifiedList);
  // The setting's value from the root, after creating what is missing of it
  // (its parent lists, then the setting, unspecified); null when the store
  // may not create. rfCreatedOrInUnspecifiedList tells that something had to
  // be created or that a list on the way is unspecified.
  AttributeValue* GetOrCreateAttributeValue(const SettingIdentifier& krsid, bool& rfCreatedOrInUnspecifiedList);
  // The same in create mode; ExceptionFeatureNotFound instead of null.
  ListValue* CreateParentLists(ListValue* poStart, const SettingIdentifier& krsid,
                               OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool* pfCreated,
                               bool* pfInUnspecifiedList);

  // Writes. The store owns the value from the call on.
  void SetValue(const SettingIdentifier& krsid, OdqUniquePtr<AttributeValue> apoNewValue);
  // Exactly one of a value and a specified state is given.
  void SetValueHelper(const SettingIdentifier& krsidSettingToChange, OdqUniquePtr<AttributeValue> apoNewValue,
                      const bool* pfIsSpecified, bool fForceResolutionToLeafAttribute, bool fSetOnlyIfSourceIsSpecified,
                      const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude);
  void SetOptionValue(const SettingIdentifier& krsid, const AttributeId& kraidOption, bool fSpecified);
  void SetRangeValues(const SettingIdentifier& krsid, int32_t iLower, int32_t iUpper);
  void SetDimensionRangeValues(const SettingIdentifier& krsid, const Dimension& kroLower, const Dimension& kroUpper);
  void SetResolutionValue(const SettingIdentifier& krsid, int32_t iCrossFeed, int32_t iFeed, int32_t iUnits);

  // Replaces (or, merging, extends with the values not yet held) the items
  // of a list-of-values setting as one change with one report. Values of
  // another syntax or lists refuse the whole vector. Taken values leave
  // nulls behind. True when something changed.
  bool SetOrMergeListOfValuesHelper(const SettingIdentifier& krsidSettingToChange,
                                    std::vector<OdqUniquePtr<AttributeValue>>& rvupoNewValues, bool fMerge,
                                    const bool* pfIsSpecified);
  bool SetListOfOptions(const SettingIdentifier& krsid, const std::vector<ValueId>& krvValues);
  bool MergeListOfOptions(const SettingIdentifier& krsid, const std::vector<ValueId>& krvValues);
  bool SetListOfRangeValues(const SettingIdentifier& krsid, const std::vector<RangeOfInteger>& krvValues);
  bool MergeListOfRangeValues(const SettingIdentifier& krsid, const std::vector<RangeOfInteger>& krvValues);
  bool SetListOfResolutionValues(const SettingIdentifier& krsid, const std::vector<Resolution>& krvValues);
  static void CreateResolutionValues(const std::vector<Resolution>& krvValues,
                                     std::vector<OdqUniquePtr<AttributeValue>>& rvapValues);

  // Copies and deletions. A missing value copied makes a list empty, a
  // collection empty and specified, a feature unspecified.
  void CopyValue(OdqUniquePtr<AttributeValue> apoValue, const SettingIdentifier& krsidDest);
  // Both must name a collection (an item of a list of collections by its index).
  void CopyFilteredListOfAttributes(const SettingIdentifier& krsidSource, const SettingIdentifier& krsidDest,
                                    const std::vector<OdqSharedPtr<SettingId>>& krvExcluded);
  // Item deletions tell the notification front how the items moved, then
  // report the list. An index past the end raises ExceptionIndexOutOfBounds
  // before anything is deleted or reported.
  void DeleteValue(const SettingIdentifier& krsidItem);
  void DeleteSpecificValues(const SettingIdentifier& krsidList, const std::vector<ListOfValuesItemId>& krvItems);
  void DeleteAllValues(const SettingIdentifier& krsidList);

  // Imports the other store's values; this store's context stays.
  Settings& operator=(const Settings& kroOther);
  // Missing equals unspecified; only each value's own flag counts.
  bool AreEqualValues(const SettingIdentifier& krsidFirst, const SettingIdentifier& krsidSecond) const;
  // The ignored ids are skipped among the direct members of two lists.
  bool AreEqualValuesExcept(const SettingIdentifier& krsidFirst, const SettingIdentifier& krsidSecond,
                            const std::vector<OdqSharedPtr<SettingId>>& krvIgnored) const;
  void ApplyFilteredListOfSpecifiedSettings(const SettingIdentifier& krsidSource, const SettingIdentifier& krsidDest,
                                            const std::vector<OdqSharedPtr<SettingId>>& krvshpsidSettingsFilter);
  // What the source does not hold with an equal value becomes unspecified.
  void IntersectSettings(const SettingIdentifier& krsidSource, const SettingIdentifier& krsidDest);
  void SwapListOfValuesItems(const SettingIdentifier& krsidList, const ListOfValuesItemId& kroItemId1,
                             const ListOfValuesItemId& kroItemId2);
  void InsertSettingIdsOfListMembers(const SettingIdentifier& krsidParent, const ListValue& kroList,
                                     SetOfSettingIds& rsetResult) const;

  // Lists of features: the store's feature-set cache and the context's
  // list-of-features notifier follow every change.
  bool SetOrMergeListOfFeatureValuesHelper(const SettingIdentifier& krsidSettingToChange,
                                           const SharedFeatureIdSet::FeatureIdSet& krsetFeatures, bool fMerge,
                                           const bool* pfIsSpecified);
  // A feature given twice is stored once.
  bool SetListOfFeatureValues(const SettingIdentifier& krsid, const std::vector<FeatureId>& krvFeatures);
  bool MergeListOfFeatureValues(const SettingIdentifier& krsid, const std::vector<FeatureId>& krvFeatures);
  // False, and nothing reported, when the list holds no such feature.
  bool RemoveFeatureIdFromListOfFeatures(const SettingIdentifier& krsid, const FeatureId& kroFeature,
                                         ListOfFeaturesSettingsReference& roList);
  static void CopyFeatureIdsToSharedSet(const std::vector<FeatureId>& krvFeatures,
                                        SharedFeatureIdSet::FeatureIdSet& rsetFeatures);
  // Adds the feature ids held by the options of the list; other items are
  // reported and skipped.
  static void PopulateSetOfFeatureIdFromListOfValues(const SettingIdentifier& krsid, const ListOfValues& kroList,
                                                     SharedFeatureIdSet::FeatureIdSet& rsetFeatures);
  SetOfFeatureIdsInSettingsCache& GetFeatureListCaches() { return m_oFeatureListCaches; }
  // Takes one disable that is never given back, and spares the destructor
  // its check for disables left over.
  void PermanentlyDisableNotifications();

  // The feature ids of the specified status features directly in a
  // specified collection (the first item standing for a list of them).
  void GetSpecifiedStatusFeaturesInContext(const SettingIdentifier& krsidContext, SharedFeatureIdSet& roResult) const;
  // The distinct values a setting takes across every item of the lists of
  // values on its path.
  void GetUniqueValuesForAllInstancesOfSetting(const SettingIdentifier& krsid, UniqueValuesSet& rsetValues) const;
  void GetUniqueValuesForAllInstancesOfSettingInListOfValuesUnderStartingList(const SettingIdentifier& krsidStart,
                                                                              const ListValue& kroStartList,
                                                                              const SettingIdentifier& krsidToExpand,
                                                                              UniqueValuesSet& rsetValues) const;

  // Reports a list that was created or changed its specified state, and its
  // members whose logical specified state changed with it.
  void ReportNewlySpecifiedParentAndLogicalSpecifiedStateChangesForChildren(const SettingIdentifier& krsidParent,
                                                                            ListValue& roList, bool fNewParentCreated,
                                                                            bool fDeferNotificationsForChildren);

 private:
  friend class SettingsImporter;

  // The two-object forms name a second, empty, object.
  void CheckInactive(bool fTwoObjects = false) const;
  void CheckReadOnly(bool fTwoObjects = false) const;
  // The all-features filter of the store, from its filter creator; null
  // (every setting takes part) without one.
  OdqUniquePtr<AttributeFilter> CreateAllFeaturesFilter() const;
  // The filter of a list import: the all-features filter, or a custom one
  // that leaves the given settings out, with the unspecified-attribute policy
  // the import asks. False when settings to leave out find no filter to
  // carry them: then nothing may be imported.
  bool CreateImportFilter(const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude,
                          bool fSetOnlyIfSourceIsSpecified, OdqUniquePtr<AttributeFilter>& rapoFilter) const;
  // SetValueHelper whose list import runs under kpoImportFilter (the
  // importer's, for nested lists) instead of a filter of its own.
  void SetValueHelperUnderFilter(const SettingIdentifier& krsidSettingToChange, OdqUniquePtr<AttributeValue> apoNewValue,
                                 bool fForceResolutionToLeafAttribute, bool fSetOnlyIfSourceIsSpecified,
                                 const AttributeFilter* kpoImportFilter);
  void SetValueHelperImpl(const SettingIdentifier& krsidSettingToChange, OdqUniquePtr<AttributeValue> apoNewValue,
                          const bool* pfIsSpecified, bool fForceResolutionToLeafAttribute,
                          bool fSetOnlyIfSourceIsSpecified,
                          const std::vector<OdqSharedPtr<SettingId>>* pvSettingsToExclude,
                          const AttributeFilter* kpoImportFilter);
  // A value change of the identifier, when notifications are enabled.
  void ReportValueChange(const SettingIdentifier& krsid);
  // The find-only walk, also the create walk's base; const reads pass a
  // const root through it.
  // The leaf setting is handed out through ppoLeaf when asked.
  ListValue* WalkToLeafList(ListValue* poStart, const SettingIdentifier& krsid,
                            OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool fCreate, bool* pfCreated,
                            bool* pfInUnspecifiedList, const NestedAttributeId** ppoLeaf = nullptr);
  ListValue* FindLeafList(const SettingIdentifier& krsid, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                          bool& rfInUnspecifiedList) const;
  // The creating steps of the walk at component cComponents: the parent list
  // found or made (reported when made), and a missing list added to
  // roHolder (reported, a new item filled with its defaults).
  ListValue* FindOrCreateParentListOnWalk(const NestedAttributeId& kroNested, const SettingIdentifier& krsid,
                                          size_t cComponents, ListValue& roCurrent,
                                          OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce, bool& rfCreated,
                                          bool& rfInUnspecifiedList);
  ListValue& AddMissingListOnWalk(const SettingIdentifier& krsid, size_t cComponents, ListValue& roHolder,
                                  const AttributeId& kraidLookedFor, const OdqUniquePtr<ListOfValuesItemId>& krapItem,
                                  bool& rfInUnspecifiedList);
  // The attribute of the typed getters with its value checked against the
  // expected syntax (a report and null when it differs).
  const AttributeValue* GetTypedValue(const SettingIdentifier& krsid, AttributeValue::AttributeValueEnum eExpected,
                                      SettingsStateEnum& reState) const;
  // Clears the output and visits every item of a list-of-values setting.
  template <class Visit>
  SettingsStateEnum VisitListOfValues(const SettingIdentifier& krsid, AttributeValue::AttributeValueEnum eExpected,
                                      Visit fnVisit) const;
  // The inactive and read-only checks of the list writers, and the check
  // that the setting is a list of values.
  bool CheckListOfValuesWrite(const SettingIdentifier& krsidSettingToChange);
  // The list of values to write, made when missing, with its specified state
  // set when asked; null after a report when the path holds another list.
  ListOfValues* OpenListOfValuesForWrite(const SettingIdentifier& krsidSettingToChange, const bool* pfIsSpecified,
                                         bool& rfChanged);
  void FillNewItemWithDefaults(const SettingIdentifier& krsidList, const SettingId& kroListSetting,
                               const OdqUniquePtr<ListOfValuesItemId>& krapItem, ListValue& roNewList,
                               bool fInUnspecifiedList);
  // The filter may be null: then no supported-feature identification.
  void CollectLogicalSpecifiedStateChanges(const SettingIdentifier& krsidParent, const ListValue& kroList,
                                           const AttributeFilter* kpoFilter, bool fParentUnspecified,
                                           SetOfSettingIds& rsetValueChanges, SetOfSettingIds& rsetParents,
                                           bool fSkipIdentification) const;

  // The root for the walks of reads, which change nothing (no generation step).
  ListValue& RootForReading() const;

  SettingsContext m_oSettingsContext;
  Attribute m_oRootAttribute;
  SetOfFeatureIdsInSettingsCache m_oFeatureListCaches;
  bool m_NotificationsPermanentlyDisabled;
  uint64_t m_ulGeneration = 0;
};
