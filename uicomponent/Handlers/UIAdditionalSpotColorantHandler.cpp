#include "UIAdditionalSpotColorantHandler.h"

#include <set>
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
#include "RangeFeatureRef.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Features and values of the colorant set and its interface choices.
enum : int {
  kiScSet = DM::FEAT_COLORANT_SET_COL, kiScSetName = DM::FEAT_COLORANT_SET_NAME, kiScList = DM::FEAT_COLORANT_COL, kiScName = DM::FEAT_COLORANT_NAME, kiScUse = DM::FEAT_COLORANT_USE, kiScRange = DM::FEAT_COLORANT_PRINT_PASS_RANGE,
  kiScUiName = DM::FEAT_KVND_UI_COLORANT_NAME, kiScUiGamut = DM::FEAT_KVND_UI_EXTENDED_GAMUT_COLOR, kiScMultipass = DM::FEAT_PRINT_MULTIPASS, kiScGloss = DM::FEAT_OUTPUT_GLOSS, kiScGlossCol = DM::FEAT_OUTPUT_GLOSS_COL,
  kiScWhiteCol = DM::FEAT_OUTPUT_WHITE_COL, kiScPageOverrides = DM::FEAT_PAGE_OVERRIDES, kiScPageTemp = DM::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL, kiScOkButton = DM::FEAT_KVND_PRIV_UI_OK_BUTTON,
  kiScClearCmykLo = DM::FEAT_KVND_UI_CLEAR_CMYK_LOWER_RANGE, kiScClearCmykHi = DM::FEAT_KVND_UI_CLEAR_CMYK_UPPER_RANGE, kiScClearLo = DM::FEAT_KVND_UI_CLEAR_LOWER_RANGE, kiScClearHi = DM::FEAT_KVND_UI_CLEAR_UPPER_RANGE,
  kiScWhiteCmykLo = DM::FEAT_KVND_UI_WHITE_CMYK_LOWER_RANGE, kiScWhiteCmykHi = DM::FEAT_KVND_UI_WHITE_CMYK_UPPER_RANGE, kiScWhiteLo = DM::FEAT_KVND_UI_WHITE_LOWER_RANGE, kiScWhiteHi = DM::FEAT_KVND_UI_WHITE_UPPER_RANGE,
  kiScNone = DM::VAL_KVND_UI_COLORANT_NAME_NONE, kiScGold = DM::VAL_KVND_UI_COLORANT_NAME_GOLD, kiScSilver = DM::VAL_KVND_UI_COLORANT_NAME_SILVER, kiScClear = DM::VAL_KVND_UI_COLORANT_NAME_CLEAR, kiScWhite = DM::VAL_KVND_UI_COLORANT_NAME_WHITE,
  kiScGreen = DM::VAL_KVND_UI_COLORANT_NAME_GREEN, kiScBlue = DM::VAL_KVND_UI_COLORANT_NAME_BLUE, kiScOrange = DM::VAL_KVND_UI_COLORANT_NAME_ORANGE,
  kiScUnspecified = DM::VAL_UNSPECIFIED
};

DM::tagFeatureEnum ScE(int i) { return static_cast<DM::tagFeatureEnum>(i); }
ValueId ScV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier ScIn(const SettingIdentifier& kroContext, int i) { return SettingIdentifier(kroContext, ScE(i)); }
SettingIdentifier ScItem(const SettingIdentifier& kroContext, unsigned int uiItem, int i) {
  return ScIn(SettingIdentifier(ScIn(kroContext, kiScSet), ScE(kiScList), uiItem), i);
}
int ScOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return kiScUnspecified;
  ValueId o;
  ro.GetOptionFeature(kro).GetValue(o, DM::E_ASSERT_IF_UNSUPPORTED);
  return static_cast<int>(o.GetValueEnum());
}
void ScSetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, int i) {
  if (!ro.IsFeatureSupported(kro, true) || ScOption(ro, kro) == i) return;
  ro.GetOptionFeature(kro).SetValue(ScV(i), true, false);
}
int ScInteger(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  int i = 0;
  if (ro.IsFeatureSupported(kro, true)) ro.GetIntegerFeature(kro).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
  return i;
}
void ScSetInteger(DataModelFeatureServices& ro, const SettingIdentifier& kro, int i) {
  if (ro.IsFeatureSupported(kro, true)) ro.GetIntegerFeature(kro).SetValue(i);
}
void ScUnspecify(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  if (kapo && kapo->IsSpecified()) kapo->SetIsSpecified(false, false);
}
void ScEmptyList(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return;
  ListOfValuesRef o = ro.GetListOfValues(kro);
  if (o.GetNumItems() > 0) o.DeleteAllItems();
}
bool ScRangesSupported(DataModelFeatureServices& ro, const SettingIdentifier& kroContext) {
  return ro.IsFeatureSupported(SettingIdentifier(ScIn(ScIn(kroContext, kiScSet), kiScList), ScE(kiScRange)), true);
}

