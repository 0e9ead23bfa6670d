/*
 * Builds the wording of the driver's interface at run time: a request number, a value or a menu
 * item goes in and a display string comes out. Requests about a whole control run through the
 * switch in the first generateString, while those about one value of an option, observer or menu
 * meet in valueText; the same number can mean different things in the two. Both read the current
 * model through the feature services, the product through its code lists, and the words from text
 * resources or the product's string loader. The local helpers accept missing services and answer
 * with a neutral result, so callers need few null tests. No text is kept here between calls, so a
 * string follows the model as it stands when it is asked for.
 */
#include "UIDataDrivenStringGenerator.h"

#include <initializer_list>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "CurrentBuildDriverVersion.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PageSize.h"
#include "PageSizeDictionaryEntry.h"
#include "PasscodeModelRules.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RangeCapability.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionCapability.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDescriptors.h"
#include "UIFeatureObserverData.h"
#include "UIMenuItemData.h"
#include "UINaturalLanguageListMolecule.h"
#include "UIOptionCapabilityCache.h"
#include "UIPickOneControlData.h"
#include "UTF8Ini.h"
#include "User.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
using PC = ConfiguredProductCodes;

// One shared rounding argument for the Number and Dimension conversions, so that both ends of a
// displayed range are rounded alike.
constexpr double kDsgRounding = 0.499999;

// A path from the top of the model.
SettingIdentifier DsgTop(std::initializer_list<int32_t> il) {
  // The features are pushed in list order, outermost first, so the last one is the setting itself:
  // {FEAT_PAD_PRINTING, FEAT_PRIV_UI_NUMBER_OF_PADS} is the number of pads inside pad printing.
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
// The context's own identifier with the features after it.
SettingIdentifier DsgIn(const ListOfFeaturesRef& kroContext, std::initializer_list<int32_t> il) {
  // Works on a copy of the context's identifier, so the context keeps its own path; an empty list
  // would name the context itself.
  SettingIdentifier o(kroContext.GetFeatureIdWithContextRef());
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

CXString DsgText(UINT uId) { return TextResourceLoader::LoadStringW(uId); }

// The arguments go on unchanged to a printf-like Format. Their number and types must match the
// placeholders of the text, and strings must be cast to LPCWSTR by the caller.
template <class... A>
CXString DsgFormat(const CXString& krcsFormat, const A&... a) {
  CXString cs;
  cs.Format(static_cast<LPCWSTR>(krcsFormat), a...);
  return cs;
}

// Answers false for missing services. Callers lean on this: after a true answer they use the
// pointer without a null test of their own.
bool DsgSupported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

// Without services the answer is VAL_UNSPECIFIED, which looks the same as an option that really
// holds that value. Support is not tested here, so a caller for whom it matters asks DsgSupported
// first.
int32_t DsgOption(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  if (p == nullptr) return DM::VAL_UNSPECIFIED;
  return static_cast<int32_t>(p->GetOptionFeature(kro).GetValue().GetValueEnum());
}

// The controller family sits at the top of the model, whatever context a string is made for.
// Without services no family rule matches, and the callers take their "other family" branch.
int32_t DsgControllerFamily(DataModelFeatureServices* p) {
  if (p == nullptr) return DM::VAL_UNSPECIFIED;
  return static_cast<int32_t>(p->GetFeatures()
                                  .GetOptionFeature(FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY))
                                  .GetValue()
                                  .GetValueEnum());
}

// Gives an empty string without services, so a format text around it is still produced, just with
// nothing filled in.
CXString DsgString(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  CXString cs;
  if (p != nullptr) p->GetStringFeature(kro).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED);
  return cs;
}

// The smallest and largest value of an integer feature's range.
bool DsgIntegerRange(DataModelFeatureServices* p, const SettingIdentifier& kro, int& riLow, int& riHigh) {
  // Both bounds are cleared before anything can fail, because the callers ignore the result and
  // print the numbers straight away: a missing range reads 0 and 0.
  riLow = riHigh = 0;
  if (p == nullptr) return false;
  OdqUniquePtr<RangeCapability> apo = p->GetIntegerFeature(kro).GetRangeCapabilities();
  if (!apo) return false;
  apo->GetRangeValues(riLow, riHigh);
  return true;
}

bool DsgLengthRange(DataModelFeatureServices* p, const SettingIdentifier& kro, Dimension& roLow, Dimension& roHigh) {
  // Unlike the integer version this leaves the bounds alone on failure, so a caller must pass
  // freshly made Dimensions, as both callers do.
  if (p == nullptr) return false;
  OdqUniquePtr<RangeOfDimensionCapability> apo = p->GetDimensionFeature(kro).GetRangeOfDimensionCapabilities();
  if (!apo) return false;
  apo->GetRangeValues(roLow, roHigh);
  return true;
}

bool DsgIsInches(DataModelFeatureServices* p, int32_t iUnitFeature) {
  // Whichever units feature is asked, it is compared with the one inches value. Anything else,
  // including an unspecified value or missing services, counts as millimetres.
  return DsgOption(p, DsgTop({iUnitFeature})) == DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES;
}

CXString DsgLength(const Dimension& kro, bool fInches) {
  // Inches get two decimals and millimetres one, in keeping with the size of the unit.
  return fInches ? kro.GetStringValue(Dimension::UNITS_INCHES, 2, kDsgRounding, false, true)
                 : kro.GetStringValue(Dimension::UNITS_MMS, 1, kDsgRounding, false, true);
}

// "low - high" with the unit: the inch mark or a blank and text 2493.
CXString DsgRangeOfLengths(DataModelFeatureServices* p, const SettingIdentifier& kro, int32_t iUnitFeature,
                           bool fBracketed) {
  Dimension oLow, oHigh;
  DsgLengthRange(p, kro, oLow, oHigh);
  // The unit is read once and drives both the conversion of the two bounds and the sign behind
  // them, so figures and unit cannot disagree.
  const bool kfInches = DsgIsInches(p, iUnitFeature);
  CXString cs = fBracketed ? CXString(u"(") : CXString();
  cs += DsgLength(oLow, kfInches);
  cs += u" - ";
  cs += DsgLength(oHigh, kfInches);
  // The unit follows the upper bound alone, and a closing bracket comes after it: in inches the
  // order is bracket, low, dash, high, inch mark, bracket.
  if (kfInches) {
    cs += u"\"";
  } else {
    cs += u" ";
    cs += DsgText(2493);
  }
  if (fBracketed) cs += u")";
  return cs;
}

// Text N formatted with smallest, largest and largest again.
CXString DsgLengthsInFormat(DataModelFeatureServices* p, UINT uFormat, const SettingIdentifier& kro, bool fInches) {
  Dimension oLow, oHigh;
  DsgLengthRange(p, kro, oLow, oHigh);
  // The converted strings are named because the format call gets bare pointers into them; they
  // must live until it returns.
  const CXString kcsLow = DsgLength(oLow, fInches), kcsHigh = DsgLength(oHigh, fInches);
  return DsgFormat(DsgText(uFormat), static_cast<LPCWSTR>(kcsLow), static_cast<LPCWSTR>(kcsHigh),
                   static_cast<LPCWSTR>(kcsHigh));
}

// Whether the units feature of the context (or the feature asked, when it
// is an option feature itself) holds millimetres.
bool DsgContextIsMetric(DataModelFeatureServices* pServices, const ListOfFeaturesRef& kroContext, int32_t iFeature) {
  if (pServices == nullptr) return false;
  // The feature asked for goes first and the custom size units second. The first one that is
  // supported, is an option and can be read decides, even when it does not hold millimetres; if
  // neither can be read the answer is inches.
  for (int32_t i : {iFeature, static_cast<int32_t>(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS)}) {
    // Feature numbers up to 1 are passed over, so a request that carries no feature of its own
    // goes straight to the custom size units.
    if (i <= 1) continue;
    const SettingIdentifier koSetting = makeSettingIdentifier(kroContext, i);
    if (!pServices->IsFeatureSupported(koSetting, true)) continue;
    OdqUniquePtr<FeatureRef> apo = pServices->GetFeature(koSetting);
    // The feature asked for may be the entry's own length or number instead of its units, so its
    // type is checked before it is read as an option.
    if (!apo || apo->GetFeatureRefType() != FEATURE_REF_OPTION_FEATURE) continue;
    ValueId oValue;
    if (pServices->GetOptionFeature(koSetting).GetValue(oValue, DM::E_UNSUPPORTED_OK))
      return oValue.GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  }
  return false;
}

bool DsgListed(PC::ListEnum e, const CXString& krcsCode) { return PC::IsListed(e, krcsCode); }

// The finisher tables: a text id per output bin, 0 for none.
constexpr int32_t kaDsgBinsA[] = {DM::VAL_OUTPUT_BIN_TOP,   DM::VAL_OUTPUT_BIN_STACKER,   DM::VAL_OUTPUT_BIN_STACKER_1,
                                  DM::VAL_OUTPUT_BIN_STACKER_2,  DM::VAL_OUTPUT_BIN_STACKER_3, DM::VAL_OUTPUT_BIN_TRAY_1,
                                  DM::VAL_OUTPUT_BIN_TRAY_2};
// One row serves the delivery units that share their bin names. aTexts runs parallel to
// kaDsgBinsA: a bin added there needs a text at the same position in every row and a longer array.
struct DsgRowA {
  std::initializer_list<int32_t> units;
  int32_t aTexts[7];
};
// The column comes from the bin and the row from the unit: for ..._ACTUAL_HCS and
// VAL_OUTPUT_BIN_STACKER that is column 1 of the second row, text 529. The search stops at the
// first row that lists the unit, so a unit belongs in one row only.
const DsgRowA kaDsgTableA[] = {
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFSET_CATCH_TRAY, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_SIMPLE_CATCH_TRAY, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D_CLASS_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D_CLASS_FINISHER_ADVANCED, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D_CLASS_FINISHER_PROFESSIONAL,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D_CLASS_FINISHER_PRODUCTION, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C_CLASS_FINISHER_ADVANCED,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C_CLASS_FINISHER_PROFESSIONAL, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D3_CLASS_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER_FTM,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BOOKLET_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PR_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PR_FINISHER_FTM,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PR_FINISHER_BOOKLET_MAKER},
     {674, 3006, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS}, {4280, 529, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_DFA, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_BOOKLET_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_STANDARD_FINISHER_FTM,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_ADVANCED_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_PR_FINISHER_BOOKLET_MAKER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_PR_FINISHER_FTM},
     {4280, 529, 529, 3006, 0, 674, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_STANDARD_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_PROFESSIONAL_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_PR_FINISHER},
     {4280, 0, 529, 3006, 0, 674, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D3_CLASS_FINISHER_HCS}, {965, 1847, 1847, 3006, 0, 674, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_D3_CLASS_FINISHER_HCS_HCS}, {3690, 3723, 1812, 1190, 3006, 2193, 674}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_DFA, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_STANDARD_FINISHER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_BOOKLET_MAKER_FINISHER,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_STANDARD_FINISHER_FTM, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_PR_FINISHER,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_PR_FINISHER_BOOKLET_MAKER, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_HCS_HCS_PR_FINISHER_FTM},
     {3690, 3723, 1812, 1190, 3006, 2193, 2686}},
};
// Table B: the same names for its three stacker units.
constexpr int32_t kaDsgBinsB[][2] = {{DM::VAL_OUTPUT_BIN_STACKER, 3723},    {DM::VAL_OUTPUT_BIN_STACKER_1, 224},
                                     {DM::VAL_OUTPUT_BIN_STACKER_2, 2428},  {DM::VAL_OUTPUT_BIN_STACKER_3, 1815},
                                     {DM::VAL_OUTPUT_BIN_TRAY_1, 451}, {DM::VAL_OUTPUT_BIN_TRAY_2, 2907},
                                     {DM::VAL_OUTPUT_BIN_TRAY_3, 1834}};
