/*
 * Keeps pens and brushes as plain values in two tables keyed by handle, and paints a context's
 * path with them on its surface. The public functions take the object table's lock themselves;
 * GdiSelectPenOrBrush, GdiDeletePenOrBrush and GdiPaintPath rely on a caller that holds it, and as
 * the mutex is not recursive the helpers must not lock again. A context stores handles, which are
 * looked up when it paints. Painting has two steps: cairo rasterizes the path into a coverage
 * mask, then the covered pixels inside the clip are combined with the surface through the raster
 * operation.
 */
#include "GdiPens.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "GdiPaths.h"
#include "GdiPenTable.h"
#include "GdiSurface.h"

namespace {

// The defaults equal the stock black pen, so Pen{} also serves as the fallback for a null or
// deleted handle.
struct Pen {
  int iStyle = PS_SOLID;
  int iWidth = 1;
  COLORREF cr = 0;
};

struct Brush {
  COLORREF cr = 0xFFFFFF;
  bool fPattern = false;
  bool fNull = false;
  BYTE abRows[8] = {};  // bit 7 is the left pixel; 1 bits take the background colour
};

// Guarded by the object table's lock.
std::unordered_map<ULONG_PTR, Pen>& Pens() {
  // Allocated once and not freed, so the table is still there for static destructors that run at
  // exit.
  static auto* s_pPens = new std::unordered_map<ULONG_PTR, Pen>();
  return *s_pPens;
}
std::unordered_map<ULONG_PTR, Brush>& Brushes() {
  static auto* s_pBrushes = new std::unordered_map<ULONG_PTR, Brush>();
  return *s_pBrushes;
}

using PenLock = std::lock_guard<std::mutex>;

// The stock pens and brushes, made on first use; never deleted. Index 0 of
// each kind (the white brush, the black pen) is what a context starts with.
struct StockObjects {
  ULONG_PTR auBrush[6] = {};  // by GetStockObject index 0..5
  ULONG_PTR auPen[3] = {};    // WHITE_PEN, BLACK_PEN, NULL_PEN
};
// Fills the table on the first call; a nonzero auPen[1], the black pen, marks it as done. It adds
// to both object tables, so the lock is needed even by a caller that just reads.
StockObjects& Stock(GdiObjectTable& rTable) {
  static StockObjects s_stock;
  if (s_stock.auPen[1] == 0) {
    const COLORREF kacrBrush[6] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                   RGB(0, 0, 0), 0};
    for (int i = 0; i < 6; ++i) {
      s_stock.auBrush[i] = rTable.AllocateHandle();
      Brush brush;
      brush.cr = kacrBrush[i];
      brush.fNull = i == NULL_BRUSH;
      Brushes()[s_stock.auBrush[i]] = brush;
    }
    const Pen kaPens[3] = {Pen{PS_SOLID, 1, RGB(255, 255, 255)}, Pen{}, Pen{PS_NULL, 1, 0}};
    for (int i = 0; i < 3; ++i) {
      s_stock.auPen[i] = rTable.AllocateHandle();
      Pens()[s_stock.auPen[i]] = kaPens[i];
    }
  }
  return s_stock;
}

bool IsStock(GdiObjectTable& rTable, ULONG_PTR uHandle) {
  const StockObjects& krStock = Stock(rTable);
  for (ULONG_PTR u : krStock.auBrush)
    if (u == uHandle) return true;
  for (ULONG_PTR u : krStock.auPen)
    if (u == uHandle) return true;
  return false;
}

// The stock black pen and white brush.
ULONG_PTR StockHandle(GdiObjectTable& rTable, bool fPen) {
  const StockObjects& krStock = Stock(rTable);
  return fPen ? krStock.auPen[1] : krStock.auBrush[WHITE_BRUSH];
}

// Returns a copy. Deleting a pen leaves its handle in the contexts that selected it; the lookup
// then fails here and they go on with the default pen. BrushOf does the same with solid white.
Pen PenOf(HPEN hpen) {
  auto it = Pens().find(reinterpret_cast<ULONG_PTR>(hpen));
  return it == Pens().end() ? Pen{} : it->second;
}
Brush BrushOf(HBRUSH hbrush) {
  auto it = Brushes().find(reinterpret_cast<ULONG_PTR>(hbrush));
  return it == Brushes().end() ? Brush{} : it->second;
}

