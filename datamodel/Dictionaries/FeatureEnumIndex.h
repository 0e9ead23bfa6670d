#pragma once
// The feature dictionary's primary index: an entry's own feature number,
// over the generated rows of the feature table. Beside the keyed map it
// keeps a table by number, filled and emptied with the map, so that the
// walks of the settings store find an entry without hashing; a row's slot
// is filled when its entry is made.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "FeatureDictionaryEntry.h"
#include "FeatureTableRows.h"
#include "PagedSlots.h"
#include "TableRowsIndex.h"

struct FeatureTableRowsOfIndex {
  static size_t Count() { return GetFeatureTableRowCount(); }
  static int32_t Number(size_t iRow) { return GetFeatureTableRowNumber(iRow); }
  static int32_t RowOf(int32_t nFeature) { return GetFeatureTableRowOfNumber(nFeature); }
};

class HUBMODEL_API FeatureEnumIndex
    : public TableRowsIndex<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry, FeatureTableRowsOfIndex> {
  using Base = TableRowsIndex<DataModelIds::tagFeatureEnum, FeatureDictionaryEntry, FeatureTableRowsOfIndex>;

 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                               bool& rfMoreKeys) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;

  FeatureDictionaryEntry* AddIndexEntry(FeatureDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                        bool& rfMoreKeys) override;
  void RemoveIndexEntries(const FeatureDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const FeatureDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  void DestroyIndexedEntries() override;

  // GetEntryRef through the table: ExceptionUnknownKeyRequest for a number
  // without entry, as the map answers it.
  const FeatureDictionaryEntry& GetEntryRefByNumber(DataModelIds::tagFeatureEnum eFeature) const {
    const FeatureDictionaryEntry* const* kppSlot = m_oByNumber.Find(static_cast<size_t>(eFeature));
    if (kppSlot != nullptr && *kppSlot != nullptr) return **kppSlot;
    return GetEntryRef(eFeature);
  }

  // The chunks of the table by number made so far.
  size_t TableChunksForTesting() const { return m_oByNumber.ChunksMade(); }

 protected:
  FeatureDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
  void AfterOfferedEntryMade(FeatureDictionaryEntry& roEntry) const override;

 private:
  // The table slot of the number, from what the map now holds.
  void SyncSlot(DataModelIds::tagFeatureEnum eFeature) const;

  // Numbers above the run-time range stay in the map alone. Mutable: a
  // look-up that makes an offered entry fills its slot.
  mutable PagedSlots<const FeatureDictionaryEntry*, 5000> m_oByNumber;
};
