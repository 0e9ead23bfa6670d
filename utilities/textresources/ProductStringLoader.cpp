// Turns feature and value numbers into display texts by choosing a text resource ID from the
// product's code, its controller family and its platform. GetStringForValue works as a chain from
// special to general: strings set by the caller, colour modes, family and product wording, print
// quality, bins, the main table, and last the sheets' own words. The first hit returns, so the
// order of the steps decides which wording wins. The LookUp helpers return false for a value they
// do not handle, which lets the chain go on. The loader reads its facts from a ProductData object
// it does not own.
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
  // Exactly the first two characters are compared, so a series needs at least two and anything
  // after them is ignored.
  const char16_t* pszSeries;
  // The highest number accepted, counted from 1 and included.
  int iCount;
};

// Tells whether a product code belongs to a list by checking its form and its number instead of
// searching. With {TE, 4}, TE01 and TE04 are listed, while TE00, TE05, TE4 and TE004 are not.
bool IsListed(const CXString& krcsProduct, const ProductList& krList) {
  // The length is tested first so that the characters at positions 0 to 3 exist before they are
  // read.
  if (krcsProduct.GetLength() != 4 || krcsProduct[0] != krList.pszSeries[0] ||
      krcsProduct[1] != krList.pszSeries[1]) {
    return false;
  }
  const WCHAR wcTens = krcsProduct[2], wcOnes = krcsProduct[3];
  // Both characters must be digits before the subtraction below, which then gives a number from 0
  // to 99.
  if (wcTens < u'0' || wcTens > u'9' || wcOnes < u'0' || wcOnes > u'9') return false;
  const int iNumber = (wcTens - u'0') * 10 + (wcOnes - u'0');
  return iNumber >= 1 && iNumber <= krList.iCount;
}

// An exact comparison for single products and for plain model numbers such as 7120, which do not
// have the letter-and-number form that IsListed expects.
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
// Used both for the DFA finisher text and for the three PSK rows, so a change of its size alters
// all of them.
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
// Used for the sRGB texts of the Fennick family and for the post-fuser inserter, so a change here
// affects both.
constexpr ProductList kListI{u"TI", 2};
constexpr ProductList kPostFuserInserter{u"PF", 3};
// PF04 and PF05 follow directly on the list PF01 to PF03 but have texts of their own. The list is
// tested before them, so raising its count would swallow both.
constexpr LPCWSTR kszPostFuserInserterSecond = u"PF04";
constexpr LPCWSTR kszPostFuserInserterThird = u"PF05";
constexpr ProductList kATypeFinisher{u"AT", 2};
constexpr LPCWSTR kszGaTypeFinisherProduct = u"GT01";
constexpr ProductList kCoilPunchInstalled{u"IC", 2};
constexpr ProductList kBrFinisher{u"BR", 7};

// Value numbers of the value dictionary, by the feature that owns them.

// kvnd-trayN-feedM: value number, feeder M, tray N.
struct FeederTray {
  // One feeder tray: the value that stands for it and the two numbers that GetFeederTrayString
  // puts into the text.
  int32_t iValue;
  UINT uFeeder;
  UINT uTray;
};
// Eight feeders with four trays each, 32 rows. The constant names the tray first and the row gives
// the feeder first: VAL_MEDIA_TRAY3_FEED2 is {2, 3}.
const FeederTray kaFeederTrays[] = {
    {DataModelIds::VAL_MEDIA_TRAY1_FEED1, 1, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED1, 1, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED1, 1, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED1, 1, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED2, 2, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED2, 2, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED2, 2, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED2, 2, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED3, 3, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED3, 3, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED3, 3, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED3, 3, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED4, 4, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED4, 4, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED4, 4, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED4, 4, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED5, 5, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED5, 5, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED5, 5, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED5, 5, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED6, 6, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED6, 6, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED6, 6, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED6, 6, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED7, 7, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED7, 7, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED7, 7, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED7, 7, 4},
    {DataModelIds::VAL_MEDIA_TRAY1_FEED8, 8, 1}, {DataModelIds::VAL_MEDIA_TRAY2_FEED8, 8, 2},
    {DataModelIds::VAL_MEDIA_TRAY3_FEED8, 8, 3}, {DataModelIds::VAL_MEDIA_TRAY4_FEED8, 8, 4},
};

