#pragma once
// The feature information of a yes-or-no setting. Conditions compare with
// EQUAL_TO and NOT_EQUAL_TO only; a condition value that is neither a bool
// nor the unspecified marker is malformed and never read as a bool. A
// capability constraint removes true or false; a removed value stays
// unsupported until the capabilities change (ClearCapabilityStates). The
// current bool is cached until the value changes.
#include <cstdint>
#include <set>

#include "SimpleValueBaseFeatureInfo.h"

class HUBMODEL_API BooleanFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  BooleanFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~BooleanFeatureInfo() override;

  // A removed value is unsupported; no value only while the feature is optional.
  bool IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) override;
  // Also forgets the removed values.
  void ClearCapabilityStates() override;
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                              const ConditionOptions& kroOptions) override;
  void ClearCurrentValueCache() override;

  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>&) override {}
  // Tries true, false and no value; the out value only for a free one.
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_BOOLEAN; }
  void SetPreviousValueToUnspecified() override;

  // The current bool, false when there is none.
  bool GetCurrentBoolean();
  bool IsBooleanRestricted(bool fValue, const RestrictionMap& krmapRestrictions) const;
  static bool DoesValuePassConditionTest(bool fValue, DataModelIds::tagComparisonEnum eComparison, bool fConditionValue);
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, bool fValue) const;

 private:
  typedef std::set<const ConstraintMkII*> RemovedSet;

  static bool DoesEntryRestrict(bool fValue, const RestrictionEntry& kroEntry);
  bool IsPossible(bool fValue) const { return (fValue ? m_setRemovedTrue : m_setRemovedFalse).empty(); }
  // 2 hard-restricted, 3 light-restricted, else 1.
  int32_t ClassifySpecified(bool fValue) const;

  RemovedSet m_setRemovedTrue;
  RemovedSet m_setRemovedFalse;
  OdqSharedPtr<bool> m_shpfCurrentBoolean;
};
