#include "FuzzPrinters.h"

#include <dlfcn.h>

#include <filesystem>

#include "FuzzSupport.h"
#include "PortMonitorBroker.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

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
  return AddPrinterOn(name, driverName, port);
}

HANDLE AddPrinterOn(const std::u16string& printer, const std::u16string& driver, const std::u16string& port) {
  std::u16string name = printer, driverName = driver, portName = port;
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driverName.data();
  info.pPortName = portName.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  CHECK(h != nullptr);
  return h;
}

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::string MakeDlgplugPlatformRoot(const char* pszName) {
  for (const char* pszLibrary : {"libfiltkit.so", "libplatxps.so", "libdrawkit.so"})
    CHECK(dlopen((ProgramFolder() + "/" + pszLibrary).c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr);
  const std::string kstrRoot = MakePlatformRoot(pszName, true);
  std::filesystem::create_directories(kstrRoot + "/drive_c/D");
  std::filesystem::copy_file(ProgramFolder() + "/dlgplug.dll", kstrRoot + "/drive_c/D/dlgplug.dll");
  HKEY hKey = nullptr;
  CHECK(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &hKey, nullptr) == ERROR_SUCCESS);
  const DWORD kdwDisabled = 1;
  RegSetValueExW(hKey, u"DisableUiPluginOwnerThread", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kdwDisabled),
                 sizeof(kdwDisabled));
  RegCloseKey(hKey);
  return kstrRoot;
}

void AnswerPortMonitorInProcess(std::function<void(const std::u16string&)> fnAsked) {
  plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(),
                             [fnAsked = std::move(fnAsked)](const std::u16string& krCommand, const BYTE* pInput,
                                                            DWORD cbInput, BYTE* pOutput, DWORD cbOutput,
                                                            DWORD* pcbNeeded, const plat::Identity& krCaller) {
                               if (fnAsked) fnAsked(krCommand);
                               return plat::PortMonitorBroker::Answer(krCommand, pInput, cbInput, pOutput, cbOutput,
                                                                      pcbNeeded, krCaller);
                             });
}

}  // namespace fuzzsupport
