#pragma once
// Terminal-services sessions and the messages sent into them. There is one
// machine here, so the sessions are simulated: by default session 0
// ("Services", disconnected) and session 1 ("Console", active). A message
// sent into a session goes to the process's message-box presenter
// (MessageBoxPresenter.h) with the session's id, so it is headless by default
// (answering the default button) and recordable in tests.
#include <vector>

#include "PlatformUiExport.h"
#include "UiTypes.h"

#define WTS_CURRENT_SERVER_HANDLE (static_cast<HANDLE>(nullptr))
#define WTS_CURRENT_SESSION (static_cast<DWORD>(-1))

// The answers a session message may give besides the buttons' IDs.
#define IDTIMEOUT 32000
#define IDASYNC 32001

// Error number when the session services are not available on the platform.
#ifndef ERROR_APP_WRONG_OS
#define ERROR_APP_WRONG_OS 1151L
#endif

typedef enum _WTS_CONNECTSTATE_CLASS {
  WTSActive,
  WTSConnected,
  WTSConnectQuery,
  WTSShadow,
  WTSDisconnected,
  WTSIdle,
  WTSListen,
  WTSReset,
  WTSDown,
  WTSInit
} WTS_CONNECTSTATE_CLASS;

typedef struct _WTS_SESSION_INFOW {
  DWORD SessionId;
  LPWSTR pWinStationName;
  WTS_CONNECTSTATE_CLASS State;
} WTS_SESSION_INFOW, *PWTS_SESSION_INFOW;

// Lists the sessions of the server (only the current server exists) in one
// block that WTSFreeMemory releases. Reserved must be 0 and Version 1.
PLATUI_API BOOL WTSEnumerateSessionsW(HANDLE hServer, DWORD Reserved, DWORD Version,
                                      PWTS_SESSION_INFOW* ppSessionInfo, DWORD* pCount);

// Shows a message box in the session. The lengths are in bytes, without a
// terminator. Without bWait the answer is IDASYNC at once; otherwise the
// presenter's answer (IDTIMEOUT when Timeout is not 0 and the presenter
// gives no answer, that is 0).
PLATUI_API BOOL WTSSendMessageW(HANDLE hServer, DWORD SessionId, LPWSTR pTitle, DWORD TitleLength,
                                LPWSTR pMessage, DWORD MessageLength, DWORD Style, DWORD Timeout,
                                DWORD* pResponse, BOOL bWait);

PLATUI_API void WTSFreeMemory(PVOID pMemory);

typedef enum _WTS_INFO_CLASS {
  WTSInitialProgram = 0,
  WTSSessionId = 4,
  WTSUserName = 5,
  WTSClientProtocolType = 16,
} WTS_INFO_CLASS;

// WTSSessionId (a DWORD), WTSUserName (text) and WTSClientProtocolType (a
// USHORT: 0 console, 1 ICA, 2 RDP) of a session (WTS_CURRENT_SESSION: the
// calling process's), in a block that WTSFreeMemory releases.
PLATUI_API BOOL WTSQuerySessionInformationW(HANDLE hServer, DWORD SessionId, WTS_INFO_CLASS WTSInfoClass,
                                            LPWSTR* ppBuffer, DWORD* pBytesReturned);
// The primary token of the user logged on to the session. Only a process
// running as the local system account (or a thread acting as it) may ask
// (ERROR_PRIVILEGE_NOT_HELD otherwise); a session
// without a user gives ERROR_NO_TOKEN.
PLATUI_API BOOL WTSQueryUserToken(ULONG SessionId, PHANDLE phToken);

namespace plat {

// One simulated session. A send into it fails with `dwSendError` when that
// is not 0.
struct SimulatedSession {
  DWORD dwSessionId;
  const char16_t* pszWinStationName;
  WTS_CONNECTSTATE_CLASS eState;
  DWORD dwSendError = 0;
  USHORT usProtocol = 0;               // 0 console, 1 ICA, 2 RDP
  const char16_t* pszUserName = nullptr;  // null: the process's account, none in session 0
};

// Replaces the sessions of the machine (an empty list: no session at all).
PLATUI_API void SetTerminalSessionsForTesting(const std::vector<SimulatedSession>& vSessions);
// Makes the enumeration fail with `dwError` (0: it succeeds again).
PLATUI_API void SetTerminalSessionEnumerationErrorForTesting(DWORD dwError);
// Makes the session-information query fail with `dwError` (0: it succeeds again).
PLATUI_API void SetTerminalSessionQueryErrorForTesting(DWORD dwError);
// Back to the default sessions, enumeration and queries working.
PLATUI_API void ResetTerminalSessionsForTesting();

}  // namespace plat
