/*
 * Turns what one finished import collected in its state into notifications. While the import runs,
 * PrepareToImportListOfFeatures and DoPostProcessingForImportOfListOfFeatures fill two caches in
 * the state: each tracked list as it was before, and the features added to it. ReportImportChanges
 * then corrects the imported dates, compares those caches with the current lists for the
 * list-of-features notifier, and reports the collected sets by kind of change. The change map
 * shares its sets with the state, so a set moved into a notification is gone from the state as
 * well. Whatever needs the full sets must therefore run before
 * ReportAllSettingsAffectedByImportOperation.
 */
#include "AttributeTransformer.h"

#include <memory>

#include "Attribute.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "IListOfFeaturesNotifier.h"
#include "OrdanUtilities.h"
#include "SharedFeatureIdSet.h"
#include "TranslatorUpgradeServices.h"
#include "DateTimeValue.h"
#include "FeatureChangeId.h"
#include "IntegerValue.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"
#include "UtcTime.h"

AttributeTransformer::~AttributeTransformer() = default;

namespace DM = DataModelIds;

// A state of another kind ends the call after the report made by ToSingleSettingsImportState;
// nothing is notified then.
void AttributeTransformer::ReportImportChanges(ImportState& roImportState) {
  SingleSettingsImportState* pSingleSettingsImportState = ToSingleSettingsImportState(roImportState);
  if (pSingleSettingsImportState == nullptr) return;
  SingleSettingsImportState& roState = *pSingleSettingsImportState;
  // Done before any notification, so that an observer reading an imported date already finds the
  // offset applied to it.
  AssignTimeZoneOffsetToImportedDateTimeAttributes(roState);
  ChangeMap mapAllChangedSettings = BuildChangeMap(roState);
  Settings& roSettings = roState.m_roSettings;
  IListOfFeaturesNotifier* poNotifier = roSettings.GetSettingsContext().m_poListOfFeaturesNotifier;
  if (poNotifier != nullptr) {
    // Each tracked list of features: what the import added, and what the
    // list held before and no longer holds.
    for (auto& rEntry : roState.m_oOriginalFeatureListCache.GetMap()) {
      const SettingIdentifier& kroListId = *rEntry.first;
      const SharedFeatureIdSet& kroOriginal = rEntry.second.first;
      // DoPostProcessingForImportOfListOfFeatures files an entry only for a list that gained
      // features, so a list that was merely emptied has none here.
      const SharedFeatureIdSet oNewFeatureIdSet = roState.m_oNewFeaturesCache.GetDataCopy(kroListId);
      const SharedFeatureIdSet oCurrentFeatureIdSet =
          roSettings.GetFeatureListCaches().GetSetOfFeatureIds(roSettings, kroListId, nullptr);
      // Every feature the import added should still be in the list, so the current set cannot be
      // the smaller one.
      X_VERIFY(oCurrentFeatureIdSet.GetSetRef().size() >= oNewFeatureIdSet.GetSetRef().size());
      // Removed means held before and absent now. If {A, B, C} is replaced by {B, D}, the list is
      // emptied first and both items are added, so the new set is {B, D}, the removed set is {A,
      // C}, and B counts as new although the list held it before.
      SharedFeatureIdSet::FeatureIdSet oRemoved;
      for (const OdqSharedPtr<const FeatureId>& kshpoFeature : kroOriginal.GetSetRef())
        if (!oCurrentFeatureIdSet.IsFeatureIdInSet(kshpoFeature)) oRemoved.insert(kshpoFeature);
      // Sent even when both sets are empty. It receives the whole change map, which is why it
      // comes before the report below moves sets out of it.
      poNotifier->NotifyListOfFeaturesChanges(kroListId, oNewFeatureIdSet.GetSetRef(), oRemoved,
                                              mapAllChangedSettings, false);
    }
  }
  ReportAllSettingsAffectedByImportOperation(roSettings, mapAllChangedSettings);
}