// The plain rows of the main table: one string for every model.
struct PlainRow {
  // Pairs a value number with the ID of its text; the sheets' rows use the same form.
  int32_t iValue;
  UINT uId;
};
// Reached only when no earlier step has named the value, so a row here is the general wording that
// a family or product may replace. VAL_OUTPUT_BIN_CENTER, for example, is 3968 here, but the
// Fennick branch can give 281 first.
const PlainRow kaPlainRows[] = {
    {VAL_UNSPECIFIED, 1260},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED, 369},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD, 3455},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_FAST_COLOR, 3979},
    {DataModelIds::VAL_OUTPUT_BIN_TOP, 674},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER, 3968},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER, 3006},
    {DataModelIds::VAL_OUTPUT_BIN_MAIN, 3799},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER_TOP, 208},
    {DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS, 256},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, 3351},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, 2035},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, 4106},
    {DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED, 36},
    {DataModelIds::VAL_MEDIA_TYPE_ORDERED_TEXTURED, 3599},
    {DataModelIds::VAL_MEDIA_TRAY_T1, 4646},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, 4946},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, 4947},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, 4948},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, 4949},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, 4951},
    {DataModelIds::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT, 1688},
    {DataModelIds::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM, 1689},
    {DataModelIds::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY, 1690},
    {DataModelIds::VAL_DAYS_OF_WEEK_SUNDAY, 4870},
    {DataModelIds::VAL_DAYS_OF_WEEK_MONDAY, 4944},
    {DataModelIds::VAL_DAYS_OF_WEEK_TUESDAY, 4872},
    {DataModelIds::VAL_DAYS_OF_WEEK_WEDNESDAY, 4873},
    {DataModelIds::VAL_DAYS_OF_WEEK_THURSDAY, 4874},
    {DataModelIds::VAL_DAYS_OF_WEEK_FRIDAY, 4875},
    {DataModelIds::VAL_DAYS_OF_WEEK_SATURDAY, 4876},
    // The trays by the names the sheets give them, the automatic choice as
    // the device capabilities name it when the device reports none.
    {DataModelIds::VAL_MEDIA_TRAY_2, 4209},
    {DataModelIds::VAL_MEDIA_TRAY_3, 2287},
    {DataModelIds::VAL_MEDIA_TRAY_4, 1596},
    {DataModelIds::VAL_MEDIA_TRAY_8, 2197},
    {DataModelIds::VAL_MEDIA_TRAY_9, 623},
    {DataModelIds::VAL_MEDIA_AUTOMATIC, 1514},
};

// The sheets' own words for the values their lists name alike, from the
// user interface's definition tables: a value the product has no text of
// is named as the sheets name it (a restriction's, an enforced setting's
// words), not by its keyword.
const PlainRow kaSheetsRows[] = {
#define ORDAN_SHEETS_VALUE_TEXT(value, text) {value, text},
#include "SheetsValueTexts.inc"
#undef ORDAN_SHEETS_VALUE_TEXT
};

// Lets a condition name several families in one call; an empty list gives false.
bool IsOneOf(tagValueEnum eFamily, std::initializer_list<tagValueEnum> families) {
  for (tagValueEnum e : families) {
    if (e == eFamily) return true;
  }
  return false;
}

// The kvnd-tarvos family's own wording of bins and media types.
bool LookUpTarvosWording(int32_t iValue, UINT& ruId) {
  // A value not listed here leaves ruId untouched and returns false, so the caller goes on to the
  // later steps.
  switch (iValue) {
    case DataModelIds::VAL_OUTPUT_BIN_TOP: ruId = 674; return true;
    // Two bins share one text in this family, while the plain rows give them different ones, 3006
    // and 3799.
    case DataModelIds::VAL_OUTPUT_BIN_STACKER: case DataModelIds::VAL_OUTPUT_BIN_MAIN: ruId = 3006; return true;
    case DataModelIds::VAL_OUTPUT_BIN_FINISHER_OUTPUT: ruId = 534; return true;
    case DataModelIds::VAL_OUTPUT_BIN_SIDE: ruId = 1920; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT: ruId = 1578; return true;
    case DataModelIds::VAL_MEDIA_TYPE_OTHER: ruId = 2770; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT: ruId = 4211; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY: ruId = 650; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED: ruId = 1620; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT: ruId = 2585; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RELOADED: ruId = 1491; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY: ruId = 3628; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY: ruId = 3378; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT: ruId = 2941; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT: ruId = 2125; return true;
    default: return false;
  }
}

