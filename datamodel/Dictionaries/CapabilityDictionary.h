#pragma once
// The calling thread's vocabulary of capabilities, built from the generated
// rows (1482 capabilities) on the thread's first request. The key index
// (type x 65536 + feature) is primary; the name index and the feature index
// are built on first use. A feature made at run time gets its capabilities
// from the analysis here, which names each by a fixed rule, checks one that
// exists against the rule and creates one that is missing.
#include <cstdint>
#include <set>
#include <vector>

#include "CapabilityDictionaryEntry.h"
#include "CapabilityId.h"
#include "DataModelIds.h"
#include "Dictionary.h"
#include "HubmodelExport.h"

class CapabilityEnumAndTypeIndex;
class CapabilityEnumIndex;
class CapabilityNameIndex;
class CapabilityTypeIndex;
class FeatureId;
class ListOfValuesItemId;

class HUBMODEL_API CapabilityDictionary {
 public:
  CapabilityDictionary();
  virtual ~CapabilityDictionary();
  CapabilityDictionary(const CapabilityDictionary&) = delete;
  CapabilityDictionary& operator=(const CapabilityDictionary&) = delete;
  virtual void Dump() const {}

  Dictionary<CapabilityDictionaryEntry>& GetDictionary() { return m_oDictionary; }
  CapabilityEnumAndTypeIndex* GetCapabilityEnumAndTypeIndex() const { return m_poCapabilityEnumAndTypeIndex; }
  CapabilityNameIndex* GetCapabilityNameIndex();
  CapabilityEnumIndex* GetCapabilityEnumIndex();
  bool HasCapabilityNameIndex() const { return m_poCapabilityNameIndex != nullptr; }
  bool HasCapabilityEnumIndex() const { return m_poCapabilityEnumIndex != nullptr; }
  // The types of a feature's capabilities, in the feature index's order.
  void GetCapabilityTypes(DataModelIds::tagFeatureEnum eFeature, std::vector<DataModelIds::CapabilityTypeEnum>& rvTypes);
  bool DoesCapabilityExist(const DataModelIds::tagFeatureEnum& kreFeature,
                           const DataModelIds::CapabilityTypeEnum& kreType) const;

  void AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId& krfeatToAnalyze);
  // A capability whose computed name another capability has is reported and
  // not created.
  void ValidateSuggestOrCreateCapability(const FeatureId& krfeatToAnalyze, DataModelIds::CapabilityTypeEnum eCapabilityType,
                                         AttributeValue::AttributeValueEnum avteExpectedSyntax,
                                         const QtsySyntax& kroExpectedQtsySyntax, bool fPreferSupportedSuffix,
                                         const DataModelIds::QtsyDefinedFlagEnum& kreQtsyDefinedFlagEnum);

  // The row forms of the fillers.
  static void SetListOfValuesParentFromCapability(NestedAttributeId& roId, const CapabilityId& kroCapability,
                                                  const CXString& krcsName);
  static const ListOfValuesItemId& GetSharedListItem();
  static const CXString& GetSharedValueName();

 private:
  Dictionary<CapabilityDictionaryEntry> m_oDictionary;
  CapabilityEnumAndTypeIndex* m_poCapabilityEnumAndTypeIndex;
  CapabilityNameIndex* m_poCapabilityNameIndex;
  CapabilityEnumIndex* m_poCapabilityEnumIndex;
  CapabilityTypeIndex* m_poCapabilityTypeIndex;
  std::set<CapabilityId, bool (*)(const CapabilityId&, const CapabilityId&)> m_setExpectedQtsyDefinedFlagMismatches;
  std::set<CapabilityId, bool (*)(const CapabilityId&, const CapabilityId&)> m_setPredictedSuffixMismatches;
  std::set<CapabilityId, bool (*)(const CapabilityId&, const CapabilityId&)> m_setActualToPossibleCapabilities;
};
