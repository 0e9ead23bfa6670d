#include "MiscRoutines.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPendingRenames.h"
#include "PlatformShell.h"
#include "PlatformThreadTokens.h"
#include "PlatformTime.h"
#include "PlatformProcessLaunch.h"
#include "PlatformSecurity.h"
#include "PlatformTokens.h"
#include "MessageText.h"
#include "GdiDrawText.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "UiSystemRestart.h"
#include "TextResourceLoader.h"

#ifndef STARTF_USESHOWWINDOW
#define STARTF_USESHOWWINDOW 0x00000001u
#endif

namespace {

bool IsBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs[i] != u' ') return false;
  return true;
}

bool Exists(const CXString& krcsPath) { return GetFileAttributesW(krcsPath.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES; }

// The classic limit: 259 characters and the terminator.
bool TooLong(const CXString& krcs) { return krcs.GetLength() >= MAX_PATH; }

void RemoveTrailingSeparators(CXString& rcs) {
  const WCHAR ch = rcs.IsEmpty() ? 0 : rcs[rcs.GetLength() - 1];
  if (ch != u'\\' && ch != u'/') return;
  int n = rcs.GetLength();
  while (n > 0 && rcs[n - 1] == ch) --n;
  rcs = rcs.Left(n);
}

// The string form of a token's user, empty when it cannot be read.
std::u16string TokenUserOf(HANDLE hProcess) {
  HANDLE hToken = nullptr;
  if (!OpenProcessToken(hProcess, TOKEN_QUERY, &hToken)) return {};
  std::u16string strUser;
  DWORD cb = 0;
  GetTokenInformation(hToken, TokenUser, nullptr, 0, &cb);
  std::vector<BYTE> vBuffer(cb + sizeof(void*));
  if (cb != 0 && GetTokenInformation(hToken, TokenUser, vBuffer.data(), cb, &cb)) {
    TOKEN_USER oUser;
    std::memcpy(&oUser, vBuffer.data(), sizeof(oUser));
    LPWSTR pszSid = nullptr;
    if (ConvertSidToStringSidW(oUser.User.Sid, &pszSid) && pszSid != nullptr) {
      strUser = pszSid;
      LocalFree(pszSid);
    }
  }
  CloseHandle(hToken);
  return strUser;
}

// The first process of that name that runs as the calling user.
bool FindOwnProcess(const CXString& krcsName, DWORD& rdwProcessId) {
  const std::u16string strMe = TokenUserOf(GetCurrentProcess());
  if (strMe.empty()) return false;
  HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnapshot == INVALID_HANDLE_VALUE || hSnapshot == nullptr) return false;
  PROCESSENTRY32W oEntry{};
  oEntry.dwSize = sizeof(oEntry);
  bool fFound = false;
  for (BOOL f = Process32FirstW(hSnapshot, &oEntry); f && !fFound; f = Process32NextW(hSnapshot, &oEntry)) {
    if (CXString(oEntry.szExeFile).CompareNoCase(krcsName.GetLpcwstr()) != 0) continue;
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, oEntry.th32ProcessID);
    if (hProcess == nullptr) continue;
    if (TokenUserOf(hProcess) == strMe) {
      rdwProcessId = oEntry.th32ProcessID;
      fFound = true;
    }
    CloseHandle(hProcess);
  }
  CloseHandle(hSnapshot);
  return fFound;
}

// A link of either kind goes as the link itself, as the platform removes it.
bool RemoveLink(const CXString& krcsPath, DWORD dwAttributes) {
  if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return RemoveDirectoryW(krcsPath.GetLpcwstr()) != FALSE;
  return DeleteFileW(krcsPath.GetLpcwstr()) != FALSE;
}

bool IsDotEntry(const WCHAR* psz) {
  return psz[0] == u'.' && (psz[1] == 0 || (psz[1] == u'.' && psz[2] == 0));
}

