#pragma once
// Windows-form paths at the file API. The system keeps the paths it builds in
// Windows form; here they meet the Linux file system:
//   C:\...           -> <platform root>/drive_c/...
//   \\server\share\  -> <platform root>/unc/server/share/...  ("..": no higher
//                       than the share; a server or share named "." or ".."
//                       is not mapped)
//   Z:\...           -> /...   (any host path outside the platform root; the
//                       only way to one)
#include <string>

#include "PlatformTypes.h"

namespace plat {

// The host path of a Windows-form path; empty when it cannot be mapped (a
// relative path, or a drive other than C: and Z:).
PLATCORE_API std::string ToHostPath(const char16_t* windowsPath);

// The Windows form of an absolute host path.
PLATCORE_API std::u16string ToWindowsPath(const std::string& hostPath);

// Whether a host path leads into the root's C: drive or shares by any way
// (a link, /proc's view of a process's root or folder); true too when where
// it leads cannot be told.
PLATCORE_API bool ReachesRootDrive(const std::string& host);

}  // namespace plat

// Whether a path names a network location: a UNC path ("\\\\server\\..." or
// with forward slashes). The stand-in maps no drive letter to a network
// share, so drive paths are never network paths.
PLATCORE_API BOOL PathIsNetworkPathW(LPCWSTR pszPath);
