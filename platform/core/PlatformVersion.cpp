#include "PlatformVersion.h"
#include "PlatformNls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "LastError.h"
#include "PlatformBuiltInLibraries.h"
#include "PlatformCodeModuleHooks.h"
#include "PlatformInternal.h"
#include "PlatformResources.h"

namespace plat {
namespace {

std::mutex g_versionLock;
PlatformVersion g_version;
std::u16string g_csd;
std::map<LCTYPE, std::pair<bool, std::u16string>> g_localeOverrides;  // false: the read fails

// Its address is the pseudo handle of ntdll; nothing is ever read from it.
char g_ntdll;

PlatformVersion Current() {
  std::lock_guard<std::mutex> guard(g_versionLock);
  return g_version;
}

bool EqualsNoCase(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b) {
    char16_t x = *a, y = *b;
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return *a == *b;
}

void FillVersion(LPOSVERSIONINFOW info, DWORD major, DWORD minor, DWORD build, const PlatformVersion& v) {
  const DWORD size = info->dwOSVersionInfoSize;
  std::memset(reinterpret_cast<BYTE*>(info) + sizeof(DWORD), 0, size - sizeof(DWORD));
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  info->dwPlatformId = v.dwPlatformId;
  const std::u16string csd = v.pszCSDVersion ? v.pszCSDVersion : u"";
  std::memcpy(info->szCSDVersion, csd.data(), std::min<size_t>(csd.size(), 127) * sizeof(WCHAR));
  if (size == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wSuiteMask = 0x0100;  // single user
    ex->wProductType = v.bProductType;
  }
}

bool ValidSize(LPOSVERSIONINFOW info) {
  return info && (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOW) ||
                  info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW));
}

// The territory of the process locale for one category ("en_GB.UTF-8"
// gives "GB").
std::string Territory(const char* pszCategory) {
  for (const char* name : {"LC_ALL", pszCategory, "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string s(value);
    const size_t us = s.find('_');
    if (us == std::string::npos) return {};
    return s.substr(us + 1, 2);
  }
  return {};
}

// Country codes of the platform (the telephone prefix, with its own few
// exceptions such as Canada's 2).
int CountryCode(const std::string& territory) {
  static const std::map<std::string, int> kCodes = {
      {"US", 1},   {"CA", 2},   {"MX", 52},  {"BR", 55},  {"AR", 54},  {"CL", 56},  {"CO", 57},  {"VE", 58},
      {"GB", 44},  {"IE", 353}, {"DE", 49},  {"AT", 43},  {"CH", 41},  {"FR", 33},  {"BE", 32},  {"NL", 31},
      {"IT", 39},  {"ES", 34},  {"PT", 351}, {"SE", 46},  {"NO", 47},  {"DK", 45},  {"FI", 358}, {"PL", 48},
      {"CZ", 420}, {"HU", 36},  {"RU", 7},   {"JP", 81},  {"CN", 86},  {"KR", 82},  {"TW", 886}, {"IN", 91},
      {"AU", 61},  {"NZ", 64},  {"ZA", 27},  {"GT", 502}, {"PH", 63},  {"PE", 51},  {"HN", 504}};
  auto it = kCodes.find(territory);
  return it == kCodes.end() ? 1 : it->second;
}

// Territories whose users read the clock in 12 hours with AM and PM; no
// territory counts as the US, as for the measurement system.
bool UsesTwelveHourClock(const std::string& territory) {
  static const char* const kaTerritories[] = {"US", "CA", "AU", "NZ", "IN", "PH", "PK", "EG", "SA", "KR", "TW"};
  if (territory.empty()) return true;
  for (const char* psz : kaTerritories)
    if (territory == psz) return true;
  return false;
}

std::u16string DefaultLocaleValue(LCTYPE type) {
  std::string text;
  if (type == LOCALE_ICOUNTRY) text = std::to_string(CountryCode(Territory("LC_MEASUREMENT")));
  if (type == LOCALE_IMEASURE) {
    const std::string territory = Territory("LC_MEASUREMENT");
    const bool fImperial = territory.empty() || territory == "US" || territory == "LR" || territory == "MM";
    text.assign(1, fImperial ? '1' : '0');
  }
  if (type == LOCALE_ITIME) text.assign(1, UsesTwelveHourClock(Territory("LC_TIME")) ? '0' : '1');
  return std::u16string(text.begin(), text.end());
}

}  // namespace

