/*
 * Keeps the mapping, text settings and path of device contexts, and paints paths, figures and text
 * through them. Points enter a path already in device space, so a later change of the mapping does
 * not move them. iPathState is 1 after BeginPath, 2 after EndPath and 0 again once the path is
 * painted or aborted; only a path in state 2 can be painted, flattened or read. Painting adds a
 * record to the context under the table's lock, and a copy of it goes to the printer driver after
 * the lock is released.
 */
#include "GdiPaths.h"

#include <cmath>
#include <mutex>

#include "GdiFontFaces.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiObjectTable.h"
#include "GdiPenTable.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "GdiPrintingInternal.h"
#include "GdiRegionTable.h"
#include "GdiSurface.h"

namespace {

using PathLock = std::lock_guard<std::mutex>;
using Context = GdiObjectTable::DeviceContext;

// The caller holds the table's lock, and the pointer is good only for as long as it does.
Context* PathContextOrError(GdiObjectTable& rTable, HDC hdc) {
  Context* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return pContext;
}

// Device units per logical unit of the mapping (before the origins).
void MappingScales(const Context& krContext, double& rdX, double& rdY) {
  const GdiDcState& krState = krContext.state;
  // Logical units in an inch: at 96 pixels an inch MM_TWIPS gives 96 / 1440, so 1440 units cover
  // 96 pixels.
  double dPerInch = 0;
  switch (krState.iMapMode) {
    case MM_LOMETRIC: dPerInch = 254; break;
    case MM_HIMETRIC: dPerInch = 2540; break;
    case MM_LOENGLISH: dPerInch = 100; break;
    case MM_HIENGLISH: dPerInch = 1000; break;
    case MM_TWIPS: dPerInch = 1440; break;
    case MM_ANISOTROPIC:
      // The window extents are divisors here and the viewport ones in DeviceToLogical, which is
      // why SetExtent refuses a zero in either.
      rdX = static_cast<double>(krState.sizeViewportExt.cx) / krState.sizeWindowExt.cx;
      rdY = static_cast<double>(krState.sizeViewportExt.cy) / krState.sizeWindowExt.cy;
      return;
    default: rdX = rdY = 1; return;
  }
  rdX = krContext.caps.iLogPixelsX / dPerInch;
  // Negative, because y grows upwards in these modes and downwards on the device.
  rdY = -krContext.caps.iLogPixelsY / dPerInch;
}

// A right-to-left context counts x from its surface's right edge, a
// printer's from its page's (the same both ways).
double MirroredX(const Context& krContext, double dX) {
  // On a surface 200 wide x 30 becomes 170, and a second pass gives 30 again, so both directions
  // of the mapping can use this function. A context without a surface leaves x as it is.
  if ((krContext.state.dwLayout & LAYOUT_RTL) == 0) return dX;
  if (krContext.fPrinter && krContext.caps.iHorzRes > 0) return krContext.caps.iHorzRes - dX;
  return krContext.spSurface ? krContext.spSurface->Width() - dX : dX;
}

// World space (after the world transform) to device space.
void PageToDevice(const Context& krContext, double dX, double dY, double& rdX, double& rdY) {
  double dScaleX = 1, dScaleY = 1;
  MappingScales(krContext, dScaleX, dScaleY);
  const GdiDcState& krState = krContext.state;
  // The window origin is in logical units and comes off before scaling; the viewport origin is in
  // device units and is added after it. With origins 10 and 5 and a scale of 2, x 30 becomes (30 -
  // 10) * 2 + 5 = 45. Mirroring is last, as it works on finished device coordinates.
  rdX = MirroredX(krContext, (dX - krState.ptWindowOrg.x) * dScaleX + krState.ptViewportOrg.x);
  rdY = (dY - krState.ptWindowOrg.y) * dScaleY + krState.ptViewportOrg.y;
}

// The world transform counts only in advanced mode; in compatible mode a stored one is ignored.
// Both sums are taken from the untouched dX and dY before either is overwritten.
void LogicalToDevice(const Context& krContext, double dX, double dY, double& rdX, double& rdY) {
  const GdiDcState& krState = krContext.state;
  if (krState.iGraphicsMode == GM_ADVANCED) {
    const XFORM& krx = krState.xform;
    const double dWx = dX * krx.eM11 + dY * krx.eM21 + krx.eDx;
    const double dWy = dX * krx.eM12 + dY * krx.eM22 + krx.eDy;
    dX = dWx;
    dY = dWy;
  }
  PageToDevice(krContext, dX, dY, rdX, rdY);
}

// Undoes LogicalToDevice step by step in reverse: mirror, viewport origin, scale, window origin,
// then the world transform.
void DeviceToLogical(const Context& krContext, double dX, double dY, double& rdX, double& rdY) {
  double dScaleX = 1, dScaleY = 1;
  MappingScales(krContext, dScaleX, dScaleY);
  const GdiDcState& krState = krContext.state;
  double dPx = (MirroredX(krContext, dX) - krState.ptViewportOrg.x) / dScaleX + krState.ptWindowOrg.x;
  double dPy = (dY - krState.ptViewportOrg.y) / dScaleY + krState.ptWindowOrg.y;
  if (krState.iGraphicsMode == GM_ADVANCED) {
    const XFORM& krx = krState.xform;
    // SetWorldTransform refuses a zero determinant, so the divisions below hold. With eM11 and
    // eM22 of 2, eDx of 10 and the rest 0, the determinant is 4 and x 30 goes back to (20 * 2) / 4
    // = 10.
    const double dDet = static_cast<double>(krx.eM11) * krx.eM22 - static_cast<double>(krx.eM12) * krx.eM21;
    const double dTx = dPx - krx.eDx, dTy = dPy - krx.eDy;
    dPx = (dTx * krx.eM22 - dTy * krx.eM21) / dDet;
    dPy = (dTy * krx.eM11 - dTx * krx.eM12) / dDet;
  }
  rdX = dPx;
  rdY = dPy;
}

// Looks the context up and runs fn on it, all under the table's lock. The mutex is not recursive,
// so fn must not call anything that locks it again, such as another public call of this kind. For
// an unknown handle fn does not run, the last error is ERROR_INVALID_HANDLE and the result is
// failure, converted to fn's own return type.
template <typename Fn>
auto WithContext(HDC hdc, decltype(std::declval<Fn>()(std::declval<Context&>())) failure, Fn fn) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PathLock lock(rTable.Mutex());
  Context* pContext = PathContextOrError(rTable, hdc);
  return pContext == nullptr ? failure : fn(*pContext);
}

