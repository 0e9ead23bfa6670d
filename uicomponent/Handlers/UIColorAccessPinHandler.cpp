#include "UIColorAccessPinHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

int CpLanguage(DataModelFeatureServices& ro) {
  if (!ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_DRIVER_PDL), true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_PDL)).GetValue().GetValueEnum());
}
// Copies one string feature to another; nothing when no value can be read.
void CpCopy(DataModelFeatureServices& ro, DM::tagFeatureEnum eFrom, DM::tagFeatureEnum eTo) {
  CXString cs;
  if (ro.GetStringFeature(SettingIdentifier(eFrom))
          .GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED))
    ro.GetStringFeature(SettingIdentifier(eTo)).SetValue(cs);
}

}  // namespace

UIColorAccessPinHandler::UIColorAccessPinHandler() = default;

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_PAGES_PER_SUBSET),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIColorAccessPinHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIColorAccessPinHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_PAGES_PER_SUBSET),
                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  if (m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
          SettingIdentifier(DM::FEAT_COLOR_ACCESS), true, true))
    return;
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_COLOR_ACCESS),
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_UI_COLOR_ACCESS_PCL),
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIColorAccessPinHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIColorAccessPinHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (kpoBundle == nullptr || po == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_COLOR_ACCESS) {
      CopyPinToPdlEntry();
    } else if ((kiLeaf == DM::FEAT_UI_COLOR_ACCESS_PS || kiLeaf == DM::FEAT_UI_COLOR_ACCESS_PCL) &&
               CpLanguage(*po) == DM::VAL_DRIVER_PDL_PCL5) {
      CpCopy(*po, DM::FEAT_UI_COLOR_ACCESS_PCL, DM::FEAT_COLOR_ACCESS);
    }
  }
}

void UIColorAccessPinHandler::CopyPinToPdlEntry() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLanguage = CpLanguage(*po);
  if (kiLanguage == DM::VAL_DRIVER_PDL_PS)
    CpCopy(*po, DM::FEAT_COLOR_ACCESS, DM::FEAT_UI_COLOR_ACCESS_PS);
  else if (kiLanguage == DM::VAL_DRIVER_PDL_PCL5)
    CpCopy(*po, DM::FEAT_COLOR_ACCESS, DM::FEAT_UI_COLOR_ACCESS_PCL);
}
