/*
 * Keeps a bitmap watermark's settings in an ini record and draws its picture. Restore fills the
 * scale, density, picture path and colour flag; both drawing routines then load the picture
 * through LoadPrepared, scale and place it in device pixels, and hand it to a PostScript, PCL or
 * PCL XL drawer or blit it to the context. Offsets are in 1/100 inch, and a picture pixel counts
 * as 1/254 inch. BmpWmOutputFile owns the output handle until a drawer takes it over, so early
 * returns close it too.
 */
#include "CBmpWaterMark.h"

#include <algorithm>
#include <cstdlib>

#include "DrawPCLBitmap.h"
#include "DrawPSBitmap.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "OperatingSystem.h"
#include "PlatformArithmetic.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"

namespace {

// The output file a drawing routine was given: a bitmap drawer closes it
// once it holds it; on every path where none takes it, it is closed here.
class BmpWmOutputFile {
 public:
  explicit BmpWmOutputFile(HANDLE h) : m_h(h) {}
  ~BmpWmOutputFile() {
    if (m_h != nullptr && m_h != INVALID_HANDLE_VALUE) CloseHandle(m_h);
  }
  BmpWmOutputFile(const BmpWmOutputFile&) = delete;
  BmpWmOutputFile& operator=(const BmpWmOutputFile&) = delete;
  // Gives the handle away; from then on the destructor closes nothing, so the receiver must.
  HANDLE Release() {
    const HANDLE h = m_h;
    m_h = nullptr;
    return h;
  }

 private:
  HANDLE m_h;
};

// Half a paper length in 1/100 inch on the 0.1-inch grid, rounded down
// through whole millimetres, as the text watermarks measure it.
int BmpWmHalfPage(int i10thMm) {
  // For Letter, 2794 long: 1397 gives 550, already on the grid; 550 * 0.254 is 139 whole
  // millimetres, and 139 / 0.254 is 547.
  int a = MulDiv(i10thMm / 2, 100, 254);
  a -= a % 10;
  return static_cast<int>(static_cast<int>(a * 0.254) / 0.254);
}

// Device pixels of the page back to the picture's 1/10 mm (its pixels, for
// a DIB without resolution).
LONG BmpWmToPicture(long long llDevice, int iScale, int iResolution) {
  // Undoes BmpWmOnDevice but for rounding: 1000 pixels at 600 dpi and scale 50 are 1181 on the
  // device, and 1181 comes back as 999. Scale and resolution must not be 0.
  return static_cast<LONG>(llDevice * 100 / iScale * 254 / iResolution);
}

// A missing printer or a driver whose query throws counts as one without colour, so the watermark
// falls back to monochrome instead of failing.
bool BmpWmColorDriver(HANDLE hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return false;
  try {
    PrintDriver oDriver;
    return (oDriver.GetDriverCapability(hPrinter, DRVCAP_COLOR_MODE_MASK) & DRVCAP_COLOR) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Sizes and cuts are in device pixels. For a picture wholly off the page a visible size comes out
// as 0 or negative.
struct BmpWmClip {
  bool fClipped = false;
  int iVisibleWidth = 0;
  int iVisibleHeight = 0;
  LONG lCutLeft = 0;
  LONG lCutTop = 0;
};

// What of a w x h picture at (x0, y0) lies inside a c x d area.
BmpWmClip BmpWmClipTo(int x0, int y0, int w, int h, int c, int d) {
  BmpWmClip clip;
  const int x1 = x0 + w, y1 = y0 + h;
  clip.iVisibleWidth = w;
  clip.iVisibleHeight = h;
  if (x0 >= 0 && y0 >= 0 && x1 <= c && y1 <= d) return clip;
  clip.fClipped = true;
  clip.lCutLeft = x0 < 0 ? -x0 : 0;
  clip.lCutTop = y0 < 0 ? -y0 : 0;
  // With x0 = -100, w = 300 and c = 150, 100 pixels go on the left and 50 on the right, and 150
  // stay.
  clip.iVisibleWidth = w - clip.lCutLeft - (x1 > c ? x1 - c : 0);
  clip.iVisibleHeight = h - clip.lCutTop - (y1 > d ? y1 - d : 0);
  return clip;
}

// The source rectangle of the visible part, in DIB pixels.
RECT BmpWmSourceRect(const BmpWmClip& krClip, SIZE size, int iScale, int iResolution) {
  RECT r;
  r.left = std::max<LONG>(0, BmpWmToPicture(krClip.lCutLeft, iScale, iResolution));
  r.top = std::max<LONG>(0, BmpWmToPicture(krClip.lCutTop, iScale, iResolution));
  r.right = std::min<LONG>(size.cx, BmpWmToPicture(krClip.lCutLeft + krClip.iVisibleWidth, iScale, iResolution));
  r.bottom = std::min<LONG>(size.cy, BmpWmToPicture(krClip.lCutTop + krClip.iVisibleHeight, iScale, iResolution));
  return r;
}

int BmpWmDibWidth(HGLOBAL hDib) {
  const BITMAPINFOHEADER* p = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib));
  if (p == nullptr) return 0;
  const int i = p->biWidth;
  GlobalUnlock(hDib);
  return i;
}

// A length in bitmap pixels (taken as 1/254 inch) as device units at the
// resolution and scale, worked out in 64 bits.
int BmpWmOnDevice(LONG lPixels, int iResolution, int iScalePercent) {
  return static_cast<int>(static_cast<long long>(iResolution) * lPixels / 254 * iScalePercent / 100);
}

}  // namespace

