#pragma once
// Binds one value of a multi-value request (RegistryMultiValueOperations) to
// a variable of its owner: after the request it copies the value into the
// variable, after checking its registry type; it also writes the variable
// into a key, which is how missing values receive their defaults.
#include "CXString.h"
#include "ToolbaseExport.h"

class RegistryKey;
struct value_entW;

class TOOLBASE_API RegistryDataMap {
 public:
  RegistryDataMap(const CXString& krcsValueName, value_entW* pValueEntry);
  RegistryDataMap(const RegistryDataMap&) = delete;
  RegistryDataMap& operator=(const RegistryDataMap&) = delete;
  virtual ~RegistryDataMap();
  // Writes the variable under the value name (the key's typed setter).
  virtual void UpdateRegistryValueFromDataReference(RegistryKey& roKey) = 0;
  // Copies the value of the request's record into the variable; a value of
  // another registry type is reported and leaves the variable unchanged.
  virtual void UpdateDataReferenceFromRegistryValue() = 0;
  virtual void Dump() const;

  const CXString& GetValueName() const { return m_csValueName; }

 protected:
  CXString m_csValueName;
  value_entW* m_pValueEntry;
};