// Each kind that ReportAllSettingsAffectedByImportOperation looks up is entered here, even when
// its set is empty, so a failed lookup there means the map was built some other way.
AttributeTransformer::ChangeMap AttributeTransformer::BuildChangeMap(SingleSettingsImportState& roState) {
  ChangeMap mapAllChangedSettings;
  mapAllChangedSettings[DM::FEAT_CHANGE_VALUE_CHANGED] = roState.m_shpoChangedSettings;
  mapAllChangedSettings[DM::FEAT_CHANGE_FEATURE_IMPORTED] = roState.m_shpoImportedFeatures;
  mapAllChangedSettings[DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED] = roState.m_shpoNewlySpecifiedParents;
  mapAllChangedSettings[DM::FEAT_CHANGE_SUPPORTED_CHANGED] = roState.m_shpoSupportedChanged;
  mapAllChangedSettings[DM::FEAT_CHANGE_REQUIRED_CHANGED] = roState.m_shpoRequiredChanged;
  mapAllChangedSettings[DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED] = roState.m_shpoUserDefinableChanged;
  return mapAllChangedSettings;
}

namespace {

// The set goes to the notification itself: the import is over and nothing
// reads it after its report.
void ReportAndHandOver(SettingsContext& roContext, SetOfSettingIds& roSettings, DM::FeatureChangeEnum eChange) {
  // When notifications are off or the set is empty, nothing is moved and the set stays with its
  // owner.
  if (roContext.AreNotificationsEnabled() && !roSettings.IsEmpty())
    roContext.ReportSettingsChanged(std::move(roSettings), FeatureChangeId(eChange));
}

}  // namespace

// The order is value changes, specified parents, the three capability kinds, and last the upgrade
// observers. The early returns in the upgrade part cost nothing else, because all other reports
// have been sent by then.
void AttributeTransformer::ReportAllSettingsAffectedByImportOperation(Settings& roSettings,
                                                                      ChangeMap& romapAllChangedSettings) {
  SettingsContext& roContext = roSettings.GetSettingsContext();
  const auto iterAffectedSettings = romapAllChangedSettings.find(DM::FEAT_CHANGE_VALUE_CHANGED);
  const auto iterSpecifiedParentSettings = romapAllChangedSettings.find(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  X_VERIFY(iterAffectedSettings != romapAllChangedSettings.end());
  X_VERIFY(iterSpecifiedParentSettings != romapAllChangedSettings.end());
  // X_VERIFY only reports, so the condition is tested again: without both entries neither of the
  // two sets is sent, and the iterators are not dereferenced.
  if (iterAffectedSettings != romapAllChangedSettings.end() &&
      iterSpecifiedParentSettings != romapAllChangedSettings.end()) {
    ReportAndHandOver(roContext, *iterAffectedSettings->second, DM::FEAT_CHANGE_VALUE_CHANGED);
    ReportAndHandOver(roContext, *iterSpecifiedParentSettings->second, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  }
  if (roContext.m_poListOfFeaturesNotifier != nullptr) {
    ReportSpecificChangeType(roSettings, DM::FEAT_CHANGE_SUPPORTED_CHANGED, romapAllChangedSettings);
    ReportSpecificChangeType(roSettings, DM::FEAT_CHANGE_REQUIRED_CHANGED, romapAllChangedSettings);
    ReportSpecificChangeType(roSettings, DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED, romapAllChangedSettings);
  }
  UpgradeServices* poUpgradeServices = roContext.m_poUpgradeServices;
  // This part does not ask AreNotificationsEnabled; whether it runs depends on there being upgrade
  // observers.
  if (poUpgradeServices == nullptr || !poUpgradeServices->HasUpgradeObservers()) return;
  const auto iterUpgradeSettingsToReport = romapAllChangedSettings.find(DM::FEAT_CHANGE_FEATURE_IMPORTED);
  if (iterUpgradeSettingsToReport == romapAllChangedSettings.end()) {
    X_VERIFY(iterUpgradeSettingsToReport != romapAllChangedSettings.end());
    return;
  }
  // The imported-features kind is not among those handed over above, so this set is still complete
  // here.
  const SetOfSettingIds& kroImported = *iterUpgradeSettingsToReport->second;
  // Only the model's own upgrade services stage notifications.
  TranslatorUpgradeServices* poTranslatorUpgradeServices = dynamic_cast<TranslatorUpgradeServices*>(poUpgradeServices);
  if (poTranslatorUpgradeServices == nullptr) return;
  // An import that wrote nothing still ends its pass, so that the record of
  // its data's writer does not outlive it; an operation that filed no such
  // record and imported nothing has no pass.
  if (kroImported.IsEmpty() && !poTranslatorUpgradeServices->GetImportedDriverVersionAttributes()) return;
  // The context object lives until the end of the function, so both calls below run inside it.
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_UPGRADE_OBSERVERS_NOTIFIED_ABOUT_IMPORTED_FEATURES, CXString(__FILE__),
      CXString(u"TranslatorUpgradeServices::AddUpgradeNotification"), static_cast<DWORD>(__LINE__), false,
      OrdanUtilities::SafeFormatString(u"%ld imported features", static_cast<LONG>(kroImported.GetSize()))));
  // The notification is staged first and then delivered; NotifyUpgradeObservers takes no settings
  // of its own and works on what was staged.
  poTranslatorUpgradeServices->AddUpgradeNotification(roContext.GetSettingsInstanceId(), kroImported);
  poTranslatorUpgradeServices->NotifyUpgradeObservers();
}

