#pragma once
// The page-size dictionary's index by the dimension key of the two sides (GetDimensionKey).
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"
#include "HubmodelExport.h"
#include "PageSizeDictionaryEntry.h"

class HUBMODEL_API PageSizeDimensionIndex : public DictionaryIndexWithDuplicate<int, PageSizeDictionaryEntry> {
 public:
  int GetKeyFromEntry(const PageSizeDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return GetDimensionKey(kroEntry.GetWidth(), kroEntry.GetLength());
  }
  CXString GetKeyAsString(const int& kroKey) const override { return DictionaryKeyTraits<int>::ToString(kroKey); }

  // Whole millimetres of the short side in the lower 16 bits, of the long
  // side plus 1 in the upper 16 (each cut to 16 bits): sizes that round to
  // the same millimetres share a key, in either orientation.
  static int GetDimensionKey(const Dimension& kroFirst, const Dimension& kroSecond);
};
