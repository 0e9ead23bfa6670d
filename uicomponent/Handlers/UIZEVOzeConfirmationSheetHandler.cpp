#include "UIZEVOzeConfirmationSheetHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
SettingIdentifier ZcAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier ZcInFax(int i) {
  return SettingIdentifier(DM::FEAT_FAX_OUT_COL, static_cast<DM::tagFeatureEnum>(i));
}
int ZcOption(DataModelFeatureServices& ro, int i) {
  if (!ro.IsFeatureSupported(ZcInFax(i), true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(ZcInFax(i)).GetValue().GetValueEnum());
}
void ZcSet(DataModelFeatureServices& ro, int i, int iValue) {
  OptionFeatureRef o = ro.GetOptionFeature(ZcInFax(i));
  if (static_cast<int>(o.GetValue().GetValueEnum()) != iValue)
    o.SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}
void ZcClear(DataModelFeatureServices& ro, int i) {
  ro.GetOptionFeature(ZcInFax(i)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(ZcInFax(i))) kapo->SetIsSpecified(false, false);
}
}  // namespace

UIZEVOzeConfirmationSheetHandler::UIZEVOzeConfirmationSheetHandler() = default;

UIZEVOzeConfirmationSheetHandler::~UIZEVOzeConfirmationSheetHandler() = default;

void UIZEVOzeConfirmationSheetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (int i : {DM::FEAT_CONFIRMATION_SHEET, DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), ZcAny(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIZEVOzeConfirmationSheetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
}

void UIZEVOzeConfirmationSheetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (int i : {DM::FEAT_CONFIRMATION_SHEET, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET,
                DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), ZcAny(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIZEVOzeConfirmationSheetHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIZEVOzeConfirmationSheetHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (keInstance == DM::SETTINGS_CAPABILITIES) {
      if (kiLeaf == DM::FEAT_CONFIRMATION_SHEET &&
          kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
        addConfirmationSheetChoice();
      continue;
    }
    auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr) continue;
    if (kiLeaf == DM::FEAT_CONFIRMATION_SHEET)
      syncChoiceFromJob();
    else if (kiLeaf == DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET)
      syncJobFromChoice();
    else if (kiLeaf == DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION &&
             ZcOption(*po, DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION) == DM::VAL_NOTIFICATION_EMAIL_CONFIRMATION_AFTER_ALL_RECIPIENTS &&
             po->IsFeatureSupported(ZcInFax(DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET), true))
      ZcSet(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET, DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL);
  }
}

void UIZEVOzeConfirmationSheetHandler::addConfirmationSheetChoice() {
  // Before the interfaces are stored nothing can be declared.
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oChoice;
  oChoice.AddFeature(FeatureId(DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_FAX_OUT_COL), oChoice, true);
  roCaps.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET),
      {ValueId(DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER), ValueId(DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_PRINTER),
       ValueId(DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL)},
      true);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeatureFromContext(ZcInFax(DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET))
      .SetValue(ValueId(DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_PRINTER), true, false);
}

void UIZEVOzeConfirmationSheetHandler::syncChoiceFromJob() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr || !po->IsFeatureSupported(ZcInFax(DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET), true))
    return;
  switch (ZcOption(*po, DM::FEAT_CONFIRMATION_SHEET)) {
    case DM::VAL_CONFIRMATION_SHEET_NEVER:
      ZcSet(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET, DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER);
      break;
    case DM::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS:
      ZcSet(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET, DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_PRINTER);
      break;
    case DM::VAL_CONFIRMATION_SHEET_EMAIL_CONFIRMATION:
      ZcSet(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET, DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL);
      break;
    default: break;
  }
}

void UIZEVOzeConfirmationSheetHandler::syncJobFromChoice() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const bool kfEmail = po->IsFeatureSupported(ZcInFax(DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION), true);
  switch (ZcOption(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET)) {
    case DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER:
    case DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_PRINTER:
      ZcSet(*po, DM::FEAT_CONFIRMATION_SHEET,
            ZcOption(*po, DM::FEAT_UI_ZEVOZE_CONFIRMATION_SHEET) == DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER
                ? DM::VAL_CONFIRMATION_SHEET_NEVER
                : DM::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS);
      if (kfEmail) ZcClear(*po, DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION);
      break;
    case DM::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL:
      if (kfEmail) {
        ZcSet(*po, DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION, DM::VAL_NOTIFICATION_EMAIL_CONFIRMATION_AFTER_ALL_RECIPIENTS);
        ZcClear(*po, DM::FEAT_CONFIRMATION_SHEET);
      } else {
        ZcSet(*po, DM::FEAT_CONFIRMATION_SHEET, DM::VAL_CONFIRMATION_SHEET_EMAIL_CONFIRMATION);
      }
      break;
    default: break;
  }
}
