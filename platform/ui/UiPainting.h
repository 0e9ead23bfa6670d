#pragma once
// Painting by the windows themselves: WM_PAINT between BeginPaint and
// EndPaint on the window's own pixels, the messages around painting and
// cursors, mapping points between windows, and a snapshot that lets every
// window of the tree paint itself.
#include <string>

#include "UiDialogs.h"

#ifndef WM_PAINT
#define WM_PAINT 0x000F
#endif
#define WM_ERASEBKGND 0x0014
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#define WM_GETFONT 0x0031
#define SS_NOTIFY 0x0100u
#define STN_CLICKED 0
#define MA_ACTIVATE 1
#ifndef SWP_NOZORDER
#define SWP_NOZORDER 0x0004u
#endif
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define MK_LBUTTON 0x0001
#ifndef MAKELPARAM
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKEWPARAM(l, h))))
#endif

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;
static_assert(sizeof(PAINTSTRUCT) == 72, "PAINTSTRUCT layout");

// A context over the window's client area (its kept pixels); null for no window.
PLATUI_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PLATUI_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// Points from one window's client coordinates to another's (null: the
// screen); answers the offset's x in the low word and y in the high word.
PLATUI_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
PLATUI_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);

namespace plat {
// Like SaveWindowPng, and then every visible child that paints itself (a
// window of a class of its own, or a subclassed control) gets WM_PAINT and
// its pixels are laid over the picture, depth first.
PLATUI_API bool SaveWindowTreePng(HWND hwnd, const std::string& krstrPath);
// A user's left click on the window: a static with SS_NOTIFY tells its
// parent STN_CLICKED, a button is clicked (BM_CLICK), any other window gets
// WM_LBUTTONDOWN and WM_LBUTTONUP at (1, 1). False for a hidden or disabled window.
PLATUI_API bool ClickWindow(HWND hwnd);
// The same picture without a file: the window's pixels after painting.
PLATUI_API COLORREF PaintedPixel(HWND hwnd, int x, int y);
}  // namespace plat

// The font a window's picture draws its text in when it was given none
// (dialogs, menus, lists): the caller deletes it.
HFONT CreatePictureFont();