// The surface's pixel (blue, green, red, unused) of a colour.
DWORD PixelOf(COLORREF cr) { return GetRValue(cr) << 16 | GetGValue(cr) << 8 | GetBValue(cr); }

// One of the sixteen binary raster operations on 24-bit pixels.
DWORD Rop2(int iRop2, DWORD dwPen, DWORD dwDest) {
  // The operation's number less one is a truth table over pen and destination bits. R2_COPYPEN is
  // 13, so 12 = 1100b takes the two terms with the pen bit set, which together are the pen;
  // R2_MASKPEN is 9, so 8 = 1000b leaves pen AND destination.
  const unsigned uTable = static_cast<unsigned>(iRop2 - 1) & 15u;
  DWORD dwResult = 0;
  if (uTable & 1u) dwResult |= ~dwPen & ~dwDest;
  if (uTable & 2u) dwResult |= ~dwPen & dwDest;
  if (uTable & 4u) dwResult |= dwPen & ~dwDest;
  if (uTable & 8u) dwResult |= dwPen & dwDest;
  // The complements also set the top byte; the mask clears it again.
  return dwResult & 0xFFFFFFu;
}

// The path's coverage on the surface's grid, one byte a pixel (top row first).
// A dashed stroke gives its dashes, or with fGaps its gaps.
std::vector<BYTE> Coverage(const std::vector<GdiPathPoint>& krvPath, int cx, int cy, bool fStroke, double dWidth,
                           bool fWinding, int iPenStyle = PS_SOLID, bool fGaps = false) {
  std::vector<BYTE> vMask;
  // cairo pads A8 rows to four bytes: a width of 5 gives 8. If it rejects the width, the empty
  // mask makes PaintCoverage do nothing.
  const int iStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, cx);
  if (iStride <= 0) return vMask;
  vMask.assign(static_cast<size_t>(iStride) * static_cast<size_t>(cy), 0);
  // The surface draws straight into vMask without owning it, so the vector must not be resized
  // while the surface exists.
  cairo_surface_t* pSurface =
      cairo_image_surface_create_for_data(vMask.data(), CAIRO_FORMAT_A8, cx, cy, iStride);
  cairo_t* pCairo = cairo_create(pSurface);
  cairo_set_antialias(pCairo, CAIRO_ANTIALIAS_NONE);
  for (size_t i = 0; i < krvPath.size(); ++i) {
    const GdiPathPoint& krPoint = krvPath[i];
    // The low bit marks the end of a closed figure; the rest is the kind of point, and whatever is
    // neither a move nor a full curve is drawn as a line. The halves added below put device points
    // at pixel centres: 3 becomes 3.5.
    const BYTE byKind = krPoint.type & ~0x01;
    if (byKind == 0x06) {
      cairo_move_to(pCairo, krPoint.x + 0.5, krPoint.y + 0.5);
    } else if (byKind == 0x04 && i + 2 < krvPath.size()) {
      cairo_curve_to(pCairo, krPoint.x + 0.5, krPoint.y + 0.5, krvPath[i + 1].x + 0.5, krvPath[i + 1].y + 0.5,
                     krvPath[i + 2].x + 0.5, krvPath[i + 2].y + 0.5);
      // Steps onto the curve's end point, so that the close flag tested below is that point's and
      // not the first control point's.
      i += 2;
    } else {
      cairo_line_to(pCairo, krPoint.x + 0.5, krPoint.y + 0.5);
    }
    if (krvPath[i].type & 0x01) cairo_close_path(pCairo);
  }
  if (fStroke) {
    // Without antialiasing a thinner line could slip between pixel centres and vanish.
    cairo_set_line_width(pCairo, dWidth < 1 ? 1 : dWidth);
    if (iPenStyle == PS_DOT || iPenStyle == PS_DASH) {
      const double kdOn = iPenStyle == PS_DOT ? 3.0 : 18.0, kdOff = iPenStyle == PS_DOT ? 3.0 : 6.0;
      // The gaps are the pattern turned round: off and on, entered at its off part.
      const double kadDash[2] = {fGaps ? kdOff : kdOn, fGaps ? kdOn : kdOff};
      // For the gaps of PS_DASH the array is 6 on, 18 off, entered 6 in: 18 pixels are skipped and
      // the next 6 drawn, exactly what the dash pass leaves out.
      cairo_set_dash(pCairo, kadDash, 2, fGaps ? kdOff : 0.0);
    }
    cairo_stroke(pCairo);
  } else {
    // cairo closes open figures by itself for a fill, so a path without close flags is filled too.
    cairo_set_fill_rule(pCairo, fWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(pCairo);
  }
  cairo_destroy(pCairo);
  // Pending drawing has to reach vMask before anyone reads it.
  cairo_surface_flush(pSurface);
  cairo_surface_destroy(pSurface);
  return vMask;
}

