/*
 * Prepares the destination settings for an import and then writes incoming attributes and lists
 * into them, recording what really changed. The preparation walks the destination, unspecifies
 * simple values, resets managed parents and empties lists to be replaced, noting each value it
 * unspecified in m_shpoUnspecifiedByPreparation. A setting that arrives is taken out of that set
 * and compared with its state before the preparation; what remains at the end was dropped by the
 * import. If the settings have a supported-feature notification manager, the changed settings are
 * left for it to name in a final walk. The setup and cleanup calls bracket the whole import.
 */
#include "AttributeTranslator.h"

#include <algorithm>
#include <vector>

#include "Attribute.h"
#include "AttributeValue.h"
#include "AttributeFilter.h"
#include "FeatureId.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "SupportedFeatureNotificationManager.h"

// Takes over the filter. A null filter is reported and only the dump is skipped; the preparation
// and import steps here take their filter from the import state or as an argument.
AttributeTranslator::AttributeTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter)
    : m_apoAttributeFilter(std::move(apoAttributeFilter)) {
  X_ASSERT(0 != m_apoAttributeFilter.get());
  if (m_apoAttributeFilter) m_apoAttributeFilter->Dump();
}

AttributeTranslator::~AttributeTranslator() = default;

// Starts the walk at the state's starting identifier and destination list with both flags off,
// which is the full preparation. It must run before the first value is imported, as it would
// otherwise unspecify or delete what the import wrote.
void AttributeTranslator::PrepareDestinationForImport(SourceOfTranslatorDataEnum eSource,
                                                      ImportListOfValuesActionEnum eAction,
                                                      ImportState& roImportState) {
  SingleSettingsImportState* pSingleSettingsImportState = ToSingleSettingsImportState(roImportState);
  if (pSingleSettingsImportState == nullptr) return;
  SingleSettingsImportState& roState = *pSingleSettingsImportState;
  PrepareAttributeListForImport(roState.GetFilter(), eSource, eAction, roState, *roState.m_apoStartingIdentifier,
                                roState.m_roDestinationList, false, false);
}

