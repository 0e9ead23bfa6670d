#pragma once
// The administrator's configuration folder for a test or a fuzz target on a
// platform root of its own: the folder named machine-wide as the
// configuration repository, its files read again on every use (no cache
// time), with an empty common configuration file in it.
#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformPath.h"
#include "Registry.h"

namespace ordantest {

// False when the registry refuses the key.
inline bool MakeAdministratorConfigurationFolder(const std::string& krFolder) {
  std::filesystem::create_directories(krFolder);
  std::ofstream(krFolder + "/CommonConfiguration.xml") << "<Configuration/>";
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration", 0, nullptr, 0,
                      KEY_WRITE, nullptr, &hKey, nullptr) != 0)
    return false;
  const std::u16string strFolder = plat::ToWindowsPath(krFolder);
  RegSetValueExW(hKey, u"RepositoryUNCPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(strFolder.c_str()),
                 static_cast<DWORD>((strFolder.size() + 1) * 2));
  const DWORD dwNoCache = 0;
  RegSetValueExW(hKey, u"CacheExpirationInMinutes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwNoCache),
                 sizeof(dwNoCache));
  RegCloseKey(hKey);
  return true;
}

}  // namespace ordantest
