#pragma once
// The feature information of a date-time setting. A time is opaque to
// constraints: conditions compare with EQUAL_TO and NOT_EQUAL_TO only (the
// broken-down fields and the daylight mark, not the day of the week or of
// the year); a condition value that is neither a time nor the unspecified
// marker is malformed and never read as a time. A failed condition is never
// "always" failed, even on an immutable feature. No single time is removed
// by a capability constraint. The current time is cached until the value
// changes.
#include <cstdint>

#include "UtcTime.h"
#include "SimpleValueBaseFeatureInfo.h"

class HUBMODEL_API DateTimeFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  DateTimeFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~DateTimeFeatureInfo() override;

  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum, const VecValueType&, const ConditionOptions&) override {
    return true;
  }
  void ClearCurrentValueCache() override;

  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>&) override {}
  // Tries no value, then the times the light restrictions name; the out
  // value only for a free one.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_DATETIME; }
  void SetPreviousValueToUnspecified() override;

  // The time of the current value; now when there is none.
  UtcTime GetCurrentUtcTime();
  bool IsValueRestricted(const UtcTime& kroTime, const RestrictionMap& krmapRestrictions) const;
  static bool DoesValuePassConditionTest(const UtcTime& kroTime, DataModelIds::tagComparisonEnum eComparison,
                                         const UtcTime& kroConditionTime);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const UtcTime& kroTime) const;

 private:
  static bool DoesEntryRestrict(const UtcTime& kroTime, const RestrictionEntry& kroEntry);

  OdqSharedPtr<UtcTime> m_shpoCurrentTime;
};
