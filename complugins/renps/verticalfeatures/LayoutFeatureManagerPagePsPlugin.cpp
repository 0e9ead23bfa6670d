// The PostScript plug-in's build of LayoutFeatureManager: the PDEV
// adjustments (paper margins, true colour, Unidrv imageable area), the
// page-start decisions, the N-up patch at the end of setup and the
// fit-to-page test.
#include <cmath>
#include <cstdio>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "Devmode.h"
#include "Dimension.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Forms.h"
#include "GdiTypes.h"
#include "LayoutFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProfile.h"
#include "PrintDriver.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdev.h"
#include "XOemPdevPs.h"

namespace DM = DataModelIds;

namespace {

// Numbers of long items kept in the PDEV. Handle_STARTPAGE writes the first two and reads the last
// two to decide whether the insertion list is stale. The rotation code has its own constant with
// the number 52, so a renumbering has to cover both places.
constexpr LONG kPgItemBooklet = 8, kPgItemSmart2Up = 32, kPgItemStale49 = 49, kPgItemStale52 = 52;

// Characters that count as white space in a margins line.
bool IsUnidrvSeparator(WCHAR wc) {
  return wc == u' ' || wc == u'\t' || wc == u'x' || wc == u'=' || wc == u'{' || wc == u'}';
}

// Up to ten numbers of a line, each kept at single precision and rounded.
int ParseUnidrvLine(const WCHAR* p, const WCHAR* pEnd, LONG (&ralValues)[10]) {
  // Reading stops at ten values, at the end of the line or at the first token that is not a
  // number. The count returned is the number of values before that point; array elements beyond it
  // keep what the caller put there.
  int iCount = 0;
  while (iCount < 10) {
    while (p < pEnd && IsUnidrvSeparator(*p)) ++p;
    if (p == pEnd) break;
    const WCHAR* pToken = p;
    while (p < pEnd && !IsUnidrvSeparator(*p)) ++p;
    std::string strToken;
    // A character outside ASCII becomes '?', which strtof cannot read, so the token is refused
    // instead of being shortened to a number.
    for (const WCHAR* q = pToken; q < p; ++q) strToken += (*q < 0x80) ? static_cast<char>(*q) : '?';
    char* pszStop = nullptr;
    const float kfValue = std::strtof(strToken.c_str(), &pszStop);
    // The whole token has to be consumed: 12mm is refused, and so are inf, nan and values too
    // large for a float.
    if (pszStop == strToken.c_str() || *pszStop != '\0' || !std::isfinite(kfValue)) break;
    const double kdRounded = std::round(static_cast<double>(kfValue));
    // The range is tested before the cast because converting a double that does not fit a LONG is
    // undefined. Halves round away from zero, so 12.5 becomes 13.
    if (!(kdRounded >= -2147483648.0 && kdRounded <= 2147483647.0)) break;
    ralValues[iCount++] = static_cast<LONG>(kdRounded);
  }
  return iCount;
}

// ToPixels relies on this rounding: at 600 dpi, 5000 thousandths of a millimetre give 5000 / 25400
// * 600 = 118.1, thus 118 pixels.
LONG PgRound(double d) { return static_cast<LONG>(std::round(d)); }
// Thousandths of a millimetre to pixels at the resolution.
LONG ToPixels(LONG lThousandths, LONG lDpi) { return PgRound(lThousandths / 25400.0 * lDpi); }
LONG WholeMm(LONG lThousandths) { return PgRound(lThousandths / 1000.0); }

LONG PgOption(const AttributeBytesReader& kro, LONG lFeature) {
  return kro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), DM::VAL_UNSPECIFIED);
}

// cb is the text length without the terminating zero, so that no zero byte enters the PostScript
// stream. The cast is needed because DrvWriteSpoolBuf takes a non-const pointer.
HRESULT WriteSpool(PDEVOBJ pdevobj, IPrintOemDriverPS* pOemHelp, const char* pszText, DWORD cb) {
  DWORD dwWritten = 0;
  return pOemHelp->DrvWriteSpoolBuf(pdevobj, const_cast<char*>(pszText), cb, &dwWritten);
}

}  // namespace

