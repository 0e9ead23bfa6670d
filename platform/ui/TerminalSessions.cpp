#include "TerminalSessions.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "PlatformThreads.h"

namespace {

struct Session {
  DWORD dwSessionId;
  std::u16string strName;
  WTS_CONNECTSTATE_CLASS eState;
  DWORD dwSendError;
};

struct Machine {
  std::mutex mutex;
  std::vector<Session> vSessions;
  DWORD dwEnumerationError = 0;
};

std::vector<Session> DefaultSessions() {
  return {{0, u"Services", WTSDisconnected, 0}, {1, u"Console", WTSActive, 0}};
}

Machine& TheMachine() {
  // Never destroyed: a message may be sent while the process exits.
  static Machine* s_pMachine = [] {
    Machine* p = new Machine;
    p->vSessions = DefaultSessions();
    return p;
  }();
  return *s_pMachine;
}

}  // namespace

BOOL WTSEnumerateSessionsW(HANDLE hServer, DWORD Reserved, DWORD Version, PWTS_SESSION_INFOW* ppSessionInfo,
                           DWORD* pCount) {
  if (ppSessionInfo == nullptr || pCount == nullptr || Reserved != 0 || Version != 1 ||
      hServer != WTS_CURRENT_SERVER_HANDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *ppSessionInfo = nullptr;
  *pCount = 0;
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  if (roMachine.dwEnumerationError != 0) {
    SetLastError(roMachine.dwEnumerationError);
    return FALSE;
  }
  // One block: the records, then the names they point to.
  const size_t cSessions = roMachine.vSessions.size();
  size_t cbTotal = cSessions * sizeof(WTS_SESSION_INFOW);
  for (const Session& s : roMachine.vSessions) cbTotal += (s.strName.size() + 1) * sizeof(WCHAR);
  BYTE* pbBlock = static_cast<BYTE*>(std::calloc(1, cbTotal > 0 ? cbTotal : 1));
  if (pbBlock == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  auto* pInfo = reinterpret_cast<WTS_SESSION_INFOW*>(pbBlock);
  auto* pszNames = reinterpret_cast<WCHAR*>(pbBlock + cSessions * sizeof(WTS_SESSION_INFOW));
  for (size_t i = 0; i < cSessions; ++i) {
    const Session& s = roMachine.vSessions[i];
    std::memcpy(pszNames, s.strName.c_str(), (s.strName.size() + 1) * sizeof(WCHAR));
    pInfo[i].SessionId = s.dwSessionId;
    pInfo[i].pWinStationName = pszNames;
    pInfo[i].State = s.eState;
    pszNames += s.strName.size() + 1;
  }
  *ppSessionInfo = pInfo;
  *pCount = static_cast<DWORD>(cSessions);
  return TRUE;
}

BOOL WTSSendMessageW(HANDLE hServer, DWORD SessionId, LPWSTR pTitle, DWORD TitleLength, LPWSTR pMessage,
                     DWORD MessageLength, DWORD Style, DWORD Timeout, DWORD* pResponse, BOOL bWait) {
  if (hServer != WTS_CURRENT_SERVER_HANDLE || pResponse == nullptr || (TitleLength % 2) != 0 ||
      (MessageLength % 2) != 0 || (pTitle == nullptr && TitleLength != 0) ||
      (pMessage == nullptr && MessageLength != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    Machine& roMachine = TheMachine();
    std::lock_guard<std::mutex> lock(roMachine.mutex);
    const Session* pSession = nullptr;
    for (const Session& s : roMachine.vSessions)
      if (s.dwSessionId == SessionId) pSession = &s;
    if (pSession == nullptr) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    if (pSession->dwSendError != 0) {
      SetLastError(pSession->dwSendError);
      return FALSE;
    }
  }
  plat::MessageBoxRequest oRequest{nullptr,
                                   std::u16string(pMessage != nullptr ? pMessage : u"", MessageLength / 2),
                                   std::u16string(pTitle != nullptr ? pTitle : u"", TitleLength / 2),
                                   static_cast<UINT>(Style), GetCurrentThreadId()};
  oRequest.dwSessionId = SessionId;
  if (!bWait) {
    // Nobody waits for the answer; the box is shown all the same.
    plat::PresentMessageBox(oRequest);
    *pResponse = IDASYNC;
    return TRUE;
  }
  const int iAnswer = plat::PresentMessageBox(oRequest);
  *pResponse = iAnswer != 0 ? static_cast<DWORD>(iAnswer) : (Timeout != 0 ? IDTIMEOUT : 0);
  return TRUE;
}

void WTSFreeMemory(PVOID pMemory) { std::free(pMemory); }

namespace plat {

void SetTerminalSessionsForTesting(const std::vector<SimulatedSession>& vSessions) {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.vSessions.clear();
  for (const SimulatedSession& s : vSessions)
    roMachine.vSessions.push_back(
        {s.dwSessionId, s.pszWinStationName != nullptr ? s.pszWinStationName : u"", s.eState, s.dwSendError});
}

void SetTerminalSessionEnumerationErrorForTesting(DWORD dwError) {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.dwEnumerationError = dwError;
}

void ResetTerminalSessionsForTesting() {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.vSessions = DefaultSessions();
  roMachine.dwEnumerationError = 0;
}

}  // namespace plat
