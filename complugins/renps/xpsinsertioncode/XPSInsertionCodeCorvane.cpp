// The generator of the Corvane, Tidrel and J8 families: job attributes as
// "%%OID_ATT_" comment lines, colour set-up for the virtual colour device,
// and the paper, finishing and image-processing settings as one combined
// page-device request (retried value by value when the printer refuses it)
// plus a page-level media request after the first page. Every job string in
// a comment goes through JobStrings.
#include <ctime>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "Dimension.h"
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
#include "XPdlInsertionData.h"

namespace xpsinsertioncorvane {

constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

using xpsinsertiontext::Formatted;
using xpsinsertiontext::Ppd;

// The correction codes of the virtual colour device.
constexpr const char16_t* kGrayCode = u"ordan$VirtualColorDevice /ColorTransform /Gray put\n ordan$VirtualColorDevice /Type 1 put";
constexpr const char16_t* kNoneCode = u"ordan$VirtualColorDevice /ColorTransform /None put";
constexpr const char16_t* kAutomaticCode = u"ordan$VirtualColorDevice /ColorTransform /Automatic put";
constexpr const char16_t* kLcdCode = u"ordan$VirtualColorDevice /ColorTransform /Display-LCD put";
constexpr const char16_t* kSrgbCode = u"ordan$VirtualColorDevice /ColorTransform /Display-sRGB put";
constexpr const char16_t* kVividCode =
    u"ordan$VirtualColorDevice /ColorTransform /Automatic put\n userdict /ordan$BaseSaturation 0.4 put";
constexpr const char16_t* kPanelCode =
    u"ordan$VirtualColorDevice /ColorTransform currentpagedevice /DeviceRenderingInfo known\n {currentpagedevice "
    u"/DeviceRenderingInfo get\ndup /VirtualColorDevice known\n { /VirtualColorDevice get } {pop } ifelse\n } { pop "
    u"pop } ifelse";

// A value's option, the name the printer knows it by.
struct NameRow {
  LONG lValue;
  const char16_t* pszOption;
  const char16_t* pszValue;
};

const NameRow kaMediaColours[] = {
    {DataModelIds::VAL_UNSPECIFIED, u"Unspecified", u"Unspecified"},
    {DataModelIds::VAL_MEDIA_COLOR_SYSTEM_DEFAULT, u"System-Default", u"System-Default"},
    {DataModelIds::VAL_MEDIA_COLOR_NO_COLOR, u"Clear", u"Clear"},
    {DataModelIds::VAL_MEDIA_COLOR_YELLOW, u"Yellow", u"Yellow"},
    {DataModelIds::VAL_MEDIA_COLOR_GREEN, u"Green", u"Green"},
    {DataModelIds::VAL_MEDIA_COLOR_BUFF, u"Buff", u"Buff"},
    {DataModelIds::VAL_MEDIA_COLOR_WHITE, u"White", u"White"},
    {DataModelIds::VAL_MEDIA_COLOR_RED, u"Red", u"Red"},
    {DataModelIds::VAL_MEDIA_COLOR_IVORY, u"Ivory", u"Ivory"},
    {DataModelIds::VAL_MEDIA_COLOR_GRAY, u"Gray", u"Gray"},
    {DataModelIds::VAL_MEDIA_COLOR_PINK, u"Pink", u"Pink"},
    {DataModelIds::VAL_MEDIA_COLOR_GOLDENROD, u"Goldenrod", u"Goldenrod"},
    {DataModelIds::VAL_MEDIA_COLOR_ORANGE, u"Orange", u"Orange"},
    {DataModelIds::VAL_MEDIA_COLOR_BLUE, u"Blue", u"Blue"},
    {DataModelIds::VAL_MEDIA_COLOR_OTHER, u"Other", u"Other"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM1, u"Custom1", u"Custom1"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM2, u"Custom2", u"Custom2"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM3, u"Custom3", u"Custom3"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM4, u"Custom4", u"Custom4"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM5, u"Custom5", u"Custom5"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM6, u"Custom6", u"Custom6"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM7, u"Custom7", u"Custom7"},
};

const NameRow kaMediaTypes[] = {
    {DataModelIds::VAL_UNSPECIFIED, u"Unspecified", u"Unspecified"},
    {DataModelIds::VAL_MEDIA_TYPE_SYSTEM_DEFAULT, u"System-Default", u"System-Default"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"Standard", u"Standard"},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, u"Transparency", u"Transparency"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"Labels", u"Labels"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, u"Drilled", u"Drilled"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"PrePrinted", u"PrePrinted"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, u"Envelopes", u"Envelope"},
    {DataModelIds::VAL_MEDIA_TYPE_ARCHIVAL, u"Archive", u"Archive"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT, u"Heavyweight", u"LightCardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED, u"Heavyweight Reloaded", u"LightCardStock2"},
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
    {DataModelIds::VAL_MEDIA_TYPE_BOND, u"Bond", u"Bond"},
    {DataModelIds::VAL_MEDIA_TYPE_TAB_STOCK, u"Tabs", u"Tabs"},
    {DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS, u"PrecutTabs", u"PrecutTabs"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead", u"Letterhead"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, u"Recycled", u"Recycled"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE, u"Rough", u"Rough"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_POSTCARD, u"Postcard", u"Postcard"},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, u"Other", u"Other"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM1, u"Custom1", u"Custom1"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM2, u"Custom2", u"Custom2"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM3, u"Custom3", u"Custom3"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM4, u"Custom4", u"Custom4"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM5, u"Custom5", u"Custom5"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM6, u"Custom6", u"Custom6"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM7, u"Custom7", u"Custom7"},
};

const NameRow kaInputSlots[] = {
    {DataModelIds::VAL_MEDIA_AUTOMATIC, u"Auto_Select", u"/ManualFeed false /MediaPosition null"},
    {DataModelIds::VAL_MEDIA_TRAY_1, u"Tray_1", u"/ManualFeed false /MediaPosition 1"},
    {DataModelIds::VAL_MEDIA_TRAY_2, u"Tray_2", u"/ManualFeed false /MediaPosition 2"},
    {DataModelIds::VAL_MEDIA_TRAY_3, u"Tray_3", u"/ManualFeed false /MediaPosition 3"},
    {DataModelIds::VAL_MEDIA_TRAY_4, u"Tray_4", u"/ManualFeed false /MediaPosition 4"},
    {DataModelIds::VAL_MEDIA_BYPASS_TRAY, u"Bypass", u"/ManualFeed true"},
    {DataModelIds::VAL_MEDIA_TRAY_5, u"Tray_5", u"/ManualFeed false /MediaPosition 5"},
    {DataModelIds::VAL_MEDIA_TRAY_6, u"Tray_6", u"/ManualFeed false /MediaPosition 6"},
};

const NameRow kaOutputBins[] = {
    {DataModelIds::VAL_OUTPUT_BIN_TOP, u"top", u"TopTray"},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER, u"center", u"MiddleTray"},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_TOP, u"right-top", u"TopTray"},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_MIDDLE, u"right-center", u"Stacker"},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER, u"stacker", u"Stacker"},
    {DataModelIds::VAL_OUTPUT_BIN_SIDE, u"side", u"SideTray"},
};

const NameRow kaCollation[] = {{DataModelIds::VAL_MS_COLLATION_COLLATED, u"true", u"/Collate true"},
                               {DataModelIds::VAL_MS_COLLATION_UNCOLLATED, u"false", u"/Collate false"}};
const NameRow kaPageDelivery[] = {
    {DataModelIds::VAL_PAGE_DELIVERY_SAME_ORDER_FACE_DOWN, u"same-order-face-down", u"/OutputFaceUp false"},
    {DataModelIds::VAL_PAGE_DELIVERY_REVERSE_ORDER_FACE_UP, u"reverse-order-face-up", u"/OutputFaceUp true"}};
