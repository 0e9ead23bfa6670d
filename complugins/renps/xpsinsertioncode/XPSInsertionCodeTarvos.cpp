// The generator of the Tarvos family: the job's whole PostScript set-up as
// separate items, in a fixed order, over the job patch procset (PSPROC 108)
// that defines the defaults and procedures every other item relies on. It
// writes no PJL; fax jobs get the PostScript stream markers.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PdlInsertion.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "PrintJob.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "ValueId.h"
#include "FeatureId.h"
#include "ResourceLoader.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertiontarvos {

// Step 6 loads this PSPROC resource when the product data offers no job patch of its own.
constexpr UINT kJobPatchResourceId = 108;

// The first option of a list-valued member; unspecified when it has none.
LONG FirstListOption(const AttributeBytesIndexedList& kroMembers, LONG lFeature) {
  // A missing member and an empty list both end as the unspecified value, so callers can compare
  // the result with the value they look for and need no separate test.
  AttributeBytesIndexedList oValues;
  if (!kroMembers.GetCollection(AttributeBytesFeatureId(lFeature), oValues))
    return DataModelIds::VAL_UNSPECIFIED;
  bool fFound = false;
  // The found flag, not the returned number, tells whether the list has a first entry.
  const LONG lValue = oValues.GetOptionValueByIndex(0, &fFound);
  return fFound ? lValue : DataModelIds::VAL_UNSPECIFIED;
}

// Colour-correction value -> transform name of the virtual colour device;
// null when the value has none.
const char16_t* ColourTransformName(LONG lValue) {
  // The index is the distance from the first custom value, modulo ten: custom 1 gives 0 and
  // UserDefined1, custom 10 gives 9 and UserDefined10, custom 11 gives 0 again and so
  // UserDefined1. This needs the twenty values to be consecutive and the table to keep ten
  // entries. The range test in front keeps the distance from being negative.
  static const char16_t* const kaUserDefined[] = {u"UserDefined1", u"UserDefined2", u"UserDefined3", u"UserDefined4",
                                                  u"UserDefined5", u"UserDefined6", u"UserDefined7", u"UserDefined8",
                                                  u"UserDefined9", u"UserDefined10"};
  // kvnd-custom-vcd-1 to -20 share the ten names.
  if (lValue >= DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_1 && lValue <= DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_20) return kaUserDefined[(lValue - DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_VCD_1) % 10];
  // Several values may share one transform name. The two callers treat null differently: item 27
  // queues nothing without a word, while item 36 asserts and goes on to the next setting.
  switch (lValue) {
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE: return u"PlovikCMYK";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP: return u"SWOP-Coated";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE: return u"Euroscale-Coated";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR: return u"JapanColor";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB_DISPLAY: return u"Display-sRGB";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB_SCIENTIFIC: return u"Display-Scientific";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB: return u"Vivid";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_LCD_DISPLAY:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_RGB: return u"Display-LCD";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC: return u"Automatic";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL: return u"Commercial-Coated";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP: return u"SNAP-Newsprint";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_COATED: return u"ISO-Coated";
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_UNCOATED_6078: return u"ISO-Uncoated";
    // Item 27 handles this value itself before it asks for a name, so this entry serves the
    // per-object corrections of item 36.
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE: return u"Gray";
    default: return nullptr;
  }
}

// The media-mismatch code, with or without fitting to the page.
CXString MismatchCode(bool fFit) {
  CXString cs;
  // The text stores a procedure in userdict under ordan$media_mismatch_code; nothing inside it
  // runs when the item itself is executed. When it does run, it passes the fit flag to setautofit,
  // then clears MediaClass if tray switching is off and manual feed is not on. The "known" test
  // stands before the second lookup because "get" on an absent ManualFeed key would raise an
  // error.
  cs.Format(u"userdict /ordan$media_mismatch_code {\n      %s /RRCustomProcs /ProcSet findresource /setautofit get exec\n"
            u"      ordan$pagedevice /TraySwitch get not\n"
            u"      ordan$pagedevice /ManualFeed known {ordan$pagedevice /ManualFeed get}{false} ifelse not and\n"
            u"     {\n        ordan$pagedevice /MediaClass null put\n     } if\n  } put\n",
            CXString(fFit ? u"true" : u"false"));
  return cs;
}

// Media type -> option keyword and media class.
struct MediaTypeRow {
  // The option keyword ends up in the feature wrapper, while the class is placed between the
  // parentheses of a PostScript string in item 39 without escaping. A new class name must
  // therefore contain no backslash and no unbalanced parenthesis.
  LONG lValue;
  const char16_t* pszOption;
  const char16_t* pszClass;
};
// Item 39 searches the whole table and keeps the last match, so a value entered twice would take
// its later row. Two values may share a class, as the two rows with CoatedPaper do; the option
// keyword still tells them apart.
const MediaTypeRow kaMediaTypes[] = {
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"Plain", u"Paper"},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, u"Transparency", u"Transparency"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"Labels", u"Label"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, u"Envelopes", u"Envelope"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"HeavyWeight", u"HeavyPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, u"Special", u"Special"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT, u"Thin Cardstock", u"ThinCardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, u"Glossy", u"CoatedPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead", u"Letterhead"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, u"Cardstock", u"CardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_PHOTOGRAPHIC, u"Photo", u"PhotoPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED, u"Colored Paper", u"ColoredPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, u"PrePunched", u"Prepunched"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"PrePrinted", u"Preprinted"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RELOADED, u"2ndSide", u"2ndSide"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM1, u"CustomType1", u"CustomType1"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM2, u"CustomType2", u"CustomType2"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM3, u"CustomType3", u"CustomType3"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM4, u"CustomType4", u"CustomType4"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM5, u"CustomType5", u"CustomType5"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY, u"Thin Glossy", u"CoatedPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY, u"Thick Glossy", u"ThickCoatedPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT, u"Extra Thick Cardstock", u"ExtraThickCardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT, u"Thick Cardstock", u"ThickCardStock"},
};

// Print quality: colour products, then monochrome with and without toner saving.
const XPSInsertionCode::FeatureCommandRow kaQualityColour[] = {
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD, u"prnQuality", u"standard",
     u"<<\n     /HWResolution [1200 600]\n\t userdict /ordan$ValuesPerColorComponent 2 put\n   >> ordan$pagedevice copy pop "},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED, u"prnQuality", u"enhanced",
     u"<<\n     /HWResolution [1200 1200]\n\t userdict /ordan$ValuesPerColorComponent 2 put\n   >> ordan$pagedevice copy pop "},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_PHOTOGRAPHIC, u"prnQuality", u"photo",
     u"<<\n     /HWResolution [600 600]\n\t userdict /ordan$ValuesPerColorComponent 16 put\n   >> ordan$pagedevice copy pop "},
};
// Both rows ask for 600 by 600 with PostRenderingEnhance on, so with toner saving the quality
// level changes the option name and not the settings. The row counts of the quality tables are
// passed as plain numbers in item 9 and must be changed together with the rows.
const XPSInsertionCode::FeatureCommandRow kaQualityMonoSaver[] = {
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD, u"prnQuality", u"600x600", u"<<\n     /HWResolution [600 600]\n\t /PostRenderingEnhance true\n   >> ordan$pagedevice copy pop "},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED, u"prnQuality", u"1200x1200", u"<<\n     /HWResolution [600 600]\n\t /PostRenderingEnhance true\n   >> ordan$pagedevice copy pop "},
};
// Without toner saving the two levels do differ in resolution, and PostRenderingEnhance is written
// as false explicitly so that no earlier value stays in ordan$pagedevice.
const XPSInsertionCode::FeatureCommandRow kaQualityMono[] = {
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD, u"prnQuality", u"600x600", u"<<\n     /HWResolution [600 600]\n\t /PostRenderingEnhance false\n   >> ordan$pagedevice copy pop "},
    {DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED, u"prnQuality", u"1200x1200", u"<<\n     /HWResolution [1200 1200]\n\t /PostRenderingEnhance false\n   >> ordan$pagedevice copy pop "},
};

// One feature text of the PPD wrapper, empty while unset.
struct PpdText {
  // A default-constructed object counts as unset, and the loop after the finishings skips it. The
  // flag is kept apart from the texts because an empty code can be intended, as with the cover
  // option None.
  CXString csFeature, csOption, csCode;
  bool fSet = false;
};
// Marks the text as set whatever the code holds, an empty one included.
PpdText Ppd(const char16_t* pszFeature, const char16_t* pszOption, const CXString& krcsCode) {
  return PpdText{CXString(pszFeature), CXString(pszOption), krcsCode, true};
}
// This is the emission mode shared by the items here, except for the page size, which has its own.
// It is kept as a plain integer because the queue lambda takes one; step 6 casts it back to the
// enum when it fills the item by hand.
constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

