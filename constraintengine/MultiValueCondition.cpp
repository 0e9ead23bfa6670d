/*
 * Answers whether one feature matches a set of values and, on demand, changes the feature until
 * the answer is the wanted one. The validity check, the evaluation and the repair each branch on
 * the kind of the feature information. An option or a text is asked about one value at a time and
 * the answers are joined here, while a list gets the whole set in a single question. These three
 * dereference both the feature information and the value set without a null check, so both must be
 * in place before any of them runs. The repair leaves writing to the feature information, except
 * that it asks the engine's host to make a list feature required or to remove it.
 */
#include "MultiValueCondition.h"

#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureId.h"
#include "IConstraintEngineMkIIHost.h"
#include "MultiOptionFeatureInfo.h"
#include "OptionFeatureInfo.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "StringFeatureInfo.h"
#include "StringValue.h"
#include "ValSet.h"
#include "ValSetIterator.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

bool IsSatisfiedState(DM::ConditionStateEnum eState) {
  return eState == DM::CONDITION_SATISFIED || eState == DM::CONDITION_SATISFIED_ALWAYS ||
         eState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
}

// Whether the walk over the set may stop at this state.
bool EndsWalk(DM::tagComparisonEnum eComparison, DM::ConditionStateEnum eState) {
  // EQUAL_TO is an "or" over the values, so the first one that holds settles it; NOT_EQUAL_TO is
  // an "and", settled by the first one that fails.
  if (eComparison == DM::EQUAL_TO) return IsSatisfiedState(eState);
  if (eComparison == DM::NOT_EQUAL_TO) return eState == DM::CONDITION_NOT_SATISFIED;
  return false;
}

// Returns a copy, so a range-for over the result keeps its own vector alive for the whole loop,
// whatever happens to the set meanwhile.
std::vector<ValueId> ValuesOf(const ValSet& kroValues) { return *kroValues.GetValuesAsVectorOfValueId(); }

// A feature information of the option or the multi-option kind is of that
// class; a report where one is not.
OptionFeatureInfo& AsOptionFeatureInfo(FeatureInfo& roInfo) {
  // The dynamic cast only feeds the check. The reference comes from the static cast even after a
  // report, so callers must first have chosen the branch by GetDerivedClassEnum.
  const auto* pOptionFeature = dynamic_cast<OptionFeatureInfo*>(&roInfo);
  X_ASSERT((pOptionFeature));
  return static_cast<OptionFeatureInfo&>(roInfo);
}

MultiOptionFeatureInfo& AsMultiOptionFeatureInfo(FeatureInfo& roInfo) {
  const auto* pMultiOptionFeature = dynamic_cast<MultiOptionFeatureInfo*>(&roInfo);
  X_ASSERT((pMultiOptionFeature));
  return static_cast<MultiOptionFeatureInfo&>(roInfo);
}

OdqSharedPtr<const AttributeValue> OptionValueOf(const ValueId& kroValue) {
  OptionValue* poValue = new OptionValue(kroValue);
  // The id alone does not mark the value as unspecified; the flag has to be cleared as well.
  if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) poValue->SetIsSpecified(false);
  return OdqSharedPtr<const AttributeValue>(poValue);
}

// Null when there is no constraint or the constraint has no engine; the caller must test for it.
IConstraintEngineMkIIHost* HostOf(const ConstraintMkII* kpoConstraint) {
  ConstraintEngineMkII* poEngine = kpoConstraint != nullptr ? kpoConstraint->GetConstraintEngine() : nullptr;
  return poEngine != nullptr ? poEngine->GetMkIIHost() : nullptr;
}

}  // namespace

// Installs no set. A derived class has to call SetValSet before anything here reads the values.
MultiValueCondition::MultiValueCondition() = default;

