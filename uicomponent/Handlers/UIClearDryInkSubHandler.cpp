#include "UIClearDryInkSubHandler.h"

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

constexpr int kiCdUnspecified = DM::VAL_UNSPECIFIED;
DM::tagFeatureEnum CdE(int i) { return static_cast<DM::tagFeatureEnum>(i); }
ValueId CdV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier CdAt(int i) { return SettingIdentifier(CdE(i)); }
SettingIdentifier CdAny(int i) { return SettingIdentifier(DM::FEAT_ANY, CdE(i)); }
SettingIdentifier CdIn(const SettingIdentifier& kroContext, int i) { return SettingIdentifier(kroContext, CdE(i)); }
std::vector<ValueId> CdValues(std::initializer_list<int> il) {
  std::vector<ValueId> v;
  for (int i : il) v.push_back(CdV(i));
  return v;
}
bool CdSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}
int CdValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
void CdSet(DataModelFeatureServices& ro, const SettingIdentifier& kro, int i) { ro.GetOptionFeature(kro).SetValue(CdV(i), true, false); }
// The name of the fifth colorant of a colorant set, unspecified when the
// list is shorter.
int CdFifthColorant(DataModelFeatureServices& ro, const SettingIdentifier& kroSet) {
  const SettingIdentifier koList = CdIn(kroSet, 1081);
  if (!ro.IsFeatureSupported(koList, true) || ro.GetListOfValues(koList).GetNumItems() < 5) return kiCdUnspecified;
  return CdValue(ro, CdIn(SettingIdentifier(kroSet, CdE(DM::FEAT_COLORANT_COL), 4u), 1083));
}
// The user-interface context of a setting: a gloss scope or level inside a
// list item belongs to the context that holds the list.
SettingIdentifier CdUiContext(const SettingIdentifier& kroId) {
  SettingIdentifier o = kroId.GetContextCopy();
  if (static_cast<int>(o.GetLeafFeatureEnum()) == 818) o = o.GetContextCopy();
  return o;
}

struct CdObserved {
  int iFeature;
  unsigned int uiPriority;
};
constexpr CdObserved kaCdObserved[] = {{820, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {1088, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {967, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},  {1087, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {819, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},  {1089, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {1116, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH}, {1115, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
                                       {1135, DM::OBSERVER_PRIORITY_FEATURE_SYNC},      {1144, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

}  // namespace

UIClearDryInkSubHandler::UIClearDryInkSubHandler() = default;

UIClearDryInkSubHandler::~UIClearDryInkSubHandler() = default;

void UIClearDryInkSubHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), CdAny(DM::FEAT_OUTPUT_GLOSS_COL), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIClearDryInkSubHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIClearDryInkSubHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (const CdObserved& k : kaCdObserved)
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CdAny(k.iFeature), k.uiPriority);
}

void UIClearDryInkSubHandler::unregisterGlossObservers() {
  for (const CdObserved& k : kaCdObserved)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), CdAny(k.iFeature), k.uiPriority);
}

void UIClearDryInkSubHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIClearDryInkSubHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == 818 && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) continue;
      if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        addSupportedClearDryInkFeatures(kroId);
      continue;
    }
    // Current settings are read only once both interfaces are stored.
    if (keInstance != DM::SETTINGS_CURRENT || po == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
        !m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
      continue;
    const SettingIdentifier koContext = kroId.GetContextCopy();
    switch (kiLeaf) {
      case 819: case 820: case 1116: case 1135: updateUIFeaturesFromOutputGloss(kroId); break;
      case 967: {
        updateUIOutputGlossFromOutputGloss(kroId);
        const int kiGloss = CdValue(*po, CdIn(koContext, 1087));
        if (kiGloss == 11117) CdSet(*po, CdIn(koContext, 1089), 11109);
        else if (kiGloss == 11118) CdSet(*po, CdIn(koContext, 1089), 11110);
        break;
      }
      case 1087: case 1088: case 1115: case 1144: updateOutputGlossFromUIFeatures(kroId); break;
      case 1089: {
        const int kiScope = CdValue(*po, kroId);
        if (kiScope == 11109) CdSet(*po, CdIn(koContext, 967), 10177);
        else if (kiScope == 11110) CdSet(*po, CdIn(koContext, 967), 10178);
        else if (kiScope == kiCdUnspecified) po->GetBooleanFeature(CdAt(DM::FEAT_KVND_PRIV_UI_DEFAULT_OUTPUT_GLOSS)).SetValue(false);
        updateOutputGlossFromUIFeatures(kroId);
        break;
      }
      default: break;
    }
  }
}

