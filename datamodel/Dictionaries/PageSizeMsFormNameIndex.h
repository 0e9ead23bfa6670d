#pragma once
// The page-size dictionary's index by the platform form name, the empty one included.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeMsFormNameIndex : public DictionaryIndexWithDuplicate<CXString, PageSizeDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetMsFormName();
  }
  CXString GetKeyAsString(const CXString& kroKey) const override { return DictionaryKeyTraits<CXString>::ToString(kroKey); }
};
