#pragma once
// The capability dictionary's primary index: type x 65536 + feature number,
// a 32-bit unsigned key.
#include <cstdint>

#include "CapabilityDictionaryEntry.h"
#include "DictionaryIndexWithUnique.h"

class HUBMODEL_API CapabilityEnumAndTypeIndex : public DictionaryIndexWithUnique<uint32_t, CapabilityDictionaryEntry> {
 public:
  uint32_t GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override;
  CXString GetKeyAsString(const uint32_t& kruKey) const override;
};
