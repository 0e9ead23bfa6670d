/*
 * Gathers a job's booklet or Fennick N-up settings from its PDEV, public DEVMODE and attribute
 * bytes into one BookletJobData, runs ProcessBookletSpoolFile from the spool file to a temporary
 * file, and moves the result over the spool file. PDEV items 8 and 32 decide whether there is work
 * at all, before a temporary file exists. The helpers ahead of the entry point each settle one
 * group of fields, and margins must be settled before the gutter, which falls back on them. Sheet
 * size, margins and gutter reach the module in points, creep in tenths of a point.
 */
#include "OrdanPsBookletVerticalFeature.h"

#include <memory>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BookletJobData.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "Dimension.h"
#include "Forms.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "ProductData.h"
#include "SimpleFile.h"
#include "User.h"
#include "XDevmode.h"
#include "XOemPdev.h"
#include "XPSInsertionCode.h"

namespace {

namespace DM = DataModelIds;

// Thousandths of a millimetre in whole units of dPerInch per inch.
int32_t BookletFromMicrons(LONG lMicrons, double dPerInch) {
  // Adding 0.499999 before the cast rounds a positive value to the nearest unit: 6350 microns at
  // 72 per inch give 18 points, and 353 microns at 720 per inch give 10.006, so 10 tenths of a
  // point.
  return static_cast<int32_t>(lMicrons / 25400.0 * dPerInch + 0.499999);
}

// True only for a normal print job on a model that needs it, and only when the installed job
// storage is not the secure digital card. The device settings are read only once the first two
// tests have passed.
bool BookletDriverCollation(ProductData& roProductData, XDevmode& roDevmode, HANDLE hPrinter) {
  if (!roProductData.IsModelRequireDriverCollation()) return false;
  if (roDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_TYPE)) !=
      DM::VAL_JOB_TYPE_NORMAL_PRINT)
    return false;
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  AttributeBytesIndexedList oInstalled;
  LONG lStorage = 0;
  if (oDeviceSettings.GetCollectionFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
    lStorage = oInstalled.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_JOB_STORAGE_ACTUAL));
  return lStorage != DM::VAL_INSTALLABLE_JOB_STORAGE_ACTUAL_SECURE_DIGITAL_CARD;
}

// The job's sides (as dmDuplex counts them) and copies: its settings' (item
// 1), the public fields only where the settings hold none. Where the plug-in
// makes the collated copies itself the device is asked for one. Settings
// that cannot be read leave the public fields to answer.
void BookletSidesAndCopies(const OrdanPsBookletVerticalFeature::JobRecord& kroJob, const DEVMODEW& krPublic,
                           int32_t& riDuplex, int32_t& riCopies) {
  riDuplex = krPublic.dmDuplex;
  riCopies = krPublic.dmCopies;
  if (std::unique_ptr<MsFeatureManager> apoJob = MsFeatureManager::CreateJobSettingsView(kroJob.hPrinter, *kroJob.pDevmode)) {
    riDuplex = apoJob->GetMsFeatureCurrentDmValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED, riDuplex);
    riCopies = apoJob->GetMsFeatureCurrentDmValue(DM::FEAT_MS_COPIES, riCopies);
  }
  // Has to stay last: a count read from the settings above would otherwise survive, and the module
  // would pass on copies the plug-in already makes.
  if (kroJob.pPdev->m_fDriverCollation) riCopies = 1;
}

// Takes one margin per axis, the larger of the two opposite edges: 12 points left and 18 right
// give iMarginX 18. VAL_MARGINS_NONE and unknown values leave both fields at the 0 they start
// with.
void BookletMargins(ProductData& roProductData, XDevmode& roDevmode, HANDLE hPrinter,
                    const DEVMODEW& krPublic, BookletJobData& roData) {
  const LONG lMargins =
      roDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_BOOKLET_MARGINS));
  if (lMargins == DM::VAL_UNSPECIFIED || lMargins == DM::VAL_MARGINS_STANDARD) {
    // The DEVMODE counts paper in tenths of a millimetre, so times 100 gives thousandths: 2100
    // becomes 210000.
    RECTL rcPaper = {0, 0, static_cast<LONG>(krPublic.dmPaperWidth * 100), static_cast<LONG>(krPublic.dmPaperLength * 100)};
    RECTL rcMargins = {0, 0, 0, 0};
    LayoutFeatureManager::GetPostScriptMarginsForPaperSize(roProductData, hPrinter, krPublic.dmPaperSize, rcPaper,
                                                           rcMargins, Dimension::UNITS_POINTS);
    roData.iMarginX = rcMargins.left > rcMargins.right ? rcMargins.left : rcMargins.right;
    roData.iMarginY = rcMargins.top > rcMargins.bottom ? rcMargins.top : rcMargins.bottom;
  } else if (lMargins != DM::VAL_MARGINS_NONE) {
    X_ASSERT(false, u"Unrecognized booklet margins value %d.", lMargins);
  }
}

}  // namespace