// Keeps an offset at the same share of half the page when the paper changes. The share is a whole
// percent, so values shift a little even on the same paper: on Letter's height, 100 of 547 is 18
// percent, and 18 percent of 547 is 98.
int WmScaleOffsetToPage(int iOffset, int iDefPaper10thMm, int iPhysical10thMm) {
  const int kiPercent = MulDiv(iOffset, 100, BmpWmHalfPage(iDefPaper10thMm));
  return MulDiv(BmpWmHalfPage(iPhysical10thMm), kiPercent, 100);
}

// Sides are compared short with short and long with long, so a turned page makes no difference,
// and the tighter ratio wins: a watermark made for Letter gets 97 percent on A4, from 2100 / 2159,
// although the long side would allow 106. Sizes that are missing give 100.
int WmPageFitPercent(HDC hdc, int iPaperWidth, int iPaperHeight) {
  const int kiLogX = GetDeviceCaps(hdc, LOGPIXELSX), kiLogY = GetDeviceCaps(hdc, LOGPIXELSY);
  if (kiLogX <= 0 || kiLogY <= 0 || iPaperWidth <= 0 || iPaperHeight <= 0) return 100;
  // In 1/10 mm and in percent, each to the nearest: an A4 page is 100
  // percent of an A4 paper, not 99.
  const auto nearest = [](long long llNumerator, long long llDenominator) {
    // Adding half the divisor rounds positive values to the nearest: 4960 pixels at 600 dpi are
    // 2100 tenths of a millimetre, where plain division gives 2099.
    return (llNumerator + llDenominator / 2) / llDenominator;
  };
  const long long kllWidth = nearest(static_cast<long long>(GetDeviceCaps(hdc, PHYSICALWIDTH)) * 254, kiLogX);
  const long long kllHeight = nearest(static_cast<long long>(GetDeviceCaps(hdc, PHYSICALHEIGHT)) * 254, kiLogY);
  if (kllWidth <= 0 || kllHeight <= 0) return 100;
  const long long kllShort = std::min<long long>(iPaperWidth, iPaperHeight);
  const long long kllLong = std::max<long long>(iPaperWidth, iPaperHeight);
  const long long kllPercent = std::min(nearest(std::min(kllWidth, kllHeight) * 100, kllShort),
                                        nearest(std::max(kllWidth, kllHeight) * 100, kllLong));
  return static_cast<int>(std::clamp(kllPercent, 10LL, 1000LL));
}

