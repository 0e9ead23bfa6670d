/*
 * Evaluates and solves arithmetic between two integer features that are held in two stages. An
 * expression starts with constrainable features only; Initialize registers them with the engine's
 * host, and Specialize then binds a feature information to each side. Evaluation, solving, change
 * tests and the support and applicability questions dereference those bound objects, so Specialize
 * must come first. Comparison and participation questions also work unbound, by falling back on
 * the constrainable features, and the two priority questions report and return an empty priority.
 * Solving reverses the operator for one side and hands the result to that side's feature
 * information, which does the actual change.
 */
#include "Expression.h"

#include <cmath>

#include "AttributeValue.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "IntegerValue.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "SimpleCondition.h"

namespace DM = DataModelIds;

namespace {

// Evaluation and solving both round through this one threshold, by way of Rounded, so a change
// here moves the two together.
constexpr double kdRoundingThreshold = 0.499999;

// Two's-complement wrap, as 32-bit integer arithmetic would give.
int32_t Wrap(uint32_t uiValue) { return static_cast<int32_t>(uiValue); }
// Signed overflow is undefined in C++, so the sum is formed unsigned: 2147483647 plus 1 gives
// -2147483648.
int32_t Add(int32_t iA, int32_t iB) { return Wrap(static_cast<uint32_t>(iA) + static_cast<uint32_t>(iB)); }
int32_t Subtract(int32_t iA, int32_t iB) { return Wrap(static_cast<uint32_t>(iA) - static_cast<uint32_t>(iB)); }
// The low 32 bits of the product are kept: 65536 times 65536 gives 0.
int32_t Multiply(int32_t iA, int32_t iB) { return Wrap(static_cast<uint32_t>(iA) * static_cast<uint32_t>(iB)); }
int32_t Rounded(double dValue) { return Number(dValue).GetIntValue(kdRoundingThreshold); }

// The guard for IntegerOf: null, unspecified and other-typed values must be turned away before the
// unchecked cast there.
bool IsSpecifiedInteger(const AttributeValue* kpoValue) {
  return kpoValue != nullptr && kpoValue->IsSpecified() && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_INTEGER;
}
// Precondition: IsSpecifiedInteger has held for the value; the cast itself checks nothing.
int32_t IntegerOf(const AttributeValue* kpoValue) { return static_cast<const IntegerValue*>(kpoValue)->GetValue(); }

// Takes a non-const information because the first call fills in the current priority from the
// natural one.
const FeaturePriority& CurrentPriority(FeatureInfo& roInfo) { return roInfo.GetCurrentFeaturePriority(); }

}  // namespace

// Both features exist even in an empty expression, since the getters and registration dereference
// them without a test; the feature informations stay null until Specialize.
Expression::Expression()
    : m_shpoLeftSideFeature(new ConstrainableFeature()),
      m_shpoRightSideFeature(new ConstrainableFeature()),
      m_eOperator(OPERATOR_ADD) {}

Expression::Expression(const ConstrainableFeature& kroLeft, OperatorEnum eOperator, const ConstrainableFeature& kroRight)
    : m_shpoLeftSideFeature(new ConstrainableFeature(kroLeft)),
      m_shpoRightSideFeature(new ConstrainableFeature(kroRight)),
      m_eOperator(eOperator) {}

Expression::Expression(const Expression& kroOther) = default;
Expression::~Expression() = default;

Expression& Expression::operator=(const Expression& kroOther) {
  if (this == &kroOther) return *this;
  m_shpoLeftSideFeature = kroOther.m_shpoLeftSideFeature;
  m_shpoRightSideFeature = kroOther.m_shpoRightSideFeature;
  m_shpoLeftSideFeatureInfo = kroOther.m_shpoLeftSideFeatureInfo;
  m_shpoRightSideFeatureInfo = kroOther.m_shpoRightSideFeatureInfo;
  m_eOperator = kroOther.m_eOperator;
  return *this;
}

