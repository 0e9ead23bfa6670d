#include "SimpleValueBaseFeatureInfo.h"

#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;
using DataModelIds::VAL_UNSPECIFIED;

SimpleValueBaseFeatureInfo::SimpleValueBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                                                       IConstraintsIntegratorMkII* poEngine)
    : ValueBaseFeatureInfo(eDerivedClass, kroSetting, poEngine) {}

SimpleValueBaseFeatureInfo::~SimpleValueBaseFeatureInfo() = default;

bool SimpleValueBaseFeatureInfo::IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) {
  if (!rshpoAttributeValue) return !IsFeatureRequired();
  if (rshpoAttributeValue->GetAttributeValueType() != GetValueType()) {
    if (rshpoAttributeValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
      X_VERIFY(rshpoAttributeValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
      return false;
    }
    if (!IsUnspecifiedOptionValue(rshpoAttributeValue.get())) {
      X_VERIFY((static_cast<const OptionValue*>(rshpoAttributeValue.get()))->GetValueIdValue().GetValueEnum() ==
               VAL_UNSPECIFIED);
      return false;
    }
    return !IsFeatureRequired();
  }
  return rshpoAttributeValue->IsSpecified() || !IsFeatureRequired();
}

void SimpleValueBaseFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison,
                                                               const VecValueType& krvValues, const ConditionOptions&,
                                                               const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  if (krvValues.empty() || !IsUnspecifiedOptionValue(krvValues.front().get())) return;
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  if (eComparison == DM::EQUAL_TO) {
    if (IsFeatureSupported()) {
      poHost->RemoveFeature(GetSettingIdentifier());
      ResetStates();
    }
  } else if (eComparison == DM::NOT_EQUAL_TO) {
    if (!IsFeatureRequired()) poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
  }
}

void SimpleValueBaseFeatureInfo::ConsiderRestrictedCandidate(int32_t eClass, const OdqSharedPtr<const AttributeValue>&,
                                                             DM::tagComparisonEnum, const ConditionOptions&,
                                                             const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                                             FeaturePriority& roBestHardPriority,
                                                             OdqSharedPtr<const AttributeValue>& rshpoBestHard,
                                                             FeaturePriority& roBestLightPriority,
                                                             OdqSharedPtr<const AttributeValue>& rshpoBestLight) {
  KeepIfLeastRestricted(eClass, kshpoCandidate, roBestHardPriority, rshpoBestHard, roBestLightPriority, rshpoBestLight);
}
