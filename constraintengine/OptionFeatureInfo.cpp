/*
 * Chooses and writes the value of an option feature so that a constraint's condition holds, fails
 * or is released. Evaluation compares the cached current value id, or the job-level value in its
 * place, with the condition. AttemptToSatisfyCondition is the centre: it files preferences,
 * classifies candidates against the base class's restriction maps, writes the chosen value through
 * ApplyValue and files the restrictions the constraint imposes. An undetermined state goes to
 * RollBack instead, which tries to return to the previous value. Capability processing is a
 * separate path that removes values, or the whole feature, through the host.
 */
#include "OptionFeatureInfo.h"

#include <vector>

#include "AttributeValue.h"
#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DeferSettingsNotifications.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValSet.h"
#include "ValSetIterator.h"

namespace DM = DataModelIds;

namespace {

OdqSharedPtr<AttributeValue> NewOption(const ValueId& kroValue) {
  return OdqSharedPtr<AttributeValue>(new OptionValue(kroValue));
}

bool IsRestrictingType(DM::ConstraintType eType) {
  return eType == DM::CT_INTERATTRIBUTE_RESTRICTION || eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
}

}  // namespace

OptionFeatureInfo::OptionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : OptionBaseFeatureInfo(OPTION_FEATURE_INFO, kroSetting, poEngine) {}

OptionFeatureInfo::~OptionFeatureInfo() = default;

// Read once and kept until ClearCurrentValueCache. A missing value, or one that is not an option,
// is cached as the wildcard, so callers need no null check.
ValueId OptionFeatureInfo::GetCurrentValueId() {
  if (!m_shpoCurrentValueId) {
    const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
    ValueId oValue(DM::VAL_UNSPECIFIED);
    if (shpoCurrent && shpoCurrent->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
      oValue = GetOptionId(shpoCurrent.get());
    m_shpoCurrentValueId = OdqSharedPtr<ValueId>(new ValueId(oValue));
  }
  return *m_shpoCurrentValueId;
}

// On false roValue is left as it was, and both callers rely on that: they pass in the id they
// already have and go on with it when there is no job-level option feature.
bool OptionFeatureInfo::GetJobLevelValueId(ValueId& roValue) {
  auto* poJobLevel = dynamic_cast<OptionFeatureInfo*>(GetJobLevelFeatureInfo().get());
  if (poJobLevel == nullptr) return false;
  roValue = poJobLevel->GetCurrentValueId();
  return true;
}

FeatureInfo::ConditionSatisfiedEnum OptionFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                            const VecValueType& krvValues,
                                                                            const ConditionOptions& kroOptions) {
  ValueId oCurrent = GetCurrentValueId();
  bool fJobLevel = false;
  if (GetJobLevelFeatureInfo() && !HasCurrentValue() &&
      kroOptions.GetInterpretedTreatmentOfUnspecifiedInSpecialPages() == ConditionOptions::USE_JOB_LEVEL_VALUE)
    fJobLevel = GetJobLevelValueId(oCurrent);
  const ValueId oValue = GetOptionId(krvValues.empty() ? nullptr : krvValues.front().get());
  bool fHolds = false;
  switch (eComparison) {
    case DM::EQUAL_TO:
      fHolds = oCurrent == oValue;
      break;
    case DM::NOT_EQUAL_TO:
      fHolds = oCurrent != oValue;
      break;
    default:
      X_ASSERT((false), u"Malformed constraint:  Option conditions can only use operators { ==, != }.");
      return CONDITION_SATISFIED;
  }
  if (!fHolds) return CONDITION_NOT_SATISFIED;
  // Answered before the check for a changeable feature, so a match through the job level is
  // reported as one even on an immutable feature.
  if (fJobLevel) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  // A match is CONDITION_SATISFIED_ALWAYS when the feature has nowhere else to go, for instance
  // when it is immutable, or required with A as its one supported value. If it is not immutable
  // and supports A and B, the same match is CONDITION_SATISFIED.
  const bool fCanChange =
      !IsFeatureImmutable() && !kmapSupported.empty() && (kmapSupported.size() > 1 || !IsFeatureRequired());
  return fCanChange ? CONDITION_SATISFIED : CONDITION_SATISFIED_ALWAYS;
}