constexpr int kaiScBounds[] = {kiScClearCmykLo, kiScClearCmykHi, kiScClearLo, kiScClearHi,
                               kiScWhiteCmykLo, kiScWhiteCmykHi, kiScWhiteLo, kiScWhiteHi};
bool ScIsBound(int i) {
  for (int k : kaiScBounds)
    if (k == i) return true;
  return false;
}
bool ScTriggersSetFromUi(int i) { return i == kiScUiName || i == kiScUiGamut || i == kiScMultipass || ScIsBound(i); }

constexpr UIObservedFeature kaScObserved[] = {
    {DM::FEAT_COLORANT_NAME, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_KVND_UI_COLORANT_NAME, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_OUTPUT_GLOSS_COL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_EXTENDED_GAMUT_COLOR, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_OUTPUT_WHITE_COL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_CLEAR_CMYK_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_CLEAR_CMYK_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_CLEAR_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_CLEAR_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_WHITE_CMYK_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_WHITE_CMYK_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_WHITE_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_KVND_UI_WHITE_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_PRINT_MULTIPASS, DM::OBSERVER_PRIORITY_FEATURE_SYNC}};

// What a choice writes into the colorant set.
struct ScSetRow {
  int iChoice;
  int iSetName;
  int iFifthName;  // 0: no fifth item
  int iFifthUse;
  int aiProcessPair[2];
  int aiFifthPair[2];
  int iBefore;  // list made specified before the items, or 0
};
constexpr ScSetRow kaScSetRows[] = {
    {kiScUnspecified, DM::VAL_NORMAL_11091, 0, 0, {0, 0}, {0, 0}, 0},
    {kiScGold, DM::VAL_EXTENDED_SPOT, DM::VAL_GOLD, DM::VAL_SPOT, {0, 0}, {0, 0}, 0},
    {kiScSilver, DM::VAL_EXTENDED_SPOT, DM::VAL_SILVER, DM::VAL_SPOT, {0, 0}, {0, 0}, 0},
    {kiScClear, DM::VAL_EXTENDED_GLOSS, DM::VAL_CLEAR_11099, DM::VAL_GLOSS, {kiScClearCmykLo, kiScClearCmykHi}, {kiScClearLo, kiScClearHi}, kiScGlossCol},
    {kiScWhite, DM::VAL_EXTENDED_SPOT, DM::VAL_WHITE_11223, DM::VAL_SPOT, {kiScWhiteCmykLo, kiScWhiteCmykHi}, {kiScWhiteLo, kiScWhiteHi}, kiScWhiteCol},
    {kiScGreen, DM::VAL_EXTENDED_GAMUT_GREEN, DM::VAL_GREEN_11152, DM::VAL_PROCESS, {0, 0}, {0, 0}, 0},
    {kiScBlue, DM::VAL_EXTENDED_GAMUT_BLUE, DM::VAL_BLUE_11151, DM::VAL_PROCESS, {0, 0}, {0, 0}, 0},
    {kiScOrange, DM::VAL_EXTENDED_GAMUT_ORANGE, DM::VAL_ORANGE_11150, DM::VAL_PROCESS, {0, 0}, {0, 0}, 0}};
