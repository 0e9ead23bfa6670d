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

SettingIdentifier ScIn(const SettingIdentifier& kroContext, int i) {
  return SettingIdentifier(kroContext, static_cast<DM::tagFeatureEnum>(i));
}
SettingIdentifier ScItem(const SettingIdentifier& kroContext, unsigned int uiItem, int i) {
  return ScIn(SettingIdentifier(ScIn(kroContext, DM::FEAT_COLORANT_SET_COL), DM::FEAT_COLORANT_COL, uiItem),
              i);
}
int ScOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return DM::VAL_UNSPECIFIED;
  ValueId o;
  ro.GetOptionFeature(kro).GetValue(o, DM::E_ASSERT_IF_UNSUPPORTED);
  return static_cast<int>(o.GetValueEnum());
}
void ScSetOption(DataModelFeatureServices& ro, const SettingIdentifier& kro, int i) {
  if (!ro.IsFeatureSupported(kro, true) || ScOption(ro, kro) == i) return;
  ro.GetOptionFeature(kro).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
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
  return ro.IsFeatureSupported(
      SettingIdentifier(ScIn(ScIn(kroContext, DM::FEAT_COLORANT_SET_COL), DM::FEAT_COLORANT_COL),
                        DM::FEAT_COLORANT_PRINT_PASS_RANGE),
      true);
}

constexpr int kaiScBounds[] = {
    DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE,
    DM::FEAT_UI_CLEAR_LOWER_RANGE,      DM::FEAT_UI_CLEAR_UPPER_RANGE,
    DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE,
    DM::FEAT_UI_WHITE_LOWER_RANGE,      DM::FEAT_UI_WHITE_UPPER_RANGE};
bool ScIsBound(int i) {
  for (int k : kaiScBounds)
    if (k == i) return true;
  return false;
}
bool ScTriggersSetFromUi(int i) {
  return i == DM::FEAT_UI_COLORANT_NAME || i == DM::FEAT_UI_EXTENDED_GAMUT_COLOR ||
         i == DM::FEAT_PRINT_MULTIPASS || ScIsBound(i);
}

constexpr UIObservedFeature kaScObserved[] = {
    {DM::FEAT_COLORANT_NAME, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_UI_COLORANT_NAME, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_OUTPUT_GLOSS_COL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_EXTENDED_GAMUT_COLOR, DM::OBSERVER_PRIORITY_FEATURE_SYNC_HIGH},
    {DM::FEAT_OUTPUT_WHITE_COL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_CLEAR_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_CLEAR_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_WHITE_LOWER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_UI_WHITE_UPPER_RANGE, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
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
    {DM::VAL_UNSPECIFIED, DM::VAL_COLORANT_SET_NAME_NORMAL, 0, 0, {0, 0}, {0, 0}, 0},
    {DM::VAL_UI_COLORANT_NAME_GOLD,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT,
     DM::VAL_COLORANT_NAME_GOLD,
     DM::VAL_COLORANT_USE_SPOT,
     {0, 0},
     {0, 0},
     0},
    {DM::VAL_UI_COLORANT_NAME_SILVER,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT,
     DM::VAL_COLORANT_NAME_SILVER,
     DM::VAL_COLORANT_USE_SPOT,
     {0, 0},
     {0, 0},
     0},
    {DM::VAL_UI_COLORANT_NAME_CLEAR,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_GLOSS,
     DM::VAL_COLORANT_NAME_CLEAR,
     DM::VAL_COLORANT_USE_GLOSS,
     {DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE},
     {DM::FEAT_UI_CLEAR_LOWER_RANGE, DM::FEAT_UI_CLEAR_UPPER_RANGE},
     DM::FEAT_OUTPUT_GLOSS_COL},
    {DM::VAL_UI_COLORANT_NAME_WHITE,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT,
     DM::VAL_COLORANT_NAME_WHITE,
     DM::VAL_COLORANT_USE_SPOT,
     {DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE},
     {DM::FEAT_UI_WHITE_LOWER_RANGE, DM::FEAT_UI_WHITE_UPPER_RANGE},
     DM::FEAT_OUTPUT_WHITE_COL},
    {DM::VAL_UI_COLORANT_NAME_GREEN,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_GREEN,
     DM::VAL_COLORANT_NAME_GREEN,
     DM::VAL_COLORANT_USE_PROCESS,
     {0, 0},
     {0, 0},
     0},
    {DM::VAL_UI_COLORANT_NAME_BLUE,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_BLUE,
     DM::VAL_COLORANT_NAME_BLUE,
     DM::VAL_COLORANT_USE_PROCESS,
     {0, 0},
     {0, 0},
     0},
    {DM::VAL_UI_COLORANT_NAME_ORANGE,
     DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_ORANGE,
     DM::VAL_COLORANT_NAME_ORANGE,
     DM::VAL_COLORANT_USE_PROCESS,
     {0, 0},
     {0, 0},
     0}};
constexpr int kaiScProcess[] = {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK};

}  // namespace

