// The LAN fax cover sheet as the UI plug-in makes it: a one-page side job of
// the same driver into a temporary file, whose page is cut out and handed to
// the main job; and the cover sheet's watermark (preview, deletion, macro).
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::zevoze
#include <algorithm>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "CExtEscape.h"
#include "DataModelFeatureServices.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "OptionFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include <cstdio>
#include <cstdlib>
#include "Devmode.h"
#include "Dimension.h"
#include "Gdi.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PageSize.h"
#include "PclHalftone.h"
#include "PdlWatermarkMacro.h"
#include "PlatformArithmetic.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "Spooler.h"
#include "Printer.h"
#include "ProductData.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WatermarkIniApi.h"
#include "WorkflowObject.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace DM = DataModelIds;

namespace zevozecover {

// Bits of m_ullDriverCapability. Where the code chooses one language, PostScript is tested before
// PCL 5 and PCL 5 before PCL XL, so a mask with several bits takes the first of them.
constexpr ULONGLONG kullPs = 0x200, kullPcl5 = 0x80, kullPclXl = 0x40;

// A null exception stands for one of unknown type. The line number reported is that of this
// helper, so the method name passed in is what tells the place.
void ReportException(const std::exception* kpException, const char16_t* kpszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                          __LINE__, CXString(kpszMethod), nullptr, nullptr, CXString(), CXString());
}

// First position of the pattern from the start (fFromEnd: its last one);
// a zero byte of the pattern matches any byte.
size_t FindPattern(const ByteBuffer& krbuf, const BYTE* kpbPattern, size_t cbPattern, bool fFromEnd) {
  // An empty pattern finds nothing, and a pattern longer than the buffer is turned away before the
  // subtraction below could wrap round.
  if (cbPattern == 0 || krbuf.size() < cbPattern) return std::string::npos;
  // The last position at which the whole pattern still fits: 10 bytes and a pattern of 4 give 6.
  const size_t klast = krbuf.size() - cbPattern;
  auto Matches = [&](size_t at) {
    for (size_t i = 0; i < cbPattern; ++i)
      if (kpbPattern[i] != 0 && krbuf[at + i] != kpbPattern[i]) return false;
    return true;
  };
  if (fFromEnd) {
    // Counting down inside the condition lets the unsigned index reach 0 and stop there. With a
    // last position of 6 it starts at 7 and tries 6 down to 0.
    for (size_t at = klast + 1; at-- > 0;)
      if (Matches(at)) return at;
  } else {
    for (size_t at = 0; at <= klast; ++at)
      if (Matches(at)) return at;
  }
  return std::string::npos;
}

// The length comes from strlen, so a text pattern holds no zero byte and therefore no wildcard.
size_t FindText(const ByteBuffer& krbuf, const char* kpsz, bool fFromEnd) {
  return FindPattern(krbuf, reinterpret_cast<const BYTE*>(kpsz), std::strlen(kpsz), fFromEnd);
}

// One (offset, length) block of the macro, checked against the macro's size.
struct MacroBlock {
  // Points into the macro and owns nothing, so the macro must outlive the block. Null with length
  // 0 means the macro has no such block.
  const BYTE* kpb = nullptr;
  DWORD cb = 0;
};

// Returns false only for a block that does not lie inside the macro. An absent block, length 0, is
// accepted whatever its offset and comes back empty.
bool MacroBlockAt(const _PDLMACRO* kpMacro, DWORD dwOffset, DWORD cbLength, MacroBlock& roBlock) {
  roBlock = MacroBlock();
  if (cbLength == 0) return true;
  // The offset is checked against the size first, so the subtraction cannot wrap, and no sum of
  // offset and length is formed that could overflow. In a macro of 1000 bytes, a block at 900 may
  // have 100 bytes but not 101, given a header of at most 900.
  if (dwOffset < sizeof(PDLMACRO) || dwOffset > kpMacro->dwSize || cbLength > kpMacro->dwSize - dwOffset) return false;
  roBlock.kpb = reinterpret_cast<const BYTE*>(kpMacro) + dwOffset;
  roBlock.cb = cbLength;
  return true;
}

void Append(ByteBuffer& rbuf, const MacroBlock& kro) {
  // An empty block has a null pointer, so it is left out instead of being turned into a range.
  if (kro.cb != 0) rbuf.insert(rbuf.end(), kro.kpb, kro.kpb + kro.cb);
}

}  // namespace zevozecover

// ---------------------------------------------------------------------------
// The cover sheet's watermark.
// ---------------------------------------------------------------------------

int ZevOzeVerticalFeature::GetDrawOptions() {
  // Without a whole cover sheet record there is no draw mode to read at offset 572, and blended is
  // assumed.
  const LONG klMode = m_bufCoverSheetRecord.size() == kcbCoverSheetRecord
                          ? RecordInt32(m_bufCoverSheetRecord, 572)
                          : DM::VAL_WATERMARK_DRAWMODE_BLENDED;
  // These base values are the ones in GetMacroDrawOptions plus 1, for instance 0x4831 here against
  // 0x4830 there. A change to one set probably concerns the other.
  int iOptions = klMode == DM::VAL_WATERMARK_DRAWMODE_BACKGROUND ? 0x4831 : klMode == DM::VAL_WATERMARK_DRAWMODE_BLENDED ? 0x4823 : 0x4821;
  // The controller bit is added to whichever base was chosen: background becomes 0xC831.
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) iOptions |= 0x8000;
  X_ASSERT_AS(
      m_eControllerFamily != DM::VAL_UNSPECIFIED, "m_eControllerFamily != VAL_UNSPECIFIED",
      u"Unspecified controller family in GetDrawOptions!  Means that we never initialized the zevoze object "
      u"before use.");
  return iOptions;
}

// Takes the draw mode from the caller and adds what depends on the page language and the
// controller. Blended on a PostScript driver gives 0x4822 with 0x4, so 0x4826, and 0xC826 on the
// TARVOS family.
DWORD ZevOzeVerticalFeature::GetMacroDrawOptions(LONG lDrawMode) const {
  DWORD dw = lDrawMode == DM::VAL_WATERMARK_DRAWMODE_BACKGROUND ? 0x4830 : lDrawMode == DM::VAL_WATERMARK_DRAWMODE_BLENDED ? 0x4822 : 0x4820;
  // The raster graphics mode is looked at only for PCL 5 without PostScript; PCL XL adds neither
  // bit.
  if ((m_ullDriverCapability & zevozecover::kullPs) != 0)
    dw |= 0x4;
  else if ((m_ullDriverCapability & zevozecover::kullPcl5) != 0 && m_eGraphicsMode == DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER)
    dw |= 0x8;
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) dw |= 0x8000;
  return dw;
}

