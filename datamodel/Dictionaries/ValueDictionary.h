#pragma once
// The calling thread's vocabulary of option values, built from the generated
// rows (3114 values, 5001 to 11341) on the thread's first request and grown
// by values made at run time on that thread. The number index is primary and
// makes a row's entry at the first use of its number;
// the name index (feature and keyword) files the rows of a feature when it
// is first asked about it; the feature index is built on first use.
#include "DataModelIds.h"
#include "Dictionary.h"
#include "HubmodelExport.h"
#include "ValueDictionaryEntry.h"

class FeatureId;
class ValueEnumIndex;
class ValueFeatureEnumIndex;
class ValueNameIndex;

class HUBMODEL_API ValueDictionary {
 public:
  ValueDictionary();
  virtual ~ValueDictionary();
  ValueDictionary(const ValueDictionary&) = delete;
  ValueDictionary& operator=(const ValueDictionary&) = delete;
  virtual void Dump() const {}

  Dictionary<ValueDictionaryEntry>& GetDictionary() { return m_oDictionary; }
  ValueEnumIndex* GetValueEnumIndex() const { return m_poValueEnumIndex; }
  ValueNameIndex* GetValueNameIndex() const { return m_poValueNameIndex; }
  ValueFeatureEnumIndex* GetValueFeatureEnumIndex();
  bool HasValueFeatureEnumIndex() const { return m_poValueFeatureEnumIndex != nullptr; }

  // Gives a stored value one more feature: the new values (the entry with the
  // feature appended) are stored, then the feature's keys are filed in the
  // indexes that exist. The caller checks the new name key beforehand.
  ValueDictionaryEntry& AssociateValueWithFeature(const ValueDictionaryEntry& kroEntry,
                                                  const ValueDictionaryEntry& kroNewValues, const FeatureId& kroFeature);
  bool HasValuesForFeature(const DataModelIds::tagFeatureEnum& kreFeature);

  const UtcTime& GetCreationTime() const { return m_oDictionary.GetCreationTime(); }
  DWORD GetCreationThreadId() const { return m_oDictionary.GetCreationThreadId(); }

 private:
  Dictionary<ValueDictionaryEntry> m_oDictionary;
  ValueEnumIndex* m_poValueEnumIndex;
  ValueNameIndex* m_poValueNameIndex;
  ValueFeatureEnumIndex* m_poValueFeatureEnumIndex;
};