void OptionFeatureInfo::ClearCurrentValueCache() {
  // Both caches go before GetCurrentValueId is called below, so that the id is read again and not
  // taken from the old cache.
  m_shpoCurrentValueId = OdqSharedPtr<ValueId>();
  FeatureInfo::ClearCurrentValueCache();
  if (!IsFeatureImmutable()) return;
  // An immutable feature supports just the value it holds. The new map starts with an empty
  // constraint set, so restrictions filed in the old one go with it.
  OdqSharedPtr<ValueConstraintMap> shpmapOnlyCurrent(new ValueConstraintMap());
  shpmapOnlyCurrent->emplace(GetCurrentValueId(), ConstraintSet());
  ReplaceSupportedValues(shpmapOnlyCurrent);
}

bool OptionFeatureInfo::IsTargetConditionTrue(const ConstraintMkII* kpoConstraint) {
  const DM::ConditionStateEnum eState = kpoConstraint->GetTargetCondition()->EvaluateCondition();
  return eState == DM::CONDITION_SATISFIED || eState == DM::CONDITION_SATISFIED_ALWAYS;
}

bool OptionFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const ValSet& kroValues) {
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  switch (eComparison) {
    case DM::NOT_EQUAL_TO:
      if (AreUserDefinedValuesSupported()) return true;
      // The wildcard is asked about directly as well as through the map, since the map made for an
      // immutable feature lists just the current value.
      if (!IsFeatureRequired() && !kroValues.Contains(DM::VAL_UNSPECIFIED)) return true;
      for (const auto& krEntry : kmapSupported)
        if (!kroValues.Contains(krEntry.first)) return true;
      return false;
    case DM::EQUAL_TO:
      for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();) {
        const ValueId& kro = it.GetItemThenIncrement();
        if ((kro.GetValueEnum() == DM::VAL_UNSPECIFIED && !IsFeatureRequired()) || kmapSupported.count(kro) != 0)
          return true;
      }
      return false;
    default:
      X_UNREACHABLE(u"Encountered a comparison enum that was not expected.");
      return false;
  }
}

void OptionFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                      const ConditionOptions&, const ConstraintMkII* kpoConstraint) {
  if (kpoConstraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_ALLOW_CAPABILITY_REMOVAL)
    return;
  // Only the first value counts. An empty list turns into a null pointer, which RemoveCapabilities
  // reads as the wildcard through GetOptionId.
  RemoveCapabilities(eComparison, krvValues.empty() ? OdqSharedPtr<const AttributeValue>() : krvValues.front());
}

void OptionFeatureInfo::RemoveCapabilities(DM::tagComparisonEnum eComparison,
                                           const OdqSharedPtr<const AttributeValue>& kshpoValue) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  const ValueId oValue = GetOptionId(kshpoValue.get());
  const bool fWildcard = oValue.GetValueEnum() == DM::VAL_UNSPECIFIED;
  switch (eComparison) {
    case DM::EQUAL_TO:
      if (fWildcard) {
        if (IsFeatureSupported()) {
          poHost->RemoveFeature(GetSettingIdentifier());
          ResetStates();
        }
      } else {
        // With A, B and C supported and the condition == B, A and C are removed. The list is
        // complete before the host is called, so no loop is running over the map while
        // capabilities change. Requiring the feature then rules out leaving it unspecified.
        std::vector<ValueId> vRemoved;
        for (const auto& krEntry : GetSupportedValues())
          if (krEntry.first != oValue) vRemoved.push_back(krEntry.first);
        poHost->RemoveOptionsCapability(GetSettingIdentifier(), vRemoved);
        poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
      }
      return;
    case DM::NOT_EQUAL_TO:
      if (fWildcard)
        poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
      else
        poHost->RemoveOptionsCapability(GetSettingIdentifier(), std::vector<ValueId>{oValue});
      return;
    default:
      X_UNREACHABLE();
  }
}

