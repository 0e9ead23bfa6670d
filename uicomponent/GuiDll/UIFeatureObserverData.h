#pragma once
// The value entries of a feature-observer control's definition: for each
// value the text to show (a text-library number below 65536, else the text's
// address) and the string request that computes it. Read only; the records
// outlive it.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "PanelkitExport.h"
#include "UIDefinitionRecords.h"

class PANELKIT_API UIFeatureObserverData {
 public:
  struct ValueEntry {
    int32_t iValue;
    UITextField text;
    int32_t iStringRequest;
  };

  UIFeatureObserverData() = default;
  explicit UIFeatureObserverData(std::vector<ValueEntry> vEntries) : m_vEntries(std::move(vEntries)) {}

  const std::vector<ValueEntry>& getValueEntries() const { return m_vEntries; }
  // The first entry of the value, none when no entry has it.
  const ValueEntry* findEntry(int32_t iValue) const {
    for (const ValueEntry& kro : m_vEntries)
      if (kro.iValue == iValue) return &kro;
    return nullptr;
  }

 private:
  std::vector<ValueEntry> m_vEntries;
};
