#include "CapabilityEnumAndTypeIndex.h"

#include "CapDictionary.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"

namespace DM = DataModelIds;

namespace {

// Numbers above the run-time range stay in the map alone.
constexpr size_t kuiTableSize = 5000;

bool IsInTable(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return static_cast<size_t>(eFeature) < kuiTableSize && eType >= DM::CAPTYPE_ANY && eType <= DM::CAPTYPE_NO_MORE_ENUMS;
}

}  // namespace

uint32_t CapabilityEnumAndTypeIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const {
  return kroEntry.GetUniqueCapabilityId().GetValueForChecksum();
}

CXString CapabilityEnumAndTypeIndex::GetKeyAsString(const uint32_t& kruKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kruKey));
}

void CapabilityEnumAndTypeIndex::SyncSlot(const CapabilityDictionaryEntry& kroEntry) const {
  const CapabilityId& kroId = kroEntry.GetUniqueCapabilityId();
  const DM::tagFeatureEnum eFeature = kroId.GetFeatureEnum();
  const DM::CapabilityTypeEnum eType = kroId.GetCapabilityTypeEnum();
  if (!IsInTable(eFeature, eType)) {
    m_fFiledOutsideTable = true;
    return;
  }
  if (m_vRowsByNumber.size() < kuiTableSize) m_vRowsByNumber.resize(kuiTableSize);
  std::unique_ptr<TypeRow>& rapRow = m_vRowsByNumber[static_cast<size_t>(eFeature)];
  if (!rapRow) {
    rapRow = std::make_unique<TypeRow>();
    rapRow->fill(nullptr);
  }
  (*rapRow)[static_cast<size_t>(eType - DM::CAPTYPE_ANY)] =
      const_cast<CapabilityDictionaryEntry*>(FindEntry(CapabilityId::GetValueForChecksumStatic(eFeature, eType)));
}

void CapabilityEnumAndTypeIndex::OfferRow(size_t iRow) {
  OfferKey(GetCapabilityTableRowKey(iRow), iRow);
}

CapabilityDictionaryEntry* CapabilityEnumAndTypeIndex::MakeOfferedEntry(size_t iRow) const {
  return CapDictionary::MakeRowEntry(iRow).release();
}

void CapabilityEnumAndTypeIndex::AfterOfferedEntryMade(CapabilityDictionaryEntry& roEntry) const { SyncSlot(roEntry); }

CapabilityDictionaryEntry* CapabilityEnumAndTypeIndex::AddIndexEntry(CapabilityDictionaryEntry* pNewEntry,
                                                                     unsigned uKeyNumber, bool& rfMoreKeys) {
  CapabilityDictionaryEntry* pAdded = DictionaryIndexWithUnique::AddIndexEntry(pNewEntry, uKeyNumber, rfMoreKeys);
  if (pAdded != nullptr) SyncSlot(*pAdded);
  return pAdded;
}

void CapabilityEnumAndTypeIndex::RemoveIndexEntries(const CapabilityDictionaryEntry* kpEntry) {
  try {
    DictionaryIndexWithUnique::RemoveIndexEntries(kpEntry);
  } catch (...) {
    SyncSlot(*kpEntry);
    throw;
  }
  SyncSlot(*kpEntry);
}

void CapabilityEnumAndTypeIndex::WithdrawIndexEntryKeys(const CapabilityDictionaryEntry* kpEntry, unsigned uKeysFiled) {
  DictionaryIndexWithUnique::WithdrawIndexEntryKeys(kpEntry, uKeysFiled);
  SyncSlot(*kpEntry);
}

void CapabilityEnumAndTypeIndex::DestroyIndexedEntries() {
  m_vRowsByNumber.clear();
  DictionaryIndexWithUnique::DestroyIndexedEntries();
}

CapabilityDictionaryEntry* const* CapabilityEnumAndTypeIndex::SlotOf(DM::tagFeatureEnum eFeature,
                                                                   DM::CapabilityTypeEnum eType) const {
  static CapabilityDictionaryEntry* const kpoNone = nullptr;
  const size_t uiFeature = static_cast<size_t>(eFeature);
  if (uiFeature >= m_vRowsByNumber.size() || eType < DM::CAPTYPE_ANY || eType > DM::CAPTYPE_NO_MORE_ENUMS)
    return nullptr;
  const std::unique_ptr<TypeRow>& kapRow = m_vRowsByNumber[uiFeature];
  // A feature without a row has no capabilities.
  if (!kapRow) return &kpoNone;
  return &(*kapRow)[static_cast<size_t>(eType - DM::CAPTYPE_ANY)];
}

const CapabilityDictionaryEntry& CapabilityEnumAndTypeIndex::GetEntryRefByFeatureAndType(
    DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) const {
  CapabilityDictionaryEntry* const* kppSlot = SlotOf(eFeature, eType);
  if (kppSlot != nullptr && *kppSlot != nullptr) return **kppSlot;
  // An absent capability is reported by the map.
  return GetEntryRef(CapabilityId::GetValueForChecksumStatic(eFeature, eType));
}

CapabilityDictionaryEntry* const* CapabilityEnumAndTypeIndex::AnsweringSlotOf(DM::tagFeatureEnum eFeature,
                                                                           DM::CapabilityTypeEnum eType) const {
  CapabilityDictionaryEntry* const* kppSlot = SlotOf(eFeature, eType);
  // An empty slot is the map's to answer while it holds offered keys.
  if (kppSlot != nullptr && (*kppSlot != nullptr || (!m_fFiledOutsideTable && GetNumberOfOfferedKeys() == 0)))
    return kppSlot;
  return nullptr;
}

const CapabilityDictionaryEntry* CapabilityEnumAndTypeIndex::FindEntryByFeatureAndType(
    DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) const {
  if (CapabilityDictionaryEntry* const* kppSlot = AnsweringSlotOf(eFeature, eType)) return *kppSlot;
  return FindEntry(CapabilityId::GetValueForChecksumStatic(eFeature, eType));
}

bool CapabilityEnumAndTypeIndex::HasFeatureAndType(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) const {
  if (CapabilityDictionaryEntry* const* kppSlot = AnsweringSlotOf(eFeature, eType)) return *kppSlot != nullptr;
  return HasKey(CapabilityId::GetValueForChecksumStatic(eFeature, eType));
}
