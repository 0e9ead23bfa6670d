/*
 * Swaps a thread between a print client's identity and its own, with a token handle carrying the
 * client's identity from one call to the other.
 */
#include "PlatformPrinterClient.h"

#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreadTokens.h"
#include "PlatformThreads.h"

HANDLE RevertToPrinterSelf() {
  if (!plat::Identity::IsThreadActingAsOther()) return nullptr;
  DWORD dwSession = 1;
  ProcessIdToSessionId(GetCurrentProcessId(), &dwSession);
  // Made before the revert, while Current() is still the client; if it fails, the thread keeps
  // impersonating.
  HANDLE hToken = plat::CreateTokenForIdentity(plat::Identity::Current(), dwSession, TokenImpersonation);
  if (hToken == nullptr) return nullptr;
  plat::Identity::RevertThread();
  return hToken;
}

BOOL ImpersonatePrinterClient(HANDLE hToken) {
  plat::Identity identity;
  if (!plat::IdentityOfToken(hToken, identity, nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!SetThreadToken(nullptr, hToken)) return FALSE;
  CloseHandle(hToken);
  return TRUE;
}
