#pragma once
// The page-size dictionary's index by the platform paper number, 0 included.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeMsIdIndex : public DictionaryIndexWithDuplicate<int, PageSizeDictionaryEntry> {
 public:
  int GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetMsId();
  }
  CXString GetKeyAsString(const int& kroKey) const override { return DictionaryKeyTraits<int>::ToString(kroKey); }
};