// Loads one section of the margins file as a block of zero-terminated lines and turns each line
// with ten readable values into an entry. An empty path or a missing section gives an empty
// vector, which GetUnidrvPaperSizeData answers with the default margins. File order is kept, and
// it matters there because the first matching entry usually wins.
std::vector<LayoutFeatureManager::UnidrvPrintableAreaEntry> LayoutFeatureManager::ReadUnidrvPrintableArea(
    const CXString& krcsSection, const CXString& krcsFilePath) {
  std::vector<UnidrvPrintableAreaEntry> vEntries;
  if (krcsFilePath.IsEmpty()) return vEntries;
  constexpr DWORD kcchBuffer = 4096;
  std::vector<WCHAR> vBuffer(kcchBuffer, u'\0');
  // The count leaves out the final zero of the block but includes the zero after each line. A
  // section too long for the buffer is cut at 4094 characters, so lines beyond that are not seen.
  const DWORD kcch =
      GetPrivateProfileSectionW(krcsSection.GetLpcwstr(), vBuffer.data(), kcchBuffer, krcsFilePath.GetLpcwstr());
  if (kcch == 0) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"LayoutFeatureManager::ReadUnidrvPrintableArea(): Note: No optional Unidrv margins data for %s was "
                u"found in %s for this model. Generally only Glinter products provide these data.",
                krcsSection, krcsFilePath);
    return vEntries;
  }
  const WCHAR* const kpBufferLimit = vBuffer.data() + kcch;
  for (const WCHAR* pszEntry = vBuffer.data(); pszEntry < kpBufferLimit && *pszEntry != u'\0';) {
    const WCHAR* pEnd = pszEntry;
    while (pEnd < kpBufferLimit && *pEnd != u'\0') ++pEnd;
    const ptrdiff_t iEntryLen = pEnd - pszEntry;
    LONG al[10] = {};
    const int iCount = ParseUnidrvLine(pszEntry, pEnd, al);
    // Fewer than ten values means the line is reported with its text and adds no entry, so
    // half-filled margins cannot reach the lookup.
    if (iCount != 10) {
      const CXString kcsLine(pszEntry, static_cast<int>(iEntryLen));
      X_ASSERT_AS(
          iCount == 10, "iCount==10",
          u"LayoutFeatureManager::ReadUnidrvPrintableArea(): Error parsing '%s' from %s. Format must be "
          u"exactly: '11x22=33 44 {55 66 77 88} {99 00 AA BB}' and is case-sensitive. Values may be int or "
          u"decimal.",
          kcsLine, krcsFilePath);
    } else {
      // The file gives the landscape origin y before x.
      vEntries.push_back({al[0], al[1], al[2], al[3], al[4], al[5], al[7], al[6], al[8], al[9]});
    }
    // A line that runs right up to the limit has no zero of its own inside the counted range.
    // Stepping over that zero would put the pointer past the limit, so the walk ends here; the
    // line itself has already been handled.
    if (pszEntry + iEntryLen >= kpBufferLimit) {
      X_ASSERT_AS(pszEntry + iEntryLen < kpBufferLimit, "pszEntry + iEntryLen < pBufferLimit");
      break;
    }
    pszEntry = pEnd + 1;
  }
  return vEntries;
}

// Fallback margins for a paper without a table entry. rptArea must arrive holding the full sheet
// in pixels, since it is reduced in place, while rptOrigin is simply overwritten. When no rule
// applies the result is false and both stay as they were.
bool LayoutFeatureManager::GetDefaultUnidrvMargins(ProductData& roProduct, const DEVMODEW& kroDevmode,
                                                   ULONGLONG ullPdl, POINTL& rptArea, POINTL& rptOrigin) {
  // The order of the tests decides: 4 mm support beats the page language, and HPGL2 beats PCL XL
  // when both bits are set. 0.16 inch is about 4 mm.
  double dInches = 0;
  if (roProduct.DoesPCLSupport4MMMargins())
    dInches = 0.16;
  else if ((ullPdl & DRVCAP_PDL_HPGL2) != 0)
    dInches = 0.25;
  else if ((ullPdl & DRVCAP_PDL_PCLXL) != 0)
    dInches = roProduct.GetControllerFamily(false) == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI ? 0.25 : 0.16;
  else
    return false;
  // In the core driver's pixels, whose surface follows the public resolution.
  rptOrigin.x = PgRound(dInches * kroDevmode.dmPrintQuality);
  // Both fields are used as dots per inch. At 600 dpi, 0.16 inch gives an origin of 96 pixels, and
  // a width of 4960 shrinks by 192 to 4768.
  rptOrigin.y = PgRound(dInches * kroDevmode.dmYResolution);
  rptArea.x -= 2 * rptOrigin.x;
  rptArea.y -= 2 * rptOrigin.y;
  return true;
}

