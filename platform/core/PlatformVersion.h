#pragma once
// What the platform says about itself: its versions, processor architecture,
// product type and the user's locale, all behind one seam.
//
// By default it answers as a process without a compatibility declaration
// sees a current 64-bit workstation: GetVersionExW reports 6.2.9200 (the
// compatibility version), RtlGetVersion 10.0.19045 (the true version), the
// product type is workstation and the architecture x64. Tests set any other
// platform through SetPlatformVersionForTesting.
#include "PlatformProcess.h"
#include "PlatformTypes.h"

typedef LONG NTSTATUS;
typedef INT_PTR (*FARPROC)();
typedef DWORD LCID;
typedef DWORD LCTYPE;

#define VER_NT_DOMAIN_CONTROLLER 2
#define VER_NT_SERVER 3

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_ARM 5
#define PROCESSOR_ARCHITECTURE_IA64 6
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12

typedef struct _SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;
static_assert(sizeof(SYSTEM_INFO) == 48, "SYSTEM_INFO layout");

#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_ICOUNTRY 0x00000005u
#define LOCALE_IMEASURE 0x0000000Du
#define LOCALE_ITIME 0x00000023u
#define LOCALE_SENGLANGUAGE 0x00001001u

// ntdll's routine, reached as on the platform through
// GetModuleHandleW(u"ntdll.dll") and GetProcAddress: the true version.
// 0 (success) or a failure status.
PLATCORE_API NTSTATUS RtlGetVersion(LPOSVERSIONINFOW lpVersionInformation);
// An exported function of a loaded module; for the pseudo module "ntdll.dll"
// the routines above. Null with ERROR_PROC_NOT_FOUND when it has none.
PLATCORE_API FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName);
PLATCORE_API void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo);
// The value of a locale item as text; the characters copied with the
// terminator, or the size needed when cchData is 0; 0 on failure
// (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_FLAGS).
PLATCORE_API int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData);
// The user's language (the UI language of PlatformResources.h).
PLATCORE_API WORD GetUserDefaultLangID();

namespace plat {

// The handle GetModuleHandleW gives for "ntdll.dll"; null for other names.
PLATCORE_API HMODULE PseudoModuleHandle(const char16_t* pszModuleName);

struct PlatformVersion {
  DWORD dwCompatMajor = 6, dwCompatMinor = 2, dwCompatBuild = 9200;
  DWORD dwTrueMajor = 10, dwTrueMinor = 0, dwTrueBuild = 19045;
  DWORD dwPlatformId = VER_PLATFORM_WIN32_NT;
  BYTE bProductType = VER_NT_WORKSTATION;
  WORD wArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  const char16_t* pszCSDVersion = u"";
  bool fVersionQueryFails = false;  // GetVersionExW fails
  bool fNoRtlGetVersion = false;    // GetProcAddress does not find it
  NTSTATUS lRtlStatus = 0;          // what RtlGetVersion returns
};

PLATCORE_API void SetPlatformVersionForTesting(const PlatformVersion& version);
PLATCORE_API void ResetPlatformVersionForTesting();

// The user's country code (LOCALE_ICOUNTRY), measurement system
// (LOCALE_IMEASURE, "0" metric, "1" US) and clock (LOCALE_ITIME, "0"
// 12-hour, "1" 24-hour). By default from the territory of the process
// locale ($LC_ALL, then $LC_MEASUREMENT or $LC_TIME, then $LANG). A null
// value makes the read fail.
PLATCORE_API void SetLocaleInfoForTesting(LCTYPE type, const char16_t* value);
PLATCORE_API void ResetLocaleInfoForTesting();

}  // namespace plat
