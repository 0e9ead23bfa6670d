#pragma once
// The file calls over Windows-form paths (mapped through PlatformPath.h).
// Names keep their case; a lookup that finds no exact name falls back to a
// case-insensitive match, as on Windows. Symbolic links show as reparse
// points (with the directory bit when they lead to a directory); deleting
// one removes the link, never what it points to.
#include <sys/types.h>
#include <time.h>

#include <string>
#include <system_error>

#include "PlatformTypes.h"

struct stat;

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFFu))
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
static_assert(sizeof(WIN32_FIND_DATAW) == 592, "WIN32_FIND_DATAW layout");

// The process's current directory in Windows form: the platform's own, "C:\"
// at first, never the host's. Returns its length without the terminator, or
// the size needed with the terminator when the buffer is too small; 0 on
// failure.
PLATCORE_API DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
// Only a folder under the platform root (on C: or a share) can be made
// current: another drive fails with ERROR_ACCESS_DENIED, so that relative
// paths never lead out of the root (Z: paths are written out in full). The
// host's own current folder is not changed.
PLATCORE_API BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);

// The absolute form of a path: relative to the current directory, "." and
// ".." resolved, "/" read as "\"; nothing is looked up. Results as
// GetCurrentDirectoryW. *lpFilePart (when asked for) points at the last
// component in the buffer, or is null when the path ends in a separator.
PLATCORE_API DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer,
                                    LPWSTR* lpFilePart);

// Attributes of the entry itself (a link is not followed);
// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when it is missing.
PLATCORE_API DWORD GetFileAttributesW(LPCWSTR lpFileName);

// Lists the entries of a directory that match the last component of
// lpFileName ("*" any run, "?" one character, ignoring case; a final ".*"
// also matches names without an extension, so "*.*" matches all). A
// directory other than a drive or share root also lists "." and "..".
// Entries come in case-insensitive name order, "." and ".." first.
PLATCORE_API HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
PLATCORE_API BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
PLATCORE_API BOOL FindClose(HANDLE hFindFile);

PLATCORE_API BOOL CreateDirectoryW(LPCWSTR lpPathName, void* lpSecurityAttributes);
// Removes an empty directory; a link is refused (ERROR_DIRECTORY).
PLATCORE_API BOOL RemoveDirectoryW(LPCWSTR lpPathName);
// Removes a file or a link (never the link's target); a directory is
// refused (ERROR_ACCESS_DENIED).
PLATCORE_API BOOL DeleteFileW(LPCWSTR lpFileName);

namespace plat {

// The host path that a Windows-form path names, with the case-insensitive
// fallback applied to every component; empty when it cannot be mapped.
// Components that do not exist keep their spelling.
PLATCORE_API std::string ResolveHostPath(const char16_t* windowsPath);
// The same, with the lstat of what the path names as found on the way
// (st_mode 0 when nothing is there), for callers that would ask at once.
PLATCORE_API std::string ResolveHostPath(const char16_t* windowsPath, struct stat& rLstat);

// The host file that a host path of the user's (absolute, or relative to
// the host's working folder) reaches as the platform's file calls reach it:
// through its symbolic links as the system follows them (".." after a link
// leads above the link's target, not back along the text), and through a
// name that differs only in case where the exact one is missing, a link so
// reached followed in turn. A link that leads nowhere names the file it
// would make. Empty with rec set when the path cannot be named (a name too
// long, a loop of links).
PLATCORE_API std::string ReachedHostFile(const std::string& krstrHostPath, std::error_code& rec);

// What a file was read as, from its lstat or stat: a file changed or
// replaced since differs in one of these.
struct PLATCORE_API FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  FileStamp() = default;
  explicit FileStamp(const struct stat& krst);
  bool operator==(const FileStamp& kro) const {
    return device == kro.device && inode == kro.inode && size == kro.size &&
           modified.tv_sec == kro.modified.tv_sec && modified.tv_nsec == kro.modified.tv_nsec &&
           changed.tv_sec == kro.changed.tv_sec && changed.tv_nsec == kro.changed.tv_nsec;
  }
};

// File times move in coarse steps: a change within the last one can leave a
// file's times as they were. True for a time that recent, which tells
// nothing of whether the file changed since.
PLATCORE_API bool FileTimeTooRecent(const struct timespec& krTime);

// Writes the bytes as the host file's whole content through the part file
// (a name beside it) renamed over it once whole, so that a write cut short
// (a full disk) leaves the file as it was and no part behind. False with
// errno the reason.
PLATCORE_API bool ReplaceHostFileWhole(const std::string& krstrFile, const std::string& krstrPart, const void* pvBytes,
                                       size_t cbBytes);
// The same for a file a caller names (a picture's): the file judged for
// writing it (made where missing) and the part for making it, for the
// identity the thread acts as, and both written and renamed through what
// was judged. EACCES for a refusal.
PLATCORE_API bool ReplaceFileWholeChecked(const std::string& krstrFile, const std::string& krstrPart,
                                          const void* pvBytes, size_t cbBytes);

// The part files this process writes beside files (a job's, a picture's, a
// download's), each said by its host path once made and again once gone
// (renamed into place or removed): for a program that removes them when it
// is interrupted. Nulls: none said.
typedef void (*PartFileNotice)(const char* pszHostPath);
PLATCORE_API void SetPartFileNotice(PartFileNotice pfnMade, PartFileNotice pfnGone);
PLATCORE_API void NotePartFileMade(const std::string& krstrHostPath);
PLATCORE_API void NotePartFileGone(const std::string& krstrHostPath);

}  // namespace plat
