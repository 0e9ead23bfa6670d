/*
 * Serves device contexts, bitmaps, blits and printer escapes from one process-wide object table
 * addressed by handles. Code that uses a pointer found in the table holds the table's mutex,
 * because the pointer may dangle once another thread can remove the object. A context carries its
 * own reference to the surface it draws on, and selecting a bitmap changes that reference together
 * with the selected handle. Blits shift coordinates by the origins, mirror them for right-to-left
 * layouts, then pass them to the surface code. Printer drivers, escape handlers and the creation
 * hook run with the mutex released, kept alive by shared pointers copied beforehand.
 */
#include "Gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "GdiDib.h"
#include "GdiObjectTable.h"
#include "GdiPenTable.h"
#include "GdiPrinting.h"
#include "GdiPrintingInternal.h"
#include "GdiRegionTable.h"
#include "GdiSurface.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// The context, or null with ERROR_INVALID_HANDLE.
GdiObjectTable::DeviceContext* ContextOrError(GdiObjectTable& rTable, HDC hdc) {
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return pContext;
}

// The caller must already hold the table's mutex; it is a plain std::mutex, so locking it again
// here would deadlock.
HBITMAP AddSurfaceBitmap(GdiObjectTable& rTable, std::shared_ptr<GdiSurface> spSurface, bool fDibSection) {
  GdiObjectTable::Bitmap bitmap;
  bitmap.spSurface = std::move(spSurface);
  bitmap.fDibSection = fDibSection;
  return rTable.AddBitmap(std::move(bitmap));
}

// The common road of the three blits: handles checked, then the drawing.
// Blits take logical coordinates: the viewport and window origins of each
// context move them (an owner-drawn control painted on its parent's context
// sees its own corner at 0, 0).
void OffsetByOrigins(const GdiObjectTable::DeviceContext& kr, int& rx, int& ry) {
  // With a viewport origin of 20 and a window origin of 5, logical x = 0 becomes 15 on the
  // surface.
  rx += kr.state.ptViewportOrg.x - kr.state.ptWindowOrg.x;
  ry += kr.state.ptViewportOrg.y - kr.state.ptWindowOrg.y;
}

// A right-to-left context's rectangle from the surface's left edge: the
// edge at x lies at width - x. The pixels are mirrored with it (the extent's
// sign flips) unless the context preserves bitmap orientation.
void MirrorForLayout(const GdiObjectTable::DeviceContext& kr, LONGLONG& rx, LONGLONG& rw) {
  // Expects x already moved by the origins. On a surface 100 wide, x = 10 and w = 30 become x =
  // 60, w = 30 when orientation is preserved, and x = 90, w = -30 otherwise. Both cover columns 60
  // to 89; the negative extent makes the drawing run leftwards.
  const DWORD kdwLayout = kr.state.dwLayout;
  if ((kdwLayout & LAYOUT_RTL) == 0 || !kr.spSurface) return;
  const LONGLONG kllWidth = kr.spSurface->Width();
  if ((kdwLayout & LAYOUT_BITMAPORIENTATIONPRESERVED) != 0) {
    rx = kllWidth - rx - rw;
  } else {
    rx = kllWidth - rx;
    rw = -rw;
  }
}

