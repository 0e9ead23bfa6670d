#pragma once
// Device-independent bitmaps on device contexts and logical palettes.
//
// StretchDIBits draws a BI_RGB DIB of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per
// pixel, each destination pixel from the nearest source pixel; GetDIBits
// answers a bitmap's pixels as 24- or 32-bit rows. Palettes are kept for
// the callers that build and select them; colours on these 32-bit surfaces
// never go through them.
#include "GdiTypes.h"

struct HPALETTE__;
typedef HPALETTE__* HPALETTE;

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04


// Null (ERROR_INVALID_PARAMETER) for no entries, more than 256 of them, or a
// version other than 0x300.
PLATGDI_API HPALETTE CreatePalette(const LOGPALETTE* plpal);
// The palette selected before (the default palette at first); null for a
// bad context or palette.
PLATGDI_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// The entries of the selected palette; GDI_ERROR for a bad context.
PLATGDI_API UINT RealizePalette(HDC hdc);
// Copies entries of a palette; with a null buffer the number of entries.
PLATGDI_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries);
#define GDI_ERROR 0xFFFFFFFFu

// The mode before (BLACKONWHITE at first); 0 for a bad context or mode.
PLATGDI_API int SetStretchBltMode(HDC hdc, int mode);
PLATGDI_API int GetStretchBltMode(HDC hdc);

// For a bottom-up DIB ySrc counts from the bottom row upwards, as the
// platform's does. The destination goes through the world transform
// (scaling and moving only) and the MM_TEXT origins; other mapping modes,
// turns and shears fail. SRCCOPY and SRCAND; the number of source rows drawn, 0
// (ERROR_INVALID_PARAMETER) for a bad header, a short colour table usage or
// an operation it does not know.
PLATGDI_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                              int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                              DWORD rop);
// lpvBits null: fills lpbmi's header (32 bits, the bitmap's size) and answers
// non-zero. Otherwise writes cLines rows from start (bottom-up for a positive
// biHeight) at 24 or 32 bits and answers the rows written.
PLATGDI_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi,
                          UINT usage);


namespace plat {
// For DeleteObject: true when the handle was a palette (now deleted).
bool DeletePaletteObject(HGDIOBJ h);
}  // namespace plat