// Table C: 1..7 the tray sequence, 11..17 the stacker sequence (both move on
// by one with the inserter), other numbers text ids.
constexpr int32_t kaDsgBinsC[] = {DM::VAL_OUTPUT_BIN_TOP,    DM::VAL_OUTPUT_BIN_STACKER,     DM::VAL_OUTPUT_BIN_STACKER_1,
                                  DM::VAL_OUTPUT_BIN_STACKER_2,   DM::VAL_OUTPUT_BIN_STACKER_3,   DM::VAL_OUTPUT_BIN_STACKER_4,
                                  DM::VAL_OUTPUT_BIN_STACKER_5,   DM::VAL_OUTPUT_BIN_STACKER_6,   DM::VAL_OUTPUT_BIN_TRAY_1,
                                  DM::VAL_OUTPUT_BIN_TRAY_2, DM::VAL_OUTPUT_BIN_TRAY_3, DM::VAL_OUTPUT_BIN_TRAY_4};
// The closing 0 takes the shift of the inserter: position 7 moved on by one lands on it and means
// no text, instead of running past the end. A longer sequence must keep this entry last.
constexpr int32_t kaDsgTraySequence[] = {451, 2907, 1834, 1807, 4410, 4429, 4431, 0};
// Indexed from 0 by the table entry less 11, with the same closing 0 for the shifted last
// position.
constexpr int32_t kaDsgStackerSequence[] = {224, 2428, 1815, 1619, 4435, 4409, 4430, 0};
// The twelve entries run parallel to kaDsgBinsC, so the order of that array and of the rows can
// only be changed together.
struct DsgRowC {
  std::initializer_list<int32_t> units;
  int32_t aEntries[12];
};
// An entry here is either a position or a text id, told apart by its size alone. A text id must
// therefore stay outside 1..7 and 11..17, or it would be taken for a position in one of the two
// sequences.
const DsgRowC kaDsgTableC[] = {
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_PLUS_MFF},
     {1, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_FTM}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_FTM}, {2, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_FTMS}, {2, 3723, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_FTM}, {3, 3723, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_FTMS, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_FTMS_FTMS, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK_PSK,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK_PSK_PSK},
     {1, 3723, 11, 12, 13, 14, 0, 0, 2, 3, 4, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_FTMS_FTMS, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_PSK_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_PSK_PSK_PSK,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_PSK_PSK_PSK_PSK},
     {2, 3723, 11, 12, 13, 14, 15, 0, 3, 4, 5, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_FTMS, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_PSK_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_PSK_PSK_PSK,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BFM_BFM_PSK_PSK_PSK_PSK},
     {3, 3723, 11, 12, 13, 14, 15, 16, 4, 5, 6, 0}},
    {{DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER_PSK, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER_PSK_PSK,
      DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER_PSK_PSK_PSK},
     {0, 3723, 11, 12, 13, 14, 15, 0, 2, 3, 4, 5}},
};

// A plain membership test, false for an empty list. It shares its name with the helper that
// extends a context's path; the type of the first argument decides which one is called.
bool DsgIn(std::initializer_list<int32_t> il, int32_t i) {
  for (int32_t k : il)
    if (k == i) return true;
  return false;
}

// Gives the position of the value, or -1 when it is not there; callers must test for that before
// they index a row with it.
int DsgColumn(const int32_t* kp, size_t n, int32_t iValue) {
  for (size_t i = 0; i < n; ++i)
    if (kp[i] == iValue) return static_cast<int>(i);
  return -1;
}

// Family A and B products are told by their lists and everything else is taken as family C. That
// holds because the caller has already made sure that the product is in one of the three lists. A
// result of 0 means that there is no special text.
int32_t DsgFinisherTextId(const CXString& krcsProduct, int32_t iUnit, int32_t iValue, bool fInserter) {
  if (DsgListed(PC::UI_FINISHER_FAMILY_A, krcsProduct)) {
    const int kiColumn = DsgColumn(kaDsgBinsA, std::size(kaDsgBinsA), iValue);
    if (kiColumn < 0) return 0;
    for (const DsgRowA& kro : kaDsgTableA)
      if (DsgIn(kro.units, iUnit)) return kro.aTexts[kiColumn];
    return 0;
  }
  if (DsgListed(PC::UI_FINISHER_FAMILY_B, krcsProduct)) {
    // Table B has a single set of names, so the unit is merely checked against the three it is
    // valid for; others get no text.
    if (iUnit != DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK && iUnit != DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK && iUnit != DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK_PSK) return 0;
    for (const auto& kro : kaDsgBinsB)
      if (kro[0] == iValue) return kro[1];
    return 0;
  }
  const int kiColumn = DsgColumn(kaDsgBinsC, std::size(kaDsgBinsC), iValue);
  if (kiColumn < 0) return 0;
  for (const DsgRowC& kro : kaDsgTableC) {
    if (!DsgIn(kro.units, iUnit)) continue;
    const int32_t kiEntry = kro.aEntries[kiColumn];
    // The inserter moves a sequence on by one name. The top bin of ..._ACTUAL_BFM_FTM has entry 2:
    // that is text 2907 without the inserter and 1834 with it. Entry 11 likewise goes from 224 to
    // 2428.
    const int kiShift = fInserter ? 1 : 0;
    if (kiEntry >= 1 && kiEntry <= 7) return kaDsgTraySequence[kiEntry - 1 + kiShift];
    if (kiEntry >= 11 && kiEntry <= 17) return kaDsgStackerSequence[kiEntry - 11 + kiShift];
    // Direct text ids such as 3723, and the 0 for no text, are not touched by the inserter.
    return kiEntry;
  }
  return 0;
}

// A range capability that may be missing: then it holds no ranges.
struct DsgRangeView {
  // Not owned; the capability must outlive the view.
  const RangeCapability* kp;
  unsigned int GetNumberOfValues() const { return kp != nullptr ? kp->GetNumberOfValues() : 0u; }
  // Returns the view itself, so that it can be used with an arrow like the pointer it stands for,
  // even when that pointer is null.
  const DsgRangeView* operator->() const { return this; }
};

// The passcode rule the model gives, with the defaults of its kind.
bool DsgPasscodeRule(DataModelFeatureServices* p, int32_t iFeature, PasscodeModelRules::RuleEnum eRule, LONG& rlLength,
                     CXString& rcsCharacters) {
  // The outputs are filled with defaults before the model is asked: 12 characters for a secure
  // print passcode, 20 for a saved job, digits only. Any feature but the two save passcodes counts
  // as secure print.
  PasscodeModelRules::KindEnum eKind = PasscodeModelRules::KIND_SECURE_PRINT;
  rlLength = 12;
  if (iFeature == DM::FEAT_SAVE_PASSWORD || iFeature == DM::FEAT_PRIV_UI_SAVE_PASSCODE) {
    eKind = PasscodeModelRules::KIND_SAVED_JOB;
    rlLength = 20;
  }
  // Comes after the choice of kind because a minimum starts from 0 for both kinds and has to
  // replace the 12 or 20 set above.
  if (eRule == PasscodeModelRules::RULE_MINIMUM) rlLength = 0;
  rcsCharacters = CXString(u"0123456789");
  // False means that the defaults stand. The callers ignore the result and use the outputs either
  // way.
  if (p == nullptr) return false;
  return PasscodeModelRules::GetRule(*p, eKind, eRule, rlLength, rcsCharacters);
}

}  // namespace

// ---- the request table ------------------------------------------------

CXString UIDataDrivenStringGenerator::productCode() const {
  // Without product data the code is empty, and the product lists are then asked about an empty
  // code.
  return m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
}

// The product's loader goes first so that a product can word a text in its own way; the common
// resources serve when there is no loader.
CXString UIDataDrivenStringGenerator::productText(UINT uId) const {
  return m_pStringLoader != nullptr ? m_pStringLoader->LoadStringW(uId) : TextResourceLoader::LoadStringW(uId);
}

// Has no fallback: without a loader the result is empty, and a caller that needs some text must
// test for that and take the display string itself.
CXString UIDataDrivenStringGenerator::productValueString(int32_t iValue) const {
  return m_pStringLoader != nullptr
             ? m_pStringLoader->GetStringForValue(static_cast<DM::tagValueEnum>(iValue))
             : CXString();
}

CXString UIDataDrivenStringGenerator::modelName() const {
  if (m_pProductData == nullptr) return CXString();
  const CXString csModel = m_pProductData->GetModelName();
  // A model name that is really a family identifier is replaced by a readable text; real model
  // names pass through unchanged. The whole string is compared, which matters because
  // kvnd-hyl-family_e is also the beginning of kvnd-hyl-family_e_mono.
  static const struct {
    const char16_t* pszFamily;
    UINT uText;
  } kaFamilies[] = {{u"kvnd-hyl-family_m", 444},      {u"kvnd-hyl-family_e", 3311}, {u"kvnd-hyl-family_e_mono", 566},
                    {u"kvnd-hyl-family_d", 904},      {u"kvnd-hyl-family_g", 3491}, {u"kvnd-hyl-family_v", 1221},
                    {u"kvnd-hyl-fallback-vtkq", 1274}};
  for (const auto& k : kaFamilies)
    if (csModel.Compare(k.pszFamily) == 0) return DsgText(k.uText);
  return csModel;
}

CXString UIDataDrivenStringGenerator::faxSendTime(const ListOfFeaturesRef& kroContext) const {
  // The fax settings are looked up inside the given context, not from the top of the model, so the
  // context must be one that contains FEAT_FAX_OUT_COL.
  const ListOfFeaturesRef koFax = kroContext.GetListOfFeatures(FeatureId(DM::FEAT_FAX_OUT_COL));
  ValueId oSend(DM::VAL_UNSPECIFIED);
  koFax.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_SEND))
      .GetValue(oSend, DM::E_ASSERT_IF_UNSUPPORTED);
  // Any choice other than a set time, an unspecified one included, gets the fixed text; hour and
  // minute are read only when they count.
  if (oSend.GetValueEnum() != DataModelIds::VAL_PRIV_UI_FAX_SEND_AT) return DsgText(3363);
  CXString csHour, csMinute;
  koFax.GetStringFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_HOUR))
      .GetValue(csHour, DM::E_ASSERT_IF_UNSUPPORTED);
  koFax.GetStringFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_MINUTE))
      .GetValue(csMinute, DM::E_ASSERT_IF_UNSUPPORTED);
  int iHour = Number(csHour, false).GetIntValue(kDsgRounding) & 0xFFFF;
  const int kiMinute = Number(csMinute, false).GetIntValue(kDsgRounding) & 0xFFFF;
  if (iHour == 0) iHour = 12;
  WCHAR szClock[3] = {};
  CXString csTime;
  // The user's locale picks the form: LOCALE_ITIME reads 1 for a 24-hour clock, and then no half
  // of the day is added. A failed call falls to the 12-hour form. Hour 9 and minute 5 give "9:05"
  // in the first form and "9:05 AM" in the second.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, szClock, 3) > 0 && Number(CXString(szClock), false).GetIntValue(0.0) == 1) {
    csTime.Format(u"%d:%02d", iHour, kiMinute);
  } else {
    ValueId oHalf(DM::VAL_UNSPECIFIED);
    koFax.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_AM_PM))
        .GetValue(oHalf, DM::E_ASSERT_IF_UNSUPPORTED);
    // Whatever is not PM is written as AM, an unspecified half included.
    csTime.Format(oHalf.GetValueEnum() == DataModelIds::VAL_PRIV_UI_DELAY_AM_PM_PM ? u"%d:%02d PM" : u"%d:%02d AM", iHour, kiMinute);
  }
  return DsgFormat(DsgText(4137), static_cast<LPCWSTR>(csTime));
}

