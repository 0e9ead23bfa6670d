#include "ImpersonateMainSessionUserWrapper.h"

#include "DriverLoadedContext.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"
#include "TerminalSessions.h"

ImpersonateMainSessionUserWrapper::ImpersonateMainSessionUserWrapper(bool fOnlyInSpooler)
    : m_hUserToken(nullptr), m_hPreviousToken(nullptr) {
  if (fOnlyInSpooler && !DriverLoadedContext().IsSpoolerContext()) return;
  PWTS_SESSION_INFOW pSessions = nullptr;
  DWORD cSessions = 0;
  if (!WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &pSessions, &cSessions)) return;
  bool bFoundActiveSession = false;
  DWORD dwSessionId = 0;
  for (DWORD i = 0; i < cSessions && !bFoundActiveSession; ++i) {
    if (pSessions[i].State != WTSActive) continue;
    bFoundActiveSession = true;
    dwSessionId = pSessions[i].SessionId;
  }
  WTSFreeMemory(pSessions);
  // Session 0 is the services' session: its user is never the one meant.
  X_ASSERT(bFoundActiveSession,
           u"ImpersonateMainSessionUserWrapper - Unable to find an active session.  This may cause failures related to "
           u"user context");
  if (!bFoundActiveSession) return;
  HANDLE hUserToken = nullptr;
  if (!WTSQueryUserToken(dwSessionId, &hUserToken)) return;
  // The print client's impersonation comes back when the scope ends.
  HANDLE hPrevious = nullptr;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE | TOKEN_QUERY, TRUE, &hPrevious)) hPrevious = nullptr;
  const BOOL bSuccess = ImpersonateLoggedOnUser(hUserToken);
  X_ASSERT(bSuccess,
           u"ImpersonateMainSessionUserWrapper - Unable to impersonate active session's user token.  This may cause "
           u"failures related to user context");
  m_hUserToken = hUserToken;
  m_hPreviousToken = hPrevious;
}

ImpersonateMainSessionUserWrapper::~ImpersonateMainSessionUserWrapper() {
  if (m_hUserToken == nullptr) return;
  RevertToSelf();
  if (m_hPreviousToken != nullptr) {
    SetThreadToken(nullptr, m_hPreviousToken);
    CloseHandle(m_hPreviousToken);
  }
  CloseHandle(m_hUserToken);
}