// Looks the paper up in the margins file and falls back to GetDefaultUnidrvMargins. The return
// value says whether the area was changed at all; *pfFound says whether the figures came from the
// file, so it stays false when the defaults were used.
bool LayoutFeatureManager::GetUnidrvPaperSizeData(ProductData& roProduct, HANDLE, ULONGLONG ullPdl,
                                                  const DEVMODEW& kroDevmode, POINTL& rptArea, POINTL& rptOrigin,
                                                  bool* pfFound) {
  if (pfFound != nullptr) *pfFound = false;
  CXString csSection(u"OTHER");
  // HPGL2 is asked first, the same precedence as in GetDefaultUnidrvMargins, so section and
  // fallback agree for a mask with both bits.
  if ((ullPdl & DRVCAP_PDL_HPGL2) != 0) {
    csSection = u"PCL5";
  } else if ((ullPdl & DRVCAP_PDL_PCLXL) != 0) {
    csSection = u"PCL6";
  } else {
    X_ASSERT(false, u"Unknown PDL in GetUnidrvPaperSizeData");
  }
  CXString csPath;
  // Emptying the path on failure makes the reader return no entries, whatever GetPath left in the
  // string.
  if (!roProduct.GetPath(ProductData::PD_MARGINS, csPath)) csPath.Empty();
  const std::vector<UnidrvPrintableAreaEntry> kvEntries = ReadUnidrvPrintableArea(csSection, csPath);
  // The DEVMODE holds tenths of a millimetre and the file thousandths; both are compared as whole
  // millimetres. Letter width is 2159 here and 215900 there, and each becomes 216.
  const LONG klWidthMm = PgRound(kroDevmode.dmPaperWidth / 10.0);
  const LONG klLengthMm = PgRound(kroDevmode.dmPaperLength / 10.0);
  const bool kfB5 = klWidthMm == 176 && klLengthMm == 250;
  // The first operand is widened so that the whole chain adds in 64 bits and four large LONG
  // values cannot overflow.
  const auto sum = [](const UnidrvPrintableAreaEntry& k) {
    return static_cast<LONGLONG>(k.lPortraitWidth) + k.lPortraitHeight + k.lLandscapeHeight + k.lLandscapeWidth;
  };
  const UnidrvPrintableAreaEntry* pFound = nullptr;
  // pFound points into kvEntries, which is const and outlives the use of the pointer.
  for (const UnidrvPrintableAreaEntry& kro : kvEntries) {
    if (WholeMm(kro.lPaperWidth) != klWidthMm || WholeMm(kro.lPaperLength) != klLengthMm) continue;
    if (!kfB5) {
      pFound = &kro;
      break;
    }
    // For 176 x 250 mm several entries may match, so the loop runs to the end. Paper code 34 takes
    // the entry with the largest sum of printable sides, other codes the one with the smallest.
    // The comparison is strict, so a tie keeps the earlier entry.
    if (pFound == nullptr || (kroDevmode.dmPaperSize == 34 ? sum(kro) > sum(*pFound) : sum(kro) < sum(*pFound)))
      pFound = &kro;
  }
  if (pFound == nullptr) return GetDefaultUnidrvMargins(roProduct, kroDevmode, ullPdl, rptArea, rptOrigin);
  // In the core driver's pixels: its surface follows the public resolution
  // and orientation, as it does the paper.
  const LONG klX = kroDevmode.dmPrintQuality;
  const LONG klY = kroDevmode.dmYResolution;
  // 1 is portrait; any other value takes the landscape columns.
  if (kroDevmode.dmOrientation == 1) {
    // Table values replace origin and area outright, whereas the defaults shrink the area that
    // came in.
    rptOrigin = {ToPixels(pFound->lPortraitOriginX, klX), ToPixels(pFound->lPortraitOriginY, klY)};
    rptArea = {ToPixels(pFound->lPortraitWidth, klX), ToPixels(pFound->lPortraitHeight, klY)};
  } else {
    rptOrigin = {ToPixels(pFound->lLandscapeOriginX, klX), ToPixels(pFound->lLandscapeOriginY, klY)};
    rptArea = {ToPixels(pFound->lLandscapeWidth, klX), ToPixels(pFound->lLandscapeHeight, klY)};
  }
  if (pfFound != nullptr) *pfFound = true;
  return true;
}

