#pragma once
// Modules of code: shared objects loaded by the absolute Windows-form path
// of their file (mapped to the host as PlatformPath.h says). Nothing is
// searched for: a bare or relative name loads nothing. The handle is the
// module's base address, as everywhere on the platform, so GetProcAddress
// finds its exports and GetModuleFileNameW answers the path it was loaded
// by. Each load counts a reference; FreeLibrary drops one and the last one
// unloads the module (its destructors run then).
//
// The platform's other libraries keep their ways: a file that is not a
// shared object (a resource library) and the built-in libraries of the
// system folder are loaded by LoadLibraryW, any load with a data flag as
// data (plat::LoadLibraryAsData), which needs only the right to read the
// file where a module's load also needs the right to execute it.
#include <string>

#include "PlatcomExport.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformTypes.h"

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020u
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040u

// Null with the last error on failure: ERROR_MOD_NOT_FOUND for a name that
// is not a full path, a missing file or a module that cannot be bound,
// ERROR_BAD_FORMAT for a file that is neither; ERROR_ACCESS_DENIED when
// the caller lacks those rights; ERROR_INVALID_PARAMETER when hFile is not null. The search-path flags change nothing (there is no
// search).
PLATCOM_API HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// The same with a name in the ANSI code page.
PLATCOM_API HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// GetModuleHandleW of the name in the ANSI code page: a module loaded by
// path is found by that path or by its file name (case-insensitive). Counts
// no reference.
PLATCOM_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// The module of a name (as GetModuleHandleA finds it) or, with
// GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, of the address lpModuleName
// points into. Unless GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT is given
// the module gains a reference (found and counted in one step, so a module
// being unloaded meanwhile is not found), which FreeLibrary drops; a pinned
// module is never unloaded. FALSE with *phModule null: ERROR_MOD_NOT_FOUND
// when no such module is loaded, ERROR_INVALID_PARAMETER for unknown or
// contradicting flags or a null phModule.
PLATCOM_API BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);

namespace plat {
// From the call on, a module's last FreeLibrary forgets it but leaves its
// code in the process. For the coverage fuzzers: their counters point into
// every module an input loaded, and are cleared before the next input.
PLATCOM_API void KeepCodeModulesLoaded();

// An installed module's origin: the installer copied the file at
// krstrInstalledHost from krstrSourceHost (host paths) and records it in
// "<installed>.origin" beside the copy. Loading a module from that folder
// later first refreshes every copy of the folder whose origin is now a
// module of another build (its build identity differs; the copy is whole),
// with the origin's resources, as installing again would: copies of one
// folder load one another, and copies of an older build with the libraries
// of a newer one break the process. A damaged copy stays as it is (its load
// says so), and so does one whose origin is gone. False when the record
// could not be written.
PLATCOM_API bool RecordModuleOrigin(const std::string& krstrInstalledHost, const std::string& krstrSourceHost);
// Copies a module (or its resources) to the target (host paths) through a
// file beside it, renamed over it once whole: a process that has the older
// copy mapped keeps it whole, and one that loads the target meanwhile loads
// the older copy or the new one, never part of a copy. The target keeps its
// mode. False when it could not be copied (the target stays as it was).
PLATCOM_API bool CopyModuleIntoPlace(const std::string& krstrSourceHost, const std::string& krstrTargetHost);
// Whether the program loader's reason (dlerror) is memory (the address
// space or the heap), not a file: a segment it could not map says no other
// cause.
PLATCOM_API bool LoaderRanOutOfMemory(const std::string& krstrWhy);
}  // namespace plat
