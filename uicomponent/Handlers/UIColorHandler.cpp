#include "UIColorHandler.h"

#include <climits>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DefaultSettings.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr unsigned int kuiOcPriority = DM::OBSERVER_PRIORITY_FEATURE_SYNC;
SettingIdentifier OcAt(int i) { return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(i))); }
SettingIdentifier OcAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier OcIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(i));
}
bool OcContains(const SettingIdentifier& kro, int i) {
  for (const auto& kr : kro.GetFeatIndexPairs())
    if (static_cast<int>(kr.first) == i) return true;
  return false;
}
int OcOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
bool OcIntensDiffer(DataModelFeatureServices& ro, const SettingIdentifier& kroContext) {
  const int kiText = OcOption(ro, OcIn(kroContext, DM::FEAT_RENDERING_INTENT_TEXT));
  return kiText != OcOption(ro, OcIn(kroContext, DM::FEAT_RENDERING_INTENT_GRAPHICS)) ||
         kiText != OcOption(ro, OcIn(kroContext, DM::FEAT_RENDERING_INTENT_IMAGES));
}
void OcSetBool(DataModelFeatureServices& ro, const SettingIdentifier& kro, bool f) { ro.GetBooleanFeature(kro).SetValue(f); }

// The private highlight component of a real one (and its scale).
int OcPrivateOf(int iReal, int& riScale) {
  riScale = iReal <= DM::FEAT_COLOR_SRGB_BLUE ? 257 : 100;
  switch (iReal) {
    case DM::FEAT_COLOR_SRGB_RED:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED;
    case DM::FEAT_COLOR_SRGB_GREEN:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN;
    case DM::FEAT_COLOR_SRGB_BLUE:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE;
    case DM::FEAT_COLOR_HSV_HUE:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE;
    case DM::FEAT_COLOR_HSV_SATURATION:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT;
    case DM::FEAT_COLOR_HSV_VALUE:
      return DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL;
    default: return 0;
  }
}

}  // namespace

// The private feature F beside a setting: in the page overrides, in the
// temporary page-override collection, or at the top.
SettingIdentifier getCustomHighlightColorFeatureId(SettingIdentifier oId, int iFeature) {
  if (OcContains(oId, DM::FEAT_PAGE_EXCEPTION))
    return SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, static_cast<DM::tagFeatureEnum>(iFeature));
  if (OcContains(oId, DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL))
    return SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL,
                             static_cast<DM::tagFeatureEnum>(iFeature));
  return OcAt(iFeature);
}

UIColorHandler::UIColorHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIColorHandler::~UIColorHandler() = default;

void UIColorHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  const FeatureChangeId koSupported(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  ro.RegisterObserver(*this, koCaps, OcAt(DM::FEAT_HIGHLIGHT_MAP_COLOR_CUSTOM_COL), koSupported, kuiOcPriority);
  ro.RegisterObserver(*this, koCaps, OcAny(DM::FEAT_ADJUST_CUSTOM_COLOR_COL), koSupported, kuiOcPriority);
  ro.RegisterObserver(*this, koCaps, OcAt(DM::FEAT_COLOR_DESTINATION_PROFILE_FRONT), koSupported, kuiOcPriority);
}

void UIColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIColorHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES), koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koSupported(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  ro.UnregisterObserver(*this, koCaps, OcAt(DM::FEAT_HIGHLIGHT_MAP_COLOR_CUSTOM_COL), koSupported, kuiOcPriority);
  ro.UnregisterObserver(*this, koCaps, OcAt(DM::FEAT_COLOR_DESTINATION_PROFILE_FRONT), koSupported, kuiOcPriority);
  for (int i : {DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE})
    ro.RegisterObserver(*this, koCurrent, OcAt(i), kuiOcPriority);
  for (int i :
       {DM::FEAT_RENDERING_INTENT_TEXT, DM::FEAT_RENDERING_INTENT_GRAPHICS, DM::FEAT_RENDERING_INTENT_IMAGES})
    ro.RegisterObserver(*this, koCurrent, OcAny(i), kuiOcPriority);
  if (!m_bCustomHighlightColorFeaturesAdded) return;
  ro.RegisterObserver(*this, EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  for (int i : {DM::FEAT_COLOR_SRGB_RED, DM::FEAT_COLOR_SRGB_GREEN, DM::FEAT_COLOR_SRGB_BLUE, DM::FEAT_COLOR_HSV_HUE,
                DM::FEAT_COLOR_HSV_SATURATION, DM::FEAT_COLOR_HSV_VALUE})
    ro.RegisterObserver(*this, koCurrent, OcAny(i), kuiOcPriority);
  for (int i : {DM::FEAT_COLOR_SRGB_RED, DM::FEAT_COLOR_SRGB_GREEN, DM::FEAT_COLOR_SRGB_BLUE, DM::FEAT_COLOR_HSV_HUE,
                DM::FEAT_COLOR_HSV_SATURATION, DM::FEAT_COLOR_HSV_VALUE})
    ro.RegisterObserver(*this, koCaps, OcAny(i), FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiOcPriority);
  for (int i : {DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_HIGHLIGHT_COLORANT, DM::FEAT_COLOR_SRGB_COL,
                DM::FEAT_COLOR_HSV_COL})
    ro.RegisterObserver(*this, koCurrent, OcAny(i), kuiOcPriority);
}

void UIColorHandler::UpdateCurrentSettings(FeatureServices& ro) {
  m_pFeatureServices = &ro;
  auto* po = dynamic_cast<DataModelFeatureServices*>(&ro);
  if (po == nullptr || !po->IsFeatureSupported(OcAt(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING), true)) return;
  if (OcIntensDiffer(*po, SettingIdentifier(DM::FEAT_JOB))) OcSetBool(*po, OcAt(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING), false);
  const SettingIdentifier koOverrides = OcAt(DM::FEAT_PAGE_EXCEPTION);
  for (unsigned int ui = 0; ui < po->GetListOfValues(koOverrides).GetNumItems(); ++ui) {
    const SettingIdentifier koItem(DM::FEAT_PAGE_EXCEPTION, ui);
    if (OcIntensDiffer(*po, koItem))
      OcSetBool(*po, OcIn(koItem, DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING), false);
  }
}

void UIColorHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : {DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE})
    ro.UnregisterObserver(*this, koCurrent, OcAt(i), kuiOcPriority);
  for (int i :
       {DM::FEAT_RENDERING_INTENT_TEXT, DM::FEAT_RENDERING_INTENT_GRAPHICS, DM::FEAT_RENDERING_INTENT_IMAGES})
    ro.UnregisterObserver(*this, koCurrent, OcAny(i), kuiOcPriority);
  if (!m_bCustomHighlightColorFeaturesAdded) return;
  for (int i :
       {DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL})
    ro.RegisterObserver(*this, koCurrent, OcAny(i), kuiOcPriority);
}

void UIColorHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    const int kiFeature = static_cast<int>(kpoEvent->GetFeatureEnum());
    if (kpoEvent->GetEventId().GetEventEnum() != DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR ||
        (kiFeature != DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR &&
         kiFeature != DM::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR) ||
        po == nullptr || kpoEvent->GetParam() == nullptr)
      return;
    if (*static_cast<const int*>(kpoEvent->GetParam()) != 0) updateColorOptionFromCustomColorNumber(kpoEvent->GetFeatureIdWithContext());
    else po->GetIntegerFeature(kpoEvent->GetFeatureIdWithContext()).SetIsSpecified(true, false);
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kpo->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (kiLeaf == DM::FEAT_HIGHLIGHT_MAP_COLOR_CUSTOM_COL && !m_bCustomHighlightColorFeaturesAdded) {
        addSupportedCustomHighlightColorFeatures();
        m_bCustomHighlightColorFeaturesAdded = true;
      } else if (kiLeaf == DM::FEAT_ADJUST_CUSTOM_COLOR_COL) {
        addSupportedMoreColorAdjustmentsFeature(kroId);
      } else if (kiLeaf == DM::FEAT_COLOR_DESTINATION_PROFILE_FRONT) {
        addSupportedProductionColorFeatures();
      }
    }
    if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_STATE_CHANGED &&
        kiLeaf >= DM::FEAT_COLOR_SRGB_RED && kiLeaf <= DM::FEAT_COLOR_HSV_VALUE) {
      updateCustomHighlightColorSpecifiedState(kroId);
      continue;
    }
    // Current settings are read only once the feature services are stored.
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr) continue;
    switch (kiLeaf) {
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED:
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN:
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE:
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE:
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT:
      case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL:
        updateColorComponentFromCustomHighlightColor(kroId);
        break;
      case DM::FEAT_COLOR_SRGB_RED:
      case DM::FEAT_COLOR_SRGB_GREEN:
      case DM::FEAT_COLOR_SRGB_BLUE:
      case DM::FEAT_COLOR_HSV_HUE:
      case DM::FEAT_COLOR_HSV_SATURATION:
      case DM::FEAT_COLOR_HSV_VALUE:
        updateCustomHighlightColorFromColorComponent(kroId);
        break;
      case DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR:
      case DM::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR:
        updateColorOptionFromCustomColorNumber(kroId);
        break;
      case DM::FEAT_HIGHLIGHT_COLORANT:
      case DM::FEAT_HIGHLIGHT_MAP_COLOR:
        updateCustomColorNumberFromColorOption(kroId);
        break;
      case DM::FEAT_ADJUST_CYAN_RED:
      case DM::FEAT_ADJUST_MAGENTA_GREEN:
      case DM::FEAT_ADJUST_YELLOW_BLUE: {
        int i = 0;
        if (po->GetIntegerFeature(kroId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED) && i != 0)
          OcSetBool(*po, OcIn(kroId.GetContextCopy(), DM::FEAT_PRIV_UI_ZID_COLOR_OPTIONS_PRN_DEF), false);
        break;
      }
      case DM::FEAT_COLOR_SRGB_COL:
      case DM::FEAT_COLOR_HSV_COL:
        updateColorTypeFromColorSpace(kroId);
        break;
      case DM::FEAT_RENDERING_INTENT_IMAGES:
      case DM::FEAT_RENDERING_INTENT_TEXT:
      case DM::FEAT_RENDERING_INTENT_GRAPHICS:
        updateSameRenderingFromRenderingIntents(kroId);
        break;
      default: break;
    }
  }
}