// The media-type wording of the models that use it.
bool LookUpMediaTypeWording(int32_t iValue, const CXString& p, UINT& ruId) {
  // Picks the text by media type first and then by product list. Where no list matches, the last
  // ID of the row applies, so a product on none of the lists still gets a text for each type
  // handled here.
  switch (iValue) {
    case DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS: ruId = IsListed(p, kListA) ? 175 : 256; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT: ruId = IsListed(p, kListB) ? 2772 : 3351; return true;
    case DataModelIds::VAL_MEDIA_TYPE_OTHER: ruId = IsListed(p, kListC) ? 2770 : 2035; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT:
      // Three outcomes: TD02 gives 3268, TC01 gives 4211, and every other product 3351, the same
      // text as heavyweight stationery gets by default.
      ruId = IsListed(p, kListD) ? 3268 : IsListed(p, kListC) ? 4211 : 3351;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY: ruId = IsListed(p, kListC) ? 650 : 3850; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK:
      // TB01, TS01 and TS02 share 4106, TC01 gets 2125, and the rest get 2642.
      ruId = (IsListed(p, kListB) || IsListed(p, kCardstockOthers)) ? 4106 : IsListed(p, kListC) ? 2125 : 2642;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED: ruId = IsListed(p, kListC) ? 1620 : 1296; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT: ruId = IsListed(p, kListB) ? 801 : 668; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED: ruId = IsListed(p, kListC) ? 3493 : 60; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED: ruId = 3243; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED:
      ruId = IsListed(p, kHeavyweightReloaded) ? 178 : 1384;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY:
      ruId = IsListed(p, kListD) ? 2071 : 3991;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED: ruId = 2028; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED: ruId = 3804; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY:
      ruId = IsListed(p, kListD) ? 2455 : IsListed(p, kListC) ? 3378 : 1341;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED: ruId = 1732; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED: ruId = 3654; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT_GLOSSY: ruId = 535; return true;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT_GLOSSY_RELOADED: ruId = 3721; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT:
      // TE01 to TE04 give 252, TB01 gives 4374, and any other product 678.
      ruId = IsListed(p, kListE) ? 252 : IsListed(p, kListB) ? 4374 : 678;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT: ruId = IsListed(p, kListD) ? 3002 : 2372; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS: ruId = IsListed(p, kListA) ? 3548 : 653; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS:
      // Tests list F, not list E, so TE04 counts as an ordinary product here and gets 177,
      // although the extra-heavyweight row above treats it like TE01 to TE03.
      ruId = IsListed(p, kListF) ? 302 : 177;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS:
      ruId = IsListed(p, kListF) ? 2404 : 4169;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED:
      ruId = IsListed(p, kListE) ? 1089 : 3036;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_PUNCHED:
      ruId = IsListed(p, kListF) ? 2966 : 570;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_PRE_PUNCHED:
      ruId = IsListed(p, kListF) ? 55 : 3954;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PUNCHED: ruId = IsListed(p, kListF) ? 3575 : 3032; return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PRINTED:
      // A single product, matched exactly, instead of a list.
      ruId = Is(p, kszCardstockPrePrintedProduct) ? 88 : 1777;
      return true;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_PUNCHED:
      ruId = IsListed(p, kListF) ? 643 : 4169;
      return true;
    // Any value that is not one of these media types goes on to the quality, bin and main-table
    // steps.
    default: return false;
  }
}

