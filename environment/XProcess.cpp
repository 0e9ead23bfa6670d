#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "XProcess.h"

#include <cstring>
#include <vector>

#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "PlatformTokens.h"
#include "PlatformVersion.h"
#include "TerminalSessions.h"
#include "UiWindows.h"

namespace {

const DebugMessageCategories kProcessCategories = DebugMessageCategories::utils | DebugMessageCategories::proc_threads;

CXString LastErrorText() { return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), false); }

// The first active session whose user is the account.
bool FindSessionOfUser(const std::u16string& krstrUser, DWORD& rdwSession) {
  PWTS_SESSION_INFOW pSessions = nullptr;
  DWORD cSessions = 0;
  if (!WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &pSessions, &cSessions)) return false;
  bool fFound = false;
  for (DWORD i = 0; i < cSessions && !fFound; ++i) {
    if (pSessions[i].State != WTSActive) continue;
    LPWSTR pszUser = nullptr;
    DWORD cb = 0;
    if (WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, pSessions[i].SessionId, WTSUserName, &pszUser, &cb) &&
        pszUser != nullptr && CXString(pszUser).CompareNoCase(krstrUser.c_str()) == 0) {
      rdwSession = pSessions[i].SessionId;
      fFound = true;
    }
    if (pszUser != nullptr) WTSFreeMemory(pszUser);
  }
  WTSFreeMemory(pSessions);
  return fFound;
}

}  // namespace

XProcess::XProcess() : m_pi(), m_hProcessToken(nullptr), m_hUserToken(INVALID_HANDLE_VALUE), m_si() {}

XProcess::~XProcess() {
  CloseProcessToken();
  CloseProcessAndThreadHandles();
  FreeUserToken();
}

int XProcess::SpawnProcess(const CXString& krcsCommandLine, DWORD dwCreationFlags, const CXString* pcsWorkingFolder) {
  if (m_pi.hProcess != nullptr)
    ORDAN_CHECK_FAIL_(Assert, "(m_pi.hProcess == 0)", true,
                      u"XProcess::SpawnProcess - Probable leak - PROCESS_INFORMATION hProcess is not NULL, but is about "
                      u"to be reused. Is a call to CloseProcessAndThreadHandles missing?\r\n");
  if (m_pi.hThread != nullptr)
    ORDAN_CHECK_FAIL_(Assert, "(m_pi.hThread == 0)", true,
                      u"XProcess::SpawnProcess - Probable leak - PROCESS_INFORMATION hProcess is not NULL, but is about "
                      u"to be reused. Is a call to CloseProcessAndThreadHandles missing?\r\n");
  std::memset(&m_si, 0, sizeof(m_si));
  m_si.cb = sizeof(m_si);
  std::memset(&m_pi, 0, sizeof(m_pi));
  std::u16string strCommandLine(krcsCommandLine.GetLpcwstr(), krcsCommandLine.GetLength());
  const BOOL bRC = CreateProcessW(nullptr, strCommandLine.data(), nullptr, nullptr, FALSE, dwCreationFlags, nullptr,
                                  pcsWorkingFolder != nullptr ? pcsWorkingFolder->GetLpcwstr() : nullptr, &m_si, &m_pi);
  if (!bRC) {
    const CXString csError = LastErrorText();
    ORDAN_CHECK_FAIL_(Assert, "bRC", true, u"CreateProcess() failed to launch %s ", csError);
  } else {
    X_DEBUG_MSG(kProcessCategories, u"XProcess::SpawnProcess  - %s launched\r\n", krcsCommandLine);
  }
  return bRC;
}

