#pragma once
// A Boolean setting read from and written as REG_BINARY.
#include "PlatformTypes.h"
#include "RegistryDataMap.h"

class TOOLBASE_API RegistryBoolDataMap : public RegistryDataMap {
 public:
  RegistryBoolDataMap(const CXString& krcsValueName, value_entW* pValueEntry, bool* pDataReference);
  ~RegistryBoolDataMap() override;
  void UpdateRegistryValueFromDataReference(RegistryKey& roKey) override;
  void UpdateDataReferenceFromRegistryValue() override;
  void Dump() const override;

 private:
  bool* m_pDataReference;
};
