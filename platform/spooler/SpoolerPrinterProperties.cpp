// PrinterPropertiesW of the spooler stand-in: the sheets are the driver's;
// the spooler only finds the printer and hands the call on.
#include <atomic>
#include <string>

#include "Spooler.h"
#include "SpoolerInternal.h"

namespace {
std::atomic<SpoolerCoreDriverUiPrinterProperties> g_pfnCoreDriverUiPrinterProperties{nullptr};
}  // namespace

BOOL PrinterPropertiesW(HWND hWnd, HANDLE hPrinter) {
  platspool::CountCall("PrinterPropertiesW");
  std::u16string strName;
  if (hPrinter == nullptr || !platspool::NameOf(hPrinter, &strName)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (const SpoolerCoreDriverUiPrinterProperties kpfn = g_pfnCoreDriverUiPrinterProperties.load()) {
    BOOL fServed = FALSE;
    const BOOL kf = kpfn(hWnd, hPrinter, &fServed);
    if (fServed) return kf;
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

void SpoolerSetCoreDriverUiPrinterProperties(SpoolerCoreDriverUiPrinterProperties pfnPrinterProperties) {
  g_pfnCoreDriverUiPrinterProperties.store(pfnPrinterProperties);
}
