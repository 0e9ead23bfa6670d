#include "UIGreenFeaturesHandler.h"

#include <memory>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

FeatureId GfF(int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); }
ValueId GfV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier GfAt(int i) { return SettingIdentifier(GfF(i)); }
bool GfCapsSupport(ICapabilitiesIntegrator& ro, int i) { return ro.IsSupported(GfAt(i), true, true); }
bool GfOptionsHold(ICapabilitiesIntegrator& ro, int iFeature, std::initializer_list<int> il) {
  std::vector<ValueId> v;
  ro.GetSupportedValues(GfAt(iFeature), v);
  for (const ValueId& k : v)
    for (int i : il)
      if (static_cast<int>(k.GetValueEnum()) == i) return true;
  return false;
}
// A value that cannot be read counts as unspecified.
int GfOption(DataModelFeatureServices& ro, int i) {
  if (!ro.IsFeatureSupported(GfAt(i), true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(GfAt(i)).GetValue().GetValueEnum());
}
bool GfSpecified(DataModelFeatureServices& ro, int i) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(GfAt(i));
  return kapo && kapo->IsSpecified();
}
bool GfOptionCapabilityHolds(DataModelFeatureServices& ro, int iFeature, int iValue) {
  const OdqUniquePtr<const OptionCapability> kapo = ro.GetOptionFeature(GfAt(iFeature)).GetOptionCapabilities();
  return kapo && kapo->ValueIsSupported(GfV(iValue));
}

}  // namespace

UIGreenFeaturesHandler::UIGreenFeaturesHandler() = default;

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

void UIGreenFeaturesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void UIGreenFeaturesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  FeatureIdList oEco;
  for (int i : {2331, 2332, 2287, 2288, 2285, 2371, 2289, 2291, 2295, 2296, 2293, 2297}) oEco.AddFeature(GfF(i));
  const SettingIdentifier koSheetsInCol(GfF(DM::FEAT_JOB_SHEETS_COL), GfF(DM::FEAT_JOB_SHEETS));
  const bool kfSheets = GfCapsSupport(roCaps, 706) || roCaps.IsSupported(koSheetsInCol, true, true);
  if (kfSheets) {
    std::vector<ValueId> v;
    if (!roCaps.GetSupportedValues(GfAt(DM::FEAT_JOB_SHEETS), v) || v.empty()) roCaps.GetSupportedValues(koSheetsInCol, v);
    for (const ValueId& k : v)
      if (static_cast<int>(k.GetValueEnum()) == DataModelIds::VAL_NONE_9585) {
        oEco.AddFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF));
        oEco.AddFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF_STATE));
        break;
      }
  }
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_KVND_JOB), oEco, true);
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_KVND_JOB), oEco, true);
  if (GfCapsSupport(roCaps, 2286)) roCaps.AddOptionsCapability(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF), {GfV(DM::VAL_KVND_PRIV_UI_GREEN_TURN_OFF_BANNER_PAGE), GfV(DM::VAL_KVND_PRIV_UI_GREEN_TURN_ON_BANNER_PAGE)}, false);
  roCaps.AddOptionsCapability(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT), {GfV(DM::VAL_KVND_PRIV_UI_GREEN_SMART_PROOF_ENABLED), GfV(DM::VAL_KVND_PRIV_UI_GREEN_SMART_PROOF_DISABLED)}, false);
  roCaps.AddOptionsCapability(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_PRINT_JOB_ID), {GfV(DM::VAL_KVND_PRIV_UI_JOB_ID_MARGINS_NONE), GfV(DM::VAL_KVND_PRIV_UI_JOB_ID_MARGINS_FIRST_PAGE), GfV(DM::VAL_KVND_PRIV_UI_JOB_ID_MARGINS_ALL)}, false);
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  for (int i : {2331, 2332, 2285, 2287, 2288, 2293, 2297, 2295, 2296}) oDefaults.GetBooleanFeature(GfF(i)).SetValue(false);
  oDefaults.GetOptionFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_PRINT_JOB_ID)).SetValue(GfV(DM::VAL_KVND_PRIV_UI_JOB_ID_MARGINS_NONE), true, false);
  oDefaults.GetOptionFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT)).SetValue(GfV(DM::VAL_KVND_PRIV_UI_GREEN_SMART_PROOF_DISABLED), true, false);
  if (GfCapsSupport(roCaps, 2294)) oDefaults.GetBooleanFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF_STATE)).SetValue(false);
  if (GfCapsSupport(roCaps, 2286)) oDefaults.GetOptionFeature(GfF(DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF)).SetValue(GfV(DM::VAL_KVND_PRIV_UI_GREEN_TURN_ON_BANNER_PAGE), true, false);
}

void UIGreenFeaturesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT), koCaps(DM::SETTINGS_CAPABILITIES);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_KVND_PRINTER_NAME),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {706, 54, 150, 36, 931, 2288, 2289, 2286})
    ro.RegisterObserver(*this, koCurrent, GfAt(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {46, 36, 931})
    ro.RegisterObserver(*this, koCaps, GfAt(i), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {54, 150, 706, 46, 36, 215, 931})
    ro.RegisterObserver(*this, koCaps, GfAt(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {46, 706, 54, 150, 215, 36, 931})
    ro.RegisterObserver(*this, koCaps, GfAt(i), FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIGreenFeaturesHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIGreenFeaturesHandler::remove(ICapabilitiesIntegrator& roCaps, int iFeature) {
  if (GfCapsSupport(roCaps, iFeature)) roCaps.RemoveFeatureCapability(GfAt(iFeature));
}

void UIGreenFeaturesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // Before both interfaces are stored the notifications are not acted on.
  if (kpoBundle == nullptr || po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kpo->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_STATE_CHANGED) {
      const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(GfAt(kiLeaf));
      const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
      const bool kfDisabled = kapoCaps && kapoCaps->GetInterpretedState().IsDisabled();
      int iFlag = 0;
      switch (kiLeaf) {
        case DM::FEAT_KVND_JOB_TYPE:
          iFlag = 2297;
          break;
        case DM::FEAT_SIDES:
          iFlag = 2293;
          break;
        case DM::FEAT_TONER_SAVER:
          iFlag = 2295;
          break;
        case DM::FEAT_KVND_PAGE_LAYOUT:
          iFlag = 2296;
          break;
        case DM::FEAT_JOB_SHEETS:
        case DM::FEAT_KVND_JOB_IDENTIFICATION:
          iFlag = GfCapsSupport(roCaps, 2294) ? 2294 : 0;
          break;
        default: break;
      }
      if (iFlag != 0 && po->IsFeatureSupported(GfAt(iFlag), true)) po->GetBooleanFeature(GfAt(iFlag)).SetValue(kfDisabled);
    } else if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_VALUE_CHANGED) {
      if (kiLeaf == DM::FEAT_KVND_JOB_TYPE && !GfOptionCapabilityHolds(*po, 36, 7899))
        remove(roCaps, 2289);
      else if (kiLeaf == DM::FEAT_SIDES)
        initializeGreenDuplexValues();
      else if (kiLeaf == DM::FEAT_KVND_JOB_IDENTIFICATION) {
        if (!GfOptionCapabilityHolds(*po, 931, 10185)) remove(roCaps, 2331);
        if (!GfOptionCapabilityHolds(*po, 931, 10186)) remove(roCaps, 2332);
      }
    } else if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (GfCapsSupport(roCaps, kiLeaf)) continue;
      switch (kiLeaf) {
        case DM::FEAT_KVND_JOB_TYPE:
          remove(roCaps, 2289);
          break;
        case DM::FEAT_SIDES:
          remove(roCaps, 2285);
          break;
        case DM::FEAT_TONER_SAVER:
          remove(roCaps, 2287);
          break;
        case DM::FEAT_KVND_PAGE_LAYOUT:
          remove(roCaps, 2288);
          break;
        case DM::FEAT_JOB_SHEETS:
          remove(roCaps, 2286);
          break;
        case DM::FEAT_KVND_JOB_IDENTIFICATION:
          remove(roCaps, 2331);
          remove(roCaps, 2332);
          break;
        default: break;
      }
    } else if (keInstance == DM::SETTINGS_CURRENT) {
      switch (kiLeaf) {
        case DM::FEAT_KVND_JOB_TYPE:
        case DM::FEAT_TONER_SAVER:
        case DM::FEAT_JOB_SHEETS:
        case DM::FEAT_KVND_JOB_IDENTIFICATION:
          sendRefreshTreeViewEvent();
          break;
        case DM::FEAT_KVND_PRINTER_NAME:
          initializeGreenFeatureValues();
          break;
        case DM::FEAT_KVND_PRIV_UI_GREEN_BANNER_OFF: {
          const int kiMode = GfOption(*po, 797);
          if (kiMode != DM::VAL_ADMIN_DEFAULTS_CONTEXT && kiMode != DM::VAL_USER_DEFAULTS_CONTEXT) break;
          if (GfOption(*po, 2286) == DM::VAL_KVND_PRIV_UI_GREEN_TURN_OFF_BANNER_PAGE && GfSpecified(*po, 2286) && GfOption(*po, 2371) == DM::VAL_KVND_PRIV_UI_JOB_ID_MARGINS_NONE &&
              GfSpecified(*po, 2371) && po->IsFeatureSupported(GfAt(DM::FEAT_KVND_JOB_IDENTIFICATION), true) && GfSpecified(*po, 931))
            po->GetOptionFeature(GfAt(DM::FEAT_KVND_JOB_IDENTIFICATION)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
          break;
        }
        case DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_2_UP: {
          bool fSmart = true;
          if (po->IsFeatureSupported(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_2_UP), true)) {
            po->GetBooleanFeature(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_2_UP)).GetValue(fSmart, DM::E_UNSUPPORTED_OK);
            if (!fSmart && GfSpecified(*po, 2288) && GfOption(*po, 215) == DM::VAL_2_UP && GfOption(*po, 799) == DM::VAL_ADV_SMART_2_UP_ENABLED)
              po->GetOptionFeature(GfAt(DM::FEAT_KVND_ADV_SMART_2_UP)).SetValue(GfV(DM::VAL_ADV_SMART_2_UP_DISABLED), true, false);
          }
          sendRefreshTreeViewEvent();
          break;
        }
        case DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT:
          if (po->IsFeatureSupported(GfAt(DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT), true) && GfOption(*po, 2289) == DM::VAL_KVND_PRIV_UI_GREEN_SMART_PROOF_DISABLED && GfSpecified(*po, 2289) &&
              GfOption(*po, 36) == DM::VAL_PROOF_PRINT && GfOption(*po, 800) == DM::VAL_ADV_SMART_PROOF_ENABLED)
            po->GetOptionFeature(GfAt(DM::FEAT_KVND_ADV_SMART_PROOF)).SetValue(GfV(DM::VAL_ADV_SMART_PROOF_DISABLED), true, false);
          sendRefreshTreeViewEvent();
          break;
        default: break;
      }
    }
  }
}