// One cubic into line points, enough that no piece is longer than about a unit.
// The start point is taken by value: it is usually rvOut's last element,
// which an append may move.
void FlattenBezier(const GdiPathPoint kFrom, const GdiPathPoint* pPoints, std::vector<GdiPathPoint>& rvOut) {
  const GdiPathPoint& krFrom = kFrom;
  // The control polygon is never shorter than the curve, so its length sets the number of pieces:
  // 30 units give 15 steps. The limits below leave one point for a curve of no length and at most
  // 64 for a long one.
  const double dChord = std::hypot(pPoints[0].x - krFrom.x, pPoints[0].y - krFrom.y) +
                        std::hypot(pPoints[1].x - pPoints[0].x, pPoints[1].y - pPoints[0].y) +
                        std::hypot(pPoints[2].x - pPoints[1].x, pPoints[2].y - pPoints[1].y);
  int cSteps = static_cast<int>(std::ceil(dChord / 2));
  if (cSteps < 1) cSteps = 1;
  if (cSteps > 64) cSteps = 64;
  for (int i = 1; i <= cSteps; ++i) {
    const double t = static_cast<double>(i) / cSteps, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    GdiPathPoint point{a * krFrom.x + b * pPoints[0].x + c * pPoints[1].x + d * pPoints[2].x,
                       a * krFrom.y + b * pPoints[0].y + c * pPoints[1].y + d * pPoints[2].y, PT_LINETO};
    // The flag that closes a figure sits on the curve's end point and has to move to the last
    // piece; on an earlier one it would close the figure too soon.
    if (i == cSteps) point.type |= static_cast<BYTE>(pPoints[2].type & PT_CLOSEFIGURE);
    rvOut.push_back(point);
  }
}

// A painted path goes on to the printer context's driver, outside the lock.
BOOL ForwardPath(HDC hdc, const std::shared_ptr<plat::GdiPrinterDriver>& krspDriver, const GdiPathRecord& kroRecord) {
  // Having no driver counts as success: the record in the context is then the whole result.
  if (!krspDriver) return TRUE;
  return krspDriver->PaintPath(hdc, kroRecord) ? TRUE : FALSE;
}

// Paints the finished path: kind 1 strokes, 2 fills, 3 does both. The driver and a copy of the
// record are taken out of the lambda, because the driver is called without the lock and the
// context may be gone by then.
BOOL RecordPath(HDC hdc, int iKind) {
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  GdiPathRecord oRecord{};
  const BOOL kfPainted = WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    GdiDcState& rState = rContext.state;
    if (rState.iPathState != 2) {
      SetLastError(ERROR_CAN_NOT_COMPLETE);
      return FALSE;
    }
    // GdiPaintPath is given only the context and the kind, so the path must still be in the state
    // here and is cleared afterwards.
    rContext.vPathRecords.push_back(GdiPaintPath(rContext, iKind));
    if (rContext.spDriver) {
      spDriver = rContext.spDriver;
      oRecord = rContext.vPathRecords.back();
    }
    // Painting uses the path up: a second paint fails with ERROR_CAN_NOT_COMPLETE until a new
    // BeginPath and EndPath.
    rState.vPath.clear();
    rState.iPathState = 0;
    return TRUE;
  });
  return kfPainted && ForwardPath(hdc, spDriver, oRecord);
}

// Figures drawn outside a bracket are painted at once as a path of their
// own; inside one they join the path.
BOOL PaintFigure(HDC hdc, int iKind, const std::vector<POINT>& krvPoints, bool fClosed, const POINT* pNewCurrent) {
  // As in RecordPath, these carry the driver and the record out of the lock.
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  GdiPathRecord oRecord{};
  bool fForward = false;
  const BOOL kfPainted = WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    GdiDcState& rState = rContext.state;
    std::vector<GdiPathPoint> vFigure;
    for (size_t i = 0; i < krvPoints.size(); ++i) {
      // The first point starts the figure and the others are lines; for a closed figure the last
      // one also carries the closing flag, so the start point is not repeated.
      GdiPathPoint point{0, 0, BYTE(i == 0 ? PT_MOVETO : PT_LINETO)};
      LogicalToDevice(rContext, krvPoints[i].x, krvPoints[i].y, point.x, point.y);
      if (fClosed && i + 1 == krvPoints.size()) point.type |= PT_CLOSEFIGURE;
      vFigure.push_back(point);
    }
    // The current position is kept in logical units. Callers that pass null, such as Rectangle,
    // leave it where it was.
    if (pNewCurrent != nullptr) rState.ptCurrent = *pNewCurrent;
    if (rState.iPathState == 1) {
      rState.vPath.insert(rState.vPath.end(), vFigure.begin(), vFigure.end());
      return TRUE;
    }
    // A path that was ended but not yet painted may still be waiting in the state. It is set aside
    // while the figure takes its place for GdiPaintPath, then swapped back, so drawing a figure
    // does not lose it.
    std::vector<GdiPathPoint> vKept;
    vKept.swap(rState.vPath);
    rState.vPath = std::move(vFigure);
    rContext.vPathRecords.push_back(GdiPaintPath(rContext, iKind));
    rState.vPath.swap(vKept);
    if (rContext.spDriver) {
      spDriver = rContext.spDriver;
      oRecord = rContext.vPathRecords.back();
      fForward = true;
    }
    return TRUE;
  });
  // A figure that joined an open path has nothing to forward yet; it reaches the driver when that
  // path is painted.
  return kfPainted && (!fForward || ForwardPath(hdc, spDriver, oRecord));
}

}  // namespace

