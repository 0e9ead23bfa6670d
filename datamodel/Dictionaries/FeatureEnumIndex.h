#pragma once
// The feature dictionary's primary index: an entry's own feature number.
// Beside the keyed map it keeps a table by number, filled and emptied with
// the map, so that the walks of the settings store find an entry without
// hashing. The generated rows are offered to it: a row's entry is made, and
// its slot filled, at the first use of its number.
#include <cstddef>
#include <vector>

#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "FeatureDictionaryEntry.h"

class HUBMODEL_API FeatureEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry> {
 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                               bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;

  FeatureDictionaryEntry* AddIndexEntry(FeatureDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                        bool& rfMoreKeys) override;
  void RemoveIndexEntries(const FeatureDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const FeatureDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  void DestroyIndexedEntries() override;
  // Files the number of row iRow (a number into GetFeatureTableRows); a
  // number the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);

  // GetEntryRef through the table: ExceptionUnknownKeyRequest for a number
  // without entry, as the map answers it.
  const FeatureDictionaryEntry& GetEntryRefByNumber(DataModelIds::tagFeatureEnum eFeature) const {
    const size_t uiSlot = static_cast<size_t>(eFeature);
    if (uiSlot < m_vByNumber.size() && m_vByNumber[uiSlot] != nullptr) return *m_vByNumber[uiSlot];
    return GetEntryRef(eFeature);
  }

 protected:
  FeatureDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
  void AfterOfferedEntryMade(FeatureDictionaryEntry& roEntry) const override;

 private:
  // The table slot of the number, from what the map now holds.
  void SyncSlot(DataModelIds::tagFeatureEnum eFeature) const;

  // Mutable: a look-up that makes an offered entry fills its slot.
  mutable std::vector<FeatureDictionaryEntry*> m_vByNumber;
};
