#include "ValueDictionary.h"

#include <memory>

#include "FeatureId.h"
#include "OrdanAssert.h"
#include "ValueTableRows.h"
#include "ValDictionary.h"
#include "ValueEnumIndex.h"
#include "ValueFeatureEnumIndex.h"
#include "ValueNameIndex.h"

ValueDictionary::ValueDictionary()
    : m_poValueEnumIndex(nullptr), m_poValueNameIndex(nullptr), m_poValueFeatureEnumIndex(nullptr) {
  m_poValueEnumIndex = m_oDictionary.AddIndex(std::make_unique<ValueEnumIndex>());
  ValDictionary oFiller(m_oDictionary);
  oFiller.AddAllEntries();
  // Made now, while the dictionary holds just the rows: it files them late.
  m_poValueNameIndex = m_oDictionary.AddIndexFiledLater(std::make_unique<ValueNameIndex>(*m_poValueEnumIndex));
  X_ASSERT((0 != m_poValueNameIndex), u"Somehow failed to create the ValueNameIndex!");
}

ValueDictionary::~ValueDictionary() = default;

ValueFeatureEnumIndex* ValueDictionary::GetValueFeatureEnumIndex() {
  if (m_poValueFeatureEnumIndex == nullptr)
    m_poValueFeatureEnumIndex = m_oDictionary.AddIndex(std::make_unique<ValueFeatureEnumIndex>());
  X_ASSERT((0 != m_poValueFeatureEnumIndex), u"Somehow failed to create the ValueFeatureEnumIndex!");
  return m_poValueFeatureEnumIndex;
}

ValueDictionaryEntry& ValueDictionary::AssociateValueWithFeature(const ValueDictionaryEntry& kroEntry,
                                                                 const ValueDictionaryEntry& kroNewValues,
                                                                 const FeatureId& kroFeature) {
  ValueDictionaryEntry* poStored = m_oDictionary.ChangeNonKeyValuesInEntry(kroEntry, kroNewValues);
  m_poValueNameIndex->AddIndexEntry(poStored, ValueNameKey{kroFeature.GetFeatureEnum(), poStored->GetValueName()});
  if (m_poValueFeatureEnumIndex != nullptr)
    m_poValueFeatureEnumIndex->AddIndexEntry(poStored, ValueFeatureEnumIndex::GetKeyFromEntryForFeature(*poStored, kroFeature));
  return *poStored;
}

bool ValueDictionary::HasValuesForFeature(const DataModelIds::tagFeatureEnum& kreFeature) {
  return GetValueFeatureEnumIndex()->CountEntries(kreFeature) != 0;
}
