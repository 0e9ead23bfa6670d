/*
 * Evaluates and repairs a condition that ties one feature to the result of an expression. The base
 * class looks after the feature and m_oExpression after the operands, so most methods ask both and
 * merge the answers. Specialize must run before evaluation or rectification, since these
 * dereference the feature info. Rectifying first decides which side gives way, changes that side
 * to fit the other, and then passes the outcome to the side that was kept.
 */
#include "CalculatedCondition.h"

#include "AttributeValue.h"
#include "ConstrainableFeature.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;
using CO = ConditionOptions;

CalculatedCondition::CalculatedCondition() = default;

CalculatedCondition::CalculatedCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                         const Expression& kroExpression, const ConditionOptions& kroOptions,
                                         DerivedClassEnum eDerivedClass)
    : SimpleCondition(kroFeature, eComparison, kroOptions, eDerivedClass), m_oExpression(kroExpression) {}

CalculatedCondition::CalculatedCondition(const CalculatedCondition& kroOther) = default;
CalculatedCondition::~CalculatedCondition() = default;

CalculatedCondition& CalculatedCondition::operator=(const CalculatedCondition& kroOther) {
  if (this == &kroOther) return *this;
  SimpleCondition::operator=(kroOther);
  m_oExpression = kroOther.m_oExpression;
  return *this;
}

// Once feature info is present, the feature is matched by its exact setting identifier; before
// that, the constrainable feature decides whether it represents the setting.
bool CalculatedCondition::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  if (m_oExpression.DoesFeatureParticipate(kroSetting)) return true;
  if (GetFeatureInfo()) return kroSetting == GetFeatureInfo()->GetSettingIdentifier();
  return GetConstrainableFeature().IsRepresented(kroSetting);
}

bool CalculatedCondition::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  return GetConstrainableFeature().IsContextInvolved(kroSetting) || m_oExpression.DoesContextParticipate(kroSetting);
}

bool CalculatedCondition::IsConditionInvalidDueToUnsupportedFeatures() {
  return IsInvalidDueToUnsupportedFeatures(m_oExpression.AreFeaturesSupported());
}

// One unsupported operand is enough, and then the feature info is not touched. With supported
// operands the feature info is dereferenced, so the condition must be specialised.
bool CalculatedCondition::DoesConditionReferenceUnsupportedFeatures() const {
  if (!m_oExpression.AreFeaturesSupported()) return true;
  return !GetFeatureInfo()->IsFeatureSupported();
}

IConditionMkII::ConditionExecutableStateEnum CalculatedCondition::GetConditionExecutableState() {
  return GetExecutableState(m_oExpression.AreFeaturesSupported());
}

bool CalculatedCondition::AreFeaturesApplicable() const {
  return SimpleCondition::AreFeaturesApplicable() && m_oExpression.AreFeaturesApplicable();
}

// A change on both sides counts as changed, on one side as partly changed. For example, an edited
// feature with untouched operands gives VC_PARTLY_CHANGED.
IConditionMkII::ValueChangeEnum CalculatedCondition::IsValueChanged() const {
  const bool fFeature = GetFeatureInfo()->IsValueChanged(), fOperands = m_oExpression.IsValueChanged();
  if (fFeature && fOperands) return VC_CHANGED;
  return fFeature || fOperands ? VC_PARTLY_CHANGED : VC_UNCHANGED;
}

void CalculatedCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  SimpleCondition::GetParticipatingFeatureIds(rvoFeatures);
  m_oExpression.GetParticipatingFeatureIds(rvoFeatures);
}

void CalculatedCondition::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum ePriority) {
  SimpleCondition::Initialize(poEngine, ePriority);
  m_oExpression.Initialize(poEngine, ePriority);
}

DM::ConditionStateEnum CalculatedCondition::EvaluateCondition() const {
  // An override settles the state before the expression is evaluated or the feature info is used.
  if (DM::ConditionStateEnum eFixed; EvaluateOverride(eFixed)) return eFixed;
  // IsConditionSatisfied takes a list of values, so the single expression result is wrapped in a
  // list of one.
  const FeatureInfo::VecValueType vValues{ValueOrUnspecified(m_oExpression.EvaluateExpression())};
  const FeatureInfo::ConditionSatisfiedEnum eIsSatisfied =
      GetFeatureInfo()->IsConditionSatisfied(GetComparisonEnum(), vValues, GetConditionOptions());
  switch (eIsSatisfied) {
    case FeatureInfo::CONDITION_SATISFIED_ALWAYS:
      // This answer is not expected from a comparison with a computed value. It is reported and
      // then handled as plainly satisfied.
      X_ASSERT_AS((eIsSatisfied != FeatureInfo::CONDITION_SATISFIED_ALWAYS),
                  "(eIsSatisfied != CONDITION_SATISFIED_ALWAYS)");
      [[fallthrough]];
    case FeatureInfo::CONDITION_SATISFIED:
      return DM::CONDITION_SATISFIED;
    case FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE:
      return DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
    default:
      return DM::CONDITION_NOT_SATISFIED;
  }
}

