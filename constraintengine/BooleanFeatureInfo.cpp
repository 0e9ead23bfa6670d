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

bool BoolOf(const AttributeValue* kpoValue) { return static_cast<const BooleanValue*>(kpoValue)->GetValue(); }

const AttributeValue* FirstOf(const FeatureInfo::VecValueType& krvValues) {
  return krvValues.empty() ? nullptr : krvValues.front().get();
}

}  // namespace

BooleanFeatureInfo::BooleanFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : SimpleValueBaseFeatureInfo(BOOLEAN_FEATURE_INFO, kroSetting, poEngine) {}

BooleanFeatureInfo::~BooleanFeatureInfo() = default;

bool BooleanFeatureInfo::GetCurrentBoolean() {
  if (!m_shpfCurrentBoolean) {
    const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
    m_shpfCurrentBoolean = OdqSharedPtr<bool>(new bool(IsBoolean(shpoCurrent.get()) && BoolOf(shpoCurrent.get())));
  }
  return *m_shpfCurrentBoolean;
}

void BooleanFeatureInfo::ClearCurrentValueCache() {
  m_shpfCurrentBoolean = OdqSharedPtr<bool>();
  SimpleValueBaseFeatureInfo::ClearCurrentValueCache();
}

bool BooleanFeatureInfo::IsValueSupported(const ValuePtr& rshpoAttributeValue) {
  const AttributeValue* kpoValue = rshpoAttributeValue.get();
  if (kpoValue == nullptr || (IsBoolean(kpoValue) && !kpoValue->IsSpecified())) return !IsFeatureRequired();
  if (IsBoolean(kpoValue)) return IsPossible(BoolOf(kpoValue));
  return IsUnspecifiedMarkerSupported(rshpoAttributeValue);
}

void BooleanFeatureInfo::ClearCapabilityStates() {
  m_setRemovedTrue.clear();
  m_setRemovedFalse.clear();
  SimpleValueBaseFeatureInfo::ClearCapabilityStates();
}

bool BooleanFeatureInfo::DoesValuePassConditionTest(bool fValue, DM::tagComparisonEnum eComparison,
                                                    bool fConditionValue) {
  switch (eComparison) {
    case DM::EQUAL_TO: return fValue == fConditionValue;
    case DM::NOT_EQUAL_TO: return fValue != fConditionValue;
    default:
      X_UNREACHABLE();
      return true;
  }
}

bool BooleanFeatureInfo::DoesEntryRestrict(bool fValue, const RestrictionEntry& kroEntry) {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (IsUnspecifiedOptionValue(kpoValue)) return kroEntry.eComparison == DM::EQUAL_TO;
  return IsBoolean(kpoValue) && !DoesValuePassConditionTest(fValue, kroEntry.eComparison, BoolOf(kpoValue));
}

bool BooleanFeatureInfo::IsBooleanRestricted(bool fValue, const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(fValue, kroEntry.second)) return true;
  return false;
}