MultiValueCondition::MultiValueCondition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                         const ValSet& kroValues, const ConditionOptions& kroOptions,
                                         DerivedClassEnum eDerivedClass)
    : SimpleCondition(kroFeature, eComparison, kroOptions, eDerivedClass), m_shpoValues(new ValSet(kroValues)) {
  // A lone VAL_UNSPECIFIED and an empty set both pass; only a mixture is reported.
  if (kroFeature.GetFeatureId().GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
      m_shpoValues->Contains(DM::VAL_UNSPECIFIED) && m_shpoValues->GetSize() > 1)
    X_ASSERT(false,
             u"Malformed constraint: A ValSet used in a condition with a ListOfValues feature cannot mix VAL_UNSPECIFIED "
             u"with other values. A ListOfValues feature is either unspecified, or it's not.");
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  // Folds the treatment into the set. EQUAL_TO {A} or unspecified becomes EQUAL_TO {A,
  // VAL_UNSPECIFIED}, and NOT_EQUAL_TO {A} and not unspecified becomes NOT_EQUAL_TO {A,
  // VAL_UNSPECIFIED}. The other two pairings need no extra value. The addition goes to this
  // condition's own copy, so the caller's set stays as it was.
  if (shpeTreatment && kroFeature.GetFeatureId().GetUniqueSyntax() == AttributeValue::AVTE_OPTION &&
      ((eComparison == DM::EQUAL_TO && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) ||
       (eComparison == DM::NOT_EQUAL_TO && *shpeTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)))
    m_shpoValues->Add(ValueId(DM::VAL_UNSPECIFIED));
}

MultiValueCondition::MultiValueCondition(const MultiValueCondition& kroOther) = default;
MultiValueCondition::~MultiValueCondition() = default;

MultiValueCondition& MultiValueCondition::operator=(const MultiValueCondition& kroOther) {
  if (this == &kroOther) return *this;
  SimpleCondition::operator=(kroOther);
  // Both conditions now point to one set: a change inside it shows in both, whereas SetValSet on
  // one replaces only its own pointer.
  m_shpoValues = kroOther.m_shpoValues;
  return *this;
}

bool MultiValueCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
  // Drops the override of an earlier round, so that a fixed answer does not outlive the
  // capabilities it was based on.
  SetConditionEvaluationOverrideEnum(CEO_NONE);
  FeatureInfo& roInfo = *GetFeatureInfo();
  const ValSet& kroValues = *m_shpoValues;
  const bool fEqualOrContains = GetComparisonEnum() == DM::EQUAL_TO || GetComparisonEnum() == DM::CONTAINS;
  switch (roInfo.GetDerivedClassEnum()) {
    case FeatureInfo::OPTION_FEATURE_INFO: {
      auto& roOption = AsOptionFeatureInfo(roInfo);
      if (!fEqualOrContains) return roOption.InvolvesOnlyUnsupportedValues(kroValues);
      const auto& krmapSupported = roOption.GetSupportedValues();
      // One usable value is enough to keep the condition valid, and an empty set counts as
      // invalid. A value made at run time is not in the supported map, so its id range is tested
      // separately.
      for (const ValueId& kroValue : ValuesOf(kroValues)) {
        if (krmapSupported.count(kroValue) != 0) return false;
        if (kroValue.GetValueEnum() >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE && roOption.AreUserDefinedValuesSupported())
          return false;
      }
      return true;
    }
    case FeatureInfo::MULTI_OPTION_FEATURE_INFO: {
      auto& roMulti = AsMultiOptionFeatureInfo(roInfo);
      // A negative comparison is pointless once the set covers all that the list supports as well
      // as all that it holds now.
      if (!fEqualOrContains)
        return kroValues.Contains(roMulti.GetSupportedValSet()) && kroValues.Contains(roMulti.GetCurrentValSet());
      // Equality needs every value, inclusion is kept by a single one. With {A, B} supported and
      // the fixed values {A, C} in the condition, EQUAL_TO is invalid but CONTAINS is not.
      if (GetComparisonEnum() == DM::EQUAL_TO) return !roMulti.AreAllValuesSupported(kroValues);
      const std::vector<ValueId> vValues = ValuesOf(kroValues);
      const ValSet& kroSupported = roMulti.GetSupportedValSet();
      for (const ValueId& kroValue : vValues)
        if (kroSupported.Contains(kroValue)) return false;
      if (roMulti.AreUserDefinedValuesSupported())
        for (const ValueId& kroValue : vValues)
          if (kroValue.IsDynamicallyGeneratedAttributeId()) return false;
      return true;
    }
    case FeatureInfo::STRING_FEATURE_INFO: {
      // No supported values are consulted for a text: a positive comparison stays valid, and a
      // negative one is invalid when the current text is among the values.
      if (fEqualOrContains) return false;
      const CXString csCurrent = static_cast<StringFeatureInfo&>(roInfo).GetCurrentString();
      for (const ValueId& kroValue : ValuesOf(kroValues))
        if (kroValue.GetDisplayString().Compare(csCurrent.GetLpcwstr()) == 0) return true;
      return false;
    }
    default:
      X_UNREACHABLE();
      return fEqualOrContains;
  }
}

