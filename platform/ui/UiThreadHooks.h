#pragma once
// Thread hooks of the headless window system. WH_KEYBOARD and WH_MSGFILTER
// for the calling thread are kept, newest hook first; the keyboard hooks see
// a key when a test (or the robot) delivers it on that thread, the message
// filters a message given to CallMsgFilterW (code MSGF_DIALOGBOX for a
// dialog's message; the robot's TypeChar does so).
#include "UiTypes.h"

struct HHOOK__;
typedef HHOOK__* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_MSGFILTER (-1)
#define WH_KEYBOARD 2
#define MSGF_DIALOGBOX 0
#define HC_ACTION 0
#define HC_NOREMOVE 3

// Null for any other hook kind or another thread's id.
PLATUI_API HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
PLATUI_API BOOL UnhookWindowsHookEx(HHOOK hhk);
PLATUI_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
// The message to the thread's message filters; TRUE when one took it.
PLATUI_API BOOL CallMsgFilterW(LPMSG lpMsg, int nCode);

namespace plat {
// Gives a key (virtual key, key data as in WM_KEYDOWN) to the calling
// thread's hooks with the code; nonzero when a hook swallowed it.
PLATUI_API LRESULT DeliverKeyToThreadHooks(int nCode, WPARAM wVirtualKey, LPARAM lKeyData);
}  // namespace plat
