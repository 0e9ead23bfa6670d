#pragma once
// Access control of a registry key below a hive, created when missing.
#include <memory>

#include "HKeyRegistry.h"
#include "ResourceAccessControl.h"

class RegistryKey;

class TOOLBASE_API RegistryAccessControl : public ResourceAccessControl {
 public:
  RegistryAccessControl(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, bool fWriteAccess);
  ~RegistryAccessControl() override;
  void Dump() const override {}

 protected:
  HANDLE GetHandle() override;
  std::u16string SecurityObjectName() const override;

 private:
  _HKEYREGISTRY_ m_eHive;
  CXString m_sKeyName;
  std::unique_ptr<RegistryKey> m_pRegistryKey;
};
