#pragma once
// The page-size dictionary's index by the maker's name: the override display string, else the default one.
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeOrdanNameIndex : public DictionaryIndexWithDuplicate<CXString, PageSizeDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetOverrideDisplayString().IsEmpty() ? kroEntry.GetDefaultDisplayString() : kroEntry.GetOverrideDisplayString();
  }
  CXString GetKeyAsString(const CXString& kroKey) const override { return DictionaryKeyTraits<CXString>::ToString(kroKey); }
};
