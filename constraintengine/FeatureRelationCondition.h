#pragma once
// Compares the left feature with the current value of the right feature.
// Rectifying changes one side, chosen from which side the user changed, the
// options' feature-relation behaviour and the two priorities, and then
// confirms the other; a preference that may only set the left feature is
// refused while only the left side changed. A right side without a value
// compares as an unspecified VAL_UNSPECIFIED.
#include "SimpleCondition.h"

class HUBMODEL_API FeatureRelationCondition : public SimpleCondition {
 public:
  FeatureRelationCondition(const ConstrainableFeature& kroLeft, DataModelIds::tagComparisonEnum eComparison,
                           const ConstrainableFeature& kroRight, const ConditionOptions& kroOptions);
  FeatureRelationCondition(const FeatureRelationCondition& kroOther);
  ~FeatureRelationCondition() override;

  const ConstrainableFeature& GetRightConstrainableFeature() const { return *m_shpoRightFeature; }
  const OdqSharedPtr<FeatureInfo>& GetRightFeatureInfo() const { return m_shpoRightFeatureInfo; }

  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const override;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const override;
  bool IsConditionInvalidDueToUnsupportedFeatures() override;
  bool DoesConditionReferenceUnsupportedFeatures() const override;
  ConditionExecutableStateEnum GetConditionExecutableState() override;
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const override;
  bool AreFeaturesApplicable() const override;
  ValueChangeEnum IsValueChanged() const override;
  void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const override;
  void Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum ePriority) override;
  DataModelIds::ConditionStateEnum EvaluateCondition() const override;
  RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                                       const ConstraintMkII* kpoConstraint, bool fFlag,
                                                       RectifyConditionEnum eRectify, FeaturePriority& roBlockingPriority,
                                                       OdqSharedPtr<IConditionMkII>& rshpoBlockingCondition) override;
  // Empty (after a report) while unspecialised.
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
  OdqSharedPtr<ConstrainableFeature> m_shpoRightFeature;
  OdqSharedPtr<FeatureInfo> m_shpoRightFeatureInfo;
};
