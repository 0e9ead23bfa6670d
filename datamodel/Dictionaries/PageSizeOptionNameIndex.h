#pragma once
// The page-size dictionary's index by the Print Schema option name.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeOptionNameIndex : public DictionaryIndexWithDuplicate<CXString, PageSizeDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetMsPageMediaSizeOptionName();
  }
  CXString GetKeyAsString(const CXString& kroKey) const override { return DictionaryKeyTraits<CXString>::ToString(kroKey); }
};
