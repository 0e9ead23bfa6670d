#pragma once
// The feature information of a single-option feature. It judges EQUAL_TO and
// NOT_EQUAL_TO against the current value id (a page-level setting without a
// value of its own by its job-level feature), narrows the capabilities for
// capability constraints, and repairs the value: the one demanded value
// when it is free, else the first free candidate among the preferred
// alternate, preferred, previous, default, specific default and supported
// values, a default-restricted one before a restricted one (the least
// restricted, the earlier on a tie); a refusal leaves the value and tells
// the blocking priority. A fixed feature offers only its current value.
#include <cstdint>

#include "OptionBaseFeatureInfo.h"

class HUBMODEL_API OptionFeatureInfo : public OptionBaseFeatureInfo {
 public:
  // How a candidate meets a requirement.
  enum CandidateClassEnum : int32_t {
    CANDIDATE_UNUSABLE = 0,
    CANDIDATE_USABLE = 1,
    CANDIDATE_RESTRICTED = 2,
    CANDIDATE_DEFAULT_RESTRICTED = 3,
  };

  OptionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~OptionFeatureInfo() override;

  // The current value's id, the wildcard for none; cached.
  ValueId GetCurrentValueId();

  // Other comparisons than EQUAL_TO and NOT_EQUAL_TO are reported (and
  // answered as satisfied).
  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  // The set form with the one value.
  bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                 DataModelIds::tagComparisonEnum eComparison,
                                 const OdqSharedPtr<const AttributeValue>& kshpoValue, const ConditionOptions& kroOptions,
                                 const ConstraintMkII* kpoConstraint, bool fFlag, bool fAllowRestrictedValues,
                                 bool fFromRelation, FeaturePriority& roBlockingPriority) override;
  // Modes: 0 make the condition false, 2 and 4 true, 5 roll back; fFlag does
  // the bookkeeping only; fFromRelation files the constraint for removal
  // around the next run. False when no acceptable value exists.
  bool AttemptToSatisfyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                 DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues,
                                 const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint, bool fFlag,
                                 bool fAllowRestrictedValues, bool fFromRelation, FeaturePriority& roBlockingPriority);
  // Unless the constraint prevents capability removal.
  void ProcessCapabilitiesConstraint(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                     const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) override;
  // EQUAL_TO the wildcard removes the feature; EQUAL_TO a value keeps only it
  // and makes the feature required; NOT_EQUAL_TO removes the value, or makes
  // the feature required for the wildcard.
  void RemoveCapabilities(DataModelIds::tagComparisonEnum eComparison, const OdqSharedPtr<const AttributeValue>& kshpoValue);
  // EQUAL_TO keeps the set (required unless it holds the wildcard);
  // NOT_EQUAL_TO removes its values (required when it holds the wildcard).
  void RemoveCapabilities(DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues);
  bool IsTargetConditionTrue(const ConstraintMkII* kpoConstraint) override;
  using OptionBaseFeatureInfo::IsConditionSatisfiable;
  virtual bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues);
  // A fixed feature then offers only its current value.
  void ClearCurrentValueCache() override;

  // The solver's steps.
  bool FindUnrestrictedValueToSatisfyCondition(const ValSet& kroValues, const ConditionOptions& kroOptions,
                                               bool fMustBeInSet, OdqSharedPtr<AttributeValue>& rshpoFound,
                                               OdqSharedPtr<AttributeValue>& rshpoBestRestricted,
                                               OdqSharedPtr<AttributeValue>& rshpoFirstDefaultRestricted,
                                               FeaturePriority& roBlockingPriority);
  CandidateClassEnum ClassifyCandidateValue(const ValueId& kroCandidate, const ValSet& kroValues, bool fMustBeInSet,
                                            int32_t eTreatmentInSpecialPages);
  // The greatest trigger priority of the value's restrictions; empty for none.
  FeaturePriority GetRestrictionPriorityOfValue(const ValueId& kroValue);
  FeaturePriority GetDefaultRestrictionPriorityOfValue(const ValueId& kroValue);

 private:
  void RollBack(DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues, const ConditionOptions& kroOptions,
                const ConstraintMkII* kpoConstraint, bool fFromRelation);
  // Writes the value; the previous value stays the one from before the first change.
  void ApplyValue(const OdqSharedPtr<AttributeValue>& kshpoValue, const ConstraintMkII* kpoConstraint,
                  bool fFromRelation, const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry);
  // The current value id of the job-level feature, when it is an option kind.
  bool GetJobLevelValueId(ValueId& roValue);

  OdqSharedPtr<ValueId> m_shpoCurrentValueId;
};
