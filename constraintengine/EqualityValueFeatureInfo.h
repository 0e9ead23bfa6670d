#pragma once
// The shared part of the kinds whose values constraints compare for equality
// only (Booleans, byte strings, date-times). A condition compares with
// EQUAL_TO or NOT_EQUAL_TO against a value of the kind or the unspecified
// marker; a condition value of another type is malformed and never read as
// one of the kind. A failed condition is never "always" failed. Capability
// constraints act as SimpleValueBaseFeatureInfo has them unless the kind
// says more. TValue is the kind's value class and T the value it holds; a
// default T stands in for a missing value (false, an empty byte string,
// now). The current T is cached until the value changes. Defined for
// BooleanValue/bool, BytesValue/ByteBuffer and DateTimeValue/UtcTime.
#include <cstdint>

#include "SimpleValueBaseFeatureInfo.h"

template <class TValue, class T>
class HUBMODEL_API EqualityValueFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  ~EqualityValueFeatureInfo() override;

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
  // Tries no value, the kind's default value unspecified where the kind asks
  // for it, then copies of the values of the kind the light restrictions
  // name; the out value only for a free one.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  void SetPreviousValueToUnspecified() override;

  bool IsValueRestricted(const T& kroValue, const RestrictionMap& krmapRestrictions) const;
  static bool DoesValuePassConditionTest(const T& kroValue, DataModelIds::tagComparisonEnum eComparison,
                                         const T& kroConditionValue);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const T& kroValue) const;

 protected:
  EqualityValueFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                           IConstraintsIntegratorMkII* poEngine);

  // The T of the current value, a default T without one.
  T GetCurrentValueOfKind();
  // IsConditionSatisfied of the kind. False, with nothing answered, for a
  // comparison other than the two or a condition value of another type:
  // the kind reports the malformed constraint.
  bool IsWellFormedConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                      const ConditionOptions& kroOptions, ConditionSatisfiedEnum& reAnswer);
  // Whether a default value of the kind, unspecified, is a repair candidate.
  virtual bool TriesDefaultValue() const { return false; }

 private:
  bool IsOfKind(const AttributeValue* kpoValue) const;
  // The held value, or a default T for anything else.
  T ValueOrDefault(const AttributeValue* kpoValue) const;
  bool DoesEntryRestrict(const T& kroValue, const RestrictionEntry& kroEntry) const;

  OdqSharedPtr<T> m_shpoCurrentValue;
};
