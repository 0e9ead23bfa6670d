#pragma once
// Coordinate spaces, text settings, saved states and paths of the GDI
// stand-in's device contexts.
//
// Logical points reach the device through the world transform (with
// GM_ADVANCED) and then the mapping mode: device = (logical - window origin)
// x viewport extent / window extent + viewport origin. MM_TEXT is one unit a
// pixel; the metric and English modes use the device's LOGPIXELSX/Y with y
// upwards. A path keeps device points, so GetPath answers them in the
// logical space in force when it is asked.
//
// TextOutW inside a path bracket adds the outline of the selected font's
// glyphs (quadratic pieces as cubic Béziers, each figure closed), placed by
// the text alignment and turned by the font's escapement; with an OPAQUE
// background the text's cell rectangle comes first. Outside a bracket text
// is not drawn here. StrokePath, FillPath and StrokeAndFillPath paint the
// path (GdiPens.h), record it for tests and end it.
#include <vector>

#include "GdiDcState.h"
#include "GdiTypes.h"

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ANISOTROPIC 8

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

#define TRANSPARENT 1
#define OPAQUE 2

#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define R2_BLACK 1
#define R2_MASKPEN 9
#define R2_COPYPEN 13
#define R2_WHITE 16

#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06

// 0 on failure; RestoreDC takes a level (positive) or a count back (negative).
PLATGDI_API int SaveDC(HDC hdc);
PLATGDI_API BOOL RestoreDC(HDC hdc, int nSavedDC);

// The previous mode, 0 for a bad context or mode.
PLATGDI_API int SetMapMode(HDC hdc, int iMode);
PLATGDI_API int GetMapMode(HDC hdc);
PLATGDI_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATGDI_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PLATGDI_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATGDI_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PLATGDI_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Extents count only in MM_ANISOTROPIC; zero extents fail.
PLATGDI_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATGDI_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
// Logical points to device points through the mapping and world transform.
PLATGDI_API BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);

PLATGDI_API int SetGraphicsMode(HDC hdc, int iMode);
PLATGDI_API int GetGraphicsMode(HDC hdc);
// Only in GM_ADVANCED; a singular transform fails (ERROR_INVALID_PARAMETER).
PLATGDI_API BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf);
PLATGDI_API BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf);

PLATGDI_API int SetBkMode(HDC hdc, int mode);
PLATGDI_API int GetBkMode(HDC hdc);
PLATGDI_API UINT SetTextAlign(HDC hdc, UINT align);
PLATGDI_API UINT GetTextAlign(HDC hdc);
PLATGDI_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATGDI_API COLORREF GetTextColor(HDC hdc);
// The background colour of opaque text and of the monochrome conversions of
// the blits (white at first); CLR_INVALID for a bad context.
PLATGDI_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATGDI_API COLORREF GetBkColor(HDC hdc);
PLATGDI_API int SetROP2(HDC hdc, int rop2);
PLATGDI_API int GetROP2(HDC hdc);

// Opens a bracket, dropping any earlier path.
PLATGDI_API BOOL BeginPath(HDC hdc);
// FALSE (ERROR_CAN_NOT_COMPLETE) without an open bracket.
PLATGDI_API BOOL EndPath(HDC hdc);
PLATGDI_API BOOL AbortPath(HDC hdc);
// Béziers of a closed path become lines, figure ends kept.
PLATGDI_API BOOL FlattenPath(HDC hdc);
// With cpt 0 the number of points; else fills at most cpt points and types
// and answers the count, -1 when the path is not closed
// (ERROR_CAN_NOT_COMPLETE) or does not fit (ERROR_BUFFER_OVERFLOW).
PLATGDI_API int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt);
PLATGDI_API BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
PLATGDI_API BOOL StrokePath(HDC hdc);
PLATGDI_API BOOL FillPath(HDC hdc);
PLATGDI_API BOOL StrokeAndFillPath(HDC hdc);

namespace plat {

// The paths the context painted, in order.
PLATGDI_API std::vector<GdiPathRecord> GetPathRecordsForTesting(HDC hdc);

}  // namespace plat