namespace {

// While registered, the manager hears in the second pass of every parent
// list (the wildcard feature alone) the import specifies or creates.
void BracketImportWithManager(SettingsContext& roSettingsContext, const AttributeFilter& kroFilter, bool fStart) {
  SupportedFeatureNotificationManager* poManager = roSettingsContext.m_poSupportedFeatureNotificationManager;
  // Without a manager, or when nothing is filtered, neither the start nor the end does anything.
  // Both calls must therefore be given a filter with the same IsNoFiltering answer, or a
  // registration would be left behind.
  if (poManager == nullptr || kroFilter.IsNoFiltering()) return;
  // The identifier, the kind of change and the priority are the same at start and end, so that the
  // end withdraws exactly the registration the start made.
  static const SettingIdentifier koAnyParent(DataModelIds::FEAT_ANY);
  const FeatureChangeId koChange(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  const unsigned int kuiPriority = DataModelIds::OBSERVER_PRIORITY_IMPORT_SETTINGS_NOTIFY_SECOND_PASS;
  DataModelFeatureServices& roServices = poManager->GetFeatureServices();
  poManager->SetImportInProgress(fStart);
  if (fStart)
    roServices.RegisterObserver(*poManager, roSettingsContext.GetSettingsInstanceId(), koAnyParent, koChange, kuiPriority);
  else
    roServices.UnregisterObserver(*poManager, roSettingsContext.GetSettingsInstanceId(), koAnyParent, koChange,
                                  kuiPriority);
}

}  // namespace

// Each call needs a matching CleanUpAfterTranslatorImport with the same context, also when the
// import fails; until then the manager stays registered and marked as having an import in
// progress.
void AttributeTranslator::SetupBeforeTranslatorImport(SettingsContext& roSettingsContext,
                                                      const AttributeFilter& kroFilter) {
  BracketImportWithManager(roSettingsContext, kroFilter, true);
}

void AttributeTranslator::CleanUpAfterTranslatorImport(SettingsContext& roSettingsContext,
                                                       const AttributeFilter& kroFilter) {
  BracketImportWithManager(roSettingsContext, kroFilter, false);
}

CXString AttributeTranslator::GetDebugDisplayString(ImportListOfValuesActionEnum eAction) {
  switch (eAction) {
    case E_ACTION_REPLACE:
      return CXString(u"E_ACTION_REPLACE");
    case E_ACTION_ADD:
      return CXString(u"E_ACTION_ADD");
    case E_ACTION_MERGE:
      return CXString(u"E_ACTION_MERGE");
  }
  // Each case above returns, so only a value outside the enumerators reaches this point. It is
  // reported and still yields a printable string.
  X_UNREACHABLE(
      u"Unrecognized ImportListOfValuesActionEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eAction), static_cast<DWORD>(eAction));
  return CXString(u"UNKNOWN!");
}

CXString AttributeTranslator::GetDebugDisplayString(SourceOfTranslatorDataEnum eSource) {
  switch (eSource) {
    case E_INTERNAL_DATA_CURRENT_VERSION:
      return CXString(u"E_INTERNAL_DATA_CURRENT_VERSION");
    case E_EXTERNAL_DATA_MAY_BE_OLD_VERSION:
      return CXString(u"E_EXTERNAL_DATA_MAY_BE_OLD_VERSION");
  }
  X_UNREACHABLE(
      u"Unrecognized SourceOfTranslatorDataEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eSource), static_cast<DWORD>(eSource));
  return CXString(u"UNKNOWN!");
}

namespace {

bool Reports(const SingleSettingsImportState& kroState) {
  return kroState.m_roSettings.GetSettingsContext().AreNotificationsEnabled();
}

bool NoManager(const SingleSettingsImportState& kroState) {
  return kroState.m_roSettings.GetSettingsContext().m_poSupportedFeatureNotificationManager == nullptr;
}

// Not an item of a list of values: empty, or ending in a feature.
bool NamesNoItem(const SettingIdentifier& kroId) { return !kroId.IsLeafAListOfValuesItemId(); }

// With a manager present nothing is recorded here, because the manager fills m_shpoChangedSettings
// itself at the end and that step expects the set to be empty.
void RecordChanged(SingleSettingsImportState& roState, const SettingIdentifier& kroId) {
  if (Reports(roState) && NoManager(roState))
    roState.m_shpoChangedSettings->InsertSetting(kroId);
}

// Recorded with or without a manager, unlike changed values; only the notification switch matters.
void RecordNewlySpecifiedParent(SingleSettingsImportState& roState, const SettingIdentifier& kroId) {
  if (Reports(roState)) roState.m_shpoNewlySpecifiedParents->InsertSetting(kroId);
}

const SettingIdentifier& TimeZoneOffsetIdentifier() {
  static const SettingIdentifier koId(static_cast<DataModelIds::tagFeatureEnum>(656));
  return koId;
}

// Keeps plain pointers into the destination list, so the attributes must stay in place until
// AssignTimeZoneOffsetToImportedDateTimeAttributes has read them. Their values may still change,
// because only the attribute is remembered.
void CollectTimeZoneRelated(SingleSettingsImportState& roState, const SettingIdentifier& kroId,
                            Attribute* poAttribute) {
  if (poAttribute == nullptr) return;
  if (poAttribute->GetAttributeValue().GetAttributeValueType() == AttributeValue::AVTE_DATETIME) {
    std::vector<Attribute*>& rv = roState.m_vpoImportedDateTimeAttributes;
    // An attribute that is imported twice is listed once, so the offset is applied to it once.
    if (std::find(rv.begin(), rv.end(), poAttribute) == rv.end()) rv.push_back(poAttribute);
  } else if (kroId == TimeZoneOffsetIdentifier()) {
    // If the offset is imported more than once, the last attribute seen is the one used.
    roState.m_poTimeZoneOffsetAttribute = poAttribute;
  }
}

// An item landed in a tracked list of features must be a feature: the
// feature, or null after a report.
const FeatureId* FeatureAddedToTrackedList(const SettingIdentifier& kroParentId, const Attribute& roAdded) {
  const AttributeValue& ravAddedValue = roAdded.GetAttributeValue();
  if (AttributeValue::AVTE_OPTION != ravAddedValue.GetAttributeValueType()) {
    X_VERIFY((AttributeValue::AVTE_OPTION == ravAddedValue.GetAttributeValueType()),
             u"Only expecting to encounter OPTION values in the list, not %s values, for %s",
             ravAddedValue.GetTypeDebugDisplayString().GetLpcwstr(),
             kroParentId.GetDumpDisplayString(true).GetLpcwstr());
    return nullptr;
  }
  const OptionValue& roOptionValue = static_cast<const OptionValue&>(ravAddedValue);
  // An option may hold another kind of identifier than a feature, so this second check is needed
  // before the cast below.
  if (AttributeId::AIDTE_FEATURE != roOptionValue.GetValue().GetAttributeIdType()) {
    X_VERIFY((AttributeId::AIDTE_FEATURE == roOptionValue.GetValue().GetAttributeIdType()),
             u"Only expecting to encounter FeatureIds in the Option values in the list, not %s types, for %s",
             roOptionValue.GetValue().GetTypeDebugDisplayString().GetLpcwstr(),
             kroParentId.GetDumpDisplayString(true).GetLpcwstr());
    return nullptr;
  }
  // The result points into the added attribute's value and lives only as long as that value;
  // ImportNewAttribute copies the feature at once.
  return &static_cast<const FeatureId&>(roOptionValue.GetValue());
}

}  // namespace

bool AttributeTranslator::DestinationReportsChanges(const SingleSettingsImportState& kroState) {
  return Reports(kroState);
}

bool AttributeTranslator::WithoutManager(const SingleSettingsImportState& kroState) { return NoManager(kroState); }

// Finds the list an incoming child list goes into, or makes one. When rfFound is true the result
// belongs to roParent. Otherwise a new list is owned by rapoNewList and is not yet part of the
// parent, so the caller still has to add it, as AddImportedNewList does. With fCreate false and no
// match the result is null.
ListValue* AttributeTranslator::GetOrCreateChildAttributeList(
    ListValue& roParent, unsigned int uiNumChildrenOriginallyInParentList, const AttributeId& kroChildId,
    int32_t eListSyntax, ImportListOfValuesActionEnum eAction, bool fIncomingHasExactlyOneChild, bool& rfFound,
    OdqUniquePtr<AttributeValue>& rapoNewList, bool fCreate) const {
  rfFound = false;
  ListValue* poResult = nullptr;
  auto TakeIfList = [&](Attribute* poChild) {
    if (poChild == nullptr) return;
    AttributeValue& ravChildListValue = poChild->GetAttributeValue();
    // A child that is not a list is reported and then treated as not found, so with fCreate set a
    // new list is made for it.
    if (!ravChildListValue.IsList()) {
      X_VERIFY((ravChildListValue.IsList()), u"The specified child list attribute (%s) is NOT a list itself!",
               kroChildId.GetDumpDisplayString(true).GetLpcwstr());
      return;
    }
    rfFound = true;
    poResult = &ravChildListValue.GetListValue();
  };
  const AttributeValue::AttributeValueEnum avteParentListType = roParent.GetAttributeValueType();
  if (avteParentListType == AttributeValue::AVTE_LISTOFATTRIBUTES) {
    TakeIfList(roParent.FindAttribute(kroChildId));
  } else {
    X_ASSERT(AttributeValue::AVTE_LISTOFVALUES == avteParentListType);
    // Items of a list of values are not matched by identifier here. They are paired by position,
    // and only when there is exactly one on each side. The count is the one from before the
    // import, so items this import has added do not disturb the test. One old and one incoming
    // item under E_ACTION_MERGE share item 0; under E_ACTION_ADD the incoming one gets a new list.
    if (fIncomingHasExactlyOneChild && uiNumChildrenOriginallyInParentList == 1) {
      if (eAction == E_ACTION_MERGE) TakeIfList(roParent.FindAttributeByIndex(0));
    } else {
      // Holds when the parent began empty or the action is not a merge. With 3 old items and a
      // merge it reports, and a new list is made as for an add.
      X_ASSERT(((0 == uiNumChildrenOriginallyInParentList) || (AttributeTranslator::E_ACTION_MERGE != eAction)),
               u"Asked to find a child list in a ListOfValues where the parent started with %ld child lists and "
               u"the imported list has %s child lists. We can't do this well, but we're in E_ACTION_MERGE mode "
               u"for ListOfValues handling. This is going to behave like E_ACTION_ADD, instead. Is that OK? Talk "
               u"to Selvo if you see this. We'll probably end up getting rid of the assertion.",
               static_cast<LONG>(uiNumChildrenOriginallyInParentList),
               fIncomingHasExactlyOneChild ? u"1" : u"<not 1>");
    }
  }
  // From here on nothing was found, so the caller gets either null or a list it still has to add.
  if (rfFound || !fCreate) return poResult;
  if (eListSyntax == AttributeValue::AVTE_LISTOFATTRIBUTES)
    rapoNewList.reset(new ListOfAttributes());
  else
    rapoNewList.reset(new ListOfValues());
  return &rapoNewList->GetListValue();
}

// Compares whether the list counts as specified before and after the import. The results rfU
// (destination) and rfV (incoming) include the parents' state, so they can be passed on as the
// parent flags for the lists nested in this one.
void AttributeTranslator::ProcessListValueSpecifiedState(SingleSettingsImportState& roState,
                                                         const SettingIdentifier& kroListId,
                                                         ListValue& roDestination, bool fIncomingSpecified,
                                                         bool fParentU, bool fParentV, bool& rfU,
                                                         bool& rfV) const {
  bool d = roDestination.IsSpecified();
  // Presence in this set means the preparation cleared the flag, so the list was specified before
  // the import although its flag now says otherwise.
  if (roState.m_shpoUnspecifiedByPreparation->RemoveSetting(kroListId)) d = true;
  rfU = fParentU || !d;
  rfV = fParentV || !fIncomingSpecified;
  // Equal flags mean no change of effective state, and nothing is recorded. For specified parents,
  // an unspecified destination and a specified incoming list give rfU true and rfV false: the list
  // is recorded as changed and as a newly specified parent. The reverse is recorded only as
  // changed.
  if (rfU == rfV) return;
  if (roDestination.IsSpecified() != fIncomingSpecified) roDestination.SetIsSpecified(fIncomingSpecified);
  RecordChanged(roState, kroListId);
  if (!rfV) RecordNewlySpecifiedParent(roState, kroListId);
}

// Takes over the identifier and the value. The result is true only when an item was added to a
// list of values. False covers a filtered item, a merged duplicate and every write into a list of
// attributes, so it must not be read as failure.
bool AttributeTranslator::ImportNewAttribute(ImportListOfValuesActionEnum eAction,
                                             SingleSettingsImportState& roState,
                                             const SettingIdentifier& kroParentId, ListValue& roParent,
                                             const SettingIdentifier& kroNewId, bool fUnspecifiedInDestination,
                                             bool fUnspecifiedInIncoming, bool fTrackingListOfFeatures,
                                             OdqUniquePtr<AttributeId> apoNewId,
                                             OdqUniquePtr<AttributeValue> apoNewValue) {
  const AttributeValue::AttributeValueEnum eParentType = roParent.GetAttributeValueType();
  if (eParentType == AttributeValue::AVTE_LISTOFVALUES) {
    const AttributeFilter& kroFilter = roState.GetFilter();
    // Only an option value that holds a feature can be turned away here; other items of a list of
    // values pass unchecked.
    if (kroFilter.FiltersFeatureListItems() && apoNewValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
      const AttributeId& kroOption = static_cast<const OptionValue&>(*apoNewValue).GetValue();
      if (kroOption.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
          !kroFilter.MayFeatureListItemParticipateInImport(kroParentId, kroNewId,
                                                           static_cast<const FeatureId&>(kroOption))) {
        // The flag decides only whether the item is reported; it is left out of the list either
        // way.
        if (roState.m_fReportFilteredFeatures)
          X_UNREACHABLE(u"The AttributeFilter indicates that this Feature does NOT participate in the import of "
                        u"this format. If that's the case then what's it doing here?: %s (Full: %s)",
                        kroOption.GetDumpDisplayString(true).GetLpcwstr(),
                        kroNewId.GetDumpDisplayString(true).GetLpcwstr());
        return false;
      }
    }
    Attribute* poAdded = nullptr;
    // A merge adds a value only if no equal one is held. With {A, B} in the list, an incoming B
    // changes nothing and returns false, while C is added and both the item and its list are
    // recorded.
    if (eAction == E_ACTION_MERGE) {
      bool fHeld = false;
      for (OdqUniquePtr<ListValueIterator> apoIt = roParent.GetIterator(); !fHeld && roParent.IsValid(*apoIt);
           roParent.Increment(*apoIt))
        fHeld = roParent.GetAttribute(*apoIt).GetAttributeValue().IsEqual(*apoNewValue);
      if (!fHeld) {
        poAdded = &static_cast<ListOfValues&>(roParent).AddAttributeValue(std::move(apoNewValue));
        RecordChanged(roState, kroNewId);
        RecordChanged(roState, kroParentId);
      }
      // AddAttributeValue is given the value alone, so apoNewId has not been moved and can still
      // be examined here.
      X_ASSERT(AttributeId::AIDTE_LISTOFVALUESITEM == apoNewId->GetAttributeIdType());
    } else {
      poAdded = &roParent.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(std::move(apoNewId), std::move(apoNewValue))));
      if (roParent.GetSize() == 1) RecordChanged(roState, kroParentId);
    }
    if (poAdded == nullptr) return false;
    CollectTimeZoneRelated(roState, kroNewId, poAdded);
    if (fTrackingListOfFeatures) {
      const FeatureId* kpoFeature = FeatureAddedToTrackedList(kroParentId, *poAdded);
      // Stores its own copy of the feature, which DoPostProcessingForImportOfListOfFeatures later
      // files under the list's identifier.
      if (kpoFeature != nullptr)
        roState.m_oNewFeaturesInCurrentList.GetSetRef().insert(OdqSharedPtr<const FeatureId>(new FeatureId(*kpoFeature)));
    }
    return true;
  }
  if (eParentType != AttributeValue::AVTE_LISTOFATTRIBUTES) {
    X_UNREACHABLE(u"We've already determined that this AttributeValue is a list type, but the enum value (%d, "
                  u"0x%lx, %s) doesn't match one that we can process here.",
                  static_cast<int>(eParentType), static_cast<DWORD>(eParentType),
                  AttributeValue::GetDebugDisplayString(eParentType).GetLpcwstr());
    return false;
  }
  // In a list of attributes the identifier is the key: an attribute already present has its value
  // replaced rather than being added a second time.
  Attribute* poExisting = roParent.FindAttribute(*apoNewId);
  bool fChanged = false;
  if (poExisting == nullptr) {
    poExisting = &roParent.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(std::move(apoNewId), std::move(apoNewValue))));
    fChanged = true;
  } else {
    // The comparison runs on a clone, so its specified flag can be put back to what it was before
    // the preparation without touching the destination. Here o is the flag as it stands now, e the
    // flag before the import and n the incoming one; n is read before the value can be moved away.
    OdqUniquePtr<AttributeValue> apoCopy = poExisting->GetAttributeValue().Clone();
    const bool o = apoCopy->IsSpecified();
    const bool n = apoNewValue->IsSpecified();
    bool e = o;
    if (roState.m_shpoUnspecifiedByPreparation->RemoveSetting(kroNewId)) {
      e = true;
      apoCopy->SetIsSpecified(true);
    }
    const bool fEqual = apoCopy->IsEqual(*apoNewValue);
    // Take a specified 2 that the preparation unspecified, with a specified 2 coming in: o is
    // false, e is true and the values are equal. The value is written to bring the flag back, but
    // no change is recorded if the parents' states agree.
    if (!fEqual || o != e) poExisting->SetValue(std::move(apoNewValue));
    // The parents' states count too. Equal specified values are a change when the parent was
    // unspecified and the incoming one is specified: true on the left, false on the right.
    fChanged = !fEqual || ((fUnspecifiedInDestination || !e) != (fUnspecifiedInIncoming || !n));
  }
  if (fChanged) {
    CollectTimeZoneRelated(roState, kroNewId, poExisting);
    RecordChanged(roState, kroNewId);
  }
  return false;
}