// ---- Saved states ----------------------------------------------------------

int SaveDC(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PathLock lock(rTable.Mutex());
  Context* pContext = PathContextOrError(rTable, hdc);
  if (pContext == nullptr) return 0;
  // The live state does not carry the font, which is in hfontSelected, so the copy gets it here
  // along with a hold of its own. That hold keeps the count right when the context later selects
  // another font.
  GdiDcState saved = pContext->state;
  saved.hfont = pContext->hfontSelected;
  if (GdiObjectTable::Font* pFont = rTable.FindFont(saved.hfont)) ++pFont->cSelected;
  pContext->vSavedStates.push_back(std::move(saved));
  // The level returned counts from 1 and is what RestoreDC takes as a positive argument.
  return static_cast<int>(pContext->vSavedStates.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PathLock lock(rTable.Mutex());
  Context* pContext = PathContextOrError(rTable, hdc);
  if (pContext == nullptr) return FALSE;
  const int cSaved = static_cast<int>(pContext->vSavedStates.size());
  // A negative number counts back from the newest state: with 3 saved, -1 means level 3 and -3
  // level 1, while -4 gives 0 and is refused.
  const int iLevel = nSavedDC < 0 ? cSaved + nSavedDC + 1 : nSavedDC;
  if (nSavedDC == 0 || iLevel < 1 || iLevel > cSaved) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The states above the level are dropped; the level's own becomes current.
  while (static_cast<int>(pContext->vSavedStates.size()) > iLevel) {
    // Each dropped state gives back its hold on its font.
    if (GdiObjectTable::Font* pFont = rTable.FindFont(pContext->vSavedStates.back().hfont)) --pFont->cSelected;
    pContext->vSavedStates.pop_back();
  }
  GdiDcState restored = std::move(pContext->vSavedStates.back());
  pContext->vSavedStates.pop_back();
  // The saved hold on the font becomes the selection's hold.
  if (GdiObjectTable::Font* pCurrent = rTable.FindFont(pContext->hfontSelected)) --pCurrent->cSelected;
  // A found font takes over the hold of the saved state, so its count stays as it is. If the font
  // is no longer in the table the stock font steps in, and the next lines count that new hold.
  pContext->hfontSelected = rTable.FindFont(restored.hfont) ? restored.hfont : rTable.StockFont();
  if (pContext->hfontSelected != restored.hfont)
    if (GdiObjectTable::Font* pStock = rTable.FindFont(pContext->hfontSelected)) ++pStock->cSelected;
  // Back to the rule that the live state names no font; hfontSelected is the one place for it.
  restored.hfont = nullptr;
  pContext->state = std::move(restored);
  return TRUE;
}

// ---- Mapping ---------------------------------------------------------------

int SetMapMode(HDC hdc, int iMode) {
  return WithContext(hdc, 0, [&](Context& rContext) {
    // A mode added here needs a case in MappingScales too, whose default maps one to one.
    if ((iMode < MM_TEXT || iMode > MM_TWIPS) && iMode != MM_ANISOTROPIC) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int iOld = rContext.state.iMapMode;
    rContext.state.iMapMode = iMode;
    return iOld;
  });
}

int GetMapMode(HDC hdc) {
  return WithContext(hdc, 0, [](Context& rContext) { return rContext.state.iMapMode; });
}

DWORD SetLayout(HDC hdc, DWORD dwLayout) {
  // Failure is GDI_ERROR because 0 is a valid layout, plain left to right.
  return WithContext(hdc, DWORD(GDI_ERROR), [&](Context& rContext) -> DWORD {
    if ((dwLayout & ~(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED)) != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return GDI_ERROR;
    }
    const DWORD kdwOld = rContext.state.dwLayout;
    rContext.state.dwLayout = dwLayout;
    return kdwOld;
  });
}

DWORD GetLayout(HDC hdc) {
  return WithContext(hdc, DWORD(GDI_ERROR), [](Context& rContext) { return rContext.state.dwLayout; });
}

namespace {

// Sets or moves one of the two origins; pMember says which, so the window and viewport calls share
// the code.
BOOL SetPoint(HDC hdc, POINT GdiDcState::*pMember, int x, int y, bool fOffset, LPPOINT lppt) {
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    POINT& rpt = rContext.state.*pMember;
    // The old value goes out before the change; a null pointer means that the caller does not want
    // it.
    if (lppt) *lppt = rpt;
    if (fOffset) {
      rpt.x += x;
      rpt.y += y;
    } else {
      rpt = POINT{x, y};
    }
    return TRUE;
  });
}

BOOL GetPoint(HDC hdc, POINT GdiDcState::*pMember, LPPOINT lppt) {
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    // Here the pointer is the only way to give the result, so null is an error, unlike in
    // SetPoint.
    if (lppt == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *lppt = rContext.state.*pMember;
    return TRUE;
  });
}

BOOL SetExtent(HDC hdc, SIZE GdiDcState::*pMember, int x, int y, LPSIZE lpsz) {
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    SIZE& rsize = rContext.state.*pMember;
    // Written before any check, so the caller gets the current extent even when the new one is
    // ignored or refused.
    if (lpsz) *lpsz = rsize;
    // The other modes have fixed scales: the call succeeds but the extents stay as they are.
    // SetMapMode with MM_ANISOTROPIC has to come before the extents are set.
    if (rContext.state.iMapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    rsize = SIZE{x, y};
    return TRUE;
  });
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPoint(hdc, &GdiDcState::ptWindowOrg, x, y, false, lppt);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) { return GetPoint(hdc, &GdiDcState::ptWindowOrg, lppoint); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPoint(hdc, &GdiDcState::ptViewportOrg, x, y, false, lppt);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) { return GetPoint(hdc, &GdiDcState::ptViewportOrg, lppoint); }
// Adds to the origin instead of replacing it, in device units: 5 and then 3 leave it 8 further on.
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetPoint(hdc, &GdiDcState::ptViewportOrg, x, y, true, lppt);
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return SetExtent(hdc, &GdiDcState::sizeWindowExt, x, y, lpsz);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return SetExtent(hdc, &GdiDcState::sizeViewportExt, x, y, lpsz);
}

