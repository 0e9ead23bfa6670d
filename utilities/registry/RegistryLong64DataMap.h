#pragma once
// A 64-bit number setting read from and written as REG_QWORD.
#include "PlatformTypes.h"
#include "RegistryDataMap.h"

class TOOLBASE_API RegistryLong64DataMap : public RegistryDataMap {
 public:
  RegistryLong64DataMap(const CXString& krcsValueName, value_entW* pValueEntry, LONGLONG* pDataReference);
  ~RegistryLong64DataMap() override;
  void UpdateRegistryValueFromDataReference(RegistryKey& roKey) override;
  void UpdateDataReferenceFromRegistryValue() override;
  void Dump() const override;

 private:
  LONGLONG* m_pDataReference;
};
