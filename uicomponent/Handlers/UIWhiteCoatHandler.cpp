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
  const SettingIdentifier koList = WcIn(kroSet, 1081);
  if (!ro.IsFeatureSupported(koList, true) || ro.GetListOfValues(koList).GetNumItems() < 5) return kiWcUnspecified;
  return WcValue(ro, WcIn(SettingIdentifier(kroSet, WcE(DM::FEAT_COLORANT_COL), 4u), 1083));
}
// A white scope or level inside a layer belongs to the context that holds
// the list of layers.
SettingIdentifier WcUiContext(const SettingIdentifier& kroId) {
  SettingIdentifier o = kroId.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == 1131) o = o.GetContextCopy();
  return o;
}
// Model level -> interface level, in table order.
constexpr int kaaWcLevels[4][2] = {{11235, 11122}, {11236, 11123}, {11237, 11124}, {11238, 11125}};
// One-layer model scope -> interface scope.
constexpr int kaaWcScopes[5][2] = {{11239, 11126}, {11240, 11127}, {11241, 11128}, {11242, 11129}, {11243, 11246}};

struct WcObserved {
  int iFeature;
  unsigned int uiPriority;
};
constexpr WcObserved kaWcObserved[] = {{1132, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {1139, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {1133, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {1140, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {1135, DM::OBSERVER_PRIORITY_FEATURE_SYNC}, {1143, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {1145, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

}  // namespace

UIWhiteCoatHandler::UIWhiteCoatHandler() = default;

UIWhiteCoatHandler::~UIWhiteCoatHandler() = default;

void UIWhiteCoatHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (int i : {1132, 1131})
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
    if (kiLeaf == 1131 && keInstance == DM::SETTINGS_CAPABILITIES &&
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
      case 1132: case 1133: case 1135: showModelInUI(kroId); break;
      case 1145: {
        const int ki = WcValue(*po, kroId);
        const SettingIdentifier koScope = WcIn(kroId.GetContextCopy(), 1140);
        if (ki == 11248) WcSet(*po, koScope, 11109);
        else if (ki == 11249) WcSet(*po, koScope, 11110);
        break;
      }
      case 1139: case 1140: case 1143: writeUIToModel(kroId); break;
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
  fnAppend({1139});
  roCaps.AddOptionsCapability(WcIn(koContext, 1139), WcValues({11122, 11123, 11124, 11125}), true);
  if (roCaps.IsSupported(WcIn(koContext, 1135), true, true)) {
    fnAppend({1143});
    roCaps.AddOptionsCapability(WcIn(koContext, 1143), WcValues({11224, 11225}), true);
  }
  if (roCaps.IsSupported(SettingIdentifier(WcE(DM::FEAT_COLORANT_COL), WcE(DM::FEAT_COLORANT_PRINT_PASS_RANGE)), true, true)) {
    fnAppend({1127, 1128, 1136, 1137, 2448});
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    for (int i : {1127, 1128, 1136, 1137}) {
      roCaps.AddIntegerRangeCapability(WcIn(koContext, i), 1, 3);
      oSupplemental.GetIntegerFeatureFromContext(WcIn(koContext, i)).SetValue(1);
    }
  }
  fnAppend({1140});
  roCaps.AddOptionsCapability(WcIn(koContext, 1140),
                              WcValues({11126, 11127, 11128, 11129, 11130, 11131, 11132, 11109, 11110, 11246}), true);
}

void UIWhiteCoatHandler::showModelInUI(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = WcUiContext(oId);
  const bool kfSpecified = WcSpecified(*po, oId);
  const int kiN1 = WcFifthColorant(*po, SettingIdentifier(WcE(DM::FEAT_COLORANT_SET_COL)));
  const int kiN2 = WcFifthColorant(*po, SettingIdentifier(WcE(DM::FEAT_PAGE_OVERRIDES), WcE(DM::FEAT_COLORANT_SET_COL)));
  if (kiLeaf == 1135 && kfSpecified && po->IsFeatureSupported(WcIn(koContext, 1135), true) && (kiN1 == 11223 || kiN2 == 11223)) {
    const int ki = WcValue(*po, oId);
    if (ki == 11244) WcSet(*po, WcIn(koContext, 1143), 11224);
    else if (ki == 11245) WcSet(*po, WcIn(koContext, 1143), 11225);
    po->GetBooleanFeature(WcIn(koContext, 2446)).SetValue(true);
  }
  if (kiLeaf == 1133 && kfSpecified) {
    const SettingIdentifier koList = WcIn(koContext, 1131);
    const unsigned int kuiLayers = po->GetListOfValues(koList).GetNumItems();
    int iScope = 0;
    if (kuiLayers == 1) {
      const int ki = WcValue(*po, oId);
      for (const auto& kr : kaaWcScopes)
        if (kr[0] == ki) iScope = kr[1];
    } else if (kuiLayers >= 2) {
      const int kiA = WcValue(*po, WcIn(SettingIdentifier(koContext, WcE(DM::FEAT_OUTPUT_WHITE_COL), 0u), 1133));
      const int kiB = WcValue(*po, WcIn(SettingIdentifier(koContext, WcE(DM::FEAT_OUTPUT_WHITE_COL), 1u), 1133));
      const auto fnBothIn = [&](int i1, int i2) { return (kiA == i1 || kiA == i2) && (kiB == i1 || kiB == i2); };
      if (fnBothIn(11240, 11241)) iScope = 11132;
      else if (fnBothIn(11241, 11242)) iScope = 11130;
      else if (fnBothIn(11240, 11242)) iScope = 11131;
    }
    if (iScope != 0) WcSet(*po, WcIn(koContext, 1140), iScope);
  }
  if (kiLeaf == 1132 && kfSpecified) {
    const int ki = WcValue(*po, oId);
    for (const auto& kr : kaaWcLevels)
      if (kr[0] == ki) WcSet(*po, WcIn(koContext, 1139), kr[1]);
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
  const int kiScope = WcValue(*po, WcIn(koContext, 1140));
  const int kiLevel = WcValue(*po, WcIn(koContext, 1139));
  int iWhite = kiWcUnspecified;
  for (const auto& kr : kaaWcLevels)
    if (kr[1] == kiLevel) iWhite = kr[0];
  if (kiLeaf == 1143 && po->IsFeatureSupported(WcIn(koContext, 1135), true) &&
      (WcValue(*po, SettingIdentifier(WcE(DM::FEAT_KVND_UI_COLORANT_NAME))) == 11222 || WcValue(*po, SettingIdentifier(WcE(DM::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL), WcE(DM::FEAT_KVND_UI_COLORANT_NAME))) == 11222)) {
    const int ki = WcValue(*po, WcIn(koContext, 1143));
    if (ki == 11224) WcSet(*po, WcIn(koContext, 1135), 11244);
    else if (ki == 11225) WcSet(*po, WcIn(koContext, 1135), 11245);
    else if (ki == kiWcUnspecified) WcSet(*po, WcIn(koContext, 1135), kiWcUnspecified);
  }
  if (kiLeaf != 1140 && kiLeaf != 1139) return;
  const SettingIdentifier koList = WcIn(koContext, 1131), koOutput = WcIn(koContext, 1145);
  const SettingIdentifier koScope = WcIn(koList, 1133), koLevel = WcIn(koList, 1132);
  po->GetListOfValues(koList).DeleteAllItems();
  WcSet(*po, koOutput, 11250);
  ListOfValuesRef oList = po->GetListOfValues(koList);
  int aiPair[2] = {0, 0};
  if (kiScope == 11130) { aiPair[0] = 11241; aiPair[1] = 11242; }
  if (kiScope == 11131) { aiPair[0] = 11242; aiPair[1] = 11240; }
  if (kiScope == 11132) { aiPair[0] = 11240; aiPair[1] = 11241; }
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
  if (WcSpecified(*po, WcIn(koContext, 1139))) WcSet(*po, koLevel, iWhite);
  if (kiScope == 11109 || kiScope == 11110) {
    WcSet(*po, koScope, kiWcUnspecified);
    WcSet(*po, koLevel, kiWcUnspecified);
    WcSet(*po, koOutput, kiScope == 11109 ? 11248 : 11249);
    // No scope and level means no layer: the unspecified writes above would
    // otherwise leave an empty layer in the emptied list.
    ListOfValuesRef oLeft = po->GetListOfValues(koList);
    if (oLeft.GetNumItems() > 0) oLeft.DeleteAllItems();
  }
}
