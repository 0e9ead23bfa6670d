#pragma once
// What the components that fill a model, and the typed views that read it,
// ask of the model's capabilities: the queries by capability type, the
// support and required tests, adding and removing capabilities, feature
// clones and copies, and private and state-only features and values. The
// capabilities manager implements it; the slots keep one fixed order.
#include <utility>
#include <vector>

#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class Dimension;
class FeatureId;
class FeatureIdList;
class ListOfFeaturesSettingsReference;
class ListOfValuesSettingsReference;
class MediaHandler;
class QtsySyntax;
class RangeOfInteger;
class Resolution;
class SettingIdentifier;
class SharedFeatureIdIndexedSets;
class ValueId;

class HUBMODEL_API ICapabilitiesIntegrator {
 public:
  virtual ~ICapabilitiesIntegrator();

  // Queries; each takes a feature with its context.
  virtual OdqSharedPtr<SharedFeatureIdIndexedSets> GetSupportedFeatures(const SettingIdentifier& kroSettingIdWithContext,
                                                                        bool fIncludeStatusFeatures) = 0;
  virtual ListOfFeaturesSettingsReference GetListOfFeaturesSupportingUserDefinedValues(
      const SettingIdentifier& kroSettingIdWithContext) = 0;
  virtual bool GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riLower, int& riUpper) = 0;
  virtual bool GetDimensionRange(const SettingIdentifier& kroSettingIdWithContext, Dimension& roLeast,
                                 Dimension& roGreatest, bool fAllowNonExistentWithoutAssertion) = 0;
  virtual bool GetResolutions(const SettingIdentifier& kroSettingIdWithContext, std::vector<Resolution>& rvResolutions,
                              bool fAllowNonExistentWithoutAssertion) = 0;
  virtual bool GetListOfRanges(const SettingIdentifier& kroSettingIdWithContext, std::vector<RangeOfInteger>& rvRanges,
                               bool fAllowNonExistentWithoutAssertion) = 0;
  virtual bool GetSupportedValues(const SettingIdentifier& kroSettingIdWithContext, std::vector<ValueId>& rvValues) = 0;
  virtual ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& kroSettingIdWithContext,
                                                                    bool* pfExists) = 0;
  virtual CXString GetSupportedCharacters(const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) = 0;
  virtual bool GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(
      const SettingIdentifier& kroSettingIdWithContext, bool* pfExists) = 0;
  virtual void GetUnknownFeatures(std::vector<FeatureId>& rvFeatures) = 0;
  virtual void GetAllSupportedContextsForFeature(const FeatureId& kroFeature,
                                                 std::vector<SettingIdentifier>& rvContexts) = 0;
  virtual bool IsRequired(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) const = 0;
  virtual bool AreUserDefinedValuesSupportedInContext(const SettingIdentifier& kroContext, const FeatureId& kroFeature,
                                                      bool fFlag) = 0;
  virtual bool AreUserDefinedValuesSupported(const SettingIdentifier& kroSettingIdWithContext, bool fFlag) = 0;

  // Adding and removing capabilities.
  virtual void AddSupportedFeatureCapability(const SettingIdentifier& kroSettingIdWithContext,
                                             const FeatureId& kroFeature, bool fMerge) = 0;
  virtual bool AddListOfFeaturesSupportedCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                    const FeatureIdList& kroFeatures, bool fMerge) = 0;
  virtual void AddRequiredFeatureCapability(const SettingIdentifier& kroSettingIdWithContext,
                                            const FeatureId& kroFeature, bool fMerge) = 0;
  virtual void AddListOfFeaturesRequiredCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                   const FeatureIdList& kroFeatures, bool fMerge) = 0;
  virtual void AddFeatureSupportingUserDefinedValuesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                               const FeatureId& kroFeature, bool fMerge) = 0;
  virtual void AddListOfFeaturesSupportingUserDefinedValuesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                                      const FeatureIdList& kroFeatures,
                                                                      bool fMerge) = 0;
  virtual void AddIntegerRangeCapability(const SettingIdentifier& kroSettingIdWithContext, int iLower, int iUpper) = 0;
  virtual void AddDimensionRangeCapability(const SettingIdentifier& kroSettingIdWithContext, const Dimension& kroLeast,
                                           const Dimension& kroGreatest) = 0;
  virtual void AddResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                        const std::vector<Resolution>& krvResolutions, bool fMerge) = 0;
  virtual void AddListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                         const std::vector<RangeOfInteger>& krvRanges, bool fMerge) = 0;
  virtual void AddOptionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                    const std::vector<ValueId>& krvValues, bool fMerge) = 0;
  virtual void AddSupportedCharactersCapability(const SettingIdentifier& kroSettingIdWithContext,
                                                const CXString& krcsCharacters) = 0;
  virtual void AddIsSupportedCapability(const SettingIdentifier& kroSettingIdWithContext, const bool& krfValue) = 0;
  virtual void RemoveOptionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                       const std::vector<ValueId>& krvValues) = 0;
  virtual void RemoveResolutionsCapability(const SettingIdentifier& kroSettingIdWithContext,
                                           const std::vector<Resolution>& krvResolutions) = 0;
  virtual void RemoveListOfRangesCapability(const SettingIdentifier& kroSettingIdWithContext,
                                            const std::vector<RangeOfInteger>& krvRanges) = 0;
  virtual void RemoveFeatureCapability(const SettingIdentifier& kroSettingIdWithContext) = 0;

  // Feature clones and capability copies.
  virtual void BeginFeatureClone(const SettingIdentifier& kroClone, const SettingIdentifier& kroMasterFeature) = 0;
  virtual void EndFeatureClone(const SettingIdentifier& kroClone) = 0;
  virtual bool IsFeatureClone(const SettingIdentifier& kroClone, SettingIdentifier& roMaster) = 0;
  virtual void CopyListOfAttributesCapabilities(const SettingIdentifier& kroSource,
                                                const SettingIdentifier& kroDestination) = 0;
  virtual void CopyOptionCapabilities(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination) = 0;
  virtual void CopyRangeOfIntegerCapabilities(const SettingIdentifier& kroSource,
                                              const SettingIdentifier& kroDestination) = 0;
  virtual void CopyRangeOfDimensionCapabilities(const SettingIdentifier& kroSource,
                                                const SettingIdentifier& kroDestination) = 0;
  virtual void CopySupportedCharactersCapabilities(const SettingIdentifier& kroSource,
                                                   const SettingIdentifier& kroDestination) = 0;
  virtual void CopyIsSupportedCapabilities(const SettingIdentifier& kroSource,
                                           const SettingIdentifier& kroDestination) = 0;

  // Private and state-only features and values.
  virtual FeatureId DefineFeature(const CXString& krcsName, AttributeValue::AttributeValueEnum eSyntax,
                                  const QtsySyntax& kroQtsySyntax, DataModelIds::DataModelModeEnum eMode,
                                  bool fAddToJobSupportedFeatures) = 0;
  virtual void DefineStateOnlyFeatures(const std::vector<std::pair<CXString, DataModelIds::tagFeatureEnum>>& krvFeatures,
                                       DataModelIds::DataModelModeEnum eMode, bool fAddToJobSupportedFeatures) = 0;
  virtual FeatureId DefineStateOnlyFeature(const CXString& krcsName, DataModelIds::tagFeatureEnum eFeature,
                                           DataModelIds::DataModelModeEnum eMode, bool fAddToJobSupportedFeatures) = 0;
  virtual FeatureId DefinePrivateFeature(
      const CXString& krcsName, DataModelIds::tagFeatureEnum eFeature, AttributeValue::AttributeValueEnum eSyntax,
      DataModelIds::DriverDefaultsParticipationEnum eDriverDefaults, const QtsySyntax& kroQtsySyntax,
      DataModelIds::RequiredPolicyEnum eRequired, DataModelIds::ImmutablePolicyEnum eImmutable,
      DataModelIds::CodeDrivenFlagEnum eCodeDriven, DataModelIds::DevmodeParticipationEnum eDevmode,
      DataModelIds::SavedSettingsParticipationEnum eSavedSettings,
      DataModelIds::DefaultSettingsParticipationEnum eDefaultSettings, DataModelIds::StockListParticipateEnum eStockList,
      DataModelIds::CapabilitiesValidationPolicyEnum eValidation, DataModelIds::ParentTypeEnum eParentType,
      DataModelIds::XxxDefaultFlagEnum eXxxDefault, const FeatureIdList& kroSameValues,
      DataModelIds::DataModelModeEnum eMode, const FeatureId* kpoParent) = 0;
  virtual ValueId DefinePrivateValue(const FeatureId& kroFeature, const CXString& krcsName,
                                     DataModelIds::tagValueEnum eValue, const CXString* kpcsDisplayString) = 0;
  virtual ValueId GetOrDefineValue(const FeatureId& kroFeature, const CXString& krcsName,
                                   const CXString* kpcsDisplayString) = 0;
  virtual ValueId GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsValue) = 0;
  virtual void ChangeAssociatedDisplayString(const ValueId& kroValue, const CXString& krcsDisplayString) = 0;
  virtual MediaHandler& GetMediaHandlerRef() = 0;

  // Required and supported features of a context.
  virtual ListOfFeaturesSettingsReference GetRequiredFeaturesCapability(const SettingIdentifier& kroParent) = 0;
  virtual bool IsSupported(const SettingIdentifier& kroParent, const FeatureId& kroFeature, bool fUseCache,
                           bool fUseCacheForAncestors) = 0;
  virtual bool IsSupported(const SettingIdentifier& kroSettingIdWithContext, bool fUseCache,
                           bool fUseCacheForAncestors) = 0;
  virtual void Dump() const {}

 protected:
  ICapabilitiesIntegrator() = default;
  ICapabilitiesIntegrator(const ICapabilitiesIntegrator&) = default;
  ICapabilitiesIntegrator& operator=(const ICapabilitiesIntegrator&) = default;
};
