#include "UIColorEffectsHandler.h"

#include <set>
#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DefaultSettings.h"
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
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier CeAt(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
SettingIdentifier CeAny(DM::tagFeatureEnum e) { return SettingIdentifier(DM::FEAT_ANY, e); }
SettingIdentifier CeIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(i));
}
bool CeContains(const SettingIdentifier& kro, int i) {
  for (const auto& kr : kro.GetFeatIndexPairs())
    if (static_cast<int>(kr.first) == i) return true;
  return false;
}
bool CeSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}
// The value of a specified option, else unspecified.
int CeSpecifiedValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!CeSpecified(ro, kro)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
int CeValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
void CeSet(DataModelFeatureServices& ro, const SettingIdentifier& kro, DM::tagValueEnum e) {
  ro.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
}

}  // namespace

UIColorEffectsHandler::UIColorEffectsHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIColorEffectsHandler::~UIColorEffectsHandler() = default;

bool UIColorEffectsHandler::isPrintServerFamily() {
  return static_cast<int>(m_pProductData->GetControllerFamily(true)) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
}

void UIColorEffectsHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), CeAny(DM::FEAT_COLOR_EFFECTS_TYPE), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_DEFAULT), CeAny(DM::FEAT_COLOR_EFFECTS_TYPE), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIColorEffectsHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIColorEffectsHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CeAny(DM::FEAT_COLOR_EFFECTS_TYPE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CeAny(DM::FEAT_UI_COLOR_EFFECTS), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIColorEffectsHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIColorEffectsHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  std::set<SettingIdentifier> oIds;
  if (kpoBundle != nullptr)
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
      if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) oIds.insert(kpo->GetSettingIdWithContext());
  const SettingIdentifier koItem0(DM::FEAT_PAGE_EXCEPTION, 0u);
  const bool kfBothInItem0 = oIds.count(CeIn(koItem0, DM::FEAT_COLOR_EFFECTS_TYPE)) != 0 &&
                             oIds.count(CeIn(koItem0, DM::FEAT_UI_COLOR_EFFECTS)) != 0;
  const bool kfBothAtTop = oIds.count(CeAt(DM::FEAT_COLOR_EFFECTS_TYPE)) != 0 && oIds.count(CeAt(DM::FEAT_UI_COLOR_EFFECTS)) != 0;
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const bool kfApply = m_pProductData->IsColorCapable() && (isPrintServerFamily() || roCaps.IsSupported(CeAt(DM::FEAT_DISPLAY_COLOR_CORRECTION), true, true));
  if (!kfApply || kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == DM::FEAT_COLOR_EFFECTS_TYPE && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (roCaps.IsSupported(kroId, true, true)) addSupportedColorEffectsFeatures(kroId);
    } else if (keInstance == DM::SETTINGS_DEFAULT && CeContains(kroId, 115)) {
      ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
      oDefaults.GetOptionFeature(FeatureId(DM::FEAT_UI_COLOR_EFFECTS))
          .SetValue(ValueId(DM::VAL_UI_COLOR_EFFECTS_COLOR), true, false);
      if (isPrintServerFamily())
        oDefaults
            .GetOptionFeatureFromContext(
                SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_COLOR_EFFECTS))
            .SetValue(ValueId(DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT), true, false);
    } else if (keInstance == DM::SETTINGS_CURRENT) {
      // Current settings are read only once the feature services are stored.
      if (m_pFeatureServices == nullptr) continue;
      if (kiLeaf == DM::FEAT_COLOR_EFFECTS_TYPE && !CeContains(kroId, 199))
        updateUIColorEffectsFromColorEffectsType(kroId);
      else if (kiLeaf == DM::FEAT_UI_COLOR_EFFECTS && !kfBothInItem0 && !kfBothAtTop)
        updateColorEffectsTypeFromUIColorEffects(kroId);
    }
  }
}

