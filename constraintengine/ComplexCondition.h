#pragma once
// A conjunction of conditions: holds when every sub-condition holds.
// Building flattens nested complex conditions (their sub-conditions are
// shared, their options dropped). Rectifying changes the sub-condition whose
// features rank lowest, with further passes over the others, and gives up
// after five passes without progress. A target is given an explicit
// CHANGE_ALL when specialised, and CHANGE_ALL is never carried out, so a
// complex target is never rectified. Copies and clones share sub-conditions.
#include "ComplexConditionOptions.h"
#include "IConditionMkII.h"

class HUBMODEL_API ComplexCondition : public IConditionMkII {
 public:
  typedef std::vector<OdqSharedPtr<IConditionMkII>> VecConditionType;

  // Shares the operands; an empty operand is skipped.
  ComplexCondition(const OdqSharedPtr<IConditionMkII>& krshpoFirst, const OdqSharedPtr<IConditionMkII>& krshpoSecond,
                   const ComplexConditionOptions& kroOptions);
  // Clones an operand that is not complex.
  ComplexCondition(const IConditionMkII& kroFirst, const IConditionMkII& kroSecond,
                   const ComplexConditionOptions& kroOptions);
  ComplexCondition(const ComplexCondition& kroOther);
  ~ComplexCondition() override;

  const VecConditionType& GetConditions() const { return m_vshpoConditions; }
  const ComplexConditionOptions& GetComplexConditionOptions() const { return m_oOptions; }

  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const override;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const override;
  bool IsConditionInvalidDueToUnsupportedFeatures() override;
  bool DoesConditionReferenceUnsupportedFeatures() const override;
  ConditionExecutableStateEnum GetConditionExecutableState() override;
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const override;
  bool AreFeaturesApplicable() const override;
  ValueChangeEnum IsValueChanged() const override;
  void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const override;
  void Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum ePriority) override;
  // UNDETERMINED stops at once; an unknown state counts as NOT_SATISFIED_ALWAYS.
  DataModelIds::ConditionStateEnum EvaluateCondition() const override;
  // RCR_FAILED when CHANGE_ALL is asked for, and when every sub-condition
  // names an unsupported feature (none can be chosen).
  RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                                       const ConstraintMkII* kpoConstraint, bool fFlag,
                                                       RectifyConditionEnum eRectify, FeaturePriority& roBlockingPriority,
                                                       OdqSharedPtr<IConditionMkII>& rshpoBlockingCondition) override;
  // Empty when nothing is chosen.
  FeaturePriority GetLowestNaturalPriority() const override;
  FeaturePriority GetLowestPriority() const override;
  void GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const override;
  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) override;
  void Dump(bool, uint64_t) const override {}

 private:
  ComplexCondition();
  ComplexCondition& operator=(const ComplexCondition& kroOther);

  void Append(const OdqSharedPtr<IConditionMkII>& krshpoCondition);
  // The sub-condition ranking lowest (ties keep the earlier); the priority
  // is written only when one is chosen.
  OdqSharedPtr<IConditionMkII> FindLowestNaturalPriorityConditionInVector(const VecConditionType& kvshpoConditions,
                                                                          FeaturePriority& roPriority) const;
  // Skips sub-conditions that name unsupported features.
  OdqSharedPtr<IConditionMkII> FindLowestPriorityConditionInVector(const VecConditionType& kvshpoConditions,
                                                                   FeaturePriority& roPriority) const;

  VecConditionType m_vshpoConditions;
  ComplexConditionOptions m_oOptions;
};
