#pragma once
// The feature dictionary's primary index: an entry's own feature number.
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "FeatureDictionaryEntry.h"

class HUBMODEL_API FeatureEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry> {
 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                               bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;
};
