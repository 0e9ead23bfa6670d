// The fallback generator of the universal driver: the basic page-device
// requests, each in its own bracket so that a printer that refuses one still
// takes the others, then the rotation and the header comments.
#include <algorithm>
#include <iterator>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "JobStrings.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PdlInsertion.h"
#include "ValueId.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionfallback {

// Turns the page size, media, tray, colour, collation and sides of a job into one block of
// PostScript requests and puts it on the insertion list as a single item. The page size comes from
// GetPageSizeForOutput; the other settings come from the class's members and the devmode. A
// setting that yields no request leaves its string empty and drops out when the block is joined.
// The 180-degree turn is decided after that and goes either to the page or, for a booklet, to the
// device record. The driver's header comments are added last.
struct MediaClassRow {
  LONG lValue;
  LPCWSTR pszClass;
};

// Used twice below: first to decide whether a media gets a class at all, then to fetch the class.
// Adding a row therefore moves that media from a null request to a named one, with no other edit.
constexpr MediaClassRow kaMediaClasses[] = {
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"Paper"},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, u"Transparency"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"Label"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, u"Envelope"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"HeavyPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, u"Special"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT, u"ThinCardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, u"CoatedPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, u"CardStock"},
    {DataModelIds::VAL_MEDIA_TYPE_PHOTOGRAPHIC, u"PhotoPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED, u"ColoredPaper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, u"Prepunched"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"Preprinted"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT, u"ThickCardStock"},
};

// Joins plain text, so a percent sign in a request needs no doubling. Requests with a variable
// part write the same wrapper into their own Format call, and a change to the wrapper has to be
// made there too.
CXString Bracket(LPCWSTR pszRequest) {
  return CXString(u"\n\tfeaturebegin{") + pszRequest + u"}featurecleanup";
}

}  // namespace xpsinsertionfallback

using namespace xpsinsertionfallback;

