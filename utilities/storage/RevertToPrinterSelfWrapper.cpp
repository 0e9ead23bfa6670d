#include "RevertToPrinterSelfWrapper.h"

#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "OrdanDebugMsg.h"
#include "PlatformPrinterClient.h"

RevertToPrinterSelfWrapper::RevertToPrinterSelfWrapper() : m_hPrinterClientToken(nullptr) {}

RevertToPrinterSelfWrapper::~RevertToPrinterSelfWrapper() { RestoreImpersonationToken(); }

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
  if (ImpersonatePrinterClient(m_hPrinterClientToken) != 1) return false;
  m_hPrinterClientToken = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"ImpersonatePrinterClient() - Restored thread's impersonation token.");
  return true;
}
