// The LAN-fax part of the user interface's data source: its features,
// values, rules and defaults, added once fax becomes a supported job type.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "BasicConstraintExecutionContext.h"
#include "BooleanFeatureRef.h"
#include "CalculatedCondition.h"
#include "ConfiguredProductCodes.h"
#include "ConstraintExecutionContextLifetime.h"
#include "ContextSet.h"
#include "Expression.h"
#include "CXString.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureInfo.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataSource.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// One rule: the trigger setting (up to three features, outermost first) and
// its test - I integer, V option value, T empty or unspecified text - then
// the target setting and what is done to it - D disabled, U held
// unspecified, N one value not allowed - and the options (0: unset).
struct ZEVOzeRule {
  int iNumber;
  int16_t aiTrigger[3];
  char cTrigger;
  DM::tagComparisonEnum eComparison;
  int32_t iTriggerValue;
  int16_t aiTarget[3];
  char cTarget;
  int32_t iTargetValue;
  int32_t iDisable;
  unsigned int uiInfoMessage;
};

const ZEVOzeRule kaZEVOzeRules[] = {
    {1, {2101}, 'I', DM::EQUAL_TO, 0, {2093}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {2, {2101}, 'I', DM::EQUAL_TO, 0, {2383}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {3, {2101}, 'I', DM::EQUAL_TO, 0, {2098}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {4, {2103}, 'I', DM::EQUAL_TO, 0, {2099}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {5, {2103}, 'I', DM::EQUAL_TO, 0, {2100}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {6, {2101}, 'I', DM::EQUAL_TO, 0, {2094}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {7, {2103}, 'I', DM::EQUAL_TO, 0, {2095}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {8, {2123}, 'I', DM::EQUAL_TO, 0, {2125}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {9, {2123}, 'I', DM::NOT_EQUAL_TO, 0, {2109}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {10, {2123}, 'I', DM::NOT_EQUAL_TO, -1, {2127}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {11, {2123}, 'I', DM::NOT_EQUAL_TO, -1, {2126}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {12, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 379}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {13, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 380}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {14, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 381}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {15, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 382}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {16, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 383}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {17, {2124}, 'I', DM::EQUAL_TO, 1, {2107, 384}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {18, {2124}, 'I', DM::EQUAL_TO, 1, {2108}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {19, {2102}, 'I', DM::NOT_EQUAL_TO, 1, {2093}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {20, {2102}, 'I', DM::NOT_EQUAL_TO, 1, {2094}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {21, {2104}, 'I', DM::NOT_EQUAL_TO, 1, {2095}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {22, {2124}, 'I', DM::NOT_EQUAL_TO, 1, {2125}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {23, {2102}, 'I', DM::EQUAL_TO, 0, {2383}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {24, {2102}, 'I', DM::EQUAL_TO, 0, {2098}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {25, {2104}, 'I', DM::EQUAL_TO, 0, {2099}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {26, {2124}, 'I', DM::EQUAL_TO, 0, {2127}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {27, {36}, 'V', DM::EQUAL_TO, 7894, {1013}, 'U', 0, 0, 2801},
    {28, {36}, 'V', DM::EQUAL_TO, 7894, {2087}, 'U', 0, 0, 1410},
    {29, {36}, 'V', DM::EQUAL_TO, 7894, {314}, 'U', 0, 0, 1215},
    {30, {36}, 'V', DM::EQUAL_TO, 7894, {317}, 'U', 0, 0, 1215},
    {31, {36}, 'V', DM::EQUAL_TO, 7894, {1152}, 'U', 0, 0, 1215},
    {32, {36}, 'V', DM::EQUAL_TO, 7894, {318}, 'U', 0, 0, 1215},
    {33, {36}, 'V', DM::EQUAL_TO, 7894, {319}, 'U', 0, 0, 1215},
    {34, {36}, 'V', DM::EQUAL_TO, 7894, {1153}, 'U', 0, 0, 1215},
    {35, {36}, 'V', DM::EQUAL_TO, 7894, {315}, 'U', 0, 0, 3714},
    {36, {36}, 'V', DM::EQUAL_TO, 7894, {955}, 'U', 0, 0, 1215},
    {37, {36}, 'V', DM::EQUAL_TO, 7894, {329}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 2801},
    {38, {36}, 'V', DM::EQUAL_TO, 7894, {761}, 'U', 0, 0, 3714},
    {39, {36}, 'V', DM::EQUAL_TO, 7894, {320}, 'U', 0, 0, 3714},
    {40, {36}, 'V', DM::EQUAL_TO, 7894, {321}, 'U', 0, 0, 3714},
    {41, {36}, 'V', DM::EQUAL_TO, 7894, {322}, 'U', 0, 0, 3714},
    {42, {36}, 'V', DM::EQUAL_TO, 7894, {316}, 'U', 0, 0, 3714},
    {43, {36}, 'V', DM::EQUAL_TO, 7894, {323}, 'U', 0, 0, 3714},
    {44, {36}, 'V', DM::EQUAL_TO, 7894, {324}, 'U', 0, 0, 3714},
    {45, {36}, 'V', DM::EQUAL_TO, 7894, {410}, 'U', 0, 0, 2528},
    {46, {36}, 'V', DM::EQUAL_TO, 7894, {2220}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 2801},
    {47, {36}, 'V', DM::EQUAL_TO, 7894, {2118}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {48, {36}, 'V', DM::EQUAL_TO, 7894, {2038}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_CLEAR, 698},
    {49, {36}, 'V', DM::EQUAL_TO, 7894, {2027}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {50, {36}, 'V', DM::EQUAL_TO, 7894, {2028}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {51, {36}, 'V', DM::EQUAL_TO, 7894, {2029}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 698},
    {52, {36}, 'V', DM::EQUAL_TO, 7894, {2071}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {53, {36}, 'V', DM::EQUAL_TO, 7894, {2072}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {54, {36}, 'V', DM::EQUAL_TO, 7894, {2085}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {55, {36}, 'V', DM::EQUAL_TO, 7894, {2084}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {56, {36}, 'V', DM::EQUAL_TO, 7894, {412}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {57, {36}, 'V', DM::EQUAL_TO, 7894, {2105}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {58, {36}, 'V', DM::EQUAL_TO, 7894, {2091}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {59, {332, 334}, 'V', DM::EQUAL_TO, 8210, {332, 363, 371}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {60, {2114}, 'I', DM::EQUAL_TO, 0, {2117}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {61, {2114}, 'I', DM::EQUAL_TO, 0, {2116}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {62, {2115}, 'I', DM::NOT_EQUAL_TO, 1, {2116}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {63, {2115}, 'I', DM::EQUAL_TO, 0, {2117}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {64, {2303}, 'V', DM::NOT_EQUAL_TO, 10428, {2111}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {65, {2303}, 'V', DM::NOT_EQUAL_TO, 10428, {2112}, 'D', 0, DM::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
    {66, {2298}, 'V', DM::NOT_EQUAL_TO, 10441, {2303}, 'N', 10428, 0, 0},
    {67, {2298}, 'V', DM::NOT_EQUAL_TO, 10441, {2304}, 'N', 10431, 0, 0},
    {68, {256}, 'V', DM::EQUAL_TO, 7751, {2303}, 'N', 10428, 0, 0},
    {69, {256}, 'V', DM::EQUAL_TO, 7751, {2304}, 'N', 10431, 0, 0},
    {70, {2301}, 'T', DM::EQUAL_TO, 0, {2119}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {71, {2302}, 'T', DM::EQUAL_TO, 0, {2303}, 'N', 10430, 0, 0},
    {72, {2302}, 'T', DM::EQUAL_TO, 0, {2304}, 'N', 10433, 0, 0},
    {73, {2302}, 'T', DM::EQUAL_TO, 0, {2378}, 'N', 10436, 0, 0},
    {74, {2302}, 'T', DM::EQUAL_TO, 0, {2120}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
    {75, {36}, 'V', DM::EQUAL_TO, 7894, {55}, 'D', 0, DM::DBE_DISABLE_CONTROLS, 0},
};

SettingIdentifier ZPath(const int16_t (&kai)[3]) {
  const auto f = [](int16_t i) { return static_cast<DM::tagFeatureEnum>(i); };
  if (kai[1] == 0) return SettingIdentifier(f(kai[0]));
  if (kai[2] == 0) return SettingIdentifier(f(kai[0]), f(kai[1]));
  return SettingIdentifier(FeatureId(f(kai[0])), FeatureId(f(kai[1])), FeatureId(f(kai[2])));
}

// A top-level feature by its number, the phone-book settings and every
// collection member by their setting.
ConstrainableFeature ZFeature(const int16_t (&kai)[3]) {
  const int16_t i = kai[0];
  const bool kfBySetting = kai[1] != 0 || i == 2298 || (i >= 2301 && i <= 2304) || i == 2378;
  return kfBySetting ? ConstrainableFeature(ZPath(kai)) : ConstrainableFeature(static_cast<DM::tagFeatureEnum>(i));
}

ConstraintMkIIOptions ZOptions(const ZEVOzeRule& kr) {
  const auto eDisable = static_cast<ConstraintMkIIOptions::DisableBehaviorEnum>(kr.iDisable);
  if (kr.iDisable != 0 && kr.uiInfoMessage != 0)
    return ConstraintMkIIOptions(eDisable) | ConstraintMkIIOptions(kr.uiInfoMessage);
  if (kr.iDisable != 0) return ConstraintMkIIOptions(eDisable);
  if (kr.uiInfoMessage != 0) return ConstraintMkIIOptions(kr.uiInfoMessage);
  return ConstraintMkIIOptions();
}

Condition ZTrigger(const ZEVOzeRule& kr) {
  const ConstrainableFeature koFeature = ZFeature(kr.aiTrigger);
  switch (kr.cTrigger) {
    case 'I': return Condition(koFeature, kr.eComparison, static_cast<int>(kr.iTriggerValue));
    case 'V': return Condition(koFeature, kr.eComparison, static_cast<DM::tagValueEnum>(kr.iTriggerValue));
    default:
      return Condition(koFeature, kr.eComparison, CXString(),
                       ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED));
  }
}

Condition ZTarget(const ZEVOzeRule& kr) {
  const ConstrainableFeature koFeature = ZFeature(kr.aiTarget);
  switch (kr.cTarget) {
    case 'U': return Condition(koFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
    case 'N': return Condition(koFeature, DM::NOT_EQUAL_TO, static_cast<DM::tagValueEnum>(kr.iTargetValue));
    default: return Condition(DisableCondition(koFeature, DM::IN_SET, ValSet()));
  }
}

void ZAdd(IConstraintsIntegratorMkII& ro, const Condition& kroIf, const Condition& kroThen,
          const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroIf, kroThen, kroOptions)));
}

FeatureIdList ZList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

}  // namespace

size_t UIDataSource::zevozeRuleTableSize() { return std::size(kaZEVOzeRules); }

void UIDataSource::addZEVOzeUIFeatures() {
  if (m_fZEVOzeUIFeaturesAdded) return;
  // Nothing to add to without the model's integration interfaces: the flag
  // stays false so that a later call with them can still run.
  if (m_pSourceDataIntegratorInterfaces == nullptr) {
    X_ASSERT(false, u"UIDataSource::addZEVOzeUIFeatures without the integration interfaces");
    return;
  }
  m_fZEVOzeUIFeaturesAdded = true;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const SettingIdentifier koJob;
  FeatureIdList oFirst = ZList({DM::FEAT_KVND_PRIV_UI_FAX_BUTTON_DETAILS, DM::FEAT_KVND_PRIV_UI_FAX_OPEN_PERSONAL_PHONEBOOK, DM::FEAT_KVND_PRIV_UI_FAX_OPEN_SHARED_PHONEBOOK});
  if (roCaps.IsSupported(SettingIdentifier(DM::FEAT_KVND_PRIV_UI_ZEVOZE_LDAP_STATUS), true, true))
    oFirst.AddFeature(DM::FEAT_KVND_PRIV_UI_FAX_OPEN_LDAP_INFORMATION);
  for (int i : {2094, 2095, 2383, 2098, 2099, 2100, 2125, 2126, 2127, 2112, 2116, 2117, 2122})
    oFirst.AddFeature(static_cast<DM::tagFeatureEnum>(i));
  roCaps.AddListOfFeaturesSupportedCapability(koJob, oFirst, true);
  roCaps.AddListOfFeaturesSupportedCapability(
      koJob,
      ZList({DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT, DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT, DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2, DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2, DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3, DM::FEAT_KVND_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3, DM::FEAT_KVND_UI_IMAGE_OVERLAY_NAME, DM::FEAT_KVND_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK, DM::FEAT_KVND_PRIV_UI_FAX_GROUP_NAME, DM::FEAT_KVND_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME, DM::FEAT_KVND_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME_LDAP, DM::FEAT_KVND_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG, DM::FEAT_KVND_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT, DM::FEAT_KVND_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT, DM::FEAT_KVND_PRIV_UI_PHONEBOOK_GROUP_SELECTION_COUNT, DM::FEAT_KVND_PRIV_UI_RECIPIENT_COL, DM::FEAT_KVND_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL, DM::FEAT_KVND_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION,
             DM::FEAT_KVND_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_LOCATION, DM::FEAT_KVND_PRIV_UI_ZEVOZE_NEW_PHONEBOOK_LOCATION, DM::FEAT_KVND_PRIV_UI_ZEVOZE_MOVED_PHONEBOOK_LOCATION, DM::FEAT_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT}),
      true);
  const FeatureIdList koMembers = ZList({DM::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_ID, DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI, DM::FEAT_RECIPIENT_ORGANIZATION, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER, DM::FEAT_RECIPIENT_EMAIL_ADDRESS, DM::FEAT_RECIPIENT_MAILBOX_NUMBER, DM::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_TYPE});
  for (int i : {2107, 2418})
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)), koMembers, true);
  const auto V = [](int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); };
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_KVND_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION), {V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_USE_OLD_PHONEBOOK), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_MOVE_OLD_PHONEBOOK), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_CREATE_NEW_PHONEBOOK)},
                              false);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT), {V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_NO_CONVERSION), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_USE_OLD_FORMAT), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_USE_NEW_FORMAT)},
                              false);
  // The recipient's type (personal or shared, group or entry): without its
  // values the personal entry set as the edited recipient's default below
  // would not survive the model's build.
  for (int i : {2107, 2418})
    roCaps.AddOptionsCapability(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i), DM::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_TYPE),
                                {V(DM::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_GROUP), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_ENTRY), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_GROUP), V(DM::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_SHARED_ENTRY)}, false);
  roCaps.AddListOfFeaturesRequiredCapability(koJob, ZList({DM::FEAT_KVND_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}), true);

  IConstraintsIntegratorMkII& roEngine = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  for (const ZEVOzeRule& kr : kaZEVOzeRules) ZAdd(roEngine, ZTrigger(kr), ZTarget(kr), ZOptions(kr));
  // Without a mailbox number for fax recipients the edited one is hidden.
  if (!roCaps.IsSupported(SettingIdentifier(FeatureId(DM::FEAT_FAX_OUT_COL),
                                            FeatureId(DM::FEAT_RECIPIENTS_COL),
                                            FeatureId(DM::FEAT_RECIPIENT_MAILBOX_NUMBER)),
                          true, true))
    ZAdd(roEngine, Condition(ConstrainableFeature(DM::FEAT_KVND_JOB_TYPE), DM::EQUAL_TO,
                             DM::VAL_FAX_7894),
         Condition(DisableCondition(ConstrainableFeature(SettingIdentifier(DM::FEAT_KVND_PRIV_UI_RECIPIENT_COL,
                                                                           DM::FEAT_RECIPIENT_MAILBOX_NUMBER)),
                                    DM::IN_SET, ValSet())),
         ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));

  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  const auto F = [](int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); };
  for (int i : {2101, 2102, 2103, 2124, 2123, 2104}) oDefaults.GetIntegerFeature(F(i)).SetValue(0);
  oDefaults.GetBooleanFeature(F(DM::FEAT_KVND_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK)).SetValue(false);
  for (int i : {2109, 2110, 2111, 2113}) oDefaults.GetStringFeature(F(i)).SetValue(CXString());
  for (int i : {2114, 2115, 2217}) oDefaults.GetIntegerFeature(F(i)).SetValue(0);
  oDefaults.GetOptionFeature(F(DM::FEAT_KVND_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION)).SetValue(V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_USE_OLD_PHONEBOOK), true, false);
  for (int i : {2154, 2155, 2153}) oDefaults.GetStringFeature(F(i)).SetValue(CXString());
  oDefaults.GetOptionFeature(F(DM::FEAT_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT)).SetValue(V(DM::VAL_KVND_PRIV_UI_ZEVOZE_PHONEBOOK_NO_CONVERSION), true, false);
  ListOfFeaturesRef oRecipient = oDefaults.GetListOfFeatures(F(DM::FEAT_KVND_PRIV_UI_RECIPIENT_COL));
  oRecipient.GetIntegerFeature(F(DM::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_ID)).SetValue(-1);
  oRecipient.GetOptionFeature(F(DM::FEAT_KVND_PRIV_UI_ZEVOZE_RECIPIENT_TYPE)).SetValue(V(DM::VAL_KVND_PRIV_UI_ZEVOZE_RECIPIENT_PERSONAL_ENTRY), true, false);
  for (int i : {379, 380, 381, 382, 383}) oRecipient.GetStringFeature(F(i)).SetValue(CXString());
  IntegerFeatureRef oMailbox = oRecipient.GetIntegerFeature(F(DM::FEAT_RECIPIENT_MAILBOX_NUMBER));
  oMailbox.SetValue(0);
  oMailbox.SetIsSpecified(false, false);
}

// The interface's own rules per controller family and product, and the rules
// that follow the device's restriction events.
namespace {

FeatureId RcF(int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); }
DM::tagValueEnum RcV(int i) { return static_cast<DM::tagValueEnum>(i); }
ConstrainableFeature RcFeature(int i) { return ConstrainableFeature(static_cast<DM::tagFeatureEnum>(i)); }
ConstrainableFeature RcFeature(int a, int b) { return ConstrainableFeature(SettingIdentifier(RcF(a), RcF(b))); }
ConstrainableFeature RcFeature(int a, int b, int c) {
  return ConstrainableFeature(SettingIdentifier(RcF(a), RcF(b), RcF(c)));
}
Condition RcDisable(const ConstrainableFeature& kro) { return Condition(DisableCondition(kro, DM::IN_SET, ValSet())); }
ValSet RcSet(std::initializer_list<int> il) {
  std::vector<ValueId> v;
  for (int i : il) v.emplace_back(RcV(i));
  return ValSet(v);
}
// The value of a text-valued option feature whose text is krcs.
ValueId RcNamed(int iFeature, const CXString& krcs) { return ValueId::GetValueIdForStringValue(RcF(iFeature), krcs); }

// While pad printing is on and both numbers are set, kiTarget is their product.
void RcAddPadCopies(IConstraintsIntegratorMkII& ro, int iTarget) {
  const SettingIdentifier koPad(RcF(DM::FEAT_PAD_PRINTING));
  const Condition koWhen = Condition(RcFeature(DM::FEAT_KVND_PRIV_UI_PAD_PRINT_STATUS), DM::EQUAL_TO, RcV(DM::VAL_KVND_PRIV_UI_PAD_PRINT_ENABLED)) |
                           Condition(RcFeature(DM::FEAT_PAD_PRINTING, DM::FEAT_KVND_PRIV_UI_NUMBER_OF_PADS), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED) |
                           Condition(RcFeature(DM::FEAT_PAD_PRINTING, DM::FEAT_NUMBER_OF_SHEETS_PER_PAD), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED);
  const Expression koProduct(ConstrainableFeature(RcF(DM::FEAT_KVND_PRIV_UI_NUMBER_OF_PADS), koPad), Expression::OPERATOR_MULTIPLY,
                             ConstrainableFeature(RcF(DM::FEAT_NUMBER_OF_SHEETS_PER_PAD), koPad));
  ZAdd(ro, koWhen,
       Condition(CalculatedCondition(RcFeature(iTarget), DM::EQUAL_TO, koProduct, ConditionOptions())),
       ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

// Hides colour effects under any language (also with none supported).
void RcAddColorEffectsHidden(IConstraintsIntegratorMkII& ro) {
  ZAdd(ro,
       Condition(RcFeature(DM::FEAT_KVND_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                 ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
       RcDisable(RcFeature(DM::FEAT_COLOR_EFFECTS_TYPE)), ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));
}

bool RcListed(ConfiguredProductCodes::ListEnum e, ProductData& ro) {
  return ConfiguredProductCodes::IsListed(e, ro.GetPrinterProductUniqueId());
}

// The reason a restriction rule is added, carried in its origin.
std::unique_ptr<ConstraintExecutionContextLifetime> RcReason(const char16_t* psz) {
  if (psz == nullptr) return nullptr;
  return std::make_unique<ConstraintExecutionContextLifetime>(std::make_unique<BasicConstraintExecutionContext>(
      UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack().GetMostRecentContext(), CXString(psz)));
}

// A restricted user has feature iTarget disabled.
void RcAddRestricted(IConstraintsIntegratorMkII& ro, int iTarget, const char16_t* pszReason) {
  const auto apoReason = RcReason(pszReason);
  ZAdd(ro, Condition(RcFeature(DM::FEAT_KVND_CBR_USER_RESTRICTED), DM::EQUAL_TO, true), RcDisable(RcFeature(iTarget)),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS));
}

}  // namespace

void UIDataSource::addConstraints(IConstraintsIntegratorMkII& ro, DM::tagValueEnum eFamily) {
  addCommonConstraints(ro);
  addCoverConstraints(ro, eFamily);
  switch (static_cast<int>(eFamily)) {
    case DM::VAL_KVND_TARVOS:  // kvnd-tarvos
      addTarvosConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      break;
    case DM::VAL_KVND_PELLOR:  // kvnd-pellor
      addPellorConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      addSeparatorColorConstraints(ro);
      break;
    case DM::VAL_KVND_SORVANE:   // kvnd-brisane
    case DM::VAL_KVND_TIDEWICK:  // kvnd-tolvek
    case DM::VAL_KVND_A1:        // kvnd-ovra
    case DM::VAL_KVND_DAREVI:    // kvnd-darevi
      addTrayConstraintsForHallmere(ro);
      addSeparatorColorConstraints(ro);
      break;
    case DM::VAL_KVND_QUILLON:  // kvnd-quillon
      addQuillonConstraints(ro);
      break;
    case DM::VAL_KVND_FENNICK:  // kvnd-fennick
      addFennickColorConstraints(ro);
      addFennickFinishingConstraints(ro);
      addSeparatorColorConstraints(ro);
      addTrayConstraintsForHallmere(ro);
      break;
    default:
      X_ASSERT((false), u"Unknown controller!");
      break;
  }
}

void UIDataSource::addCommonConstraints(IConstraintsIntegratorMkII& ro) {
  RcAddPadCopies(ro, DM::FEAT_COPIES);
  const CXString kcsStapleEntry = TextResourceLoader::LoadStringW(4648);
  const CXString kcsFaxEntry = TextResourceLoader::LoadStringW(4651);
  const Condition koStapleOff(RcFeature(DM::FEAT_KVND_PRIV_UI_ONE_STAPLE_TWO_SIDED), DM::EQUAL_TO, RcV(DM::VAL_OFF_11144));
  const Condition koFaxOff(RcFeature(DM::FEAT_KVND_PRIV_UI_FAX_JOB_TYPE), DM::EQUAL_TO, RcV(DM::VAL_FAX_OFF));
  const ConstraintMkIIOptions koKeep(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  for (int iSettings : {220, 2464}) {
    ZAdd(ro, koStapleOff, Condition(RcFeature(iSettings), DM::NOT_EQUAL_TO, RcNamed(iSettings, kcsStapleEntry)), koKeep);
    ZAdd(ro, koFaxOff, Condition(RcFeature(iSettings), DM::NOT_EQUAL_TO, RcNamed(iSettings, kcsFaxEntry)), koKeep);
  }
}

void UIDataSource::addCoverConstraints(IConstraintsIntegratorMkII& ro, DM::tagValueEnum eFamily) {
  const ProductData::PrintVtkqAttributesEnum keType =
      ProductData::GetPrintVtkqAttributesType(m_pProductData->GetInfo(CXString(u"VTKQPARTIALSUPPORT")));
  const Condition koBooklet(RcFeature(DM::FEAT_KVND_BOOKLET), DM::EQUAL_TO, true);
  const ConditionOptions koPrefer(RcV(DM::VAL_COVER_BOTH_SAME));
  const auto add = [&](std::initializer_list<int> ilValues, unsigned int uiMessage) {
    ZAdd(ro, koBooklet, Condition(RcFeature(DM::FEAT_KVND_COVER_OPTIONS), DM::NOT_EQUAL_TO, RcSet(ilValues), koPrefer),
         ConstraintMkIIOptions(uiMessage));
  };
  if (static_cast<int>(eFamily) != DM::VAL_KVND_FENNICK) {
    add({7761, 7762, 7764}, static_cast<int>(eFamily) == DM::VAL_KVND_TARVOS ? 2762u : 1584u);
    return;
  }
  if (static_cast<int>(keType) != 7) add({7761, 7762, 7764}, 1584u);
  if (RcListed(ConfiguredProductCodes::UI_BOOKLET_TWO_COVER, *m_pProductData))
    add({7761, 7762}, 1584u);
  else
    add({7761, 7762, 7764}, 1584u);
}

void UIDataSource::addTrayConstraintsForHallmere(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) return;
  ZAdd(ro, Condition(RcFeature(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL), DM::EQUAL_TO, RcV(DM::VAL_3_TRAYS)),
       Condition(RcFeature(DM::FEAT_KVND_PRIV_UI_TRAY), DM::NOT_EQUAL_TO, RcV(DM::VAL_KVND_PRIV_UI_TRAY_5)), ConstraintMkIIOptions());
}

void UIDataSource::addSeparatorColorConstraints(IConstraintsIntegratorMkII& ro) {
  const std::vector<ValueId> kvModels{RcNamed(DM::FEAT_KVND_PRINTER_MODEL_ID, CXString(u"kvnd-hyl-family_e_mono")),
                                      RcNamed(DM::FEAT_KVND_PRINTER_MODEL_ID, CXString(u"kvnd-hyl-family_e"))};
  const Condition koModel(RcFeature(DM::FEAT_KVND_PRINTER_MODEL_ID), DM::EQUAL_TO, ValSet(kvModels));
  const ConstrainableFeature koColor = RcFeature(DM::FEAT_KVND_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR);
  const ConstraintMkIIOptions koOptions(DM::DBE_DISABLE_CONTROLS);
  ZAdd(ro, koModel | Condition(RcFeature(DM::FEAT_KVND_SEPARATOR_COL), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), RcDisable(koColor), koOptions);
  const Condition koNoTransparency = koModel | Condition(RcFeature(DM::FEAT_KVND_SEPARATOR_COL, DM::FEAT_KVND_TRANSPARENCY_SEPARATOR), DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
  ZAdd(ro, koNoTransparency, RcDisable(koColor), koOptions);
  ZAdd(ro, koNoTransparency, Condition(koColor, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), koOptions);
}

void UIDataSource::addPellorConstraints(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) return;
  ZAdd(ro, Condition(RcFeature(DM::FEAT_COLOR_EFFECTS_TYPE), DM::EQUAL_TO, RcV(DM::VAL_COLOR)), RcDisable(RcFeature(DM::FEAT_KVND_MS_RESOLUTION)),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE));
}

void UIDataSource::addFennickColorConstraints(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_COLOR_EFFECTS_EXCEPTION, *m_pProductData)) RcAddColorEffectsHidden(ro);
}

void UIDataSource::addFennickFinishingConstraints(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_MULTI_FINISHING, *m_pProductData)) {
    RcAddPadCopies(ro, DM::FEAT_KVND_MS_COPIES);
    return;
  }
  ZAdd(ro, Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, true) | Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_STAPLE), DM::EQUAL_TO, RcV(DM::VAL_KVND_MULTI_STAPLE_4)),
       Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_Z_FOLD), DM::EQUAL_TO, RcV(DM::VAL_KVND_MULTI_Z_FOLD_OFF)), ConstraintMkIIOptions());
}

void UIDataSource::addTarvosConstraints(IConstraintsIntegratorMkII& ro) {
  if (!RcListed(ConfiguredProductCodes::UI_HALLMERE_PRODUCT, *m_pProductData)) RcAddColorEffectsHidden(ro);
}

void UIDataSource::addQuillonConstraints(IConstraintsIntegratorMkII& ro) {
  if (RcListed(ConfiguredProductCodes::UI_COLOR_EFFECTS_HIDDEN, *m_pProductData)) RcAddColorEffectsHidden(ro);
  if (!RcListed(ConfiguredProductCodes::UI_Z_FOLD_FINISHER, *m_pProductData)) return;
  const Condition koMulti(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, true);
  const ConstrainableFeature koSize(RcF(DM::FEAT_KVND_MEDIA_SIZE_OPTION), ContextSet::AnyJobSpecialPagePadPrintingEffectiveMediaCol(), DM::IN_SET);
  ZAdd(ro,
       koMulti | Condition(RcFeature(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL), DM::EQUAL_TO, RcSet({11059, 11060})) |
           Condition(koSize, DM::NOT_EQUAL_TO, RcSet({6485, 6484, 6438, 6435, 6436, 6431, 6430, 6732, 6439, 6486, 6487, 5001})) |
           Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_FOLD), DM::NOT_EQUAL_TO, RcSet({8046, 8047})),
       Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_Z_FOLD), DM::EQUAL_TO, RcV(DM::VAL_KVND_MULTI_Z_FOLD_OFF)), ConstraintMkIIOptions());
  ZAdd(ro, koMulti | Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_STAPLE), DM::EQUAL_TO, RcV(DM::VAL_KVND_MULTI_STAPLE_4)),
       Condition(RcFeature(DM::FEAT_KVND_UI_FINSHING_MULTI_PUNCH), DM::EQUAL_TO, DM::VAL_UNSPECIFIED), ConstraintMkIIOptions());
}

