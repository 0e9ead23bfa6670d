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
  kEnhanced = 5470, kStandard = 5471, kPhotographicQuality = 5472, kFastColor = 5474,
  // undefined-source-rgb-images
  kZozModeRgb = 6010, kSrgb = 6012, kVividRgbValue = 6015, kAutomaticColor = 6019, kSimulateSrgbDisplay = 6043,
  kLcdDisplayValue = 6045, kSwop = 6061, kCommercial = 6063, kEuroscaleValue = 6075, kSwopCoatedCmyk = 6088,
  kCommercialCmyk = 6089,
  // output-bin
  kBinAutomatic = 6380, kBinTop = 6381, kBinCenter = 6382, kBinRightMiddle = 6384, kBinStacker = 6386,
  kBinMain = 6389, kBinBookletMaker = 6390, kBinFinisherOutput = 6391, kBinStacker1 = 6403, kBinStacker2 = 6404,
  kBinSide = 6405, kBinCenterTop = 6408, kBinStacker3 = 6411, kBinTray1 = 6412, kBinTray2 = 6413,
  kBinTray3 = 6419, kBinTray4 = 6420, kBinStacker4 = 6421, kBinStacker5 = 6422, kBinStacker6 = 6423,
  kBinCenterBottom = 9440,
  // kvnd-media-size-option
  kEnvelope5_5 = 6506, kEnvelopeChoukei4 = 6509, kEnvelopeKakugata2 = 6519, kEnvelope5_5Narrow = 6529,
  // halftones
  k175Dpi = 5686, k200Dpi = 5688,
  // media-color
  kNoColor = 6750,
  // media-type
  kStationery = 6800, kTransparency = 6801, kLabels = 6805, kEnvelope = 6806, kStationeryRecycled = 6839,
  kPreCutTabs = 6803, kStationeryHeavyweight = 6807, kOther = 6809, kCardstockLightweight = 6814,
  kCardstockGlossy = 6820, kCardstock = 6822, kStationeryColored = 6830, kStationeryLightweight = 6832,
  kStationeryPrePunched = 6833, kStationeryReloaded = 6838, kCardstockReloaded = 6851,
  kCardstockHeavyweightReloaded = 6853, kCardstockLightweightGlossy = 6856,
  kCardstockLightweightGlossyReloaded = 6857, kCardstockGlossyReloaded = 6859, kCardstockHeavyweightGlossy = 6860,
  kCardstockHeavyweightGlossyReloaded = 6861, kCardstockLightweightReloaded = 6863, kArchivalValue = 6868,
  kStationeryLightweightGlossy = 6873, kStationeryLightweightGlossyReloaded = 6874,
  kCardstockExtraHeavyweight = 6877, kCardstockHeavyweight = 6878, kPreCutTabsTextured = 6879,
  kOrderedTextured = 6881, kCardstockPreCutTabs = 6885, kCardstockHeavyweightPreCutTabs = 6886,
  kCardstockExtraHeavyweightPreCutTabs = 6887, kCardstockExtraHeavyweightReloaded = 10146,
  kCardstockHeavyweightPrePunched = 10147, kCardstockLightweightPrePunched = 10148, kCardstockPrePunched = 10149,
  kCardstockPrePrinted = 10294, kCardstockExtraHeavyweightPrePunched = 10296,
  // media
  kBypassTrayValue = 7151, kMediaTray1 = 7153, kMediaTray5 = 7157, kMediaTray6 = 7158, kMediaTray7 = 7159,
  kPostFuserInserterValue = 8260, kTrayT1 = 11137,
  // kvnd-media-weight-depiction: formats of the group's lightest and heaviest weight
  kWeightLight = 8510, kWeightMedium = 8511, kWeightHeavy = 8512,
  // days-of-week, "sunday" to "saturday"
  kSunday = 8775, kMonday = 8776, kTuesday = 8777, kWednesday = 8778, kThursday = 8779, kFriday = 8780, kSaturday = 8781,
  // kvnd-dev-job-accounting-system-selection
  kAccountingStandardValue = 7621, kAccountingNetwork = 7622,
  // installable-output-delivery-unit-actual
  kDeliveryInstalled = 7787, kDeliveryNotInstalled = 7788, kOffsetCatchTrayValue = 7789,
  kSimpleCatchTrayValue = 7790, kStandardFinisher = 7798, kCss = 7822, kPsk = 7952, kPskPsk = 7953,
  kPskPskPsk = 7954, kATypeFinisherValue = 8888, kGaTypeFinisher = 8897, kBrFinisherValue = 11059,
  // kvnd-job-type
  kProofPrint = 7899,
  // installable-finisher-dfa-actual
  kDfaFinisher = 8641,
  // installable-coil-punch-unit-actual
  kCoilPunchInstalledValue = 9700,
  // kvnd-priv-ui-tray
  kPrivUiTray1 = 10406, kPrivUiTray1ManualFeed = 10415, kPrivUiBypass = 10424,
  // custom-media-type-1 to custom-media-type-150
  kFirstCustomMediaType = 10650, kLastCustomMediaType = 10799,
};

// kvnd-trayN-feedM: value number, feeder M, tray N.
struct FeederTray {
  int32_t iValue;
  UINT uFeeder;
  UINT uTray;
};
const FeederTray kaFeederTrays[] = {
    {9450, 1, 1},  {9451, 1, 2},  {9452, 1, 3},  {9453, 1, 4},  {9454, 2, 1},  {9455, 2, 2},  {9456, 2, 3},
    {9457, 2, 4},  {10997, 3, 1}, {10998, 3, 2}, {10999, 3, 3}, {11000, 3, 4}, {11067, 4, 1}, {11068, 4, 2},
    {11069, 4, 3}, {11070, 4, 4}, {11071, 5, 1}, {11072, 5, 2}, {11073, 5, 3}, {11074, 5, 4}, {11075, 6, 1},
    {11076, 6, 2}, {11077, 6, 3}, {11078, 6, 4}, {11079, 7, 1}, {11080, 7, 2}, {11081, 7, 3}, {11082, 7, 4},
    {11083, 8, 1}, {11084, 8, 2}, {11085, 8, 3}, {11086, 8, 4},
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