// Makes the watermark macro of the cover sheet, or returns null when there is none to make or
// making it failed. The caller owns the macro and gives it back through Gen5xGenerateWmPDLCleanup.
PDLMACRO* ZevOzeVerticalFeature::CreateWatermark(HANDLE hDc, DEVMODEW* pDevmode, void* pCoreHelper) {
  X_ASSERT_AS(hDc != 0, "hDC != 0");
  X_ASSERT(pDevmode != 0);
  if (hDc == nullptr || pDevmode == nullptr) return nullptr;
  try {
    // The reads at fixed offsets below rely on the record having its full size.
    if (m_bufCoverSheetRecord.size() != kcbCoverSheetRecord) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Skipping Watermarks because there is no coversheet data");
      return nullptr;
    }
    const LONG klNumber = RecordInt32(m_bufCoverSheetRecord, 568);
    if (klNumber <= 0) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Skipping Watermarks because the watermark ID is invalid!");
      return nullptr;
    }
    if ((m_ullDriverCapability & kullFaxPdlMask) == 0) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Skipping Watermarks because the PDL type is unsupported!");
      return nullptr;
    }
    const DWORD kdwOptions = GetMacroDrawOptions(RecordInt32(m_bufCoverSheetRecord, 572));
    // Ends both names inside their arrays, even if they fill the 32 characters. This writes to the
    // DEVMODE passed in, which in CreateCoverSheet is the copy, not the main job's. A shorter
    // DEVMODE is left alone because it may not reach that far.
    if (pDevmode->dmSize > 219) {
      pDevmode->dmDeviceName[CCHDEVICENAME - 1] = 0;
      pDevmode->dmFormName[CCHFORMNAME - 1] = 0;
    }
    XDevmode oXDevmode(pDevmode);
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, oXDevmode, 5, static_cast<IPrintCoreHelper*>(pCoreHelper), nullptr);
    WorkflowObject oWorkflow(m_hPrinter);
    // Without a workflow the product data already held by this object serves; with neither there
    // is no macro.
    ProductData* poProduct = oWorkflow.IsWorkflowInitialized() ? oWorkflow.GetProductDataObj() : m_pProductData;
    if (poProduct == nullptr) return nullptr;
    ByteBuffer bufHalftone, bufTrc;
    SIZE sizeHalftone{0, 0};
    // The halftone needs PCL 5, a workflow and a feature manager together. Otherwise the generator
    // gets empty buffers and a size of 0 by 0.
    if ((m_ullDriverCapability & zevozecover::kullPcl5) != 0 && oWorkflow.IsWorkflowInitialized() && apoManager)
      PclHalftone().GetPclHalftone(bufHalftone, m_hPrinter, *poProduct, oXDevmode, *apoManager, sizeHalftone, bufTrc);
    return Gen5xGenerateWmPDL(static_cast<HDC>(hDc), pDevmode, m_csPrinterName.GetLpcwstr(), GetINIPath().GetLpcwstr(),
                              klNumber, 100, kdwOptions, static_cast<int>(m_ullDriverCapability & 0xFFFFFFFFu),
                              sizeHalftone, bufHalftone, bufTrc, *poProduct, 1);
  } catch (const std::exception& kro) {
    // The exception ends here and null is returned, so CreateCoverSheet goes on and prints the
    // sheet without a watermark.
    zevozecover::ReportException(&kro, u"ZevOzeVerticalFeature::CreateWatermark");
  } catch (...) {
    zevozecover::ReportException(nullptr, u"ZevOzeVerticalFeature::CreateWatermark");
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The cover sheet side job.
// ---------------------------------------------------------------------------

CXString ZevOzeVerticalFeature::CreateExclusiveTempFile(LPCWSTR pszPrefix) {
  // Tries up to eight names and returns the first file it could create itself, or an empty string.
  // The caller has to delete the file.
  OperatingSystem oOs;
  for (int iTry = 0; iTry < 8; ++iTry) {
    const CXString kcsName = oOs.GetTempFileNameW(pszPrefix, 0);
    if (kcsName.IsEmpty()) continue;
    // Created new: a name that exists (or a link planted under it) is never used.
    HANDLE hFile = CreateFileW(kcsName.GetLpcwstr(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) continue;
    // Only the file is wanted, not the handle: the print job opens it again by name.
    CloseHandle(hFile);
    return kcsName;
  }
  return CXString();
}

// Prints the cover sheet as a separate job into a temporary file and has GetZevOzeCoversheet cut
// the page out into m_bufCoverSheetPdl. E_NOTIMPL means no cover sheet is wanted or its records
// are not whole, E_FAIL that making it failed. The caller's DEVMODE is read, while the changes for
// the sheet go into a copy.
HRESULT ZevOzeVerticalFeature::CreateCoverSheet(HANDLE hDc, DEVMODEW* pDevmode, ApplicationFeatureServices* poServices,
                                                void* pCoreHelper) {
  X_ASSERT(pDevmode != 0);
  if (hDc == nullptr || pDevmode == nullptr || m_bufFaxJobRecord.size() != kcbFaxJobRecord ||
      RecordInt32(m_bufFaxJobRecord, 0) != DM::VAL_ZEVOZE_COVERSHEET_ON ||
      m_bufCoverSheetRecord.size() != kcbCoverSheetRecord)
    return E_NOTIMPL;
  // Paper width and height in tenths of a millimetre, 2159 by 2794 for Letter.
  const LONG klWidth = RecordInt32(m_bufCoverSheetRecord, 576), klHeight = RecordInt32(m_bufCoverSheetRecord, 580);
  // The DEVMODE holds both as signed 16-bit values, hence the upper limit.
  if (klWidth <= 0 || klHeight <= 0 || klWidth > 32767 || klHeight > 32767) return E_FAIL;
  // Failure is assumed until the page has been cut out. The handles, the macro and the file name
  // are declared outside the try block so that the cleanup at the end reaches them after an
  // exception as well.
  HRESULT hr = E_FAIL;
  HANDLE hCoverPrinter = nullptr;
  HDC hdcCover = nullptr;
  PDLMACRO* pMacro = nullptr;
  CXString csTempFile;
  try {
    const LONG klNumber = RecordInt32(m_bufCoverSheetRecord, 568);
    if (klNumber > 0) {
      CXString csIni = GetINIPath();
      // GetZevOzeCoversheet later needs to know whether the watermark is text. A type other than
      // these two leaves the kind as it was.
      const XWMTYPE_ENUM keType = xWmGetType(const_cast<LPWSTR>(csIni.GetLpcwstr()), klNumber);
      if (keType == XWMTYPE_BITMAP) m_lWatermarkKind = DM::VAL_WATERMARK_TYPE_WM_TYPE_BITMAP;
      if (keType == XWMTYPE_TEXT) m_lWatermarkKind = DM::VAL_WATERMARK_TYPE_WM_TYPE_TEXT;
    }
    // The sheet goes into the main job: its resolution and colour are the job's settings'.
    int iResolution = pDevmode->dmPrintQuality;
    bool fColour = pDevmode->dmColor == 2;
    {
      XDevmode oJob(pDevmode);
      if (std::unique_ptr<MsFeatureManager> apoJob =
              MsFeatureManager::CreateJobSettingsView(m_hPrinter, oJob, static_cast<IPrintCoreHelper*>(pCoreHelper))) {
        // The fallback packs the two resolutions into one value, the print quality in the high
        // word: 600 by 600 is 0x02580258. Shifting right by 16 gives back 600, and the cast to
        // SHORT keeps a negative quality negative.
        const LONG klResolution = apoJob->GetMsFeatureCurrentDmValue(
            DM::FEAT_MS_RESOLUTION, LONG((DWORD(WORD(pDevmode->dmPrintQuality)) << 16) | WORD(pDevmode->dmYResolution)));
        iResolution = SHORT(DWORD(klResolution) >> 16);
        fColour = apoJob->GetMsFeatureCurrentDmValue(DM::FEAT_MS_COLOR_MODE, pDevmode->dmColor) == 2;
      }
    }
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Making a copy of devmode");
    // The driver's private part follows the public one and has to be copied with it, or the side
    // job would lose the driver's own settings.
    const size_t kcbDevmode = static_cast<size_t>(pDevmode->dmSize) + pDevmode->dmDriverExtra;
    ByteBuffer bufCopy(reinterpret_cast<const BYTE*>(pDevmode), static_cast<DWORD>(kcbDevmode));
    auto* pCopy = reinterpret_cast<DEVMODEW*>(bufCopy.data());
    // The sheet is portrait at full scale whatever the main job uses; the field bits make the
    // driver heed both values.
    pCopy->dmOrientation = 1;
    pCopy->dmFields |= DM_ORIENTATION;
    pCopy->dmScale = 100;
    pCopy->dmFields |= DM_SCALE;
    // Set for standard and custom paper alike. The field bits chosen below decide whether the
    // driver is told to use them.
    pCopy->dmPaperWidth = static_cast<short>(klWidth);
    pCopy->dmPaperLength = static_cast<short>(klHeight);
    bool fStandard = false;
    if (poServices != nullptr) {
      const ApplicationFeatureServicesBase::PageSizeVector kvSizes =
          poServices->GetPageSizes(Dimension(static_cast<double>(klWidth), Dimension::UNITS_TENTHS_OF_MMS),
                                   Dimension(static_cast<double>(klHeight), Dimension::UNITS_TENTHS_OF_MMS), false, false);
      // The first match alone is considered, and a custom one counts as no match.
      if (!kvSizes.empty() && !poServices->IsCustomMsId(kvSizes.front().GetMsId())) {
        fStandard = true;
        pCopy->dmPaperSize = static_cast<short>(kvSizes.front().GetMsId());
        // A standard paper goes by its number, so the bits for explicit dimensions and a form name
        // inherited from the job are cleared; they could name a different paper.
        pCopy->dmFields = (pCopy->dmFields & ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME)) | DM_PAPERSIZE;
        const int kiType = static_cast<int>(kvSizes.front().GetType());
        // For these two types the dimensions are announced along with the paper number.
        if (kiType == 25003 || kiType == 25007) pCopy->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
      }
    }
    if (!fStandard) {
      // 256 is the user-defined paper. Its number is not announced, so that width and length
      // determine the page.
      pCopy->dmPaperSize = 256;
      pCopy->dmFields = (pCopy->dmFields & ~static_cast<DWORD>(DM_PAPERSIZE | DM_FORMNAME)) | DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Demvode now modified for paper size");
    PRINTER_DEFAULTSW oDefaults{const_cast<LPWSTR>(u"raw"), pCopy, READ_CONTROL | PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<LPWSTR>(m_csPrinterName.GetLpcwstr()), &hCoverPrinter, &oDefaults)) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"OpenPrinter failed because %u", static_cast<unsigned>(GetLastError()));
      hCoverPrinter = nullptr;
    } else {
      hdcCover = CreateDCW(m_csDriverName.GetLpcwstr(), m_csPrinterName.GetLpcwstr(), nullptr, pCopy);
      // A second attempt with the printer name alone, in case the driver name is not accepted.
      if (hdcCover == nullptr) hdcCover = CreateDCW(nullptr, m_csPrinterName.GetLpcwstr(), nullptr, pCopy);
      if (hdcCover == nullptr) {
        X_DEBUG_MSG(DebugMessageCategories::zevoze, u"CreateDC failed because %u", static_cast<unsigned>(GetLastError()));
      } else {
        X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Indiciating we have a side job - ZEVOZE");
        // Has to be stored in this device context before its document starts, as the driver would
        // otherwise take the sheet for an ordinary job.
        VirtualizedPDevJobDataMgr(static_cast<HANDLE>(hdcCover), hCoverPrinter).StorePDevItemViaVirtualizedPDev(11, 2L);
        // Made for the cover sheet's own device context and the changed copy. Null is allowed from
        // here on.
        pMacro = CreateWatermark(static_cast<HANDLE>(hdcCover), pCopy, pCoreHelper);
        csTempFile = CreateExclusiveTempFile(u"XLF");
        if (!csTempFile.IsEmpty()) {
          DOCINFOW oDoc{};
          oDoc.cbSize = sizeof(oDoc);
          oDoc.lpszDocName = u"ZevOze Cover Sheet";
          oDoc.lpszOutput = csTempFile.GetLpcwstr();
          oDoc.lpszDatatype = u"raw";
          // If the document does not start, the temporary file stays empty and GetZevOzeCoversheet
          // answers E_FAIL for it.
          if (StartDocW(hdcCover, &oDoc) > 0) {
            StartPage(hdcCover);
            // The languages treat the macro differently: the PostScript page writes part of it
            // itself and the cutting adds the rest, while otherwise the driver gets it whole
            // before the page is drawn.
            if ((m_ullDriverCapability & zevozecover::kullPs) != 0) {
              WritePostScriptCoverSheet(hdcCover, pCopy, iResolution, fColour, pMacro);
            } else {
              if (pMacro != nullptr) {
                char chOut = 0;
                ExtEscape(hdcCover, static_cast<int>(0xF4357504u), static_cast<int>(pMacro->dwSize),
                          reinterpret_cast<LPCSTR>(pMacro), 1, &chOut);
                // Released as soon as the driver has had it. In the PostScript branch it is kept,
                // because GetZevOzeCoversheet still copies its blocks.
                pMacro = Gen5xGenerateWmPDLCleanup(pMacro);
              }
              DrawPclCoverSheet(hdcCover, pCopy, iResolution);
            }
            // Page and document must be ended before the file is read, or the output in it could
            // be incomplete.
            EndPage(hdcCover);
            EndDoc(hdcCover);
          }
        }
      }
    }
    if (hCoverPrinter != nullptr) ClosePrinter(hCoverPrinter);
    // Cleared so that the common cleanup does not close the handle a second time.
    hCoverPrinter = nullptr;
    if (!csTempFile.IsEmpty()) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"About to parse ZevOze Coversheet file");
      hr = GetZevOzeCoversheet(pMacro, csTempFile, RecordInt32(m_bufCoverSheetRecord, 572));
    }
  } catch (const std::exception& kro) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ERROR: A non-Ordan Exception occurred! - %s", CXString(kro.what()).GetLpcwstr());
    hr = E_FAIL;
  } catch (...) {
    zevozecover::ReportException(nullptr, u"ZevOzeVerticalFeature::CreateCoverSheet");
    hr = E_FAIL;
  }
  // Reached after success, failure and exceptions alike, so each handle is tested before it is
  // released.
  if (hCoverPrinter != nullptr) ClosePrinter(hCoverPrinter);
  // The page is in memory by now if it was found; the file is removed in either case.
  if (!csTempFile.IsEmpty()) OperatingSystem::DeleteFileW(csTempFile);
  if (hdcCover != nullptr) DeleteDC(hdcCover);
  Gen5xGenerateWmPDLCleanup(pMacro);
  return hr;
}