// Reads three rules of the same passcode, then picks one of four texts: digits or characters, and
// one fixed length or a span. Without services a secure print passcode runs from 0 to 12 digits,
// which fills text 1229 with 0 and 12.
CXString UIDataDrivenStringGenerator::passcodeLength(int32_t iFeature) const {
  LONG lMinimum = 0, lMaximum = 0;
  // The helper fills a length and a character set on every call, though each rule is asked for
  // just one of them; the other lands in an unused variable.
  CXString csCharacters, csUnused;
  DsgPasscodeRule(m_pFeatureServices, iFeature, PasscodeModelRules::RULE_MINIMUM, lMinimum, csUnused);
  DsgPasscodeRule(m_pFeatureServices, iFeature, PasscodeModelRules::RULE_MAXIMUM, lMaximum, csUnused);
  LONG lUnused = 0;
  DsgPasscodeRule(m_pFeatureServices, iFeature, PasscodeModelRules::RULE_CHARACTERS, lUnused, csCharacters);
  const bool kfDigits = csCharacters.IsContainNumericCharsOnly() != 0;
  // The format texts are given int arguments, so the lengths are narrowed from LONG before the
  // variadic call.
  const int kiMinimum = static_cast<int>(lMinimum), kiMaximum = static_cast<int>(lMaximum);
  if (kiMinimum == kiMaximum) return DsgFormat(DsgText(kfDigits ? 1194 : 3196), kiMinimum);
  return DsgFormat(DsgText(kfDigits ? 1229 : 2674), kiMinimum, kiMaximum);
}

// Adds up the counters kept for the current login name and printer: the user's registry, a data
// file found with an empty server name and, for a printer that is not local, the file of its
// server. Without product data the total is 0 and the text is still made.
CXString UIDataDrivenStringGenerator::sheetsSaved() const {
  LONG lSum = 0;
  if (m_pProductData != nullptr) {
    const CXString kcsPrinter = m_pProductData->GetPrinterName();
    // The printer name is turned into a form fit for a registry key. The result is used twice, in
    // the registry path and as the section name of the first data file.
    const CXString kcsKey =
        OrdanUtilities::ConvertPrinterNameToRegistryKey(kcsPrinter, m_pProductData->GetAssociatedPrinterHandle());
    const CXString kcsLogin = DsgString(m_pFeatureServices, DsgTop({DM::FEAT_LOGIN_NAME}));
    User oUser(CXString(u"PrinterDriver"));
    lSum += oUser.GetUserDataLongFromRegistry(CXString::FormatString(u"Ecotide\\%s", kcsKey.GetLpcwstr()),
                                              CXString(u"SheetsSaved"), 0, true);
    OperatingSystem oSystem;
    // Adds one file's counter to the sum captured by reference. The section is the printer and the
    // key is the login name; a missing file or entry adds nothing.
    auto fnCounter = [&](const CXString& krcsServer, const CXString& krcsSection) {
      const CXString kcsFolder =
          CXString::FormatString(u"%s\\Ecotide", PrintDriver::GetOrdanDriverDataFilePath(krcsServer).GetLpcwstr());
      const CXString kcsFile = CXString::FormatString(u"%s\\OdqEcotide.ini", kcsFolder.GetLpcwstr());
      if (!oSystem.FileExists(kcsFile)) return;
      UTF8Ini oIni;
      lSum += static_cast<LONG>(oIni.GetPrivateProfileIntW(krcsSection, kcsLogin, 0, kcsFile));
    };
    fnCounter(CXString(), kcsKey);
    if (!m_pProductData->GetIsPrinterLocal()) {
      // The server's file uses the bare printer name as its section, so the path before the last
      // backslash is cut off: \\srv\Floor2 has that backslash at position 5 and leaves Floor2. A
      // name without a backslash is used whole.
      const int kiSlash = kcsPrinter.ReverseFind(u'\\');
      const CXString kcsShort = kiSlash < 0 ? kcsPrinter : kcsPrinter.Mid(kiSlash + 1, kcsPrinter.GetLength() - kiSlash - 1);
      fnCounter(m_pProductData->GetServerName(), kcsShort);
    }
  }
  return DsgFormat(DsgText(3675), static_cast<int>(lSum));
}

