#pragma once
// The capability dictionary's primary index: type x 65536 + feature number,
// a 32-bit unsigned key. Beside the keyed map it keeps a table by feature
// number (built-in and run-time ranges) and type, filled and emptied with the
// map, so that the walks of the settings store find a capability's entry
// without hashing. The generated rows are offered to it: a row's entry is
// made, and its slot filled, at the first use of its key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CapabilityDictionaryEntry.h"
#include "DataModelIds.h"
#include "DictionaryIndexWithUnique.h"

class HUBMODEL_API CapabilityEnumAndTypeIndex : public DictionaryIndexWithUnique<uint32_t, CapabilityDictionaryEntry> {
 public:
  uint32_t GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override;
  CXString GetKeyAsString(const uint32_t& kruKey) const override;

  CapabilityDictionaryEntry* AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) override;
  void RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  void DestroyIndexedEntries() override;
  // Files the key of row iRow (a number into GetCapabilityTableRows); a key
  // the index holds already is refused as AddEntry refuses it.
  void OfferRow(size_t iRow);

  // GetEntryRef of the capability's key through the table:
  // ExceptionUnknownKeyRequest for a capability without entry, as the map
  // answers it.
  const CapabilityDictionaryEntry& GetEntryRefByFeatureAndType(DataModelIds::tagFeatureEnum eFeature,
                                                               DataModelIds::CapabilityTypeEnum eType) const;
  // FindEntry of the capability's key through the table.
  const CapabilityDictionaryEntry* FindEntryByFeatureAndType(DataModelIds::tagFeatureEnum eFeature,
                                                             DataModelIds::CapabilityTypeEnum eType) const;
  // HasKey of the capability's key through the table: whether it has an
  // entry, made or only offered; makes none.
  bool HasFeatureAndType(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType) const;

 protected:
  CapabilityDictionaryEntry* MakeOfferedEntry(size_t iRow) const override;
  void AfterOfferedEntryMade(CapabilityDictionaryEntry& roEntry) const override;

 private:
  static constexpr size_t kTypeCount = DataModelIds::CAPTYPE_NO_MORE_ENUMS - DataModelIds::CAPTYPE_ANY + 1;
  using TypeRow = std::array<CapabilityDictionaryEntry*, kTypeCount>;

  // The table slot of the entry's capability, from what the map now holds.
  void SyncSlot(const CapabilityDictionaryEntry& kroEntry) const;
  // The slot of a capability inside the table's range (an empty one for a
  // feature without row), else null.
  CapabilityDictionaryEntry* const* SlotOf(DataModelIds::tagFeatureEnum eFeature,
                                           DataModelIds::CapabilityTypeEnum eType) const;
  // The slot when it answers for the capability, else null (the map's to
  // answer).
  CapabilityDictionaryEntry* const* AnsweringSlotOf(DataModelIds::tagFeatureEnum eFeature,
                                                    DataModelIds::CapabilityTypeEnum eType) const;

  // One row per feature number that has capabilities.
  // Mutable: a look-up that makes an offered entry fills its slot.
  mutable std::vector<std::unique_ptr<TypeRow>> m_vRowsByNumber;
  // Once an entry outside the table was filed, its key might be one that the
  // table answers as absent: the map is then asked for every absent one.
  mutable bool m_fFiledOutsideTable = false;
};
