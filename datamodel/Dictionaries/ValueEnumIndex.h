#pragma once
// The value dictionary's primary index: the value number. Rows of the
// generated table offered to it count as filed from then on, but a row's
// entry is made and filed only when a key first meets its number: a job
// looks up a few dozen values of 3114. A walk over the whole index files
// every row first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, ValueDictionaryEntry> {
  using Base = DictionaryIndexWithUnique<DataModelIds::tagValueEnum, ValueDictionaryEntry>;

 public:
  DataModelIds::tagValueEnum GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetValueEnum();
  }
  CXString GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const override;

  // Takes row iRow (a number into GetValueTableRows) as filed; a number the
  // index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);
  size_t GetNumberOfKeys() const override { return Base::GetNumberOfKeys() + m_cRowsToFile; }
  void AddIndexEntriesTo(DictionaryIndex<ValueDictionaryEntry>& roOther) override;

 protected:
  void BeforeKey(const DataModelIds::tagValueEnum& kreKey) const override;

 private:
  enum RowState : uint8_t { ROW_NOT_OFFERED, ROW_TO_FILE, ROW_FILED };
  void FileRow(size_t iRow) const;

  // By row; a filed row's entry may have left since, under its own key.
  mutable std::vector<RowState> m_veRows;
  mutable size_t m_cRowsToFile = 0;
};