// Answers a request about a control. krcsText is the control's own text, returned for a request
// without a rule here and by some rules that lack their data. iFeature matters only to the
// requests that read it, such as the range, tray and passcode ones.
CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& kroContext, const CXString& krcsText,
                                                     int32_t iRequest, int32_t iFeature) const {
  DataModelFeatureServices* const p = m_pFeatureServices;
  // Ignores whether the range was found: the helper leaves 0 and 0, so the text always has its two
  // numbers.
  const auto fnIntegerRange = [&](UINT uFormat, const SettingIdentifier& kro) {
    int iLow = 0, iHigh = 0;
    DsgIntegerRange(p, kro, iLow, iHigh);
    return DsgFormat(DsgText(uFormat), iLow, iHigh);
  };
  // Reads the family anew at each use, so only the requests that depend on it pay for the look-up.
  const auto fnFamilyIn = [&](std::initializer_list<int32_t> il) { return DsgIn(il, DsgControllerFamily(p)); };
  switch (iRequest) {
    case 1:
      return generateUnspecifiedString(kroContext, false, nullptr);
    case 6:
      return generateRangeString(kroContext, static_cast<DM::tagFeatureEnum>(iFeature));
    case 7: {
      // A product without a model name keeps the control's text.
      const CXString kcs = modelName();
      return kcs.IsEmpty() ? krcsText : kcs;
    }
    case 8:
      // The name comes from the model's printer name option, not from the product data that the
      // count of saved sheets uses.
      return getPrinterName();
    case 9:
      return DsgFormat(DsgText(1501), static_cast<LPCWSTR>(getPrinterName()));
    case 10:
      return DsgFormat(DsgText(1821), gkszCurrentBuildDriverVersionText);
    case 11:
      // The copyright line takes its year as text.
      return DsgFormat(DsgText(4825), u"2000");
    case 12:
      return m_pStringLoader != nullptr
                 ? m_pStringLoader->GetStringForFeature(static_cast<DM::tagFeatureEnum>(iFeature))
                 : CXString();
    case 17:
      return faxSendTime(kroContext);
    case 19:
      return DsgText(4317) + u" " + DsgString(p, DsgTop({DM::FEAT_LOGIN_NAME}));
    case 20:
      return DsgFormat(DsgText(4185),
                       static_cast<LPCWSTR>(DsgString(p, DsgTop({DM::FEAT_MEDIA_SIZE_CUSTOM_NAME}))));
    case 21:
      return DsgFormat(DsgText(467),
                       static_cast<LPCWSTR>(DsgString(p, DsgTop({DM::FEAT_PRIV_UI_NEW_NAME}))));
    case 22: {
      SettingIdentifier o;
      // FEAT_FORMS_COL is a list, so the path needs an index; the first form's cycle start stands
      // for the range of them all.
      o.PushFeature(DM::FEAT_FORMS_COL, 0u);
      o.PushFeature(DM::FEAT_FORM_CYCLE_START);
      int iLow = 0, iHigh = 0;
      DsgIntegerRange(p, o, iLow, iHigh);
      // The lower figure is a fixed 2, and only the upper one comes from the model: an upper bound
      // of 50 shows as "(2-50)".
      return DsgText(3542) + u" " + CXString::FormatString(u"(%d-%d)", 2, iHigh);
    }
    case 25:
      return DsgString(p, DsgTop({DM::FEAT_PRIV_UI_TEMP_STRING}));
    case 26:
      if (p == nullptr) return CXString();
      // The tray is whatever the feature holds at this moment. Private tray values are mapped as
      // well, since the feature may be the interface's own tray choice.
      return GetInputTrayDisplayString(DsgOption(p, DsgTop({iFeature})), true);
    case 27: {
      if (p == nullptr) return krcsText;
      // Reads the size from the effective media of the context, so the name shown is that of the
      // size in force there.
      const int32_t kiSize = DsgOption(p, DsgIn(kroContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                             DM::FEAT_MEDIA_SIZE_OPTION}));
      // The model's media handler, as the model hands it to its data sources.
      auto* pIntegrator = dynamic_cast<SourceDataIntegratorInterfaces*>(p);
      // The name stays empty when the services object does not also offer the integrator
      // interface; the text is then formatted around an empty name.
      CXString csName;
      if (pIntegrator != nullptr)
        csName = pIntegrator->GetMediaHandler()
                     .GetPageSize(ValueId(static_cast<DM::tagValueEnum>(kiSize)))
                     .GetDisplayString();
      return DsgFormat(DsgText(545), static_cast<LPCWSTR>(csName));
    }
    case 28: {
      if (p == nullptr) return krcsText;
      // The custom size counterpart of the request before: the same text 545, but the name is made
      // from width, length and units because a custom size has no dictionary name to show.
      Dimension oWidth, oLength;
      p->GetDimensionFeature(DsgIn(kroContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH}))
          .GetValue(oWidth, DM::E_ASSERT_IF_UNSUPPORTED);
      p->GetDimensionFeature(DsgIn(kroContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH}))
          .GetValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED);
      const ValueId koUnits(static_cast<DM::tagValueEnum>(
          DsgOption(p, DsgIn(kroContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS}))));
      return DsgFormat(DsgText(545), static_cast<LPCWSTR>(
                                         PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(oWidth, oLength, koUnits, true)));
    }
    case 29:
      return DsgText(DsgOption(p, DsgTop({DM::FEAT_DRIVER_PDL})) == DM::VAL_DRIVER_PDL_PS ? 2295 : 1988);
    case 33: {
      // Looks for the reason to show in a fixed order: the message of the operations feature, then
      // a job type of none, then an unspecified tray. The first that applies wins, so moving a
      // test changes the text whenever two apply at once.
      if (DsgSupported(p, DsgTop({DM::FEAT_OPERATIONS}))) {
        OdqUniquePtr<const OptionCapability> apo =
            p->GetOptionFeature(DsgTop({DM::FEAT_OPERATIONS})).GetOptionCapabilities();
        // The capability can be missing and its message can be empty; in both cases the search
        // goes on to the job type.
        if (apo && !apo->GetCombinedOptionCbrButtonMsg().IsEmpty()) return apo->GetCombinedOptionCbrButtonMsg();
      }
      if (DsgSupported(p, DsgTop({DM::FEAT_JOB_TYPE})) &&
          DsgOption(p, DsgTop({DM::FEAT_JOB_TYPE})) == DM::VAL_JOB_TYPE_NONE)
        return DsgText(2443);
      if (DsgSupported(p, DsgTop({DM::FEAT_PRIV_UI_TRAY})) &&
          DsgOption(p, DsgTop({DM::FEAT_PRIV_UI_TRAY})) == DM::VAL_UNSPECIFIED)
        return DsgText(659);
      // The request is meant to be made only when one of the three reasons holds; otherwise this
      // asserts and gives an empty string.
      X_UNREACHABLE();
      return CXString();
    }
    case 54:
      return DsgFormat(DsgText(1705), 1);
    case 55:
      return fnIntegerRange(4252, DsgTop({DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS}));
    case 56:
      return fnIntegerRange(4194, DsgTop({DM::FEAT_PAD_PRINTING, DM::FEAT_NUMBER_OF_SHEETS_PER_PAD}));
    case 57:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_TRIM_WIDTH}),
          DM::FEAT_UI_BOOKLET_TRIM_UNITS, false);
    case 58: {
      int iLow = 0, iHigh = 0;
      DsgIntegerRange(p, DsgTop({DM::FEAT_ADJUST_LIGHTNESS}), iLow, iHigh);
      // The upper bound tells which scale the device uses: exactly 100 takes text 1073, any other
      // bound, including the 0 of a missing range, takes 2553.
      return DsgText(iHigh == 100 ? 1073 : 2553);
    }
    case 60: {
      const CXString kcs = productValueString(DM::VAL_JOB_TYPE_PROOF_PRINT);
      // The text names the job type in two places, hence the same argument twice.
      return DsgFormat(DsgText(1857), static_cast<LPCWSTR>(kcs), static_cast<LPCWSTR>(kcs));
    }
    case 61:
      return DsgFormat(DsgText(1285), static_cast<LPCWSTR>(productValueString(DM::VAL_JOB_TYPE_PROOF_PRINT)));
    case 62:
    case 63:
      return GetDraftModeOrTonerSaverString();
    case 64:
    case 65:
      return productValueString(DM::VAL_JOB_TYPE_PROOF_PRINT);
    case 66:
      return DsgText(
          DsgSupported(p, DsgTop({DM::FEAT_FAX_OUT_COL, DM::FEAT_SENDER_COL, DM::FEAT_CHARGE_NUMBER}))
              ? 4043
              : 1557);
    case 67:
      return DsgLengthsInFormat(
          p, 606, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_TRIM_WIDTH}),
          DsgIsInches(p, DM::FEAT_UI_BOOKLET_TRIM_UNITS));
    case 68:
    case 69: {
      // These two requests do not say which dialog is asking, so all three units features are
      // tried and a single one set to inches is enough to show inches.
      const bool kfInches = DsgIsInches(p, DM::FEAT_UI_TRIMMING_DIALOG_UNITS) ||
                            DsgIsInches(p, DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS) ||
                            DsgIsInches(p, DM::FEAT_UI_BOOKLET_TRIM_UNITS);
      // Request 68 is the final height with text 4712, request 69 the position offset with text
      // 4713; both choices below hang on the same test and must stay in step.
      return DsgLengthsInFormat(
          p, iRequest == 68 ? 4712 : 4713,
          DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL,
                  iRequest == 68 ? DM::FEAT_TRIM_FINAL_HEIGHT : DM::FEAT_TRIM_POSITION_OFFSET}),
          kfInches);
    }
    case 71: {
      // Mixes two sources: the number of pads is the value set now, while the limit is the upper
      // bound of the copies range. The lower bound is read along with it and not shown.
      int iPads = 0, iLow = 0, iHigh = 0;
      if (p != nullptr)
        p->GetIntegerFeature(DsgTop({DM::FEAT_PAD_PRINTING, DM::FEAT_PRIV_UI_NUMBER_OF_PADS}))
            .GetValue(iPads, DM::E_ASSERT_IF_UNSUPPORTED);
      DsgIntegerRange(p, DsgTop({DM::FEAT_COPIES}), iLow, iHigh);
      return DsgFormat(DsgText(325), iPads, iHigh);
    }
    case 72:
      return passcodeLength(iFeature);
    case 73:
      // The branding is asked first; the controller family only refines the text for this one
      // branding, and other brandings get text 3537 whatever the family.
      if (DsgOption(p, DsgTop({DM::FEAT_WEB_LINK_SUPPORT_BRANDING})) == DM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN)
        return DsgText(
            fnFamilyIn({DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_A1, DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI})
                ? 4562
                : 584);
      return DsgText(3537);
    case 74:
      return DsgText(DsgOption(p, DsgTop({DM::FEAT_WEB_LINK_SUPPORT_BRANDING})) == DM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN ? 4563 : 4010);
    case 76: {
      int iLow = 0, iHigh = 0;
      DsgIntegerRange(p, DsgTop({DM::FEAT_ADJUST_BW_DARKNESS_VALUE}), iLow, iHigh);
      // The blanks are part of the layout: they spread the lower bound, the zero and the upper
      // bound over one line, so changing their number moves the figures.
      return CXString::FormatString(u"%d                           0                           %d", iLow, iHigh);
    }
    case 77:
      return fnIntegerRange(2602, DsgTop({DM::FEAT_JOB_SAVE_DISPOSITION_CONTEXT, DM::FEAT_SAVE_INFO_CONTEXT,
                                          DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER}));
    case 81:
      return DsgText(
          fnFamilyIn({DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_A1, DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI})
              ? 2829
              : 1995);
    case 83:
      return sheetsSaved();
    case 84:
      return DsgRangeOfLengths(
          p,
          DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL,
                  DM::FEAT_PERFECT_BIND_TRIM_WIDTH}),
          DM::FEAT_TRIM_SIZE_CUSTOM_UNITS, true);
    case 85:
      return DsgRangeOfLengths(
          p,
          DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL,
                  DM::FEAT_PERFECT_BIND_TRIM_HEIGHT}),
          DM::FEAT_TRIM_SIZE_CUSTOM_UNITS, true);
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
      // The six requests lean on the order of the enum: request 86 is the cover's X alignment and
      // request 88 the feature two places after it. The six features must stay consecutive and in
      // the order of their requests.
      return DsgRangeOfLengths(p,
                               DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                       DM::FEAT_PERFECT_BIND_COVER_X_ALIGN + (iRequest - 86)}),
                               DM::FEAT_IMAGE_SHIFT_UNITS, true);
    case 93: {
      CXString cs = m_pStringLoader != nullptr
                        ? m_pStringLoader->GetStringForFeature(static_cast<DM::tagFeatureEnum>(iFeature))
                        : CXString();
      // The product may have no name for the feature, so the control's own text steps in before
      // the suffix is added.
      if (cs.IsEmpty()) cs = krcsText;
      return CXString::FormatString(u"%s %s", cs.GetLpcwstr(), DsgText(4579).GetLpcwstr());
    }
    case 94:
      // Requests 94 to 99 show just two ranges, final height and position offset. They come in
      // three pairs that differ in the units feature: booklet trim, trimming dialog and pad
      // trimming dialog. A wrong pair would show the right range in another dialog's unit.
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}),
          DM::FEAT_UI_BOOKLET_TRIM_UNITS, true);
    case 95:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET}),
          DM::FEAT_UI_BOOKLET_TRIM_UNITS, true);
    case 96:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}),
          DM::FEAT_UI_TRIMMING_DIALOG_UNITS, true);
    case 97:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET}),
          DM::FEAT_UI_TRIMMING_DIALOG_UNITS, true);
    case 98:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_FINAL_HEIGHT}),
          DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS, true);
    case 99:
      return DsgRangeOfLengths(
          p, DsgTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_TRIM_POSITION_OFFSET}),
          DM::FEAT_UI_TRIMMING_PAD_DIALOG_UNITS, true);
    case 100:
      // The product list comes before the feature, so for these products the feature asked for
      // makes no difference.
      if (DsgListed(PC::UI_SINGLE_PASS_COLOR, productCode())) return DsgText(4844);
      return DsgText(iFeature == DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY ? 3258
                     : iFeature == DM::FEAT_UI_COLOR_EFFECTS          ? 4907
                                                                           : 4706);
    case 104:
      // This text may carry a placeholder for the application name, so it passes through the token
      // replacement first.
      return replaceTokens(u'%', DsgText(4888));
    case 105:
      return DsgText(4886) + u":";
    case 106:
      return DsgText(DsgOption(p, DsgTop({DM::FEAT_PRIV_UI_AL_JOB_TYPE})) == DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB ? 4935 : 4934);
    case STRING_REQUEST_UNITS_LABEL:
    case STRING_REQUEST_UNITS_IN_TEXT: {
      // The entry molecules' unit labels.
      const CXString csUnit(DsgContextIsMetric(p, kroContext, iFeature) ? u"mm" : u"in");
      if (iRequest == STRING_REQUEST_UNITS_LABEL) return csUnit;
      // The unit is put in by hand instead of by Format, so other percent signs in the control's
      // text do no harm, and a text without a placeholder comes back as it is. In "Width (%s)" the
      // placeholder is at position 7: 7 characters before it, the unit, then the 1 character
      // behind it.
      const int kiAt = krcsText.Find(u"%s", 0);
      if (kiAt < 0) return krcsText;
      return krcsText.Left(kiAt) + csUnit + krcsText.Mid(kiAt + 2, krcsText.GetLength() - kiAt - 2);
    }
    default:
      return krcsText;
  }
}

// ---- ranges, unspecified wording, ellipses, tokens ---------------------

CXString UIDataDrivenStringGenerator::generatePageRangeString(const RangeCapability* kpCapability) {
  const DsgRangeView apRange{kpCapability};
  X_ASSERT((apRange->GetNumberOfValues() >= 1));
  // Without ranges the bounds read 0 to 0; nothing is read past the empty list.
  RangeOfInteger oRange(0, 0);
  if (apRange->GetNumberOfValues() >= 1) oRange = kpCapability->GetLargestAndSmallestRangeValues();
  // The bounds go in as ready strings instead of plain numbers, so Number decides how they are
  // written.
  const CXString kcsLow = Number(static_cast<int>(oRange.GetLowerBound())).GetStringValue(0, kDsgRounding, true, false, true);
  const CXString kcsHigh = Number(static_cast<int>(oRange.GetUpperBound())).GetStringValue(0, kDsgRounding, true, false, true);
  return DsgFormat(DsgText(2253), static_cast<LPCWSTR>(kcsLow), static_cast<LPCWSTR>(kcsHigh));
}

