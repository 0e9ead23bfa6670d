/*
 * Chooses and writes the value a setting takes when a constraint wants a condition to hold, to
 * fail or to be dropped, and records what each constraint restricts or prefers.
 * AttemptToSatisfyCondition leads: it files a preference, picks a value directly or from a row of
 * candidates, writes it through ApplyValue and files the restriction last.
 * DoesValueSatisfyCondition sorts candidates into free, lightly restricted, hard restricted and
 * failing. The hard and light maps are keyed by constraint, with separate sets for the unspecified
 * value, which those maps cannot fully describe. RollBack undoes a constraint's records first and
 * only then looks for a value to return to.
 */
#include "ValueBaseFeatureInfo.h"

#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DeferSettingsNotifications.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

// "No value" is an option value of its own here, so it can be judged and written like other
// candidates; an empty pointer means that there is no candidate at all.
ValuePtr NewUnspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }

ValuePtr AsConst(const OdqSharedPtr<AttributeValue>& kshpoValue) {
  return ValuePtr::StaticCastFrom(kshpoValue);
}

// Separates hard from light: a true answer leads to the hard map and the hard unspecified set, a
// false one to the light ones.
bool IsUnsetOrRestriction(DM::ConstraintType eType) { return eType == DM::CT_INTERATTRIBUTE_RESTRICTION; }

}  // namespace

ValueBaseFeatureInfo::ValueBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                                           IConstraintsIntegratorMkII* poEngine)
    : FeatureInfo(eDerivedClass, kroSetting, poEngine) {}

ValueBaseFeatureInfo::~ValueBaseFeatureInfo() = default;

// The base hands back the condition's own value, sharing the pointer; the direct way in
// AttemptToSatisfyCondition then judges and writes that value.
ValuePtr ValueBaseFeatureInfo::MakeCandidateFromConditionValue(const ValuePtr& kshpoConditionValue) {
  return kshpoConditionValue;
}

// Looks in the map only. For the unspecified value the callers here ask the hard unspecified set
// instead.
FeaturePriority ValueBaseFeatureInfo::GetHardRestrictionPriority(const ValuePtr& kshpoValue) {
  return GetPriorityOfRestrictingConstraints(kshpoValue, m_mapHardRestrictions);
}

FeaturePriority ValueBaseFeatureInfo::GetLightRestrictionPriority(const ValuePtr& kshpoValue) {
  // An empty or unspecified value is ranked by the constraints in the light unspecified set, since
  // that is where RecordRestriction files a ban on having no value.
  if (!kshpoValue || !kshpoValue->IsSpecified()) return GetHighestPriorityOfConstraints(GetLightUnspecifiedRestrictions());
  return GetPriorityOfRestrictingConstraints(kshpoValue, m_mapLightRestrictions);
}

void ValueBaseFeatureInfo::ClearCapabilityStates() {
  for (RestrictionMap* pmap : {&m_mapHardRestrictions, &m_mapLightRestrictions}) {
    // Only a map that held something reports a change, so two filled maps give two reports and
    // empty ones give none. Preferences go without a report.
    if (pmap->empty()) continue;
    pmap->clear();
    ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  }
  m_mapPreferences.clear();
  FeatureInfo::ClearCapabilityStates();
}

void ValueBaseFeatureInfo::RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) {
  if (fOnlyWhenTriggerFails) {
    // The trigger is tested only for a constraint that has left some record here; for others the
    // call ends without asking it.
    const bool kfHolds = m_mapHardRestrictions.count(kpoConstraint) != 0 || m_mapLightRestrictions.count(kpoConstraint) != 0 ||
                         m_mapPreferences.count(kpoConstraint) != 0 || HoldsBaseEffectsOf(kpoConstraint);
    if (!kfHolds || !HasTriggerLapsed(kpoConstraint)) return;
  }
  for (RestrictionMap* pmap : {&m_mapHardRestrictions, &m_mapLightRestrictions})
    if (pmap->erase(kpoConstraint) != 0) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  m_mapPreferences.erase(kpoConstraint);
  // The lapse of the trigger is settled above, so the base is told to remove without testing it
  // again.
  FeatureInfo::RemoveConstraintEffects(kpoConstraint, false);
}

