#pragma once
// The value dictionary's feature index: one key per feature of an entry, the
// feature number; many entries share a key.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValueFeatureEnumIndex
    : public DictionaryIndexWithDuplicate<DataModelIds::tagFeatureEnum, ValueDictionaryEntry> {
 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                               bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;
  // The key of the entry for one of its features; a feature the entry lacks
  // is reported and its number given all the same.
  static DataModelIds::tagFeatureEnum GetKeyFromEntryForFeature(const ValueDictionaryEntry& kroKeySource,
                                                                const FeatureId& kroFeature);
};
