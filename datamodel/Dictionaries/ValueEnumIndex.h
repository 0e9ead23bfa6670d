#pragma once
// The value dictionary's primary index: the value number. The generated rows
// are offered to it: each row's number is filed at its first use and its
// entry made then too, since a job looks up a few hundred values of 3114.
// A row offered and not yet filed counts as a key and as an offered one.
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

  // Takes row iRow (a number into GetValueTableRows) for its number; a
  // number the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);

  size_t GetNumberOfKeys() const override { return Base::GetNumberOfKeys() + m_cRowsToFile; }
  // The keys offered whose entries are not made yet.
  size_t GetNumberOfOfferedKeys() const { return Base::GetNumberOfOfferedKeys() + m_cRowsToFile; }
  void AddIndexEntriesTo(DictionaryIndex<ValueDictionaryEntry>& roOther) override;
  void DestroyIndexedEntries() override;

 protected:
  void BeforeKey(const DataModelIds::tagValueEnum& kreKey) const override;
  ValueDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;

 private:
  enum : uint8_t { kRowNotOffered = 0, kRowToFile = 1, kRowFiled = 2 };
  void FileRow(size_t iRow) const;

  // Per row of the table; mutable: a const look-up files the row it meets.
  mutable std::vector<uint8_t> m_vbRowState;
  mutable size_t m_cRowsToFile = 0;
};
