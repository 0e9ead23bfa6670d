#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "OperatingSystem.h"

#include <cstdlib>
#include <cstring>

#include "Application.h"
#include "CodePages.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "HKeyRegistry.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformComputerName.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformShell.h"
#include "PlatformSystemInfo.h"
#include "PlatformThreads.h"
#include "PlatformVersion.h"
#include "PlatformVersionInfo.h"
#include "RegistryKey.h"
#include "TerminalSessions.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"
#include "WideString.h"

// The lock first: it guards the path built after it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_OPERATING_SYSTEM) StaticLibCriticalResource OperatingSystem::m_StaticLibCriticalResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_OPERATING_SYSTEM) CXString OperatingSystem::m_csDLLPath;
volatile OperatingSystem::TriValueType OperatingSystem::m_b64bitOS = OperatingSystem::TRI_VALUE_UNKNOWN;
volatile OperatingSystem::OperatingSystemType OperatingSystem::m_eOS = OperatingSystem::OS_UNKNOWN;
bool OperatingSystem::m_bInProtectedModeProcess = false;

namespace {

constexpr LONG kSuccess = 0;

// The compatibility version in the record of the size asked for.
bool QueryCompatibilityVersion(OSVERSIONINFOEXW& rInfo, bool fExtended) {
  std::memset(&rInfo, 0, sizeof(rInfo));
  rInfo.dwOSVersionInfoSize = fExtended ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
  return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&rInfo)) != FALSE;
}

// The true version, through ntdll's routine looked up on every call.
bool QueryTrueVersion(OSVERSIONINFOEXW& rInfo) {
  typedef NTSTATUS (*RtlGetVersionFn)(LPOSVERSIONINFOW);
  HMODULE hNtdll = GetModuleHandleW(u"ntdll.dll");
  if (hNtdll == nullptr) return false;
  auto pfn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void (*)()>(GetProcAddress(hNtdll, "RtlGetVersion")));
  if (pfn == nullptr) return false;
  std::memset(&rInfo, 0, sizeof(rInfo));
  rInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  return pfn(reinterpret_cast<LPOSVERSIONINFOW>(&rInfo)) == kSuccess;
}

bool AtLeast(DWORD dwHaveMajor, DWORD dwHaveMinor, DWORD dwMajor, DWORD dwMinor) {
  return dwHaveMajor > dwMajor || (dwHaveMajor == dwMajor && dwHaveMinor >= dwMinor);
}

OperatingSystem::TriValueType DetermineArchitecture() {
  if (OperatingSystem::m_b64bitOS == OperatingSystem::TRI_VALUE_UNKNOWN) {
    SYSTEM_INFO oInfo;
    GetNativeSystemInfo(&oInfo);
    const bool f64 = oInfo.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
                     oInfo.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    OperatingSystem::m_b64bitOS = f64 ? OperatingSystem::TRI_VALUE_TRUE : OperatingSystem::TRI_VALUE_FALSE;
  }
  return OperatingSystem::m_b64bitOS;
}