// Switching modes leaves the stored world transform alone, so going back to GM_ADVANCED brings it
// into force again.
int SetGraphicsMode(HDC hdc, int iMode) {
  return WithContext(hdc, 0, [&](Context& rContext) {
    if (iMode != GM_COMPATIBLE && iMode != GM_ADVANCED) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int iOld = rContext.state.iGraphicsMode;
    rContext.state.iGraphicsMode = iMode;
    return iOld;
  });
}

int GetGraphicsMode(HDC hdc) {
  return WithContext(hdc, 0, [](Context& rContext) { return rContext.state.iGraphicsMode; });
}

BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf) {
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    // Advanced mode has to be set first. A matrix with a zero determinant, for example all four
    // factors 1, flattens the plane to a line and could not be undone by DeviceToLogical.
    if (lpxf == nullptr || rContext.state.iGraphicsMode != GM_ADVANCED ||
        static_cast<double>(lpxf->eM11) * lpxf->eM22 - static_cast<double>(lpxf->eM12) * lpxf->eM21 == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    rContext.state.xform = *lpxf;
    return TRUE;
  });
}

BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf) {
  // Works in either graphics mode, even where the transform is not in force.
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    if (lpxf == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *lpxf = rContext.state.xform;
    return TRUE;
  });
}

// ---- Text and background settings --------------------------------------------

int SetBkMode(HDC hdc, int mode) {
  // Neither valid mode is 0, so 0 is free to mean failure.
  return WithContext(hdc, 0, [&](Context& rContext) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int iOld = rContext.state.iBkMode;
    rContext.state.iBkMode = mode;
    return iOld;
  });
}

int GetBkMode(HDC hdc) {
  return WithContext(hdc, 0, [](Context& rContext) { return rContext.state.iBkMode; });
}

UINT SetTextAlign(HDC hdc, UINT align) {
  // Any flags are stored unchecked; the text functions test the ones they know. 0 is a valid
  // alignment (left and top), hence the failure value with all bits set.
  return WithContext(hdc, 0xFFFFFFFFu, [&](Context& rContext) {
    const UINT uOld = rContext.state.uTextAlign;
    rContext.state.uTextAlign = align;
    return uOld;
  });
}

UINT GetTextAlign(HDC hdc) {
  return WithContext(hdc, 0xFFFFFFFFu, [](Context& rContext) { return rContext.state.uTextAlign; });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // Black is 0, so failure needs CLR_INVALID.
  return WithContext(hdc, CLR_INVALID, [&](Context& rContext) {
    const COLORREF crOld = rContext.state.crText;
    rContext.state.crText = color;
    return crOld;
  });
}

