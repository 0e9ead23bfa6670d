#pragma once
// The base of the translators that import: it owns the attribute filter that
// decides which settings take part, builds the state of each import, and
// holds the steps every import runs (prepare the destination, land each
// attribute, unspecify the managed parents the data lacked, report).
#include <cstdint>

#include "AttributeTransformer.h"
#include "CXString.h"
#include "OdqUniquePtr.h"

class Attribute;
class AttributeFilter;
class AttributeId;
class AttributeValue;
class FeatureId;
class FeaturePolicies;
class ListValue;
class SettingIdentifier;
class Settings;
class SettingsContext;
class SingleSettingsImportState;
class SupportedFeatureNotificationManager;

class HUBMODEL_API AttributeTranslator : public AttributeTransformer {
 public:
  // What an import does with a list of values the destination already has.
  enum ImportListOfValuesActionEnum : int32_t {
    E_ACTION_REPLACE = 1,
    E_ACTION_ADD = 2,
    E_ACTION_MERGE = 3,
  };
  // Where the data comes from; external data drives the upgrade reports.
  enum SourceOfTranslatorDataEnum : int32_t {
    E_INTERNAL_DATA_CURRENT_VERSION = 5,
    E_EXTERNAL_DATA_MAY_BE_OLD_VERSION = 6,
  };

  ~AttributeTranslator() override;

