#pragma once
// The core driver's helper interface for code that runs in an application
// (or the 32-bit applications' print host), where the core driver hands it
// to nobody: the manager creates the driver's own print ticket provider from
// its configuration module and binds it to the printer, which binds the
// driver's plug-in provider with the helper; that provider leaves the
// helper's address and its process in the printer's job-data items 40 and
// 41, which the manager reads back. The provider and the module stay held
// while the manager lives, since the helper is theirs. One thread; the UI
// plug-in's build only.
#include "PlatformTypes.h"

class IPrintCoreHelper;
class IPrintTicketProvider;

class IPrintCoreHelperManager {
 public:
  IPrintCoreHelperManager() = default;
  // Releases the provider, then frees the module; the helper is not
  // released (it is borrowed).
  virtual ~IPrintCoreHelperManager();
  virtual void Reserved() {}
  IPrintCoreHelperManager(const IPrintCoreHelperManager&) = delete;
  IPrintCoreHelperManager& operator=(const IPrintCoreHelperManager&) = delete;

  // The helper, or null outside an application and the print host (nothing
  // is loaded there) and when any step fails (reported). Once obtained it is
  // answered at once; a failed attempt is made again on the next call.
  IPrintCoreHelper* GetIPrintCoreHelperPtr(HANDLE hPrinter);

  // Items 40 (8 bytes, the address) and 41 (this process) of the printer's
  // job data; null when either does not hold.
  static IPrintCoreHelper* ReadHelperFromJobData(HANDLE hPrinter);

 private:
  void ReleaseProviderAndModule();

  HMODULE m_hCoreUiModule = nullptr;
  IPrintTicketProvider* m_pCorePrintTicketProvider = nullptr;
  IPrintCoreHelper* m_pPrintCoreHelper = nullptr;
};
