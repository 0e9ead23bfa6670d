// The drawing half of the exported watermark API: print pages, screen
// drawing and the preview, and the three default watermarks.
#include <algorithm>
#include <new>

#include "CBmpWaterMark.h"
#include "CTxtWaterMark.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "GdiDeviceCaps.h"
#include "GdiPaths.h"
#include "GdiRegions.h"
#include "OrdanAssert.h"
#include "PlatformArithmetic.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
#include "TextResourceLoader.h"
#include "UTF8Ini.h"
#include "WatermarkIniApi.h"

namespace {

constexpr short kiDmColorColour = 2;

// "Version" of the section, above 4 (as a 16-bit value) is a newer format.
bool WmDrawableVersion(int iId, const CXString& krcsIniPath) {
  const int kiVersion = CWaterMark::RestoreInt(CXString::FormatString(u"%d", iId), u"Version", krcsIniPath);
  return static_cast<WORD>(kiVersion) <= 4;
}

// Steps 1 to 3 shared by both drawing calls: the resolution, or 0.
int WmDrawResolution(HDC hdc, int iId, const DEVMODEW* pDevmode, LPCWSTR pszIniPath) {
  if (hdc == nullptr || pDevmode == nullptr || pszIniPath == nullptr || iId < 1) return 0;
  if (!WmDrawableVersion(iId, CXString(pszIniPath))) return 0;
  X_ASSERT(pDevmode->dmPrintQuality > 0);
  X_ASSERT(pDevmode->dmYResolution > 0);
  return std::max<int>(pDevmode->dmPrintQuality, pDevmode->dmYResolution);
}

// A booklet of raw data turns the job: portrait is drawn as landscape, any
// other as portrait; the caller's DEVMODE and the flags follow.
void WmTurnBooklet(DEVMODEW& rDevmode, DWORD& rdwFlags) {
  if ((rdwFlags & 0x80) == 0 || (rdwFlags & 0x100) == 0 || (rdwFlags & 0x1) != 0) return;
  if ((rdwFlags & 0x800) != 0) {
    rDevmode.dmOrientation = 2;
    rdwFlags = (rdwFlags & ~0x800u) | 0x1000u;
  } else {
    rDevmode.dmOrientation = 1;
    rdwFlags = (rdwFlags & ~(0x1000u | 0x2000u)) | 0x800u;
  }
}

// The core driver lays each page upright in its device's frame: a landscape
// page on a landscape medium, a rotated landscape one turned by the device
// with everything drawn on it, a booklet's page in its pagelet's frame (the
// booklet maker's turn). A PostScript mark of a page of its own or of a
// pagelet is therefore drawn as on an upright page of that frame, whatever
// the job's orientation; an N-up sheet and a LAN fax place it themselves.
bool WmUprightPostScriptPage(DWORD dwFlags) {
  return (dwFlags & 0x5) == 0x4 && (dwFlags & 0x4000) == 0 && (dwFlags & 0x40) == 0;
}

// The output file of one drawing call: the drawing objects close it once
// they hold it; on every path where none takes it (bad arguments, a newer
// definition, a failure before a drawer is built) it is closed here.
class WmDrawOutputFile {
 public:
  explicit WmDrawOutputFile(void* h) : m_h(h) {}
  ~WmDrawOutputFile() {
    if (m_h != nullptr && m_h != INVALID_HANDLE_VALUE) CloseHandle(m_h);
  }
  WmDrawOutputFile(const WmDrawOutputFile&) = delete;
  WmDrawOutputFile& operator=(const WmDrawOutputFile&) = delete;
  HANDLE Get() const { return m_h; }
  HANDLE Release() {
    const HANDLE h = m_h;
    m_h = nullptr;
    return h;
  }

