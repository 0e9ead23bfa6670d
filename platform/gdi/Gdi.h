#pragma once
// Device contexts, bitmaps and blits of the GDI stand-in.
//
// Every bitmap holds 32 bits per pixel (the display's depth); a memory device
// context starts with a 1 x 1 stock bitmap selected. Handles are process-wide
// and never reused, so a stale handle fails (ERROR_INVALID_HANDLE) instead of
// reaching a newer object. A bitmap is selected into one device context at a
// time and cannot be deleted while it is selected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GdiTypes.h"

class GdiSurface;

// A memory device context compatible with `hdc` (with the display for null).
PLATGDI_API HDC CreateCompatibleDC(HDC hdc);
// Deselects the bitmap the context holds; the bitmap itself stays.
PLATGDI_API BOOL DeleteDC(HDC hdc);

// A black bitmap of cx x cy pixels; a zero extent gives the 1 x 1 stock
// bitmap, a negative one fails (ERROR_INVALID_PARAMETER).
PLATGDI_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// Only 32-bit BI_RGB bitmaps without a section object; other formats fail
// (ERROR_INVALID_PARAMETER). *ppvBits receives the pixels (blue, green, red,
// unused per pixel), bottom row first for a positive biHeight. The caller may
// write them at any time between calls.
PLATGDI_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                     DWORD offset);

// A bitmap into a memory device context only; a font, pen or brush into any context
// (one font may be in many). Answers the object of that kind selected
// before, null on failure.
PLATGDI_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// False for a bitmap or font still selected into a device context; stock
// objects stay and answer true.
PLATGDI_API BOOL DeleteObject(HGDIOBJ ho);
// Fills a BITMAP (bmBits only for DIB sections) or a font's LOGFONTW; with a
// null buffer answers the size needed. 0 on failure.
PLATGDI_API int GetObjectW(HANDLE h, int c, LPVOID pv);

// CLR_INVALID outside the device context's surface.
PLATGDI_API COLORREF GetPixel(HDC hdc, int x, int y);

// Copies (SRCCOPY) or combines (SRCINVERT, SRCAND, SRCPAINT); other
// operations fail with ERROR_INVALID_PARAMETER. Into a monochrome bitmap the
// source's background colour becomes white and all else black; out of one
// white becomes the destination's background colour, black its text colour.
// Pixels that fall outside either surface are left as they were.
PLATGDI_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// As BitBlt, each destination pixel taking the nearest source pixel.
PLATGDI_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                            int wSrc, int hSrc, DWORD rop);
// As StretchBlt without mirroring, leaving out the source pixels of colour
// crTransparent. Negative extents, or a source rectangle that is not wholly
// inside the source surface, fail (ERROR_INVALID_PARAMETER).
PLATGDI_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                                int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent);

// ---- Layout ------------------------------------------------------------------
// A right-to-left layout mirrors the context: logical x runs leftwards from
// the right edge of the surface (of a printer's page), the edge at x lying at
// width - x. Fills, lines, paths, clip rectangles and blits are mirrored;
// text runs take their mirrored place, their glyphs (in the compatible
// graphics mode) reading as written. A bitmap blitted onto, or read from, a
// mirrored context is mirrored with it unless LAYOUT_BITMAPORIENTATIONPRESERVED
// is set too; alone, that bit changes nothing. GetPixel reads device pixels.
// (LAYOUT_RTL and LAYOUT_BITMAPORIENTATIONPRESERVED are in GdiTypes.h.)
// Answers the layout before; GDI_ERROR (ERROR_INVALID_HANDLE, or
// ERROR_INVALID_PARAMETER for other bits) when nothing changed.
PLATGDI_API DWORD SetLayout(HDC hdc, DWORD dwLayout);
// GDI_ERROR for a bad context.
PLATGDI_API DWORD GetLayout(HDC hdc);

// For the window system: a device context that draws on a window's surface.
// No bitmap can be selected into it; DeleteDC releases it.
PLATGDI_API HDC CreateSurfaceDC(std::shared_ptr<GdiSurface> spSurface);
// The window's context draws on its new surface from now on (the window was
// resized); false for no such surface context.
PLATGDI_API bool RetargetSurfaceDC(HDC hdc, std::shared_ptr<GdiSurface> spSurface);

// ---- Printer device contexts and escapes --------------------------------------
// A printer context draws on nothing here (1 x 1 pixels); it keeps the data
// that reaches it through the PASSTHROUGH escape, for tests to read.
#define PASSTHROUGH 19
#define QUERYESCSUPPORT 8
#define SP_ERROR (-1)

PLATGDI_API HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const void* pdm);
// An information context of a printer: a printer context that is only asked
// (fonts, text extents); null, ERROR_INVALID_PARAMETER, without a device.
PLATGDI_API HDC CreateICW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR pszPort, const void* pdm);
// PASSTHROUGH on a printer context: lpvIn holds a 16-bit little-endian count
// and that many bytes (cbInput is not looked at); answers the count. On any
// other context escapes are not supported (0). QUERYESCSUPPORT answers
// whether the 32-bit escape number at lpvIn is supported. SP_ERROR for a bad
// context or a missing input.
PLATGDI_API int Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut);

// An escape of the driver on a printer context reaches the handler registered
// for that context (the rendering side of the printer's driver) with the
// input and output buffers as given, and answers what the handler answers.
// Without a handler, and on any other context, the escape is not supported
// (0). SP_ERROR for a bad context, negative counts, or a count without its
// buffer.
PLATGDI_API int ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData);

namespace plat {

// What handles the driver escapes of one printer context. It runs on the
// caller's thread outside the GDI lock, so it may call GDI itself.
using PrinterEscapeHandler =
    std::function<int(int iEscape, int cjInput, const char* lpInData, int cjOutput, char* lpOutData)>;
// Registers (or with an empty handler removes) the context's handler; false
// (ERROR_INVALID_HANDLE) for anything but a live printer context.
PLATGDI_API bool SetPrinterEscapeHandler(HDC hdc, PrinterEscapeHandler handler);

// The data of each PASSTHROUGH escape the printer context received, in order.
PLATGDI_API std::vector<std::string> GetPassThroughDataForTesting(HDC hdc);

// For tests that need a printer context a call makes for itself: the hook
// sees each printer context CreateDCW (or CreateICW) makes, right after it is made, on the
// caller's thread outside the GDI lock (it may register an escape handler).
// An empty hook removes it.
PLATGDI_API void SetPrinterContextCreatedHookForTesting(std::function<void(HDC)> hook);

}  // namespace plat
