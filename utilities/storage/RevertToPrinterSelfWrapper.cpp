#include "RevertToPrinterSelfWrapper.h"

#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformPrinterClient.h"

namespace {

// The innermost wrapper of the thread that holds a saved client token; each
// holder links to the one it hid.
thread_local RevertToPrinterSelfWrapper* t_pHolder = nullptr;

}  // namespace

RevertToPrinterSelfWrapper::RevertToPrinterSelfWrapper()
    : m_hPrinterClientToken(nullptr), m_pOuterHolder(nullptr) {}

RevertToPrinterSelfWrapper::~RevertToPrinterSelfWrapper() {
  if (m_hPrinterClientToken == nullptr || RestoreImpersonationToken()) return;
  // The client's identity cannot be put back: going on as the spooler would
  // hand the client the spooler's rights, so the thread acts as nobody.
  plat::Identity::SetThread(plat::Identity::Anonymous());
  Unlink();
  CloseHandle(m_hPrinterClientToken);
  m_hPrinterClientToken = nullptr;
}

HANDLE RevertToPrinterSelfWrapper::GetSavedPrinterClientToken() {
  return t_pHolder != nullptr ? t_pHolder->m_hPrinterClientToken : nullptr;
}

void RevertToPrinterSelfWrapper::Unlink() {
  for (RevertToPrinterSelfWrapper** pp = &t_pHolder; *pp != nullptr; pp = &(*pp)->m_pOuterHolder) {
    if (*pp == this) {
      *pp = m_pOuterHolder;
      break;
    }
  }
  m_pOuterHolder = nullptr;
}

bool RevertToPrinterSelfWrapper::RemoveImpersonationToken() {
  if (m_hPrinterClientToken != nullptr) return false;
  m_hPrinterClientToken = RevertToPrinterSelf();
  if (m_hPrinterClientToken == nullptr) return false;
  m_pOuterHolder = t_pHolder;
  t_pHolder = this;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"RevertToPrinterSelf() - Removed thread's impersonation token.");
  return true;
}

bool RevertToPrinterSelfWrapper::RemoveImpersonationTokenOnlyIfInSpooler() {
  if (!DriverLoadedContext().IsSpoolerContext()) return false;
  return RemoveImpersonationToken();
}

bool RevertToPrinterSelfWrapper::RestoreImpersonationToken() {
  if (m_hPrinterClientToken == nullptr) return false;
  if (ImpersonatePrinterClient(m_hPrinterClientToken) != 1) {
    const DWORD dwError = GetLastError();
    X_ASSERT(false, u"ImpersonatePrinterClient() failed to restore the thread's impersonation token. %s",
             OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
    return false;
  }
  Unlink();
  m_hPrinterClientToken = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"ImpersonatePrinterClient() - Restored thread's impersonation token.");
  return true;
}