CXString UIDataDrivenStringGenerator::generateRangeString(const ListOfFeaturesRef& kroContext,
                                                          DM::tagFeatureEnum eFeature) const {
  const int32_t kiFeature = static_cast<int32_t>(eFeature);
  if (kiFeature == DM::FEAT_PAGE_RANGES) {
    // The page ranges are a list: its capability is the list's.
    const OdqUniquePtr<const RangeCapability> kapoCapability =
        kroContext.GetListOfValues(FeatureId(eFeature)).GetRangeCapabilities();
    return generatePageRangeString(kapoCapability.get());
  }
  // These two features are integers whose range is read as lengths and shown in points, the gutter
  // in whole points and the creep with one decimal.
  if (kiFeature == DM::FEAT_BOOKLET_GUTTER_DIMENSION_X || kiFeature == DM::FEAT_BOOKLET_GUTTER_CREEP_X) {
    Dimension oLow, oHigh;
    OdqUniquePtr<RangeCapability> apo = kroContext.GetIntegerFeature(FeatureId(eFeature)).GetRangeCapabilities();
    // Without a capability both lengths keep their default, and the text is made from those.
    if (apo) apo->GetDimensionRangeValues(oLow, oHigh);
    const DWORD kdwDecimals = kiFeature == DM::FEAT_BOOKLET_GUTTER_DIMENSION_X ? 0 : 1;
    return oLow.GetStringValue(Dimension::UNITS_POINTS, kdwDecimals, kDsgRounding, false, true) + u" - " +
           oHigh.GetStringValue(Dimension::UNITS_POINTS, kdwDecimals, kDsgRounding, false, true) + u" " + DsgText(3163);
  }
  // A feature needs its own branch above before a range can be requested for it; until then this
  // asserts and the text is empty.
  X_ASSERT((false), u"Unhandled feature %s in UIDataDrivenStringGenerator::generateRangeString",
           FeatureId(eFeature).GetDisplayString().GetLpcwstr());
  return CXString();
}

// Chooses the wording for a setting that holds no single value. The context, the controller family
// and the multi-edit flag select a pair of texts, and fAlternative selects one of the pair.
CXString UIDataDrivenStringGenerator::generateUnspecifiedString(const ListOfFeaturesRef& kroContext, bool fAlternative,
                                                                const UIMenuItemBaseData* kpMenuItem) const {
  // Without a model the family is unknown, so the plain pair of the Quillon family is used.
  if (m_pFeatureServices == nullptr) return DsgText(fAlternative ? 2273 : 2685);
  const ListOfFeaturesRef koRoot = m_pFeatureServices->GetFeatures();
  const SettingIdentifier& kroContextId = kroContext.GetFeatureIdWithContextRef();
  const int32_t kiLeaf = static_cast<int32_t>(kroContextId.GetLeafFeatureEnum());
  // Plain contexts are the top of the model and the four collections listed. Any other context is
  // treated as one of the special pages and gets that wording.
  const bool kfPlain = kroContextId == koRoot.GetFeatureIdWithContextRef() ||
                       DsgIn({DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_MEDIA_COL_DATABASE,
                              DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_UI_PCL_TRAY_TEMP_COL},
                             kiLeaf);
  const int32_t kiFamily = static_cast<int32_t>(
      koRoot.GetOptionFeature(FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY)).GetValue().GetValueEnum());
  UINT uText = 0;
  if (kfPlain) {
    if (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
      uText = fAlternative ? 2273 : 2685;
    else
      uText = fAlternative ? 1361 : 1860;
  } else {
    // The flag says whether several special pages are edited together; it stays false if it cannot
    // be read, which selects the pair for a single one.
    bool fMulti = false;
    koRoot.GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_SPECIAL_PAGES_IS_MULTI_EDIT))
        .GetValue(fMulti, DM::E_ASSERT_IF_UNSUPPORTED);
    if (fMulti)
      uText = fAlternative ? 2562 : 1907;
    else
      uText = fAlternative ? 4343 : 4244;
    // The item code of the menu's tray item.
    if (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && kpMenuItem != nullptr && kpMenuItem->getKind() == 100 &&
        static_cast<int32_t>(kpMenuItem->getFeatureSetting(kroContext).GetLeafFeatureEnum()) ==
            DM::FEAT_PRIV_UI_TRAY)
      uText = 100;
  }
  // The menu item's text 100 replaces the special pages' wording only. It needs the item itself,
  // which valueText hands over for request 3.
  return DsgText(uText);
}

CXString UIDataDrivenStringGenerator::addEllipsesIfNecessary(const ListOfFeaturesRef& kroContext, const CXString& krcsText,
                                                             DM::tagValueEnum eValue) const {
  // Ordered stock gets the ellipsis text without further tests, the four pre-cut tab types only
  // when there is something more to set, and other values come back unchanged.
  const int32_t kiValue = static_cast<int32_t>(eValue);
  if (kiValue == DM::VAL_MEDIA_TYPE_ORDERED_STOCK) return krcsText + DsgText(2575);
  if (!DsgIn({DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, DM::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS,
              DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS,
              DM::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS},
             kiValue))
    return krcsText;
  // The order count belongs to the media collection. If the context is that collection the feature
  // is its direct child; otherwise the path must first step into it.
  const bool kfInMedia = static_cast<int32_t>(kroContext.GetFeatureIdWithContextRef().GetLeafFeatureEnum()) ==
                         DM::FEAT_MEDIA_COL;
  // One supported setting out of the three is enough: image shift, order count or tab margin.
  // Missing services count as unsupported, so then no ellipsis is added.
  if (DsgSupported(m_pFeatureServices, DsgIn(kroContext, {DM::FEAT_X1_IMAGE_SHIFT})) ||
      DsgSupported(m_pFeatureServices,
                   kfInMedia ? DsgIn(kroContext, {DM::FEAT_MEDIA_ORDER_COUNT})
                             : DsgIn(kroContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT})) ||
      DsgSupported(m_pFeatureServices, DsgIn(kroContext, {DM::FEAT_PRIV_UI_TAB_MARGIN})))
    return krcsText + DsgText(2575);
  return krcsText;
}

CXString UIDataDrivenStringGenerator::replaceTokens(WCHAR chDelimiter, CXString csText) const {
  // Only the first pair of delimiters is looked at. In "About %APPNAME%" they stand at 6 and 14,
  // so the token is the 9 characters from 6 on, and an application named Editor gives "About
  // Editor". With no pair the text is returned unchanged.
  const int kiFirst = csText.Find(chDelimiter);
  if (kiFirst < 0) return csText;
  const int kiSecond = csText.Find(chDelimiter, kiFirst + 1);
  if (kiSecond < 0) return csText;
  const CXString kcsToken = csText.Mid(kiFirst, kiSecond - kiFirst + 1);
  // The name is compared with its percent signs, so a token can only match when the percent sign
  // is also the delimiter passed in.
  if (kcsToken.Compare(u"%APPNAME%") == 0) {
    const CXString kcsName = DsgString(m_pFeatureServices, DsgTop({DM::FEAT_APPLICATION_NAME}));
    csText.Replace(kcsToken, kcsName);
  }
  return csText;
}

// ---- finisher-specific and product strings ------------------------------

bool UIDataDrivenStringGenerator::requiresFinisherSpecificString() const {
  // The gate for the finisher tables. DsgFinisherTextId takes any product outside families A and B
  // for family C, so it must not be reached by a product that fails this test.
  const CXString kcs = productCode();
  return DsgListed(PC::UI_FINISHER_FAMILY_A, kcs) || DsgListed(PC::UI_FINISHER_FAMILY_B, kcs) ||
         DsgListed(PC::UI_FINISHER_FAMILY_C, kcs);
}

// For callers that may have no generator and do not care whether a text was found: both cases
// simply give an empty string.
CXString UIDataDrivenStringGenerator::finisherSpecificStringOf(const UIDataDrivenStringGenerator* p,
                                                              DM::tagValueEnum eValue) {
  bool fFound = false;
  return p != nullptr ? p->generateFinisherSpecificString(eValue, fFound) : CXString();
}

CXString UIDataDrivenStringGenerator::generateFinisherSpecificString(DM::tagValueEnum eValue, bool& rfFound) const {
  // rfFound tells "no special text for this value" from "a text was loaded", which the string
  // alone cannot show. It is cleared first so that the early returns need not set it.
  rfFound = false;
  const int32_t kiValue = static_cast<int32_t>(eValue);
  // Products outside the finisher families have one special value, the post-fuser inserter, named
  // by the product's loader. It counts as found even if that name is empty.
  if (!requiresFinisherSpecificString()) {
    if (kiValue != DM::VAL_MEDIA_POST_FUSER_INSERTER) return CXString();
    rfFound = true;
    return productValueString(DM::VAL_MEDIA_POST_FUSER_INSERTER);
  }
  if (m_pFeatureServices == nullptr) return CXString();
  const CXString kcsProduct = productCode();
  // The unit actually installed selects the table row, so the same bin can change its name when
  // the installed options change.
  const int32_t kiUnit = DsgOption(
      m_pFeatureServices,
      DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}));
  // Asked for family C only, since the shift by one name exists in that table alone.
  const bool kfInserter =
      DsgListed(PC::UI_FINISHER_FAMILY_C, kcsProduct) &&
      DsgOption(m_pFeatureServices, DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                            DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL})) ==
          DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED;
  const int32_t kiText = DsgFinisherTextId(kcsProduct, kiUnit, kiValue, kfInserter);
  if (kiText == 0) return CXString();
  rfFound = true;
  // Goes through the product's loader, so a product can still reword the text that the table
  // selects.
  return productText(static_cast<UINT>(kiText));
}

CXString UIDataDrivenStringGenerator::generateProductSpecificString(DM::tagValueEnum eValue) const {
  return productValueString(static_cast<int32_t>(eValue));
}

CXString UIDataDrivenStringGenerator::generateMultiPasscodeString(const CXString& krcsLabel, const CXString& krcsPasscode) {
  // Shows one star for each character, so the length can be seen but not the passcode: "Passcode:"
  // with four characters becomes "Passcode: ****". An empty passcode leaves the label and a blank.
  CXString cs = krcsLabel;
  cs += u" ";
  for (int i = 0; i < krcsPasscode.GetLength(); ++i) cs += u"*";
  return cs;
}

CXString UIDataDrivenStringGenerator::getPrinterName() const {
  if (m_pFeatureServices == nullptr) return CXString();
  return m_pFeatureServices->GetFeatures()
      .GetOptionFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME))
      .GetValue()
      .GetDisplayString();
}

// ---- options, feature observers, menu items ----------------------------

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& kroContext, const UIOptionData& kroOption) const {
  // An option's text is sought in four steps: a string request, then its own text, then the
  // product's wording, then the dictionary's display string. A request ends the search even if its
  // result is empty.
  if (kroOption.getStringRequest() != 0)
    return generateOptionString(kroContext, kroOption.getValueEnum(), kroOption.getText(), kroOption.getStringRequest());
  if (kroOption.getText() != 0) {
    const CXString csText = UIDecodeTextField(kroOption.getText());
    // A text field that decodes to nothing is treated like a missing one, so the option still gets
    // a name from the steps below.
    if (!csText.IsEmpty()) return csText;
  }
  const auto keValue = static_cast<DM::tagValueEnum>(kroOption.getValueEnum());
  if (m_pStringLoader != nullptr) {
    const CXString cs = m_pStringLoader->GetStringForValue(keValue);
    if (!cs.IsEmpty()) return cs;
  }
  return ValueId(keValue).GetDisplayString();
}

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& kroContext, const UIFeatureObserverData* kpData,
                                                     DM::tagValueEnum eValue) const {
  // Missing observer data gives an empty string, whereas data that merely lacks the value falls
  // back to the display string.
  if (kpData == nullptr) return CXString();
  const UIFeatureObserverData::ValueEntry* kpEntry = kpData->findEntry(static_cast<int32_t>(eValue));
  if (kpEntry == nullptr) return ValueId(eValue).GetDisplayString();
  const CXString kcsOwn = kpEntry->text != 0 ? UIDecodeTextField(kpEntry->text) : CXString();
  // Overload 0 marks an observer entry; valueText has rules of its own for it, for instance a
  // display string when the entry has no text.
  return valueText(static_cast<int32_t>(eValue), kpEntry->iStringRequest, kcsOwn, 0, kroContext, nullptr);
}

