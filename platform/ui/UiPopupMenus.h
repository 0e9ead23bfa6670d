#pragma once
// Tracking of pop-up menus as a user sees them. TrackPopupMenuEx opens the
// menu at the point: the owner measures every owner-drawn entry
// (WM_MEASUREITEM) and draws it (WM_DRAWITEM, on the menu's own pixels); text
// entries, separators and popup arrows the menu draws itself. A test (or
// the dialog robot) answers the open menu: it may hover entries
// (WM_MENUSELECT to the owner; a popup entry opens its submenu beside it,
// measured and drawn as well), save the picture and pick a command or
// dismiss. Closing sends WM_MENUSELECT with flags 0xFFFF and no menu. While a
// menu is open GetMenuItemRect gives its entries' screen rectangles.
#include <functional>
#include <string>
#include <vector>

#include "UiMenus.h"

#define MF_POPUP 0x0010u
#define MF_HILITE 0x0080u
#define MF_MOUSESELECT 0x8000u
#define TPM_NONOTIFY 0x0080u
#define WM_MENUSELECT 0x011F

typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// With TPM_RETURNCMD the chosen command (0: dismissed), without it TRUE and
// the command posted as WM_COMMAND. Disabled, grey, separator and popup
// entries cannot be chosen. FALSE for a bad menu or owner window.
PLATUI_API BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
// The screen rectangle of the entry at that position of an open menu (or an
// open submenu of it); FALSE when the menu is not shown.
PLATUI_API BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

namespace plat {

struct ShownMenuEntry {
  UINT uFlags;
  UINT uId;  // 0xFFFFFFFF for popup entries
  std::u16string strText;  // text entries only
  HMENU hSubMenu;
  RECT rc;  // on the screen
};

// The next tracked menus' answers, first in first out: each is called with
// the open menu and returns the command (0 dismisses). Before them all the
// chooser of SetPopupMenuChooser (UiMenus.h) answers.
PLATUI_API void QueueMenuAnswer(std::function<UINT(HMENU)> fnAnswer);
// The entries of an open menu (top or submenu); empty when it is not shown.
PLATUI_API std::vector<ShownMenuEntry> ShownMenuEntries(HMENU hMenu);
// The user moves onto the entry at that position of an open menu; false
// when the menu is not shown or has no such entry (separators cannot be
// hovered).
PLATUI_API bool HoverMenuEntry(HMENU hMenu, int nPos);
// The open menu (or the last one shown) with its open submenus, as PNG.
PLATUI_API bool SaveShownMenuPng(const std::string& krstrPath);
// The path of popup positions from the open top menu to the entry of that
// command, and its position in its own menu; false when no open menu or
// submenu of it (opened or not) has the command.
PLATUI_API bool FindMenuCommand(UINT uCommand, std::vector<int>& rviPath);

}  // namespace plat
