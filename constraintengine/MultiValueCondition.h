#pragma once
// Compares one option, multi-option or string feature with a set of values:
// whether the feature has one of them or none, and for a list of options
// whether the list equals or contains the set. An option feature given a
// treatment of unspecified values turns it into membership of
// VAL_UNSPECIFIED. The base of the conditions whose set is computed when
// they are specialised (they install it with SetValSet). Copies share the set.
#include "SimpleCondition.h"

class ValSet;

class HUBMODEL_API MultiValueCondition : public SimpleCondition {
 public:
  MultiValueCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                      const ValSet& kroValues, const ConditionOptions& kroOptions,
                      DerivedClassEnum eDerivedClass = MULTI_VALUE_CONDITION);
  MultiValueCondition(const MultiValueCondition& kroOther);
  ~MultiValueCondition() override;

  void SetValSet(const OdqSharedPtr<ValSet>& krshpoValues) { m_shpoValues = krshpoValues; }
  const OdqSharedPtr<ValSet>& GetValSet() const { return m_shpoValues; }

  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
  bool AreFeaturesApplicable() const override;
  DataModelIds::ConditionStateEnum EvaluateCondition() const override;
  RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                                       const ConstraintMkII* kpoConstraint, bool fFlag,
                                                       RectifyConditionEnum eRectify, FeaturePriority& roBlockingPriority,
                                                       OdqSharedPtr<IConditionMkII>& rshpoBlockingCondition) override;
  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void Dump(bool, uint64_t) const override {}
  virtual CXString GetValueToCompareDumpDisplayString(bool fVerbose) const;

 protected:
  MultiValueCondition();
  MultiValueCondition& operator=(const MultiValueCondition& kroOther);

 private:
  DataModelIds::ConditionStateEnum EvaluateOption() const;
  DataModelIds::ConditionStateEnum EvaluateString() const;

  OdqSharedPtr<ValSet> m_shpoValues;
};