// Keeps one best candidate for each restricted class, the one whose strongest restricting
// constraint ranks lowest. With hard priorities 5, 3 and 3 in turn, the second candidate stays.
// Free and failing candidates are ignored.
void ValueBaseFeatureInfo::KeepIfLeastRestricted(int32_t eClass, const ValuePtr& kshpoCandidate,
                                                 FeaturePriority& roBestHardPriority, ValuePtr& rshpoBestHard,
                                                 FeaturePriority& roBestLightPriority, ValuePtr& rshpoBestLight) {
  if (!kshpoCandidate || (eClass != CANDIDATE_HARD_RESTRICTED && eClass != CANDIDATE_LIGHT_RESTRICTED)) return;
  const bool fHard = eClass == CANDIDATE_HARD_RESTRICTED;
  // The unspecified value has its restrictions in the sets, so its priority must come from there
  // and not from the maps.
  const bool fUnspecified = IsUnspecifiedOptionValue(kshpoCandidate.get());
  FeaturePriority oPriority;
  if (fHard)
    oPriority = fUnspecified ? GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions())
                             : GetHardRestrictionPriority(kshpoCandidate);
  else
    oPriority = fUnspecified ? GetHighestPriorityOfConstraints(GetLightUnspecifiedRestrictions())
                             : GetLightRestrictionPriority(kshpoCandidate);
  FeaturePriority& roBest = fHard ? roBestHardPriority : roBestLightPriority;
  ValuePtr& rshpoBest = fHard ? rshpoBestHard : rshpoBestLight;
  // Ties keep the earlier candidate; an empty priority cannot be compared.
  const bool fLower = oPriority.IsInitialized() && roBest.IsInitialized() && oPriority < roBest;
  // The first candidate of a class is taken whatever its priority; if that priority is empty, no
  // later candidate replaces it.
  if (!rshpoBest || fLower) {
    rshpoBest = kshpoCandidate;
    roBest = oPriority;
  }
}

// Judges one candidate and adds the result to the running state that the caller carries from call
// to call. Once a free candidate is found, later calls do nothing, so the order of the calls is
// the order of preference.
void ValueBaseFeatureInfo::TryCandidateValue(const ValuePtr& kshpoCandidate,
                                                   const ValuePtr& kshpoConditionValue,
                                                   ValuePtr& rshpoFound,
                                                   ValuePtr& rshpoBestHard,
                                                   ValuePtr& rshpoBestLight,
                                                   FeaturePriority& roBestHardPriority,
                                                   FeaturePriority& roBestLightPriority,
                                                   DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  // Skipping an empty candidate lets callers pass a previous or default value without first
  // checking that there is one.
  if (rshpoFound || !kshpoCandidate) return;
  const int32_t eClass = DoesValueSatisfyCondition(kshpoCandidate, kshpoConditionValue, eComparison, eTreatment);
  if (eClass == CANDIDATE_FREE)
    rshpoFound = kshpoCandidate;
  else
    KeepIfLeastRestricted(eClass, kshpoCandidate, roBestHardPriority, rshpoBestHard, roBestLightPriority, rshpoBestLight);
}

// Stops at the first free candidate and sets the out value only then. Otherwise the answer tells
// the mildest class met: with one hard and one lightly restricted candidate it is
// CANDIDATE_LIGHT_RESTRICTED, whatever their order.
int32_t ValueBaseFeatureInfo::SearchCandidates(const std::vector<ValuePtr>& krvCandidates, const ValuePtr& kshpoConditionValue,
                                               DM::tagComparisonEnum eComparison, int32_t eTreatment, ValuePtr& rshpoFound) {
  ValuePtr shpoFound, shpoBestHard, shpoBestLight;
  FeaturePriority oBestHard, oBestLight;
  for (const ValuePtr& kshpoCandidate : krvCandidates) {
    TryCandidateValue(kshpoCandidate, kshpoConditionValue, shpoFound, shpoBestHard, shpoBestLight, oBestHard, oBestLight,
                      eComparison, eTreatment);
    if (shpoFound) {
      rshpoFound = shpoFound;
      return CANDIDATE_FREE;
    }
  }
  if (shpoBestLight) return CANDIDATE_LIGHT_RESTRICTED;
  if (shpoBestHard) return CANDIDATE_HARD_RESTRICTED;
  return CANDIDATE_FAILS;
}

