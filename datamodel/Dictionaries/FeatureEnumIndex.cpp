/*
 * Keeps the table by number in step with the keyed map. The overrides that change the map let the
 * base act and then call SyncSlot, which copies what the map now holds for that number instead of
 * assuming the outcome; only the full clearing empties the table directly. Rows get their entries
 * from FeatDictionary and their slots right afterwards.
 */
#include "FeatureEnumIndex.h"

#include "FeatDictionary.h"

DataModelIds::tagFeatureEnum FeatureEnumIndex::GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned,
                                                               bool&) const {
  return kroEntry.GetFeatureEnum();
}

CXString FeatureEnumIndex::GetKeyAsString(const DataModelIds::tagFeatureEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

FeatureDictionaryEntry* FeatureEnumIndex::MakeOfferedEntry(size_t iRow) const {
  // The raw pointer passes ownership to the caller.
  return FeatDictionary::MakeRowEntry(iRow).release();
}

void FeatureEnumIndex::AfterOfferedEntryMade(FeatureDictionaryEntry& roEntry) const { SyncSlot(roEntry.GetFeatureEnum()); }

void FeatureEnumIndex::SyncSlot(DataModelIds::tagFeatureEnum eFeature) const {
  // A negative number becomes a huge one here and fails the range test like those above the table.
  const size_t uiSlot = static_cast<size_t>(eFeature);
  if (uiSlot >= m_oByNumber.kcSize) return;
  const FeatureDictionaryEntry* const kpoEntry = FindEntry(eFeature);
  // An empty slot is as good as an unmade one: only an entry makes its chunk.
  if (kpoEntry != nullptr)
    m_oByNumber.Ref(uiSlot) = kpoEntry;
  else if (const FeatureDictionaryEntry** ppSlot = m_oByNumber.Find(uiSlot))
    *ppSlot = nullptr;
}

FeatureDictionaryEntry* FeatureEnumIndex::AddIndexEntry(FeatureDictionaryEntry* pNewEntry, unsigned uKeyNumber,
                                                        bool& rfMoreKeys) {
  FeatureDictionaryEntry* pAdded = Base::AddIndexEntry(pNewEntry, uKeyNumber, rfMoreKeys);
  if (pAdded != nullptr) SyncSlot(pAdded->GetFeatureEnum());
  return pAdded;
}

void FeatureEnumIndex::RemoveIndexEntries(const FeatureDictionaryEntry* kpEntry) {
  const DataModelIds::tagFeatureEnum eFeature = kpEntry->GetFeatureEnum();
  try {
    Base::RemoveIndexEntries(kpEntry);
  } catch (...) {
    // The base may have changed the map before it threw; without this, GetEntryRefByNumber could
    // return an entry the map no longer has.
    SyncSlot(eFeature);
    throw;
  }
  SyncSlot(eFeature);
}

void FeatureEnumIndex::WithdrawIndexEntryKeys(const FeatureDictionaryEntry* kpEntry, unsigned uKeysFiled) {
  Base::WithdrawIndexEntryKeys(kpEntry, uKeysFiled);
  SyncSlot(kpEntry->GetFeatureEnum());
}

void FeatureEnumIndex::DestroyIndexedEntries() {
  // Cleared first, so that no slot is left pointing to an entry the base destroys.
  m_oByNumber.Clear();
  Base::DestroyIndexedEntries();
}