bool XPSInsertionCode::GeneratePSStringsForFallbackMode(HANDLE hPrinter, XOemPdevPs* pPdev,
                                                        AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                                                        XPdlInsertionData& roList) {
  // Only the record is used here, in tenths of a millimetre. The flags and names are further
  // outputs of the call that this generator ignores.
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  // PageSize is given in points, hence the unit conversion: a width of 2100 tenths of a millimetre
  // is about 595.28 points before rounding.
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  CXString csZ;
  csZ.Format(u"\n\tfeaturebegin{<< /PageSize [%s %s] >> setpagedevice}featurecleanup",
             koWidth.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true),
             koLength.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true));

  // A tray's loaded media (use-ready) and a media of the model that the
  // table has no class for ask for no class: the printer takes what the
  // tray holds; printjob names the media it leaves so.
  CXString csM;
  // Three kinds of media keep a class: those in the table, the custom types 1 to 150, and values
  // from VAL_FIRST_DYNAMIC_ENUM_VALUE up, which have no fixed meaning here and are named from the
  // job further down.
  const bool kfNoClass = m_eMediaType == DataModelIds::VAL_UNSPECIFIED ||
                         (m_eMediaType < DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE &&
                          std::none_of(std::begin(kaMediaClasses), std::end(kaMediaClasses),
                                       [&](const MediaClassRow& kr) { return kr.lValue == m_eMediaType; }) &&
                          !(m_eMediaType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
                            m_eMediaType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150));
  if (kfNoClass) {
    csM = Bracket(u"<< /MediaClass null >> setpagedevice");
  } else {
    // The name is sought in order: the table, then the value name of a custom type, then the job's
    // own media collection. Each later source is tried only while the class is still empty.
    CXString csClass;
    for (const MediaClassRow& krRow : kaMediaClasses)
      if (krRow.lValue == m_eMediaType) csClass = krRow.pszClass;
    if (csClass.IsEmpty() && m_eMediaType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
        m_eMediaType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150)
      csClass = ValueId(m_eMediaType).GetValueName();
    if (csClass.IsEmpty()) {
      // A dynamic value means nothing outside its job, so its name is read from the effective
      // media collection. A new id found there wins over the name of the numeric value.
      AttributeBytesIndexedList oEffective, oMedia;
      CXString csNewId;
      if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
          oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
        const LONG lValue =
            oMedia.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), csNewId);
        csClass = csNewId.IsEmpty() ? ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName()
                                    : csNewId;
      }
      X_ASSERT(false, u"Unhandled media type (%s) in GeneratePSStringsForFallbackMode.", csClass);
    }
    // The class stands between parentheses, where a stray parenthesis or backslash would alter the
    // PostScript string. As the name can come from the job, it passes through ForPostScriptString
    // first.
    csM.Format(u"\n\tfeaturebegin{<< /MediaClass (%s) >> setpagedevice}featurecleanup",
               JobStrings::ForPostScriptString(csClass));
  }

  // A missing device record counts as no override, and a missing devmode as uncollated. The null
  // tests must stay ahead of the reads they protect.
  const bool fCollate = (pPdev == nullptr || !pPdev->m_fCollatedCopiesOverride) && pDevmode != nullptr &&
                        pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLLATION) ==
                            DataModelIds::VAL_MS_COLLATION_COLLATED;
  // False is sent as well as true, because setpagedevice leaves a key that is not mentioned at its
  // current value.
  const CXString csC = Bracket(fCollate ? u"<< /Collate true >> setpagedevice" : u"<< /Collate false >> setpagedevice");

  CXString csT;
  // A null MediaPosition with TraySwitch true lets the printer pick a tray that matches the
  // requested size and media.
  if (m_eInputTray == DataModelIds::VAL_UNSPECIFIED || m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC) {
    csT = Bracket(u"<< /MediaPosition null /TraySwitch true >> setpagedevice");
  } else if (m_eInputTray == DataModelIds::VAL_MEDIA_BYPASS_TRAY) {
    // The bypass tray has no position among trays 1 to 6: it is the manual feed.
    csT = Bracket(u"<< /MediaPosition null /ManualFeed true /TraySwitch false >> setpagedevice");
  } else if (m_eInputTray >= DataModelIds::VAL_MEDIA_TRAY_1 && m_eInputTray <= DataModelIds::VAL_MEDIA_TRAY_6) {
    // Positions count from zero: tray 3 gives 2. The subtraction relies on the values of trays 1
    // to 6 being consecutive.
    CXString csPosition;
    csPosition.Format(u"%d", static_cast<int>(m_eInputTray - DataModelIds::VAL_MEDIA_TRAY_1));
    csT.Format(u"\n\tfeaturebegin{<< /MediaPosition %s /TraySwitch false >> setpagedevice}featurecleanup", csPosition);
  } else {
    X_ASSERT(false, u"Unhandled input tray in GeneratePSStringsForFallbackMode.");
    // An unknown tray lets the printer choose, as for an automatic one.
    csT = Bracket(u"<< /MediaPosition null /TraySwitch true >> setpagedevice");
  }

  CXString csK;
  // With no colour mode set, the string stays empty and the printer's own colour model stands. A
  // mode other than colour asks for gray.
  if (m_eColorMode != DataModelIds::VAL_UNSPECIFIED)
    csK.Format(u"\n\tfeaturebegin{<< /ProcessColorModel /%s>> setpagedevice}featurecleanup",
               CXString(m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_COLOR ? u"DeviceCMYK" : u"DeviceGray"));

  CXString csD;
  // Without a devmode the value is unspecified, which falls to the default case: no sides request
  // is made and the printer keeps its current state.
  switch (pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
                              : DataModelIds::VAL_UNSPECIFIED) {
    case DataModelIds::VAL_SIDES_ONE_SIDED:
      csD = Bracket(u"<< /Duplex false /Tumble false >> setpagedevice");
      break;
    case DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE:
      csD = Bracket(u"<< /Duplex true /Tumble false >> setpagedevice");
      break;
    case DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE:
      csD = Bracket(u"<< /Duplex true /Tumble true >> setpagedevice");
      break;
    default: break;
  }

  CXString csItem;
  // The doubled percent sign prints as one, making the title a PostScript comment, and the newline
  // after it keeps the first request out of that comment. The arguments run collation, size,
  // media, tray, sides, colour.
  csItem.Format(u"\t\t\t\t  \n\t\t\t\t  %% *Basic PostScript Commands\n\t\t\t\t  %s%s%s%s%s%s\n\n", csC, csZ, csM, csT,
                csD, csK);
  PdlInsertion oItem;
  // All the requests share the paper-size key, so a rebuild replaces the block as a whole. The
  // block is queued only if the item could be filled.
  if (FillPdlInsertion(oItem, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, csItem, PDLINSERT_ANYSETUP,
                       PdlInsertion::PDLMODE_ONCE_AND_ON_ANY_CHANGE, 0))
    roList.AddOrUpdateItem(oItem);

  // The layout rule of the 180-degree turn.
  bool fRotate = IsRotate180Needed(hPrinter, pPdev, roJob, pDevmode, false);
  if (!fRotate)
    X_DEBUG_MSG(DebugMessageCategories::psrdll,
                u"ROTATION: Not emitting PDL for Rotate 180.  No rotation, or rotations canceled out.");
  // For a booklet the turn is handed over through long item 20, which is written as 0 too, so that
  // an earlier 1 does not linger. Clearing fRotate then keeps the page from being turned a second
  // time here.
  if (roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET))) {
    if (pPdev != nullptr) pPdev->SetLongItem(20, fRotate ? 1 : 0);
    if (fRotate) X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: Booklet maker will add Rotate 180.");
    fRotate = false;
  }
  // Called even when fRotate is false, with the same page dimensions that went into the PageSize
  // request.
  Add180DegreeRotation(roJob, oItem, roList, koWidth, koLength, fRotate);
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  return true;
}
