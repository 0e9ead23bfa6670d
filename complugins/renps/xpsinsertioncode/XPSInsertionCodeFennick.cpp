// The PostScript set-up of the Fennick family: PPD-style feature blocks
// over the printer's page-device keys and the procedures of its /Custom
// procset, each call guarded so that a printer without it ignores it. A
// product command for a setting wins over the built-in text. Page size,
// trays, sides and media are keyed by their feature so that a rebuild on a
// later page replaces them.
#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PdlInsertion.h"
#include "Printer.h"
#include "Spooler.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "StaplePunchPositionNames.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPSInsertionCodeModels.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionfennick {

// Builds a job's PostScript set-up as a run of small fragments and queues them on the insertion
// list in a fixed order of steps. Tables and small helpers translate trays, colours, bins and
// finishings into option names and page-device numbers; one long generator uses them. Two lambdas
// carry most of the traffic: one asks the product data for a command, the other fills and queues
// an item. Later steps depend on earlier ones: the cover choice steers the trays, a tray change
// causes media items to be sent again, and the finishings steer the output bin.
constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

using xpsinsertiontext::Formatted;
using xpsinsertiontext::Ppd;
CXString Points(LONG lTenthsOfMm) {
  return Dimension(static_cast<double>(lTenthsOfMm), Dimension::UNITS_TENTHS_OF_MMS)
      .GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true);
}
// The name serves as the lookup key for product commands as well as an option name in the output,
// so a raw job value is cast and named in one place.
CXString ValueName(LONG lValue) { return ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName(); }
// Gives the feature half of the key under which productCommand looks for a command.
CXString FeatureName(LONG lFeature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(lFeature)).GetUniqueName(); }

// The fields are text because they are pasted into PostScript as they stand: a position of "null"
// is the PostScript null object, not a missing entry.
struct SlotRow {
  LONG lTray;
  const char16_t* pszOption;
  const char16_t* pszManualFeed;
  const char16_t* pszPosition;
};
// The first row is also the fallback for a tray that is not listed, so it has to stay first. Tray
// 5 is a manual feed and takes no position, which is why tray 6 has position 4 and tray 7 has 5.
// BookletPosition follows the same numbering and must change with it.
const SlotRow kaSlots[] = {
    {DataModelIds::VAL_MEDIA_AUTOMATIC, u"AutoSelect", u"false", u"null"},
    {DataModelIds::VAL_MEDIA_TRAY_1, u"Tray_1", u"false", u"0"},
    {DataModelIds::VAL_MEDIA_TRAY_2, u"Tray_2", u"false", u"1"},
    {DataModelIds::VAL_MEDIA_TRAY_3, u"Tray_3", u"false", u"2"},
    {DataModelIds::VAL_MEDIA_TRAY_4, u"Tray_4", u"false", u"3"},
    {DataModelIds::VAL_MEDIA_TRAY_5, u"Tray_5", u"true", u"null"},
    {DataModelIds::VAL_MEDIA_TRAY_6, u"Tray_6", u"false", u"4"},
    {DataModelIds::VAL_MEDIA_TRAY_7, u"Tray_7", u"false", u"5"},
    {DataModelIds::VAL_MEDIA_BYPASS_TRAY, u"Bypass", u"true", u"null"},
};

// Expects width and height already in points. The dictionary is made for the four keys put into
// it, and then goes to a userdict procedure if the printer defines one under that name, or to
// setpagedevice if not. Both receive the same dictionary.
CXString SlotFragment(LONG lTray, const CXString& krcsW, const CXString& krcsH) {
  const SlotRow* pRow = &kaSlots[0];
  // An unlisted tray, an unspecified one included, leaves pRow on the first row, so it is
  // requested as AutoSelect.
  for (const SlotRow& kr : kaSlots)
    if (kr.lTray == lTray) pRow = &kr;
  return Ppd(u"XInputSlot", pRow->pszOption,
             Formatted(u"4 dict dup /ManualFeed %s put dup /MediaPosition %s put dup /DeferredMediaSelection true put "
                       u"dup /PageSize [%s %s] put userdict /OdqRvkFtprlspgd known {OdqRvkFtprlspgd}{setpagedevice} "
                       u"ifelse",
                       CXString(pRow->pszManualFeed), CXString(pRow->pszPosition), krcsW, krcsH));
}

// The cover-sheet number of a tray; 0 when it has none.
int CoverSheetNumber(LONG lTray) {
  // The bypass tray shares number 5 with tray 5, just as both are manual feeds in the slot table.
  // The test comes first because the range below covers only the numbered trays.
  if (lTray == DataModelIds::VAL_MEDIA_BYPASS_TRAY) return 5;
  // Counts from one, unlike a media position: tray 3 gives 3. That leaves 0 free to mean no
  // number, and it relies on consecutive values for trays 1 to 8.
  if (lTray >= DataModelIds::VAL_MEDIA_TRAY_1 && lTray <= DataModelIds::VAL_MEDIA_TRAY_8)
    return static_cast<int>(lTray - DataModelIds::VAL_MEDIA_TRAY_1 + 1);
  return 0;
}

// The media position of a booklet override; -1 manual feed, -2 none.
int BookletPosition(LONG lTray) {
  // Tray 5 is missing from the positions, so tray 6 gives 4 and tray 7 gives 5. An automatic tray
  // falls to -2; the caller tests for it separately when it needs a null position for the booklet
  // body.
  switch (lTray) {
    case DataModelIds::VAL_MEDIA_TRAY_1: return 0;
    case DataModelIds::VAL_MEDIA_TRAY_2: return 1;
    case DataModelIds::VAL_MEDIA_TRAY_3: return 2;
    case DataModelIds::VAL_MEDIA_TRAY_4: return 3;
    case DataModelIds::VAL_MEDIA_TRAY_6: return 4;
    case DataModelIds::VAL_MEDIA_TRAY_7: return 5;
    case DataModelIds::VAL_MEDIA_BYPASS_TRAY:
    case DataModelIds::VAL_MEDIA_TRAY_5: return -1;
    default: return -2;
  }
}

struct ColourRow {
  LONG lValue;
  const char16_t* pszOption;
  const char16_t* pszName;  // null: the null colour
};
// The first row doubles as the default when no colour applies, so it must stay first. Its null
// name selects the PostScript null instead of a string in parentheses.
const ColourRow kaColours[] = {
    {DataModelIds::VAL_UNSPECIFIED, u"Unspecified", nullptr},
    {DataModelIds::VAL_MEDIA_COLOR_NO_COLOR, u"Clear", u"transparent"},
    {DataModelIds::VAL_MEDIA_COLOR_WHITE, u"White", u"white"},
    {DataModelIds::VAL_MEDIA_COLOR_PINK, u"Pink", u"pink"},
    {DataModelIds::VAL_MEDIA_COLOR_YELLOW, u"Yellow", u"yellow"},
    {DataModelIds::VAL_MEDIA_COLOR_BLUE, u"Blue", u"blue"},
    {DataModelIds::VAL_MEDIA_COLOR_GREEN, u"Green", u"green"},
    {DataModelIds::VAL_MEDIA_COLOR_BUFF, u"Buff", u"buff"},
    {DataModelIds::VAL_MEDIA_COLOR_GOLDENROD, u"Goldenrod", u"goldenrod"},
    {DataModelIds::VAL_MEDIA_COLOR_RED, u"Red", u"red"},
    {DataModelIds::VAL_MEDIA_COLOR_GRAY, u"Gray", u"gray"},
    {DataModelIds::VAL_MEDIA_COLOR_IVORY, u"Ivory", u"ivory"},
    {DataModelIds::VAL_MEDIA_COLOR_ORANGE, u"Orange", u"orange"},
    {DataModelIds::VAL_MEDIA_COLOR_OTHER, u"Other", u"other"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM1, u"Custom1", u"custom1"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM2, u"Custom2", u"custom2"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM3, u"Custom3", u"custom3"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM4, u"Custom4", u"custom4"},
    {DataModelIds::VAL_MEDIA_COLOR_CUSTOM5, u"Custom5", u"custom5"},
};