// Prepares one list and, through PrepareAttributeInstanceForImport, everything below it. With
// fSkipSimple the simple values keep their flags. With fResetParentsOnly lists of values are left
// alone, no defaults are applied and the walk stops at nested parents that are reset on their own,
// but simple values are still unspecified.
void AttributeTranslator::PrepareAttributeListForImport(const AttributeFilter& kroFilter,
                                                        SourceOfTranslatorDataEnum eSource,
                                                        ImportListOfValuesActionEnum eAction,
                                                        SingleSettingsImportState& roState,
                                                        const SettingIdentifier& kroListId, ListValue& roList,
                                                        bool fSkipSimple, bool fResetParentsOnly) const {
  // With both flags set the walk would have nothing left to change.
  X_ASSERT(!fSkipSimple || !fResetParentsOnly);
  SettingsContext& roContext = roState.m_roSettings.GetSettingsContext();
  const AttributeValue::AttributeValueEnum eType = roList.GetAttributeValueType();
  if (eType == AttributeValue::AVTE_LISTOFVALUES && !fResetParentsOnly) {
    // The content of a tracked list has to be recorded before the next step empties it, or the
    // removed features could not be named afterwards.
    const bool fTracked = PrepareToImportListOfFeatures(roState, kroListId, roList);
    if (eAction == E_ACTION_REPLACE) PrepareToReplaceListOfValues(roState, kroListId, roList, fTracked);
  }
  // A managed parent gets its default content in place of its present members. Items of a list of
  // values are excluded, because the lookup below needs a feature at the end of the identifier.
  if (eType == AttributeValue::AVTE_LISTOFATTRIBUTES && !fResetParentsOnly && NamesNoItem(kroListId) &&
      kroFilter.IsManagedParentToResetToDefaults(kroListId)) {
    // The reset replaces the content only; the list's own specified state is remembered here and
    // set on the defaults before they are assigned.
    const bool w = roList.IsSpecified();
    OdqUniquePtr<AttributeValue> apoDefaultValue = roContext.GetSettingsDefaultAttributeValue(
        kroListId, FeatureId(kroListId.GetLeafFeatureEnum()), OdqUniquePtr<ListOfValuesItemId>(), false);
    if (!((0 != apoDefaultValue.get()) &&
          (apoDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES))) {
      X_VERIFY((0 != apoDefaultValue.get()) &&
               (apoDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES));
      // If there is no default, or it is of another type, the parent is reset to an empty list of
      // attributes.
      apoDefaultValue.reset(new ListOfAttributes());
    }
    apoDefaultValue->SetIsSpecified(w);
    // What the filter keeps out of the import keeps its value through the reset.
    std::vector<OdqUniquePtr<Attribute>> vapoKeptOut;
    if (!kroFilter.IsNoFiltering())
      for (OdqUniquePtr<ListValueIterator> apoIt = roList.GetIterator(); roList.IsValid(*apoIt);
           roList.Increment(*apoIt)) {
        const Attribute& kroMember = roList.GetAttribute(*apoIt);
        const AttributeValue& kroValue = kroMember.GetAttributeValue();
        // Members the filter turns away are copied before the assignment replaces the list's
        // content, and set again after it.
        if (!kroFilter.MayParticipateInImport(
                GetUpdatedContextForAttribute(kroListId, kroMember.GetAttributeId(), false), kroValue.IsList()))
          vapoKeptOut.emplace_back(new Attribute(kroMember.GetAttributeId(), kroValue));
      }
    roList.Assign(*apoDefaultValue);
    for (OdqUniquePtr<Attribute>& rapoKept : vapoKeptOut)
      static_cast<ListOfAttributes&>(roList).SetAttribute(rapoKept->GetAttributeId(),
                                                          rapoKept->GetAttributeValue().Clone());
    // The members now hold their defaults, and unspecifying them in the walk below would undo
    // that. The flag goes down to nested lists as well, which are still visited.
    fSkipSimple = true;
    // Recorded without a comparison, so a parent that already held its defaults counts as changed
    // too.
    RecordChanged(roState, kroListId);
    if (w) RecordNewlySpecifiedParent(roState, kroListId);
  }
  // The walk may change members and empty lists nested in them, but must not add or remove members
  // of this list while the iterator runs; the checks below compare sizes and counts for that.
  const unsigned int uiExpectedSize = roList.GetSize();
  unsigned int uiCurrentAttribute = 0;
  for (OdqUniquePtr<ListValueIterator> apoIt = roList.GetIterator(); roList.IsValid(*apoIt);
       roList.Increment(*apoIt)) {
    PrepareAttributeInstanceForImport(kroFilter, eSource, eAction, roState, kroListId, roList.GetAttribute(*apoIt),
                                      fSkipSimple, fResetParentsOnly);
    ++uiCurrentAttribute;
    const unsigned int uiCurrentSize = roList.GetSize();
    X_ASSERT((uiExpectedSize == uiCurrentSize),
             u"The expected list size prior to looping, %ld, is different than the current number of attributes, "
             u"%ld, in this list: %s",
             static_cast<LONG>(uiExpectedSize), static_cast<LONG>(uiCurrentSize),
             kroListId.GetDumpDisplayString(true).GetLpcwstr());
  }
  X_ASSERT((uiExpectedSize == uiCurrentAttribute),
           u"The expected list size prior to looping, %ld, is different than the number of attributes we "
           u"processed, %ld, in this list: %s",
           static_cast<LONG>(uiExpectedSize), static_cast<LONG>(uiCurrentAttribute),
           kroListId.GetDumpDisplayString(true).GetLpcwstr());
  if (eType == AttributeValue::AVTE_LISTOFATTRIBUTES && !fResetParentsOnly &&
      roContext.m_fTrackListsPreparedForImport && roList.IsSpecified() && NamesNoItem(kroListId) &&
      kroFilter.IsManagedParentToUnspecifyIfNotFound(kroListId)) {
    OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroListId));
    // Notes a specified parent for UnspecifyTheseParents. The entry holds a plain pointer to the
    // list in the destination, so that list must stay in place until then.
    roState.m_oParentSettingsToUnspecifyIfNotFound[shpoKey] = &roList;
  }
}