const NameRow kaJobOffset[] = {{DataModelIds::VAL_JOB_OFFSET_NONE, u"none", u"/Jog 0"},
                               {DataModelIds::VAL_JOB_OFFSET_SET, u"offset-set", u"/Jog 3"}};

template <size_t N>
const NameRow* Find(const NameRow (&kaRows)[N], LONG lValue) {
  for (const NameRow& kr : kaRows)
    if (kr.lValue == lValue) return &kr;
  return nullptr;
}
template <size_t N>
const NameRow& FindOrFirst(const NameRow (&kaRows)[N], LONG lValue) {
  const NameRow* p = Find(kaRows, lValue);
  return p != nullptr ? *p : kaRows[0];
}

// The "%%BeginFeature" block of a dictionary entry and its own request.
struct Block {
  CXString csSetup;
  CXString csEntry;
};

// Feature blocks whose code is "     << %s >> setpagedevice".
Block DictionaryBlock(const char16_t* pszFeature, const NameRow& kr) {
  return Block{Ppd(pszFeature, kr.pszOption, Formatted(u"     << %s >> setpagedevice", CXString(kr.pszValue))),
               Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t%s\n", CXString(pszFeature), CXString(kr.pszOption),
                         CXString(kr.pszValue))};
}

// A named option of the media tables, or the fall-back text.
CXString OptionName(const NameRow* p, const char16_t* pszFallback) {
  return CXString(p != nullptr ? p->pszOption : pszFallback);
}

// Finishing rows: group, code, option, entry and leading edge.
enum FinishingGroup { Staple, Fold, Booklet, Punch };
struct FinishingRow {
  LONG lValue;
  int iOrientation;  // 0 any, 1 portrait only, 2 other than portrait
  FinishingGroup eGroup;
  const char16_t* pszFeature;
  const char16_t* pszOption;
  const char16_t* pszCode;
  const char16_t* pszEntry;
  int iLeadingEdge;  // -1 unchanged
};

#define CORVANE_STAPLE_CODE(loc) u"<< /Staple 3 /StapleDetails << /Type 1 /StapleLocation (" loc u") >> >> setpagedevice\n"
#define CORVANE_STAPLE_ENTRY(opt, loc) \
  u"\n\t%%BeginFeature: *Stapling " opt u"\n\t/Staple 3 /StapleDetails << /Type 1 /StapleLocation (" loc u") >>\n"
#define CORVANE_PUNCH_CODE(n) \
  u"(<<) cvx exec /Punch 4 /PunchDetails (<<) cvx exec /Type 6 /NumHoles " n u" (>>) cvx exec (>>) cvx exec setpagedevice\n"
#define CORVANE_PUNCH_ENTRY(n) u"\n\t%%BeginFeature: *Punching " n u"-Hole\n\t/Punch 4 /PunchDetails << /Type 6 /NumHoles " n u" >>\n"
#define CORVANE_BOOKLET_CODE(n)                                                                                        \
  u"(<<)cvx exec /Booklet true (>>) cvx exec setpagedevice (<<) cvx exec /BookletDetails (<<) cvx exec /Type 2 "      \
  u"/Staples " n u" (>>) cvx exec (>>) cvx exec setpagedevice (<<) cvx exec /LeadingEdge 2 (>>) cvx exec setpagedevice\n"

// By value number: the keywords 44 (6295), 2000 (6285), 28 (6258), 263
// (11260), 20 (6254), 259 (11257), 1001 (6280), 1000 (6279), 1011 (6273),
// 1008 (6274), 111 (6278), 110 (6277), 92 (6272), 91 (6271), 90 (6270).
const FinishingRow kaFinishings[] = {
    {DataModelIds::VAL_FIN_MULTIPLE_STAPLE, 0, Staple, u"Stapling", u"Multiple", CORVANE_STAPLE_CODE(u"Multiple"),
     CORVANE_STAPLE_ENTRY(u"Multiple", u"Multiple"), -1},
    {DataModelIds::VAL_FIN_4_STAPLE, 0, Staple, u"Stapling", u"4 Staple", CORVANE_STAPLE_CODE(u"Multiple"),
     CORVANE_STAPLE_ENTRY(u"4 Staple", u"Multiple"), -1},
    {DataModelIds::VAL_FIN_2_STAPLE_L, 0, Staple, u"Stapling", u"Dual-Landscape",
     CORVANE_STAPLE_CODE(u"DualLandscape"), CORVANE_STAPLE_ENTRY(u"Dual-Landscape", u"DualLandscape"), -1},
    {DataModelIds::VAL_FINISHINGS_263, 0, Staple, u"Stapling", u"Dual-Landscape", CORVANE_STAPLE_CODE(u"DualLandscape"),
     CORVANE_STAPLE_ENTRY(u"Dual-Landscape", u"DualLandscape"), -1},
    {DataModelIds::VAL_FIN_1_STAPLE_TL, 1, Staple, u"Stapling", u"Single-Portrait",
     CORVANE_STAPLE_CODE(u"SinglePortrait"), CORVANE_STAPLE_ENTRY(u"Single-Portrait", u"SinglePortrait"), -1},
    {DataModelIds::VAL_FINISHINGS_259, 1, Staple, u"Stapling", u"Single-Portrait",
     CORVANE_STAPLE_CODE(u"SinglePortrait"), CORVANE_STAPLE_ENTRY(u"Single-Portrait", u"SinglePortrait"), -1},
    {DataModelIds::VAL_FIN_1_STAPLE_TL, 2, Staple, u"Stapling", u"Single-Landscape",
     CORVANE_STAPLE_CODE(u"SingleLandscape"), CORVANE_STAPLE_ENTRY(u"Single-Landscape", u"SingleLandscape"),
     -1},
    {DataModelIds::VAL_FINISHINGS_259, 2, Staple, u"Stapling", u"Single-Landscape",
     CORVANE_STAPLE_CODE(u"SingleLandscape"), CORVANE_STAPLE_ENTRY(u"Single-Landscape", u"SingleLandscape"),
     -1},
    {DataModelIds::VAL_FIN_ZFOLD, 0, Fold, u"Fold", u"Z Fold",
     u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 2 >> >> setpagedevice << "
     u"/LeadingEdge 0 >> setpagedevice\n",
     u"\n\t%%BeginFeature: *Fold Z Fold\n\t/Fold 3 /FoldDetails << /Type 5 /FoldMethod 2 >> /LeadingEdge 0\n",
     0},
    {DataModelIds::VAL_FIN_CFOLD, 0, Fold, u"Fold", u"C Fold",
     u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 1 >> >> setpagedevice << "
     u"/LeadingEdge 2 >> setpagedevice\n",
     u"\n\t%%BeginFeature: *Fold C Fold\n\t/Fold 3 /FoldDetails << /Type 5 /FoldMethod 1 >> /LeadingEdge 2\n",
     2},
    {DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_LB, 0, Fold, u"Fold", u"Z Fold (Halfsheet)",
     u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 3 >> >> setpagedevice\n",
     u"\n\t%%BeginFeature: *Fold Z Fold (Halfsheet)\n\t/Fold 3 /FoldDetails << /Type 5 /FoldMethod 3 >>\n",
     -1},
    {DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_RB, 0, Fold, u"Fold", u"Z Fold (Halfsheet)",
     u"<</Fold 3>> setpagedevice << /FoldDetails << /Type 5 /FoldMethod 3 >> >> setpagedevice\n",
     u"\n\t%%BeginFeature: *Fold Z Fold (Halfsheet)\n\t/Fold 3 /FoldDetails << /Type 5 /FoldMethod 3 >>\n",
     -1},
    {DataModelIds::VAL_FIN_BOOKLET_FOLD, 0, Booklet, u"Booklet Fold", u"Fold, No Staple", CORVANE_BOOKLET_CODE(u"0"),
     u"\n\t%%BeginFeature: *Booklet Fold Fold, No Staple\n\t/Booklet true /BookletDetails << /Type 2 "
     u"/Staples 0 >> /LeadingEdge 2\n",
     2},
    {DataModelIds::VAL_FIN_BOOKLET_FOLD_STAPLE, 0, Booklet, u"Booklet Fold", u"Fold, Staple", CORVANE_BOOKLET_CODE(u"2"),
     u"\n\t%%BeginFeature: *Booklet Fold Fold, Staple\n\t/Booklet true /BookletDetails << /Type 2 /Staples 2 "
     u">> /LeadingEdge 2\n",
     2},
    {DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE, 0, Punch, u"Punching", u"4-Hole", CORVANE_PUNCH_CODE(u"4"),
     CORVANE_PUNCH_ENTRY(u"4"), -1},
    {DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE, 0, Punch, u"Punching", u"3-Hole", CORVANE_PUNCH_CODE(u"3"),
     CORVANE_PUNCH_ENTRY(u"3"), -1},
    {DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE, 0, Punch, u"Punching", u"2-Hole", CORVANE_PUNCH_CODE(u"2"),
     CORVANE_PUNCH_ENTRY(u"2"), -1},
};

