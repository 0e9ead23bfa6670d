/*
 * Answers the WTS session calls from a process-wide table of simulated sessions, guarded by one
 * mutex. The query calls check their arguments, take the lock, look at any error planted for them
 * and then read the table. Results that need memory come from the C heap and go back through
 * WTSFreeMemory. Sending a message and making a user token use the table for lookup and leave the
 * lock before calling the presenter or the token code. The functions for tests swap the table or
 * plant errors under the same lock.
 */
#include "TerminalSessions.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "PlatformTokens.h"

namespace {

// One row of the table. Rows are built by position in DefaultSessions and
// SetTerminalSessionsForTesting, so a change in the field order must be carried over to both.
// strUserName counts when fDefaultUser is false; there an empty name means that nobody is logged
// on.
struct Session {
  DWORD dwSessionId;
  std::u16string strName;
  WTS_CONNECTSTATE_CLASS eState;
  DWORD dwSendError;
  USHORT usProtocol = 0;
  bool fDefaultUser = true;
  std::u16string strUserName;
};

// The state shared by the calls, to be read or changed with the mutex held. An error field of 0
// means that the call works normally.
struct Machine {
  std::mutex mutex;
  std::vector<Session> vSessions;
  DWORD dwEnumerationError = 0;
  DWORD dwQueryError = 0;
};

// Both rows leave the user at the default, so UserOfSession gives the process's account for
// session 1 and nobody for session 0.
std::vector<Session> DefaultSessions() {
  return {{0, u"Services", WTSDisconnected, 0, 0, true, u""}, {1, u"Console", WTSActive, 0, 0, true, u""}};
}

// The static local is initialised once even when several threads come first together, and the
// default sessions are in place before the reference is handed out.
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
  // Refused arguments leave the outputs untouched; once past this test they are cleared, so a
  // later failure gives a null list and a count of 0.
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
  // With 64-bit pointers a record takes 24 bytes, so the default table needs 48 for two records,
  // 18 for "Services" and 16 for "Console", terminators included: 82 bytes.
  size_t cbTotal = cSessions * sizeof(WTS_SESSION_INFOW);
  for (const Session& s : roMachine.vSessions) cbTotal += (s.strName.size() + 1) * sizeof(WCHAR);
  // An empty table still asks for one byte, because calloc may answer null for a size of 0 and
  // that would be reported as lack of memory.
  BYTE* pbBlock = static_cast<BYTE*>(std::calloc(1, cbTotal > 0 ? cbTotal : 1));
  if (pbBlock == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  auto* pInfo = reinterpret_cast<WTS_SESSION_INFOW*>(pbBlock);
  // The names start right behind the last record; the loop moves this pointer on by one name and
  // its terminator at a time.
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
  // The lengths are byte counts of 16-bit text, so an odd one would cut a character unit in half.
  // A null text is accepted if its length is 0.
  if (hServer != WTS_CURRENT_SERVER_HANDLE || pResponse == nullptr || (TitleLength % 2) != 0 ||
      (MessageLength % 2) != 0 || (pTitle == nullptr && TitleLength != 0) ||
      (pMessage == nullptr && MessageLength != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    // The lock covers the lookup and ends with this block. Holding it while the box is shown would
    // stall the other session calls until the answer came.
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
  // The byte lengths are halved into character units: 10 bytes give 5 units, and the caller's text
  // needs no terminator. A null text is replaced by an empty literal, since a string must not be
  // built from a null pointer.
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
  // Timeout is not part of the request; it decides how an answer of 0 is reported. With Timeout 0
  // the response stays 0, with 30 it becomes IDTIMEOUT.
  const int iAnswer = plat::PresentMessageBox(oRequest);
  *pResponse = iAnswer != 0 ? static_cast<DWORD>(iAnswer) : (Timeout != 0 ? IDTIMEOUT : 0);
  return TRUE;
}

// Matches the calloc and malloc of the calls above. Session names lie inside the enumerated block,
// so they go with it and must not be freed singly.
void WTSFreeMemory(PVOID pMemory) { std::free(pMemory); }

namespace {

// The session's user: the process's account unless a test named another;
// the services session has none.
bool UserOfSession(const Session& s, plat::Identity& rIdentity) {
  // A user named by a test is looked at before the session number, so even session 0 can be given
  // one.
  if (!s.fDefaultUser) {
    if (s.strUserName.empty()) return false;
    rIdentity = plat::Identity::Account(s.strUserName, false);
    return true;
  }
  if (s.dwSessionId == 0) return false;
  rIdentity = plat::Identity::Process();
  return true;
}

// The result points into vSessions: the caller must hold the mutex for the call and for as long as
// it uses the pointer.
const Session* FindSession(const Machine& roMachine, DWORD dwSessionId) {
  for (const Session& s : roMachine.vSessions)
    if (s.dwSessionId == dwSessionId) return &s;
  return nullptr;
}

}  // namespace

BOOL WTSQuerySessionInformationW(HANDLE hServer, DWORD SessionId, WTS_INFO_CLASS WTSInfoClass, LPWSTR* ppBuffer,
                                 DWORD* pBytesReturned) {
  if (ppBuffer == nullptr || pBytesReturned == nullptr || hServer != WTS_CURRENT_SERVER_HANDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *ppBuffer = nullptr;
  *pBytesReturned = 0;
  // The current session is resolved to a real id before the lock is taken. If that fails, the call
  // ends without setting an error of its own.
  if (SessionId == WTS_CURRENT_SESSION && !ProcessIdToSessionId(GetCurrentProcessId(), &SessionId)) return FALSE;
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  // A planted error comes before the lookup, so it also hides an unknown session id.
  if (roMachine.dwQueryError != 0) {
    SetLastError(roMachine.dwQueryError);
    return FALSE;
  }
  const Session* pSession = FindSession(roMachine, SessionId);
  if (pSession == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The answer is gathered here first, so the allocation and the byte count below are the same for
  // every class.
  std::vector<BYTE> vData;
  switch (WTSInfoClass) {
    case WTSSessionId:
      vData.resize(sizeof(DWORD));
      std::memcpy(vData.data(), &pSession->dwSessionId, sizeof(DWORD));
      break;
    case WTSClientProtocolType:
      vData.resize(sizeof(USHORT));
      std::memcpy(vData.data(), &pSession->usProtocol, sizeof(USHORT));
      break;
    case WTSUserName: {
      plat::Identity oUser;
      // A session without a user is no failure here: the answer is an empty text of 2 bytes, the
      // terminator alone. A name of three letters gives 8 bytes.
      const std::u16string strName = UserOfSession(*pSession, oUser) ? oUser.UserName() : std::u16string();
      vData.resize((strName.size() + 1) * sizeof(WCHAR));
      std::memcpy(vData.data(), strName.c_str(), vData.size());
      break;
    }
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
  }
  // The cases that get here have put at least 2 bytes into vData, so a null result does mean lack
  // of memory.
  void* pBlock = std::malloc(vData.size());
  if (pBlock == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  std::memcpy(pBlock, vData.data(), vData.size());
  *ppBuffer = static_cast<LPWSTR>(pBlock);
  *pBytesReturned = static_cast<DWORD>(vData.size());
  return TRUE;
}

BOOL WTSQueryUserToken(ULONG SessionId, PHANDLE phToken) {
  if (phToken == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The service process itself must run as the local system account (its
  // thread may be acting for a client meanwhile).
  if (!plat::Identity::Process().IsLocalSystem() && !plat::Identity::Current().IsLocalSystem()) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  // The user is copied out under the lock, and the token is made after its release, when the
  // session row may already have been replaced.
  plat::Identity oUser;
  {
    Machine& roMachine = TheMachine();
    std::lock_guard<std::mutex> lock(roMachine.mutex);
    const Session* pSession = FindSession(roMachine, SessionId);
    if (pSession == nullptr) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    if (!UserOfSession(*pSession, oUser)) {
      SetLastError(ERROR_NO_TOKEN);
      return FALSE;
    }
  }
  *phToken = plat::CreateTokenForIdentity(oUser, SessionId);
  // When no token was made the caller gets FALSE and a null handle; the refusals above leave the
  // handle as it was.
  return *phToken != nullptr;
}

namespace plat {

// Copies the texts, so the caller's pointers may die afterwards. A null user name selects the
// default user, while "" means nobody is logged on. Planted enumeration and query errors stay in
// force.
void SetTerminalSessionsForTesting(const std::vector<SimulatedSession>& vSessions) {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.vSessions.clear();
  for (const SimulatedSession& s : vSessions)
    roMachine.vSessions.push_back(
        {s.dwSessionId, s.pszWinStationName != nullptr ? s.pszWinStationName : u"", s.eState, s.dwSendError,
         s.usProtocol, s.pszUserName == nullptr, s.pszUserName != nullptr ? s.pszUserName : u""});
}

void SetTerminalSessionEnumerationErrorForTesting(DWORD dwError) {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.dwEnumerationError = dwError;
}

// Sessions and both errors change under one lock, so no other call sees a half-done reset.
void ResetTerminalSessionsForTesting() {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.vSessions = DefaultSessions();
  roMachine.dwEnumerationError = 0;
  roMachine.dwQueryError = 0;
}

// WTSQuerySessionInformationW reads this error; WTSQueryUserToken does not and goes on working.
void SetTerminalSessionQueryErrorForTesting(DWORD dwError) {
  Machine& roMachine = TheMachine();
  std::lock_guard<std::mutex> lock(roMachine.mutex);
  roMachine.dwQueryError = dwError;
}

}  // namespace plat