UIAdditionalSpotColorantHandler::UIAdditionalSpotColorantHandler(ProductData& roProductData)
    : UIObservedTableHandler(kaScObserved), m_pProductData(&roProductData) {}

UIAdditionalSpotColorantHandler::~UIAdditionalSpotColorantHandler() = default;

void UIAdditionalSpotColorantHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  registerForSupportChanges(ro, DM::FEAT_COLORANT_SET_COL);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_DEFAULT), AnyOf(DM::FEAT_COLORANT_SET_COL),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIAdditionalSpotColorantHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  std::set<SettingIdentifier> oChanged;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
    if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) oChanged.insert(kpo->GetSettingIdWithContext());
  const auto fnHas = [&](const SettingIdentifier& kro) { return oChanged.count(kro) != 0; };
  const SettingIdentifier koModelName(DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, 0u,
                                      DM::FEAT_COLORANT_NAME);
  const SettingIdentifier koPage(DM::FEAT_PAGE_EXCEPTION, 0u);
  const bool kfUiChanged = fnHas(SettingIdentifier(DM::FEAT_UI_EXTENDED_GAMUT_COLOR)) ||
                           fnHas(SettingIdentifier(DM::FEAT_UI_COLORANT_NAME));
  const bool kfModelChanged = fnHas(koModelName);
  const bool kfPageUiChanged = fnHas(ScIn(koPage, DM::FEAT_UI_EXTENDED_GAMUT_COLOR)) ||
                               fnHas(ScIn(koPage, DM::FEAT_UI_COLORANT_NAME));
  const bool kfPageModelChanged = fnHas(ScItem(koPage, 0u, DM::FEAT_COLORANT_NAME));
  const bool kfBothSides = (kfPageUiChanged && kfPageModelChanged) || (kfUiChanged && kfModelChanged);

  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroId = kpo->GetSettingIdWithContext();
    const int kiLeaf = static_cast<int>(kroId.GetLeafFeatureEnum());
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (kiLeaf == DM::FEAT_COLORANT_SET_COL && keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      if (m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(kroId, true, true))
        IntegrateColorantCapabilities(kroId);
      continue;
    }
    if (keInstance == DM::SETTINGS_DEFAULT && kroId.Contains(FeatureId(DM::FEAT_COLORANT_NAME))) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces == nullptr) return;
      ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
      oDefaults.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_UI_EXTENDED_GAMUT_COLOR))
          .SetValue(ValueId(DM::VAL_UI_COLORANT_NAME_NONE), true, false);
      oDefaults
          .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL,
                                                         DM::FEAT_UI_EXTENDED_GAMUT_COLOR))
          .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
      continue;
    }
    // Current settings are acted on only once the feature services are stored.
    if (keInstance != DM::SETTINGS_CURRENT || m_pFeatureServices == nullptr) continue;
    if (kiLeaf == DM::FEAT_COLORANT_NAME) UpdateUiFromColorantSet(kroId);
    if (ScTriggersSetFromUi(kiLeaf) && !kfBothSides) UpdateColorantSetFromUi(kroId);
  }
}

