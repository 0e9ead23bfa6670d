#include "FeatureEnumIndex.h"

#include "FeatDictionary.h"
#include "FeatureTableRows.h"

namespace {

// Numbers above the run-time range stay in the map alone.
constexpr size_t kuiFeatureTableSize = 5000;

}  // namespace

DataModelIds::tagFeatureEnum FeatureEnumIndex::GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned,
                                                               bool&) const {
  return kroEntry.GetFeatureEnum();
}

CXString FeatureEnumIndex::GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

void FeatureEnumIndex::OfferRow(size_t iRow) {
  if (m_vbRowState.empty()) m_vbRowState.assign(GetFeatureTableRowCount(), kRowNotOffered);
  // Only a number filed already (an entry added, a row filed) can be held.
  if (m_vbRowState.at(iRow) != kRowNotOffered ||
      (Base::GetNumberOfKeys() != 0 && HasKey(static_cast<DataModelIds::tagFeatureEnum>(GetFeatureTableRow(iRow).nFeature))))
    ThrowDuplicateKey(static_cast<DataModelIds::tagFeatureEnum>(GetFeatureTableRow(iRow).nFeature));
  m_vbRowState[iRow] = kRowToFile;
  ++m_cRowsToFile;
}

void FeatureEnumIndex::BeforeKey(const DataModelIds::tagFeatureEnum& kreKey) const {
  if (m_cRowsToFile == 0) return;
  const int32_t kiRow = GetFeatureTableRowOfNumber(static_cast<int32_t>(kreKey));
  if (kiRow >= 0 && m_vbRowState[static_cast<size_t>(kiRow)] == kRowToFile) FileRow(static_cast<size_t>(kiRow));
}

void FeatureEnumIndex::FileRow(size_t iRow) const {
  // Marked first: the filing asks BeforeKey about the same number.
  m_vbRowState[iRow] = kRowFiled;
  --m_cRowsToFile;
  try {
    const_cast<FeatureEnumIndex*>(this)->OfferKey(
        static_cast<DataModelIds::tagFeatureEnum>(GetFeatureTableRow(iRow).nFeature), iRow);
  } catch (...) {
    m_vbRowState[iRow] = kRowToFile;
    ++m_cRowsToFile;
    throw;
  }
}

void FeatureEnumIndex::AddIndexEntriesTo(DictionaryIndex<FeatureDictionaryEntry>& roOther) {
  for (size_t i = 0; m_cRowsToFile != 0 && i < m_vbRowState.size(); ++i)
    if (m_vbRowState[i] == kRowToFile) FileRow(i);
  Base::AddIndexEntriesTo(roOther);
}

FeatureDictionaryEntry* FeatureEnumIndex::MakeOfferedEntry(size_t iRow) const {
  return FeatDictionary::MakeRowEntry(iRow).release();
}

void FeatureEnumIndex::AfterOfferedEntryMade(FeatureDictionaryEntry& roEntry) const { SyncSlot(roEntry.GetFeatureEnum()); }

void FeatureEnumIndex::SyncSlot(DataModelIds::tagFeatureEnum eFeature) const {
  const size_t uiSlot = static_cast<size_t>(eFeature);
  if (uiSlot >= kuiFeatureTableSize) return;
  if (m_vByNumber.size() < kuiFeatureTableSize) m_vByNumber.resize(kuiFeatureTableSize, nullptr);
  m_vByNumber[uiSlot] = const_cast<FeatureDictionaryEntry*>(FindEntry(eFeature));
}

FeatureDictionaryEntry* FeatureEnumIndex::AddIndexEntry(FeatureDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                                        bool& rfMoreKeys) {
  FeatureDictionaryEntry* pAdded = DictionaryIndexWithUnique::AddIndexEntry(pNewEntry, uKeyNumber, rfMoreKeys);
  if (pAdded != nullptr) SyncSlot(pAdded->GetFeatureEnum());
  return pAdded;
}

void FeatureEnumIndex::RemoveIndexEntries(const FeatureDictionaryEntry* kpEntry) {
  const DataModelIds::tagFeatureEnum eFeature = kpEntry->GetFeatureEnum();
  try {
    DictionaryIndexWithUnique::RemoveIndexEntries(kpEntry);
  } catch (...) {
    SyncSlot(eFeature);
    throw;
  }
  SyncSlot(eFeature);
}

void FeatureEnumIndex::WithdrawIndexEntryKeys(const FeatureDictionaryEntry* kpEntry, unsigned uKeysFiled) {
  DictionaryIndexWithUnique::WithdrawIndexEntryKeys(kpEntry, uKeysFiled);
  SyncSlot(kpEntry->GetFeatureEnum());
}

void FeatureEnumIndex::DestroyIndexedEntries() {
  m_vByNumber.clear();
  DictionaryIndexWithUnique::DestroyIndexedEntries();
  m_vbRowState.clear();
  m_cRowsToFile = 0;
}