void UIClearDryInkSubHandler::addSupportedClearDryInkFeatures(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  FeatureIdList oMembers;
  auto fnAppend = [&](std::initializer_list<int> il) {
    for (int i : il) oMembers.AddFeature(FeatureId(CdE(i)));
    roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  };
  fnAppend({1088});
  roCaps.AddOptionsCapability(CdIn(koContext, 1088), CdValues({11122, 11123, 11124, 11125, 11121, 11120}), true);
  if (roCaps.IsSupported(CdIn(koContext, 1135), true, true)) {
    fnAppend({1144});
    roCaps.AddOptionsCapability(CdIn(koContext, 1144), CdValues({11224, 11225}), true);
  }
  if (roCaps.IsSupported(CdAt(DM::FEAT_OUTPUT_LAYERCOUNT), true, true)) {
    fnAppend({1115});
    roCaps.AddOptionsCapability(CdIn(koContext, 1115), CdValues({11206, 11207}), true);
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetOptionFeature(FeatureId(CdE(DM::FEAT_KVND_UI_NUMBER_OF_PASSES))).SetValue(CdV(DM::VAL_2_11207), true, false);
  }
  if (roCaps.IsSupported(SettingIdentifier(CdE(DM::FEAT_COLORANT_COL), CdE(DM::FEAT_COLORANT_PRINT_PASS_RANGE)), true, true)) {
    fnAppend({1141, 1142, 1129, 1130, 2448});
    ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
    for (int i : {1141, 1142, 1129, 1130}) {
      roCaps.AddIntegerRangeCapability(CdIn(koContext, i), 1, 2);
      oSupplemental.GetIntegerFeatureFromContext(CdIn(koContext, i)).SetValue(1);
    }
  }
  fnAppend({1089});
  roCaps.AddOptionsCapability(CdIn(koContext, 1089),
                              CdValues({11126, 11127, 11128, 11129, 11130, 11131, 11132, 11109, 11110, 11246}), true);
  fnAppend({1087});
  roCaps.AddOptionsCapability(CdIn(koContext, 1087), CdValues({11117, 11118}), true);
}

void UIClearDryInkSubHandler::updateUIOutputGlossFromOutputGloss(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const SettingIdentifier koGloss = CdIn(oId.GetContextCopy(), 1087);
  if (!CdSpecified(*po, oId)) {
    CdSet(*po, koGloss, kiCdUnspecified);
    return;
  }
  const int ki = CdValue(*po, oId);
  if (ki == 10178) CdSet(*po, koGloss, 11118);
  else if (ki == 10177) CdSet(*po, koGloss, 11117);
}

