#pragma once
// The shell's and the system's small file services: existence, attributes,
// file times, the Windows folder, GUIDs as text, the shell's copy and
// delete, and the colour-profile folder.
//
// The hidden and system attributes have no Linux counterpart: they are kept
// in the extended attribute "user.ordan.attributes" of the entry; read-only
// is the owner's write permission.
#include <string>

#include "PlatformGuid.h"
#include "PlatformTypes.h"

typedef GUID UUID;

#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004
#define FOF_SILENT 0x0004
#define FOF_NOCONFIRMATION 0x0010
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400

typedef WORD FILEOP_FLAGS;
typedef struct _SHFILEOPSTRUCTW {
  HWND hwnd;
  UINT wFunc;
  LPCWSTR pFrom;
  LPCWSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCWSTR lpszProgressTitle;
} SHFILEOPSTRUCTW, *LPSHFILEOPSTRUCTW;

PLATCORE_API BOOL PathFileExistsW(LPCWSTR pszPath);
// Sets read-only, hidden and system; other bits are accepted and not kept.
PLATCORE_API BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);
// Creation (the birth time where the file system keeps one, else the
// status-change time), last access and last write of an open file.
PLATCORE_API BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                              LPFILETIME lpLastWriteTime);
// "C:\Windows"; results as GetSystemDirectoryW.
PLATCORE_API UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);

// A random (version 4) GUID.
PLATCORE_API HRESULT CoCreateGuid(GUID* pguid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; the characters
// written with the terminator (39), 0 when the buffer is smaller.
PLATCORE_API int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax);
// 36 lower-case characters, no braces, in a block RpcStringFreeW releases.
typedef LONG RPC_STATUS;
PLATCORE_API RPC_STATUS UuidToStringW(const UUID* Uuid, char16_t** StringUuid);
PLATCORE_API RPC_STATUS RpcStringFreeW(char16_t** String);

// The shell's file operation over lists that end with an empty entry.
// FO_DELETE removes files and whole trees (a link is removed, never entered
// or followed); FO_COPY copies each source (the last component may hold
// "*" and "?") into the destination folder, creating it, or onto the
// destination name when one source names a file or folder that the
// destination does not yet exist as. 0 on success, else an error number.
// No confirmation, progress or recycling is ever offered.
PLATCORE_API int SHFileOperationW(LPSHFILEOPSTRUCTW lpFileOp);

// The colour-profile folder of the local machine
// ("C:\Windows\System32\spool\drivers\color"). *pdwSize is in bytes, the
// terminator included; too small a buffer gives FALSE with
// ERROR_INSUFFICIENT_BUFFER and the size needed.
PLATCORE_API BOOL GetColorDirectoryW(LPCWSTR pMachineName, LPWSTR pBuffer, PDWORD pdwSize);

namespace plat::internal {
// Hidden and system bits stored for an entry (host path).
DWORD StoredDosAttributes(const std::string& hostPath);
}  // namespace plat::internal