// The model-dependent rows of the main table. ga-type-finisher has
// no string outside its product and asks for id 0.
bool LookUpModelDependentRow(int32_t iValue, const CXString& p, tagValueEnum eFamily, UINT& ruId) {
  // Computed once because three of the rows below choose by the same pair of families.
  const bool fPellorOrFennick = IsOneOf(eFamily, {VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, VAL_PRINTER_CONTROLLER_FAMILY_FENNICK});
  switch (iValue) {
    // For the Tarvos, Pellor and Fennick families GetStringForValue has already answered this
    // value with 3256, so the product list decides only for the other families.
    case DataModelIds::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC: ruId = IsListed(p, kPhotographic) ? 707 : 1058; return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB: ruId = fPellorOrFennick ? 3354 : 3748; return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY:
      // Pellor always gets 1576, and families other than Pellor and Fennick always 3841. Within
      // Fennick the product decides: TI01 and TI02 get 3841, the others 1576.
      if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) {
        ruId = 1576;
      } else if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
        ruId = IsListed(p, kListI) ? 3841 : 1576;
      } else {
        ruId = 3841;
      }
      return true;
    // The newer families have already been given 206 before this function is called, so the list
    // matters only for the remaining ones.
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB: ruId = IsListed(p, kVividRgb) ? 206 : 3783; return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC:
      // Three families share one wording; every other family, Sorvane included, gets 2895.
      ruId = IsOneOf(eFamily, {VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, VAL_PRINTER_CONTROLLER_FAMILY_A1, VAL_PRINTER_CONTROLLER_FAMILY_DAREVI}) ? 4475 : 2895;
      return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY: ruId = IsListed(p, kLcdDisplay) ? 3167 : 1209; return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP_COATED_CMYK:
      ruId = fPellorOrFennick ? 4202 : 3892;
      return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL_CMYK:
      ruId = fPellorOrFennick ? 2381 : 4230;
      return true;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE: ruId = IsListed(p, kEuroscale) ? 3860 : 3796; return true;
    case DataModelIds::VAL_MEDIA_COLOR_NO_COLOR: ruId = Is(p, kszNoColorModelNumber) ? 3359 : 3108; return true;
    case DataModelIds::VAL_MEDIA_TYPE_ARCHIVAL: ruId = IsListed(p, kArchival) ? 4561 : 498; return true;
    case DataModelIds::VAL_MEDIA_BYPASS_TRAY:
    case DataModelIds::VAL_PRIV_UI_TRAY_BYPASS:
      // The media value and the user interface's own value for the bypass tray share one text, so
      // the two cannot drift apart.
      ruId = IsListed(p, kBypassTray) ? 123 : 1130;
      return true;
    case DataModelIds::VAL_MEDIA_TRAY_1:
    case DataModelIds::VAL_PRIV_UI_TRAY_1:
      ruId = eFamily == VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ? 4155 : 4085;
      return true;
    case DataModelIds::VAL_MEDIA_TRAY_5: ruId = IsListed(p, kTray5) ? 123 : 609; return true;
    case DataModelIds::VAL_MEDIA_TRAY_6:
      // Only a Fennick product outside list J gets 4197. TJ03 gets 2745 even in that family, as do
      // all products of other families. Tray 7 follows the same test with its own texts.
      ruId = (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && !IsListed(p, kListJ)) ? 4197 : 2745;
      return true;
    case DataModelIds::VAL_MEDIA_TRAY_7:
      ruId = (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && !IsListed(p, kListJ)) ? 2978 : 127;
      return true;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD: ruId = IsListed(p, kAccountingStandard) ? 4425 : 3407; return true;
    case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK: ruId = eFamily == VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ? 3612 : 2718; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_INSTALLED: ruId = IsListed(p, kListK) ? 4639 : 2780; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFSET_CATCH_TRAY: ruId = IsListed(p, kOffsetCatchTray) ? 1903 : 1157; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_SIMPLE_CATCH_TRAY: ruId = IsListed(p, kSimpleCatchTray) ? 3197 : 2904; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_STANDARD_FINISHER: ruId = IsListed(p, kListK) ? 4640 : 3048; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_CSS: ruId = Is(p, kszCssProduct) ? 891 : 2833; return true;
    case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT: ruId = eFamily == VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ? 1995 : 2829; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK: ruId = IsListed(p, kListH) ? 4716 : 4432; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK: ruId = IsListed(p, kListH) ? 4717 : 4433; return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PSK_PSK_PSK: ruId = IsListed(p, kListH) ? 4718 : 4434; return true;
    case DataModelIds::VAL_MEDIA_POST_FUSER_INSERTER:
      // The tests run from top to bottom: PF02 gives 381, TI01 gives 4646, PF04 gives 2331, PF05
      // gives 4625, and anything else 3064.
      ruId = IsListed(p, kPostFuserInserter)        ? 381
             : IsListed(p, kListI)                  ? 4646
             : Is(p, kszPostFuserInserterSecond)    ? 2331
             : Is(p, kszPostFuserInserterThird)     ? 4625
                                                    : 3064;
      return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_A_TYPE_FINISHER: ruId = IsListed(p, kATypeFinisher) ? 534 : 586; return true;
    // Returns true even with ID 0, so the search ends here and neither the plain rows nor the
    // sheets' rows are consulted.
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_GA_TYPE_FINISHER: ruId = Is(p, kszGaTypeFinisherProduct) ? 586 : 0; return true;
    case DataModelIds::VAL_INSTALLABLE_COIL_PUNCH_UNIT_ACTUAL_INSTALLED: ruId = IsListed(p, kCoilPunchInstalled) ? 3133 : 2780; return true;
    case DataModelIds::VAL_PRIV_UI_TRAY_1_MANUAL_FEED:
      ruId = eFamily == VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ? 3480 : 4020;
      return true;
    case DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_BR_FINISHER: ruId = IsListed(p, kBrFinisher) ? 132 : 4615; return true;
    // Returning false sends the caller on to the feeder trays and the plain rows.
    default: return false;
  }
}

}  // namespace

