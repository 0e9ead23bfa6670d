#pragma once
// The drawing state of one device context (mapping, origins, world
// transform, text and background settings, the path), the device's
// capabilities, and what a printer context records of path drawing. The
// object table keeps them; callers hold its lock.
#include <vector>

#include "GdiTypes.h"

// A path point in device coordinates with its platform point type.
struct GdiPathPoint {
  double x;
  double y;
  BYTE type;
};

struct GdiDcState {
  int iMapMode = 1;  // MM_TEXT
  POINT ptWindowOrg{0, 0};
  POINT ptViewportOrg{0, 0};
  SIZE sizeWindowExt{1, 1};
  SIZE sizeViewportExt{1, 1};
  int iGraphicsMode = 1;  // GM_COMPATIBLE
  XFORM xform{1, 0, 0, 1, 0, 0};
  int iBkMode = 2;  // OPAQUE
  UINT uTextAlign = 0;
  COLORREF crText = 0;
  COLORREF crBk = 0xFFFFFF;
  int iRop2 = 13;  // R2_COPYPEN
  DWORD dwLayout = 0;  // LAYOUT_RTL, LAYOUT_BITMAPORIENTATIONPRESERVED
  HFONT hfont = nullptr;  // the font selected when the state was saved
  HPEN hpen = nullptr;     // null: the stock black pen
  HBRUSH hbrush = nullptr; // null: the stock white brush
  int iPolyFillMode = 1;   // ALTERNATE
  int iPathState = 0;     // 0 none, 1 being built, 2 closed
  POINT ptCurrent{0, 0};  // MoveToEx and LineTo, logical
  std::vector<GdiPathPoint> vPath;
  // The clip region, a rectangle in device pixels (right and bottom
  // outside); without one the whole surface is drawn on.
  bool fClip = false;
  RECT rcClip{0, 0, 0, 0};
};

struct GdiDeviceCapsValues {
  int iLogPixelsX = 96;
  int iLogPixelsY = 96;
  int iPhysicalWidth = 0;   // 0: the surface's size
  int iPhysicalHeight = 0;
  int iPhysicalOffsetX = 0;
  int iPhysicalOffsetY = 0;
  int iHorzRes = 0;
  int iVertRes = 0;
  int iHorzSizeMm = 0;
  int iVertSizeMm = 0;
  int iBitsPixel = 32;
};

// One path painted by StrokePath, FillPath or StrokeAndFillPath.
struct GdiPathRecord {
  int iKind;  // 1 stroke, 2 fill, 3 stroke and fill
  int iRop2;
  int iBkMode;
  COLORREF crText;
  std::vector<GdiPathPoint> vPoints;
  COLORREF crPen = 0;
  int iPenWidth = 1;
  COLORREF crBrush = 0xFFFFFF;
  bool fPatternBrush = false;
  bool fNullPen = false;    // PS_NULL: nothing stroked
  int iPolyFillMode = 1;    // ALTERNATE, or WINDING (2)
  bool fClip = false;  // the context's clip when the path was painted
  RECT rcClip{0, 0, 0, 0};
  int iPenStyle = 0;         // PS_SOLID, PS_DASH, PS_DOT or PS_NULL
  bool fNullBrush = false;   // a hollow brush: nothing filled
};

// The capabilities of a printer context made with the DEVMODE (may be null).
GdiDeviceCapsValues GdiPrinterCapsFromDevmode(const void* pdm);
