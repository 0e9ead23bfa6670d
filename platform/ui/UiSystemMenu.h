#pragma once
// A window's system menu (the window menu behind the caption's icon): its
// own copy of the standard entries, made on the first GetSystemMenu. The
// user's choice from it reaches the window as WM_SYSCOMMAND with the item's
// id.
#include "UiMenus.h"

#ifndef WM_SYSCOMMAND
#define WM_SYSCOMMAND 0x0112
#endif
#define SC_SIZE 0xF000u
#define SC_MOVE 0xF010u
#define SC_MINIMIZE 0xF020u
#define SC_MAXIMIZE 0xF030u
#define SC_CLOSE 0xF060u
#define SC_RESTORE 0xF120u

// bRevert FALSE: the window's menu, which the caller may change (null for
// no window). TRUE: the menu returns to the standard entries; null.
PLATUI_API HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

namespace plat {
// The user picks the item of the window's system menu: WM_SYSCOMMAND
// (id, 0) posted to the window (it may open a modal dialog); false when the
// menu has no such item.
PLATUI_API bool ChooseSystemMenuItem(HWND hWnd, UINT uId);
}  // namespace plat
