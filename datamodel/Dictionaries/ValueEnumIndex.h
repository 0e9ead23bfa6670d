#pragma once
// The value dictionary's primary index: the value number. The generated rows
// are offered to it: each row's entry is made at the first use of its number,
// since a job looks up a few dozen values of 3114.
#include <cstddef>

#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, ValueDictionaryEntry> {
 public:
  DataModelIds::tagValueEnum GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetValueEnum();
  }
  CXString GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const override;

  // Files the number of row iRow (a number into GetValueTableRows); a number
  // the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);

 protected:
  ValueDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
};