// Asked by the methods that can do without the bound objects or must report their absence; one
// bound side alone counts as unbound.
bool Expression::HasBothFeatureInfos() const { return m_shpoLeftSideFeatureInfo && m_shpoRightSideFeatureInfo; }

// Compares side by side, so the order of the operands matters even for addition: A plus B is not
// equal to B plus A.
bool Expression::IsEqual(const Expression& kroOther) const {
  if (this == &kroOther) return true;
  if (m_eOperator != kroOther.m_eOperator) return false;
  // Settings are compared only when both expressions are bound. A bound and an unbound one have
  // just their constrainable features in common and are compared by those.
  if (HasBothFeatureInfos() && kroOther.HasBothFeatureInfos())
    return m_shpoLeftSideFeatureInfo->GetSettingIdentifier() == kroOther.m_shpoLeftSideFeatureInfo->GetSettingIdentifier() &&
           m_shpoRightSideFeatureInfo->GetSettingIdentifier() == kroOther.m_shpoRightSideFeatureInfo->GetSettingIdentifier();
  // A missing feature equals nothing, not even another missing one. The pointer test spares the
  // full comparison when both expressions share one feature object.
  auto SameFeature = [](const OdqSharedPtr<ConstrainableFeature>& kshpoA, const OdqSharedPtr<ConstrainableFeature>& kshpoB) {
    if (!kshpoA || !kshpoB) return false;
    return kshpoA.get() == kshpoB.get() || *kshpoA == *kshpoB;
  };
  return SameFeature(m_shpoLeftSideFeature, kroOther.m_shpoLeftSideFeature) &&
         SameFeature(m_shpoRightSideFeature, kroOther.m_shpoRightSideFeature);
}

OdqSharedPtr<Expression> Expression::Clone() const { return OdqSharedPtr<Expression>(new Expression(*this)); }

// Goes through the three-argument constructor instead of the copy constructor, so the new
// expression has its own feature objects and no bound informations. It needs Initialize and
// Specialize before it can be evaluated.
OdqSharedPtr<Expression> Expression::CloneToPreSpecializeState() const {
  return OdqSharedPtr<Expression>(new Expression(*m_shpoLeftSideFeature, m_eOperator, *m_shpoRightSideFeature));
}

void Expression::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum) {
  SimpleCondition::RegisterWithHost(poEngine, m_shpoLeftSideFeature);
  SimpleCondition::RegisterWithHost(poEngine, m_shpoRightSideFeature);
}

// The index travels by reference through both calls. The left side is bound first, the order in
// which GetRepresentedFeatures lists the sides, and when that fails the right side is not
// attempted.
void Expression::Specialize(ConstraintMkII* poConstraint, const IConditionMkII::VecShpFeatInfoType& kvoInfos,
                            uint32_t& ruiIndex) {
  if (SimpleCondition::BindFeatureInfo(poConstraint, kvoInfos, ruiIndex, m_shpoLeftSideFeatureInfo))
    SimpleCondition::BindFeatureInfo(poConstraint, kvoInfos, ruiIndex, m_shpoRightSideFeatureInfo);
}

void Expression::GetRepresentedFeatures(IConditionMkII::VecRepresentedFeaturesType& rvoEntries) const {
  SimpleCondition::AddRepresentedEntry(*m_shpoLeftSideFeature, rvoEntries);
  SimpleCondition::AddRepresentedEntry(*m_shpoRightSideFeature, rvoEntries);
}

void Expression::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  rvoFeatures.push_back(m_shpoLeftSideFeature->GetFeatureId());
  rvoFeatures.push_back(m_shpoRightSideFeature->GetFeatureId());
}

// Once bound, a side takes part only by its exact setting; before that, the constrainable feature
// decides whether it represents the setting.
bool Expression::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  if (HasBothFeatureInfos())
    return kroSetting == m_shpoRightSideFeatureInfo->GetSettingIdentifier() ||
           kroSetting == m_shpoLeftSideFeatureInfo->GetSettingIdentifier();
  return m_shpoLeftSideFeature->IsRepresented(kroSetting) || m_shpoRightSideFeature->IsRepresented(kroSetting);
}

