#pragma once
// Pop-up menus of the headless window system. A menu holds its entries
// (flags, command id, item data or text); TrackPopupMenu shows nothing: it
// asks the owner to measure every owner-drawn entry (WM_MEASUREITEM), then
// answers the command that the test's chooser picks (0 when none is set or
// it declines), and records where the menu was asked for.
#include <functional>

#include "UiPaint.h"
#include "UiTypes.h"

#define MF_STRING 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_OWNERDRAW 0x0100u
#define MF_SEPARATOR 0x0800u
#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define TPM_LEFTALIGN 0x0000u
#define TPM_TOPALIGN 0x0000u
#define TPM_RETURNCMD 0x0100u
#define WM_MEASUREITEM 0x002C
#ifndef WM_DRAWITEM
#define WM_DRAWITEM 0x002B
#endif
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define MSAA_MENU_SIG 0xAA0DF00Du

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

typedef struct tagMSAAMENUINFO {
  DWORD dwMSAASignature;
  DWORD cchWText;
  LPWSTR pszWText;
} MSAAMENUINFO, *LPMSAAMENUINFO;

PLATUI_API HMENU CreatePopupMenu();
PLATUI_API BOOL DestroyMenu(HMENU hMenu);
PLATUI_API BOOL IsMenu(HMENU hMenu);
// With MF_OWNERDRAW the last argument is item data, else the text.
PLATUI_API BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
PLATUI_API int GetMenuItemCount(HMENU hMenu);
PLATUI_API UINT GetMenuItemID(HMENU hMenu, int nPos);
// The entry's flags; 0xFFFFFFFF when there is no such entry.
PLATUI_API UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
PLATUI_API BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                                   HBITMAP hBitmapChecked);
PLATUI_API BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                               const RECT* prcRect);
PLATUI_API int GetSystemMetrics(int nIndex);
// Client coordinates of a window to the screen: by the window's position on
// the headless screen (its window rectangle's top left).
PLATUI_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);

namespace plat {
// Picks the command of a tracked menu (null: none chosen); also told the
// point the menu was asked for.
PLATUI_API void SetPopupMenuChooser(std::function<UINT(HMENU, POINT)> fnChooser);
PLATUI_API ULONG_PTR GetMenuItemDataForTesting(HMENU hMenu, int nPos);
}  // namespace plat

// Item insertion by description (InsertMenuItemW) and an item's text.
#define MIIM_STATE 0x0001u
#define MIIM_ID 0x0002u
#define MIIM_SUBMENU 0x0004u
#define MIIM_CHECKMARKS 0x0008u
#define MIIM_TYPE 0x0010u
#define MIIM_DATA 0x0020u
#define MIIM_STRING 0x0040u
#define MIIM_BITMAP 0x0080u
#define MIIM_FTYPE 0x0100u
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED 0x0000u
#define MFS_GRAYED 0x0003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED

typedef struct tagMENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;

// By position (fByPosition true) a position past the end appends; by
// command the new item goes before the item with that id. A submenu makes a
// popup entry (UiPopupMenus.h); bitmaps are not kept.
PLATUI_API BOOL InsertMenuItemW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmii);
// The item's text into the buffer (cut to its size); the text's length.
PLATUI_API int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT uFlags);

// Heights a drop-down menu under the caption is placed by.
#define SM_CYCAPTION 4
#define SM_CXVSCROLL 2
#define SM_CYEDGE 46
#define SM_CYMENUSIZE 55