IConditionMkII::RectifyConditionResultEnum CalculatedCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool fFlag, RectifyConditionEnum eRectify,
    FeaturePriority& roBlockingPriority, OdqSharedPtr<IConditionMkII>&) {
  // The two "always" states are reduced to their plain forms, so the feature and the expression
  // are only asked for satisfied, not satisfied or undetermined.
  if (eDesiredState == DM::CONDITION_SATISFIED_ALWAYS) eDesiredState = DM::CONDITION_SATISFIED;
  if (eDesiredState == DM::CONDITION_NOT_SATISFIED_ALWAYS) eDesiredState = DM::CONDITION_NOT_SATISFIED;
  const bool fAllowRestricted = eRectify == RC_ALLOW_RESTRICTED_VALUES;
  FeatureInfo& roFeature = *GetFeatureInfo();
  ConstraintEngineMkII* poEngine = GetConstraintEngineMkII();
  // For an undetermined state, the feature and the expression are both handed the feature's
  // current value. Their results are not checked, so this path reports success whatever they
  // return.
  if (eDesiredState == DM::CONDITION_UNDETERMINED) {
    const auto kshpoCurrent = OdqSharedPtr<const AttributeValue>::StaticCastFrom(roFeature.GetCurrentValue());
    roFeature.AttemptToSatisfyCondition(DM::CONDITION_UNDETERMINED, GetComparisonEnum(), kshpoCurrent,
                                        GetConditionOptions(), kpoConstraint, false, fAllowRestricted, true,
                                        roBlockingPriority);
    m_oExpression.AttemptToSatisfyExpression(poEngine, DM::CONDITION_UNDETERMINED, GetComparisonEnum(), kshpoCurrent,
                                             GetConditionOptions(), kpoConstraint, false, fAllowRestricted,
                                             roBlockingPriority);
    return RCR_SUCCEEDED;
  }
  CheckDisabling(kpoConstraint, u"CalculatedCondition");

  // Decides which side gives way. Outside the lowest-priority behaviour, the operands change
  // exactly when the feature's value has changed. Under it, a changed feature stands unless both
  // operands changed too, and an unchanged feature gives way if an operand changed. The two cases
  // left, everything changed or nothing changed, go by priority: the operands give way only if
  // their lowest priority is strictly below the feature's, so on a tie the feature is changed.
  const CO::FeatureRelationBehaviorEnum eBehavior = GetConditionOptions().GetInterpretedFeatureRelationBehavior();
  const bool fFeatureChanged = roFeature.IsValueChanged();
  const Expression::ValueChangeEnum eOperandsChanged = m_oExpression.HasValueChanged();
  bool fChangeOperands;
  if (eBehavior != CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE)
    fChangeOperands = fFeatureChanged;
  else if (fFeatureChanged && eOperandsChanged != Expression::VALUE_CHANGE_BOTH_SIDES)
    fChangeOperands = true;
  else if (!fFeatureChanged && eOperandsChanged != Expression::VALUE_CHANGE_NONE)
    fChangeOperands = false;
  else
    fChangeOperands = m_oExpression.GetLowestPriority() < roFeature.GetCurrentFeaturePriority();

  if (fChangeOperands) {
    // The feature is the fixed side here, so its current value is the target for the operands. If
    // they cannot meet it, the method fails before the feature is asked to do anything.
    const OdqSharedPtr<const AttributeValue> kshpoCurrent = ValueOrUnspecified(roFeature.GetCurrentValue());
    if (!m_oExpression.AttemptToSatisfyExpression(poEngine, eDesiredState, GetComparisonEnum(), kshpoCurrent,
                                                  GetConditionOptions(), kpoConstraint, fFlag, fAllowRestricted,
                                                  roBlockingPriority))
      return RCR_FAILED;
    // The expression is evaluated again because its operands may just have changed. This follow-up
    // on the feature does not affect the result, as success was settled by the operands.
    roFeature.AttemptToSatisfyCondition(eDesiredState, GetComparisonEnum(),
                                        OdqSharedPtr<const AttributeValue>::StaticCastFrom(m_oExpression.EvaluateExpression()),
                                        GetConditionOptions(), kpoConstraint, fFlag, fAllowRestricted, true,
                                        roBlockingPriority);
    return RCR_SUCCEEDED;
  }
  // The operands are the fixed side here: their result is computed once, before the feature
  // changes, and serves both calls below.
  const OdqSharedPtr<const AttributeValue> kshpoValue = ValueOrUnspecified(m_oExpression.EvaluateExpression());
  if (!roFeature.AttemptToSatisfyCondition(eDesiredState, GetComparisonEnum(), kshpoValue, GetConditionOptions(),
                                           kpoConstraint, fFlag, fAllowRestricted, true, roBlockingPriority))
    return RCR_FAILED;
  // Runs only after the feature has accepted the value. The return value is ignored, and the flag
  // is true here whatever fFlag holds.
  m_oExpression.AttemptToSatisfyExpression(poEngine, eDesiredState, GetComparisonEnum(), kshpoValue, GetConditionOptions(),
                                           kpoConstraint, true, fAllowRestricted, roBlockingPriority);
  return RCR_SUCCEEDED;
}