void UIAdditionalSpotColorantHandler::IntegrateColorantCapabilities(SettingIdentifier oId) {
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koContext = oId.GetContextCopy();
  if (roCaps.IsSupported(ScIn(koContext, DM::FEAT_OUTPUT_GLOSS), true, true)) m_fOutputGlossSupported = true;
  if (roCaps.IsSupported(ScIn(koContext, DM::FEAT_OUTPUT_WHITE_COL), true, true))
    m_fOutputWhiteSupported = true;
  FeatureIdList oMembers;
  oMembers.AddFeature(FeatureId(DM::FEAT_UI_COLORANT_NAME));
  oMembers.AddFeature(FeatureId(DM::FEAT_UI_EXTENDED_GAMUT_COLOR));
  roCaps.AddListOfFeaturesSupportedCapability(koContext, oMembers, true);
  FeatureIdList oRequired;
  oRequired.AddFeature(FeatureId(DM::FEAT_UI_EXTENDED_GAMUT_COLOR));
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_JOB), oRequired, true);
  roCaps.AddOptionsCapability(
      ScIn(koContext, DM::FEAT_UI_EXTENDED_GAMUT_COLOR),
      ValuesOf({DM::VAL_UI_COLORANT_NAME_NONE, DM::VAL_UI_COLORANT_NAME_GREEN,
                DM::VAL_UI_COLORANT_NAME_BLUE, DM::VAL_UI_COLORANT_NAME_ORANGE}),
      true);
  std::vector<ValueId> vNames =
      ValuesOf({DM::VAL_UI_COLORANT_NAME_NONE, DM::VAL_UI_COLORANT_NAME_GOLD,
                DM::VAL_UI_COLORANT_NAME_SILVER, DM::VAL_UI_COLORANT_NAME_CLEAR});
  std::vector<ValueId> vDevice;
  roCaps.GetSupportedValues(
      SettingIdentifier(DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, DM::FEAT_COLORANT_NAME), vDevice);
  for (const ValueId& kro : vDevice)
    if (static_cast<int>(kro.GetValueEnum()) == DataModelIds::VAL_COLORANT_NAME_WHITE) {
      vNames.push_back(ValueId(DM::VAL_UI_COLORANT_NAME_WHITE));
      break;
    }
  roCaps.AddOptionsCapability(ScIn(koContext, DM::FEAT_UI_COLORANT_NAME), vNames, true);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_UI_COLORANT_NAME))
      .SetValue(ValueId(DM::VAL_UI_COLORANT_NAME_NONE), true, false);
  oDefaults.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_UI_EXTENDED_GAMUT_COLOR))
      .SetValue(ValueId(DM::VAL_UI_COLORANT_NAME_NONE), true, false);
  oDefaults
      .GetOptionFeatureFromContext(
          SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_UI_EXTENDED_GAMUT_COLOR))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

