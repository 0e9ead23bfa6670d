#pragma once
// Printers of the spooler stand-in for tests: a printer of a name, its port
// list and a driver ("Ordan Driver" unless named), null when it cannot be
// added; and a version 3 driver of a name with its files.
#include <string>

#include "Spooler.h"

namespace ordantest {

inline HANDLE AddTestPrinter(const char16_t* pszName, const char16_t* pszPorts = u"LPT1:",
                             const char16_t* pszDriver = u"Ordan Driver") {
  PRINTER_INFO_2W info{};
  std::u16string strName = pszName, strPorts = pszPorts, strDriver = pszDriver;
  info.pPrinterName = strName.data();
  info.pPortName = strPorts.data();
  info.pDriverName = strDriver.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

// The dependent files are null-separated paths; the list's closing second
// null is added here, so one path needs none. No configuration file or data
// file when it is empty.
inline BOOL AddTestPrinterDriver(const std::u16string& krstrDriver, const std::u16string& krstrDriverPath,
                                 const std::u16string& krstrDependentFiles, const std::u16string& krstrConfig = {},
                                 const std::u16string& krstrDataFile = {}) {
  std::u16string driver = krstrDriver, path = krstrDriverPath, files = krstrDependentFiles, config = krstrConfig,
                 data = krstrDataFile;
  files.push_back(u'\0');
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = path.data();
  if (!config.empty()) info.pConfigFile = config.data();
  if (!data.empty()) info.pDataFile = data.data();
  info.pDependentFiles = files.data();
  return AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info));
}

}  // namespace ordantest
