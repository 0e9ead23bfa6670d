/*
 * Tracks which of the two bool values capability constraints have left possible, and answers
 * condition queries from that. ProcessCapabilitiesConstraint records each removing constraint
 * under the value it rules out. IsValueSupported and IsConditionSatisfiable then read those
 * records through IsPossible, together with whether the feature is required. ClearCapabilityStates
 * empties the records, so constraints have to be processed again after it. Comparing the current
 * value and searching for a repair value are left to the equality base class.
 */
#include "BooleanFeatureInfo.h"

#include "BooleanValue.h"
#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

bool IsBoolean(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN;
}

bool IsOption(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

// The cast is unchecked, so callers must have confirmed the type with IsBoolean first.
bool BoolOf(const AttributeValue* kpoValue) { return static_cast<const BooleanValue*>(kpoValue)->GetValue(); }

// Gives null for an empty list as well as for a null first entry, which IsBoolean and IsOption
// both accept. The pointer is borrowed from the list and must not outlive it.
const AttributeValue* FirstOf(const FeatureInfo::VecValueType& krvValues) {
  return krvValues.empty() ? nullptr : krvValues.front().get();
}

}  // namespace

BooleanFeatureInfo::BooleanFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : EqualityValueFeatureInfo(BOOLEAN_FEATURE_INFO, kroSetting, poEngine) {}

BooleanFeatureInfo::~BooleanFeatureInfo() = default;

bool BooleanFeatureInfo::GetCurrentBoolean() { return GetCurrentValueOfKind(); }

bool BooleanFeatureInfo::IsBooleanRestricted(bool fValue, const RestrictionMap& krmapRestrictions) const {
  return IsValueRestricted(fValue, krmapRestrictions);
}

bool BooleanFeatureInfo::IsValueSupported(const ValuePtr& rshpoAttributeValue) {
  const AttributeValue* kpoValue = rshpoAttributeValue.get();
  // Having no value counts as supported exactly while the feature is optional. An unspecified
  // BooleanValue is treated like a null pointer, so its stored bool is not read.
  if (kpoValue == nullptr || (IsBoolean(kpoValue) && !kpoValue->IsSpecified())) return !IsFeatureRequired();
  if (IsBoolean(kpoValue)) return IsPossible(BoolOf(kpoValue));
  return IsUnspecifiedMarkerSupported(rshpoAttributeValue);
}

// Without emptying both sets, a constraint from the previous capabilities would keep its value
// unsupported.
void BooleanFeatureInfo::ClearCapabilityStates() {
  m_setRemovedTrue.clear();
  m_setRemovedFalse.clear();
  EqualityValueFeatureInfo::ClearCapabilityStates();
}

FeatureInfo::ConditionSatisfiedEnum BooleanFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                             const VecValueType& krvValues,
                                                                             const ConditionOptions& kroOptions) {
  ConditionSatisfiedEnum eAnswer = CONDITION_SATISFIED;
  if (IsWellFormedConditionSatisfied(eComparison, krvValues, kroOptions, eAnswer)) return eAnswer;
  // A malformed constraint is reported but counts as satisfied, so it does not show up as a
  // violation.
  X_ASSERT((false), u"Malformed constraint:  Boolean conditions can only use operators { ==, != }.");
  return CONDITION_SATISFIED;
}

bool BooleanFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                const ConditionOptions& kroOptions) {
  const AttributeValue* kpoCondition = FirstOf(krvValues);
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
    X_UNREACHABLE(u"Encountered a comparison enum that was not expected.");
    return false;
  }
  // An option stands for having no value here: equality needs an optional feature, inequality
  // needs at least one bool that is not removed.
  if (IsOption(kpoCondition)) {
    if (eComparison == DM::EQUAL_TO) return !IsFeatureRequired();
    return IsPossible(true) || IsPossible(false);
  }
  if (!IsBoolean(kpoCondition)) {
    X_UNREACHABLE(u"Encountered a condition value that was not expected.");
    return false;
  }
  const bool fCondition = BoolOf(kpoCondition);
  if (eComparison == DM::EQUAL_TO) {
    if (shpeTreatment && *shpeTreatment != ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED) return true;
    return IsPossible(fCondition);
  }
  // On an optional feature this treatment lets a missing value satisfy the inequality, even when
  // the opposite bool is removed.
  if (!IsFeatureRequired() && shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return true;
  // With two values, "!= true" can only be met by false, so the opposite value is tested.
  return IsPossible(!fCondition);
}

void BooleanFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                       const ConditionOptions& kroOptions,
                                                       const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
      DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  const AttributeValue* kpoCondition = FirstOf(krvValues);
  if (IsOption(kpoCondition)) {
    // No bool is removed for an option; the unspecified marker affects whether the feature itself
    // is removed or required, and other options are ignored.
    if (IsUnspecifiedOptionValue(kpoCondition)) RemoveOrRequireFeature(eComparison);
    return;
  }
  if (!IsBoolean(kpoCondition)) {
    X_UNREACHABLE();
    return;
  }
  const bool fCondition = BoolOf(kpoCondition);
  // "== false" and "!= true" both rule out true; "== true" and "!= false" both rule out false. The
  // set holds constraint pointers, so processing the same constraint twice leaves one entry, and a
  // value is possible only while its set is empty.
  const bool fRemoveTrue =
      (eComparison == DM::EQUAL_TO && !fCondition) || (eComparison == DM::NOT_EQUAL_TO && fCondition);
  (fRemoveTrue ? m_setRemovedTrue : m_setRemovedFalse).insert(kpoConstraint);
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  // An equality that does not admit a missing value also makes an optional feature required. An
  // absent treatment counts as excluding the missing value.
  if (eComparison == DM::EQUAL_TO &&
      (!shpeTreatment || *shpeTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED) && !IsFeatureRequired() &&
      GetHost() != nullptr)
    GetHost()->MakeFeatureRequiredInParent(GetSettingIdentifier());
}

int32_t BooleanFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue,
                                                        DM::tagComparisonEnum eComparison,
                                                        const ConditionOptions& kroOptions, ValuePtr& rshpoFound,
                                                        bool) {
  // Candidates are listed as true, false, then unspecified.
  return SearchCandidates({ValuePtr(new BooleanValue(true)), ValuePtr(new BooleanValue(false)),
                           ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)))},
                          kshpoConditionValue, eComparison, kroOptions.GetInterpretedTreatmentOfUnspecified(),
                          rshpoFound);
}