// Moves the edges of the paper rectangle inwards by the PostScript margins, in thousandths of a
// millimetre. Where nothing applies (wrong buffer, other margin choice, no product) it returns
// S_OK and leaves both rectangle and done flag alone; a missing public DEVMODE is the one failure.
HRESULT LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN(WorkflowBase* poWorkflow, XDevmode& roXDevmode,
                                                                   XOemPdev*, void* pvRect, DWORD cbSize,
                                                                   BOOL* pbAdjustmentDone) {
  if (pvRect == nullptr || cbSize != sizeof(RECTL)) return S_OK;
  DEVMODEW* pDevmode = roXDevmode.GetPPublicDevmode();
  if (pDevmode == nullptr) {
    X_ASSERT_AS(roXDevmode.GetPPublicDevmode(), "roXDm.GetPPublicDevmode()",
                u"LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN returning E_FAIL!");
    return E_FAIL;
  }
  const LONG klMargins = PgOption(roXDevmode, DM::FEAT_MARGINS);
  X_DEBUG_MSG(
      DebugMessageCategories::devmode,
      u"Handle_GetPDEVAdjustment_PAPER_MARGIN(): dmPaperSize=%u, UseStandardMargins=%u",
      static_cast<unsigned>(pDevmode->dmPaperSize),
      static_cast<unsigned>(klMargins == DM::VAL_MARGINS_STANDARD || klMargins == DM::VAL_UNSPECIFIED));
  // An unspecified option counts as standard margins here.
  if (klMargins != DM::VAL_MARGINS_STANDARD && klMargins != DM::VAL_UNSPECIFIED) return S_OK;
  ProductData* poProduct = poWorkflow != nullptr ? poWorkflow->GetProductDataObj() : nullptr;
  if (poProduct == nullptr) return S_OK;
  auto* prc = static_cast<RECTL*>(pvRect);
  RECTL rcMargins{0, 0, 0, 0};
  // The rectangle goes in as the paper size, so this call has to come before the edges are moved.
  // With margins of 4000, edges 0 and 210000 become 4000 and 206000.
  GetPostScriptMarginsForPaperSize(*poProduct, poProduct->GetAssociatedPrinterHandle(), pDevmode->dmPaperSize, *prc,
                                   rcMargins, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  prc->left += rcMargins.left;
  prc->top += rcMargins.top;
  prc->right -= rcMargins.right;
  prc->bottom -= rcMargins.bottom;
  if (pbAdjustmentDone != nullptr) *pbAdjustmentDone = TRUE;
  return S_OK;
}

// Can turn true colour off for a booklet job but does not turn it on. Unlike the paper margin
// handler it answers a wrong buffer with E_FAIL.
HRESULT LayoutFeatureManager::Handle_PSCRIPT_GetPDEVAdjustment_PDEV_USE_TRUE_COLOR_TYPE(
    XDevmode& roXDevmode, XOemPdev*, void* pvParam, DWORD cbSize, BOOL* pbAdjustmentDone) {
  if (pvParam == nullptr || cbSize != sizeof(DWORD)) return E_FAIL;
  DEVMODEW* pDevmode = roXDevmode.GetPPublicDevmode();
  if (roXDevmode.GetPOemDm() == nullptr || pDevmode == nullptr ||
      !roXDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_BOOKLET)))
    return S_OK;
  auto* pdwTrueColor = static_cast<DWORD*>(pvParam);
  // Asked while the PDEV is made, before a model holds the job; the one made
  // at the start of the stream takes the public dmColor over item 1's.
  if (pDevmode->dmColor == 1 && *pdwTrueColor != 0) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"GetPDEVAdjustment() Switching to mono per devmode for Booklet job.");
    *pdwTrueColor = 0;
    if (pbAdjustmentDone != nullptr) *pbAdjustmentDone = TRUE;
  } else if (pDevmode->dmColor == 1) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"GetPDEVAdjustment() Already mono. for booklet job");
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"GetPDEVAdjustment() Leaving color enabled for booklet job, per devmode.");
  }
  return S_OK;
}

