#pragma once
// The page-size dictionary's index by the page-size value: the primary index.
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, PageSizeDictionaryEntry> {
 public:
  DataModelIds::tagValueEnum GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetValueId().GetValueEnum();
  }
  CXString GetKeyAsString(const DataModelIds::tagValueEnum& kroKey) const override { return DictionaryKeyTraits<DataModelIds::tagValueEnum>::ToString(kroKey); }
};