HMODULE PseudoModuleHandle(const char16_t* pszModuleName) {
  if (!pszModuleName) return nullptr;
  const char16_t* name = pszModuleName;
  for (const char16_t* p = pszModuleName; *p; ++p)
    if (*p == u'\\' || *p == u'/') name = p + 1;
  return EqualsNoCase(name, u"ntdll.dll") ? reinterpret_cast<HMODULE>(&g_ntdll) : nullptr;
}

void SetPlatformVersionForTesting(const PlatformVersion& version) {
  std::lock_guard<std::mutex> guard(g_versionLock);
  g_version = version;
  g_csd = version.pszCSDVersion ? version.pszCSDVersion : u"";
  g_version.pszCSDVersion = g_csd.c_str();
}

void ResetPlatformVersionForTesting() { SetPlatformVersionForTesting(PlatformVersion()); }

void SetLocaleInfoForTesting(LCTYPE type, const char16_t* value) {
  std::lock_guard<std::mutex> guard(g_versionLock);
  g_localeOverrides[type] = value ? std::make_pair(true, std::u16string(value)) : std::make_pair(false, std::u16string());
}

void ResetLocaleInfoForTesting() {
  std::lock_guard<std::mutex> guard(g_versionLock);
  g_localeOverrides.clear();
}

}  // namespace plat

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  if (!plat::ValidSize(lpVersionInformation)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const plat::PlatformVersion v = plat::Current();
  if (v.fVersionQueryFails) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  plat::FillVersion(lpVersionInformation, v.dwCompatMajor, v.dwCompatMinor, v.dwCompatBuild, v);
  return TRUE;
}

NTSTATUS RtlGetVersion(LPOSVERSIONINFOW lpVersionInformation) {
  constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000Du);
  if (!plat::ValidSize(lpVersionInformation)) return kInvalidParameter;
  const plat::PlatformVersion v = plat::Current();
  if (v.lRtlStatus != 0) return v.lRtlStatus;
  plat::FillVersion(lpVersionInformation, v.dwTrueMajor, v.dwTrueMinor, v.dwTrueBuild, v);
  return 0;
}

FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName) {
  if (!hModule || !lpProcName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (hModule == reinterpret_cast<HMODULE>(&plat::g_ntdll)) {
    if (std::strcmp(lpProcName, "RtlGetVersion") == 0 && !plat::Current().fNoRtlGetVersion)
      return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&RtlGetVersion));
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC pfnBuiltIn = nullptr;
  if (plat::BuiltInProcAddress(hModule, lpProcName, &pfnBuiltIn)) {
    if (!pfnBuiltIn) SetLastError(ERROR_PROC_NOT_FOUND);
    return pfnBuiltIn;
  }
  void* symbol = nullptr;
  // A module of the COM stand-in's table is asked through the table's own
  // reference: a dlopen of its name compared it with every loaded object's.
  const plat::CodeModuleHooks* kpHooks = plat::internal::CodeModules();
  Dl_info info;
  if ((kpHooks == nullptr || !kpHooks->pfnSymbol(hModule, lpProcName, symbol)) && dladdr(hModule, &info) != 0 &&
      info.dli_fbase == static_cast<void*>(hModule) && info.dli_fname) {
    if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
      symbol = dlsym(handle, lpProcName);
      dlclose(handle);
    }
  }
  if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (!lpSystemInfo) return;
  std::memset(lpSystemInfo, 0, sizeof(*lpSystemInfo));
  lpSystemInfo->wProcessorArchitecture = plat::Current().wArchitecture;
  const long page = sysconf(_SC_PAGESIZE);
  lpSystemInfo->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  lpSystemInfo->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
  lpSystemInfo->dwAllocationGranularity = 65536;
}

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  if (LCType != LOCALE_ICOUNTRY && LCType != LOCALE_IMEASURE && LCType != LOCALE_ITIME &&
      LCType != LOCALE_SENGLANGUAGE) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::u16string value;
  if (LCType == LOCALE_SENGLANGUAGE) {
    // The name of the identifier's own language, not the user's.
    value = plat::EnglishLanguageName(Locale);
    if (value.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  } else {
    std::lock_guard<std::mutex> guard(plat::g_versionLock);
    auto it = plat::g_localeOverrides.find(LCType);
    if (it != plat::g_localeOverrides.end()) {
      if (!it->second.first) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      value = it->second.second;
    }
  }
  if (value.empty()) value = plat::DefaultLocaleValue(LCType);
  const int needed = static_cast<int>(value.size()) + 1;
  if (cchData == 0) return needed;
  if (!lpLCData || cchData < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpLCData, value.c_str(), needed * sizeof(WCHAR));
  return needed;
}

WORD GetUserDefaultLangID() { return GetUserDefaultUILanguage(); }
