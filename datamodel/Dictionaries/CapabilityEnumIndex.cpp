#include "CapabilityEnumIndex.h"

#include "CapabilityId.h"

namespace DM = DataModelIds;

namespace {

// Numbers above the run-time range stay in the map alone.
constexpr size_t kuiCapabilityTableSize = 5000;
constexpr int kMaxTypesInSlot = 15;

}  // namespace

DM::tagFeatureEnum CapabilityEnumIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned,
                                                        bool&) const {
  return kroEntry.GetUniqueCapabilityId().GetFeatureEnum();
}

CXString CapabilityEnumIndex::GetKeyAsString(const DM::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

void CapabilityEnumIndex::SyncSlot(DM::tagFeatureEnum eFeature) {
  const size_t uiSlot = static_cast<size_t>(eFeature);
  if (uiSlot >= kuiCapabilityTableSize) return;
  if (m_vTypesByNumber.size() < kuiCapabilityTableSize) m_vTypesByNumber.resize(kuiCapabilityTableSize, 0);
  uint64_t ullSlot = 0;
  int iShift = 0;
  // Synced at every entry filed (some 1,500 as the index is made): the
  // entries are read where they lie, not copied.
  for (const CapabilityDictionaryEntry* kpoEntry : GetEntriesUnder(eFeature)) {
    const int64_t llCode =
        static_cast<int64_t>(kpoEntry->GetUniqueCapabilityId().GetCapabilityTypeEnum()) - DM::CAPTYPE_ANY + 1;
    if (llCode < 1 || llCode > 15 || iShift / 4 >= kMaxTypesInSlot) {
      ullSlot = kNotInTable;
      break;
    }
    ullSlot |= static_cast<uint64_t>(llCode) << iShift;
    iShift += 4;
  }
  m_vTypesByNumber[uiSlot] = ullSlot;
}

CapabilityDictionaryEntry* CapabilityEnumIndex::AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                                              bool& rfMoreKeys) {
  CapabilityDictionaryEntry* pAdded = DictionaryIndexWithDuplicate::AddIndexEntry(pNewEntry, uKeyNumber, rfMoreKeys);
  if (pAdded != nullptr) {
    bool fMore = false;
    SyncSlot(GetKeyFromEntry(*pAdded, 0, fMore));
  }
  return pAdded;
}

void CapabilityEnumIndex::RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) {
  bool fMore = false;
  const DM::tagFeatureEnum eFeature = GetKeyFromEntry(*kpEntry, 0, fMore);
  try {
    DictionaryIndexWithDuplicate::RemoveIndexEntries(kpEntry);
  } catch (...) {
    SyncSlot(eFeature);
    throw;
  }
  SyncSlot(eFeature);
}

void CapabilityEnumIndex::WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) {
  DictionaryIndexWithDuplicate::WithdrawIndexEntryKeys(kpEntry, uKeysFiled);
  bool fMore = false;
  SyncSlot(GetKeyFromEntry(*kpEntry, 0, fMore));
}

void CapabilityEnumIndex::GetCapabilityTypes(DM::tagFeatureEnum eFeature, std::vector<DM::CapabilityTypeEnum>& rvTypes) const {
  rvTypes.clear();
  const size_t uiSlot = static_cast<size_t>(eFeature);
  if (uiSlot < m_vTypesByNumber.size() && m_vTypesByNumber[uiSlot] != kNotInTable) {
    for (uint64_t ull = m_vTypesByNumber[uiSlot]; ull != 0; ull >>= 4)
      rvTypes.push_back(static_cast<DM::CapabilityTypeEnum>(static_cast<int64_t>(ull & 0xF) + DM::CAPTYPE_ANY - 1));
    return;
  }
  for (const CapabilityDictionaryEntry* kpoEntry : GetEntriesUnder(eFeature))
    rvTypes.push_back(kpoEntry->GetUniqueCapabilityId().GetCapabilityTypeEnum());
}