void UIColorHandler::addSupportedCustomHighlightColorFeatures() {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oList;
  for (int i :
       {DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL,
        DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR, DM::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR})
    oList.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
  roCaps.AddListOfFeaturesSupportedCapability(OcAt(DM::FEAT_PAGE_EXCEPTION), oList, true);
  const struct { int iFeature, iLow, iHigh; } kaRanges[] = {{2179, 0, 255}, {2180, 0, 255}, {2181, 0, 255}, {2182, 0, 360},
                                                          {2183, 0, 100}, {2279, 0, 100}, {2174, 12, 254}, {2175, 12, 254}};
  for (const auto& kr : kaRanges) roCaps.AddIntegerRangeCapability(OcAt(kr.iFeature), kr.iLow, kr.iHigh);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  for (int i :
       {DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE,
        DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT, DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(0);
  for (int i : {DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR, DM::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(12);
}

void UIColorHandler::addSupportedMoreColorAdjustmentsFeature(SettingIdentifier oId) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oList;
  oList.AddFeature(FeatureId(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS));
  roCaps.AddListOfFeaturesSupportedCapability(oId, oList, true);
  roCaps.AddOptionsCapability(OcAt(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS),
                              {ValueId(DM::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS)}, true);
}

void UIColorHandler::addSupportedProductionColorFeatures() {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  FeatureIdList oList;
  oList.AddFeature(FeatureId(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING));
  for (const SettingIdentifier& kro : {SettingIdentifier(DM::FEAT_JOB), OcAt(DM::FEAT_PAGE_EXCEPTION)}) {
    roCaps.AddListOfFeaturesSupportedCapability(kro, oList, true);
    roCaps.AddListOfFeaturesRequiredCapability(kro, oList, true);
  }
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING)).SetValue(true);
  if (const OdqUniquePtr<SettingIdentifier> kapo = oDefaults.GetAppropriateFeatureForDefaults(OcAt(DM::FEAT_PAGE_EXCEPTION)))
    oDefaults.GetListOfFeaturesFromContext(*kapo)
        .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING))
        .SetValue(true);
}

void UIColorHandler::updateCustomHighlightColorFromColorComponent(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  int i = 0, iScale = 1;
  if (po == nullptr || !po->GetIntegerFeature(oId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED)) return;
  const int kiPrivate = OcPrivateOf(static_cast<int>(oId.GetLeafFeatureEnum()), iScale);
  if (kiPrivate != 0) po->GetIntegerFeature(getCustomHighlightColorFeatureId(oId, kiPrivate)).SetValue(i / iScale);
}

