#include "UINaturalLanguageColorHandler.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DisableCondition.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureInfo.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

ConstrainableFeature NlcFeature(int i) { return ConstrainableFeature(static_cast<DM::tagFeatureEnum>(i)); }
Condition NlcDisable(int i) { return Condition(DisableCondition(NlcFeature(i), DM::IN_SET, ValSet())); }

FeatureIdList NlcList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}

void NlcOptions(ICapabilitiesIntegrator& ro, DM::tagFeatureEnum eFeature, std::initializer_list<int> il, bool fAndWhite = false) {
  std::vector<ValueId> v;
  for (int i : il) v.push_back(ValueId(static_cast<DM::tagValueEnum>(i)));
  if (fAndWhite) v.push_back(ValueId(DM::VAL_PRIV_NL_COLORS_WHITE));
  ro.AddOptionsCapability(SettingIdentifier(eFeature), v, true);
}

void NlcAdd(IConstraintsIntegratorMkII& ro, const Condition& kroIf, const Condition& kroThen,
            const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroIf, kroThen, kroOptions)));
}

}  // namespace

UINaturalLanguageColorHandler::UINaturalLanguageColorHandler(ProductData& roProductData)
    : m_pProductData(&roProductData) {}

UINaturalLanguageColorHandler::~UINaturalLanguageColorHandler() = default;

void UINaturalLanguageColorHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL),
                      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                      DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UINaturalLanguageColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                                                      NlcList({DM::FEAT_PRIV_NL_MOVE_UP, DM::FEAT_PRIV_NL_MOVE_DOWN, DM::FEAT_PRIV_NL_DELETE, DM::FEAT_PRIV_NL_NEW}), true);
}

void UINaturalLanguageColorHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UINaturalLanguageColorHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CAPABILITIES) continue;
    if (m_bColorByWordsSetUp) return;
    setUpColorByWords();
    m_bColorByWordsSetUp = true;
    return;
  }
}

bool UINaturalLanguageColorHandler::isColorByWordsLanguage(const CXString& kcsLanguage) {
  for (const char16_t* psz : {u"en-us", u"de", u"fr", u"it", u"es", u"ru", u"pt-br"}) {
    if (kcsLanguage.CompareNoCase(psz) == 0) return true;
  }
  return false;
}