void OptionFeatureInfo::RemoveCapabilities(DM::tagComparisonEnum eComparison, const ValSet& kroValues) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  std::vector<ValueId> vRemoved;
  switch (eComparison) {
    case DM::EQUAL_TO:
      for (const auto& krEntry : GetSupportedValues())
        if (!kroValues.Contains(krEntry.first)) vRemoved.push_back(krEntry.first);
      if (!vRemoved.empty()) poHost->RemoveOptionsCapability(GetSettingIdentifier(), vRemoved);
      if (!kroValues.Contains(DM::VAL_UNSPECIFIED) && !IsFeatureRequired())
        poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
      return;
    case DM::NOT_EQUAL_TO:
      // For the set {A, wildcard}, A goes into the list, and the wildcard is handled afterwards by
      // requiring the feature.
      for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();) {
        const ValueId& kro = it.GetItemThenIncrement();
        if (kro.GetValueEnum() != DM::VAL_UNSPECIFIED) vRemoved.push_back(kro);
      }
      if (!vRemoved.empty()) poHost->RemoveOptionsCapability(GetSettingIdentifier(), vRemoved);
      if (kroValues.Contains(DM::VAL_UNSPECIFIED)) poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
      return;
    default:
      X_UNREACHABLE();
  }
}

// ---- The solver ----

FeaturePriority OptionFeatureInfo::GetRestrictionPriorityOfValue(const ValueId& kroValue) {
  // A value without an entry yields a default-constructed priority; the value search asks
  // IsInitialized before it compares two of them.
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  const auto it = kmapSupported.find(kroValue);
  return it != kmapSupported.end() ? GetHighestPriorityOfConstraints(it->second) : FeaturePriority();
}

FeaturePriority OptionFeatureInfo::GetDefaultRestrictionPriorityOfValue(const ValueId& kroValue) {
  const auto it = GetDefaultRestrictedValues().find(kroValue);
  return it != GetDefaultRestrictedValues().end() ? GetHighestPriorityOfConstraints(it->second) : FeaturePriority();
}

// Tests run from the hardest obstacle down: wrong side of the condition, unsupported, restricted,
// default-restricted. So a value with both kinds of restriction is CANDIDATE_RESTRICTED, and
// CANDIDATE_DEFAULT_RESTRICTED means that only default restrictions stand against it.
OptionFeatureInfo::CandidateClassEnum OptionFeatureInfo::ClassifyCandidateValue(const ValueId& kroCandidate,
                                                                                const ValSet& kroValues,
                                                                                bool fMustBeInSet,
                                                                                int32_t eTreatmentInSpecialPages) {
  ValueId oCandidate = kroCandidate;
  // The wildcard of a page-level setting stands for the job-level value.
  if (oCandidate.GetValueEnum() == DM::VAL_UNSPECIFIED && eTreatmentInSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE)
    GetJobLevelValueId(oCandidate);
  if (kroValues.Contains(oCandidate) != fMustBeInSet) return CANDIDATE_UNUSABLE;
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  const auto it = kmapSupported.find(oCandidate);
  if (it == kmapSupported.end()) return AreUserDefinedValuesSupported() ? CANDIDATE_USABLE : CANDIDATE_UNUSABLE;
  if (!it->second.empty()) return CANDIDATE_RESTRICTED;
  const auto itDefault = GetDefaultRestrictedValues().find(oCandidate);
  if (itDefault != GetDefaultRestrictedValues().end() && !itDefault->second.empty()) return CANDIDATE_DEFAULT_RESTRICTED;
  return CANDIDATE_USABLE;
}