// pParam is an array of two points, printable area first and origin second. Both are passed on as
// in-out values, because the default margins are subtracted from the area already there.
HRESULT LayoutFeatureManager::Handle_GetPDEVAdjustment_PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE(
    ProductData* poProduct, XDevmode& roXDevmode, XOemPdev*, POINTL* pParam, BOOL* pbAdjustmentDone,
    bool* pfFound) {
  if (pbAdjustmentDone == nullptr) X_ASSERT(pbAdjustmentDone);
  if (pParam == nullptr) return S_OK;
  DEVMODEW* pDevmode = roXDevmode.GetPPublicDevmode();
  if (pDevmode == nullptr) {
    X_ASSERT(false,
             u"LayoutFeatureManager::Handle_GetPDEVAdjustment_PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE returning E_FAIL!");
    return E_FAIL;
  }
  // The option is read for the trace line; the adjustment below does not depend on it.
  const LONG klMargins = PgOption(roXDevmode, DM::FEAT_MARGINS);
  X_DEBUG_MSG(
      DebugMessageCategories::devmode,
      u"Handle_GetPDEVAdjustment_PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE(): dmPaperSize=%u, UseStandardMargins=%u",
      static_cast<unsigned>(pDevmode->dmPaperSize),
      static_cast<unsigned>(klMargins == DM::VAL_MARGINS_STANDARD));
  if (poProduct == nullptr) return S_OK;
  const ULONGLONG kullPdl = CallDriverCapability(poProduct->GetAssociatedPrinterHandle(), DRVCAP_PDL_MASK);
  const bool kfChanged =
      GetUnidrvPaperSizeData(*poProduct, poProduct->GetAssociatedPrinterHandle(), kullPdl, *pDevmode, pParam[0], pParam[1], pfFound);
  // The flag is combined with its old value, so a TRUE set by an earlier adjustment is not
  // cleared.
  if (pbAdjustmentDone != nullptr) *pbAdjustmentDone = *pbAdjustmentDone || kfChanged;
  return S_OK;
}