CBmpWaterMark::CBmpWaterMark() : m_iScale(100), m_fColorAllowed(0) { m_iKind = 2; }

CBmpWaterMark::~CBmpWaterMark() = default;

// The lock is held until the return, so the values go in under one hold of it. If the lock or the
// preparation fails, none of the writes below is reached.
bool CBmpWaterMark::Save() {
  CWaterMarkIniLock oLock(m_csIniPath);
  if (!oLock.IsHeld() || !PrepareSave()) return false;
  bool fSaved = SaveCommon();
  // The write stands left of &&, so an earlier failure does not skip it; true means that each
  // write succeeded.
  fSaved = SaveInt(u"Scale", m_iScale) && fSaved;
  return SaveStr(u"BmpFile", m_csBmpFile) && fSaved;
}

void CBmpWaterMark::SetScale(int iScale) { m_iScale = iScale; }

// The clamped value is kept in the member, too. The lower limit of 1 matters to BmpWmToPicture,
// which divides by the scale.
int CBmpWaterMark::GetScale() {
  m_iScale = std::clamp(m_iScale, 1, 1000);
  return m_iScale;
}

void CBmpWaterMark::Restore(int iId, bool fColorRequested, HANDLE hPrinter) {
  m_iKind = 2;
  m_iId = iId;
  if (OperatingSystem().UseEnglishPaperSizes()) {
    m_byPaperId = 1;
    m_iPaperWidth = 2159;
    m_iPaperHeight = 2794;
  } else {
    m_byPaperId = 9;
    m_iPaperWidth = 2100;
    m_iPaperHeight = 2970;
  }
  m_iPortrait = 1;
  m_hPrinter = hPrinter;
  if (iId == kiWmIdNew) {
    m_sXOffset = 0;
    m_sYOffset = 0;
    m_byDensity = 100;
    m_iScale = 100;
  } else if (iId != kiWmIdNone && (m_csIniPath.IsEmpty() || GetWatermarkKind(iId, m_csIniPath) != 1)) {
    // Not reached for kiWmIdNone or a record of kind 1; scale and picture path then keep their
    // former values.
    RestoreCommon();
    m_iScale = RestoreInt(u"Scale", true);
    m_csBmpFile = RestoreStr(u"BmpFile");
  }
  m_fColorAllowed = fColorRequested && BmpWmColorDriver(hPrinter) ? 1 : 0;
}

// On success the caller owns the DIB, to be freed with GlobalFree, and rhPalette if it is not
// null, to be deleted with DeleteObject. On failure the result is null and so is the palette.
HGLOBAL CBmpWaterMark::LoadPrepared(DWORD dwFlags, HPALETTE& rhPalette) {
  rhPalette = nullptr;
  if (CXString::CXStringEqualsCXString(m_csBmpFile, WM_INI_MISSING_VALUE)) return nullptr;
  HGLOBAL hDib = m_oGdi.OpenDIB2(m_csBmpFile);
  if (hDib == nullptr) return nullptr;
  const int kiDensity = std::min<int>(m_byDensity, 100);
  rhPalette = (dwFlags & 0x4000) != 0 ? m_oGdi.CreateGreyBitmapPalette(hDib, kiDensity)
                                      : m_oGdi.CreateBitmapPalette(hDib, kiDensity);
  // Density is applied either through the palette or, if none was made, to the DIB itself.
  if (rhPalette == nullptr) m_oGdi.ChangeDensity(hDib, m_fColorAllowed, kiDensity);
  return hDib;
}

