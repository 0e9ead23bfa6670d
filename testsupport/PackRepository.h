#pragma once
// The machine-wide folder the device compatibility pack check fetches packs
// from, as an administrator names it.
#include <string>

#include "Registry.h"

namespace ordantest {

// False when the registry refuses the key.
inline bool SetPackRepository(const std::u16string& krstrFolder) {
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\DeviceCompatibilityPack", 0, nullptr,
                      0, KEY_WRITE, nullptr, &hKey, nullptr) != 0)
    return false;
  RegSetValueExW(hKey, u"RepositoryUNCPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(krstrFolder.c_str()),
                 static_cast<DWORD>((krstrFolder.size() + 1) * 2));
  RegCloseKey(hKey);
  return true;
}

}  // namespace ordantest
