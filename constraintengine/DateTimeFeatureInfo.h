#pragma once
// The feature information of a date-time setting. A time is opaque to
// constraints: compared for equality only, as EqualityValueFeatureInfo
// tells (the broken-down fields and the daylight mark, not the day of the
// week or of the year). A missing time reads as now.
#include "EqualityValueFeatureInfo.h"
#include "UtcTime.h"

class DateTimeValue;

extern template class EqualityValueFeatureInfo<DateTimeValue, UtcTime>;

class HUBMODEL_API DateTimeFeatureInfo : public EqualityValueFeatureInfo<DateTimeValue, UtcTime> {
 public:
  DateTimeFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~DateTimeFeatureInfo() override;

  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                              const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_DATETIME; }

  // The time of the current value; now when there is none.
  UtcTime GetCurrentUtcTime();
};
