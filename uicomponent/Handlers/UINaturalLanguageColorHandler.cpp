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
  if (fAndWhite) v.push_back(ValueId(DM::VAL_KVND_WHITE_10516));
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
                                                                      NlcList({DM::FEAT_KVND_PRIV_NL_MOVE_UP, DM::FEAT_KVND_PRIV_NL_MOVE_DOWN, DM::FEAT_KVND_PRIV_NL_DELETE, DM::FEAT_KVND_PRIV_NL_NEW}), true);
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
      NlcList({DM::FEAT_KVND_PRIV_NL_MODIFIER, DM::FEAT_KVND_PRIV_NL_COLORS, DM::FEAT_KVND_PRIV_NL_MAGNITUDE,
               DM::FEAT_KVND_PRIV_NL_ADJUSTMENT, DM::FEAT_KVND_PRIV_NL_MOVE_UP_ENABLED,
               DM::FEAT_KVND_PRIV_NL_MOVE_DOWN_ENABLED, DM::FEAT_KVND_PRIV_NL_DELETE_ENABLED,
               DM::FEAT_KVND_PRIV_NL_SELECTION_COUNT, DM::FEAT_KVND_PRIV_NL_CBWSENTENCE_COUNT,
               DM::FEAT_KVND_PRIV_NL_COLOR_MODE}),
      true);
  NlcOptions(roCaps, DM::FEAT_KVND_PRIV_NL_MODIFIER, {DM::VAL_KVND_LIGHT_10488, DM::VAL_KVND_DARK_10490, DM::VAL_KVND_MEDIUM, DM::VAL_KVND_VERY_DARK});
  NlcOptions(roCaps, DM::FEAT_KVND_PRIV_NL_COLORS,
             {DM::VAL_KVND_COLORS, DM::VAL_KVND_RED_10512, DM::VAL_KVND_BLUE_10508, DM::VAL_KVND_GREEN_10515,
              DM::VAL_KVND_GRAY_10517, DM::VAL_KVND_SKIN, DM::VAL_KVND_YELLOW_GREEN, DM::VAL_KVND_SKY_BLUE,
              DM::VAL_KVND_PURPLE_10509, DM::VAL_KVND_ORANGE_10513, DM::VAL_KVND_CYAN_10507,
              DM::VAL_KVND_MAGENTA_10511, DM::VAL_KVND_YELLOW_10514, DM::VAL_KVND_BROWN_10518,
              DM::VAL_KVND_PINK_10510, DM::VAL_KVND_BLACK_10519},
             static_cast<int>(m_pProductData->GetControllerFamily(true)) == DM::VAL_KVND_TARVOS);
  NlcOptions(roCaps, DM::FEAT_KVND_PRIV_NL_MAGNITUDE, {DM::VAL_KVND_A_LOT_MORE, DM::VAL_KVND_MORE, DM::VAL_KVND_SLIGHTLY_MORE, DM::VAL_KVND_SLIGHTLY_LESS, DM::VAL_KVND_LESS, DM::VAL_KVND_A_LOT_LESS, DM::VAL_KVND_COMPLETELY});
  NlcOptions(roCaps, DM::FEAT_KVND_PRIV_NL_ADJUSTMENT, {DM::VAL_KVND_DARK_10532, DM::VAL_KVND_LIGHT_10533, DM::VAL_KVND_CONTRASTY, DM::VAL_KVND_COLORFUL, DM::VAL_KVND_BRIGHT, DM::VAL_KVND_VIVID_10540, DM::VAL_KVND_WARM, DM::VAL_KVND_WHITE_10542, DM::VAL_KVND_BLACK_10543, DM::VAL_KVND_RED_10544, DM::VAL_KVND_GREEN_10545, DM::VAL_KVND_BLUE_10546, DM::VAL_KVND_YELLOW_10547,
                            DM::VAL_KVND_SUNNY, DM::VAL_KVND_FLAT, DM::VAL_KVND_COOL, DM::VAL_KVND_ZIPPY, DM::VAL_KVND_HAZY, DM::VAL_KVND_GRAY_10558, DM::VAL_KVND_BROWN_10559, DM::VAL_KVND_PURPLE_10560, DM::VAL_KVND_PINK_10561, DM::VAL_KVND_ORANGE_10562, DM::VAL_KVND_CYAN_10563, DM::VAL_KVND_MAGENTA_10564});
  NlcOptions(roCaps, DM::FEAT_KVND_PRIV_NL_COLOR_MODE, {DM::VAL_KVND_COLOR_MODE_BASIC, DM::VAL_KVND_COLOR_MODE_ADVANCED});

  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  for (int i : {DM::FEAT_KVND_PRIV_NL_MOVE_UP_ENABLED, DM::FEAT_KVND_PRIV_NL_MOVE_DOWN_ENABLED,
                DM::FEAT_KVND_PRIV_NL_DELETE_ENABLED})
    oDefaults.GetBooleanFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(false);
  for (int i : {DM::FEAT_KVND_PRIV_NL_SELECTION_COUNT, DM::FEAT_KVND_PRIV_NL_CBWSENTENCE_COUNT})
    oDefaults.GetIntegerFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i))).SetValue(0);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_KVND_PRIV_NL_COLOR_MODE))
      .SetValue(ValueId(DM::VAL_KVND_COLOR_MODE_BASIC), true, false);

  IConstraintsIntegratorMkII& roRules = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  const ConstraintMkIIOptions koDisable(DM::DBE_DISABLE_CONTROLS);
  const ConstraintMkIIOptions koHide(DM::DBE_DISABLE_CONTROLS_AND_HIDE);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_DELETE_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_KVND_PRIV_NL_DELETE), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_MOVE_UP_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_KVND_PRIV_NL_MOVE_UP), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_MOVE_DOWN_ENABLED), DM::EQUAL_TO, false), NlcDisable(DM::FEAT_KVND_PRIV_NL_MOVE_DOWN), koDisable);
  for (int i :
       {DM::FEAT_KVND_PRIV_NL_COLORS, DM::FEAT_KVND_PRIV_NL_MAGNITUDE, DM::FEAT_KVND_PRIV_NL_ADJUSTMENT})
    NlcAdd(roRules, Condition(NlcFeature(i), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_KVND_PRIV_NL_NEW), koHide);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_KVND_PRIV_NL_MAGNITUDE), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_KVND_PRIV_NL_ADJUSTMENT), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_KVND_PRIV_NL_MODIFIER), koHide);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_MAGNITUDE), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), NlcDisable(DM::FEAT_KVND_PRIV_NL_ADJUSTMENT), koDisable);
  NlcAdd(roRules, Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_COLORS), DM::EQUAL_TO, DM::VAL_KVND_COLORS),
         Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_MODIFIER), DM::NOT_EQUAL_TO, DM::VAL_KVND_ALL_COLORS_EXCEPT), ConstraintMkIIOptions());
  for (int i : {DM::FEAT_KVND_PRIV_NL_NEW, DM::FEAT_KVND_PRIV_NL_COLORS, DM::FEAT_KVND_PRIV_NL_MAGNITUDE,
                DM::FEAT_KVND_PRIV_NL_ADJUSTMENT})
    NlcAdd(roRules,
           Condition(NlcFeature(DM::FEAT_KVND_PRIV_NL_CBWSENTENCE_COUNT), DM::GREATER_THAN_OR_EQUAL_TO, 100),
           NlcDisable(i), koDisable);
}
