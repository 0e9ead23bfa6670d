/*
 * Draws the classic look from filled rectangles: frames, focus marks and edges are all one-pixel
 * strips that end in FillPixels. Colours come from one fixed table, which GetSysColor reads
 * directly and GetSysColorBrush turns into cached brushes.
 */
#include "UiPaint.h"

#include <map>
#include <mutex>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "UiWindows.h"

namespace {

// The classic scheme.
COLORREF ClassicColour(int nIndex, bool* pfKnown) {
  *pfKnown = true;
  switch (nIndex) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    default:
      *pfKnown = false;
      return 0;
  }
}

// The rectangle's pixels (right and bottom outside) in the brush.
void FillPixels(HDC hDC, LONG l, LONG t, LONG r, LONG b, HBRUSH hbr) {
  // An empty or inverted rectangle draws nothing.
  if (r <= l || b <= t || hbr == nullptr) return;
  HGDIOBJ hOld = SelectObject(hDC, hbr);
  // Filling a path uses the brush alone; Rectangle drawn directly would also outline with the
  // current pen.
  BeginPath(hDC);
  Rectangle(hDC, l, t, r, b);
  EndPath(hDC);
  FillPath(hDC);
  // The old brush goes back in before returning, because Line deletes its brush next and a brush
  // must not be deleted while selected.
  SelectObject(hDC, hOld);
}

void Line(HDC hDC, LONG l, LONG t, LONG r, LONG b, COLORREF cr) {
  HBRUSH hbr = CreateSolidBrush(cr);
  FillPixels(hDC, l, t, r, b, hbr);
  DeleteObject(hbr);
}

}  // namespace

DWORD GetSysColor(int nIndex) {
  bool fKnown = false;
  // An unknown index gives 0, the same value as black; only GetSysColorBrush tells the two apart,
  // by returning null.
  return ClassicColour(nIndex, &fKnown);
}

HBRUSH GetSysColorBrush(int nIndex) {
  static std::mutex s_lock;
  static std::map<int, HBRUSH> s_brushes;
  bool fKnown = false;
  const COLORREF kcr = ClassicColour(nIndex, &fKnown);
  if (!fKnown) return nullptr;
  std::lock_guard<std::mutex> guard(s_lock);
  // A first request inserts a null entry and fills it through the reference; later callers share
  // that brush, so none of them may delete it.
  HBRUSH& rh = s_brushes[nIndex];
  if (rh == nullptr) rh = CreateSolidBrush(kcr);
  return rh;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (hDC == nullptr || lprc == nullptr || hbr == nullptr) return 0;
  FillPixels(hDC, lprc->left, lprc->top, lprc->right, lprc->bottom, hbr);
  return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (hDC == nullptr || lprc == nullptr || hbr == nullptr) return 0;
  const RECT& krc = *lprc;
  // The strips lie inside the rectangle: for (0, 0, 10, 5) they are rows 0 and 4 and columns 0 and
  // 9.
  FillPixels(hDC, krc.left, krc.top, krc.right, krc.top + 1, hbr);
  FillPixels(hDC, krc.left, krc.bottom - 1, krc.right, krc.bottom, hbr);
  FillPixels(hDC, krc.left, krc.top, krc.left + 1, krc.bottom, hbr);
  FillPixels(hDC, krc.right - 1, krc.top, krc.right, krc.bottom, hbr);
  return 1;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (hDC == nullptr || lprc == nullptr) return FALSE;
  HBRUSH hbr = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(hDC, lprc, hbr);
  DeleteObject(hbr);
  return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  if (hdc == nullptr || qrc == nullptr) return FALSE;
  // One raised bit is enough for the raised colours, even beside sunken bits; without any, the
  // edge is drawn sunken.
  const bool kfRaised = (edge & (BDR_RAISEDOUTER | BDR_RAISEDINNER)) != 0;
  const COLORREF kcrLight = GetSysColor(kfRaised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  const COLORREF kcrDark = GetSysColor(kfRaised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
  RECT& rc = *qrc;
  if ((grfFlags & BF_TOP) != 0) Line(hdc, rc.left, rc.top, rc.right, rc.top + 1, kcrLight);
  if ((grfFlags & BF_LEFT) != 0) Line(hdc, rc.left, rc.top, rc.left + 1, rc.bottom, kcrLight);
  // Bottom and right come last and so own the shared corners: with all sides of (0, 0, 10, 10),
  // pixels (9, 0) and (0, 9) end up in kcrDark.
  if ((grfFlags & BF_BOTTOM) != 0) Line(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, kcrDark);
  if ((grfFlags & BF_RIGHT) != 0) Line(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, kcrDark);
  return TRUE;
}

// Null is accepted too, as on the platform, where it stands for all windows.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) { return hWnd == nullptr || IsWindow(hWnd) ? TRUE : FALSE; }
