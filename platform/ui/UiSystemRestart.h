#pragma once
// Asking Windows to restart or log off, and the shell's executable-type
// query. A restart is only recorded: the headless system never goes down.
#include <vector>

#include "UiTypes.h"

#define EWX_LOGOFF 0x00000000u
#define EWX_SHUTDOWN 0x00000001u
#define EWX_REBOOT 0x00000002u
#define SHGFI_EXETYPE 0x000002000u

typedef struct _SHFILEINFOW {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[260];
  WCHAR szTypeName[80];
} SHFILEINFOW;

// Records the request; TRUE.
PLATUI_API BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);
// With SHGFI_EXETYPE alone: 0 unless the path names an executable file.
// ".exe" files: a Windows image ("MZ" with a "PE" header) answers 'PE' with
// the subsystem version in the high word when it is a windowed program; a
// program of this platform (an ELF image) answers 'PE' as a console one; an
// "MZ" image without "PE" answers 'MZ'. ".com", ".bat" and ".cmd" files
// answer 'MZ'. Other flags are not supported (0).
PLATUI_API DWORD_PTR SHGetFileInfoW(LPCWSTR pszPath, DWORD dwFileAttributes, SHFILEINFOW* psfi, UINT cbFileInfo,
                                    UINT uFlags);

namespace plat {
struct RecordedRestart {
  UINT uFlags;
  DWORD dwReason;
};
// The restart requests since the last call, oldest first.
PLATUI_API std::vector<RecordedRestart> TakeRecordedRestarts();
}  // namespace plat
