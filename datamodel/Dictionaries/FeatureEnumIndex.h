#pragma once
// The feature dictionary's primary index: an entry's own feature number.
// Beside the keyed map it keeps a table by number, filled and emptied with
// the map, so that the walks of the settings store find an entry without
// hashing. The generated rows are offered to it: a row's number is filed,
// its entry made and its slot filled at the first use of its number. A row
// offered and not yet filed counts as a key and as an offered one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "FeatureDictionaryEntry.h"

class HUBMODEL_API FeatureEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry> {
  using Base = DictionaryIndexWithUnique<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry>;

 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                               bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;

  FeatureDictionaryEntry* AddIndexEntry(FeatureDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                        bool& rfMoreKeys) override;
  void RemoveIndexEntries(const FeatureDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const FeatureDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  void DestroyIndexedEntries() override;
  // Takes row iRow (a number into GetFeatureTableRows) for its number; a
  // number the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);
  size_t GetNumberOfKeys() const override { return Base::GetNumberOfKeys() + m_cRowsToFile; }
  // The keys offered whose entries are not made yet.
  size_t GetNumberOfOfferedKeys() const { return Base::GetNumberOfOfferedKeys() + m_cRowsToFile; }
  // Calls f(pEntry, iRow) for each key, a row not yet filed as an offered
  // key whose entry is not made. Makes and files nothing.
  template <class F>
  void VisitKeys(F&& f) const {
    for (size_t i = 0; m_cRowsToFile != 0 && i < m_vbRowState.size(); ++i)
      if (m_vbRowState[i] == kRowToFile) f(static_cast<FeatureDictionaryEntry*>(nullptr), i);
    Base::VisitKeys(f);
  }
  void AddIndexEntriesTo(DictionaryIndex<FeatureDictionaryEntry>& roOther) override;

  // GetEntryRef through the table: ExceptionUnknownKeyRequest for a number
  // without entry, as the map answers it.
  const FeatureDictionaryEntry& GetEntryRefByNumber(DataModelIds::tagFeatureEnum eFeature) const {
    const size_t uiSlot = static_cast<size_t>(eFeature);
    if (uiSlot < m_vByNumber.size() && m_vByNumber[uiSlot] != nullptr) return *m_vByNumber[uiSlot];
    return GetEntryRef(eFeature);
  }

 protected:
  void BeforeKey(const DataModelIds::tagFeatureEnum& kreKey) const override;
  FeatureDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
  void AfterOfferedEntryMade(FeatureDictionaryEntry& roEntry) const override;

 private:
  enum : uint8_t { kRowNotOffered = 0, kRowToFile = 1, kRowFiled = 2 };
  void FileRow(size_t iRow) const;

  // Per row of the table; mutable: a const look-up files the row it meets.
  mutable std::vector<uint8_t> m_vbRowState;
  mutable size_t m_cRowsToFile = 0;
  // The table slot of the number, from what the map now holds.
  void SyncSlot(DataModelIds::tagFeatureEnum eFeature) const;

  // Mutable: a look-up that makes an offered entry fills its slot.
  mutable std::vector<FeatureDictionaryEntry*> m_vByNumber;
};
