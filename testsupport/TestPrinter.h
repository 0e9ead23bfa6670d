#pragma once
// A printer of the spooler stand-in for tests: the name, its port list and
// the driver "Ordan Driver". Null when it cannot be added.
#include <string>

#include "Spooler.h"

namespace ordantest {

inline HANDLE AddTestPrinter(const char16_t* pszName, const char16_t* pszPorts = u"LPT1:") {
  PRINTER_INFO_2W info{};
  std::u16string strName = pszName, strPorts = pszPorts, strDriver = u"Ordan Driver";
  info.pPrinterName = strName.data();
  info.pPortName = strPorts.data();
  info.pDriverName = strDriver.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

}  // namespace ordantest