void UIAdditionalSpotColorantHandler::UpdateUiFromColorantSet(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  // Only a colorant name inside a colorant-set item has a context to show.
  const SettingIdentifier koItem = oId.GetContextCopy();
  if (static_cast<int>(koItem.GetLeafFeatureEnum()) != DM::FEAT_COLORANT_COL) return;
  const SettingIdentifier koSetId = koItem.GetContextCopy();
  if (static_cast<int>(koSetId.GetLeafFeatureEnum()) != DM::FEAT_COLORANT_SET_COL) return;
  const SettingIdentifier koContext = koSetId.GetContextCopy();
  const SettingIdentifier koUiName = ScIn(koContext, DM::FEAT_UI_COLORANT_NAME),
                          koUiGamut = ScIn(koContext, DM::FEAT_UI_EXTENDED_GAMUT_COLOR);
  if (!po->IsFeatureSupported(koUiName, true) && !po->IsFeatureSupported(koUiGamut, true)) return;
  const SettingIdentifier koList = ScIn(ScIn(koContext, DM::FEAT_COLORANT_SET_COL), DM::FEAT_COLORANT_COL);
  const unsigned int kuiItems = po->IsFeatureSupported(koList, true) ? po->GetListOfValues(koList).GetNumItems() : 0u;
  const int kiSetName =
      ScOption(*po, ScIn(ScIn(koContext, DM::FEAT_COLORANT_SET_COL), DM::FEAT_COLORANT_SET_NAME));
  if (kuiItems == 4 || kiSetName == DM::VAL_COLORANT_SET_NAME_NORMAL) {
    ScSetOption(*po, koUiName, DM::VAL_UI_COLORANT_NAME_NONE);
    ScSetOption(*po, koUiGamut, DM::VAL_UI_COLORANT_NAME_NONE);
    return;
  }
  // Fewer than five colorants under another set name: both choices stay.
  if (kuiItems < 5) return;
  const int kiFifth = ScOption(*po, ScItem(koContext, 4u, DM::FEAT_COLORANT_NAME));
  const bool kfRanges = ScRangesSupported(*po, koContext);
  const SettingIdentifier koFifthRange = ScItem(koContext, 4u, DM::FEAT_COLORANT_PRINT_PASS_RANGE);
  const bool kfFifthRange = kfRanges && IsSpecified(*po, koFifthRange);
  const auto fnCopyRange = [&](const SettingIdentifier& kroRange, int iLo, int iHi) {
    int iLower = 0, iUpper = 0;
    po->GetRangeFeature(kroRange).GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED);
    ScSetInteger(*po, ScIn(koContext, iLo), iLower);
    ScSetInteger(*po, ScIn(koContext, iHi), iUpper);
  };
  switch (kiFifth) {
    case DM::VAL_COLORANT_NAME_GOLD:
      ScSetOption(*po, koUiName, DM::VAL_UI_COLORANT_NAME_GOLD);
      break;
    case DM::VAL_COLORANT_NAME_SILVER:
      ScSetOption(*po, koUiName, DM::VAL_UI_COLORANT_NAME_SILVER);
      break;
    case DM::VAL_COLORANT_NAME_CLEAR:
      ScSetOption(*po, koUiName, DM::VAL_UI_COLORANT_NAME_CLEAR);
      if (kfFifthRange)
        fnCopyRange(koFifthRange, DM::FEAT_UI_CLEAR_LOWER_RANGE, DM::FEAT_UI_CLEAR_UPPER_RANGE);
      break;
    case DM::VAL_COLORANT_NAME_WHITE:
      ScSetOption(*po, koUiName, DM::VAL_UI_COLORANT_NAME_WHITE);
      if (kfFifthRange)
        fnCopyRange(koFifthRange, DM::FEAT_UI_WHITE_LOWER_RANGE, DM::FEAT_UI_WHITE_UPPER_RANGE);
      break;
    case DM::VAL_COLORANT_NAME_GREEN:
      ScSetOption(*po, koUiGamut, DM::VAL_UI_COLORANT_NAME_GREEN);
      break;
    case DM::VAL_COLORANT_NAME_BLUE:
      ScSetOption(*po, koUiGamut, DM::VAL_UI_COLORANT_NAME_BLUE);
      break;
    case DM::VAL_COLORANT_NAME_ORANGE:
      ScSetOption(*po, koUiGamut, DM::VAL_UI_COLORANT_NAME_ORANGE);
      break;
    default: break;
  }
  if (!kfFifthRange || ScOption(*po, ScItem(koContext, 0u, DM::FEAT_COLORANT_NAME)) != DM::VAL_COLORANT_NAME_CYAN)
    return;
  if (kiFifth == DM::VAL_COLORANT_NAME_WHITE)
    fnCopyRange(ScItem(koContext, 0u, DM::FEAT_COLORANT_PRINT_PASS_RANGE),
                DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE);
  else if (kiFifth == DM::VAL_COLORANT_NAME_CLEAR)
    fnCopyRange(ScItem(koContext, 0u, DM::FEAT_COLORANT_PRINT_PASS_RANGE),
                DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE);
}

