#pragma once
// Libraries of the platform that the stand-ins provide themselves (such as
// the printer installation's "printui.dll"): LoadLibraryW of the file in
// the system directory gives a handle without loading anything, and
// GetProcAddress on it finds the functions the providing stand-in
// registered.
#include "PlatformTypes.h"
#include "PlatformVersion.h"

namespace plat {

using BuiltInLookup = FARPROC (*)(const char* pszProcName);

// Registers the file name (case-insensitive) and how its functions are found.
PLATCORE_API void RegisterBuiltInLibrary(const char16_t* pszFileName, BuiltInLookup pfnLookup);
// The handle of a built-in library named by a full path in the system
// directory; null for any other path.
HMODULE BuiltInLibraryHandle(LPCWSTR pszFullPath);
// True when the handle is a built-in library's; *ppfn is then its function
// of that name (null when it has none).
bool BuiltInProcAddress(HMODULE hModule, const char* pszProcName, FARPROC* ppfn);

}  // namespace plat