// Reads the side job's output, cuts out the page between two marks of the page language and adds
// the watermark blocks and page end it needs. The result goes to m_bufCoverSheetPdl only on
// success; a failure leaves the earlier content there.
HRESULT ZevOzeVerticalFeature::GetZevOzeCoversheet(const PDLMACRO* kpMacro, const CXString& krcsFile, LONG lDrawMode) {
  using namespace zevozecover;
  ByteBuffer bufFile;
  {
    std::ifstream oIn(plat::ResolveHostPath(krcsFile.GetLpcwstr()), std::ios::binary);
    if (!oIn) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"CreateFile (%s) failed because %s", krcsFile.GetLpcwstr(), u"it cannot be opened");
      return E_FAIL;
    }
    // The surrounding block closes the stream here, before CreateCoverSheet deletes the file.
    bufFile.assign(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
  }
  if (bufFile.empty()) return E_FAIL;
  // Both stay at npos when the driver has none of the three languages, and the check further down
  // then fails.
  size_t atStart = std::string::npos, atEnd = std::string::npos;
  if ((m_ullDriverCapability & kullPs) != 0) {
    atStart = FindText(bufFile, "%%BeginProlog", false);
    if (atStart != std::string::npos) atStart += std::strlen("%%BeginProlog");
    // This is the closing mark WritePostScriptCoverSheet sends, so the two texts must stay the
    // same. It is sought from the end, which takes the last one.
    atEnd = FindText(bufFile, "%%EnDOdQZeVoZe\r", true);
  } else if ((m_ullDriverCapability & kullPcl5) != 0) {
    atStart = FindText(bufFile, "@PJL ENTER LANGUAGE=PCL\n", false);
    if (atStart == std::string::npos) atStart = FindText(bufFile, "@PJL ENTER LANGUAGE=PCL\r", false);
    // Both spellings of the line have the same length, so one skip fits either.
    if (atStart != std::string::npos) atStart += std::strlen("@PJL ENTER LANGUAGE=PCL\n");
    // The last form feed ends the page and is itself left out. Without one, the end-of-job lines
    // serve as the mark.
    atEnd = FindText(bufFile, "\x0C", true);
    if (atEnd == std::string::npos) atEnd = FindText(bufFile, "\x1B%-12345X@PJL EOJ\n\x1B%-12345X", true);
    if (atEnd == std::string::npos) atEnd = FindText(bufFile, "\x1B%-12345X@PJL EOJ\r\n\x1B%-12345X", true);
  } else if ((m_ullDriverCapability & kullPclXl) != 0) {
    // The zero bytes in these tables match any value, as FindPattern has it. That is also why the
    // length is taken with sizeof: strlen would stop at the first of them.
    static const BYTE kabStart[] = {0x41, 0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x00, 0xF8, 0x82, 0x48};
    static const BYTE kabEnd[] = {0x49, 0x42, 0x00, 0x25, 0x2D, 0x31, 0x32, 0x33, 0x34, 0x35};
    atStart = FindPattern(bufFile, kabStart, sizeof(kabStart), false);
    if (atStart != std::string::npos) atStart += sizeof(kabStart);
    atEnd = FindPattern(bufFile, kabEnd, sizeof(kabEnd), true);
  }
  // The start lies behind its mark and the end before its own, so an end below the start means the
  // marks do not enclose a page. Equal positions pass and give an empty page.
  if (atStart == std::string::npos || atEnd == std::string::npos || atEnd < atStart) return E_FAIL;
  MacroBlock oFirst, oSecond, oThird;
  if (kpMacro != nullptr) {
    // The macro's blocks must lie inside it before any is copied.
    if (kpMacro->dwSize < sizeof(PDLMACRO) || !MacroBlockAt(kpMacro, kpMacro->dwPageOffset, kpMacro->dwPageSize, oFirst) ||
        !MacroBlockAt(kpMacro, kpMacro->dwEndOffset, kpMacro->dwEndSize, oSecond) ||
        !MacroBlockAt(kpMacro, kpMacro->dwSetupOffset, kpMacro->dwSetupSize, oThird)) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"The cover sheet's watermark macro is not whole");
      return E_FAIL;
    }
  }
  ByteBuffer bufPdl;
  // For a background text watermark WritePostScriptCoverSheet has already put the page block into
  // the page itself. Only the setup and end blocks are added here, ahead of the page.
  if (kpMacro != nullptr && lDrawMode == DM::VAL_WATERMARK_DRAWMODE_BACKGROUND && m_lWatermarkKind == DM::VAL_WATERMARK_TYPE_WM_TYPE_TEXT) {
    Append(bufPdl, oThird);
    Append(bufPdl, oSecond);
  }
  bufPdl.insert(bufPdl.end(), bufFile.begin() + static_cast<std::ptrdiff_t>(atStart),
                bufFile.begin() + static_cast<std::ptrdiff_t>(atEnd));
  // In the other modes the watermark follows the page as setup, page and end block, in that order.
  // A background watermark that is not text gets no block here.
  if (kpMacro != nullptr && lDrawMode != DM::VAL_WATERMARK_DRAWMODE_BACKGROUND) {
    Append(bufPdl, oThird);
    Append(bufPdl, oFirst);
    Append(bufPdl, oSecond);
  }
  // The cut stops at the closing mark, which is sent before EndPage, so the page has to be put out
  // explicitly. The 9 characters leave out the terminating zero.
  if ((m_ullDriverCapability & kullPs) != 0) {
    static const char kszShowpage[] = "showpage\r";
    bufPdl.insert(bufPdl.end(), kszShowpage, kszShowpage + 9);
  }
  m_bufCoverSheetPdl = std::move(bufPdl);
  return S_OK;
}