int XProcess::SpawnProcessAsUser(HANDLE hToken, const CXString& krcsCommandLine, DWORD dwCreationFlags,
                                 const CXString* pcsWorkingFolder) {
  SECURITY_ATTRIBUTES oAttributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  std::memset(&m_si, 0, sizeof(m_si));
  m_si.cb = sizeof(m_si);
  std::memset(&m_pi, 0, sizeof(m_pi));
  HANDLE hDuplicate = nullptr;
  if (!DuplicateTokenEx(hToken, MAXIMUM_ALLOWED, &oAttributes, SecurityImpersonation, TokenPrimary, &hDuplicate))
    hDuplicate = nullptr;
  HANDLE hUseToken = hDuplicate != nullptr ? hDuplicate : hToken;
  LPVOID pEnvironment = nullptr;
  if (!CreateEnvironmentBlock(&pEnvironment, hUseToken, FALSE)) pEnvironment = nullptr;
  std::u16string strCommandLine(krcsCommandLine.GetLpcwstr(), krcsCommandLine.GetLength());
  const BOOL bRC = CreateProcessAsUserW(hUseToken, nullptr, strCommandLine.data(), &oAttributes, &oAttributes, FALSE,
                                        dwCreationFlags | CREATE_UNICODE_ENVIRONMENT, pEnvironment,
                                        pcsWorkingFolder != nullptr ? pcsWorkingFolder->GetLpcwstr() : nullptr, &m_si,
                                        &m_pi);
  if (pEnvironment != nullptr) DestroyEnvironmentBlock(pEnvironment);
  if (hDuplicate != nullptr) CloseHandle(hDuplicate);
  return bRC;
}

int XProcess::SpawnProcessSynchronized(const CXString& krcsCommandLine, DWORD dwCreationFlags) {
  if (!SpawnProcess(krcsCommandLine, dwCreationFlags, nullptr)) return 0;
  return WaitForInputIdleProcess(m_pi.hProcess, 100) ? 1 : 0;
}

DWORD XProcess::SpawnProcessAndWait(const CXString& krcsCommandLine, DWORD dwCreationFlags) {
  DWORD dwExitCode = 0;
  if (SpawnProcess(krcsCommandLine, dwCreationFlags, nullptr) && WaitForInputIdleProcess(m_pi.hProcess, 100) &&
      WaitForProcess(m_pi.hProcess, 100)) {
    if (!GetExitCodeProcess(m_pi.hProcess, &dwExitCode)) {
      dwExitCode = 0;
      const CXString csError = LastErrorText();
      X_DEBUG_MSG(kProcessCategories, u"XProcess::SpawnProcessAndWait - failed to get return code for %s because\n%s",
                  krcsCommandLine, csError);
    }
  }
  CloseProcessAndThreadHandles();
  return dwExitCode;
}

void XProcess::PumpMessages() {
  MSG oMsg;
  while (PeekMessageW(&oMsg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (GetMessageW(&oMsg, nullptr, 0, 0) == 0 || oMsg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(oMsg.wParam));
      return;
    }
    TranslateMessage(&oMsg);
    DispatchMessageW(&oMsg);
  }
}

bool XProcess::WaitForProcess(HANDLE hProcess, DWORD dwInterval) {
  while (true) {
    const DWORD dwResult = WaitForSingleObject(hProcess, dwInterval);
    if (dwResult == WAIT_OBJECT_0) return true;
    if (dwResult == WAIT_TIMEOUT) {
      PumpMessages();
    } else if (dwResult == WAIT_FAILED) {
      const CXString csError = LastErrorText();
      X_DEBUG_MSG(kProcessCategories, u"XProcess::WaitForProcess(): Unable to wait for process due to Windows error %s",
                  csError);
      return false;
    }
  }
}

bool XProcess::WaitForProcess(HANDLE hProcess) { return WaitForProcess(hProcess, 100); }

bool XProcess::WaitForInputIdleProcess(HANDLE hProcess, DWORD dwInterval) {
  while (true) {
    const DWORD dwResult = WaitForInputIdle(hProcess, dwInterval);
    if (dwResult == WAIT_TIMEOUT) {
      PumpMessages();
    } else if (dwResult == WAIT_FAILED) {
      const CXString csError = LastErrorText();
      X_DEBUG_MSG(kProcessCategories,
                  u"XProcess::WaitForInputIdleProcess(): Unable to wait for process due to Windows error %s", csError);
      return false;
    } else {
      return true;
    }
  }
}