void UIColorHandler::updateColorComponentFromCustomHighlightColor(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  int i = 0;
  if (po == nullptr || !po->GetIntegerFeature(oId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED)) return;
  int iReal = 0;
  switch (static_cast<int>(oId.GetLeafFeatureEnum())) {
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED:
      iReal = DM::FEAT_COLOR_SRGB_RED;
      break;
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN:
      iReal = DM::FEAT_COLOR_SRGB_GREEN;
      break;
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE:
      iReal = DM::FEAT_COLOR_SRGB_BLUE;
      break;
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE:
      iReal = DM::FEAT_COLOR_HSV_HUE;
      break;
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT:
      iReal = DM::FEAT_COLOR_HSV_SATURATION;
      break;
    case DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL:
      iReal = DM::FEAT_COLOR_HSV_VALUE;
      break;
    default: return;
  }
  const SettingIdentifier koSpace(
      oId.GetContextCopy(), DM::FEAT_HIGHLIGHT_MAP_COLOR_CUSTOM_COL,
      static_cast<DM::tagFeatureEnum>(iReal <= DM::FEAT_COLOR_SRGB_BLUE ? DM::FEAT_COLOR_SRGB_COL
                                                                        : DM::FEAT_COLOR_HSV_COL));
  po->GetIntegerFeature(OcIn(koSpace, iReal)).SetValue(i * (iReal <= DM::FEAT_COLOR_SRGB_BLUE ? 257 : 100));
}

void UIColorHandler::updateCustomHighlightColorSpecifiedState(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  int iScale = 1;
  const int kiPrivate = OcPrivateOf(kiLeaf, iScale);
  const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(OcIn(oId.GetContextCopy(), kiLeaf));
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  const bool kfDisabled = kapoCaps && kapoCaps->GetInterpretedState().IsDisabled();
  if (kiPrivate != 0) po->GetIntegerFeature(getCustomHighlightColorFeatureId(oId, kiPrivate)).SetIsSpecified(!kfDisabled, false);
}

void UIColorHandler::updateCustomColorNumberFromColorOption(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const CXString ks = po->GetOptionFeature(oId).GetValue().GetDisplayString();
  const int kiHyphen = ks.ReverseFind(u'-');
  if (kiHyphen <= 0) return;
  // A number too large for an int counts as none.
  const Number koNumber(ks.Mid(kiHyphen + 1), false);
  const double kd = koNumber.GetDoubleValue();
  if (!(kd < static_cast<double>(INT_MAX))) return;
  const int ki = koNumber.GetIntValue(0.499999);
  if (ki <= 0) return;
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  po->GetIntegerFeature(OcIn(oId.GetContextCopy(), kiLeaf == DM::FEAT_HIGHLIGHT_MAP_COLOR ? DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR : DM::FEAT_PRIV_UI_CUSTOM_PRINTING_COLOR))
      .SetValue(ki);
}

void UIColorHandler::updateColorOptionFromCustomColorNumber(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  int i = 0;
  if (po == nullptr || !po->GetIntegerFeature(oId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED)) return;
  const CXString ks = CXString::FormatString(u"ordan-custom-color-%d", i);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  po->GetOptionFeature(
        OcIn(oId.GetContextCopy(), kiLeaf == DM::FEAT_PRIV_UI_CUSTOM_MAPPING_COLOR ? DM::FEAT_HIGHLIGHT_MAP_COLOR : DM::FEAT_HIGHLIGHT_COLORANT))
      .SetValue(ks, true);
}

void UIColorHandler::updateSameRenderingFromRenderingIntents(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koContext = oId.GetContextCopy();
  if (OcIntensDiffer(*po, koContext))
    OcSetBool(*po, OcIn(koContext, DM::FEAT_PRIV_UI_OUTPUT_COLOR_SAME_RENDERING), false);
}

void UIColorHandler::updateColorTypeFromColorSpace(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr || OcContains(oId, DM::FEAT_PAGE_EXCEPTION)) return;
  const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(oId);
  if (!kapo || !kapo->IsSpecified()) return;
  const SettingIdentifier koType = getCustomHighlightColorFeatureId(oId, DM::FEAT_PRIV_UI_COLOR_TYPE);
  const int kiWanted = static_cast<int>(oId.GetLeafFeatureEnum()) == DM::FEAT_COLOR_SRGB_COL
                           ? DM::VAL_PRIV_UI_COLOR_TYPE_SRGB
                           : DM::VAL_PRIV_UI_COLOR_TYPE_HSV;
  if (OcOption(*po, koType) != kiWanted)
    po->GetOptionFeature(koType).SetValue(ValueId(static_cast<DM::tagValueEnum>(kiWanted)), true, false);
}
