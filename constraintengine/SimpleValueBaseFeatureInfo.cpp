/*
 * Judges a value by its kind and by whether it is specified, without looking at its content, so a
 * deriving kind supplies its own comparisons. A capability constraint acts here on the feature as
 * a whole, and restricted candidates go straight to the shared best-so-far selection of the base.
 * Support depends on whether the feature is required at the moment of the call, so an answer can
 * change once a constraint has made it required.
 */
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
  // A null pointer means no value and gets the same answer as an unspecified value of the right
  // kind.
  if (!rshpoAttributeValue) return !IsFeatureRequired();
  if (rshpoAttributeValue->GetAttributeValueType() != GetValueType()) return IsUnspecifiedMarkerSupported(rshpoAttributeValue);
  return rshpoAttributeValue->IsSpecified() || !IsFeatureRequired();
}

void SimpleValueBaseFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison,
                                                               const VecValueType& krvValues, const ConditionOptions&,
                                                               const ConstraintMkII* kpoConstraint) {
  // The constraint is dereferenced unchecked, so callers must pass one.
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  // Only the first value is read. An ordinary value such as the text "A" changes nothing here.
  if (krvValues.empty() || !IsUnspecifiedOptionValue(krvValues.front().get())) return;
  RemoveOrRequireFeature(eComparison);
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
