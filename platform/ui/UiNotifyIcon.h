#pragma once
// The shell's notification area, headless: icons are kept per window and
// id with their tip, callback message and icon; tests read them and click
// them (the callback message reaches the window as the shell sends it:
// wParam the icon id, lParam the mouse message). Also registered window
// messages, FlashWindowEx (recorded) and the system sound (recorded).
#include <string>
#include <vector>

#include "UiTypes.h"

#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u
#define WM_RBUTTONUP 0x0205
#ifndef WM_LBUTTONUP
#define WM_LBUTTONUP 0x0202
#endif

typedef struct _NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
} NOTIFYICONDATAW, *PNOTIFYICONDATAW;
// The structure up to its info flags (the form without item GUID).
static_assert(sizeof(NOTIFYICONDATAW) == 952, "NOTIFYICONDATAW layout");

// NIM_ADD fails for an icon that exists, NIM_MODIFY and NIM_DELETE for one
// that does not; the tip is kept up to its NUL within 128 units.
PLATUI_API BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData);

// The same id for the same name in one process (0xC000 and up).
PLATUI_API UINT RegisterWindowMessageW(LPCWSTR lpString);

#define FLASHW_STOP 0u
#define FLASHW_CAPTION 0x00000001u
#define FLASHW_TRAY 0x00000002u
#define FLASHW_ALL (FLASHW_CAPTION | FLASHW_TRAY)
typedef struct {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;
} FLASHWINFO, *PFLASHWINFO;
static_assert(sizeof(FLASHWINFO) == 32, "FLASHWINFO layout");
PLATUI_API BOOL FlashWindowEx(PFLASHWINFO pfwi);

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_MEMORY 0x0004u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u
// Recorded, never sounded; TRUE.
PLATUI_API BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);

namespace plat {

struct NotifyIconRecord {
  HWND hwnd;
  UINT uId;
  UINT uCallbackMessage;
  HICON hIcon;
  std::u16string strTip;
};
// The icons shown now, in the order they were added.
PLATUI_API std::vector<NotifyIconRecord> NotifyIcons();
// A user's click on an icon: sends its window the callback message with
// the mouse message (WM_LBUTTONUP, WM_RBUTTONUP); false for no such icon.
PLATUI_API bool ClickNotifyIcon(HWND hwnd, UINT uId, UINT uMouseMessage);
// The shell restarted: every icon is gone and each window of the process
// gets the registered "TaskbarCreated" message.
PLATUI_API void RestartShellForTesting();

struct FlashRecord {
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;
};
PLATUI_API std::vector<FlashRecord> TakeFlashes();

struct SoundRecord {
  std::u16string strSound;  // the name, or "#<id>" for a resource id, empty for none
  DWORD fdwSound;
};
PLATUI_API std::vector<SoundRecord> TakeSounds();

}  // namespace plat
