#pragma once
// The capability dictionary's feature index: all capabilities of a feature
// share its number. Beside the keyed map it keeps, per feature number of the
// built-in and run-time ranges, the capability types in the map's order,
// synced with the map on every change, so that asking for a feature's types
// neither hashes nor walks entries.
#include <cstdint>
#include <vector>

#include "CapabilityDictionaryEntry.h"
#include "DataModelIds.h"
#include "DictionaryIndexWithDuplicate.h"

class HUBMODEL_API CapabilityEnumIndex
    : public DictionaryIndexWithDuplicate<DataModelIds::tagFeatureEnum, CapabilityDictionaryEntry> {
 public:
  DataModelIds::tagFeatureEnum GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override;
  CXString GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const override;

  CapabilityDictionaryEntry* AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) override;
  void RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) override;
  void WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) override;

  // The types of the feature's capabilities, in the map's order, in place of
  // what the vector held; none for a feature without capabilities.
  void GetCapabilityTypes(DataModelIds::tagFeatureEnum eFeature,
                          std::vector<DataModelIds::CapabilityTypeEnum>& rvTypes) const;

 private:
  // The table slot of the number, from what the map now holds.
  void SyncSlot(DataModelIds::tagFeatureEnum eFeature);

  // Four bits per type (type - CAPTYPE_ANY + 1), first type lowest, 0 ends;
  // kNotInTable where the map must be asked.
  static constexpr uint64_t kNotInTable = ~0ULL;
  std::vector<uint64_t> m_vTypesByNumber;
};
