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
#define PS_NULL 5
#define ALTERNATE 1
#define WINDING 2

// Null (ERROR_INVALID_PARAMETER) for a style other than PS_SOLID or PS_NULL.
PLATGDI_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
PLATGDI_API HBRUSH CreateSolidBrush(COLORREF color);
// An 8 x 8 pattern from the top-left corner of a bitmap: its white pixels
// are the 1 bits.
PLATGDI_API HBRUSH CreatePatternBrush(HBITMAP hbm);
// One plane of 1 bit (rows of whole 16-bit words, 1 white) or 32 bits per
// pixel; other formats fail (ERROR_INVALID_PARAMETER).
PLATGDI_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
PLATGDI_API int SetPolyFillMode(HDC hdc, int mode);
PLATGDI_API int GetPolyFillMode(HDC hdc);
