#pragma once
// Thread tokens: open, set, revert, impersonate, and handles duplicated
// within the process. A thread token is an impersonation token of the token
// model (PlatformTokens.h); setting one on a thread makes the thread act as
// its identity (Identity.h). There is no real privilege switch.
#include "PlatformTokens.h"
#include "PlatformTypes.h"

#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

// The pseudo handle of the calling thread (-2).
PLATCORE_API HANDLE GetCurrentThread();

// The calling thread's impersonation token; ERROR_NO_TOKEN when it acts as
// nobody else, ERROR_INVALID_HANDLE for a thread other than the caller.
PLATCORE_API BOOL OpenThreadToken(HANDLE ThreadHandle, DWORD DesiredAccess, BOOL OpenAsSelf, PHANDLE TokenHandle);
// Null thread (or the calling thread's pseudo handle): the calling thread
// acts as the token's identity; a null token ends its impersonation.
PLATCORE_API BOOL SetThreadToken(PHANDLE Thread, HANDLE Token);
PLATCORE_API BOOL ImpersonateLoggedOnUser(HANDLE hToken);
// Ends the calling thread's impersonation.
PLATCORE_API BOOL RevertToSelf();
// Within the calling process only: a second handle to the same object.
PLATCORE_API BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                                  PHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle,
                                  DWORD dwOptions);

namespace plat {

// Tests: while set, OpenThreadToken fails with this error (0: normal).
PLATCORE_API void SetOpenThreadTokenErrorForTesting(DWORD dwError);
// Tests: while set, SetThreadToken and ImpersonateLoggedOnUser fail with this error.
PLATCORE_API void SetSetThreadTokenErrorForTesting(DWORD dwError);

}  // namespace plat
