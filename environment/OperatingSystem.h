#pragma once
// What every deliverable asks of the platform it runs on: its versions and
// kind, locale settings, modules and file version blocks, files and
// directories, sessions and the process environment.
//
// Objects are cheap and made where needed; each keeps per-object caches of
// the settings queries (filled on first use, never refreshed), at most one
// loaded module with a holder count, and the version block last read. The
// platform's kind and architecture are computed once per process.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OperatingSystem {
 public:
  // A cached yes/no answer of the platform: 0 not yet determined.
  enum TriValueType : int { TRI_VALUE_UNKNOWN = 0, TRI_VALUE_FALSE = 1, TRI_VALUE_TRUE = 2 };
  // The platform's kind; 0 until it has been determined, 29 for anything unrecognised.
  enum OperatingSystemType : int {
    OS_UNKNOWN = 0,
    OS_WIN2000 = 3,
    OS_WINXP32 = 4,
    OS_WINXP64 = 5,
    OS_WINSERVER2003_32 = 6,
    OS_WINSERVER2003_64 = 7,
    OS_VISTA32 = 8,
    OS_VISTA64 = 9,
    OS_WIN7_32 = 10,
    OS_WIN7_64 = 11,
    OS_WINSERVER2008_32 = 12,
    OS_WINSERVER2008_64 = 13,
    OS_WINSERVER2008_R2_32 = 14,
    OS_WINSERVER2008_R2_64 = 15,
    OS_WIN8_32 = 16,
    OS_WIN8_64 = 17,
    OS_WINSERVER2012_32 = 18,
    OS_WINSERVER2012_64 = 19,
    OS_WIN8_1_64 = 20,
    OS_WIN8_1_32 = 21,
    OS_WIN10_64 = 22,
    OS_WIN10_32 = 23,
    OS_WINSERVER2012_R2_64 = 24,
    OS_WINSERVER2012_R2_32 = 25,
    OS_WINSERVER2016_32 = 26,
    OS_WINSERVER2016_64 = 27,
    OS_NEWER = 28,
    OS_OTHER = 29,
  };

  OperatingSystem();
  // Releases the loaded module as UnloadModule() does.
  virtual ~OperatingSystem();
  OperatingSystem(const OperatingSystem&) = delete;
  OperatingSystem& operator=(const OperatingSystem&) = delete;

  // --- Versions and kind. "Compatibility" is what GetVersionExW reports,
  // "true" what RtlGetVersion reports; a failed query answers false.
  static bool IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor);
  // The compatibility version queried once, for a caller comparing it with
  // several versions in a row (the call above queries it each time).
  class TOOLBASE_API CompatibilityVersion {
   public:
    CompatibilityVersion();
    // As IsOsVersionGreaterThanOrEqual; false when the query failed.
    bool IsAtLeast(DWORD dwMajor, DWORD dwMinor) const;

   private:
    bool m_fKnown;
    DWORD m_dwMajor;
    DWORD m_dwMinor;
  };
  static bool IsOsVersionGreaterThanOrEqualWin81(DWORD dwMajor, DWORD dwMinor);
  // True version: a greater major version counts only with a greater build.
  static bool IsOsVersionGreaterThanOrEqualWin11(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild);
  static bool IsOsVersionWinXPorOnwards();
  static bool IsOsVersionXPSP3OrLater();
  static bool IsOsVersionXP64BitSP2();
  static bool IsOsVersionVistaOrLater();
  static bool IsOsVersionWin7();
  static bool IsOsVersionWin7OrLater();
  static bool IsOsVersionWin8OrLater();
  static bool IsOsVersionWin81();
  static bool IsOsVersionWin10();
  static bool IsOsVersionWinServer2016();
  static bool IsOsVersionWin11();
  // Reports that it cannot be relied on and answers false.
  static bool IsServerOsVersion();
  // Domain controller or server; fDefault when the version cannot be read.
  static bool IsServerOS(bool fDefault);
  // Whether the platform (not the process) is 64-bit: x64 or Itanium.
  static bool Is64BitProcess();
  static OperatingSystemType GetCurrentOS();
  // "Windows %d.%d, build %u (%d bit)[ with <service pack>]".
  static CXString GetDisplayableOsVersion();
  static bool CSDVersionContainsString(const CXString& krcsText);

  bool GetInternetExplorerVersion(WORD& rwMajor, WORD& rwMinor, WORD& rwBuild, WORD& rwSubBuild);
  // Country codes 0-2, 50-59 and 500-599 (a failed read counts as 1).
  bool UseEnglishPaperSizes();
  bool IsMetricCountry();
  bool IsHighContrastAccessibilityEnabled();
  bool IsUiThemeEnabled();
  // The display name of a type (0: the current one); "Other" outside the table.
  CXString GetOSEnumAsString(OperatingSystemType eOS);
  // Whether the type's display name occurs in the list (fSupportedList) or
  // does not (!fSupportedList), as a case-sensitive substring.
  bool IsOSSupported(CXString csList, bool fSupportedList, OperatingSystemType eOS);

  // --- Modules and version blocks.
  CXString GetNameOfModule(HMODULE hModule, bool fFullPath);
  CXString GetNameOfModule(bool fFullPath);
  CXString GetModulePath(HMODULE hModule);
  HMODULE LoadModule(const CXString& krcsPath, bool fThrowOnFailure);
  HMODULE LoadModule(const CXString& krcsPath);
  void UnloadModule();
  void UnloadModule(HMODULE hModule);
  HMODULE GetCurrentModule();
  void ReleaseModule();
  // Points into this object until the next read or its destruction.
  const BYTE* GetFileVersionBlock(const CXString& krcsPath);
  bool GetFileVersion(const CXString& krcsPath, ULONGLONG& rullVersion);
  bool GetFileVersion(HMODULE hModule, ULONGLONG& rullVersion);
  bool GetFileVersion(ULONGLONG& rullVersion);
  // Throws ExceptionOperatingSystemFailure without a translation entry.
  DWORD GetFileLanguage(const CXString& krcsPath);
  DWORD GetFileLanguage(HMODULE hModule);
  CXString GetDisplayableFileVersion(const CXString& krcsPath);
  CXString GetDisplayableFileVersion(HMODULE hModule);
  WORD GetLanguagePage() const { return m_wLanguage; }
  WORD GetCodePage() const { return m_wCodePage; }
  LONG GetModuleReferenceCount() const { return m_lModuleReferences; }

  // --- Files and directories.
  static bool GetFileCreationTime(const CXString& krcsPath, FILETIME* pftTime);
  static bool GetFileModifiedTime(const CXString& krcsPath, FILETIME* pftTime);
  static bool GetFileSize(const CXString& krcsPath, LARGE_INTEGER* pliSize);
  static bool GetFileSizeAndModifiedTime(const CXString& krcsPath, FILETIME* pftTime, LARGE_INTEGER* pliSize);
  static bool DeleteFileW(const CXString& krcsPath);
  static CXString GetTempPathW();
  static CXString GetWindowsDirectoryW();
  // The system directory as the platform gives it (no trailing backslash).
  static CXString GetSystemDirectoryW();
  static CXString GetCurrentDirectoryW();
  // Creates the directory and its missing parents; true when it exists afterwards.
  static bool CreateDirectoryW(const CXString& krcsPath);
  // A file made new and private to its owner (CREATE_NEW with an owner-only
  // descriptor): an existing name or a link is refused, never followed or
  // truncated. INVALID_HANDLE_VALUE, with the last error, otherwise.
  static HANDLE CreateNewPrivateFile(LPCWSTR pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwFlagsAndAttributes);
  static void MakeSurePathEndsWithBackslash(CXString& rcsPath);
  static void RemoveTrailingBackslashIfPresent(CXString& rcsPath);
  // Deletes the files matching the pattern in the directory and below it,
  // then the directory when it is empty. Works on full paths and never
  // changes the current directory; a link, also the directory given, is
  // deleted, never entered; a path of MAX_PATH characters or more is refused
  // (false).
  static bool DeleteDirectory(const CXString& krcsDirectory, const CXString& krcsPattern);
  // 1 done (also when the path does not exist), 0 refused or failed, -1 when
  // the content went but the directory stayed. Names beginning with a full
  // stop are kept; a link, inside or the path itself (recursing or not), is
  // removed as the link, its target untouched (-1 when it stays).
  static LONG DeleteDirectoryRecursively(CXString csPath, bool fRecurse);
  static bool DeleteDirectoryUsingShell(const CXString& krcsDirectory);
  // Deletes the folder from a separate program of the install folder
  // ("SelfDelete", started by its path with an argument vector) that runs on
  // after this returns, with bounded retries, never following a link. Then
  // nothing (fNoRestart), or the restart prompt (fPromptRestart). An
  // immediate restart (both false) is not done: it becomes the prompt, with a
  // report. Always true; the program's start is not waited for.
  static bool DeleteDirUsingSelfDeletingDll(const CXString& krcsDirectory, bool fPromptRestart, bool fNoRestart);
  static bool CopyDirectoryUsingShell(const CXString& krcsSource, const CXString& krcsDestination);
  static bool CopyFileOrDirectoryUsingShell(const CXString& krcsSource, const CXString& krcsDestination);
  bool FileExists(const CXString& krcsPath);
  // A file that cannot be opened for reading and writing counts as in use.
  bool IsFileInUse(const CXString& krcsPath);
  bool FileIsReadOnly(const CXString& krcsPath);
  void SetFileReadonlyHidden(const CXString& krcsPath, bool fSet);
  // "<folder><prefix>{GUID}.tmp"; no file is created.
  CXString GetTempFileNameW(LPCWSTR pszFolder, LPCWSTR pszPrefix, UINT uUnique);
  CXString GetTempFileNameW(LPCWSTR pszPrefix, UINT uUnique);

  // --- Sessions and the process environment.
  // 0 console, 1 ICA, 2 RDP, -1 when the query fails.
  static LONG GetTerminalServicesClientProtocol();
  static bool IsTerminalServicesOrCitrixSession();
  static bool IsRdpTerminalServicesConsoleSession();
  static bool IsIcaCitrixSession();
  static bool IsRdpTerminalServicesSession();
  static LONG GetTerminalServicesSessionId();
  static bool IsCitrixCpsvcProcess();
  static bool IsCitrixWfica32Process();
  static bool IsCitrixCpviewerProcess();
  // Computed once per process.
  static bool IsIeProtectedModeProcess();
  static bool IsOkToWriteToHkcu();
  static bool IsThreadWithLowPermissions();
  static BOOL SetForegroundWindowAcrossProcesses(HWND hWnd, BOOL fTopmost);
  static CXString GetComputerNameW();
  CXString GetColorDirectoryPath();

  // Process-wide answers, filled on first use. The lock guards the
  // protected-mode answer and the browser frame library's path.
  static StaticLibCriticalResource m_StaticLibCriticalResource;
  static CXString m_csDLLPath;
  static volatile TriValueType m_b64bitOS;
  static volatile OperatingSystemType m_eOS;
  static bool m_bInProtectedModeProcess;

 private:
  void ReadInternetExplorerVersion();
  bool CachedAnswer(TriValueType& reCache, bool (OperatingSystem::*pfnCompute)());
  bool ComputeUseEnglishPaperSizes();
  bool ComputeIsMetricCountry();
  bool ComputeHighContrast();
  bool ComputeUiTheme();

  WORD m_wIeMajor;
  WORD m_wIeMinor;
  WORD m_wIeBuild;
  WORD m_wIeSubBuild;
  bool m_fIeVersionRead;
  bool m_fIeVersionValid;
  TriValueType m_eEnglishPaperSizes;
  TriValueType m_eMetric;
  TriValueType m_eHighContrast;
  TriValueType m_eUiTheme;
  HMODULE m_hModule;
  LONG m_lModuleReferences;
  WORD m_wLanguage;
  WORD m_wCodePage;
  std::vector<BYTE> m_vVersionBlock;
};
