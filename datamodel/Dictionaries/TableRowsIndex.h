#pragma once
// A dictionary's primary index over a generated table: the table's rows are
// offered to it, and a row's number is filed, and its entry made, at the
// first use of the number, since a job looks up a few of many. A row offered
// and not yet filed counts as a key and as an offered one. TRows tells the
// table: Count(), Number(iRow) and RowOf(nNumber) (-1: no row).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DictionaryIndexWithUnique.h"

template <class TKey, class TEntry, class TRows>
class TableRowsIndex : public DictionaryIndexWithUnique<TKey, TEntry> {
  using Base = DictionaryIndexWithUnique<TKey, TEntry>;

 public:
  // Takes row iRow for its number; a number the index holds already is
  // refused as AddEntry refuses it.
  void OfferRow(size_t iRow) {
    if (m_vbRowState.empty()) m_vbRowState.assign(TRows::Count(), kRowNotOffered);
    // Only a number filed already (an entry added, a row filed) can be held.
    if (m_vbRowState.at(iRow) != kRowNotOffered ||
        (Base::GetNumberOfKeys() != 0 && this->HasKey(static_cast<TKey>(TRows::Number(iRow)))))
      this->ThrowDuplicateKey(static_cast<TKey>(TRows::Number(iRow)));
    m_vbRowState[iRow] = kRowToFile;
    ++m_cRowsToFile;
  }
  size_t GetNumberOfKeys() const override { return Base::GetNumberOfKeys() + m_cRowsToFile; }
  // The keys offered whose entries are not made yet.
  size_t GetNumberOfOfferedKeys() const { return Base::GetNumberOfOfferedKeys() + m_cRowsToFile; }
  // Calls f(pEntry, iRow) for each key, a row not yet filed as an offered
  // key whose entry is not made. Makes and files nothing.
  template <class F>
  void VisitKeys(F&& f) const {
    for (size_t i = 0; m_cRowsToFile != 0 && i < m_vbRowState.size(); ++i)
      if (m_vbRowState[i] == kRowToFile) f(static_cast<TEntry*>(nullptr), i);
    Base::VisitKeys(f);
  }
  void AddIndexEntriesTo(DictionaryIndex<TEntry>& roOther) override {
    for (size_t i = 0; m_cRowsToFile != 0 && i < m_vbRowState.size(); ++i)
      if (m_vbRowState[i] == kRowToFile) FileRow(i);
    Base::AddIndexEntriesTo(roOther);
  }
  void DestroyIndexedEntries() override {
    Base::DestroyIndexedEntries();
    m_vbRowState.clear();
    m_cRowsToFile = 0;
  }

 protected:
  void BeforeKey(const TKey& kreKey) const override {
    if (m_cRowsToFile == 0) return;
    const int32_t kiRow = TRows::RowOf(static_cast<int32_t>(kreKey));
    if (kiRow >= 0 && m_vbRowState[static_cast<size_t>(kiRow)] == kRowToFile) FileRow(static_cast<size_t>(kiRow));
  }

 private:
  enum : uint8_t { kRowNotOffered = 0, kRowToFile = 1, kRowFiled = 2 };

  void FileRow(size_t iRow) const {
    // Marked first: the filing asks BeforeKey about the same number.
    m_vbRowState[iRow] = kRowFiled;
    --m_cRowsToFile;
    try {
      const_cast<TableRowsIndex*>(this)->OfferKey(static_cast<TKey>(TRows::Number(iRow)), iRow);
    } catch (...) {
      m_vbRowState[iRow] = kRowToFile;
      ++m_cRowsToFile;
      throw;
    }
  }

  // Per row of the table; mutable: a const look-up files the row it meets.
  mutable std::vector<uint8_t> m_vbRowState;
  mutable size_t m_cRowsToFile = 0;
};