bool Expression::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  return m_shpoLeftSideFeature->IsContextInvolved(kroSetting) || m_shpoRightSideFeature->IsContextInvolved(kroSetting);
}

bool Expression::AreFeaturesSupported() const {
  return m_shpoLeftSideFeatureInfo->IsFeatureSupported() && m_shpoRightSideFeatureInfo->IsFeatureSupported();
}

// Being applicable is not enough: a side whose parent has no value, such as an absent list item,
// also makes the expression inapplicable.
bool Expression::AreFeaturesApplicable() const {
  return m_shpoLeftSideFeatureInfo->IsFeatureApplicable() && m_shpoRightSideFeatureInfo->IsFeatureApplicable() &&
         m_shpoLeftSideFeatureInfo->IsParentSpecified() && m_shpoRightSideFeatureInfo->IsParentSpecified();
}

bool Expression::IsValueChanged() const {
  return m_shpoLeftSideFeatureInfo->IsValueChanged() || m_shpoRightSideFeatureInfo->IsValueChanged();
}

Expression::ValueChangeEnum Expression::HasValueChanged() const {
  const int iChanged = (m_shpoLeftSideFeatureInfo->IsValueChanged() ? 1 : 0) +
                       (m_shpoRightSideFeatureInfo->IsValueChanged() ? 1 : 0);
  return iChanged == 2 ? VALUE_CHANGE_BOTH_SIDES : iChanged == 1 ? VALUE_CHANGE_ONE_SIDE : VALUE_CHANGE_NONE;
}

void Expression::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  m_shpoLeftSideFeatureInfo->RemoveConstraintEffects(kpoConstraint, fFlag);
  m_shpoRightSideFeatureInfo->RemoveConstraintEffects(kpoConstraint, fFlag);
}

// Each side's priority is a reference into its feature information, and the lower one is copied
// out on return.
FeaturePriority Expression::GetLowestNaturalPriority() const {
  if (!HasBothFeatureInfos()) {
    X_ASSERT(m_shpoLeftSideFeatureInfo.get() && m_shpoRightSideFeatureInfo.get());
    return FeaturePriority();
  }
  const FeaturePriority& kroLeft = m_shpoLeftSideFeatureInfo->GetNaturalFeaturePriority();
  const FeaturePriority& kroRight = m_shpoRightSideFeatureInfo->GetNaturalFeaturePriority();
  return kroLeft < kroRight ? kroLeft : kroRight;
}

// Uses the comparison by which AttemptToSatisfyExpression picks the side to change, so the answer
// is the priority of the side that would give way.
FeaturePriority Expression::GetLowestPriority() const {
  if (!HasBothFeatureInfos()) {
    X_ASSERT(m_shpoLeftSideFeatureInfo.get() && m_shpoRightSideFeatureInfo.get());
    return FeaturePriority();
  }
  const FeaturePriority& kroLeft = CurrentPriority(*m_shpoLeftSideFeatureInfo);
  const FeaturePriority& kroRight = CurrentPriority(*m_shpoRightSideFeatureInfo);
  return kroLeft < kroRight ? kroLeft : kroRight;
}