LPCWSTR DisplayName(int iType) {
  static const LPCWSTR kNames[] = {
      u"Unknown",          u"Other",            u"Other",
      u"Win2000",          u"WinXP32",          u"WinXP64",
      u"WinServer2003_32", u"WinServer2003_64", u"Vista32",
      u"Vista64",          u"Win7_32",          u"Win7_64",
      u"WinServer2008_32", u"WinServer2008_64", u"WinServer2008_R2_32",
      u"WinServer2008_R2_64", u"Win8_32",       u"Win8_64",
      u"WinServer2012_32", u"WinServer2012_64", u"Win8_1_64",
      u"Win8_1_32",        u"Win10_64",         u"Win10_32",
      u"WinServer2012_R2_64", u"WinServer2012_R2_32", u"WinServer2016_32",
      u"WinServer2016_64", u"Newer",            u"Other"};
  if (iType < 0 || iType >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return u"Other";
  return kNames[iType];
}

CXString FileNameOfPath(const CXString& krcsPath) { return krcsPath.Mid(krcsPath.ReverseFind(u'\\') + 1); }

// Opens a file for its attributes only, sharing everything.
HANDLE OpenForAttributes(const CXString& krcsPath) {
  return CreateFileW(krcsPath.GetLpcwstr(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

CXString FolderFromPlatform(UINT (*pfn)(LPWSTR, UINT)) {
  WCHAR szFolder[MAX_PATH] = {0};
  const UINT cch = pfn(szFolder, MAX_PATH);
  if (cch == 0 || cch >= MAX_PATH) return CXString();
  return CXString(szFolder);
}

UINT TempPathOf(LPWSTR psz, UINT cch) { return GetTempPathW(cch, psz); }
UINT CurrentDirectoryOf(LPWSTR psz, UINT cch) { return GetCurrentDirectoryW(cch, psz); }
UINT WindowsDirectoryOf(LPWSTR psz, UINT cch) { return ::GetWindowsDirectoryW(psz, cch); }
UINT SystemDirectoryOf(LPWSTR psz, UINT cch) { return ::GetSystemDirectoryW(psz, cch); }

bool CreateOneDirectory(const CXString& krcsPath) {
  return ::CreateDirectoryW(krcsPath.GetLpcwstr(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// A shell list of one entry: the text and the terminating empty entry.
CXString ShellList(const CXString& krcsText) {
  CXString cs(krcsText.GetLpcwstr(), krcsText.GetLength() + 1);
  return cs;
}

int RunShellOperation(UINT wFunc, const CXString& krcsFrom, const CXString* pcsTo) {
  const CXString csFrom = ShellList(krcsFrom);
  const CXString csTo = pcsTo ? ShellList(*pcsTo) : CXString();
  SHFILEOPSTRUCTW oOp{};
  oOp.hwnd = nullptr;
  oOp.wFunc = wFunc;
  oOp.pFrom = csFrom.GetLpcwstr();
  oOp.pTo = pcsTo ? csTo.GetLpcwstr() : nullptr;
  oOp.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
  return SHFileOperationW(&oOp);
}

LONG QuerySessionValue(WTS_INFO_CLASS eClass, DWORD cbExpected) {
  LPWSTR pBuffer = nullptr;
  DWORD cb = 0;
  LONG lValue = -1;
  if (WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, eClass, &pBuffer, &cb) &&
      cb == cbExpected && pBuffer != nullptr) {
    if (cbExpected == sizeof(USHORT)) {
      USHORT us = 0;
      std::memcpy(&us, pBuffer, sizeof(us));
      lValue = us;
    } else {
      DWORD dw = 0;
      std::memcpy(&dw, pBuffer, sizeof(dw));
      lValue = static_cast<LONG>(dw);
    }
  }
  if (pBuffer != nullptr) WTSFreeMemory(pBuffer);
  return lValue;
}

// A file, or a link of either kind as the link itself.
bool DeleteEntry(const CXString& krcsPath, DWORD dwAttributes) {
  if ((dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return RemoveDirectoryW(krcsPath.GetLpcwstr()) != FALSE;
  return ::DeleteFileW(krcsPath.GetLpcwstr()) != FALSE;
}

// A path that is itself a link goes as the link and is never entered: true
// when it is one, with whether it went.
bool IsLinkRemovedAsLink(const CXString& krcsPath, bool& rfRemoved) {
  const DWORD dwAttributes = GetFileAttributesW(krcsPath.GetLpcwstr());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  rfRemoved = DeleteEntry(krcsPath, dwAttributes);
  return true;
}

bool ExecutableIs(LPCWSTR pszName) {
  OperatingSystem oOs;
  return oOs.GetNameOfModule(nullptr, false).CompareNoCase(pszName) == 0;
}

}  // namespace

OperatingSystem::OperatingSystem()
    : m_wIeMajor(0),
      m_wIeMinor(0),
      m_wIeBuild(0),
      m_wIeSubBuild(0),
      m_fIeVersionRead(false),
      m_fIeVersionValid(false),
      m_eEnglishPaperSizes(TRI_VALUE_UNKNOWN),
      m_eMetric(TRI_VALUE_UNKNOWN),
      m_eHighContrast(TRI_VALUE_UNKNOWN),
      m_eUiTheme(TRI_VALUE_UNKNOWN),
      m_hModule(nullptr),
      m_lModuleReferences(0),
      m_wLanguage(GetUserDefaultLangID()),
      m_wCodePage(static_cast<WORD>(GetACP())) {}

OperatingSystem::~OperatingSystem() { UnloadModule(); }

// ---------------------------------------------------------------------------
// Versions and kind.
// ---------------------------------------------------------------------------

bool OperatingSystem::IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor) {
  return CompatibilityVersion().IsAtLeast(dwMajor, dwMinor);
}

OperatingSystem::CompatibilityVersion::CompatibilityVersion() : m_fKnown(false), m_dwMajor(0), m_dwMinor(0) {
  OSVERSIONINFOEXW oInfo;
  if (!QueryCompatibilityVersion(oInfo, false)) return;
  m_fKnown = true;
  m_dwMajor = oInfo.dwMajorVersion;
  m_dwMinor = oInfo.dwMinorVersion;
}

bool OperatingSystem::CompatibilityVersion::IsAtLeast(DWORD dwMajor, DWORD dwMinor) const {
  return m_fKnown && AtLeast(m_dwMajor, m_dwMinor, dwMajor, dwMinor);
}

bool OperatingSystem::IsOsVersionGreaterThanOrEqualWin81(DWORD dwMajor, DWORD dwMinor) {
  OSVERSIONINFOEXW oInfo;
  return QueryTrueVersion(oInfo) && AtLeast(oInfo.dwMajorVersion, oInfo.dwMinorVersion, dwMajor, dwMinor);
}

bool OperatingSystem::IsOsVersionGreaterThanOrEqualWin11(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild) {
  OSVERSIONINFOEXW oInfo;
  if (!QueryTrueVersion(oInfo)) return false;
  if (oInfo.dwMajorVersion > dwMajor) return oInfo.dwBuildNumber > dwBuild;
  return oInfo.dwMajorVersion == dwMajor && oInfo.dwMinorVersion >= dwMinor && oInfo.dwBuildNumber >= dwBuild;
}

bool OperatingSystem::IsOsVersionWinXPorOnwards() { return IsOsVersionGreaterThanOrEqual(5, 0); }

bool OperatingSystem::IsOsVersionXPSP3OrLater() {
  return IsOsVersionGreaterThanOrEqual(6, 0) || (IsOsVersionGreaterThanOrEqual(5, 2) && IsServerOS(false)) ||
         (IsOsVersionGreaterThanOrEqual(5, 1) && CSDVersionContainsString(CXString(u"Service Pack 3")));
}

bool OperatingSystem::IsOsVersionXP64BitSP2() {
  return IsOsVersionGreaterThanOrEqual(5, 1) && CSDVersionContainsString(CXString(u"Service Pack 2"));
}

bool OperatingSystem::IsOsVersionVistaOrLater() { return IsOsVersionGreaterThanOrEqual(6, 0); }
bool OperatingSystem::IsOsVersionWin7() {
  const OperatingSystemType eOS = GetCurrentOS();
  return eOS == OS_WIN7_32 || eOS == OS_WIN7_64;
}
bool OperatingSystem::IsOsVersionWin7OrLater() { return IsOsVersionGreaterThanOrEqual(6, 1); }
bool OperatingSystem::IsOsVersionWin8OrLater() { return IsOsVersionGreaterThanOrEqual(6, 2); }
bool OperatingSystem::IsOsVersionWin81() { return IsOsVersionGreaterThanOrEqualWin81(6, 3); }
bool OperatingSystem::IsOsVersionWin10() { return IsOsVersionGreaterThanOrEqualWin81(10, 0); }
bool OperatingSystem::IsOsVersionWinServer2016() { return IsOsVersionWin10(); }
bool OperatingSystem::IsOsVersionWin11() { return IsOsVersionGreaterThanOrEqualWin11(10, 0, 22000); }

bool OperatingSystem::IsServerOsVersion() {
  ORDAN_CHECK_FAIL_(Assert, "false", true,
                    u"IsServerOSVersion() doesn't appear to work properly, please update the code before using this method");
  return false;
}

bool OperatingSystem::IsServerOS(bool fDefault) {
  OSVERSIONINFOEXW oInfo;
  if (!QueryCompatibilityVersion(oInfo, true)) return fDefault;
  return oInfo.wProductType == VER_NT_DOMAIN_CONTROLLER || oInfo.wProductType == VER_NT_SERVER;
}

bool OperatingSystem::Is64BitProcess() { return DetermineArchitecture() == TRI_VALUE_TRUE; }

OperatingSystem::OperatingSystemType OperatingSystem::GetCurrentOS() {
  if (m_eOS != OS_UNKNOWN) return m_eOS;
  OperatingSystemType eOS = OS_OTHER;
  OSVERSIONINFOEXW oInfo;
  if (QueryCompatibilityVersion(oInfo, true) && oInfo.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    const bool f64 = DetermineArchitecture() == TRI_VALUE_TRUE;
    const bool fWorkstation = oInfo.wProductType == VER_NT_WORKSTATION;
    const DWORD dwMajor = oInfo.dwMajorVersion;
    const DWORD dwMinor = oInfo.dwMinorVersion;
    if (dwMajor == 5) {
      if (dwMinor == 0) eOS = OS_WIN2000;
      else if (dwMinor == 1) eOS = f64 ? OS_WINXP64 : OS_WINXP32;
      else if (dwMinor == 2 && fWorkstation) eOS = f64 ? OS_WINXP64 : OS_OTHER;
      else if (dwMinor == 2) eOS = f64 ? OS_WINSERVER2003_64 : OS_WINSERVER2003_32;
    } else if (dwMajor == 6 && dwMinor == 0) {
      eOS = fWorkstation ? (f64 ? OS_VISTA64 : OS_VISTA32) : (f64 ? OS_WINSERVER2008_64 : OS_WINSERVER2008_32);
    } else if (dwMajor == 6 && dwMinor == 1) {
      eOS = fWorkstation ? (f64 ? OS_WIN7_64 : OS_WIN7_32) : (f64 ? OS_WINSERVER2008_R2_64 : OS_WINSERVER2008_R2_32);
    } else if (dwMajor == 6 && (dwMinor == 2 || dwMinor == 3)) {
      const bool f10 = IsOsVersionGreaterThanOrEqualWin81(10, 0);
      if (fWorkstation) {
        const bool f81 = IsOsVersionGreaterThanOrEqualWin81(6, 3);
        eOS = f10 ? (f64 ? OS_WIN10_64 : OS_WIN10_32) : f81 ? (f64 ? OS_WIN8_1_64 : OS_WIN8_1_32) : (f64 ? OS_WIN8_64 : OS_WIN8_32);
      } else {
        eOS = f10 ? (f64 ? OS_WINSERVER2016_64 : OS_WINSERVER2016_32) : (f64 ? OS_WINSERVER2012_64 : OS_WINSERVER2012_32);
      }
    } else if (dwMajor > 6 || (dwMajor == 6 && dwMinor >= 4)) {
      eOS = OS_NEWER;
    }
  }
  m_eOS = eOS;
  return eOS;
}

CXString OperatingSystem::GetDisplayableOsVersion() {
  OSVERSIONINFOEXW oInfo;
  QueryCompatibilityVersion(oInfo, false);
  const int iBits = DetermineArchitecture() == TRI_VALUE_TRUE ? 64 : 32;
  if (oInfo.szCSDVersion[0] != 0)
    return OrdanUtilities::formatString(u"Windows %d.%d, build %u (%d bit) with %s", static_cast<int>(oInfo.dwMajorVersion),
                                        static_cast<int>(oInfo.dwMinorVersion), oInfo.dwBuildNumber, iBits,
                                        static_cast<LPCWSTR>(oInfo.szCSDVersion));
  return OrdanUtilities::formatString(u"Windows %d.%d, build %u (%d bit)", static_cast<int>(oInfo.dwMajorVersion),
                                      static_cast<int>(oInfo.dwMinorVersion), oInfo.dwBuildNumber, iBits);
}

bool OperatingSystem::CSDVersionContainsString(const CXString& krcsText) {
  OSVERSIONINFOEXW oInfo;
  if (!QueryCompatibilityVersion(oInfo, false)) return false;
  return CXString(oInfo.szCSDVersion).Find(krcsText.GetLpcwstr()) >= 0;
}

bool OperatingSystem::GetInternetExplorerVersion(WORD& rwMajor, WORD& rwMinor, WORD& rwBuild, WORD& rwSubBuild) {
  if (!m_fIeVersionRead) ReadInternetExplorerVersion();
  rwMajor = m_wIeMajor;
  rwMinor = m_wIeMinor;
  rwBuild = m_wIeBuild;
  rwSubBuild = m_wIeSubBuild;
  return m_fIeVersionValid;
}

void OperatingSystem::ReadInternetExplorerVersion() {
  m_fIeVersionRead = true;
  RegistryKey oMachine(Hkey_Local_Machine);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(apoKey, oMachine, CXString(u"Software\\Microsoft\\Internet Explorer\\"), KEY_READ,
                                    lStatus))
    return;
  const CXString csVersion = apoKey->GetStringValue(CXString(u"Version"), CXString());
  if (csVersion.IsEmpty()) return;
  const std::vector<CXString> vTokens = csVersion.Tokenize(u'.');
  WORD* apwParts[] = {&m_wIeMajor, &m_wIeMinor, &m_wIeBuild, &m_wIeSubBuild};
  size_t i = 0;
  for (; i < vTokens.size() && i < 4; ++i) *apwParts[i] = static_cast<WORD>(plat::_wtoi(vTokens[i].GetLpcwstr()));
  m_fIeVersionValid = i == 4;
}

bool OperatingSystem::CachedAnswer(TriValueType& reCache, bool (OperatingSystem::*pfnCompute)()) {
  if (reCache == TRI_VALUE_UNKNOWN) reCache = (this->*pfnCompute)() ? TRI_VALUE_TRUE : TRI_VALUE_FALSE;
  return reCache == TRI_VALUE_TRUE;
}

bool OperatingSystem::UseEnglishPaperSizes() { return CachedAnswer(m_eEnglishPaperSizes, &OperatingSystem::ComputeUseEnglishPaperSizes); }
bool OperatingSystem::IsMetricCountry() { return CachedAnswer(m_eMetric, &OperatingSystem::ComputeIsMetricCountry); }
bool OperatingSystem::IsHighContrastAccessibilityEnabled() { return CachedAnswer(m_eHighContrast, &OperatingSystem::ComputeHighContrast); }
bool OperatingSystem::IsUiThemeEnabled() { return CachedAnswer(m_eUiTheme, &OperatingSystem::ComputeUiTheme); }

bool OperatingSystem::ComputeUseEnglishPaperSizes() {
  // A failed read leaves "1": the United States.
  WCHAR szCountry[7] = u"1";
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, szCountry, 7);
  const int iCountry = plat::_wtoi(szCountry);
  return (iCountry >= 0 && iCountry <= 2) || (iCountry >= 50 && iCountry <= 59) || (iCountry >= 500 && iCountry <= 599);
}

bool OperatingSystem::ComputeIsMetricCountry() {
  WCHAR szMeasure[3] = {0};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, szMeasure, 3);
  return plat::_wtoi(szMeasure) == 0;
}

bool OperatingSystem::ComputeHighContrast() {
  HIGHCONTRASTW oContrast{};
  oContrast.cbSize = sizeof(oContrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(oContrast), &oContrast, 0) &&
         (oContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool OperatingSystem::ComputeUiTheme() { return IsThemeActive() != FALSE; }

CXString OperatingSystem::GetOSEnumAsString(OperatingSystemType eOS) {
  return CXString(DisplayName(eOS == OS_UNKNOWN ? GetCurrentOS() : eOS));
}

bool OperatingSystem::IsOSSupported(CXString csList, bool fSupportedList, OperatingSystemType eOS) {
  const bool fFound = csList.Find(GetOSEnumAsString(eOS).GetLpcwstr()) >= 0;
  return fSupportedList ? fFound : !fFound;
}

// ---------------------------------------------------------------------------
// Modules and version blocks.
// ---------------------------------------------------------------------------

CXString OperatingSystem::GetNameOfModule(HMODULE hModule, bool fFullPath) {
  const CXString csName = OrdanUtilities::getModuleName(reinterpret_cast<HINSTANCE>(hModule));
  const CXString csResult = fFullPath ? csName : FileNameOfPath(csName);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"OperatingSystem::getFileNameOfModule returning -> %s", csResult);
  return csResult;
}

CXString OperatingSystem::GetNameOfModule(bool fFullPath) { return GetNameOfModule(m_hModule, fFullPath); }

CXString OperatingSystem::GetModulePath(HMODULE hModule) {
  const CXString csName = OrdanUtilities::getModuleName(reinterpret_cast<HINSTANCE>(hModule));
  const int iSlash = csName.ReverseFind(u'\\');
  return iSlash < 0 ? CXString() : csName.Left(iSlash);
}

HMODULE OperatingSystem::LoadModule(const CXString& krcsPath, bool fThrowOnFailure) {
  UnloadModule();
  if (fThrowOnFailure && m_lModuleReferences > 0)
    X_THROW(ExceptionOperatingSystemFailure, u"OperatingSystem::LoadModule(): Failed because the previous module could not be unloaded");
  // The platform loads only by full path, whatever the activation context.
  m_hModule = LoadLibraryW(krcsPath.GetLpcwstr());
  if (m_hModule == nullptr) {
    const DWORD dwError = GetLastError();
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, false);
    if (fThrowOnFailure) {
      ++m_lModuleReferences;
      X_THROW(ExceptionOperatingSystemFailure, u"OperatingSystem::LoadModule(): Failed to load %s because of Windows error %s",
              krcsPath, csError);
    }
    X_DEBUG_MSG(DebugMessageCategories::utils, u"OperatingSystem::LoadModule(): Failed to load %s because of Windows error %s",
                krcsPath, csError);
  }
  ++m_lModuleReferences;
  return m_hModule;
}

HMODULE OperatingSystem::LoadModule(const CXString& krcsPath) { return LoadModule(krcsPath, true); }

void OperatingSystem::UnloadModule() {
  if (m_lModuleReferences == 0 || --m_lModuleReferences == 0) {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    if (m_lModuleReferences == 0) m_hModule = nullptr;
  }
}

void OperatingSystem::UnloadModule(HMODULE hModule) {
  if (hModule != m_hModule) {
    if (hModule != nullptr) FreeLibrary(hModule);
    return;
  }
  if (m_lModuleReferences > 1) {
    --m_lModuleReferences;
    return;
  }
  m_lModuleReferences = 0;
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
  m_hModule = nullptr;
}

HMODULE OperatingSystem::GetCurrentModule() {
  ++m_lModuleReferences;
  return m_hModule;
}

void OperatingSystem::ReleaseModule() {
  if (m_lModuleReferences > 0) --m_lModuleReferences;
}

const BYTE* OperatingSystem::GetFileVersionBlock(const CXString& krcsPath) {
  const auto Failed = [&] {
    // The error's text is made only for a message that is shown.
    const DWORD kdwError = GetLastError();
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"OperatingSystem::GetFileVersionBlock(): Failed to retrieve version block information for %s because of "
                u"Windows error %s",
                krcsPath, OrdanUtilities::FormatLastErrorDisplayString(kdwError, false));
    m_vVersionBlock.clear();
    SetLastError(kdwError);
    return static_cast<const BYTE*>(nullptr);
  };
  // Most blocks fit a first room: one read of the file instead of a size
  // query and a read, each of which reads it. The block's first word is its
  // length; a block that does not fit is asked for by its size.
  constexpr DWORD kcbFirstRoom = 8192;
  m_vVersionBlock.resize(kcbFirstRoom);
  if (GetFileVersionInfoW(krcsPath.GetLpcwstr(), 0, kcbFirstRoom, m_vVersionBlock.data())) {
    const DWORD kcbBlock = DWORD(m_vVersionBlock[0]) | DWORD(m_vVersionBlock[1]) << 8;
    if (kcbBlock != 0 && kcbBlock <= kcbFirstRoom) {
      m_vVersionBlock.resize(kcbBlock);
      return m_vVersionBlock.data();
    }
  } else if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return Failed();
  }
  DWORD dwHandle = 0;
  const DWORD cb = GetFileVersionInfoSizeW(krcsPath.GetLpcwstr(), &dwHandle);
  m_vVersionBlock.resize(cb);
  if (cb == 0 || !GetFileVersionInfoW(krcsPath.GetLpcwstr(), dwHandle, cb, m_vVersionBlock.data())) return Failed();
  return m_vVersionBlock.data();
}

bool OperatingSystem::GetFileVersion(const CXString& krcsPath, ULONGLONG& rullVersion) {
  rullVersion = 0;
  const BYTE* pBlock = GetFileVersionBlock(krcsPath);
  if (pBlock == nullptr) return false;
  LPVOID pv = nullptr;
  UINT cb = 0;
  if (!VerQueryValueW(pBlock, u"\\", &pv, &cb) || pv == nullptr || cb < sizeof(VS_FIXEDFILEINFO)) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"OperatingSystem::GetFileVersion(): Because no version information is present in %s!",
                krcsPath);
    return false;
  }
  VS_FIXEDFILEINFO oFixed;
  std::memcpy(&oFixed, pv, sizeof(oFixed));
  rullVersion = (static_cast<ULONGLONG>(oFixed.dwFileVersionMS) << 32) | oFixed.dwFileVersionLS;
  return true;
}