#undef CORVANE_STAPLE_CODE
#undef CORVANE_STAPLE_ENTRY
#undef CORVANE_PUNCH_CODE
#undef CORVANE_PUNCH_ENTRY
#undef CORVANE_BOOKLET_CODE

#define CORVANE_PRE(tail) u"<< /PostRenderingEnhance true\n /PostRenderingEnhanceDetails\n currentpagedevice\n 1 index get 1 dict copy\n dup /Type 33 put\n dup " tail
#define CORVANE_PRE_OFF(tail) u"<< /PostRenderingEnhanceDetails\n currentpagedevice\n 1 index get 1 dict copy\n dup /Type 33 put\n dup " tail
#define CORVANE_ENTRY(pct, feature, option, on, tail)                                                             \
  u"\n\t" pct u"BeginFeature: *" feature u" " option u"\n\t" on                                                   \
  u"/PostRenderingEnhanceDetails currentpagedevice 1 index get 1 dict copy dup /Type 33 put dup " tail u"\n"

struct ImageRow {
  const char16_t* pszOption;
  const char16_t* pszCode;
  const char16_t* pszEntry;
};
const ImageRow kColourTrappingOn = {u"ON", CORVANE_PRE(u"/ColorTrapping true put >> setpagedevice"),
                                    CORVANE_ENTRY(u"%%", u"Color-Trapping", u"ON", u"/PostRenderingEnhance true ", u"/ColorTrapping true put")};
const ImageRow kColourTrappingOff = {u"OFF", CORVANE_PRE_OFF(u"/ColorTrapping false put >> setpagedevice"),
                                     CORVANE_ENTRY(u"%%", u"Color-Trapping", u"OFF", u"", u"/ColorTrapping false put")};
const ImageRow kBlackTrappingOn = {u"ON", CORVANE_PRE(u"/BlackTrapping true put >> setpagedevice"),
                                   CORVANE_ENTRY(u"%%", u"Black-Trapping", u"ON", u"/PostRenderingEnhance true ", u"/BlackTrapping true put")};
const ImageRow kBlackTrappingOff = {u"OFF", CORVANE_PRE_OFF(u"/BlackTrapping false put >> setpagedevice"),
                                    CORVANE_ENTRY(u"%%", u"Black-Trapping", u"OFF", u"", u"/BlackTrapping false put")};
const struct {
  LONG lValue;
  ImageRow oRow;
} kaEdge[] = {
    {DataModelIds::VAL_ENHANCEMENT_LEVEL_NONE,
     {u"OFF", CORVANE_PRE_OFF(u"/EdgeEnhance 0 put >> setpagedevice"),
      CORVANE_ENTRY(u"%%%%", u"Edge-Enhancement", u"OFF", u"", u"/EdgeEnhance 0 put")}},
    {DataModelIds::VAL_ENHANCEMENT_LEVEL_LIGHT,
     {u"Light",
      u"<< /PostRenderingEnhance true\n /PostRenderingEnhanceDetails\n currentpagedevice\n 1 index get 1 "
      u"dict copy dup "
      u"/Type 33 put\n dup /EdgeEnhance 1 put >> setpagedevice",
      CORVANE_ENTRY(u"%%%%", u"Edge-Enhancement", u"Light", u"/PostRenderingEnhance true ",
                    u"/EdgeEnhance 1 put")}},
    {DataModelIds::VAL_ENHANCEMENT_LEVEL_STANDARD,
     {u"Normal", CORVANE_PRE(u"/EdgeEnhance 2 put >> setpagedevice"),
      CORVANE_ENTRY(u"%%%%", u"Edge-Enhancement", u"Normal", u"/PostRenderingEnhance true ",
                    u"/EdgeEnhance 2 put")}},
    {DataModelIds::VAL_ENHANCEMENT_LEVEL_HEAVY,
     {u"Heavy", CORVANE_PRE(u"/EdgeEnhance 3 put >> setpagedevice"),
      CORVANE_ENTRY(u"%%%%", u"Edge-Enhancement", u"Heavy", u"/PostRenderingEnhance true ",
                    u"/EdgeEnhance 3 put")}},
};
const ImageRow kThinLineOn = {u"ON", CORVANE_PRE(u"/ThinLineEnhance true put\n>>\n setpagedevice"),
                              CORVANE_ENTRY(u"%%%%", u"Thin-Line-Enhancement", u"ON", u"/PostRenderingEnhance true ",
                                            u"/ThinLineEnhance true put")};
const ImageRow kThinLineOff = {u"OFF",
                               u"<<\n /PostRenderingEnhanceDetails\n currentpagedevice\n 1 index get 1 dict copy\n dup /Type "
                               u"33 put\n dup /ThinLineEnhance false put\n>>\n setpagedevice",
                               CORVANE_ENTRY(u"%%%%", u"Thin-Line-Enhancement", u"OFF", u"", u"/ThinLineEnhance false put")};
const ImageRow kBlackEnhanceOn = {
    u"ON",
    u" <<\n       /PostRenderingEnhance true\n       /PostRenderingEnhanceDetails\n       currentpagedevice\n       1 "
    u"index get 1 dict copy\n       dup /Type 33                    put\n       dup /BlackEnhance true put\n>>\nsetpagedevice",
    CORVANE_ENTRY(u"%%%%", u"Black-Enhancement", u"ON", u"/PostRenderingEnhance true ", u"/BlackEnhance true put")};
const ImageRow kBlackEnhanceOff = {
    u"OFF",
    u" \n<< \n   /PostRenderingEnhanceDetails\n   currentpagedevice\n   1 index get 1 dict copy\n   dup /Type 33           "
    u" put\n   dup /BlackEnhance false put\n>>\nsetpagedevice",
    CORVANE_ENTRY(u"%%%%", u"Black-Enhancement", u"OFF", u"", u"/BlackEnhance false put")};

#undef CORVANE_PRE
#undef CORVANE_PRE_OFF
#undef CORVANE_ENTRY

Block ImageBlock(const char16_t* pszFeature, const ImageRow& kr) {
  return Block{Ppd(pszFeature, kr.pszOption, kr.pszCode), CXString(kr.pszEntry)};
}

// The first value of the list feature, found false without the list.
LONG FirstListValue(AttributeBytesReader& roJob, LONG lFeature, bool* pfFound) {
  AttributeBytesIndexedList oList;
  if (!roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(lFeature), oList)) {
    if (pfFound != nullptr) *pfFound = false;
    return DataModelIds::VAL_UNSPECIFIED;
  }
  return oList.GetOptionValueByIndex(0, pfFound);
}

}  // namespace xpsinsertioncorvane

CXString XPSInsertionCode::GetCorvaneMediaColorOption(LONG lValue) {
  return xpsinsertioncorvane::OptionName(xpsinsertioncorvane::Find(xpsinsertioncorvane::kaMediaColours, lValue),
                                         u"Unspecified");
}

CXString XPSInsertionCode::GetCorvaneMediaTypeOption(LONG lValue) {
  return xpsinsertioncorvane::OptionName(xpsinsertioncorvane::Find(xpsinsertioncorvane::kaMediaTypes, lValue),
                                         u"System-Default");
}