constexpr int kaiScProcess[] = {DM::VAL_CYAN_11093, DM::VAL_MAGENTA_11094, DM::VAL_YELLOW_11095, DM::VAL_BLACK_11096};

}  // namespace

UIAdditionalSpotColorantHandler::UIAdditionalSpotColorantHandler(ProductData& roProductData)
    : UIObservedTableHandler(kaScObserved), m_pProductData(&roProductData) {}

UIAdditionalSpotColorantHandler::~UIAdditionalSpotColorantHandler() = default;

void UIAdditionalSpotColorantHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  registerForSupportChanges(ro, DM::FEAT_COLORANT_SET_COL);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_DEFAULT), AnyOf(kiScSet), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIAdditionalSpotColorantHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  std::set<SettingIdentifier> oChanged;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
    if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) oChanged.insert(kpo->GetSettingIdWithContext());
  const auto fnHas = [&](const SettingIdentifier& kro) { return oChanged.count(kro) != 0; };
  const SettingIdentifier koModelName(ScE(kiScSet), ScE(kiScList), 0u, ScE(kiScName));
  const SettingIdentifier koPage(ScE(kiScPageOverrides), 0u);
  const bool kfUiChanged = fnHas(SettingIdentifier(ScE(kiScUiGamut))) || fnHas(SettingIdentifier(ScE(kiScUiName)));
  const bool kfModelChanged = fnHas(koModelName);
  const bool kfPageUiChanged = fnHas(ScIn(koPage, kiScUiGamut)) || fnHas(ScIn(koPage, kiScUiName));
  const bool kfPageModelChanged = fnHas(ScItem(koPage, 0u, kiScName));
  const bool kfBothSides = (kfPageUiChanged && kfPageModelChanged) || (kfUiChanged && kfModelChanged);

  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == kiScSet && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        IntegrateColorantCapabilities(kroId);
      continue;
    }
    if (keInstance == DM::SETTINGS_DEFAULT && kroId.Contains(FeatureId(ScE(kiScName)))) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
      oDefaults.GetOptionFeatureFromContext(SettingIdentifier(ScE(kiScUiGamut))).SetValue(ScV(kiScNone), true, false);
      oDefaults.GetOptionFeatureFromContext(SettingIdentifier(ScE(kiScPageTemp), ScE(kiScUiGamut)))
          .SetValue(ScV(kiScUnspecified), true, false);
      continue;
    }
    // Current settings are acted on only once the feature services are stored.
    if (keInstance != DM::SETTINGS_CURRENT || m_pFeatureServices == nullptr) continue;
    if (kiLeaf == kiScName) UpdateUiFromColorantSet(kroId);
    if (ScTriggersSetFromUi(kiLeaf) && !kfBothSides) UpdateColorantSetFromUi(kroId);
  }
}

void UIAdditionalSpotColorantHandler::IntegrateColorantCapabilities(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  if (roCaps.IsSupported(ScIn(koContext, kiScGloss), true, true)) m_fOutputGlossSupported = true;
  if (roCaps.IsSupported(ScIn(koContext, kiScWhiteCol), true, true)) m_fOutputWhiteSupported = true;
  FeatureIdList oMembers;
  oMembers.AddFeature(FeatureId(ScE(kiScUiName)));
  oMembers.AddFeature(FeatureId(ScE(kiScUiGamut)));
  roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  FeatureIdList oRequired;
  oRequired.AddFeature(FeatureId(ScE(kiScUiGamut)));
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_KVND_JOB), oRequired, true);
  roCaps.AddOptionsCapability(ScIn(koContext, kiScUiGamut), ValuesOf({kiScNone, kiScGreen, kiScBlue, kiScOrange}), true);
  std::vector<ValueId> vNames = ValuesOf({kiScNone, kiScGold, kiScSilver, kiScClear});
  std::vector<ValueId> vDevice;
  roCaps.GetSupportedValues(SettingIdentifier(ScE(kiScSet), ScE(kiScList), ScE(kiScName)), vDevice);
  for (const ValueId& kro : vDevice)
    if (static_cast<int>(kro.GetValueEnum()) == DataModelIds::VAL_WHITE_11223) {
      vNames.push_back(ScV(kiScWhite));
      break;
    }
  roCaps.AddOptionsCapability(ScIn(koContext, kiScUiName), vNames, true);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetOptionFeatureFromContext(SettingIdentifier(ScE(kiScUiName))).SetValue(ScV(kiScNone), true, false);
  oDefaults.GetOptionFeatureFromContext(SettingIdentifier(ScE(kiScUiGamut))).SetValue(ScV(kiScNone), true, false);
  oDefaults.GetOptionFeatureFromContext(SettingIdentifier(ScE(kiScPageTemp), ScE(kiScUiGamut))).SetValue(ScV(kiScUnspecified), true, false);
}