bool OperatingSystem::GetFileVersion(HMODULE hModule, ULONGLONG& rullVersion) {
  return GetFileVersion(GetNameOfModule(hModule, true), rullVersion);
}

bool OperatingSystem::GetFileVersion(ULONGLONG& rullVersion) { return GetFileVersion(static_cast<HMODULE>(nullptr), rullVersion); }

DWORD OperatingSystem::GetFileLanguage(const CXString& krcsPath) {
  const BYTE* pBlock = m_vVersionBlock.empty() ? GetFileVersionBlock(krcsPath) : m_vVersionBlock.data();
  LPVOID pv = nullptr;
  UINT cb = 0;
  if (pBlock == nullptr || !VerQueryValueW(pBlock, u"\\VarFileInfo\\Translation", &pv, &cb) || pv == nullptr || cb < 4)
    X_THROW(ExceptionOperatingSystemFailure, u"OperatingSystem::GetFileLanguage(): Because no version information is present in %s!",
            krcsPath);
  WORD wLanguage = 0;
  std::memcpy(&wLanguage, pv, sizeof(wLanguage));
  return wLanguage;
}

DWORD OperatingSystem::GetFileLanguage(HMODULE hModule) { return GetFileLanguage(GetNameOfModule(hModule, true)); }

CXString OperatingSystem::GetDisplayableFileVersion(const CXString& krcsPath) {
  ULONGLONG ullVersion = 0;
  if (GetFileVersion(krcsPath, ullVersion)) return OrdanUtilities::GetDisplayableFileVersion(ullVersion);
  return CXString(u"??.??.??.??");
}