// Tries candidates in a fixed order: the condition's alternate value, filed preferences, the
// previous value, the default, the specific default, then the supported values in map order. The
// first usable one ends the search. Along the way restricted and default-restricted candidates are
// remembered, so that the caller has a fallback if nothing is free.
bool OptionFeatureInfo::FindUnrestrictedValueToSatisfyCondition(const ValSet& kroValues,
                                                                const ConditionOptions& kroOptions, bool fMustBeInSet,
                                                                OdqSharedPtr<AttributeValue>& rshpoFound,
                                                                OdqSharedPtr<AttributeValue>& rshpoBestRestricted,
                                                                OdqSharedPtr<AttributeValue>& rshpoFirstDefaultRestricted,
                                                                FeaturePriority& roBlockingPriority) {
  const int32_t eTreatment = kroOptions.GetInterpretedTreatmentOfUnspecifiedInSpecialPages();
  // True when the candidate is usable; the others are kept by their class.
  const auto fnTry = [&](const ValueId& kroCandidate, bool fUnconditional) {
    switch (ClassifyCandidateValue(kroCandidate, kroValues, fMustBeInSet, eTreatment)) {
      case CANDIDATE_USABLE:
        // The candidate is returned as it was given: a wildcard judged by its job-level value is
        // still written as the wildcard, not as that value.
        rshpoFound = NewOption(kroCandidate);
        return true;
      case CANDIDATE_RESTRICTED: {
        const FeaturePriority oPriority = GetRestrictionPriorityOfValue(kroCandidate);
        // The first restricted candidate is kept, and a later one replaces it only if its priority
        // compares lower. If B is met first and C then has a lower priority, C and its priority
        // come back as the best restricted choice.
        if (fUnconditional || !rshpoBestRestricted ||
            (oPriority.IsInitialized() && roBlockingPriority.IsInitialized() && oPriority < roBlockingPriority)) {
          rshpoBestRestricted = NewOption(kroCandidate);
          roBlockingPriority = oPriority;
        }
        return false;
      }
      case CANDIDATE_DEFAULT_RESTRICTED:
        if (!rshpoFirstDefaultRestricted) rshpoFirstDefaultRestricted = NewOption(kroCandidate);
        return false;
      default:
        return false;
    }
  };
  if (const OdqSharedPtr<const AttributeValue> shpoPreferredAlternateValue = kroOptions.GetPreferredAlternateValue()) {
    X_VERIFY(shpoPreferredAlternateValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    if (shpoPreferredAlternateValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        fnTry(GetOptionId(shpoPreferredAlternateValue.get()), true))
      return true;
  }
  for (const auto& krEntry : GetPreferredValues())
    if (fnTry(krEntry.first, false)) return true;
  if (const OdqSharedPtr<AttributeValue> shpoPreviousValue = GetPreviousValue()) {
    X_VERIFY(shpoPreviousValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    if (shpoPreviousValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        fnTry(GetOptionId(shpoPreviousValue.get()), false))
      return true;
  }
  if (const OdqSharedPtr<AttributeValue> shpoDefaultValue = GetDefaultValue()) {
    X_VERIFY(shpoDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    if (shpoDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        fnTry(GetOptionId(shpoDefaultValue.get()), false))
      return true;
  }
  if (const OdqSharedPtr<AttributeValue> shpoSupplementalDefaultValue = GetSpecificDefaultValue()) {
    X_VERIFY(shpoSupplementalDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    if (shpoSupplementalDefaultValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        fnTry(GetOptionId(shpoSupplementalDefaultValue.get()), false))
      return true;
  }
  // Values tried above come round again here; they get the same class, so the repeat changes
  // nothing.
  for (const auto& krEntry : GetSupportedValues())
    if (fnTry(krEntry.first, false)) return true;
  return false;
}

bool OptionFeatureInfo::AttemptToSatisfyCondition(DM::ConditionStateEnum eDesiredState,
                                                  DM::tagComparisonEnum eComparison,
                                                  const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                  const ConditionOptions& kroOptions,
                                                  const ConstraintMkII* kpoConstraint, bool fFlag,
                                                  bool fAllowRestrictedValues, bool fFromRelation,
                                                  FeaturePriority& roBlockingPriority) {
  ValSet oValues;
  if (kshpoValue) oValues.Add(GetOptionId(kshpoValue.get()));
  return AttemptToSatisfyCondition(eDesiredState, eComparison, oValues, kroOptions, kpoConstraint, fFlag,
                                   fAllowRestrictedValues, fFromRelation, roBlockingPriority);
}

// With fFlag set no value is written and only the records change. Otherwise CONDITION_UNDETERMINED
// rolls back, and every other state looks for a value. A false result means that the current value
// was not written, and roBlockingPriority is assigned on just the two paths that give up because
// fAllowRestrictedValues is false.
bool OptionFeatureInfo::AttemptToSatisfyCondition(DM::ConditionStateEnum eDesiredState,
                                                  DM::tagComparisonEnum eComparison, const ValSet& kroValues,
                                                  const ConditionOptions& kroOptions,
                                                  const ConstraintMkII* kpoConstraint, bool fFlag,
                                                  bool fAllowRestrictedValues, bool fFromRelation,
                                                  FeaturePriority& roBlockingPriority) {
  const DM::ConstraintType eType = kpoConstraint->GetConstraintOptions().GetConstraintType();
  const DM::FeatureParticipationInConstraintEnum eRole = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier());
  // Filed before a value is chosen, because the search below tries preferred values early.
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && eType == DM::CT_INTERATTRIBUTE_PREFERENCE)
    RecordValuePreferences(eDesiredState, eComparison, kroValues, kpoConstraint);

  if (!fFlag && eDesiredState == DM::CONDITION_UNDETERMINED) {
    RollBack(eComparison, kroValues, kroOptions, kpoConstraint, fFromRelation);
  } else if (!fFlag) {
    const OdqSharedPtr<AttributeValue> shpoPreviousOnEntry = GetPreviousValue();
    // True when the value must lie in the set: == {A} that must hold and != {A} that must fail
    // both demand A. In the other cases the value has to come from outside it.
    const bool fMustBeInSet = ((eDesiredState == DM::CONDITION_SATISFIED ||
                                eDesiredState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE) &&
                               eComparison == DM::EQUAL_TO) ||
                              (eDesiredState == DM::CONDITION_NOT_SATISFIED && eComparison == DM::NOT_EQUAL_TO);
    const int32_t eTreatment = kroOptions.GetInterpretedTreatmentOfUnspecifiedInSpecialPages();
    OdqSharedPtr<AttributeValue> shpoNewValue;
    if (fMustBeInSet && kroValues.GetSize() == 1) {
      // The one demanded value is the answer unless restrictions stand against it.
      const ValueId oValue = kroValues.GetIterator().GetItemThenIncrement();
      shpoNewValue = NewOption(oValue);
      const CandidateClassEnum eClass = ClassifyCandidateValue(oValue, kroValues, true, eTreatment);
      // A default restriction does not override a restriction. It leaves the current value alone
      // but files its own marks, and if no previous value exists it stores a copy of the value it
      // wanted there, where a later search or rollback can find it.
      if (eClass == CANDIDATE_RESTRICTED && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) {
        if (!shpoPreviousOnEntry) SetPreviousValue(OdqSharedPtr<AttributeValue>(shpoNewValue->Clone().release()));
        RecordValueRestrictions(eDesiredState, eComparison, kroValues, kpoConstraint);
        return false;
      }
      // The caller gets the priority that stands in the way; nothing has been filed as a
      // restriction at this point.
      if (eClass == CANDIDATE_RESTRICTED && !fAllowRestrictedValues) {
        roBlockingPriority = GetRestrictionPriorityOfValue(oValue);
        return false;
      }
      // Default restrictions compete by priority: if those on the value outrank this constraint's
      // trigger, the current value stays, yet this constraint is still recorded.
      if (eClass == CANDIDATE_DEFAULT_RESTRICTED && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION &&
          OutranksTrigger(GetDefaultRestrictionPriorityOfValue(oValue), kpoConstraint)) {
        RecordValueRestrictions(eDesiredState, eComparison, kroValues, kpoConstraint);
        return false;
      }
    } else {
      OdqSharedPtr<AttributeValue> shpoFound, shpoBestRestricted, shpoFirstDefaultRestricted;
      FeaturePriority oBlocking;
      // Reached for a set of several values or a value that must lie outside the set. Fallbacks
      // come in order: a free value, the first default-restricted one unless it outranks a default
      // restriction, and a restricted one only if allowed. With B default-restricted and C
      // restricted, B is considered first.
      if (FindUnrestrictedValueToSatisfyCondition(kroValues, kroOptions, fMustBeInSet, shpoFound, shpoBestRestricted,
                                                  shpoFirstDefaultRestricted, oBlocking)) {
        shpoNewValue = shpoFound;
      } else if (shpoFirstDefaultRestricted) {
        if (eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION &&
            OutranksTrigger(GetDefaultRestrictionPriorityOfValue(GetOptionId(shpoFirstDefaultRestricted.get())),
                            kpoConstraint)) {
          RecordValueRestrictions(eDesiredState, eComparison, kroValues, kpoConstraint);
          return false;
        }
        shpoNewValue = shpoFirstDefaultRestricted;
      } else if (!fAllowRestrictedValues) {
        roBlockingPriority = oBlocking;
        return false;
      } else {
        // With no restricted candidate either, nothing met the condition and the wildcard is
        // written.
        shpoNewValue = shpoBestRestricted ? shpoBestRestricted : NewOption(ValueId(DM::VAL_UNSPECIFIED));
      }
    }
    if (!shpoNewValue && IsRestrictingType(eType))
      X_VERIFY(shpoNewValue.get(),
               u"Error: There were no supported values that satisfy the condition, so just choosing VAL_UNSPECIFIED");
    if (!shpoNewValue) shpoNewValue = NewOption(ValueId(DM::VAL_UNSPECIFIED));
    ApplyValue(shpoNewValue, kpoConstraint, fFromRelation, shpoPreviousOnEntry);
  }

  // Reached after a write, after a rollback and with fFlag set. After a rollback the state is
  // CONDITION_UNDETERMINED, for which the call withdraws this constraint's marks rather than
  // setting them.
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && !(fFlag && fFromRelation) && IsRestrictingType(eType))
    RecordValueRestrictions(eDesiredState, eComparison, kroValues, kpoConstraint);
  return true;
}

// A true result from the write resets the remembered value to an unspecified option, not to a null
// pointer.
void OptionFeatureInfo::ApplyValue(const OdqSharedPtr<AttributeValue>& kshpoValue, const ConstraintMkII* kpoConstraint,
                                   bool fFromRelation, const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry) {
  if (WriteValueKeepingPrevious(*kshpoValue, kpoConstraint, fFromRelation, kshpoPreviousOnEntry))
    SetPreviousValue(NewOption(ValueId(DM::VAL_UNSPECIFIED)));
}

// Undoes a released constraint's write by returning to the previous value, provided that this
// value is usable and lies on the other side of the condition; otherwise the current value
// normally stays.
void OptionFeatureInfo::RollBack(DM::tagComparisonEnum eComparison, const ValSet& kroValues,
                                 const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                 bool fFromRelation) {
  // The released constraint's own records would hold the previous value
  // restricted (it disabled every value but the one it demanded).
  RemoveConstraintEffects(kpoConstraint, false);
  if (!MayRollBack(kpoConstraint) || GetPreferredValues().count(GetCurrentValueId()) != 0) return;
  const OdqSharedPtr<AttributeValue> shpoPreviousValue = GetPreviousValue();
  if (shpoPreviousValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    X_VERIFY(shpoPreviousValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    return;
  }
  // Back to the other side of the condition the constraint no longer demands.
  const bool fMustBeInSet = eComparison == DM::NOT_EQUAL_TO;
  const ValueId oPrevious = GetOptionId(shpoPreviousValue.get());
  OdqSharedPtr<AttributeValue> shpoNewValue;
  // The previous value is already in place, so going back would change nothing. A search for a
  // free value is made only if it has an entry among the default restrictions and no restriction
  // against it.
  if (oPrevious == GetCurrentValueId()) {
    const ValueConstraintMap& kmapSupported = GetSupportedValues();
    const auto it = kmapSupported.find(oPrevious);
    if (it != kmapSupported.end() && it->second.empty() && GetDefaultRestrictedValues().count(oPrevious) != 0) {
      OdqSharedPtr<AttributeValue> shpoFound, shpoBestRestricted, shpoFirstDefaultRestricted;
      FeaturePriority oBlocking;
      if (FindUnrestrictedValueToSatisfyCondition(kroValues, kroOptions, fMustBeInSet, shpoFound, shpoBestRestricted,
                                                  shpoFirstDefaultRestricted, oBlocking))
        shpoNewValue = shpoFound;
    }
  } else if (ClassifyCandidateValue(oPrevious, kroValues, fMustBeInSet,
                                    kroOptions.GetInterpretedTreatmentOfUnspecifiedInSpecialPages()) == CANDIDATE_USABLE) {
    shpoNewValue = shpoPreviousValue;
  }
  if (!shpoNewValue) return;
  // The deferral object must live to the end of the function, so that the write below happens
  // inside it; a temporary would end it too early.
  const OdqUniquePtr<DeferSettingsNotifications> apoDeferral = GetHost()->DeferCurrentSettingsNotifications();
  WriteValue(*shpoNewValue, kpoConstraint, fFromRelation);
}
