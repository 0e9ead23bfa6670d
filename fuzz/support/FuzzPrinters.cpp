#include "FuzzPrinters.h"

#include "FuzzSupport.h"
#include "Spooler.h"

namespace fuzzsupport {

HANDLE AddPrinterWithDriver(const std::u16string& printer, const std::u16string& driver,
                            const std::u16string& dataFile, const std::u16string& dependentFiles,
                            const std::u16string& maker) {
  std::u16string name = printer, driverName = driver, path = u"C:\\D\\unidrv.dll", data = dataFile,
                 config = u"C:\\D\\unidrvui.dll", files = dependentFiles, manufacturer = maker, port = u"LPT1:";
  DRIVER_INFO_6W info{};
  info.cVersion = 3;
  info.pName = driverName.data();
  info.pDriverPath = path.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pDependentFiles = files.data();
  info.pszMfgName = manufacturer.empty() ? nullptr : manufacturer.data();
  CHECK(AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info)));
  PRINTER_INFO_2W printerInfo{};
  printerInfo.pPrinterName = name.data();
  printerInfo.pDriverName = driverName.data();
  printerInfo.pPortName = port.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printerInfo));
  CHECK(h != nullptr);
  return h;
}

}  // namespace fuzzsupport