// ---------------------------------------------------------------------------
// The cover sheet's page.
// ---------------------------------------------------------------------------

namespace zevozecover {

// Reads up to cch characters starting at byte offset at, and stops earlier at a zero character or
// at the end of the buffer. An offset beyond the buffer gives an empty string.
CXString RecordText(const ByteBuffer& krbuf, size_t at, size_t cch) {
  std::u16string str;
  for (size_t i = 0; i < cch && at + 2 * i + 1 < krbuf.size(); ++i) {
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    const char16_t ch = static_cast<char16_t>(krbuf[at + 2 * i] | krbuf[at + 2 * i + 1] << 8);
    if (ch == 0) break;
    str.push_back(ch);
  }
  return CXString(str.c_str());
}

// The caller owns the font and must delete it. A face name that is too long is cut; the zeroed
// structure supplies its terminator.
HFONT MakeFont(int iHeight, int iWeight, const char16_t* kpszFace) {
  LOGFONTW oFont{};
  oFont.lfHeight = iHeight;
  oFont.lfWeight = iWeight;
  for (int i = 0; kpszFace[i] != 0 && i < LF_FACESIZE - 1; ++i) oFont.lfFaceName[i] = kpszFace[i];
  return CreateFontIndirectW(&oFont);
}

// Leaves the font selected in the device context, so callers must select the one they draw with
// afterwards. If the metrics cannot be read the height is 0.
int LineHeight(HDC hdc, HFONT hFont) {
  SelectObject(hdc, hFont);
  TEXTMETRICW oMetrics{};
  GetTextMetricsW(hdc, &oMetrics);
  return oMetrics.tmHeight + oMetrics.tmExternalLeading;
}

}  // namespace zevozecover