// Lines joined with a line feed after each; lines after the first indented.
CXString Lines(std::initializer_list<const char16_t*> kLines, int iTabs) {
  // The indent is the given number of tabs plus three spaces. The first line goes without it,
  // since it continues the text that the caller's wrapper has begun. The last line gets a line
  // feed too.
  CXString csIndent;
  for (int i = 0; i < iTabs; ++i) csIndent += u"\t";
  csIndent += u"   ";
  CXString cs;
  bool fFirst = true;
  for (const char16_t* psz : kLines) {
    if (!fFirst) cs += csIndent;
    cs += psz;
    cs += u"\n";
    fFirst = false;
  }
  return cs;
}

// The macro expands to several comma-separated literals, which lets it stand in the middle of a
// list passed to Lines. The procedure it defines drops leading spaces (code 32) one at a time: "
// ab" becomes " ab", then "ab". The test for length 0 must come before "0 get", which would fail
// on an empty string. A name made up of spaces alone ends empty and becomes "unnamed".
#define ORDAN_TARVOS_VALIDATE_JOBNAME                                                                     \
  u"userdict /ordan$validate_jobname {", u"{", u"ordan$jobname length 0 eq {exit} if",                  \
      u"ordan$jobname 0 get 32 eq {", u"userdict /ordan$jobname",                                         \
      u"ordan$jobname 1 ordan$jobname length 1 sub getinterval", u"put", u"}{", u"exit", u"} ifelse",     \
      u"} loop", u"ordan$jobname length 0 eq {", u"userdict /ordan$jobname (unnamed) put", u"} if", u"} put"

// It starts by closing a procedure, so the template must have an open brace at that point. If the
// procedure stopped on an error, the loop reads the rest of the job in pieces of 4096 bytes until
// readstring reports the end of the file. A job that could not be set up as held is thus swallowed
// instead of being printed openly.
#define ORDAN_TARVOS_DISCARD_REST \
  u"} stopped", u"{", u"/ordan$buffer 4096 string def", u"{currentfile ordan$buffer readstring exch pop not {exit} if} loop", u"} if"

// Builds a format string with one %s, the passcode in hexadecimal. The printer joins passcode and
// name into one string: with passcode 42 and name Plan, an 8-byte string gets 0000 in front, the
// passcode goes to offset 4 - 2 = 2, and the name to offset 4, giving 0042Plan. The six-digit form
// works alike with offset 6. The passcode must not be longer than the chosen width, or the offset
// would be negative.
CXString PasswordTemplate(bool fSixDigits, bool fCode11) {
  const char16_t* pszLength = fSixDigits ? u"ordan$jobname length 6 add string" : u"ordan$jobname length 4 add string";
  const char16_t* pszZeros = fSixDigits ? u"dup 0 (000000) putinterval" : u"dup 0 (0000) putinterval";
  const char16_t* pszPassword = fSixDigits ? u"dup ordan$jobpassword dup length 6 sub neg exch putinterval"
                                           : u"dup ordan$jobpassword dup length 4 sub neg exch putinterval";
  const char16_t* pszName = fSixDigits ? u"dup 6 ordan$jobname putinterval" : u"dup 4 ordan$jobname putinterval";
  const char16_t* pszCall = fCode11 ? u"11 /RRCustomProcs /ProcSet findresource /setjobtype get exec"
                                    : u"3 /RRCustomProcs /ProcSet findresource /setjobtype get exec";
  // The ordan$set_job_type flag is cleared after the call, so a second run of the text does not
  // set the job type again. As the result is used as a format, a literal percent sign added to
  // these lines would have to be doubled.
  return Lines({u"ordan$pagedevice /DeferredMediaSelection true put", u"{", u"userdict /ordan$jobpassword <%s> put",
                ORDAN_TARVOS_VALIDATE_JOBNAME, u"ordan$set_job_type {", u"ordan$validate_jobname", pszLength, pszZeros,
                pszPassword, pszName, pszCall, u"userdict /ordan$set_job_type false put", u"} if",
                ORDAN_TARVOS_DISCARD_REST},
               fCode11 ? 18 : 17);
}

// Unlike the passcode form, a proof switches deferred media selection off and ends in "stopped
// cleartomark": an error in setting the job type is dropped together with its leftovers on the
// stack, and the job goes on printing.
CXString ProofTemplate() {
  return Lines({u"ordan$pagedevice /DeferredMediaSelection false put", ORDAN_TARVOS_VALIDATE_JOBNAME, u"mark {",
                u"ordan$set_job_type {", u"ordan$validate_jobname",
                u"ordan$jobname 1 /RRCustomProcs /ProcSet findresource /setjobtype get exec",
                u"userdict /ordan$set_job_type false put", u"} if", u"} stopped cleartomark"},
               17);
}

// The name is passed to setjobtype as it is, with no passcode in front. An error leads to the
// discarding block, so the pages of a job that could not be held do not come out. The validating
// procedure is called here without being defined in this text, so its name and its empty stack
// effect must be kept.
CXString PersonalTemplate() {
  return Lines({u"ordan$pagedevice /DeferredMediaSelection true put", u"{", u"ordan$set_job_type {",
                u"ordan$validate_jobname", u"ordan$jobname 6 /RRCustomProcs /ProcSet findresource /setjobtype get exec",
                u"userdict /ordan$set_job_type false put", u"} if", ORDAN_TARVOS_DISCARD_REST},
               17);
}

// A saved job uses the tolerant ending: when setjobtype fails, the stack is cleared to the mark
// and the rest of the job is still processed, in contrast to PersonalTemplate, which discards it.
CXString SavedTemplate() {
  return Lines({u"ordan$pagedevice /DeferredMediaSelection true put", u"mark {", u"ordan$set_job_type {",
                u"ordan$validate_jobname", u"ordan$jobname 2 /RRCustomProcs /ProcSet findresource /setjobtype get exec",
                u"userdict /ordan$set_job_type false put", u"} if", u"} stopped cleartomark"},
               16);
}

// The newer platform takes the bare job name. The other form puts four characters in front of it,
// filled from ordan$jobpassword, which this text reads but does not set; with an empty password
// they stay 0000. Both forms raise ordan$printWithJobType and use the discarding block on an
// error.
CXString PrintWithTemplate(bool fPlatform38) {
  if (fPlatform38)
    return Lines({u" ordan$pagedevice /DeferredMediaSelection true put", u"{", u"ordan$set_job_type {",
                  u"ordan$validate_jobname",
                  u"ordan$jobname 12 /RRCustomProcs /ProcSet findresource /setjobtype get exec",
                  u"userdict /ordan$printWithJobType true put", u"userdict /ordan$set_job_type false put", u"} if",
                  ORDAN_TARVOS_DISCARD_REST},
                 16);
  return Lines({u" ordan$pagedevice /DeferredMediaSelection true put", u"{", u"ordan$set_job_type {",
                u"ordan$validate_jobname", u"ordan$jobname length 4 add string", u"dup 0 (0000) putinterval",
                u"dup ordan$jobpassword dup length 4 sub neg exch putinterval", u"dup 4 ordan$jobname putinterval",
                u"12 /RRCustomProcs /ProcSet findresource /setjobtype get exec",
                u"userdict /ordan$printWithJobType true put", u"userdict /ordan$set_job_type false put", u"} if",
                ORDAN_TARVOS_DISCARD_REST},
               17);
}

// The %s becomes a bare PostScript token, not a string, so the caller must pass nothing but
// digits; item 8 checks this. An error in the validation is caught, and the stack is cleared down
// to the mark.
CXString ColourAccessTemplate() {
  return Lines({u"   mark {", u"%s /RRCustomProcs /ProcSet findresource /validatecoloraccess get exec",
                u"} stopped cleartomark"},
               16);
}

#undef ORDAN_TARVOS_VALIDATE_JOBNAME
#undef ORDAN_TARVOS_DISCARD_REST

// The first argument is a format, so a literal percent sign in it must be doubled. Text from the
// job belongs in the further arguments, where a percent sign is copied and not interpreted.
template <class... A>
CXString Formatted(const CXString& krcsFormat, const A&... a) {
  CXString cs;
  cs.Format(krcsFormat.GetLpcwstr(), a...);
  return cs;
}

// The three slots are user name, file name and job name, in that order, and step 3 fills the last
// two with the same name. They stand inside parentheses, so the caller must escape them. The outer
// tests skip the whole block on a printer without the procset or without logusername. Each logging
// call has its own mark and "stopped", so that one failing call does not keep the next from
// running. The private dictionary keeps the three names out of userdict.
constexpr const char16_t* kJobLoggingFormat =
    u"/RRCustomProcs /ProcSet resourcestatus\n{\npop pop\n/RRCustomProcs /ProcSet findresource /logusername known\n"
    u"{\n32 dict begin\n/USERNAME (%s) def\n/FILENAME (%s) def\n/JOBNAME  (%s) def\n\n"
    u"mark { USERNAME /RRCustomProcs /ProcSet findresource /logusername get exec } stopped { } if cleartomark\n"
    u"mark { FILENAME /RRCustomProcs /ProcSet findresource /logfilename get exec } stopped { } if cleartomark\n"
    u"mark { JOBNAME  /RRCustomProcs /ProcSet findresource /logjobname  get exec } stopped { } if cleartomark\n\n"
    u"mark { /RRCustomProcs /ProcSet findresource /logjobinfo  get exec } stopped { } if cleartomark\n"
    u"end\n} if\n} if\n";

