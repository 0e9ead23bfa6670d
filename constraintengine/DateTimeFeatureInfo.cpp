/*
 * Answers date-time conditions by handing them to the equality base, which also supplies the
 * current time.
 */
#include "DateTimeFeatureInfo.h"

#include "OrdanAssert.h"

DateTimeFeatureInfo::DateTimeFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : EqualityValueFeatureInfo(DATETIME_FEATURE_INFO, kroSetting, poEngine) {}

DateTimeFeatureInfo::~DateTimeFeatureInfo() = default;

UtcTime DateTimeFeatureInfo::GetCurrentUtcTime() { return GetCurrentValueOfKind(); }

FeatureInfo::ConditionSatisfiedEnum DateTimeFeatureInfo::IsConditionSatisfied(
    DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues, const ConditionOptions& kroOptions) {
  ConditionSatisfiedEnum eAnswer = CONDITION_SATISFIED;
  // The base fills eAnswer and returns true when it can judge the condition.
  if (IsWellFormedConditionSatisfied(eComparison, krvValues, kroOptions, eAnswer)) return eAnswer;
  // Reached when the base declines the condition, which then counts as satisfied after the
  // assertion.
  X_ASSERT((false), u"Malformed constraint:  UtcTime conditions can only use operators { ==, != }.");
  return CONDITION_SATISFIED;
}
