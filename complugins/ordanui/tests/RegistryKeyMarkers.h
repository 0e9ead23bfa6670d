#pragma once
// Registry keys the removal tests plant and look for: a key made with a
// marker value, and whether a key still opens.
#include <gtest/gtest.h>

#include <memory>

#include "CXString.h"
#include "HKeyRegistry.h"
#include "RegistryKey.h"

namespace registrymarks {

inline void CreateKey(_HKEYREGISTRY_ eRoot, const CXString& krcsPath) {
  RegistryKey oRoot(eRoot);
  LONG lStatus = 0;
  std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(oRoot, krcsPath, KEY_ALL_ACCESS, lStatus, false);
  ASSERT_TRUE(apoKey) << lStatus;
  apoKey->SetLongValue(CXString(u"Marker"), 1);
}

inline bool KeyExists(_HKEYREGISTRY_ eRoot, const CXString& krcsPath) {
  RegistryKey oRoot(eRoot);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  return RegistryKey::OpenRegistryKey(apoKey, oRoot, krcsPath, KEY_READ, lStatus) && apoKey;
}

}  // namespace registrymarks