// The procset is put on the dictionary stack so that "where" can find its procedures. The client
// id is handed over before logjobinfo runs, and just where logclientjobid exists; a printer that
// lacks it still gets the logjobinfo call. The slot lies inside a string and needs escaped text.
constexpr const char16_t* kClientJobIdFormat =
    u"mark {/RRCustomProcs /ProcSet findresource begin\n\t\t\t\t\t\t  /logjobinfo where\n{pop\n"
    u"/logclientjobid where {pop (%s) logclientjobid} if\n\t\t\t\t\t\t  logjobinfo\n}if\nend\n } stopped cleartomark\n";

// The anchor whose module holds the job patch resource.
void JobPatchModuleAnchor() {}

// The document name as every item of the build uses it. Beyond the
// backslash and the parentheses, a line break or another control character
// is escaped too: raw, it would start a line of its own inside the logged
// string, which a reader of the job's structure takes for a comment such as
// "%%EOF".
CXString EscapedJobName(const CXString& krcsName) {
  CXString cs = krcsName;
  // The prefix is looked for anywhere in the name, and its first occurrence is cut out: "Microsoft
  // Word - Plan.docx" becomes "Plan.docx". The 17 is the length of the searched text and must
  // change with it.
  const int iPrefix = cs.Find(u"Microsoft Word - ");
  if (iPrefix >= 0) cs.Delete(iPrefix, 17);
  // Escaping comes after the cut, so the search sees the name as the application gave it.
  return JobStrings::ForPostScriptString(cs);
}

}  // namespace xpsinsertiontarvos

