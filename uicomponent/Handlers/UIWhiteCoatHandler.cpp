#include "UIWhiteCoatHandler.h"

#include <vector>

#include "BooleanFeatureRef.h"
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
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiWcUnspecified = DM::VAL_UNSPECIFIED;
DM::tagFeatureEnum WcE(int i) { return static_cast<DM::tagFeatureEnum>(i); }
ValueId WcV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier WcAny(int i) { return SettingIdentifier(DM::FEAT_ANY, WcE(i)); }
SettingIdentifier WcIn(const SettingIdentifier& kroContext, int i) { return SettingIdentifier(kroContext, WcE(i)); }
std::vector<ValueId> WcValues(std::initializer_list<int> il) {
  std::vector<ValueId> v;
  for (int i : il) v.push_back(WcV(i));
  return v;
}
bool WcSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}
int WcValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return kiWcUnspecified;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
void WcSet(DataModelFeatureServices& ro, const SettingIdentifier& kro, int i) { ro.GetOptionFeature(kro).SetValue(WcV(i), true, false); }
int WcFifthColorant(DataModelFeatureServices& ro, const SettingIdentifier& kroSet) {
  const SettingIdentifier koList = WcIn(kroSet, DM::FEAT_COLORANT_COL);
  if (!ro.IsFeatureSupported(koList, true) || ro.GetListOfValues(koList).GetNumItems() < 5) return kiWcUnspecified;
  return WcValue(ro, WcIn(SettingIdentifier(kroSet, WcE(DM::FEAT_COLORANT_COL), 4u), DM::FEAT_COLORANT_NAME));
}
// A white scope or level inside a layer belongs to the context that holds
// the list of layers.
SettingIdentifier WcUiContext(const SettingIdentifier& kroId) {
  SettingIdentifier o = kroId.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == DM::FEAT_OUTPUT_WHITE_COL) o = o.GetContextCopy();
  return o;
}
// Model level -> interface level, in table order.
constexpr int kaaWcLevels[4][2] = {{DM::VAL_MAXIMUM_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MAXIMUM}, {DM::VAL_HIGH_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_HIGH}, {DM::VAL_MEDIUM_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MEDIUM}, {DM::VAL_MINIMUM_WHITE, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MINIMUM}};
// One-layer model scope -> interface scope.
constexpr int kaaWcScopes[5][2] = {{DM::VAL_FULL_PAGE_FLOOD_11239, DM::VAL_KVND_UI_CDR_CLEARCOAT_CLEAR}, {DM::VAL_IMAGES_11240, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_IMAGES}, {DM::VAL_TEXT_11241, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_TEXT}, {DM::VAL_GRAPHICS_11242, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_GRAPHICS}, {DM::VAL_ALL_OBJECTS_11243, DM::VAL_KVND_UI_CDR_CLEARCOAT_ALL_OBJECTS}};

struct WcObserved {
  int iFeature;
  unsigned int uiPriority;
};
constexpr WcObserved kaWcObserved[] = {{DM::FEAT_OUTPUT_WHITE_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_WHITE_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_PRINT_MULTIPASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {DM::FEAT_OUTPUT_WHITE, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

}  // namespace

UIWhiteCoatHandler::UIWhiteCoatHandler() = default;

UIWhiteCoatHandler::~UIWhiteCoatHandler() = default;

void UIWhiteCoatHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (int i : {DM::FEAT_OUTPUT_WHITE_LEVEL, DM::FEAT_OUTPUT_WHITE_COL})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), WcAny(i), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIWhiteCoatHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIWhiteCoatHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (const WcObserved& k : kaWcObserved)
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), WcAny(k.iFeature), k.uiPriority);
}

void UIWhiteCoatHandler::unregisterCurrentSettings() {
  for (const WcObserved& k : kaWcObserved)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), WcAny(k.iFeature), k.uiPriority);
}

void UIWhiteCoatHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIWhiteCoatHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == DM::FEAT_OUTPUT_WHITE_COL && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces != nullptr &&
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        addWhiteUIFeatures(kroId);
      continue;
    }
    // Current settings are read only once both interfaces are stored.
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
        !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
      continue;
    switch (kiLeaf) {
      case DM::FEAT_OUTPUT_WHITE_LEVEL: case DM::FEAT_OUTPUT_WHITE_SCOPE: case DM::FEAT_PRINT_MULTIPASS: showModelInUI(kroId); break;
      case DM::FEAT_OUTPUT_WHITE: {
        const int ki = WcValue(*po, kroId);
        const SettingIdentifier koScope = WcIn(kroId.GetContextCopy(), DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE);
        if (ki == DM::VAL_OFF_11248) WcSet(*po, koScope, DM::VAL_KVND_UI_CDR_CLEARCOAT_SUPPRESS_CLEAR);
        else if (ki == DM::VAL_USE_PDL_WHITE_COMMANDS) WcSet(*po, koScope, DM::VAL_KVND_UI_CDR_CLEARCOAT_USE_EMBEDDED_CLEAR);
        break;
      }
      case DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL: case DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE: case DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS: writeUIToModel(kroId); break;
      default: break;
    }
  }
}

void UIWhiteCoatHandler::addWhiteUIFeatures(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  FeatureIdList oMembers;
  auto fnAppend = [&](std::initializer_list<int> il) {
    for (int i : il) oMembers.AddFeature(FeatureId(WcE(i)));
    roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  };
  fnAppend({DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL});
  roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL), WcValues({DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MAXIMUM, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_HIGH, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MEDIUM, DM::VAL_KVND_UI_CDR_CLEARCOAT_LEVEL_MINIMUM}), true);
  if (roCaps.IsSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true, true)) {
    fnAppend({DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS});
    roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), WcValues({DM::VAL_KVND_UI_MULTI_LAYER_AUTO, DM::VAL_KVND_UI_MULTI_LAYER_MANUAL}), true);
  }
  if (roCaps.IsSupported(SettingIdentifier(WcE(DM::FEAT_COLORANT_COL), WcE(DM::FEAT_COLORANT_PRINT_PASS_RANGE)), true, true)) {
    fnAppend({DM::FEAT_KVND_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_KVND_UI_WHITE_CMYK_UPPER_RANGE, DM::FEAT_KVND_UI_WHITE_LOWER_RANGE, DM::FEAT_KVND_UI_WHITE_UPPER_RANGE, DM::FEAT_KVND_PRIV_UI_COLORANT_TEXT_DATA});
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    for (int i : {DM::FEAT_KVND_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_KVND_UI_WHITE_CMYK_UPPER_RANGE, DM::FEAT_KVND_UI_WHITE_LOWER_RANGE, DM::FEAT_KVND_UI_WHITE_UPPER_RANGE}) {
      roCaps.AddIntegerRangeCapability(WcIn(koContext, i), 1, 3);
      oSupplemental.GetIntegerFeatureFromContext(WcIn(koContext, i)).SetValue(1);
    }
  }
  fnAppend({DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE});
  roCaps.AddOptionsCapability(WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE),
                              WcValues({DM::VAL_KVND_UI_CDR_CLEARCOAT_CLEAR, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_IMAGES, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_TEXT, DM::VAL_KVND_UI_CDR_CLEARCOAT_ONLY_GRAPHICS, DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_IMAGES, DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_TEXT, DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_GRAPHICS, DM::VAL_KVND_UI_CDR_CLEARCOAT_SUPPRESS_CLEAR, DM::VAL_KVND_UI_CDR_CLEARCOAT_USE_EMBEDDED_CLEAR, DM::VAL_KVND_UI_CDR_CLEARCOAT_ALL_OBJECTS}), true);
}

