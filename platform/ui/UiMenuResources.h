#pragma once
// Menu resources (type RT_MENU, 4) of the headless window system: UTF-8
// text, one entry a line: "POPUP<TAB>text" opens a drop-down of the bar,
// "ITEM<TAB>command<TAB>text" and "SEPARATOR" fill the drop-down opened
// last. Lines starting with "#" and blank lines are skipped; any other line
// makes the resource unusable (LoadMenuW answers null).
#include "UiMenus.h"

#define RT_MENU_ID 4
#define MF_POPUP 0x0010u

PLATUI_API HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName);
// The drop-down at that position of a menu LoadMenuW made; null for none.
PLATUI_API HMENU GetSubMenu(HMENU hMenu, int nPos);
// The item (by command or position) takes the new flags, command and text.
PLATUI_API BOOL ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
