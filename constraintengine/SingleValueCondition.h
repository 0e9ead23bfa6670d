#pragma once
// Compares one feature with one value (option, integer, range, dimension,
// text or Boolean) by handing comparison, value and options to the feature
// information it is bound to. Specialize fixes the treatment of unspecified
// values in the options when the builder gave none.
#include "SimpleCondition.h"

class AttributeValue;
class ValueId;

class HUBMODEL_API SingleValueCondition : public SimpleCondition {
 public:
  // An option value of the id; reported when the options carry a treatment
  // of unspecified values for an option feature.
  SingleValueCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                       const ValueId& kroValue, const ConditionOptions& kroOptions);
  // A copy of the value.
  SingleValueCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                       const AttributeValue& kroValue, const ConditionOptions& kroOptions);
  SingleValueCondition(const SingleValueCondition& kroOther);
  ~SingleValueCondition() override;

  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override;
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

  const OdqSharedPtr<const AttributeValue>& GetValueToCompare() const { return m_vshpoValues.front(); }

 private:
  // The value, as the one-element list the feature information reads.
  std::vector<OdqSharedPtr<const AttributeValue>> m_vshpoValues;
};