void UIClearDryInkSubHandler::updateUIFeaturesFromOutputGloss(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = CdUiContext(oId);
  const bool kfSpecified = CdSpecified(*po, oId);
  const int kiN1 = CdFifthColorant(*po, SettingIdentifier(CdE(DM::FEAT_COLORANT_SET_COL)));
  const int kiN2 = CdFifthColorant(*po, SettingIdentifier(CdE(DM::FEAT_PAGE_OVERRIDES), CdE(DM::FEAT_COLORANT_SET_COL)));
  if (po->IsFeatureSupported(CdIn(koContext, 1135), true) && kiLeaf == 1135 && kfSpecified && (kiN1 == 11099 || kiN2 == 11099)) {
    const int ki = CdValue(*po, oId);
    if (ki == 11244) CdSet(*po, CdIn(koContext, 1144), 11224);
    else if (ki == 11245) CdSet(*po, CdIn(koContext, 1144), 11225);
    po->GetBooleanFeature(CdIn(koContext, 2446)).SetValue(true);
  }
  if (kiLeaf == 819 && kfSpecified) {
    const ListOfValuesRef koList = po->GetListOfValues(CdIn(koContext, 818));
    const SettingIdentifier koScope = CdIn(koContext, 1089);
    if (koList.GetNumItems() == 1) {
      switch (CdValue(*po, oId)) {
        case 10173: CdSet(*po, koScope, 11126); break;
        case 10174: CdSet(*po, koScope, 11127); break;
        case 10175: CdSet(*po, koScope, 11128); break;
        case 10176: CdSet(*po, koScope, 11129); break;
        case 11247: CdSet(*po, koScope, 11246); break;
        default: break;
      }
    } else if (koList.GetNumItems() >= 2) {
      const auto fnScope = [&](unsigned int ui) {
        const int ki = CdValue(*po, CdIn(SettingIdentifier(koContext, CdE(DM::FEAT_OUTPUT_GLOSS_COL), ui), 819));
        return ki >= 10174 && ki <= 10176 ? ki - 10174 : -1;  // images, text, graphics
      };
      const int kiS0 = fnScope(0), kiS1 = fnScope(1);
      static const int kaaTable[3][3] = {{11132, 11132, 11131}, {11132, 11132, 11130}, {11131, 11130, 11130}};
      if (kiS0 >= 0 && kiS1 >= 0) CdSet(*po, koScope, kaaTable[kiS0][kiS1]);
    }
  } else if (kiLeaf == 820 && kfSpecified) {
    const SettingIdentifier koLevel = CdIn(koContext, 1088);
    switch (CdValue(*po, oId)) {
      case 10167: CdSet(*po, koLevel, 11120); break;
      case 10168: CdSet(*po, koLevel, 11121); break;
      case 10169: CdSet(*po, koLevel, 11122); break;
      case 10170: CdSet(*po, koLevel, 11123); break;
      case 10171: CdSet(*po, koLevel, 11124); break;
      case 10172: CdSet(*po, koLevel, 11125); break;
      default: break;
    }
  } else if (kiLeaf == 1116 && po->IsFeatureSupported(CdIn(koContext, 1116), true)) {
    const SettingIdentifier koPasses = CdIn(koContext, 1115);
    if (!kfSpecified) {
      CdSet(*po, koPasses, kiCdUnspecified);
      return;
    }
    int i = 0;
    if (!po->GetIntegerFeature(oId).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED) || i < 1) return;
    CdSet(*po, koPasses, i == 1 ? 11206 : i == 2 ? 11207 : kiCdUnspecified);
  }
}