void UIAdditionalSpotColorantHandler::UpdateColorantSetFromUi(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const ObserversOff koOff(*this);
  const SettingIdentifier koContext = oId.GetContextCopy();
  const SettingIdentifier koUiName = ScIn(koContext, DM::FEAT_UI_COLORANT_NAME),
                          koUiGamut = ScIn(koContext, DM::FEAT_UI_EXTENDED_GAMUT_COLOR);
  const bool kfNameSpecified = IsSpecified(*po, koUiName), kfGamutSpecified = IsSpecified(*po, koUiGamut);
  const int kiName = kfNameSpecified ? ScOption(*po, koUiName) : DM::VAL_UNSPECIFIED;
  const int kiGamut = kfGamutSpecified ? ScOption(*po, koUiGamut) : DM::VAL_UNSPECIFIED;
  int iSelection = DM::VAL_UNSPECIFIED;
  if (kfNameSpecified && kiName != DM::VAL_UI_COLORANT_NAME_NONE)
    iSelection = kiName;
  else if (kfGamutSpecified && kiGamut != DM::VAL_UI_COLORANT_NAME_NONE)
    iSelection = kiGamut;
  const bool kfNoneChosen = kfNameSpecified
                                ? kiName == DM::VAL_UI_COLORANT_NAME_NONE
                                : (kfGamutSpecified && kiGamut == DM::VAL_UI_COLORANT_NAME_NONE);
  if (!ScTriggersSetFromUi(static_cast<int>(oId.GetLeafFeatureEnum()))) return;
  const SettingIdentifier koSet = ScIn(koContext, DM::FEAT_COLORANT_SET_COL);
  const SettingIdentifier koList = ScIn(koSet, DM::FEAT_COLORANT_COL),
                          koSetName = ScIn(koSet, DM::FEAT_COLORANT_SET_NAME);
  const SettingIdentifier koGlossCol = ScIn(koContext, DM::FEAT_OUTPUT_GLOSS_COL),
                          koWhiteCol = ScIn(koContext, DM::FEAT_OUTPUT_WHITE_COL);
  if (!kfNameSpecified && !kfGamutSpecified) {
    ScUnspecify(*po, koSetName);
    ScEmptyList(*po, koList);
    if (m_fOutputGlossSupported) {
      ScUnspecify(*po, ScIn(koContext, DM::FEAT_OUTPUT_GLOSS));
      ScEmptyList(*po, koGlossCol);
    }
    if (m_fOutputWhiteSupported) ScEmptyList(*po, koWhiteCol);
    return;
  }
  const bool kfRanges = ScRangesSupported(*po, koContext);
  if (kfRanges) {
    const bool kfValid = ArePrintPassRangesValid(oId);
    const SettingIdentifier koOk = ScIn(koContext, DM::FEAT_PRIV_UI_OK_BUTTON);
    if (po->IsFeatureSupported(koOk, true)) po->GetBooleanFeature(koOk).SetValue(kfValid);
  }
  const ScSetRow* kpoRow = nullptr;
  for (const ScSetRow& kr : kaScSetRows)
    if (kr.iChoice == iSelection && (iSelection != DM::VAL_UNSPECIFIED || kfNoneChosen)) kpoRow = &kr;
  if (kpoRow != nullptr) {
    ScSetOption(*po, koSetName, kpoRow->iSetName);
    if (kpoRow->iBefore != 0 && po->IsFeatureSupported(ScIn(koContext, kpoRow->iBefore), true)) {
      const OdqUniquePtr<FeatureRef> kapo = po->GetFeature(ScIn(koContext, kpoRow->iBefore));
      if (kapo) kapo->SetIsSpecified(true, false);
    }
    ListOfValuesRef oList = po->GetListOfValues(koList);
    const auto fnItem = [&](unsigned int uiItem, int iName, int iUse, const int (&kaiPair)[2]) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures(uiItem);
      oItem.GetOptionFeature(FeatureId(DM::FEAT_COLORANT_NAME))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(iName)), true, false);
      oItem.GetOptionFeature(FeatureId(DM::FEAT_COLORANT_USE))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(iUse)), true, false);
      if (!kfRanges) return;
      RangeFeatureRef oRange = oItem.GetRangeFeature(FeatureId(DM::FEAT_COLORANT_PRINT_PASS_RANGE));
      oRange.SetIsSpecified(false, false);
      if (kaiPair[0] == 0) return;
      const SettingIdentifier koLo = ScIn(koContext, kaiPair[0]), koHi = ScIn(koContext, kaiPair[1]);
      if (!IsSpecified(*po, koLo) && !IsSpecified(*po, koHi)) return;
      oRange.SetIsSpecified(true, false);
      oRange.SetValue(ScInteger(*po, koLo), ScInteger(*po, koHi));
    };
    for (unsigned int ui = 0; ui < 4; ++ui) fnItem(ui, kaiScProcess[ui], 11102, kpoRow->aiProcessPair);
    if (kpoRow->iFifthName != 0) fnItem(4u, kpoRow->iFifthName, kpoRow->iFifthUse, kpoRow->aiFifthPair);
    if (kpoRow->iChoice == DM::VAL_UI_COLORANT_NAME_GOLD ||
        kpoRow->iChoice == DM::VAL_UI_COLORANT_NAME_SILVER)
      ScSetOption(*po, SettingIdentifier(DM::FEAT_PRINT_MULTIPASS), DM::VAL_UNSPECIFIED);
  }
  if (m_fOutputGlossSupported && iSelection != DM::VAL_UI_COLORANT_NAME_CLEAR) {
    ScUnspecify(*po, ScIn(koContext, DM::FEAT_OUTPUT_GLOSS));
    ScEmptyList(*po, koGlossCol);
    ScUnspecify(*po, koGlossCol);
  }
  if (m_fOutputWhiteSupported && iSelection != DM::VAL_UI_COLORANT_NAME_WHITE) {
    ScEmptyList(*po, koWhiteCol);
    ScUnspecify(*po, koWhiteCol);
  }
}