// An unspecified candidate under OR_VALUE_IS_UNSPECIFIED is judged by the current value of the job
// level, if there is one, because that value stands in when the setting itself has none. In other
// cases the candidate is judged as it is.
ValuePtr ValueBaseFeatureInfo::GetJudgedCandidate(const ValuePtr& kshpoCandidate, bool fCandidateSpecified,
                                                  int32_t eTreatment) {
  if (fCandidateSpecified || eTreatment != ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return kshpoCandidate;
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel == nullptr || !poJobLevel->HasCurrentValue()) return kshpoCandidate;
  return ValuePtr::StaticCastFrom(poJobLevel->GetCurrentValue());
}

int32_t ValueBaseFeatureInfo::ClassifyUnspecifiedCandidate(bool fConditionIsOption, DM::tagComparisonEnum eComparison,
                                                           int32_t eTreatment) {
  // Having no value fits "not equal to 5" by itself, but "equal to 5" only with
  // OR_VALUE_IS_UNSPECIFIED. Against an option condition it is EQUAL_TO that fits by itself.
  const bool fFits = (fConditionIsOption ? eComparison == DM::EQUAL_TO : eComparison == DM::NOT_EQUAL_TO) ||
                     eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  // A required feature can never go without a value, so this comes before the restrictions. Of
  // those, the hard set is asked first and wins when both sets are filled.
  if (!fFits || IsFeatureRequired()) return CANDIDATE_FAILS;
  if (!GetHardUnspecifiedRestrictions().empty()) return CANDIDATE_HARD_RESTRICTED;
  if (!GetLightUnspecifiedRestrictions().empty()) return CANDIDATE_LIGHT_RESTRICTED;
  return CANDIDATE_FREE;
}

// Files a preference for the state CONDITION_SATISFIED and withdraws it for other states. The
// entries serve later as candidates in AttemptToSatisfyCondition, and the unspecified set can keep
// RollBack from giving up an empty value.
void ValueBaseFeatureInfo::RecordPreference(DM::ConditionStateEnum eDesiredState, DM::tagComparisonEnum eComparison,
                                            const ValuePtr& kshpoValue, const ConditionOptions& kroOptions,
                                            const ConstraintMkII* kpoConstraint) {
  // emplace does not overwrite an existing entry, so the old one has to go before a changed
  // comparison or value can be filed.
  RemoveConstraintEffects(kpoConstraint, false);
  const bool fInForce = eDesiredState == DM::CONDITION_SATISFIED;
  bool fReportDue = false;
  if (IsUnspecifiedOptionValue(kshpoValue.get())) {
    // Wanting no value is a matter for the set. Wanting some value, whichever it is, goes into the
    // map with the unspecified marker as its value.
    if (eComparison != DM::NOT_EQUAL_TO)
      FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, fInForce, fReportDue);
    else if (fInForce)
      m_mapPreferences.emplace(kpoConstraint, RestrictionEntry{DM::NOT_EQUAL_TO, kshpoValue});
    else
      m_mapPreferences.erase(kpoConstraint);
    return;
  }
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  // With this treatment having no value satisfies the condition too, so the constraint is filed
  // twice: in the map for its value and in the set for the unspecified one.
  const bool fOrUnspecified = shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  if (fInForce) {
    const bool fNew = m_mapPreferences.emplace(kpoConstraint, RestrictionEntry{eComparison, kshpoValue}).second;
    if (fNew && fOrUnspecified) FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, true, fReportDue);
  } else {
    m_mapPreferences.erase(kpoConstraint);
    if (fOrUnspecified) FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, false, fReportDue);
  }
}

