#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "ProductStringLoader.h"

#include <utility>

#include "../../datamodel/DataModelIds.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "TextResourceLoader.h"

using namespace DataModelIds;

namespace {

// The product lists of the model-dependent rows. The maker numbers the
// product codes of one list in sequence: a two-letter series followed by
// 01, 02, ... up to the list's size.
struct ProductList {
  const char16_t* pszSeries;
  int iCount;
};

bool IsListed(const CXString& krcsProduct, const ProductList& krList) {
  if (krcsProduct.GetLength() != 4 || krcsProduct[0] != krList.pszSeries[0] ||
      krcsProduct[1] != krList.pszSeries[1]) {
    return false;
  }
  const WCHAR wcTens = krcsProduct[2], wcOnes = krcsProduct[3];
  if (wcTens < u'0' || wcTens > u'9' || wcOnes < u'0' || wcOnes > u'9') return false;
  const int iNumber = (wcTens - u'0') * 10 + (wcOnes - u'0');
  return iNumber >= 1 && iNumber <= krList.iCount;
}

bool Is(const CXString& krcsProduct, LPCWSTR pszCode) { return krcsProduct.Compare(pszCode) == 0; }

// Features
constexpr ProductList kOutputDeliveryUnitFeature{u"RX", 2};
constexpr ProductList kCoilPunchFeature{u"CP", 5};
// Media-type wording
constexpr LPCWSTR kszMediaWordingProduct = u"MW01";
constexpr ProductList kNoMediaWording{u"MX", 4};
constexpr LPCWSTR kszTexturedProduct = u"MT01";
constexpr ProductList kListA{u"TA", 6};
constexpr ProductList kListB{u"TB", 1};
constexpr ProductList kListC{u"TC", 1};
constexpr ProductList kListD{u"TD", 2};
constexpr ProductList kCardstockOthers{u"TS", 2};
constexpr ProductList kHeavyweightReloaded{u"TR", 13};
constexpr ProductList kListE{u"TE", 4};
constexpr ProductList kListF{u"TE", 3};  // the first three of list E
constexpr LPCWSTR kszCardstockPrePrintedProduct = u"TP01";
// Print quality and output bins
constexpr LPCWSTR kszQualityModelNumber = u"7120";
constexpr ProductList kListG{u"TG", 1};
constexpr ProductList kFennickCenter{u"FC", 5};
constexpr ProductList kFennickMain{u"FM", 8};
constexpr ProductList kQuillonStacker{u"QS", 7};
constexpr ProductList kListH{u"TH", 2};
// Halftones
constexpr ProductList kQuillonHalftone{u"QH", 2};
// Model-dependent rows of the main table
constexpr ProductList kPhotographic{u"PH", 9};
constexpr ProductList kVividRgb{u"VV", 16};
constexpr ProductList kLcdDisplay{u"LC", 19};
constexpr ProductList kEuroscale{u"EU", 16};
constexpr LPCWSTR kszNoColorModelNumber = u"9240";
constexpr ProductList kArchival{u"AR", 3};
constexpr ProductList kBypassTray{u"BP", 6};
constexpr ProductList kTray5{u"T5", 4};
constexpr ProductList kListJ{u"TJ", 6};
constexpr ProductList kAccountingStandard{u"AC", 31};
constexpr ProductList kListK{u"TK", 1};
constexpr ProductList kOffsetCatchTray{u"OC", 6};
constexpr ProductList kSimpleCatchTray{u"SC", 2};
constexpr LPCWSTR kszCssProduct = u"CS01";
constexpr ProductList kListI{u"TI", 2};
constexpr ProductList kPostFuserInserter{u"PF", 3};
constexpr LPCWSTR kszPostFuserInserterSecond = u"PF04";
constexpr LPCWSTR kszPostFuserInserterThird = u"PF05";
constexpr ProductList kATypeFinisher{u"AT", 2};
constexpr LPCWSTR kszGaTypeFinisherProduct = u"GT01";
constexpr ProductList kCoilPunchInstalled{u"IC", 2};
constexpr ProductList kBrFinisher{u"BR", 7};

// Value numbers of the value dictionary, by the feature that owns them.
enum : int32_t {
  // print-quality-level
  kEnhanced = DataModelIds::VAL_ENHANCED_5470,
  kStandard = DataModelIds::VAL_STANDARD_5471,
  kPhotographicQuality = DataModelIds::VAL_PHOTOGRAPHIC_5472,
  kFastColor = DataModelIds::VAL_FAST_COLOR,
  // undefined-source-rgb-images
  kZozModeRgb = DataModelIds::VAL_ZOZ_MODE_RGB,
  kSrgb = DataModelIds::VAL_SRGB,
  kVividRgbValue = DataModelIds::VAL_VIVID_RGB,
  kAutomaticColor = DataModelIds::VAL_AUTOMATIC_6019,
  kSimulateSrgbDisplay = DataModelIds::VAL_SIMULATE_SRGB_DISPLAY,
  kLcdDisplayValue = DataModelIds::VAL_LCD_DISPLAY,
  kSwop = DataModelIds::VAL_SWOP_6061,
  kCommercial = DataModelIds::VAL_COMMERCIAL,
  kEuroscaleValue = DataModelIds::VAL_EUROSCALE_6075,
  kSwopCoatedCmyk = DataModelIds::VAL_SWOP_COATED_CMYK,
  kCommercialCmyk = DataModelIds::VAL_COMMERCIAL_CMYK,
  // output-bin
  kBinAutomatic = DataModelIds::VAL_AUTOMATIC_6380,
  kBinTop = DataModelIds::VAL_TOP_6381,
  kBinCenter = DataModelIds::VAL_CENTER,
  kBinRightMiddle = DataModelIds::VAL_RIGHT_MIDDLE,
  kBinStacker = DataModelIds::VAL_STACKER,
  kBinMain = DataModelIds::VAL_MAIN_6389,
  kBinBookletMaker = DataModelIds::VAL_BOOKLET_MAKER_BIN,
  kBinFinisherOutput = DataModelIds::VAL_FINISHER_OUTPUT,
  kBinStacker1 = DataModelIds::VAL_STACKER_1,
  kBinStacker2 = DataModelIds::VAL_STACKER_2,
  kBinSide = DataModelIds::VAL_SIDE_6405,
  kBinCenterTop = DataModelIds::VAL_CENTER_TOP,
  kBinStacker3 = DataModelIds::VAL_STACKER_3,
  kBinTray1 = DataModelIds::VAL_TRAY_1_6412,
  kBinTray2 = DataModelIds::VAL_TRAY_2_6413,
  kBinTray3 = DataModelIds::VAL_TRAY_3_6419,
  kBinTray4 = DataModelIds::VAL_TRAY_4_6420,
  kBinStacker4 = DataModelIds::VAL_STACKER_4,
  kBinStacker5 = DataModelIds::VAL_STACKER_5,
  kBinStacker6 = DataModelIds::VAL_STACKER_6,
  kBinCenterBottom = DataModelIds::VAL_CENTER_BOTTOM,
  // kvnd-media-size-option
  kEnvelope5_5 = DataModelIds::VAL_NA_4_375X6_5_ENVELOPE_5_5,
  kEnvelopeChoukei4 = DataModelIds::VAL_JP_90X205_ENVELOPE_CHOUKEI_4_GOU,
  kEnvelopeKakugata2 = DataModelIds::VAL_JP_240X332_ENVELOPE_KAKUGATA_2_GOU,
  kEnvelope5_5Narrow = DataModelIds::VAL_NA_4_375X5_75_ENVELOPE_5_5,
  // halftones
  k175Dpi = DataModelIds::VAL_175_DPI,
  k200Dpi = DataModelIds::VAL_200_DPI,
  // media-color
  kNoColor = DataModelIds::VAL_NO_COLOR,
  // media-type
  kStationery = DataModelIds::VAL_STATIONERY_6800,
  kTransparency = DataModelIds::VAL_TRANSPARENCY_6801,
  kLabels = DataModelIds::VAL_LABELS_6805,
  kEnvelope = DataModelIds::VAL_ENVELOPE_6806,
  kStationeryRecycled = DataModelIds::VAL_STATIONERY_RECYCLED_6839,
  kPreCutTabs = DataModelIds::VAL_PRE_CUT_TABS_6803,
  kStationeryHeavyweight = DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_6807,
  kOther = DataModelIds::VAL_OTHER_6809,
  kCardstockLightweight = DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_6814,
  kCardstockGlossy = DataModelIds::VAL_CARDSTOCK_GLOSSY_6820,
  kCardstock = DataModelIds::VAL_CARDSTOCK_6822,
  kStationeryColored = DataModelIds::VAL_STATIONERY_COLORED_6830,
  kStationeryLightweight = DataModelIds::VAL_STATIONERY_LIGHTWEIGHT_6832,
  kStationeryPrePunched = DataModelIds::VAL_STATIONERY_PRE_PUNCHED_6833,
  kStationeryReloaded = DataModelIds::VAL_STATIONERY_RELOADED_6838,
  kCardstockReloaded = DataModelIds::VAL_CARDSTOCK_RELOADED_6851,
  kCardstockHeavyweightReloaded = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_RELOADED_6853,
  kCardstockLightweightGlossy = DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_6856,
  kCardstockLightweightGlossyReloaded = DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED_6857,
  kCardstockGlossyReloaded = DataModelIds::VAL_CARDSTOCK_GLOSSY_RELOADED_6859,
  kCardstockHeavyweightGlossy = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_6860,
  kCardstockHeavyweightGlossyReloaded = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED_6861,
  kCardstockLightweightReloaded = DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_RELOADED_6863,
  kArchivalValue = DataModelIds::VAL_ARCHIVAL_6868,
  kStationeryLightweightGlossy = DataModelIds::VAL_STATIONERY_LIGHTWEIGHT_GLOSSY_6873,
  kStationeryLightweightGlossyReloaded = DataModelIds::VAL_STATIONERY_LIGHTWEIGHT_GLOSSY_RELOADED_6874,
  kCardstockExtraHeavyweight = DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_6877,
  kCardstockHeavyweight = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_6878,
  kPreCutTabsTextured = DataModelIds::VAL_PRE_CUT_TABS_TEXTURED_6879,
  kOrderedTextured = DataModelIds::VAL_ORDERED_TEXTURED_6881,
  kCardstockPreCutTabs = DataModelIds::VAL_CARDSTOCK_PRE_CUT_TABS_6885,
  kCardstockHeavyweightPreCutTabs = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS_6886,
  kCardstockExtraHeavyweightPreCutTabs = DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS_6887,
  kCardstockExtraHeavyweightReloaded = DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED_10146,
  kCardstockHeavyweightPrePunched = DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_PUNCHED_10147,
  kCardstockLightweightPrePunched = DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_PRE_PUNCHED_10148,
  kCardstockPrePunched = DataModelIds::VAL_CARDSTOCK_PRE_PUNCHED_10149,
  kCardstockPrePrinted = DataModelIds::VAL_CARDSTOCK_PRE_PRINTED_10294,
  kCardstockExtraHeavyweightPrePunched = DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_PUNCHED_10296,
  // media
  kBypassTrayValue = DataModelIds::VAL_BYPASS_TRAY_7151,
  kMediaTray1 = DataModelIds::VAL_TRAY_1_7153,
  kMediaTray5 = DataModelIds::VAL_TRAY_5,
  kMediaTray6 = DataModelIds::VAL_TRAY_6,
  kMediaTray7 = DataModelIds::VAL_TRAY_7,
  kMediaTray2 = DataModelIds::VAL_TRAY_2_7154,
  kMediaTray3 = DataModelIds::VAL_TRAY_3_7155,
  kMediaTray4 = DataModelIds::VAL_TRAY_4_7156,
  kMediaTray8 = DataModelIds::VAL_TRAY_8,
  kMediaTray9 = DataModelIds::VAL_TRAY_9,
  kMediaAutomatic = DataModelIds::VAL_AUTOMATIC_7165,
  kPostFuserInserterValue = DataModelIds::VAL_POST_FUSER_INSERTER,
  kTrayT1 = DataModelIds::VAL_KVND_TRAY_T1,
  // kvnd-media-weight-depiction: formats of the group's lightest and heaviest weight
  kWeightLight = DataModelIds::VAL_WEIGHT_LIGHT,
  kWeightMedium = DataModelIds::VAL_WEIGHT_MEDIUM,
  kWeightHeavy = DataModelIds::VAL_WEIGHT_HEAVY,
  // days-of-week, "sunday" to "saturday"
  kSunday = DataModelIds::VAL_SUNDAY,
  kMonday = DataModelIds::VAL_MONDAY,
  kTuesday = DataModelIds::VAL_TUESDAY,
  kWednesday = DataModelIds::VAL_WEDNESDAY,
  kThursday = DataModelIds::VAL_THURSDAY,
  kFriday = DataModelIds::VAL_FRIDAY,
  kSaturday = DataModelIds::VAL_SATURDAY,
  // kvnd-dev-job-accounting-system-selection
  kAccountingStandardValue = DataModelIds::VAL_STANDARD_7621,
  kAccountingNetwork = DataModelIds::VAL_NETWORK,
  // installable-output-delivery-unit-actual
  kDeliveryInstalled = DataModelIds::VAL_INSTALLED_7787,
  kDeliveryNotInstalled = DataModelIds::VAL_NOT_INSTALLED_7788,
  kOffsetCatchTrayValue = DataModelIds::VAL_OFFSET_CATCH_TRAY,
  kSimpleCatchTrayValue = DataModelIds::VAL_SIMPLE_CATCH_TRAY,
  kStandardFinisher = DataModelIds::VAL_STANDARD_FINISHER,
  kCss = DataModelIds::VAL_CSS,
  kPsk = DataModelIds::VAL_PSK,
  kPskPsk = DataModelIds::VAL_PSK_PSK,
  kPskPskPsk = DataModelIds::VAL_PSK_PSK_PSK,
  kATypeFinisherValue = DataModelIds::VAL_A_TYPE_FINISHER,
  kGaTypeFinisher = DataModelIds::VAL_GA_TYPE_FINISHER,
  kBrFinisherValue = DataModelIds::VAL_BR_FINISHER,
  // kvnd-job-type
  kProofPrint = DataModelIds::VAL_PROOF_PRINT,
  // installable-finisher-dfa-actual
  kDfaFinisher = DataModelIds::VAL_DFA_FINISHER,
  // installable-coil-punch-unit-actual
  kCoilPunchInstalledValue = DataModelIds::VAL_INSTALLED_9700,
  // kvnd-priv-ui-tray
  kPrivUiTray1 = DataModelIds::VAL_KVND_PRIV_UI_TRAY_1,
  kPrivUiTray1ManualFeed = DataModelIds::VAL_KVND_PRIV_UI_TRAY_1_MANUAL_FEED,
  kPrivUiBypass = DataModelIds::VAL_KVND_PRIV_UI_BYPASS,
  // custom-media-type-1 to custom-media-type-150
  kFirstCustomMediaType = DataModelIds::VAL_CUSTOM_MEDIA_TYPE_1_10650,
  kLastCustomMediaType = DataModelIds::VAL_CUSTOM_MEDIA_TYPE_150_10799,
};

// kvnd-trayN-feedM: value number, feeder M, tray N.
struct FeederTray {
  int32_t iValue;
  UINT uFeeder;
  UINT uTray;
};
const FeederTray kaFeederTrays[] = {
    {DataModelIds::VAL_KVND_TRAY1_FEED1, 1, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED1, 1, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED1, 1, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED1, 1, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED2, 2, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED2, 2, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED2, 2, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED2, 2, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED3, 3, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED3, 3, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED3, 3, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED3, 3, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED4, 4, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED4, 4, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED4, 4, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED4, 4, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED5, 5, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED5, 5, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED5, 5, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED5, 5, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED6, 6, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED6, 6, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED6, 6, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED6, 6, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED7, 7, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED7, 7, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED7, 7, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED7, 7, 4},
    {DataModelIds::VAL_KVND_TRAY1_FEED8, 8, 1}, {DataModelIds::VAL_KVND_TRAY2_FEED8, 8, 2},
    {DataModelIds::VAL_KVND_TRAY3_FEED8, 8, 3}, {DataModelIds::VAL_KVND_TRAY4_FEED8, 8, 4},
};

// The plain rows of the main table: one string for every model.
struct PlainRow {
  int32_t iValue;
  UINT uId;
};
const PlainRow kaPlainRows[] = {
    {VAL_UNSPECIFIED, 1260}, {kEnhanced, 369},       {kStandard, 3455},   {kFastColor, 3979},
    {kBinTop, 674},          {kBinCenter, 3968},     {kBinStacker, 3006}, {kBinMain, 3799},
    {kBinCenterTop, 208},    {kPreCutTabs, 256},     {kStationeryHeavyweight, 3351},
    {kOther, 2035},          {kCardstock, 4106},     {kPreCutTabsTextured, 36},
    {kOrderedTextured, 3599}, {kTrayT1, 4646},       {kStationery, 4946}, {kStationeryRecycled, 4947},
    {kLabels, 4948},         {kTransparency, 4949},  {kEnvelope, 4951},   {kWeightLight, 1688},
    {kWeightMedium, 1689},   {kWeightHeavy, 1690},   {kSunday, 4870},     {kMonday, 4944},
    {kTuesday, 4872},        {kWednesday, 4873},     {kThursday, 4874},   {kFriday, 4875},
    {kSaturday, 4876},
    // The trays by the names the sheets give them, the automatic choice as
    // the device capabilities name it when the device reports none.
    {kMediaTray2, 4209},     {kMediaTray3, 2287},    {kMediaTray4, 1596}, {kMediaTray8, 2197},
    {kMediaTray9, 623},      {kMediaAutomatic, 1514},
};

bool IsOneOf(tagValueEnum eFamily, std::initializer_list<tagValueEnum> families) {
  for (tagValueEnum e : families) {
    if (e == eFamily) return true;
  }
  return false;
}

// The kvnd-tarvos family's own wording of bins and media types.
bool LookUpTarvosWording(int32_t iValue, UINT& ruId) {
  switch (iValue) {
    case kBinTop: ruId = 674; return true;
    case kBinStacker: case kBinMain: ruId = 3006; return true;
    case kBinFinisherOutput: ruId = 534; return true;
    case kBinSide: ruId = 1920; return true;
    case kStationeryHeavyweight: ruId = 1578; return true;
    case kOther: ruId = 2770; return true;
    case kCardstockLightweight: ruId = 4211; return true;
    case kCardstockGlossy: ruId = 650; return true;
    case kStationeryColored: ruId = 1620; return true;
    case kStationeryLightweight: ruId = 2585; return true;
    case kStationeryReloaded: ruId = 1491; return true;
    case kCardstockLightweightGlossy: ruId = 3628; return true;
    case kCardstockHeavyweightGlossy: ruId = 3378; return true;
    case kCardstockExtraHeavyweight: ruId = 2941; return true;
    case kCardstockHeavyweight: ruId = 2125; return true;
    default: return false;
  }
}

// The media-type wording of the models that use it.
bool LookUpMediaTypeWording(int32_t iValue, const CXString& p, UINT& ruId) {
  switch (iValue) {
    case kPreCutTabs: ruId = IsListed(p, kListA) ? 175 : 256; return true;
    case kStationeryHeavyweight: ruId = IsListed(p, kListB) ? 2772 : 3351; return true;
    case kOther: ruId = IsListed(p, kListC) ? 2770 : 2035; return true;
    case kCardstockLightweight:
      ruId = IsListed(p, kListD) ? 3268 : IsListed(p, kListC) ? 4211 : 3351;
      return true;
    case kCardstockGlossy: ruId = IsListed(p, kListC) ? 650 : 3850; return true;
    case kCardstock:
      ruId = (IsListed(p, kListB) || IsListed(p, kCardstockOthers)) ? 4106 : IsListed(p, kListC) ? 2125 : 2642;
      return true;
    case kStationeryColored: ruId = IsListed(p, kListC) ? 1620 : 1296; return true;
    case kStationeryLightweight: ruId = IsListed(p, kListB) ? 801 : 668; return true;
    case kStationeryPrePunched: ruId = IsListed(p, kListC) ? 3493 : 60; return true;
    case kCardstockReloaded: ruId = 3243; return true;
    case kCardstockHeavyweightReloaded: ruId = IsListed(p, kHeavyweightReloaded) ? 178 : 1384; return true;
    case kCardstockLightweightGlossy: ruId = IsListed(p, kListD) ? 2071 : 3991; return true;
    case kCardstockLightweightGlossyReloaded: ruId = 2028; return true;
    case kCardstockGlossyReloaded: ruId = 3804; return true;
    case kCardstockHeavyweightGlossy:
      ruId = IsListed(p, kListD) ? 2455 : IsListed(p, kListC) ? 3378 : 1341;
      return true;
    case kCardstockHeavyweightGlossyReloaded: ruId = 1732; return true;
    case kCardstockLightweightReloaded: ruId = 3654; return true;
    case kStationeryLightweightGlossy: ruId = 535; return true;
    case kStationeryLightweightGlossyReloaded: ruId = 3721; return true;
    case kCardstockExtraHeavyweight:
      ruId = IsListed(p, kListE) ? 252 : IsListed(p, kListB) ? 4374 : 678;
      return true;
    case kCardstockHeavyweight: ruId = IsListed(p, kListD) ? 3002 : 2372; return true;
    case kCardstockPreCutTabs: ruId = IsListed(p, kListA) ? 3548 : 653; return true;
    case kCardstockHeavyweightPreCutTabs: ruId = IsListed(p, kListF) ? 302 : 177; return true;
    case kCardstockExtraHeavyweightPreCutTabs: ruId = IsListed(p, kListF) ? 2404 : 4169; return true;
    case kCardstockExtraHeavyweightReloaded: ruId = IsListed(p, kListE) ? 1089 : 3036; return true;
    case kCardstockHeavyweightPrePunched: ruId = IsListed(p, kListF) ? 2966 : 570; return true;
    case kCardstockLightweightPrePunched: ruId = IsListed(p, kListF) ? 55 : 3954; return true;
    case kCardstockPrePunched: ruId = IsListed(p, kListF) ? 3575 : 3032; return true;
    case kCardstockPrePrinted: ruId = Is(p, kszCardstockPrePrintedProduct) ? 88 : 1777; return true;
    case kCardstockExtraHeavyweightPrePunched: ruId = IsListed(p, kListF) ? 643 : 4169; return true;
    default: return false;
  }
}

// The model-dependent rows of the main table. ga-type-finisher has
// no string outside its product and asks for id 0.
bool LookUpModelDependentRow(int32_t iValue, const CXString& p, tagValueEnum eFamily, UINT& ruId) {
  const bool fPellorOrFennick = IsOneOf(eFamily, {VAL_KVND_PELLOR, VAL_KVND_FENNICK});
  switch (iValue) {
    case kPhotographicQuality: ruId = IsListed(p, kPhotographic) ? 707 : 1058; return true;
    case kZozModeRgb: ruId = fPellorOrFennick ? 3354 : 3748; return true;
    case kSrgb:
    case kSimulateSrgbDisplay:
      if (eFamily == VAL_KVND_PELLOR) {
        ruId = 1576;
      } else if (eFamily == VAL_KVND_FENNICK) {
        ruId = IsListed(p, kListI) ? 3841 : 1576;
      } else {
        ruId = 3841;
      }
      return true;
    case kVividRgbValue: ruId = IsListed(p, kVividRgb) ? 206 : 3783; return true;
    case kAutomaticColor:
      ruId = IsOneOf(eFamily, {VAL_KVND_TIDEWICK, VAL_KVND_A1, VAL_KVND_DAREVI}) ? 4475 : 2895;
      return true;
    case kLcdDisplayValue: ruId = IsListed(p, kLcdDisplay) ? 3167 : 1209; return true;
    case kSwop: case kSwopCoatedCmyk: ruId = fPellorOrFennick ? 4202 : 3892; return true;
    case kCommercial: case kCommercialCmyk: ruId = fPellorOrFennick ? 2381 : 4230; return true;
    case kEuroscaleValue: ruId = IsListed(p, kEuroscale) ? 3860 : 3796; return true;
    case kNoColor: ruId = Is(p, kszNoColorModelNumber) ? 3359 : 3108; return true;
    case kArchivalValue: ruId = IsListed(p, kArchival) ? 4561 : 498; return true;
    case kBypassTrayValue: case kPrivUiBypass: ruId = IsListed(p, kBypassTray) ? 123 : 1130; return true;
    case kMediaTray1: case kPrivUiTray1: ruId = eFamily == VAL_KVND_TARVOS ? 4155 : 4085; return true;
    case kMediaTray5: ruId = IsListed(p, kTray5) ? 123 : 609; return true;
    case kMediaTray6: ruId = (eFamily == VAL_KVND_FENNICK && !IsListed(p, kListJ)) ? 4197 : 2745; return true;
    case kMediaTray7: ruId = (eFamily == VAL_KVND_FENNICK && !IsListed(p, kListJ)) ? 2978 : 127; return true;
    case kAccountingStandardValue: ruId = IsListed(p, kAccountingStandard) ? 4425 : 3407; return true;
    case kAccountingNetwork: ruId = eFamily == VAL_KVND_QUILLON ? 3612 : 2718; return true;
    case kDeliveryInstalled: ruId = IsListed(p, kListK) ? 4639 : 2780; return true;
    case kOffsetCatchTrayValue: ruId = IsListed(p, kOffsetCatchTray) ? 1903 : 1157; return true;
    case kSimpleCatchTrayValue: ruId = IsListed(p, kSimpleCatchTray) ? 3197 : 2904; return true;
    case kStandardFinisher: ruId = IsListed(p, kListK) ? 4640 : 3048; return true;
    case kCss: ruId = Is(p, kszCssProduct) ? 891 : 2833; return true;
    case kProofPrint: ruId = eFamily == VAL_KVND_TARVOS ? 1995 : 2829; return true;
    case kPsk: ruId = IsListed(p, kListH) ? 4716 : 4432; return true;
    case kPskPsk: ruId = IsListed(p, kListH) ? 4717 : 4433; return true;
    case kPskPskPsk: ruId = IsListed(p, kListH) ? 4718 : 4434; return true;
    case kPostFuserInserterValue:
      ruId = IsListed(p, kPostFuserInserter)        ? 381
             : IsListed(p, kListI)                  ? 4646
             : Is(p, kszPostFuserInserterSecond)    ? 2331
             : Is(p, kszPostFuserInserterThird)     ? 4625
                                                    : 3064;
      return true;
    case kATypeFinisherValue: ruId = IsListed(p, kATypeFinisher) ? 534 : 586; return true;
    case kGaTypeFinisher: ruId = Is(p, kszGaTypeFinisherProduct) ? 586 : 0; return true;
    case kCoilPunchInstalledValue: ruId = IsListed(p, kCoilPunchInstalled) ? 3133 : 2780; return true;
    case kPrivUiTray1ManualFeed: ruId = eFamily == VAL_KVND_TARVOS ? 3480 : 4020; return true;
    case kBrFinisherValue: ruId = IsListed(p, kBrFinisher) ? 132 : 4615; return true;
    default: return false;
  }
}

}  // namespace