// Settles the booklet and 2-up items for the page and marks the insertion list stale when one of
// the two stale items is set. The settings are read first, before any member flag is consulted.
void LayoutFeatureManager::Handle_STARTPAGE(XOemPdevPs& roPdev, XDevmode& roXDevmode, HANDLE hPrinter) {
  ReadLayoutSettings(hPrinter, roXDevmode);
  LONG lSmart2Up = 0;
  if (PgOption(roXDevmode, DM::FEAT_PAGE_LAYOUT) == DM::VAL_PAGE_LAYOUT_2_UP &&
      PgOption(roXDevmode, DM::FEAT_ADV_SMART_2_UP) == DM::VAL_ADV_SMART_2_UP_ENABLED) {
    lSmart2Up = 1;
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"FENNICK 2-Up Enabled for this job.");
  }
  // 0 means no driver booklet, 1 a booklet, and 2 a booklet fitted to the output size.
  LONG lBooklet = 0;
  if (m_fDriverBooklet) {
    lBooklet = m_fFitToOutputSize ? 2 : 1;
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"LayoutFeatureMgr:  Ordan Ps Book=ON in CREATEDCPOST");
  }
  if (m_fInboxMode && m_fEmfBooklet && (m_ullPdlType & DRVCAP_PDL_POSTSCRIPT) != 0 &&
      !DriverLoadedContext().IsSpoolerContext()) {
    // The print processor that would make the booklet does not run for a
    // job rendered in the application.
    lBooklet = m_fFitToOutputSize ? 2 : 1;
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureMgr: Fall back to Ordan PS Book in STARTPAGE because job is being rendered in app "
                u"context and print-proc will not run.");
  }
  // Both items are written even when they are 0, so that a value from an earlier page does not
  // linger.
  roPdev.SetLongItem(kPgItemBooklet, lBooklet);
  roPdev.SetLongItem(kPgItemSmart2Up, lSmart2Up);
  LONG l49 = 0, l52 = 0;
  roPdev.GetLongItem(kPgItemStale49, l49);
  roPdev.GetLongItem(kPgItemStale52, l52);
  if (l49 != 0 || l52 != 0) roPdev.m_oPdlInsertionData.m_eState = XPdlInsertionData::LISTSTALE;
}

// Writes at most one of two PostScript patches for an N-up job. Without outlines it switches the
// N-up frame off and is done; with outlines it passes on the paper margin. A null PDEV or helper
// throws, while other languages and 1-up write nothing.
void LayoutFeatureManager::Handle_PSINJECT_ENDSETUP(XDevmode& roXDevmode, XOemPdevPs* poPdev, PDEVOBJ pdevobj,
                                                    IPrintOemDriverPS* pOemHelp, ProductData& roProduct,
                                                    HANDLE hPrinter) {
  if (poPdev == nullptr || pOemHelp == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"LayoutFeatureManager::Handle_PSINJECT_ENDSETUP():  Invalid argument, NULL pdevobj and/or pOEMHelp.");
  ReadLayoutSettings(hPrinter, roXDevmode);
  if ((m_ullPdlType & DRVCAP_PDL_POSTSCRIPT) == 0 ||
      m_ePageLayout == static_cast<DM::tagValueEnum>(DM::VAL_PAGE_LAYOUT_1_UP))
    return;
  if (PgOption(roXDevmode, DM::FEAT_PAGE_LAYOUT_OUTLINES) != DM::VAL_PAGE_LAYOUT_OUTLINES_ON) {
    static const char kszBorders[] = "\r\n%ODQ Disable Nup Borders\r\n/framenup false def\r\n";
    WriteSpool(pdevobj, pOemHelp, kszBorders, sizeof(kszBorders) - 1);
    return;
  }
  const DEVMODEW* kpDevmode = roXDevmode.GetPPublicDevmode();
  if (m_eMargins == static_cast<DM::tagValueEnum>(DM::VAL_MARGINS_NONE) || kpDevmode == nullptr) return;
  // Tenths of a millimetre times 100 give thousandths: 2100 becomes 210000. The margins themselves
  // are requested in points.
  const RECTL krcPaper{0, 0, static_cast<LONG>(kpDevmode->dmPaperWidth) * 100,
                       static_cast<LONG>(kpDevmode->dmPaperLength) * 100};
  RECTL rcMargins{0, 0, 0, 0};
  GetPostScriptMarginsForPaperSize(roProduct, hPrinter, kpDevmode->dmPaperSize, krcPaper, rcMargins,
                                   Dimension::UNITS_POINTS);
  LONG lLargest = rcMargins.left;
  // papermarg_nup holds a single number, so the widest of the four margins is taken: 12, 12, 12
  // and 18 points give 18.
  for (const LONG kl : {rcMargins.top, rcMargins.right, rcMargins.bottom}) lLargest = kl > lLargest ? kl : lLargest;
  char szPatch[255];
  // %%%% prints as %%, a PostScript comment. The text is far shorter than the buffer, so the
  // returned length is also the number of bytes to send.
  const int kcch = std::snprintf(szPatch, sizeof(szPatch), "\r\n%%%%ODQ Nup Margin Patch\r\n/papermarg_nup %u def\r\n",
                                 static_cast<unsigned>(lLargest));
  if (kcch > 0) WriteSpool(pdevobj, pOemHelp, szPatch, static_cast<DWORD>(kcch));
}

