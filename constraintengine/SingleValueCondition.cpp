/*
 * Evaluates, rectifies and invalidates a condition by passing its comparison and its single value
 * to the bound feature information, which does the actual judging. Specialize has to run first,
 * because the other steps dereference that binding and rely on the treatment of unspecified values
 * it fills in. The check for unsupported values may set an evaluation override, and
 * EvaluateCondition obeys that override before it looks at any value. Copies share the value,
 * which is held as const.
 */
#include "SingleValueCondition.h"

#include "AttributeValue.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkII.h"
#include "FeatureInfo.h"
#include "MultiOptionFeatureInfo.h"
#include "OptionFeatureInfo.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

SingleValueCondition::SingleValueCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                           const ValueId& kroValue, const ConditionOptions& kroOptions)
    : SimpleCondition(kroFeature, eComparison, kroOptions, SINGLE_VALUE_CONDITION),
      m_vshpoValues{OdqSharedPtr<const AttributeValue>(new OptionValue(kroValue))} {
  CheckTreatmentOfUnspecified(kroFeature, kroOptions);
}

// Clone hands over a new object and release passes its ownership to the shared pointer, so the
// caller's value may change or go away afterwards.
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                           const AttributeValue& kroValue, const ConditionOptions& kroOptions)
    : SimpleCondition(kroFeature, eComparison, kroOptions, SINGLE_VALUE_CONDITION),
      m_vshpoValues{OdqSharedPtr<const AttributeValue>(kroValue.Clone().release())} {}

SingleValueCondition::SingleValueCondition(const SingleValueCondition& kroOther) = default;
SingleValueCondition::~SingleValueCondition() = default;

bool SingleValueCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
  // The override is reset first, so that a result left by an earlier call cannot decide this one
  // when the method returns early.
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  FeatureInfo& roInfo = *GetFeatureInfo();
  bool fOnlyUnsupported;
  // EQUAL_TO and CONTAINS depend on the named value itself being supported. The other comparisons
  // can hold through different values, so for them the question is whether anything besides the
  // named value remains.
  if (GetComparisonEnum() != DM::EQUAL_TO && GetComparisonEnum() != DM::CONTAINS) {
    // Only the option kinds can tell which other values are left; the value
    // is read as an option only for them (an integer or text value is not).
    const FeatureInfo::DerivedClassEnum keKind = roInfo.GetDerivedClassEnum();
    if (keKind != FeatureInfo::OPTION_FEATURE_INFO && keKind != FeatureInfo::MULTI_OPTION_FEATURE_INFO) return false;
    ValSet oValue;
    oValue.Add(OptionBaseFeatureInfo::GetOptionId(GetValueToCompare().get()));
    switch (keKind) {
      case FeatureInfo::OPTION_FEATURE_INFO:
        fOnlyUnsupported = static_cast<OptionFeatureInfo&>(roInfo).InvolvesOnlyUnsupportedValues(oValue);
        break;
      case FeatureInfo::MULTI_OPTION_FEATURE_INFO: {
        auto& roMulti = static_cast<MultiOptionFeatureInfo&>(roInfo);
        // For NOT_EQUAL_TO A, supported values {A} and current values {A} leave nothing else that
        // could meet the condition. A further value B in either set makes this false and keeps the
        // condition valid.
        fOnlyUnsupported = oValue.Contains(roMulti.GetSupportedValSet()) && oValue.Contains(roMulti.GetCurrentValSet());
        break;
      }
      default:
        return false;
    }
  } else {
    // Equality on a text feature is not invalidated here, whatever the text.
    if (roInfo.GetDerivedClassEnum() == FeatureInfo::STRING_FEATURE_INFO) return false;
    if (roInfo.IsValueSupported(GetValueToCompare())) return false;
    fOnlyUnsupported = true;
    const auto shpeTreatment = GetConditionOptions().GetTreatmentOfUnspecified();
    // With this treatment the condition can also be met by having no value, so an unsupported
    // value rules it out only when the feature is required and cannot be left unspecified.
    if (shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED)
      fOnlyUnsupported = roInfo.IsFeatureRequired();
  }
  if (!fOnlyUnsupported) return false;
  // Having only unsupported values does not by itself make the condition invalid: the stored
  // treatment decides that, and may set an override instead.
  return ApplyTreatment(GetTreatmentIfOnlyInvolvesUnsupportedValues());
}

DM::ConditionStateEnum SingleValueCondition::EvaluateCondition() const {
  if (DM::ConditionStateEnum eFixed; EvaluateOverride(eFixed)) return eFixed;
  return TranslateSatisfiedAnswer(
      GetFeatureInfo()->IsConditionSatisfied(GetComparisonEnum(), m_vshpoValues, GetConditionOptions()));
}

