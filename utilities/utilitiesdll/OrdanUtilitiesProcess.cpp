// Module names and the process's interactive context.
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "OrdanUtilitiesMessages.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "TerminalSessions.h"
#include "UiWindows.h"

using OrdanUtilitiesMessages::Emit;
using OrdanUtilitiesMessages::Wanted;

namespace {

// toolbase's own module: the image that holds this function.
HINSTANCE ToolbaseModule() {
  static const HMODULE s_hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&ToolbaseModule));
  return s_hModule;
}

// The execution engine of the managed-code runtime.
constexpr WCHAR kszManagedRuntimeModule[] = u"clr.dll";

// Length in bytes without the terminator, as the session calls take it.
DWORD ByteLength(const CXString& krcs) { return static_cast<DWORD>(krcs.GetLength()) * sizeof(WCHAR); }

}  // namespace

namespace OrdanUtilities {

CXString getModuleName(HINSTANCE hModule) {
  CXString csName;
  constexpr DWORD kcchBuffer = MAX_PATH + 1;
  LPWSTR pszBuffer = csName.GetBuffer(kcchBuffer);
  const DWORD dwLength = GetModuleFileNameW(hModule, pszBuffer, kcchBuffer);
  if (dwLength == 0) pszBuffer[0] = 0;
  csName.ReleaseBuffer();
  return csName;
}

CXString getModuleName() { return getModuleName(ToolbaseModule()); }

CXString getModulePath(HINSTANCE hModule) {
  const CXString csName = getModuleName(hModule);
  const int iSlash = csName.ReverseFind(u'\\');
  if (iSlash < 0) return CXString();
  return csName.Left(iSlash + 1);
}

CXString getModulePath() { return getModulePath(ToolbaseModule()); }

bool MayBeANonInteractiveProcess() {
  DWORD dwSessionId = 0;
  const bool fSessionKnown = ProcessIdToSessionId(GetCurrentProcessId(), &dwSessionId) != FALSE;
  if (!fSessionKnown) {
    const DWORD dwError = GetLastError();
    DebugMessageCategories oRequested, oMatched;
    if (Wanted(DebugMessageCategories::utils, oRequested, oMatched))
      Emit(oRequested, oMatched,
           formatString(u"ProcessIdToSessionId() failed with error: %s",
                        FormatLastErrorDisplayString(dwError, true)),
           __LINE__, u"OrdanUtilities::MayBeANonInteractiveProcess");
  }
  if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0) && (!fSessionKnown || dwSessionId == 0))
    return true;

  HWINSTA hStation = GetProcessWindowStation();
  if (!hStation) return true;
  DWORD dwNeeded = 0;
  GetUserObjectInformationW(hStation, UOI_FLAGS, nullptr, 0, &dwNeeded);
  if (dwNeeded < sizeof(USEROBJECTFLAGS)) return true;
  USEROBJECTFLAGS oFlags{};
  if (!GetUserObjectInformationW(hStation, UOI_FLAGS, &oFlags, sizeof(oFlags), &dwNeeded)) return true;
  return (oFlags.dwFlags & WSF_VISIBLE) == 0;
}

int NoHangDebugMessageBox(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType) {
  constexpr WCHAR kszMethod[] = u"OrdanUtilities::NoHangDebugMessageBox";
  const bool fNonInteractive = MayBeANonInteractiveProcess();
  const bool fManagedCode = GetModuleHandleW(kszManagedRuntimeModule) != nullptr;

  CXString csText(pszText != nullptr ? pszText : u"");
  const CXString csCallerCaption(pszCaption != nullptr ? pszCaption : u"");
  const CXString csExecutable = getFileNameFromFullPath(getModuleName(nullptr));

  CXString csCaption;
  UINT uStyle = uType;
  HWND hwndShowOwner = hwndOwner;
  if (fNonInteractive || fManagedCode) {
    uStyle |= MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND;
    hwndShowOwner = nullptr;
    csCaption = formatString(
        fNonInteractive ? u"%s (Non-Interactive Process: %s)" : u"%s (Process with managed code: %s)",
        csCallerCaption, csExecutable);
  } else {
    csCaption = formatString(u"%s (Process: %s)", csCallerCaption, csExecutable);
  }

  DebugMessageCategories oRequested, oMatched;
  if (Wanted(DebugMessageCategories::utils | DebugMessageCategories::flow, oRequested, oMatched))
    Emit(oRequested, oMatched, formatString(u"**Notification MessageBox**%s:\n%s\n", csCaption, csText),
         __LINE__, kszMethod);

  PWTS_SESSION_INFOW pSessions = nullptr;
  DWORD dwSessions = 0;
  if (WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &pSessions, &dwSessions)) {
    DWORD dwActive = 0;
    for (DWORD i = 0; i < dwSessions; ++i)
      if (pSessions[i].State == WTSActive) ++dwActive;
    const DebugMessageCategories kErrors = DebugMessageCategories::utils | DebugMessageCategories::errors;
    if (dwActive == 0) {
      if (Wanted(kErrors, oRequested, oMatched))
        Emit(oRequested, oMatched,
             formatString(
                 u"OrdanUtilities::NoHangDebugMessageBox(): WTSEnumerateSessions() returned %u sessions, but "
                 u"no "
                 u"active session found to display MessageBox. Falling back to MB_SERVICE_NOTIFICATION)",
                 dwSessions),
             __LINE__, kszMethod);
    } else if (dwActive > 1) {
      csText +=
          u"\n\nWARNING: This message may have been displayed in the wrong user session because multiple "
          u"active "
          u"sessions were found, and this code does not have the context information needed to determine "
          u"which "
          u"session initiated the call into the print driver.";
    }
    for (DWORD i = 0; i < dwSessions; ++i) {
      if (pSessions[i].State != WTSActive) continue;
      DWORD dwResponse = 0;
      if (WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, pSessions[i].SessionId,
                          csCaption.GetLpwstrForReadingOnly(), ByteLength(csCaption),
                          csText.GetLpwstrForReadingOnly(), ByteLength(csText), uStyle, 0, &dwResponse,
                          TRUE)) {
        WTSFreeMemory(pSessions);
        return static_cast<int>(dwResponse);
      }
      const DWORD dwError = GetLastError();
      if (Wanted(kErrors, oRequested, oMatched))
        Emit(
            oRequested, oMatched,
            formatString(
                u"OrdanUtilities::NoHangDebugMessageBox(): WTSSendMessage() failed for session, %u, returned "
                u"Windows error %s. Will try again if there are multiple active sessions.)",
                pSessions[i].SessionId, FormatLastErrorDisplayString(dwError, true)),
            __LINE__, kszMethod);
    }
    WTSFreeMemory(pSessions);
  } else {
    const DWORD dwError = GetLastError();
    if (dwError != ERROR_APP_WRONG_OS &&
        Wanted(DebugMessageCategories::utils | DebugMessageCategories::errors, oRequested, oMatched))
      Emit(oRequested, oMatched,
           formatString(u"OrdanUtilities::NoHangDebugMessageBox(): WTSEnumerateSessions() failed. Returned "
                        u"Windows error "
                        u"%s.)",
                        FormatLastErrorDisplayString(dwError, true)),
           __LINE__, kszMethod);
  }

  csCaption += u" (MB_SERVICE_NOTIFICATION)";
  return MessageBoxW(hwndShowOwner, csText, csCaption, uStyle);
}

}  // namespace OrdanUtilities