 private:
  HANDLE m_h;
};

// The three default text watermarks with their texts, saved into the file;
// false when the file refused any of them.
bool SaveDefaultWatermarks(const CXString& krcsIniPath, const CXString (&kracsTexts)[3]) {
  CTxtWaterMark oMark(kiWmIdNew, krcsIniPath, nullptr, false);
  LOGFONTW lf{};
  lf.lfHeight = 72;
  lf.lfEscapement = 450;
  const char16_t kszArial[] = u"Arial";
  std::copy(kszArial, kszArial + 6, lf.lfFaceName);
  oMark.SetLogFont(lf);
  oMark.SetDensity(25);
  oMark.SetXOffset(0);
  oMark.SetYOffset(0);
  oMark.SetRed(128);
  oMark.SetGreen(128);
  oMark.SetBlue(128);
  oMark.SetDateTimeAutoUpdate(0);
  for (const CXString& krcsText : kracsTexts) {
    // A failed allocation leaves -2, and the save then writes nothing.
    oMark.SetId(kiWmIdNew);
    oMark.SetText(krcsText);
    oMark.SetName(krcsText);
    if (!oMark.Save()) return false;
  }
  return true;
}

}  // namespace

int Add3PreExistingWm(const CXString& krcsIniPath) {
  if (krcsIniPath.IsEmpty()) return 0;
  // The texts come first: a thread without its text library gets empty
  // ones, and watermarks saved with them would stand in the user's file for
  // good with the defaults lost. Then nothing is written, and a later call
  // that has the texts makes the file.
  CXString acsTexts[3];
  const ULONGLONG kaullTexts[] = {58, 3053, 2304};
  for (size_t i = 0; i < 3; ++i) {
    acsTexts[i] = TextResourceLoader::LoadStringW(kaullTexts[i]);
    if (acsTexts[i].IsEmpty()) return 0;
    if (acsTexts[i].GetLength() > 256) acsTexts[i] = acsTexts[i].Left(256);
  }
  // Written into a file of this thread's own beside the user's and moved
  // into place whole, never over a file: a job of the user that starts
  // meanwhile reads no file or all three, and of two first jobs at once one
  // set stays.
  const CXString kcsPart = CXString::FormatString(u"%s.%lu-%lu.part", krcsIniPath.GetLpcwstr(),
                                                  static_cast<unsigned long>(GetCurrentProcessId()),
                                                  static_cast<unsigned long>(GetCurrentThreadId()));
  // The saves leave a watermark file read-only, which a plain user cannot
  // delete as it stands.
  const auto fnRemovePart = [&kcsPart] {
    CWaterMark::SetWmIniFileReadonlyHidden(false, kcsPart);
    DeleteFileW(kcsPart.GetLpcwstr());
  };
  fnRemovePart();
  // Memory that ran out on the way is memory to the caller: a first use
  // that went on without its defaults would refuse the user's choice of
  // one as a watermark the user does not have.
  const auto fnFailedForMemory = [] {
    const DWORD kdwError = GetLastError();
    return kdwError == ERROR_NOT_ENOUGH_MEMORY || kdwError == ERROR_OUTOFMEMORY;
  };
  // A disk that filled on the way leaves no file: one of one or two
  // defaults would stand for good, and the next first use writes the three.
  if (!SaveDefaultWatermarks(kcsPart, acsTexts)) {
    const bool kfMemory = fnFailedForMemory();
    fnRemovePart();
    if (kfMemory) throw std::bad_alloc();
    return 0;
  }
  if (!MoveFileW(kcsPart.GetLpcwstr(), krcsIniPath.GetLpcwstr())) {
    const bool kfMemory = fnFailedForMemory();
    fnRemovePart();
    if (kfMemory) throw std::bad_alloc();
  }
  return 3;
}