// -1 older, 0 same, 1 newer, 2 undecided.
int CompareSourceWithDestination(const CXString& krcsSource, const CXString& krcsDestination) {
  if (!Exists(krcsDestination)) return 1;
  OperatingSystem oSourceOs, oDestinationOs;
  ULONGLONG ullSource = 0, ullDestination = 0;
  const bool fSourceVersion = oSourceOs.GetFileVersion(krcsSource, ullSource);
  const bool fDestinationVersion = oDestinationOs.GetFileVersion(krcsDestination, ullDestination);
  if (fSourceVersion) {
    if (!fDestinationVersion || ullSource > ullDestination) return 1;
    return ullSource < ullDestination ? -1 : 0;
  }
  if (fDestinationVersion) return -1;
  WIN32_FILE_ATTRIBUTE_DATA oSource{}, oDestination{};
  const bool fSourceTime = GetFileAttributesExW(krcsSource.GetLpcwstr(), GetFileExInfoStandard, &oSource) != FALSE;
  const bool fDestinationTime =
      GetFileAttributesExW(krcsDestination.GetLpcwstr(), GetFileExInfoStandard, &oDestination) != FALSE;
  if (!fSourceTime) return fDestinationTime ? -1 : 2;
  if (!fDestinationTime) return 1;
  return CompareFileTime(&oSource.ftLastWriteTime, &oDestination.ftLastWriteTime);
}

// The shell copies folders: "<source>\\*.*" into the destination, which a
// replacing rule first deletes.
MiscRoutines::CopyFileStatus CopyFolder(const CXString& krcsSource, const CXString& krcsDestination,
                                        MiscRoutines::OverwriteFilesEnum eRule) {
  bool fReplace = false;
  switch (eRule) {
    case MiscRoutines::ReplaceAlways: fReplace = true; break;
    case MiscRoutines::ReplaceIfNewer:
    case MiscRoutines::ReplaceIfNewerOrSame: {
      const int iOrder = CompareSourceWithDestination(krcsSource, krcsDestination);
      fReplace = iOrder == 1 || (eRule == MiscRoutines::ReplaceIfNewerOrSame && iOrder == 0);
      break;
    }
    default: return MiscRoutines::NothingCopied;
  }
  if (fReplace && Exists(krcsDestination)) {
    SetFileAttributesW(krcsDestination.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
    OperatingSystem::DeleteDirectoryUsingShell(krcsDestination);
  }
  if (!Exists(krcsDestination)) OperatingSystem::CreateDirectoryW(krcsDestination);
  CXString csFrom = krcsSource;
  csFrom += u"\\*.*";
  OperatingSystem::CopyFileOrDirectoryUsingShell(csFrom, krcsDestination);
  return MiscRoutines::NothingCopied;
}

bool ReplaceFile(const CXString& krcsSource, const CXString& krcsDestination) {
  if (Exists(krcsDestination)) {
    SetFileAttributesW(krcsDestination.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(krcsDestination.GetLpcwstr());
  }
  return CopyFileW(krcsSource.GetLpcwstr(), krcsDestination.GetLpcwstr(), FALSE) != FALSE;
}

}  // namespace

bool MiscRoutines::OdqFindProcess(CXString csName, DWORD& rdwProcessId) {
  HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnapshot == INVALID_HANDLE_VALUE || hSnapshot == nullptr) return false;
  PROCESSENTRY32W oEntry{};
  oEntry.dwSize = sizeof(oEntry);
  bool fFound = false;
  for (BOOL f = Process32FirstW(hSnapshot, &oEntry); f; f = Process32NextW(hSnapshot, &oEntry)) {
    rdwProcessId = oEntry.th32ProcessID;
    if (CXString(oEntry.szExeFile).CompareNoCase(csName.GetLpcwstr()) == 0) {
      fFound = true;
      break;
    }
  }
  CloseHandle(hSnapshot);
  return fFound;
}

