#pragma once
// The desktop around the windows: which window is in the foreground, the
// z-order requests, the keyboard's key states and the accessibility and
// theme settings. The headless desktop has no z-order to show: the
// requests succeed for live windows; SetWindowPos moves and sizes the window
// (unless SWP_NOMOVE, SWP_NOSIZE) and shows or hides it (SWP_SHOWWINDOW,
// SWP_HIDEWINDOW).
#include "UiTypes.h"

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u

#define SPI_GETWORKAREA 0x0030u
#define SPI_GETHIGHCONTRAST 0x0042u
#define HCF_HIGHCONTRASTON 0x00000001u

typedef struct tagHIGHCONTRASTW {
  UINT cbSize;
  DWORD dwFlags;
  LPWSTR lpszDefaultScheme;
} HIGHCONTRASTW, *LPHIGHCONTRASTW;
static_assert(sizeof(HIGHCONTRASTW) == 16, "HIGHCONTRASTW layout");

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

// Null until a window is brought to the foreground, and again once it is destroyed.
PLATUI_API HWND GetForegroundWindow();
PLATUI_API BOOL SetForegroundWindow(HWND hWnd);
PLATUI_API BOOL BringWindowToTop(HWND hWnd);
PLATUI_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
// The record of WM_WINDOWPOSCHANGING: the proposed place, which the window
// may change before it is taken (sent by the stand-ins that place windows).
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS;
static_assert(sizeof(WINDOWPOS) == 40, "WINDOWPOS layout");
#define WM_WINDOWPOSCHANGING 0x0046
// Both threads must be distinct threads that have message queues here.
PLATUI_API BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL fAttach);
// The top-level windows (owned pop-ups among them) from the top of the
// z-order down, until the callback answers FALSE. A new window starts at the
// top; SetForegroundWindow, BringWindowToTop and SetWindowPos(HWND_TOP) move
// one there (a child, above its siblings).
PLATUI_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Every descendant of the window, depth first, until the callback answers FALSE.
PLATUI_API BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// The high bit is set while the key is down; no key is down unless a test says so.
PLATUI_API SHORT GetKeyState(int nVirtKey);
PLATUI_API SHORT GetAsyncKeyState(int vKey);
// SPI_GETHIGHCONTRAST into a HIGHCONTRASTW whose cbSize (and uiParam) is 16;
// SPI_GETWORKAREA into a RECT (the screen less the task bar).
PLATUI_API BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
// Whether a visual theme is active (by default yes).
PLATUI_API BOOL IsThemeActive();

namespace plat {

PLATUI_API void SetHighContrastForTesting(bool fOn);
PLATUI_API void SetThemeActiveForTesting(bool fOn);
PLATUI_API void SetKeyDownForTesting(int nVirtKey, bool fDown);
PLATUI_API void SetWorkAreaForTesting(const RECT& krcWorkArea);
// Back to no foreground window, no key down, no high contrast, theme on,
// the default work area.
PLATUI_API void ResetDesktopForTesting();

}  // namespace plat
