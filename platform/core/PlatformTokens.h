#pragma once
// Access tokens over the identity model (Identity.h): a token names an
// identity, a terminal session, its type and the privileges it holds, of
// which some are enabled. There is no real privilege switch; the stand-ins
// that guard something ask the identity.
//
// Privileges held: the local system account holds all of the table in
// PlatformTokens.cpp, an administrator all but "SeTcbPrivilege" and
// "SeCreateTokenPrivilege", any other account "SeChangeNotifyPrivilege",
// "SeShutdownPrivilege" and "SeIncreaseWorkingSetPrivilege". Every token
// of the calling process shares one privilege state, as on the platform.
#include "Identity.h"
#include "PlatformHandles.h"
#include "PlatformLogon.h"
#include "PlatformTypes.h"

#define TOKEN_ASSIGN_PRIMARY 0x0001u
#define TOKEN_DUPLICATE 0x0002u
#define TOKEN_IMPERSONATE 0x0004u
#define TOKEN_QUERY 0x0008u
#define TOKEN_QUERY_SOURCE 0x0010u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define TOKEN_ADJUST_GROUPS 0x0040u
#define TOKEN_ADJUST_DEFAULT 0x0080u
#define TOKEN_ADJUST_SESSIONID 0x0100u
#define TOKEN_ALL_ACCESS 0x000F01FFu

#define SE_PRIVILEGE_ENABLED 0x00000002u
#define SE_TCB_NAME u"SeTcbPrivilege"
#ifndef ERROR_NOT_ALL_ASSIGNED
#define ERROR_NOT_ALL_ASSIGNED 1300L
#endif
#ifndef ERROR_NO_SUCH_PRIVILEGE
#define ERROR_NO_SUCH_PRIVILEGE 1313L
#endif
#ifndef ERROR_NONE_MAPPED
#define ERROR_NONE_MAPPED 1332L
#endif
#ifndef ERROR_BAD_TOKEN_TYPE
#define ERROR_BAD_TOKEN_TYPE 1349L
#endif

typedef void* PSID;

typedef enum _TOKEN_INFORMATION_CLASS {
  TokenUser = 1,
  TokenPrivileges = 3,
  TokenType = 8,
  TokenImpersonationLevel = 9,
  TokenStatistics = 10,
  TokenSessionId = 12,
  TokenElevationType = 18,
  TokenLinkedToken = 19,
} TOKEN_INFORMATION_CLASS;

typedef enum _TOKEN_ELEVATION_TYPE {
  TokenElevationTypeDefault = 1,
  TokenElevationTypeFull,
  TokenElevationTypeLimited
} TOKEN_ELEVATION_TYPE;

// The statistics of a token: AuthenticationId is its logon session.
typedef struct _TOKEN_STATISTICS {
  LUID TokenId;
  LUID AuthenticationId;
  LARGE_INTEGER ExpirationTime;
  DWORD TokenType;
  DWORD ImpersonationLevel;
  DWORD DynamicCharged;
  DWORD DynamicAvailable;
  DWORD GroupCount;
  DWORD PrivilegeCount;
  LUID ModifiedId;
} TOKEN_STATISTICS, *PTOKEN_STATISTICS;

typedef struct _TOKEN_LINKED_TOKEN {
  HANDLE LinkedToken;
} TOKEN_LINKED_TOKEN, *PTOKEN_LINKED_TOKEN;

typedef struct _SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
} SID_IDENTIFIER_AUTHORITY, *PSID_IDENTIFIER_AUTHORITY;

#define SECURITY_NT_AUTHORITY {{0, 0, 0, 0, 0, 5}}
#define SECURITY_BUILTIN_DOMAIN_RID 32u
#define DOMAIN_ALIAS_RID_ADMINS 544u
#define DOMAIN_ALIAS_RID_USERS 545u
#define DOMAIN_ALIAS_RID_GUESTS 546u
#define SECURITY_MAX_SID_SIZE 68

typedef enum {
  WinWorldSid = 1,
  WinLocalSystemSid = 22,
  WinLocalServiceSid = 23,
  WinNetworkServiceSid = 24,
  WinBuiltinAdministratorsSid = 26,
  WinBuiltinUsersSid = 27,
  WinBuiltinGuestsSid = 28,
} WELL_KNOWN_SID_TYPE;

#ifndef ERROR_NO_IMPERSONATION_TOKEN
#define ERROR_NO_IMPERSONATION_TOKEN 1309L
#endif
#ifndef ERROR_NO_SUCH_LOGON_SESSION
#define ERROR_NO_SUCH_LOGON_SESSION 1312L
#endif

typedef enum _SECURITY_IMPERSONATION_LEVEL {
  SecurityAnonymous,
  SecurityIdentification,
  SecurityImpersonation,
  SecurityDelegation
} SECURITY_IMPERSONATION_LEVEL;

typedef enum _TOKEN_TYPE { TokenPrimary = 1, TokenImpersonation } TOKEN_TYPE;

typedef enum _SID_NAME_USE { SidTypeUser = 1, SidTypeGroup, SidTypeDomain, SidTypeAlias, SidTypeWellKnownGroup } SID_NAME_USE,
    *PSID_NAME_USE;

typedef struct _SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
} SID_AND_ATTRIBUTES;
typedef struct _TOKEN_USER {
  SID_AND_ATTRIBUTES User;
} TOKEN_USER, *PTOKEN_USER;

typedef struct _LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
} LUID_AND_ATTRIBUTES;
typedef struct _TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;

