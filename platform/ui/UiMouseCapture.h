#pragma once
// The mouse on the headless desktop: the window that captured it, where the
// pointer is (a test moves it), points in rectangles, repaint requests and
// the window behind a device context.
#include "UiTypes.h"

#ifndef WM_NCMOUSEMOVE
#define WM_NCMOUSEMOVE 0x00A0
#endif
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCMOUSELEAVE 0x02A2
#define WM_NCHITTEST 0x0084
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define RDW_INVALIDATE 0x0001u
#define RDW_ERASE 0x0004u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_FRAME 0x0400u

// One window of the thread holds the capture; the previous holder.
PLATUI_API HWND SetCapture(HWND hWnd);
PLATUI_API BOOL ReleaseCapture();
PLATUI_API HWND GetCapture();
PLATUI_API BOOL GetCursorPos(LPPOINT lpPoint);
PLATUI_API BOOL SetCursorPos(int x, int y);
PLATUI_API BOOL PtInRect(const RECT* lprc, POINT pt);
// Counted; nothing is drawn until a snapshot. False for no such window.
PLATUI_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HANDLE hrgnUpdate, UINT flags);
PLATUI_API HWND WindowFromDC(HDC hDC);

#ifndef WS_EX_TRANSPARENT
#define WS_EX_TRANSPARENT 0x00000020u
#endif
#define CWP_ALL 0x0000u
#define CWP_SKIPINVISIBLE 0x0001u
#define CWP_SKIPDISABLED 0x0002u
#define CWP_SKIPTRANSPARENT 0x0004u
// Hit-testing. A point in a parent's client coordinates (from the right edge
// in a right-to-left parent): the first child in z-order whose placement
// holds it, the parent itself when none does, null outside the parent.
PLATUI_API HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
PLATUI_API HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
// A screen point: the deepest visible, enabled window there, top windows
// from the top of the z-order down, a child answering WM_NCHITTEST with
// HTTRANSPARENT passed by; null over the bare desktop.
PLATUI_API HWND WindowFromPoint(POINT Point);

namespace plat {
PLATUI_API int RedrawsForTesting(HWND hWnd);
// A left click at a screen point: the pointer moves there, the window under
// it (or the capture's holder) gets WM_LBUTTONDOWN and WM_LBUTTONUP with the
// point in its client coordinates. The window clicked; null for none.
PLATUI_API HWND ClickScreenPointForTesting(POINT ptScreen);
}  // namespace plat
