#pragma once
// The capability dictionary's primary index: type x 65536 + feature number,
// a 32-bit unsigned key. Beside the keyed map it keeps a table by feature
// number (built-in and run-time ranges) and type, filled and emptied with the
// map, so that the walks of the settings store find a capability's entry
// without hashing. The generated rows are offered to it: a row's entry is
// made, and its slot filled, at the first use of its key. The offered rows
// are held by row, found through the table's keys, and filed in the map, in
// the order offered, only when the map itself is first needed (a key added
// or taken away, a walk, a look-up by key alone): the map then stands as an
// immediate filing would have left it, and a job that only looks up
// capabilities by feature and type never fills it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CapabilityDictionaryEntry.h"
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"
#include "PagedSlots.h"

class HUBMODEL_API CapabilityEnumAndTypeIndex : public DictionaryIndexWithUnique<uint32_t, CapabilityDictionaryEntry> {
 public:
  uint32_t GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override;
  CXString GetKeyAsString(const uint32_t& kruKey) const override;

  CapabilityDictionaryEntry* AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) override;
  void RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  void DestroyIndexedEntries() override;
  void AddIndexEntriesTo(DictionaryIndex<CapabilityDictionaryEntry>& roOther) override;
  size_t GetNumberOfKeys() const override;
  ~CapabilityEnumAndTypeIndex() override;
  // Files the key of row iRow (a number into GetCapabilityTableRows); a key
  // the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);
  // Room for that many keys in the map, made when the map is filled.
  void Reserve(size_t cKeys);
  // The keys offered whose entries are not made yet.
  size_t GetNumberOfOfferedKeys() const;
  // As the map's walk: the held rows filed first.
  template <class F>
  void VisitKeys(F&& f) const {
    FileHeldRows();
    DictionaryIndexWithUnique::VisitKeys(std::forward<F>(f));
  }

  // GetEntryRef of the capability's key through the table:
  // ExceptionUnknownKeyRequest for a capability without entry, as the map
  // answers it.
  const CapabilityDictionaryEntry& GetEntryRefByFeatureAndType(DataModelIds::tagFeatureEnum eFeature,
                                                               DataModelIds::CapabilityTypeEnum eType) const;
  // The feature numbers the table by number covers; numbers above the
  // run-time range stay in the map alone.
  static constexpr size_t kcTableSize = 5000;
  // The chunks of the table by number made so far.
  size_t TableChunksForTesting() const { return m_oRowsByNumber.ChunksMade(); }
  // FindEntry of the capability's key through the table.
  const CapabilityDictionaryEntry* FindEntryByFeatureAndType(DataModelIds::tagFeatureEnum eFeature,
                                                             DataModelIds::CapabilityTypeEnum eType) const;
  // HasKey of the capability's key through the table: whether it has an
  // entry, made or only offered; makes none.
  bool HasFeatureAndType(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType) const;

 protected:
  CapabilityDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
  void AfterOfferedEntryMade(CapabilityDictionaryEntry& roEntry) const override;
  // Every use of the map by key comes here first: the held rows are filed.
  void BeforeKey(const uint32_t&) const override { FileHeldRows(); }

 private:
  static constexpr size_t kTypeCount = DataModelIds::CAPTYPE_NO_MORE_ENUMS - DataModelIds::CAPTYPE_ANY + 1;
  using TypeRow = std::array<CapabilityDictionaryEntry*, kTypeCount>;

  // The table slot of the entry's capability, from what the map now holds.
  void SyncSlot(const CapabilityDictionaryEntry& kroEntry) const;
  // The slot of the capability set to the entry (null: none).
  void SetSlot(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType,
               const CapabilityDictionaryEntry* kpoEntry) const;
  // While rows are held: whether the key has a row offered, and its entry,
  // made here on first use (null: no row offered).
  bool IsHeld(uint32_t uKey) const;
  const CapabilityDictionaryEntry* FindHeld(uint32_t uKey) const;
  // Files the held rows in the map in row order, all or none, and ends the
  // holding; the map is empty until then.
  void FileHeldRows() const;
  static CapabilityDictionaryEntry* OfferedTag() { return reinterpret_cast<CapabilityDictionaryEntry*>(uintptr_t{1}); }
  // The slot of a capability inside the table's range (an empty one for a
  // feature without row), else null.
  CapabilityDictionaryEntry* const* SlotOf(DataModelIds::tagFeatureEnum eFeature,
                                           DataModelIds::CapabilityTypeEnum eType) const;
  // The slot when it answers for the capability, else null (the map's to
  // answer).
  CapabilityDictionaryEntry* const* AnsweringSlotOf(DataModelIds::tagFeatureEnum eFeature,
                                                    DataModelIds::CapabilityTypeEnum eType) const;

  // One row per feature number that has capabilities. Mutable: a look-up that makes an
  // offered entry fills its slot.
  mutable PagedSlots<std::unique_ptr<TypeRow>, kcTableSize> m_oRowsByNumber;
  // Once an entry outside the table was filed, its key might be one that the
  // table answers as absent: the map is then asked for every absent one.
  mutable bool m_fFiledOutsideTable = false;
  // Per row while the map is not used yet: null (not offered), OfferedTag
  // (offered, no entry) or the row's entry, owned here until filed.
  mutable std::vector<CapabilityDictionaryEntry*> m_vpoHeldRows;
  mutable size_t m_cHeld = 0;
  mutable size_t m_cHeldUnmade = 0;
  mutable size_t m_cReserve = 0;
  // Rows are held while offered in ascending order, as the fill offers them.
  size_t m_iNextRow = 0;
  // The map is in use: every key is filed there.
  mutable bool m_fInMap = false;
};