bool XPSInsertionCode::IsSeparatorPageSelected(HANDLE hPrinter) {
  try {
    Printer oPrinter(hPrinter);
    return hPrinter != nullptr && oPrinter.IsMSSeparatorPageSelected();
  } catch (const std::exception&) {
    return false;
  }
}

void XPSInsertionCode::ApplyDeviceSecurePrintOnly(HANDLE hPrinter) {
  LONG lValue = 0;
  bool fFound = false;
  if (ReadDeviceSecurePrintOnly(hPrinter, lValue, fFound) && fFound &&
      lValue == DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)
    m_eJobType = DataModelIds::VAL_JOB_TYPE_SECURE_PRINT;
}

CXString XPSInsertionCode::FormatSavedJobLines(AttributeBytesReader& roJob,
                                               const CXString& krcsPasscodeLine) const {
  CXString csLines;
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  const bool fDisposition = roJob.GetCollectionFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oDisposition);
  const bool fFirst =
      fDisposition &&
      oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
      oSaveInfo.GetCollectionByIndex(0, oFirst);
  const LONG lDisposition =
      fDisposition ? oDisposition.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_DISPOSITION))
                   : DataModelIds::VAL_UNSPECIFIED;
  if (lDisposition == DataModelIds::VAL_SAVE_DISPOSITION_ONLY)
    csLines += u"%%OID_ATT_SAVE_DISPOSITION OID_VAL_SAVE_DISPOSITION_SAVE_ONLY;\n";
  else if (lDisposition == DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE)
    csLines += u"%%OID_ATT_SAVE_DISPOSITION OID_VAL_SAVE_DISPOSITION_PRINT_SAVE;\n";
  if (fFirst) {
    CXString csLocation;
    bool fFound = false;
    const LONG lLocation = oFirst.GetOptionValueOrNewId(
        AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_LOCATION), csLocation, &fFound);
    if (csLocation.IsEmpty() && fFound)
      csLocation = ValueId(static_cast<DataModelIds::tagValueEnum>(lLocation)).GetValueName();
    if (!csLocation.IsEmpty())
      csLines += JobStrings::QuotedLine(u"%%%%OID_ATT_SAVE_LOCATION \"%s\";\n", csLocation);
  }
  csLines += JobStrings::QuotedLine(u"%%%%OID_ATT_SAVE_NAME \"%s\";\n", m_sSaveName);
  if (fFirst &&
      oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT)) ==
          DataModelIds::VAL_SAVE_CONTEXT_PRIVATE &&
      !krcsPasscodeLine.IsEmpty())
    csLines += CXString(u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_SECURE_PRINT;\n") + krcsPasscodeLine;
  return csLines;
}

CXString XPSInsertionCode::GetCollationBlockSetup(XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                  MsDevmodeValueMapper* pDevmode, CXString* pcsEntry) {
  using namespace xpsinsertioncorvane;
  LONG lCollation = GetJobCollation(pPdev, pDevmode);
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT ||
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET)))
    lCollation = DataModelIds::VAL_MS_COLLATION_COLLATED;
  const Block koBlock = DictionaryBlock(u"Collate", FindOrFirst(kaCollation, lCollation));
  if (pcsEntry != nullptr) *pcsEntry = koBlock.csEntry;
  return koBlock.csSetup;
}

void XPSInsertionCode::GetDuplexRow(LONG lSides, CXString& rcsOption, CXString& rcsCode) {
  using namespace xpsinsertioncorvane;
  static const NameRow kaDuplex[] = {
      {DataModelIds::VAL_SIDES_ONE_SIDED, u"None", u"/Duplex false /Tumble false"},
      {DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"NoTumble", u"/Duplex true /Tumble false"},
      {DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Tumble", u"/Duplex true /Tumble true"}};
  const NameRow& kr = FindOrFirst(kaDuplex, lSides);
  rcsOption = kr.pszOption;
  rcsCode = kr.pszValue;
}

void XPSInsertionCode::QueueThirdMarker(XPdlInsertionData& roList, LONG lSides) {
  QueueText(roList, -2000, m_sGuidMarker3, PSINJECT_BEGINPAGESETUP,
            lSides == DataModelIds::VAL_SIDES_ONE_SIDED ? PdlInsertion::PDLMODE_EVERY_NUP_SHEET
                                                       : PdlInsertion::PDLMODE_EVERY_SHEET_SIDE,
            0);
}

CXString XPSInsertionCode::FormatNumCopies(LONG lCopies) {
  return FormatNonPpdFeature(u"NumCopies", xpsinsertioncorvane::Formatted(u"%d", static_cast<int>(lCopies)),
                             u"/languagelevel where {pop languagelevel}{1} ifelse\n2 ge { 1 dict dup /NumCopies 4 -1 "
                             u"roll put setpagedevice }{ userdict /#copies 3 -1 roll put } ifelse");
}

void XPSInsertionCode::AddFamilyRotation(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                         PdlInsertion& roItem, XPdlInsertionData& roList, const Dimension& kroWidth,
                                         const Dimension& kroLength) {
  const bool fRotationRule = IsRotate180Needed(hPrinter, pPdev, roJob, m_pInitializeDevmode, false);
  if (!fRotationRule)
    X_DEBUG_MSG(DebugMessageCategories::psrdll,
                u"ROTATION: Not emitting PDL for Rotate 180.  No rotation, or rotations canceled out.");
  bool fRotate = fRotationRule;
  if (roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET))) {
    if (pPdev != nullptr) pPdev->SetLongItem(20, fRotate ? 1 : 0);
    if (fRotate) X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
    fRotate = false;
  }
  Add180DegreeRotation(roJob, roItem, roList, kroWidth, kroLength, fRotate);
}