bool XProcess::WaitForInputIdleProcess(HANDLE hProcess) { return WaitForInputIdleProcess(hProcess, 100); }

void XProcess::CloseProcessAndThreadHandles() {
  if (m_pi.hProcess != nullptr) CloseHandle(m_pi.hProcess);
  if (m_pi.hThread != nullptr) CloseHandle(m_pi.hThread);
  m_pi.hProcess = nullptr;
  m_pi.hThread = nullptr;
}

CXString XProcess::GetProcessExecutableName(DWORD dwProcessId) {
  if (dwProcessId == 0) return CXString();
  HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId);
  if (hProcess == nullptr) {
    const CXString csError = LastErrorText();
    X_DEBUG_MSG(kProcessCategories, u"XProcess::GetProcessExecutableName(): Unable to OpenProcess due to Windows error %s",
                csError);
    return CXString();
  }
  WCHAR szName[MAX_PATH] = {0};
  if (GetModuleFileNameExW(hProcess, nullptr, szName, MAX_PATH - 1) == 0) {
    const CXString csError = LastErrorText();
    X_DEBUG_MSG(kProcessCategories,
                u"XProcess::GetProcessExecutableName(): Unable to GetModuleFileNameEx due to Windows error %s", csError);
  }
  CloseHandle(hProcess);
  return CXString(szName);
}

bool XProcess::GetParentPID(PROCESSENTRY32W& rEntry, DWORD dwProcessId) {
  OSVERSIONINFOW oInfo{};
  oInfo.dwOSVersionInfoSize = sizeof(oInfo);
  if (!GetVersionExW(&oInfo) || oInfo.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnapshot == INVALID_HANDLE_VALUE) return false;
  if (dwProcessId == 0) dwProcessId = GetCurrentProcessId();
  std::memset(&rEntry, 0, sizeof(rEntry));
  rEntry.dwSize = sizeof(rEntry);
  DWORD dwParent = 0;
  for (BOOL fMore = Process32FirstW(hSnapshot, &rEntry); fMore && dwParent == 0;) {
    if (rEntry.th32ProcessID == dwProcessId) dwParent = rEntry.th32ParentProcessID;
    if (dwParent != 0) break;
    rEntry.dwSize = sizeof(rEntry);
    fMore = Process32NextW(hSnapshot, &rEntry);
  }
  CloseHandle(hSnapshot);
  return dwParent != 0;
}

bool XProcess::EnableTokenPrivilege(HANDLE hToken, const CXString& krcsPrivilege, TOKEN_PRIVILEGES& rPrevious) {
  TOKEN_PRIVILEGES oPrivileges{};
  oPrivileges.PrivilegeCount = 1;
  oPrivileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, krcsPrivilege.GetLpcwstr(), &oPrivileges.Privileges[0].Luid)) return false;
  DWORD cbPrevious = 0;
  if (!AdjustTokenPrivileges(hToken, FALSE, &oPrivileges, sizeof(rPrevious), &rPrevious, &cbPrevious)) return false;
  return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