FeaturePriority CalculatedCondition::GetLowestNaturalPriority() const {
  // Without feature info there is no priority to compare, so the problem is reported and a default
  // FeaturePriority is returned.
  if (!GetFeatureInfo()) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  const FeaturePriority& kroFeature = GetFeatureInfo()->GetNaturalFeaturePriority();
  // When only the left feature may be set, the operands' priorities have no bearing on the answer.
  if (GetConditionOptions().GetInterpretedFeatureRelationBehavior() == CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)
    return kroFeature;
  return Lower(kroFeature, m_oExpression.GetLowestNaturalPriority());
}

FeaturePriority CalculatedCondition::GetLowestPriority() const {
  if (!GetFeatureInfo()) {
    X_ASSERT(GetFeatureInfo().get());
    return FeaturePriority();
  }
  const FeaturePriority& kroFeature = GetFeatureInfo()->GetCurrentFeaturePriority();
  switch (GetConditionOptions().GetInterpretedFeatureRelationBehavior()) {
    case CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE:
      return kroFeature;
    case CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE:
      // Changed alike: neither side, or the feature and an operand.
      if (GetFeatureInfo()->IsValueChanged() == m_oExpression.IsValueChanged()) return kroFeature;
      // Just one side has changed at this point, so the preference for the feature gives way to
      // the lower of the two priorities.
      [[fallthrough]];
    default:
      return Lower(kroFeature, m_oExpression.GetLowestPriority());
  }
}

void CalculatedCondition::GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const {
  SimpleCondition::GetRepresentedFeatures(rvoEntries);
  m_oExpression.GetRepresentedFeatures(rvoEntries);
}

// Both calls share ruiIndex by reference, the feature before the operands. GetRepresentedFeatures
// lists its entries in the same order; keep the two in step, or feature infos could be paired with
// the wrong features.
void CalculatedCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                     bool fIsTrigger) {
  SimpleCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  m_oExpression.Specialize(poConstraint, kvoInfos, ruiIndex);
}

OdqSharedPtr<IConditionMkII> CalculatedCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new CalculatedCondition(*this));
}

// Built from the constrainable feature rather than from the current feature info, so the result
// has to be specialised before it can be evaluated. The expression is taken back to its own
// unspecialised state as well.
OdqSharedPtr<IConditionMkII> CalculatedCondition::CloneToPreSpecializeState() const {
  return OdqSharedPtr<IConditionMkII>(new CalculatedCondition(GetConstrainableFeature(), GetComparisonEnum(),
                                                              *m_oExpression.CloneToPreSpecializeState(),
                                                              GetConditionOptions(), CALCULATED_CONDITION));
}

bool CalculatedCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  // The class check comes first, so a plain SimpleCondition with the same feature, comparison and
  // options does not compare equal.
  if (kroOther.GetDerivedClassEnum() != GetDerivedClassEnum() || !SimpleCondition::IsEqual(kroOther)) return false;
  const auto* kpoOther = dynamic_cast<const CalculatedCondition*>(&kroOther);
  return kpoOther != nullptr && m_oExpression.IsEqual(kpoOther->m_oExpression);
}

void CalculatedCondition::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  SimpleCondition::ClearCachedFeatureAndValueStates(kpoConstraint, fFlag);
  m_oExpression.ClearCachedFeatureAndValueStates(kpoConstraint, fFlag);
}
