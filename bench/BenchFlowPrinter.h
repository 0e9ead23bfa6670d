/*
 * Registers a driver that lists flowplug.dll among its dependent files, then a printer that names
 * this driver. The DLL comes from the running executable's folder, and the workflow folder is set
 * to its copy before either is added.
 */
#pragma once
// A printer of a driver whose workflow plug-in is flowplug, copied into the
// benchmark's root as an installation would place it.
#include <filesystem>
#include <string>

#include "CXString.h"
#include "PlatformProcess.h"
#include "PortMonitorBroker.h"
#include "Spooler.h"
#include "WorkflowDllTestSeam.h"

namespace bench {

inline std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path oProgram = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : oProgram.parent_path().string();
}

// Null when the printer could not be added.
inline HANDLE AddFlowPluginPrinter(const std::string& krstrRootFolder, std::u16string strPrinter,
                                   std::u16string strDriver) {
  plat::SetProcessKind(plat::ProcessKind::Application);
  plat::PortMonitorBroker::Install();
  std::filesystem::create_directories(krstrRootFolder + "/drive_c/flow");
  std::error_code ec;
  // Without an overwrite option a copy already there stays, and the error lands in ec instead of
  // throwing, so a second call on the same root goes on.
  std::filesystem::copy_file(ProgramFolder() + "/flowplug.dll", krstrRootFolder + "/drive_c/flow/flowplug.dll", ec);
  SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
  // The list needs two closing nulls: 34 units are 15 + 1 and 17 + 1, and the string's own
  // terminator is the second.
  std::u16string strPath = u"C:\\D\\unidrv.dll", strConfig = u"C:\\D\\unidrvui.dll",
                 strFiles(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34), strPort = u"LPT1:";
  DRIVER_INFO_3W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver));
  PRINTER_INFO_2W oInfo{};
  oInfo.pPrinterName = strPrinter.data();
  oInfo.pPortName = strPort.data();
  // Must match the pName registered above.
  oInfo.pDriverName = strDriver.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
}

}  // namespace bench
