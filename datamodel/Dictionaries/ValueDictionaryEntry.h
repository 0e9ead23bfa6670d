#pragma once
// One option value: its number, the features it belongs to (never empty), its
// syntax, its keyword (never changed) and its display string (the keyword
// until replaced). Entries come from the calling thread's pool.
#include <utility>

#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureIdList.h"
#include "HubmodelExport.h"

class HUBMODEL_API ValueDictionaryEntry {
 public:
  ValueDictionaryEntry(DataModelIds::tagValueEnum eValue, const FeatureIdList& kroFeatures,
                       AttributeValue::AttributeValueEnum eSyntax, const CXString& krcsKeyword)
      : m_eValue(eValue), m_oFeatures(kroFeatures), m_eSyntax(eSyntax), m_csKeyword(krcsKeyword), m_csDisplayString(krcsKeyword) {}
  ValueDictionaryEntry(DataModelIds::tagValueEnum eValue, FeatureIdList&& roFeatures,
                       AttributeValue::AttributeValueEnum eSyntax, const CXString& krcsKeyword)
      : m_eValue(eValue), m_oFeatures(std::move(roFeatures)), m_eSyntax(eSyntax), m_csKeyword(krcsKeyword), m_csDisplayString(krcsKeyword) {}
  ValueDictionaryEntry(const ValueDictionaryEntry&) = default;
  ValueDictionaryEntry& operator=(const ValueDictionaryEntry&) = default;
  // Entries are the same value when their numbers are.
  bool operator==(const ValueDictionaryEntry& kroOther) const { return m_eValue == kroOther.m_eValue; }

  DataModelIds::tagValueEnum GetValueEnum() const { return m_eValue; }
  const FeatureIdList& GetFeatures() const { return m_oFeatures; }
  FeatureIdList& GetFeatures() { return m_oFeatures; }
  AttributeValue::AttributeValueEnum GetSyntax() const { return m_eSyntax; }
  const CXString& GetValueName() const { return m_csKeyword; }
  const CXString& GetDisplayString() const { return m_csDisplayString; }
  void SetDisplayString(const CXString& krcsDisplayString) { m_csDisplayString = krcsDisplayString; }

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  DataModelIds::tagValueEnum m_eValue;
  FeatureIdList m_oFeatures;
  AttributeValue::AttributeValueEnum m_eSyntax;
  CXString m_csKeyword;
  CXString m_csDisplayString;
};