CXString XProcess::GetProcessOwner(HANDLE hProcess) {
  // Reading the owner needs query access only; no privilege of the
  // process's token is changed for it.
  HANDLE hToken = nullptr;
  if (!OpenProcessToken(hProcess, TOKEN_QUERY, &hToken))
    X_THROW(ExceptionProcessFailure, u"XProcess::GetProcessOwner(): OpenProcessToken (TOKEN_QUERY) failed");
  struct TokenCloser {
    HANDLE h;
    ~TokenCloser() { CloseHandle(h); }
  } oCloser{hToken};
  DWORD cb = 0;
  if (GetTokenInformation(hToken, TokenUser, nullptr, 0, &cb) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    X_THROW(ExceptionProcessFailure, u"XProcess::GetProcessOwner(): GetTokenInformation did not return ERROR_INSUFFICIENT_BUFFER");
  std::vector<BYTE> vUser(cb);
  if (!GetTokenInformation(hToken, TokenUser, vUser.data(), cb, &cb))
    X_THROW(ExceptionProcessFailure, u"XProcess::GetProcessOwner(): GetTokenInformation failed while retrieving token information");
  PSID pSid = reinterpret_cast<PTOKEN_USER>(vUser.data())->User.Sid;
  DWORD cchName = 0;
  DWORD cchDomain = 0;
  SID_NAME_USE eUse;
  if (LookupAccountSidW(nullptr, pSid, nullptr, &cchName, nullptr, &cchDomain, &eUse) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || cchName == 0 || cchDomain == 0)
    X_THROW(ExceptionProcessFailure, u"XProcess::GetProcessOwner(): LookupAccountSid for size of domain and owner failed");
  std::vector<WCHAR> vName(cchName + 1, 0);
  std::vector<WCHAR> vDomain(cchDomain + 1, 0);
  LookupAccountSidW(nullptr, pSid, vName.data(), &cchName, vDomain.data(), &cchDomain, &eUse);
  return CXString(vName.data());
}

CXString XProcess::GetProcessOwner() { return GetProcessOwner(GetCurrentProcess()); }

HANDLE XProcess::CreateProcessToken(DWORD dwDesiredAccess) {
  CloseProcessToken();
  if (!OpenProcessToken(GetCurrentProcess(), dwDesiredAccess, &m_hProcessToken)) {
    m_hProcessToken = nullptr;
    const CXString csError = LastErrorText();
    X_THROW(ExceptionUserFailure, u"XProcess::CreateProcessToken(): Failed with Windows error %s!", csError);
  }
  return m_hProcessToken;
}

void XProcess::CloseProcessToken() {
  if (m_hProcessToken != nullptr) CloseHandle(m_hProcessToken);
  m_hProcessToken = nullptr;
}

HANDLE XProcess::GetTokenForLoggedInUser() {
  FreeUserToken();
  // The client's own session: never another user's, never the services one.
  const DWORD dwClient = DriverLoadedContext().GetProcessIdOfCallingApplication();
  const plat::Identity oClient = dwClient != 0 ? plat::IdentityOfProcess(dwClient) : plat::Identity::Current();
  DWORD dwSession = 0;
  if (!FindSessionOfUser(oClient.UserName(), dwSession)) {
    ORDAN_CHECK_FAIL_(Assert, "bFoundActiveSession", true, u"WTSEnumerateSessions(): No active session found.");
    return INVALID_HANDLE_VALUE;
  }
  HANDLE hToken = INVALID_HANDLE_VALUE;
  if (!WTSQueryUserToken(dwSession, &hToken)) hToken = INVALID_HANDLE_VALUE;
  if (hToken == INVALID_HANDLE_VALUE) {
    const CXString csError = LastErrorText();
    ORDAN_CHECK_FAIL_(Assert, "hUserToken != ((HANDLE)(LONG_PTR)-1)", true,
                      u"Failed to get the logged in user's token. This is expected if the process is not running as "
                      u"SYSTEM!\n\n %s",
                      csError);
    return INVALID_HANDLE_VALUE;
  }
  // The duplicate stays with this process: no child inherits it.
  SECURITY_ATTRIBUTES oAttributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  HANDLE hDuplicate = nullptr;
  if (DuplicateTokenEx(hToken, MAXIMUM_ALLOWED, &oAttributes, SecurityImpersonation, TokenImpersonation, &hDuplicate)) {
    m_hUserToken = hDuplicate;
    CloseHandle(hToken);
    return m_hUserToken;
  }
  ORDAN_CHECK_FAIL_(Assert, "bDupeOk", true,
                    u"DuplicateTokenEx() failed. Will return the original token, but it probably won't support impersonation..");
  m_hUserToken = hToken;
  return m_hUserToken;
}

void XProcess::FreeUserToken() {
  if (m_hUserToken != INVALID_HANDLE_VALUE && m_hUserToken != nullptr) CloseHandle(m_hUserToken);
  m_hUserToken = INVALID_HANDLE_VALUE;
}

#undef ORDAN_FILE_CATEGORIES