HRESULT OrdanPsBookletVerticalFeature::PostProcessAndRespoolPSAdvLayoutJob(ProductData& roProductData,
                                                                          const JobRecord& kroJob,
                                                                          const CXString& krcsSpoolFile) {
  if (kroJob.pPdev == nullptr || kroJob.pDevmode == nullptr || kroJob.pDevmode->GetPPublicDevmode() == nullptr)
    return E_NOTIMPL;
  LONG lPostProcessing = 0, lFennick = 0, lRotation = 0;
  kroJob.pPdev->GetLongItem(8, lPostProcessing);
  kroJob.pPdev->GetLongItem(32, lFennick);
  if (lPostProcessing == 0 && lFennick == 0) return E_NOTIMPL;

  User oUser(CXString(u"PrinterDriver"));
  const CXString csTemp = oUser.GetTempFileNameW();
  if (csTemp.IsEmpty()) return E_FAIL;
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Ordan PS Book: PostProcessing %s to %s", krcsSpoolFile.GetLpcwstr(), csTemp.GetLpcwstr());

  XDevmode& oDevmode = *kroJob.pDevmode;
  DEVMODEW& rPublic = *oDevmode.GetPPublicDevmode();
  CXString csJobName;
  kroJob.pPdev->GetStringItem(7, csJobName);

  // This record holds bare pointers to the names, so csTemp, csJobName and the caller's spool file
  // name must stay alive and unchanged until the run returns.
  BookletJobData oData;
  oData.hPrinter = nullptr;
  oData.hModule = kroJob.hModule;
  oData.dwProcsetId = 106;
  oData.pszInputPath = krcsSpoolFile.GetLpcwstr();
  oData.pszOutputPath = csTemp.GetLpcwstr();
  oData.pszDocumentName = csJobName.GetLpcwstr();
  int32_t iCopies = 1;
  BookletSidesAndCopies(kroJob, rPublic, oData.iDuplex, iCopies);
  oData.fBooklet = lPostProcessing != 0;
  // Booklet wins when both items are set. The layout and threshold chosen below then have no
  // effect, since the module acts on them only with fFennickNup.
  oData.fFennickNup = lFennick != 0 && lPostProcessing == 0;
  const bool fSimplex = oData.iDuplex == 1;
  // A job with fewer pages than the threshold has its N-up undone. For layout 2 that is one page
  // in simplex and up to two in duplex; for layout 4 it is up to two and up to four. Threshold 0
  // undoes nothing.
  if (lFennick == 1) {
    oData.iFennickNupLayout = 2;
    oData.iFennickNupThreshold = fSimplex ? 2 : 3;
  } else if (lFennick == 2) {
    oData.iFennickNupLayout = 4;
    oData.iFennickNupThreshold = fSimplex ? 3 : 5;
  } else {
    oData.iFennickNupLayout = 1;
    oData.iFennickNupThreshold = 0;
  }
  oData.fDriverCollation = BookletDriverCollation(roProductData, oDevmode, kroJob.hPrinter);
  oData.fMirroredOrder =
      oDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SUBSEQUENT_ROTATION)) ==
      DM::VAL_SUBSEQUENT_ROTATION_ENABLE;
  oData.iCopies = iCopies;
  // A ticket job's copies are the ticket's, its set-up makes one: the
  // booklet leaves the device's count as the set-up made it.
  if (!oData.fDriverCollation &&
      oDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PRINT_Jtkf)))
    oData.iCopies = 0;
  oData.iCollate = 0;
  oData.iOutputDuplex = 0;
  // Lets the page size found in the document's own set-up replace the sheet size below, which then
  // counts only when the scan finds none.
  oData.fDocumentSize = 1;
  // The sheet is the document's paper; a DEVMODE naming a standard paper
  // without its extents gives the paper's own.
  LONG lPaperWidth = rPublic.dmPaperWidth, lPaperLength = rPublic.dmPaperLength;
  XPSInsertionCode::GetDevmodePaperExtents(&rPublic, lPaperWidth, lPaperLength);
  // Tenths of a millimetre to points, with 127, half the divisor, added for rounding: 2100 gives
  // 151327 / 254 = 595, and 2970 gives 842.
  oData.iSheetWidth = static_cast<int32_t>((lPaperWidth * 72 + 127) / 254);
  oData.iSheetHeight = static_cast<int32_t>((lPaperLength * 72 + 127) / 254);
  {
    XPSInsertionCode oInsertionCode(nullptr);
    bool fHonor = false, fOutputUnlisted = false, fPageUnlisted = false;
    XPSInsertionCode::PaperRecord oOutput, oPage;
    CXString csOutput, csPage, csNote;
    oInsertionCode.GetCurrentPageSizeInfo(kroJob.hPrinter, oDevmode, fHonor, oOutput, oPage, fOutputUnlisted,
                                          fPageUnlisted, csOutput, csPage, csNote);
    oData.iCustomSize = fPageUnlisted ? 1 : 0;
  }
  if (lPostProcessing == 2) {
    AttributeBytesIndexedList oEffective, oMediaCol;
    Dimension oWidth, oHeight;
    bool fFound = false;
    if (oDevmode.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                                                 oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol))
      oMediaCol.GetPaperSizeValues(AttributeBytesFeatureId(DM::FEAT_MEDIA_SIZE), oWidth, oHeight, &fFound);
    if (fFound) {
      // Without this the re-spool would put the document's page size back over the output size.
      oData.fDocumentSize = 0;
      oData.iSheetWidth = static_cast<int32_t>(oWidth.GetDoubleValue(Dimension::UNITS_POINTS) + 0.499999);
      oData.iSheetHeight = static_cast<int32_t>(oHeight.GetDoubleValue(Dimension::UNITS_POINTS) + 0.499999);
    } else {
      X_ASSERT(false, u"FEAT_EFFECTIVE_COL/FEAT_MEDIA_COL/FEAT_MEDIA_SIZE was unspecified. This should never be the "
                      u"case when fitting to a new Output Paper Size!");
    }
  }
  BookletMargins(roProductData, oDevmode, kroJob.hPrinter, rPublic, oData);
  bool fFound = false;
  const LONG lGutter = oDevmode.GetIntegerValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_BOOKLET_GUTTER_DIMENSION_X), &fFound);
  // Without a stored gutter twice the vertical margin is taken, so BookletMargins must have run:
  // iMarginY 18 gives 36.
  oData.iGutter = fFound ? BookletFromMicrons(lGutter, 72.0) : 2 * oData.iMarginY;
  fFound = false;
  const LONG lCreep = oDevmode.GetIntegerValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_BOOKLET_GUTTER_CREEP_X), &fFound);
  oData.iCreep = fFound ? BookletFromMicrons(lCreep, 720.0) : 0;
  oData.fRightHandFold =
      oDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_BOOKLET_IMAGE_ORDER)) ==
      DM::VAL_BOOKLET_IMAGE_ORDER_RIGHT_HAND_FOLD;
  oData.iOutlineStyle = oDevmode.GetOptionValueFromAttributeBytes(
                            AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT_OUTLINES)) == DM::VAL_PAGE_LAYOUT_OUTLINES_ON
                            ? 2
                            : 0;
  oData.fBlankPagelet = 0;
  kroJob.pPdev->GetLongItem(20, lRotation);
  // For a right-hand fold ProcessBookletSpoolFile flips this flag and fRotatePagelet, so both are
  // given here as for the other fold.
  oData.fRotateSheet = lRotation == 0;
  oData.fRotatePagelet = 0;
  oData.iPageletsPerPage = 2;
  oData.iSheetOrder = 1;
  oData.fBinderHandling = 1;

  const LONG lResult = ProcessBookletSpoolFile(&oData);
  // Zero is a failure here too: with no page found the module writes no output, so there is
  // nothing to move over the spool file.
  if (lResult < 1) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Ordan PS Book: the booklet module failed (%d); the job stays.", lResult);
    DeleteFileW(csTemp.GetLpcwstr());
    return E_FAIL;
  }
  // One rename: the spool file is either the old job or the re-spooled one.
  if (!MoveFileExW(csTemp.GetLpcwstr(), krcsSpoolFile.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(csTemp.GetLpcwstr());
    return E_FAIL;
  }
  // Appended only after the rename, since bytes added to the old spool file would be replaced
  // along with it. The size leaves out the literal's closing NUL.
  if (kroJob.pfNoJobId != nullptr && *kroJob.pfNoJobId) {
    static const BYTE kabEndOfJob[] = "\x1b%-12345X@PJL EOJ\r\x1b%-12345X";
    SimpleFile oFile(krcsSpoolFile, SimpleFile::CEM_AS_STORED);
    oFile.WriteToTheEndOfFile(0, 0, sizeof kabEndOfJob - 1, kabEndOfJob, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    *kroJob.pfNoJobId = false;
  }
  return S_OK;
}