void UIAdditionalSpotColorantHandler::UpdateUiFromColorantSet(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  // Only a colorant name inside a colorant-set item has a context to show.
  const SettingIdentifier koItem = oId.GetContextCopy();
  if (static_cast<int>(koItem.GetLeafFeatureEnum()) != kiScList) return;
  const SettingIdentifier koSetId = koItem.GetContextCopy();
  if (static_cast<int>(koSetId.GetLeafFeatureEnum()) != kiScSet) return;
  const SettingIdentifier koContext = koSetId.GetContextCopy();
  const SettingIdentifier koUiName = ScIn(koContext, kiScUiName), koUiGamut = ScIn(koContext, kiScUiGamut);
  if (!po->IsFeatureSupported(koUiName, true) && !po->IsFeatureSupported(koUiGamut, true)) return;
  const SettingIdentifier koList = ScIn(ScIn(koContext, kiScSet), kiScList);
  const unsigned int kuiItems = po->IsFeatureSupported(koList, true) ? po->GetListOfValues(koList).GetNumItems() : 0u;
  const int kiSetName = ScOption(*po, ScIn(ScIn(koContext, kiScSet), kiScSetName));
  if (kuiItems == 4 || kiSetName == DM::VAL_NORMAL_11091) {
    ScSetOption(*po, koUiName, kiScNone);
    ScSetOption(*po, koUiGamut, kiScNone);
    return;
  }
  // Fewer than five colorants under another set name: both choices stay.
  if (kuiItems < 5) return;
  const int kiFifth = ScOption(*po, ScItem(koContext, 4u, kiScName));
  const bool kfRanges = ScRangesSupported(*po, koContext);
  const SettingIdentifier koFifthRange = ScItem(koContext, 4u, kiScRange);
  const bool kfFifthRange = kfRanges && IsSpecified(*po, koFifthRange);
  const auto fnCopyRange = [&](const SettingIdentifier& kroRange, int iLo, int iHi) {
    int iLower = 0, iUpper = 0;
    po->GetRangeFeature(kroRange).GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED);
    ScSetInteger(*po, ScIn(koContext, iLo), iLower);
    ScSetInteger(*po, ScIn(koContext, iHi), iUpper);
  };
  switch (kiFifth) {
    case DM::VAL_GOLD: ScSetOption(*po, koUiName, kiScGold); break;
    case DM::VAL_SILVER: ScSetOption(*po, koUiName, kiScSilver); break;
    case DM::VAL_CLEAR_11099:
      ScSetOption(*po, koUiName, kiScClear);
      if (kfFifthRange) fnCopyRange(koFifthRange, kiScClearLo, kiScClearHi);
      break;
    case DM::VAL_WHITE_11223:
      ScSetOption(*po, koUiName, kiScWhite);
      if (kfFifthRange) fnCopyRange(koFifthRange, kiScWhiteLo, kiScWhiteHi);
      break;
    case DM::VAL_GREEN_11152: ScSetOption(*po, koUiGamut, kiScGreen); break;
    case DM::VAL_BLUE_11151: ScSetOption(*po, koUiGamut, kiScBlue); break;
    case DM::VAL_ORANGE_11150: ScSetOption(*po, koUiGamut, kiScOrange); break;
    default: break;
  }
  if (!kfFifthRange || ScOption(*po, ScItem(koContext, 0u, kiScName)) != DM::VAL_CYAN_11093) return;
  if (kiFifth == DM::VAL_WHITE_11223) fnCopyRange(ScItem(koContext, 0u, kiScRange), kiScWhiteCmykLo, kiScWhiteCmykHi);
  else if (kiFifth == DM::VAL_CLEAR_11099) fnCopyRange(ScItem(koContext, 0u, kiScRange), kiScClearCmykLo, kiScClearCmykHi);
}

