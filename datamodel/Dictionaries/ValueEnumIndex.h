#pragma once
// The value dictionary's primary index: the value number, over the
// generated rows of the value table.
#include <cstddef>
#include <cstdint>

#include "DataModelIds.h"
#include "TableRowsIndex.h"
#include "ValueDictionaryEntry.h"
#include "ValueTableRows.h"

struct ValueTableRowsOfIndex {
  static size_t Count() { return GetValueTableRowCount(); }
  static int32_t Number(size_t iRow) { return GetValueTableRow(iRow).nValue; }
  static int32_t RowOf(int32_t nValue) { return GetValueTableRowOfValue(nValue); }
};

class HUBMODEL_API ValueEnumIndex
    : public TableRowsIndex<DataModelIds::tagValueEnum, ValueDictionaryEntry, ValueTableRowsOfIndex> {
 public:
  DataModelIds::tagValueEnum GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetValueEnum();
  }
  CXString GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const override;

 protected:
  ValueDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
};