bool UIAdditionalSpotColorantHandler::ArePrintPassRangesValid(SettingIdentifier oId) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return true;
  const SettingIdentifier koContext = oId.GetContextCopy();
  const int kiLeaf = static_cast<int>(oId.GetLeafFeatureEnum());
  const int kiName = ScOption(*po, ScIn(koContext, DM::FEAT_UI_COLORANT_NAME));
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
  const bool kfWhite = kiLeaf == DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE ||
                       kiLeaf == DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE ||
                       kiLeaf == DM::FEAT_UI_WHITE_LOWER_RANGE ||
                       kiLeaf == DM::FEAT_UI_WHITE_UPPER_RANGE ||
                       (kiLeaf == DM::FEAT_PRINT_MULTIPASS && kiName == DM::VAL_UI_COLORANT_NAME_WHITE);
  if (kfWhite) {
    int h = fnGet(DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE), l = fnGet(DM::FEAT_UI_WHITE_LOWER_RANGE);
    const int o = fnGet(DM::FEAT_UI_WHITE_CMYK_UPPER_RANGE),
              m = fnGet(DM::FEAT_UI_WHITE_UPPER_RANGE);
    fnFirstPass(DM::FEAT_UI_WHITE_CMYK_LOWER_RANGE, DM::FEAT_UI_WHITE_LOWER_RANGE, h, l);
    return h == o && l <= m && m - l <= 1 && !(l < h && h < m) && (o >= l || l == o + 1) && (m >= h || h == m + 1);
  }
  const bool kfClear = kiLeaf == DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE ||
                       kiLeaf == DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE ||
                       kiLeaf == DM::FEAT_UI_CLEAR_LOWER_RANGE ||
                       kiLeaf == DM::FEAT_UI_CLEAR_UPPER_RANGE ||
                       (kiLeaf == DM::FEAT_PRINT_MULTIPASS && kiName == DM::VAL_UI_COLORANT_NAME_CLEAR);
  if (kfClear) {
    int a = fnGet(DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE), p = fnGet(DM::FEAT_UI_CLEAR_LOWER_RANGE);
    const int b = fnGet(DM::FEAT_UI_CLEAR_CMYK_UPPER_RANGE),
              q = fnGet(DM::FEAT_UI_CLEAR_UPPER_RANGE);
    fnFirstPass(DM::FEAT_UI_CLEAR_CMYK_LOWER_RANGE, DM::FEAT_UI_CLEAR_LOWER_RANGE, a, p);
    return a == b && p == q && (b >= p || p == b + 1) && (q >= a || a == q + 1);
  }
  return true;
}