// The single point where the two page languages part while text is drawn, which lets
// LayOutCoverSheet serve both. With DT_CALCRECT both ways only measure.
void ZevOzeVerticalFeature::CoverSheetText(HDC hdc, const CXString& krcs, RECT* pRect, UINT uFormat, bool fPostScript) {
  if (fPostScript)
    DrawTextAsPostScriptPath(hdc, krcs.GetLpcwstr(), krcs.GetLength(), pRect, uFormat);
  else
    DrawTextW(hdc, krcs.GetLpcwstr(), krcs.GetLength(), pRect, uFormat);
}

// Lays out the sender, the recipients and the note from top to bottom, in device pixels. iR is the
// resolution in dots per inch, iW and iH the page size. Recipients and note are measured before
// either is drawn, because the place of the note depends on the height of both.
void ZevOzeVerticalFeature::LayOutCoverSheet(HDC hdc, int iR, int iW, int iH, bool fPostScript) {
  using namespace zevozecover;
  const char16_t* kpszFace = fPostScript ? u"Helvetica" : u"Arial";
  // Ten points in pixels, 83 at 600 dpi. The negative sign asks for the height of the characters,
  // not of the whole cell.
  const int kiFontHeight = -MulDiv(10, iR, 72);
  HFONT hRegular = MakeFont(kiFontHeight, 400, kpszFace);
  HFONT hBold = MakeFont(kiFontHeight, 700, kpszFace);
  const int kiB = LineHeight(hdc, hBold);
  const int kiL = LineHeight(hdc, hRegular);
  HGDIOBJ hOld = SelectObject(hdc, hRegular);
  // The margins are parts of an inch. At 600 dpi the text starts 150 pixels from the left and 300
  // from the top, and ends 450 before the right and bottom edges.
  const int kiLeft = iR / 4, kiTop = iR / 2, kiRight = iW - 3 * iR / 4, kiBottom = iH - 3 * iR / 4;
  const UINT kuFormat = DT_WORDBREAK | (fPostScript ? DT_NOCLIP : 0u);
  RECT rc{kiLeft, kiTop, kiRight, kiTop + kiB};
  // Moves both edges, so the rectangle keeps its height of one line.
  auto Down = [&](int i) {
    rc.top += i;
    rc.bottom += i;
  };
  const LONG klSender = RecordInt32(m_bufFaxJobRecord, 8), klRecipientInfo = RecordInt32(m_bufFaxJobRecord, 4);
  if (klSender != DM::VAL_ZEVOZE_SENDERINFO_HIDE) {
    SelectObject(hdc, hBold);
    CoverSheetText(hdc, TextResourceLoader::LoadStringW(3470), &rc, kuFormat, fPostScript);
    Down(kiB);
    SelectObject(hdc, hRegular);
    for (const size_t kat : {size_t(0), size_t(158), size_t(372)}) {
      const CXString kcs = RecordText(m_bufCoverSheetRecord, kat, 60);
      // An empty entry uses no line, so the next one moves up.
      if (kcs.IsEmpty()) continue;
      CoverSheetText(hdc, kcs, &rc, kuFormat, fPostScript);
      Down(kiL);
    }
    const CXString kcsVoice = RecordText(m_bufCoverSheetRecord, 278, 47), kcsFax = RecordText(m_bufCoverSheetRecord, 64, 47);
    if (!kcsVoice.IsEmpty()) {
      CoverSheetText(hdc, OrdanUtilities::formatString(u"%s: %s", TextResourceLoader::LoadStringW(2632).GetLpcwstr(), kcsVoice.GetLpcwstr()), &rc, kuFormat, fPostScript);
      Down(kiL);
    }
    if (!kcsFax.IsEmpty()) {
      CoverSheetText(hdc, OrdanUtilities::formatString(u"%s: %s", TextResourceLoader::LoadStringW(1366).GetLpcwstr(), kcsFax.GetLpcwstr()), &rc, kuFormat, fPostScript);
      Down(kiL);
    }
    // One empty line separates the sender from what follows.
    Down(kiL);
  }
  // Begins where the sender block ended, or at the top margin if the sender is hidden.
  RECT rcRecipients{kiLeft, rc.top, kiRight, kiBottom};
  CXString csRecipients;
  if (klRecipientInfo != DM::VAL_ZEVOZE_RECIPIENTINFO_HIDE) {
    rcRecipients.top += kiL;
    if (klRecipientInfo == DM::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM) {
      // The custom text is not measured, so its rectangle reaches down to the bottom margin.
      csRecipients = RecordText(m_bufCoverSheetRecord, 492, 32);
    } else {
      for (size_t i = 0; i < m_vRecipients.size(); ++i) {
        // Two recipients A and B become "A; B" in PostScript, and "A;" and "B;" on lines of their
        // own otherwise.
        if (i != 0) csRecipients += fPostScript ? u"; " : u";\n";
        csRecipients += m_vRecipients[i].csName;
      }
      if (!fPostScript && !m_vRecipients.empty()) csRecipients += u";";
      // Measuring rewrites the rectangle, so it works on a copy and only the bottom edge is taken
      // over, limited to the bottom margin.
      RECT rcMeasure = rcRecipients;
      CoverSheetText(hdc, csRecipients, &rcMeasure, kuFormat | DT_CALCRECT, fPostScript);
      rcRecipients.bottom = std::min(rcMeasure.bottom, static_cast<LONG>(kiBottom));
    }
  }
  RECT rcNote{kiLeft, rcRecipients.top, kiRight, kiBottom};
  if (!m_csCoverSheetNote.IsEmpty()) {
    // Leaves room for a bold heading and three lines before the note is measured. If recipients
    // are shown, the position is settled again once their height is known.
    rcNote.top += kiB + 3 * kiL;
    RECT rcMeasure = rcNote;
    CoverSheetText(hdc, m_csCoverSheetNote, &rcMeasure, kuFormat | DT_CALCRECT, fPostScript);
    rcNote.bottom = std::min(rcMeasure.bottom, static_cast<LONG>(kiBottom));
  }
  if (klRecipientInfo != DM::VAL_ZEVOZE_RECIPIENTINFO_HIDE) {
    SelectObject(hdc, hBold);
    CoverSheetText(hdc, TextResourceLoader::LoadStringW(619), &rcRecipients, kuFormat, fPostScript);
    rcRecipients.top += kiB;
    // Compares the page height with the recipients' bottom, the note's height and three lines.
    // With recipients ending at 3000, a note of 2000 and lines of 100, the sum is 5300, which fits
    // a page of 6600.
    if (iH < 3 * kiL + rcNote.bottom + rcRecipients.bottom - rcNote.top) {
      rcNote.bottom = iH + rcNote.top - rcNote.bottom - kiB - kiL - 3 * iR / 4;
      rcRecipients.bottom = rcNote.top;
    } else {
      // With enough room the note follows the recipients directly.
      rcNote.top = rcRecipients.bottom;
    }
    SelectObject(hdc, hRegular);
    CoverSheetText(hdc, csRecipients, &rcRecipients, kuFormat, fPostScript);
  }
  // The line height is a divisor below, so a height of 0 skips the note.
  if (!m_csCoverSheetNote.IsEmpty() && kiL > 0) {
    // Takes off the incomplete last line and another half line. A height of 1050 with lines of 100
    // loses 50 and 50, leaving 950.
    rcNote.bottom -= ((rcNote.bottom - rcNote.top) % kiL) + kiL / 2;
    rcNote.top += kiL;
    SelectObject(hdc, hBold);
    CoverSheetText(hdc, TextResourceLoader::LoadStringW(3476), &rcNote, kuFormat, fPostScript);
    rcNote.top += kiB;
    SelectObject(hdc, hRegular);
    CoverSheetText(hdc, m_csCoverSheetNote, &rcNote, kuFormat, fPostScript);
  }
  SelectObject(hdc, hOld);
  DeleteObject(hRegular);
  DeleteObject(hBold);
}

