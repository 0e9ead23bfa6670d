#pragma once
// The tooltip window's tracking tips, its maximum tip width, its delay
// times and its current tool; window information of a window. Headless, a
// tracking tip is shown (active) at the position given and hides when the
// window's own timer 4 fires after the auto-pop delay.
#include "UiDialogs.h"
#include "UiProgress.h"
#include "UiTypes.h"

#define TTF_CENTERTIP 0x0002u
#define TTF_TRACK 0x0020u
#define TTF_ABSOLUTE 0x0080u
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define WS_EX_TOPMOST 0x00000008L
// The tooltip window's own timer: the auto-pop of a tracking tip.
#define TOOLTIP_AUTOPOP_TIMER 4u

typedef struct tagWINDOWINFO {
  DWORD cbSize;
  RECT rcWindow;
  RECT rcClient;
  DWORD dwStyle;
  DWORD dwExStyle;
  DWORD dwWindowStatus;
  UINT cxWindowBorders;
  UINT cyWindowBorders;
  WORD atomWindowType;
  WORD wCreatorVersion;
} WINDOWINFO, *PWINDOWINFO;

// Window and client rectangles in screen coordinates, the styles.
PLATUI_API BOOL GetWindowInfo(HWND hwnd, PWINDOWINFO pwi);

namespace plat {

// What a tooltip window shows: the tracked tool while active, its
// position, the maximum width, the delays (TTDT_RESHOW..TTDT_INITIAL) and
// the timer messages that reached the window's own procedure.
struct ToolTipTracking {
  bool fActive = false;
  HWND hwndTool = nullptr;
  UINT_PTR uIdTool = 0;
  POINT pt{0, 0};
  int iMaxWidth = -1;
  int aiDelays[4] = {0, 100, 5000, 500};
  int cTimers = 0;
};
PLATUI_API ToolTipTracking ToolTipTrackingOf(HWND hwndToolTip);

}  // namespace plat