CXString OperatingSystem::GetDisplayableFileVersion(HMODULE hModule) {
  return GetDisplayableFileVersion(GetNameOfModule(hModule, true));
}

// ---------------------------------------------------------------------------
// Files and directories.
// ---------------------------------------------------------------------------

bool OperatingSystem::GetFileCreationTime(const CXString& krcsPath, FILETIME* pftTime) {
  if (pftTime == nullptr) return false;
  HANDLE h = OpenForAttributes(krcsPath);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool fOk = GetFileTime(h, pftTime, nullptr, nullptr) != FALSE;
  CloseHandle(h);
  return fOk;
}

bool OperatingSystem::GetFileModifiedTime(const CXString& krcsPath, FILETIME* pftTime) {
  if (pftTime == nullptr) return false;
  HANDLE h = OpenForAttributes(krcsPath);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool fOk = GetFileTime(h, nullptr, nullptr, pftTime) != FALSE;
  CloseHandle(h);
  return fOk;
}

bool OperatingSystem::GetFileSize(const CXString& krcsPath, LARGE_INTEGER* pliSize) {
  if (pliSize == nullptr) return false;
  HANDLE h = OpenForAttributes(krcsPath);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool fOk = GetFileSizeEx(h, pliSize) != FALSE;
  CloseHandle(h);
  return fOk;
}