void UIWhiteCoatHandler::showModelInUI(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = WcUiContext(oId);
  const bool kfSpecified = WcSpecified(*po, oId);
  const int kiN1 = WcFifthColorant(*po, SettingIdentifier(WcE(DM::FEAT_COLORANT_SET_COL)));
  const int kiN2 = WcFifthColorant(*po, SettingIdentifier(WcE(DM::FEAT_PAGE_OVERRIDES), WcE(DM::FEAT_COLORANT_SET_COL)));
  if (kiLeaf == DM::FEAT_PRINT_MULTIPASS && kfSpecified && po->IsFeatureSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) && (kiN1 == DM::VAL_WHITE_11223 || kiN2 == DM::VAL_WHITE_11223)) {
    const int ki = WcValue(*po, oId);
    if (ki == DM::VAL_AUTO_11244) WcSet(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), DM::VAL_KVND_UI_MULTI_LAYER_AUTO);
    else if (ki == DM::VAL_MANUAL_11245) WcSet(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS), DM::VAL_KVND_UI_MULTI_LAYER_MANUAL);
    po->GetBooleanFeature(WcIn(koContext, DM::FEAT_KVND_PRIV_UI_OK_BUTTON)).SetValue(true);
  }
  if (kiLeaf == DM::FEAT_OUTPUT_WHITE_SCOPE && kfSpecified) {
    const SettingIdentifier koList = WcIn(koContext, DM::FEAT_OUTPUT_WHITE_COL);
    const unsigned int kuiLayers = po->GetListOfValues(koList).GetNumItems();
    int iScope = 0;
    if (kuiLayers == 1) {
      const int ki = WcValue(*po, oId);
      for (const auto& kr : kaaWcScopes)
        if (kr[0] == ki) iScope = kr[1];
    } else if (kuiLayers >= 2) {
      const int kiA = WcValue(*po, WcIn(SettingIdentifier(koContext, WcE(DM::FEAT_OUTPUT_WHITE_COL), 0u), DM::FEAT_OUTPUT_WHITE_SCOPE));
      const int kiB = WcValue(*po, WcIn(SettingIdentifier(koContext, WcE(DM::FEAT_OUTPUT_WHITE_COL), 1u), DM::FEAT_OUTPUT_WHITE_SCOPE));
      const auto fnBothIn = [&](int i1, int i2) { return (kiA == i1 || kiA == i2) && (kiB == i1 || kiB == i2); };
      if (fnBothIn(DM::VAL_IMAGES_11240, DM::VAL_TEXT_11241)) iScope = DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_GRAPHICS;
      else if (fnBothIn(DM::VAL_TEXT_11241, DM::VAL_GRAPHICS_11242)) iScope = DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_IMAGES;
      else if (fnBothIn(DM::VAL_IMAGES_11240, DM::VAL_GRAPHICS_11242)) iScope = DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_TEXT;
    }
    if (iScope != 0) WcSet(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE), iScope);
  }
  if (kiLeaf == DM::FEAT_OUTPUT_WHITE_LEVEL && kfSpecified) {
    const int ki = WcValue(*po, oId);
    for (const auto& kr : kaaWcLevels)
      if (kr[0] == ki) WcSet(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL), kr[1]);
  }
}