// Reads both sides through their cached current values. For example, left 50, OPERATOR_PERCENT and
// right 200 give 50 / 200 * 100 = 25.
OdqSharedPtr<AttributeValue> Expression::EvaluateExpression() const {
  const OdqSharedPtr<AttributeValue> kshpoUnspecified(new IntegerValue());
  if (!AreFeaturesSupported()) {
    X_UNREACHABLE();
    return kshpoUnspecified;
  }
  if (!m_shpoLeftSideFeatureInfo->HasCurrentValue() || !m_shpoRightSideFeatureInfo->HasCurrentValue())
    return kshpoUnspecified;
  const OdqSharedPtr<AttributeValue> kshpoLeft = m_shpoLeftSideFeatureInfo->GetCurrentValue();
  const OdqSharedPtr<AttributeValue> kshpoRight = m_shpoRightSideFeatureInfo->GetCurrentValue();
  if (!IsSpecifiedInteger(kshpoLeft.get()) || !IsSpecifiedInteger(kshpoRight.get())) return kshpoUnspecified;
  const int32_t iLeft = IntegerOf(kshpoLeft.get()), iRight = IntegerOf(kshpoRight.get());
  int32_t iResult = 0;
  switch (m_eOperator) {
    case OPERATOR_ADD:
      iResult = Add(iLeft, iRight);
      break;
    case OPERATOR_SUBTRACT:
      iResult = Subtract(iLeft, iRight);
      break;
    case OPERATOR_MULTIPLY:
      iResult = Multiply(iLeft, iRight);
      break;
    case OPERATOR_DIVIDE:
    case OPERATOR_PERCENT:
      // A quotient by zero has no value.
      if (iRight == 0) return kshpoUnspecified;
      // Dividing as doubles leaves the fraction for Rounded. Integer division would drop it first:
      // 1 PERCENT 4 would become 0 instead of 25.
      iResult = Rounded(m_eOperator == OPERATOR_DIVIDE ? static_cast<double>(iLeft) / iRight
                                                       : static_cast<double>(iLeft) / iRight * 100.0);
      break;
  }
  return OdqSharedPtr<AttributeValue>(new IntegerValue(iResult));
}

