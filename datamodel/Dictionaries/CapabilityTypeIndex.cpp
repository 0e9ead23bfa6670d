#include "CapabilityTypeIndex.h"

#include <algorithm>

#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"

namespace DM = DataModelIds;

namespace {

constexpr size_t kuiTypeTableSize = 5000;

}  // namespace

CapabilityTypeIndex::CapabilityTypeIndex(const CapabilityEnumAndTypeIndex& kroPrimary) {
  m_vTypesByNumber.resize(kuiTypeTableSize);
  kroPrimary.VisitKeys([this](const CapabilityDictionaryEntry* kpoEntry, size_t iRow) {
    if (kpoEntry != nullptr) {
      const CapabilityId& kroId = kpoEntry->GetUniqueCapabilityId();
      File(kroId.GetFeatureEnum(), kroId.GetCapabilityTypeEnum());
      return;
    }
    const CapabilityTableRow kroRow = GetCapabilityTableRow(iRow);
    File(static_cast<DM::tagFeatureEnum>(kroRow.nFeature), static_cast<DM::CapabilityTypeEnum>(kroRow.nType));
  });
}

CapabilityTypeIndex::Types* CapabilityTypeIndex::TypesOf(DM::tagFeatureEnum eFeature, bool fMake) {
  const long long kllFeature = static_cast<long long>(eFeature);
  if (kllFeature >= 0 && static_cast<size_t>(kllFeature) < m_vTypesByNumber.size())
    return &m_vTypesByNumber[static_cast<size_t>(kllFeature)];
  if (fMake) return &m_mapOtherTypes[kllFeature];
  const auto it = m_mapOtherTypes.find(kllFeature);
  return it == m_mapOtherTypes.end() ? nullptr : &it->second;
}

void CapabilityTypeIndex::File(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  Types& rv = *TypesOf(eFeature, true);
  rv.insert(rv.begin(), eType);
  ++m_cKeys;
}

void CapabilityTypeIndex::Unfile(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  Types* pv = TypesOf(eFeature, false);
  if (pv == nullptr) return;
  const auto it = std::find(pv->begin(), pv->end(), eType);
  if (it == pv->end()) return;
  pv->erase(it);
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
  if (uKeysFiled == 0) return;
  RemoveIndexEntries(kpEntry);
}

void CapabilityTypeIndex::DestroyIndexedEntries() {
  for (Types& rv : m_vTypesByNumber) rv.clear();
  m_mapOtherTypes.clear();
  m_cKeys = 0;
}

bool CapabilityTypeIndex::HaveEqualKeys(const CapabilityDictionaryEntry& kroFirst,
                                        const CapabilityDictionaryEntry& kroSecond) {
  return kroFirst.GetUniqueCapabilityId().GetFeatureEnum() == kroSecond.GetUniqueCapabilityId().GetFeatureEnum();
}

void CapabilityTypeIndex::GetCapabilityTypes(DM::tagFeatureEnum eFeature, std::vector<DM::CapabilityTypeEnum>& rvTypes) const {
  const Types* kpv = const_cast<CapabilityTypeIndex*>(this)->TypesOf(eFeature, false);
  if (kpv == nullptr) {
    rvTypes.clear();
    return;
  }
  rvTypes.assign(kpv->begin(), kpv->end());
}