// The index is a key into the printer's own OutputAttributes dictionary, which is asked at print
// time whether that output exists.
struct OutputRow {
  LONG lValue;
  const char16_t* pszOption;
  int iIndex;
};
// Rows may share an index: top, center and center-bottom all ask for output 0 and differ only in
// the option name. Searches must go by lValue, never by index.
const OutputRow kaOutputs[] = {
    {DataModelIds::VAL_OUTPUT_BIN_TOP, u"TopTray", 0},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER, u"CenterTray", 0},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER_BOTTOM, u"CenterBottomTray", 0},
    {DataModelIds::VAL_OUTPUT_BIN_MAIN, u"MainTray", 1},
    {DataModelIds::VAL_OUTPUT_BIN_CENTER_TOP, u"CenterTopTray", 1},
    {DataModelIds::VAL_OUTPUT_BIN_SIDE, u"SideTray", 2},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_1, u"MailboxBin1", 10},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_2, u"MailboxBin2", 11},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_3, u"MailboxBin3", 12},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_4, u"MailboxBin4", 13},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_5, u"MailboxBin5", 14},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_6, u"MailboxBin6", 15},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_7, u"MailboxBin7", 16},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_8, u"MailboxBin8", 17},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_9, u"MailboxBin9", 18},
    {DataModelIds::VAL_OUTPUT_BIN_MAILBOX_10, u"MailboxBin10", 19},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER, u"StackerTray", 30},
    {DataModelIds::VAL_OUTPUT_BIN_FINISHER_OUTPUT, u"FinisherTray", 30},
    {DataModelIds::VAL_OUTPUT_BIN_RIGHT_TOP, u"RightTopTray", 31},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER_2, u"FolderTray", 40},
    {DataModelIds::VAL_OUTPUT_BIN_BOOKLET_MAKER_BIN, u"BookletMakerBin", 50},
    {DataModelIds::VAL_OUTPUT_BIN_TRAY_HCS, u"HCS-TopTray", 60},
    {DataModelIds::VAL_OUTPUT_BIN_STACKER_HCS, u"HCS-StackerTray", 70},
};

// The finishing keyword ("20", "110") of a finishings value; 0 for others.
LONG FinishingKeyword(LONG lValue) {
  // The keyword, not the enum value, selects the branches of step 15. A new pair takes effect only
  // if its keyword is also handled there.
  static const LONG kaPairs[][2] = {{DataModelIds::VAL_FIN_1_STAPLE_TL, 20},     {DataModelIds::VAL_FIN_2_STAPLE_L, 28},
                                    {DataModelIds::VAL_FIN_COIL_PUNCH_PLLT, 254},   {DataModelIds::VAL_FIN_MULTIPLE_STAPLE, 44},
                                    {DataModelIds::VAL_FIN_4_STAPLE, 2000},      {DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE, 90},
                                    {DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE, 91},          {DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE, 92},
                                    {DataModelIds::VAL_FIN_BOOKLET_FOLD_STAPLE, 110},        {DataModelIds::VAL_FIN_BOOKLET_FOLD, 111},
                                    {DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_LB, 1011},      {DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_RB, 1008},
                                    {DataModelIds::VAL_FIN_CFOLD, 1000}, {DataModelIds::VAL_FIN_ZFOLD, 1001},
                                    {DataModelIds::VAL_FIN_CFOLD_PO, 1005}, {DataModelIds::VAL_FIN_ZFOLD_PO, 1012}};
  for (const auto& kr : kaPairs)
    if (kr[0] == lValue) return kr[1];
  // Zero matches no branch for stapling, punching or folding, so an unknown finishing leaves those
  // texts as they are. It still reaches the booklet-fold part, which treats it as no fold.
  return 0;
}

// Expects a page-device dictionary on the stack and ends by passing it to setpagedevice. If the
// printer's current PageSize policy lies between 3 and 6, DeferredMediaSelection false is added
// first; with a policy of 1 or none at all the dictionary goes through unchanged. The dictionary
// must have room for that extra key.
constexpr const char16_t* kPageSizeTail =
    u"currentpagedevice /Policies 2 copy known {get /PageSize 2 copy known {get dup 3 ge exch 6 le and {dup "
    u"/DeferredMediaSelection false put} if} {pop pop} ifelse}{pop pop} ifelse setpagedevice";

}  // namespace xpsinsertionfennick

