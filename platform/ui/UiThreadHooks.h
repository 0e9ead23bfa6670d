#pragma once
// Thread keyboard hooks of the headless window system. Only WH_KEYBOARD for
// the calling thread is kept; the hooks see a key when a test (or the robot)
// delivers it on that thread, newest hook first.
#include "UiTypes.h"

struct HHOOK__;
typedef HHOOK__* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_KEYBOARD 2
#define HC_ACTION 0
#define HC_NOREMOVE 3

// Null for any other hook kind or another thread's id.
PLATUI_API HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
PLATUI_API BOOL UnhookWindowsHookEx(HHOOK hhk);
PLATUI_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

namespace plat {
// Gives a key (virtual key, key data as in WM_KEYDOWN) to the calling
// thread's hooks with the code; nonzero when a hook swallowed it.
PLATUI_API LRESULT DeliverKeyToThreadHooks(int nCode, WPARAM wVirtualKey, LPARAM lKeyData);
}  // namespace plat
