#pragma once
// A window's menu bar on the headless desktop: a menu made by CreateMenu
// and attached with SetMenu. The bar is not drawn; its items lie side by
// side under the caption, 60 pixels wide each, which GetMenuItemRect
// answers, and DrawMenuBar only counts its redraws.
#include "UiMenus.h"

PLATUI_API HMENU CreateMenu();
// The window's bar (null: none); the previous bar is not destroyed.
PLATUI_API BOOL SetMenu(HWND hWnd, HMENU hMenu);
PLATUI_API HMENU GetMenu(HWND hWnd);
PLATUI_API BOOL DrawMenuBar(HWND hWnd);
// Screen rectangle of item uItem (by position) of the window's bar.
PLATUI_API BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
// MF_ENABLED, MF_GRAYED or MF_DISABLED by command or position; the item's
// previous state (MF_GRAYED / MF_DISABLED bits), or -1 for no such item.
#define MF_ENABLED 0x0000u
PLATUI_API BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

namespace plat {
// How often DrawMenuBar was asked for the window.
PLATUI_API int MenuBarRedrawsForTesting(HWND hWnd);
}  // namespace plat