void UIDataSource::addColorRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  RcAddRestricted(ro, DM::FEAT_KVND_PRIV_UI_DISC_COLOR_OPTIONS, nullptr);
  ZAdd(ro, Condition(RcFeature(DM::FEAT_KVND_CBR_USER_RESTRICTED), DM::EQUAL_TO, true), Condition(RcFeature(DM::FEAT_KVND_COLOR_MIMIC_SHOW_PREVIEW), DM::EQUAL_TO, true),
       ConstraintMkIIOptions());
  ZAdd(ro,
       Condition(RcFeature(DM::FEAT_KVND_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                 ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
       Condition(RcFeature(DM::FEAT_KVND_PRIV_UI_IMAGE_OPTIONS_BRANCH), DM::EQUAL_TO, RcSet({11039})), ConstraintMkIIOptions());
}

void UIDataSource::addSidesRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  RcAddRestricted(ro, DM::FEAT_KVND_PRIV_UI_GREEN_SET_DUPLEX,
                  u"Fix for Rvtz00438556 :1-sided print is allowed in Ecotide window when permissions are enabled for "
                  u"1-sided printing.");
}

void UIDataSource::addProofPrintRestrictedConstraints(IConstraintsIntegratorMkII& ro) {
  RcAddRestricted(ro, DM::FEAT_KVND_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT, u"When Sample-set is restricted in HWPX, disable Sample-set in Ecotide setting");
  RcAddRestricted(ro, DM::FEAT_KVND_ADV_SMART_PROOF, u"When Sample-set is restricted in HWPX,disable Sample-set in Advance tab");
}
