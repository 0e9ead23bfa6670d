#pragma once
// Progress bars ("msctls_progress32": a range and a position that steps
// stay inside) and window timers (WM_TIMER posted to the window every
// interval until KillTimer or the window's end).
#include "UiTypes.h"

#define PROGRESS_CLASSW u"msctls_progress32"
#define WM_TIMER 0x0113
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Non-zero on success; a window's timer of the same id is replaced.
PLATUI_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
PLATUI_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

namespace plat {
// Registers the progress bar's class once per process (as the common
// controls' initialisation does).
PLATUI_API void EnsureProgressClass();
// Stops the window's timers and waits for their threads (the window's end).
void KillWindowTimers(HWND hWnd);
}  // namespace plat