// Draws text as filled outlines, using the short operators that WritePostScriptCoverSheet defines
// first. The outline of the whole string supplies the points in their final places; each character
// is then traced alone just to learn how many of those points belong to it.
void ZevOzeVerticalFeature::DrawTextAsPostScriptPath(HDC hdc, LPCWSTR pszText, int cch, RECT* pRect, UINT uFormat) {
  // A request to measure has nothing to draw, and its result must reach the caller's rectangle.
  if ((uFormat & DT_CALCRECT) != 0) {
    DrawTextW(hdc, pszText, cch, pRect, uFormat);
    return;
  }
  if (!m_apoEscape || cch <= 0) return;
  // Between BeginPath and EndPath the text is recorded as outlines and does not appear on the
  // page.
  BeginPath(hdc);
  RECT rc = *pRect;
  DrawTextW(hdc, pszText, cch, &rc, uFormat);
  EndPath(hdc);
  // With a size of 0 GetPath only returns the number of points, and a negative number on failure.
  const int kcPoints = GetPath(hdc, nullptr, nullptr, 0);
  if (kcPoints <= 0) return;
  std::vector<POINT> vPoints(static_cast<size_t>(kcPoints));
  std::vector<BYTE> vTypes(static_cast<size_t>(kcPoints));
  if (GetPath(hdc, vPoints.data(), vTypes.data(), kcPoints) != kcPoints) return;
  // Each character's points are filled together (its holes by the winding
  // of their outlines); ten items to a line.
  CExtEscape& roEscape = *m_apoEscape;
  roEscape.SendString("xN\r");
  // The longest item is a curve with six coordinates of at most 11 characters each, 76 characters
  // with the blanks and the operator.
  char szItem[160];
  int iPoint = 0;
  for (int iChar = 0; iChar < cch && iPoint < kcPoints; ++iChar) {
    BeginPath(hdc);
    RECT rcChar = *pRect;
    // Word breaking is switched off because a single character needs none.
    DrawTextW(hdc, pszText + iChar, 1, &rcChar, uFormat & ~static_cast<UINT>(DT_WORDBREAK));
    EndPath(hdc);
    const int kcCharPoints = GetPath(hdc, nullptr, nullptr, 0);
    // A blank or a line break has no outline and takes no points from the list.
    if (kcCharPoints <= 0) continue;
    // Keeps the index within the list if the counts of the single characters add up to more than
    // the whole string has.
    const int kiEnd = std::min(kcPoints, iPoint + kcCharPoints);
    int iItems = 0;
    bool fOpen = false;
    for (; iPoint < kiEnd; ++iPoint) {
      if (!fOpen) {
        roEscape.SendString("xN");
        fOpen = true;
      }
      const size_t ki = static_cast<size_t>(iPoint);
      // The close flag is combined with the point type, so it is removed before the type is
      // compared.
      const BYTE kbType = vTypes[ki] & static_cast<BYTE>(~PT_CLOSEFIGURE);
      bool fClose = (vTypes[ki] & PT_CLOSEFIGURE) != 0;
      const POINT& kpt = vPoints[ki];
      // A curve takes three points, two controls and the end. The flag that closes the figure is
      // on the third.
      if (kbType == PT_BEZIERTO && iPoint + 2 < kiEnd) {
        const POINT& kpt2 = vPoints[ki + 1];
        const POINT& kpt3 = vPoints[ki + 2];
        fClose = (vTypes[ki + 2] & PT_CLOSEFIGURE) != 0;
        std::snprintf(szItem, sizeof(szItem), " %ld %ld %ld %ld %ld %ld -xc", static_cast<long>(kpt.x),
                      static_cast<long>(kpt.y), static_cast<long>(kpt2.x), static_cast<long>(kpt2.y),
                      static_cast<long>(kpt3.x), static_cast<long>(kpt3.y));
        // Skips two points; the loop's own step passes the third.
        iPoint += 2;
      } else {
        std::snprintf(szItem, sizeof(szItem), kbType == PT_MOVETO ? " %ld %ld xM" : " %ld %ld xL",
                      static_cast<long>(kpt.x), static_cast<long>(kpt.y));
      }
      roEscape.SendString(szItem);
      if (fClose) {
        // A close ends the line; the next point starts a new run.
        roEscape.SendString(" xC\n");
        iItems = 0;
      } else if (++iItems == 10) {
        roEscape.SendString("\n");
        iItems = 0;
      }
    }
    // Items left on an unfinished line get a close and a line end before the fill. After a close
    // or a full line the fill is sent alone.
    roEscape.SendString(fOpen && iItems != 0 ? " xC\nxF\n" : "xF\n");
  }
}

