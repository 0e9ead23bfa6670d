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

SettingIdentifier GfAt(int i) { return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(i))); }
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
bool GfOptionCapabilityHolds(DataModelFeatureServices& ro, int iFeature, DM::tagValueEnum eValue) {
  const OdqUniquePtr<const OptionCapability> kapo = ro.GetOptionFeature(GfAt(iFeature)).GetOptionCapabilities();
  return kapo && kapo->ValueIsSupported(ValueId(eValue));
}

}  // namespace

UIGreenFeaturesHandler::UIGreenFeaturesHandler() = default;

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

void UIGreenFeaturesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void UIGreenFeaturesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  FeatureIdList oEco;
  for (int i :
       {DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES,
        DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP,
        DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX, DM::FEAT_PRIV_UI_GREEN_PRINT_JOB_ID,
        DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT, DM::FEAT_PRIV_UI_GREEN_OFFTAB_BUTTON_STATE,
        DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE_STATE, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP_STATE,
        DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX_STATE,
        DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_STATE})
    oEco.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  const SettingIdentifier koSheetsInCol{FeatureId(DM::FEAT_JOB_SHEETS_COL), FeatureId(DM::FEAT_JOB_SHEETS)};
  const bool kfSheets = GfCapsSupport(roCaps, DM::FEAT_JOB_SHEETS) || roCaps.IsSupported(koSheetsInCol, true, true);
  if (kfSheets) {
    std::vector<ValueId> v;
    if (!roCaps.GetSupportedValues(GfAt(DM::FEAT_JOB_SHEETS), v) || v.empty()) roCaps.GetSupportedValues(koSheetsInCol, v);
    for (const ValueId& k : v)
      if (static_cast<int>(k.GetValueEnum()) == DataModelIds::VAL_JOB_SHEETS_NONE) {
        oEco.AddFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_BANNER_OFF));
        oEco.AddFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_BANNER_OFF_STATE));
        break;
      }
  }
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oEco, true);
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_JOB), oEco, true);
  if (GfCapsSupport(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF))
    roCaps.AddOptionsCapability(GfAt(DM::FEAT_PRIV_UI_GREEN_BANNER_OFF),
                                {ValueId(DM::VAL_PRIV_UI_GREEN_BANNER_OFF_TURN_OFF_BANNER_PAGE),
                                 ValueId(DM::VAL_PRIV_UI_GREEN_BANNER_OFF_TURN_ON_BANNER_PAGE)},
                                false);
  roCaps.AddOptionsCapability(GfAt(DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT),
                              {ValueId(DM::VAL_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_SMART_PROOF_ENABLED),
                               ValueId(DM::VAL_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_SMART_PROOF_DISABLED)},
                              false);
  roCaps.AddOptionsCapability(GfAt(DM::FEAT_PRIV_UI_GREEN_PRINT_JOB_ID),
                              {ValueId(DM::VAL_PRIV_UI_GREEN_PRINT_JOB_ID_JOB_ID_MARGINS_NONE),
                               ValueId(DM::VAL_PRIV_UI_GREEN_PRINT_JOB_ID_JOB_ID_MARGINS_FIRST_PAGE),
                               ValueId(DM::VAL_PRIV_UI_GREEN_PRINT_JOB_ID_JOB_ID_MARGINS_ALL)},
                              false);
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  for (int i :
       {DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES,
        DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX, DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE,
        DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP, DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX_STATE,
        DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_STATE,
        DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE_STATE, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP_STATE})
    oDefaults.GetBooleanFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(false);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_PRINT_JOB_ID))
      .SetValue(ValueId(DM::VAL_PRIV_UI_GREEN_PRINT_JOB_ID_JOB_ID_MARGINS_NONE), true, false);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT))
      .SetValue(ValueId(DM::VAL_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_SMART_PROOF_DISABLED), true, false);
  if (GfCapsSupport(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF_STATE))
    oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_BANNER_OFF_STATE)).SetValue(false);
  if (GfCapsSupport(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF))
    oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_GREEN_BANNER_OFF))
        .SetValue(ValueId(DM::VAL_PRIV_UI_GREEN_BANNER_OFF_TURN_ON_BANNER_PAGE), true, false);
}

void UIGreenFeaturesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT), koCaps(DM::SETTINGS_CAPABILITIES);
  ro.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_KVND_PRINTER_NAME),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {DM::FEAT_JOB_SHEETS, DM::FEAT_DRAFT_MODE, DM::FEAT_TONER_SAVER, DM::FEAT_JOB_TYPE,
                DM::FEAT_JOB_IDENTIFICATION, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP,
                DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF})
    ro.RegisterObserver(*this, koCurrent, GfAt(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {DM::FEAT_SIDES, DM::FEAT_JOB_TYPE, DM::FEAT_JOB_IDENTIFICATION})
    ro.RegisterObserver(*this, koCaps, GfAt(i), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_DRAFT_MODE, DM::FEAT_TONER_SAVER, DM::FEAT_JOB_SHEETS, DM::FEAT_SIDES,
                DM::FEAT_JOB_TYPE, DM::FEAT_PAGE_LAYOUT, DM::FEAT_JOB_IDENTIFICATION})
    ro.RegisterObserver(*this, koCaps, GfAt(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_SIDES, DM::FEAT_JOB_SHEETS, DM::FEAT_DRAFT_MODE, DM::FEAT_TONER_SAVER,
                DM::FEAT_PAGE_LAYOUT, DM::FEAT_JOB_TYPE, DM::FEAT_JOB_IDENTIFICATION})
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
        case DM::FEAT_JOB_TYPE:
          iFlag = DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_STATE;
          break;
        case DM::FEAT_SIDES:
          iFlag = DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX_STATE;
          break;
        case DM::FEAT_TONER_SAVER:
          iFlag = DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE_STATE;
          break;
        case DM::FEAT_PAGE_LAYOUT:
          iFlag = DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP_STATE;
          break;
        case DM::FEAT_JOB_SHEETS:
        case DM::FEAT_JOB_IDENTIFICATION:
          iFlag = GfCapsSupport(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF_STATE) ? DM::FEAT_PRIV_UI_GREEN_BANNER_OFF_STATE : 0;
          break;
        default: break;
      }
      if (iFlag != 0 && po->IsFeatureSupported(GfAt(iFlag), true)) po->GetBooleanFeature(GfAt(iFlag)).SetValue(kfDisabled);
    } else if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_VALUE_CHANGED) {
      if (kiLeaf == DM::FEAT_JOB_TYPE && !GfOptionCapabilityHolds(*po, DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_PROOF_PRINT))
        remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT);
      else if (kiLeaf == DM::FEAT_SIDES)
        initializeGreenDuplexValues();
      else if (kiLeaf == DM::FEAT_JOB_IDENTIFICATION) {
        if (!GfOptionCapabilityHolds(*po, DM::FEAT_JOB_IDENTIFICATION, DM::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE)) remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE);
        if (!GfOptionCapabilityHolds(*po, DM::FEAT_JOB_IDENTIFICATION, DM::VAL_JOB_IDENTIFICATION_PRINT_ID_ALL_PAGES)) remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES);
      }
    } else if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (GfCapsSupport(roCaps, kiLeaf)) continue;
      switch (kiLeaf) {
        case DM::FEAT_JOB_TYPE:
          remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT);
          break;
        case DM::FEAT_SIDES:
          remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX);
          break;
        case DM::FEAT_TONER_SAVER:
          remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE);
          break;
        case DM::FEAT_PAGE_LAYOUT:
          remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP);
          break;
        case DM::FEAT_JOB_SHEETS:
          remove(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF);
          break;
        case DM::FEAT_JOB_IDENTIFICATION:
          remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE);
          remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES);
          break;
        default: break;
      }
    } else if (keInstance == DM::SETTINGS_CURRENT) {
      switch (kiLeaf) {
        case DM::FEAT_JOB_TYPE:
        case DM::FEAT_TONER_SAVER:
        case DM::FEAT_JOB_SHEETS:
        case DM::FEAT_JOB_IDENTIFICATION:
          sendRefreshTreeViewEvent();
          break;
        case DM::FEAT_KVND_PRINTER_NAME:
          initializeGreenFeatureValues();
          break;
        case DM::FEAT_PRIV_UI_GREEN_BANNER_OFF: {
          const int kiMode = GfOption(*po, DM::FEAT_SETTINGS_MODE);
          if (kiMode != DM::VAL_SETTINGS_MODE_ADMIN_DEFAULTS_CONTEXT && kiMode != DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT) break;
          if (GfOption(*po, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF) == DM::VAL_PRIV_UI_GREEN_BANNER_OFF_TURN_OFF_BANNER_PAGE && GfSpecified(*po, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF) && GfOption(*po, DM::FEAT_PRIV_UI_GREEN_PRINT_JOB_ID) == DM::VAL_PRIV_UI_GREEN_PRINT_JOB_ID_JOB_ID_MARGINS_NONE &&
              GfSpecified(*po, DM::FEAT_PRIV_UI_GREEN_PRINT_JOB_ID) && po->IsFeatureSupported(GfAt(DM::FEAT_JOB_IDENTIFICATION), true) && GfSpecified(*po, DM::FEAT_JOB_IDENTIFICATION))
            po->GetOptionFeature(GfAt(DM::FEAT_JOB_IDENTIFICATION)).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
          break;
        }
        case DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP: {
          bool fSmart = true;
          if (po->IsFeatureSupported(GfAt(DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP), true)) {
            po->GetBooleanFeature(GfAt(DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP)).GetValue(fSmart, DM::E_UNSUPPORTED_OK);
            if (!fSmart && GfSpecified(*po, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP) && GfOption(*po, DM::FEAT_PAGE_LAYOUT) == DM::VAL_PAGE_LAYOUT_2_UP && GfOption(*po, DM::FEAT_ADV_SMART_2_UP) == DM::VAL_ADV_SMART_2_UP_ENABLED)
              po->GetOptionFeature(GfAt(DM::FEAT_ADV_SMART_2_UP))
                  .SetValue(ValueId(DM::VAL_ADV_SMART_2_UP_DISABLED), true, false);
          }
          sendRefreshTreeViewEvent();
          break;
        }
        case DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT:
          if (po->IsFeatureSupported(GfAt(DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT), true) && GfOption(*po, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT) == DM::VAL_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT_SMART_PROOF_DISABLED && GfSpecified(*po, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT) &&
              GfOption(*po, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_PROOF_PRINT && GfOption(*po, DM::FEAT_ADV_SMART_PROOF) == DM::VAL_ADV_SMART_PROOF_ENABLED)
            po->GetOptionFeature(GfAt(DM::FEAT_ADV_SMART_PROOF))
                .SetValue(ValueId(DM::VAL_ADV_SMART_PROOF_DISABLED), true, false);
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
  if (!(GfCapsSupport(roCaps, DM::FEAT_SIDES) && GfOptionsHold(roCaps, DM::FEAT_SIDES, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE}))) remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_DUPLEX);
}