CXString UIDataDrivenStringGenerator::generateOptionString(const ListOfFeaturesRef& kroContext, int32_t iValue,
                                                           uint64_t ullText, int32_t iRequest) const {
  // The display string, the rows' usual text, needs none of the rules' state.
  if (iRequest == 5) return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetDisplayString();
  // The option's own text serves some rules as the answer and others as a format or a fallback, so
  // it is decoded before the request is looked at.
  const CXString kcsOwn = ullText != 0 ? UIDecodeTextField(ullText) : CXString();
  return valueText(iValue, iRequest, kcsOwn, 1, kroContext, nullptr);
}

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& kroContext,
                                                     const UIMenuItemBaseData* kpItem) const {
  if (kpItem == nullptr) return CXString();
  // A menu item brings no text of its own but goes along itself, because the unspecified wording
  // looks at its kind and feature.
  return valueText(kpItem->getValue(), kpItem->getStringRequestId(), CXString(), 2, kroContext, kpItem);
}

// iOverload: 0 feature-observer entry, 1 option, 2 menu item.
CXString UIDataDrivenStringGenerator::valueText(int32_t iValue, int32_t iRequest, const CXString& krcsOwnText, int iOverload,
                                                const ListOfFeaturesRef& kroContext,
                                                const UIMenuItemBaseData* kpItem) const {
  DataModelFeatureServices* const p = m_pFeatureServices;
  const bool kfObserver = iOverload == 0, kfOption = iOverload == 1, kfMenu = iOverload == 2;
  // The product code only for the rules that ask it.
  CXString csProductCache;
  // A flag and not a test for an empty string, because the product code may itself be empty and
  // would then be read again on each use.
  bool fProductRead = false;
  const auto fnProduct = [&]() -> const CXString& {
    if (!fProductRead) {
      csProductCache = productCode();
      fProductRead = true;
    }
    return csProductCache;
  };
  const auto fnDisplay = [&] { return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetDisplayString(); };
  const auto fnFamily = [&] { return DsgControllerFamily(p); };
  const auto fnUnit = [&] {
    return DsgOption(p, DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}));
  };
  // Three conditions in turn: the delivery unit is a supported feature, the product is listed, and
  // the unit is one of the two finishers. Requests 107 and 108 use it to choose between two
  // wordings.
  const auto fnB5C5 = [&] {
    if (!DsgSupported(p, DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL})) ||
        !DsgListed(PC::UI_B5_C5_FINISHERS, fnProduct()))
      return false;
    const int32_t kiUnit = fnUnit();
    return kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_B5 || kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C5_TYPE_FINISHER;
  };
  // Decides whether the installed finisher can make booklets, from the unit, the booklet module
  // and the product. Observer entries and options follow different product lists, so a change to
  // one branch does not carry over to the other.
  const auto fnBookletMaker = [&] {
    const int32_t kiUnit = fnUnit();
    const bool kfModule =
        DsgOption(p, DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                             DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL})) == DM::VAL_INSTALLABLE_BOOKLET_MODULE_ACTUAL_INSTALLED;
    if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER) return true;
    // For an observer the staple-free unit counts on every product and the office booklet unit
    // only on the short list. Further down, for options, both need the same longer list.
    if (kfObserver) {
      if (DsgListed(PC::UI_BOOKLET_OFFICE_FINISHER_SHORT, fnProduct()) &&
          kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_BOOKLET_MAKER)
        return true;
      if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_STAPLE_FREE_STAPLE_BOOKLET_MAKER) return true;
      // This unit makes booklets only together with the module, so neither is enough alone; the
      // option rules repeat the condition below.
      return kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB && kfModule;
    }
    if (DsgListed(PC::UI_BOOKLET_OFFICE_FINISHERS, fnProduct()) &&
        (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_BOOKLET_MAKER ||
         kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_STAPLE_FREE_STAPLE_BOOKLET_MAKER))
      return true;
    if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB && kfModule) return true;
    if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER && (DsgListed(PC::UI_BOOKLET_OFFICE_FINISHER_FIRST, fnProduct()) ||
                                              DsgListed(PC::UI_BOOKLET_OFFICE_FINISHER_SECOND, fnProduct())))
      return true;
    if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_B4 || kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_B5)
      return DsgListed(PC::UI_B5_C5_FINISHERS, fnProduct());
    return false;
  };
  const auto fnVtkq = [&] { return m_pProductData != nullptr && m_pProductData->IsVTKQSupported(); };
  // Several requests are defined for some callers only. A case that does not serve the current
  // overload breaks out of the switch and ends in the assertion at the bottom, so a new case must
  // return for each overload it is meant for.
  switch (iRequest) {
    case 0:
      if (kfObserver) return krcsOwnText.IsEmpty() ? fnDisplay() : krcsOwnText;
      if (kfOption) return krcsOwnText;
      break;
    case 1:
      return generateUnspecifiedString(kroContext, false, nullptr);
    case 2:
      if (!kfObserver) return generateUnspecifiedString(kroContext, false, nullptr);
      break;
    case 3:
      if (kfOption) return generateUnspecifiedString(kroContext, false, nullptr);
      // The item is passed along because a tray item can have a wording of its own; options and
      // observers have none.
      if (kfMenu) return generateUnspecifiedString(kroContext, false, kpItem);
      break;
    case 5:
      return fnDisplay();
    case 12: {
      bool fFound = false;
      // Finisher wording comes first, the product's next and the display string last. fFound
      // decides the first step, so a finisher text that loads empty is still final.
      if (requiresFinisherSpecificString()) {
        CXString cs = generateFinisherSpecificString(static_cast<DM::tagValueEnum>(iValue), fFound);
        if (fFound) return cs;
      }
      const CXString kcs = productValueString(iValue);
      return kcs.IsEmpty() ? fnDisplay() : kcs;
    }
    case 13:
      // There is no fallback to the display string here: if the product has no wording, the result
      // is empty or just the ellipsis.
      return addEllipsesIfNecessary(kroContext, productValueString(iValue),
                                    static_cast<DM::tagValueEnum>(iValue));
    case 14:
    case 15:
    case 16:
      if (kfOption) {
        // The order follows the requests: 14 is the old location, 15 the moved and 16 the new one.
        // The option's own text is the format that takes the location.
        static const int32_t kaiLocations[] = {DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_LOCATION,
                                               DM::FEAT_PRIV_UI_ZEVOZE_MOVED_PHONEBOOK_LOCATION,
                                               DM::FEAT_PRIV_UI_ZEVOZE_NEW_PHONEBOOK_LOCATION};
        CXString csLocation;
        kroContext.GetStringFeature(FeatureId(static_cast<DM::tagFeatureEnum>(kaiLocations[iRequest - 14])))
            .GetValue(csLocation, DM::E_ASSERT_IF_UNSUPPORTED);
        return DsgFormat(krcsOwnText, static_cast<LPCWSTR>(csLocation));
      }
      break;
    case 18:
      if (!kfMenu) {
        // Reads as no booklet when the feature is unsupported or there are no services, so that
        // case needs no separate branch.
        bool fBooklet = false;
        if (p != nullptr)
          p->GetBooleanFeature(DsgTop({DM::FEAT_BOOKLET})).GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
        return DsgText(fBooklet ? 3451 : 2926);
      }
      break;
    case 23:
      if (kfOption) {
        const auto keFamily = static_cast<DM::tagValueEnum>(fnFamily());
        // Colour is assumed unless a Tarvos controller supports the feature and says otherwise.
        // The support test also covers missing services, which is why p can be used inside the
        // branch.
        bool fColor = true;
        if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS && DsgSupported(p, DsgTop({DM::FEAT_COLOR_SUPPORTED})))
          p->GetFeatures()
              .GetBooleanFeature(FeatureId(DM::FEAT_COLOR_SUPPORTED))
              .GetValue(fColor, DM::E_ASSERT_IF_UNSUPPORTED);
        return DsgText(ProductStringLoader::ColourModeTextId(static_cast<DM::tagValueEnum>(iValue), keFamily, fColor));
      }
      break;
    case 24:
      if (kfOption) return krcsOwnText;
      break;
    case 26:
      return GetInputTrayDisplayString(iValue, true);
    case 30:
      if (kfOption) {
        // For these products the loader names the value, ahead of the family and product rules;
        // requests 31 and 32 begin the same way.
        if (fnVtkq()) return productValueString(iValue);
        // An empty string is the answer for other families, not a failure: the option simply has
        // no text there. Requests 34 to 41 treat foreign families alike.
        if (fnFamily() != DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) return CXString();
        if (DsgListed(PC::UI_FINISHER_OUTPUT_STACKER, fnProduct())) return DsgText(1199);
        if (DsgListed(PC::UI_FINISHER_OUTPUT_CENTER, fnProduct())) return DsgText(3968);
        return krcsOwnText;
      }
      break;
    case 31:
      if (kfOption) {
        if (fnVtkq()) return productValueString(iValue);
        // The product lists are asked before the installed unit, so on a listed product the unit
        // has no influence. The option's own text remains when neither list nor unit applies.
        if (DsgListed(PC::UI_FINISHER_LOWER_RIGHT, fnProduct())) return DsgText(2037);
        if (DsgListed(PC::UI_FINISHER_SECOND_STACKER, fnProduct())) return DsgText(1199);
        const int32_t kiUnit =
            p != nullptr ? static_cast<int32_t>(p->GetFeatures()
                                                    .GetOptionFeatureFromContext(DsgTop(
                                                        {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                         DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}))
                                                    .GetValue()
                                                    .GetValueEnum())
                         : DM::VAL_UNSPECIFIED;
        if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_A_TYPE_FINISHER ||
            (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_GA_TYPE_FINISHER && DsgListed(PC::UI_GA_TYPE_FINISHER, fnProduct())))
          return DsgText(3968);
        if (kiUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C_TYPE_FINISHER_BOOKLET_MAKER) return DsgText(1199);
        return krcsOwnText;
      }
      break;
    case 32:
      if (kfOption) {
        if (fnVtkq()) return productValueString(iValue);
        return DsgText(fnUnit() == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C_TYPE_FINISHER_BOOKLET_MAKER ? 3968 : 3158);
      }
      break;
    case 34:
    case 35:
      if (kfOption) return fnFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK ? krcsOwnText : CXString();
      break;
    case 36:
      if (kfOption) {
        if (fnFamily() != DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) return CXString();
        return DsgListed(PC::UI_PELLOR_FINISHER_TRAY, fnProduct()) ? DsgText(453) : krcsOwnText;
      }
      break;
    case 37:
    case 38:
      if (kfOption) {
        if (fnFamily() != DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) return CXString();
        // The option's own text is the general name; listed products get text 3582 for request 37
        // and 3413 for request 38.
        return DsgListed(PC::UI_PELLOR_LEFT_RIGHT_TRAYS, fnProduct()) ? DsgText(iRequest == 37 ? 3582 : 3413) : krcsOwnText;
      }
      break;
    case 39:
    case 40:
    case 41:
      if (kfOption) return fnFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR ? krcsOwnText : CXString();
      break;
    case 42:
      if (kfObserver) {
        // The text depends on the staple position now set in the model and not on the value passed
        // in. Any position other than unspecified and rear gets text 1548.
        const int32_t kiPosition = DsgOption(p, DsgTop({DM::FEAT_STAPLE_POSITION}));
        return DsgText(kiPosition == DM::VAL_UNSPECIFIED                 ? 1621
                       : kiPosition == DM::VAL_STAPLE_POSITION_REAR ? 2945
                                                                         : 1548);
      }
      break;
    case 44:
    case 45:
      if (kfOption) {
        const int32_t kiPdl = DsgOption(p, DsgTop({DM::FEAT_DRIVER_PDL}));
        // Both requests ask for the page description language. Request 44 singles out PostScript,
        // while 45 puts PCL XL in the same group.
        return DsgText(kiPdl == DM::VAL_DRIVER_PDL_PS || (iRequest == 45 && kiPdl == DM::VAL_DRIVER_PDL_PCLXL) ? 3680 : 2398);
      }
      break;
    case 46:
    case 47:
    case 48:
      if (kfOption)
        return productValueString(iRequest == 46   ? DM::VAL_OUTPUT_BIN_TOP
                                  : iRequest == 47 ? DM::VAL_OUTPUT_BIN_STACKER
                                                   : DM::VAL_OUTPUT_BIN_FINISHER_OUTPUT);
      break;
    case 49:
      // Menu items go by the controller family. Options and observer entries go by the folds the
      // device offers, which needs the services; without them the text is empty.
      if (kfMenu) return DsgText(fnFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ? 1098 : 2225);
      return p != nullptr ? GetZFoldDisplayString(*p) : CXString();
    case 50:
      if (kfMenu) return DsgText(fnFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ? 2110 : 3204);
      return p != nullptr ? GetCFoldDisplayString(*p) : CXString();
    case 51:
      if (kfOption) return p != nullptr ? GetBiFoldMultipleDisplayString(*p) : CXString();
      break;
    case 59:
      if (!kfMenu) {
        // The special wording applies only with a booklet-making finisher; all other devices keep
        // the text that came with the value.
        if (!fnBookletMaker()) return krcsOwnText;
        return DsgText(iValue == DM::VAL_UI_FINSHING_BOOKLET_111 ? 2748 : 3822);
      }
      break;
    case 70:
      if (kfOption)
        return DsgText(DsgSupported(p, DsgTop({DM::FEAT_UI_FINSHING_BOOKLET})) ? 4166 : 3632);
      break;
    case 75:
      // The phrase joins two values: the colour choice now in the model and the value of this menu
      // item.
      if (kfMenu)
        return UINaturalLanguageListMolecule::getColorPhrase(
            static_cast<DM::tagValueEnum>(DsgOption(p, DsgTop({DM::FEAT_PRIV_NL_COLORS}))),
            static_cast<DM::tagValueEnum>(iValue));
      break;
    case 78:
      if (kfOption) {
        const SettingIdentifier ko = DsgTop(
            {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL});
        // Support is tested before the value is read, so a device without the feature gets the
        // general text 1806.
        return DsgText(DsgSupported(p, ko) && DsgOption(p, ko) == DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID ? 1169 : 1806);
      }
      break;
    case 79:
      if (kfOption) {
        // The number of choices tells the feeders apart: more than two take text 1266. A missing
        // capability leaves 0 and so takes 3937.
        int iCount = 0;
        if (p != nullptr) {
          OdqUniquePtr<const OptionCapability> apo =
              p->GetOptionFeature(DsgTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                          DM::FEAT_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL}))
                  .GetOptionCapabilities();
          if (apo) iCount = apo->GetNumberOfValues();
        }
        return DsgText(iCount > 2 ? 1266 : 3937);
      }
      break;
    case 80:
      if (kfOption) {
        const int32_t kiAssist = DsgOption(p, DsgTop({DM::FEAT_IMAGE_ASSIST_THRESHOLD}));
        return DsgText(kiAssist == DM::VAL_IMAGE_ASSIST_THRESHOLD_DISABLED ? 3299 : kiAssist == DM::VAL_IMAGE_ASSIST_THRESHOLD_25 ? 746 : kiAssist == DM::VAL_IMAGE_ASSIST_THRESHOLD_255 ? 3940 : 2108);
      }
      break;
    case 92:
      if (kfOption) {
        if (iValue == DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_1_MINUTE) return productText(4543);
        // Leans on six consecutive enum values in the order of kaiMinutes: the value two places
        // after the 5-minute one reads entry 2, that is 15 minutes. One minute and one hour are
        // handled apart because they have texts of their own.
        if (iValue >= DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_5_MINUTES && iValue <= DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_45_MINUTES) {
          static const int kaiMinutes[] = {5, 10, 15, 20, 30, 45};
          return DsgFormat(productText(4548), kaiMinutes[iValue - DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_5_MINUTES]);
        }
        if (iValue == DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_HOUR) return productText(4127);
        // The hours run without gaps in the enum, so the number is the distance from the first
        // value plus 2: three places after the 2-hour value gives 5 hours.
        if (iValue >= DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_2_HOURS && iValue <= DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_24_HOURS)
          return DsgFormat(productText(4550), iValue - DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_2_HOURS + 2);
        X_ASSERT((false), u"Unknown expiration request enum");
        return CXString();
      }
      break;
    case 101:
      if (kfObserver) return DsgText(DsgListed(PC::UI_TONER_ADJUSTMENT, fnProduct()) ? 4844 : 3187);
      break;
    case 102:
      // Options have no rule for this request; the product code is passed on since the colour
      // texts exist for listed products only.
      if (!kfOption)
        return generateStringForTonerAdjustmentOptions(fnProduct(), static_cast<DM::tagValueEnum>(iValue));
      break;
    case 103:
      if (kfMenu) return DsgText(4891) + u"...";
      break;
    case 107:
      return DsgText(fnB5C5() ? 4797 : 644);
    case 108:
      return DsgText(fnB5C5() ? 4798 : 2315);
    default:
      break;
  }
  // Reached by an unknown number and also by a known one that has no rule for this kind of caller.
  // The result is an empty string, which the caller shows as it is.
  X_ASSERT((false), u"Unknown string request enum");
  return CXString();
}

