#pragma once
// The capability dictionary's types by feature: per feature number, the
// types of its capabilities, newest first, as the feature index files its
// entries. It reads the present keys from the primary index without making
// their entries, so that asking for a feature's types at the model's start
// does not make the 1,400 generated entries the feature index needs.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CapabilityDictionaryEntry.h"
#include "DataModelIds.h"
#include "DictionaryIndex.h"
#include "HubmodelExport.h"

class CapabilityEnumAndTypeIndex;

class HUBMODEL_API CapabilityTypeIndex : public DictionaryIndex<CapabilityDictionaryEntry> {
 public:
  // Files every key the primary index holds, in its order.
  explicit CapabilityTypeIndex(const CapabilityEnumAndTypeIndex& kroPrimary);

  CapabilityDictionaryEntry* GetNonConstEntryRefForEntry(const CapabilityDictionaryEntry&) override { return nullptr; }
  CapabilityDictionaryEntry* AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) override;
  void AddIndexEntriesTo(DictionaryIndex&) override {}
  void RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) override;
  void DestroyIndexedEntries() override;
  bool HaveEqualKeys(const CapabilityDictionaryEntry& kroFirst, const CapabilityDictionaryEntry& kroSecond) override;
  std::vector<const CapabilityDictionaryEntry*> GetEntryRefsForEntryKey(const CapabilityDictionaryEntry&, unsigned,
                                                                        bool& rfMoreKeys) override {
    rfMoreKeys = false;
    return {};
  }
  std::vector<CapabilityDictionaryEntry*> GetNonConstEntryRefsForEntryKey(const CapabilityDictionaryEntry&, unsigned,
                                                                          bool& rfMoreKeys) override {
    rfMoreKeys = false;
    return {};
  }
  void WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) override;
  size_t GetNumberOfKeys() const override { return m_cKeys; }

  // The types of the feature's capabilities, in the feature index's order,
  // in place of what the vector held; none for a feature without any.
  void GetCapabilityTypes(DataModelIds::tagFeatureEnum eFeature,
                          std::vector<DataModelIds::CapabilityTypeEnum>& rvTypes) const;

 private:
  using Types = std::vector<DataModelIds::CapabilityTypeEnum>;
  void File(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);
  void Unfile(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);
  // The slot of a number of the built-in and run-time ranges, else null.
  uint64_t* SlotOf(DataModelIds::tagFeatureEnum eFeature);
  // Moves a slot's types to the keyed lists, where any number of any type fits.
  Types& Spill(DataModelIds::tagFeatureEnum eFeature);

  // Four bits per type (type - CAPTYPE_ANY + 1), newest lowest, 0 ends;
  // kSpilled where the keyed lists hold the feature's types.
  static constexpr uint64_t kSpilled = ~0ULL;
  std::vector<uint64_t> m_vTypesByNumber;
  std::unordered_map<long long, Types> m_mapOtherTypes;
  size_t m_cKeys = 0;
};