int xWmDraw(void* hPrinter, HDC hdc, int iId, DWORD dwFlags, FILETIME ftTime, DEVMODEW* pDevmode, int iScalePercent,
            LPWSTR pszIniPath, void* hOutFile, int iPdlFlags, SIZE halftoneSize, ByteBuffer& rHalftoneMatrix,
            ByteBuffer& rToneTable, int iScreenCompatible) {
  WmDrawOutputFile oOut(hOutFile);
  // The version, the kind and every value of the watermark are reads of the
  // one file: it is read once.
  const UTF8Ini::ReadBatch kBatch;
  const int kiResolution = WmDrawResolution(hdc, iId, pDevmode, pszIniPath);
  if (kiResolution <= 0) return 0;
  const CXString kcsIniPath(pszIniPath);
  const bool kfColour = pDevmode->dmColor == kiDmColorColour;
  const bool kfUpright = WmUprightPostScriptPage(dwFlags);
  if (kfUpright) dwFlags = (dwFlags & ~(0x1000u | 0x2000u)) | 0x800u;
  try {
    if (GetWatermarkKind(iId, kcsIniPath) == 1) {
      CTxtWaterMark oMark(iId, kcsIniPath, hPrinter, kfColour);
      // The watermark closes the file from here on, drawn into or not.
      const HANDLE hOut = oOut.Get();
      oMark.SetOutputFile(oOut.Release());
      oMark.SetTime(ftTime);
      return oMark.DrawTextWatermark(hPrinter, hdc, dwFlags, pDevmode->dmColor, pDevmode->dmOrientation,
                                     oMark.GetPortrait(), oMark.GetPaperWidth(), oMark.GetPaperHeight(),
                                     kiResolution, iScalePercent, hOut, iPdlFlags, halftoneSize,
                                     rHalftoneMatrix, rToneTable);
    }
    // An upright page keeps its orientation: its frame is turned, not it.
    if (!kfUpright) WmTurnBooklet(*pDevmode, dwFlags);
    CBmpWaterMark oMark;
    oMark.SetIniPath(kcsIniPath);
    oMark.Restore(iId, kfColour, hPrinter);
    // The drawing routine owns the file from its start.
    return oMark.DrawBitmapWatermark(hPrinter, hdc, dwFlags, oMark.GetPaperWidth(), oMark.GetPaperHeight(),
                                     pDevmode->dmPrintQuality, kfUpright ? 1 : pDevmode->dmOrientation,
                                     oMark.GetPortrait(),
                                     1, iScalePercent, oOut.Release(), iPdlFlags, halftoneSize,
                                     rHalftoneMatrix, rToneTable, iScreenCompatible);
  } catch (const ExceptionWatermarkFailure&) {
    return 0;
  }
}

int UIxWmDraw(void* hPrinter, HDC hdc, int iId, DWORD dwFlags, FILETIME ftTime, DEVMODEW* pDevmode, int iScalePercent,
              LPWSTR pszIniPath, void* hOutFile) {
  WmDrawOutputFile oOut(hOutFile);
  // The version, the kind and every value of the watermark are reads of the
  // one file: it is read once.
  const UTF8Ini::ReadBatch kBatch;
  const int kiResolution = WmDrawResolution(hdc, iId, pDevmode, pszIniPath);
  if (kiResolution <= 0) return 0;
  const CXString kcsIniPath(pszIniPath);
  const bool kfColour = pDevmode->dmColor == kiDmColorColour;
  try {
    int iWidth = pDevmode->dmPaperWidth, iLength = pDevmode->dmPaperLength;
    if (GetWatermarkKind(iId, kcsIniPath) == 1) {
      if (pDevmode->dmOrientation == 2) std::swap(iWidth, iLength);
      CTxtWaterMark oMark(iId, kcsIniPath, hPrinter, kfColour);
      const HANDLE hOut = oOut.Get();
      oMark.SetOutputFile(oOut.Release());
      oMark.SetTime(ftTime);
      return oMark.Gen5UIDrawTextWatermark(hPrinter, hdc, dwFlags, pDevmode->dmColor, pDevmode->dmOrientation,
                                           iWidth, iLength, kiResolution, iScalePercent, hOut);
    }
    const bool kfBooklet = (dwFlags & 0x80) != 0 && (dwFlags & 0x100) != 0 && (dwFlags & 0x1) == 0;
    if (kfBooklet) WmTurnBooklet(*pDevmode, dwFlags);
    else if (pDevmode->dmOrientation == 2) std::swap(iWidth, iLength);
    CBmpWaterMark oMark;
    oMark.SetIniPath(kcsIniPath);
    oMark.Restore(iId, kfColour, hPrinter);
    return oMark.Gen5UIDrawBitmapWatermark(hPrinter, hdc, dwFlags, iWidth, iLength, pDevmode->dmPrintQuality,
                                           pDevmode->dmOrientation, 0, iScalePercent, oOut.Release());
  } catch (const ExceptionWatermarkFailure&) {
    return 0;
  }
}