void UIAdditionalSpotColorantHandler::UpdateColorantSetFromUi(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const ObserversOff koOff(*this);
  const SettingIdentifier koContext = oId.GetContextCopy();
  const SettingIdentifier koUiName = ScIn(koContext, kiScUiName), koUiGamut = ScIn(koContext, kiScUiGamut);
  const bool kfNameSpecified = IsSpecified(*po, koUiName), kfGamutSpecified = IsSpecified(*po, koUiGamut);
  const int kiName = kfNameSpecified ? ScOption(*po, koUiName) : kiScUnspecified;
  const int kiGamut = kfGamutSpecified ? ScOption(*po, koUiGamut) : kiScUnspecified;
  int iSelection = kiScUnspecified;
  if (kfNameSpecified && kiName != kiScNone) iSelection = kiName;
  else if (kfGamutSpecified && kiGamut != kiScNone) iSelection = kiGamut;
  const bool kfNoneChosen = kfNameSpecified ? kiName == kiScNone : (kfGamutSpecified && kiGamut == kiScNone);
  if (!ScTriggersSetFromUi(static_cast<int>(oId.GetLeafFeatureEnum()))) return;
  const SettingIdentifier koSet = ScIn(koContext, kiScSet);
  const SettingIdentifier koList = ScIn(koSet, kiScList), koSetName = ScIn(koSet, kiScSetName);
  const SettingIdentifier koGlossCol = ScIn(koContext, kiScGlossCol), koWhiteCol = ScIn(koContext, kiScWhiteCol);
  if (!kfNameSpecified && !kfGamutSpecified) {
    ScUnspecify(*po, koSetName);
    ScEmptyList(*po, koList);
    if (m_fOutputGlossSupported) {
      ScUnspecify(*po, ScIn(koContext, kiScGloss));
      ScEmptyList(*po, koGlossCol);
    }
    if (m_fOutputWhiteSupported) ScEmptyList(*po, koWhiteCol);
    return;
  }
  const bool kfRanges = ScRangesSupported(*po, koContext);
  if (kfRanges) {
    const bool kfValid = ArePrintPassRangesValid(oId);
    const SettingIdentifier koOk = ScIn(koContext, kiScOkButton);
    if (po->IsFeatureSupported(koOk, true)) po->GetBooleanFeature(koOk).SetValue(kfValid);
  }
  const ScSetRow* kpoRow = nullptr;
  for (const ScSetRow& kr : kaScSetRows)
    if (kr.iChoice == iSelection && (iSelection != kiScUnspecified || kfNoneChosen)) kpoRow = &kr;
  if (kpoRow != nullptr) {
    ScSetOption(*po, koSetName, kpoRow->iSetName);
    if (kpoRow->iBefore != 0 && po->IsFeatureSupported(ScIn(koContext, kpoRow->iBefore), true)) {
      const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(ScIn(koContext, kpoRow->iBefore));
      if (kapo) kapo->SetIsSpecified(true, false);
    }
    ListOfValuesRef oList = po->GetListOfValues(koList);
    const auto fnItem = [&](unsigned int uiItem, int iName, int iUse, const int (&kaiPair)[2]) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures(uiItem);
      oItem.GetOptionFeature(FeatureId(ScE(kiScName))).SetValue(ScV(iName), true, false);
      oItem.GetOptionFeature(FeatureId(ScE(kiScUse))).SetValue(ScV(iUse), true, false);
      if (!kfRanges) return;
      RangeFeatureRef oRange = oItem.GetRangeFeature(FeatureId(ScE(kiScRange)));
      oRange.SetIsSpecified(false, false);
      if (kaiPair[0] == 0) return;
      const SettingIdentifier koLo = ScIn(koContext, kaiPair[0]), koHi = ScIn(koContext, kaiPair[1]);
      if (!IsSpecified(*po, koLo) && !IsSpecified(*po, koHi)) return;
      oRange.SetIsSpecified(true, false);
      oRange.SetValue(ScInteger(*po, koLo), ScInteger(*po, koHi));
    };
    for (unsigned int ui = 0; ui < 4; ++ui) fnItem(ui, kaiScProcess[ui], 11102, kpoRow->aiProcessPair);
    if (kpoRow->iFifthName != 0) fnItem(4u, kpoRow->iFifthName, kpoRow->iFifthUse, kpoRow->aiFifthPair);
    if (kpoRow->iChoice == kiScGold || kpoRow->iChoice == kiScSilver)
      ScSetOption(*po, SettingIdentifier(ScE(kiScMultipass)), kiScUnspecified);
  }
  if (m_fOutputGlossSupported && iSelection != kiScClear) {
    ScUnspecify(*po, ScIn(koContext, kiScGloss));
    ScEmptyList(*po, koGlossCol);
    ScUnspecify(*po, koGlossCol);
  }
  if (m_fOutputWhiteSupported && iSelection != kiScWhite) {
    ScEmptyList(*po, koWhiteCol);
    ScUnspecify(*po, koWhiteCol);
  }
}

