#include "FeatureEnumIndex.h"

DataModelIds::tagFeatureEnum FeatureEnumIndex::GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned,
                                                               bool&) const {
  return kroEntry.GetFeatureEnum();
}

CXString FeatureEnumIndex::GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}