// Returns false when no value was written because the condition cannot be met or stronger
// restrictions stand in the way; roBlockingPriority is filled only where hard restrictions block.
// With fFlag set the value is left alone and only the records are updated. eComparison and eMode
// are working copies that change on the way.
bool ValueBaseFeatureInfo::AttemptToSatisfyCondition(DM::ConditionStateEnum eDesiredState,
                                                     DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
                                                     const ConditionOptions& kroOptions,
                                                     const ConstraintMkII* kpoConstraint, bool fFlag,
                                                     bool fAllowRestrictedValues, bool fFromRelation,
                                                     FeaturePriority& roBlockingPriority) {
  const DM::ConstraintType eType = kpoConstraint->GetConstraintOptions().GetConstraintType();
  const DM::FeatureParticipationInConstraintEnum eRole = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier());
  DM::ConditionStateEnum eMode = eDesiredState;
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && eType == DM::CT_INTERATTRIBUTE_PREFERENCE) {
    // RecordPreference counts only CONDITION_SATISFIED as in force, so the stronger state is
    // mapped to it first.
    if (eMode == DM::CONDITION_SATISFIED_ALWAYS) eMode = DM::CONDITION_SATISFIED;
    RecordPreference(eMode, eComparison, kshpoValue, kroOptions, kpoConstraint);
  }

  if (!fFlag) {
    int32_t eTreatment = kroOptions.GetInterpretedTreatmentOfUnspecified();
    if (eMode == DM::CONDITION_UNDETERMINED) {
      RollBack(eComparison, eTreatment, kshpoValue, kroOptions, kpoConstraint, fFromRelation);
    } else {
      // Taken before anything is written, since it serves both as a candidate and as the value
      // that ApplyValue passes on to be kept.
      const OdqSharedPtr<AttributeValue> shpoPreviousOnEntry = GetPreviousValue();
      const bool fToHold = eMode == DM::CONDITION_SATISFIED || eMode == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
      // True when the condition leaves just one value to write, so that no search is needed:
      // "equal to 7 and not unspecified" must hold, or "not equal to 7" must fail, and both call
      // for 7. A plain "equal to 7" that allows the unspecified value goes through the search
      // instead.
      const bool fDirect =
          (fToHold && eComparison == DM::EQUAL_TO &&
           (IsUnspecifiedOptionValue(kshpoValue.get()) || eTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)) ||
          (eMode == DM::CONDITION_NOT_SATISFIED && eComparison == DM::NOT_EQUAL_TO);
      ValuePtr shpoNewValue;
      if (fDirect) {
        const ValuePtr shpoCandidate = MakeCandidateFromConditionValue(kshpoValue);
        const int32_t eClass = DoesValueSatisfyCondition(shpoCandidate, kshpoValue, eComparison, eTreatment);
        // A value the feature can never take (an integer past its ranges) is
        // never written: the condition cannot be made to hold.
        if (eClass == CANDIDATE_FAILS && fToHold && shpoCandidate && !IsUnspecifiedOptionValue(shpoCandidate.get()) &&
            !IsValueSupported(shpoCandidate))
          return false;
        // A default restriction gives way to a hard one: the value is not written, but the
        // restriction is filed. If there was no previous value, a copy of the wanted one is stored
        // as such, so that later searches can offer it.
        if (eClass == CANDIDATE_HARD_RESTRICTED && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) {
          if (!shpoPreviousOnEntry && shpoCandidate)
            SetPreviousValue(OdqSharedPtr<AttributeValue>(shpoCandidate->Clone().release()));
          RecordRestriction(eMode, eComparison, kshpoValue, kroOptions, kpoConstraint, m_mapLightRestrictions);
          return false;
        }
        // Tells the caller which priority stands in the way and leaves before a restriction is
        // filed.
        if (eClass == CANDIDATE_HARD_RESTRICTED && !fAllowRestrictedValues) {
          roBlockingPriority = IsUnspecifiedOptionValue(shpoCandidate.get())
                                   ? GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions())
                                   : GetHardRestrictionPriority(shpoCandidate);
          return false;
        }
        // Between default restrictions rank decides. If the ones already in place outrank this
        // trigger, the new one is filed without touching the value; otherwise the value is written
        // in spite of them.
        if (eClass == CANDIDATE_LIGHT_RESTRICTED && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) {
          if (OutranksTrigger(GetLightRestrictionPriority(shpoCandidate), kpoConstraint)) {
            RecordRestriction(eMode, eComparison, kshpoValue, kroOptions, kpoConstraint, m_mapLightRestrictions);
            return false;
          }
        }
        shpoNewValue = shpoCandidate;
      } else {
        // Making a condition fail is the same as making its opposite hold, so the search below
        // knows one direction only: "equal to 7" that must fail becomes a search for a value not
        // equal to 7.
        if (eMode == DM::CONDITION_NOT_SATISFIED) {
          eComparison = FlipComparisonOperator(eComparison);
          eTreatment = FlipTreatmentOfUnspecifiedConditionOption(eTreatment);
        }
        ValuePtr shpoFound, shpoBestHard, shpoBestLight;
        FeaturePriority oBestHard, oBestLight;
        // The tries run from the most specific wish to the most general and share the captured
        // results, so the first free candidate wins. Restricted ones are only remembered until all
        // tries are done.
        auto fnTry = [&](const ValuePtr& kshpoCandidate) {
          TryCandidateValue(kshpoCandidate, kshpoValue, shpoFound, shpoBestHard, shpoBestLight, oBestHard, oBestLight,
                            eComparison, eTreatment);
        };
        fnTry(kroOptions.GetPreferredAlternateValue());  // "Preferred Alternate Value"
        for (const auto& krEntry : m_mapPreferences) {   // "Constraint Preferred Value"
          const ValuePtr& kshpoPreferred = krEntry.second.shpoValue;
          // Preferences filed as "not unspecified" carry an option value, so for a kind of another
          // value type this test keeps the marker from being offered as a wish.
          if (kshpoPreferred && kshpoPreferred->GetAttributeValueType() == GetValueType()) fnTry(kshpoPreferred);
        }
        fnTry(AsConst(shpoPreviousOnEntry));             // "Previous Value"
        fnTry(AsConst(GetDefaultValue()));               // "Default Value"
        fnTry(AsConst(GetSpecificDefaultValue()));       // "Supplemental Default Value"
        fnTry(NewUnspecified());                         // "Unspecified"
        // Only when none of the general candidates is free is the derived kind asked for values of
        // its own. A restricted answer is weighed together with the restricted candidates
        // collected so far.
        if (!shpoFound) {
          ValuePtr shpoOwn;
          const int32_t eClass = FindValueToSatisfyCondition(kshpoValue, eComparison, kroOptions, shpoOwn, true);
          if (eClass == CANDIDATE_FREE)
            shpoFound = shpoOwn;
          else
            ConsiderRestrictedCandidate(eClass, kshpoValue, eComparison, kroOptions, shpoOwn, oBestHard, shpoBestHard, oBestLight, shpoBestLight);
        }
        // Free comes before light and light before hard, even when restricted values are allowed:
        // with a hard restricted previous value and a lightly restricted default, the default is
        // written.
        if (shpoFound) {
          shpoNewValue = shpoFound;
        } else if (shpoBestLight) {
          if (eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION &&
              OutranksTrigger(GetLightRestrictionPriority(shpoBestLight), kpoConstraint)) {
            RecordRestriction(eMode, eComparison, kshpoValue, kroOptions, kpoConstraint, m_mapLightRestrictions);
            return false;
          }
          shpoNewValue = shpoBestLight;
        } else if (!fAllowRestrictedValues) {
          // The best hard candidate has the lowest priority to overcome, so that is the one
          // reported; it stays empty when no hard restricted candidate turned up.
          roBlockingPriority = oBestHard;
          return false;
        } else {
          // Reached only with restricted values allowed. If no candidate satisfied the condition
          // at all, the setting ends up without a value.
          shpoNewValue = shpoBestHard ? shpoBestHard : NewUnspecified();
        }
      }
      if (!shpoNewValue && (IsUnsetOrRestriction(eType) || eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)) {
        X_VERIFY(shpoNewValue.get(),
                 u"Error: There were no supported values that satisfy the condition, so just choosing VAL_UNSPECIFIED");
      }
      // ApplyValue dereferences the value, so an empty pointer must not get past this line.
      if (!shpoNewValue) shpoNewValue = NewUnspecified();
      ApplyValue(shpoNewValue, kpoConstraint, fFromRelation, shpoPreviousOnEntry);
    }
  }

  // Filed after the choice of value, so that on a first attempt the constraint's own restriction
  // does not count against the candidates. fFlag alone still files; only together with
  // fFromRelation is this step left out.
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && !(fFlag && fFromRelation) &&
      (IsUnsetOrRestriction(eType) || eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION))
    RecordRestriction(eMode, eComparison, kshpoValue, kroOptions, kpoConstraint,
                      IsUnsetOrRestriction(eType) ? m_mapHardRestrictions : m_mapLightRestrictions);
  return true;
}

