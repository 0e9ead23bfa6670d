#pragma once
// Two integer features combined by one operator: the arithmetic side of a
// calculated condition. It computes its value from the two current values,
// and can be made to take a wanted value by changing the side whose priority
// ranks lower (the right one on a tie). Addition, subtraction and
// multiplication wrap at 32 bits; a division by zero has no value (the
// unspecified integer), and a wanted value no change can reach (a zero
// divisor or factor) is refused without change. Copies share everything.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FeaturePriority.h"
#include "HubmodelExport.h"
#include "IConditionMkII.h"
#include "OdqSharedPtr.h"

class AttributeValue;
class ConditionOptions;
class ConstrainableFeature;
class ConstraintEngineMkII;
class ConstraintMkII;
class FeatureId;
class FeatureInfo;
class SettingIdentifier;

class HUBMODEL_API Expression {
 public:
  enum OperatorEnum : int32_t {
    OPERATOR_ADD = 100,
    OPERATOR_SUBTRACT = 101,
    OPERATOR_MULTIPLY = 102,
    OPERATOR_DIVIDE = 103,
    OPERATOR_PERCENT = 104,
  };
  enum ValueChangeEnum : int32_t {
    VALUE_CHANGE_NONE = 200,
    VALUE_CHANGE_ONE_SIDE = 201,
    VALUE_CHANGE_BOTH_SIDES = 202,
  };

  Expression();
  Expression(const ConstrainableFeature& kroLeft, OperatorEnum eOperator, const ConstrainableFeature& kroRight);
  Expression(const Expression& kroOther);
  Expression& operator=(const Expression& kroOther);
  ~Expression();

  bool operator==(const Expression& kroOther) const { return IsEqual(kroOther); }
  bool IsEqual(const Expression& kroOther) const;
  OdqSharedPtr<Expression> Clone() const;
  OdqSharedPtr<Expression> CloneToPreSpecializeState() const;

  // Interns both constrainable features with the engine's host.
  void Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum ePriority);
  // Binds the informations at ruiIndex and the next, filing the constraint.
  void Specialize(ConstraintMkII* poConstraint, const IConditionMkII::VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex);
  void GetRepresentedFeatures(IConditionMkII::VecRepresentedFeaturesType& rvoEntries) const;
  void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const;
  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const;
  bool AreFeaturesSupported() const;
  bool AreFeaturesApplicable() const;
  bool IsValueChanged() const;
  ValueChangeEnum HasValueChanged() const;
  void ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag);

  // The lower of the two sides' priorities (the right one on a tie); empty,
  // after a report, while unspecialised.
  FeaturePriority GetLowestNaturalPriority() const;
  FeaturePriority GetLowestPriority() const;

  // An integer value; unspecified when a side has no integer value or the
  // divisor is zero.
  OdqSharedPtr<AttributeValue> EvaluateExpression() const;
  // Changes the lower-ranking side so that the expression gives the target,
  // then confirms the other side. Releases both sides for UNDETERMINED.
  bool AttemptToSatisfyExpression(ConstraintEngineMkII* poEngine, DataModelIds::ConditionStateEnum eDesiredState,
                                  DataModelIds::tagComparisonEnum eComparison,
                                  const OdqSharedPtr<const AttributeValue>& kshpoTarget,
                                  const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint, bool fFlagA,
                                  bool fFlagB, FeaturePriority& roBlockingPriority);

  static CXString GetDebugDisplayStringForOperatorEnum(OperatorEnum eOperator);
  void Dump(bool, uint64_t) const {}

  const ConstrainableFeature& GetLeftSideFeature() const { return *m_shpoLeftSideFeature; }
  const ConstrainableFeature& GetRightSideFeature() const { return *m_shpoRightSideFeature; }
  const OdqSharedPtr<FeatureInfo>& GetLeftSideFeatureInfo() const { return m_shpoLeftSideFeatureInfo; }
  const OdqSharedPtr<FeatureInfo>& GetRightSideFeatureInfo() const { return m_shpoRightSideFeatureInfo; }
  OperatorEnum GetOperatorEnum() const { return m_eOperator; }

 private:
  bool HasBothFeatureInfos() const;

  OdqSharedPtr<ConstrainableFeature> m_shpoLeftSideFeature;
  OdqSharedPtr<ConstrainableFeature> m_shpoRightSideFeature;
  OdqSharedPtr<FeatureInfo> m_shpoLeftSideFeatureInfo;
  OdqSharedPtr<FeatureInfo> m_shpoRightSideFeatureInfo;
  OperatorEnum m_eOperator;
};
