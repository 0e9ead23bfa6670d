#pragma once
// A 32-bit number setting read from and written as REG_DWORD.
#include "PlatformTypes.h"
#include "RegistryDataMap.h"

class TOOLBASE_API RegistryLongDataMap : public RegistryDataMap {
 public:
  RegistryLongDataMap(const CXString& krcsValueName, value_entW* pValueEntry, LONG* pDataReference);
  ~RegistryLongDataMap() override;
  void UpdateRegistryValueFromDataReference(RegistryKey& roKey) override;
  void UpdateDataReferenceFromRegistryValue() override;
  void Dump() const override;

 private:
  LONG* m_pDataReference;
};