int MiscRoutines::OdqKillProcess(CXString csName, DWORD dwWaitMs, bool fForce, bool fAll) {
  // Other users' processes are not ours to end, so no debug privilege is
  // taken and only processes of the calling user are looked at.
  int iAnswer = 0;
  DWORD dwProcessId = 0;
  if (!FindOwnProcess(csName, dwProcessId)) return 0;
  for (int iAttempt = 0; iAttempt < 49; ++iAttempt) {
    HANDLE hProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwProcessId);
    if (hProcess != nullptr) {
      if (fForce) {
        iAnswer = TerminateProcess(hProcess, 0) ? 2 : 0;
      } else {
        EnumWindows(&MiscRoutines::TerminateAppEnum, static_cast<LPARAM>(dwProcessId));
        const DWORD dwWait = WaitForSingleObject(hProcess, dwWaitMs);
        if (dwWait == WAIT_OBJECT_0 || dwWait == WAIT_FAILED)
          iAnswer = 1;
        else
          iAnswer = TerminateProcess(hProcess, 0) ? 2 : 0;
      }
      CloseHandle(hProcess);
    }
    if (!fAll || !FindOwnProcess(csName, dwProcessId)) break;
  }
  return iAnswer;
}

BOOL MiscRoutines::TerminateAppEnum(HWND hWnd, LPARAM lProcessId) {
  DWORD dwProcessId = 0;
  GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId == static_cast<DWORD>(lProcessId)) PostMessageW(hWnd, WM_CLOSE, 0, 0);
  return TRUE;
}

bool MiscRoutines::DeleteDir(CXString csFolder, bool fRecursive, bool fAtRestart, bool fKeepFolder) {
  RemoveTrailingSeparators(csFolder);
  if (csFolder.IsEmpty() || TooLong(csFolder)) return false;
  const DWORD dwAttributes = GetFileAttributesW(csFolder.GetLpcwstr());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) return false;
  // A linked folder goes as the link; what it leads to is not ours.
  if ((dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (fKeepFolder) return true;
    return RemoveLink(csFolder, dwAttributes) || !Exists(csFolder);
  }
  bool fAnswer = true;
  WIN32_FIND_DATAW oFind{};
  CXString csPattern = csFolder;
  csPattern += u"\\*.*";
  HANDLE hFind = FindFirstFileW(csPattern.GetLpcwstr(), &oFind);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      if (IsDotEntry(oFind.cFileName)) continue;
      CXString csItem = csFolder;
      csItem += u"\\";
      csItem += oFind.cFileName;
      const bool fLink = (oFind.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !fLink) {
        if (fRecursive) DeleteDir(csItem, fRecursive, fAtRestart, false);
        continue;
      }
      if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !fRecursive) continue;
      if (!fLink) SetFileAttributesW(csItem.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
      if (!(fLink ? RemoveLink(csItem, oFind.dwFileAttributes) : DeleteFileW(csItem.GetLpcwstr()) != FALSE)) {
        fAnswer = false;
        if (fAtRestart && Exists(csItem)) MoveFileExW(csItem.GetLpcwstr(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
      }
    } while (FindNextFileW(hFind, &oFind));
    FindClose(hFind);
  }
  if (fKeepFolder) return fAnswer;
  RemoveDirectoryW(csFolder.GetLpcwstr());
  if (fAnswer)
    for (int i = 0; i < 5 && Exists(csFolder); ++i) Sleep(100);
  return !Exists(csFolder);
}

