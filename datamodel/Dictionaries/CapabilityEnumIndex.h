#pragma once
// The capability dictionary's feature index: all capabilities of a feature
// share its number.
#include "CapabilityDictionaryEntry.h"
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"

class HUBMODEL_API CapabilityEnumIndex
    : public DictionaryIndexWithDuplicate<DataModelIds::tagFeatureEnum, CapabilityDictionaryEntry> {
 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;
};