// Only the pixels inside the context's clip are painted.
void PaintCoverage(GdiSurface& rSurface, const GdiDcState& krState, const std::vector<BYTE>& krvMask,
                   int iRop2, const std::function<DWORD(int, int)>& krColour) {
  const int cx = rSurface.Width(), cy = rSurface.Height();
  // Has to match the stride Coverage used for this width, or the mask's rows would be read askew.
  const int iStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, cx);
  if (krvMask.empty()) return;
  // The clip is cut to the surface so that the loops stay inside its rows; right and bottom are
  // exclusive. A clip from -5 to 20 on a width of 10 paints columns 0 to 9.
  const int kiLeft = krState.fClip ? std::max<int>(krState.rcClip.left, 0) : 0;
  const int kiTop = krState.fClip ? std::max<int>(krState.rcClip.top, 0) : 0;
  const int kiRight = krState.fClip ? std::min<int>(krState.rcClip.right, cx) : cx;
  const int kiBottom = krState.fClip ? std::min<int>(krState.rcClip.bottom, cy) : cy;
  for (int y = kiTop; y < kiBottom; ++y) {
    // The mask starts with the top row, which a bottom-up surface stores last: with cy 10, y 0
    // goes to row 9.
    DWORD* pRow = reinterpret_cast<DWORD*>(rSurface.Bits()) +
                  static_cast<size_t>(rSurface.IsBottomUp() ? cy - 1 - y : y) * static_cast<size_t>(cx);
    const BYTE* pMask = krvMask.data() + static_cast<size_t>(y) * static_cast<size_t>(iStride);
    for (int x = kiLeft; x < kiRight; ++x)
      if (pMask[x] >= 0x80) pRow[x] = Rop2(iRop2, krColour(x, y), pRow[x] & 0xFFFFFFu);
  }
}

}  // namespace

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle != PS_SOLID && iStyle != PS_DASH && iStyle != PS_DOT && iStyle != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Changed before the pen is stored, so path records report such a pen as PS_SOLID too.
  if ((iStyle == PS_DASH || iStyle == PS_DOT) && cWidth > 1) iStyle = PS_SOLID;
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  const ULONG_PTR uHandle = rTable.AllocateHandle();
  Pens()[uHandle] = Pen{iStyle, cWidth < 1 ? 1 : cWidth, color & 0xFFFFFFu};
  return reinterpret_cast<HPEN>(uHandle);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  const ULONG_PTR uHandle = rTable.AllocateHandle();
  Brush brush;
  brush.cr = color & 0xFFFFFFu;
  Brushes()[uHandle] = brush;
  return reinterpret_cast<HBRUSH>(uHandle);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (plbrush == nullptr || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  const ULONG_PTR uHandle = rTable.AllocateHandle();
  Brush brush;
  brush.cr = plbrush->lbColor & 0xFFFFFFu;
  // A hollow brush keeps its colour for the path record; fNull alone stops the fill.
  brush.fNull = plbrush->lbStyle == BS_NULL;
  Brushes()[uHandle] = brush;
  return reinterpret_cast<HBRUSH>(uHandle);
}