IConditionMkII::RectifyConditionResultEnum SingleValueCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool fFlag, RectifyConditionEnum eRectify,
    FeaturePriority& roBlockingPriority, OdqSharedPtr<IConditionMkII>&) {
  FeatureInfo& roInfo = *GetFeatureInfo();
  // Ordinary constraints try to change the current value and may fail, with the blocking priority
  // reported through the reference. Capability constraints take the path below.
  if (!IsCapabilityConstraint(eDesiredState, kpoConstraint)) {
    const bool fSatisfied =
        roInfo.AttemptToSatisfyCondition(eDesiredState, GetComparisonEnum(), GetValueToCompare(), GetConditionOptions(),
                                         kpoConstraint, fFlag, eRectify == RC_ALLOW_RESTRICTED_VALUES, false,
                                         roBlockingPriority);
    return fSatisfied ? RCR_SUCCEEDED : RCR_FAILED;
  }
  // A constraint that removes capabilities: what breaks the condition goes.
  const auto shpeTreatment = GetConditionOptions().GetTreatmentOfUnspecified();
  // The temporary options carry only the treatment of unspecified values; the condition's other
  // options do not reach the capability step.
  const ConditionOptions oTemporary(shpeTreatment ? *shpeTreatment : ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
  const bool fMustHold = eDesiredState == DM::CONDITION_SATISFIED_ALWAYS;
  // A condition that must not hold is passed on with its comparison inverted, so forbidding
  // EQUAL_TO A is processed like demanding NOT_EQUAL_TO A.
  roInfo.ProcessCapabilitiesConstraint(fMustHold ? GetComparisonEnum() : GetInverseComparisonEnum(GetComparisonEnum()),
                                       m_vshpoValues, oTemporary, kpoConstraint);
  // The step above may have removed the feature altogether, so the current value is adjusted only
  // if support remains. Here the comparison stays as written and the desired state carries the
  // negation; inverting both would cancel out. The outcome does not affect the returned result.
  if (roInfo.IsFeatureSupported())
    roInfo.AttemptToSatisfyCondition(fMustHold ? DM::CONDITION_SATISFIED : DM::CONDITION_NOT_SATISFIED,
                                     GetComparisonEnum(), GetValueToCompare(), GetConditionOptions(), kpoConstraint, fFlag,
                                     true, false, roBlockingPriority);
  return RCR_SUCCEEDED;
}

void SingleValueCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos,
                                      uint32_t& ruiIndex, bool fIsTrigger) {
  SimpleCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  // A treatment given by the builder, or filled in by an earlier binding, is kept.
  if (GetConditionOptions().GetTreatmentOfUnspecified()) return;
  const DM::tagComparisonEnum eComparison = GetComparisonEnum();
  // EQUAL_TO A defaults to rejecting an unspecified value, while NOT_EQUAL_TO A defaults to
  // accepting it, since having no value also differs from A.
  ConditionOptions::TreatmentOfUnspecifiedEnum eTreatment =
      eComparison == DM::EQUAL_TO || eComparison == DM::CONTAINS ? ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED
                                                                 : ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  // When the compared value is itself the unspecified marker the defaults swap: EQUAL_TO
  // unspecified must accept a feature without a value, and NOT_EQUAL_TO unspecified must reject
  // it.
  if (FeatureInfo::IsUnspecifiedOptionValue(GetValueToCompare().get()))
    eTreatment = eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED ? ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED
                                                                         : ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  SetTreatmentOfUnspecified(eTreatment);
}

OdqSharedPtr<IConditionMkII> SingleValueCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new SingleValueCondition(*this));
}

OdqSharedPtr<IConditionMkII> SingleValueCondition::CloneToPreSpecializeState() const {
  // Every runnable constraint of a definition starts from such a copy: the
  // value, read only, is shared rather than copied.
  auto* poCopy = new SingleValueCondition(*this);
  // The shared pointer takes ownership before the binding is dropped, so the copy is released even
  // if that step throws.
  OdqSharedPtr<IConditionMkII> shpoCopy(poCopy);
  poCopy->ForgetBinding();
  return shpoCopy;
}

bool SingleValueCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (kroOther.GetDerivedClassEnum() != GetDerivedClassEnum()) return false;
  const auto* kpoOther = dynamic_cast<const SingleValueCondition*>(&kroOther);
  // The values are compared by content, so two conditions built separately from equal values are
  // equal although they hold different objects.
  return kpoOther != nullptr && SimpleCondition::IsEqual(kroOther) &&
         GetValueToCompare()->IsEqual(*kpoOther->GetValueToCompare());
}

CXString SingleValueCondition::GetValueToCompareDumpDisplayString(bool) const {
  return GetValueToCompare()->GetDumpDisplayString(false);
}