int CBmpWaterMark::DrawBitmapWatermark(HANDLE, HDC hdc, DWORD dwFlags, int iDefPaperWidth, int iDefPaperHeight,
                                       int iResolution, int iOrientation, int, int, int, HANDLE hOutFile,
                                       int iPdlFlags, SIZE halftoneSize, ByteBuffer& rHalftoneMatrix,
                                       ByteBuffer& rToneTable, int iScreenCompatible) {
  BmpWmOutputFile oOut(hOutFile);
  if (hdc == nullptr || iResolution <= 0) return 0;
  HPALETTE hPalette = nullptr;
  HGLOBAL hDib = LoadPrepared(dwFlags, hPalette);
  if (hDib == nullptr) return 0;
  const SIZE kSize = m_oGdi.GetBitmapSize(hDib);
  const bool kfFax = (dwFlags & 0x4000) != 0;
  const bool kfPreview = (dwFlags & 0x1) != 0;

  const int kiHR = GetDeviceCaps(hdc, DESKTOPHORZRES);
  const int kiVR = GetDeviceCaps(hdc, DESKTOPVERTRES);
  const int kiPW = GetDeviceCaps(hdc, PHYSICALWIDTH);
  const int kiPH = GetDeviceCaps(hdc, PHYSICALHEIGHT);
  const int kiW = MulDiv(kiPW, 254, iResolution);
  const int kiH = MulDiv(kiPH, 254, iResolution);
  int iC, iD;
  if ((dwFlags & 0x80000) != 0 && (dwFlags & 0x40) != 0 && (dwFlags & 0x100) != 0 && !kfPreview && !kfFax) {
    const int m = (dwFlags & 0x100000) != 0 ? static_cast<int>(iResolution * 0.8) : static_cast<int>(iResolution * 0.5);
    iC = iResolution * kiW / 254 - m;
    iD = iResolution * kiH / 254 - m;
  } else {
    // The first term turns kiW back into pixels, so up to rounding this is the desktop resolution:
    // 600 * 2159 / 254 = 5100 cancels kiPW = 5100 and leaves kiHR.
    iC = iResolution * kiW / 254 - kiPW + kiHR;
    iD = iResolution * kiH / 254 - kiPH + kiVR;
  }
  // The picture's size grows with the page as its offsets do.
  const int kiScale = static_cast<int>(std::max(
      1LL, static_cast<long long>(GetScale()) * WmPageFitPercent(hdc, iDefPaperWidth, iDefPaperHeight) / 100));
  int w = BmpWmOnDevice(kSize.cx, iResolution, kiScale);
  int h = BmpWmOnDevice(kSize.cy, iResolution, kiScale);
  const int p = MulDiv(1134, iResolution, 7200);
  const int x = WmScaleOffsetToPage(m_sXOffset, iDefPaperWidth, kiW);
  // Positive offsets move the picture up, while device y grows downwards; hence the sign.
  const int y = WmScaleOffsetToPage(-m_sYOffset, iDefPaperHeight, kiH);
  const int kx = iResolution * x / 100;
  const int ky = iResolution * y / 100;
  // A booklet's page is drawn whole and placed on its pagelet by the
  // booklet maker: its picture lies as on a page of its own.
  const int x0 = kx + (iC - w) / 2;
  const int y0 = ky + (iD - h) / 2;

  LOGPALETTE* pLogPalette = m_oGdi.LockLogPalette();
  HGLOBAL hCropped = nullptr;
  if ((dwFlags & 0x4) != 0 && !kfPreview) {
    int aiPosition[2] = {x0, y0};
    const BmpWmClip kClip = BmpWmClipTo(x0, y0, w, h, iC, iD);
    if (kClip.fClipped) {
      aiPosition[0] = x0 < 0 ? p : p + x0;
      aiPosition[1] = y0 < 0 ? p : p + y0;
      const RECT kSource = BmpWmSourceRect(kClip, kSize, kiScale, iResolution);
      // If this copy can't be made, the clipped picture is not drawn at all; oOut then still holds
      // the file and closes it.
      hCropped = m_oGdi.StretchDibInMemory(hdc, hDib, hPalette, &kSource);
    }
    if (!kClip.fClipped || hCropped != nullptr) {
      DrawPSBitmap oDrawer(hdc, pLogPalette, m_fColorAllowed);
      oDrawer.DrawPS(hCropped != nullptr ? hCropped : hDib, aiPosition, iC, iD, kClip.iVisibleWidth,
                     kClip.iVisibleHeight, (kiPW - kiHR) * 0.5, (kiPH - kiVR) * 0.5, iResolution,
                     iOrientation, dwFlags, oOut.Release());
    }
  } else if ((iPdlFlags & 0x40) != 0) {
    // The whole picture goes to the drawer, even if its position is negative; no clipping is done
    // here.
    int aiPosition[2] = {kx + (iC - w) / 2 - p, ky + (iD - h) / 2 - p};
    DrawPCLBitmap oDrawer(hdc, pLogPalette, m_fColorAllowed);
    oDrawer.DrawPCLXL(hDib, aiPosition, w, h, iResolution, dwFlags, oOut.Release());
  } else {
    int aiPosition[2] = {kx + (iC - w) / 2 - p, ky + (iD - h) / 2 - p};
    const BmpWmClip kClip = BmpWmClipTo(aiPosition[0], aiPosition[1], w, h, iC, iD);
    RECT source{0, 0, w, h};
    if (kClip.fClipped) {
      source = BmpWmSourceRect(kClip, kSize, kiScale, iResolution);
      // The part left of or above the page is already cut from the source, so the rest starts at
      // the edge.
      aiPosition[0] = std::max(aiPosition[0], 0);
      aiPosition[1] = std::max(aiPosition[1], 0);
      w = kClip.iVisibleWidth;
      h = kClip.iVisibleHeight;
    }
    // Colour goes out from the DIB unless it is clipped; monochrome is always converted first.
    if (m_fColorAllowed) {
      if (kClip.fClipped) hCropped = m_oGdi.StretchDibInMemory(hdc, hDib, hPalette, &source);
    } else {
      hCropped = m_oGdi.StretchDibInMemory_Monochrome(hdc, hDib, hPalette, &source, w, h, iScreenCompatible,
                                                      kClip.fClipped);
    }
    // A picture wholly off the page, or one that could not be stretched,
    // is not written.
    const bool kfNeedsCopy = kClip.fClipped || !m_fColorAllowed;
    if (w > 0 && h > 0 && (!kfNeedsCopy || hCropped != nullptr)) {
      DrawPCLBitmap oDrawer(hdc, pLogPalette, m_fColorAllowed);
      oDrawer.DrawPCL(hCropped != nullptr ? hCropped : hDib, aiPosition, w, h, iResolution, dwFlags,
                      oOut.Release(), halftoneSize, rHalftoneMatrix, rToneTable);
    }
  }
  if (pLogPalette != nullptr) m_oGdi.UnlockLogPalette();
  if (hCropped != nullptr) GlobalFree(hCropped);
  if (hPalette != nullptr) DeleteObject(hPalette);
  GlobalFree(hDib);
  // 1 means that the picture was loaded; it is returned even if the picture lay wholly off the
  // page and nothing was written.
  return 1;
}