// Takes the pointer by value because ConvertRangeToValue may replace it: a range has to become a
// single value before it can be written.
void ValueBaseFeatureInfo::ApplyValue(ValuePtr shpoValue, const ConstraintMkII* kpoConstraint, bool fFromRelation,
                                      const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry) {
  ConvertRangeToValue(shpoValue);
  if (WriteValueKeepingPrevious(*shpoValue, kpoConstraint, fFromRelation, kshpoPreviousOnEntry))
    SetPreviousValueToUnspecified();
}

// Withdraws a constraint whose condition is no longer decided, and moves the value only if nothing
// else speaks for the present one. For a dropped "equal to 5" with 3 as the previous value, 3
// meets the inverse "not equal to 5" and comes back if it is free.
void ValueBaseFeatureInfo::RollBack(DM::tagComparisonEnum eComparison, int32_t eTreatment, const ValuePtr& kshpoValue,
                                    const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                    bool fFromRelation) {
  // Must come first: otherwise the constraint's own records would still count as restrictions when
  // the previous value is judged.
  RemoveConstraintEffects(kpoConstraint, false);
  if (!MayRollBack(kpoConstraint)) return;
  // A present value, or its absence, stays when a different constraint prefers it.
  if (HasCurrentValue() ? IsCurrentValuePreferredByAnotherConstraint(kpoConstraint) : !GetUnspecifiedPreferences().empty())
    return;
  // The previous value comes back when it lies on the other side of the
  // condition the constraint no longer demands.
  const DM::tagComparisonEnum eInverse = FlipComparisonOperator(eComparison);
  const ValuePtr shpoPrevious = AsConst(GetPreviousValue());
  ValuePtr shpoNewValue;
  const int32_t eClass =
      DoesValueSatisfyCondition(shpoPrevious, kshpoValue, eInverse, FlipTreatmentOfUnspecifiedConditionOption(eTreatment));
  if (eClass == CANDIDATE_FREE) {
    shpoNewValue = shpoPrevious;
  } else if (eClass == CANDIDATE_FAILS || eClass == CANDIDATE_HARD_RESTRICTED) {
    // A previous value that cannot come back leads to a search only if light restrictions alone
    // bear on it, or, for an unspecified one, if the light unspecified set is filled. Otherwise
    // the current value stays.
    const bool fSearch = IsUnspecifiedOptionValue(shpoPrevious.get()) || !shpoPrevious->IsSpecified()
                             ? !GetLightUnspecifiedRestrictions().empty()
                             : IsValueOnlyLightlyRestricted(shpoPrevious);
    if (fSearch) {
      ValuePtr shpoFound;
      if (FindValueToSatisfyCondition(kshpoValue, eInverse, kroOptions, shpoFound, true) == CANDIDATE_FREE)
        shpoNewValue = shpoFound;
      else
        X_UNREACHABLE();
    }
  }
  if (!shpoNewValue) return;
  // The deferral lasts as long as this object, which must therefore be created before the write
  // and live past it.
  const OdqUniquePtr<DeferSettingsNotifications> apoDeferral = GetHost()->DeferCurrentSettingsNotifications();
  WriteValue(*shpoNewValue, kpoConstraint, fFromRelation);
}

