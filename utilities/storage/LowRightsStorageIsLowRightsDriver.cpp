// Whether a printer's driver keeps its per-user data in the low-rights storage.
#include <vector>

#include "LowRightsStorage.h"
#include "Registry.h"
#include "Spooler.h"

bool LowRightsStorage::IsLowRightsDriver(const CXString& krcsPrinterName, bool /*fUnused*/) {
  HANDLE hPrinter = nullptr;
  if (krcsPrinterName.IsEmpty() || !OpenPrinterW(const_cast<LPWSTR>(krcsPrinterName.GetLpcwstr()), &hPrinter, nullptr)) {
    return false;
  }
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  std::vector<BYTE> vecValue;
  DWORD dwError = GetPrinterDataExW(hPrinter, u"PrinterDriverData", u"XLRSVersion", &dwType, nullptr, 0, &cbNeeded);
  if (dwError == ERROR_MORE_DATA && cbNeeded >= sizeof(WCHAR)) {
    vecValue.resize(cbNeeded);
    dwError = GetPrinterDataExW(hPrinter, u"PrinterDriverData", u"XLRSVersion", &dwType, vecValue.data(), cbNeeded,
                                &cbNeeded);
  }
  ClosePrinter(hPrinter);
  return dwError == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ) && vecValue.size() >= 2 &&
         (vecValue[0] != 0 || vecValue[1] != 0);
}
