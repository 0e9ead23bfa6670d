// The generator of the Pellor family: job attributes as "%%OID_ATT_"
// comment lines (or "@PJL COMMENT" lines on products with the PJL comment
// header) and the device settings as page-device fragments. Every job
// string in a comment goes through JobStrings.
#include <random>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "JobAccountingVerticalFeature.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanDebugMsg.h"
#include "PdlInsertion.h"
#include "Printer.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "ScrambleWideText.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPSInsertionCodeModels.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionpellor {

// This one insertion mode is used for every item that queueAt fills below, whatever its injection
// point.
constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

using xpsinsertiontext::Formatted;
using xpsinsertiontext::Ppd;

using Row = XPSInsertionCode::FeatureCommandRow;

// Scans a command table from the top and returns the first row with this value, or nullptr when no
// row has it. N is deduced from the array, so a new row needs no change here. Callers decide what
// a miss means: most fall back to a fixed row by index, while the output bin step writes nothing.
template <size_t N>
const Row* Find(const Row (&kaRows)[N], LONG lValue) {
  // The loop variable is a reference, so the returned address points into the static table and
  // stays valid after the call.
  for (const Row& kr : kaRows)
    if (kr.lValue == lValue) return &kr;
  return nullptr;
}
// Turns a row into a complete feature block: the feature and option names label it and the code is
// its body. Rows with per-value code and blocks built by hand therefore share one layout through
// Ppd.
CXString RowText(const Row& kr) { return Ppd(kr.pszFeature, kr.pszOption, kr.pszCode); }

// The argument must be a u"" literal, because the text is built by joining adjacent literals. It
// goes in twice: u"600" ends as /HWResolution [600 600]. The rendering details are set in a first
// setpagedevice and the resolution in a second. In the fragments, (<<) cvx exec runs the string as
// PostScript code and so opens a dictionary.
#define PELLOR_RESOLUTION(n)                                                                                 \
  u"      (<<) cvx exec /DeviceRenderingInfo (<<) cvx exec /Type 4 /ValuesPerColorComponent 2 (>>) cvx exec " \
  u"(>>) cvx exec setpagedevice\n      (<<) cvx exec /HWResolution [" n u" " n u"] (>>) cvx exec setpagedevice"
// Step 9 uses row 1, 600 by 600, by index when the lookup misses. Keep that row in second place or
// change the index there too.
const Row kaResolutions[] = {
    {DataModelIds::VAL_RESOLUTION_200_X_200_DPI, u"Resolution", u"DPI_200_X_200", PELLOR_RESOLUTION(u"200")},
    {DataModelIds::VAL_RESOLUTION_600_X_600_DPI, u"Resolution", u"DPI_600_X_600", PELLOR_RESOLUTION(u"600")},
    {DataModelIds::VAL_MS_RESOLUTION_1200_X_1200_X_3, u"Resolution", u"DPI_1200_X_1200", PELLOR_RESOLUTION(u"1200")},
    {DataModelIds::VAL_MS_RESOLUTION_1800_X_1800_X_3, u"Resolution", u"DPI_1800_X_1800", PELLOR_RESOLUTION(u"1800")},
};
#undef PELLOR_RESOLUTION

// Row 0, one-sided, is the fallback of step 12. Long edge binding is duplex without tumble, and
// short edge binding is duplex with tumble.
const Row kaDuplex[] = {
    {DataModelIds::VAL_SIDES_ONE_SIDED, u"Duplex", u"None",
     u"      (<<) cvx exec /Duplex false /Tumble false (>>) cvx exec setpagedevice"},
    {DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"Duplex", u"NoTumble",
     u"      (<<) cvx exec /Duplex true /Tumble false (>>) cvx exec setpagedevice"},
    {DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Duplex", u"Tumble",
     u"      (<<) cvx exec /Duplex true /Tumble true (>>) cvx exec setpagedevice"},
};
// Row 0, collated, is the fallback of step 15. The same value is forced there for proof prints and
// booklets.
const Row kaCollation[] = {
    {DataModelIds::VAL_MS_COLLATION_COLLATED, u"Collate", u"true", u"        << /Collate true >> setpagedevice"},
    {DataModelIds::VAL_MS_COLLATION_UNCOLLATED, u"Collate", u"false", u"        << /Collate false >> setpagedevice"},
};
// Comment lines (table A) and userdict code (table B); the press-match row
// writes its text as the code under the option "press-match".
const Row kaCorrectionComments[] = {
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE, u"OutputColorCorrection", u"none",
     u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_NONE;\n"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY, u"OutputColorCorrection", u"srgb",
     u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_SRGB_DISPLAY;\r\n"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, u"OutputColorCorrection", u"black and white",
     u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\r\n"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, u"OutputColorCorrection", u"auto",
     u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_AUTOMATIC;\r\n"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_PRESS_MATCH, u"OutputColorCorrection", u"press-match",
     u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_CMYKSimulation;\r\n"},
};
// Holds the same five values as the comment table above. Step 18 queues both tables for the same
// feature, so a value added to one needs its partner in the other, or the comment and the userdict
// setting no longer go together.
const Row kaCorrectionCode[] = {
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE, u"OutputColorCorrection", u"none",
     u"      userdict begin /X_ColorMode /X_UnadjustedColorMode def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY, u"OutputColorCorrection", u"srgb",
     u"      userdict begin /X_ColorMode /X_ColorimetricColorMode def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, u"OutputColorCorrection", u"black and white",
     u"      userdict begin /X_ColorMode /X_GrayScaleColorMode def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, u"OutputColorCorrection", u"auto",
     u"      userdict begin /X_ColorMode /X_IntelligentColorMode def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_PRESS_MATCH, u"OutputColorCorrection", u"press-match",
     u"      userdict begin /X_ColorMode /X_CMYKSimulationColorMode def end"},
};
// Each row defines the one userdict key X_UnspecRGBInterpret. Step 27 looks these rows up for the
// undefined-source RGB text feature and passes the row count by hand.
const Row kaRgbSources[] = {
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB, u"RgbSource", u"odqConsistent",
     u"      userdict begin /X_UnspecRGBInterpret /X_ColorSpaceXRGB def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, u"RgbSource", u"sRgb",
     u"      userdict begin /X_UnspecRGBInterpret /X_ColorSpacesRGB def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_KVND_APPLE_RGB, u"RgbSource", u"rgbApple",
     u"      userdict begin /X_UnspecRGBInterpret /X_ColorSpaceAppleRGB def end"},
};
// The value constants carry RGB in their names, but the rows set X_UnspecCMYKInterpret and are
// used with the undefined-source CMYK text feature. The row count is passed by hand in step 27.
const Row kaCmykSources[] = {
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL, u"CmykSource", u"commercial",
     u"      userdict begin /X_UnspecCMYKInterpret /X_ColorSpaceCommercialCMYK def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP, u"CmykSource", u"snap",
     u"      userdict begin /X_UnspecCMYKInterpret /X_ColorSpaceSNAPCMYK def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP, u"CmykSource", u"swop",
     u"      userdict begin /X_UnspecCMYKInterpret /X_ColorSpaceSWOPCMYK def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE, u"CmykSource", u"euroScale",
     u"      userdict begin /X_UnspecCMYKInterpret /X_ColorSpaceEuroScaleCMYK def end"},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR, u"CmykSource", u"japanColor",
     u"      userdict begin /X_UnspecCMYKInterpret /X_ColorSpaceJapanCMYK def end"},
};

