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
constexpr int kiZcFax = DataModelIds::FEAT_FAX_OUT_COL;
constexpr int kiZcSheet = DM::FEAT_CONFIRMATION_SHEET;
constexpr int kiZcEmail = DM::FEAT_NOTIFICATION_EMAIL_CONFIRMATION;
constexpr int kiZcChoice = DM::FEAT_KVND_UI_ZEVOZE_CONFIRMATION_SHEET;
DM::tagFeatureEnum ZcF(int i) { return static_cast<DM::tagFeatureEnum>(i); }
ValueId ZcV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier ZcAny(int i) { return SettingIdentifier(DM::FEAT_ANY, ZcF(i)); }
SettingIdentifier ZcInFax(int i) { return SettingIdentifier(ZcF(kiZcFax), ZcF(i)); }
int ZcOption(DataModelFeatureServices& ro, int i) {
  if (!ro.IsFeatureSupported(ZcInFax(i), true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(ZcInFax(i)).GetValue().GetValueEnum());
}
void ZcSet(DataModelFeatureServices& ro, int i, int iValue) {
  OptionFeatureRef o = ro.GetOptionFeature(ZcInFax(i));
  if (static_cast<int>(o.GetValue().GetValueEnum()) != iValue) o.SetValue(ZcV(iValue), true, false);
}
void ZcClear(DataModelFeatureServices& ro, int i) {
  ro.GetOptionFeature(ZcInFax(i)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(ZcInFax(i))) kapo->SetIsSpecified(false, false);
}
}  // namespace

UIZEVOzeConfirmationSheetHandler::UIZEVOzeConfirmationSheetHandler() = default;

UIZEVOzeConfirmationSheetHandler::~UIZEVOzeConfirmationSheetHandler() = default;

void UIZEVOzeConfirmationSheetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (int i : {kiZcSheet, kiZcEmail})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), ZcAny(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIZEVOzeConfirmationSheetHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
}

void UIZEVOzeConfirmationSheetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (int i : {kiZcSheet, kiZcChoice, kiZcEmail})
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
      if (kiLeaf == kiZcSheet && kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
        addConfirmationSheetChoice();
      continue;
    }
    auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr) continue;
    if (kiLeaf == kiZcSheet) syncChoiceFromJob();
    else if (kiLeaf == kiZcChoice) syncJobFromChoice();
    else if (kiLeaf == kiZcEmail && ZcOption(*po, kiZcEmail) == DM::VAL_AFTER_ALL_RECIPIENTS_11049 && po->IsFeatureSupported(ZcInFax(kiZcChoice), true))
      ZcSet(*po, kiZcChoice, DM::VAL_KVND_UI_ZEVOZE_SEND_TO_EMAIL);
  }
}

void UIZEVOzeConfirmationSheetHandler::addConfirmationSheetChoice() {
  // Before the interfaces are stored nothing can be declared.
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oChoice;
  oChoice.AddFeature(FeatureId(ZcF(kiZcChoice)));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(ZcF(kiZcFax)), oChoice, true);
  roCaps.AddOptionsCapability(SettingIdentifier(ZcF(kiZcChoice)), {ZcV(DM::VAL_KVND_UI_ZEVOZE_NEVER), ZcV(DM::VAL_KVND_UI_ZEVOZE_SEND_TO_PRINTER), ZcV(DM::VAL_KVND_UI_ZEVOZE_SEND_TO_EMAIL)}, true);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetOptionFeatureFromContext(ZcInFax(kiZcChoice)).SetValue(ZcV(DM::VAL_KVND_UI_ZEVOZE_SEND_TO_PRINTER), true,
                                                                                                                     false);
}

void UIZEVOzeConfirmationSheetHandler::syncChoiceFromJob() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr || !po->IsFeatureSupported(ZcInFax(kiZcChoice), true)) return;
  switch (ZcOption(*po, kiZcSheet)) {
    case DM::VAL_NEVER_8220: ZcSet(*po, kiZcChoice, DM::VAL_KVND_UI_ZEVOZE_NEVER); break;
    case DM::VAL_AFTER_ALL_RECIPIENTS_8221: ZcSet(*po, kiZcChoice, DM::VAL_KVND_UI_ZEVOZE_SEND_TO_PRINTER); break;
    case DM::VAL_EMAIL_CONFIRMATION: ZcSet(*po, kiZcChoice, DM::VAL_KVND_UI_ZEVOZE_SEND_TO_EMAIL); break;
    default: break;
  }
}

void UIZEVOzeConfirmationSheetHandler::syncJobFromChoice() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const bool kfEmail = po->IsFeatureSupported(ZcInFax(kiZcEmail), true);
  switch (ZcOption(*po, kiZcChoice)) {
    case DM::VAL_KVND_UI_ZEVOZE_NEVER:
    case DM::VAL_KVND_UI_ZEVOZE_SEND_TO_PRINTER:
      ZcSet(*po, kiZcSheet, ZcOption(*po, kiZcChoice) == DM::VAL_KVND_UI_ZEVOZE_NEVER ? 8220 : 8221);
      if (kfEmail) ZcClear(*po, kiZcEmail);
      break;
    case DM::VAL_KVND_UI_ZEVOZE_SEND_TO_EMAIL:
      if (kfEmail) {
        ZcSet(*po, kiZcEmail, DM::VAL_AFTER_ALL_RECIPIENTS_11049);
        ZcClear(*po, kiZcSheet);
      } else {
        ZcSet(*po, kiZcSheet, DM::VAL_EMAIL_CONFIRMATION);
      }
      break;
    default: break;
  }
}
