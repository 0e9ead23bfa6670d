#include "PlatformThreadTokens.h"

#include <atomic>
#include <memory>

#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"

namespace {

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

std::atomic<DWORD> g_openError{0};
std::atomic<DWORD> g_setError{0};

// The session of the token the thread acts with, kept beside the identity.
thread_local DWORD t_dwSession = 0;

bool IsCallingThread(HANDLE hThread) { return hThread == nullptr || hThread == kCurrentThread; }

}  // namespace

HANDLE GetCurrentThread() { return kCurrentThread; }

BOOL OpenThreadToken(HANDLE ThreadHandle, DWORD DesiredAccess, BOOL, PHANDLE TokenHandle) {
  if (TokenHandle == nullptr || ThreadHandle != kCurrentThread) {
    SetLastError(TokenHandle == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *TokenHandle = nullptr;
  if (const DWORD dwError = g_openError.load()) {
    SetLastError(dwError);
    return FALSE;
  }
  if (!plat::Identity::IsThreadActingAsOther()) {
    SetLastError(ERROR_NO_TOKEN);
    return FALSE;
  }
  DWORD dwSession = t_dwSession;
  if (dwSession == 0) ProcessIdToSessionId(GetCurrentProcessId(), &dwSession);
  *TokenHandle = plat::CreateTokenForIdentity(plat::Identity::Current(), dwSession, TokenImpersonation,
                                              DesiredAccess == 0 ? TOKEN_ALL_ACCESS : DesiredAccess);
  return *TokenHandle != nullptr;
}

BOOL SetThreadToken(PHANDLE Thread, HANDLE Token) {
  if (Thread != nullptr && !IsCallingThread(*Thread)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (const DWORD dwError = g_setError.load()) {
    SetLastError(dwError);
    return FALSE;
  }
  if (Token == nullptr) {
    plat::Identity::RevertThread();
    t_dwSession = 0;
    return TRUE;
  }
  plat::Identity identity;
  DWORD dwSession = 0;
  if (!plat::IdentityOfToken(Token, identity, &dwSession)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  plat::Identity::SetThread(identity);
  t_dwSession = dwSession;
  return TRUE;
}

BOOL ImpersonateLoggedOnUser(HANDLE hToken) {
  if (hToken == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return SetThreadToken(nullptr, hToken);
}

BOOL RevertToSelf() {
  plat::Identity::RevertThread();
  t_dwSession = 0;
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     PHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions) {
  if (lpTargetHandle == nullptr || hSourceProcessHandle != GetCurrentProcess() ||
      hTargetProcessHandle != GetCurrentProcess()) {
    SetLastError(lpTargetHandle == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::shared_ptr<plat::KernelObject> object = plat::ReferenceKernelObject(hSourceHandle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  HANDLE hNew = plat::InsertKernelObject(object);
  if (hNew == nullptr) return FALSE;
  *lpTargetHandle = hNew;
  if ((dwOptions & DUPLICATE_CLOSE_SOURCE) != 0) CloseHandle(hSourceHandle);
  return TRUE;
}

namespace plat {

void SetOpenThreadTokenErrorForTesting(DWORD dwError) { g_openError.store(dwError); }

void SetSetThreadTokenErrorForTesting(DWORD dwError) { g_setError.store(dwError); }

}  // namespace plat