bool MultiValueCondition::AreFeaturesApplicable() const { return SimpleCondition::AreFeaturesApplicable(); }

DM::ConditionStateEnum MultiValueCondition::EvaluateOption() const {
  const DM::tagComparisonEnum eComparison = GetComparisonEnum();
  // Stands as the answer when the set is empty and the comparison is a positive one.
  DM::ConditionStateEnum eState = DM::CONDITION_NOT_SATISFIED_ALWAYS;
  // With option B current, EQUAL_TO {A, B, C} fails on A, holds on B and stops there, so C is not
  // asked. If nothing ends the walk, the state of the last value is returned.
  for (const ValueId& kroValue : ValuesOf(*m_shpoValues)) {
    const FeatureInfo::VecValueType vValues{OptionValueOf(kroValue)};
    eState = TranslateSatisfiedAnswer(GetFeatureInfo()->IsConditionSatisfied(eComparison, vValues, GetConditionOptions()));
    if (EndsWalk(eComparison, eState)) break;
  }
  // The loop did not run for an empty set, and a feature can never be one of no values, so the
  // negative comparisons hold for good.
  if (m_shpoValues->GetSize() == 0 && (eComparison == DM::NOT_EQUAL_TO || eComparison == DM::DOES_NOT_CONTAIN))
    return DM::CONDITION_SATISFIED_ALWAYS;
  return eState;
}

DM::ConditionStateEnum MultiValueCondition::EvaluateString() const {
  // Unlike for an option, an empty set fails here under every comparison, the negative ones
  // included.
  if (m_shpoValues->GetSize() == 0) return DM::CONDITION_NOT_SATISFIED_ALWAYS;
  DM::ConditionStateEnum eState = DM::CONDITION_NOT_SATISFIED_ALWAYS;
  for (const ValueId& kroValue : ValuesOf(*m_shpoValues)) {
    const FeatureInfo::VecValueType vValues{
        OdqSharedPtr<const AttributeValue>(new StringValue(kroValue.GetDisplayString()))};
    // A text has no job-level value to hold by.
    const int32_t eAnswer = GetFeatureInfo()->IsConditionSatisfied(GetComparisonEnum(), vValues, GetConditionOptions());
    // The job-level answer is replaced before translation, so for EQUAL_TO it does not end the
    // walk, while for NOT_EQUAL_TO it does.
    eState = eAnswer == FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE ? DM::CONDITION_NOT_SATISFIED
                                                                            : TranslateSatisfiedAnswer(eAnswer);
    if (EndsWalk(GetComparisonEnum(), eState)) break;
  }
  return eState;
}