HGDIOBJ GetStockObject(int i) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  const StockObjects& krStock = Stock(rTable);
  if (i >= WHITE_BRUSH && i <= NULL_BRUSH) return reinterpret_cast<HGDIOBJ>(krStock.auBrush[i]);
  // Pens continue the brushes' numbering but have their own array: BLACK_PEN, 7, is auPen[1].
  if (i >= WHITE_PEN && i <= NULL_PEN) return reinterpret_cast<HGDIOBJ>(krStock.auPen[i - WHITE_PEN]);
  return nullptr;
}

// Copies the pattern out at once, so later changes to the bitmap do not reach the brush.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  const GdiObjectTable::Bitmap* pBitmap = rTable.FindBitmap(hbm);
  if (pBitmap == nullptr || !pBitmap->spSurface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Brush brush;
  brush.fPattern = true;
  const GdiSurface& krSurface = *pBitmap->spSurface;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The modulo repeats a bitmap smaller than 8 x 8: with a width of 3, column 7 reads pixel 1.
      const COLORREF cr = krSurface.GetPixel(x % krSurface.Width(), y % krSurface.Height());
      // White means a channel average of at least 128: three times 128 is 384 and sets the bit,
      // three times 127 is 381 and does not.
      if (cr != CLR_INVALID && (GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) >= 3 * 128)
        brush.abRows[y] |= static_cast<BYTE>(0x80u >> x);
    }
  const ULONG_PTR uHandle = rTable.AllocateHandle();
  Brushes()[uHandle] = brush;
  return reinterpret_cast<HBRUSH>(uHandle);
}

// Both depths are stored as 32-bit surface pixels; fMonochrome remembers a 1-bit origin. The
// surface is filled before the lock is taken, as no other thread can reach it until AddBitmap.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || (nBitCount != 1 && nBitCount != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<GdiSurface> spSurface = GdiSurface::Create(nWidth, nHeight, false);
  if (!spSurface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (lpBits != nullptr) {
    const BYTE* pb = static_cast<const BYTE*>(lpBits);
    DWORD* pdw = reinterpret_cast<DWORD*>(spSurface->Bits());
    // Rows of 1-bit input fill whole 16-bit words: 17 pixels take 4 bytes, 8 pixels take 2.
    const size_t uRowBytes = nBitCount == 1 ? (static_cast<size_t>(nWidth) + 15) / 16 * 2 : static_cast<size_t>(nWidth) * 4;
    for (int y = 0; y < nHeight; ++y)
      for (int x = 0; x < nWidth; ++x) {
        const BYTE* pRow = pb + static_cast<size_t>(y) * uRowBytes;
        DWORD dw = 0;
        if (nBitCount == 1)
          dw = (pRow[x / 8] & (0x80u >> (x % 8))) ? 0xFFFFFFu : 0u;
        else
          std::memcpy(&dw, pRow + static_cast<size_t>(x) * 4, 4);
        pdw[static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)] = dw & 0xFFFFFFu;
      }
  }
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  GdiObjectTable::Bitmap bitmap;
  bitmap.spSurface = std::move(spSurface);
  bitmap.fMonochrome = nBitCount == 1;
  return rTable.AddBitmap(std::move(bitmap));
}

// The modes start at 1, which leaves 0 free to mean failure. A bad context is reported ahead of a
// bad mode.
int SetPolyFillMode(HDC hdc, int mode) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr || (mode != ALTERNATE && mode != WINDING)) {
    SetLastError(pContext == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int iOld = pContext->state.iPolyFillMode;
  pContext->state.iPolyFillMode = mode;
  return iOld;
}

int GetPolyFillMode(HDC hdc) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  PenLock lock(rTable.Mutex());
  GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return pContext->state.iPolyFillMode;
}

