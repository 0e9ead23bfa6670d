#include "ThreadTokenManager.h"

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"

namespace {
CXString LastErrorText() { return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true); }
}  // namespace

ThreadTokenManager::ThreadTokenManager() : m_hThreadToken(INVALID_HANDLE_VALUE) {
  HANDLE hOpened = nullptr;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_DUPLICATE | TOKEN_IMPERSONATE | TOKEN_QUERY, TRUE, &hOpened)) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Thread has no impersonation token, or error: %s", LastErrorText());
    return;
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Found impersonation token on thread.");
  if (DuplicateHandle(GetCurrentProcess(), hOpened, GetCurrentProcess(), &m_hThreadToken, 0, FALSE,
                      DUPLICATE_SAME_ACCESS)) {
    if (!CloseHandle(hOpened)) X_ASSERT(0, u"ThreadTokenManager(): CloseHandle() failed for token: %s", LastErrorText());
  } else {
    X_ASSERT(0, u"ThreadTokenManager(): DuplicateHandle() failed for token: %s", LastErrorText());
    m_hThreadToken = hOpened;
  }
}

ThreadTokenManager::~ThreadTokenManager() {
  if (m_hThreadToken == INVALID_HANDLE_VALUE) return;
  if (!CloseHandle(m_hThreadToken))
    X_ASSERT(0, u"~ThreadTokenManager(): CloseHandle() failed for token: %s", LastErrorText());
}

bool ThreadTokenManager::SetThreadToken() {
  if (m_hThreadToken == INVALID_HANDLE_VALUE) return false;
  if (!::SetThreadToken(nullptr, m_hThreadToken)) {
    X_ASSERT(0, u"ThreadTokenManager::SetThreadToken(): SetThreadToken() failed: %s", LastErrorText());
    return false;
  }
  return true;
}

bool ThreadTokenManager::IsThisThreadImpersonating() {
  HANDLE hToken = nullptr;
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken)) {
    CloseHandle(hToken);
    return true;
  }
  X_ASSERT(GetLastError() == 1008L || GetLastError() == 5L,
           u"OpenThreadToken failed with error other than no token. %s", LastErrorText());
  return false;
}
