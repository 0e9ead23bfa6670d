#pragma once
// A text setting read from and written as REG_SZ.
#include "PlatformTypes.h"
#include "RegistryDataMap.h"

class TOOLBASE_API RegistryStringDataMap : public RegistryDataMap {
 public:
  RegistryStringDataMap(const CXString& krcsValueName, value_entW* pValueEntry, CXString* pDataReference);
  ~RegistryStringDataMap() override;
  void UpdateRegistryValueFromDataReference(RegistryKey& roKey) override;
  void UpdateDataReferenceFromRegistryValue() override;
  void Dump() const override;

 private:
  CXString* m_pDataReference;
};