// Looks among the pens, then the brushes. For a handle found in neither, the context and
// rhPrevious stay untouched.
bool GdiSelectPenOrBrush(GdiObjectTable::DeviceContext& rContext, HGDIOBJ h, HGDIOBJ& rhPrevious) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  const ULONG_PTR uHandle = reinterpret_cast<ULONG_PTR>(h);
  if (Pens().count(uHandle)) {
    // Null means nothing was selected yet; the stock handle is reported instead, so the caller
    // gets one it can select back.
    rhPrevious = rContext.state.hpen ? rContext.state.hpen : reinterpret_cast<HGDIOBJ>(StockHandle(rTable, true));
    rContext.state.hpen = static_cast<HPEN>(h);
  } else if (Brushes().count(uHandle)) {
    rhPrevious = rContext.state.hbrush ? rContext.state.hbrush : reinterpret_cast<HGDIOBJ>(StockHandle(rTable, false));
    rContext.state.hbrush = static_cast<HBRUSH>(h);
  } else {
    return false;
  }
  return true;
}

bool GdiDeletePenOrBrush(HGDIOBJ ho) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  const ULONG_PTR uHandle = reinterpret_cast<ULONG_PTR>(ho);
  if (IsStock(rTable, uHandle)) return true;
  return Pens().erase(uHandle) != 0 || Brushes().erase(uHandle) != 0;
}

// Completes the record before painting, so its content does not depend on there being a surface.
// The path stays in the context; ending it is up to the caller.
GdiPathRecord GdiPaintPath(GdiObjectTable::DeviceContext& rContext, int iKind) {
  const GdiDcState& krState = rContext.state;
  const Pen pen = PenOf(krState.hpen);
  const Brush brush = BrushOf(krState.hbrush);
  GdiPathRecord record{iKind, krState.iRop2, krState.iBkMode, krState.crText, krState.vPath};
  record.crPen = pen.cr;
  record.iPenWidth = pen.iWidth;
  record.crBrush = brush.cr;
  record.fPatternBrush = brush.fPattern;
  record.fNullPen = pen.iStyle == PS_NULL;
  record.iPenStyle = pen.iStyle;
  record.fNullBrush = brush.fNull;
  record.iPolyFillMode = krState.iPolyFillMode;
  record.fClip = krState.fClip;
  record.rcClip = krState.rcClip;
  if (rContext.fPrinter || !rContext.spSurface) return record;
  GdiSurface& rSurface = *rContext.spSurface;
  const int cx = rSurface.Width(), cy = rSurface.Height();
  // iKind works as two bits, so 3 does both. The fill goes first, or it would cover the inner half
  // of the outline.
  if ((iKind & 2) != 0 && !brush.fNull) {
    const std::vector<BYTE> vMask = Coverage(krState.vPath, cx, cy, false, 0, krState.iPolyFillMode == WINDING);
    const DWORD dwFore = PixelOf(krState.crText), dwBack = PixelOf(krState.crBk), dwSolid = PixelOf(brush.cr);
    PaintCoverage(rSurface, krState, vMask, krState.iRop2, [&](int x, int y) {
      if (!brush.fPattern) return dwSolid;
      // The pattern is anchored to the surface's corner, not the figure, so adjoining fills line
      // up: x 10 uses column 10 & 7 = 2, mask 0x20.
      return (brush.abRows[y & 7] & (0x80u >> (x & 7))) ? dwBack : dwFore;
    });
  }
  if ((iKind & 1) != 0 && pen.iStyle != PS_NULL) {
    const std::vector<BYTE> vMask = Coverage(krState.vPath, cx, cy, true, pen.iWidth, false, pen.iStyle);
    const DWORD dwPen = PixelOf(pen.cr);
    PaintCoverage(rSurface, krState, vMask, krState.iRop2, [&](int, int) { return dwPen; });
    // The gaps have another colour and so need a mask and a pass of their own. In the transparent
    // mode the pass is skipped and the surface shows through.
    if ((pen.iStyle == PS_DOT || pen.iStyle == PS_DASH) && krState.iBkMode == OPAQUE) {
      const std::vector<BYTE> vGaps = Coverage(krState.vPath, cx, cy, true, pen.iWidth, false, pen.iStyle, true);
      const DWORD dwBack = PixelOf(krState.crBk);
      PaintCoverage(rSurface, krState, vGaps, krState.iRop2, [&](int, int) { return dwBack; });
    }
  }
  return record;
}
