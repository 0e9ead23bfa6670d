#pragma once
// The feature information of a yes-or-no setting: values compared for
// equality only, as EqualityValueFeatureInfo tells; a missing bool reads as
// false. A capability constraint removes true or false; a removed value
// stays unsupported until the capabilities change (ClearCapabilityStates).
#include <set>

#include "EqualityValueFeatureInfo.h"

class BooleanValue;

extern template class EqualityValueFeatureInfo<BooleanValue, bool>;

class HUBMODEL_API BooleanFeatureInfo : public EqualityValueFeatureInfo<BooleanValue, bool> {
 public:
  BooleanFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~BooleanFeatureInfo() override;

  // A removed value is unsupported; no value only while the feature is optional.
  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) override;
  // Also forgets the removed values.
  void ClearCapabilityStates() override;
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison,
                                              const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  // Tries true, false and no value; the out value only for a free one.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_BOOLEAN; }

  // The current bool, false when there is none.
  bool GetCurrentBoolean();
  bool IsBooleanRestricted(bool fValue, const RestrictionMap& krmapRestrictions) const;

 private:
  typedef std::set<const ConstraintMkII*> RemovedSet;

  bool IsPossible(bool fValue) const { return (fValue ? m_setRemovedTrue : m_setRemovedFalse).empty(); }

  RemovedSet m_setRemovedTrue;
  RemovedSet m_setRemovedFalse;
};