// Writes the page as PostScript: definitions, coordinate system, text colour, background watermark
// and text, then the closing mark. The order matters, since each step uses what the ones before it
// set up. The result is true even when the input is not usable and nothing is written.
bool ZevOzeVerticalFeature::WritePostScriptCoverSheet(HDC hdc, DEVMODEW* pDevmode, int iResolution, bool fColour,
                                                      const PDLMACRO* kpMacro) {
  if (hdc == nullptr || pDevmode == nullptr || m_bufFaxJobRecord.size() != kcbFaxJobRecord ||
      m_bufCoverSheetRecord.size() != kcbCoverSheetRecord)
    return true;
  // A resolution that is 0 or one of the negative quality codes cannot be calculated with, so 300
  // dpi is used.
  const int kiR = iResolution > 0 ? iResolution : 300;
  // 254 tenths of a millimetre make an inch. A Letter width of 2159 is 8.5 inches, or 5100 pixels
  // at 600 dpi.
  const int kiW = static_cast<int>(kiR * (RecordInt32(m_bufCoverSheetRecord, 576) / 254.0));
  const int kiH = static_cast<int>(kiR * (RecordInt32(m_bufCoverSheetRecord, 580) / 254.0));
  // Kept in a member because DrawTextAsPostScriptPath sends through it while the text is laid out.
  m_apoEscape = std::make_unique<CExtEscape>(hdc);
  CExtEscape& roEscape = *m_apoEscape;
  // Saves the graphics state and then defines d before the other short names, which are themselves
  // defined with it.
  roEscape.SendString(
      "%%Begin ZevOze Coversheet\rgsave\r/d/def load def/,/load load d\r/xV/div , d/xM/moveto , d/-x/rlineto , "
      "d/xN/newpath , d/xC/closepath , d/xL/lineto , d/-xc/curveto , d/xF/fill , d/xEO/eofill , d\r");
  const bool kfPortrait = pDevmode->dmOrientation == 1;
  if (kpMacro != nullptr) {
    // Scales pixels to points, turns the vertical axis downwards and moves the origin to the top
    // of the page. For Letter at 600 dpi the offset is 6600 * 72 / 600 = 792 points.
    if (kfPortrait)
      roEscape.SendFormattedString("/LFMatrix [72 %d xV 0 0 -72 %d xV 0 %d] d\rinitgraphics LFMatrix concat\r", kiR, kiR,
                                   MulDiv(kiH, 72, kiR));
    else
      roEscape.SendFormattedString("/LFMatrix [0 72 %d xV 72 %d xV 0 0 0] d\rinitgraphics LFMatrix concat\r", kiR, kiR);
  } else if (kfPortrait) {
    // Without a macro the matrix is used only if Pscript_WinNT_Min is defined. Otherwise the
    // current matrix is kept across initgraphics and a clip to the page size is set.
    roEscape.SendFormattedString(
        "/LFMatrix [72 %d xV 0 0 -72 %d xV 0 %d] d\r/Pscript_WinNT_Min where {pop initgraphics LFMatrix concat}"
        "{LFMatrix currentmatrix initgraphics setmatrix 0 0 %u %u rectclip}ifelse\r",
        kiR, kiR, MulDiv(kiH, 72, kiR), static_cast<unsigned>(kiW), static_cast<unsigned>(kiH));
  } else {
    roEscape.SendFormattedString(
        "/LFMatrix [0 72 %d xV 72 %d xV 0 0 0] d\r/Pscript_WinNT_Min where {pop initgraphics LFMatrix concat}"
        "{LFMatrix currentmatrix initgraphics setmatrix 0 0 %u %u rectclip}ifelse\r",
        kiR, kiR, static_cast<unsigned>(kiW), static_cast<unsigned>(kiH));
  }
  roEscape.SendString("\r<</PatternType 1/PaintType 2/TilingType 3/BBox [0 0 8 8]/XStep 8/YStep 8\r/PaintProc{ pop 8 8 true [ 1 0 0 1 0 0] ");
  // With all bits set the 8 by 8 cell is painted completely, so the pattern looks like a solid
  // colour.
  roEscape.SendString("{< FF FF FF FF FF FF FF FF >}");
  roEscape.SendString(" imagemask}\r>>matrix makepattern /mypattern exch d\r");
  // The pattern carries no colour of its own, so black is given with it: three components for RGB,
  // one for gray.
  roEscape.SendString(fColour ? "[/Pattern /DeviceRGB] setcolorspace\r0 0 0 mypattern setcolor\r"
                              : "[/Pattern /DeviceGray] setcolorspace\r0 mypattern setcolor\r");
  // A background watermark has to be on the page before the text, so that the text lies over it.
  // GetZevOzeCoversheet therefore does not add this block again.
  if (kpMacro != nullptr && RecordInt32(m_bufCoverSheetRecord, 572) == DM::VAL_WATERMARK_DRAWMODE_BACKGROUND) {
    zevozecover::MacroBlock oFirst;
    if (zevozecover::MacroBlockAt(kpMacro, kpMacro->dwPageOffset, kpMacro->dwPageSize, oFirst) && oFirst.cb != 0)
      roEscape.SendBlockToBuffer(oFirst.kpb, oFirst.cb);
  }
  // One logical unit is one pixel from the page's corner, which is what the matrix above expects
  // of the outline points.
  SetMapMode(hdc, MM_TEXT);
  SetWindowOrgEx(hdc, 0, 0, nullptr);
  SetTextAlign(hdc, TA_BASELINE);
  SetBkMode(hdc, TRANSPARENT);
  LayOutCoverSheet(hdc, kiR, kiW, kiH, true);
  roEscape.SendString("grestore\r%%End ZevOze Coversheet\r\r");
  // GetZevOzeCoversheet cuts the page off at this mark, so it must come after everything that
  // belongs to the page.
  roEscape.SendString("%%EnDOdQZeVoZe\r");
  // Text still in the buffer has to be sent before the caller ends the page.
  roEscape.FlushBuffer();
  return true;
}