CXString UIDataDrivenStringGenerator::generateStringForTonerAdjustmentOptions(const CXString& krcsProductCode,
                                                                              DM::tagValueEnum eValue) const {
  // Both an unlisted product and a colour missing from the table fall through to the assertion and
  // an empty string, so a new colour needs a row here.
  if (DsgListed(PC::UI_TONER_ADJUSTMENT, krcsProductCode)) {
    static const int32_t kaiTexts[][2] = {
        {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RED, 4911},   {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_GRAY, 4912},   {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_BLACK, 4913},
        {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_WHITE, 4914}, {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_BLUE, 4915},   {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_YELLOW, 4916},
        {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_GREEN, 4917}, {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_ORANGE, 4918}, {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_PURPLE, 4919},
        {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_BROWN, 4920}, {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_CYAN, 4921},   {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_PINK, 4922},
        {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_CLEAR, 4930}};
    for (const auto& k : kaiTexts)
      if (k[0] == static_cast<int32_t>(eValue)) return DsgText(static_cast<UINT>(k[1]));
  }
  X_ASSERT((false), u"Unknown string request enum");
  return CXString();
}

CXString UIDataDrivenStringGenerator::GetDraftModeOrTonerSaverString() const {
  // Support for the toner saver decides first; only without it does the controller family count.
  // Missing services fail both tests and give text 4022.
  if (DsgSupported(m_pFeatureServices, DsgTop({DM::FEAT_TONER_SAVER}))) return DsgText(1337);
  return DsgText(DsgControllerFamily(m_pFeatureServices) == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR ? 1337 : 4022);
}

// ---- trays and folds ----------------------------------------------------

bool UIDataDrivenStringGenerator::IsManualFeedPrivateTray(DM::tagValueEnum eTray) {
  const int32_t ki = static_cast<int32_t>(eTray);
  // The range test needs the manual feed values of trays 1 to 9 to stay consecutive. The manual
  // feed without a tray number lies outside the range and is tested on its own.
  return (ki >= DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED && ki <= DM::VAL_PRIV_UI_TRAY_9_MANUAL_FEED) || ki == DM::VAL_PRIV_UI_TRAY_MANUAL_FEED;
}