DM::ConditionStateEnum MultiValueCondition::EvaluateCondition() const {
  // A fixed answer wins over the current value and is taken before the feature information is
  // touched.
  if (DM::ConditionStateEnum eFixed; EvaluateOverride(eFixed)) return eFixed;
  FeatureInfo& roInfo = *GetFeatureInfo();
  switch (roInfo.GetDerivedClassEnum()) {
    case FeatureInfo::OPTION_FEATURE_INFO:
      return EvaluateOption();
    case FeatureInfo::MULTI_OPTION_FEATURE_INFO:
      return TranslateSatisfiedAnswer(AsMultiOptionFeatureInfo(roInfo).IsConditionSatisfied(
          GetComparisonEnum(), OdqSharedPtr<const ValSet>::StaticCastFrom(m_shpoValues), GetConditionOptions()));
    case FeatureInfo::STRING_FEATURE_INFO:
      return EvaluateString();
    default:
      X_ASSERT((false),
               u"Unexpected Feature with a MultiValueCondition (only Option and ListOfValue features are supported).");
      return DM::CONDITION_SATISFIED;
  }
}

IConditionMkII::RectifyConditionResultEnum MultiValueCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool fFlag, RectifyConditionEnum eRectify,
    FeaturePriority& roBlockingPriority, OdqSharedPtr<IConditionMkII>&) {
  FeatureInfo& roInfo = *GetFeatureInfo();
  const bool fCapability = IsCapabilityConstraint(eDesiredState, kpoConstraint);
  // The constraint is dereferenced only after fCapability, so this relies on
  // IsCapabilityConstraint answering false without one.
  const bool fMayRemove = fCapability && kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
                                             DM::CRE_PREVENT_CAPABILITY_REMOVAL;
  // The permanent part of the demand is met by removing capabilities; what remains is to bring the
  // current value in line, which needs only the plain state.
  const DM::ConditionStateEnum eAfterRemoval =
      eDesiredState == DM::CONDITION_SATISFIED_ALWAYS ? DM::CONDITION_SATISFIED : DM::CONDITION_NOT_SATISFIED;
  // A capability constraint may go against restrictions in any case, other constraints only when
  // the caller allows it.
  const bool fAllowRestricted = fCapability || eRectify == RC_ALLOW_RESTRICTED_VALUES;
  const auto kshpoValues = OdqSharedPtr<const ValSet>::StaticCastFrom(m_shpoValues);
  switch (roInfo.GetDerivedClassEnum()) {
    case FeatureInfo::OPTION_FEATURE_INFO: {
      auto& roOption = AsOptionFeatureInfo(roInfo);
      auto Satisfy = [&](DM::ConditionStateEnum eState) {
        return roOption.AttemptToSatisfyCondition(eState, GetComparisonEnum(), *m_shpoValues, GetConditionOptions(),
                                                  kpoConstraint, fFlag, fAllowRestricted, false, roBlockingPriority);
      };
      if (!fCapability) return Satisfy(eDesiredState) ? RCR_SUCCEEDED : RCR_FAILED;
      // The comparison passed on is the one that has to hold afterwards: to make EQUAL_TO {A} fail
      // for good, NOT_EQUAL_TO {A} is passed.
      if (fMayRemove)
        roOption.RemoveCapabilities(eDesiredState == DM::CONDITION_SATISFIED_ALWAYS
                                        ? GetComparisonEnum()
                                        : GetInverseComparisonEnum(GetComparisonEnum()),
                                    *m_shpoValues);
      // Asked after the removal, which may have changed the answer. The result of the repair is
      // dropped: a capability constraint reports success even when the current value could not be
      // moved.
      if (roOption.IsFeatureSupported()) Satisfy(eAfterRemoval);
      return RCR_SUCCEEDED;
    }
    case FeatureInfo::MULTI_OPTION_FEATURE_INFO: {
      auto& roMulti = AsMultiOptionFeatureInfo(roInfo);
      auto Satisfy = [&](DM::ConditionStateEnum eState) {
        // fFlag arrives as fBookkeepingOnly, and the false after fAllowRestricted means the
        // constraint is not recorded as the one that changed the list.
        return roMulti.AttemptToSatisfyConditionWithValSet(eState, GetComparisonEnum(), kshpoValues,
                                                           GetConditionOptions(), kpoConstraint, fFlag, fAllowRestricted,
                                                           false, roBlockingPriority) != 0;
      };
      if (!fCapability) return Satisfy(eDesiredState) ? RCR_SUCCEEDED : RCR_FAILED;
      IConstraintEngineMkIIHost* poHost = HostOf(kpoConstraint);
      // For a list, capabilities change only when the set is exactly {VAL_UNSPECIFIED}, which
      // concerns the feature as a whole. With {A, B}, or without a host, only the current list is
      // repaired below.
      if (fMayRemove && poHost != nullptr && m_shpoValues->GetSize() == 1 &&
          m_shpoValues->Contains(DM::VAL_UNSPECIFIED)) {
        const DM::tagComparisonEnum eComparison = GetComparisonEnum();
        if (eComparison == DM::NOT_EQUAL_TO || eComparison == DM::DOES_NOT_CONTAIN) {
          poHost->MakeFeatureRequiredInParent(roMulti.GetSettingIdentifier());
        } else if ((eComparison == DM::EQUAL_TO || eComparison == DM::CONTAINS) && roMulti.IsFeatureSupported()) {
          poHost->RemoveFeature(roMulti.GetSettingIdentifier());
          // Has to precede the support check below, which should see the feature as it is after
          // the removal.
          roMulti.ResetStates();
        }
      }
      if (roMulti.IsFeatureSupported()) Satisfy(eAfterRemoval);
      return RCR_SUCCEEDED;
    }
    default:
      X_ASSERT((false),
               u"Assumption: multi-value conditions only use option-based features.  If this assumption is invalid, "
               u"contact Dorrin or Brannt.");
      return RCR_SUCCEEDED;
  }
}

void MultiValueCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                     bool fIsTrigger) {
  SimpleCondition::Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  // A treatment given explicitly is kept; only a missing one is derived from the set.
  if (GetConditionOptions().GetTreatmentOfUnspecified()) return;
  const bool fHasUnspecified = m_shpoValues->Contains(DM::VAL_UNSPECIFIED);
  const bool fEqualOrContains = GetComparisonEnum() == DM::EQUAL_TO || GetComparisonEnum() == DM::CONTAINS;
  // The default agrees with plain membership. EQUAL_TO {A} gets the "and not unspecified" form, as
  // an unspecified feature is not A; NOT_EQUAL_TO {A} gets the "or unspecified" form for the same
  // reason. No default chosen here would make the constructor add VAL_UNSPECIFIED to a set lacking
  // it.
  SetTreatmentOfUnspecified(fHasUnspecified == fEqualOrContains ? ConditionOptions::OR_VALUE_IS_UNSPECIFIED
                                                                : ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
}

OdqSharedPtr<IConditionMkII> MultiValueCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new MultiValueCondition(*this));
}

OdqSharedPtr<IConditionMkII> MultiValueCondition::CloneToPreSpecializeState() const {
  // Goes through the public constructor, so the result has its own copy of the set, unlike Clone,
  // and carries the class MULTI_VALUE_CONDITION.
  return OdqSharedPtr<IConditionMkII>(
      new MultiValueCondition(GetConstrainableFeature(), GetComparisonEnum(), *m_shpoValues, GetConditionOptions()));
}

bool MultiValueCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (kroOther.GetDerivedClassEnum() != GetDerivedClassEnum()) return false;
  const auto* kpoOther = dynamic_cast<const MultiValueCondition*>(&kroOther);
  // Sets are compared by content, so conditions that do not share a set can still be equal.
  return kpoOther != nullptr && SimpleCondition::IsEqual(kroOther) && *m_shpoValues == *kpoOther->m_shpoValues;
}

CXString MultiValueCondition::GetValueToCompareDumpDisplayString(bool) const {
  return m_shpoValues->GetDumpDisplayString(false);
}
