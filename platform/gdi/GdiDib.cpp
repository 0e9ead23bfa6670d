#include "GdiDib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "GdiObjectTable.h"
#include "GdiPaths.h"
#include "GdiSurface.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// What this file keeps beside the object table: palettes and, per context,
// the selected palette and the stretch mode.
struct ContextExtras {
  HPALETTE hpalSelected = nullptr;
  int iStretchMode = BLACKONWHITE;
};
struct DibTables {
  std::mutex mutex;
  std::unordered_map<ULONG_PTR, std::vector<PALETTEENTRY>> palettes;
  std::unordered_map<ULONG_PTR, ContextExtras> contexts;
  ULONG_PTR uLast = 0x70000000;
  HPALETTE hpalDefault = nullptr;
  DibTables() {
    // The platform's default palette: its twenty static colours in short.
    std::vector<PALETTEENTRY> v = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    hpalDefault = reinterpret_cast<HPALETTE>(++uLast);
    palettes[reinterpret_cast<ULONG_PTR>(hpalDefault)] = v;
  }
};
DibTables& Tables() {
  static DibTables* s_p = new DibTables();
  return *s_p;
}

bool LiveContext(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  return rTable.FindDeviceContext(hdc) != nullptr;
}

// The size of a DIB's colour table in entries, -1 for a header this file
// does not draw.
int ColourEntries(const BITMAPINFOHEADER& krHeader) {
  switch (krHeader.biBitCount) {
    case 1:
    case 4:
    case 8: {
      const DWORD kuMax = 1u << krHeader.biBitCount;
      return static_cast<int>(krHeader.biClrUsed == 0 || krHeader.biClrUsed > kuMax ? kuMax : krHeader.biClrUsed);
    }
    case 16:
    case 24:
    case 32:
      return 0;
    default:
      return -1;
  }
}

bool HeaderUsable(const BITMAPINFO* lpbmi) {
  if (lpbmi == nullptr) return false;
  const BITMAPINFOHEADER& krHeader = lpbmi->bmiHeader;
  return krHeader.biSize >= sizeof(BITMAPINFOHEADER) && krHeader.biWidth > 0 && krHeader.biHeight != 0 &&
         krHeader.biHeight != INT32_MIN && krHeader.biWidth <= 0x4000000 && krHeader.biPlanes == 1 &&
         krHeader.biCompression == static_cast<DWORD>(BI_RGB) && ColourEntries(krHeader) >= 0;
}

// One DIB pixel as blue, green, red, unused.
DWORD DibPixel(const BYTE* pRow, int x, int iBits, const RGBQUAD* pColours, int iEntries) {
  auto Entry = [&](int i) -> DWORD {
    if (i >= iEntries) return 0;
    const RGBQUAD& q = pColours[i];
    return DWORD(q.rgbBlue) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbRed) << 16;
  };
  switch (iBits) {
    case 1: return Entry((pRow[x / 8] >> (7 - x % 8)) & 1);
    case 4: return Entry((pRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF);
    case 8: return Entry(pRow[x]);
    case 16: {
      const unsigned w = pRow[2 * x] | pRow[2 * x + 1] << 8;
      auto Expand = [](unsigned v) { return static_cast<DWORD>((v << 3) | (v >> 2)); };
      return Expand(w & 31) | Expand((w >> 5) & 31) << 8 | Expand((w >> 10) & 31) << 16;
    }
    case 24: return DWORD(pRow[3 * x]) | DWORD(pRow[3 * x + 1]) << 8 | DWORD(pRow[3 * x + 2]) << 16;
    default: return DWORD(pRow[4 * x]) | DWORD(pRow[4 * x + 1]) << 8 | DWORD(pRow[4 * x + 2]) << 16;
  }
}