void UIGreenFeaturesHandler::initializeGreenDuplexValues() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (!(GfCapsSupport(roCaps, 46) && GfOptionsHold(roCaps, 46, {5421, 5422}))) remove(roCaps, 2285);
}

void UIGreenFeaturesHandler::initializeGreenFeatureValues() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || po == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (!GfCapsSupport(roCaps, 36) || !GfOptionCapabilityHolds(*po, 36, 7899)) remove(roCaps, 2289);
  if (!GfCapsSupport(roCaps, 54) && !GfCapsSupport(roCaps, 150)) remove(roCaps, 2287);
  if (GfOption(*po, 812) == DM::VAL_HIDE_GREEN_BANNER_PAGE) {
    remove(roCaps, 2286);
    remove(roCaps, 2331);
    remove(roCaps, 2332);
  }
  if (!GfCapsSupport(roCaps, 215)) remove(roCaps, 2288);
  if (!GfCapsSupport(roCaps, 931)) {
    remove(roCaps, 2331);
    remove(roCaps, 2332);
  }
}

void UIGreenFeaturesHandler::sendRefreshTreeViewEvent() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->ProcessEvent(
      EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REFRESH_TREE_VIEW), SettingIdentifier(DM::FEAT_KVND_JOB), nullptr));
}