bool LayoutFeatureManager::IsPostScriptFitToPageNeeded(HANDLE hPrinter, XDevmode& roXDevmode, XOemPdev& roPdev) {
  // The prolog's question is the insertion code's, asked of the job DEVMODE.
  return IsPostScriptFitToPageNeeded(hPrinter, static_cast<const AttributeBytesReader&>(roXDevmode), &roPdev);
}

// Tells whether a new side starts on a different paper than the side before. The question applies
// to two-sided N-up jobs without booklet, fitting or scaling; otherwise the answer is false. The
// call also updates the record, so asking twice for one page does not give the same answer.
bool XOemPdev::HasSheetPaperSizeChanged(SheetTracking& roRecord, SHORT sPaperSize, DWORD dwFields,
                                        SHORT sPaperLength, SHORT sPaperWidth) {
  const bool kfFit =
      roRecord.eJobType != DM::VAL_JOB_TYPE_FAX &&
      (roRecord.eFitForceToPage == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE ||
       (roRecord.eHonorOutputSize == DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE &&
        roRecord.eOutputSize != DM::VAL_UNSPECIFIED && roRecord.eOutputSize != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));
  // Manual scaling at 100 percent changes nothing and therefore does not count as scaling.
  const bool kfManual =
      roRecord.eFitForceToPage == DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE && roRecord.lScalingPercentage != 100;
  const LONG klLayout = roRecord.ePageLayout;
  const bool kfApplies = !kfFit && !kfManual && roRecord.eSides != DM::VAL_SIDES_ONE_SIDED &&
                         !roRecord.fBooklet && klLayout != DM::VAL_UNSPECIFIED && klLayout != DM::VAL_PAGE_LAYOUT_1_UP;
  bool fChanged = false;
  if (kfApplies) {
    // With a layout not listed below this stays 1. A remainder by 1 is 0, so the test for the
    // first page of a side fails and the answer is false.
    ULONG ulPerSide = 1;
    switch (klLayout) {
      case DM::VAL_PAGE_LAYOUT_2_UP: ulPerSide = 2; break;
      case DM::VAL_PAGE_LAYOUT_4_UP: ulPerSide = 4; break;
      case DM::VAL_PAGE_LAYOUT_6_UP: ulPerSide = 6; break;
      case DM::VAL_PAGE_LAYOUT_9_UP: ulPerSide = 9; break;
      case DM::VAL_PAGE_LAYOUT_16_UP: ulPerSide = 16; break;
      default: break;
    }
    // True for the first page of a side: with 4 pages per side, when ulPagesStarted is 0, 4 or 8.
    // A size change in the middle of a side is neither reported nor recorded here.
    if ((roRecord.ulPagesStarted + 1) % ulPerSide == 1) {
      // One length or width flag makes the size custom. Custom sizes compare by dimensions, and
      // moving from a named to a custom size counts as a change; named sizes compare by code. The
      // old record has to be read before it is overwritten below.
      const bool kfCustom = (dwFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0;
      fChanged = kfCustom ? !(roRecord.fLastCustom && sPaperLength == roRecord.sLastPaperLength &&
                              sPaperWidth == roRecord.sLastPaperWidth)
                          : sPaperSize != roRecord.sLastPaperSize;
      roRecord.fLastCustom = kfCustom;
      roRecord.sLastPaperSize = sPaperSize;
      roRecord.sLastPaperLength = sPaperLength;
      roRecord.sLastPaperWidth = sPaperWidth;
    }
  }
  // Runs on every call, whatever the layout, and compares page with page. -1 means there was no
  // page before, so the first page reports no change. The new code is stored after the comparison.
  roRecord.fPaperSizeChangedSincePreviousPage =
      roRecord.lPreviousPagePaperSize != -1 && roRecord.lPreviousPagePaperSize != sPaperSize;
  roRecord.lPreviousPagePaperSize = sPaperSize;
  return fChanged;
}
