#pragma once
// The target of a constraint that disables a feature, or some values of an
// option feature, while its trigger holds. It holds when the feature (or the
// named values) is disabled; rectifying files the constraint among the
// feature's disabling constraints or withdraws it, and always succeeds.
// An empty value set stands for the whole feature.
#include "FeatureInfo.h"
#include "IConditionMkII.h"
#include "ValSet.h"

class ConstrainableFeature;

class HUBMODEL_API DisableCondition : public IConditionMkII {
 public:
  DisableCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagSetIncludeOrExcludeEnum eIncludeOrExclude,
                   const ValSet& kroValues);
  // Shares the feature and its information.
  DisableCondition(const DisableCondition& kroOther);
  ~DisableCondition() override;

  const ConstrainableFeature& GetConstrainableFeature() const { return *m_shpoFeature; }
  OdqSharedPtr<FeatureInfo> GetFeatureInfo() const { return m_shpoFeatureInfo; }
  DataModelIds::tagSetIncludeOrExcludeEnum GetIncludeOrExcludeEnum() const { return m_eIncludeOrExclude; }
  const ValSet& GetValSet() const { return m_oValues; }

  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const override;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const override;
  bool IsConditionInvalidDueToUnsupportedFeatures() override;
  bool DoesConditionReferenceUnsupportedFeatures() const override;
  // Never sets the evaluation override.
  ConditionExecutableStateEnum GetConditionExecutableState() override;
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII&) const override { return false; }
  // A trigger also needs its parent specified.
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
  DisableCondition();
  DisableCondition& operator=(const DisableCondition& kroOther);

  OdqSharedPtr<ConstrainableFeature> m_shpoFeature;
  OdqSharedPtr<FeatureInfo> m_shpoFeatureInfo;
  DataModelIds::tagSetIncludeOrExcludeEnum m_eIncludeOrExclude;
  ValSet m_oValues;
  bool m_fIsTarget;
};
