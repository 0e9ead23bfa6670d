#pragma once
// Pens and brushes of the GDI stand-in, and monochrome bitmaps for pattern
// brushes. A context starts with a black pen one unit wide and a white
// brush; SaveDC keeps the selected ones. Deleting a selected pen or brush
// leaves the context drawing with the stock one.
//
// On memory and window contexts StrokePath, FillPath and StrokeAndFillPath
// paint (without antialiasing, as GDI does) with the brush and the pen
// through the raster operation of SetROP2; a monochrome pattern brush paints
// its 0 bits in the text colour and its 1 bits in the background colour.
// Printer contexts record the path with the pen and brush colours.
#include "GdiTypes.h"

#define PS_SOLID 0
#define PS_DASH 1  // 18 pixels on, 6 off
#define PS_DOT 2   // 3 on, 3 off
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ALTERNATE 1
#define WINDING 2

// Null (ERROR_INVALID_PARAMETER) for a style other than PS_SOLID, PS_DASH,
// PS_DOT or PS_NULL. Dashes and dots are for pens one unit wide: a wider one
// draws solid. Their gaps take the background colour while the background
// mode is OPAQUE and are left alone when it is TRANSPARENT; the pattern runs
// on along a figure.
PLATGDI_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
PLATGDI_API HBRUSH CreateSolidBrush(COLORREF color);

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;
// BS_SOLID or BS_NULL (a hollow brush fills nothing); other styles fail
// (ERROR_INVALID_PARAMETER).
PLATGDI_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
// One of the stock pens and brushes above (null for another index). Stock
// objects are never deleted: DeleteObject answers true and they stay.
PLATGDI_API HGDIOBJ GetStockObject(int i);
// An 8 x 8 pattern from the top-left corner of a bitmap: its white pixels
// are the 1 bits.
PLATGDI_API HBRUSH CreatePatternBrush(HBITMAP hbm);
// One plane of 1 bit (rows of whole 16-bit words, 1 white) or 32 bits per
// pixel; other formats fail (ERROR_INVALID_PARAMETER).
PLATGDI_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
PLATGDI_API int SetPolyFillMode(HDC hdc, int mode);
PLATGDI_API int GetPolyFillMode(HDC hdc);