bool MiscRoutines::DoesThisFileExist(CXString csPath) {
  if (TooLong(csPath)) return false;
  HANDLE h = CreateFileW(csPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return (GetFileAttributesW(csPath.GetLpcwstr()) & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool MiscRoutines::DoesThisFileOrFolderExist(CXString csPath) { return !TooLong(csPath) && Exists(csPath); }

bool MiscRoutines::GetCSIDLPath(CXString& rcsPath, int iCsidl) {
  const KNOWNFOLDERID* pFolder = nullptr;
  const char16_t* pszBelow = nullptr;
  switch (iCsidl & 0xFF) {
    case 0x1A: pFolder = &FOLDERID_RoamingAppData; break;
    case 0x1C: pFolder = &FOLDERID_LocalAppData; break;
    case 0x23: pFolder = &FOLDERID_ProgramData; break;
    case 0x28: pFolder = &FOLDERID_Profile; break;
    case 5:
      pFolder = &FOLDERID_Profile;
      pszBelow = u"\\Documents";
      break;
    default: return false;
  }
  PWSTR pszPath = nullptr;
  if (FAILED(SHGetKnownFolderPath(*pFolder, 0, nullptr, &pszPath)) || pszPath == nullptr) return false;
  CXString csPath(pszPath);
  CoTaskMemFree(pszPath);
  if (pszBelow != nullptr) csPath += pszBelow;
  if (TooLong(csPath)) return false;
  rcsPath = csPath;
  return true;
}

bool MiscRoutines::LaunchBinary(CXString csApplication, CXString csCommandLine, WaitTypeEnum eWait,
                                HANDLE* phProcess, _STARTUPINFOW* pStartupInfo, int iHidden) {
  if (phProcess != nullptr) *phProcess = nullptr;
  // No search: the program is named by its path.
  if (csApplication.IsBlank() || TooLong(csApplication) || csCommandLine.GetLength() >= 32767) return false;
  STARTUPINFOW oStartup{};
  oStartup.cb = sizeof(oStartup);
  if (iHidden != 0) {
    oStartup.dwFlags = STARTF_USESHOWWINDOW;
    oStartup.wShowWindow = 0;
  }
  if (pStartupInfo != nullptr) oStartup = *pStartupInfo;
  std::vector<WCHAR> vCommandLine(csCommandLine.GetLpcwstr(), csCommandLine.GetLpcwstr() + csCommandLine.GetLength());
  vCommandLine.push_back(0);
  PROCESS_INFORMATION oInfo{};
  const bool fStarted =
      CreateProcessW(csApplication.GetLpcwstr(), csCommandLine.IsBlank() ? nullptr : vCommandLine.data(), nullptr,
                     nullptr, TRUE, 0, nullptr, nullptr, &oStartup, &oInfo) != FALSE;
  if (!fStarted) return false;
  if (eWait == WaitInputIdle) WaitForInputIdle(oInfo.hProcess, INFINITE);
  if (eWait == WaitPrimaryThreadEnd) WaitForSingleObject(oInfo.hProcess, INFINITE);
  if (phProcess != nullptr)
    *phProcess = oInfo.hProcess;
  else
    CloseHandle(oInfo.hProcess);
  if (oInfo.hThread != nullptr) CloseHandle(oInfo.hThread);
  return true;
}

bool MiscRoutines::XCopyFileDir(CXString csSource, CXString csDestination, CXString csPattern, bool fCreate,
                                bool fClean, OverwriteFilesEnum eRule, bool fUnused) {
  RemoveTrailingSeparators(csSource);
  RemoveTrailingSeparators(csDestination);
  if (csSource.IsBlank() || csSource.Compare(u".") == 0 || csSource.Compare(u"..") == 0 || csDestination.IsBlank()) return false;
  // Full paths, so that the process's current directory stays as it is.
  WCHAR szFull[MAX_PATH] = {0};
  DWORD n = GetFullPathNameW(csSource.GetLpcwstr(), MAX_PATH, szFull, nullptr);
  if (n == 0 || n >= MAX_PATH) return false;
  csSource = szFull;
  n = GetFullPathNameW(csDestination.GetLpcwstr(), MAX_PATH, szFull, nullptr);
  if (n == 0 || n >= MAX_PATH) return false;
  csDestination = szFull;
  RemoveTrailingSeparators(csSource);
  RemoveTrailingSeparators(csDestination);
  if ((GetFileAttributesW(csSource.GetLpcwstr()) & FILE_ATTRIBUTE_DIRECTORY) == 0 || !Exists(csSource)) return false;
  if (fClean) DeleteDir(csDestination, false, false, true);
  if (fCreate && !Exists(csDestination)) OperatingSystem::CreateDirectoryW(csDestination);
  if (!Exists(csDestination)) return false;
  CXString csFind = csSource;
  csFind += u"\\";
  csFind += csPattern.IsEmpty() ? CXString(u"*.*") : csPattern;
  if (TooLong(csFind)) return false;
  WIN32_FIND_DATAW oFind{};
  HANDLE hFind = FindFirstFileW(csFind.GetLpcwstr(), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return true;
  do {
    if (IsDotEntry(oFind.cFileName)) continue;
    CXString csFrom = csSource, csTo = csDestination;
    csFrom += u"\\";
    csFrom += oFind.cFileName;
    csTo += u"\\";
    csTo += oFind.cFileName;
    const bool fFolder = (oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (fFolder && fCreate && !Exists(csTo)) OperatingSystem::CreateDirectoryW(csTo);
    XCopyFile(csFrom, csTo, eRule, fUnused, fFolder, false);
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);
  return true;
}

bool MiscRoutines::GetULLVersionFromStringVersion(CXString csVersion, uint64_t& rullVersion) {
  rullVersion = 0;
  if (csVersion.IsBlank()) return false;
  std::vector<std::u16string> vParts(1);
  for (int i = 0; i < csVersion.GetLength(); ++i) {
    if (csVersion[i] == u'.')
      vParts.emplace_back();
    else
      vParts.back().push_back(csVersion[i]);
  }
  if (vParts.empty() || vParts.size() > 4) return false;
  uint64_t ullValue = 0;
  for (size_t i = 0; i < 4; ++i) {
    uint32_t uPart = 0;
    if (i < vParts.size()) {
      // As the run-time library reads a decimal: blanks, a sign, digits.
      const std::u16string& s = vParts[i];
      size_t k = 0;
      while (k < s.size() && (s[k] == u' ' || (s[k] >= u'\t' && s[k] <= u'\r'))) ++k;
      bool fNegative = false;
      if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) fNegative = s[k++] == u'-';
      for (; k < s.size() && s[k] >= u'0' && s[k] <= u'9'; ++k) uPart = uPart * 10u + static_cast<uint32_t>(s[k] - u'0');
      if (fNegative) uPart = 0u - uPart;
    }
    ullValue = ullValue * 65536u + uPart;
  }
  rullVersion = ullValue;
  return true;
}

MiscRoutines::VersionEnum MiscRoutines::CompareFileVersionStrings(CXString csFirst, CXString csSecond) {
  uint64_t ullFirst = 0, ullSecond = 0;
  if (!GetULLVersionFromStringVersion(csFirst, ullFirst) || !GetULLVersionFromStringVersion(csSecond, ullSecond))
    return VersionInvalid;
  if (ullFirst > ullSecond) return FirstIsNewer;
  return ullFirst < ullSecond ? FirstIsOlder : VersionsEqual;
}

bool MiscRoutines::FormatStringToFitControlSize(HWND hParent, HWND hControl, CXString& rcsText, CXString& rcsTooltip,
                                                bool fSetText, bool fFillTooltip, tagTOOLINFOW* pToolInfo,
                                                bool fStripMnemonics) {
  HDC hdc = GetDC(hControl);
  RECT rc{};
  GetWindowRect(hControl, &rc);
  rc = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
  std::vector<WCHAR> vBuffer(static_cast<size_t>(rcsText.GetLength()) + 5, 0);
  std::memcpy(vBuffer.data(), rcsText.GetLpcwstr(), sizeof(WCHAR) * static_cast<size_t>(rcsText.GetLength()));
  DrawTextW(hdc, vBuffer.data(), -1, &rc, DT_END_ELLIPSIS | DT_MODIFYSTRING);
  const CXString csShort(vBuffer.data());
  bool fShortened = false;
  if (csShort.Compare(rcsText.GetLpcwstr()) == 0) {
    if (fSetText) SetWindowTextW(hControl, rcsText.GetLpcwstr());
  } else {
    fShortened = true;
    if (fSetText) SetWindowTextW(hControl, csShort.GetLpcwstr());
    if (fFillTooltip && pToolInfo != nullptr) {
      if (fStripMnemonics) {
        rcsText.Replace(u"&&", u"QQQQ");
        rcsText.Remove(u'&');
        rcsText.Replace(u"QQQQ", u"&");
      }
      rcsTooltip = rcsText;
      pToolInfo->cbSize = 64;
      pToolInfo->uFlags = 0x13;
      pToolInfo->hwnd = hParent;
      pToolInfo->uId = reinterpret_cast<UINT_PTR>(hControl);
      pToolInfo->lpszText = const_cast<LPWSTR>(rcsTooltip.GetLpcwstr());
    }
    rcsText = csShort;
  }
  if (hdc != nullptr) ReleaseDC(hControl, hdc);
  return fShortened;
}

bool MiscRoutines::SetTokenPrivs(LPCWSTR pszPrivilege, int iEnable) {
  HANDLE hToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken) &&
      !OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, TRUE, &hToken))
    hToken = nullptr;
  LUID oLuid{};
  bool fResult = false;
  const char16_t* pszOutcome = u"ModifyPrivilege failed";
  if (hToken != nullptr && LookupPrivilegeValueW(nullptr, pszPrivilege, &oLuid)) {
    // Whether the privilege is enabled now.
    DWORD cb = 0;
    GetTokenInformation(hToken, TokenPrivileges, nullptr, 0, &cb);
    std::vector<BYTE> vBuffer(cb);
    bool fKnown = false, fEnabled = false;
    if (cb != 0 && GetTokenInformation(hToken, TokenPrivileges, vBuffer.data(), cb, &cb)) {
      fKnown = true;
      DWORD cPrivileges = 0;
      std::memcpy(&cPrivileges, vBuffer.data(), sizeof(DWORD));
      for (DWORD i = 0; i < cPrivileges; ++i) {
        LUID_AND_ATTRIBUTES oEntry;
        std::memcpy(&oEntry, vBuffer.data() + sizeof(DWORD) + i * sizeof(oEntry), sizeof(oEntry));
        if (oEntry.Luid.LowPart == oLuid.LowPart && oEntry.Luid.HighPart == oLuid.HighPart)
          fEnabled = (oEntry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
      }
    }
    if (fKnown && fEnabled == (iEnable != 0)) {
      pszOutcome = u"ModifyPrivilege not needed";
    } else if (fKnown) {
      TOKEN_PRIVILEGES oNew{};
      oNew.PrivilegeCount = 1;
      oNew.Privileges[0].Luid = oLuid;
      oNew.Privileges[0].Attributes = iEnable != 0 ? SE_PRIVILEGE_ENABLED : 0;
      fResult = AdjustTokenPrivileges(hToken, FALSE, &oNew, sizeof(oNew), nullptr, nullptr) &&
                !(iEnable != 0 && GetLastError() == ERROR_NOT_ALL_ASSIGNED);
      if (fResult) pszOutcome = u"ModifyPrivilege succeeded";
    }
  }
  if (hToken != nullptr) CloseHandle(hToken);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"MiscRoutines::SetTokenPrivs: %s", pszOutcome);
  return fResult;
}

MiscRoutines::CopyFileStatus MiscRoutines::XCopyFile(CXString csSource, CXString csDestination,
                                                     OverwriteFilesEnum eRule, bool, bool fIsFolder,
                                                     bool fAtRestart) {
  if (IsBlank(csSource)) return SourceMissing;
  if (IsBlank(csDestination)) return DestinationMissing;
  if (!Exists(csSource)) return SourceMissing;
  if (TooLong(csSource) || TooLong(csDestination)) return NothingCopied;
  if (fIsFolder) return CopyFolder(csSource, csDestination, eRule);
  CopyFileStatus eDone = NothingCopied, eFailed = NothingCopied;
  switch (eRule) {
    case ReplaceAlways:
      eDone = ReplacedAlways;
      eFailed = ReplaceAlwaysFailed;
      break;
    case CopyPlain:
      return CopyFileW(csSource.GetLpcwstr(), csDestination.GetLpcwstr(), FALSE) ? CopiedPlain : CopyPlainFailed;
    case ReplaceIfNewer:
    case ReplaceIfNewerOrSame: {
      const int iOrder = CompareSourceWithDestination(csSource, csDestination);
      const bool fCopy = iOrder == 1 || (eRule == ReplaceIfNewerOrSame && iOrder == 0);
      if (!fCopy) return NothingCopied;
      eDone = eRule == ReplaceIfNewer ? ReplacedNewer : ReplacedNewerOrSame;
      eFailed = eRule == ReplaceIfNewer ? ReplaceNewerFailed : ReplaceNewerOrSameFailed;
      break;
    }
    default:
      return NothingCopied;
  }
  if (ReplaceFile(csSource, csDestination)) return eDone;
  return fAtRestart ? CopyOnReboot(csSource, csDestination, eFailed, false) : eFailed;
}

MiscRoutines::CopyFileStatus MiscRoutines::CopyOnReboot(CXString& rcsSource, CXString& rcsDestination,
                                                        CopyFileStatus eFailStatus, bool fCheck) {
  if (TooLong(rcsSource) || TooLong(rcsDestination)) return eFailStatus;
  if (fCheck) {
    if (IsBlank(rcsSource)) return SourceMissing;
    if (IsBlank(rcsDestination)) return DestinationMissing;
    if (!Exists(rcsSource)) return SourceMissing;
  }
  CXString csOld = rcsDestination;
  csOld += u".old";
  const std::u16string strOld(csOld.GetLpcwstr(), csOld.GetLength());
  // The platform keeps the operations pending until the restart in its own list.
  for (const auto& entry : plat::PendingFileRenameOperations())
    if (entry.first.find(strOld) != std::u16string::npos || entry.second.find(strOld) != std::u16string::npos)
      return ReplacedAtRestart;
  if (!MoveFileExW(rcsDestination.GetLpcwstr(), csOld.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
    return eFailStatus;
  if (!CopyFileW(rcsSource.GetLpcwstr(), rcsDestination.GetLpcwstr(), FALSE)) {
    // Put the old file back rather than leave the destination missing.
    MoveFileExW(csOld.GetLpcwstr(), rcsDestination.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    return eFailStatus;
  }
  if (!MoveFileExW(csOld.GetLpcwstr(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return eFailStatus;
  return ReplacedAtRestart;
}

void MiscRoutines::OdqRebootDlg(CXString csText, CXString csCaption) {
  SetTokenPrivs(u"SeShutdownPrivilege", 1);
  if (csText.IsEmpty()) csText = TextResourceLoader::LoadStringW(2767);
  if (csCaption.IsEmpty()) csCaption = TextResourceLoader::LoadStringW(163);
  UINT uType = MB_YESNO;
  if (TextResourceLoader::IsRightToLeftLanguage()) uType |= MB_RTLREADING;
  if (MessageBoxW(nullptr, csText.GetLpcwstr(), csCaption.GetLpcwstr(), uType) == IDYES) ExitWindowsEx(EWX_REBOOT, 0);
}

bool MiscRoutines::IsFileValidExe(CXString csPath) {
  SHFILEINFOW oInfo{};
  return SHGetFileInfoW(csPath.GetLpcwstr(), 0, &oInfo, sizeof(oInfo), SHGFI_EXETYPE) != 0;
}