void UIGreenFeaturesHandler::initializeGreenFeatureValues() {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || po == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (!GfCapsSupport(roCaps, DM::FEAT_JOB_TYPE) || !GfOptionCapabilityHolds(*po, DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_PROOF_PRINT)) remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT);
  if (!GfCapsSupport(roCaps, DM::FEAT_DRAFT_MODE) && !GfCapsSupport(roCaps, DM::FEAT_TONER_SAVER)) remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_DRAFT_MODE);
  if (GfOption(*po, DM::FEAT_DEVICE_GREEN_BANNER_PAGE) == DM::VAL_DEVICE_GREEN_BANNER_PAGE_HIDE_GREEN_BANNER_PAGE) {
    remove(roCaps, DM::FEAT_PRIV_UI_GREEN_BANNER_OFF);
    remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE);
    remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES);
  }
  if (!GfCapsSupport(roCaps, DM::FEAT_PAGE_LAYOUT)) remove(roCaps, DM::FEAT_PRIV_UI_GREEN_SET_SMART_2_UP);
  if (!GfCapsSupport(roCaps, DM::FEAT_JOB_IDENTIFICATION)) {
    remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_FIRST_PAGE);
    remove(roCaps, DM::FEAT_PRIV_UI_ANNOT_ALL_PAGES);
  }
}

void UIGreenFeaturesHandler::sendRefreshTreeViewEvent() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->ProcessEvent(
      EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REFRESH_TREE_VIEW), SettingIdentifier(DM::FEAT_JOB), nullptr));
}