void AttributeTransformer::ReportSpecificChangeType(Settings& roSettings, DM::FeatureChangeEnum eChange,
                                                    ChangeMap& romapAllChangedSettings) {
  SettingsContext& roContext = roSettings.GetSettingsContext();
  if (!roContext.AreNotificationsEnabled()) return;
  const auto iterSettingsToReport = romapAllChangedSettings.find(eChange);
  // Inside this branch the verified condition is known to be false, so the X_VERIFY serves as the
  // report of a kind missing from the map. The caller goes on with the next kind.
  if (iterSettingsToReport == romapAllChangedSettings.end()) {
    X_VERIFY(iterSettingsToReport != romapAllChangedSettings.end());
    return;
  }
  ReportAndHandOver(roContext, *iterSettingsToReport->second, eChange);
}

// Takes the sets as const and leaves them with the caller, unlike the report after an import,
// which moves them away.
void AttributeTransformer::ReportSettingsAffectedByOperation(Settings& roSettings,
                                                             const SetOfSettingIds& kroChanged,
                                                             const SetOfSettingIds& kroNewlySpecifiedParents) {
  SettingsContext& roContext = roSettings.GetSettingsContext();
  if (roContext.AreNotificationsEnabled() && !kroChanged.IsEmpty())
    roContext.ReportSettingsChanged(kroChanged, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  // The switch is asked again, so notifications turned off while the first report was being
  // delivered hold back the second one too.
  if (roContext.AreNotificationsEnabled() && !kroNewlySpecifiedParents.IsEmpty())
    roContext.ReportSettingsChanged(kroNewlySpecifiedParents,
                                    FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
}

void AttributeTransformer::RevokeNotificationsForDeletedSettings(Settings& roSettings,
                                                                 const SetOfSettingIds& kroDeleted) {
  roSettings.GetSettingsContext().RevokeNotificationsForSettings(kroDeleted, FeatureChangeId(DM::FEAT_CHANGE_ANY));
}

// Runs once all attributes are in, because the offset may arrive after the dates it applies to.
// The state holds plain pointers into the destination settings, so those attributes must still
// exist. Without an imported offset, or without dates, nothing is touched.
void AttributeTransformer::AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& roState) {
  if (roState.m_poTimeZoneOffsetAttribute == nullptr || roState.m_vpoImportedDateTimeAttributes.empty()) return;
  const AttributeValue& ravTimeZoneOffsetValue = roState.m_poTimeZoneOffsetAttribute->GetAttributeValue();
  // The static_cast below relies on this check. An offset of another type is reported and all
  // dates stay as they were imported.
  if (AttributeValue::AVTE_INTEGER != ravTimeZoneOffsetValue.GetAttributeValueType()) {
    X_VERIFY(AttributeValue::AVTE_INTEGER == ravTimeZoneOffsetValue.GetAttributeValueType());
    return;
  }
  const IntegerValue& roTimeZoneOffsetIntegerValue = static_cast<const IntegerValue&>(ravTimeZoneOffsetValue);
  // Only a report: an unspecified offset is still applied with its underlying value.
  X_VERIFY((roTimeZoneOffsetIntegerValue.IsSpecified()),
           u"Not expecting the time-zone-offset value to ever be unspecified, but it is. Tell Selvo if you see "
           u"this message. If you choose to ignore this value the driver is going to ignore the fact that it's "
           u"unspecified and use the underlying value.");
  const int iOffsetMinutes = static_cast<int>(roTimeZoneOffsetIntegerValue.GetValue());
  for (Attribute* poDateTime : roState.m_vpoImportedDateTimeAttributes) {
    // A null entry, or below an entry that is not a date, is reported and passed over; the
    // remaining dates are still handled.
    if (poDateTime == nullptr) {
      X_VERIFY_AS(0 != poDateTime, "0 != *iterDateTimePtr");
      continue;
    }
    const AttributeValue& ravDateTimeAttrValue = poDateTime->GetAttributeValue();
    if (AttributeValue::AVTE_DATETIME != ravDateTimeAttrValue.GetAttributeValueType()) {
      X_VERIFY(AttributeValue::AVTE_DATETIME == ravDateTimeAttrValue.GetAttributeValueType());
      continue;
    }
    UtcTime oAdjusted = static_cast<const DateTimeValue&>(ravDateTimeAttrValue).GetValue();
    // When the offset is not accepted, the date keeps the value it was imported with.
    if (!oAdjusted.SetOriginalTimeZoneOffset(iOffsetMinutes)) continue;
    OdqUniquePtr<AttributeValue> apoNew(new DateTimeValue(oAdjusted));
    apoNew->SetIsSpecified(ravDateTimeAttrValue.IsSpecified());
    apoNew->SetIsSpecified(true);
    // This replaces the value that ravDateTimeAttrValue refers to, so all that is needed from it
    // is read before this call.
    poDateTime->SetValue(std::move(apoNew));
  }
}

// Returns whether the list is tracked, and on the first call for a tracked list stores its
// content. It must run before the import changes the list, as ReportImportChanges compares against
// this record.
bool AttributeTransformer::PrepareToImportListOfFeatures(SingleSettingsImportState& roState,
                                                         const SettingIdentifier& kroListId, const ListValue& kroList) {
  Settings& roSettings = roState.m_roSettings;
  if (kroList.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES ||
      roSettings.GetSettingsContext().m_poListOfFeaturesNotifier == nullptr || !kroListId.IsListOfFeaturesCapability())
    return false;
  // The first call of an import records the list as it was before it.
  const OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroListId));
  // Later calls leave the record alone: by then the import may have emptied or extended the list,
  // and a second copy would hide the features it removed.
  if (roState.m_oOriginalFeatureListCache.GetMap().count(shpoKey) != 0) return true;
  const SharedFeatureIdSet oCurrent = roSettings.GetFeatureListCaches().GetSetOfFeatureIds(roSettings, kroListId, nullptr);
  // A deep copy, so that changes made to the cached set during the import cannot alter the record.
  roState.m_oOriginalFeatureListCache.AddCacheEntry(shpoKey, SharedFeatureIdSet::CreateDeepCopy(oCurrent));
  return true;
}

