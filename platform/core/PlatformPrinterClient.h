#pragma once
// The spooler's pair of calls that let a thread serving a print client drop
// the client's identity for a while and take it back.
#include "PlatformTypes.h"

// Ends the calling thread's impersonation. Returns a token handle
// (PlatformThreadTokens.h) of the client's identity, or null when the thread
// impersonated nobody.
PLATCORE_API HANDLE RevertToPrinterSelf();
// Makes the thread act as the token's identity again and consumes (closes)
// the token. FALSE, with ERROR_INVALID_HANDLE, for a handle that is no token
// or was already used; when the token cannot be set it stays open.
PLATCORE_API BOOL ImpersonatePrinterClient(HANDLE hToken);