bool UIAdditionalSpotColorantHandler::ArePrintPassRangesValid(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return true;
  const SettingIdentifier koContext = oId.GetContextCopy();
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const int kiName = ScOption(*po, ScIn(koContext, kiScUiName));
  const auto fnGet = [&](int i) { return ScInteger(*po, ScIn(koContext, i)); };
  // Without the first pass on either side, the edited lower bound pulls the other to 1.
  const auto fnFirstPass = [&](int iProcessLo, int iLayerLo, int& riProcess, int& riLayer) {
    if (riProcess == 1 || riLayer == 1) return;
    if (kiLeaf == iProcessLo) {
      ScSetInteger(*po, ScIn(koContext, iLayerLo), 1);
      riLayer = 1;
    } else if (kiLeaf == iLayerLo) {
      ScSetInteger(*po, ScIn(koContext, iProcessLo), 1);
      riProcess = 1;
    }
  };
  const bool kfWhite = kiLeaf == kiScWhiteCmykLo || kiLeaf == kiScWhiteCmykHi || kiLeaf == kiScWhiteLo || kiLeaf == kiScWhiteHi ||
                       (kiLeaf == kiScMultipass && kiName == kiScWhite);
  if (kfWhite) {
    int h = fnGet(kiScWhiteCmykLo), l = fnGet(kiScWhiteLo);
    const int o = fnGet(kiScWhiteCmykHi), m = fnGet(kiScWhiteHi);
    fnFirstPass(kiScWhiteCmykLo, kiScWhiteLo, h, l);
    return h == o && l <= m && m - l <= 1 && !(l < h && h < m) && (o >= l || l == o + 1) && (m >= h || h == m + 1);
  }
  const bool kfClear = kiLeaf == kiScClearCmykLo || kiLeaf == kiScClearCmykHi || kiLeaf == kiScClearLo || kiLeaf == kiScClearHi ||
                       (kiLeaf == kiScMultipass && kiName == kiScClear);
  if (kfClear) {
    int a = fnGet(kiScClearCmykLo), p = fnGet(kiScClearLo);
    const int b = fnGet(kiScClearCmykHi), q = fnGet(kiScClearHi);
    fnFirstPass(kiScClearCmykLo, kiScClearLo, a, p);
    return a == b && p == q && (b >= p || p == b + 1) && (q >= a || a == q + 1);
  }
  return true;
}