// Turns manual feed off and then picks the media position; u"2" gives /MediaPosition 2. Page
// device settings are cumulative, so a tray has to state ManualFeed false, or an earlier bypass
// choice would stay in force. The bypass row is written out in full because it needs true instead.
#define PELLOR_SLOT(p) \
  u"      (<<) cvx exec /ManualFeed false (>>) cvx exec setpagedevice\n      (<<) cvx exec <</MediaPosition " p u">> setpagedevice"
// Used in step 16 only when the product data has no tray command of its own. Row 0, automatic
// selection, is the fallback for a tray value that is not listed.
const Row kaInputSlots[] = {
    {DataModelIds::VAL_MEDIA_AUTOMATIC, u"OdqInputSlot", u"Auto_Select", PELLOR_SLOT(u"0")},
    {DataModelIds::VAL_MEDIA_TRAY_1, u"OdqInputSlot", u"Tray_1", PELLOR_SLOT(u"1")},
    {DataModelIds::VAL_MEDIA_TRAY_2, u"OdqInputSlot", u"Tray_2", PELLOR_SLOT(u"2")},
    {DataModelIds::VAL_MEDIA_TRAY_3, u"OdqInputSlot", u"Tray_3", PELLOR_SLOT(u"3")},
    {DataModelIds::VAL_MEDIA_TRAY_4, u"OdqInputSlot", u"Tray_4", PELLOR_SLOT(u"4")},
    {DataModelIds::VAL_MEDIA_BYPASS_TRAY, u"OdqInputSlot", u"Bypass",
     u"      (<<) cvx exec /ManualFeed true (>>) cvx exec setpagedevice\n(<<) cvx exec <</MediaPosition 5>> "
     u"setpagedevice"},
    {DataModelIds::VAL_MEDIA_TRAY_5, u"OdqInputSlot", u"Tray_5", PELLOR_SLOT(u"6")},
    {DataModelIds::VAL_MEDIA_TRAY_6, u"OdqInputSlot", u"Tray_6", PELLOR_SLOT(u"6")},
};
#undef PELLOR_SLOT

// Wraps a tray name as a PostScript string, so u"TopTray" becomes /OutputType (TopTray).
#define PELLOR_BIN(t) u"      (<<) cvx exec /OutputType (" t u") (>>) cvx exec setpagedevice"
// Several bin values share one device name: the stacker, stacker 1 and the right middle bin all
// select Stacker. The option text still tells them apart in the feature label. There is no
// fallback row, so a value missing here leaves the output bin unset.
const Row kaOutputBins[] = {
    {DataModelIds::VAL_OUTPUT_BIN_TOP, u"output-bin", u"top", PELLOR_BIN(u"TopTray")},
    {DataModelIds::VAL_OUTPUT_BIN_MAIN, u"output-bin", u"main", PELLOR_BIN(u"MainTray")},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER, u"output-bin", u"center", PELLOR_BIN(u"MiddleTray")},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_TOP, u"output-bin", u"right-top", PELLOR_BIN(u"TopTray")},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_MIDDLE, u"output-bin", u"right-center", PELLOR_BIN(u"Stacker")},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_BOTTOM, u"output-bin", u"right-bottom", PELLOR_BIN(u"Stacker2")},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER, u"output-bin", u"stacker", PELLOR_BIN(u"Stacker")},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER_1, u"output-bin", u"stacker1", PELLOR_BIN(u"Stacker")},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER_2, u"output-bin", u"stacker2", PELLOR_BIN(u"Stacker2")},
    {DataModelIds::VAL_OUTPUT_BIN_SIDE, u"output-bin", u"side", PELLOR_BIN(u"MiddleTray")},
};
#undef PELLOR_BIN
// Row 0, face down, is written whenever the job's value is not listed, so step 20 always states
// /OutputFaceUp.
const Row kaPageDelivery[] = {
    {DataModelIds::VAL_PAGE_DELIVERY_SAME_ORDER_FACE_DOWN, u"page-delivery", u"same-order-face-down",
     u"      (<<) cvx exec /OutputFaceUp false (>>) cvx exec setpagedevice"},
    {DataModelIds::VAL_PAGE_DELIVERY_REVERSE_ORDER_FACE_UP, u"page-delivery", u"reverse-order-face-up",
     u"      (<<) cvx exec /OutputFaceUp true (>>) cvx exec setpagedevice"},
};
// Row 0, no offset, doubles as the fallback of step 21, so /Jog is stated even for a job without
// offset settings.
const Row kaJobOffset[] = {
    {DataModelIds::VAL_JOB_OFFSET_NONE, u"job-offset", u"none",
     u"      (<<) cvx exec /Jog 0 (>>) cvx exec setpagedevice"},
    {DataModelIds::VAL_JOB_OFFSET_SET, u"job-offset", u"offset-set",
     u"      (<<) cvx exec /Jog 3 (>>) cvx exec setpagedevice"},
};

// Media type: value, option, the printer's name.
struct MediaRow {
  // Search key for FindMediaType.
  LONG lValue;
  // Label in the feature block, and also the quoted media type in the cover comments of step 29.
  const char16_t* pszOption;
  // The string that goes into /MediaType. It can differ from the option: coloured stationery is
  // labelled Colored Paper but selects Color.
  const char16_t* pszName;
};
// Step 24 uses the first two rows by index: row 0, Unspecified, when a specific tray is chosen,
// and row 1, System-Default, for a value that is not listed. New rows must go after these two.
const MediaRow kaMediaTypes[] = {
    {DataModelIds::VAL_UNSPECIFIED, u"Unspecified", u"Unspecified"},
    {DataModelIds::VAL_MEDIA_TYPE_SYSTEM_DEFAULT, u"System-Default", u"System-Default"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"Standard", u"Standard"},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, u"Transparency", u"Transparency"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"Labels", u"Labels"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, u"Drilled", u"Drilled"},
    {DataModelIds::VAL_MEDIA_STATIONERY_COLORED, u"Colored Paper", u"Color"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"PrePrinted", u"PrePrinted"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, u"Envelopes", u"Envelopes"},
    {DataModelIds::VAL_MEDIA_TYPE_ARCHIVAL, u"Archive", u"Archive"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED, u"CardStock Side2", u"LightCardStock2"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT, u"CardStock", u"CardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_BOND, u"Bond", u"Bond"},
    {DataModelIds::VAL_MEDIA_TYPE_TAB_STOCK, u"Tabs", u"Tabs"},
    {DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS, u"PrecutTabs", u"PrecutTabs"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead", u"Letterhead"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, u"Recycled", u"Recycled"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE, u"Rough", u"Rough"},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, u"Other", u"Other"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, u"Extra Heavyweight", u"CardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED, u"Extra Heavyweight Reloaded", u"HeavySide2"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT, u"Extra Heavyweight Plus", u"ExtraHeavyPlus"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED, u"Extra Heavyweight Plus Reloaded",
     u"ExtraHeavyPlus2"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS_HEAVYWEIGHT, u"Heavyweight Labels", u"HeavyLabels"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS_EXTRA_HEAVYWEIGHT, u"Extra Heavyweight Labels", u"ExtraHeavyLabels"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY, u"Gloss", u"LightGlossy"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED, u"Gloss Reloaded", u"LightGlossy2"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, u"Heavyweight Gloss", u"HeavyGlossy"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED, u"Heavyweight Gloss Reloaded", u"HeavyGlossy2"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY, u"Extra Heavyweight Gloss", u"ExtraHeavyGlossy"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED, u"Extra Heavyweight Gloss Reloaded",
     u"ExtraHeavyGlossy2"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT, u"Lightweight", u"Lightweight"},
    {DataModelIds::VAL_MEDIA_TYPE_LIGHTWEIGHT_CARDSTOCK, u"LightCardStock", u"LightCardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT_GLOSSY, u"Light Glossy", u"LightGlossy"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT_GLOSSY_RELOADED, u"Light Glossy2", u"LightGlossy2"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM1, u"Custom1", u"Custom1"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM2, u"Custom2", u"Custom2"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM3, u"Custom3", u"Custom3"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM4, u"Custom4", u"Custom4"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM5, u"Custom5", u"Custom5"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM6, u"Custom6", u"Custom6"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM7, u"Custom7", u"Custom7"},
};
// Same first-match search as Find, for rows of the media type layout. Step 24 compares the address
// of the resulting row with row 1, so this must return a pointer into the table, not to a copy.
const MediaRow* FindMediaType(LONG lValue) {
  for (const MediaRow& kr : kaMediaTypes)
    if (kr.lValue == lValue) return &kr;
  // Step 24 turns this into row 1, and step 29 into the text System-Default.
  return nullptr;
}

}  // namespace xpsinsertionpellor