int xWmDrawPreview(HDC hdc, void* hPrinter, RECT previewRect, SIZE paperSize, RECT* pPrintableArea, int iId,
                   DWORD dwFlags, LPWSTR pszIniPath) {
  if (iId < 1 || hdc == nullptr || pszIniPath == nullptr) return 0;
  const CXString kcsIniPath(pszIniPath);
  if (!WmDrawableVersion(iId, kcsIniPath)) return 0;
  // A paper without extent cannot be scaled into the rectangle.
  if (paperSize.cx <= 0 || paperSize.cy <= 0) return 0;
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  const int kiLogX = GetDeviceCaps(hdc, LOGPIXELSX);
  const int kiLogY = GetDeviceCaps(hdc, LOGPIXELSY);
  if (kiLogX <= 0 || kiLogY <= 0) return 0;
  const int kiWidth = previewRect.right - previewRect.left;
  const int kiHeight = previewRect.bottom - previewRect.top;

  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmPrintQuality = static_cast<short>(kiLogX);
  dm.dmYResolution = static_cast<short>(kiLogY);
  dm.dmOrientation = 1;
  dm.dmPaperSize = 0;
  dm.dmScale = 100;
  dm.dmColor = (dwFlags & 0x4000) != 0 ? 1 : kiDmColorColour;
  if (GetWatermarkKind(iId, kcsIniPath) == 1) {
    dm.dmPaperWidth = static_cast<short>(MulDiv(kiWidth, 254, kiLogX));
    dm.dmPaperLength = static_cast<short>(MulDiv(kiHeight, 254, kiLogY));
  } else {
    dm.dmPaperWidth = static_cast<short>(paperSize.cx);
    dm.dmPaperLength = static_cast<short>(paperSize.cy);
  }

  const int kiSaved = SaveDC(hdc);
  const float kfSx = (static_cast<float>(kiWidth) / kiLogX * 254.0f) / static_cast<float>(paperSize.cx);
  const float kfSy = (static_cast<float>(kiHeight) / kiLogY * 254.0f) / static_cast<float>(paperSize.cy);
  // Only the printable area of the paper shows (the whole rectangle without one).
  RECT rcClip = previewRect;
  if (pPrintableArea != nullptr) {
    auto Term = [](LONG lTenthMm, float fScale, int iLog) {
      return static_cast<LONG>(static_cast<float>(lTenthMm) * fScale / 254.0f * static_cast<float>(iLog));
    };
    rcClip.left = previewRect.left + Term(pPrintableArea->left, kfSx, kiLogX);
    rcClip.top = previewRect.top + Term(pPrintableArea->top, kfSy, kiLogY);
    rcClip.right = previewRect.left + Term(pPrintableArea->right, kfSx, kiLogX);
    rcClip.bottom = previewRect.top + Term(pPrintableArea->bottom, kfSy, kiLogY);
  }
  const HRGN hrgnClip = CreateRectRgn(rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
  SelectClipRgn(hdc, hrgnClip);
  DeleteObject(hrgnClip);
  SetGraphicsMode(hdc, GM_ADVANCED);
  SetMapMode(hdc, MM_TEXT);
  // The current transform, then the preview's scale and place.
  XFORM c{1, 0, 0, 1, 0, 0};
  GetWorldTransform(hdc, &c);
  const XFORM m{kfSx, 0, 0, kfSy, static_cast<FLOAT>(previewRect.left), static_cast<FLOAT>(previewRect.top)};
  const XFORM r{c.eM11 * m.eM11 + c.eM12 * m.eM21,         c.eM11 * m.eM12 + c.eM12 * m.eM22,
                c.eM21 * m.eM11 + c.eM22 * m.eM21,         c.eM21 * m.eM12 + c.eM22 * m.eM22,
                c.eDx * m.eM11 + c.eDy * m.eM21 + m.eDx, c.eDx * m.eM12 + c.eDy * m.eM22 + m.eDy};
  SetWorldTransform(hdc, &r);
  const int kiResult = UIxWmDraw(hPrinter, hdc, iId, dwFlags | 0x1, ftNow, &dm, 100, pszIniPath, nullptr);
  if (kiSaved != 0) RestoreDC(hdc, kiSaved);
  return kiResult;
}
