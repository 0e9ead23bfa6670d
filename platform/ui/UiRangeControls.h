#pragma once
// The up-down control's and the trackbar's buddies, the trackbar's tick
// frequency and page size, the edit and scroll notifications that go with
// them, and the robot's input on them: an arrow click (UDN_DELTAPOS, then
// WM_VSCROLL), a thumb drag (one WM_HSCROLL per step, then the release) and
// moving the keyboard focus between controls (EN_KILLFOCUS to the edit left,
// EN_SETFOCUS to the edit entered).
#include "PropertySheets.h"
#include "UiDialogs.h"

#ifndef ES_MULTILINE
#define ES_MULTILINE 0x0004u
#endif
#ifndef ES_WANTRETURN
#define ES_WANTRETURN 0x1000u
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif
#ifndef EN_ERRSPACE
#define EN_ERRSPACE 0x0500
#endif
#ifndef EN_VSCROLL
#define EN_VSCROLL 0x0602
#endif
#ifndef WM_HSCROLL
#define WM_HSCROLL 0x0114
#endif
#ifndef WM_VSCROLL
#define WM_VSCROLL 0x0115
#endif
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif
#ifndef TB_THUMBPOSITION
#define TB_THUMBPOSITION 4
#endif
#ifndef TB_THUMBTRACK
#define TB_THUMBTRACK 5
#endif
#ifndef TB_ENDTRACK
#define TB_ENDTRACK 8
#endif
#ifndef UDM_SETBUDDY
#define UDM_SETBUDDY 0x0469
#endif
#ifndef UDM_GETBUDDY
#define UDM_GETBUDDY 0x046A
#endif
#ifndef TBM_GETNUMTICS
#define TBM_GETNUMTICS 0x0410
#endif
#ifndef TBM_SETTICFREQ
#define TBM_SETTICFREQ 0x0414
#endif
#ifndef TBM_SETPAGESIZE
#define TBM_SETPAGESIZE 0x0415
#endif
#ifndef TBM_GETPAGESIZE
#define TBM_GETPAGESIZE 0x0416
#endif
#ifndef TBM_SETBUDDY
#define TBM_SETBUDDY 0x0420
#endif
#ifndef TBM_GETBUDDY
#define TBM_GETBUDDY 0x0421
#endif
#ifndef UDN_DELTAPOS
#define UDN_DELTAPOS (-722)
#endif

typedef struct tagNMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;
static_assert(sizeof(NMUPDOWN) == 32, "NMUPDOWN layout");

namespace uirange {
// The buddy, tick and page messages of both controls; false for any other
// message (the control's own procedure answers it). Called by the
// controls' procedure; the window's record goes with WM_NCDESTROY.
bool HandleMessage(HWND hwnd, bool fTrackbar, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& rlResult);
void Forget(HWND hwnd);
}  // namespace uirange

namespace plat {
// A click on the up (or down) arrow: the parent is asked with UDN_DELTAPOS
// (a non-zero answer refuses the step), the position moves by one within
// the range (at a bound it stays) and the parent gets WM_VSCROLL with
// SB_THUMBPOSITION and then SB_ENDSCROLL. False for a control that cannot
// take input.
PLATUI_API bool ClickUpDownArrow(HWND hUpDown, bool fUp);
// Drags the thumb to the position, one step at a time: WM_HSCROLL with
// TB_THUMBTRACK at each step, then TB_THUMBPOSITION and TB_ENDTRACK.
PLATUI_API bool DragTrackbar(HWND hTrackbar, int iTo);
// The keyboard focus moves to the window (null: none): the edit that had it
// gets EN_KILLFOCUS sent to its parent first, then an edit entered sends
// EN_SETFOCUS.
PLATUI_API void MoveFocus(HWND hwnd);
}  // namespace plat