// Handles one member of a list: simple values are unspecified, lists of values are recorded and
// perhaps emptied, and lists of attributes go back to PrepareAttributeListForImport.
void AttributeTranslator::PrepareAttributeInstanceForImport(const AttributeFilter& kroFilter,
                                                            SourceOfTranslatorDataEnum eSource,
                                                            ImportListOfValuesActionEnum eAction,
                                                            SingleSettingsImportState& roState,
                                                            const SettingIdentifier& kroParentId,
                                                            Attribute& roAttribute, bool fSkipSimple,
                                                            bool fResetParentsOnly) const {
  const SettingIdentifier oChild = GetUpdatedContextForAttribute(kroParentId, roAttribute.GetAttributeId(), false);
  AttributeValue& roValue = roAttribute.GetAttributeValue();
  const bool fIsList = roValue.IsList();
  // A list the filter turns away is left with everything below it, because the walk does not enter
  // it.
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(oChild, fIsList)) return;
  if (!fIsList) {
    // A value that was already unspecified is not entered in the set, so it cannot later be taken
    // for one the import dropped.
    if (!fSkipSimple && roValue.IsSpecified()) {
      roValue.SetIsSpecified(false);
      if (DestinationReportsChanges(roState)) roState.m_shpoUnspecifiedByPreparation->InsertSetting(oChild);
    }
    return;
  }
  ListValue& roList = roValue.GetListValue();
  if (roList.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
    // The items of a list of values are not visited by this walk; they stay as they are unless the
    // whole list is replaced.
    if (fResetParentsOnly) return;
    const bool fTracked = PrepareToImportListOfFeatures(roState, oChild, roList);
    if (eAction == E_ACTION_REPLACE) PrepareToReplaceListOfValues(roState, oChild, roList, fTracked);
    return;
  }
  // Such a parent received its own defaults in the preparation, so the second walk leaves its
  // members alone.
  if (fResetParentsOnly && kroFilter.IsManagedParentToResetToDefaults(oChild)) return;
  PrepareAttributeListForImport(kroFilter, eSource, eAction, roState, oChild, roList, fSkipSimple,
                                fResetParentsOnly);
}

