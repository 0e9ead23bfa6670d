#pragma once
// The common part of the text, Boolean, bytes and date-time kinds: any
// specified value of the kind is supported, the unspecified one only while
// the feature is not required, and a capability constraint can only remove
// the feature (EQUAL_TO the wildcard) or make it required (NOT_EQUAL_TO).
#include "ValueBaseFeatureInfo.h"

class HUBMODEL_API SimpleValueBaseFeatureInfo : public ValueBaseFeatureInfo {
 public:
  ~SimpleValueBaseFeatureInfo() override;

  // A value of another kind is reported and unsupported; the option
  // wildcard stands for no value.
  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) override;
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  void ConsiderRestrictedCandidate(int32_t eClass, const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                   DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                   const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                   FeaturePriority& roBestHardPriority, OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                                   FeaturePriority& roBestLightPriority,
                                   OdqSharedPtr<const AttributeValue>& rshpoBestLight) override;

 protected:
  SimpleValueBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                             IConstraintsIntegratorMkII* poEngine);
};