void UIClearDryInkSubHandler::updateOutputGlossFromUIFeatures(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  unregisterGlossObservers();
  // The registrations come back on every way out, a throwing write included.
  struct Restore {
    UIClearDryInkSubHandler& m_ro;
    FeatureServices& m_roServices;
    ~Restore() { m_ro.RegisterForCurrentSettingsChanges(m_roServices); }
  } oRestore{*this, *m_pFeatureServices};
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const SettingIdentifier koContext = oId.GetContextCopy();
  const int kiScope = CdValue(*po, CdIn(koContext, 1089));
  const int kiLevel = CdValue(*po, CdIn(koContext, 1088));
  const int kiGloss = CdValue(*po, CdIn(koContext, 1087));
  const SettingIdentifier koList = CdIn(koContext, 818);
  const SettingIdentifier koScope = CdIn(koList, 819), koLevel = CdIn(koList, 820), koOutput = CdIn(koContext, 967);
  if (po->IsFeatureSupported(CdIn(koContext, 1135), true) && kiLeaf == 1144) {
    const auto fnClearChosen = [&](const SettingIdentifier& kro) {
      return po->IsFeatureSupported(kro, true) && CdValue(*po, kro) == 11105;
    };
    if (fnClearChosen(SettingIdentifier(CdE(DM::FEAT_KVND_UI_COLORANT_NAME))) || fnClearChosen(SettingIdentifier(CdE(DM::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL), CdE(DM::FEAT_KVND_UI_COLORANT_NAME)))) {
      const int ki = CdValue(*po, CdIn(koContext, 1144));
      CdSet(*po, CdIn(koContext, 1135), ki == 11224 ? 11244 : ki == 11225 ? 11245 : kiCdUnspecified);
    }
  }
  int iDeviceLevel = kiCdUnspecified;
  switch (kiLevel) {
    case 11123: iDeviceLevel = 10170; break;
    case 11122: iDeviceLevel = 10169; break;
    case 11124: iDeviceLevel = 10171; break;
    case 11125: iDeviceLevel = 10172; break;
    case 11121: iDeviceLevel = 10168; break;
    case 11120: iDeviceLevel = 10167; break;
    default: break;
  }
  if ((kiLeaf == 1088 || kiLeaf == 1089) && kiScope != 11109 && kiScope != 11110) {
    po->GetBooleanFeature(CdIn(koContext, 2427)).SetValue(true);
    if (po->IsFeatureSupported(koOutput, true)) CdSet(*po, koOutput, 10179);
    ListOfValuesRef oList = po->GetListOfValues(koList);
    oList.DeleteAllItems();
    int aiPair[2] = {0, 0};
    switch (kiScope) {
      case 11132: aiPair[0] = 10174; aiPair[1] = 10175; break;
      case 11130: aiPair[0] = 10175; aiPair[1] = 10176; break;
      case 11131: aiPair[0] = 10176; aiPair[1] = 10174; break;
      default: break;
    }
    if (aiPair[0] != 0) {
      for (int iScope : aiPair) {
        ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
        oItem.GetOptionFeature(FeatureId(CdE(DM::FEAT_OUTPUT_GLOSS_SCOPE))).SetValue(CdV(iScope), true, false);
        oItem.GetOptionFeature(FeatureId(CdE(DM::FEAT_OUTPUT_GLOSS_LEVEL))).SetValue(CdV(iDeviceLevel), true, false);
      }
    } else {
      switch (kiScope) {
        case 11129: CdSet(*po, koScope, 10176); break;
        case 11127: CdSet(*po, koScope, 10174); break;
        case 11128: CdSet(*po, koScope, 10175); break;
        case 11126: CdSet(*po, koScope, 10173); break;
        case 11246: CdSet(*po, koScope, 11247); break;
        case kiCdUnspecified: CdSet(*po, koScope, kiCdUnspecified); break;
        default: break;
      }
    }
    if (CdSpecified(*po, CdIn(koContext, 1088))) CdSet(*po, koLevel, iDeviceLevel);
  } else if ((kiLeaf == 1088 || kiLeaf == 1089)) {
    po->GetBooleanFeature(CdIn(koContext, 2427)).SetValue(true);
  }
  if (kiLeaf == 1087 && CdSpecified(*po, oId) && (kiGloss == 11118 || kiGloss == 11117)) {
    po->GetBooleanFeature(CdIn(koContext, 2427)).SetValue(true);
    for (const SettingIdentifier& kro : {koScope, koLevel})
      if (const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(kro)) kapo->SetIsSpecified(false, false);
    po->GetListOfValues(koList).DeleteAllItems();
    CdSet(*po, koOutput, kiGloss == 11118 ? 10178 : 10177);
  }
  const SettingIdentifier koLayers = CdIn(koContext, 1116), koPasses = CdIn(koContext, 1115);
  if (po->IsFeatureSupported(koLayers, true)) {
    if (kiLeaf == 1115 && CdSpecified(*po, koPasses)) {
      const int ki = CdValue(*po, koPasses);
      if (ki == 11206) po->GetIntegerFeature(koLayers).SetValue(1);
      else if (ki == 11207) po->GetIntegerFeature(koLayers).SetValue(2);
    }
    if (!CdSpecified(*po, koPasses))
      if (const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(koLayers)) kapo->SetIsSpecified(false, false);
  }
}
