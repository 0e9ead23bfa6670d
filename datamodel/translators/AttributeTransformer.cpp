#include "AttributeTransformer.h"

#include "Attribute.h"
#include "DateTimeValue.h"
#include "FeatureChangeId.h"
#include "IntegerValue.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"
#include "UtcTime.h"

AttributeTransformer::~AttributeTransformer() = default;

void AttributeTransformer::ReportImportChanges(ImportState& roImportState) {
  SingleSettingsImportState* pSingleSettingsImportState = ToSingleSettingsImportState(roImportState);
  if (pSingleSettingsImportState == nullptr) return;
  SingleSettingsImportState& roState = *pSingleSettingsImportState;
  AssignTimeZoneOffsetToImportedDateTimeAttributes(roState);
  // The supported, required and user-definable changes come from the
  // list-of-features notifier of the capabilities settings, which no
  // settings carry yet; their sets stay empty and send nothing.
  ReportSettingsAffectedByOperation(roState.m_roSettings, *roState.m_shpoChangedSettings,
                                    *roState.m_shpoNewlySpecifiedParents);
}

void AttributeTransformer::ReportSettingsAffectedByOperation(Settings& roSettings,
                                                             const SetOfSettingIds& kroChanged,
                                                             const SetOfSettingIds& kroNewlySpecifiedParents) {
  SettingsContext& roContext = roSettings.GetSettingsContext();
  if (roContext.AreNotificationsEnabled() && !kroChanged.IsEmpty())
    roContext.ReportSettingsChanged(kroChanged, FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED));
  if (roContext.AreNotificationsEnabled() && !kroNewlySpecifiedParents.IsEmpty())
    roContext.ReportSettingsChanged(kroNewlySpecifiedParents,
                                    FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
}

void AttributeTransformer::AssignTimeZoneOffsetToImportedDateTimeAttributes(SingleSettingsImportState& roState) {
  if (roState.m_poTimeZoneOffsetAttribute == nullptr || roState.m_vpoImportedDateTimeAttributes.empty()) return;
  const AttributeValue& ravTimeZoneOffsetValue = roState.m_poTimeZoneOffsetAttribute->GetAttributeValue();
  if (AttributeValue::AVTE_INTEGER != ravTimeZoneOffsetValue.GetAttributeValueType()) {
    X_VERIFY(AttributeValue::AVTE_INTEGER == ravTimeZoneOffsetValue.GetAttributeValueType());
    return;
  }
  const IntegerValue& roTimeZoneOffsetIntegerValue = static_cast<const IntegerValue&>(ravTimeZoneOffsetValue);
  X_VERIFY((roTimeZoneOffsetIntegerValue.IsSpecified()),
           u"Not expecting the time-zone-offset value to ever be unspecified, but it is. Tell Selvo if you see "
           u"this message. If you choose to ignore this value the driver is going to ignore the fact that it's "
           u"unspecified and use the underlying value.");
  const int iOffsetMinutes = static_cast<int>(roTimeZoneOffsetIntegerValue.GetValue());
  for (Attribute* poDateTime : roState.m_vpoImportedDateTimeAttributes) {
    if (poDateTime == nullptr) {
      X_VERIFY(0 != poDateTime);
      continue;
    }
    const AttributeValue& ravDateTimeAttrValue = poDateTime->GetAttributeValue();
    if (AttributeValue::AVTE_DATETIME != ravDateTimeAttrValue.GetAttributeValueType()) {
      X_VERIFY(AttributeValue::AVTE_DATETIME == ravDateTimeAttrValue.GetAttributeValueType());
      continue;
    }
    UtcTime oAdjusted = static_cast<const DateTimeValue&>(ravDateTimeAttrValue).GetValue();
    if (!oAdjusted.SetOriginalTimeZoneOffset(iOffsetMinutes)) continue;
    OdqUniquePtr<AttributeValue> apoNew(new DateTimeValue(oAdjusted));
    apoNew->SetIsSpecified(ravDateTimeAttrValue.IsSpecified());
    apoNew->SetIsSpecified(true);
    poDateTime->SetValue(std::move(apoNew));
  }
}

bool AttributeTransformer::PrepareToImportListOfFeatures(SingleSettingsImportState&, const SettingIdentifier&,
                                                         const ListValue&) {
  // Only a list-of-features notifier (the capabilities settings') asks for
  // the tracking, and no settings carry one yet.
  return false;
}

void AttributeTransformer::DoPostProcessingForImportOfListOfFeatures(SingleSettingsImportState& roState,
                                                                     const SettingIdentifier&) {
  roState.m_oNewFeaturesInCurrentList = SharedFeatureIdSet();
}

SingleSettingsImportState* AttributeTransformer::ToSingleSettingsImportState(ImportState& roImportState) {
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
