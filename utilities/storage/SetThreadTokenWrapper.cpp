#include "SetThreadTokenWrapper.h"

#include "CXString.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformThreadToken.h"
#include "ThreadTokenManager.h"

namespace {
bool IsValidToken(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
}  // namespace

SetThreadTokenWrapper::SetThreadTokenWrapper() : m_fApplied(false) {}

SetThreadTokenWrapper::~SetThreadTokenWrapper() {
  if (m_fApplied) RemoveImpersonationToken();
}

bool SetThreadTokenWrapper::ApplyImpersonationToken(HANDLE hUserToken) {
  if (!IsValidToken(hUserToken)) {
    ORDAN_CHECK_FAIL_(Assert, "Printer::IsValidHandle(hUserToken)", true, u"Illegal token value, %p",
                      static_cast<const void*>(hUserToken));
    return false;
  }
  if (IsThisThreadImpersonating()) return false;
  if (SetThreadToken(nullptr, hUserToken)) {
    m_fApplied = true;
    return true;
  }
  const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
  ORDAN_CHECK_FAIL_(Assert, "0", true, u"SetThreadToken(NULL, %p) Failed to set impersonation token. %s",
                    static_cast<const void*>(hUserToken), csError.GetLpcwstr());
  return false;
}

bool SetThreadTokenWrapper::RemoveImpersonationToken() {
  m_fApplied = false;
  if (RevertToSelf()) return true;
  const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
  ORDAN_CHECK_FAIL_(Assert, "0", true, u"RevertToSelf Failed to remove impersonation token. %s", csError.GetLpcwstr());
  return false;
}

bool SetThreadTokenWrapper::IsThisThreadImpersonating() { return ThreadTokenManager::IsThisThreadImpersonating(); }
