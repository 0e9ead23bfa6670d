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

constexpr int kiCpPin = DataModelIds::FEAT_KVND_COLOR_ACCESS;
constexpr int kiCpPsEntry = DM::FEAT_KVND_UI_COLOR_ACCESS_PS;
constexpr int kiCpPclEntry = DM::FEAT_KVND_UI_COLOR_ACCESS_PCL;
constexpr int kiCpPdl = DM::FEAT_KVND_DRIVER_PDL;
constexpr int kiCpPdlPs = DM::VAL_PDL_PS, kiCpPdlPcl = DM::VAL_PDL_PCL5;
SettingIdentifier CpAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier CpAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
int CpLanguage(DataModelFeatureServices& ro) {
  if (!ro.IsFeatureSupported(CpAt(kiCpPdl), true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(CpAt(kiCpPdl)).GetValue().GetValueEnum());
}
// Copies one string feature to another; nothing when no value can be read.
void CpCopy(DataModelFeatureServices& ro, int iFrom, int iTo) {
  CXString cs;
  if (ro.GetStringFeature(CpAt(iFrom)).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED)) ro.GetStringFeature(CpAt(iTo)).SetValue(cs);
}

}  // namespace

UIColorAccessPinHandler::UIColorAccessPinHandler() = default;

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), CpAny(DM::FEAT_PAGES_PER_SUBSET), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIColorAccessPinHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIColorAccessPinHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), CpAny(DM::FEAT_PAGES_PER_SUBSET), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  if (m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(CpAt(kiCpPin), true, true))
    return;
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CpAny(kiCpPin), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CpAny(kiCpPclEntry), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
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
    if (kiLeaf == kiCpPin) {
      CopyPinToPdlEntry();
    } else if ((kiLeaf == kiCpPsEntry || kiLeaf == kiCpPclEntry) && CpLanguage(*po) == kiCpPdlPcl) {
      CpCopy(*po, kiCpPclEntry, kiCpPin);
    }
  }
}

void UIColorAccessPinHandler::CopyPinToPdlEntry() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLanguage = CpLanguage(*po);
  if (kiLanguage == kiCpPdlPs) CpCopy(*po, kiCpPin, kiCpPsEntry);
  else if (kiLanguage == kiCpPdlPcl) CpCopy(*po, kiCpPin, kiCpPclEntry);
}
