#pragma once
// Compares a feature with the value of an expression over two other
// features (the feature equals left x right, say). Support and applicability
// take in all three features. Rectifying changes either the feature or the
// expression's operands, chosen from which values the user changed, the
// feature-relation behaviour and the priorities.
#include "Expression.h"
#include "SimpleCondition.h"

class HUBMODEL_API CalculatedCondition : public SimpleCondition {
 public:
  CalculatedCondition();
  CalculatedCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                      const Expression& kroExpression, const ConditionOptions& kroOptions,
                      DerivedClassEnum eDerivedClass = CALCULATED_CONDITION);
  CalculatedCondition(const CalculatedCondition& kroOther);
  ~CalculatedCondition() override;

  const Expression& GetExpression() const { return m_oExpression; }

  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const override;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const override;
  bool IsConditionInvalidDueToUnsupportedFeatures() override;
  bool DoesConditionReferenceUnsupportedFeatures() const override;
  ConditionExecutableStateEnum GetConditionExecutableState() override;
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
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
  CalculatedCondition& operator=(const CalculatedCondition& kroOther);

  Expression m_oExpression;
};