// The destination rectangle in device pixels, left/top corner and extents
// (positive): through the world transform in GM_ADVANCED (scaling and
// moving; a turn or shear is refused) and the MM_TEXT origins. Other
// mapping modes are refused.
bool DestinationOnDevice(const GdiDcState& krState, int x, int y, int w, int h, LONGLONG& rx, LONGLONG& ry,
                         LONGLONG& rw, LONGLONG& rh) {
  if (krState.iMapMode != MM_TEXT) return false;
  double dx0 = x, dy0 = y, dx1 = double(x) + w, dy1 = double(y) + h;
  if (krState.iGraphicsMode == GM_ADVANCED) {
    const XFORM& krx = krState.xform;
    if (krx.eM12 != 0 || krx.eM21 != 0) return false;
    dx0 = dx0 * krx.eM11 + krx.eDx;
    dx1 = dx1 * krx.eM11 + krx.eDx;
    dy0 = dy0 * krx.eM22 + krx.eDy;
    dy1 = dy1 * krx.eM22 + krx.eDy;
  }
  const double kdOffX = double(krState.ptViewportOrg.x) - krState.ptWindowOrg.x;
  const double kdOffY = double(krState.ptViewportOrg.y) - krState.ptWindowOrg.y;
  const double kdLeft = std::min(dx0, dx1) + kdOffX, kdRight = std::max(dx0, dx1) + kdOffX;
  const double kdTop = std::min(dy0, dy1) + kdOffY, kdBottom = std::max(dy0, dy1) + kdOffY;
  if (!(kdRight - kdLeft < 1e9 && kdBottom - kdTop < 1e9 && std::abs(kdLeft) < 1e9 && std::abs(kdTop) < 1e9))
    return false;
  rx = static_cast<LONGLONG>(std::lround(kdLeft));
  ry = static_cast<LONGLONG>(std::lround(kdTop));
  rw = static_cast<LONGLONG>(std::lround(kdRight)) - rx;
  rh = static_cast<LONGLONG>(std::lround(kdBottom)) - ry;
  return rw > 0 && rh > 0;
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (plpal == nullptr || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<PALETTEENTRY> v(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  DibTables& r = Tables();
  Lock lock(r.mutex);
  const HPALETTE h = reinterpret_cast<HPALETTE>(++r.uLast);
  r.palettes[reinterpret_cast<ULONG_PTR>(h)] = std::move(v);
  return h;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  if (!LiveContext(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DibTables& r = Tables();
  Lock lock(r.mutex);
  if (r.palettes.count(reinterpret_cast<ULONG_PTR>(hPal)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ContextExtras& rExtras = r.contexts[reinterpret_cast<ULONG_PTR>(hdc)];
  const HPALETTE hpalBefore = rExtras.hpalSelected != nullptr ? rExtras.hpalSelected : r.hpalDefault;
  rExtras.hpalSelected = hPal;
  return hpalBefore;
}

UINT RealizePalette(HDC hdc) {
  if (!LiveContext(hdc)) return GDI_ERROR;
  DibTables& r = Tables();
  Lock lock(r.mutex);
  const ContextExtras& krExtras = r.contexts[reinterpret_cast<ULONG_PTR>(hdc)];
  const HPALETTE h = krExtras.hpalSelected != nullptr ? krExtras.hpalSelected : r.hpalDefault;
  auto it = r.palettes.find(reinterpret_cast<ULONG_PTR>(h));
  return it == r.palettes.end() ? 0 : static_cast<UINT>(it->second.size());
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  DibTables& r = Tables();
  Lock lock(r.mutex);
  auto it = r.palettes.find(reinterpret_cast<ULONG_PTR>(hpal));
  if (it == r.palettes.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const std::vector<PALETTEENTRY>& krv = it->second;
  if (pPalEntries == nullptr) return static_cast<UINT>(krv.size());
  if (iStart >= krv.size()) return 0;
  const UINT kuCopied = std::min<UINT>(cEntries, static_cast<UINT>(krv.size()) - iStart);
  std::copy_n(krv.begin() + iStart, kuCopied, pPalEntries);
  return kuCopied;
}

bool plat::DeletePaletteObject(HGDIOBJ h) {
  DibTables& r = Tables();
  Lock lock(r.mutex);
  if (h == r.hpalDefault) return r.palettes.count(reinterpret_cast<ULONG_PTR>(h)) != 0;
  if (r.palettes.erase(reinterpret_cast<ULONG_PTR>(h)) == 0) return false;
  // A context that still holds it falls back to the default palette.
  for (auto& rEntry : r.contexts)
    if (rEntry.second.hpalSelected == h) rEntry.second.hpalSelected = nullptr;
  return true;
}

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE || !LiveContext(hdc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DibTables& r = Tables();
  Lock lock(r.mutex);
  ContextExtras& rExtras = r.contexts[reinterpret_cast<ULONG_PTR>(hdc)];
  const int iBefore = rExtras.iStretchMode;
  rExtras.iStretchMode = mode;
  return iBefore;
}

int GetStretchBltMode(HDC hdc) {
  if (!LiveContext(hdc)) return 0;
  DibTables& r = Tables();
  Lock lock(r.mutex);
  return r.contexts[reinterpret_cast<ULONG_PTR>(hdc)].iStretchMode;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (lpBits == nullptr || !HeaderUsable(lpbmi) || iUsage != DIB_RGB_COLORS || (rop != SRCCOPY && rop != SRCAND) ||
      SrcWidth == 0 || SrcHeight == 0 || DestWidth == 0 || DestHeight == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& krHeader = lpbmi->bmiHeader;
  const int kiBits = krHeader.biBitCount;
  const int kiEntries = ColourEntries(krHeader);
  const RGBQUAD* pColours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(lpbmi) + krHeader.biSize);
  const bool kfBottomUp = krHeader.biHeight > 0;
  const int kiHeight = kfBottomUp ? krHeader.biHeight : -krHeader.biHeight;
  const size_t kStride = ((size_t(krHeader.biWidth) * kiBits + 31) / 32) * 4;
  // The source rectangle in rows from the top, kept inside the DIB.
  const int kiLeft = std::min(xSrc, xSrc + SrcWidth);
  const int kiWidth = std::abs(SrcWidth);
  const int kiTop = kfBottomUp ? kiHeight - std::max(ySrc, ySrc + SrcHeight) : std::min(ySrc, ySrc + SrcHeight);
  const int kiRows = std::abs(SrcHeight);
  std::shared_ptr<GdiSurface> spSource = GdiSurface::Create(kiWidth, kiRows, false);
  if (!spSource) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const BYTE* pbBits = static_cast<const BYTE*>(lpBits);
  int cDrawn = 0;
  for (int y = 0; y < kiRows; ++y) {
    const int kiDibRow = kiTop + y;  // from the top
    if (kiDibRow < 0 || kiDibRow >= kiHeight) continue;
    ++cDrawn;
    const BYTE* pRow = pbBits + kStride * size_t(kfBottomUp ? kiHeight - 1 - kiDibRow : kiDibRow);
    BYTE* pOut = spSource->Bits() + size_t(y) * kiWidth * 4;
    for (int x = 0; x < kiWidth; ++x) {
      const int kiDibX = kiLeft + x;
      const DWORD kdw =
          kiDibX < 0 || kiDibX >= krHeader.biWidth ? 0 : DibPixel(pRow, kiDibX, kiBits, pColours, kiEntries);
      std::memcpy(pOut + 4 * x, &kdw, 4);
    }
  }
  // Opposite signs of the extents mirror.
  bool kfMirrorX = (SrcWidth < 0) != (DestWidth < 0);
  const bool kfMirrorY = (SrcHeight < 0) != (DestHeight < 0);

  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  LONGLONG kxDest, kyDest, kwDest, khDest;
  if (!DestinationOnDevice(pContext->state, xDest, yDest, DestWidth, DestHeight, kxDest, kyDest, kwDest, khDest)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  GdiSurface& rDest = *pContext->spSurface;
  // A right-to-left context takes the mirrored place, and mirrors the
  // pixels unless it preserves bitmap orientation.
  if ((pContext->state.dwLayout & LAYOUT_RTL) != 0) {
    kxDest = rDest.Width() - kxDest - kwDest;
    if ((pContext->state.dwLayout & LAYOUT_BITMAPORIENTATIONPRESERVED) == 0) kfMirrorX = !kfMirrorX;
  }
  if (rop == SRCCOPY) {
    GdiSurface::Draw(rDest, kfMirrorX ? kxDest + kwDest : kxDest, kfMirrorY ? kyDest + khDest : kyDest,
                     kfMirrorX ? -kwDest : kwDest, kfMirrorY ? -khDest : khDest, *spSource, 0, 0, kiWidth,
                     kiRows, false, 0, pContext->state.fClip ? &pContext->state.rcClip : nullptr);
    return cDrawn;
  }
  // SRCAND: the stretched source, then each channel and-ed into the page
  // (inside the clip).
  const RECT& krClip = pContext->state.rcClip;
  const bool kfClip = pContext->state.fClip;
  const LONGLONG kx0 = std::max<LONGLONG>(kfClip ? std::max<LONGLONG>(0, krClip.left) : 0, kxDest);
  const LONGLONG ky0 = std::max<LONGLONG>(kfClip ? std::max<LONGLONG>(0, krClip.top) : 0, kyDest);
  const LONGLONG kx1 = std::min<LONGLONG>(
      kfClip ? std::min<LONGLONG>(rDest.Width(), krClip.right) : rDest.Width(), kxDest + kwDest);
  const LONGLONG ky1 = std::min<LONGLONG>(
      kfClip ? std::min<LONGLONG>(rDest.Height(), krClip.bottom) : rDest.Height(), kyDest + khDest);
  if (kx0 >= kx1 || ky0 >= ky1) return cDrawn;
  std::shared_ptr<GdiSurface> spStretched = GdiSurface::Create(static_cast<int>(kx1 - kx0), static_cast<int>(ky1 - ky0), false);
  if (!spStretched) return 0;
  GdiSurface::Draw(*spStretched, (kfMirrorX ? kxDest + kwDest : kxDest) - kx0,
                   (kfMirrorY ? kyDest + khDest : kyDest) - ky0, kfMirrorX ? -kwDest : kwDest,
                   kfMirrorY ? -khDest : khDest, *spSource, 0, 0, kiWidth, kiRows, false, 0);
  for (LONGLONG y = ky0; y < ky1; ++y) {
    const size_t kRow = size_t(rDest.IsBottomUp() ? rDest.Height() - 1 - y : y);
    DWORD* pDest = reinterpret_cast<DWORD*>(rDest.Bits() + kRow * size_t(rDest.Width()) * 4);
    const DWORD* pSrc = reinterpret_cast<const DWORD*>(spStretched->Bits() + size_t(y - ky0) * spStretched->Width() * 4);
    for (LONGLONG x = kx0; x < kx1; ++x) pDest[x] &= pSrc[x - kx0] | 0xFF000000u;
  }
  return cDrawn;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  if (lpbmi == nullptr || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  if (rTable.FindDeviceContext(hdc) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(hbm);
  if (pBitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const GdiSurface& krSurface = *pBitmap->spSurface;
  BITMAPINFOHEADER& rHeader = lpbmi->bmiHeader;
  if (lpvBits == nullptr) {
    rHeader.biWidth = krSurface.Width();
    rHeader.biHeight = krSurface.Height();
    rHeader.biPlanes = 1;
    rHeader.biBitCount = 32;
    rHeader.biCompression = BI_RGB;
    rHeader.biSizeImage = static_cast<DWORD>(size_t(krSurface.Width()) * 4 * krSurface.Height());
    rHeader.biClrUsed = 0;
    rHeader.biClrImportant = 0;
    return 1;
  }
  if ((rHeader.biBitCount != 24 && rHeader.biBitCount != 32) || rHeader.biWidth != krSurface.Width() ||
      rHeader.biHeight == 0 || rHeader.biCompression != static_cast<DWORD>(BI_RGB)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool kfBottomUp = rHeader.biHeight > 0;
  const UINT kuRows = static_cast<UINT>(krSurface.Height());
  if (start >= kuRows) return 0;
  const UINT kuLines = std::min(cLines, kuRows - start);
  const size_t kStride = ((size_t(krSurface.Width()) * rHeader.biBitCount + 31) / 32) * 4;
  BYTE* pOut = static_cast<BYTE*>(lpvBits);
  for (UINT i = 0; i < kuLines; ++i) {
    // Row i of the output is scan line start + i, counted from the bottom
    // for a bottom-up request.
    const UINT kuScan = start + i;
    const int kiTopRow = static_cast<int>(kfBottomUp ? kuRows - 1 - kuScan : kuScan);
    BYTE* pRow = pOut + kStride * i;
    std::memset(pRow, 0, kStride);
    for (int x = 0; x < krSurface.Width(); ++x) {
      const COLORREF kcr = krSurface.GetPixel(x, kiTopRow);
      BYTE* p = pRow + size_t(x) * (rHeader.biBitCount / 8);
      p[0] = GetBValue(kcr);
      p[1] = GetGValue(kcr);
      p[2] = GetRValue(kcr);
    }
  }
  return static_cast<int>(kuLines);
}