void AttributeTranslator::PrepareToReplaceListOfValues(SingleSettingsImportState& roState,
                                                       const SettingIdentifier& kroListId, ListValue& roList,
                                                       bool fTrackedListOfFeatures) const {
  // The count is taken before the deletion because the notification update below needs the number
  // of items that went.
  const unsigned int n = roList.GetSize();
  // An empty list has nothing to lose, so it is not recorded as changed.
  if (n == 0) return;
  roList.DeleteAllAttributes();
  // The cached feature set still names the deleted items and has to go, or later queries could
  // answer with features the list no longer holds.
  if (fTrackedListOfFeatures) roState.m_roSettings.GetFeatureListCaches().RemoveEntry(kroListId);
  if (DestinationReportsChanges(roState)) {
    RecordChanged(roState, kroListId);
    roState.m_roSettings.GetSettingsContext().UpdateListOfValuesNotificationsDueToAllItemsDeleted(kroListId, n);
  }
}

// Unspecifies the parents that are still in the map once the import is done. It relies on the list
// pointers stored by the preparation.
void AttributeTranslator::UnspecifyTheseParents(SourceOfTranslatorDataEnum eSource,
                                                ImportListOfValuesActionEnum eAction,
                                                SingleSettingsImportState& roState) {
  const AttributeFilter& kroFilter = roState.GetFilter();
  for (auto& rEntry : roState.m_oParentSettingsToUnspecifyIfNotFound) {
    const SettingIdentifier& kroId = *rEntry.first;
    ListValue& roList = *rEntry.second;
    // Both the list's own flag and the settings' answer for its identifier must say specified;
    // otherwise there is no state to change and nothing is recorded.
    if (!roList.IsSpecified() || !roState.m_roSettings.IsSpecified(kroId)) continue;
    roList.SetIsSpecified(false);
    // The parent got its defaults during the preparation, so only its simple members are
    // unspecified now, and lists of values keep their content. The last flag also keeps the nested
    // walk from adding entries to the map being iterated.
    if (kroFilter.IsManagedParentToResetToDefaults(kroId))
      PrepareAttributeListForImport(kroFilter, eSource, eAction, roState, kroId, roList, false, true);
    RecordChanged(roState, kroId);
  }
}