// Draws the text through GDI for the drivers without PostScript. The watermark is not handled
// here, since CreateCoverSheet has already sent the macro.
bool ZevOzeVerticalFeature::DrawPclCoverSheet(HDC hdc, DEVMODEW* pDevmode, int iResolution) {
  if (hdc == nullptr || pDevmode == nullptr || m_bufFaxJobRecord.size() != kcbFaxJobRecord ||
      m_bufCoverSheetRecord.size() != kcbCoverSheetRecord)
    return true;
  const int kiR = iResolution > 0 ? iResolution : 300;
  // Two decimals of the inch values, as the PCL page is laid out.
  const double kdW = static_cast<int>(RecordInt32(m_bufCoverSheetRecord, 576) / 254.0 * 100) / 100.0;
  // The third decimal is cut, not rounded: 2970 is 11.692 inches and becomes 11.69. The page can
  // thus be a pixel or two smaller than in PostScript.
  const double kdH = static_cast<int>(RecordInt32(m_bufCoverSheetRecord, 580) / 254.0 * 100) / 100.0;
  LayOutCoverSheet(hdc, kiR, static_cast<int>(kiR * kdW), static_cast<int>(kiR * kdH), false);
  return true;
}

// ---------------------------------------------------------------------------
// The fax dialog's preview and deletion of the cover sheet watermark.
// ---------------------------------------------------------------------------

void ZevOzeVerticalFeature::DrawCoverSheetWatermarkPreview(const void* kpvParameter) {
  if (kpvParameter == nullptr) return;
  // Describes what the caller passes behind the untyped pointer, so its members and their order
  // must match the caller's.
  struct PreviewRequest {
    HDC hdc;
    RECT rc;
  };
  const auto* kpRequest = static_cast<const PreviewRequest*>(kpvParameter);
  // Without these services the paper size stays unspecified, and the preview is drawn for A4.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  LONG lMedia = DM::VAL_UNSPECIFIED;
  if (poServices != nullptr) {
    ValueId oMedia;
    poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                                   DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE))
        .GetValue(oMedia, DM::E_UNSUPPORTED_OK);
    lMedia = oMedia.GetValueEnum();
  }
  // Paper sizes in tenths of a millimetre; whatever is not Letter is shown as A4.
  const SIZE ksizePaper = lMedia == DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER ? SIZE{2159, 2794} : SIZE{2100, 2970};
  const DM::tagValueEnum keSelected = GetCoverSheetWatermarkValue();
  // The wildcard draws number -1; a value's name is its number.
  int iNumber = -1;
  if (keSelected != DM::VAL_UNSPECIFIED) {
    const CXString kcsName = ValueId(keSelected).GetValueName();
    // A selected value replaces the -1, so a name that does not begin with a digit gives 0. "12"
    // gives 1 and then 12, and reading stops at the first other character.
    iNumber = 0;
    // Nine digits at most keep the number within an int, as 999999999 is below 2147483647.
    for (int i = 0; i < kcsName.GetLength() && i < 9; ++i) {
      const char16_t ch = kcsName.GetLpcwstr()[i];
      if (ch < u'0' || ch > u'9') break;
      iNumber = iNumber * 10 + (ch - u'0');
    }
  }
  // Held in a local so that the path passed as a plain pointer stays valid during the call.
  CXString csIni = GetINIPath();
  xWmDrawPreview(kpRequest->hdc, m_hPrinter, kpRequest->rc, ksizePaper, nullptr, iNumber,
                 static_cast<DWORD>(GetDrawOptions()), const_cast<LPWSTR>(csIni.GetLpcwstr()));
}

#undef ORDAN_FILE_CATEGORIES
