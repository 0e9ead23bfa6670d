/*
 * Handles byte-string settings by passing value reads, restriction checks and comparisons to the
 * equality base class, adding only its own report for malformed conditions.
 */
#include "BytesFeatureInfo.h"

#include "OrdanAssert.h"

BytesFeatureInfo::BytesFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : EqualityValueFeatureInfo(BYTES_FEATURE_INFO, kroSetting, poEngine) {}

BytesFeatureInfo::~BytesFeatureInfo() = default;

ByteBuffer BytesFeatureInfo::GetCurrentBytes() { return GetCurrentValueOfKind(); }

bool BytesFeatureInfo::IsBytesRestricted(const ByteBuffer& krbufValue, const RestrictionMap& krmapRestrictions) const {
  return IsValueRestricted(krbufValue, krmapRestrictions);
}

// The base class fills eAnswer and returns true for a well-formed condition. Otherwise the
// constraint is reported and treated as satisfied, so a bad operator does not register as a
// violation.
FeatureInfo::ConditionSatisfiedEnum BytesFeatureInfo::IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                                                           const VecValueType& krvValues,
                                                                           const ConditionOptions& kroOptions) {
  ConditionSatisfiedEnum eAnswer = CONDITION_SATISFIED;
  if (IsWellFormedConditionSatisfied(eComparison, krvValues, kroOptions, eAnswer)) return eAnswer;
  X_ASSERT((false), u"Malformed constraint:  ByteBuffer conditions can only use operators { ==, != }.");
  return CONDITION_SATISFIED;
}