// The first steps settle m_eJobType and m_sJobName, which the later items read, so they must stay
// in front. Most items do not set the page device themselves: they gather entries in the
// dictionary ordan$pagedevice, and the page size of item 40 hands it to ordan$setpagedevice. From
// step 2 on m_sJobName holds the escaped form and must not be escaped a second time.
bool XPSInsertionCode::GeneratePSStringsForGlinters(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                    MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  using namespace xpsinsertiontarvos;
  // The pointer may be null; each use below tests it and falls back to the built-in text or leaves
  // the item out.
  ProductData* pProduct = GetProductData();
  // This object is shared by all calls of the lambda, and its last contents matter: step 6 takes
  // over the insertion point found in it.
  PdlInsertion oItem;
  // Fills the local item and hands it on; an empty text leaves no item.
  auto queue = [&](int32_t iFeature, const CXString& krcsText, DWORD dwPoint, int32_t eMode) {
    if (FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, eMode, 0)) roList.AddOrUpdateItem(oItem);
  };
  // Shorthand for the usual case: no feature id, the start of the set-up section, and the common
  // emission mode.
  auto setup = [&](const CXString& krcsText) { queue(0, krcsText, PSINJECT_BEGINSETUP, kOnChange); };

  // Step 1: job-type overrides. Unreadable device settings leave the job
  // type as the job says.
  {
    LONG lSecurePrintOnly = 0;
    bool fFound = false;
    // The device's rule replaces whatever type the job asked for, a fax included. It must come
    // before fFax is computed, so that a fax turned into a secure print gets no stream markers.
    if (ReadDeviceSecurePrintOnly(hPrinter, lSecurePrintOnly, fFound) &&
        lSecurePrintOnly == DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)
      m_eJobType = DataModelIds::VAL_JOB_TYPE_SECURE_PRINT;
  }
  // The answer is taken once and used for both markers, so a start mark is matched by an end mark
  // even if the job type were changed further down.
  const bool fFax = m_eJobType == DataModelIds::VAL_JOB_TYPE_FAX;
  if (fFax) AddStreamStartMark(roList, false);
  // A proof of a single copy with the smart option enabled becomes a normal print. This has to
  // happen before items 11 and 24, which would otherwise write the proof's job type and force
  // collation.
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT &&
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_ADV_SMART_PROOF)) == DataModelIds::VAL_ADV_SMART_PROOF_ENABLED &&
      GetJobCopies(pPdev, pDevmode) == 1)
    m_eJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT;

  // Step 2: the document name.
  m_sJobName = EscapedJobName(m_sJobName);

  // Step 3: job logging. The user name is escaped like the job name, so
  // that whatever it holds stays one string.
  queue(0, Formatted(kJobLoggingFormat, JobStrings::ForPostScriptString(m_sJobUserName), m_sJobName, m_sJobName),
        PSINJECT_COMMENTS, kOnChange);

  // Step 4: the client job id.
  LONG lClientJobId = 0;
  // Without a device object, or without its item 16, there is no id to report and the step is
  // skipped.
  if (pPdev != nullptr && pPdev->GetLongItem(16, lClientJobId)) {
    PrintJob oJob;
    // The lookup gets a local copy of the user name, so the member keeps its value whatever the
    // call does to its argument.
    CXString csUser = m_sJobUserName;
    const CXString csKey = oJob.GetGlinterPrintJobIDkey(hPrinter, static_cast<DWORD>(lClientJobId), csUser);
    // An empty key leaves no item, so the printer is not asked to log an empty id.
    if (!csKey.IsEmpty())
      queue(0, Formatted(kClientJobIdFormat, JobStrings::ForPostScriptString(csKey)), PSINJECT_ENDPROLOG, kOnChange);
  }

  // Step 5: the application name.
  ByteBuffer oCommand;
  if (pProduct != nullptr && pProduct->GetPDLCommand(CXString(u"application_name-insertion-code"), CXString(),
                                                     ProductData::PDL_TYPE_PS, oCommand, nullptr, CXString(), true)) {
    CXString csApplication;
    // Without a devmode the name stays empty. The token is still replaced, so the placeholder word
    // does not reach the printer.
    if (pDevmode != nullptr) pDevmode->GetXDevmode().GetStringItem(2, csApplication);
    csApplication.MakeLower();
    csApplication = OrdanUtilities::GetNameWithoutExtensionOrSpaces(csApplication);
    CXString csText = oCommand.getAsStringValueFromAnsiBuffer();
    // The name is escaped last, after it has been lowered and shortened, so that those two changes
    // do not work on escape sequences.
    csText.Replace(u"application-name-token", JobStrings::ForPostScriptString(csApplication));
    queue(0, csText, PSINJECT_COMMENTS, kOnChange);
  }

  // Step 6: the job patch, from the product or the module's procset.
  oCommand.clear();
  if (pProduct != nullptr && pProduct->GetPDLCommand(CXString(u"glinter-jobpatch-cmd"), CXString(),
                                                     ProductData::PDL_TYPE_PS, oCommand, nullptr, CXString(), true)) {
    queue(0, oCommand.getAsStringValueFromAnsiBuffer(), PSINJECT_COMMENTS, kOnChange);
  } else {
    // The item keeps the point of the one queued before it. A procset that
    // cannot be read queues nothing rather than that item's text again.
    ByteBuffer oProcset;
    // The module is found by the address of a function compiled into it, so the resource is read
    // from the library holding this code and not from the host program.
    const ResourceLoader koModule(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&JobPatchModuleAnchor)));
    if (SUCCEEDED(koModule.LoadCustomResource(kJobPatchResourceId, u"PSPROC", oProcset, false)) &&
        oProcset.getDword() > 0) {
      // The order of steps 3 to 5 therefore decides where the procset lands: after an application
      // name it is the comments point, after a client job id with no application name the end of
      // the prolog. The zero test covers the case in which nothing has been queued yet.
      if (oItem.dwInsertionPoint == 0) oItem.dwInsertionPoint = PSINJECT_COMMENTS;
      oItem.iFeatUniqueId = 0;
      oItem.eMode = static_cast<PdlInsertion::PdlMode>(kOnChange);
      // The resource bytes go into the item directly, without a detour through text. The fields
      // that track emission are reset by hand because the object still carries the state of its
      // former use.
      oItem.bbData = oProcset;
      oItem.fEmitted = false;
      oItem.dwLastPage = 0;
      roList.AddOrUpdateItem(oItem);
    } else {
      X_ASSERT(false, u"The job patch procset could not be loaded in Glinter PostScript Generation!");
    }
  }

  // Step 7: the PostScript job name.
  CXString csJobName = m_sJobName;
  // A saved job takes its save name when there is one. A proof tries the override first, then the
  // plain job name. Whatever is empty leaves the name settled in step 2.
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT && !m_sSaveName.IsEmpty()) {
    csJobName = m_sSaveName;
  } else if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT) {
    CXString cs = roJob.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME_OVERRIDE));
    if (cs.IsEmpty())
      cs = roJob.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME));
    if (!cs.IsEmpty()) csJobName = cs;
  }
  // As a hexadecimal string the name cannot end its own literal, whatever characters it holds. The
  // item must precede item 11, whose procedures read ordan$jobname and replace it while trimming.
  setup(Formatted(u"userdict /ordan$jobname <%s> put\n", HexEncodeText(csJobName)));

  // Item 7: duplex.
  const LONG lSides = pDevmode != nullptr
                          ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
                          : DataModelIds::VAL_UNSPECIFIED;
  CXString csDuplex;
  // "ordan$pagedevice copy pop" merges the small dictionary into the gathered one and drops the
  // result from the stack; nothing is applied to the device yet. An unspecified value or a null
  // devmode leaves the text empty, and no item is queued.
  switch (lSides) {
    case DataModelIds::VAL_SIDES_ONE_SIDED:
      csDuplex = FormatPpdFeature(u"Duplex", u"One-sided", u"<</Duplex false /Tumble false>> ordan$pagedevice copy pop");
      break;
    case DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE:
      csDuplex = FormatPpdFeature(u"Duplex", u"Two-Sided Long Edge",
                                  u"<</Duplex true /Tumble false>> ordan$pagedevice copy pop");
      break;
    case DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE:
      csDuplex = FormatPpdFeature(u"Duplex", u"Two-Sided Short Edge",
                                  u"<</Duplex true /Tumble true>> ordan$pagedevice copy pop");
      break;
    default: break;
  }
  queue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED, csDuplex, PDLINSERT_ANYSETUP, kOnChange);

  // Item 8: the colour access PIN.
  bool fPinFound = false;
  CXString csPin = roJob.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_ACCESS), &fPinFound);
  // The attribute being present is what counts: present but empty means the PIN 0000, while an
  // absent one gives no item at all.
  if (fPinFound) {
    if (csPin.IsEmpty()) csPin = u"0000";
    bool fDigits = true;
    // One character that is not a digit drops the whole item, because the PIN is written into the
    // code as a bare number.
    for (int i = 0; i < csPin.GetLength(); ++i) fDigits = fDigits && csPin[i] >= u'0' && csPin[i] <= u'9';
    if (fDigits) {
      // The table is indexed by the length of the PIN and supplies the missing zeros: "7" becomes
      // 0007 and "42" becomes 0042. A longer value is then cut to its first four digits, so 123456
      // becomes 1234.
      static const char16_t* const kaPads[] = {u"", u"000", u"00", u"0"};
      if (csPin.GetLength() < 4) csPin = CXString(kaPads[csPin.GetLength()]) + csPin;
      csPin = csPin.Left(4);
      setup(FormatPpdFeature(u"JobType", u"color-access-pin", Formatted(ColourAccessTemplate(), csPin)));
    }
  }

  // Item 9: print quality.
  if (m_fColorCapable) {
    QueueFeatureCommand(hPrinter, true, 0, roJob, pDevmode, DataModelIds::FEAT_PRINT_QUALITY_LEVEL,
                        kaQualityColour, 3, roList, PSINJECT_BEGINSETUP);
  } else {
    // Each of the two toner-saver values has its own table. With some other value, or an
    // unspecified one, no quality item is written for a monochrome product.
    const LONG lSaver =
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TONER_SAVER));
    if (lSaver == DataModelIds::VAL_TONER_SAVER_STANDARD)
      QueueFeatureCommand(hPrinter, false, 0, roJob, pDevmode, DataModelIds::FEAT_PRINT_QUALITY_LEVEL,
                          kaQualityMonoSaver, 2, roList, PSINJECT_BEGINSETUP);
    else if (lSaver == DataModelIds::VAL_DRAFT_MODE_DISABLED)
      QueueFeatureCommand(hPrinter, false, 0, roJob, pDevmode, DataModelIds::FEAT_PRINT_QUALITY_LEVEL,
                          kaQualityMono, 2, roList, PSINJECT_BEGINSETUP);
  }

  // Item 10: the copies of a print-with job.
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PRINT_WITH) {
    const LONG lCopies = GetPrinterCopies(pPdev, pDevmode);
    // A single copy needs no item. For more, the code takes the count from the operand stack, as
    // its "roll" operators show, so the value must be pushed in front of it.
    if (lCopies > 1) {
      CXString csCopies;
      csCopies.Format(u"%d", static_cast<int>(lCopies));
      setup(FormatNonPpdFeature(u"NumCopies", csCopies,
                                u"/languagelevel where {pop languagelevel}{1} ifelse\n2 ge { 1 dict dup /NumCopies 4 -1 "
                                u"roll put setpagedevice }{ userdict /#copies 3 -1 roll put } ifelse"));
    }
  }

  // Item 11: the job type, with the passcode of held jobs.
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  // The save context lies four levels deep: disposition, save info, first entry, context. The
  // chain stops at the first missing level and leaves the flag false and the value unspecified, so
  // the context then counts as neither public nor private.
  bool fContextFound = false;
  LONG lContext = DataModelIds::VAL_UNSPECIFIED;
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION),
                                            oDisposition) &&
      oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
      oSaveInfo.GetCollectionByIndex(0, oFirst))
    lContext =
        oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT), &fContextFound);
  const bool fPrivate = fContextFound && lContext == DataModelIds::VAL_SAVE_CONTEXT_PRIVATE;
  CXString csPasscode;
  // The passcode is fetched just for the two kinds of job whose template has a slot for it; for
  // others it stays empty.
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT ||
      (m_eJobType == DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT && fPrivate))
    GetJobPasscode(pPdev, roJob, csPasscode);
  // A length of exactly six selects the six-digit layout; other lengths use the four-digit one.
  const bool fSixDigits = csPasscode.GetLength() == 6;
  switch (static_cast<LONG>(m_eJobType)) {
    case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT:
      setup(FormatPpdFeature(u"ODQJobType", u"normal-print", u"userdict /ordan$normal_job_type true put"));
      break;
    case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
      setup(FormatPpdFeature(u"ODQJobType", u"secure-print",
                             Formatted(PasswordTemplate(fSixDigits, false), HexEncodeText(csPasscode))));
      break;
    case DataModelIds::VAL_JOB_TYPE_FAX:
      setup(FormatPpdFeature(u"ODQJobType", u"FaxPrint", u"userdict /ordan$lan_fax_job true put"));
      break;
    case DataModelIds::VAL_JOB_TYPE_PERSONAL_PRINT:
      setup(FormatPpdFeature(u"ODQJobType", u"personal-print", PersonalTemplate()));
      break;
    case DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT:
      // A public context gives the saved job without a passcode and a private one the variant with
      // it. If the context is missing or has another value, no job type is written.
      if (fContextFound && lContext == DataModelIds::VAL_SAVE_CONTEXT_PUBLIC)
        setup(FormatPpdFeature(u"ODQJobType", u"saved-print", SavedTemplate()));
      else if (fPrivate)
        setup(FormatPpdFeature(u"ODQJobType", u"personal-saved-print",
                               Formatted(PasswordTemplate(fSixDigits, true), HexEncodeText(csPasscode))));
      break;
    case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT:
      setup(FormatPpdFeature(u"ODQJobType", u"proof-print", ProofTemplate()));
      break;
    case DataModelIds::VAL_JOB_TYPE_PRINT_WITH: {
      AttributeBytesIndexedList oSaved;
      if (roJob.GetCollectionFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PRINT_WITH_SAVED_JOBS), oSaved) &&
          oSaved.GetNumberOfAttributeBytes() > 0) {
        // The list of job numbers comes before the template in the same item, so ordan$jobs is
        // defined when the job type is set. With the numbers 12 and 15 it reads "userdict
        // /ordan$jobs [ 12 15] put". An empty or missing list leaves the item out.
        CXString csList(u"userdict /ordan$jobs [");
        for (DWORD dw = 0; dw < oSaved.GetNumberOfAttributeBytes(); ++dw) {
          AttributeBytesIndexedList oJob;
          if (!oSaved.GetCollectionByIndex(dw, oJob)) continue;
          CXString csId;
          // The leading blank separates the numbers, so no special case for the first one is
          // needed.
          csId.Format(u" %d", static_cast<int>(oJob.GetIntegerValue(
                                  AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_JOB_ID))));
          csList += csId;
        }
        csList += u"] put\n ";
        // A missing product counts as the older platform and gets the form with the four leading
        // characters.
        const bool fPlatform38 = pProduct != nullptr && pProduct->GetPlatformVersion() >= 3.8;
        setup(FormatPpdFeature(u"ODQJobType", u"PrintWith", csList + PrintWithTemplate(fPlatform38)));
      }
      break;
    }
    default: break;
  }

  // Item 12: margins.
  switch (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS))) {
    // Both variants test and set the same flag, ordan$edgetoedgedone, so the first one to run
    // decides and a later or repeated one does nothing. Other margin values write no item.
    case DataModelIds::VAL_MARGINS_NONE:
      setup(FormatPpdFeature(u"margins", u"none",
                             u"userdict /ordan$edgetoedgedone known not {\n      true /RRCustomProcs /ProcSet "
                             u"findresource /edgetoedge get exec\n      userdict /ordan$edgetoedgedone true put\n   }if\n"));
      break;
    case DataModelIds::VAL_MARGINS_STANDARD:
      setup(FormatPpdFeature(u"margins", u"standard",
                             u"userdict /ordan$edgetoedgedone known not {\n      false /RRCustomProcs /ProcSet "
                             u"findresource /edgetoedge get exec\n      userdict /ordan$edgetoedgedone true put\n   } if\n"));
      break;
    default: break;
  }

  // Item 13: the output bin; a product command goes out under the stacker's keyword.
  const LONG lBin =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_BIN));
  // The buffer still holds the job patch command, so it is cleared before the lookup lest that
  // text be taken for a bin command.
  oCommand.clear();
  // The product's own command for this bin has precedence over the built-in texts below. A bin
  // known to neither leaves no item.
  if (pProduct != nullptr &&
      pProduct->GetPDLCommand(FeatureId(DataModelIds::FEAT_OUTPUT_BIN).GetUniqueName(),
                              ValueId(static_cast<DataModelIds::tagValueEnum>(lBin)).GetValueName(),
                              ProductData::PDL_TYPE_PS, oCommand, nullptr, CXString(), true)) {
    setup(FormatPpdFeature(u"OutputBin", ValueId(DataModelIds::VAL_OUTPUT_BIN_STACKER).GetValueName(),
                           oCommand.getAsStringValueFromAnsiBuffer()));
  } else {
    switch (lBin) {
      case DataModelIds::VAL_OUTPUT_BIN_TOP:
        setup(FormatPpdFeature(u"OutputBin", u"TopBin", u" << /OutputType (Top Bin) >> ordan$pagedevice copy pop\n"));
        break;
      case DataModelIds::VAL_OUTPUT_BIN_STACKER:
        setup(FormatPpdFeature(u"OutputBin", u"StackerBin", u" << /OutputType (Stacker) >> ordan$pagedevice copy pop\n"));
        break;
      case DataModelIds::VAL_OUTPUT_BIN_MAIN:
        setup(FormatPpdFeature(u"OutputBin", u"OffsetBin", u" << /OutputType (Offset Bin) >> ordan$pagedevice copy pop\n"));
        break;
      case DataModelIds::VAL_OUTPUT_BIN_FINISHER_OUTPUT:
        setup(FormatPpdFeature(u"OutputBin", u"FinisherOutputBin",
                               u" << /OutputType (Finisher Bin) >> ordan$pagedevice copy pop\n"));
        break;
      case DataModelIds::VAL_OUTPUT_BIN_SIDE:
        setup(FormatPpdFeature(u"OutputBin", u"LeftSideOutputBin",
                               u" << /OutputType (Left Side Bin) >> ordan$pagedevice copy pop\n"));
        break;
      default: break;
    }
  }

  // Items 14 to 16: stapling, punching and the booklet fold; a later
  // finishing overwrites what an earlier one set in the same text.
  PpdText oStaple = Ppd(u"Stapling", u"None", CXString(u" << /Staple 0 >> ordan$pagedevice copy pop\n"));
  // Stapling and punching start with an explicit "off", so that a job without finishings still
  // clears them, whereas the fold starts unset and is written just when asked for.
  PpdText oPunch = Ppd(u"Punch", u"None", CXString(u"<< /Punch false >> ordan$pagedevice copy pop\n"));
  PpdText oFold;
  // The finishing must name the output it is delivered to. This follows the bin of item 13, and
  // bins other than the stacker and the main one lead to the finisher.
  const CXString csOutputType(lBin == DataModelIds::VAL_OUTPUT_BIN_STACKER ? u"(Stacker)"
                              : lBin == DataModelIds::VAL_OUTPUT_BIN_MAIN  ? u"(OffsetBin)"
                                                      : u"(Finisher Bin)");
  auto staple = [&](const char16_t* pszOption, int iMode) {
    CXString csCode;
    csCode.Format(u"<< /Staple 3 /OutputType %s /StapleDetails <</Type 6 /StapleMode %d>> >> ordan$pagedevice copy pop\n",
                  csOutputType, iMode);
    oStaple = Ppd(u"Stapling", pszOption, csCode);
  };
  // The hole count goes straight into PunchHoles, and the text replaces the "off" default or an
  // earlier punch.
  auto punch = [&](const char16_t* pszOption, int iHoles) {
    CXString csCode;
    csCode.Format(u"<< /Punch true /PunchDetails <</Type 1 /PunchHoles %d>> /OutputType %s >> ordan$pagedevice copy pop\n",
                  iHoles, csOutputType);
    oPunch = Ppd(u"Punching", pszOption, csCode);
  };
  // A fold writes its own Staple and StapleDetails entries, so it removes the stapling text, the
  // default included. If the list names a staple after the fold, both go out; the fold is queued
  // last and its entries win in the gathered dictionary.
  auto fold = [&](const char16_t* pszOption, int iMode) {
    CXString csCode;
    csCode.Format(u"<< /Staple 3 /OutputType (Finisher Bin) /StapleDetails <</Type 6 /StapleMode %d>> >> ordan$pagedevice "
                  u"copy pop\n",
                  iMode);
    oFold = Ppd(u"Booklet Fold", pszOption, csCode);
    oStaple = PpdText();
  };
  // A null devmode gives 0, which counts as a paper not listed in the staple rule below.
  const LONG lPaper =
      pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE) : 0;
  AttributeBytesIndexedList oFinishings;
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS),
                                            oFinishings)) {
    for (DWORD dw = 0; dw < oFinishings.GetNumberOfAttributeBytes(); ++dw) {
      bool fFound = false;
      const LONG lFinishing = oFinishings.GetOptionValueByIndex(dw, &fFound);
      // An entry without an option value is skipped, and the rest of the list is still read.
      if (!fFound) continue;
      switch (lFinishing) {
        case DataModelIds::VAL_FIN_1_STAPLE_TL: {
          const LONG lPosition = roJob.GetOptionValueFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_STAPLE_POSITION));
          bool fFront = lPosition == DataModelIds::VAL_STAPLE_POSITION_FRONT;
          // With no position given, it follows from paper and orientation: a listed paper in
          // portrait, or another paper not in portrait, is stapled at the front, the two mixed
          // cases at the rear. Paper 1 in portrait compares true with true and gives the front,
          // paper 1 in landscape gives the rear. A given position other than front means the rear.
          if (lPosition == DataModelIds::VAL_UNSPECIFIED) {
            const bool fPortrait =
                pDevmode != nullptr && LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode) ==
                                           DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
            const bool fListedPaper = lPaper == 1 || lPaper == 9 || lPaper == 13;
            fFront = fListedPaper == fPortrait;
          }
          if (fFront)
            staple(u"Front", 0);
          else
            staple(u"Rear", 1);
          break;
        }
        case DataModelIds::VAL_FIN_2_STAPLE_L: staple(u"Dual", 2); break;
        case DataModelIds::VAL_FIN_4_STAPLE: staple(u"Quad", 4); break;
        case DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE: punch(u"2-Hole", 2); break;
        case DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE: punch(u"3-Hole", 3); break;
        case DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE: punch(u"4-Hole", 4); break;
        case DataModelIds::VAL_FIN_BOOKLET_FOLD_STAPLE: fold(u"Fold, Staple", 3); break;
        case DataModelIds::VAL_FIN_BOOKLET_FOLD: fold(u"Fold, No Staple", 5); break;
        default: break;
      }
    }
  }
  // The sequence matters: the fold comes after the staple, so where both are set its entries
  // overwrite those of the staple.
  for (const PpdText* p : {&oStaple, &oPunch, &oFold})
    if (p->fSet) setup(FormatPpdFeature(p->csFeature, p->csOption, p->csCode));

  // Items 17 and 18: cover source and cover pages.
  bool fCoverFound = false;
  const LONG lCover = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_COVER_OPTIONS), &fCoverFound);
  const bool fBooklet =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  // Once the attribute is present both items are written, even for None, which states the defaults
  // explicitly. An absent attribute leaves the covers alone.
  if (fCoverFound) {
    PpdText oSource = Ppd(u"ODQCoverPageSource", u"Tray1", CXString(u"userdict /ordan$CoverPageSource 0 put"));
    PpdText oCover = Ppd(u"ODQCoverPage", u"None", CXString());
    if (lCover != DataModelIds::VAL_COVER_OPTIONS_NONE) {
      // A booklet gets the front-only form even when the job asks for both covers. In the other
      // form the printer picks the argument 2 or 3 itself by testing ordan$booklet_job.
      if (fBooklet || lCover == DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY)
        oCover = Ppd(u"ODQCoverPage", u"First",
                     CXString(u"1\nordan$CoverPageSource\n/RRCustomProcs /ProcSet findresource /setcoverpages get exec "));
      else
        oCover = Ppd(u"ODQCoverPage", u"FirstLast",
                     CXString(u"ordan$booklet_job {2}{3} ifelse\nordan$CoverPageSource\n/RRCustomProcs /ProcSet "
                              u"findresource /setcoverpages get exec "));
      AttributeBytesIndexedList oFront, oFrontMedia;
      if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_FRONT),
                                                oFront) &&
          oFront.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oFrontMedia)) {
        const LONG lTray = oFrontMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY));
        // Consecutive tray values are assumed. Tray 3 gives index 2, hence the option Tray3 and
        // the source 2. Tray 1 and values outside the range keep the default source 0.
        if (lTray >= DataModelIds::VAL_MEDIA_TRAY_2 && lTray <= DataModelIds::VAL_MEDIA_TRAY_5) {
          const int iTray = static_cast<int>(lTray - DataModelIds::VAL_MEDIA_TRAY_1);
          CXString csOption, csCode;
          csOption.Format(u"Tray%d", iTray + 1);
          csCode.Format(u"userdict /ordan$CoverPageSource %d put", iTray);
          oSource = PpdText{CXString(u"ODQCoverPageSource"), csOption, csCode, true};
        }
      }
    }
    // The source must go first, because the code of the cover item reads ordan$CoverPageSource
    // when it runs.
    setup(FormatPpdFeature(oSource.csFeature, oSource.csOption, oSource.csCode));
    setup(FormatPpdFeature(oCover.csFeature, oCover.csOption, oCover.csCode));
  }

  // Items 19 and 20: separator source and separator sheets.
  {
    // In contrast to the covers, both separator items are written for each job; without a
    // separator collection they carry Tray1 and None.
    PpdText oSource = Ppd(u"ODQSlipSheetSource", u"Tray1",
                          CXString(u"0 /RRCustomProcs /ProcSet findresource /setslipsheetsource get exec "));
    PpdText oSeparator = Ppd(u"Slipsheet", u"None", CXString(u"ordan$pagedevice /SlipSheet 0 put"));
    AttributeBytesIndexedList oSeparators, oSeparatorMedia;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL),
                                              oSeparators)) {
      static const char16_t* const kaOptions[] = {u"EndOfJob", u"EndOfSet", u"EndOfPage"};
      const LONG lKind =
          oSeparators.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_GLINTER_SEPARATOR));
      // The three kinds must be consecutive, as the distance from the first one serves twice: it
      // indexes the option names, and with 2 added it is the SlipSheet value. End of set has
      // distance 1, so it gives EndOfSet and 3.
      if (lKind >= DataModelIds::VAL_GLINTER_SEPARATOR_END_OF_JOB &&
          lKind <= DataModelIds::VAL_GLINTER_SEPARATOR_END_OF_PAGE) {
        CXString csCode;
        csCode.Format(u"ordan$pagedevice /SlipSheet %d put",
                      static_cast<int>(lKind - DataModelIds::VAL_GLINTER_SEPARATOR_END_OF_JOB + 2));
        oSeparator = Ppd(u"Slipsheet", kaOptions[lKind - DataModelIds::VAL_GLINTER_SEPARATOR_END_OF_JOB], csCode);
      }
      if (oSeparators.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oSeparatorMedia)) {
        const LONG lTray =
            oSeparatorMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY));
        // Tray 1 needs no text of its own, since the default already names source 0. Tray 4 gives
        // index 3 and the option Tray4.
        if (lTray > DataModelIds::VAL_MEDIA_TRAY_1 && lTray <= DataModelIds::VAL_MEDIA_TRAY_6) {
          const int iTray = static_cast<int>(lTray - DataModelIds::VAL_MEDIA_TRAY_1);
          CXString csOption, csCode;
          csOption.Format(u"Tray%d", iTray + 1);
          csCode.Format(u"%d /RRCustomProcs /ProcSet findresource /setslipsheetsource get exec ", iTray);
          oSource = PpdText{CXString(u"ODQSlipSheetSource"), csOption, csCode, true};
        }
      }
    }
    setup(FormatPpdFeature(oSource.csFeature, oSource.csOption, oSource.csCode));
    setup(FormatPpdFeature(oSeparator.csFeature, oSeparator.csOption, oSeparator.csCode));
  }

  // Item 21: the media mismatch policy.
  const LONG lSizePolicy = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_MISMATCH_SIZE_POLICY));
  const LONG lPropertyPolicy = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY));
  // Clipping is enough by itself, but fitting to the page also needs the property policy to ignore
  // mismatches. Other combinations write no item and leave the stored procedure as it was.
  if (lSizePolicy == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_CLIP_TO_MAX_PAGE)
    setup(FormatPpdFeature(u"size mismatch policy", u"no scale", MismatchCode(false)));
  else if (lSizePolicy == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_FIT_TO_PAGE &&
           lPropertyPolicy == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_IGNORE)
    setup(FormatPpdFeature(u"size mismatch policy", u"scale", MismatchCode(true)));

  // Item 22: grayscale output, also for a colour job the printer refuses.
  {
    // The permission check is reached just for a colour job; for a grayscale one the first test
    // already decides. The text switches both the virtual colour device and the process colour
    // model to gray.
    if (m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE ||
        (m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_COLOR &&
         !RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName)))
      setup(FormatPpdFeature(u"Color-Effects", u"Grayscale",
                             u"ordan$VirtualColorDevice begin /Type 1 def /ColorTransform /Gray def end << "
                             u"/ProcessColorModel /DeviceGray>> ordan$pagedevice copy pop "));
  }

  // Item 23: job offset, by the first value of its list.
  AttributeBytesIndexedList oOffset;
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_OFFSET),
                                            oOffset)) {
    // The text sets ordan$jog and not the page device; the collation text of the next item copies
    // it to Jog where the printer knows that key. The two items must therefore stay in this order.
    // For no offset, the variable takes the Jog value of the current page device.
    const LONG lOffset = oOffset.GetOptionValueByIndex(0);
    if (lOffset == DataModelIds::VAL_JOB_OFFSET_NONE)
      setup(FormatPpdFeature(u"job-offset", u"Disabled", u"userdict /ordan$jog currentpagedevice /Jog get put"));
    else if (lOffset == DataModelIds::VAL_JOB_OFFSET_SET)
      setup(FormatPpdFeature(u"job-offset", u"Enabled", u"userdict /ordan$jog 3 put"));
  }

  // Item 24: collation; print-with jobs, proofs and booklets are collated.
  static const char16_t kszCollated[] =
      u"ordan$pagedevice /Collate true put\ncurrentpagedevice /Jog known {ordan$pagedevice /Jog ordan$jog put} if";
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PRINT_WITH) {
    setup(FormatPpdFeature(u"Collation", u"On", kszCollated));
  } else {
    LONG lCollation = GetJobCollation(pPdev, pDevmode);
    // Booklets and proofs override the job's own choice. For other jobs a value that is neither
    // collated nor uncollated leaves the item out.
    if (fBooklet || m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT) lCollation = DataModelIds::VAL_MS_COLLATION_COLLATED;
    if (lCollation == DataModelIds::VAL_MS_COLLATION_COLLATED)
      setup(FormatPpdFeature(u"Collation", u"On", kszCollated));
    else if (lCollation == DataModelIds::VAL_MS_COLLATION_UNCOLLATED)
      setup(FormatPpdFeature(u"Collation", u"Off", u"ordan$pagedevice /Collate false put"));
  }

  // Item 25: image smoothing.
  {
    const LONG lSmoothing = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_SMOOTHING));
    // Besides calling setforceinterpolate, the text applies ordan$pagedevice again if the page
    // size has already been done. The indents affect the look of the output alone.
    if (lSmoothing == DataModelIds::VAL_IMAGE_SMOOTHING_DISABLED || lSmoothing == DataModelIds::VAL_IMAGE_SMOOTHING_ENABLED) {
      const bool fOn = lSmoothing == DataModelIds::VAL_IMAGE_SMOOTHING_ENABLED;
      const CXString csIndent = CXString(fOn ? u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   "
                                             : u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t   ");
      setup(FormatPpdFeature(
          u"kvnd-image-smoothing", fOn ? u"Enabled" : u"Disabled",
          Formatted(u"%s /RRCustomProcs /ProcSet findresource /setforceinterpolate get exec\n%sordan$pageSizeDone "
                    u"{ordan$pagedevice ordan$setpagedevice} if\n%suserdict /ordan$smoothingDone true put\n",
                    CXString(fOn ? u"true" : u"false"), csIndent, csIndent)));
    }
  }

  // Item 26: colour-mode switching.
  switch (roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW))) {
    // Each of the two values states its flag explicitly; with another value the printer's own
    // setting remains.
    case DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_ECO_FRIENDLY:
      setup(FormatPpdFeature(u"odqPrintOptimization (Color Mode Switching)", u"Enabled",
                             u"true /RRCustomProcs /ProcSet findresource /enablecolormodeswitching get exec "));
      break;
    case DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_SPEED:
      setup(FormatPpdFeature(u"odqPrintOptimization (Color Mode Switching)", u"Disabled",
                             u"false /RRCustomProcs /ProcSet findresource /enablecolormodeswitching get exec "));
      break;
    default: break;
  }

  // Item 27: colour correction of the virtual colour device.
  if (m_fColorCapable) {
    // Grayscale comes first because it needs more than a transform name: device type 1 and the
    // gray process model. Other values use type 3 with the name from ColourTransformName, and a
    // value without a name writes nothing.
    if (m_eColorAdjustmentSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE) {
      setup(FormatPpdFeature(u"Color Correction", CXString(),
                             u"ordan$VirtualColorDevice begin /Type 1 def /ColorTransform /Gray def end "
                             u"<</ProcessColorModel /DeviceGray>> ordan$pagedevice copy pop "));
    } else if (const char16_t* pszName = ColourTransformName(m_eColorAdjustmentSet)) {
      setup(FormatPpdFeature(u"Color Correction", CXString(),
                             Formatted(u"ordan$VirtualColorDevice begin /Type 3 def /ColorTransform /%s def end",
                                       CXString(pszName))));
    }
    // Item 28: advanced set-up.
    const bool fAdvanced = roJob.GetOptionValueFromAttributeBytes(
                               AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION)) ==
                           DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION;
    // This item is written for each colour product, with false spelled out when the custom
    // correction is not selected.
    setup(FormatPpdFeature(u"Use Advanced Setup", CXString(),
                           Formatted(u"userdict /ordan$useAdvancedSetup %s put", CXString(fAdvanced ? u"true" : u"false"))));
    // Item 29: the print-settings page.
    if (!fFax && roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                     DataModelIds::FEAT_PRINT_SETTINGS)) == DataModelIds::VAL_PRINT_SETTINGS_ALL_COLOR_ADJUSTMENTS)
      setup(FormatPpdFeature(u"Print Settings on Page", CXString(), u"/SideBar1 /DocBox findresource exec "));
  }

  // Item 30: printer halftones.
  bool fHalftone = false;
  const LONG lHalftone = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_HALFTONE_TEXT), &fHalftone);
  // The attribute being present decides whether the item exists, and its value just the mode:
  // ignoring the document's halftones gives 1, whatever else is found gives 0.
  if (fHalftone)
    setup(FormatPpdFeature(
        u"Use Printer Halftones", CXString(),
        Formatted(u"<</HalftoneMode %d>> setuserparams", lHalftone == DataModelIds::VAL_HALFTONE_GRAPHICS_IGNORE_PDL ? 1 : 0)));

  // Item 31: black trapping.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TRAPPING)) ==
      DataModelIds::VAL_TRAPPING_BLACK_ONLY)
    setup(FormatPpdFeature(u"Black-Trapping", u"ON", u" true /RRCustomProcs /ProcSet findresource /setblacktrapping get exec\n"));

  // Item 32: the gray line.
  {
    const LONG lGray = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING));
    const char16_t* pszGray = lGray == DataModelIds::VAL_RGB_MONOCHROME_GRAYLINE_MAPPING_AUTOMATIC    ? u"Automatic"
                              : lGray == DataModelIds::VAL_NEUTRAL_GRAY_PURE_BLK ? u"PureBlack"
                              : lGray == DataModelIds::VAL_NEUTRAL_GRAY_COMPOSITE ? u"Composite"
                                                                 : nullptr;
    // The name is stored twice, as ordan$grayline and in a new ordan$VCDOptions dictionary, which
    // replaces an existing one as a whole. An unknown value leaves both untouched.
    if (pszGray != nullptr)
      setup(FormatPpdFeature(u"sRGBNeutralGray", pszGray,
                             Formatted(u"  userdict /ordan$grayline /%s put\n userdict /ordan$VCDOptions <<\n /Grayline /%s\n >> put\n",
                                       CXString(pszGray), CXString(pszGray))));
  }

  // Item 33: spot colours.
  bool fSpot = false;
  const LONG lSpot = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_SPOT_COLOR_MAPPING), &fSpot);
  // The item needs both the attribute and a colour product. Just the choice of the printer's local
  // values gives false; other values give true.
  if (fSpot && m_fColorCapable)
    setup(FormatPpdFeature(
        u"Allow Printer to Manage Spot Colors", CXString(),
        Formatted(u" userdict /ordan$useHostSpotColorValues %s put",
                  CXString(lSpot == DataModelIds::VAL_SPOT_COLOR_MAPPING_USE_LOCAL_PRINTER_VALUES ? u"false" : u"true"))));

  // Item 34: job-level colour adjustments, one item each.
  {
    // The names serve two purposes: they label the feature and, after "ordan$", name the
    // PostScript array the value is put into. The table is used again for the per-object sets of
    // item 35, so a new row affects both.
    static const struct {
      LONG lFeature;
      const char16_t* pszName;
    } kaAdjustments[] = {{DataModelIds::FEAT_ADJUST_LIGHTNESS, u"Lightness"},
                         {DataModelIds::FEAT_ADJUST_CONTRAST, u"Contrast"},
                         {DataModelIds::FEAT_ADJUST_SATURATION, u"Saturation"},
                         {DataModelIds::FEAT_ADJUST_CYAN_RED, u"CyanRed"},
                         {DataModelIds::FEAT_ADJUST_MAGENTA_GREEN, u"MagentaGreen"},
                         {DataModelIds::FEAT_ADJUST_YELLOW_BLUE, u"YellowBlue"}};
    for (const auto& kr : kaAdjustments) {
      bool fFound = false;
      const LONG lValue = roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(kr.lFeature), &fFound);
      if (!fFound) continue;
      // Slot 0 of each array belongs to the whole job. A lightness of 5 becomes "ordan$Lightness 0
      // 5 put". A found value of 0 is written too, since the found flag decides.
      setup(FormatPpdFeature(Formatted(u"%s - %s", CXString(u"Job-Level"), CXString(kr.pszName)), CXString(),
                             Formatted(u"ordan$%s %d %d put", CXString(kr.pszName), 0, static_cast<int>(lValue))));
    }

    // Item 35: per-object colour adjustments, each into the slot of its
    // object kind and source space.
    static const char16_t* const kaszSlotNames[] = {u"Job-Level",
                                                    u"RGB: Text and Graphics",
                                                    u"RGB: Images",
                                                    u"CMYK: Text and Graphics",
                                                    u"CMYK: Images",
                                                    u"Spot: Text and Graphics",
                                                    u"Spot: Images"};
    AttributeBytesIndexedList oSets;
    if (roJob.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), oSets)) {
      const DWORD dwCount = oSets.GetNumberOfAttributeBytes();
      for (DWORD dwIndex = 0; dwIndex < dwCount; ++dwIndex) {
        AttributeBytesIndexedList oMembers;
        if (!oSets.GetCollectionByIndex(dwIndex, oMembers)) continue;
        const bool fImages =
            FirstListOption(oMembers, DataModelIds::FEAT_CUSTOM_OBJECT_TYPE) == DataModelIds::VAL_CUSTOM_OBJECT_TYPE_IMAGES;
        // Spot colours are assumed first: slot 6 for images, 5 for the rest. Just an explicit "no"
        // to spot emulation moves the set to the slots of its source space, so CMYK images give 4
        // and RGB text gives 1. A source that is neither RGB nor CMYK leads to slot 0, the one
        // item 34 writes. The numbers index kaszSlotNames and must match it.
        int iSlot = fImages ? 6 : 5;
        if (oMembers.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION)) ==
            DataModelIds::VAL_CUSTOM_SPOT_EMULATION_NO) {
          const LONG lSource = FirstListOption(oMembers, DataModelIds::FEAT_CUSTOM_SOURCE_SPACE);
          iSlot = lSource == DataModelIds::VAL_CUSTOM_SOURCE_SPACE_RGB    ? (fImages ? 2 : 1)
                  : lSource == DataModelIds::VAL_CUSTOM_SOURCE_SPACE_CMYK ? (fImages ? 4 : 3)
                                                      : 0;
        }
        for (const auto& kr : kaAdjustments) {
          bool fFound = false;
          const LONG lValue = oMembers.GetIntegerValue(AttributeBytesFeatureId(kr.lFeature), &fFound);
          // A set may hold some of the adjustments; those it lacks leave their slots unchanged.
          // When two sets lead to the same slot, the later one prevails.
          if (!fFound) continue;
          setup(FormatPpdFeature(Formatted(u"%s - %s", CXString(kaszSlotNames[iSlot]), CXString(kr.pszName)),
                                 CXString(),
                                 Formatted(u"ordan$%s %d %d put", CXString(kr.pszName), iSlot, static_cast<int>(lValue))));
        }
      }
    }
  }

  // Item 36: per-object colour corrections; each setting writes its own slot.
  {
    // The row order is part of the output: the first row is slot 1 and the last slot 6, the same
    // numbering as the slot names of item 35. Rows must not be moved or inserted in between.
    static const struct {
      LONG lFeature;
      const char16_t* pszFeature;
    } kaCorrections[] = {{DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT, u"RGB Text and Graphics Color Correction"},
                         {DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, u"RGB Images Color Correction"},
                         {DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, u"CMYK Text and Graphics Color Correction"},
                         {DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES, u"CMYK Images Color Correction"},
                         {DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_TEXT, u"Spot Text and Graphics Color Correction"},
                         {DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_IMAGES, u"Spot Images Color Correction"}};
    int iPosition = 0;
    for (const auto& kr : kaCorrections) {
      // Counting comes before the test for a missing setting, so absent ones do not shift the
      // rest. If just the CMYK image setting is present, it still goes to slot 4.
      ++iPosition;
      bool fFound = false;
      const LONG lValue = roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kr.lFeature), &fFound);
      if (!fFound) continue;
      // A value without a transform name is reported and skipped even on a monochrome product; the
      // test for colour comes afterwards and controls just the output.
      const char16_t* pszName = ColourTransformName(lValue);
      if (pszName == nullptr) {
        X_ASSERT(false, u"MISSING SUPPORT FOR COLOR MODE: %d", static_cast<int>(lValue));
        continue;
      }
      if (m_fColorCapable)
        setup(FormatPpdFeature(kr.pszFeature, CXString(),
                               Formatted(u"ordan$Intent %d (%s) put", iPosition, CXString(pszName))));
    }
  }

  // Item 37: the media tray.
  if (m_eInputTray >= DataModelIds::VAL_MEDIA_TRAY_1 && m_eInputTray <= DataModelIds::VAL_MEDIA_TRAY_6) {
    // The position is counted from zero and the option from one: tray 4 gives "Tray 4" and
    // MediaPosition 3. Tray switching is turned off with it, so that the chosen tray is kept. The
    // range assumes consecutive tray values.
    const int iTray = static_cast<int>(m_eInputTray - DataModelIds::VAL_MEDIA_TRAY_1);
    CXString csOption, csCode;
    csOption.Format(u"Tray %d", iTray + 1);
    csCode.Format(u" ordan$pagedevice /MediaPosition %d put ordan$pagedevice /TraySwitch false put", iTray);
    queue(DataModelIds::FEAT_INPUT_TRAY, FormatPpdFeature(u"Media Tray", csOption, csCode),
          PDLINSERT_ANYSETUP, kOnChange);
  } else if (m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC) {
    // Automatic selection is the reverse: no fixed position, and tray switching on. The procedure
    // from item 21 reads the same TraySwitch entry.
    queue(DataModelIds::FEAT_INPUT_TRAY,
          FormatPpdFeature(u"Media Tray", u"AutoSelect",
                           u" ordan$pagedevice /MediaPosition null put ordan$pagedevice /TraySwitch true put"),
          PDLINSERT_ANYSETUP, kOnChange);
  } else {
    X_ASSERT(false, u"Unhandled Media Tray in Glinter PostScript Generation!: %d", static_cast<int>(m_eInputTray));
  }

  // Item 38: manual feed.
  AttributeBytesIndexedList oJobMedia;
  const bool fJobMedia =
      roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oJobMedia);
  const LONG lFeed = fJobMedia
                         ? oJobMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_TRAY_FEED))
                         : DataModelIds::VAL_UNSPECIFIED;
  // The printer runs this text just where ordan$normal_job_type is true, the flag item 11 sets for
  // a normal print. It comes after the tray item because it replaces that item's MediaPosition and
  // TraySwitch entries. An unspecified or stack feed is accepted silently, and other values assert
  // without writing an item.
  if (lFeed == DataModelIds::VAL_TRAY_FEED_MANUAL) {
    queue(DataModelIds::FEAT_TRAY_FEED,
          FormatPpdFeature(u"Manual Feed", u"On",
                           u" ordan$normal_job_type { ordan$pagedevice /MediaPosition 0 put ordan$pagedevice "
                           u"/TraySwitch false put ordan$pagedevice /ManualFeed true put } if"),
          PDLINSERT_ANYSETUP, kOnChange);
  } else if (lFeed != DataModelIds::VAL_UNSPECIFIED && lFeed != DataModelIds::VAL_TRAY_FEED_STACK) {
    X_ASSERT(false, u"Unhandled Manual Feed Choice in Glinter PostScript Generation!: %d", static_cast<int>(lFeed));
  }

  // Item 39: the media type; a name of the user's own stays one string.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY)) == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_IGNORE) {
    // Ignoring property mismatches has precedence over the media type: the class is cleared and
    // the chosen type is not looked at.
    setup(FormatPpdFeature(u"Media Type", u"Policy: Ignore Type", u"ordan$pagedevice /MediaClass null put"));
  } else if (m_eMediaType == DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    AttributeBytesIndexedList oEffective, oMedia;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
      CXString csType;
      // The call fills csType when the type has a name of its own; if that stays empty, the name
      // of the value is used.
      const LONG lValue = oMedia.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), csType);
      if (csType.IsEmpty()) csType = ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName();
      // The same name is prepared in two ways, because it lands in two places: in the structuring
      // comment of the feature and inside a PostScript string.
      setup(FormatPpdFeature(u"Media Type", JobStrings::ForDscComment(csType),
                             Formatted(u"ordan$pagedevice /MediaClass (%s) put", JobStrings::ForPostScriptString(csType))));
    } else {
      // Without an effective media collection there is no name to send, so the class is cleared
      // and the printer does not match by type.
      setup(FormatPpdFeature(u"Media Type", CXString(), u"ordan$pagedevice /MediaClass null put"));
    }
  } else if (m_eMediaType != DataModelIds::VAL_UNSPECIFIED) {
    // The pointer stays null when no row fits; the value is then reported in an assertion and no
    // media item is written.
    const MediaTypeRow* pRow = nullptr;
    for (const MediaTypeRow& kr : kaMediaTypes)
      if (kr.lValue == m_eMediaType) pRow = &kr;
    if (pRow != nullptr)
      setup(FormatPpdFeature(u"Media Type", pRow->pszOption,
                             Formatted(u"ordan$pagedevice /MediaClass (%s) put", CXString(pRow->pszClass))));
    else
      X_ASSERT(false, u"Unhandled Media Type in Glinter PostScript Generation!: %d", static_cast<int>(m_eMediaType));
  }

  // Item 40: the page size, in whole points.
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  // The record is in tenths of a millimetre, so a length of 2794 is 279.4 mm, or 792 points.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  const CXString csW = koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  const CXString csH = koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
  CXString csPage;
  // Both forms write their wrapper by hand, and each pair of percent signs is doubled because the
  // text is a format. The PageSize entry is merged into ordan$pagedevice, and the copy that
  // remains on the stack goes to ordan$setpagedevice, which hands over the entries gathered so
  // far. The unlisted form also raises the custom flag and does not use the name or the note.
  if (fUnlisted)
    csPage.Format(u"\nfeaturebegin{\n%%%%BeginFeature: *PageSize Unknown\ntrue /RRCustomProcs /ProcSet findresource "
                  u"/setcustomflag get exec\n\t<</PageSize [%s %s]>> ordan$pagedevice copy ordan$setpagedevice\n"
                  u"%%%%EndFeature\n}featurecleanup\n",
                  csW, csH);
  else
    csPage.Format(u"\nfeaturebegin{\n%%%%BeginFeature: *PageSize %s\n%s\n\t<</PageSize [%s %s]>> ordan$pagedevice "
                  u"copy ordan$setpagedevice\n%%%%EndFeature\n}featurecleanup\n",
                  JobStrings::ForDscComment(csName), csNote, csW, csH);
  // The mode differs from kOnChange on purpose of the text itself: it applies what other items
  // have gathered, so their changes depend on it as well as a change of paper.
  queue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csPage, PDLINSERT_ANYSETUP,
        PdlInsertion::PDLMODE_ONCE_AND_ON_ANY_CHANGE);

  // Item 41: the turn, by the family's rotation rule.
  const bool fRotationRule = IsRotate180Needed(hPrinter, pPdev, roJob, pDevmode, false);
  bool fRotate = fRotationRule;
  // For a booklet the turn is dropped whatever the orientation or mirroring. The rule's answer is
  // kept in item 20, as 0 or 1, so that an earlier value is overwritten.
  if (roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET))) {
    if (pPdev != nullptr) pPdev->SetLongItem(20, fRotationRule ? 1 : 0);
    if (fRotationRule) X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
    fRotate = false;
  }
  // The shared item is lent to this call, so nothing after it may rely on the item's contents.
  Add180DegreeRotation(roJob, oItem, roList, koWidth, koLength, fRotate);

  // Items 42 and 43.
  if (fFax) AddStreamEndMark(roList, false);
  // The header comments are queued last here, while the Quillon generator queues them first.
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  // The asserted cases above leave out their own item and do not change this result.
  return true;
}