bool OperatingSystem::GetFileSizeAndModifiedTime(const CXString& krcsPath, FILETIME* pftTime, LARGE_INTEGER* pliSize) {
  if (pftTime == nullptr || pliSize == nullptr) return false;
  HANDLE h = OpenForAttributes(krcsPath);
  if (h == INVALID_HANDLE_VALUE) return false;
  GetFileTime(h, nullptr, nullptr, pftTime);
  const bool fOk = GetFileSizeEx(h, pliSize) != FALSE;
  CloseHandle(h);
  return fOk;
}

bool OperatingSystem::DeleteFileW(const CXString& krcsPath) { return ::DeleteFileW(krcsPath.GetLpcwstr()) == TRUE; }

CXString OperatingSystem::GetTempPathW() { return FolderFromPlatform(&TempPathOf); }
CXString OperatingSystem::GetWindowsDirectoryW() { return FolderFromPlatform(&WindowsDirectoryOf); }
CXString OperatingSystem::GetSystemDirectoryW() { return FolderFromPlatform(&SystemDirectoryOf); }
CXString OperatingSystem::GetCurrentDirectoryW() { return FolderFromPlatform(&CurrentDirectoryOf); }

HANDLE OperatingSystem::CreateNewPrivateFile(LPCWSTR pszPath, DWORD dwAccess, DWORD dwShare,
                                             DWORD dwFlagsAndAttributes) {
  // Any descriptor in the attributes asks the platform for an owner-only file.
  static BYTE s_abOwnerOnly[4] = {};
  SECURITY_ATTRIBUTES oAttributes{sizeof(SECURITY_ATTRIBUTES), s_abOwnerOnly, FALSE};
  return ::CreateFileW(pszPath, dwAccess, dwShare, &oAttributes, CREATE_NEW,
                       dwFlagsAndAttributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool OperatingSystem::CreateDirectoryW(const CXString& krcsPath) {
  if (CreateOneDirectory(krcsPath)) return true;
  CXString csPath = krcsPath;
  RemoveTrailingBackslashIfPresent(csPath);
  int iStart = -1;
  const int iDrive = csPath.Find(u":\\");
  if (iDrive >= 0) {
    iStart = csPath.Find(u'\\', iDrive + 2);
  } else if (csPath.Find(u"\\\\") >= 0) {
    const int iServer = csPath.Find(u'\\', csPath.Find(u"\\\\") + 2);
    iStart = iServer < 0 ? -1 : csPath.Find(u'\\', iServer + 1);
  }
  for (int i = iStart; i >= 0; i = csPath.Find(u'\\', i + 1))
    if (!CreateOneDirectory(csPath.Left(i))) return false;
  return CreateOneDirectory(csPath);
}

void OperatingSystem::MakeSurePathEndsWithBackslash(CXString& rcsPath) {
  const int iLen = rcsPath.GetLength();
  if (iLen == 0) {
    ORDAN_CHECK_FAIL_(Assert, "iLen", true, u"Path is not valid - unexpectedly empty.  Will not add trailing backslash.");
    return;
  }
  if (rcsPath.GetAt(iLen - 1) != u'\\') rcsPath += u'\\';
}

void OperatingSystem::RemoveTrailingBackslashIfPresent(CXString& rcsPath) {
  const int iLen = rcsPath.GetLength();
  if (iLen > 0 && rcsPath.GetAt(iLen - 1) == u'\\') rcsPath = rcsPath.Left(iLen - 1);
}

bool OperatingSystem::DeleteDirectory(const CXString& krcsDirectory, const CXString& krcsPattern) {
  if (krcsDirectory.Compare(u".") == 0 || krcsDirectory.Compare(u"..") == 0) return true;
  // Full paths instead of the process's current directory: other threads
  // keep theirs, and a name too long for the platform is refused, never cut.
  WCHAR szFull[MAX_PATH];
  const DWORD cch = GetFullPathNameW(krcsDirectory.GetLpcwstr(), MAX_PATH, szFull, nullptr);
  if (cch == 0 || cch >= MAX_PATH) return false;
  CXString csDirectory(szFull);
  RemoveTrailingBackslashIfPresent(csDirectory);
  bool fLinkRemoved = false;
  if (IsLinkRemovedAsLink(csDirectory, fLinkRemoved)) return true;
  auto Visit = [&](const CXString& krcsSearch, bool fDirectoriesOnly) {
    WIN32_FIND_DATAW oData;
    HANDLE hFind = FindFirstFileW(krcsSearch.GetLpcwstr(), &oData);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
      const CXString csName(oData.cFileName);
      if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
      const CXString csFull = csDirectory + CXString(u"\\") + csName;
      const bool fLink = (oData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      const bool fDirectory = (oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (fDirectory && !fLink) {
        DeleteDirectory(csFull, krcsPattern);
      } else if (!fDirectoriesOnly && (fLink || SetFileAttributesW(csFull.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL))) {
        DeleteEntry(csFull, oData.dwFileAttributes);
      }
    } while (FindNextFileW(hFind, &oData));
    FindClose(hFind);
  };
  Visit(csDirectory + CXString(u"\\") + krcsPattern, false);
  Visit(csDirectory + CXString(u"\\*.*"), true);
  RemoveDirectoryW(csDirectory.GetLpcwstr());
  return true;
}

LONG OperatingSystem::DeleteDirectoryRecursively(CXString csPathName, bool fRecurse) {
  if (csPathName.GetLength() == 0) {
    ORDAN_CHECK_FAIL_(Assert, "csPathName.GetLength() != 0", true,
                      u"Empty path arg is illegal because it would be too easy to accidentally delete the wrong files!");
    return 0;
  }
  RemoveTrailingBackslashIfPresent(csPathName);
  // A drive and a one-letter folder ("C:\a") is refused too, as the rule means.
  if (csPathName.GetLength() < 5) {
    ORDAN_CHECK_FAIL_(Assert, "csPathName.GetLength() >= 4", true,
                      u"Path, %s, is less than 4 chars (not counting trailing backslash). This is not supported in order "
                      u"to prevent accidental deletion of entire drives!",
                      csPathName);
    return 0;
  }
  bool fLinkRemoved = false;
  if (IsLinkRemovedAsLink(csPathName, fLinkRemoved)) return fLinkRemoved ? 1 : -1;
  const CXString csSearch = csPathName + CXString(u"\\*.*");
  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(csSearch.GetLpcwstr(), &oData);
  if (hFind == INVALID_HANDLE_VALUE) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"OperatingSystem::DeleteDirectoryRecursively - FindFirstFile(\"%s\") - GetLastError returned (0x%lx)",
                csSearch, static_cast<DWORD>(GetLastError()));
    return 1;
  }
  bool fSubdirectoryKept = false;
  do {
    if (oData.cFileName[0] == u'.') continue;
    const CXString csFull = csPathName + CXString(u"\\") + CXString(oData.cFileName);
    const bool fLink = (oData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !fLink) {
      if (!fRecurse) {
        fSubdirectoryKept = true;
      } else if (DeleteDirectoryRecursively(csFull, fRecurse) != 1) {
        FindClose(hFind);
        return 0;
      }
    } else {
      // A link goes as a link: what it leads to is never touched.
      if (!fLink) SetFileAttributesW(csFull.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
      if (!DeleteEntry(csFull, oData.dwFileAttributes)) {
        FindClose(hFind);
        return 0;
      }
    }
  } while (FindNextFileW(hFind, &oData));
  const DWORD dwError = GetLastError();
  FindClose(hFind);
  if (dwError != ERROR_NO_MORE_FILES) {
    ORDAN_CHECK_FAIL_(Assert, "dwError == 18L", true, u"FindFirstFile(\"%s\") - GetLastError returned (0x%lx)", csSearch,
                      dwError);
    return 0;
  }
  if (fSubdirectoryKept) return 1;
  SetFileAttributesW(csPathName.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
  return RemoveDirectoryW(csPathName.GetLpcwstr()) ? 1 : -1;
}

bool OperatingSystem::DeleteDirectoryUsingShell(const CXString& krcsDirectory) {
  const int iResult = RunShellOperation(FO_DELETE, krcsDirectory, nullptr);
  if (iResult != 0)
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"OperatingSystem::DeleteDirectoryUsingShell(): SHFileOperation() unexpectedly returned an error (%d)!", iResult);
  return iResult == 0;
}

bool OperatingSystem::CopyDirectoryUsingShell(const CXString& krcsSource, const CXString& krcsDestination) {
  return CopyFileOrDirectoryUsingShell(krcsSource + CXString(u"\\*.*"), krcsDestination);
}

bool OperatingSystem::CopyFileOrDirectoryUsingShell(const CXString& krcsSource, const CXString& krcsDestination) {
  const int iResult = RunShellOperation(FO_COPY, krcsSource, &krcsDestination);
  if (iResult != 0)
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"OperatingSystem::CopyFileOrDirectoryUsingShell(): SHFileOperation() unexpectedly returned an error (%d)!",
                iResult);
  return iResult == 0;
}

bool OperatingSystem::FileExists(const CXString& krcsPath) { return PathFileExistsW(krcsPath.GetLpcwstr()) == 1; }

bool OperatingSystem::IsFileInUse(const CXString& krcsPath) {
  HANDLE h = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

bool OperatingSystem::FileIsReadOnly(const CXString& krcsPath) {
  const DWORD dwAttributes = GetFileAttributesW(krcsPath.GetLpcwstr());
  return dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void OperatingSystem::SetFileReadonlyHidden(const CXString& krcsPath, bool fSet) {
  DWORD dwAttributes = GetFileAttributesW(krcsPath.GetLpcwstr());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) return;
  const DWORD kdwMask = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  dwAttributes = fSet ? (dwAttributes | kdwMask) : (dwAttributes & ~kdwMask);
  const bool fOk = SetFileAttributesW(krcsPath.GetLpcwstr(), dwAttributes) != FALSE;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"OperatingSystem::SetFileReadonlyHidden: %s", fOk ? u"SUCCESS" : u"FAILURE");
}

CXString OperatingSystem::GetTempFileNameW(LPCWSTR pszFolder, LPCWSTR pszPrefix, UINT uUnique) {
  GUID oGuid;
  WCHAR szGuid[MAX_PATH] = {0};
  if (CoCreateGuid(&oGuid) == S_OK && StringFromGUID2(oGuid, szGuid, MAX_PATH) != 0)
    return OrdanUtilities::formatString(u"%s%s%s.tmp", pszFolder, pszPrefix, static_cast<LPCWSTR>(szGuid));
  WCHAR szName[MAX_PATH] = {0};
  ::GetTempFileNameW(pszFolder, pszPrefix, uUnique, szName);
  return CXString(szName);
}

CXString OperatingSystem::GetTempFileNameW(LPCWSTR pszPrefix, UINT uUnique) {
  const CXString csFolder = GetTempPathW();
  return GetTempFileNameW(csFolder.GetLpcwstr(), pszPrefix, uUnique);
}

// ---------------------------------------------------------------------------
// Sessions and the process environment.
// ---------------------------------------------------------------------------

LONG OperatingSystem::GetTerminalServicesClientProtocol() { return QuerySessionValue(WTSClientProtocolType, sizeof(USHORT)); }
bool OperatingSystem::IsTerminalServicesOrCitrixSession() { return GetTerminalServicesClientProtocol() != -1; }
bool OperatingSystem::IsRdpTerminalServicesConsoleSession() { return GetTerminalServicesClientProtocol() == 0; }
bool OperatingSystem::IsIcaCitrixSession() { return GetTerminalServicesClientProtocol() == 1; }
bool OperatingSystem::IsRdpTerminalServicesSession() { return GetTerminalServicesClientProtocol() == 2; }
LONG OperatingSystem::GetTerminalServicesSessionId() { return QuerySessionValue(WTSSessionId, sizeof(DWORD)); }
bool OperatingSystem::IsCitrixCpsvcProcess() { return ExecutableIs(u"cpsvc.exe"); }
bool OperatingSystem::IsCitrixWfica32Process() { return ExecutableIs(u"wfica32.exe"); }
bool OperatingSystem::IsCitrixCpviewerProcess() { return ExecutableIs(u"cpviewer.exe"); }

bool OperatingSystem::IsIeProtectedModeProcess() {
  OwnedCriticalResource oLock(m_StaticLibCriticalResource);
  CXString csComputed = m_csDLLPath;
  csComputed.Remove(u' ');
  if (!csComputed.IsEmpty()) return m_bInProtectedModeProcess;
  m_csDLLPath = OrdanUtilities::formatString(u"%s\\%s", GetSystemDirectoryW(), u"ieframe.dll");
  m_bInProtectedModeProcess = false;
  HMODULE hFrame = LoadLibraryW(m_csDLLPath.GetLpcwstr());
  if (hFrame == nullptr) return false;
  typedef HRESULT (*IsProtectedFn)(BOOL*);
  auto pfn = reinterpret_cast<IsProtectedFn>(reinterpret_cast<void (*)()>(GetProcAddress(hFrame, "IEIsProtectedModeProcess")));
  if (pfn != nullptr) {
    BOOL fProtected = FALSE;
    const HRESULT hr = pfn(&fProtected);
    m_bInProtectedModeProcess = fProtected != FALSE;
    if (hr == static_cast<HRESULT>(0x80004001) && IsOsVersionGreaterThanOrEqual(6, 0) &&
        FileNameOfPath(Application().GetCallingApplicationPathAndFilename()).Compare(u"splwow64.exe") == 0) {
      User oUser(OrdanUtilities::GetRegistryHiveByContext(), CXString(u"PrinterDriver"));
      const CXString csPath = oUser.BuildRegistryPath(CXString(u"IEProtectedModeTest"), true, false);
      RegistryKey oHkcu(Hkey_Current_User);
      LONG lStatus = 0;
      std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(oHkcu, csPath, 0x2001F, lStatus, false);
      if (lStatus == ERROR_ACCESS_DENIED || !apoKey) m_bInProtectedModeProcess = true;
    }
  }
  FreeLibrary(hFrame);
  return m_bInProtectedModeProcess;
}

bool OperatingSystem::IsOkToWriteToHkcu() {
  return RegistryKey::DoesThreadHavePermissiontoWriteToHkcu() && !IsIeProtectedModeProcess();
}

bool OperatingSystem::IsThreadWithLowPermissions() { return !RegistryKey::DoesThreadHavePermissiontoWriteToHkcu(); }

BOOL OperatingSystem::SetForegroundWindowAcrossProcesses(HWND hWnd, BOOL fTopmost) {
  if (fTopmost) SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  else BringWindowToTop(hWnd);
  const DWORD dwForegroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD dwThisThread = GetCurrentThreadId();
  if (dwForegroundThread == dwThisThread) return SetForegroundWindow(hWnd);
  AttachThreadInput(dwForegroundThread, dwThisThread, TRUE);
  const BOOL fResult = SetForegroundWindow(hWnd);
  AttachThreadInput(dwForegroundThread, dwThisThread, FALSE);
  return fResult;
}

CXString OperatingSystem::GetComputerNameW() {
  WCHAR szName[16] = {0};
  DWORD cch = 16;
  if (!::GetComputerNameW(szName, &cch)) return CXString();
  return CXString(szName);
}

CXString OperatingSystem::GetColorDirectoryPath() {
  DWORD cb = 0;
  GetColorDirectoryW(nullptr, nullptr, &cb);
  CXString csPath;
  const int cch = static_cast<int>(cb / 2) + 1;
  LPWSTR psz = csPath.GetBuffer(cch);
  std::memset(psz, 0, cch * sizeof(WCHAR));
  const BOOL bRC = GetColorDirectoryW(nullptr, psz, &cb);
  csPath.ReleaseBuffer();
  if (!bRC) ORDAN_CHECK_FAIL_(Assert, "bRC", true);
  return csPath;
}

bool OperatingSystem::DeleteDirUsingSelfDeletingDll(const CXString& krcsDirectory, bool fPromptRestart,
                                                    bool fNoRestart) {
  const char16_t* pszMode = u"N";
  if (!fNoRestart) {
    if (!fPromptRestart)
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"OperatingSystem::DeleteDirUsingSelfDeletingDll: an immediate restart is not forced; the user is "
                  u"asked to restart instead");
    pszMode = u"R";
  }
  const HMODULE hToolbase = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&OperatingSystem::DeleteDirUsingSelfDeletingDll));
  const CXString csProgram = OperatingSystem().GetModulePath(hToolbase) + u"\\SelfDelete";
  const bool kfProgramExists = GetFileAttributesW(csProgram.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES;
  X_ASSERT_AS(kfProgramExists, "os.FileExists(sRunDllPath)",
              u"Could not launch %s from OperatingSystem::DeleteDirUsingSelfDeletingDll", csProgram.GetLpcwstr());
  if (!kfProgramExists) return true;
  // Each argument quoted whole, so that the program receives it as one.
  auto quoted = [](const CXString& krcs) {
    CXString cs(u"\"");
    for (int i = 0; i < krcs.GetLength(); ++i) {
      const WCHAR c = krcs.GetLpcwstr()[i];
      if (c == u'"' || c == u'\\') cs += u'\\';
      cs += c;
    }
    return cs + u"\"";
  };
  // The program maps the folder's path below the same platform root.
  const std::string strRoot = plat::PlatformRoot::Get();
  const CXString csRoot = CXString(strRoot.c_str());
  CXString csCommandLine = quoted(csProgram) + u" " + quoted(krcsDirectory) + u" " + pszMode + u" " + quoted(csRoot);
  STARTUPINFOW oStartup{};
  oStartup.cb = sizeof(oStartup);
  PROCESS_INFORMATION oProcess{};
  std::u16string strCommandLine(csCommandLine.GetLpcwstr());
  if (CreateProcessW(csProgram.GetLpcwstr(), strCommandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &oStartup, &oProcess)) {
    CloseHandle(oProcess.hThread);
    CloseHandle(oProcess.hProcess);
  }
  return true;
}

#undef ORDAN_FILE_CATEGORIES
