#include "CapabilityEnumAndTypeIndex.h"

#include "CapabilityId.h"

uint32_t CapabilityEnumAndTypeIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const {
  return kroEntry.GetUniqueCapabilityId().GetValueForChecksum();
}

CXString CapabilityEnumAndTypeIndex::GetKeyAsString(const uint32_t& kruKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kruKey));
}
