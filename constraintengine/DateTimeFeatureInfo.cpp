#include "DateTimeFeatureInfo.h"

#include "DateTimeValue.h"
#include "ConditionOptions.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

bool IsTime(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_DATETIME;
}

bool IsOption(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}

const UtcTime& TimeOf(const AttributeValue* kpoValue) { return static_cast<const DateTimeValue*>(kpoValue)->GetValue(); }

// Now stands in for a missing time.
UtcTime TimeOrNow(const AttributeValue* kpoValue) { return IsTime(kpoValue) ? TimeOf(kpoValue) : UtcTime(); }

}  // namespace

DateTimeFeatureInfo::DateTimeFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : SimpleValueBaseFeatureInfo(DATETIME_FEATURE_INFO, kroSetting, poEngine) {}

DateTimeFeatureInfo::~DateTimeFeatureInfo() = default;

UtcTime DateTimeFeatureInfo::GetCurrentUtcTime() {
  if (!m_shpoCurrentTime) m_shpoCurrentTime = OdqSharedPtr<UtcTime>(new UtcTime(TimeOrNow(GetCurrentValue().get())));
  return *m_shpoCurrentTime;
}

void DateTimeFeatureInfo::ClearCurrentValueCache() {
  m_shpoCurrentTime = OdqSharedPtr<UtcTime>();
  SimpleValueBaseFeatureInfo::ClearCurrentValueCache();
}

bool DateTimeFeatureInfo::DoesValuePassConditionTest(const UtcTime& kroTime, DM::tagComparisonEnum eComparison,
                                                  const UtcTime& kroConditionTime) {
  switch (eComparison) {
    case DM::EQUAL_TO: return kroTime == kroConditionTime;
    case DM::NOT_EQUAL_TO: return !(kroTime == kroConditionTime);
    default:
      X_UNREACHABLE();
      return true;
  }
}

bool DateTimeFeatureInfo::DoesEntryRestrict(const UtcTime& kroTime, const RestrictionEntry& kroEntry) {
  const AttributeValue* kpoValue = kroEntry.shpoValue.get();
  if (IsUnspecifiedOptionValue(kpoValue)) return kroEntry.eComparison == DM::EQUAL_TO;
  return IsTime(kpoValue) && !DoesValuePassConditionTest(kroTime, kroEntry.eComparison, TimeOf(kpoValue));
}

bool DateTimeFeatureInfo::IsValueRestricted(const UtcTime& kroTime, const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(kroTime, kroEntry.second)) return true;
  return false;
}

FeatureInfo::ConditionSatisfiedEnum DateTimeFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                          const VecValueType& krvValues,
                                                                          const ConditionOptions& kroOptions) {
  const ConditionSatisfiedEnum eBySpecified = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
  if (eBySpecified != CONDITION_DEPENDS_ON_VALUE) return eBySpecified;
  const AttributeValue* kpoCondition = krvValues.empty() ? nullptr : krvValues.front().get();
  // Only a time is compared; an option other than the marker is no time.
  if ((eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) ||
      (kpoCondition != nullptr && !IsTime(kpoCondition))) {
    X_ASSERT((false), u"Malformed constraint:  UtcTime conditions can only use operators { ==, != }.");
    return CONDITION_SATISFIED;
  }
  DateTimeFeatureInfo* poSource = this;
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel != nullptr && poJobLevel->GetDerivedClassEnum() == DATETIME_FEATURE_INFO && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE))
    poSource = static_cast<DateTimeFeatureInfo*>(poJobLevel);
  const bool fEqual = poSource->GetCurrentUtcTime() == TimeOrNow(kpoCondition);
  if (fEqual != (eComparison == DM::EQUAL_TO)) return CONDITION_NOT_SATISFIED;
  if (poSource != this) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

int32_t DateTimeFeatureInfo::DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoConditionValue,
                                                    DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  const auto fnSpecified = [](const AttributeValue* kpo) { return IsTime(kpo) && kpo->IsSpecified(); };
  const ValuePtr shpoJudged = GetJudgedCandidate(kshpoCandidate, fnSpecified(kshpoCandidate.get()), eTreatment);
  const AttributeValue* kpoCondition = kshpoConditionValue.get();
  const bool fConditionIsOption = IsOption(kpoCondition);
  if (!fConditionIsOption && !IsTime(kpoCondition)) return CANDIDATE_FAILS;
  if (fnSpecified(shpoJudged.get())) {
    const UtcTime& kroTime = TimeOf(shpoJudged.get());
    const bool fPasses = fConditionIsOption ? eComparison != DM::EQUAL_TO
                                            : DoesValuePassConditionTest(kroTime, eComparison, TimeOf(kpoCondition));
    if (!fPasses) return CANDIDATE_FAILS;
    if (IsValueRestricted(kroTime, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
    if (IsValueRestricted(kroTime, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
    return CANDIDATE_FREE;
  }
  return ClassifyUnspecifiedCandidate(fConditionIsOption, eComparison, eTreatment);
}

FeaturePriority DateTimeFeatureInfo::GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue,
                                                                      const RestrictionMap& krmapRestrictions) {
  const UtcTime oTime = TimeOrNow(kshpoValue.get());
  ConstraintSet setRestricting;
  for (const auto& kroEntry : krmapRestrictions)
    if (DoesEntryRestrict(oTime, kroEntry.second)) setRestricting.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setRestricting);
}

int32_t DateTimeFeatureInfo::FindValueToSatisfyCondition(const ValuePtr& kshpoConditionValue, DM::tagComparisonEnum eComparison,
                                                         const ConditionOptions& kroOptions, ValuePtr& rshpoFound, bool) {
  std::vector<ValuePtr> vCandidates{ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)))};
  for (const auto& kroEntry : GetLightRestrictions())
    if (IsTime(kroEntry.second.shpoValue.get())) vCandidates.push_back(ValuePtr(kroEntry.second.shpoValue->Clone().release()));
  return SearchCandidates(vCandidates, kshpoConditionValue, eComparison, kroOptions.GetInterpretedTreatmentOfUnspecified(),
                          rshpoFound);
}

bool DateTimeFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                           const UtcTime& kroTime) const {
  for (const auto& kroEntry : GetPreferences()) {
    const AttributeValue* kpoPreferred = kroEntry.second.shpoValue.get();
    if (kroEntry.first == kpoConstraint || kpoPreferred == nullptr || IsOption(kpoPreferred)) continue;
    if (!IsTime(kpoPreferred)) {
      X_UNREACHABLE();
      continue;
    }
    const bool fEqual = kroTime == TimeOf(kpoPreferred);
    if ((kroEntry.second.eComparison == DM::EQUAL_TO && fEqual) ||
        (kroEntry.second.eComparison == DM::NOT_EQUAL_TO && !fEqual))
      return true;
  }
  return false;
}

bool DateTimeFeatureInfo::IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) {
  return IsValuePreferredByAnotherConstraint(kpoConstraint, GetCurrentUtcTime());
}

bool DateTimeFeatureInfo::IsValueOnlyLightlyRestricted(const ValuePtr& kshpoValue) {
  const UtcTime oTime = TimeOrNow(kshpoValue.get());
  return !IsValueRestricted(oTime, GetHardRestrictions()) && IsValueRestricted(oTime, GetLightRestrictions());
}

void DateTimeFeatureInfo::SetPreviousValueToUnspecified() {
  SetPreviousValue(OdqSharedPtr<AttributeValue>(new DateTimeValue()));
}