ProductStringLoader::ProductStringLoader(ProductData& roProductData) : m_pProductData(&roProductData) {}

ProductStringLoader::ProductStringLoader(const ProductStringLoader& kroOther)
    : m_pProductData(kroOther.m_pProductData), m_mapValueStrings(kroOther.m_mapValueStrings) {}

ProductStringLoader::ProductStringLoader(ProductStringLoader&& rroOther) noexcept
    : m_pProductData(rroOther.m_pProductData), m_mapValueStrings(std::move(rroOther.m_mapValueStrings)) {
  rroOther.m_mapValueStrings.clear();
}

ProductStringLoader::~ProductStringLoader() = default;

ProductData* ProductStringLoader::GetProductDataPointer() {
  return m_pProductData->IsInitialized() ? m_pProductData : nullptr;
}

CXString ProductStringLoader::LoadStringW(UINT uId) {
  CXString csReturn = TextResourceLoader::LoadStringW(uId);
  X_ASSERT(csReturn.IsEmpty() == false, u"LoadString (%d) failed to return a string.", static_cast<int>(uId));
  return csReturn;
}

CXString ProductStringLoader::GetFeederTrayString(UINT uFeeder, UINT uTray) {
  const CXString csFormat = LoadStringW(4491);
  CXString csText;
  csText.Format(csFormat.GetLpcwstr(), static_cast<int>(uFeeder), static_cast<int>(uTray));
  return csText;
}

