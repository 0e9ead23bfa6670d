#pragma once
// The logon session of the calling process and the platform's logon-session
// query. Here the logon session is the process's POSIX session (getsid): its
// id is the session leader's process id, and its logon time is the moment
// the leader started (its start time in /proc/<sid>/stat after the boot time
// "btime" of /proc/stat), as a FILETIME (100 ns since 1601-01-01 UTC).
// Session 0x3E7 is the system's own: the local system account, logon type 0.
//
// Tests fix the logon time of every session with
// plat::SetLogonTimeForTesting, or make the query fail with
// plat::SetLogonSessionUnavailableForTesting.
#include "PlatformTypes.h"

typedef LONG NTSTATUS;
#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#define STATUS_INVALID_PARAMETER (static_cast<NTSTATUS>(0xC000000DL))
#define STATUS_NO_MEMORY (static_cast<NTSTATUS>(0xC0000017L))
#define STATUS_NO_SUCH_LOGON_SESSION (static_cast<NTSTATUS>(0xC000005FL))

typedef struct _LUID {
  DWORD LowPart;
  LONG HighPart;
} LUID, *PLUID;

#define LOGON_TYPE_INTERACTIVE 2
#define LOGON_TYPE_SERVICE 5
#define LOGON_TYPE_REMOTE_INTERACTIVE 10
#define LOGON_TYPE_CACHED_INTERACTIVE 11
#define LOGON_TYPE_CACHED_REMOTE_INTERACTIVE 12

// A counted text: Length and MaximumLength in bytes.
typedef struct _LSA_UNICODE_STRING {
  USHORT Length;
  USHORT MaximumLength;
  LPWSTR Buffer;
} LSA_UNICODE_STRING, *PLSA_UNICODE_STRING;

typedef struct _SECURITY_LOGON_SESSION_DATA {
  ULONG Size;  // of this structure
  LUID LogonId;
  ULONG LogonType;  // LOGON_TYPE_INTERACTIVE
  ULONG Session;    // the terminal session (ProcessIdToSessionId)
  LARGE_INTEGER LogonTime;
  LSA_UNICODE_STRING UserName;  // the session's account (not terminated)
  void* Sid;                    // its binary SID
} SECURITY_LOGON_SESSION_DATA, *PSECURITY_LOGON_SESSION_DATA;

// The workstation's logged-on user (the process's account) at level 0 (the
// name) or 1 (name and logon domain, the computer's name). Free the buffer
// with NetApiBufferFree. 0 on success.
typedef struct _WKSTA_USER_INFO_0 {
  LPWSTR wkui0_username;
} WKSTA_USER_INFO_0, *PWKSTA_USER_INFO_0;
typedef struct _WKSTA_USER_INFO_1 {
  LPWSTR wkui1_username;
  LPWSTR wkui1_logon_domain;
  LPWSTR wkui1_oth_domains;
  LPWSTR wkui1_logon_server;
} WKSTA_USER_INFO_1, *PWKSTA_USER_INFO_1;
PLATCORE_API DWORD NetWkstaUserGetInfo(LPWSTR reserved, DWORD level, LPBYTE* bufptr);
PLATCORE_API DWORD NetApiBufferFree(LPVOID Buffer);

// The data of a logon session, in a buffer that LsaFreeReturnBuffer frees.
// STATUS_INVALID_PARAMETER for null arguments, STATUS_NO_SUCH_LOGON_SESSION
// when the session (or its leader) cannot be found.
PLATCORE_API NTSTATUS LsaGetLogonSessionData(PLUID LogonId, PSECURITY_LOGON_SESSION_DATA* ppLogonSessionData);
PLATCORE_API NTSTATUS LsaFreeReturnBuffer(PVOID Buffer);

// The account name of the calling thread's identity; *pcbBuffer counts
// characters with the terminator (the size needed, with
// ERROR_INSUFFICIENT_BUFFER, when the buffer is too small).
PLATCORE_API BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer);

namespace plat {

// The logon session of the calling process, as its token's statistics name
// it; FALSE (ERROR_NO_TOKEN) when the process has none.
PLATCORE_API BOOL GetCurrentLogonId(PLUID pLogonId);

// Every session then reports this logon time; null returns to the real one.
PLATCORE_API void SetLogonTimeForTesting(const FILETIME* pftLogonTime);
// Every session then belongs to this account with this logon type (null:
// the process's account, interactive).
PLATCORE_API void SetLogonSessionAccountForTesting(const char16_t* pszUserName, ULONG ulLogonType);
// While true, no logon session can be found.
PLATCORE_API void SetLogonSessionUnavailableForTesting(bool fUnavailable);

}  // namespace plat
