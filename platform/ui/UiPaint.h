#pragma once
// Painting in the classic look: the system colours and their brushes,
// rectangles filled, framed, edged and focus-marked with platform/gdi, and
// the owner-draw record a parent gets for a control it draws. The headless
// window system paints when a window is saved: invalidation answers for
// live windows and changes nothing.
#include "UiTypes.h"

#define WM_DRAWITEM 0x002B
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001u
#define ODA_SELECT 0x0002u
#define ODA_FOCUS 0x0004u
#define ODS_SELECTED 0x0001u
#define ODS_GRAYED 0x0002u
#define ODS_DISABLED 0x0004u
#define ODS_CHECKED 0x0008u
#define ODS_FOCUS 0x0010u
#define SS_OWNERDRAW 0x000Du

#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_MENU 4
#define COLOR_MENUTEXT 7
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;
static_assert(sizeof(DRAWITEMSTRUCT) == 64, "DRAWITEMSTRUCT layout");

// The classic scheme's colours; 0 for an unknown index.
PLATUI_API DWORD GetSysColor(int nIndex);
// A brush of that colour that belongs to the system (never deleted); null
// for an unknown index.
PLATUI_API HBRUSH GetSysColorBrush(int nIndex);
PLATUI_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATUI_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PLATUI_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
// Raised or sunken borders on the sides the flags name.
PLATUI_API BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags);
PLATUI_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
