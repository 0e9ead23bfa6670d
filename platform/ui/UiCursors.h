#pragma once
// Cursors of the headless window system: the system's shared cursors, loaded
// by their resource ids, and each thread's current cursor. A thread starts
// with none (null) until it sets one; tests read it back with GetCursor.
#include "PlatformResources.h"
#include "UiTypes.h"

// The system's cursors (no module).
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)

#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif

// The shared cursor of a system id; modules hold no cursors here, so a
// module instance, a name given as text or an unknown id gives null with
// ERROR_RESOURCE_NAME_NOT_FOUND. The same id always gives the same handle.
PLATUI_API HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
// Makes the cursor (null: none) the thread's current one and answers the one
// it replaces; a handle LoadCursorW never gave is refused (null,
// ERROR_INVALID_CURSOR_HANDLE) and changes nothing.
PLATUI_API HCURSOR SetCursor(HCURSOR hCursor);
PLATUI_API HCURSOR GetCursor();