CXString ProductStringLoader::GetStringForFeature(tagFeatureEnum eFeature) {
  UINT uId = 0;
  switch (static_cast<int32_t>(eFeature)) {
    case DataModelIds::FEAT_KVND_JOB_TYPE:  // kvnd-job-type
    case DataModelIds::FEAT_FAX_OUT_COL:    // fax-out-col
    case DataModelIds::FEAT_SAVE_CONTEXT:   // save-context
      uId = 3066;
      break;
    case DataModelIds::FEAT_SIDES:  // sides
      uId = 3555;
      break;
    case DataModelIds::FEAT_COLOR_EFFECTS_TYPE:            // color-effects-type
    case DataModelIds::FEAT_KVND_COLOR_OUTPUT_CORRECTION:  // kvnd-color-output-correction
      uId = 4041;
      break;
    case DataModelIds::FEAT_MEDIA:       // media
    case DataModelIds::FEAT_INPUT_TRAY:  // input-tray
      uId = 3521;
      break;
    case DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL:
      // installable-output-delivery-unit-actual
      uId = IsListed(m_pProductData->GetPrinterProductUniqueId(), kOutputDeliveryUnitFeature) ? 1188 : 1874;
      break;
    case DataModelIds::FEAT_OPERATIONS:  // operations
      uId = 3025;
      break;
    case DataModelIds::FEAT_INSTALLABLE_COIL_PUNCH_UNIT_ACTUAL:  // installable-coil-punch-unit-actual
      uId = IsListed(m_pProductData->GetPrinterProductUniqueId(), kCoilPunchFeature) ? 1402 : 3133;
      break;
    case DataModelIds::FEAT_KVND_IMAGE_COMPRESSION:  // kvnd-image-compression
      uId = 4584;
      break;
    default:
      X_ASSERT((false), u"Unhandled feature %d in ProductStringLoader::GetStringForFeature",
               static_cast<int>(eFeature));
      return CXString();
  }
  return LoadStringW(uId);
}

