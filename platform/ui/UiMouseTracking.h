#pragma once
// Mouse tracking: a window asks to hear when the mouse leaves it
// (TrackMouseEvent with TME_LEAVE) and then gets WM_MOUSELEAVE once. The
// headless desktop has no pointer: a test moves it through the window with
// plat::MouseLeaveForTesting, which sends the notice to a window that asked.
// Also the tooltip delay message.
#include "UiDialogs.h"

#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef WM_LBUTTONDBLCLK
#define WM_LBUTTONDBLCLK 0x0203
#endif
#define WM_MOUSELEAVE 0x02A3
#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_CANCEL 0x80000000u
#ifndef TTM_SETDELAYTIME
#define TTM_SETDELAYTIME (WM_USER + 3)
#endif
#define TTDT_AUTOMATIC 0

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

// False for a wrong size or a window that does not exist.
PLATUI_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);

namespace plat {
// Whether the window waits for a leave notice.
PLATUI_API bool IsMouseLeaveTrackedForTesting(HWND hwnd);
// The pointer leaves the window: a window that asked gets WM_MOUSELEAVE
// (once; it must ask again). False when it had not asked.
PLATUI_API bool MouseLeaveForTesting(HWND hwnd);
}  // namespace plat