// Keeps only the address, so the ProductData object must outlive this loader and every loader
// copied or moved from it.
ProductStringLoader::ProductStringLoader(ProductData& roProductData) : m_pProductData(&roProductData) {}

// Both loaders refer to the same ProductData, but each has its own strings from here on: one set
// later in either does not show in the other.
ProductStringLoader::ProductStringLoader(const ProductStringLoader& kroOther)
    : m_pProductData(kroOther.m_pProductData), m_mapValueStrings(kroOther.m_mapValueStrings) {}

// The source keeps its ProductData pointer and can still look up texts; only the strings set by
// callers move over.
ProductStringLoader::ProductStringLoader(ProductStringLoader&& rroOther) noexcept
    : m_pProductData(rroOther.m_pProductData), m_mapValueStrings(std::move(rroOther.m_mapValueStrings)) {
  // A moved-from container is valid but its content is unspecified, so it is cleared to leave the
  // source with no strings for certain.
  rroOther.m_mapValueStrings.clear();
}

ProductStringLoader::~ProductStringLoader() = default;

ProductData* ProductStringLoader::GetProductDataPointer() {
  // Gives null until the product data is initialised, so callers have to check the result. The
  // other methods here use the member directly and do not make this test.
  return m_pProductData->IsInitialized() ? m_pProductData : nullptr;
}

CXString ProductStringLoader::LoadStringW(UINT uId) {
  CXString csReturn = TextResourceLoader::LoadStringW(uId);
  // An empty text is reported but still returned, so the caller gets an empty string and not an
  // error.
  X_ASSERT(csReturn.IsEmpty() == false, u"LoadString (%d) failed to return a string.", static_cast<int>(uId));
  return csReturn;
}

CXString ProductStringLoader::GetFeederTrayString(UINT uFeeder, UINT uTray) {
  // The loaded text is itself the format. Each wording of it has to take two integers, the feeder
  // first and then the tray.
  const CXString csFormat = LoadStringW(4491);
  CXString csText;
  csText.Format(csFormat.GetLpcwstr(), static_cast<int>(uFeeder), static_cast<int>(uTray));
  return csText;
}

// Several features share a text, and only two depend on the product. The case labels merely pick
// the ID; the text is loaded once at the end.
CXString ProductStringLoader::GetStringForFeature(tagFeatureEnum eFeature) {
  UINT uId = 0;
  switch (static_cast<int32_t>(eFeature)) {
    case DataModelIds::FEAT_JOB_TYPE:  // kvnd-job-type
    case DataModelIds::FEAT_FAX_OUT_COL:    // fax-out-col
    case DataModelIds::FEAT_SAVE_CONTEXT:   // save-context
      uId = 3066;
      break;
    case DataModelIds::FEAT_SIDES:  // sides
      uId = 3555;
      break;
    case DataModelIds::FEAT_COLOR_EFFECTS_TYPE:            // color-effects-type
    case DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION:  // kvnd-color-output-correction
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
      // CP01 to CP05 get 1402, every other product 3133.
      uId = IsListed(m_pProductData->GetPrinterProductUniqueId(), kCoilPunchFeature) ? 1402 : 3133;
      break;
    case DataModelIds::FEAT_IMAGE_COMPRESSION:  // kvnd-image-compression
      uId = 4584;
      break;
    default:
      // An unknown feature returns here with an empty string and skips LoadStringW, which would
      // otherwise report ID 0 as a second failure.
      X_ASSERT((false), u"Unhandled feature %d in ProductStringLoader::GetStringForFeature",
               static_cast<int>(eFeature));
      return CXString();
  }
  return LoadStringW(uId);
}