int32_t BooleanFeatureInfo::ClassifySpecified(bool fValue) const {
  if (IsBooleanRestricted(fValue, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
  if (IsBooleanRestricted(fValue, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
  return CANDIDATE_FREE;
}

FeatureInfo::ConditionSatisfiedEnum BooleanFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                            const VecValueType& krvValues,
                                                                            const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;
  const AttributeValue* kpoCondition = FirstOf(krvValues);
  // Only a bool is compared; an option other than the marker would be read as garbage.
  if ((eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) ||
      (kpoCondition != nullptr && !IsBoolean(kpoCondition))) {
    X_ASSERT((false), u"Malformed constraint:  Boolean conditions can only use operators { ==, != }.");
    return CONDITION_SATISFIED;
  }
  BooleanFeatureInfo* poSource = this;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == BOOLEAN_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE))
    poSource = static_cast<BooleanFeatureInfo*>(poJobLevel);
  const bool fCondition = kpoCondition != nullptr && BoolOf(kpoCondition);
  const bool fEqual = poSource->GetCurrentBoolean() == fCondition;
  if (fEqual != (eComparison == DM::EQUAL_TO)) return CONDITION_NOT_SATISFIED;
  if (poSource != this) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

bool BooleanFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                const ConditionOptions& kroOptions) {
  const AttributeValue* kpoCondition = FirstOf(krvValues);
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
    X_UNREACHABLE(u"Encountered a comparison enum that was not expected.");
    return false;
  }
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
  if (!IsFeatureRequired() && shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return true;
  return IsPossible(!fCondition);
}

void BooleanFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                       const ConditionOptions& kroOptions,
                                                       const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  const AttributeValue* kpoCondition = FirstOf(krvValues);
  if (IsOption(kpoCondition)) {
    if (IsUnspecifiedOptionValue(kpoCondition)) RemoveOrRequireFeature(eComparison);
    return;
  }
  if (!IsBoolean(kpoCondition)) {
    X_UNREACHABLE();
    return;
  }
  const bool fCondition = BoolOf(kpoCondition);
  const bool fRemoveTrue =
      (eComparison == DM::EQUAL_TO && !fCondition) || (eComparison == DM::NOT_EQUAL_TO && fCondition);
  (fRemoveTrue ? m_setRemovedTrue : m_setRemovedFalse).insert(kpoConstraint);
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  if (eComparison == DM::EQUAL_TO && (!shpeTreatment || *shpeTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED) &&
      !IsFeatureRequired() && GetHost() != nullptr)
    GetHost()->MakeFeatureRequiredInParent(GetSettingIdentifier());
}

int32_t BooleanFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                      DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  const auto fnSpecified = [](const AttributeValue* kpo) { return IsBoolean(kpo) && kpo->IsSpecified(); };
  const ValuePtr shpoJudged = GetJudgedCandidate(kshpoCandidate, fnSpecified(kshpoCandidate.get()), eTreatment);
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  const bool fConditionIsOption = IsOption(kpoCondition);
  if (!fConditionIsOption && !IsBoolean(kpoCondition)) return CANDIDATE_FAILS;
  if (fnSpecified(shpoJudged.get())) {
    const bool fValue = BoolOf(shpoJudged.get());
    const bool fPasses = fConditionIsOption ? eComparison != DM::EQUAL_TO
                                            : DoesValuePassConditionTest(fValue, eComparison, BoolOf(kpoCondition));
    return fPasses ? ClassifySpecified(fValue) : CANDIDATE_FAILS;
  }
  return ClassifyUnspecifiedCandidate(fConditionIsOption, eComparison, eTreatment);
}

FeaturePriority BooleanFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                        const RestrictionMap& krmapRestrictions) {
  const bool fValue = IsBoolean(kshpoValue.get()) && BoolOf(kshpoValue.get());
  ConstraintSet setRestricting;
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(fValue, kroEntry.second)) setRestricting.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setRestricting);
}

int32_t BooleanFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue, DM::tagComparisonEnum eComparison,
                                                        const ConditionOptions& kroOptions, ValuePtr& rshpoFound, bool) {
  return SearchCandidates({ValuePtr(new BooleanValue(true)), ValuePtr(new BooleanValue(false)),
                           ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)))},
                          kshpoConditionValue, eComparison, kroOptions.GetInterpretedTreatmentOfUnspecified(), rshpoFound);
}

bool BooleanFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, bool fValue) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsOption(kpoPreferred)) continue;
    if (!IsBoolean(kpoPreferred)) {
      X_UNREACHABLE();
      continue;
    }
    const bool fEqual = fValue == BoolOf(kpoPreferred);
    if ((kroEntry.second.eComparison == DM::EQUAL_TO && fEqual) ||
        (kroEntry.second.eComparison == DM::NOT_EQUAL_TO && !fEqual))
      return true;
  }
  return false;
}

bool BooleanFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentBoolean());
}

bool BooleanFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  const bool fValue = IsBoolean(kshpoValue.get()) && BoolOf(kshpoValue.get());
  return !IsBooleanRestricted(fValue, GetHardRestrictions()) && IsBooleanRestricted(fValue, GetLightRestrictions());
}

void BooleanFeatureInfo::SetPreviousValueToUnspecified() {
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new BooleanValue()));
}
