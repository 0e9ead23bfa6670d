#pragma once
// The value dictionary's primary index: the value number.
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, ValueDictionaryEntry> {
 public:
  DataModelIds::tagValueEnum GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetValueEnum();
  }
  CXString GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const override;
};
