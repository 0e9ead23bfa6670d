#include "SetThreadTokenWrapper.h"

#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformThreadTokens.h"
#include "Printer.h"
#include "ThreadTokenManager.h"

SetThreadTokenWrapper::SetThreadTokenWrapper() : m_fHaveAppliedImpersonationToken(false) {}

SetThreadTokenWrapper::SetThreadTokenWrapper(HANDLE hUserToken) : m_fHaveAppliedImpersonationToken(false) {
  ApplyImpersonationToken(hUserToken);
}

SetThreadTokenWrapper::~SetThreadTokenWrapper() {
  if (m_fHaveAppliedImpersonationToken) RemoveImpersonationToken();
}

bool SetThreadTokenWrapper::ApplyImpersonationToken(HANDLE hUserToken) {
  if (!Printer::IsValidHandle(hUserToken)) {
    X_ASSERT(Printer::IsValidHandle(hUserToken), u"Illegal token value, %p", static_cast<const void*>(hUserToken));
    return false;
  }
  if (ThreadTokenManager::IsThisThreadImpersonating()) return false;
  const BOOL fResult = SetThreadToken(nullptr, hUserToken);
  if (!fResult) {
    const DWORD dwError = GetLastError();
    X_ASSERT(fResult, u"SetThreadToken(NULL, %p) Failed to set impersonation token. %s",
             static_cast<const void*>(hUserToken), OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
    return false;
  }
  m_fHaveAppliedImpersonationToken = true;
  return true;
}

bool SetThreadTokenWrapper::RemoveImpersonationToken() {
  const BOOL fResult = RevertToSelf();
  if (!fResult) {
    const DWORD dwError = GetLastError();
    X_ASSERT(fResult, u"RevertToSelf Failed to remove impersonation token. %s",
             OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
  }
  return fResult != FALSE;
}

bool SetThreadTokenWrapper::IsThisThreadImpersonating() { return ThreadTokenManager::IsThisThreadImpersonating(); }
