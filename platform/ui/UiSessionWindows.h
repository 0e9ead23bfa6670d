#pragma once
// Finding windows by class and title, also in the other processes of the
// user's login session, and sending them WM_COPYDATA and WM_USER..0xBFFF
// messages. A process joins the session's window lookup with its first
// FindWindowW: from then on a thread of its own answers the others' lookups
// and sends through a socket in the session's folder (mode 0700, under the
// system's temporary folder, per OS user, platform root and platform user),
// and checks that each peer runs as the same OS user. A window found in
// another process is a local stand-in window whose GetWindowThreadProcessId
// answers that process; SendMessageW to it waits for the other process's
// answer (0 when it is gone or refuses).
#include <string>

#include "UiTypes.h"

#define WM_COPYDATA 0x004A

typedef struct tagCOPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;
static_assert(sizeof(COPYDATASTRUCT) == 24, "COPYDATASTRUCT layout");

// Class and title compared without regard to case (class) and exactly
// (title); null for either matches any. Null when none is found.
PLATUI_API HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);

namespace plat {
// The session folder of the calling process (made on first use).
PLATUI_API std::string SessionWindowFolder();
// Called with each level of the session folder once it is made and checked,
// before the next step of joining (null: none): a test removes it there as
// another process's clean-up would.
PLATUI_API void SetSessionFolderMadeHookForTesting(void (*pfnMade)(const std::string& krstrFolder));
// The sockets of this account's processes that ended without their exit
// handlers (killed), and the session folders so left empty, go: a program
// that ends others calls it once they are gone, since no later process of
// the account may join to clear them.
PLATUI_API void RemoveEndedWindowSessions();
// The largest WM_COPYDATA payload that crosses processes.
constexpr DWORD kcbMaxCopyData = 1u << 20;
}  // namespace plat
