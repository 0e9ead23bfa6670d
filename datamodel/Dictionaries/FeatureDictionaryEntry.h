#pragma once
// One feature of the vocabulary: its identifier (a plain feature, or the item
// of a list-of-values feature with that feature as parent), its value syntax,
// its seventeen policies, its attribute-vocabulary syntax, the features that
// share its values and its names. The unique name is the parent keyword of a
// list item, else the leaf name; the unique syntax is AVTE_LISTOFVALUES for a
// list item, else the syntax.
#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureIdList.h"
#include "HubmodelExport.h"
#include "NestedAttributeId.h"
#include "QtsySyntax.h"

class FeatureId;

class HUBMODEL_API FeatureDictionaryEntry : public NestedAttributeId {
 public:
  // The policies in the order entries hold them.
  enum PolicyIndex {
    P_MODE,
    P_CAPABILITY_SOURCE,
    P_QTSY_DEFINED,
    P_REQUIRED,
    P_IMMUTABLE,
    P_STATUS,
    P_JTKF,
    P_CODE_DRIVEN,
    P_DEVMODE,
    P_SAVED_SETTINGS,
    P_DEFAULT_SETTINGS,
    P_DRIVER_DEFAULTS,
    P_STOCK_LIST,
    P_CAPABILITIES_VALIDATION,
    P_STATE_ONLY,
    P_PARENT_TYPE,
    P_XXX_DEFAULT,
    P_COUNT
  };

  FeatureDictionaryEntry(const NestedAttributeId& kroId, AttributeValue::AttributeValueEnum eSyntax,
                         DataModelIds::DataModelModeEnum eMode, DataModelIds::CapabilitySourceEnum eCapabilitySource,
                         DataModelIds::QtsyDefinedFlagEnum eQtsyDefined, DataModelIds::RequiredPolicyEnum eRequired,
                         DataModelIds::ImmutablePolicyEnum eImmutable, DataModelIds::StatusFlagEnum eStatus,
                         DataModelIds::JtkfParticipationEnum eJtkf, DataModelIds::CodeDrivenFlagEnum eCodeDriven,
                         DataModelIds::DevmodeParticipationEnum eDevmode,
                         DataModelIds::SavedSettingsParticipationEnum eSavedSettings,
                         DataModelIds::DefaultSettingsParticipationEnum eDefaultSettings,
                         DataModelIds::DriverDefaultsParticipationEnum eDriverDefaults,
                         DataModelIds::StockListParticipateEnum eStockList,
                         DataModelIds::CapabilitiesValidationPolicyEnum eValidation,
                         DataModelIds::StateOnlyFlagEnum eStateOnly, DataModelIds::ParentTypeEnum eParentType,
                         DataModelIds::XxxDefaultFlagEnum eXxxDefault, const FeatureIdList& kroSameValues,
                         const QtsySyntax& kroQtsySyntax, const CXString& krcsName);
  FeatureDictionaryEntry(const FeatureDictionaryEntry&) = default;
  FeatureDictionaryEntry& operator=(const FeatureDictionaryEntry&) = default;
  ~FeatureDictionaryEntry() override;

  // The entry's own feature: the feature, or the parent of a list item.
  const FeatureId& GetFeatureIdRef() const;
  DataModelIds::tagFeatureEnum GetFeatureEnum() const;
  AttributeValue::AttributeValueEnum GetSyntax() const { return m_eSyntax; }
  AttributeValue::AttributeValueEnum GetUniqueSyntax() const { return m_eUniqueSyntax; }
  int32_t GetPolicy(PolicyIndex ePolicy) const { return m_aePolicies[ePolicy]; }
  DataModelIds::QtsyDefinedFlagEnum GetQtsyDefinedFlagEnum() const {
    return static_cast<DataModelIds::QtsyDefinedFlagEnum>(m_aePolicies[P_QTSY_DEFINED]);
  }
  DataModelIds::XxxDefaultFlagEnum GetXxxDefaultFlagEnum() const {
    return static_cast<DataModelIds::XxxDefaultFlagEnum>(m_aePolicies[P_XXX_DEFAULT]);
  }
  DataModelIds::ParentTypeEnum GetParentTypeEnum() const {
    return static_cast<DataModelIds::ParentTypeEnum>(m_aePolicies[P_PARENT_TYPE]);
  }
  const QtsySyntax& GetQtsySyntax() const { return m_oQtsySyntax; }
  const FeatureIdList& GetFeaturesWithSameValues() const { return m_oSameValues; }
  FeatureIdList& GetFeaturesWithSameValues() { return m_oSameValues; }
  const CXString& GetFeatureLeafName() const { return m_csLeafName; }
  const CXString& GetUniqueFeatureName() const { return GetNestedName().IsEmpty() ? m_csLeafName : GetNestedName(); }
  // The unique name for E_DOES_NOT_HAVE_XXX_DEFAULT, else the unique name
  // followed by "-default", made on the first request.
  const CXString& GetUniqueFeatureNameForDefaults() const;
  const CXString& GetDisplayString() const { return m_csDisplayString; }
  void SetDisplayString(const CXString& krcsDisplayString) { m_csDisplayString = krcsDisplayString; }
  bool IsListOfValuesParentFeature() const { return m_fListOfValuesParent; }

 private:
  AttributeValue::AttributeValueEnum m_eSyntax;
  int32_t m_aePolicies[P_COUNT];
  QtsySyntax m_oQtsySyntax;
  FeatureIdList m_oSameValues;
  CXString m_csLeafName;
  mutable CXString m_csNameForDefaults;
  CXString m_csDisplayString;
  bool m_fListOfValuesParent;
  AttributeValue::AttributeValueEnum m_eUniqueSyntax;
};