// Files the constraint for CONDITION_SATISFIED and takes it out for other states, following the
// same branches both ways. Depending on the condition it touches up to three places: the given
// map, an unspecified set and the disabling constraints.
void ValueBaseFeatureInfo::RecordRestriction(DM::ConditionStateEnum eDesiredState, DM::tagComparisonEnum eComparison,
                                             const ValuePtr& kshpoValue, const ConditionOptions& kroOptions,
                                             const ConstraintMkII* kpoConstraint, RestrictionMap& rmapRestrictions) {
  const ConstraintMkIIOptions& kroConstraintOptions = kpoConstraint->GetConstraintOptions();
  const DM::DisableBehaviorEnum eBehavior = kroConstraintOptions.GetDisableBehaviorEnum();
  bool fDisables = eBehavior == DM::DBE_DISABLE_CONTROLS || eBehavior == DM::DBE_DISABLE_CONTROLS_AND_HIDE ||
                   eBehavior == DM::DBE_DISABLE_CONTROLS_AND_CLEAR;
  const bool fInForce = eDesiredState == DM::CONDITION_SATISFIED;
  ConstraintSet& rsetUnspecified = IsUnsetOrRestriction(kroConstraintOptions.GetConstraintType())
                                       ? HardUnspecifiedRestrictions()
                                       : LightUnspecifiedRestrictions();
  // Reports only when the map really changed: filing a constraint that is already there keeps the
  // old entry and sends nothing.
  const auto fnFileEntry = [&](DM::tagComparisonEnum eEntryComparison) {
    const bool fChanged = fInForce ? rmapRestrictions.emplace(kpoConstraint, RestrictionEntry{eEntryComparison, kshpoValue}).second
                                   : rmapRestrictions.erase(kpoConstraint) != 0;
    if (fChanged) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  };
  if (IsUnspecifiedOptionValue(kshpoValue.get())) {
    if (eComparison == DM::EQUAL_TO) {
      // The feature must stay without a value: it is disabled as a whole.
      fnFileEntry(DM::EQUAL_TO);
      FileAndReport(DisablingConstraints(), kpoConstraint, fInForce, DM::FEAT_CHANGE_STATE_CHANGED);
      return;
    }
    // "Not unspecified" forbids only the absence of a value, so no entry goes into the map and
    // every real value remains open.
    FileAndReport(rsetUnspecified, kpoConstraint, fInForce, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
  } else {
    const bool fAndNotUnspecified =
        kroOptions.GetInterpretedTreatmentOfUnspecified() == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
    // Just one value is left to choose, so the feature is disabled whatever the constraint's
    // disable behavior says. "Equal to 5 and not unspecified" is filed in all three places; "less
    // than 5 and not unspecified" only in the map and the unspecified set, unless the behavior
    // disables too.
    if (eComparison == DM::EQUAL_TO && fAndNotUnspecified) fDisables = true;
    fnFileEntry(eComparison);
    if (eComparison != DM::NOT_EQUAL_TO && fAndNotUnspecified)
      FileAndReport(rsetUnspecified, kpoConstraint, fInForce, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
  }
  if (fDisables) FileAndReport(DisablingConstraints(), kpoConstraint, fInForce, DM::FEAT_CHANGE_STATE_CHANGED);
}

bool ValueBaseFeatureInfo::IsUnspecifiedMarkerSupported(const ValuePtr& rshpoAttributeValue) {
  // The type is tested first because the cast in the second check is valid only for option values.
  if (rshpoAttributeValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    X_VERIFY(rshpoAttributeValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    return false;
  }
  if (!IsUnspecifiedOptionValue(rshpoAttributeValue.get())) {
    X_VERIFY_AS(
        (static_cast<const OptionValue*>(rshpoAttributeValue.get()))->GetValueIdValue().GetValueEnum() ==
            DM::VAL_UNSPECIFIED,
        "(static_cast<const OptionValue*>(rshpoAttributeValue.get()))->GetValueIdValue().GetValueEnum() == "
        "VAL_UNSPECIFIED");
    return false;
  }
  return !IsFeatureRequired();
}

// Turns a condition on the unspecified value into a change of the feature itself: EQUAL_TO removes
// it and NOT_EQUAL_TO makes it required. Other comparisons, or a missing host, change nothing, and
// the tests for supported and required spare the host a needless call.
void ValueBaseFeatureInfo::RemoveOrRequireFeature(DM::tagComparisonEnum eComparison) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  if (eComparison == DM::EQUAL_TO) {
    if (IsFeatureSupported()) {
      poHost->RemoveFeature(GetSettingIdentifier());
      ResetStates();
    }
  } else if (eComparison == DM::NOT_EQUAL_TO) {
    if (!IsFeatureRequired()) poHost->MakeFeatureRequiredInParent(GetSettingIdentifier());
  }
}
