#pragma once
// One capability of one feature: the pair of a feature number and a
// capability type, keyed type x 65536 + feature. Names and syntaxes come from
// the calling thread's capability dictionary on each request. The class also
// owns the capability type words and names, and the entry point through which
// a feature made at run time gets its capabilities.
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "SettingId.h"

class CapabilityDictionary;
class CapabilityDictionaryEntry;
class FeatureId;

class HUBMODEL_API CapabilityId : public SettingId {
 public:
  CapabilityId() : SettingId(AIDTE_CAPABILITY), m_eFeature(DataModelIds::FEAT_ANY), m_eType(DataModelIds::CAPTYPE_ANY) {}
  CapabilityId(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType)
      : SettingId(AIDTE_CAPABILITY), m_eFeature(eFeature), m_eType(eType) {}
  // The capability of that name; ExceptionUnknownKeyRequest when unknown.
  explicit CapabilityId(const CXString& krcsName);
  // The feature of that name (ExceptionUnknownKeyRequest when unknown) and the
  // type of the word; an unknown word is reported and gives
  // CAPTYPE_NO_MORE_ENUMS, which names no capability.
  CapabilityId(const CXString& krcsFeatureName, const CXString& krcsTypeWord);
  CapabilityId(const CapabilityId&) = default;
  CapabilityId(CapabilityId&&) = default;
  CapabilityId& operator=(const CapabilityId& kroOther) {
    m_eFeature = kroOther.m_eFeature;
    m_eType = kroOther.m_eType;
    return *this;
  }
  CapabilityId& operator=(CapabilityId&& roOther) { return *this = static_cast<const CapabilityId&>(roOther); }
  // Feature number, then capability type, without wildcards.
  bool operator==(const CapabilityId& kroOther) const {
    return m_eFeature == kroOther.m_eFeature && m_eType == kroOther.m_eType;
  }
  bool operator!=(const CapabilityId& kroOther) const { return !(*this == kroOther); }
  bool operator<(const CapabilityId& kroOther) const {
    return m_eFeature != kroOther.m_eFeature ? m_eFeature < kroOther.m_eFeature : m_eType < kroOther.m_eType;
  }
  void swap(CapabilityId& roOther) {
    std::swap(m_eFeature, roOther.m_eFeature);
    std::swap(m_eType, roOther.m_eType);
  }
  void swap(CapabilityId&& roOther) { swap(roOther); }

  bool IsDynamicallyGeneratedAttributeId() const override;
  bool IsWildcard() const override { return m_eFeature == DataModelIds::FEAT_ANY && m_eType == DataModelIds::CAPTYPE_ANY; }
  bool ContainsWildcard() const override { return m_eFeature == DataModelIds::FEAT_ANY || m_eType == DataModelIds::CAPTYPE_ANY; }
  uint32_t GetValueForChecksum() const override { return GetValueForChecksumStatic(m_eFeature, m_eType); }
  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeId> Clone() const override;
  bool IsEqual(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcards(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const override;
  bool LessThan(const AttributeId& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}

  DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_eFeature; }
  const AttributeId& GetAttributeId() const override;
  AttributeValue::AttributeValueEnum GetSyntax() const override;
  const NestedAttributeId& GetNestedAttributeId() const override;
  const CXString& GetUniqueName() const override;
  AttributeValue::AttributeValueEnum GetUniqueSyntax() const override;
  DataModelIds::QtsyDefinedFlagEnum GetQtsyDefinedFlagEnum() const override;
  const QtsySyntax& GetQtsySyntax() const override;
  OdqUniquePtr<SettingId> CloneSettingId() const override;

  FeatureId GetFeatureId() const;
  DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const { return m_eType; }
  CXString GetCapabilityTypeString() const;
  CXString GetCapTypeDebugDisplayString() const { return GetCapTypeDebugDisplayString(m_eType); }
  bool IsListOfValuesParentCapability() const;

  static constexpr uint32_t GetValueForChecksumStatic(DataModelIds::tagFeatureEnum eFeature,
                                                     DataModelIds::CapabilityTypeEnum eType) {
    return static_cast<uint32_t>(eFeature) + static_cast<uint32_t>(eType) * 65536u;
  }
  static const CapabilityId& GetCapabilityIdRef(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);
  static bool IsListOfValuesParentCapability(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);
  static AttributeValue::AttributeValueEnum GetUniqueSyntax(DataModelIds::tagFeatureEnum eFeature,
                                                            DataModelIds::CapabilityTypeEnum eType);
  static std::vector<DataModelIds::CapabilityTypeEnum> GetCapabilityTypes(DataModelIds::tagFeatureEnum eFeature);
  // The same types into the caller's vector, which keeps its storage.
  static void GetCapabilityTypes(DataModelIds::tagFeatureEnum eFeature,
                                 std::vector<DataModelIds::CapabilityTypeEnum>& rvTypes);
  // Never throw.
  static bool DoesCapabilityIdExist(const FeatureId& kroFeature, DataModelIds::CapabilityTypeEnum eType);
  static bool DoesCapabilityIdExist(const CXString& krcsName);
  // One look-up for both questions: true and the capability when the name is known.
  static bool FindCapabilityId(const CXString& krcsName, CapabilityId& roCapability);
  static CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);
  static CXString GetCapTypeDebugDisplayString(DataModelIds::CapabilityTypeEnum eType);
  // Gives a feature made at run time its capabilities in this thread's dictionary.
  static void EnsureCapabilityIdsExistForFeature(const FeatureId& kroFeature);

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  const CapabilityDictionaryEntry& GetCapabilityDictionaryEntry() const;
  static CapabilityDictionary* GetCapabilityDictionaryInstance();
  static DataModelIds::CapabilityTypeEnum GetCapabilityTypeFromString(const CXString& krcsTypeWord);

  DataModelIds::tagFeatureEnum m_eFeature;
  DataModelIds::CapabilityTypeEnum m_eType;
};
