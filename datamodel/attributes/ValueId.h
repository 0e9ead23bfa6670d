#pragma once
// One option value of the model, by number. Its keyword, display string,
// syntax and features come from the calling thread's value dictionary on each
// request. Values made at run time take numbers from a process-wide counter
// (11342 up to the private range) or bring their own number from the private
// range (VAL_FIRST_PRIVATE_ENUM_VALUE to BEGIN_EVENT_ENUMS - 1); they exist
// only in the dictionary of the thread that made them.
#include <atomic>
#include <cstdint>
#include <vector>

#include "AttributeId.h"
#include "AttributeValue.h"
#include "DataModelIds.h"

class FeatureId;
class FeatureIdList;
class ValueDictionary;
class ValueDictionaryEntry;

class HUBMODEL_API ValueId : public AttributeId {
 public:
  ValueId() : AttributeId(AIDTE_VALUE), m_eValue(DataModelIds::VAL_UNSPECIFIED) {}
  explicit ValueId(DataModelIds::tagValueEnum eValue) : AttributeId(AIDTE_VALUE), m_eValue(eValue) {}
  // The value of that keyword for that feature; ExceptionUnknownKeyRequest
  // when the thread's dictionary has none.
  ValueId(const FeatureId& kroFeature, const CXString& krcsKeyword);
  ValueId(const ValueId&) = default;
  ValueId(ValueId&&) = default;
  ValueId& operator=(const ValueId& kroOther) {
    m_eValue = kroOther.m_eValue;
    return *this;
  }
  ValueId& operator=(ValueId&& roOther) {
    m_eValue = roOther.m_eValue;
    return *this;
  }
  void swap(ValueId& roOther) { std::swap(m_eValue, roOther.m_eValue); }
  bool operator==(const ValueId& kroOther) const { return m_eValue == kroOther.m_eValue; }
  bool operator!=(const ValueId& kroOther) const { return m_eValue != kroOther.m_eValue; }
  bool operator<(const ValueId& kroOther) const { return m_eValue < kroOther.m_eValue; }
  DataModelIds::tagValueEnum GetValueEnum() const { return m_eValue; }
  static uint32_t GetValueForChecksumStatic(DataModelIds::tagValueEnum eValue) { return static_cast<uint32_t>(eValue); }

  bool IsDynamicallyGeneratedAttributeId() const override { return m_eValue >= DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE; }
  bool IsWildcard() const override { return m_eValue == DataModelIds::VAL_UNSPECIFIED; }
  bool ContainsWildcard() const override { return m_eValue == DataModelIds::VAL_UNSPECIFIED; }
  uint32_t GetValueForChecksum() const override { return static_cast<uint32_t>(m_eValue); }
  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeId> Clone() const override;
  bool IsEqual(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcards(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const override;
  bool LessThan(const AttributeId& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}

  // Entry questions (ExceptionUnknownKeyRequest for an unknown number).
  const CXString& GetValueName() const;
  const CXString& GetDisplayString() const;
  AttributeValue::AttributeValueEnum GetSyntax() const;
  const FeatureIdList& GetAssociatedFeatures() const;
  bool IsAssociatedWithThisFeature(const FeatureId& kroFeature) const;
  bool IsAssociatedWithAnyFeature() const;
  void ChangeAssociatedDisplayString(const CXString& krcsDisplayString) const;

  // Existence tests never throw.
  static bool DoesValueIdExist(const FeatureId& kroFeature, const CXString& krcsKeyword);
  // One look-up for both questions: true and the value when the feature has it.
  static bool FindValueId(const FeatureId& kroFeature, const CXString& krcsKeyword, ValueId& roValue);
  static bool DoesValueIdExist(DataModelIds::tagValueEnum eValue);
  // The value of the keyword; an unknown keyword of an option or string
  // feature makes a run-time value, of any other feature throws.
  static ValueId GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsKeyword);
  static ValueId GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                          const CXString& krcsDisplayString);
  // A new run-time value; VAL_UNSPECIFIED takes the counter's next number.
  // A keyword or number in use, a number outside the private range and a
  // spent counter are refused before anything changes.
  static ValueId CreateNewValue(const FeatureId& kroFeature, const CXString& krcsKeyword, DataModelIds::tagValueEnum eValue);
  static ValueId CreateNewValue(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                const CXString& krcsDisplayString, DataModelIds::tagValueEnum eValue);
  // Afterwards every value of either feature belongs to both. Every new name
  // key is checked first: a refused share changes nothing.
  static void ShareValuesBetweenTheseFeatures(const FeatureId& kroFirst, const FeatureId& kroSecond);
  static CXString GetQtsyDisplayStringForValueList(const std::vector<ValueId>& krvValues);
  static CXString GetVectorOfValuesDumpDisplayString(const std::vector<ValueId>& krvValues);
  static const CXString& GetValueEnumDumpString(DataModelIds::tagValueEnum eValue, bool fDetail);

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  const ValueDictionaryEntry& GetValueDictionaryEntry() const;
  static ValueDictionary* GetValueDictionaryInstance();
  static ValueId GetValueIdForStringValueHelper(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                                const CXString* kpcsDisplayString);
  static ValueId CreateNewValueHelper(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                      const CXString* kpcsDisplayString, DataModelIds::tagValueEnum eValue);
  static void AssociateFeatureWithValues(const FeatureId& kroFeature, const std::vector<const ValueDictionaryEntry*>& krvEntries);
  static DataModelIds::tagValueEnum GenerateUniqueValueEnum();

  DataModelIds::tagValueEnum m_eValue;

  static std::atomic<int32_t> m_sveNextAvailableValueEnum;
};