// Belongs after the last value is written: ImportNewAttribute takes each arriving setting out of
// the set, so an earlier call would name settings that are still to come.
void AttributeTranslator::HandOverUnspecifiedByPreparation(SingleSettingsImportState& roState) {
  // With a supported-feature notification manager the manager names the
  // changed settings; without one, what the preparation left unspecified is.
  if (!WithoutManager(roState)) {
    UseSupportedFeatureNotificationManagerToAddNotifications(roState.GetFilter(), roState);
    return;
  }
  // With notifications off the preparation entered nothing in this set, so there is nothing to
  // add.
  roState.m_shpoChangedSettings->InsertSettings(*roState.m_shpoUnspecifiedByPreparation);
}

// Either condition is enough, and the base value itself already counts as private.
bool AttributeTranslator::TakesRunTimeValuesFromOutsideData(const FeatureId& kroFeature) {
  return kroFeature.IsDynamicallyGeneratedAttributeId() ||
         static_cast<int32_t>(kroFeature.GetFeatureEnum()) >= DataModelIds::PRIVATE_FEATURE_ENUMS_BASE;
}

// An item of a list of values has no syntax of its own to check and passes, as does a setting with
// unspecified syntax. Otherwise the types must be the same: an AVTE_OPTION value for an
// AVTE_INTEGER setting is reported and gives false.
bool AttributeTranslator::FitsSettingSyntax(const SettingIdentifier& kroSettingIdWithContext, int32_t eValueType) {
  if (kroSettingIdWithContext.IsLeafAListOfValuesItemId()) return true;
  const AttributeValue::AttributeValueEnum eSyntax = kroSettingIdWithContext.GetLeafSettingUniqueSyntax();
  if (eSyntax == AttributeValue::AVTE_UNSPECIFIED || eSyntax == eValueType) return true;
  X_UNREACHABLE(u"The incoming value (%s) does not fit the syntax (%s) of %s. This attribute will be ignored.",
                AttributeValue::GetDebugDisplayString(static_cast<AttributeValue::AttributeValueEnum>(eValueType))
                    .GetLpcwstr(),
                AttributeValue::GetDebugDisplayString(eSyntax).GetLpcwstr(),
                kroSettingIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
  return false;
}

// Puts a list made by GetOrCreateChildAttributeList into its parent and takes over both the list
// and its identifier.
void AttributeTranslator::AddImportedNewList(SingleSettingsImportState& roState, const SettingIdentifier& kroParentId,
                                             ListValue& roParent, const SettingIdentifier& kroListId,
                                             bool fUnspecifiedInIncoming, OdqUniquePtr<AttributeId> apoListId,
                                             OdqUniquePtr<AttributeValue> apoNewList) const {
  const bool fIntoListOfValues = roParent.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
  // The specified flag has to be read, and the list recorded, before the list is moved into its
  // parent below. An unspecified list added to a list of attributes records nothing.
  if (!fUnspecifiedInIncoming && apoNewList->IsSpecified() && Reports(roState)) {
    if (!fIntoListOfValues && NoManager(roState)) roState.m_shpoChangedSettings->InsertSetting(kroListId);
    roState.m_shpoNewlySpecifiedParents->InsertSetting(kroListId);
  }
  roParent.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(std::move(apoListId), std::move(apoNewList))));
  // In a list of values it is the parent that counts as changed, since it gained an item, even
  // when the new list is unspecified.
  if (fIntoListOfValues && Reports(roState) && NoManager(roState))
    roState.m_shpoChangedSettings->InsertSetting(kroParentId);
}

