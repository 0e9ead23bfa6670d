#pragma once
// Clip regions of the GDI stand-in: rectangles in device pixels (right and
// bottom outside). A context's clip is part of its state (SaveDC keeps it);
// blits, StretchDIBits and painted paths change only pixels inside it, and a
// printer context's path records carry the clip they were painted with.
// Region handles are deleted with DeleteObject.
#include "GdiTypes.h"

// The kinds of region the clip calls answer; 0 (RGN_ERROR) on failure.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// The corners in any order.
PLATGDI_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
// The region's rectangle; its kind.
PLATGDI_API int GetRgnBox(HRGN hrgn, LPRECT lprc);
// The context's clip becomes a copy of the region (device pixels); a null
// region removes the clip.
PLATGDI_API int SelectClipRgn(HDC hdc, HRGN hrgn);
// The clip becomes its intersection with the rectangle, given in logical
// units (the bounding box of its device corners).
PLATGDI_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// The clip's bounding box in logical units; without a clip, the surface (a
// printer context: its printable page).
PLATGDI_API int GetClipBox(HDC hdc, LPRECT lprect);

// Regions made of several rectangles: the union (RGN_OR) of two regions,
// or a copy (RGN_COPY, hrgnSrc2 unused), into an existing region. Clips
// made from such a region clip to its bounding box. Other modes fail.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
PLATGDI_API int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
// Whether the point lies in one of the region's rectangles.
PLATGDI_API BOOL PtInRegion(HRGN hrgn, int x, int y);