DM::tagValueEnum UIDataDrivenStringGenerator::LookupTray(DM::tagValueEnum eTray) const {
  const int32_t ki = static_cast<int32_t>(eTray);
  // Unspecified is a normal input here, so it returns before the assertion that is kept for
  // unknown trays.
  if (ki == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  // Maps by distance from the first tray, so both enums must number their trays in the same order:
  // private tray 4 is 3 places on and becomes VAL_MEDIA_TRAY_1 + 3.
  if (ki >= DM::VAL_PRIV_UI_TRAY_1 && ki <= DM::VAL_PRIV_UI_TRAY_9)
    return static_cast<DM::tagValueEnum>(DM::VAL_MEDIA_TRAY_1 + (ki - DM::VAL_PRIV_UI_TRAY_1));
  // A manual feed value ends up as the same tray as its normal one. The difference is lost here,
  // so a caller that needs it must ask IsManualFeedPrivateTray before mapping.
  if (ki >= DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED && ki <= DM::VAL_PRIV_UI_TRAY_9_MANUAL_FEED)
    return static_cast<DM::tagValueEnum>(DM::VAL_MEDIA_TRAY_1 +
                                         (ki - DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED));
  // The bypass variants all become the one bypass tray; which variant was chosen cannot be told
  // afterwards.
  if (ki >= DM::VAL_PRIV_UI_TRAY_BYPASS && ki <= DM::VAL_PRIV_UI_TRAY_BYPASS_TRAY_5)
    return DM::VAL_MEDIA_BYPASS_TRAY;
  if (ki == DM::VAL_PRIV_UI_TRAY_PB_INSERTER_TRAY) return DM::VAL_MEDIA_WRAP_COVER_INSERTER;
  if (ki == DM::VAL_PRIV_UI_TRAY_MANUAL_FEED) return DM::VAL_MEDIA_MANUAL;
  X_ASSERT((false), u"Unhandled tray %s in UIDataDrivenStringGenerator::lookupTray",
           ValueId(eTray).GetDisplayString().GetLpcwstr());
  return DM::VAL_UNSPECIFIED;
}

// Works in two stages. With a model it maps an interface tray to a real one and collects that
// tray's feeds, paper path and fuser position; then the switch picks the name from those and the
// product lists. Without a model the second stage still runs, on the value as passed in.
CXString UIDataDrivenStringGenerator::GetInputTrayDisplayString(int32_t iTray, bool fMapPrivateTrays) const {
  DataModelFeatureServices* const p = m_pFeatureServices;
  int32_t iValue = iTray;
  bool fManualFeed = false;
  std::vector<int32_t> viFeeds;
  int32_t iPaperPath = DM::VAL_UNSPECIFIED, iFuser = DM::VAL_UNSPECIFIED;
  if (p != nullptr) {
    // The trays on offer are normally those of the media's input tray feature, but the tray names
    // of the tray collection take precedence where they are supported.
    SettingIdentifier oOffered = DsgTop({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY});
    if (DsgSupported(p, DsgTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_NAME})))
      oOffered = DsgTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_NAME});
    bool fOffered = false;
    if (OdqUniquePtr<const OptionCapability> apo = p->GetOptionFeature(oOffered).GetOptionCapabilities()) {
      for (int i = 0; i < apo->GetNumberOfValues() && !fOffered; ++i)
        fOffered = static_cast<int32_t>(apo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) == iValue;
    }
    // A value that the device already offers is a real tray and must not be mapped, since
    // LookupTray knows private trays only and would assert.
    if (fMapPrivateTrays && !fOffered && DsgSupported(p, DsgTop({DM::FEAT_PRIV_UI_TRAY}))) {
      // Must run before the mapping on the next line overwrites iValue, as the mapped tray no
      // longer shows whether it was fed by hand.
      fManualFeed = IsManualFeedPrivateTray(static_cast<DM::tagValueEnum>(iValue));
      iValue = static_cast<int32_t>(LookupTray(static_cast<DM::tagValueEnum>(iValue)));
    }
    if (DsgSupported(p, DsgTop({DM::FEAT_INPUT_TRAYS_COL}))) {
      const ListOfValuesRef koTrays = p->GetListOfValues(DsgTop({DM::FEAT_INPUT_TRAYS_COL}));
      for (unsigned int i = 0; i < koTrays.GetNumItems(); ++i) {
        const ListOfFeaturesRef koTray = koTrays.GetListOfFeatures(i);
        if (static_cast<int32_t>(
                koTray.GetOptionFeature(FeatureId(DM::FEAT_TRAY_NAME)).GetValue().GetValueEnum()) != iValue)
          continue;
        // Each property is read only if the model supports it. Otherwise the list stays empty or
        // the value unspecified, and the tray rules below fall to their general names.
        if (DsgSupported(p, DsgTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_FEED_ALLOWABLE}))) {
          const ListOfValuesRef koFeeds = koTray.GetListOfValues(FeatureId(DM::FEAT_TRAY_FEED_ALLOWABLE));
          for (unsigned int j = 0; j < koFeeds.GetNumItems(); ++j)
            viFeeds.push_back(static_cast<int32_t>(koFeeds.GetOptionFeature(j).GetValue().GetValueEnum()));
        }
        if (DsgSupported(p, DsgTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_PAPER_PATH})))
          iPaperPath = static_cast<int32_t>(
              koTray.GetOptionFeature(FeatureId(DM::FEAT_TRAY_PAPER_PATH)).GetValue().GetValueEnum());
        if (DsgSupported(p, DsgTop({DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_FUSER_POSITION})))
          iFuser = static_cast<int32_t>(
              koTray.GetOptionFeature(FeatureId(DM::FEAT_TRAY_FUSER_POSITION)).GetValue().GetValueEnum());
        // The first entry with the tray's name is used; later ones with the same name are not
        // looked at.
        break;
      }
    }
  }
  const CXString kcsProduct = productCode();
  // Captures iValue after the mapping, so it names the real tray. With false the result may be
  // empty; with true the dictionary's display string fills that gap.
  const auto fnProductOr = [&](bool fDisplayFallback) {
    const CXString kcs = productValueString(iValue);
    if (!kcs.IsEmpty() || !fDisplayFallback) return kcs;
    return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetDisplayString();
  };
  switch (iValue) {
    case DM::VAL_MEDIA_BYPASS_TRAY:
      return DsgText(DsgListed(PC::UI_BYPASS_MULTI_PURPOSE, kcsProduct) ? 4909 : 1130);
    case DM::VAL_MEDIA_TRAY_1: {
      // The family is taken from the product data here, not from the model, so it works without
      // services too. It comes first and makes the later tray 1 rules irrelevant for this family.
      if (m_pProductData != nullptr && m_pProductData->GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS)
        return DsgText(fManualFeed ? 3480 : 4155);
      if (m_pProductData != nullptr) {
        // The listed model number is the model name's last word.
        const CXString kcsModel = m_pProductData->GetModelName();
        // Without a blank the position is -1, and the Mid below then takes the whole name, so a
        // one-word model name is looked up as it is.
        const int kiBlank = kcsModel.ReverseFind(u' ');
        if (DsgListed(PC::UI_TRAY_1_BYPASS_NAME_MODEL, kcsModel.Mid(kiBlank + 1, kcsModel.GetLength() - kiBlank - 1)))
          return DsgText(4155);
      }
      // A tray that allows manual feeding is named for that, ahead of its paper path and fuser
      // position. Since the first match wins, the order of these tests sets the name when several
      // hold.
      for (int32_t i : viFeeds)
        if (i == DM::VAL_TRAY_FEED_MANUAL || i == DM::VAL_TRAY_FEED_MANUAL_CHECK) return DsgText(3480);
      if (iPaperPath == DM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY)
        return DsgText(DsgListed(PC::UI_TRAY_1_BYPASS_PATH, kcsProduct) ? 684 : 4347);
      if (iFuser == DM::VAL_TRAY_FUSER_POSITION_POST_FUSER) return DsgText(1120);
      // The remaining case: without a telling feed, path or fuser position, the kind of private
      // tray chosen at the start decides.
      return DsgText(fManualFeed ? 3480 : 4085);
    }
    // Trays 2, 3 and 9 have one name on every model; the product's wording has none.
    case DM::VAL_MEDIA_TRAY_2:
      return DsgText(4209);
    case DM::VAL_MEDIA_TRAY_3:
      return DsgText(2287);
    case DM::VAL_MEDIA_TRAY_9:
      return DsgText(623);
    case DM::VAL_MEDIA_TRAY_4:
      // Listed products keep the plain name even when the tray feeds through the bypass path, so
      // the list has to be asked before the path.
      if (DsgListed(PC::UI_TRAY_4_PLAIN, kcsProduct)) return DsgText(1596);
      return DsgText(iPaperPath == DM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY ? 826 : 1596);
    case DM::VAL_MEDIA_TRAY_5:
      return DsgText(iPaperPath == DM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY ? 123 : 609);
    case DM::VAL_MEDIA_TRAY_6:
      // Only the position behind the fuser has a fixed text. Otherwise the product's wording is
      // used, and this may be empty because no display string is asked for.
      return iFuser == DM::VAL_TRAY_FUSER_POSITION_POST_FUSER ? DsgText(2331) : fnProductOr(false);
    case DM::VAL_MEDIA_TRAY_8:
      if (DsgListed(PC::UI_TRAY_8_INSERTER, kcsProduct)) return DsgText(381);
      // The tray 8 and T1 names can change places between products: text 4646 is T1's usual name
      // and 2197 that of tray 8, each used for the other tray on the products listed for it.
      return DsgText(DsgListed(PC::UI_TRAY_8_T1, kcsProduct) ? 4646 : 2197);
    case DM::VAL_MEDIA_POST_FUSER_INSERTER:
      return DsgListed(PC::UI_INSERTER_NAMES, kcsProduct) ? DsgText(381) : fnProductOr(false);
    case DM::VAL_MEDIA_MANUAL:
      return DsgText(DsgListed(PC::UI_BYPASS_MULTI_PURPOSE, kcsProduct) ? 4908 : 2199);
    case DM::VAL_MEDIA_WRAP_COVER_INSERTER:
      return DsgListed(PC::UI_INSERTER_NAMES, kcsProduct) ? DsgText(4529) : fnProductOr(false);
    case DM::VAL_MEDIA_TRAY_T1:
      return DsgText(DsgListed(PC::UI_TRAY_T1_TRAY_8, kcsProduct) ? 2197 : 4646);
    default:
      return fnProductOr(true);
  }
}

namespace {

// Which of the values the fold feature offers; false when it is not supported.
bool DsgFoldsOffered(DataModelFeatureServices& ro, std::initializer_list<int32_t> il) {
  // The cache object holds the look-up behind the pointer taken from it, so it stays in scope
  // until the last value is compared.
  UIOptionCapabilityCache oCache(DsgTop({DM::FEAT_UI_FINSHING_FOLD}), ro);
  const OptionCapability* kp = oCache.getOptionCapability();
  if (kp == nullptr) return false;
  for (int32_t iWanted : il) {
    bool fFound = false;
    for (int i = 0; i < kp->GetNumberOfValues() && !fFound; ++i)
      fFound = static_cast<int32_t>(kp->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) == iWanted;
    // All wanted folds must be on offer; the first one missing settles the answer.
    if (!fFound) return false;
  }
  return true;
}

}  // namespace

CXString UIDataDrivenStringGenerator::GetCFoldDisplayString(DataModelFeatureServices& roServices) {
  if (!roServices.IsFeatureSupported(DsgTop({DM::FEAT_UI_FINSHING_FOLD}), true)) {
    X_ASSERT((false), u"Unable to generate display string for C Fold as feature is not supported");
    return CXString();
  }
  // Text 4135 is used when the device offers both folds listed here; with one or none of them text
  // 3204 is enough.
  return DsgText(DsgFoldsOffered(roServices, {DM::VAL_UI_FINSHING_FOLD_1000, DM::VAL_UI_FINSHING_FOLD_1005}) ? 4135 : 3204);
}

CXString UIDataDrivenStringGenerator::GetZFoldDisplayString(DataModelFeatureServices& roServices) {
  if (!roServices.IsFeatureSupported(DsgTop({DM::FEAT_UI_FINSHING_FOLD}), true)) {
    X_ASSERT((false), u"Unable to generate display string for Z Fold as feature is not supported");
    return CXString();
  }
  // Follows the same rule as the C fold with its own pair of folds: text 2624 when both are
  // offered, otherwise 2225, which is also what a menu item shows outside the Quillon family.
  return DsgText(DsgFoldsOffered(roServices, {DM::VAL_UI_FINSHING_FOLD_1001, DM::VAL_UI_FINSHING_FOLD_1012}) ? 2624 : 2225);
}

CXString UIDataDrivenStringGenerator::GetBiFoldMultipleDisplayString(DataModelFeatureServices& roServices) {
  const bool kfFold = roServices.IsFeatureSupported(DsgTop({DM::FEAT_UI_FINSHING_FOLD}), true);
  // A bi-fold can come from the fold feature or from the booklet feature, so it is an error only
  // when both are missing.
  if (!kfFold && !roServices.IsFeatureSupported(DsgTop({DM::FEAT_UI_FINSHING_BOOKLET}), true)) {
    X_ASSERT((false), u"Unable to generate display string for Bi Fold Multiple as feature is not supported");
    return CXString();
  }
  // Must precede the look-up of the offered folds: with the booklet feature alone there is no fold
  // capability to ask, and text 3563 applies at once.
  if (!kfFold) return DsgText(3563);
  return DsgText(DsgFoldsOffered(roServices, {DM::VAL_UI_FINSHING_FOLD_113}) ? 1824 : 3563);
}
