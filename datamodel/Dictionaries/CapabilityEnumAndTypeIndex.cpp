#include "CapabilityEnumAndTypeIndex.h"

#include <algorithm>

#include "CapDictionary.h"
#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "DictionaryFillFault.h"

namespace DM = DataModelIds;

namespace {

bool IsInTable(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return static_cast<size_t>(eFeature) < CapabilityEnumAndTypeIndex::kcTableSize && eType >= DM::CAPTYPE_ANY && eType <= DM::CAPTYPE_NO_MORE_ENUMS;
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
  SetSlot(eFeature, eType, FindEntry(CapabilityId::GetValueForChecksumStatic(eFeature, eType)));
}

void CapabilityEnumAndTypeIndex::SetSlot(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType,
                                         const CapabilityDictionaryEntry* kpoEntry) const {
  std::unique_ptr<TypeRow>& rapRow = m_oRowsByNumber.Ref(static_cast<size_t>(eFeature));
  if (!rapRow) {
    rapRow = std::make_unique<TypeRow>();
    rapRow->fill(nullptr);
  }
  (*rapRow)[static_cast<size_t>(eType - DM::CAPTYPE_ANY)] = const_cast<CapabilityDictionaryEntry*>(kpoEntry);
}

CapabilityEnumAndTypeIndex::~CapabilityEnumAndTypeIndex() {
  for (CapabilityDictionaryEntry* po : m_vpoHeldRows)
    if (po != OfferedTag()) delete po;
}

void CapabilityEnumAndTypeIndex::Reserve(size_t cKeys) {
  if (m_fInMap)
    DictionaryIndexWithUnique::Reserve(cKeys);
  else
    m_cReserve = std::max(m_cReserve, cKeys);
}

size_t CapabilityEnumAndTypeIndex::GetNumberOfKeys() const {
  return m_fInMap ? DictionaryIndexWithUnique::GetNumberOfKeys() : m_cHeld;
}

size_t CapabilityEnumAndTypeIndex::GetNumberOfOfferedKeys() const {
  return m_fInMap ? DictionaryIndexWithUnique::GetNumberOfOfferedKeys() : m_cHeldUnmade;
}

void CapabilityEnumAndTypeIndex::AddIndexEntriesTo(DictionaryIndex<CapabilityDictionaryEntry>& roOther) {
  FileHeldRows();
  DictionaryIndexWithUnique::AddIndexEntriesTo(roOther);
}

void CapabilityEnumAndTypeIndex::FileHeldRows() const {
  if (m_fInMap) return;
  // Set first: the filing asks BeforeKey about every key. The map is empty:
  // nothing was filed in it while rows were held.
  m_fInMap = true;
  auto* const poThis = const_cast<CapabilityEnumAndTypeIndex*>(this);
  try {
    if (m_cReserve != 0) poThis->DictionaryIndexWithUnique::Reserve(m_cReserve);
    for (size_t i = 0; i < m_vpoHeldRows.size(); ++i) {
      CapabilityDictionaryEntry* const po = m_vpoHeldRows[i];
      if (po == nullptr) continue;
      // The rest of the fill: a fault here is one of the fill's.
      DictionaryFillFault::BeforeRow();
      if (po == OfferedTag())
        poThis->OfferKey(GetCapabilityTableRowKey(i), i);
      else
        FileKey(GetCapabilityTableRowKey(i), po);
    }
  } catch (...) {
    ForgetAllKeys();
    m_fInMap = false;
    throw;
  }
  // The map owns the entries now.
  std::vector<CapabilityDictionaryEntry*>().swap(m_vpoHeldRows);
  m_cHeld = 0;
  m_cHeldUnmade = 0;
}

bool CapabilityEnumAndTypeIndex::IsHeld(uint32_t uKey) const {
  const int32_t kiRow = GetCapabilityTableRowOfKey(uKey);
  return kiRow >= 0 && static_cast<size_t>(kiRow) < m_vpoHeldRows.size() && m_vpoHeldRows[kiRow] != nullptr;
}

const CapabilityDictionaryEntry* CapabilityEnumAndTypeIndex::FindHeld(uint32_t uKey) const {
  const int32_t kiRow = GetCapabilityTableRowOfKey(uKey);
  if (kiRow < 0 || static_cast<size_t>(kiRow) >= m_vpoHeldRows.size()) return nullptr;
  CapabilityDictionaryEntry*& rpo = m_vpoHeldRows[static_cast<size_t>(kiRow)];
  if (rpo == OfferedTag()) {
    CapabilityDictionaryEntry* const po = MakeOfferedEntry(static_cast<size_t>(kiRow));
    rpo = po;
    --m_cHeldUnmade;
    const CapabilityId& kroId = po->GetUniqueCapabilityId();
    SetSlot(kroId.GetFeatureEnum(), kroId.GetCapabilityTypeEnum(), po);
  }
  return rpo;
}

void CapabilityEnumAndTypeIndex::OfferRow(size_t iRow) {
  if (!m_fInMap && iRow >= m_iNextRow && iRow < GetCapabilityTableRowCount()) {
    if (m_vpoHeldRows.empty()) m_vpoHeldRows.resize(GetCapabilityTableRowCount(), nullptr);
    m_vpoHeldRows[iRow] = OfferedTag();
    ++m_cHeld;
    ++m_cHeldUnmade;
    m_iNextRow = iRow + 1;
    return;
  }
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
  m_oRowsByNumber.Clear();
  std::vector<CapabilityDictionaryEntry*> vpoHeld;
  vpoHeld.swap(m_vpoHeldRows);
  m_cHeld = 0;
  m_cHeldUnmade = 0;
  for (CapabilityDictionaryEntry* po : vpoHeld)
    if (po != OfferedTag()) delete po;
  DictionaryIndexWithUnique::DestroyIndexedEntries();
}

CapabilityDictionaryEntry* const* CapabilityEnumAndTypeIndex::SlotOf(DM::tagFeatureEnum eFeature,
                                                                   DM::CapabilityTypeEnum eType) const {
  static CapabilityDictionaryEntry* const kpoNone = nullptr;
  const size_t uiFeature = static_cast<size_t>(eFeature);
  // The table answers once any row was made in it.
  if (!m_oRowsByNumber.IsMade() || uiFeature >= kcTableSize || eType < DM::CAPTYPE_ANY ||
      eType > DM::CAPTYPE_NO_MORE_ENUMS)
    return nullptr;
  const std::unique_ptr<TypeRow>* kpapRow = m_oRowsByNumber.Find(uiFeature);
  // A feature without a row has no capabilities.
  if (kpapRow == nullptr || !*kpapRow) return &kpoNone;
  const std::unique_ptr<TypeRow>& kapRow = *kpapRow;
  return &(*kapRow)[static_cast<size_t>(eType - DM::CAPTYPE_ANY)];
}

const CapabilityDictionaryEntry& CapabilityEnumAndTypeIndex::GetEntryRefByFeatureAndType(
    DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) const {
  CapabilityDictionaryEntry* const* kppSlot = SlotOf(eFeature, eType);
  if (kppSlot != nullptr && *kppSlot != nullptr) return **kppSlot;
  const uint32_t kuKey = CapabilityId::GetValueForChecksumStatic(eFeature, eType);
  if (!m_fInMap) {
    if (const CapabilityDictionaryEntry* kpo = FindHeld(kuKey)) return *kpo;
    ThrowUnknownKey(kuKey);
  }
  // An absent capability is reported by the map.
  return GetEntryRef(kuKey);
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
  const uint32_t kuKey = CapabilityId::GetValueForChecksumStatic(eFeature, eType);
  return m_fInMap ? FindEntry(kuKey) : FindHeld(kuKey);
}

bool CapabilityEnumAndTypeIndex::HasFeatureAndType(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) const {
  if (CapabilityDictionaryEntry* const* kppSlot = AnsweringSlotOf(eFeature, eType)) return *kppSlot != nullptr;
  const uint32_t kuKey = CapabilityId::GetValueForChecksumStatic(eFeature, eType);
  return m_fInMap ? HasKey(kuKey) : IsHeld(kuKey);
}