bool XPSInsertionCode::GeneratePSStringsForCorvane(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                   MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  using namespace xpsinsertioncorvane;
  ProductData* pProduct = GetProductData();
  PdlInsertion oItem;
  auto queue = [&](const CXString& krcsText, DWORD dwPoint) {
    if (FillPdlInsertion(oItem, 0, krcsText, dwPoint, kOnChange, 0)) roList.AddOrUpdateItem(oItem);
  };
  auto setup = [&](const CXString& krcsText) { queue(krcsText, PSINJECT_BEGINSETUP); };
  auto productCommand = [&](const char16_t* pszName, CXString& rcsText) {
    ByteBuffer oCommand;
    if (pProduct == nullptr || !pProduct->GetPDLCommand(CXString(pszName), CXString(), ProductData::PDL_TYPE_PS,
                                                        oCommand, nullptr, CXString(), true))
      return false;
    rcsText = oCommand.getAsStringValueFromAnsiBuffer();
    return true;
  };
  auto okInColour = [&] { return RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName); };
  const bool fBooklet =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));

  // Step 1: the job patch.
  CXString csCommand;
  if (productCommand(u"corvane-jobpatch-cmd", csCommand)) queue(csCommand, PSINJECT_COMMENTS);

  // Step 2: colour set-up.
  if (m_fColorCapable) {
    const bool fColourAllowed = okInColour();
    const LONG lConfiguration = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_CONFIGURATION));
    enum { Nothing, Preset, CustomFromJob } eThen = Nothing;
    CXString csCorrection;
    bool fNoneOnly = false;
    if (!fColourAllowed) {
      csCorrection = Ppd(u"Color-Correction", u"Black-and-White", kGrayCode);
    } else if (pDevmode == nullptr ||
               pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ICM_METHOD) !=
                   DataModelIds::VAL_MS_ICM_METHOD_DEVICE) {
      csCorrection = Ppd(u"Color-Correction", u"None", kNoneCode);
      fNoneOnly = true;
    } else {
      switch (static_cast<LONG>(m_eColorAdjustmentSet)) {
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC: csCorrection = Ppd(u"Color-Correction", u"Automatic", kAutomaticCode); eThen = Preset; break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_LCD_DISPLAY:
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY: csCorrection = Ppd(u"Color-Correction", u"Simulate-LCD-Display", kLcdCode); eThen = Preset; break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY:
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB_DISPLAY: csCorrection = Ppd(u"Color-Correction", u"Simulate-sRGB-Display", kSrgbCode); eThen = Preset; break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB: csCorrection = Ppd(u"Color-Correction", u"Vivid-Color", kVividCode); eThen = Preset; break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE: csCorrection = Ppd(u"Color-Correction", u"Black-and-White", kGrayCode); break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_USE_PRINTER_CONTROL_PANEL_SETTING: csCorrection = Ppd(u"Color-Correction", u"Use-Printer-Control-Panel-Setting", kPanelCode); break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE: csCorrection = Ppd(u"Color-Correction", u"None", kNoneCode); break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION: eThen = CustomFromJob; break;
        default: break;
      }
    }
    setup(csCorrection);
    if (!fNoneOnly) {
      static const struct {
        const char16_t* pszFeature;
        const char16_t* pszCode;
      } kaAdjustments[] = {
          {u"ODQLightness", u"ordan$Transform /Lightness %d 100 div put"},
          {u"ODQContrast", u"ordan$Transform /Contrast %d 100 div put"},
          {u"ODQSaturation", u"ordan$Transform /Saturation %d 100 div put"},
          {u"ODQCyanRed", u"ordan$Transform /CastCyan %d -100 div put"},
          {u"ODQMagentaGreen", u"ordan$Transform /CastMagenta %d -100 div put"},
          {u"ODQYellowBlue", u"ordan$Transform /CastYellow %d -100 div put"},
      };
      const LONG kalValues[] = {m_iLightness, m_iContrast, m_iSaturation, m_iCyanRed, m_iMagentaGreen, m_iYellowBlue};
      for (int i = 0; i < 6; ++i) {
        const int iValue = static_cast<int>(kalValues[i]);
        setup(Ppd(kaAdjustments[i].pszFeature, Formatted(u"%d", iValue), Formatted(kaAdjustments[i].pszCode, iValue)));
      }
      auto customSets = [&](LONG lFeature) {
        for (int iKind : {RgbSource, CmykSource, SpotSource, CieSource, GraySource})
          GeneratePSStringsForColorManagement(
              roJob, roList, static_cast<DataModelIds::tagFeatureEnum>(lFeature), iKind, false);
        GeneratePSStringsForColorAdjustments(roJob, roList,
                                             static_cast<DataModelIds::tagFeatureEnum>(lFeature));
      };
      if (fColourAllowed && eThen == CustomFromJob) {
        customSets(DataModelIds::FEAT_JOB);
      } else if (fColourAllowed && eThen == Preset) {
        if (lConfiguration == DataModelIds::VAL_COLOR_CONFIGURATION_CONFIG_CUSTOM)
          customSets(DataModelIds::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL);
        else
          GeneratePSStringsForColorManagement(roJob, roList, DataModelIds::FEAT_JOB, CmykSource, true);
      }
      if (m_eJobType != DataModelIds::VAL_JOB_TYPE_FAX &&
          roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
              DataModelIds::FEAT_PRINT_SETTINGS)) == DataModelIds::VAL_PRINT_SETTINGS_ALL_COLOR_ADJUSTMENTS)
        setup(Ppd(u"Print-Settings-on-Page", u"On",
                  u"/SideBar1 /DocBox  resourcestatus { pop pop /SideBar1 /DocBox findresource exec } if"));
    }
  }

  // Step 3: owner, domain, name and job type.
  auto stream = [&](const CXString& krcsText) { queue(krcsText, PSINJECT_BEGINSTREAM); };
  auto adobe = [&](const CXString& krcsText) { queue(krcsText, PSINJECT_PSADOBE); };
  stream(JobStrings::QuotedLine(u"%%%%OID_ATT_JOB_OWNER \"%s\"\n", m_sJobUserName));
  CXString csDomain;
  if (pPdev != nullptr && pPdev->GetStringItem(31, csDomain)) {
    // An empty domain still gives its line.
    CXString csLine = JobStrings::QuotedLine(u"%%%%OID_ATT_JOB_OWNER_DOMAIN \"%s\"\n", csDomain);
    stream(csLine);
  }
  stream(JobStrings::QuotedLine(u"%%%%OID_ATT_JOB_NAME \"%s\"\n", m_sJobName));
  CXString csPasscode, csPasscodeLine;
  if (GetJobPasscode(pPdev, roJob, csPasscode) && csPasscode.GetLength() >= 4)
    csPasscodeLine =
        JobStrings::QuotedLine(u"%%%%OID_ATT_JOB_PASSWORD \"%s\";\n", ScrambleWideText(csPasscode));
  ApplyDeviceSecurePrintOnly(hPrinter);
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT &&
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_ADV_SMART_PROOF)) == DataModelIds::VAL_ADV_SMART_PROOF_ENABLED &&
      GetJobCopies(pPdev, pDevmode) == 1)
    m_eJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT;
  const CXString kcsSecureType(u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_SECURE_PRINT;\n");
  CXString csJobType;
  switch (static_cast<LONG>(m_eJobType)) {
    case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT: csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PRINT;\n"; break;
    case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
      if (!csPasscodeLine.IsEmpty()) csJobType = kcsSecureType + csPasscodeLine;
      break;
    case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT:
      csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PROOF_PRINT;\n";
      break;
    case DataModelIds::VAL_JOB_TYPE_FAX: csJobType = u"%%OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_FAX_SEND;\n"; break;
    case DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT: {
      UtcTime oTime = roJob.GetDateTimeValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME));
      oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
      const struct tm ktm = oTime.GetTimeInCurrentTimeZone();
      csJobType = Formatted(u"%%%%OID_ATT_JOB_PRINT_AFTER \"%04d%02d%02d%02d%02d%02d\";\n", ktm.tm_year + 1900,
                            ktm.tm_mon + 1, ktm.tm_mday, ktm.tm_hour, ktm.tm_min, ktm.tm_sec);
      break;
    }
    case DataModelIds::VAL_JOB_TYPE_SAVED_PRINT:
      csJobType += FormatSavedJobLines(roJob, csPasscodeLine);
      break;
    default: break;
  }
  stream(csJobType);

  // Step 4: start sheet and anti-wrinkle.
  {
    const bool fSeparatorPage = IsSeparatorPageSelected(hPrinter);
    bool fFound = false;
    const LONG lSheets = fSeparatorPage
                             ? DataModelIds::VAL_UNSPECIFIED
                             : roJob.GetOptionValueFromAttributeBytes(
                                   AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SHEETS), &fFound);
    if (fSeparatorPage)
      adobe(u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_USER;\n");
    else if (fFound && lSheets != DataModelIds::VAL_UNSPECIFIED)
      adobe(lSheets == DataModelIds::VAL_JOB_SHEETS_START_SHEET ? u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_FULL;\n"
                            : u"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_NONE;\n");
    fFound = false;
    const LONG lGrain = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_GRAIN_COMPENSATION), &fFound);
    if (fFound && lGrain != DataModelIds::VAL_UNSPECIFIED)
      adobe(lGrain == DataModelIds::VAL_GRAIN_COMPENSATION_ON ? u"%%OID_ATT_ANTI_WRINKLE OID_VAL_ANTI_WRINKLE_ON;\n"
                                                : u"%%OID_ATT_ANTI_WRINKLE OID_VAL_ANTI_WRINKLE_OFF;\n");
  }

  // Step 5: orientation, colour mode, print aspect, print mode.
  const DataModelIds::tagValueEnum eOrientation =
      pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                          : DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  const bool fPortrait = eOrientation == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  X_DEBUG_MSG(DebugMessageCategories::psrdll, fPortrait ? u"VIEWING-ORIENTATION: Portrait" : u"VIEWING-ORIENTATION: Landscape");
  if (pPdev != nullptr && pPdev->m_dwCurrentPage == 1) pPdev->SetLongItem(24, eOrientation);
  stream(fPortrait ? u"%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_PORTRAIT;\n"
                   : u"%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_LANDSCAPE;\n");
  {
    const char16_t* pszBlackWhite = u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_BLACK_WHITE;\n";
    if (!m_fColorCapable)
      stream(pszBlackWhite);
    else if (m_eColorAdjustmentSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_USE_PRINTER_CONTROL_PANEL_SETTING ||
             m_eColorAdjustmentSet == DataModelIds::VAL_UNSPECIFIED) {
      // The printer's own setting or none: no line.
    } else if (m_eColorAdjustmentSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE || !okInColour())
      stream(pszBlackWhite);
    else if (m_eColorAdjustmentSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE)
      stream(u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_NONE;\n");
    else
      stream(u"%%OID_ATT_COLOR_MODE OID_VAL_COLOR_MODE_AUTOMATIC;\n");
  }
  switch (roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW))) {
    case DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_ECO_FRIENDLY:
      stream(u"%%OID_ATT_PRINT_ASPECT OID_VAL_PRINT_ASPECT_PRINT_FOR_ECONOMY;\n");
      break;
    case DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_SPEED:
      stream(u"%%OID_ATT_PRINT_ASPECT OID_VAL_PRINT_ASPECT_PRINT_FOR_SPEED;\n");
      break;
    default: break;
  }
  if (m_fColorCapable) {
    switch (roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL))) {
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED:
        stream(u"%%OID_ATT_PRINT_MODE OID_VAL_PRINT_MODE_STANDARD;\n");
        break;
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD:
        stream(u"%%OID_ATT_PRINT_MODE OID_VAL_PRINT_MODE_DRAFT;\n");
        break;
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC:
        stream(u"%%OID_ATT_PRINT_MODE OID_VAL_PRINT_MODE_PREMIUM;\n");
        break;
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_FAST_COLOR:
        stream(u"%%OID_ATT_PRINT_MODE OID_VAL_PRINT_MODE_FAST_COLOR;\n");
        break;
      default: break;
    }
  }

  // Step 6: paper, media, tray, output, duplex, copies, collation blocks.
  Block oPageSize, oMediaColor, oMediaType, oInputSlot, oOutput, oDuplex, oCopies, oCollation, oDelivery, oOffset;
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  // The layout rule asking for the fit-to-page procset is not part of this
  // build; the second look-up is never made here.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  const CXString csW = koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csH = koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csPageName = JobStrings::ForDscComment(csName);
  if (!fUnlisted)
    oPageSize = Block{Ppd(u"PageSize", csPageName,
                          Formatted(u"%s\n\t(<<) cvx exec /PageSize [%s %s] /ImagingBBox null (>>) cvx exec setpagedevice",
                                    csNote, csW, csH)),
                      Formatted(u"\n\t%%%%BeginFeature: *PageSize %s\n\t%s\n\t/PageSize [%s %s] /ImagingBBox null\n",
                                csPageName, csNote, csW, csH)};
  else
    oPageSize = Block{Ppd(u"CustomPageSize", u"Custom",
                          Formatted(u"      (<<) cvx exec /PageSize [%s %s] /ImagingBBox null /CustomPageSize true (>>) "
                                    u"cvx exec setpagedevice",
                                    csW, csH)),
                      Formatted(u"\t%%%%BeginFeature: *PageSize Custom\n\t/PageSize [%s %s] /ImagingBBox null "
                                u"/CustomPageSize true\n",
                                csW, csH)};
  const bool fAutomatic = m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC;
  {
    const NameRow& kr = fAutomatic ? FindOrFirst(kaMediaColours, m_eMediaColor) : kaMediaColours[0];
    oMediaColor = Block{Ppd(u"MediaColor", kr.pszOption,
                            Formatted(u"      (<<) cvx exec /MediaColor (%s) (>>) cvx exec setpagedevice", CXString(kr.pszValue))),
                        Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t/MediaColor (%s)\n", CXString(u"MediaColor"),
                                  CXString(kr.pszOption), CXString(kr.pszValue))};
  }
  if (fEnvelope && !m_fMediaFromTrayTable) m_eMediaType = DataModelIds::VAL_MEDIA_TYPE_ENVELOPE;
  {
    const NameRow* pRow = fAutomatic ? Find(kaMediaTypes, m_eMediaType) : &kaMediaTypes[0];
    if (fAutomatic && (pRow == nullptr || pRow == &kaMediaTypes[1]) &&
        m_eMediaType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
        m_eMediaType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150) {
      const CXString csKeyword = ValueId(m_eMediaType).GetAsQtsyString();
      const CXString csCode = CXString(u"      (<<) cvx exec /MediaType (") + csKeyword + u") (>>) cvx exec setpagedevice";
      oMediaType = Block{Ppd(u"MediaType", csKeyword, Ppd(u"MediaType", csKeyword, csCode)),
                         Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t/MediaType (%s)\n", CXString(u"MediaType"), csKeyword,
                                   csKeyword)};
    } else {
      const NameRow& kr = pRow != nullptr ? *pRow : kaMediaTypes[1];
      oMediaType = Block{Ppd(u"MediaType", kr.pszOption,
                             Formatted(u"      (<<) cvx exec /MediaType (%s) (>>) cvx exec setpagedevice", CXString(kr.pszValue))),
                         Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t/MediaType (%s)\n", CXString(u"MediaType"),
                                   CXString(kr.pszOption), CXString(kr.pszValue))};
    }
  }
  {
    const NameRow& kr = FindOrFirst(kaInputSlots, m_eInputTray);
    oInputSlot = Block{Ppd(u"OdqInputSlot", kr.pszOption,
                           Formatted(u"      (<<) cvx exec %s (>>) cvx exec setpagedevice", CXString(kr.pszValue))),
                       Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t%s\n", CXString(u"OdqInputSlot"), CXString(kr.pszOption),
                                 CXString(kr.pszValue))};
  }
  if (const NameRow* pRow = Find(kaOutputBins, roJob.GetOptionValueFromAttributeBytes(
                                                   AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_BIN))))
    oOutput = Block{Ppd(u"output-bin", pRow->pszOption,
                        Formatted(u"(<<) cvx exec /OutputType (%s) (>>) cvx exec setpagedevice", CXString(pRow->pszValue))),
                    Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t/OutputType (%s)\n", CXString(u"output-bin"),
                              CXString(pRow->pszOption), CXString(pRow->pszValue))};
  const LONG lSides =
      pDevmode != nullptr
          ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
          : DataModelIds::VAL_SIDES_ONE_SIDED;
  {
    CXString csOption, csCode;
    GetDuplexRow(lSides, csOption, csCode);
    oDuplex = Block{Ppd(u"Duplex", csOption, Formatted(u"     (<<) cvx exec %s (>>) cvx exec setpagedevice", csCode)),
                    Formatted(u"\n\t%%%%BeginFeature: *%s %s\n\t%s\n", CXString(u"Duplex"), csOption, csCode)};
  }
  const LONG lCopies =
      pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES) : 1;
  if ((pPdev == nullptr || !pPdev->m_fCollatedCopiesOverride) && lCopies > 1) {
    const CXString csN = Formatted(u"%d", static_cast<int>(lCopies));
    oCopies = Block{FormatNumCopies(lCopies), Formatted(u"\n\t%%%%BeginNonPPDFeature: *NumCopies %s\n\t/NumCopies %s\n", csN, csN)};
  }
  oCollation.csSetup = GetCollationBlockSetup(pPdev, roJob, pDevmode, &oCollation.csEntry);

  // Step 7: accounting.
  if (pProduct != nullptr && pPdev != nullptr) {
    DataModelIds::tagValueEnum eSystem = DataModelIds::VAL_UNSPECIFIED, eType = DataModelIds::VAL_UNSPECIFIED;
    CXString csUserId, csAccountId, csBillingId;
    ByteBuffer oUserPasscode, oBillingPasscode;
    if (JobAccountingVerticalFeature::GetJobAccountingData(
            hPrinter, *pProduct, *pPdev, roJob, eSystem, csUserId, csAccountId, eType, csBillingId,
            oUserPasscode, oBillingPasscode, DataModelIds::VAL_UNSPECIFIED, false)) {
      X_DEBUG_MSG(DebugMessageCategories::psrdll,
                  u"Job Accounting Settings:  UserId='%s', AccountId='%s', ZiruvaziType='%s'.\r\n", csUserId,
                  csAccountId, ValueId(eType).GetValueName());
      if (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD || eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)
        adobe(JobStrings::QuotedLine(u"%%%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"ODQ_USERID,%s\";\r\n",
                                     csUserId));
      const char16_t* pszKey = nullptr;
      if (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)
        pszKey = u"ODQ_ACCTID";
      else if (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && eType == DataModelIds::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT)
        pszKey = u"ODQ_GENERALACCT";
      else if (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && eType == DataModelIds::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT)
        pszKey = u"ODQ_GROUPACCT";
      if (pszKey != nullptr)
        adobe(Formatted(u"%%%%OID_ATT_ACCOUNTING_INFORMATION_AVP \"%s,%s\";\r\n", CXString(pszKey),
                        JobStrings::ForPjl(csAccountId)));
    }
  }

  // Step 8: delivery, offset and finishing blocks.
  bool fFound = false;
  const LONG lDelivery = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_DELIVERY), &fFound);
  if (fFound) oDelivery = DictionaryBlock(u"page-delivery", FindOrFirst(kaPageDelivery, lDelivery));
  oOffset = DictionaryBlock(
      u"job-offset", FindOrFirst(kaJobOffset, FirstListValue(roJob, DataModelIds::FEAT_JOB_OFFSET, nullptr)));
  Block oStaple{Ppd(u"Stapling", u"None", u"<< /Staple 0 >> setpagedevice\n"), CXString(u"\n\t%%BeginFeature: *Stapling None\n\t/Staple 0\n")};
  Block oPunch{Ppd(u"Punching", u"None", u"%% Punch Off\n"), CXString(u"\n\t%%BeginFeature: *Punching Off\n\t%% Punch Off\n")};
  Block oFold, oBookletFold;
  int iLeadingEdge = -1;
  AttributeBytesIndexedList oFinishings;
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS),
                                            oFinishings)) {
    for (DWORD dw = 0; dw < oFinishings.GetNumberOfAttributeBytes(); ++dw) {
      bool fValue = false;
      const LONG lFinishing = oFinishings.GetOptionValueByIndex(dw, &fValue);
      if (!fValue) continue;
      for (const FinishingRow& kr : kaFinishings) {
        if (kr.lValue != lFinishing || (kr.iOrientation == 1 && !fPortrait) || (kr.iOrientation == 2 && fPortrait)) continue;
        Block* const kapBlocks[] = {&oStaple, &oFold, &oBookletFold, &oPunch};
        *kapBlocks[kr.eGroup] = Block{Ppd(kr.pszFeature, kr.pszOption, kr.pszCode), CXString(kr.pszEntry)};
        if (kr.iLeadingEdge >= 0) iLeadingEdge = kr.iLeadingEdge;
        break;
      }
    }
  }

  // Step 9: transparency interleave and covers.
  if (m_eMediaType == DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY) {
    AttributeBytesIndexedList oSeparators;
    const bool fSeparators = roJob.GetCollectionFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL), oSeparators);
    bool fKind = false;
    const LONG lKind =
        fSeparators ? oSeparators.GetOptionValue(
                          AttributeBytesFeatureId(DataModelIds::FEAT_TRANSPARENCY_SEPARATOR), &fKind)
                    : DataModelIds::VAL_UNSPECIFIED;
    CXString csColour;
    if (fKind && lKind != DataModelIds::VAL_UNSPECIFIED) {
      AttributeBytesIndexedList oMedia;
      const LONG lColour =
          oSeparators.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)
              ? oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR))
              : DataModelIds::VAL_UNSPECIFIED;
      csColour = GetCorvaneMediaColorOption(lColour);
    }
    adobe(Formatted(u"%%%%OID_ATT_INTERLEAVE OID_VAL_INTERLEAVE_%s\n",
                    CXString(lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_BLANK ? u"BLANK" : lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_PRINTED ? u"IMAGED" : u"NONE")));
    if (!csColour.IsEmpty())
      adobe(JobStrings::QuotedLine(u"%%%%OID_ATT_INTERLEAVE_COLOR \"%s\"\n", csColour));
  }
  {
    AttributeBytesIndexedList oFront, oBack;
    const bool fFront = roJob.GetCollectionFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_COVER_FRONT), oFront);
    const bool fBack = !fBooklet && roJob.GetCollectionFromAttributeBytes(
                                        AttributeBytesFeatureId(DataModelIds::FEAT_COVER_BACK), oBack);
    bool fCached = false;
    const bool fCoversOff = m_poWorkflowObject != nullptr &&
                            m_poWorkflowObject->GetBooleanFromCachedDataModelInfoNuggets(hPrinter, 1, fCached) && fCached;
    if ((fFront || fBack) && !fCoversOff) {
      const CXString csPrefix(fFront && fBack ? u"%%OID_ATT_FIRSTLAST_PAGE_"
                              : fFront        ? u"%%OID_ATT_FIRST_PAGE_"
                                              : u"%%OID_ATT_LAST_PAGE_");
      const AttributeBytesIndexedList& kroCover = fFront ? oFront : oBack;
      auto line = [&](const char16_t* pszFormat, const CXString& krcsValue) {
        adobe(Formatted(pszFormat, csPrefix, JobStrings::ForPjl(krcsValue)));
      };
      line(u"%sIMAGED %s;\r\n", CXString(kroCover.GetOptionValue(AttributeBytesFeatureId(
                                             DataModelIds::FEAT_COVER_TYPE)) == DataModelIds::VAL_COVER_TYPE_PRINT_NONE
                                             ? u"FALSE"
                                             : u"TRUE"));
      AttributeBytesIndexedList oEffective, oEffectiveMedia, oOwnMedia;
      const bool fEffectiveMedia =
          kroCover.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                 oEffective) &&
          oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oEffectiveMedia);
      LONG lType =
          fEffectiveMedia
              ? oEffectiveMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE))
              : DataModelIds::VAL_UNSPECIFIED;
      if (lType == DataModelIds::VAL_UNSPECIFIED) lType = m_eMediaType;
      line(u"%sMEDIA_TYPE \"%s\";\r\n", GetCorvaneMediaTypeOption(lType));
      LONG lColour = kroCover.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oOwnMedia)
                         ? oOwnMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR))
                         : DataModelIds::VAL_UNSPECIFIED;
      if (lColour == DataModelIds::VAL_UNSPECIFIED) lColour = m_eMediaColor;
      line(u"%sMEDIA_COLOR \"%s\";\r\n", GetCorvaneMediaColorOption(lColour));
      Dimension oWidth, oHeight;
      bool fSize = false;
      if (fEffectiveMedia)
        oEffectiveMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth,
                                           oHeight, &fSize);
      if (!fSize) {
        oWidth = Dimension(static_cast<double>(pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(
                                                                         DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH)
                                                                   : 0),
                           Dimension::UNITS_TENTHS_OF_MMS);
        oHeight = Dimension(static_cast<double>(pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(
                                                                          DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH)
                                                                    : 0),
                            Dimension::UNITS_TENTHS_OF_MMS);
      }
      line(u"%sMEDIA_SIZE \"%s\";\r\n",
           Formatted(u"%s %s", oWidth.GetStringValue(Dimension::UNITS_MMS, 0, 0.499999, false, true),
                     oHeight.GetStringValue(Dimension::UNITS_MMS, 0, 0.499999, false, true)));
    }
  }

  // Step 10: the marker blocks.
  PrepareGuidMarkers(hPrinter, roJob);

  // Step 11: grey line.
  switch (roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING))) {
    case DataModelIds::VAL_RGB_MONOCHROME_GRAYLINE_MAPPING_AUTOMATIC:
      setup(Ppd(u"sRGBNeutralGray", u"Automatic", u"ordan$VCDOptions /Grayline /Automatic put"));
      break;
    case DataModelIds::VAL_NEUTRAL_GRAY_PURE_BLK:
      setup(Ppd(u"sRGBNeutralGray", u"PureBlack", u"ordan$VCDOptions /Grayline /PureBlack put"));
      break;
    case DataModelIds::VAL_NEUTRAL_GRAY_COMPOSITE:
      setup(Ppd(u"sRGBNeutralGray", u"Composite", u"ordan$VCDOptions /Grayline /Composite put"));
      break;
    default: break;
  }

  // Step 12: image processing.
  const LONG lTrapping =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TRAPPING));
  const Block oColourTrapping = ImageBlock(
      u"Color-Trapping", lTrapping == DataModelIds::VAL_TRAPPING_ALL ? kColourTrappingOn : kColourTrappingOff);
  const Block oBlackTrapping = ImageBlock(
      u"Black-Trapping", lTrapping == DataModelIds::VAL_TRAPPING_ALL || lTrapping == DataModelIds::VAL_TRAPPING_BLACK_ONLY
                             ? kBlackTrappingOn
                             : kBlackTrappingOff);
  Block oEdge;
  {
    AttributeBytesIndexedList oList, oFirst;
    if (roJob.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL), oList) &&
        oList.GetCollectionByIndex(0, oFirst)) {
      const LONG lLevel =
          oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ENHANCEMENT_LEVEL));
      for (const auto& kr : kaEdge)
        if (kr.lValue == lLevel) oEdge = ImageBlock(u"Edge-Enhancement", kr.oRow);
    }
  }
  const Block oThinLine = ImageBlock(
      u"Thin-Line-Enhancement", roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                                    DataModelIds::FEAT_LINE_THICKENING)) == DataModelIds::VAL_LINE_THICKENING_STANDARD
                                    ? kThinLineOn
                                    : kThinLineOff);
  LONG lBlackLevel = DataModelIds::VAL_UNSPECIFIED;
  {
    AttributeBytesIndexedList oList, oFirst;
    if (roJob.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL), oList) &&
        oList.GetCollectionByIndex(0, oFirst))
      lBlackLevel =
          oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL));
  }
  const Block oBlackEnhance =
      ImageBlock(u"Black-Enhancement",
                 lBlackLevel == DataModelIds::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD ? kBlackEnhanceOn : kBlackEnhanceOff);

  // Step 13: halftones and spot colours.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_HALFTONE_TEXT)) ==
      DataModelIds::VAL_HALFTONE_GRAPHICS_USE_PDL)
    setup(Ppd(u"Manage-Halftones", u"Software-Manage-Halftones", u"<</HalftoneMode 0>> setuserparams"));
  else
    setup(Ppd(u"Manage-Halftones", u"Printer-Manage-Halftones", u"<</HalftoneMode 1>> setuserparams"));
  if (roJob.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_SPOT_COLOR_MAPPING)) == DataModelIds::VAL_SPOT_COLOR_MAPPING_USE_PDL_VALUES)
    setup(Ppd(u"Manage-Spot-Colors", u"Software-Manage-Spot-Colors", u"userdict /ordan$useHostSpotColorValues false put"));
  else
    setup(Ppd(u"Manage-Spot-Colors", u"Printer-Manage-Spot-Colors", u"userdict /ordan$useHostSpotColorValues true put"));

  // Step 14: the colour-portal epilogue.
  if (productCommand(u"corvane-color-portal-epilogue-cmd", csCommand)) setup(csCommand);

  // Step 15: the colour-portal block, all settings in one request.
  {
    CXString csPortal;
    csPortal.Format(
        u"\nmark { <<\n%%%% Printers without Color Portal will ignore these settings gracefully.\ncurrentpagedevice "
        u"/DeviceRenderingInfo known {/DeviceRenderingInfo ordan$DeviceRenderingInfo} if\n\n%s\n%%%% *Job-Level Media "
        u"Commands\n%s%s%s%s%s%s%s%s\n\n%%%% *Image Processing Commands\n%s%s%s%s%s\n\n\n%%%% *Page-Level Media "
        u"Commands\n%s%s%s%s%s%s\n>> setpagedevice\n} stopped { cleartomark\n(setpagedevice failed, retrying one value "
        u"at a time.) =%%%% Printers without Color Portal will ignore these settings gracefully.\ncurrentpagedevice "
        u"/DeviceRenderingInfo known {/DeviceRenderingInfo ordan$DeviceRenderingInfo} "
        u"if\n\n%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s\n} {pop} ifelse %%%% fallback mode\n\n",
        m_sGuidMarker1, oCopies.csEntry, oCollation.csEntry, oDelivery.csEntry, oOffset.csEntry, oStaple.csEntry,
        oPunch.csEntry, oBookletFold.csEntry, oFold.csEntry, oColourTrapping.csEntry, oBlackTrapping.csEntry,
        oEdge.csEntry, oThinLine.csEntry, oBlackEnhance.csEntry, oPageSize.csEntry, oMediaColor.csEntry,
        oMediaType.csEntry, oInputSlot.csEntry, oOutput.csEntry, oDuplex.csEntry, m_sGuidMarker2, oCopies.csSetup,
        oCollation.csSetup, oDelivery.csSetup, oOffset.csSetup, oStaple.csSetup, oPunch.csSetup, oBookletFold.csSetup,
        oFold.csSetup, oColourTrapping.csSetup, oBlackTrapping.csSetup, oEdge.csSetup, oThinLine.csSetup,
        oBlackEnhance.csSetup, oPageSize.csSetup, oMediaColor.csSetup, oMediaType.csSetup, oInputSlot.csSetup,
        oOutput.csSetup, oDuplex.csSetup);
    if (FillPdlInsertion(oItem, 0, csPortal, PSINJECT_BEGINSETUP, PdlInsertion::PDLMODE_ONCE, 0))
      roList.AddOrUpdateItem(oItem);
  }

  // Step 16: the page-level media block after page 1.
  {
    CXString csPage;
    csPage.Format(u"%%%% *Page-Level Media Commands Start\nmark {\n<<%s%s%s%s%s%s%s>> setpagedevice\n} stopped { "
                  u"cleartomark\n(setpagedevice failed, retrying one value at a time.) =%s%s%s%s%s%s%s\n} {pop} ifelse "
                  u"%%%% fallback mode\n\n%%%% *Page-Level Media Commands End\n",
                  m_sGuidMarker1, oPageSize.csEntry, oMediaColor.csEntry, oMediaType.csEntry, oInputSlot.csEntry,
                  oOutput.csEntry, oDuplex.csEntry, m_sGuidMarker2, oPageSize.csSetup, oMediaColor.csSetup,
                  oMediaType.csSetup, oInputSlot.csSetup, oOutput.csSetup, oDuplex.csSetup);
    if (FillPdlInsertion(oItem, -1, csPage, PSINJECT_BEGINPAGESETUP, PdlInsertion::PDLMODE_ONCE_AFTER_PAGE1, 0))
      roList.AddOrUpdateItem(oItem);
  }

  // Step 17: the third marker block.
  QueueThirdMarker(roList, lSides);

  // Step 18: the feed edge.
  if (iLeadingEdge == 0)
    adobe(u"%%OID_ATT_FEED_EDGE OID_VAL_FEED_EDGE_SHORT_LEADING;\n");
  else if (iLeadingEdge == 2)
    adobe(u"%%OID_ATT_FEED_EDGE OID_VAL_FEED_EDGE_SHORT_TRAILING;\n");

  // Steps 19 and 20: the turn and the header comments.
  AddFamilyRotation(hPrinter, pPdev, roJob, oItem, roList, koWidth, koLength);
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  return true;
}