void AttributeTranslator::UseSupportedFeatureNotificationManagerToAddNotifications(const AttributeFilter& kroFilter,
                                                                                    SingleSettingsImportState& roState) {
  SupportedFeatureNotificationManager* poManager =
      roState.m_roSettings.GetSettingsContext().m_poSupportedFeatureNotificationManager;
  if (poManager == nullptr) return;
  const unsigned int uiNumAffectedFeaturesBefore = roState.m_shpoChangedSettings->GetSize();
  // RecordChanged and AddImportedNewList leave this set alone while there is a manager, so
  // anything in it here was put there by another route.
  X_VERIFY((0 == uiNumAffectedFeaturesBefore), u"Not expecting to ");
  ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
      *poManager, kroFilter, roState, *roState.m_apoStartingIdentifier, roState.m_fParentsUnspecified,
      roState.m_roDestinationList, false);
}

// Offers each participating list to the manager, which adds the changed settings to the state's
// set, and then goes on to the lists nested in it.
void AttributeTranslator::ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
    SupportedFeatureNotificationManager& roManager, const AttributeFilter& kroFilter, SingleSettingsImportState& roState,
    const SettingIdentifier& kroListId, bool fParentUnspecified, const ListValue& kroList, bool fSkip) {
  // A list counts as unspecified when it or a list above it is, so the state is handed down
  // through the recursion.
  const bool u = fParentUnspecified || !kroList.IsSpecified();
  // Ends the descent as well: lists nested in a list that does not participate are not offered.
  if (!kroFilter.IsNoFiltering() && !kroFilter.MayParticipateInImport(kroListId, true)) return;
  bool fFound = false;
  // The flag leaves out one level only. If the manager sets fFound for list A, the list B inside
  // it is not offered, but fFound then stays false for B, so a list C inside B is offered again.
  if (!fSkip)
    roManager.IdentifyParticipatingSupportedFeaturesInThisParent(kroListId, !u, kroList, kroFilter,
                                                                 *roState.m_shpoChangedSettings, fFound);
  // The items of a list of values went with their list; the lists nested in
  // them are offered on their own.
  for (OdqUniquePtr<ListValueIterator> apoIt = kroList.GetIterator(); kroList.IsValid(*apoIt);
       kroList.Increment(*apoIt)) {
    const Attribute& kroAttribute = kroList.GetAttribute(*apoIt);
    const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
    if (!kroValue.IsList()) continue;
    ProcessParticipatingParentListsWithSupportedFeatureNotificationManager(
        roManager, kroFilter, roState, GetUpdatedContextForAttribute(kroListId, kroAttribute.GetAttributeId(), false),
        u, kroValue.GetListValue(), fFound);
  }
}
