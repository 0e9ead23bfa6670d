#pragma once
// A thread's own token: the calls that let a thread act as the identity of
// a token for a while (SetThreadToken) and drop it again (RevertToSelf).
#include "PlatformExport.h"
#include "PlatformTypes.h"

// Thread must be null (the calling thread). A token makes the thread act as
// its identity; a null token ends that. ERROR_INVALID_HANDLE for a handle
// that is no token.
PLATCORE_API BOOL SetThreadToken(PHANDLE Thread, HANDLE Token);
// Ends the calling thread's impersonation; succeeds also when there is none.
PLATCORE_API BOOL RevertToSelf();
// The calling thread's token (ThreadHandle: GetCurrentThread(), or null for
// the calling thread); ERROR_NO_TOKEN while the thread acts as the process.
PLATCORE_API BOOL OpenThreadToken(HANDLE ThreadHandle, DWORD DesiredAccess, BOOL OpenAsSelf, PHANDLE TokenHandle);
