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

RevertToPrinterSelfWrapper::RevertToPrinterSelfWrapper() : m_hPrinterClientToken(nullptr) {}

RevertToPrinterSelfWrapper::~RevertToPrinterSelfWrapper() {
  if (m_hPrinterClientToken == nullptr || RestoreImpersonationToken()) return;
  // The client's identity cannot be put back: going on as the spooler would
  // hand the client the spooler's rights, so the thread acts as nobody.
  plat::Identity::SetThread(plat::Identity::Anonymous());
  CloseHandle(m_hPrinterClientToken);
  m_hPrinterClientToken = nullptr;
}

bool RevertToPrinterSelfWrapper::RemoveImpersonationToken() {
  if (m_hPrinterClientToken != nullptr) return false;
  m_hPrinterClientToken = RevertToPrinterSelf();
  if (m_hPrinterClientToken == nullptr) return false;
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
  m_hPrinterClientToken = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"ImpersonatePrinterClient() - Restored thread's impersonation token.");
  return true;
}