// Unlike DrawBitmapWatermark, takes the page from its arguments, not from the context, and uses
// the offsets as stored, without fitting them or the picture to another paper.
int CBmpWaterMark::Gen5UIDrawBitmapWatermark(HANDLE, HDC hdc, DWORD dwFlags, int iPaperWidth, int iPaperLength,
                                             int iResolution, int iOrientation, int, int, HANDLE hOutFile) {
  BmpWmOutputFile oOut(hOutFile);
  if (hdc == nullptr || iResolution <= 0) return 0;
  HPALETTE hPalette = nullptr;
  HGLOBAL hDib = LoadPrepared(dwFlags, hPalette);
  if (hDib == nullptr) return 0;
  const SIZE kSize = m_oGdi.GetBitmapSize(hDib);
  const bool kfFax = (dwFlags & 0x4000) != 0;
  const bool kfPreview = (dwFlags & 0x1) != 0;
  const int kiPw = iPaperWidth * iResolution / 254;
  const int kiPh = iPaperLength * iResolution / 254;
  const int kiScale = GetScale();
  const int w = BmpWmOnDevice(kSize.cx, iResolution, kiScale);
  const int h = BmpWmOnDevice(kSize.cy, iResolution, kiScale);
  const int kx = iResolution * m_sXOffset / 100;
  const int ky = iResolution * m_sYOffset / 100;
  int x0, y0;
  if ((dwFlags & 0x80) != 0 && (dwFlags & 0x100) != 0 && !kfPreview && !kfFax) {
    // Just the free space round the picture is shrunk to 0.6, not the picture: (816 - 188) * 0.3 =
    // 188 from the left edge without an offset.
    x0 = static_cast<int>((kiPw - w) * 0.6 * 0.5 + kx);
    y0 = static_cast<int>((kiPh - h) * 0.6 * 0.5 - ky);
  } else {
    x0 = kx + (kiPw - w) / 2;
    y0 = (kiPh - h) / 2 - ky;
  }
  if ((dwFlags & 0x4) != 0 && !kfPreview) {
    LOGPALETTE* pLogPalette = m_oGdi.LockLogPalette();
    int aiPosition[2] = {std::max(x0, 0), std::max(y0, 0)};
    const BmpWmClip kClip = BmpWmClipTo(x0, y0, w, h, kiPw, kiPh);
    HGLOBAL hCropped = nullptr;
    if (kClip.fClipped) {
      const RECT kSource = BmpWmSourceRect(kClip, kSize, kiScale, iResolution);
      hCropped = m_oGdi.StretchDibInMemory(hdc, hDib, hPalette, &kSource);
    }
    if (!kClip.fClipped || hCropped != nullptr) {
      DrawPSBitmap oDrawer(hdc, pLogPalette, m_fColorAllowed);
      oDrawer.DrawPS(hCropped != nullptr ? hCropped : hDib, aiPosition, kiPw, kiPh, kClip.iVisibleWidth,
                     kClip.iVisibleHeight, 0, 0, iResolution, iOrientation, dwFlags, oOut.Release());
    }
    if (pLogPalette != nullptr) m_oGdi.UnlockLogPalette();
    if (hCropped != nullptr) GlobalFree(hCropped);
  } else {
    HPALETTE hpalOld = nullptr;
    if (hPalette != nullptr) {
      // The old palette is selected again after the drawing, because hPalette is deleted below and
      // must not be in use then.
      hpalOld = SelectPalette(hdc, hPalette, FALSE);
      RealizePalette(hdc);
    }
    SetStretchBltMode(hdc, COLORONCOLOR);
    BYTE* pb = static_cast<BYTE*>(GlobalLock(hDib));
    if (pb != nullptr) {
      const BITMAPINFO* pInfo = reinterpret_cast<const BITMAPINFO*>(pb);
      const BITMAPINFOHEADER& krHeader = pInfo->bmiHeader;
      // Up to 8 bits a colour table is taken to stand before the pixels, at 8 bits 256 entries of
      // 4 bytes; deeper DIBs are read as having none.
      const size_t kEntries = krHeader.biBitCount <= 8 ? (size_t(1) << krHeader.biBitCount) : 0;
      const int kiRows = std::abs(krHeader.biHeight);
      // With 0x2 the picture is combined by AND, so its white pixels leave what is already there.
      StretchDIBits(hdc, x0, y0, w, h, 0, 0, BmpWmDibWidth(hDib), kiRows,
                    pb + krHeader.biSize + kEntries * sizeof(RGBQUAD), pInfo, DIB_RGB_COLORS,
                    (dwFlags & 0x2) != 0 ? SRCAND : SRCCOPY);
      GlobalUnlock(hDib);
    }
    if (hpalOld != nullptr) SelectPalette(hdc, hpalOld, FALSE);
  }
  if (hPalette != nullptr) DeleteObject(hPalette);
  GlobalFree(hDib);
  return 1;
}
