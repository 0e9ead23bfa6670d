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

namespace plat {
PLATUI_API int RedrawsForTesting(HWND hWnd);
}  // namespace plat