  // The state of one import, owning the filter given (a clone of the
  // translator's own).
  virtual OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) = 0;
  // The identifier of a child attribute inside the list the parent names.
  virtual SettingIdentifier GetUpdatedContextForAttribute(
      const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId,
      bool fFlag) const = 0;
  // Prepares the destination before any attribute lands; a state of another
  // kind than SingleSettingsImportState is reported and nothing is prepared.
  virtual void PrepareDestinationForImport(SourceOfTranslatorDataEnum eSource,
                                           ImportListOfValuesActionEnum eAction, ImportState& roImportState);

  const AttributeFilter& GetAttributeFilter() const { return *m_apoAttributeFilter; }

  // Bracket an import into a context that has a supported-feature
  // notification manager, unless the filter does no filtering.
  void SetupBeforeTranslatorImport(SettingsContext& roSettingsContext, const AttributeFilter& kroFilter);
  void CleanUpAfterTranslatorImport(SettingsContext& roSettingsContext, const AttributeFilter& kroFilter);

  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(ImportListOfValuesActionEnum eAction);
  static CXString GetDebugDisplayString(SourceOfTranslatorDataEnum eSource);

 protected:
  // Landing: the destination list that receives an incoming nested list,
  // found (rfFound) or, when fCreate, made empty in rapoNewList for the
  // caller to add after landing its contents; null when neither. Given the
  // state, an empty list of attributes is the one a replacement took out of
  // the same place, when the state kept it: still linked to its former
  // attribute, which AddImportedNewList gives it back to, and its members set
  // aside for the members built again.
  ListValue* GetOrCreateChildAttributeList(ListValue& roParent, unsigned int uiNumChildrenOriginallyInParentList,
                                           const AttributeId& kroChildId, int32_t eListSyntax,
                                           ImportListOfValuesActionEnum eAction, bool fIncomingHasExactlyOneChild,
                                           bool& rfFound, OdqUniquePtr<AttributeValue>& rapoNewList,
                                           bool fCreate, SingleSettingsImportState* poReuseFrom = nullptr) const;
  // Lands one leaf into the parent list by the action; takes both the id and
  // the value. True when an item was appended to a list of values.
  bool ImportNewAttribute(ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                          const SettingIdentifier& kroParentId, ListValue& roParent,
                          const SettingIdentifier& kroNewId, bool fUnspecifiedInDestination,
                          bool fUnspecifiedInIncoming, bool fTrackingListOfFeatures,
                          OdqUniquePtr<AttributeId> apoNewId, OdqUniquePtr<AttributeValue> apoNewValue);
  // The same with an identifier the new attribute shares.
  bool ImportNewAttribute(ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                          const SettingIdentifier& kroParentId, ListValue& roParent,
                          const SettingIdentifier& kroNewId, bool fUnspecifiedInDestination,
                          bool fUnspecifiedInIncoming, bool fTrackingListOfFeatures,
                          const OdqSharedPtr<AttributeId>& krshpoNewId, OdqUniquePtr<AttributeValue> apoNewValue);
  // The same for a leaf read as a number, an integer or a boolean as
  // Attribute::MakeNumber makes them: a member a replaced list built again
  // takes it into the value it holds when that is of the kind.
  bool ImportNewNumber(ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                       const SettingIdentifier& kroParentId, ListValue& roParent, const SettingIdentifier& kroNewId,
                       bool fUnspecifiedInDestination, bool fUnspecifiedInIncoming, bool fTrackingListOfFeatures,
                       const OdqSharedPtr<AttributeId>& krshpoNewId, int32_t eKind, int32_t iNumber, bool fSpecified);
  // Adds a list made by GetOrCreateChildAttributeList, after its contents
  // landed, to its parent list and records it as changed and newly specified.
  void AddImportedNewList(SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                          ListValue& roParent, const SettingIdentifier& kroListId, bool fUnspecifiedInIncoming,
                          OdqUniquePtr<AttributeId> apoListId, OdqUniquePtr<AttributeValue> apoNewList) const;
  // The same with an identifier the attribute shares; with fRecorded the
  // records were made before the contents landed (RecordImportedNewList).
  void AddImportedNewList(SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                          ListValue& roParent, const SettingIdentifier& kroListId, bool fUnspecifiedInIncoming,
                          const OdqSharedPtr<AttributeId>& krshpoListId, OdqUniquePtr<AttributeValue> apoNewList,
                          bool fRecorded = false) const;
  // AddImportedNewList's records of a new list, made before its contents
  // land: the change sets are ordered, and the list sorts before its
  // members, so it is appended instead of searched for. fSpecified is the
  // flag the list lands with (TakeIncomingSpecifiedState gives it the
  // incoming one).
  void RecordImportedNewList(SingleSettingsImportState& roState, const ListValue& kroParent,
                             const SettingIdentifier& kroListId, bool fUnspecifiedInIncoming, bool fSpecified) const;
  // The specified-flag bookkeeping of one landed list; gives U and V below it.
  void ProcessListValueSpecifiedState(SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                      ListValue& roDestination, bool fIncomingSpecified, bool fParentU,
                                      bool fParentV, bool& rfU, bool& rfV) const;
  // A landed list takes the incoming list's specified flag; a change is
  // recorded, and a list the incoming data specifies as a new parent.
  void TakeIncomingSpecifiedState(SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                  ListValue& roList, bool fIncomingSpecified, bool fParentV) const;
  // Preparation: unspecifies the participating simple settings, empties
  // lists of values to replace, resets managed parents and remembers the
  // specified managed parents to unspecify unless the data holds them.
  void PrepareAttributeListForImport(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                                     ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                                     const SettingIdentifier& kroListId, ListValue& roList, bool fSkipSimple,
                                     bool fResetParentsOnly) const;
  void PrepareAttributeInstanceForImport(const AttributeFilter& kroFilter, SourceOfTranslatorDataEnum eSource,
                                         ImportListOfValuesActionEnum eAction, SingleSettingsImportState& roState,
                                         const SettingIdentifier& kroParentId, Attribute& roAttribute,
                                         bool fSkipSimple, bool fResetParentsOnly) const;
  void PrepareToReplaceListOfValues(SingleSettingsImportState& roState, const SettingIdentifier& kroListId,
                                    ListValue& roList, bool fTrackedListOfFeatures) const;
  void UnspecifyTheseParents(SourceOfTranslatorDataEnum eSource, ImportListOfValuesActionEnum eAction,
                             SingleSettingsImportState& roState);
  // With a supported-feature notification manager, the manager names what
  // the import changed; without one, what the preparation unspecified and
  // the landing did not store again counts as changed.
  void HandOverUnspecifiedByPreparation(SingleSettingsImportState& roState);
  void UseSupportedFeatureNotificationManagerToAddNotifications(const AttributeFilter& kroFilter,
                                                                SingleSettingsImportState& roState);
  // Whether the destination reports changes, and whether it has no
  // supported-feature notification manager.
  static bool DestinationReportsChanges(const SingleSettingsImportState& kroState);
  static bool WithoutManager(const SingleSettingsImportState& kroState);

  // Only private and run-time features take values made up by outside data.
  static bool TakesRunTimeValuesFromOutsideData(const FeatureId& kroFeature);
  // A value (or list) of another kind than the setting's syntax would be
  // stored as given and break every reader of that setting: reported,
  // false. List items are not judged here.
  static bool FitsSettingSyntax(const SettingIdentifier& kroSettingIdWithContext,
                                int32_t eValueType);

  // The state of one import made from a clone of the filter, as the single-
  // settings kind; null after a report when CreateImportState made another.
  SingleSettingsImportState* CreateSingleSettingsImportState(OdqUniquePtr<ImportState>& rapoState);
  // The filter given or, for none, one that lets every setting take part
  // (the settings stores without a filter creator ask for that).
  static OdqUniquePtr<AttributeFilter> FilterOrEveryFeature(OdqUniquePtr<AttributeFilter> apoFilter,
                                                            const Settings& kroSettings,
                                                            const FeaturePolicies* kpoFeaturePolicies);

  // A missing filter is reported.
  explicit AttributeTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter);
  AttributeTranslator(const AttributeTranslator&) = delete;
  AttributeTranslator& operator=(const AttributeTranslator&) = delete;

  OdqUniquePtr<AttributeFilter> m_apoAttributeFilter;

 private:
  void ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
      SupportedFeatureNotificationManager& roManager, const AttributeFilter& kroFilter,
      SingleSettingsImportState& roState, const SettingIdentifier& kroListId, bool fParentUnspecified,
      const ListValue& kroList, bool fSkip);
};
