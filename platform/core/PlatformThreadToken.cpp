#include "PlatformThreadToken.h"

#include "Identity.h"
#include "LastError.h"
#include "PlatformTokens.h"

BOOL SetThreadToken(PHANDLE Thread, HANDLE Token) {
  if (Thread != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (Token == nullptr) {
    plat::Identity::RevertThread();
    return TRUE;
  }
  plat::Identity identity;
  if (!plat::IdentityOfToken(Token, identity, nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  plat::Identity::SetThread(identity);
  return TRUE;
}

BOOL RevertToSelf() {
  plat::Identity::RevertThread();
  return TRUE;
}

BOOL OpenThreadToken(HANDLE, DWORD, BOOL, PHANDLE TokenHandle) {
  if (TokenHandle == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!plat::Identity::IsThreadActingAsOther()) {
    SetLastError(ERROR_NO_TOKEN);
    return FALSE;
  }
  *TokenHandle = plat::CreateTokenForIdentity(plat::Identity::Current(), 0);
  return *TokenHandle != nullptr ? TRUE : FALSE;
}
