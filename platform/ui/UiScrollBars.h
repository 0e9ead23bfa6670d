#pragma once
// The scroll bars of a window (SB_HORZ, SB_VERT): range, page, position and
// whether their arrows are enabled, kept per window; the headless desktop
// draws no bar. The position stays within min .. max - (page - 1), as the
// platform keeps it. ScrollWindowEx moves the children with
// SW_SCROLLCHILDREN and invalidates the client area with SW_INVALIDATE
// (erased with SW_ERASE); each request is kept for tests.
#include <vector>

#include "UiDialogs.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif
#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_BOTH 0x0003u
#define SW_SCROLLCHILDREN 0x0001u
#define SW_INVALIDATE 0x0002u
#define SW_ERASE 0x0004u
#ifndef WM_VSCROLL
#define WM_VSCROLL 0x0115
#endif
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
#define WM_PRINTCLIENT 0x0318
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_VSCROLL 0x00200000u

typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// The new position; 0 for no such window or bar.
PLATUI_API int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
PLATUI_API BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
PLATUI_API BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
// The previous position.
PLATUI_API int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
PLATUI_API int GetScrollPos(HWND hWnd, int nBar);
PLATUI_API BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);
// SIMPLEREGION (2), or 0 (ERROR) for no window.
PLATUI_API int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, void* hrgnUpdate,
                              LPRECT prcUpdate, UINT flags);

// The width of a vertical bar, in pixels.
#define ORDAN_SCROLLBAR_WIDTH 16

namespace uiscroll {
// A vertical bar in krc as a list shows it: the arrow buttons at both ends
// and, on the track between them, a thumb as long and as far down as the
// shown rows are of all of them.
void PaintListScrollBar(HDC hdc, const RECT& krc, size_t cFirst, size_t cShown, size_t cTotal);
}  // namespace uiscroll

namespace plat {
// Whether the bar's arrows are disabled (EnableScrollBar).
PLATUI_API bool IsScrollBarDisabledForTesting(HWND hwnd, int nBar);
struct ScrollRequest {
  int dx;
  int dy;
  UINT flags;
};
PLATUI_API std::vector<ScrollRequest> ScrollRequestsForTesting(HWND hwnd);
}  // namespace plat