// Besides filling the list, this changes two members: m_eMediaType is cleared when the job has
// effective media and a tray other than automatic, and m_eColorAdjustmentSet is set to automatic
// for certain models. Code that reads them after this call sees the changed values.
bool XPSInsertionCode::GeneratePSStringsForFennickController(HANDLE hPrinter, XOemPdevPs* pPdev,
                                                             AttributeBytesReader& roJob,
                                                             MsDevmodeValueMapper* pDevmode,
                                                             XPdlInsertionData& roList) {
  using namespace xpsinsertionfennick;
  // May be null; productCommand then reports no command, and the built-in texts are used
  // throughout.
  ProductData* pProduct = GetProductData();
  // One item is refilled by every queueAt call and by the media-type generator. Whatever a step
  // needs from it has to be copied before the next item is queued, as step 9 does with the
  // insertion point.
  PdlInsertion oItem;
  // True means that the item was filled and that the list reported an add or update. Steps 6 and
  // 10 use this answer to decide whether media items must be sent again.
  auto queueAt = [&](int32_t iFeature, const CXString& krcsText, DWORD dwPoint, int32_t eMode) {
    const bool kfFilled = FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, eMode, 0);
    return kfFilled && roList.AddOrUpdateItem(oItem);
  };
  // For items without a feature key, placed at the start of the set-up. The result is dropped, so
  // a step that needs to know whether its item was taken must call queueAt itself.
  auto setup = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_BEGINSETUP, kOnChange); };
  // The output text is written only on success. Callers rely on this: they may hold a default in
  // the same string, or go on to build one after a false result.
  auto productCommand = [&](LONG lFeature, const CXString& krcsValue, const CXString& krcsQualifier, CXString& rcsText) {
    ByteBuffer oCommand;
    if (pProduct == nullptr || !pProduct->GetPDLCommand(FeatureName(lFeature), krcsValue, ProductData::PDL_TYPE_PS,
                                                        oCommand, nullptr, krcsQualifier, true))
      return false;
    rcsText = oCommand.getAsStringValueFromAnsiBuffer();
    return true;
  };
  // Used again for the cover pages, the sides request and the staple and punch positions. Without
  // a devmode the job counts as one-sided in all of them.
  const LONG lSides =
      pDevmode != nullptr
          ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
          : DataModelIds::VAL_SIDES_ONE_SIDED;

  // Step 1: the page-size inputs.
  PaperRecord oRecord;
  bool fCustomSize = false, fEnvelopeType = false;
  CXString csSizeName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fCustomSize, fEnvelopeType, csSizeName, csNote);
  const CXString csW = Points(oRecord.lWidth), csH = Points(oRecord.lLength);
  // The tray request normally carries the same size as the page. The two are kept apart because
  // the block below can replace the tray's size alone.
  CXString csSlotW = csW, csSlotH = csH;
  // A note from the size lookup means that the tray request takes the output record of
  // GetCurrentPageSizeInfo instead. Step 11 still uses csW and csH, so the page-size request is
  // not affected.
  if (!csNote.IsEmpty() && pDevmode != nullptr) {
    bool fHonor = false, fOutputUnlisted = true, fPageUnlisted = true;
    PaperRecord oOutput, oPage;
    CXString csOutputName, csPageName, csNote2;
    GetCurrentPageSizeInfo(hPrinter, pDevmode->GetXDevmode(), fHonor, oOutput, oPage, fOutputUnlisted, fPageUnlisted,
                           csOutputName, csPageName, csNote2);
    csSlotW = Points(oOutput.lWidth);
    csSlotH = Points(oOutput.lLength);
  }
  // The size name ends up as an option name inside a feature block, so it goes through the
  // conversion for DSC comments first.
  const CXString csSizeOption = JobStrings::ForDscComment(csSizeName);

  // Step 2: copies.
  setup(FormatNonPpdFeature(u"NumCopies", Formatted(u"%d", static_cast<int>(GetPrinterCopies(pPdev, pDevmode))),
                            u"/languagelevel where {pop languagelevel}{1} ifelse 2 ge { 1 dict dup /NumCopies 4 -1 roll "
                            u"put setpagedevice }{ userdict /#copies 3 -1 roll put } ifelse"));

  // Step 3: job offset.
  {
    AttributeBytesIndexedList oOffset;
    // The offset is stored as the first entry of a collection. A job without that collection is
    // unspecified and takes the last branch below, which sends Jog 0 explicitly and does not leave
    // an earlier offset in force.
    const LONG lOffset =
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_OFFSET), oOffset)
            ? oOffset.GetOptionValueByIndex(0)
            : DataModelIds::VAL_UNSPECIFIED;
    // The offset per job goes through the procset's setjobinstruction where it exists, and selects
    // the stacker only if the printer knows output 30, the index that the bin table gives to the
    // stacker. The offset per set needs just the page-device key: Jog 3 offsets after each set.
    if (lOffset == DataModelIds::VAL_JOB_OFFSET_JOB)
      setup(Ppd(u"XOffset", u"Job",
                u"/Custom /ProcSet resourcestatus { pop pop /Custom /ProcSet findresource dup /setjobinstruction known "
                u"{/setjobinstruction get 1 dict begin /Jog true def currentdict end exch exec} if} if currentpagedevice "
                u"/OutputAttributes get 30 known {1 dict dup /OutputType (STACKER TRAY) put setpagedevice}if"));
    else if (lOffset == DataModelIds::VAL_JOB_OFFSET_SET)
      setup(Ppd(u"XOffset", u"Set", u"1 dict dup /Jog 3 put setpagedevice"));
    else
      setup(Ppd(u"XOffset", u"None", u"1 dict dup /Jog 0 put setpagedevice"));
  }

  // Step 4: gloss, the last item that holds a collection.
  {
    AttributeBytesIndexedList oGloss;
    // Stays unspecified if no entry holds a collection, and then no gloss item is queued. Only the
    // levels none and standard produce one; they call the procset's setoutputmode with 1 and 2.
    LONG lGloss = DataModelIds::VAL_UNSPECIFIED;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_GLOSS_COL),
                                              oGloss)) {
      for (DWORD dw = 0; dw < oGloss.GetNumberOfAttributeBytes(); ++dw) {
        AttributeBytesIndexedList oEntry;
        if (oGloss.GetCollectionByIndex(dw, oEntry))
          lGloss = oEntry.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_GLOSS_LEVEL));
      }
    }
    if (lGloss == DataModelIds::VAL_OUTPUT_GLOSS_LEVEL_NONE)
      setup(Ppd(u"GlossLevel", u"Normal",
                u"/Custom /ProcSet findresource /setoutputmode 2 copy known {get 1 exch exec}{pop pop}ifelse"));
    else if (lGloss == DataModelIds::VAL_OUTPUT_GLOSS_LEVEL_STANDARD)
      setup(Ppd(u"GlossLevel", u"Enhanced",
                u"/Custom /ProcSet findresource /setoutputmode 2 copy known {get 2 exch exec}{pop pop}ifelse"));
  }

  // Step 5: covers.
  LONG lCover =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_OPTIONS));
  // The value counts only if the feature is present in the job, so an absent booklet setting is
  // the same as no booklet.
  bool fBookletFound = false;
  const bool fBooklet = roJob.GetBooleanValueFromAttributeBytes(
                            AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), &fBookletFound) &&
                        fBookletFound;
  // Declared outside the block because step 6 reads both. The defaults hold when the job has no
  // front cover: nothing printed on it, automatic tray.
  LONG lFrontType = DataModelIds::VAL_COVER_TYPE_PRINT_NONE, lFrontTray = DataModelIds::VAL_MEDIA_AUTOMATIC;
  {
    // The procset's setcoversheet receives a dictionary with the sheet number and leaves one
    // result, which is popped. If the procedure is absent, the two copied operands are popped
    // instead, so the stack is level either way.
    auto frontCode = [](int k) {
      return Formatted(u"/Custom /ProcSet findresource /setcoversheet 2 copy known{get 1 dict dup /CoverSheet %d put exch "
                       u"exec pop}{pop pop}ifelse",
                       k);
    };
    auto backCode = [](int k) {
      return Formatted(u"/Custom /ProcSet findresource /setcoversheet 2 copy known {get 1 dict dup /BackCoverSheet %d put "
                       u"exch exec pop}{pop pop} ifelse",
                       k);
    };
    // Both covers start as None and are queued even so, which states sheet 0 for a job without
    // covers. The code below only replaces these texts.
    CXString csFront = Ppd(u"XFrontCover", u"None",
                           u"/Custom /ProcSet findresource /setcoversheet 2 copy known {get 1 dict dup /CoverSheet 0 put "
                           u"exch exec pop}{pop pop}ifelse");
    CXString csBack = Ppd(u"XBackCover", u"None", backCode(0));
    if (lCover != DataModelIds::VAL_COVER_OPTIONS_NONE) {
      // A booklet with a cover setting other than none is handled as front only. The back cover
      // then keeps its None text, whatever the job says about it.
      if (fBooklet) lCover = DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY;
      // Gives the automatic tray if the cover or its media collection is missing. The type is
      // written only when the cover exists, so without one lFrontType keeps its default.
      auto coverTray = [&](LONG lFeature, LONG* plType) {
        AttributeBytesIndexedList oCover, oMedia;
        LONG lTray = DataModelIds::VAL_MEDIA_AUTOMATIC;
        if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(lFeature), oCover)) {
          if (oCover.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia))
            lTray = oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY));
          if (plType != nullptr)
            *plType = oCover.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_TYPE));
        }
        return lTray;
      };
      if (lCover == DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY || lCover == DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT) {
        lFrontTray = coverTray(DataModelIds::FEAT_COVER_FRONT, &lFrontType);
        const int k = CoverSheetNumber(lFrontTray);
        // A printed front cover is a page of the document, so no extra sheet is asked for and the
        // code is 0; step 6 chooses its tray. An unprinted cover needs a numbered tray: the bypass
        // gives Tray5, while an automatic tray gives 0 and leaves None.
        if (lFrontType == DataModelIds::VAL_COVER_TYPE_PRINT_FRONT)
          csFront = Ppd(u"XFrontCover", u"Tray0", frontCode(0));
        else if (k != 0)
          csFront = Ppd(u"XFrontCover", Formatted(u"Tray%d", k), frontCode(k));
      }
      // Only the tray matters for the back, so no type is asked for. An automatic tray gives 0
      // here too and leaves the None text standing.
      if (lCover == DataModelIds::VAL_COVER_OPTIONS_BACK_ONLY || lCover == DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT) {
        const int k = CoverSheetNumber(coverTray(DataModelIds::FEAT_COVER_BACK, nullptr));
        if (k != 0) csBack = Ppd(u"XBackCover", Formatted(u"Tray%d", k), backCode(k));
      }
    }
    setup(csFront);
    setup(csBack);
  }

  // Step 6: booklet media, or the input tray with its page-level items.
  bool fTrayChange = false;
  // A booklet with a printed cover feeds cover and body from different media, so each gets its own
  // override in userdict. Other jobs use ordinary tray requests.
  if (fBooklet && lFrontType == DataModelIds::VAL_COVER_TYPE_PRINT_FRONT) {
    // Manual feed sends no position. A cover from tray 6 gets position 4, and an automatic cover
    // tray gives -2, for which no cover override is queued.
    const int iCover = BookletPosition(lFrontTray);
    if (iCover == -1)
      setup(u"userdict /BookletCoverMediaSelOverrides << /ManualFeed true >> put\r\n");
    else if (lFrontTray == DataModelIds::VAL_MEDIA_TRAY_4)
      setup(u"userdict /BookletCoverMediaSelOverrides << /ManualFeed false /MediaPosition 3/DeferredMediaSelection true >> "
            u"put\r\n");
    else if (iCover >= 0)
      setup(Formatted(u"userdict /BookletCoverMediaSelOverrides << /ManualFeed false /MediaPosition %d "
                      u"/DeferredMediaSelection true >> put\r\n",
                      iCover));
    CXString csBody;
    // The qualifier separates this lookup from the one for ordinary jobs below: the same tray name
    // can have a different command as a booklet body.
    if (!productCommand(DataModelIds::FEAT_INPUT_TRAY, ValueName(m_eInputTray), CXString(u"booklet-job-body"),
                        csBody)) {
      // As for the cover, except that an automatic tray does get an override here, with a null
      // position. BookletPosition reports it as -2, hence the separate test at the end.
      const int iBody = BookletPosition(m_eInputTray);
      if (iBody == -1)
        csBody = u"userdict /BookletBodyMediaSelOverrides  << /ManualFeed true >> put\r\n";
      else if (iBody >= 0)
        csBody = Formatted(u"userdict /BookletBodyMediaSelOverrides  << /ManualFeed false /MediaPosition %d "
                           u"/DeferredMediaSelection true >> put\r\n",
                           iBody);
      else if (m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC)
        csBody = u"userdict /BookletBodyMediaSelOverrides  << /ManualFeed false /MediaPosition null "
                 u"/DeferredMediaSelection true >> put\r\n";
    }
    setup(csBody);
  } else {
    CXString csBody;
    // Takes the slot size, not the page size; the two differ when step 1 found a note.
    if (!productCommand(DataModelIds::FEAT_INPUT_TRAY, ValueName(m_eInputTray),
                        CXString(u"non-booklet-job-body"), csBody))
      csBody = SlotFragment(m_eInputTray, csSlotW, csSlotH);
    const bool fAutomatic = m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC;
    // The feature key lets a later tray replace this one. An automatic tray is placed at the start
    // of the set-up, an explicit one at the any-set-up point.
    const bool fNewOrChanged = queueAt(DataModelIds::FEAT_INPUT_TRAY, csBody,
                                       fAutomatic ? static_cast<DWORD>(PSINJECT_BEGINSETUP)
                                                  : static_cast<DWORD>(PDLINSERT_ANYSETUP),
                                       kOnChange);
    // Recorded for step 10, and only when the list took the item as new or changed. An unchanged
    // tray, or a numbered one, does not cause the media items to be sent again.
    if (fNewOrChanged && (fAutomatic || m_eInputTray == DataModelIds::VAL_MEDIA_BYPASS_TRAY))
      fTrayChange = true;
    // The first page is fed from the cover's tray, and the body's tray has to be selected again
    // afterwards. One-sided, that happens after page 1; two-sided, after page 2, because the back
    // of the cover sheet is page 2.
    if (lFrontType == DataModelIds::VAL_COVER_TYPE_PRINT_FRONT) {
      queueAt(DataModelIds::FEAT_COVER_FRONT, SlotFragment(lFrontTray, csSlotW, csSlotH),
              PSINJECT_BEGINPAGESETUP, PdlInsertion::PDLMODE_FIRST_PAGE);
      // Uses another feature key than the tray item above, so that the return to the body's tray
      // is held beside it and does not replace it.
      queueAt(DataModelIds::FEAT_TRAY_STATUS, csBody, PSINJECT_BEGINPAGESETUP,
              lSides == DataModelIds::VAL_SIDES_ONE_SIDED ? PdlInsertion::PDLMODE_FIRST_AFTER_PAGE1
                                                         : PdlInsertion::PDLMODE_FIRST_AFTER_PAGE2);
    } else if (!fAutomatic) {
      // An explicit tray is requested again at the set-up of the first page, under a key of its
      // own. An automatic tray needs no such repeat.
      queueAt(DataModelIds::FEAT_TRAY_LEVEL, csBody, PSINJECT_BEGINPAGESETUP,
              PdlInsertion::PDLMODE_FIRST_PAGE);
    }
  }

  // Step 7: media mismatch policy.
  {
    const LONG lPolicy = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY));
    // The product's command has precedence for any policy. Without one, only the run-and-prompt
    // policy sends anything: a PageSize policy of 1, which asks the operator, along with deferred
    // media selection.
    CXString csPolicy;
    if (productCommand(DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY, ValueName(lPolicy), CXString(),
                       csPolicy))
      setup(csPolicy);
    else if (lPolicy == DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_RUN_AND_PROMPT)
      setup(Ppd(u"media mismatch policy", u"prompt user",
                u"        2 dict dup /Policies 1 dict dup /PageSize 1 put put dup /DeferredMediaSelection true put "
                u"setpagedevice\n"));
  }

  // Step 8: colour mode, brightness, image quality and the colour-only items.
  {
    // Colour needs both the setting and the permission check for this job. The result also gates
    // the CMYK source, the RGB correction and the fixed colour items below, so a refused job gets
    // none of them.
    const bool fColour = m_eColorEffects == DataModelIds::VAL_MS_COLOR_MODE_COLOR &&
                         RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName);
    setup(fColour ? Ppd(u"ODColorMode", u"Color", u"1 dict dup /ProcessColorModel /DeviceCMYK put setpagedevice")
                  : Ppd(u"ODColorMode", u"Black", u"1 dict dup /ProcessColorModel /DeviceGray put setpagedevice"));
    // Both features drive the same Brightness key. If the job holds both, two requests are queued
    // in this order; a feature that is absent queues nothing, which differs from a found value of
    // 0.
    for (LONG lFeature : {DataModelIds::FEAT_ADJUST_BW_DARKNESS_VALUE, DataModelIds::FEAT_ADJUST_LIGHTNESS}) {
      bool fFound = false;
      const int iValue = static_cast<int>(roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), &fFound));
      if (fFound)
        setup(Ppd(u"XBrightness", Formatted(u"Brightness%d", iValue),
                  Formatted(u"1 dict dup 2 dict dup /Type 26 put dup /Brightness %d put /DeviceRenderingInfo exch put "
                            u"setpagedevice",
                            iValue)));
    }
    const LONG lQuality = roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_QUALITY_LEVEL));
    CXString csQuality;
    if (productCommand(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, ValueName(lQuality), CXString(), csQuality)) {
      setup(csQuality);
    } else {
      // Two independent choices: highest resolution gives 1200 dpi with 2 values per component,
      // highest quality gives 600 dpi with 16. Any other value, an unspecified one included,
      // becomes HighSpeed with 600 dpi and 2 values.
      const char16_t* pszOption = lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION ? u"HighResolution"
                                  : lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY  ? u"HighQuality"
                                                                     : u"HighSpeed";
      setup(Ppd(
          u"XImageQuality ", pszOption,
          Formatted(
              u"2 dict dup /HWResolution [%s] put dup 2 dict dup /Type 26 put dup /ValuesPerColorComponent %d "
              u"put /DeviceRenderingInfo exch put setpagedevice",
              CXString(lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION ? u"1200 1200" : u"600 600"),
              lQuality == DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY ? 16 : 2)));
    }
    if (fColour) {
      // Each row pairs a CMYK correction with the target paper that goes with it; they are sent in
      // one fragment so that they stay matched.
      static const struct {
        LONG lValue;
        const char16_t* pszOption;
        int iCorrection, iTarget;
      } kaSources[] = {{DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP, u"SWOP", 7, 3},
                       {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL, u"Commercial", 2, 2},
                       {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP, u"SNAP", 4, 3},
                       {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE, u"EuroScale", 4, 2},
                       {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR, u"JapanColor", 2, 3}};
      const LONG lSource = roJob.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT));
      // Default for a source that is not in the table. It acts only if the printer's rendering
      // details know Brightness. The correction then follows the printer's region code, with -1
      // turned into 0; a procset without region codes gets the fixed correction 4.
      CXString csSource = Ppd(
          u"XCMYKSourceColor", u"Default",
          u"currentpagedevice /DeviceRenderingInfo get /Brightness known {1 dict dup 1 dict dup /Custom /ProcSet "
          u"findresource dup /currentregioncode known {begin currentregioncode dup -1 eq { pop 0  } if setcmykcorrection "
          u"end pop}{pop /CMYKCorrection 4 put}ifelse /DeviceRenderingInfo exch put setpagedevice}if");
      // A listed source replaces the default. EuroScale, for instance, sends correction 4 and then
      // calls settargetpaper with 2, if the procset has that procedure.
      for (const auto& kr : kaSources)
        if (kr.lValue == lSource)
          csSource = Ppd(u"XCMYKSourceColor", kr.pszOption,
                         Formatted(u"currentpagedevice /DeviceRenderingInfo get /Brightness known {1 dict dup 2 dict dup "
                                   u"/Type 26 put dup /CMYKCorrection %d put /DeviceRenderingInfo exch put setpagedevice} "
                                   u"if /Custom /ProcSet findresource /settargetpaper 2 copy known{get %d exch "
                                   u"exec}{pop pop}ifelse",
                                   kr.iCorrection, kr.iTarget));
      setup(csSource);
    }
    // Kept as a flag because it also suppresses the engine screen item below.
    const bool fAutomaticModel = xpsinsertionmodels::IsListedModel(xpsinsertionmodels::FennickAutomaticColour, m_sProductUniqueId);
    // Overrides the job's choice before the switch reads it. Automatic has no case there, so these
    // models get the default with correction 3. The member is changed for a black job too.
    if (fAutomaticModel) m_eColorAdjustmentSet = DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC;
    if (fColour) {
      auto rgb = [](int iCorrection) {
        return Formatted(u"1 dict dup 2 dict dup /Type 26 put dup /RGBCorrection %d put /DeviceRenderingInfo exch put "
                         u"setpagedevice",
                         iCorrection);
      };
      // Most cases change only the RGB correction. None also sets the CMYK correction to 0, so it
      // needs a larger dictionary and does not use the lambda. The default case means that a
      // colour job gets exactly one correction item.
      switch (static_cast<LONG>(m_eColorAdjustmentSet)) {
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB: setup(Ppd(u"XOutputColorCorrection", u"Vivid RGB", rgb(4))); break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_RGB:
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY: setup(Ppd(u"XOutputColorCorrection", u"LCD Display", rgb(2))); break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE:
          setup(Ppd(u"XOutputColorCorrection", u"None",
                    u"1 dict dup 3 dict dup /Type 26 put dup /RGBCorrection 0 put dup /CMYKCorrection 0 put "
                    u"/DeviceRenderingInfo exch put setpagedevice"));
          break;
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SIMULATE_SRGB_DISPLAY:
        case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB_DISPLAY: setup(Ppd(u"XOutputColorCorrection", u"sRGB", rgb(12))); break;
        default: setup(Ppd(u"XOutputColorCorrection", u"Automatic/Default", rgb(3))); break;
      }
      if (!fAutomaticModel)
        setup(Ppd(u"XEngineScreen", u"Automatic",
                  u"1 dict dup /PostRenderingEnhanceDetails 2 dict dup /Type 32 put dup /EngineScreen 2 put put dup "
                  u"/PostRenderingEnhance true put setpagedevice"));
      // Builds a request for a single rendering key. The gamma, gray, input profile and white
      // point items go through it with fixed values that do not depend on the job.
      auto rendering = [](const char16_t* pszKey, int iValue) {
        return Formatted(u"1 dict dup 2 dict dup /Type 26 put dup /%s %d put /DeviceRenderingInfo exch put setpagedevice",
                         CXString(pszKey), iValue);
      };
      setup(Ppd(u"XRGBGammaCorrection", u"2_2", rendering(u"GammaCorrection", 4)));
      setup(Ppd(u"XGuaranteedGray", u"True", rendering(u"RGBToK", 1)));
      setup(Ppd(u"XRGBInputProfile", u"sRGB", rendering(u"RGBSpace", 0)));
      setup(Ppd(u"XColorTemperature", u"D65", rendering(u"WhitePoint", 1)));
      setup(Ppd(u"XImageEnhancement", u"True",
                u"2 dict dup /PostRenderingEnhance true put dup /PostRenderingEnhanceDetails 2 dict dup /Type 32 put dup "
                u"/REValue 1 put put setpagedevice"));
    }
  }

  // Step 9: media type and tab stock.
  bool fMediaTypeQueued = false;
  // Step 10 needs the point at which the media type was queued, but by then oItem has been filled
  // again with the colour, so a copy is kept here.
  DWORD dwMediaTypePoint = 0;
  {
    AttributeBytesIndexedList oEffective, oMedia;
    const bool fMedia =
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                              oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia);
    // Copied before the member can be cleared below. The tab-stock test further down needs the
    // original type even when the printer is sent an unspecified one.
    LONG lType = m_eMediaType;
    bool fBypassType = false;
    if (fMedia) {
      // A chosen tray decides the media by what it holds, so the job's type is withdrawn and an
      // unspecified type is sent. The exception is the bypass tray with a type of its own: that
      // type is sent and also takes over the tab-stock test.
      if (m_eInputTray != DataModelIds::VAL_MEDIA_AUTOMATIC) {
        m_eMediaType = DataModelIds::VAL_UNSPECIFIED;
        const LONG lBypass = roJob.GetOptionValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_BYPASS_TRAY_MEDIA_TYPE));
        fBypassType =
            m_eInputTray == DataModelIds::VAL_MEDIA_BYPASS_TRAY && lBypass != DataModelIds::VAL_UNSPECIFIED;
        const LONG lSent = fBypassType ? lBypass : DataModelIds::VAL_UNSPECIFIED;
        fMediaTypeQueued =
            GeneratePSStringForMediaType(oItem, roList, static_cast<DataModelIds::tagValueEnum>(lSent));
        if (fBypassType) lType = lBypass;
      } else {
        // With an automatic tray the type stays as the job gave it, since the printer needs it to
        // find a matching tray.
        fMediaTypeQueued =
            GeneratePSStringForMediaType(oItem, roList, static_cast<DataModelIds::tagValueEnum>(lType));
      }
      dwMediaTypePoint = oItem.dwInsertionPoint;
    }
    // Tab stock is one single value plus a range. The range test relies on the cardstock tab types
    // lying together in the enum, with no other media between them.
    if (lType == DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS || (lType >= DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS && lType <= DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS)) {
      AttributeBytesIndexedList oJobMedia;
      bool fCount = false;
      LONG lCount = 0;
      // The number of tabs in a set comes from the job itself for the bypass tray, and from its
      // media collection otherwise. If no count is found, no PJL line is sent.
      if (fBypassType)
        lCount = roJob.GetIntegerValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_TAB_MEDIA_ORDER_COUNT), &fCount);
      else if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                                                     oJobMedia))
        lCount =
            oJobMedia.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_ORDER_COUNT), &fCount);
      if (fCount)
        QueueText(roList, 0, Formatted(u"@PJL SET JOBATTR=\"@MDOC=%d\"\n", static_cast<int>(lCount)),
                  PDLINSERT_AFTERLISTUPDATE, kOnChange, 0);
      if (roJob.IsSpecifiedInAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT))) {
        const Dimension koShift = roJob.GetDimensionValueFromAttributeBytes(
            AttributeBytesFeatureId(fBypassType ? DataModelIds::FEAT_TAB_IMAGE_MARGIN_SHIFT
                                                : DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT));
        // The shift is sent in whole tenths of a millimetre: half an inch, 12.7 mm, becomes 127
        // and gives "@TABS=127".
        const int iShift = koShift.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
        // The PJL attribute and the procset's setindexprint have to agree, so each branch sets
        // both: a value with true, or OFF with false. A shift of zero switches index printing off
        // explicitly.
        if (iShift != 0) {
          QueueText(roList, 0, Formatted(u"@PJL SET JOBATTR=\"@TABS=%d\"\n", iShift), PDLINSERT_AFTERLISTUPDATE, kOnChange, 0);
          setup(Ppd(u"TabMarginShiftEx", u"True",
                    u"/Custom/ProcSet findresource/setindexprint 2 copy known{get true exch exec}{pop pop}ifelse"));
        } else {
          QueueText(roList, 0, CXString(u"@PJL SET JOBATTR=\"@TABS=OFF\"\n"), PDLINSERT_AFTERLISTUPDATE, kOnChange, 0);
          setup(Ppd(u"TabMarginShiftEx", u"False",
                    u"/Custom/ProcSet findresource/setindexprint 2 copy known{get false exch exec}{pop pop}ifelse"));
        }
      }
    }
  }

  // Step 10: media colour, and the media items sent again after a tray change.
  {
    CXString csColour, csCommand;
    // A product command is used for any tray, and it is wrapped in a feature block here, unlike
    // the product commands in most other steps.
    if (productCommand(DataModelIds::FEAT_MEDIA_COLOR, ValueName(m_eMediaColor), CXString(), csCommand)) {
      csColour = Ppd(u"Media Color", ValueName(m_eMediaColor), csCommand);
    } else {
      // The colour is looked up only for an automatic tray. With a chosen tray, or a colour that
      // is not in the table, the first row stands and a null colour is sent.
      const ColourRow* pRow = &kaColours[0];
      if (m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC)
        for (const ColourRow& kr : kaColours)
          if (kr.lValue == m_eMediaColor) pRow = &kr;
      csColour = Ppd(u"MediaColor", pRow->pszOption,
                     pRow->pszName == nullptr
                         ? CXString(u"1 dict dup /MediaColor null put setpagedevice")
                         : Formatted(u"1 dict dup /MediaColor (%s) put setpagedevice", CXString(pRow->pszName)));
    }
    const bool fColourQueued =
        queueAt(DataModelIds::FEAT_MEDIA_COLOR, csColour, PDLINSERT_ANYSETUP, kOnChange);
    // A tray change can leave the text of the media items the same as before, so they are
    // invalidated to have them sent after the new tray. Only items queued in this pass are
    // touched, each at the insertion point it was queued with.
    if (fTrayChange) {
      if (fMediaTypeQueued) roList.InvalidateItem(DataModelIds::FEAT_MEDIA_TYPE, dwMediaTypePoint);
      if (fColourQueued) roList.InvalidateItem(DataModelIds::FEAT_MEDIA_COLOR, PDLINSERT_ANYSETUP);
    }
  }

  // Step 11: page size.
  {
    // An unspecified tray counts as automatic for a listed size. The flag picks the product
    // command's qualifier and decides whether a null MediaPosition is added.
    const bool fAutomaticTray =
        m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC || m_eInputTray == DataModelIds::VAL_UNSPECIFIED;
    CXString csText;
    if (fCustomSize) {
      // A custom size has no keyword, so the product data is not asked. The dictionary has room
      // for six keys: three are always put, MediaPosition may follow, and the shared tail may add
      // DeferredMediaSelection.
      csText = Ppd(
          u"CustomPageSize", u"Custom",
          Formatted(
              u"6 dict dup /PageSize [%s %s] put dup /ImagingBBox null put dup /LeadingEdge null put %s%s",
              csW, csH,
              CXString(m_eInputTray == DataModelIds::VAL_UNSPECIFIED ? u"dup /MediaPosition null put " : u""),
              CXString(kPageSizeTail)));
    } else {
      // Finds the keyword under which the product data lists the size. A new id in the job wins
      // over the name of the option value; if neither is found, the keyword stays empty and the
      // built-in request is used.
      AttributeBytesIndexedList oEffective, oMedia;
      CXString csKeyword;
      if (roJob.GetCollectionFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
          oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
        bool fFound = false;
        const LONG lOption = oMedia.GetOptionValueOrNewId(
            AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), csKeyword, &fFound);
        if (csKeyword.IsEmpty() && fFound) csKeyword = ValueName(lOption);
      }
      CXString csCommand;
      if (!csKeyword.IsEmpty() &&
          productCommand(DataModelIds::FEAT_MEDIA_SIZE_OPTION, csKeyword,
                         CXString(fAutomaticTray ? u"automatic" : u"standard-tray"), csCommand)) {
        csText = Ppd(u"PageSize", csSizeOption, csCommand);
      } else {
        // These two envelope names need the flap type set through the procset before the size is
        // requested, so the call is put in front of the dictionary.
        const bool fEnvelope = csSizeName.CompareNoCase(u"EnvKak20") == 0 || csSizeName.CompareNoCase(u"EnvKak6") == 0;
        // The note comes first and is closed by a newline, which keeps the request on a line of
        // its own whatever the note holds.
        csText = Ppd(u"PageSize", csSizeOption,
                     Formatted(u"%s\n\t%s6 dict dup /PageSize [%s %s] put dup /ImagingBBox null put dup /LeadingEdge null "
                               u"put %s%s",
                               csNote,
                               CXString(fEnvelope ? u"/Custom /ProcSet findresource /setenvelopeflaptype 2 copy known { "
                                                    u"get 1 exch exec}{ pop pop} ifelse\n\t"
                                                  : u""),
                               csW, csH, CXString(fAutomaticTray ? u"dup /MediaPosition null put " : u""),
                               CXString(kPageSizeTail)));
      }
    }
    queueAt(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csText, PDLINSERT_ANYSETUP, kOnChange);
  }

  // Step 12: sides.
  {
    // A null option means a sides value that is not known here, and nothing is queued for it.
    // One-sided gives Duplex false and Tumble false, long edge true and false, short edge true and
    // true.
    const char16_t* pszOption = lSides == DataModelIds::VAL_SIDES_ONE_SIDED             ? u"Simplex"
                                : lSides == DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE  ? u"TwoSidedLongEdge"
                                : lSides == DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE ? u"TwoSidedShortEdge"
                                                                     : nullptr;
    if (pszOption != nullptr)
      queueAt(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED,
              Ppd(u"Duplex", pszOption,
                  Formatted(u"<< /Duplex %s /Tumble %s >> setpagedevice",
                            CXString(lSides == DataModelIds::VAL_SIDES_ONE_SIDED ? u"false" : u"true"),
                            CXString(lSides == DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE ? u"true" : u"false"))),
              PDLINSERT_ANYSETUP, kOnChange);
  }

  // Step 13: feed edge.
  {
    const LONG lFeed =
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FEED_ORIENTATION));
    // Unlike most settings, an unspecified feed edge without a product command sends nothing at
    // all.
    CXString csFeed;
    if (productCommand(DataModelIds::FEAT_FEED_ORIENTATION, ValueName(lFeed), CXString(), csFeed)) {
      setup(csFeed);
    } else if (lFeed == DataModelIds::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST || lFeed == DataModelIds::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST) {
      // The fragment acts only if ManualFeed is known and true when it runs. It starts with 1 for
      // long edge or 0 for short edge and compares the current page size with a list of
      // exceptions: a page of 340 by 666 points gets LeadingEdge 2 instead. The list can grow by
      // adding triples of width, height and edge.
      setup(Ppd(u"FeedEdge", lFeed == DataModelIds::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST ? u"LongEdgeFeed" : u"ShortEdgeFeed",
                Formatted(u"currentpagedevice /ManualFeed 2 copy known { get { %d currentpagedevice /PageSize get [ [ 340 "
                          u"666 2 ] ] { aload pop 3 1 roll 4 -1 roll dup 5 1 roll aload pop 3 -1 roll eq 3 1 roll eq and "
                          u"{ 3 1 roll pop exit }{ pop } ifelse } forall pop 1 dict begin /LeadingEdge exch def "
                          u"currentdict end setpagedevice }{} ifelse}{pop pop} ifelse",
                          lFeed == DataModelIds::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST ? 1 : 0)));
    }
  }

  // Step 14: collation; a proof is always collated.
  {
    // For a proof the devmode's collation is not even read. Any result other than uncollated is
    // sent as collated below.
    const LONG lCollation = m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT ? DataModelIds::VAL_MS_COLLATION_COLLATED
                                                                        : GetJobCollation(pPdev, pDevmode);
    setup(lCollation == DataModelIds::VAL_MS_COLLATION_UNCOLLATED
              ? Ppd(u"Collate", u"false", u"1 dict dup/Collate false put setpagedevice")
              : Ppd(u"Collate", u"true", u"1 dict dup/Collate true put setpagedevice"));
  }

  // Step 15: stapling, punching, booklet fold and fold.
  LONG lDeliveryUnit = DataModelIds::VAL_UNSPECIFIED;
  // Reading the printer's installed options may throw. A failure must not cost the job its set-up,
  // so the finisher is then treated as unknown, and the branches for particular finishers in steps
  // 15 and 16 do not apply.
  try {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oDeviceSettings(oPrinter);
    AttributeBytesIndexedList oInstalled;
    if (oDeviceSettings.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
      lDeliveryUnit = oInstalled.GetOptionValue(
          AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL));
  } catch (const std::exception&) {
    lDeliveryUnit = DataModelIds::VAL_UNSPECIFIED;
  }
  // Set while the finishings are walked. The PJL flag decides where the stapling text is inserted,
  // and the other four help choose the output bin in step 16.
  bool fStaple = false, fPunch = false, fBookletFold = false, fBookletStaple = false, fPjlStaple = false;
  {
    // Keyword and size are read from the effective media. They answer two questions: whether the
    // paper counts as long, and which size the staple and punch positions are worked out for.
    AttributeBytesIndexedList oEffective, oMedia;
    CXString csKeyword;
    LONG lPaperWidth = 0, lPaperLength = 0;
    bool fWidth = false, fLength = false;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                              oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
      bool fFound = false;
      const LONG lOption = oMedia.GetOptionValueOrNewId(
          AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), csKeyword, &fFound);
      if (csKeyword.IsEmpty() && fFound) csKeyword = ValueName(lOption);
      AttributeBytesIndexedList oSize;
      if (oMedia.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oSize)) {
        lPaperWidth = oSize.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION), &fWidth)
                          .GetValue(Dimension::UNITS_TENTHS_OF_MMS)
                          .GetIntValue(0.499999);
        lPaperLength = oSize.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION), &fLength)
                           .GetValue(Dimension::UNITS_TENTHS_OF_MMS)
                           .GetIntValue(0.499999);
      }
    }
    bool fLongPaper = false;
    auto keyword = [&](const char16_t* psz) { return csKeyword.Compare(psz) == 0; };
    // The well-known sizes are settled by name, A4 as not long, and only the others cost a
    // question to the driver.
    if (keyword(u"ledger") || keyword(u"na-legal") || keyword(u"iso-a3") || keyword(u"folio")) {
      fLongPaper = true;
    } else if (!keyword(u"iso-a4")) {
      MSDeviceCapabilities oCaps;
      constexpr DWORD kdwNoAnswer = 0xFFFFFFFF;
      DWORD dwResult = kdwNoAnswer;
      const HRESULT hr = oCaps.GetCachedDeviceCapabilities(nullptr, hPrinter, nullptr, DC_MAXEXTENT, nullptr, nullptr,
                                                           nullptr, kdwNoAnswer, &dwResult);
      X_ASSERT((((HRESULT)(hr)) >= 0),
               u"XPCLInsertionCode::GeneratePSStringsForFennickController(): GetCachedDeviceCapabilities(DC_MAXEXTENT) "
               u"failed. Was called from %s.",
               CXString(u"XPSInsertionCode::GeneratePSStringsForFennickController"));
      // The low word of DC_MAXEXTENT is the greatest paper width. Paper whose length reaches it
      // counts as long: with a maximum of 2970, a length of 3556 is long and 2794 is not. A failed
      // query counts as long. This must run before the lengths are replaced below.
      fLongPaper = FAILED(hr) || lPaperLength >= static_cast<LONG>(dwResult & 0xFFFF);
    }
    // The effective size is kept only when the output size is to be honoured and both dimensions
    // were found. Otherwise both come from the devmode, never one from each source, and are 0
    // without a devmode.
    if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_HONOR_OUTPUT_SIZE)) != DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE ||
        !fWidth || !fLength) {
      lPaperWidth = pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH) : 0;
      lPaperLength =
          pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH) : 0;
    }
    const DataModelIds::tagValueEnum eOrientation =
        pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                            : DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
    const DataModelIds::tagValueEnum eBindingEdge =
        static_cast<DataModelIds::tagValueEnum>(roJob.GetOptionValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_FINISHING_BINDING_EDGE)));
    // Stapling and punching begin as None and are sent even if the job has no finishings. The two
    // fold texts begin empty and are filled only by the loop.
    CXString csStapling = Ppd(u"Stapling", u"None", u"1 dict dup /Staple 0 put setpagedevice");
    CXString csPunching = Ppd(u"Punching", u"None", u"1 dict dup /Punch 0 put setpagedevice");
    CXString csBookletFold, csFold;
    const bool fStapleless = lDeliveryUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_B5 ||
                             lDeliveryUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_C5_TYPE_FINISHER;
    AttributeBytesIndexedList oFinishings;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS),
                                              oFinishings)) {
      // One pass over all finishings. Each kind has its own string, so a staple and a punch are
      // kept side by side, but of two staples the later one wins.
      for (DWORD dw = 0; dw < oFinishings.GetNumberOfAttributeBytes(); ++dw) {
        bool fValue = false;
        const LONG v = oFinishings.GetOptionValueByIndex(dw, &fValue);
        if (!fValue) continue;
        const LONG k = FinishingKeyword(v);
        // A: the staple position.
        const CXString csPosition = GetStaplePositionName(
            static_cast<DataModelIds::tagValueEnum>(v), lPaperWidth, lPaperLength, eOrientation, eBindingEdge,
            static_cast<DataModelIds::tagValueEnum>(lSides), false);
        // Translates the position name into the qualifier for a product command and the numbers
        // for the built-in request. Top-left gives location 0 with leading edge 1. A name that is
        // not listed leaves the word empty and both numbers 0.
        static const struct {
          const char16_t* pszName;
          const char16_t* pszWord;
          int iLocation, iLeadingEdge;
        } kaPositions[] = {{u"BOTTOMLEFT", u"bottom-left", 1, 0}, {u"TOPLEFT", u"top-left", 0, 1},
                           {u"LEFTDUAL", u"left", 6, 1},          {u"BOTTOMDUAL", u"bottom", 5, 0},
                           {u"TOPDUAL", u"top", 4, 0},            {u"LEFTQUAD", u"left", 10, 1}};
        CXString csWord;
        int iLocation = 0, iLeadingEdge = 0;
        for (const auto& kr : kaPositions)
          if (csPosition.Compare(kr.pszName) == 0) {
            csWord = kr.pszWord;
            iLocation = kr.iLocation;
            iLeadingEdge = kr.iLeadingEdge;
          }
        // B: stapling.
        ByteBuffer oCommand;
        // The product's command comes first for these four keywords. Keyword 254 has no built-in
        // text, so without a command it leaves the stapling as it was; keyword 2000 is not looked
        // up and always uses the built-in text.
        if ((k == 20 || k == 28 || k == 254 || k == 44) && GetFinishingsPdlCommand(v, csWord, oCommand)) {
          csStapling = oCommand.getAsStringValueFromAnsiBuffer();
          fStaple = true;
        } else if ((k == 20 || k == 28) &&
                   xpsinsertionmodels::IsListedModel(xpsinsertionmodels::FennickStaplelessFinish, m_sProductUniqueId) &&
                   fStapleless) {
          csStapling = Formatted(u"@PJL SET FINISH=ON\n@PJL SET JOBATTR=\"@STLL=STAPLELESS\"\n@PJL SET STAPLE=%s\n",
                                 JobStrings::ForPjl(csPosition));
          fPjlStaple = fStaple = true;
        } else if (k == 20) {
          // The leading edge is changed only if the finisher reports type A and no stapling is
          // active yet. The staple and its location are requested in either case.
          csStapling =
              Ppd(u"Stapling",
                  eOrientation == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT ? u"Single-Portrait" : u"Single-Landscape",
                  Formatted(
                      u"4 dict begin /Custom /ProcSet findresource /engineoptions get exec /Finisher 2 copy "
                      u"known { get exec (A) eq { currentpagedevice /Staple get 0 eq {/LeadingEdge %d def} "
                      u"if } if }{ pop pop } ifelse /Staple 3 def /Collate true def 2 dict begin /Type 7 def "
                      u"/Location %d def currentdict end /StapleDetails exch def currentdict end "
                      u"setpagedevice",
                      iLeadingEdge, iLocation));
          fStaple = true;
        } else if (k == 28 || k == 2000 || k == 44) {
          // Only the option name depends on paper length and orientation; the page-device numbers
          // come from the position table. The keyword is tested first, so the Dual names are
          // reached only for 28.
          const char16_t* pszOption = k == 2000 ? u"4 Staple"
                                      : k == 44 ? u"Multiple"
                                      : !fLongPaper ? u"Dual"
                                      : eOrientation == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT ? u"Dual-Portrait"
                                                                        : u"Dual-Landscape";
          csStapling = Ppd(u"Stapling", pszOption,
                           Formatted(u"4 dict begin /Staple 3 def /Collate true def currentpagedevice /Staple get 0 eq "
                                     u"{/LeadingEdge %d def} if 2 dict begin /Type 7 def /Location %d def currentdict end "
                                     u"/StapleDetails exch def currentdict end setpagedevice",
                                     iLeadingEdge, iLocation));
          fStaple = true;
        }
        // C: punching.
        const CXString csPunch =
            GetPunchPositionName(static_cast<DataModelIds::tagValueEnum>(v), lPaperWidth, lPaperLength,
                                 eOrientation, eBindingEdge, static_cast<DataModelIds::tagValueEnum>(lSides));
        static const struct {
          const char16_t* pszName;
          const char16_t* pszWord;
          int iLeadingEdge, iPosition;
        } kaPunches[] = {{u"LEFT", u"left", 1, 2}, {u"TOP", u"top", 0, 0}, {u"BOTTOM", u"bottom", 0, 1}};
        CXString csPunchWord, csDetail;
        for (const auto& kr : kaPunches)
          if (csPunch.Compare(kr.pszName) == 0) {
            csPunchWord = kr.pszWord;
            // An addition to the punch request: the side to punch, and a leading edge if no punch
            // is active yet. It stays empty when the position is not in the table, and then only
            // the number of holes is sent.
            csDetail = Formatted(u" 4 dict begin /Punch 3 def currentpagedevice /Punch get 0 eq {/LeadingEdge %d def} if "
                                 u"2 dict begin /Type 5 def /Position %d def currentdict end /PunchDetails exch def "
                                 u"currentdict end setpagedevice",
                                 kr.iLeadingEdge, kr.iPosition);
          }
        if (k == 90 || k == 91 || k == 92) {
          // The buffer may still hold the answer to the staple lookup above, so it is emptied
          // before it is used again.
          oCommand.clear();
          if (GetFinishingsPdlCommand(v, csPunchWord, oCommand)) {
            csPunching = oCommand.getAsStringValueFromAnsiBuffer();
          } else {
            // The keywords run on from 90 for two holes, so subtracting 88 gives the count: 91
            // gives 3.
            const int iHoles = static_cast<int>(k - 88);
            csPunching = Ppd(u"Punching", Formatted(u"%d-Hole", iHoles),
                             Formatted(u"1 dict dup /PunchDetails 1 dict dup /NumHoles %d put put setpagedevice%s", iHoles,
                                       csDetail));
          }
          fPunch = true;
        }
        // D: booklet fold; any other value clears an earlier choice.
        CXString csCommand;
        // The product's text goes straight into the result. On failure the string is not touched,
        // and the built-in fold with staple then replaces it.
        if (k == 110) {
          if (!productCommand(DataModelIds::FEAT_FINISHINGS, ValueName(v), CXString(), csBookletFold))
            csBookletFold = Ppd(u"BookletFold", u"FoldStaple",
                                u"<</Collate true /LeadingEdge 0 /Booklet true /OutputType (BOOKLET TRAY) /BookletDetails "
                                u"<< /Type 3 /StapleType 1 /PrintInside true >> >> setpagedevice");
          fBookletStaple = true;
        } else if (k == 111) {
          // Outside a booklet the product is asked for the command of a different finishing value.
          // The built-in text, with no staple, is the same for both.
          if (!productCommand(DataModelIds::FEAT_FINISHINGS,
                              ValueName(fBooklet ? v : DataModelIds::VAL_FIN_BIFOLD_PI), CXString(),
                              csBookletFold))
            csBookletFold = Ppd(u"BookletFold", u"Fold-NoStaple",
                                u"<</Collate true /LeadingEdge 0 /Booklet true /OutputType (BOOKLET TRAY) /BookletDetails "
                                u"<< /Type 3 /StapleType 0 /PrintInside true /PageSet true>> >> setpagedevice");
          fBookletFold = true;
        } else {
          csBookletFold = Ppd(u"BookletFold", u"None", u"2 dict dup /Fold 0 put setpagedevice");
        }
        // E: fold.
        auto folder = [](int iType, bool fInside) {
          // Shared by the four letter folds: type 1 for the Z fold and 2 for the C fold, with the
          // print on the inside or the outside. The dictionary is made for exactly the four keys
          // put into it.
          return Formatted(u"4 dict dup /Fold 4 put dup /OutputType (FOLDER TRAY) put dup /LeadingEdge 0 put dup "
                           u"/FoldDetails 3 dict dup /Type 6 put dup /FoldType %d put dup /PrintInside %s put put "
                           u"setpagedevice",
                           iType, CXString(fInside ? u"true" : u"false"));
        };
        // The output bin qualifies the product lookup of the half-sheet folds, as the command may
        // depend on where the sheet goes.
        const CXString csBin = ValueName(
            roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_BIN)));
        switch (k) {
          case 1011:
          case 1008:
            // Left and right differ only in ImageRotation, 1 for left and 0 for right. The letter
            // folds below do not ask the product data.
            if (!productCommand(DataModelIds::FEAT_FINISHINGS, ValueName(v), csBin, csFold))
              csFold = Ppd(u"Fold", k == 1011 ? u"ZFoldLeft" : u"ZFoldRight",
                           Formatted(u"2 dict dup /Fold 4 put dup /FoldDetails 3 dict dup /Type 6 put dup /FoldType 0 put "
                                     u"dup /ImageRotation %d put put setpagedevice",
                                     k == 1011 ? 1 : 0));
            break;
          case 1000: csFold = Ppd(u"Fold", u"CLFoldInside", folder(2, true)); break;
          case 1001: csFold = Ppd(u"Fold", u"ZLFoldInside", folder(1, true)); break;
          case 1005: csFold = Ppd(u"Fold", u"CLFoldOutside", folder(2, false)); break;
          case 1012: csFold = Ppd(u"Fold", u"ZLFoldOutside", folder(1, false)); break;
          default: break;
        }
      }
    }
    // Queued after the loop, so that only the final choice of each kind goes out. PJL has to come
    // before the PostScript it applies to, hence the start of the stream for the stapleless text.
    queueAt(0, csStapling, fPjlStaple ? static_cast<DWORD>(PSINJECT_BEGINSTREAM) : static_cast<DWORD>(PSINJECT_BEGINSETUP),
            kOnChange);
    setup(csPunching);
    setup(csBookletFold);
    setup(csFold);
  }

  // Step 16: output bin.
  {
    LONG lBin =
        roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_OUTPUT_BIN));
    // An automatic bin is replaced only if the job needs a finisher that is known to be installed.
    // Staples and punches count for both finishers, booklet folds only for the one with a booklet
    // maker. A bin that the job names is never changed.
    if (lBin == DataModelIds::VAL_OUTPUT_BIN_AUTOMATIC &&
        ((lDeliveryUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER && (fStaple || fPunch)) ||
         (lDeliveryUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_BOOKLET_MAKER &&
          (fStaple || fPunch || fBookletFold || fBookletStaple))))
      lBin = DataModelIds::VAL_OUTPUT_BIN_FINISHER_OUTPUT;
    CXString csCommand;
    if (productCommand(DataModelIds::FEAT_OUTPUT_BIN, ValueName(lBin), CXString(), csCommand)) {
      setup(Ppd(u"OutputBin", ValueName(lBin), csCommand));
    } else {
      // A bin that is not in the table, such as one still automatic, queues nothing. For a listed
      // one the printer copies its own attributes for that index into setpagedevice: mailbox 3
      // uses 12. An output that is unknown or null is left alone.
      for (const OutputRow& kr : kaOutputs)
        if (kr.lValue == lBin)
          setup(Ppd(u"OutputBin", kr.pszOption,
                    Formatted(u"currentpagedevice /OutputAttributes get dup %d known {%d get dup null eq { pop } { dup "
                              u"length dict copy setpagedevice} ifelse } {pop} ifelse",
                              kr.iIndex, kr.iIndex)));
    }
  }

  // Step 17: the booklet maker's turn.
  {
    // A separate item keeps this step off the shared one. The dimensions are those of the page
    // record, not of the tray size from step 1.
    PdlInsertion oTurn;
    AddFamilyRotation(hPrinter, pPdev, roJob, oTurn, roList,
                      Dimension(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS),
                      Dimension(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS));
  }

  // Step 18: separator sheets.
  {
    // Off is sent when the job has no separators. The tray text stays empty in that case, because
    // it is only built once a separator kind is found.
    CXString csSeparator = Ppd(u"XSlipSheet", u"Off", u"1 dict dup /SlipSheet 0 put setpagedevice");
    CXString csTray;
    AttributeBytesIndexedList oSeparators;
    bool fKind = false;
    const LONG lKind =
        roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL),
                                              oSeparators)
            ? oSeparators.GetOptionValue(
                  AttributeBytesFeatureId(DataModelIds::FEAT_TRANSPARENCY_SEPARATOR), &fKind)
            : DataModelIds::VAL_UNSPECIFIED;
    if (fKind && lKind != DataModelIds::VAL_UNSPECIFIED) {
      CXString csCommand;
      // The choice between blank and printed is given to the procset as Interleaf 0 or 1. The
      // procset is checked first, so a printer without it skips the call.
      auto interleaf = [](int i) {
        return Formatted(u"/Custom /ProcSet resourcestatus {pop pop /Custom /ProcSet findresource dup /setjobinstruction "
                         u"known {begin 1 dict dup /Interleaf %d put setjobinstruction end}{pop} ifelse} if",
                         i);
      };
      if (productCommand(DataModelIds::FEAT_TRANSPARENCY_SEPARATOR, ValueName(lKind), CXString(),
                         csCommand))
        csSeparator = csCommand;
      else if (lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_BLANK)
        csSeparator = Ppd(u"XSlipSheet", u"Blank", interleaf(0));
      else if (lKind == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_PRINTED)
        csSeparator = Ppd(u"XSlipSheet", u"Printed", interleaf(1));
      // Starts with automatic selection, which remains if the separators name no tray or one that
      // the table does not list.
      csTray = Ppd(u"XSlipSheetTray", u"AutoTray",
                   u"2 dict dup dup /SlipSheet 4 put/SlipSheetDetails 2 dict dup/AutoTraySelect 1 put dup/Type 1 put put "
                   u"setpagedevice");
      AttributeBytesIndexedList oMedia;
      const LONG lTray =
          oSeparators.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)
              ? oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY))
              : DataModelIds::VAL_UNSPECIFIED;
      // Looked up under the separator collection, not the separator kind, since this command
      // depends only on the tray.
      if (productCommand(DataModelIds::FEAT_SEPARATOR_COL, ValueName(lTray), CXString(), csCommand)) {
        csTray = csCommand;
      } else {
        // Numbered as the media positions are, from zero and without tray 5. Tray 5 and the bypass
        // share the name Tray5 and the number 100, in line with their shared role as manual feed
        // elsewhere.
        static const struct {
          LONG lTray;
          const char16_t* pszOption;
          int iSheetTray;
        } kaSheetTrays[] = {{DataModelIds::VAL_MEDIA_TRAY_1, u"Tray1", 0},
                            {DataModelIds::VAL_MEDIA_TRAY_2, u"Tray2", 1},
                            {DataModelIds::VAL_MEDIA_TRAY_3, u"Tray3", 2},
                            {DataModelIds::VAL_MEDIA_TRAY_4, u"Tray4", 3},
                            {DataModelIds::VAL_MEDIA_TRAY_6, u"Tray6", 4},
                            {DataModelIds::VAL_MEDIA_TRAY_7, u"Tray7", 5},
                            {DataModelIds::VAL_MEDIA_TRAY_5, u"Tray5", 100},
                            {DataModelIds::VAL_MEDIA_BYPASS_TRAY, u"Tray5", 100}};
        for (const auto& kr : kaSheetTrays)
          if (kr.lTray == lTray)
            csTray = Ppd(u"XSlipSheetTray", kr.pszOption,
                         Formatted(u"2 dict dup dup /SlipSheet 4 put /SlipSheetDetails 3 dict dup /AutoTraySelect 0 put "
                                   u"dup /Type 1 put dup /SheetTray %d put put setpagedevice",
                                   kr.iSheetTray));
      }
    }
    // The separator itself is queued before its tray. The tray fragment sends SlipSheet 4 and
    // would be overridden by the Off or kind text if the order were turned round.
    setup(csSeparator);
    setup(csTray);
  }

  // Step 19: toner saving.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TONER_SAVER)) ==
      DataModelIds::VAL_TONER_SAVER_STANDARD)
    setup(Ppd(u"XDraftMode", u"On", u"<< /PostRenderingEnhanceDetails << /Type 32 /TonerSaver 1  >> >> setpagedevice"));
  else
    setup(Ppd(u"XDraftMode", u"Off", u"<< /PostRenderingEnhanceDetails << /Type 32 /TonerSaver 0 >> >> setpagedevice"));

  // Step 20: the header comments.
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  // True on every path: a setting that could not be queued does not stop the steps after it, and
  // the caller cannot learn of it from the result.
  return true;
}
