#pragma once
// The page-size dictionary's index by the page-size type.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeTypeIndex : public DictionaryIndexWithDuplicate<int, PageSizeDictionaryEntry> {
 public:
  int GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return static_cast<int>(kroEntry.GetType());
  }
  CXString GetKeyAsString(const int& kroKey) const override { return DictionaryKeyTraits<int>::ToString(kroKey); }
};