COLORREF GetTextColor(HDC hdc) {
  return WithContext(hdc, CLR_INVALID, [](Context& rContext) { return rContext.state.crText; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return WithContext(hdc, CLR_INVALID, [&](Context& rContext) {
    const COLORREF crOld = rContext.state.crBk;
    rContext.state.crBk = color;
    return crOld;
  });
}

COLORREF GetBkColor(HDC hdc) {
  return WithContext(hdc, CLR_INVALID, [](Context& rContext) { return rContext.state.crBk; });
}

int SetROP2(HDC hdc, int rop2) {
  return WithContext(hdc, 0, [&](Context& rContext) {
    // The valid modes run from R2_BLACK, which is 1, to R2_WHITE, which is 16, so 0 can stand for
    // failure.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int iOld = rContext.state.iRop2;
    rContext.state.iRop2 = rop2;
    return iOld;
  });
}

int GetROP2(HDC hdc) {
  return WithContext(hdc, 0, [](Context& rContext) { return rContext.state.iRop2; });
}

// ---- Paths -----------------------------------------------------------------

BOOL BeginPath(HDC hdc) {
  // Opens a bracket from whatever state the context is in: an open or finished path that was not
  // painted is discarded. The current position stays.
  return WithContext(hdc, FALSE, [](Context& rContext) -> BOOL {
    rContext.state.vPath.clear();
    rContext.state.iPathState = 1;
    return TRUE;
  });
}

BOOL EndPath(HDC hdc) {
  return WithContext(hdc, FALSE, [](Context& rContext) -> BOOL {
    // Without an open bracket this fails, so a second EndPath in a row is an error.
    if (rContext.state.iPathState != 1) {
      SetLastError(ERROR_CAN_NOT_COMPLETE);
      return FALSE;
    }
    rContext.state.iPathState = 2;
    return TRUE;
  });
}

BOOL AbortPath(HDC hdc) {
  // Succeeds in every path state, also when there is no path.
  return WithContext(hdc, FALSE, [](Context& rContext) -> BOOL {
    rContext.state.vPath.clear();
    rContext.state.iPathState = 0;
    return TRUE;
  });
}

BOOL FlattenPath(HDC hdc) {
  return WithContext(hdc, FALSE, [](Context& rContext) -> BOOL {
    GdiDcState& rState = rContext.state;
    if (rState.iPathState != 2) {
      SetLastError(ERROR_CAN_NOT_COMPLETE);
      return FALSE;
    }
    // The new path is built beside the old one, since the curves are still being read while their
    // pieces are added.
    std::vector<GdiPathPoint> vFlat;
    vFlat.reserve(rState.vPath.size());
    const std::vector<GdiPathPoint>& krvPath = rState.vPath;
    for (size_t i = 0; i < krvPath.size(); ++i) {
      // A curve is three PT_BEZIERTO points in a row, the last of which may carry the closing
      // flag, so that bit is masked out. Its start is the point before them, already in vFlat.
      // Points that do not make up a whole curve, or have no start, are copied unchanged.
      if ((krvPath[i].type & ~PT_CLOSEFIGURE) == PT_BEZIERTO && i + 2 < krvPath.size() && !vFlat.empty()) {
        FlattenBezier(vFlat.back(), &krvPath[i], vFlat);
        // With the loop's own step this passes all three points of the curve.
        i += 2;
      } else {
        vFlat.push_back(krvPath[i]);
      }
    }
    rState.vPath = std::move(vFlat);
    return TRUE;
  });
}

int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt) {
  return WithContext(hdc, -1, [&](Context& rContext) {
    const GdiDcState& krState = rContext.state;
    if (krState.iPathState != 2) {
      SetLastError(ERROR_CAN_NOT_COMPLETE);
      return -1;
    }
    const int cPoints = static_cast<int>(krState.vPath.size());
    // Asking with 0 gives the number of points, so a caller can size its arrays and call again;
    // null arrays are fine in that case.
    if (cpt == 0) return cPoints;
    // A short buffer fails with nothing written, rather than receiving part of the path.
    if (cpt < cPoints || apt == nullptr || aj == nullptr) {
      SetLastError(cpt < cPoints ? ERROR_BUFFER_OVERFLOW : ERROR_INVALID_PARAMETER);
      return -1;
    }
    for (int i = 0; i < cPoints; ++i) {
      double dX = 0, dY = 0;
      // The path is held in device space, so the points come back through the mapping in force
      // now. If that changed since they were drawn, they differ from the coordinates first passed
      // in.
      DeviceToLogical(rContext, krState.vPath[i].x, krState.vPath[i].y, dX, dY);
      apt[i] = POINT{static_cast<LONG>(std::lround(dX)), static_cast<LONG>(std::lround(dY))};
      aj[i] = krState.vPath[i].type;
    }
    return cPoints;
  });
}

namespace {

// What a driver's text takes of its context, read under the table's lock
// with the rest of the call's look at the context: the reference point on the
// device, the device units per logical one, the alignment and the colour.
struct DriverTextPlace {
  // The two units are sizes without a sign; direction is already in the reference point.
  double dRefX = 0, dRefY = 0, dUnitX = 1, dUnitY = 1;
  UINT uTextAlign = 0;
  COLORREF crText = 0;
};

// The caller holds the table's lock. The result is a plain copy, so DriverText can work without
// the context.
DriverTextPlace PlaceOfDriverText(const Context& krContext, int x, int y) {
  DriverTextPlace oPlace;
  MappingScales(krContext, oPlace.dUnitX, oPlace.dUnitY);
  // The sign goes because modes with y upwards would otherwise turn the text's ascent and height
  // upside down. The reference point keeps it, as LogicalToDevice does its own scaling.
  oPlace.dUnitX = std::fabs(oPlace.dUnitX);
  oPlace.dUnitY = std::fabs(oPlace.dUnitY);
  LogicalToDevice(krContext, x, y, oPlace.dRefX, oPlace.dRefY);
  oPlace.uTextAlign = krContext.state.uTextAlign;
  oPlace.crText = krContext.state.crText;
  return oPlace;
}

// Text on a printer context with a driver: the run's baseline start on the
// device, by the alignment and the mapping, and the font's em height there.
BOOL DriverText(HDC hdc, const DriverTextPlace& krPlace, LPCWSTR lpString, int c, const LOGFONTW& krlf,
                const TEXTMETRICW& krtm, double dAdvance, const std::shared_ptr<plat::GdiPrinterDriver>& krspDriver) {
  GdiPrinterTextBuffer oBuffer;
  plat::GdiPrinterText& oText = oBuffer.Text();
  double dStartU = 0;
  // Centre has to be tested before right: TA_CENTER is 6 and contains the bit of TA_RIGHT, 2.
  // TA_BASELINE, 24, contains TA_BOTTOM, 8, in the same way, so baseline also comes first.
  if ((krPlace.uTextAlign & TA_CENTER) == TA_CENTER) dStartU = -dAdvance / 2;
  else if ((krPlace.uTextAlign & TA_RIGHT) == TA_RIGHT) dStartU = -dAdvance;
  // By default the reference point is the top of the cell and the baseline lies one ascent below
  // it: an ascent of 12 at 2 device units each puts it 24 lower.
  double dBaselineV = krtm.tmAscent;
  if ((krPlace.uTextAlign & TA_BASELINE) == TA_BASELINE) dBaselineV = 0;
  else if ((krPlace.uTextAlign & TA_BOTTOM) == TA_BOTTOM) dBaselineV = -krtm.tmDescent;
  oText.dX = krPlace.dRefX + dStartU * krPlace.dUnitX;
  oText.dY = krPlace.dRefY + dBaselineV * krPlace.dUnitY;
  // A negative height is the em height itself, so -16 gives 16. Otherwise it is the cell height
  // less the internal leading: 20 - 4 also gives 16.
  const double kdEm = krlf.lfHeight < 0 ? -krlf.lfHeight : krtm.tmHeight - krtm.tmInternalLeading;
  oText.dEmHeight = kdEm * krPlace.dUnitY;
  oText.dAdvance = dAdvance * krPlace.dUnitX;
  oText.crText = krPlace.crText;
  oText.strText.assign(lpString, size_t(c));
  oText.lf = krlf;
  // Judged by the measured widths, not by the pitch bits of the LOGFONTW: average and widest
  // character are the same.
  oText.fFixedPitch = krtm.tmAveCharWidth == krtm.tmMaxCharWidth;
  return krspDriver->TextOut(hdc, oText) ? TRUE : FALSE;
}

}  // namespace

namespace {

BOOL TextIntoPath(HDC hdc, int x, int y, LPCWSTR lpString, int c, const LOGFONTW& krlf, bool fScreenPixels);

// Text on a screen or memory context outside a path: its glyphs as a screen
// shows them filled in the text colour, in opaque mode over its cell in the
// background colour.
BOOL PaintTextOnSurface(HDC hdc, int x, int y, LPCWSTR lpString, int c, const LOGFONTW& krlf, COLORREF crText,
                        COLORREF crBk, bool fOpaque) {
  // In opaque mode TextIntoPath would add the cell to the same path and it would be filled in the
  // text colour. So the mode is switched off for the call, and the cell is painted first in a path
  // of its own. The calls here each take the table's lock, so the caller must not hold it.
  const int kiOldMode = SetBkMode(hdc, TRANSPARENT);
  if (fOpaque) {
    SIZE size{};
    if (GetTextExtentPoint32W(hdc, lpString, c, &size)) {
      HBRUSH hbrBack = CreateSolidBrush(crBk);
      HGDIOBJ hOld = SelectObject(hdc, hbrBack);
      // The bracket makes the rectangle part of a path that is only filled. Drawn directly it
      // would also be stroked with the context's pen.
      BeginPath(hdc);
      Rectangle(hdc, x, y, x + size.cx, y + size.cy);
      EndPath(hdc);
      FillPath(hdc);
      // The old brush goes back in before the new one is deleted, as a selected object must not be
      // deleted.
      SelectObject(hdc, hOld);
      DeleteObject(hbrBack);
    }
  }
  HBRUSH hbrText = CreateSolidBrush(crText);
  HGDIOBJ hOld = SelectObject(hdc, hbrText);
  BeginPath(hdc);
  const BOOL kf = TextIntoPath(hdc, x, y, lpString, c, krlf, true);
  // The bracket is ended and filled even when the glyphs failed, so the context is not left with
  // an open path.
  EndPath(hdc);
  // The glyphs fill as their font defines them, whatever the context's mode.
  const int kiOldFill = SetPolyFillMode(hdc, WINDING);
  FillPath(hdc);
  SetPolyFillMode(hdc, kiOldFill);
  SelectObject(hdc, hOld);
  DeleteObject(hbrText);
  SetBkMode(hdc, kiOldMode);
  return kf;
}

}  // namespace

// Under the lock it picks one of three ways and copies what that way needs; the work itself is
// done after the lock is released, because each way locks the table again or calls out to a
// driver. In an open bracket the glyphs join the path, with a driver they are printed, and
// otherwise they are painted on the surface.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  LOGFONTW lf{};
  std::shared_ptr<plat::GdiPrinterDriver> spDriver;
  bool fPaint = false, fOpaque = false;
  COLORREF crText = 0, crBk = 0;
  DriverTextPlace oPlace;
  {
    PathLock lock(rTable.Mutex());
    Context* pContext = PathContextOrError(rTable, hdc);
    if (pContext == nullptr) return FALSE;
    // A null string is fine with a length of 0, where nothing is read from it.
    if (c < 0 || (c > 0 && lpString == nullptr)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Text outside a path: a printer's driver prints it; a screen or memory
    // context paints it; a printer without a driver and an information
    // context draw nothing.
    if (pContext->state.iPathState != 1) {
      if (c == 0) return TRUE;
      if (!pContext->spDriver) {
        // A finished path that waits to be painted also stops the text: painting opens its own
        // bracket, and BeginPath would throw that path away.
        if (pContext->fPrinter || pContext->fInformation || pContext->state.iPathState != 0) return TRUE;
        fPaint = true;
        crText = pContext->state.crText;
        crBk = pContext->state.crBk;
        fOpaque = pContext->state.iBkMode == OPAQUE;
      } else {
        spDriver = pContext->spDriver;
        oPlace = PlaceOfDriverText(*pContext, x, y);
      }
    }
    const GdiObjectTable::Font* pFont = rTable.FindFont(pContext->hfontSelected);
    if (pFont == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Copied, since the font's entry may be removed as soon as the lock is released.
    lf = pFont->lf;
  }
  if (fPaint) return PaintTextOnSurface(hdc, x, y, lpString, c, lf, crText, crBk, fOpaque);
  // Faces are looked up outside the table's lock, as the measuring calls do.
  if (spDriver) {
    // The driver draws the glyphs itself: only the run's advance is needed.
    SIZE size{0, 0};
    TEXTMETRICW tmRun{};
    if (!GdiFontFaces::Get().GetExtentAndMetrics(lf, lpString, c, size, tmRun)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    return DriverText(hdc, oPlace, lpString, c, lf, tmRun, double(size.cx), spDriver);
  }
  return TextIntoPath(hdc, x, y, lpString, c, lf, false);
}

namespace {

// The text's glyphs join the context's path: their outlines, or for a
// screen (fScreenPixels, text laid out on the device one pixel a unit) the
// pixels of the glyphs hinted to the grid, as one square a run of pixels, so
// that thin stems and bars stay whole at small sizes.
BOOL TextIntoPath(HDC hdc, int x, int y, LPCWSTR lpString, int c, const LOGFONTW& krlf, bool fScreenPixels) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  const LOGFONTW& lf = krlf;
  if (fScreenPixels) {
    // Only text that lies on the device one pixel a unit, unturned.
    PathLock lock(rTable.Mutex());
    Context* pContext = PathContextOrError(rTable, hdc);
    if (pContext == nullptr) return FALSE;
    double dUnitX = 1, dUnitY = 1;
    MappingScales(*pContext, dUnitX, dUnitY);
    // If the scale is not one to one, the text is turned or the mode is advanced, the glyph pixels
    // would not fall on device pixels, so the outlines are used instead.
    fScreenPixels = pContext->state.iGraphicsMode != GM_ADVANCED && std::fabs(dUnitX) == 1 && std::fabs(dUnitY) == 1 &&
                    lf.lfEscapement == 0;
  }
  std::vector<GdiFontFaces::OutlinePoint> vOutline;
  std::vector<GdiFontFaces::GlyphPixels> vGlyphs;
  double dAdvance = 0;
  TEXTMETRICW tm{};
  const bool kfShaped = fScreenPixels ? GdiFontFaces::Get().GetGlyphPixels(lf, lpString, c, vGlyphs, dAdvance)
                                      : GdiFontFaces::Get().GetOutline(lf, lpString, c, vOutline, dAdvance);
  // Metrics are needed for either form, to find the baseline and the cell.
  if (!kfShaped || !GdiFontFaces::Get().GetMetrics(lf, tm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The context is looked up again, as the table was unlocked while the font work ran. If it is
  // gone the call fails; if its bracket was closed meanwhile, nothing is added and the call still
  // succeeds.
  PathLock lock(rTable.Mutex());
  Context* pContext = PathContextOrError(rTable, hdc);
  if (pContext == nullptr || pContext->state.iPathState != 1) return pContext != nullptr;
  const GdiDcState& krState = pContext->state;
  // Along the baseline from the reference point, by the alignment.
  double dStartU = 0;
  if ((krState.uTextAlign & TA_CENTER) == TA_CENTER) dStartU = -dAdvance / 2;
  else if ((krState.uTextAlign & TA_RIGHT) == TA_RIGHT) dStartU = -dAdvance;
  double dBaselineV = tm.tmAscent;  // TA_TOP
  if ((krState.uTextAlign & TA_BASELINE) == TA_BASELINE) dBaselineV = 0;
  else if ((krState.uTextAlign & TA_BOTTOM) == TA_BOTTOM) dBaselineV = -tm.tmDescent;
  // lfEscapement is in tenths of a degree: 900 becomes pi / 2, a quarter turn.
  const double dAngle = lf.lfEscapement * 3.14159265358979323846 / 1800.0;
  const double dCos = std::cos(dAngle), dSin = std::sin(dAngle);
  // Compatible mode lays the text out on the device; advanced mode in world
  // space, so that the world transform shapes the glyphs too.
  const bool fAdvanced = krState.iGraphicsMode == GM_ADVANCED;
  double dRefX = x, dRefY = y;
  double dUnitX = 1, dUnitY = 1;
  // In advanced mode the reference stays in logical units with a scale of 1, and Place maps each
  // finished point. Here the reference goes to the device at once. Mirrored, a run with an advance
  // of 50 that started at 0 starts at -50, while a centred one stays at -25.
  if (!fAdvanced) {
    LogicalToDevice(*pContext, x, y, dRefX, dRefY);
    MappingScales(*pContext, dUnitX, dUnitY);
    dUnitX = std::fabs(dUnitX);
    dUnitY = std::fabs(dUnitY);
    // Mirrored, the run takes the mirrored place of its cell and its glyphs
    // still read as written.
    if ((krState.dwLayout & LAYOUT_RTL) != 0) dStartU = -dStartU - dAdvance;
  }
  // Takes a point of the run, dU along the baseline and dV down from it, shifts it for the
  // alignment, turns it about the reference point and adds it to the path. Device y grows
  // downwards, hence the minus on the sine: at a quarter turn a dU of 10 lands 10 above the
  // reference, so text runs upwards.
  auto Place = [&](double dU, double dV, BYTE byType) {
    dU += dStartU;
    dV += dBaselineV;
    const double dX = dRefX + (dU * dCos + dV * dSin) * dUnitX;
    const double dY = dRefY + (-dU * dSin + dV * dCos) * dUnitY;
    GdiPathPoint point{dX, dY, byType};
    if (fAdvanced) LogicalToDevice(*pContext, dX, dY, point.x, point.y);
    pContext->state.vPath.push_back(point);
  };
  if (krState.iBkMode == OPAQUE) {
    // Measured from the baseline, like the glyph points: the cell reaches one ascent above it and
    // one descent below.
    const double dTop = -tm.tmAscent, dBottom = tm.tmDescent;
    Place(0, dTop, PT_MOVETO);
    Place(dAdvance, dTop, PT_LINETO);
    Place(dAdvance, dBottom, PT_LINETO);
    Place(0, dBottom, PT_LINETO | PT_CLOSEFIGURE);
  }
  // Only one of the two lists was asked for above; the other is empty and its loop does nothing.
  for (const GdiFontFaces::OutlinePoint& krPoint : vOutline) Place(krPoint.x, krPoint.y, krPoint.type);
  // A pixel's square has its centre on the pixel (the fill takes points as
  // pixel centres).
  for (const GdiFontFaces::GlyphPixels& krGlyph : vGlyphs)
    for (int gy = 0; gy < krGlyph.cy; ++gy)
      for (int gx = 0; gx < krGlyph.cx;) {
        // Ink is stored row by row, one byte a pixel, and any value but 0 counts as ink.
        const BYTE* kpRow = krGlyph.vInk.data() + static_cast<size_t>(gy) * static_cast<size_t>(krGlyph.cx);
        if (kpRow[gx] == 0) {
          ++gx;
          continue;
        }
        const int kiStart = gx;
        while (gx < krGlyph.cx && kpRow[gx] != 0) ++gx;
        // With iLeft 2 and ink from column 1 up to but not including 4, the box runs from 2.5 to
        // 5.5 and covers the centres of pixels 3, 4 and 5.
        const double dLeft = krGlyph.iLeft + kiStart - 0.5, dRight = krGlyph.iLeft + gx - 0.5;
        const double dTop = krGlyph.iTop + gy - 0.5, dBottom = dTop + 1;
        Place(dLeft, dTop, PT_MOVETO);
        Place(dRight, dTop, PT_LINETO);
        Place(dRight, dBottom, PT_LINETO);
        Place(dLeft, dBottom, PT_LINETO | PT_CLOSEFIGURE);
      }
  return TRUE;
}

}  // namespace

BOOL StrokePath(HDC hdc) { return RecordPath(hdc, 1); }

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    // Read before it is overwritten; this is the old position in logical units.
    if (lppt != nullptr) *lppt = rContext.state.ptCurrent;
    rContext.state.ptCurrent = POINT{x, y};
    // In an open bracket the move also starts a new figure. Outside one it only sets where the
    // next LineTo begins.
    if (rContext.state.iPathState == 1) {
      GdiPathPoint point{0, 0, PT_MOVETO};
      LogicalToDevice(rContext, x, y, point.x, point.y);
      rContext.state.vPath.push_back(point);
    }
    return TRUE;
  });
}

BOOL LineTo(HDC hdc, int x, int y) {
  POINT ptFrom{0, 0};
  bool fInPath = false;
  // Reads the position and path state in a short locked step of its own, because PaintFigure below
  // takes the lock itself.
  if (!WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
        ptFrom = rContext.state.ptCurrent;
        fInPath = rContext.state.iPathState == 1;
        return TRUE;
      }))
    return FALSE;
  const POINT kptTo{x, y};
  // Inside a bracket the line continues the figure the path has.
  if (fInPath) {
    return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
      GdiDcState& rState = rContext.state;
      // A bracket that begins with a line has no start point yet, so the current position from
      // before it becomes one.
      if (rState.vPath.empty()) {
        GdiPathPoint start{0, 0, PT_MOVETO};
        LogicalToDevice(rContext, ptFrom.x, ptFrom.y, start.x, start.y);
        rState.vPath.push_back(start);
      }
      GdiPathPoint point{0, 0, PT_LINETO};
      LogicalToDevice(rContext, x, y, point.x, point.y);
      rState.vPath.push_back(point);
      rState.ptCurrent = kptTo;
      return TRUE;
    });
  }
  // Stroked only, as a figure of two points; the end becomes the current position.
  return PaintFigure(hdc, 1, {ptFrom, kptTo}, false, &kptTo);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  // Kind 3 strokes and fills. Only the last corner closes the figure, and the current position
  // does not move.
  return PaintFigure(hdc, 3, {POINT{left, top}, POINT{right, top}, POINT{right, bottom}, POINT{left, bottom}}, true,
                     nullptr);
}
// The corners are quarter ellipses of the given width and height, drawn as
// short chords; the figure is stroked with the pen and filled with the brush.
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // A corner cannot take more than half a side: a width of 40 on a box 30 wide gives a radius of
  // 15. The sign of width and height does not matter.
  const double krx = std::min(std::abs(width), right - left) / 2.0, kry = std::min(std::abs(height), bottom - top) / 2.0;
  std::vector<POINT> v;
  constexpr int kiSteps = 6;
  // Corners go top right, top left, bottom left, bottom right, the order in which the angle below
  // runs from 0 to 360 degrees.
  const double kaCentres[4][2] = {{right - krx, top + kry}, {left + krx, top + kry}, {left + krx, bottom - kry},
                                  {right - krx, bottom - kry}};
  for (int iCorner = 0; iCorner < 4; ++iCorner)
    for (int i = 0; i <= kiSteps; ++i) {
      // Six steps of 15 degrees, both ends included, make 7 points a corner; the straight sides
      // are the lines from one corner's last point to the next one's first.
      const double kdAngle = (iCorner * 90.0 + i * 90.0 / kiSteps) * 3.14159265358979323846 / 180.0;
      const POINT kpt{static_cast<LONG>(std::lround(kaCentres[iCorner][0] + krx * std::cos(kdAngle))),
                      static_cast<LONG>(std::lround(kaCentres[iCorner][1] - kry * std::sin(kdAngle)))};
      // Rounding can put neighbours on the same point. With a width and height of 0 the 7 points
      // of a corner fall together and a plain rectangle of 4 points is left.
      if (v.empty() || v.back().x != kpt.x || v.back().y != kpt.y) v.push_back(kpt);
    }
  return PaintFigure(hdc, 3, v, true, nullptr);
}
BOOL FillPath(HDC hdc) { return RecordPath(hdc, 2); }
BOOL StrokeAndFillPath(HDC hdc) { return RecordPath(hdc, 3); }