void UINaturalLanguageColorHandler::setUpColorByWords() {
  if (m_bColorByWordsSetUp || m_pSourceDataIntegratorInterfaces == nullptr) return;
  if (!isColorByWordsLanguage(TextResourceLoader::GetCurrentLanguage())) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  roCaps.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      NlcList({DM::FEAT_PRIV_NL_MODIFIER, DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MAGNITUDE,
               DM::FEAT_PRIV_NL_ADJUSTMENT, DM::FEAT_PRIV_NL_MOVE_UP_ENABLED,
               DM::FEAT_PRIV_NL_MOVE_DOWN_ENABLED, DM::FEAT_PRIV_NL_DELETE_ENABLED,
               DM::FEAT_PRIV_NL_SELECTION_COUNT, DM::FEAT_PRIV_NL_CBWSENTENCE_COUNT,
               DM::FEAT_PRIV_NL_COLOR_MODE}),
      true);
  NlcOptions(roCaps, DM::FEAT_PRIV_NL_MODIFIER, {DM::VAL_PRIV_NL_MODIFIER_LIGHT, DM::VAL_PRIV_NL_MODIFIER_DARK, DM::VAL_PRIV_NL_MODIFIER_MEDIUM, DM::VAL_PRIV_NL_MODIFIER_VERY_DARK});
  NlcOptions(roCaps, DM::FEAT_PRIV_NL_COLORS,
             {DM::VAL_PRIV_NL_COLORS_COLORS, DM::VAL_PRIV_NL_COLORS_RED, DM::VAL_PRIV_NL_COLORS_BLUE, DM::VAL_PRIV_NL_COLORS_GREEN,
              DM::VAL_PRIV_NL_COLORS_GRAY, DM::VAL_PRIV_NL_COLORS_SKIN, DM::VAL_PRIV_NL_COLORS_YELLOW_GREEN, DM::VAL_PRIV_NL_COLORS_SKY_BLUE,
              DM::VAL_PRIV_NL_COLORS_PURPLE, DM::VAL_PRIV_NL_COLORS_ORANGE, DM::VAL_PRIV_NL_COLORS_CYAN,
              DM::VAL_PRIV_NL_COLORS_MAGENTA, DM::VAL_PRIV_NL_COLORS_YELLOW, DM::VAL_PRIV_NL_COLORS_BROWN,
              DM::VAL_PRIV_NL_COLORS_PINK, DM::VAL_PRIV_NL_COLORS_BLACK},
             static_cast<int>(m_pProductData->GetControllerFamily(true)) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
  NlcOptions(roCaps, DM::FEAT_PRIV_NL_MAGNITUDE, {DM::VAL_PRIV_NL_MAGNITUDE_A_LOT_MORE, DM::VAL_PRIV_NL_MAGNITUDE_MORE, DM::VAL_PRIV_NL_MAGNITUDE_SLIGHTLY_MORE, DM::VAL_PRIV_NL_MAGNITUDE_SLIGHTLY_LESS, DM::VAL_PRIV_NL_MAGNITUDE_LESS, DM::VAL_PRIV_NL_MAGNITUDE_A_LOT_LESS, DM::VAL_PRIV_NL_MAGNITUDE_COMPLETELY});
  NlcOptions(roCaps, DM::FEAT_PRIV_NL_ADJUSTMENT, {DM::VAL_PRIV_NL_ADJUSTMENT_DARK, DM::VAL_PRIV_NL_ADJUSTMENT_LIGHT, DM::VAL_PRIV_NL_ADJUSTMENT_CONTRASTY, DM::VAL_PRIV_NL_ADJUSTMENT_COLORFUL, DM::VAL_PRIV_NL_ADJUSTMENT_BRIGHT, DM::VAL_PRIV_NL_ADJUSTMENT_VIVID, DM::VAL_PRIV_NL_ADJUSTMENT_WARM, DM::VAL_PRIV_NL_ADJUSTMENT_WHITE, DM::VAL_PRIV_NL_ADJUSTMENT_BLACK, DM::VAL_PRIV_NL_ADJUSTMENT_RED, DM::VAL_PRIV_NL_ADJUSTMENT_GREEN, DM::VAL_PRIV_NL_ADJUSTMENT_BLUE, DM::VAL_PRIV_NL_ADJUSTMENT_YELLOW,
                            DM::VAL_PRIV_NL_ADJUSTMENT_SUNNY, DM::VAL_PRIV_NL_ADJUSTMENT_FLAT, DM::VAL_PRIV_NL_ADJUSTMENT_COOL, DM::VAL_PRIV_NL_ADJUSTMENT_ZIPPY, DM::VAL_PRIV_NL_ADJUSTMENT_HAZY, DM::VAL_PRIV_NL_ADJUSTMENT_GRAY, DM::VAL_PRIV_NL_ADJUSTMENT_BROWN, DM::VAL_PRIV_NL_ADJUSTMENT_PURPLE, DM::VAL_PRIV_NL_ADJUSTMENT_PINK, DM::VAL_PRIV_NL_ADJUSTMENT_ORANGE, DM::VAL_PRIV_NL_ADJUSTMENT_CYAN, DM::VAL_PRIV_NL_ADJUSTMENT_MAGENTA});
  NlcOptions(roCaps, DM::FEAT_PRIV_NL_COLOR_MODE, {DM::VAL_PRIV_NL_COLOR_MODE_BASIC, DM::VAL_PRIV_NL_COLOR_MODE_ADVANCED});

  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  for (int i : {DM::FEAT_PRIV_NL_MOVE_UP_ENABLED, DM::FEAT_PRIV_NL_MOVE_DOWN_ENABLED,
                DM::FEAT_PRIV_NL_DELETE_ENABLED})
    oDefaults.GetBooleanFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(false);
  for (int i : {DM::FEAT_PRIV_NL_SELECTION_COUNT, DM::FEAT_PRIV_NL_CBWSENTENCE_COUNT})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(0);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_NL_COLOR_MODE))
      .SetValue(ValueId(DM::VAL_PRIV_NL_COLOR_MODE_BASIC), true, false);

  IConstraintsIntegratorMkII& roRules = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  const ConstraintMkIIOptions koDisable(DM::DBE_DISABLE_CONTROLS);
  const ConstraintMkIIOptions koHide(DM::DBE_DISABLE_CONTROLS_AND_HIDE);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_DELETE_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_PRIV_NL_DELETE), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_MOVE_UP_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_PRIV_NL_MOVE_UP), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_MOVE_DOWN_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_PRIV_NL_MOVE_DOWN), koDisable);
  for (int i :
       {DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT})
    NlcAdd(roRules, Condition(NlcFeature(i), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_PRIV_NL_NEW), koHide);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_PRIV_NL_MAGNITUDE), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_PRIV_NL_ADJUSTMENT), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_PRIV_NL_MODIFIER), koHide);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_MAGNITUDE), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_PRIV_NL_ADJUSTMENT), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_PRIV_NL_COLORS_COLORS),
         Condition(NlcFeature(DM::FEAT_PRIV_NL_MODIFIER), DM::NOT_EQUAL_TO, DM::VAL_PRIV_NL_MODIFIER_ALL_COLORS_EXCEPT), ConstraintMkIIOptions());
  for (int i : {DM::FEAT_PRIV_NL_NEW, DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MAGNITUDE,
                DM::FEAT_PRIV_NL_ADJUSTMENT})
    NlcAdd(roRules,
           Condition(NlcFeature(DM::FEAT_PRIV_NL_CBWSENTENCE_COUNT), DM::GREATER_THAN_OR_EQUAL_TO, 100),
           NlcDisable(i), koDisable);
}