void UIColorEffectsHandler::addSupportedColorEffectsFeatures(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  FeatureIdList oList;
  oList.AddFeature(FeatureId(DM::FEAT_UI_COLOR_EFFECTS));
  roCaps.AddListOfFeaturesSupportedCapability(koContext, oList, true);
  std::vector<ValueId> v{ValueId(DM::VAL_UI_COLOR_EFFECTS_COLOR), ValueId(DM::VAL_UI_COLOR_EFFECTS_MONOCHROME)};
  const bool kfPrintServer = isPrintServerFamily();
  if (kfPrintServer) {
    v.push_back(ValueId(DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT));
    v.push_back(ValueId(DM::VAL_UI_COLOR_EFFECTS_CUSTOM_COLOR));
  }
  roCaps.AddOptionsCapability(CeIn(koContext, DM::FEAT_UI_COLOR_EFFECTS), v, true);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_UI_COLOR_EFFECTS))
      .SetValue(ValueId(DM::VAL_UI_COLOR_EFFECTS_COLOR), true, false);
  if (kfPrintServer)
    oDefaults
        .GetOptionFeatureFromContext(
            SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_COLOR_EFFECTS))
        .SetValue(ValueId(DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT), true, false);
}

void UIColorEffectsHandler::updateUIColorEffectsFromColorEffectsType(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koContext = oId.GetContextCopy();
  const SettingIdentifier koPreset = CeIn(koContext, DM::FEAT_UI_COLOR_EFFECTS);
  switch (CeSpecifiedValue(*po, CeIn(koContext, DM::FEAT_COLOR_EFFECTS_TYPE))) {
    case DM::VAL_UNSPECIFIED: CeSet(*po, koPreset, DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT); break;
    case DM::VAL_MS_COLOR_MODE_COLOR: CeSet(*po, koPreset, DM::VAL_UI_COLOR_EFFECTS_COLOR); break;
    case DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE: CeSet(*po, koPreset, DM::VAL_UI_COLOR_EFFECTS_MONOCHROME); break;
    default: break;
  }
  if (!isPrintServerFamily()) return;
  for (int i : {DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT,
                DM::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES, DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT,
                DM::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES, DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT,
                DM::FEAT_RENDERING_INTENT_IMAGES, DM::FEAT_RENDERING_INTENT_TEXT,
                DM::FEAT_RENDERING_INTENT_GRAPHICS, DM::FEAT_COLOR_DESTINATION_PROFILE_FRONT,
                DM::FEAT_PURE_PRIMARIES_IMAGES, DM::FEAT_PURE_PRIMARIES_TEXT})
    if (CeSpecified(*po, CeIn(koContext, i))) {
      CeSet(*po, koPreset, DM::VAL_UI_COLOR_EFFECTS_CUSTOM_COLOR);
      break;
    }
  const SettingIdentifier koSetName(koContext, DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME);
  if (po->IsFeatureSupported(koSetName, true)) {
    const int kiSet = CeValue(*po, koSetName);
    if (kiSet == DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_GREEN || kiSet == DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_BLUE || kiSet == DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_ORANGE) CeSet(*po, koPreset, DM::VAL_UI_COLOR_EFFECTS_CUSTOM_COLOR);
  }
}

void UIColorEffectsHandler::updateColorEffectsTypeFromUIColorEffects(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  po->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CeAny(DM::FEAT_COLOR_EFFECTS_TYPE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  po->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CeAny(DM::FEAT_UI_COLOR_EFFECTS), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // The registrations come back on every way out, a throwing write included.
  struct Restore {
    UIColorEffectsHandler& m_ro;
    FeatureServices& m_roServices;
    ~Restore() { m_ro.RegisterForCurrentSettingsChanges(m_roServices); }
  } oRestore{*this, *m_pFeatureServices};
  const SettingIdentifier koContext = oId.GetContextCopy();
  const SettingIdentifier koType = CeIn(koContext, DM::FEAT_COLOR_EFFECTS_TYPE);
  switch (CeSpecifiedValue(*po, CeIn(koContext, DM::FEAT_UI_COLOR_EFFECTS))) {
    case DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT: CeSet(*po, koType, DM::VAL_UNSPECIFIED); break;
    case DM::VAL_UI_COLOR_EFFECTS_COLOR:
    case DM::VAL_UI_COLOR_EFFECTS_CUSTOM_COLOR: CeSet(*po, koType, DM::VAL_MS_COLOR_MODE_COLOR); break;
    case DM::VAL_UI_COLOR_EFFECTS_MONOCHROME: CeSet(*po, koType, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE); break;
    default: break;
  }
  const SettingIdentifier koSet = CeIn(koContext, DM::FEAT_DISPLAY_COLOR_CORRECTION);
  if (po->IsFeatureSupported(koSet, true) && CeSpecified(*po, koSet)) {
    if (CeValue(*po, koType) == DM::VAL_MS_COLOR_MODE_COLOR) CeSet(*po, koSet, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    if (CeValue(*po, koType) == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) CeSet(*po, koSet, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE);
  }
}