UINT ProductStringLoader::ColourModeTextId(tagValueEnum eValue, tagValueEnum eFamily, bool fColorSupported) {
  // Greyscale has one text for every family, so it is settled before family and colour support are
  // looked at. Any other value passed in is treated as colour.
  if (eValue == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) return 4983;
  // The whole "or" is the condition: 789 is chosen only for a Tarvos product without colour
  // support, and 4227 in all other cases.
  return eFamily != VAL_PRINTER_CONTROLLER_FAMILY_TARVOS || fColorSupported ? 4227 : 789;
}

CXString ProductStringLoader::GetStringForValue(tagValueEnum eValue) {
  // Strings set by SetStringForValue come before everything else, including the colour modes and
  // custom media types below.
  const auto it = m_mapValueStrings.find(eValue);
  if (it != m_mapValueStrings.end()) return it->second;
  const int32_t iValue = eValue;
  // A colour mode asked of the product (a restriction of it) is one it prints.
  if (iValue == DataModelIds::VAL_MS_COLOR_MODE_COLOR || iValue == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
    return LoadStringW(ColourModeTextId(eValue, m_pProductData->GetControllerFamily(true), true));
  // Custom media types have no text in the tables. Unless one was set by SetStringForValue, the
  // answer is an empty string, returned before the assertion at the end could report it.
  if (iValue >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
      iValue <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150)
    return CXString();

  // Product code and family are read once here and decide nearly every step that follows.
  const CXString csProduct = m_pProductData->GetPrinterProductUniqueId();
  const tagValueEnum eFamily = m_pProductData->GetControllerFamily(true);
  UINT uId = 0;

  // The family's own wording of bins and media types.
  if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    // A Tarvos value without its own wording is not finished: it continues with the steps below
    // and can still get a general text.
    if (LookUpTarvosWording(iValue, uId)) return LoadStringW(uId);
  } else {
    // MW01 always uses this wording. Any other product does so only if its Qlnk_SUPPORT entry is
    // blank and it is not one of MX01 to MX04.
    const bool fMediaWording =
        Is(csProduct, kszMediaWordingProduct) ||
        (m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() && !IsListed(csProduct, kNoMediaWording));
    if (fMediaWording) {
      // Darevi products are left out of the lookup and go on to the general steps. They do not
      // reach the textured test either, since that belongs to the products without this wording.
      if (eFamily != VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && LookUpMediaTypeWording(iValue, csProduct, uId)) return LoadStringW(uId);
    } else if (Is(csProduct, kszTexturedProduct)) {
      // Only the second of these differs from the plain rows: ordered textured media is 1701 here
      // and 3599 there.
      if (iValue == DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED) return LoadStringW(36);
      if (iValue == DataModelIds::VAL_MEDIA_TYPE_ORDERED_TEXTURED) return LoadStringW(1701);
    }
  }

  // Print quality.
  bool fChosen = false;
  // The first of three print-quality exceptions. For this model, enhanced and standard get 789 and
  // 1320 instead of the plain rows' 369 and 3455; its other quality levels go on to the tests
  // below.
  if (Is(csProduct, kszQualityModelNumber)) {
    if (iValue == DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED) uId = 789, fChosen = true;
    if (iValue == DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD) uId = 1320, fChosen = true;
  }
  if (!fChosen && iValue == DataModelIds::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC &&
      IsOneOf(eFamily, {VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, VAL_PRINTER_CONTROLLER_FAMILY_FENNICK})) {
    // Comes before the model-dependent row for the same value, so in these three families the
    // product code has no influence on it.
    uId = 3256, fChosen = true;
  }
  if (!fChosen && iValue == DataModelIds::VAL_PRINT_QUALITY_LEVEL_FAST_COLOR &&
      IsOneOf(eFamily, {VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, VAL_PRINTER_CONTROLLER_FAMILY_FENNICK})) {
    // Replaces the plain row's 3979 in these two families.
    uId = 4022, fChosen = true;
  }
  if (fChosen) return LoadStringW(uId);

  // Output bins.
  if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_SORVANE && m_pProductData->GetPlatformVersion() <= 1.2) {
    // At most one branch of this chain is entered. A Sorvane product above version 1.2 fails the
    // first test but can still match list G further down. Bins not named in the entered branch go
    // on to the general tables.
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_CENTER) return LoadStringW(3733);
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_RIGHT_MIDDLE) return LoadStringW(1981);
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_SIDE) return LoadStringW(2904);
  } else if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) {
    // Pellor uses the same two texts as the older Sorvane platform, but its centre bin is left to
    // the plain rows.
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_RIGHT_MIDDLE) return LoadStringW(1981);
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_SIDE) return LoadStringW(2904);
  } else if (IsListed(csProduct, kListG)) {
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_CENTER_TOP) return LoadStringW(208);
    // Not a bin but an accessory value; it is handled here because its wording depends on the same
    // product list.
    if (iValue == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_NOT_INSTALLED) return LoadStringW(622);
    if (iValue == DataModelIds::VAL_OUTPUT_BIN_CENTER_BOTTOM) return LoadStringW(1017);
  } else if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && !m_pProductData->IsVTKQSupported()) {
    // Only for Fennick products without VTKQ support; with it, the general tables name the bins.
    switch (iValue) {
      case DataModelIds::VAL_OUTPUT_BIN_TOP: return LoadStringW(281);
      // FC01 to FC05 give the centre bin the same text as the top bin, 281. Other products keep
      // the general 3968.
      case DataModelIds::VAL_OUTPUT_BIN_CENTER: return LoadStringW(IsListed(csProduct, kFennickCenter) ? 281 : 3968);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER: return LoadStringW(1199);
      // FM01 to FM08 call the main bin by the text that the centre bin has elsewhere, 3968.
      case DataModelIds::VAL_OUTPUT_BIN_MAIN: return LoadStringW(IsListed(csProduct, kFennickMain) ? 3968 : 3799);
      case DataModelIds::VAL_OUTPUT_BIN_BOOKLET_MAKER_BIN: return LoadStringW(2768);
      case DataModelIds::VAL_OUTPUT_BIN_FINISHER_OUTPUT: return LoadStringW(534);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_2: return LoadStringW(727);
      case DataModelIds::VAL_OUTPUT_BIN_SIDE: return LoadStringW(3375);
      case DataModelIds::VAL_OUTPUT_BIN_CENTER_TOP: return LoadStringW(3158);
      case DataModelIds::VAL_OUTPUT_BIN_CENTER_BOTTOM: return LoadStringW(3593);
      // Leaves only the switch; the value then goes through the halftone step and the main table.
      default: break;
    }
  } else if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_QUILLON && !m_pProductData->IsVTKQSupported()) {
    switch (iValue) {
      case DataModelIds::VAL_OUTPUT_BIN_AUTOMATIC: return LoadStringW(2346);
      // QS01 to QS07 keep the general stacker text 3006, while the others use 3799, which the
      // plain rows give to the main bin.
      case DataModelIds::VAL_OUTPUT_BIN_STACKER: return LoadStringW(IsListed(csProduct, kQuillonStacker) ? 3006 : 3799);
      case DataModelIds::VAL_OUTPUT_BIN_BOOKLET_MAKER_BIN: return LoadStringW(2768);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_1: return LoadStringW(2341);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_2: return LoadStringW(2428);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_3: return LoadStringW(1815);
      case DataModelIds::VAL_OUTPUT_BIN_TRAY_1: return LoadStringW(451);
      case DataModelIds::VAL_OUTPUT_BIN_TRAY_2: return LoadStringW(2907);
      case DataModelIds::VAL_OUTPUT_BIN_TRAY_3: return LoadStringW(1834);
      case DataModelIds::VAL_OUTPUT_BIN_TRAY_4: return LoadStringW(1807);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_4: return LoadStringW(1619);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_5: return LoadStringW(4435);
      case DataModelIds::VAL_OUTPUT_BIN_STACKER_6: return LoadStringW(4409);
      // A finisher value among the bins: TH01 and TH02 get 2780, other products 2091.
      case DataModelIds::VAL_INSTALLABLE_FINISHER_DFA_ACTUAL_DFA_FINISHER: return LoadStringW(IsListed(csProduct, kListH) ? 2780 : 2091);
      default: break;
    }
  }

  // Halftones, black mapping and platform-only values.
  const bool fHalftoneQuillon = eFamily == VAL_PRINTER_CONTROLLER_FAMILY_QUILLON && IsListed(csProduct, kQuillonHalftone);
  // Both conditions count: a QH01 product in the Quillon family gets 396, but the same code in
  // another family gets 1502.
  if (iValue == DataModelIds::VAL_HALFTONE_GRAPHICS_175_DPI) return LoadStringW(fHalftoneQuillon ? 396 : 1502);
  if (iValue == DataModelIds::VAL_HALFTONE_GRAPHICS_200_DPI) return LoadStringW(fHalftoneQuillon ? 2991 : 2992);
  const bool fNewerPlatform = IsOneOf(eFamily, {VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, VAL_PRINTER_CONTROLLER_FAMILY_A1, VAL_PRINTER_CONTROLLER_FAMILY_DAREVI});
  if (eValue == VAL_NEUTRAL_GRAY_PURE_BLK || eValue == VAL_NEUTRAL_GRAY_COMPOSITE) {
    // These two values are named only for Tarvos and the newer families. They never enter the main
    // table, which lies in the other branch.
    if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) return LoadStringW(eValue == VAL_NEUTRAL_GRAY_PURE_BLK ? 4045 : 2621);
    if (fNewerPlatform) return LoadStringW(eValue == VAL_NEUTRAL_GRAY_PURE_BLK ? 2264 : 3358);
    // Reached only with one of the two values, so the condition is false and the assertion reports
    // every time. The search then continues with the sheets' rows.
    X_ASSERT(((eValue != VAL_NEUTRAL_GRAY_PURE_BLK) && (eValue != VAL_NEUTRAL_GRAY_COMPOSITE)),
             u"Unhandled platform for value %d in ProductStringLoader::GetStringForValue, currently only Tarvos and "
             u"Halvad platform have a compatible display string",
             static_cast<int>(eValue));
  } else {
    // Has to come before the model-dependent lookup, which would give 3783 to a product outside
    // VV01 to VV16.
    if (iValue == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB && fNewerPlatform) return LoadStringW(206);
    if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) {
      // Two envelope sizes with different second measurements share one text.
      if (iValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_4_375X6_5_ENVELOPE_5_5 ||
          iValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_4_375X5_75_ENVELOPE_5_5)
        return LoadStringW(1395);
      if (iValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_JP_90X205_ENVELOPE_CHOUKEI_4_GOU) return LoadStringW(2795);
    }
    if (eFamily == VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
      // The first size has the same text as in the Sorvane family; the second is named in this
      // step for Fennick only.
      if (iValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_JP_90X205_ENVELOPE_CHOUKEI_4_GOU) return LoadStringW(2795);
      if (iValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_JP_240X332_ENVELOPE_KAKUGATA_2_GOU) return LoadStringW(4565);
    }

    // The main table.
    if (LookUpModelDependentRow(iValue, csProduct, eFamily, uId)) return LoadStringW(uId);
    // These texts are composed, not loaded whole: VAL_MEDIA_TRAY3_FEED2 is formatted with feeder 2
    // and tray 3.
    for (const FeederTray& krRow : kaFeederTrays) {
      if (krRow.iValue == iValue) return GetFeederTrayString(krRow.uFeeder, krRow.uTray);
    }
    for (const PlainRow& krRow : kaPlainRows) {
      if (krRow.iValue == iValue) return LoadStringW(krRow.uId);
    }
  }

  // The last resort, also for neutral-grey values that no family step has named. A row here cannot
  // replace a product's own text, because each earlier hit has already returned.
  for (const PlainRow& krRow : kaSheetsRows) {
    if (krRow.iValue == iValue) return LoadStringW(krRow.uId);
  }

  // The asserted condition is the opposite of this test, so every fixed value that gets here is
  // reported. Dynamic values, from VAL_FIRST_DYNAMIC_ENUM_VALUE upwards, may lack a text and give
  // an empty string silently.
  if (eValue < VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    X_ASSERT((eValue >= VAL_FIRST_DYNAMIC_ENUM_VALUE), u"Unhandled value %d in ProductStringLoader::GetStringForValue",
             static_cast<int>(eValue));
  }
  return CXString();
}

void ProductStringLoader::SetStringForValue(tagValueEnum eValue, CXString csText) {
  // Inserts only if the value has no string yet, so the first one set stays. GetStringForValue
  // returns it ahead of all tables.
  m_mapValueStrings.emplace(eValue, csText);
}

#undef ORDAN_FILE_CATEGORIES