BOOL Blit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
          int hSrc, bool fKeyed, COLORREF crKey, bool fWholeSourceOnly) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pDest = ContextOrError(rTable, hdcDest);
  GdiObjectTable::DeviceContext* pSource = ContextOrError(rTable, hdcSrc);
  if (pDest == nullptr || pSource == nullptr) return FALSE;
  OffsetByOrigins(*pDest, xDest, yDest);
  OffsetByOrigins(*pSource, xSrc, ySrc);
  // Tested after the origins are applied but before mirroring, while the extents still have the
  // caller's signs. The sums are widened so that a large x plus width cannot wrap round and pass:
  // on a source 100 wide, x = 80 with w = 30 gives 110 and fails.
  if (fWholeSourceOnly) {
    const GdiSurface& krSource = *pSource->spSurface;
    if (xSrc < 0 || ySrc < 0 || static_cast<LONGLONG>(xSrc) + wSrc > krSource.Width() ||
        static_cast<LONGLONG>(ySrc) + hSrc > krSource.Height()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  // Mirroring works on 64-bit values, so width - x - w cannot overflow for any int input. Only the
  // horizontal values need this, as a layout leaves y alone.
  LONGLONG llxDest = xDest, llwDest = wDest, llxSrc = xSrc, llwSrc = wSrc;
  MirrorForLayout(*pDest, llxDest, llwDest);
  MirrorForLayout(*pSource, llxSrc, llwSrc);
  GdiSurface::Draw(*pDest->spSurface, llxDest, yDest, llwDest, hDest, *pSource->spSurface, llxSrc, ySrc, llwSrc, hSrc,
                   fKeyed, crKey, pDest->state.fClip ? &pDest->state.rcClip : nullptr);
  return TRUE;
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  // Null skips the lookup and is accepted; a handle that is given must be live, though nothing is
  // copied from its context.
  if (hdc != nullptr && ContextOrError(rTable, hdc) == nullptr) return nullptr;
  GdiObjectTable::DeviceContext context;
  context.fMemory = true;
  // The stock bitmap may sit in many contexts at once, so no owner is recorded on it. Handle and
  // surface are set together so that the context can be drawn on at once.
  context.hbmSelected = rTable.StockBitmap();
  context.spSurface = rTable.FindBitmap(context.hbmSelected)->spSurface;
  return rTable.AddDeviceContext(std::move(context));
}

HDC CreateSurfaceDC(std::shared_ptr<GdiSurface> spSurface) {
  if (!spSurface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext context;
  // With no bitmap handle and no memory flag set here, drawing goes straight to the surface passed
  // in, and SelectObject turns bitmaps away.
  context.spSurface = std::move(spSurface);
  return rTable.AddDeviceContext(std::move(context));
}

bool RetargetSurfaceDC(HDC hdc, std::shared_ptr<GdiSurface> spSurface) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  // A failure here sets no last error, unlike most handle checks in this code. On success only the
  // surface reference changes, so the handle, origins, clip and selected objects carry over to the
  // new surface.
  if (pContext == nullptr || !pContext->spSurface || !spSurface) return false;
  pContext->spSurface = std::move(spSurface);
  return true;
}

BOOL DeleteDC(HDC hdc) {
  // A printer's driver hears of the end first (a document still open is
  // aborted), outside the lock.
  if (!GdiReleasePrinterDriver(hdc)) return FALSE;
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
  if (pContext == nullptr) return FALSE;
  // Clears the bitmap's owner, without which DeleteObject would go on refusing it and no other
  // context could select it. The comparison with hdc matters because a stock bitmap records no
  // owner. This has to come before the context, and with it the selected handle, is removed.
  if (GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(pContext->hbmSelected))
    if (pBitmap->hdcSelectedInto == hdc) pBitmap->hdcSelectedInto = nullptr;
  rTable.RemoveDeviceContext(hdc);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  if (ContextOrError(rTable, hdc) == nullptr) return nullptr;
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The stock bitmap is shared, so a caller that asks for a zero extent gets the same handle each
  // time, and deleting it succeeds without removing anything.
  if (cx == 0 || cy == 0) return rTable.StockBitmap();
  std::shared_ptr<GdiSurface> spSurface = GdiSurface::Create(cx, cy, false);
  if (!spSurface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AddSurfaceBitmap(rTable, std::move(spSurface), false);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset) {
  // Cleared before any check, so that every failure below leaves the caller with a null pixel
  // pointer.
  if (ppvBits != nullptr) *ppvBits = nullptr;
  if (pbmi == nullptr || hSection != nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& krHeader = pbmi->bmiHeader;
  // Besides fixing the format, this protects the arithmetic below: the height is negated for
  // top-down bitmaps, and INT32_MIN has no positive counterpart in an int.
  if (krHeader.biSize < sizeof(BITMAPINFOHEADER) || krHeader.biPlanes != 1 || krHeader.biBitCount != 32 ||
      krHeader.biCompression != static_cast<DWORD>(BI_RGB) || krHeader.biWidth <= 0 || krHeader.biHeight == 0 ||
      krHeader.biHeight == INT32_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The sign of the height gives only the row order. A biHeight of 480 makes 480 rows stored
  // bottom row first, and -480 makes 480 rows stored top row first.
  const bool fBottomUp = krHeader.biHeight > 0;
  std::shared_ptr<GdiSurface> spSurface =
      GdiSurface::Create(krHeader.biWidth, fBottomUp ? krHeader.biHeight : -krHeader.biHeight, fBottomUp);
  if (!spSurface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Fetched before the surface pointer is moved into the table. The move hands over ownership
  // without relocating the surface, so the address still belongs to the new bitmap.
  BYTE* pbBits = spSurface->Bits();
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  const HBITMAP hbm = AddSurfaceBitmap(rTable, std::move(spSurface), true);
  if (ppvBits != nullptr) *ppvBits = pbBits;
  return hbm;
}

// The handle's kind is found by trying fonts, then pens and brushes, then bitmaps. Each kind has
// its own slot in the context, so selecting one leaves the others in place.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
  if (pContext == nullptr) return nullptr;
  // A font goes into any context, and one font into any number of them.
  if (GdiObjectTable::Font* pFont = rTable.FindFont(h)) {
    const HFONT hfontPrevious = pContext->hfontSelected;
    // Lowering the old count before raising the new one keeps reselection neutral: a font selected
    // once goes from 1 to 0 and back to 1. DeleteObject relies on this count to refuse fonts in
    // use.
    if (GdiObjectTable::Font* pPrevious = rTable.FindFont(hfontPrevious)) --pPrevious->cSelected;
    ++pFont->cSelected;
    pContext->hfontSelected = static_cast<HFONT>(h);
    return hfontPrevious;
  }
  HGDIOBJ hPenOrBrushPrevious = nullptr;
  if (GdiSelectPenOrBrush(*pContext, h, hPenOrBrushPrevious)) return hPenOrBrushPrevious;
  GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(h);
  if (pBitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const HBITMAP hbm = static_cast<HBITMAP>(h);
  const HBITMAP hbmPrevious = pContext->hbmSelected;
  // Must precede the ownership test below, since a bitmap already selected here has its owner set
  // and would otherwise be refused by its own context.
  if (hbm == hbmPrevious) return hbmPrevious;
  // A window's surface takes no bitmap; a bitmap draws for one context at a time.
  if (!pContext->fMemory || (!pBitmap->fStock && pBitmap->hdcSelectedInto != nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The four updates belong together: the old bitmap is freed for other contexts, the new one is
  // claimed unless it is stock, and handle and surface change in step. If the surface were left
  // behind, drawing would still land in the old bitmap.
  if (GdiObjectTable::Bitmap* pPrevious = rTable.FindBitmap(hbmPrevious)) pPrevious->hdcSelectedInto = nullptr;
  if (!pBitmap->fStock) pBitmap->hdcSelectedInto = hdc;
  pContext->hbmSelected = hbm;
  pContext->spSurface = pBitmap->spSurface;
  return hbmPrevious;
}

// Tries one kind of object after another and stops at the first that claims the handle.
// ERROR_INVALID_HANDLE is set only once all have declined; refusing a font or bitmap that is still
// selected returns FALSE without setting an error here.
BOOL DeleteObject(HGDIOBJ ho) {
  // Runs before the table's mutex is taken, unlike the pen, brush and region deletions further
  // down, which run while it is held.
  if (plat::DeletePaletteObject(ho)) return TRUE;
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  if (GdiObjectTable::Font* pFont = rTable.FindFont(ho)) {
    // Stock is tested before the selection count, so deleting a stock font reports success even
    // while it is selected.
    if (pFont->fStock) return TRUE;
    if (pFont->cSelected != 0) return FALSE;
    rTable.RemoveFont(ho);
    return TRUE;
  }
  if (GdiDeletePenOrBrush(ho)) return TRUE;
  if (GdiDeleteRegion(ho)) return TRUE;
  GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(ho);
  if (pBitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (pBitmap->fStock) return TRUE;
  if (pBitmap->hdcSelectedInto != nullptr) return FALSE;
  rTable.RemoveBitmap(ho);
  return TRUE;
}

// Only fonts and bitmaps are recognised; handles of other kinds fail as invalid. A buffer larger
// than needed is accepted, but only the structure's size is written and returned.
int GetObjectW(HANDLE h, int c, LPVOID pv) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  if (const GdiObjectTable::Font* pFont = rTable.FindFont(h)) {
    if (pv == nullptr) return static_cast<int>(sizeof(LOGFONTW));
    // The size is cast to int so that a negative c counts as too small; compared as unsigned it
    // would look huge and pass.
    if (c < static_cast<int>(sizeof(LOGFONTW))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::memcpy(pv, &pFont->lf, sizeof(LOGFONTW));
    return static_cast<int>(sizeof(LOGFONTW));
  }
  const GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(h);
  if (pBitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (pv == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (c < static_cast<int>(sizeof(BITMAP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const GdiSurface& krSurface = *pBitmap->spSurface;
  BITMAP bm{};
  bm.bmWidth = krSurface.Width();
  bm.bmHeight = krSurface.Height();
  // At 4 bytes per pixel a row is always a multiple of 4 and needs no padding: a width of 10 gives
  // 40 bytes.
  bm.bmWidthBytes = krSurface.Width() * 4;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = 32;
  // Only a DIB section exposes its pixels; other bitmaps report null even though their surface has
  // them.
  bm.bmBits = pBitmap->fDibSection ? krSurface.Bits() : nullptr;
  std::memcpy(pv, &bm, sizeof(bm));
  return static_cast<int>(sizeof(BITMAP));
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  const GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
  // x and y go to the surface as given, without the origin shift or mirroring that the blits
  // apply.
  return pContext == nullptr ? CLR_INVALID : pContext->spSurface->GetPixel(x, y);
}

namespace {

bool IsMonochrome(GdiObjectTable& rTable, const GdiObjectTable::DeviceContext& krContext) {
  // Only a memory context can count as monochrome; window and printer contexts are treated as
  // colour without looking at a bitmap.
  const GdiObjectTable::Bitmap* kpBitmap = krContext.fMemory ? rTable.FindBitmap(krContext.hbmSelected) : nullptr;
  return kpBitmap != nullptr && kpBitmap->fMonochrome;
}

// The blits with a raster operation or between a monochrome and a colour
// bitmap: the source, stretched to the destination's size, converted as the
// platform converts (into a monochrome bitmap the source's background colour
// becomes white and every other colour black; out of one white becomes the
// destination's background colour and black its text colour), then combined.
BOOL RasterBlit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  GdiSurface::Raster eRaster = GdiSurface::Raster::Copy;
  // Settled before the lock and the handle lookups, so an unsupported operation reports
  // ERROR_INVALID_PARAMETER even when the handles are bad too.
  switch (rop) {
    case SRCCOPY: break;
    case SRCINVERT: eRaster = GdiSurface::Raster::Invert; break;
    case SRCAND: eRaster = GdiSurface::Raster::And; break;
    case SRCPAINT: eRaster = GdiSurface::Raster::Paint; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pDest = ContextOrError(rTable, hdcDest);
  GdiObjectTable::DeviceContext* pSource = ContextOrError(rTable, hdcSrc);
  if (pDest == nullptr || pSource == nullptr) return FALSE;
  OffsetByOrigins(*pDest, xDest, yDest);
  OffsetByOrigins(*pSource, xSrc, ySrc);
  LONGLONG llxDest = xDest, llwDest = wDest, llxSrc = xSrc, llwSrc = wSrc;
  MirrorForLayout(*pDest, llxDest, llwDest);
  MirrorForLayout(*pSource, llxSrc, llwSrc);
  const bool kfDestMono = IsMonochrome(rTable, *pDest), kfSourceMono = IsMonochrome(rTable, *pSource);
  const RECT* kpClip = pDest->state.fClip ? &pDest->state.rcClip : nullptr;
  // A plain copy between two bitmaps of the same kind needs neither conversion nor combining, so
  // it is drawn directly, without the temporary picture.
  if (eRaster == GdiSurface::Raster::Copy && kfDestMono == kfSourceMono) {
    GdiSurface::Draw(*pDest->spSurface, llxDest, yDest, llwDest, hDest, *pSource->spSurface, llxSrc, ySrc, llwSrc,
                     hSrc, false, 0, kpClip);
    return TRUE;
  }
  if (wDest == 0 || hDest == 0) return TRUE;
  // The picture needs positive dimensions, while negative extents mean mirroring. Layout mirroring
  // flips only the sign of the width, so the caller's wDest still gives the right size.
  const int kcx = wDest < 0 ? -wDest : wDest, kcy = hDest < 0 ? -hDest : hDest;
  // Converting in a temporary picture leaves the source's own pixels untouched, and it brings the
  // source to the destination's size so that the two can be combined pixel for pixel.
  std::shared_ptr<GdiSurface> spPicture = GdiSurface::Create(kcx, kcy, false);
  if (!spPicture) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // Drawn into the picture with the same mirroring the extents ask for.
  GdiSurface::Draw(*spPicture, llwDest < 0 ? kcx : 0, hDest < 0 ? kcy : 0, llwDest, hDest, *pSource->spSurface, llxSrc,
                   ySrc, llwSrc, hSrc, false, 0, nullptr);
  // The background colour comes from the source context here and from the destination context in
  // the opposite case. With a source background of 0x0000FF, pixels of that colour become 0xFFFFFF
  // and the rest 0. If both sides are monochrome, or neither is, the pixels stay as they are.
  if (kfDestMono && !kfSourceMono) spPicture->MapColours(pSource->state.crBk, 0xFFFFFF, 0);
  if (kfSourceMono && !kfDestMono) spPicture->MapColours(0xFFFFFF, pDest->state.crBk, pDest->state.crText);
  // The picture already holds any mirroring, so it is placed by its top-left corner. A destination
  // of x = 90 with extent -30 starts at min(90, 60) = 60.
  GdiSurface::Combine(*pDest->spSurface, std::min(llxDest, llxDest + llwDest), std::min(yDest, yDest + hDest),
                      *spPicture, eRaster, kpClip);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  // Source and destination share one extent, so nothing is scaled; a negative cx or cy applies to
  // both sides alike.
  return RasterBlit(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  return RasterBlit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                    int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
  // Negative extents are refused up front, so the source bounds check in Blit has only
  // non-negative sizes to deal with.
  if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Blit(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc, hSrc, true,
              crTransparent, true);
}

namespace {

// A separate mutex from the table's. The hook is held through a shared pointer, so replacing it
// while another thread is running it does not destroy the function under that call.
std::mutex g_mutexCreatedHook;
std::shared_ptr<const std::function<void(HDC)>> g_spCreatedHook;

}  // namespace

namespace {

// Works in three steps: enter the context in the table, open the driver for it, then tell the
// hook. The table lock covers only the first step and the removal after a failed open, so driver
// and hook may call back into GDI with the new handle.
HDC CreatePrinterContext(LPCWSTR pwszDriver, LPCWSTR pwszDevice, const void* pdm, bool fInformationContext) {
  if (pwszDevice == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC hdc = nullptr;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    Lock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext context;
    context.fPrinter = true;
    context.fInformation = fInformationContext;
    context.caps = GdiPrinterCapsFromDevmode(pdm);
    // Gives the context the stock bitmap's surface, so that code which reads the surface without a
    // null check works on printers too.
    context.spSurface = rTable.FindBitmap(rTable.StockBitmap())->spSurface;
    hdc = rTable.AddDeviceContext(std::move(context));
  }
  if (hdc != nullptr && !GdiOpenPrinterDriver(hdc, pwszDriver, pwszDevice, pdm, fInformationContext)) {
    // Saved before the clean-up, which could overwrite it, and restored afterwards. If the driver
    // failed without giving a reason, ERROR_INVALID_PARAMETER stands in so the caller does not see
    // success.
    const DWORD kdwError = GetLastError();
    GdiObjectTable& rTable = GdiObjectTable::Get();
    Lock lock(rTable.Mutex());
    rTable.RemoveDeviceContext(hdc);
    SetLastError(kdwError != ERROR_SUCCESS ? kdwError : DWORD(ERROR_INVALID_PARAMETER));
    return nullptr;
  }
  std::shared_ptr<const std::function<void(HDC)>> spHook;
  {
    Lock lock(g_mutexCreatedHook);
    // Copied under the lock and called after it is released, so the hook may itself set or clear
    // the hook without deadlocking.
    spHook = g_spCreatedHook;
  }
  if (spHook && hdc != nullptr) (*spHook)(hdc);
  return hdc;
}

}  // namespace

HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR, const void* pdm) {
  return CreatePrinterContext(pwszDriver, pwszDevice, pdm, false);
}

void plat::SetPrinterContextCreatedHookForTesting(std::function<void(HDC)> hook) {
  Lock lock(g_mutexCreatedHook);
  if (hook)
    g_spCreatedHook = std::make_shared<const std::function<void(HDC)>>(std::move(hook));
  else
    g_spCreatedHook.reset();
}

HDC CreateICW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR, const void* pdm) {
  return CreatePrinterContext(pszDriver, pszDevice, pdm, true);
}

int Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut) {
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    Lock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
    if (pContext == nullptr) return SP_ERROR;
    // Only a pass-through with input on a context that has a driver takes the driver route; a null
    // input falls through to the SP_ERROR below. The copied pointer keeps the driver alive if the
    // context is deleted during the unlocked call.
    if (iEscape == PASSTHROUGH && pvIn != nullptr && pContext->spDriver) spDriver = pContext->spDriver;
  }
  // The driver puts the passed-through bytes into its stream; the context
  // keeps them too.
  if (spDriver) {
    const BYTE* kpb = reinterpret_cast<const BYTE*>(pvIn);
    // The low byte comes first: bytes 0x2C 0x01 make 0x2C + 0x100 = 300, so the driver receives
    // 302 bytes and the context keeps the 300 after the count.
    const int kcb = kpb[0] | kpb[1] << 8;
    // As on the platform, the pass-through's size is its leading count (and
    // the count itself), whatever input size the caller gave.
    if (spDriver->Escape(hdc, PASSTHROUGH, kcb + 2, pvIn, 0, static_cast<char*>(pvOut)) < 0) return SP_ERROR;
    GdiObjectTable& rTable = GdiObjectTable::Get();
    Lock lock(rTable.Mutex());
    // Looked up again because the context may have been deleted while the lock was free. The count
    // is still returned in that case, as the driver has already taken the data.
    if (GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc))
      pContext->vPassThrough.emplace_back(reinterpret_cast<const char*>(kpb + 2), size_t(kcb));
    return kcb;
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
  if (pContext == nullptr) return SP_ERROR;
  if (iEscape == QUERYESCSUPPORT) {
    if (pvIn == nullptr) return SP_ERROR;
    DWORD dwAsked = 0;
    // Copied rather than read through a cast pointer, since the caller's bytes need not be aligned
    // for a DWORD.
    std::memcpy(&dwAsked, pvIn, sizeof dwAsked);
    return pContext->fPrinter && (dwAsked == PASSTHROUGH || dwAsked == QUERYESCSUPPORT) ? 1 : 0;
  }
  if (iEscape != PASSTHROUGH || !pContext->fPrinter) return 0;
  if (pvIn == nullptr) return SP_ERROR;
  const BYTE* pb = reinterpret_cast<const BYTE*>(pvIn);
  const WORD wCount = static_cast<WORD>(pb[0] | pb[1] << 8);
  pContext->vPassThrough.emplace_back(reinterpret_cast<const char*>(pb + 2), wCount);
  return wCount;
}

int ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
  std::shared_ptr<const plat::PrinterEscapeHandler> spHandler;
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  {
    GdiObjectTable& rTable = GdiObjectTable::Get();
    Lock lock(rTable.Mutex());
    GdiObjectTable::DeviceContext* pContext = ContextOrError(rTable, hdc);
    if (pContext == nullptr) return SP_ERROR;
    // Checked before the printer test, so malformed buffers give SP_ERROR on any live context,
    // while 0 is left to mean that the escape is not supported.
    if (cjInput < 0 || cjOutput < 0 || (cjInput > 0 && lpInData == nullptr) ||
        (cjOutput > 0 && lpOutData == nullptr)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return SP_ERROR;
    }
    if (!pContext->fPrinter) return 0;
    // A handler registered for the context answers before the driver.
    if (!pContext->spEscapeHandler) {
      spDriver = pContext->spDriver;
      if (!spDriver) return 0;
    }
    spHandler = pContext->spEscapeHandler;
  }
  // At this point exactly one of handler and driver is set. A handler replaces the driver
  // entirely: its answer is returned even when it is 0, with no second try at the driver.
  if (!spHandler) return spDriver->Escape(hdc, iEscape, cjInput, lpInData, cjOutput, lpOutData);
  return (*spHandler)(iEscape, cjInput, lpInData, cjOutput, lpOutData);
}

bool plat::SetPrinterEscapeHandler(HDC hdc, PrinterEscapeHandler handler) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr || !pContext->fPrinter) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Swapping the pointer affects later escapes only; an ExtEscape already under way finishes with
  // the handler it copied.
  if (handler) pContext->spEscapeHandler = std::make_shared<const PrinterEscapeHandler>(std::move(handler));
  else pContext->spEscapeHandler.reset();
  return true;
}

std::vector<std::string> plat::GetPassThroughDataForTesting(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  Lock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  // Returns a copy made under the lock, so it stays valid after the context is deleted. An unknown
  // handle gives an empty list, the same as a context that has received nothing.
  return pContext != nullptr ? pContext->vPassThrough : std::vector<std::string>();
}