// Builds the job's insertions step by step and adds them to roList. The order of the steps
// matters, because they share state: step 4 may change m_eJobType, which step 15 reads; step 7
// sets the orientation for steps 22 and 26; step 22 sets flags for steps 25 and 29; step 24 may
// change m_eMediaType for steps 28 and 29. pPdev and pDevmode may be null: the steps here that
// read them test them first and use a default or are skipped.
bool XPSInsertionCode::GeneratePSStringsForPellor(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                  MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  using namespace xpsinsertionpellor;
  using xpsinsertionmodels::IsListedModel;
  // May be null. Then productCommand always fails, so the built-in tables are used, and the
  // accounting step is skipped.
  ProductData* pProduct = GetProductData();
  // A single working item that queueAt refills for each insertion and step 26 hands to
  // Add180DegreeRotation. Its content is good only until the next fill.
  PdlInsertion oItem;
  // Every text built directly in this method goes through here. The item is added only if
  // FillPdlInsertion accepts it; otherwise the text is dropped without an error and the remaining
  // steps go on.
  auto queueAt = [&](int32_t iFeature, const CXString& krcsText, DWORD dwPoint) {
    if (FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, kOnChange, 0)) roList.AddOrUpdateItem(oItem);
  };
  // Places the text before the first byte of the job stream. This and the next two helpers pass 0
  // as the feature; page size, duplex, tray, media colour and media type call queueAt directly
  // with their own feature id.
  auto stream = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_BEGINSTREAM); };
  // Places the text ahead of the PS-Adobe header line. It carries the job sheet, accounting,
  // separator and cover comments.
  auto adobe = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_PSADOBE); };
  // Places the text in the setup section, where page device code belongs, since it has to run
  // before pages are drawn.
  auto setup = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_BEGINSETUP); };
  // The "@PJL COMMENT" form on products with the comment header.
  auto pair = [&](const char16_t* pszComment, const char16_t* pszPjl) {
    // Callers pass both spellings and the product flag picks one. When the result is used as a
    // format, both spellings need the same placeholders in the same order.
    return CXString(m_fPjlCommentHeader ? pszPjl : pszComment);
  };
  // The format is expected to take exactly one string. Using this helper keeps job text such as a
  // user name from being put into a comment without JobStrings.
  auto quoted = [](const CXString& krcsFormat, const CXString& krcsValue) {
    return JobStrings::QuotedLine(krcsFormat.GetLpcwstr(), krcsValue);
  };
  // Asks the product data for its own PostScript command for a feature and value, both looked up
  // by name. On false rcsText is left as it was. Steps 16, 23 and 24 accept any true result, while
  // step 10 also requires the text not to be empty.
  auto productCommand = [&](LONG lFeature, LONG lValue, CXString& rcsText) {
    ByteBuffer oCommand;
    if (pProduct == nullptr ||
        !pProduct->GetPDLCommand(
            FeatureId(static_cast<DataModelIds::tagFeatureEnum>(lFeature)).GetUniqueName(),
            ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName(), ProductData::PDL_TYPE_PS,
            oCommand, nullptr, CXString(), true))
      return false;
    // The command arrives as single-byte text and is widened here, because the insertion texts are
    // CXString.
    rcsText = oCommand.getAsStringValueFromAnsiBuffer();
    return true;
  };
  // The model flags are worked out once from the product id, because several steps far apart vary
  // their output by model.
  const bool fModel1 = IsListedModel(xpsinsertionmodels::PellorModel1, m_sProductUniqueId);
  const bool fModel2 = IsListedModel(xpsinsertionmodels::PellorModel2, m_sProductUniqueId);
  const bool fModel3 = IsListedModel(xpsinsertionmodels::PellorModel3, m_sProductUniqueId);
  // The job's booklet attribute. It is separate from fBookletChosen, which step 22 sets from the
  // finishing list; step 29 looks at both.
  const bool fBooklet =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));

  // Step 1: the black-and-white comment.
  if (!m_fColorCapable)
    stream(fModel1 ? CXString(u"@PJL SET COLORMODE=MONO\n")
                   : pair(u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\n",
                          u"@PJL COMMENT OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\n"));

  // Steps 2 and 3: colour allowed, process colour model.
  const bool fColourAllowed = RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName);
  // CMYK is written only if the job asks for colour and the colour check allows it. A colour job
  // that is refused gets DeviceGray, the same as a monochrome job. A device without colour gets no
  // process colour model at all, only the comment of step 1.
  if (m_fColorCapable)
    setup(m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_COLOR && fColourAllowed
              ? Ppd(u"ODColorMode", u"Color", u"1 dict dup/ProcessColorModel/DeviceCMYK put setpagedevice")
              : Ppd(u"ODColorMode", u"Black", u"1 dict dup/ProcessColorModel/DeviceGray put setpagedevice"));

  // Step 4: job identity, passcode and job type.
  if (!m_fPjlCommentHeader) {
    // The identity comments, the job type, the job sheets and the grey graphics comment are all
    // inside this branch, so a product with the PJL comment header gets none of them from here.
    stream(quoted(u"%%%%OID_ATT_JOB_OWNER \"%s\"\n", m_sJobUserName));
    CXString csDomain;
    // The tests run left to right, so pPdev is checked before it is used. The domain line appears
    // only if the stored item is found and the model is neither 2 nor 3.
    if (!fModel2 && !fModel3 && pPdev != nullptr && pPdev->GetStringItem(31, csDomain))
      stream(quoted(u"%%%%OID_ATT_JOB_OWNER_DOMAIN \"%s\"\n", csDomain));
    stream(quoted(u"%%%%OID_ATT_JOB_NAME \"%s\"\n", m_sJobName));
    CXString csPasscode;
    // The result is kept because a passcode alone does not decide the matter: it must also be long
    // enough, which is tested below.
    const bool fPasscode = GetJobPasscode(pPdev, roJob, csPasscode);
    ApplyDeviceSecurePrintOnly(hPrinter);
    // Records that the passcode was made here, so the password line is written even if the job
    // brought none.
    bool fGenerated = false;
    // On model 3 a secure job held for a user ID does not use the job's own passcode: the value
    // read above is replaced.
    if (fModel3 && m_eJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT &&
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_HOLD_FOR_AUTHENTICATION)) == DataModelIds::VAL_HOLD_FOR_AUTHENTICATION_USER_ID) {
      std::random_device oRandom;
      // Both bounds are included, so the number always has four digits and %d needs no padding.
      // That also meets the four-character minimum used below.
      csPasscode = Formatted(u"%d", std::uniform_int_distribution<int>(1000, 9999)(oRandom));
      fGenerated = true;
    }
    // Empty unless there is a usable passcode. A job passcode of three characters gives no line,
    // one of four does. The text is built before the job type is settled because both secure and
    // saved jobs take it.
    const CXString csPasscodeLine = (fPasscode && csPasscode.GetLength() >= 4) || fGenerated
                                        ? quoted(u"%%%%OID_ATT_JOB_PASSWORD \"%s\";\n", ScrambleWideText(csPasscode))
                                        : CXString();
    // A proof print with smart proof enabled and just one copy is turned into a normal print. The
    // change is made in the member, so the switch below and the collation rule of step 15 both see
    // a normal job.
    if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT &&
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_ADV_SMART_PROOF)) == DataModelIds::VAL_ADV_SMART_PROOF_ENABLED &&
        GetJobCopies(pPdev, pDevmode) == 1)
      m_eJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT;
    const CXString kcsSecure(u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_SECURE_PRINT;\n");
    // Stays empty for a job type that the switch does not handle.
    CXString csJobType;
    switch (static_cast<LONG>(m_eJobType)) {
      case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT: csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PRINT;\n"; break;
      // The type and the password go out together, type first. Without a password line the secure
      // type is not written either, so a job is never marked secure without a passcode to release
      // it.
      case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
        if (!csPasscodeLine.IsEmpty()) csJobType = kcsSecure + csPasscodeLine;
        break;
      case DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT: {
        UtcTime oTime = roJob.GetDateTimeValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME));
        // Has to come before the conversion below, so that the printed time is the limited one.
        oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
        const struct tm ktm = oTime.GetTimeInCurrentTimeZone();
        // struct tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 starts
        // the stamp with 202501. Zero padding keeps it at 14 digits. The four percent signs come
        // out as two, because this text is a format, unlike the plain literals of the other cases.
        csJobType = Formatted(u"%%%%OID_ATT_JOB_PRINT_AFTER \"%04d%02d%02d%02d%02d%02d\";\n", ktm.tm_year + 1900,
                              ktm.tm_mon + 1, ktm.tm_mday, ktm.tm_hour, ktm.tm_min, ktm.tm_sec);
        break;
      }
      case DataModelIds::VAL_JOB_TYPE_FAX: csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_FAX_SEND;\n"; break;
      case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT:
        csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PROOF_PRINT;\n";
        break;
      case DataModelIds::VAL_JOB_TYPE_SAVED_PRINT:
        // The password line is handed over even when it is empty; FormatSavedJobLines builds the
        // whole text for a saved job.
        csJobType += FormatSavedJobLines(roJob, csPasscodeLine);
        break;
      default: break;
    }
    // Called for every job type, also with an empty text, and queueAt then decides whether an item
    // is added.
    stream(csJobType);

    // Step 5: job sheets.
    const bool fSeparatorPage = IsSeparatorPageSelected(hPrinter);
    // A selected separator page overrides the job's own sheet setting by forcing the unspecified
    // value, which the next statement turns into the USER comment.
    const LONG lSheets =
        fSeparatorPage
            ? DataModelIds::VAL_UNSPECIFIED
            : roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SHEETS));
    // Three outcomes: a start sheet gives FULL, a separator page gives USER, and any other stated
    // value gives NONE. With no separator page and an unspecified setting nothing is written, so
    // unspecified reaches the USER text only through the separator page.
    if (fSeparatorPage || lSheets != DataModelIds::VAL_UNSPECIFIED)
      adobe(lSheets == DataModelIds::VAL_JOB_SHEETS_START_SHEET              ? u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_FULL;\n"
            : lSheets == DataModelIds::VAL_UNSPECIFIED ? u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_USER;\n"
                                         : u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_NONE;\n");

    // Step 6: grey graphics.
    const LONG lGray = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_TRUE_GRAY_GRAPHICS));
    // Only the two explicit values write a comment. Anything else leaves the choice to the
    // printer.
    if (lGray == DataModelIds::VAL_TRUE_GRAY_GRAPHICS_DISABLED)
      stream(u"%%OID_ATT_PROCESS_GRAYSCALE_GRAPHICS_ENABLED FALSE;\n");
    else if (lGray == DataModelIds::VAL_TRUE_GRAY_GRAPHICS_ENABLED)
      stream(u"%%OID_ATT_PROCESS_GRAYSCALE_GRAPHICS_ENABLED TRUE;\n");
  }

  // Step 7: orientation.
  const DataModelIds::tagValueEnum eOrientation =
      pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                          : DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  // Any value other than portrait counts as landscape in the comments and for the single staple.
  // Step 26 looks at eOrientation itself instead. Without a device mode the job is treated as
  // portrait.
  const bool fPortrait = eOrientation == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  if (fModel1)
    setup(Formatted(u"\nfeaturebegin{\r\n%%BeginFeature: *Orientation \n  userdict /SECPaperOrientation (%s) put \n"
                    u"%%EndFeature\r\n}featurecleanup\n",
                    CXString(fPortrait ? u"Portrait" : u"Landscape")));
  X_DEBUG_MSG(DebugMessageCategories::psrdll, fPortrait ? u"VIEWING-ORIENTATION: Portrait" : u"VIEWING-ORIENTATION: Landscape");
  stream(fPortrait ? pair(u"%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_PORTRAIT;\n",
                          u"@PJL COMMENT OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_PORTRAIT;\n")
                   : pair(u"%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_LANDSCAPE;\n",
                          u"@PJL COMMENT OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_LANDSCAPE\n"));
  // Stored on the first page only, so a later page with another orientation does not replace the
  // value.
  if (pPdev != nullptr && pPdev->m_dwCurrentPage == 1) pPdev->SetLongItem(24, eOrientation);

  // Step 8: toner saver.
  if (!m_fUsesSamsungApi)
    setup(Formatted(
        u"featurebegin{\r\n%%BeginFeature: *Lightness - Toner Saver\n (<<) cvx exec /PostRenderingEnhance "
        u"true  /PostRenderingEnhanceDetails (<<) cvx exec /Type 33  /DensityControl %d /TonerSaver %d (>>) "
        u"cvx exec (>>) cvx exec setpagedevice\r\n%%EndFeature\r\n}featurecleanup",
        static_cast<int>(roJob.GetIntegerValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_VALUE))),
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TONER_SAVER)) ==
                DataModelIds::VAL_TONER_SAVER_STANDARD
            ? 1
            : 0));

  // Step 9: resolution.
  {
    // Without a device mode the search runs with 0.
    const Row* pRow = Find(kaResolutions, pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(
                                                                    DataModelIds::FEAT_MS_RESOLUTION)
                                                              : 0);
    // An unlisted resolution, such as one that only another family supports, becomes 600 by 600
    // instead of leaving the step out.
    setup(RowText(pRow != nullptr ? *pRow : kaResolutions[1]));
  }

  // Step 10: print quality or output mode.
  {
    const LONG lQuality = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL));
    CXString csCommand;
    // An empty command counts as no command, so the built-in modes below still get their turn.
    const bool fCommand =
        productCommand(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, lQuality, csCommand) && !csCommand.IsEmpty();
    // The product's command wins for any device. The built-in modes serve only devices without
    // colour, so a colour device whose product data has no command gets no quality setting here.
    if (fCommand) {
      setup(csCommand);
    } else if (!m_fColorCapable) {
      // Only these three levels have a built-in mode. Any other value writes nothing and leaves
      // the printer's setting alone.
      if (lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED)
        setup(Ppd(u"ODOutputMode ", u"Enhanced", u"userdict begin /X_PrintMode /X_Premium def end"));
      else if (lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD)
        setup(Ppd(u"ODOutputMode ", u"Standard", u"userdict begin /X_PrintMode /X_Standard def end"));
      else if (lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_FAST_COLOR)
        setup(Ppd(u"ODOutputMode ", u"Fast Color", u"userdict begin /X_PrintMode /X_Draft def end"));
    }
  }

  // Step 11: page size.
  PaperRecord oRecord;
  // Set by GetPageSizeForOutput. fUnlisted picks the custom size form below, and fEnvelopeType
  // lets step 24 change the media type.
  bool fUnlisted = false, fEnvelopeType = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelopeType, csName, csNote);
  // The layout rule asking for the fit-to-page procset is not part of this
  // build: the type flag stays the page record's.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  // The record holds tenths of a millimetre. A length of 2970 is 297 mm, about 842 points. Width
  // and length are kept outside the next block because step 26 needs them again.
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  {
    // PostScript page sizes are in points, so both sides are converted before they go into the
    // text.
    const CXString csW = koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
    const CXString csL = koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
    // The size name ends up in a feature comment line, so it is prepared for a DSC comment first.
    const CXString csSizeName = JobStrings::ForDscComment(csName);
    CXString csText;
    // Trace of the model 1 form: width and length are pushed, then 0 0 1, which the three pops
    // remove. After the dictionary mark, /PageSize and the array mark, five objects are on the
    // stack, and 5 -2 roll brings width and length to the top, inside the array. Other models
    // collect the two numbers with 2 array astore. Listed sizes write the numbers straight into
    // the array.
    if (fUnlisted && fModel1)
      csText = Ppd(u"CustomPageSize", CXString(),
                   Formatted(u"\t %s  %s  0 0 1 \n\t pop pop pop \n\t <</PageSize [ 5 -2 roll ] /Policies << /PageSize 7 "
                             u">> /ImagingBBox null >> setpagedevice",
                             csW, csL));
    else if (fUnlisted)
      csText = Ppd(u"CustomPageSize", u"Custom",
                   Formatted(u"%s %s \n    2 dict begin\n               2 array astore\n               /PageSize exch "
                             u"def\n               /ImagingBBox null def\n               currentdict\n       end\n       "
                             u"setpagedevice\n",
                             csW, csL));
    else if (fModel1)
      csText = Ppd(u"PageSize", csSizeName,
                   Formatted(u"%s\n\t<</PageSize [%s %s] /ImagingBBox null>> setpagedevice", csNote, csW, csL));
    else
      csText = Ppd(u"PageSize", csSizeName,
                   Formatted(u"%s\n\t(<<) cvx exec /PageSize [%s %s] /ImagingBBox null (>>) cvx exec setpagedevice",
                             csNote, csW, csL));
    // Queued under the paper size feature and at any setup point, not only the job setup, as are
    // duplex, tray, media colour and media type.
    queueAt(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csText, PDLINSERT_ANYSETUP);
  }

  // Step 12: duplex.
  {
    // With no device mode the job is one-sided.
    const Row* pRow = Find(kaDuplex, pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(
                                                               DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
                                                         : DataModelIds::VAL_SIDES_ONE_SIDED);
    // An unlisted value also falls back to row 0, so the duplex state is always written and a
    // printer default of two-sided cannot apply by accident.
    queueAt(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, RowText(pRow != nullptr ? *pRow : kaDuplex[0]), PDLINSERT_ANYSETUP);
  }

  // Step 13: media mismatch policy.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY)) == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_RUN_AND_PROMPT) {
    // Prompting defers the media choice to the printer, so the size policy is not even read in
    // this case.
    setup(Ppd(u"size mismatch policy", u"prompt user", u"        << /DeferredMediaSelection true >> setpagedevice\n"));
  } else {
    const LONG lSize = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_MISMATCH_SIZE_POLICY));
    // Clipping gives /PageSize 5 and fitting gives /PageSize 3, both with deferred selection off.
    // Any other size policy writes nothing.
    if (lSize == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_CLIP_TO_MAX_PAGE ||
        lSize == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_FIT_TO_PAGE)
      setup(Ppd(u"size mismatch policy", u"crop",
                Formatted(u"        << /DeferredMediaSelection false /Policies <</PageSize %d>> >> setpagedevice\n",
                          lSize == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_CLIP_TO_MAX_PAGE ? 5 : 3)));
  }

  // Steps 14 and 15: copies and collation.
  const bool fOverride = pPdev != nullptr && pPdev->m_fCollatedCopiesOverride;
  // With the collated copies override set, no copy count is written. A missing pPdev counts as no
  // override.
  if (!fOverride && pDevmode != nullptr) {
    const LONG lCopies = pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES);
    // A count of 1 or less writes nothing.
    if (lCopies > 1) setup(FormatNumCopies(lCopies));
  }
  {
    LONG lCollation = GetJobCollation(pPdev, pDevmode);
    // Must follow GetJobCollation, since it replaces the result. m_eJobType is read as step 4 left
    // it: a single-copy smart proof is a normal print by now and keeps its own collation.
    if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT || fBooklet) lCollation = DataModelIds::VAL_MS_COLLATION_COLLATED;
    const Row* pRow = Find(kaCollation, lCollation);
    // Written for every job, also one with a single copy or with the copies override set.
    setup(RowText(pRow != nullptr ? *pRow : kaCollation[0]));
  }

  // Step 16: input tray.
  {
    CXString csCommand;
    // Looked up in advance but used only if the product has no command. A null result is therefore
    // not an error and leads to automatic selection.
    const Row* pRow = Find(kaInputSlots, m_eInputTray);
    // With a product command the label is the value's own name; otherwise label and code both come
    // from the table row.
    queueAt(DataModelIds::FEAT_INPUT_TRAY,
            productCommand(DataModelIds::FEAT_INPUT_TRAY, m_eInputTray, csCommand)
                ? Ppd(u"OdqInputSlot", ValueId(m_eInputTray).GetValueName(), csCommand)
                : RowText(pRow != nullptr ? *pRow : kaInputSlots[0]),
            PDLINSERT_ANYSETUP);
  }

  // Step 17: accounting.
  if (pProduct != nullptr && pPdev != nullptr) {
    // The output variables start as unspecified or empty, and GetJobAccountingData fills them. The
    // two passcodes are required by the call but are not written to the job.
    DataModelIds::tagValueEnum eSystem = DataModelIds::VAL_UNSPECIFIED, eType = DataModelIds::VAL_UNSPECIFIED;
    CXString csUserId, csAccountId, csBillingId;
    ByteBuffer oUserPasscode, oBillingPasscode;
    const bool fAccounting = JobAccountingVerticalFeature::GetJobAccountingData(
        hPrinter, *pProduct, *pPdev, roJob, eSystem, csUserId, csAccountId, eType, csBillingId, oUserPasscode,
        oBillingPasscode, DataModelIds::VAL_UNSPECIFIED, false);
    if (fAccounting)
      X_DEBUG_MSG(DebugMessageCategories::psrdll,
                  u"Job Accounting Settings:  UserId='%s', AccountId='%s', ZiruvaziType='%s'.\r\n", csUserId,
                  csAccountId, ValueId(eType).GetValueName());
    // Only the standard and network systems produce comments. Any other accounting system, or a
    // failed read, writes nothing.
    if (fAccounting && (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD || eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)) {
      if (fModel2 && eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK) {
        // Model 2 with network accounting gets user and account in one comment. With user u1 and
        // account a7 the quoted part reads u1|042a7. Both values go through ForPjl one by one,
        // because the separator between them must stay as written.
        adobe(Formatted(u"%%%%OID_ATT_ACCOUNTING_INFORMATION \"%s|042%s\";\r\n", JobStrings::ForPjl(csUserId),
                        JobStrings::ForPjl(csAccountId)));
      } else {
        // The user line comes first and does not depend on the account type.
        adobe(quoted(pair(u"%%%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,%s\";\r\n",
                          u"@PJL COMMENT OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,%s\";\r\n"),
                     csUserId));
        // Network accounting always uses ODQ_ACCTID. For the standard system the account type
        // decides, and a type that is neither general nor group gives null.
        const char16_t* pszKey = eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK ? u"ODQ_ACCTID"
                                 : eType == DataModelIds::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT    ? u"ODQ_GENERALACCT"
                                 : eType == DataModelIds::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT      ? u"ODQ_GROUPACCT"
                                                                   : nullptr;
        // Without a key only the user line is sent.
        if (pszKey != nullptr)
          adobe(Formatted(pair(u"%%%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"%s,%s\";\r\n",
                               u"@PJL COMMENT OID_ATT_ACCOUNTING_INFORMATION_AVP \"%s,%s\";\r\n")
                              .GetLpcwstr(),
                          CXString(pszKey), JobStrings::ForPjl(csAccountId)));
      }
    }
  }

  // Step 18: colour correction.
  if ((m_eColorEffects == DataModelIds::VAL_MS_COLOR_MODE_COLOR && fColourAllowed) ||
      m_eColorEffects == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) {
    // The product flag decides which feature the correction is read from. The two calls below must
    // use the same one, or the comment and the code could describe different choices.
    const auto eFeature = m_fCustomColorCorrection ? DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION
                                                   : DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION;
    // Queues the comment table ahead of the header, with 1 as the third argument; the userdict
    // tables use 0 and the setup section. The 5 is the row count of the table and has to be
    // changed by hand when a row is added.
    QueueFeatureCommand(hPrinter, true, 1, roJob, pDevmode, eFeature, kaCorrectionComments, 5, roList, PSINJECT_PSADOBE);
    QueueFeatureCommand(hPrinter, true, 0, roJob, pDevmode, eFeature, kaCorrectionCode, 5, roList, PSINJECT_BEGINSETUP);
  }

  // Steps 19 to 21: output bin, page delivery, job offset.
  if (const Row* pRow = Find(kaOutputBins, roJob.GetOptionValueFromAttributeBytes(
                                               AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_BIN))))
    setup(RowText(*pRow));
  {
    // Unlike the output bin, page delivery has a fallback row and is always written.
    const Row* pRow = Find(kaPageDelivery, roJob.GetOptionValueFromAttributeBytes(
                                               AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_DELIVERY)));
    setup(RowText(pRow != nullptr ? *pRow : kaPageDelivery[0]));
    AttributeBytesIndexedList oOffset;
    // The offset is a collection and its kind is taken from the first entry. Without the
    // collection the value is unspecified, which ends in the no-offset row.
    const LONG lOffset =
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_OFFSET), oOffset)
            ? oOffset.GetOptionValueByIndex(0)
            : DataModelIds::VAL_UNSPECIFIED;
    const Row* pOffset = Find(kaJobOffset, lOffset);
    setup(RowText(pOffset != nullptr ? *pOffset : kaJobOffset[0]));
  }

  // Step 22: finishing.
  bool fStaple = false, fPunch = false, fBookletChosen = false, fFoldOrBooklet = false;
  {
    // Stapling and punching start as explicit off blocks. They are queued even if the job has no
    // finishing list.
    CXString csStaple = Ppd(u"Stapling", u"None", u"<< /Staple 0 >> setpagedevice\n");
    CXString csPunch = Ppd(u"Punching", u"None", u"%% Punch Off\n");
    // Booklet and fold have no off block; they stay empty unless the list asks for them.
    CXString csBooklet, csFold;
    // Replaces the whole block, so when the list names two staplings the last one counts. fStaple
    // is used in step 25 for the feed edge on one model.
    auto staple = [&](const char16_t* pszOption, const char16_t* pszLocation) {
      csStaple = Ppd(u"Stapling", pszOption,
                     Formatted(u"<< /Staple 3 /StapleDetails << /Type 1 /StapleLocation (%s) >> >> setpagedevice\n",
                               CXString(pszLocation)));
      fStaple = true;
    };
    // Works like staple: the last hole count in the list wins. The count goes into /NumHoles, so a
    // three-hole request gives /NumHoles 3.
    auto punch = [&](const char16_t* pszOption, int iHoles) {
      csPunch = Ppd(u"Punching", pszOption,
                    Formatted(u"(<<) cvx exec /Punch 4 /PunchDetails (<<) cvx exec /Type 6 /NumHoles %d (>>) cvx exec "
                              u"(>>) cvx exec setpagedevice\n",
                              iHoles));
      fPunch = true;
    };
    // The block sets /LeadingEdge itself. That is why it also sets fFoldOrBooklet: step 25 would
    // otherwise write another leading edge after it. fBookletChosen makes step 29 ignore a back
    // cover.
    auto booklet = [&](const char16_t* pszOption, int iStaples) {
      csBooklet = Ppd(u"Booklet Fold", pszOption,
                      Formatted(u"(<<)cvx exec /Booklet true (>>) cvx exec setpagedevice (<<) cvx exec /BookletDetails "
                                u"(<<) cvx exec /Type 2 /Staples %d (>>) cvx exec /LeadingEdge 2 (>>) cvx exec "
                                u"setpagedevice\n",
                                iStaples));
      fBookletChosen = fFoldOrBooklet = true;
    };
    AttributeBytesIndexedList oFinishings;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS),
                                              oFinishings)) {
      // The whole list is read, and stapling, punching, booklet and fold are kept in separate
      // texts, so a job can combine them. Only entries of the same kind replace each other.
      for (DWORD dw = 0; dw < oFinishings.GetNumberOfAttributeBytes(); ++dw) {
        bool fValue = false;
        // Value numbers of the finishing keywords 20, 28, 2000, 44, 90, 91,
        // 92, 5, 110, 111, 1011, 1008, 1000, 1001.
        switch (oFinishings.GetOptionValueByIndex(dw, &fValue)) {
          case DataModelIds::VAL_FIN_1_STAPLE_TL:
            // A single corner staple is the one finishing that depends on the orientation of step
            // 7.
            if (fPortrait)
              staple(u"Single-Portrait", u"SinglePortrait");
            else
              staple(u"Single-Landscape", u"SingleLandscape");
            break;
          case DataModelIds::VAL_FIN_2_STAPLE_L:
            staple(u"Dual-Landscape", u"DualLandscape");
            break;
          case DataModelIds::VAL_FIN_4_STAPLE:
          case DataModelIds::VAL_FIN_MULTIPLE_STAPLE:
            staple(u"Multiple", u"Multiple");
            break;
          case DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE:
            punch(u"2-Hole", 2);
            break;
          case DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE:
            punch(u"3-Hole", 3);
            break;
          case DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE:
            punch(u"4-Hole", 4);
            break;
          case DataModelIds::VAL_FIN_HOLEPUNCH_ON:
            // Punching without a stated hole count is sent with /NumHoles 1.
            punch(u"On", 1);
            break;
          case DataModelIds::VAL_FIN_BOOKLET_FOLD_STAPLE:
            booklet(u"Fold, Staple", 2);
            break;
          // Differs from the stapled booklet only in its label and the staple count of 0.
          case DataModelIds::VAL_FIN_BOOKLET_FOLD:
            booklet(u"Fold, No Staple", 0);
            break;
          case DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_LB:
          case DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_RB:
            csFold = Ppd(u"Fold", u"Z Fold (Halfsheet)",
                         u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 3 >> >> setpagedevice\n");
            // This fold block sets no leading edge, so step 25 may still write the feed edge.
            fFoldOrBooklet = false;
            break;
          case DataModelIds::VAL_FIN_CFOLD:
            csFold = Ppd(u"Fold", u"C Fold",
                         u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 1 >> >> setpagedevice << "
                         u"/LeadingEdge 0 >> setpagedevice\n");
            // This block sets /LeadingEdge 0 itself, so step 25 has to stay out, as for a booklet.
            fFoldOrBooklet = true;
            break;
          case DataModelIds::VAL_FIN_ZFOLD:
            csFold = Ppd(u"Fold", u"Z Fold",
                         u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 2 >> >> setpagedevice << "
                         u"/LeadingEdge 0 >> setpagedevice\n");
            // The same holds here: the leading edge is already part of the block.
            fFoldOrBooklet = true;
            break;
          default: break;
        }
      }
    }
    setup(csStaple);
    setup(csPunch);
    // This and the fold text may be empty and go through setup like any other text.
    setup(csBooklet);
    setup(csFold);
  }

  // Step 23: media colour.
  {
    CXString csCommand;
    CXString csText;
    // As with the tray, the product's own command is tried first and the built-in text is used
    // only without one.
    if (productCommand(DataModelIds::FEAT_MEDIA_COLOR, m_eMediaColor, csCommand)) {
      csText = Ppd(u"Media Color", ValueId(m_eMediaColor).GetValueName(), csCommand);
    } else {
      // The colour is named only when the printer picks the tray. With a specific tray it is sent
      // as Unspecified, so the request cannot conflict with what that tray holds.
      const CXString csOption = m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC
                                    ? GetCorvaneMediaColorOption(m_eMediaColor)
                                    : CXString(u"Unspecified");
      csText = Ppd(u"MediaColor", csOption,
                   CXString(u"      (<<) cvx exec /MediaColor (") + csOption + u") (>>) cvx exec setpagedevice");
    }
    queueAt(DataModelIds::FEAT_MEDIA_COLOR, csText, PDLINSERT_ANYSETUP);
  }

  // Step 24: media type.
  {
    AttributeBytesIndexedList oEffective, oMedia;
    // Both collections must be there. Otherwise no media type is written and the changes to
    // m_eMediaType below do not happen either.
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                              oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
      CXString csCommand, csText;
      if (productCommand(DataModelIds::FEAT_MEDIA_TYPE, m_eMediaType, csCommand)) {
        // When the product supplies the command, m_eMediaType stays as it is, without the envelope
        // and model 2 changes.
        csText = Ppd(u"MediaType", ValueId(m_eMediaType).GetValueName(), csCommand);
      } else {
        // An envelope page size makes the media an envelope, unless the type came from the tray
        // table. The member itself is changed, so steps 28 and 29 see the new value too.
        if (fEnvelopeType && !m_fMediaFromTrayTable) m_eMediaType = DataModelIds::VAL_MEDIA_TYPE_ENVELOPE;
        // Model 2 uses the other lightweight cardstock value, which turns the device name from
        // CardStock into LightCardStock. Step 29 repeats this for a cover's own type.
        if (fModel2 && m_eMediaType == DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT)
          m_eMediaType = DataModelIds::VAL_MEDIA_TYPE_LIGHTWEIGHT_CARDSTOCK;
        const MediaRow* pRow = FindMediaType(m_eMediaType);
        // A reference to the table row, not a copy, so the address test below can tell whether row
        // 1 was reached. For a custom media value that means it has no row of its own.
        const MediaRow& krRow = pRow != nullptr ? *pRow : kaMediaTypes[1];
        auto code = [](const CXString& krcsName) {
          return CXString(u"      (<<) cvx exec /MediaType (") + krcsName + u") (>>) cvx exec setpagedevice";
        };
        // The cases run from general to special. A specific tray comes first and always gives
        // Unspecified, whatever the media type is.
        if (m_eInputTray != DataModelIds::VAL_MEDIA_AUTOMATIC) {
          csText = Ppd(u"MediaType", kaMediaTypes[0].pszOption, code(kaMediaTypes[0].pszName));
        } else if (&krRow == &kaMediaTypes[1] &&
                   m_eMediaType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
                   m_eMediaType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150) {
          // Custom media types from 1 to 150 without a row use their own value name both as label
          // and as device name, so they need no 150 table rows.
          const CXString csKeyword = ValueId(m_eMediaType).GetValueName();
          csText = Ppd(u"MediaType", csKeyword, code(csKeyword));
        } else if ((IsListedModel(xpsinsertionmodels::PellorModel4, m_sProductUniqueId) ||
                    IsListedModel(xpsinsertionmodels::PellorModel5, m_sProductUniqueId)) &&
                   m_eMediaType == DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED) {
          // Models 4 and 5 take Preprinted, while the table has PrePrinted. PostScript strings are
          // case-sensitive, so the two are not interchangeable.
          csText = Ppd(u"MediaType", krRow.pszOption, code(u"Preprinted"));
        } else {
          csText = Ppd(u"MediaType", krRow.pszOption, code(krRow.pszName));
        }
      }
      queueAt(DataModelIds::FEAT_MEDIA_TYPE, csText, PDLINSERT_ANYSETUP);
    }
  }

  // Step 25: feed edge.
  if (!fFoldOrBooklet) {
    // Read only if no booklet or fold block has set the leading edge. Page device settings are
    // cumulative, so a later value would replace the one the fold depends on.
    const LONG lFeed =
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FEED_ORIENTATION));
    // Long edge first gives 1 and short edge first normally 0. On model 6 a stapled or punched job
    // gets 2 for the short edge. Any other feed value writes nothing.
    if (lFeed == DataModelIds::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST)
      setup(Ppd(u"FeedEdge", u"LongEdgeFeed", u"(<<) cvx exec /LeadingEdge 1  (>>) cvx exec setpagedevice"));
    else if (lFeed == DataModelIds::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST)
      setup(Ppd(u"FeedEdge", u"ShortEdgeFeed",
                (fStaple || fPunch) && IsListedModel(xpsinsertionmodels::PellorModel6, m_sProductUniqueId)
                    ? u"(<<) cvx exec /LeadingEdge 2  (>>) cvx exec setpagedevice"
                    : u"(<<) cvx exec /LeadingEdge 0  (>>) cvx exec setpagedevice"));
  }

  // Step 26: rotation, by the family's layout rule.
  {
    // The layout rule is asked once. The result can still be dropped here if the booklet maker
    // takes over the rotation.
    const bool fRotationRule = IsRotate180Needed(hPrinter, pPdev, roJob, pDevmode, false);
    bool fRotate = fRotationRule;
    if (!fRotate)
      X_DEBUG_MSG(DebugMessageCategories::psrdll,
                  u"ROTATION: Not emitting PDL for Rotate 180.  No rotation, or rotations canceled out.");
    // The booklet maker takes over only for a booklet whose orientation is not landscape and with
    // mirrored output off. Without a device mode the rotation stays here.
    if (eOrientation != DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE && pDevmode != nullptr &&
        pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE) ==
            DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_OFF &&
        fBooklet) {
      // Stored as 1 or 0, so that a value left from before cannot remain when no rotation is
      // needed.
      if (pPdev != nullptr) pPdev->SetLongItem(20, fRotate ? 1 : 0);
      if (fRotate) X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
      // Cleared after the value is stored. In the opposite order the booklet maker would always be
      // told 0, and without the clearing the page would be turned twice, back to where it began.
      fRotate = false;
    }
    // Called also when no rotation is wanted; the last argument carries the decision. The page
    // size is the one from step 11.
    Add180DegreeRotation(roJob, oItem, roList, koWidth, koLength, fRotate);
  }

  // Step 27: untagged source colours.
  QueueFeatureCommand(hPrinter, true, 0, roJob, pDevmode, DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT,
                      kaRgbSources, 3, roList, PSINJECT_BEGINSETUP);
  // The counts, 3 above and 5 here, must match the rows of the two tables.
  QueueFeatureCommand(hPrinter, true, 0, roJob, pDevmode, DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT,
                      kaCmykSources, 5, roList, PSINJECT_BEGINSETUP);

  // Step 28: transparency separators.
  if (m_eMediaType == DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY) {
    AttributeBytesIndexedList oSeparators;
    bool fKind = false;
    // lKind counts only if fKind was set as well; without the collection fKind keeps its false.
    const LONG lKind =
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL),
                                              oSeparators)
            ? oSeparators.GetOptionValue(
                  AttributeBytesFeatureId(DataModelIds::FEAT_TRANSPARENCY_SEPARATOR), &fKind)
            : DataModelIds::VAL_UNSPECIFIED;
    CXString csColour;
    // The colour is looked up only for a stated separator kind. If the separator has no media
    // collection, the unspecified colour is translated instead.
    if (fKind && lKind != DataModelIds::VAL_UNSPECIFIED) {
      AttributeBytesIndexedList oMedia;
      csColour = GetCorvaneMediaColorOption(
          oSeparators.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)
              ? oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR))
              : DataModelIds::VAL_UNSPECIFIED);
    }
    // Written for every transparency job. A blank separator gives BLANK, a printed one IMAGED, and
    // everything else, including no separator settings, NONE.
    adobe(Formatted(pair(u"%%%%OID_ATT_INTERLEAVE OID_VAL_INTERLEAVE_%s\n", u"@PJL COMMENT OID_ATT_INTERLEAVE OID_VAL_INTERLEAVE_%s\n")
                        .GetLpcwstr(),
                    CXString(lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_BLANK ? u"BLANK" : lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_PRINTED ? u"IMAGED" : u"NONE")));
    if (!csColour.IsEmpty())
      adobe(quoted(pair(u"%%%%OID_ATT_INTERLEAVE_COLOR \"%s\"\n", u"@PJL COMMENT OID_ATT_INTERLEAVE_COLOR \"%s\"\n"), csColour));
  }

  // Step 29: covers.
  {
    AttributeBytesIndexedList oFront, oBack;
    const bool fFront = roJob.GetCollectionFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_COVER_FRONT), oFront);
    // A booklet gets no back cover, whether it comes from the job attribute or from the finishing
    // list of step 22. oBack then stays unread, and a front cover alone uses the FIRST_PAGE
    // prefix.
    const bool fBack =
        !fBooklet && !fBookletChosen &&
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_BACK), oBack);
    bool fCached = false;
    // The operands run left to right, so the call has set fCached before it is tested. Covers are
    // dropped only if the cached answer exists and is true; without a workflow object they stay
    // on.
    const bool fCoversOff = m_poWorkflowObject != nullptr &&
                            m_poWorkflowObject->GetBooleanFromCachedDataModelInfoNuggets(hPrinter, 1, fCached) && fCached;
    if ((fFront || fBack) && !fCoversOff) {
      // The prefix tells which covers exist: FIRSTLAST for both, FIRST or LAST for one. It is the
      // first %s of each line below.
      const CXString csPrefix = fFront && fBack ? pair(u"%%OID_ATT_FIRSTLAST_PAGE_", u"@PJL COMMENT OID_ATT_FIRSTLAST_PAGE_")
                                : fFront        ? pair(u"%%OID_ATT_FIRST_PAGE_", u"@PJL COMMENT OID_ATT_FIRST_PAGE_")
                                                : pair(u"%%OID_ATT_LAST_PAGE_", u"@PJL COMMENT OID_ATT_LAST_PAGE_");
      // With both covers present a single set of lines is written from the front cover's settings,
      // and the back cover's own settings are not read.
      const AttributeBytesIndexedList& kroCover = fFront ? oFront : oBack;
      // Each format takes the prefix first and the value second, so a printed front cover starts
      // with %%OID_ATT_FIRST_PAGE_IMAGED TRUE. The value goes through ForPjl here so that no
      // single line can miss it.
      auto line = [&](const char16_t* pszFormat, const CXString& krcsValue) {
        adobe(Formatted(pszFormat, csPrefix, JobStrings::ForPjl(krcsValue)));
      };
      // Only the value for no printing gives FALSE. An unspecified cover type therefore counts as
      // printed.
      line(u"%sIMAGED %s;\r\n", CXString(kroCover.GetOptionValue(AttributeBytesFeatureId(
                                             DataModelIds::FEAT_COVER_TYPE)) == DataModelIds::VAL_COVER_TYPE_PRINT_NONE
                                             ? u"FALSE"
                                             : u"TRUE"));
      AttributeBytesIndexedList oEffective, oEffectiveMedia, oOwnMedia;
      // oEffectiveMedia may be read only when this is true; the media type and the size below both
      // test it.
      const bool fEffectiveMedia =
          kroCover.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                 oEffective) &&
          oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oEffectiveMedia);
      LONG lType =
          fEffectiveMedia
              ? oEffectiveMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE))
              : DataModelIds::VAL_UNSPECIFIED;
      // A cover without its own type takes the type of the job, including any change made in step
      // 24.
      if (lType == DataModelIds::VAL_UNSPECIFIED) lType = m_eMediaType;
      // Repeated here because lType may come from the cover itself, which step 24 has not touched.
      if (fModel2 && lType == DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT)
        lType = DataModelIds::VAL_MEDIA_TYPE_LIGHTWEIGHT_CARDSTOCK;
      const MediaRow* pType = FindMediaType(lType);
      line(u"%sMEDIA_TYPE \"%s\";\r\n", CXString(pType != nullptr ? pType->pszOption : u"System-Default"));
      // The colour is read from the cover's own media collection, while type and size come from
      // the effective one.
      LONG lColour = kroCover.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oOwnMedia)
                         ? oOwnMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR))
                         : DataModelIds::VAL_UNSPECIFIED;
      // As with the type, a cover that names no colour takes the colour of the job.
      if (lColour == DataModelIds::VAL_UNSPECIFIED) lColour = m_eMediaColor;
      line(u"%sMEDIA_COLOR \"%s\";\r\n", GetCorvaneMediaColorOption(lColour));
      Dimension oWidth, oHeight;
      bool fSize = false;
      // fSize stays false without effective media or without a usable size in it, and the fallback
      // below then applies.
      if (fEffectiveMedia)
        oEffectiveMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth,
                                           oHeight, &fSize);
      // The fallback is the paper size in the device mode, in tenths of a millimetre. Without a
      // device mode both sides are 0 and the size line is still written.
      if (!fSize) {
        const LONG lW = pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH) : 0;
        const LONG lL = pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH) : 0;
        oWidth = Dimension(static_cast<double>(lW), Dimension::UNITS_TENTHS_OF_MMS);
        oHeight = Dimension(static_cast<double>(lL), Dimension::UNITS_TENTHS_OF_MMS);
      }
      // Sent in millimetres, width first, not in points as in step 11: 2100 by 2970 tenths is 210
      // by 297 mm.
      line(u"%sMEDIA_SIZE \"%s\";\r\n",
           Formatted(u"%s %s", oWidth.GetStringValue(Dimension::UNITS_MMS, 0, 0.499999, false, true),
                     oHeight.GetStringValue(Dimension::UNITS_MMS, 0, 0.499999, false, true)));
    }
  }

  // Step 30: the header comments.
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  // The result does not show whether anything was queued: each step that finds nothing to write,
  // or whose text is refused, is simply passed over.
  return true;
}