// Solves the operator for one side, attempts that change, then puts the other side's present value
// to it as its own target. True does not prove a change: it is also the answer when the other side
// or the target is not a specified integer.
bool Expression::AttemptToSatisfyExpression(ConstraintEngineMkII*, DM::ConditionStateEnum eDesiredState,
                                            DM::tagComparisonEnum eComparison,
                                            const OdqSharedPtr<const AttributeValue>& kshpoTarget,
                                            const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint, bool,
                                            bool fFlagB, FeaturePriority& roBlockingPriority) {
  FeatureInfo& roLeft = *m_shpoLeftSideFeatureInfo;
  FeatureInfo& roRight = *m_shpoRightSideFeatureInfo;
  // Nothing is solved here. Both sides get the same call with the undetermined state, and their
  // answers are not looked at.
  if (eDesiredState == DM::CONDITION_UNDETERMINED) {
    for (FeatureInfo* poSide : {&roLeft, &roRight})
      poSide->AttemptToSatisfyCondition(DM::CONDITION_UNDETERMINED, eComparison, kshpoTarget, kroOptions, kpoConstraint,
                                        false, true, true, roBlockingPriority);
    return true;
  }
  if (!AreFeaturesSupported()) {
    X_UNREACHABLE();
    return false;
  }
  // Both values are taken before any change, and the shared pointers keep them alive when an
  // attempt below clears a side's cache.
  const OdqSharedPtr<AttributeValue> kshpoLeft = roLeft.GetCurrentValue();
  const OdqSharedPtr<AttributeValue> kshpoRight = roRight.GetCurrentValue();
  const bool fChangeLeft = CurrentPriority(roLeft) < CurrentPriority(roRight);
  FeatureInfo& roChanged = fChangeLeft ? roLeft : roRight;
  FeatureInfo& roOther = fChangeLeft ? roRight : roLeft;
  const OdqSharedPtr<AttributeValue>& kshpoChangedValue = fChangeLeft ? kshpoLeft : kshpoRight;
  const OdqSharedPtr<AttributeValue>& kshpoOtherValue = fChangeLeft ? kshpoRight : kshpoLeft;
  // Only integers can be solved for.
  if (!IsSpecifiedInteger(kshpoOtherValue.get()) || !IsSpecifiedInteger(kshpoTarget.get())) return true;
  // Only the target and the unchanged side need to be integers; the side to be changed may be
  // without a value, which solving then gives it.
  const int32_t iTarget = IntegerOf(kshpoTarget.get()), iOther = IntegerOf(kshpoOtherValue.get());

  int32_t iNew = 0;
  switch (m_eOperator) {
    case OPERATOR_ADD:
      // Target 10 with the other side at 4 needs 6, whichever side changes.
      iNew = Subtract(iTarget, iOther);
      break;
    case OPERATOR_SUBTRACT:
      // Subtraction is not symmetric. For target 3 and the other side at 8, a changed left side
      // becomes 3 + 8 = 11, but a changed right side becomes 8 - 3 = 5.
      iNew = fChangeLeft ? Add(iTarget, iOther) : Subtract(iOther, iTarget);
      break;
    case OPERATOR_MULTIPLY:
      // No factor turns zero into the target.
      if (iOther == 0) return false;
      // Target 12 over 4 gives 3. When the target is no multiple of the other side the factor is
      // rounded, and the product only comes near the target.
      iNew = Rounded(static_cast<double>(iTarget) / iOther);
      break;
    case OPERATOR_DIVIDE:
      // The left side cannot reach the target over a zero divisor, nor the
      // divisor be solved for a zero target.
      if ((fChangeLeft ? iOther : iTarget) == 0) return false;
      // With target 5, a left side over divisor 4 becomes 4 * 5 = 20, and a divisor under left
      // side 20 becomes 20 / 5 = 4.
      iNew = Rounded(fChangeLeft ? static_cast<double>(iOther) * iTarget : static_cast<double>(iOther) / iTarget);
      break;
    case OPERATOR_PERCENT:
      if ((fChangeLeft ? iOther : iTarget) == 0) return false;
      // With target 25, a left side over right side 200 becomes 200 * 25 / 100 = 50, and a right
      // side under left side 50 becomes 50 / 25 * 100 = 200.
      iNew = Rounded(fChangeLeft ? static_cast<double>(iOther) * iTarget / 100.0
                                 : static_cast<double>(iOther) / iTarget * 100.0);
      break;
  }
  const OdqSharedPtr<const AttributeValue> kshpoNew(new IntegerValue(iNew));
  // Tells the changed side that it already holds the solved value; a missing value counts as not
  // there.
  const bool fAlreadyThere = kshpoChangedValue && kshpoChangedValue->IsEqual(*kshpoNew);
  // The changed side goes first: if it refuses, the other side is left alone and the whole attempt
  // fails.
  if (!roChanged.AttemptToSatisfyCondition(eDesiredState, eComparison, kshpoNew, kroOptions, kpoConstraint, fAlreadyThere,
                                           fFlagB, true, roBlockingPriority))
    return false;
  // The other side is asked to stay at the value used for solving, hence the fixed true for being
  // already there. Its answer does not alter the result.
  roOther.AttemptToSatisfyCondition(eDesiredState, eComparison, OdqSharedPtr<const AttributeValue>::StaticCastFrom(kshpoOtherValue), kroOptions, kpoConstraint, true, fFlagB,
                                    true, roBlockingPriority);
  return true;
}

CXString Expression::GetDebugDisplayStringForOperatorEnum(OperatorEnum eOperator) {
  switch (eOperator) {
    case OPERATOR_ADD:
      return CXString(u"OPERATOR_ADD");
    case OPERATOR_SUBTRACT:
      return CXString(u"OPERATOR_SUBTRACT");
    case OPERATOR_MULTIPLY:
      return CXString(u"OPERATOR_MULTIPLY");
    case OPERATOR_DIVIDE:
      return CXString(u"OPERATOR_DIVIDE");
    case OPERATOR_PERCENT:
      return CXString(u"OPERATOR_PERCENT");
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  X_UNREACHABLE(u"Unrecognized Expression::OperatorEnum value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayStringForOperatorEnum() with a recently added enum value.",
                static_cast<LONG>(eOperator), static_cast<LONG>(eOperator));
  return CXString(u"[not cached]!");
}
