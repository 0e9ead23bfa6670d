#pragma once
// What the UI plug-in's tests set up before the core driver loads it: the
// plug-in and its resources in a driver folder (found there by full path),
// and no owner thread keeping the module past its last object.
#include <filesystem>
#include <fstream>
#include <string>

#include "Registry.h"
#include "TestProcess.h"

namespace uiplugintest {

// The data file the tests' drivers name: the core driver finds the UI
// plug-in in the plug-in file beside it, as for a printed job.
inline constexpr char16_t kszDriverDataFile[] = u"ordan.gpd";

// The plug-in file of a driver folder, naming the UI plug-in beside it.
inline void WritePluginFile(const std::string& krstrFolder) {
  std::ofstream(krstrFolder + "/ordan.ini", std::ios::binary) << "[OEMFiles]\r\nOEMConfigFile1=dlgplug.dll\r\n";
}

inline void CopyPluginTo(const std::string& krstrFolder) {
  std::filesystem::create_directories(krstrFolder);
  for (const char* pszFile : {"dlgplug.dll", "dlgplug.dll.rsrc"})
    std::filesystem::copy_file(ordantest::TestProgramFolder() + "/" + pszFile, krstrFolder + "/" + pszFile,
                               std::filesystem::copy_options::overwrite_existing);
  WritePluginFile(krstrFolder);
}

// True when the machine switch "DisableUiPluginOwnerThread" is set to 1.
inline bool DisableOwnerThread() {
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &hKey, nullptr) != ERROR_SUCCESS)
    return false;
  const DWORD kdwDisabled = 1;
  const LONG klStatus = RegSetValueExW(hKey, u"DisableUiPluginOwnerThread", 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&kdwDisabled), sizeof(kdwDisabled));
  RegCloseKey(hKey);
  return klStatus == ERROR_SUCCESS;
}

}  // namespace uiplugintest