void UIWhiteCoatHandler::writeUIToModel(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  unregisterCurrentSettings();
  // The registrations come back on every way out, a throwing write included.
  struct Restore {
    UIWhiteCoatHandler& m_ro;
    FeatureServices& m_roServices;
    ~Restore() { m_ro.RegisterForCurrentSettingsChanges(m_roServices); }
  } oRestore{*this, *m_pFeatureServices};
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = oId.GetContextCopy();
  const int kiScope = WcValue(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE));
  const int kiLevel = WcValue(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL));
  int iWhite = kiWcUnspecified;
  for (const auto& kr : kaaWcLevels)
    if (kr[1] == kiLevel) iWhite = kr[0];
  if (kiLeaf == DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS && po->IsFeatureSupported(WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), true) &&
      (WcValue(*po, SettingIdentifier(WcE(DM::FEAT_KVND_UI_COLORANT_NAME))) == DM::VAL_KVND_UI_COLORANT_NAME_WHITE || WcValue(*po, SettingIdentifier(WcE(DM::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL), WcE(DM::FEAT_KVND_UI_COLORANT_NAME))) == DM::VAL_KVND_UI_COLORANT_NAME_WHITE)) {
    const int ki = WcValue(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_PRINT_MULTI_PASS));
    if (ki == DM::VAL_KVND_UI_MULTI_LAYER_AUTO) WcSet(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), DM::VAL_AUTO_11244);
    else if (ki == DM::VAL_KVND_UI_MULTI_LAYER_MANUAL) WcSet(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), DM::VAL_MANUAL_11245);
    else if (ki == kiWcUnspecified) WcSet(*po, WcIn(koContext, DM::FEAT_PRINT_MULTIPASS), kiWcUnspecified);
  }
  if (kiLeaf != DM::FEAT_KVND_UI_OUTPUT_WHITE_SCOPE && kiLeaf != DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL) return;
  const SettingIdentifier koList = WcIn(koContext, DM::FEAT_OUTPUT_WHITE_COL), koOutput = WcIn(koContext, DM::FEAT_OUTPUT_WHITE);
  const SettingIdentifier koScope = WcIn(koList, DM::FEAT_OUTPUT_WHITE_SCOPE), koLevel = WcIn(koList, DM::FEAT_OUTPUT_WHITE_LEVEL);
  po->GetListOfValues(koList).DeleteAllItems();
  WcSet(*po, koOutput, DM::VAL_ON_11250);
  ListOfValuesRef oList = po->GetListOfValues(koList);
  int aiPair[2] = {0, 0};
  if (kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_IMAGES) { aiPair[0] = DM::VAL_TEXT_11241; aiPair[1] = DM::VAL_GRAPHICS_11242; }
  if (kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_TEXT) { aiPair[0] = DM::VAL_GRAPHICS_11242; aiPair[1] = DM::VAL_IMAGES_11240; }
  if (kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_NO_GRAPHICS) { aiPair[0] = DM::VAL_IMAGES_11240; aiPair[1] = DM::VAL_TEXT_11241; }
  if (kiScope == kiWcUnspecified) {
    WcSet(*po, koScope, kiWcUnspecified);
    WcSet(*po, koOutput, kiWcUnspecified);
  } else if (aiPair[0] != 0) {
    for (int iLayer : aiPair) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
      oItem.GetOptionFeature(FeatureId(WcE(DM::FEAT_OUTPUT_WHITE_SCOPE))).SetValue(WcV(iLayer), true, false);
      oItem.GetOptionFeature(FeatureId(WcE(DM::FEAT_OUTPUT_WHITE_LEVEL))).SetValue(WcV(iWhite), true, false);
    }
  } else {
    for (const auto& kr : kaaWcScopes)
      if (kr[1] == kiScope) WcSet(*po, koScope, kr[0]);
  }
  if (WcSpecified(*po, WcIn(koContext, DM::FEAT_KVND_UI_OUTPUT_WHITE_LEVEL))) WcSet(*po, koLevel, iWhite);
  if (kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_SUPPRESS_CLEAR || kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_USE_EMBEDDED_CLEAR) {
    WcSet(*po, koScope, kiWcUnspecified);
    WcSet(*po, koLevel, kiWcUnspecified);
    WcSet(*po, koOutput, kiScope == DM::VAL_KVND_UI_CDR_CLEARCOAT_SUPPRESS_CLEAR ? DM::VAL_OFF_11248 : DM::VAL_USE_PDL_WHITE_COMMANDS);
    // No scope and level means no layer: the unspecified writes above would
    // otherwise leave an empty layer in the emptied list.
    ListOfValuesRef oLeft = po->GetListOfValues(koList);
    if (oLeft.GetNumItems() > 0) oLeft.DeleteAllItems();
  }
}