// The pseudo handle of the calling process (all bits set).
PLATCORE_API HANDLE GetCurrentProcess();
// The token of the calling process (GetCurrentProcess()) or of a process
// opened with OpenProcess; ERROR_INVALID_HANDLE for anything else.
PLATCORE_API BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
// TokenUser (a TOKEN_USER followed by the SID), TokenType, TokenSessionId
// (a DWORD), TokenStatistics (the logon session of the process's account is
// the process's own, GetCurrentLogonId; the local system account's is 0x3E7;
// any other account's names no session that LsaGetLogonSessionData knows),
// TokenPrivileges, TokenElevationType and TokenLinkedToken (a new
// handle to the elevated token of a filtered administrator's token, else
// ERROR_NO_SUCH_LOGON_SESSION). Needs TOKEN_QUERY. A buffer too small
// gives ERROR_INSUFFICIENT_BUFFER with *ReturnLength the size needed.
PLATCORE_API BOOL GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass,
                                      LPVOID TokenInformation, DWORD TokenInformationLength, PDWORD ReturnLength);
// A new token of the same identity and session with its own privilege
// state. Needs TOKEN_DUPLICATE; the handle is inheritable when the
// attributes say so.
PLATCORE_API BOOL DuplicateTokenEx(HANDLE hExistingToken, DWORD dwDesiredAccess, LPSECURITY_ATTRIBUTES lpTokenAttributes,
                                   SECURITY_IMPERSONATION_LEVEL ImpersonationLevel, TOKEN_TYPE TokenType,
                                   PHANDLE phNewToken);
// The account of a SID that some token named; "SYSTEM" in "NT AUTHORITY"
// for S-1-5-18, other accounts in the computer's domain.
PLATCORE_API BOOL LookupAccountSidW(LPCWSTR lpSystemName, PSID Sid, LPWSTR Name, LPDWORD cchName,
                                    LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName,
                                    PSID_NAME_USE peUse);
PLATCORE_API BOOL LookupPrivilegeValueW(LPCWSTR lpSystemName, LPCWSTR lpName, PLUID lpLuid);
// Enables or disables the listed privileges; a privilege the token does not
// hold is left out and the call succeeds with ERROR_NOT_ALL_ASSIGNED.
// Needs TOKEN_ADJUST_PRIVILEGES.
PLATCORE_API BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                                        DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength);
// The environment block of the token's user: the process's environment
// (bInherit or not) with USERNAME, USERPROFILE, APPDATA and LOCALAPPDATA of
// that user. Free it with DestroyEnvironmentBlock.
// The profile folder of the token's user, "C:\Users\<name>". With a buffer
// too small: ERROR_INSUFFICIENT_BUFFER and *lpcchSize the characters needed
// with the terminator.
PLATCORE_API BOOL GetUserProfileDirectoryW(HANDLE hToken, LPWSTR lpProfileDir, LPDWORD lpcchSize);

typedef enum { NameUnknown = 0, NameSamCompatible = 2, NameCanonical = 7, NameUserPrincipal = 8 } EXTENDED_NAME_FORMAT;
// The calling thread's user in a name format. This computer belongs to no
// domain: only NameSamCompatible ("<computer>\<name>") is known; the
// domain formats fail with ERROR_NONE_MAPPED, as on a workgroup computer.
PLATCORE_API BOOLEAN GetUserNameExW(EXTENDED_NAME_FORMAT NameFormat, LPWSTR lpNameBuffer, ULONG* nSize);

PLATCORE_API BOOL CreateEnvironmentBlock(LPVOID* lpEnvironment, HANDLE hToken, BOOL bInherit);
PLATCORE_API BOOL DestroyEnvironmentBlock(LPVOID lpEnvironment);

// A SID of up to eight sub-authorities, freed with FreeSid.
PLATCORE_API BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                                           DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2,
                                           DWORD nSubAuthority3, DWORD nSubAuthority4, DWORD nSubAuthority5,
                                           DWORD nSubAuthority6, DWORD nSubAuthority7, PSID* pSid);
PLATCORE_API PVOID FreeSid(PSID pSid);
// The world, service and built-in group SIDs of the table above; a buffer
// too small gives ERROR_INSUFFICIENT_BUFFER with *cbSid the size needed.
PLATCORE_API BOOL CreateWellKnownSid(WELL_KNOWN_SID_TYPE WellKnownSidType, PSID DomainSid, PSID pSid, DWORD* cbSid);
// Whether the token (null: the calling thread's effective token, its
// impersonation token else the process's) holds the SID: its user, Everyone,
// Users for accounts, Administrators for an administrator whose token is not
// filtered, Guests for the account "Guest". A primary token given explicitly
// is refused (ERROR_NO_IMPERSONATION_TOKEN).
PLATCORE_API BOOL CheckTokenMembership(HANDLE TokenHandle, PSID SidToCheck, PBOOL IsMember);

namespace plat {

// Tests: the process token of an administrator is filtered, as under user
// account control; its linked token (TokenLinkedToken) is the elevated one.
PLATCORE_API void SetProcessTokenFilteredForTesting(bool fFiltered);

// A token of the identity in the session: primary for the session services
// and logons, an impersonation token for a thread that acts as it.
PLATCORE_API HANDLE CreateTokenForIdentity(const Identity& identity, DWORD dwSessionId,
                                           TOKEN_TYPE type = TokenPrimary, DWORD dwAccess = TOKEN_ALL_ACCESS);
// The identity and session of a token; false for a handle that is not one.
PLATCORE_API bool IdentityOfToken(HANDLE hToken, Identity& rIdentity, DWORD* pdwSessionId);
// The identity a process runs as: the calling process's, that of a child
// started as another user, else the account of the process's owner.
PLATCORE_API Identity IdentityOfProcess(DWORD dwProcessId);
PLATCORE_API void RecordProcessIdentity(DWORD dwProcessId, const Identity& identity);

}  // namespace plat
