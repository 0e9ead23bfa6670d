/*
 * Keeps the types filed under a feature number, packed four bits apiece in one 64-bit slot while
 * they fit and in a vector in a map once they do not. The constructor files the keys of the
 * primary index, and later additions and removals pass through File and Unfile. File calls Spill
 * when the slot cannot take a type, Unfile calls it each time, and a spilled slot holds just a
 * marker that sends GetCapabilityTypes to the map.
 */
#include "CapabilityTypeIndex.h"

#include <algorithm>

#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"

namespace DM = DataModelIds;

namespace {

constexpr size_t kuiTypeTableSize = 5000;

// Reads from the lowest nibble up, which gives newest first: codes 3 and then 5 filed make 0x35,
// read back as 5, then 3. No type has code 0, so a zero remainder ends the list.
void AppendSlotTypes(uint64_t ullSlot, std::vector<DM::CapabilityTypeEnum>& rv) {
  for (; ullSlot != 0; ullSlot >>= 4)
    rv.push_back(static_cast<DM::CapabilityTypeEnum>(static_cast<int64_t>(ullSlot & 0xF) + DM::CAPTYPE_ANY - 1));
}

}  // namespace

CapabilityTypeIndex::CapabilityTypeIndex(const CapabilityEnumAndTypeIndex& kroPrimary) {
  m_vTypesByNumber.resize(kuiTypeTableSize, 0);
  kroPrimary.VisitKeys([this](const CapabilityDictionaryEntry* kpoEntry, size_t iRow) {
    // A null entry stands for a table row whose entry is not made; feature and type then come from
    // the row, so no entry is created here.
    if (kpoEntry != nullptr) {
      const CapabilityId& kroId = kpoEntry->GetUniqueCapabilityId();
      File(kroId.GetFeatureEnum(), kroId.GetCapabilityTypeEnum());
      return;
    }
    const CapabilityTableRow kroRow = GetCapabilityTableRow(iRow);
    File(static_cast<DM::tagFeatureEnum>(kroRow.nFeature), static_cast<DM::CapabilityTypeEnum>(kroRow.nType));
  });
}

uint64_t* CapabilityTypeIndex::SlotOf(DM::tagFeatureEnum eFeature) {
  const long long kllFeature = static_cast<long long>(eFeature);
  return kllFeature >= 0 && static_cast<size_t>(kllFeature) < m_vTypesByNumber.size()
             ? &m_vTypesByNumber[static_cast<size_t>(kllFeature)]
             : nullptr;
}

CapabilityTypeIndex::Types& CapabilityTypeIndex::Spill(DM::tagFeatureEnum eFeature) {
  Types& rv = m_mapOtherTypes[static_cast<long long>(eFeature)];
  uint64_t* pSlot = SlotOf(eFeature);
  if (pSlot == nullptr || *pSlot == kSpilled) return rv;
  // Unpacked before the marker goes in, since the marker's sixteen nibbles of 15 would themselves
  // read as types.
  AppendSlotTypes(*pSlot, rv);
  *pSlot = kSpilled;
  return rv;
}

void CapabilityTypeIndex::File(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  ++m_cKeys;
  uint64_t* pSlot = SlotOf(eFeature);
  const int64_t kllCode = static_cast<int64_t>(eType) - DM::CAPTYPE_ANY + 1;
  // The top nibble stays free: a full slot would read as kSpilled.
  if (pSlot != nullptr && *pSlot != kSpilled && kllCode >= 1 && kllCode <= 15 && (*pSlot >> 56) == 0) {
    *pSlot = (*pSlot << 4) | static_cast<uint64_t>(kllCode);
    return;
  }
  // A sixteenth type, or one whose code is outside 1 to 15, ends up here, as does a type of a
  // feature already spilled or without a slot.
  Types& rv = Spill(eFeature);
  rv.insert(rv.begin(), eType);
}

// Works on the list alone, so the feature stays spilled afterwards, even if the type was not
// found. Of equal types the newest goes, and the count drops only on a match.
void CapabilityTypeIndex::Unfile(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  Types& rv = Spill(eFeature);
  const auto it = std::find(rv.begin(), rv.end(), eType);
  if (it == rv.end()) return;
  rv.erase(it);
  --m_cKeys;
}

CapabilityDictionaryEntry* CapabilityTypeIndex::AddIndexEntry(CapabilityDictionaryEntry* pNewEntry, unsigned,
                                                              bool& rfMoreKeys) {
  rfMoreKeys = false;
  if (pNewEntry == nullptr) return nullptr;
  const CapabilityId& kroId = pNewEntry->GetUniqueCapabilityId();
  File(kroId.GetFeatureEnum(), kroId.GetCapabilityTypeEnum());
  return pNewEntry;
}

void CapabilityTypeIndex::RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) {
  const CapabilityId& kroId = kpEntry->GetUniqueCapabilityId();
  Unfile(kroId.GetFeatureEnum(), kroId.GetCapabilityTypeEnum());
}

void CapabilityTypeIndex::WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) {
  // With nothing filed, removal could take out an equal type that another entry filed.
  if (uKeysFiled == 0) return;
  RemoveIndexEntries(kpEntry);
}

void CapabilityTypeIndex::DestroyIndexedEntries() {
  std::fill(m_vTypesByNumber.begin(), m_vTypesByNumber.end(), 0);
  m_mapOtherTypes.clear();
  m_cKeys = 0;
}

bool CapabilityTypeIndex::HaveEqualKeys(const CapabilityDictionaryEntry& kroFirst,
                                        const CapabilityDictionaryEntry& kroSecond) {
  return kroFirst.GetUniqueCapabilityId().GetFeatureEnum() == kroSecond.GetUniqueCapabilityId().GetFeatureEnum();
}

void CapabilityTypeIndex::GetCapabilityTypes(DM::tagFeatureEnum eFeature, std::vector<DM::CapabilityTypeEnum>& rvTypes) const {
  rvTypes.clear();
  const long long kllFeature = static_cast<long long>(eFeature);
  if (kllFeature >= 0 && static_cast<size_t>(kllFeature) < m_vTypesByNumber.size() &&
      m_vTypesByNumber[static_cast<size_t>(kllFeature)] != kSpilled) {
    AppendSlotTypes(m_vTypesByNumber[static_cast<size_t>(kllFeature)], rvTypes);
    return;
  }
  const auto it = m_mapOtherTypes.find(kllFeature);
  if (it != m_mapOtherTypes.end()) rvTypes.assign(it->second.begin(), it->second.end());
}