// Returns a copy, so it can be read without the lock. An unknown handle gives an empty list and
// does not set the last error.
std::vector<GdiPathRecord> plat::GetPathRecordsForTesting(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PathLock lock(rTable.Mutex());
  Context* pContext = rTable.FindDeviceContext(hdc);
  return pContext ? pContext->vPathRecords : std::vector<GdiPathRecord>();
}

// Gives other files the same mapping as the drawing here. It takes no lock: the caller holds the
// table's mutex for as long as it uses the context.
void GdiLogicalToDevicePoint(const GdiObjectTable::DeviceContext& krContext, double dX, double dY,
                             double& rdX, double& rdY) {
  LogicalToDevice(krContext, dX, dY, rdX, rdY);
}

void GdiDeviceToLogicalPoint(const GdiObjectTable::DeviceContext& krContext, double dX, double dY,
                             double& rdX, double& rdY) {
  DeviceToLogical(krContext, dX, dY, rdX, rdY);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  // Checked before the handle, so a null array is refused even with a count of 0.
  if (lppt == nullptr || c < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithContext(hdc, FALSE, [&](Context& rContext) -> BOOL {
    for (int i = 0; i < c; ++i) {
      double dX = 0, dY = 0;
      LogicalToDevice(rContext, lppt[i].x, lppt[i].y, dX, dY);
      // Rounded to the nearest unit with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      // Both results are computed before the point is overwritten, because a world transform mixes
      // x and y.
      lppt[i].x = static_cast<LONG>(std::lround(dX));
      lppt[i].y = static_cast<LONG>(std::lround(dY));
    }
    return TRUE;
  });
}