CXString ProductStringLoader::GetStringForValue(tagValueEnum eValue) {
  const auto it = m_mapValueStrings.find(eValue);
  if (it != m_mapValueStrings.end()) return it->second;
  const int32_t iValue = eValue;
  if (iValue >= kFirstCustomMediaType && iValue <= kLastCustomMediaType) return CXString();

  const CXString csProduct = m_pProductData->GetPrinterProductUniqueId();
  const tagValueEnum eFamily = m_pProductData->GetControllerFamily(true);
  UINT uId = 0;

  // The family's own wording of bins and media types.
  if (eFamily == VAL_KVND_TARVOS) {
    if (LookUpTarvosWording(iValue, uId)) return LoadStringW(uId);
  } else {
    const bool fMediaWording =
        Is(csProduct, kszMediaWordingProduct) ||
        (m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() && !IsListed(csProduct, kNoMediaWording));
    if (fMediaWording) {
      if (eFamily != VAL_KVND_DAREVI && LookUpMediaTypeWording(iValue, csProduct, uId)) return LoadStringW(uId);
    } else if (Is(csProduct, kszTexturedProduct)) {
      if (iValue == kPreCutTabsTextured) return LoadStringW(36);
      if (iValue == kOrderedTextured) return LoadStringW(1701);
    }
  }

  // Print quality.
  bool fChosen = false;
  if (Is(csProduct, kszQualityModelNumber)) {
    if (iValue == kEnhanced) uId = 789, fChosen = true;
    if (iValue == kStandard) uId = 1320, fChosen = true;
  }
  if (!fChosen && iValue == kPhotographicQuality &&
      IsOneOf(eFamily, {VAL_KVND_TARVOS, VAL_KVND_PELLOR, VAL_KVND_FENNICK})) {
    uId = 3256, fChosen = true;
  }
  if (!fChosen && iValue == kFastColor && IsOneOf(eFamily, {VAL_KVND_PELLOR, VAL_KVND_FENNICK})) {
    uId = 4022, fChosen = true;
  }
  if (fChosen) return LoadStringW(uId);

  // Output bins.
  if (eFamily == VAL_KVND_SORVANE && m_pProductData->GetPlatformVersion() <= 1.2) {
    if (iValue == kBinCenter) return LoadStringW(3733);
    if (iValue == kBinRightMiddle) return LoadStringW(1981);
    if (iValue == kBinSide) return LoadStringW(2904);
  } else if (eFamily == VAL_KVND_PELLOR) {
    if (iValue == kBinRightMiddle) return LoadStringW(1981);
    if (iValue == kBinSide) return LoadStringW(2904);
  } else if (IsListed(csProduct, kListG)) {
    if (iValue == kBinCenterTop) return LoadStringW(208);
    if (iValue == kDeliveryNotInstalled) return LoadStringW(622);
    if (iValue == kBinCenterBottom) return LoadStringW(1017);
  } else if (eFamily == VAL_KVND_FENNICK && !m_pProductData->IsVTKQSupported()) {
    switch (iValue) {
      case kBinTop: return LoadStringW(281);
      case kBinCenter: return LoadStringW(IsListed(csProduct, kFennickCenter) ? 281 : 3968);
      case kBinStacker: return LoadStringW(1199);
      case kBinMain: return LoadStringW(IsListed(csProduct, kFennickMain) ? 3968 : 3799);
      case kBinBookletMaker: return LoadStringW(2768);
      case kBinFinisherOutput: return LoadStringW(534);
      case kBinStacker2: return LoadStringW(727);
      case kBinSide: return LoadStringW(3375);
      case kBinCenterTop: return LoadStringW(3158);
      case kBinCenterBottom: return LoadStringW(3593);
      default: break;
    }
  } else if (eFamily == VAL_KVND_QUILLON && !m_pProductData->IsVTKQSupported()) {
    switch (iValue) {
      case kBinAutomatic: return LoadStringW(2346);
      case kBinStacker: return LoadStringW(IsListed(csProduct, kQuillonStacker) ? 3006 : 3799);
      case kBinBookletMaker: return LoadStringW(2768);
      case kBinStacker1: return LoadStringW(2341);
      case kBinStacker2: return LoadStringW(2428);
      case kBinStacker3: return LoadStringW(1815);
      case kBinTray1: return LoadStringW(451);
      case kBinTray2: return LoadStringW(2907);
      case kBinTray3: return LoadStringW(1834);
      case kBinTray4: return LoadStringW(1807);
      case kBinStacker4: return LoadStringW(1619);
      case kBinStacker5: return LoadStringW(4435);
      case kBinStacker6: return LoadStringW(4409);
      case kDfaFinisher: return LoadStringW(IsListed(csProduct, kListH) ? 2780 : 2091);
      default: break;
    }
  }

  // Halftones, black mapping and platform-only values.
  const bool fHalftoneQuillon = eFamily == VAL_KVND_QUILLON && IsListed(csProduct, kQuillonHalftone);
  if (iValue == k175Dpi) return LoadStringW(fHalftoneQuillon ? 396 : 1502);
  if (iValue == k200Dpi) return LoadStringW(fHalftoneQuillon ? 2991 : 2992);
  const bool fNewerPlatform = IsOneOf(eFamily, {VAL_KVND_SORVANE, VAL_KVND_TIDEWICK, VAL_KVND_A1, VAL_KVND_DAREVI});
  if (eValue == VAL_PURE_BLACK || eValue == VAL_RICH_BLACK) {
    if (eFamily == VAL_KVND_TARVOS) return LoadStringW(eValue == VAL_PURE_BLACK ? 4045 : 2621);
    if (fNewerPlatform) return LoadStringW(eValue == VAL_PURE_BLACK ? 2264 : 3358);
    X_ASSERT(((eValue != VAL_PURE_BLACK) && (eValue != VAL_RICH_BLACK)),
             u"Unhandled platform for value %d in ProductStringLoader::GetStringForValue, currently only Tarvos and "
             u"Halvad platform have a compatible display string",
             static_cast<int>(eValue));
  } else {
    if (iValue == kVividRgbValue && fNewerPlatform) return LoadStringW(206);
    if (eFamily == VAL_KVND_SORVANE) {
      if (iValue == kEnvelope5_5 || iValue == kEnvelope5_5Narrow) return LoadStringW(1395);
      if (iValue == kEnvelopeChoukei4) return LoadStringW(2795);
    }
    if (eFamily == VAL_KVND_FENNICK) {
      if (iValue == kEnvelopeChoukei4) return LoadStringW(2795);
      if (iValue == kEnvelopeKakugata2) return LoadStringW(4565);
    }

    // The main table.
    if (LookUpModelDependentRow(iValue, csProduct, eFamily, uId)) return LoadStringW(uId);
    for (const FeederTray& krRow : kaFeederTrays) {
      if (krRow.iValue == iValue) return GetFeederTrayString(krRow.uFeeder, krRow.uTray);
    }
    for (const PlainRow& krRow : kaPlainRows) {
      if (krRow.iValue == iValue) return LoadStringW(krRow.uId);
    }
  }

  if (eValue < VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    X_ASSERT((eValue >= VAL_FIRST_DYNAMIC_ENUM_VALUE), u"Unhandled value %d in ProductStringLoader::GetStringForValue",
             static_cast<int>(eValue));
  }
  return CXString();
}

void ProductStringLoader::SetStringForValue(tagValueEnum eValue, CXString csText) {
  m_mapValueStrings.emplace(eValue, csText);
}

#undef ORDAN_FILE_CATEGORIES
