#pragma once
// The spooler's pair of calls that let a thread serving a print client drop
// the client's identity for a while and take it back.
#include "PlatformTypes.h"

// Ends the calling thread's impersonation. Returns a token that stands for
// the client's identity, or null when the thread impersonated nobody.
PLATCORE_API HANDLE RevertToPrinterSelf();
// Makes the thread act as the token's identity again and consumes the token.
// FALSE, with ERROR_INVALID_HANDLE, for a token RevertToPrinterSelf did not
// give or that was already used.
PLATCORE_API BOOL ImpersonatePrinterClient(HANDLE hToken);