// Closes one list: the features gathered for it move under its identifier. It has to run before
// the next tracked list is filled, or the features of both would be filed under the second one.
void AttributeTransformer::DoPostProcessingForImportOfListOfFeatures(SingleSettingsImportState& roState,
                                                                     const SettingIdentifier& kroListId) {
  if (!roState.m_oNewFeaturesInCurrentList.IsEmpty()) {
    const OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroListId));
    roState.m_oNewFeaturesCache.AddCacheEntry(shpoKey,
                                              SharedFeatureIdSet::CreateDeepCopy(roState.m_oNewFeaturesInCurrentList));
    // The settings' own cache is given the same features, since ReportImportChanges asks that
    // cache for the current content of the list.
    roState.m_roSettings.GetFeatureListCaches().GetOrAddEmptySet(kroListId,
                                                                 roState.m_oNewFeaturesInCurrentList.GetSetRef());
  }
  // Reset on every call, also when nothing was gathered, so the next list starts from an empty
  // set.
  roState.m_oNewFeaturesInCurrentList = SharedFeatureIdSet();
}

SingleSettingsImportState* AttributeTransformer::ToSingleSettingsImportState(ImportState& roImportState) {
  // The pointer form of dynamic_cast gives null for a state of another kind instead of throwing,
  // so the callers can test the result and leave.
  SingleSettingsImportState* pSingleSettingsImportState =
      dynamic_cast<SingleSettingsImportState*>(&roImportState);
  X_ASSERT(
      (0 != pSingleSettingsImportState),
      u"Expecting a SingleSettingsImportState object to be passed to this method. Instead, we received %s.",
      roImportState.GetClassName().GetLpcwstr());
  return pSingleSettingsImportState;
}

ListValue& AttributeTransformer::GetListOfAttributesFromSettings(Settings& roSettings) {
  return roSettings.GetRootList();
}

const ListValue& AttributeTransformer::GetListOfAttributesFromSettings(const Settings& kroSettings) {
  return kroSettings.GetRootList();
}
