#include "CapabilityEnumIndex.h"

#include "CapabilityId.h"

DataModelIds::tagFeatureEnum CapabilityEnumIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned,
                                                                  bool&) const {
  return kroEntry.GetUniqueCapabilityId().GetFeatureEnum();
}

CXString CapabilityEnumIndex::GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}
