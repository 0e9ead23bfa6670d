#pragma once
// The process as the platform sees it: which kind of host it is, its
// modules, its session and window station, and the platform version.
#include "PlatformTypes.h"

namespace plat {

// A process says which kind it is; the spooler stand-in and the print
// programs set it. The kind decides the executable's name, the session and
// whether the window station is visible.
enum class ProcessKind { Application, Spooler, PrintIsolationHost, SplWow64, FilterPipeline };
PLATCORE_API void SetProcessKind(ProcessKind kind);
PLATCORE_API ProcessKind GetProcessKind();

// Tests of a service process that still has a visible desktop (or an
// application without one) override the window station's visibility.
// Reset restores the default that follows the process kind.
PLATCORE_API void SetWindowStationVisibleForTesting(bool visible);
PLATCORE_API void ResetWindowStationForTesting();

// Tests of code that asks which program runs it: GetModuleFileNameW of the
// executable answers this Windows-form path instead; null (or empty)
// restores the real one.
PLATCORE_API void SetExecutablePathForTesting(const char16_t* pszPath);

// The module that holds an address (a function or data of that module).
PLATCORE_API HMODULE GetModuleOfAddress(const void* address);

// Whether the process of the id is stopped (a user's Ctrl-Z, SIGSTOP, or a
// tracer's stop): it holds what it holds until it runs again, which may be
// never. False for a running process and for one that is gone.
PLATCORE_API bool ProcessStopped(DWORD dwProcessId);

}  // namespace plat

// A module handle is the base address of the loaded image; null names the
// executable; a library loaded with LoadLibraryW, or a module of code loaded
// by path, is named by the path it was loaded from, and GetModuleHandleW
// finds such a module by that path or by its file name. Names are Windows-form paths (see PlatformPath.h).
PLATCORE_API DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
PLATCORE_API HMODULE GetModuleHandleW(LPCWSTR lpModuleName);

PLATCORE_API BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId);

typedef HANDLE HWINSTA;
#define UOI_FLAGS 1
#define UOI_NAME 2
#define WSF_VISIBLE 0x0001
typedef struct tagUSEROBJECTFLAGS {
  BOOL fInherit;
  BOOL fReserved;
  DWORD dwFlags;
} USEROBJECTFLAGS, *PUSEROBJECTFLAGS;
PLATCORE_API HWINSTA GetProcessWindowStation();
PLATCORE_API BOOL GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength,
                                            LPDWORD lpnLengthNeeded);

typedef struct _OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;
static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW layout");

typedef struct _OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "OSVERSIONINFOEXW layout");

#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 1

// Fills the record by its size member (OSVERSIONINFOW or OSVERSIONINFOEXW)
// with the compatibility version (PlatformVersion.h).
PLATCORE_API BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);
