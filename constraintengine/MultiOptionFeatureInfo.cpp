/*
 * Judges and repairs a setting whose value is a list of options, handling that list as a ValSet.
 * Constraints leave their demands in maps keyed by constraint, for hard restrictions, default
 * restrictions and preferences, beside the unspecified and disabling sets reached through
 * FeatureInfo. A repair runs through AttemptToSatisfyConditionWithValSet, which rates candidate
 * lists against those maps, writes the chosen one through the host and then records the
 * constraint's own restriction. The current and supported sets are cached, so a write must be
 * followed by ClearCurrentValueCache, while ClearCapabilityStates drops the supported set.
 */
#include "MultiOptionFeatureInfo.h"

#include "Attribute.h"
#include "AttributeValue.h"
#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DeferSettingsNotifications.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesSettingsReference.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValSetIterator.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Not the negation of IsNotEqualOrDoesNotContain: an operator outside the four handled here
// answers false to both tests.
bool IsEqualOrContains(DM::tagComparisonEnum eComparison) {
  return eComparison == DM::EQUAL_TO || eComparison == DM::CONTAINS;
}

bool IsNotEqualOrDoesNotContain(DM::tagComparisonEnum eComparison) {
  return eComparison == DM::NOT_EQUAL_TO || eComparison == DM::DOES_NOT_CONTAIN;
}

// The option value id of a condition value, DM::VAL_UNSPECIFIED for an
// unspecified option.
ValueId OptionIdOf(const AttributeValue& kroValue) {
  // The cast is unchecked, so a caller must first have seen AVTE_OPTION from
  // GetAttributeValueType().
  return static_cast<const OptionValue&>(kroValue).GetValueIdValueIncludeUnspecified();
}

// A list of option values, or one option value, as a set; empty for other
// values.
OdqSharedPtr<ValSet> ValSetOf(const AttributeValue* kpoValue) {
  // The "empty" result is a null pointer, not a set of size zero. Callers rely on the difference:
  // GetCurrentValSet replaces null by the unspecified set, RollBack gives up on it, and the
  // candidate search skips it.
  if (kpoValue == nullptr) return OdqSharedPtr<ValSet>();
  if (const auto* kpoList = dynamic_cast<const ListOfValues*>(kpoValue)) return OdqSharedPtr<ValSet>(new ValSet(*kpoList));
  if (kpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
    OdqSharedPtr<ValSet> shpoSet(new ValSet());
    shpoSet->Add(OptionIdOf(*kpoValue));
    return shpoSet;
  }
  return OdqSharedPtr<ValSet>();
}

// Whether the options leave the treatment of unspecified unset or at
// AND_VALUE_IS_NOT_UNSPECIFIED.
bool IsTreatmentUnsetOrAnd(const ConditionOptions& kroOptions) {
  // An unset treatment counts as AND here and does not count as OR in IsTreatmentExplicitlyOr, so
  // exactly one reading applies when the option is missing.
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  return !shpeTreatment || *shpeTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
}

bool IsTreatmentExplicitlyOr(const ConditionOptions& kroOptions) {
  const auto shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  return shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
}

// The set as a list of option values, in ascending order.
OdqSharedPtr<AttributeValue> ListOfValuesOf(const ValSet& kroValues) {
  OdqSharedPtr<AttributeValue> shpoList(new ListOfValues());
  ListValue& roList = shpoList->GetListValue();
  // GetItemThenIncrement advances the iterator, which is why the loop header has no step of its
  // own. Each item takes as its id the size of the list before it is added.
  for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();)
    roList.AddAttribute(Attribute(ListOfValuesItemId(roList.GetSize()), OptionValue(it.GetItemThenIncrement())));
  return shpoList;
}

}  // namespace

// The MULTI_OPTION_FEATURE_INFO tag handed to the base is what GetJobLevelValSet tests before it
// casts a FeatureInfo down to this class.
MultiOptionFeatureInfo::MultiOptionFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
    : FeatureInfo(MULTI_OPTION_FEATURE_INFO, kroSetting, poEngine) {}

MultiOptionFeatureInfo::~MultiOptionFeatureInfo() = default;

// No value has two forms, the empty set and the set of VAL_UNSPECIFIED alone. A set with
// VAL_UNSPECIFIED and one more option has size 2 and counts as specified.
bool MultiOptionFeatureInfo::IsUnspecifiedValSet(const ValSet& kroValues) {
  return kroValues.GetSize() == 0 || (kroValues.GetSize() == 1 && kroValues.Contains(DM::VAL_UNSPECIFIED));
}

// The set is built on first use and returned by reference to the cache, so the reference must not
// be used after ClearCurrentValueCache. Filling the cache can also mark the current value absent,
// so callers that need HasCurrentValue call this first.
const ValSet& MultiOptionFeatureInfo::GetCurrentValSet() {
  if (m_shpoCurrentValSet) return *m_shpoCurrentValSet;
  const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
  m_shpoCurrentValSet = ValSetOf(shpoCurrent.get());
  // Neither a list nor an option was found, so the unspecified set stands in and callers get a set
  // in every case.
  if (!m_shpoCurrentValSet) m_shpoCurrentValSet = OdqSharedPtr<ValSet>(new ValSet(DM::VAL_UNSPECIFIED));
  // A list of only the wildcard is no value.
  if (m_shpoCurrentValSet->GetSize() == 1 && m_shpoCurrentValSet->Contains(DM::VAL_UNSPECIFIED))
    MarkCurrentValueAbsent();
  return *m_shpoCurrentValSet;
}

// Cached until ClearCapabilityStates. Without a host, or when the host returns no vector, the set
// starts empty and holds at most VAL_UNSPECIFIED.
const ValSet& MultiOptionFeatureInfo::GetSupportedValSet() {
  if (m_shpoSupportedValSet) return *m_shpoSupportedValSet;
  m_shpoSupportedValSet = OdqSharedPtr<ValSet>(new ValSet());
  if (IConstraintEngineMkIIHost* poHost = GetHost()) {
    const OdqSharedPtr<std::vector<ValueId>> shpvValues =
        poHost->GetSupportedValuesReference(GetSettingIdentifier()).GetSharedVectorOfValues();
    if (shpvValues) *m_shpoSupportedValSet = ValSet(*shpvValues);
  }
  // An optional feature may be left without a value, so "unspecified" joins the supported options
  // and AreAllValuesSupported accepts it with no special case.
  if (!IsFeatureRequired()) m_shpoSupportedValSet->Add(ValueId(DM::VAL_UNSPECIFIED));
  return *m_shpoSupportedValSet;
}

// Rates a single option, not a list. A null value means no value and is supported unless the
// feature is required.
bool MultiOptionFeatureInfo::IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) {
  if (!rshpoAttributeValue) return !IsFeatureRequired();
  if (rshpoAttributeValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    // The condition is already known to be false on this path, so the check reports a value of the
    // wrong type, and a list value is among those refused.
    X_VERIFY(rshpoAttributeValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    return false;
  }
  const ValueId oValue = OptionIdOf(*rshpoAttributeValue);
  if (GetSupportedValSet().Contains(oValue)) return true;
  if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return !IsFeatureRequired();
  // An id generated at run time can be accepted without being in the supported set; the feature's
  // support for user-defined values decides.
  if (oValue.IsDynamicallyGeneratedAttributeId()) return AreUserDefinedValuesSupported();
  return false;
}

// One unsupported value is enough to fail the set, and an empty set passes because there is
// nothing to check. User-defined ids get the same exception as in IsValueSupported.
bool MultiOptionFeatureInfo::AreAllValuesSupported(const ValSet& kroValues) {
  const ValSet& kroSupported = GetSupportedValSet();
  for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();) {
    const ValueId& kroValue = it.GetItemThenIncrement();
    if (kroSupported.Contains(kroValue)) continue;
    if (kroValue.IsDynamicallyGeneratedAttributeId() && AreUserDefinedValuesSupported()) continue;
    return false;
  }
  return true;
}

// Tells whether the device could ever meet the condition, whatever the current value is. The
// negative operators always can be met; for the others, the condition's options must be supported.
// With A supported and B not, CONTAINS {A, B} gives false and DOES_NOT_CONTAIN {A, B} gives true.
bool MultiOptionFeatureInfo::IsValSetSatisfiable(DM::tagComparisonEnum eComparison, const ValSet& kroValues) {
  if (IsNotEqualOrDoesNotContain(eComparison)) return true;
  // VAL_UNSPECIFIED in the set settles the answer before any support check: only an optional
  // feature can be without a value.
  if (kroValues.Contains(DM::VAL_UNSPECIFIED)) return !IsFeatureRequired();
  return AreAllValuesSupported(kroValues);
}

bool MultiOptionFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                    const ConditionOptions&) {
  // Only the first value is looked at. If it is missing or is not an option, the set stays empty,
  // and an empty set passes the support check.
  ValSet oValues;
  if (!krvValues.empty() && krvValues.front() &&
      krvValues.front()->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
    oValues.Add(OptionIdOf(*krvValues.front()));
  return IsValSetSatisfiable(eComparison, oValues);
}

// Null when there is no job-level feature or when it is of another kind. Otherwise the result
// refers to the job-level object's own cache and lives only as long as that cache entry.
const ValSet* MultiOptionFeatureInfo::GetJobLevelValSet() {
  FeatureInfo* poJobLevel = GetJobLevelFeatureInfo().get();
  if (poJobLevel == nullptr) return nullptr;
  if (poJobLevel->GetDerivedClassEnum() == MULTI_OPTION_FEATURE_INFO)
    return &static_cast<MultiOptionFeatureInfo*>(poJobLevel)->GetCurrentValSet();
  return nullptr;
}

// Picks the set to judge, the feature's own or the job-level one, compares it with the condition's
// set, and then grades a pass by where the value came from.
FeatureInfo::ConditionSatisfiedEnum MultiOptionFeatureInfo::IsConditionSatisfied(
    DM::tagComparisonEnum eComparison, const OdqSharedPtr<const ValSet>& rshpoConditionValues,
    const ConditionOptions& kroOptions) {
  X_ASSERT(rshpoConditionValues.get());
  const ValSet oNoValues;
  const ValSet& kroCondition = rshpoConditionValues ? *rshpoConditionValues : oNoValues;
  // This call comes before HasCurrentValue below because filling the cache may mark the current
  // value absent.
  const ValSet* kpoJudged = &GetCurrentValSet();
  bool fJobLevel = false;
  // A feature without its own value is judged by the job-level list, unless the options explicitly
  // choose another treatment. An unset option counts as USE_JOB_LEVEL_VALUE.
  const auto shpeSpecialPages = kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  if (GetJobLevelFeatureInfo() && !HasCurrentValue() &&
      (!shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE)) {
    if (const ValSet* kpoJobLevel = GetJobLevelValSet()) {
      kpoJudged = kpoJobLevel;
      fJobLevel = true;
    }
  }
  // With a judged list of {A, B} and a condition set of {A}, CONTAINS passes and DOES_NOT_CONTAIN
  // fails, while EQUAL_TO fails and NOT_EQUAL_TO passes because the whole lists differ.
  bool fPasses = true;
  switch (eComparison) {
    case DM::CONTAINS:
      fPasses = kpoJudged->Contains(kroCondition);
      break;
    case DM::DOES_NOT_CONTAIN:
      fPasses = !kpoJudged->Contains(kroCondition);
      break;
    case DM::EQUAL_TO:
      fPasses = *kpoJudged == kroCondition;
      break;
    case DM::NOT_EQUAL_TO:
      fPasses = !(*kpoJudged == kroCondition);
      break;
    // An operator without a set meaning is reported and then counts as satisfied, so it does not
    // go on to the grading below.
    default:
      X_ASSERT((false), u"Malformed constraint: Conditions on ListOfValue features can only use operators {CONTAINS, "
                        u"DOES_NOT_CONTAIN, EQUAL_TO, NOT_EQUAL_TO}.");
      return CONDITION_SATISFIED;
  }
  if (!fPasses) return CONDITION_NOT_SATISFIED;
  // The job-level answer is given before immutability is looked at, so a value taken from the job
  // level is not reported as CONDITION_SATISFIED_ALWAYS.
  if (fJobLevel) return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
}

FeatureInfo::ConditionSatisfiedEnum MultiOptionFeatureInfo::IsConditionSatisfied(DM::tagComparisonEnum eComparison,
                                                                                  const VecValueType& krvValues,
                                                                                  const ConditionOptions& kroOptions) {
  // Only the first value is used. If it is missing or is not an option, the condition counts as
  // satisfied, the same answer the set overload gives for an operator it does not handle.
  const AttributeValue* kpConditionOptionValue = krvValues.empty() ? nullptr : krvValues.front().get();
  if (kpConditionOptionValue == nullptr || kpConditionOptionValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    X_ASSERT((kpConditionOptionValue));
    return CONDITION_SATISFIED;
  }
  const ValueId vidCondition = OptionIdOf(*kpConditionOptionValue);
  // EQUAL_TO compares whole lists, so a current list {A, B} would fail against a lone A although
  // it holds A. A single real option is therefore expected only with the two containment
  // operators.
  X_ASSERT_AS(
      (vidCondition.GetValueEnum() == DM::VAL_UNSPECIFIED ||
       (eComparison == DM::CONTAINS || eComparison == DM::DOES_NOT_CONTAIN)),
      "(vidCondition.GetValueEnum() == VAL_UNSPECIFIED || (eComparison == CONTAINS || eComparison == "
      "DOES_NOT_CONTAIN))",
      u"Conditions involving ListOfValues features must use 'CONTAINS' or DOES_NOT_CONTAIN' \nwhen comparing "
      u"against a ValueId other than VAL_UNSPECIFIED.\n To use other operators, a ValSet is required.");
  OdqSharedPtr<ValSet> shpoValues(new ValSet());
  shpoValues->Add(vidCondition);
  return IsConditionSatisfied(eComparison, OdqSharedPtr<const ValSet>::StaticCastFrom(shpoValues), kroOptions);
}

// Records nothing, whatever the arguments: a list feature takes its restrictions in set form
// through AttemptToSatisfyConditionWithValSet.
void MultiOptionFeatureInfo::ProcessCapabilitiesConstraint(DM::tagComparisonEnum, const VecValueType&,
                                                           const ConditionOptions&, const ConstraintMkII*) {
  X_ASSERT((false), u"Malformed constraint:  Conditions which reference ListOfValues features must form their values as "
                    u"a ValSet.");
}

// RollBack asks this to decide whether the current list should stay because some other constraint
// wants it. The first match ends the search; the asking constraint's own entry and entries without
// a set are passed over.
bool MultiOptionFeatureInfo::IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint,
                                                                 const ValSet& kroValues) const {
  for (const auto& kroEntry : m_mapPreferredValues) {
    if (kroEntry.first == kpoConstraint || !kroEntry.second.second) continue;
    const ValSet& kroPreferred = *kroEntry.second.second;
    switch (kroEntry.second.first) {
      case DM::EQUAL_TO:
        if (kroPreferred == kroValues) return true;
        break;
      case DM::NOT_EQUAL_TO:
        if (!(kroPreferred == kroValues)) return true;
        break;
      case DM::CONTAINS:
        if (kroPreferred.Contains(kroValues)) return true;
        break;
      case DM::DOES_NOT_CONTAIN:
        if (!kroPreferred.Contains(kroValues)) return true;
        break;
      default:
        X_UNREACHABLE();
    }
  }
  return false;
}

// The candidate is the left operand, so CONTAINS asks whether the candidate holds the test set.
// For a restriction DOES_NOT_CONTAIN {A}, candidate {A, B} fails and {B} passes.
bool MultiOptionFeatureInfo::DoesValuePassConditionTest(const ValSet& kroCandidate, DM::tagComparisonEnum eComparison,
                                                        const ValSet& kroTest) {
  switch (eComparison) {
    case DM::EQUAL_TO:
      return kroCandidate == kroTest;
    case DM::NOT_EQUAL_TO:
      return !(kroCandidate == kroTest);
    case DM::CONTAINS:
      return kroCandidate.Contains(kroTest);
    case DM::DOES_NOT_CONTAIN:
      return !kroCandidate.Contains(kroTest);
    default:
      X_UNREACHABLE();
      return true;
  }
}

// An entry states what a list must satisfy, so one failed entry excludes the candidate. An empty
// map excludes nothing, and entries without a set are ignored.
bool MultiOptionFeatureInfo::IsExcludedByRestrictionMap(const ValSet& kroCandidate,
                                                        const RestrictionMap& krmapRestrictions) const {
  for (const auto& kroEntry : krmapRestrictions) {
    if (!kroEntry.second.second) continue;
    if (!DoesValuePassConditionTest(kroCandidate, kroEntry.second.first, *kroEntry.second.second)) return true;
  }
  return false;
}

// Gives 1 for a hard restriction, 2 for a default one and 0 for none; hard ones are tested first
// and hide default ones. These codes differ from those of DoesValSetSatisfyCondition, where the
// same two cases are 2 and 3.
int32_t MultiOptionFeatureInfo::GetRestrictionKind(const ValSet& kroCandidate) const {
  if (IsExcludedByRestrictionMap(kroCandidate, m_mapRestrictions)) return 1;
  if (IsExcludedByRestrictionMap(kroCandidate, m_mapDefaultRestrictions)) return 2;
  return 0;
}

// Unlike IsExcludedByRestrictionMap, this does not stop at the first failed entry, since the
// highest priority can only be taken over all constraints that exclude the candidate.
FeaturePriority MultiOptionFeatureInfo::GetRestrictionPriority(const ValSet& kroCandidate,
                                                               const RestrictionMap& krmapRestrictions) const {
  ConstraintSet setExcluding;
  for (const auto& kroEntry : krmapRestrictions)
    if (kroEntry.second.second && !DoesValuePassConditionTest(kroCandidate, kroEntry.second.first, *kroEntry.second.second))
      setExcluding.insert(kroEntry.first);
  return GetHighestPriorityOfConstraints(setExcluding);
}

// Reports only when an entry was really removed, so a repeated removal raises no further change.
void MultiOptionFeatureInfo::EraseReportingEntry(RestrictionMap& rmapRestrictions, const ConstraintMkII* kpoConstraint) {
  if (rmapRestrictions.erase(kpoConstraint) != 0) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

// Brings the stored effects of one constraint into line with eMode, adding or withdrawing them.
// Depending on the condition, these are an entry in the given map, a place among the constraints
// that forbid "unspecified", and a place among the disabling ones. The constraint pointer serves
// as the key and is dereferenced, so it must not be null.
void MultiOptionFeatureInfo::RecordRestriction(DM::ConditionStateEnum eMode, DM::tagComparisonEnum eComparison,
                                               const OdqSharedPtr<const ValSet>& kshpoConditionValues,
                                               const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                               RestrictionMap& rmapRestrictions) {
  const ConstraintMkIIOptions& kroConstraintOptions = kpoConstraint->GetConstraintOptions();
  const bool fTarget =
      kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier()) == DM::FEATURE_IN_TARGET_CONDITION;
  // The disable behavior from the constraint's options is one reason to disable; the branches
  // below can add another. Both count only for a feature in the target condition.
  bool fDisables = false;
  if (kroConstraintOptions.IsDisableBehaviorSpecified()) {
    const DM::DisableBehaviorEnum eBehavior = kroConstraintOptions.GetDisableBehaviorEnum();
    fDisables = eBehavior == DM::DBE_DISABLE_CONTROLS || eBehavior == DM::DBE_DISABLE_CONTROLS_AND_HIDE ||
                eBehavior == DM::DBE_DISABLE_CONTROLS_AND_CLEAR;
  }
  bool fDisabled = fDisables && fTarget;
  // A target feature is restricted while the condition is to be satisfied, any other participant
  // while it is to be unsatisfied. Every other mode, such as CONDITION_UNDETERMINED, withdraws the
  // effects instead.
  const bool fAdd = fTarget ? eMode == DM::CONDITION_SATISFIED : eMode == DM::CONDITION_NOT_SATISFIED;
  ConstraintSet& rsetUnspecified = kroConstraintOptions.GetConstraintType() == DM::CT_INTERATTRIBUTE_RESTRICTION
                                       ? HardUnspecifiedRestrictions()
                                       : LightUnspecifiedRestrictions();
  // Files the constraint among those that forbid leaving the list unspecified.
  auto fnFileUnspecified = [&](bool fInsert) {
    FileAndReport(rsetUnspecified, kpoConstraint, fInsert, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
  };
  auto fnFileEntry = [&]() {
    if (fAdd) {
      // emplace leaves an existing entry as it is, so recording the same constraint twice neither
      // replaces its operator or set nor raises a second report. New terms take effect only after
      // the old entry is erased.
      if (rmapRestrictions.emplace(kpoConstraint, RestrictionEntry(eComparison, kshpoConditionValues)).second)
        ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
    } else {
      EraseReportingEntry(rmapRestrictions, kpoConstraint);
    }
  };

  // A missing set is read as "unspecified", just like an empty one. NOT_EQUAL_TO with such a set
  // therefore means that some value must be present, and EQUAL_TO that none may be.
  const bool fUnspecified = !kshpoConditionValues || IsUnspecifiedValSet(*kshpoConditionValues);
  if (fUnspecified && !IsEqualOrContains(eComparison)) {
    // The constraint demands a value.
    fnFileUnspecified(fAdd);
  } else if (fUnspecified) {
    // The constraint demands no value: the feature is disabled.
    if (fTarget) fDisabled = true;
    // The entry keeps the set as it was passed. If that is a null pointer, the restriction checks
    // skip the entry and only the disabling remains in effect.
    fnFileEntry();
  } else {
    // For a target, CONTAINS {A} with treatment AND disables the feature, files an entry and
    // forbids "unspecified". With treatment OR, or with DOES_NOT_CONTAIN {A}, this branch files
    // only the entry.
    const bool fDemandsTheValues = IsEqualOrContains(eComparison) && IsTreatmentUnsetOrAnd(kroOptions);
    if (fTarget && fDemandsTheValues) fDisabled = true;
    fnFileEntry();
    if (!IsNotEqualOrDoesNotContain(eComparison) && IsTreatmentUnsetOrAnd(kroOptions)) fnFileUnspecified(fAdd);
  }
  // fDisabled says that the constraint is of a kind that disables, not that it does so now. The
  // mode decides whether it is filed or taken out, so a lapsed constraint stops disabling through
  // this same call.
  if (fDisabled)
    FileAndReport(DisablingConstraints(), kpoConstraint, eMode == DM::CONDITION_SATISFIED, DM::FEAT_CHANGE_STATE_CHANGED);
}

// Each restriction map is reported only if it held something. Preferences are dropped without a
// report.
void MultiOptionFeatureInfo::ClearCapabilityStates() {
  m_shpoSupportedValSet = OdqSharedPtr<ValSet>();
  if (!m_mapRestrictions.empty()) {
    m_mapRestrictions.clear();
    ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  }
  if (!m_mapDefaultRestrictions.empty()) {
    m_mapDefaultRestrictions.clear();
    ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  }
  m_mapPreferredValues.clear();
  FeatureInfo::ClearCapabilityStates();
}

// With the flag set, effects are removed only if this constraint has some here and its trigger has
// lapsed; the cheap lookups come first and spare the trigger test. Without the flag, they are
// removed unconditionally.
void MultiOptionFeatureInfo::RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) {
  if (fOnlyWhenTriggerFails) {
    const bool kfHolds = m_mapRestrictions.count(kpoConstraint) != 0 || m_mapDefaultRestrictions.count(kpoConstraint) != 0 ||
                         m_mapPreferredValues.count(kpoConstraint) != 0 || HoldsBaseEffectsOf(kpoConstraint);
    if (!kfHolds || !HasTriggerLapsed(kpoConstraint)) return;
  }
  EraseReportingEntry(m_mapRestrictions, kpoConstraint);
  EraseReportingEntry(m_mapDefaultRestrictions, kpoConstraint);
  m_mapPreferredValues.erase(kpoConstraint);
  // The lapse test has been done above where it was asked for, so the base class is told to remove
  // without testing again.
  FeatureInfo::RemoveConstraintEffects(kpoConstraint, false);
}

// Needed after each write through the host; otherwise GetCurrentValSet would go on returning the
// list from before the write.
void MultiOptionFeatureInfo::ClearCurrentValueCache() {
  m_shpoCurrentValSet = OdqSharedPtr<ValSet>();
  FeatureInfo::ClearCurrentValueCache();
}

// ---- The repair ----

bool MultiOptionFeatureInfo::AttemptToSatisfyCondition(DM::ConditionStateEnum eMode, DM::tagComparisonEnum eComparison,
                                                       const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                       const ConditionOptions& kroOptions,
                                                       const ConstraintMkII* kpoConstraint, bool fBookkeepingOnly,
                                                       bool fMayOverrideRestrictions, bool fRecordChangedBy,
                                                       FeaturePriority& roBlockingPriority) {
  // With a single value, EQUAL_TO could mean the whole list or one member of it, so only the
  // containment operators are let through. The refusal leaves roBlockingPriority untouched.
  if (eComparison != DM::CONTAINS && eComparison != DM::DOES_NOT_CONTAIN) {
    X_ASSERT((false),
             u"Malformed constraint:  To perform a comparison against a ListOfValues feature using the EQUAL_TO or "
             u"NOT_EQUAL_TO operators, you must use the method that takes a ValSet as it is explicit in its intent. %s",
             GetSettingIdentifier().GetDumpDisplayString().GetLpcwstr());
    return false;
  }
  // A null or non-option value leaves the set empty, and the set version treats that as a
  // condition on "unspecified".
  OdqSharedPtr<ValSet> shpoValues(new ValSet());
  if (kshpoValue && kshpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
    shpoValues->Add(OptionIdOf(*kshpoValue));
  return AttemptToSatisfyConditionWithValSet(eMode, eComparison, OdqSharedPtr<const ValSet>::StaticCastFrom(shpoValues), kroOptions,
                                             kpoConstraint, fBookkeepingOnly, fMayOverrideRestrictions, fRecordChangedBy,
                                             roBlockingPriority) != 0;
}

// Rates a candidate: 0 means it does not satisfy the condition, 1 that it does and is free, 2 that
// it does but a hard restriction forbids it, 3 that only a default restriction does. The condition
// is judged first, so a restricted candidate that also fails the condition is 0.
int32_t MultiOptionFeatureInfo::DoesValSetSatisfyCondition(const ValSet& kroCandidate, const ValSet& kroConditionValues,
                                                           DM::tagComparisonEnum eComparison, int32_t eTreatment) {
  const ValSet* kpoJudged = &kroCandidate;
  // Under treatment OR, a candidate without a value is judged by the job-level list, if there is
  // one, because that list then supplies the value.
  if (IsUnspecifiedValSet(*kpoJudged) && eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED &&
      GetJobLevelFeatureInfo() && GetJobLevelFeatureInfo()->HasCurrentValue()) {
    if (const ValSet* kpoJobLevel = GetJobLevelValSet()) kpoJudged = kpoJobLevel;
  }
  const bool fConditionUnspecified = IsUnspecifiedValSet(kroConditionValues);
  if (!IsUnspecifiedValSet(*kpoJudged)) {
    if (fConditionUnspecified) {
      // A real list cannot meet a demand for no value, but it does meet NOT_EQUAL_TO or
      // DOES_NOT_CONTAIN against "unspecified" without comparing any members.
      if (IsEqualOrContains(eComparison)) return 0;
    } else if (!DoesValuePassConditionTest(*kpoJudged, eComparison, kroConditionValues)) {
      return 0;
    }
    if (IsExcludedByRestrictionMap(*kpoJudged, m_mapRestrictions)) return 2;
    if (IsExcludedByRestrictionMap(*kpoJudged, m_mapDefaultRestrictions)) return 3;
    return 1;
  }
  // From here on the candidate has no value. It meets EQUAL_TO or CONTAINS against "unspecified"
  // and the negative operators against real options. For CONTAINS {A} it gets 0 under treatment
  // AND, while OR lets it go on to the checks below.
  const bool fPassesByOwnTerms = fConditionUnspecified ? IsEqualOrContains(eComparison)
                                                       : IsNotEqualOrDoesNotContain(eComparison);
  if (!fPassesByOwnTerms && eTreatment != ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return 0;
  // A required feature cannot go without a value, so this is a plain failure and not a restriction
  // that could be overridden.
  if (IsFeatureRequired()) return 0;
  if (!GetHardUnspecifiedRestrictions().empty()) return 2;
  if (!GetLightUnspecifiedRestrictions().empty()) return 3;
  return 1;
}

// Keeps the first free candidate in shpoFound. For restricted ones it keeps one fallback per kind,
// hard and default, together with the priority of what blocks it, so the caller can still choose
// when nothing is free.
void MultiOptionFeatureInfo::TryCandidateValSet(const ValSet& kroCandidate, const ValSet& kroConditionValues,
                                                Candidates& roCandidates, DM::tagComparisonEnum eComparison,
                                                int32_t eTreatment) {
  const int32_t iResult = DoesValSetSatisfyCondition(kroCandidate, kroConditionValues, eComparison, eTreatment);
  if (iResult == 1) {
    roCandidates.shpoFound = OdqSharedPtr<ValSet>(new ValSet(kroCandidate));
    return;
  }
  if (iResult != 2 && iResult != 3) return;
  const bool fRestricted = iResult == 2;
  // A candidate without a value is blocked by constraints in the unspecified sets, a real list by
  // entries in the maps, so the priority has to come from the matching place.
  const FeaturePriority oPriority =
      IsUnspecifiedValSet(kroCandidate)
          ? GetHighestPriorityOfConstraints(fRestricted ? GetHardUnspecifiedRestrictions()
                                                        : GetLightUnspecifiedRestrictions())
          : GetRestrictionPriority(kroCandidate, fRestricted ? m_mapRestrictions : m_mapDefaultRestrictions);
  OdqSharedPtr<ValSet>& rshpoBest = fRestricted ? roCandidates.shpoBestRestricted : roCandidates.shpoBestDefaultRestricted;
  FeaturePriority& roKept = fRestricted ? roCandidates.oRestrictedPriority : roCandidates.oDefaultRestrictedPriority;
  // Ties keep the earlier candidate.
  if (rshpoBest && !(oPriority.IsInitialized() && roKept.IsInitialized() && oPriority < roKept)) return;
  // A later candidate gets here only if no fallback was kept yet or if both priorities are
  // initialized and the new one compares lower.
  rshpoBest = OdqSharedPtr<ValSet>(new ValSet(kroCandidate));
  roKept = oPriority;
}

// Uses the sets stored in the default restrictions as candidates and returns the first free one
// with 1. Otherwise it returns 3, 2 or 0 as in DoesValSetSatisfyCondition and leaves rshpoFound
// unchanged.
int32_t MultiOptionFeatureInfo::FindValueInDefaultRestrictions(const ValSet& kroConditionValues,
                                                               DM::tagComparisonEnum eComparison,
                                                               const ConditionOptions& kroOptions,
                                                               OdqSharedPtr<ValSet>& rshpoFound) {
  const int32_t eTreatment = kroOptions.GetInterpretedTreatmentOfUnspecified();
  Candidates oCandidates;
  for (const auto& kroEntry : m_mapDefaultRestrictions) {
    if (!kroEntry.second.second) continue;
    TryCandidateValSet(*kroEntry.second.second, kroConditionValues, oCandidates, eComparison, eTreatment);
    if (oCandidates.shpoFound) {
      rshpoFound = oCandidates.shpoFound;
      return 1;
    }
  }
  // A candidate blocked only by a default restriction is reported ahead of one under a hard
  // restriction, whichever was tried first.
  if (oCandidates.shpoBestDefaultRestricted) return 3;
  if (oCandidates.shpoBestRestricted) return 2;
  return 0;
}

void MultiOptionFeatureInfo::RecordPreference(DM::ConditionStateEnum eMode, DM::tagComparisonEnum eComparison,
                                              const OdqSharedPtr<const ValSet>& kshpoConditionValues,
                                              const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint) {
  // Only CONDITION_SATISFIED files a preference and every other mode removes it, which is why the
  // caller first turns CONDITION_SATISFIED_ALWAYS into it.
  const bool fApplies = eMode == DM::CONDITION_SATISFIED;
  bool fReportDue = false;
  if (!kshpoConditionValues || IsUnspecifiedValSet(*kshpoConditionValues)) {
    // NOT_EQUAL_TO "unspecified" prefers having a value and goes into the map. EQUAL_TO prefers
    // having none and goes into the separate set that RollBack consults when there is no current
    // value.
    if (eComparison == DM::NOT_EQUAL_TO) {
      if (fApplies)
        m_mapPreferredValues.emplace(kpoConstraint, RestrictionEntry(eComparison, kshpoConditionValues));
      else
        m_mapPreferredValues.erase(kpoConstraint);
    } else if (eComparison == DM::EQUAL_TO) {
      FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, fApplies, fReportDue);
    } else {
      X_UNREACHABLE(u"Malformed Constraint: The only supported operators for testing a ListOfValues against "
                    u"'unspecified' are EQUAL_TO and NOT_EQUAL_TO.");
    }
    return;
  }
  if (fApplies) {
    // Treatment OR accepts "unspecified" as well, so the constraint is filed in both places. The
    // removal below mirrors this, and both must stay in step or a stale entry would remain in the
    // set.
    const bool fNew = m_mapPreferredValues.emplace(kpoConstraint, RestrictionEntry(eComparison, kshpoConditionValues)).second;
    if (fNew && IsTreatmentExplicitlyOr(kroOptions))
      FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, true, fReportDue);
  } else {
    m_mapPreferredValues.erase(kpoConstraint);
    if (IsTreatmentExplicitlyOr(kroOptions)) FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, false, fReportDue);
  }
}

// Writes a list and keeps what is needed to undo it later. Without a host, nothing is written and
// the previous value stays as it was.
void MultiOptionFeatureInfo::ApplyValSet(const ValSet& kroNew, const ConstraintMkII* kpoConstraint, bool fRecordChangedBy,
                                         const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  OdqSharedPtr<AttributeValue> shpoCopy;
  // The current value is cloned before the write, since it is the old list that RollBack may have
  // to restore.
  if (const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue())
    shpoCopy = OdqSharedPtr<AttributeValue>(shpoCurrent->Clone().release());
  const uint32_t uiNumber = kpoConstraint->GetConstraintNumber();
  const OdqSharedPtr<std::vector<ValueId>> shpvValues = kroNew.GetValuesAsVectorOfValueId();
  // No value cannot be written as a list: an empty set, or one whose first item is
  // VAL_UNSPECIFIED, clears the specified state instead.
  if (shpvValues->empty() || shpvValues->front().GetValueEnum() == DM::VAL_UNSPECIFIED)
    poHost->SetSpecified(GetSettingIdentifier(), false, uiNumber, false);
  else
    poHost->SetValueList(GetSettingIdentifier(), *shpvValues, true, uiNumber);
  ClearCurrentValueCache();
  if (fRecordChangedBy) DeferConstraintRemoval(kpoConstraint);
  // The oldest previous value wins. If the list was {A}, a first repair writes {B} and remembers
  // {A}; a second one that writes {C} still remembers {A}, not {B}.
  if (kshpoPreviousOnEntry) {
    // Notifications raised while setting must not replace it.
    SetPreviousValue(kshpoPreviousOnEntry);
  } else if (shpoCopy) {
    SetPreviousValue(shpoCopy);
  } else {
    // An unspecified list records that there was no value before. A null previous value would
    // instead make RollBack stop, as if there were nothing to restore.
    OdqSharedPtr<AttributeValue> shpoNone(new ListOfValues());
    shpoNone->SetIsSpecified(false);
    SetPreviousValue(shpoNone);
  }
}

// Withdraws a constraint and, where allowed, puts back the list it had displaced. Each early
// return leaves the current list in place, but the constraint's effects are gone by then.
void MultiOptionFeatureInfo::RollBack(DM::tagComparisonEnum eComparison, const ValSet& kroConditionValues,
                                      const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint,
                                      bool fRecordChangedBy) {
  // This has to come first, so that the constraint's own restrictions and preferences do not weigh
  // on the list about to be restored.
  RemoveConstraintEffects(kpoConstraint, false);
  if (!MayRollBack(kpoConstraint)) return;
  const OdqSharedPtr<ValSet> shpoPrevious = ValSetOf(GetPreviousValue().get());
  if (!shpoPrevious) return;
  // Fetched before HasCurrentValue is asked, as filling the cache may mark the value absent. A
  // list, or an absence of one, that another constraint prefers is kept.
  const ValSet& kroCurrent = GetCurrentValSet();
  if (HasCurrentValue() ? IsValuePreferredByAnotherConstraint(kpoConstraint, kroCurrent)
                        : !GetUnspecifiedPreferences().empty())
    return;
  // The previous list is tested against the opposite condition, as a list that already met the
  // condition was not displaced by it. If CONTAINS {A} flips to DOES_NOT_CONTAIN, a previous {B}
  // passes and can return, while {A, B} does not.
  const DM::tagComparisonEnum eInverted = FlipComparisonOperator(eComparison);
  const int32_t eInvertedTreatment =
      FlipTreatmentOfUnspecifiedConditionOption(kroOptions.GetInterpretedTreatmentOfUnspecified());
  OdqSharedPtr<ValSet> shpoNew;
  switch (DoesValSetSatisfyCondition(*shpoPrevious, kroConditionValues, eInverted, eInvertedTreatment)) {
    case 1:
      shpoNew = shpoPrevious;
      break;
    // A default restriction forbids the previous list, so the current one stays and no substitute
    // is looked for.
    case 3:
      break;
    default: {
      // Codes 0 and 2 arrive here. A substitute is sought only when default restrictions stand
      // against the previous state: the light set for no value, or a list that no hard restriction
      // excludes.
      const bool fSearch = IsUnspecifiedValSet(*shpoPrevious) ? !GetLightUnspecifiedRestrictions().empty()
                                                              : GetRestrictionKind(*shpoPrevious) == 2;
      if (!fSearch) break;
      OdqSharedPtr<ValSet> shpoFound;
      if (FindValueInDefaultRestrictions(kroConditionValues, eInverted, kroOptions, shpoFound) == 1)
        shpoNew = shpoFound;
      else
        X_UNREACHABLE();
    }
  }
  if (!shpoNew) return;
  IConstraintEngineMkIIHost* poHost = GetHost();
  // The guard lives to the end of the function, so it spans the write, the cache reset and the
  // deferred removal.
  const OdqUniquePtr<DeferSettingsNotifications> apoDeferral = poHost->DeferCurrentSettingsNotifications();
  poHost->SetValueList(GetSettingIdentifier(), *shpoNew->GetValuesAsVectorOfValueId(), true,
                       kpoConstraint->GetConstraintNumber());
  ClearCurrentValueCache();
  if (fRecordChangedBy) DeferConstraintRemoval(kpoConstraint);
}

// Makes the condition reach the state in eMode by changing this feature, then records the
// constraint. Returns 0 when nothing was written because a restriction stood in the way, and 1
// otherwise; 1 does not prove that the list changed, since bookkeeping calls and a RollBack that
// stops early return it too.
int32_t MultiOptionFeatureInfo::AttemptToSatisfyConditionWithValSet(
    DM::ConditionStateEnum eMode, DM::tagComparisonEnum eComparison, const OdqSharedPtr<const ValSet>& kshpoConditionValues,
    const ConditionOptions& kroOptions, const ConstraintMkII* kpoConstraint, bool fBookkeepingOnly,
    bool fMayOverrideRestrictions, bool fRecordChangedBy, FeaturePriority& roBlockingPriority) {
  const ValSet oNoValues;
  const ValSet& kroCondition = kshpoConditionValues ? *kshpoConditionValues : oNoValues;
  const DM::FeatureParticipationInConstraintEnum eRole = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier());
  const DM::ConstraintType eType = kpoConstraint->GetConstraintOptions().GetConstraintType();
  // A preference is renewed before the repair, so the candidate search below can already use it.
  // The old entry must go first because emplace would not replace it.
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && eType == DM::CT_INTERATTRIBUTE_PREFERENCE) {
    RemoveConstraintEffects(kpoConstraint, false);
    if (eMode == DM::CONDITION_SATISFIED_ALWAYS) eMode = DM::CONDITION_SATISFIED;
    RecordPreference(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint);
  }

  if (!fBookkeepingOnly) {
    int32_t eTreatment = kroOptions.GetInterpretedTreatmentOfUnspecified();
    // Read before any write, since notifications raised by setting a value could replace it;
    // ApplyValSet later puts this one back.
    const OdqSharedPtr<AttributeValue> shpoPreviousOnEntry = GetPreviousValue();
    const bool fConditionUnspecified = IsUnspecifiedValSet(kroCondition);
    // Three ways lead on from here. An undetermined mode withdraws the constraint; a condition
    // that itself names the wanted list is written directly; any other case, such as CONTAINS {A}
    // that must become false, searches for a fitting list.
    if (eMode == DM::CONDITION_UNDETERMINED) {
      RollBack(eComparison, kroCondition, kroOptions, kpoConstraint, fRecordChangedBy);
    } else if (((eMode == DM::CONDITION_SATISFIED || eMode == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE) &&
                IsEqualOrContains(eComparison) &&
                (fConditionUnspecified || eTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)) ||
               (eMode == DM::CONDITION_NOT_SATISFIED && IsNotEqualOrDoesNotContain(eComparison))) {
      // The condition names the list to write.
      ValSet oNew;
      switch (eComparison) {
        // The equality operators speak of the whole list, so the condition's set replaces the
        // current one. The containment operators below add to it.
        case DM::EQUAL_TO:
        case DM::NOT_EQUAL_TO:
          oNew = kroCondition;
          break;
        case DM::CONTAINS:
        case DM::DOES_NOT_CONTAIN:
          if (fConditionUnspecified) {
            oNew.Add(ValueId(DM::VAL_UNSPECIFIED));
          } else {
            // The current options are kept and the condition's are added: {B} with {A} gives {A,
            // B}. VAL_UNSPECIFIED is taken out first, as a feature without a value holds just
            // that, and ApplyValSet would clear the feature if it came first in the result.
            oNew = GetCurrentValSet();
            oNew.Remove(ValueId(DM::VAL_UNSPECIFIED));
            oNew.AddSet(kroCondition);
          }
          break;
        default:
          X_UNREACHABLE();
      }
      const int32_t iResult = DoesValSetSatisfyCondition(oNew, kroCondition, eComparison, eTreatment);
      // A hard restriction stops the repair and its priority goes back to the caller. With
      // fMayOverrideRestrictions, the list is written in spite of it.
      if (iResult == 2 && eType != DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION && !fMayOverrideRestrictions) {
        roBlockingPriority = fConditionUnspecified ? GetHighestPriorityOfConstraints(GetHardUnspecifiedRestrictions())
                                                   : GetRestrictionPriority(kroCondition, m_mapRestrictions);
        return 0;
      }
      // A default restriction always yields to a hard one, whatever fMayOverrideRestrictions says.
      // It is still recorded, and if no previous value exists, the list it wanted is stored as
      // one, so that a later search can offer it.
      if (iResult == 2 && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) {
        if (!shpoPreviousOnEntry) SetPreviousValue(ListOfValuesOf(oNew));
        RecordRestriction(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint, m_mapDefaultRestrictions);
        return 0;
      }
      // Between default restrictions, priority decides. If those that exclude the new list outrank
      // this constraint, it is only recorded; otherwise the list is written over them.
      if (iResult == 3 && eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION &&
          OutranksTrigger(GetRestrictionPriority(oNew, m_mapDefaultRestrictions), kpoConstraint)) {
        RecordRestriction(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint, m_mapDefaultRestrictions);
        return 0;
      }
      ApplyValSet(oNew, kpoConstraint, fRecordChangedBy, shpoPreviousOnEntry);
    } else {
      // Search the candidates in their order of preference.
      if (eMode == DM::CONDITION_NOT_SATISFIED) {
        // To make a condition false, the search looks for a list that satisfies its opposite, and
        // the treatment of "unspecified" flips along with it. The flipped operator stays in
        // eComparison for the rest of the call.
        eComparison = FlipComparisonOperator(eComparison);
        eTreatment = FlipTreatmentOfUnspecifiedConditionOption(eTreatment);
      }
      Candidates oCandidates;
      // The first free candidate ends the search, so the order of the calls is the order of
      // preference. Arguments are built before fnTry can refuse them, which is why the steps below
      // test shpoFound themselves before fetching a value.
      auto fnTry = [&](const OdqSharedPtr<ValSet>& kshpoCandidate) {
        if (!oCandidates.shpoFound && kshpoCandidate)
          TryCandidateValSet(*kshpoCandidate, kroCondition, oCandidates, eComparison, eTreatment);
      };
      // "Preferred Alternate Value"
      fnTry(ValSetOf(kroOptions.GetPreferredAlternateValue().get()));
      // "Constraint Preferred Value"
      for (const auto& kroEntry : m_mapPreferredValues) {
        if (oCandidates.shpoFound) break;
        if (kroEntry.second.second) fnTry(OdqSharedPtr<ValSet>(new ValSet(*kroEntry.second.second)));
      }
      // "Previous Value"
      fnTry(ValSetOf(shpoPreviousOnEntry.get()));
      // "Value resulting from the removal of the condition ValSet from the current value"
      if (eComparison == DM::DOES_NOT_CONTAIN && !oCandidates.shpoFound) {
        // Works on a copy, since GetCurrentValSet returns the cache itself. Taking {A} from {A, B}
        // leaves {B}; taking it from {A} leaves an empty set, which is then rated as having no
        // value.
        OdqSharedPtr<ValSet> shpoRemoved(new ValSet(GetCurrentValSet()));
        shpoRemoved->RemoveSet(kroCondition);
        fnTry(shpoRemoved);
      }
      // "Default Value", "Supplemental Default Value", "Unspecified"
      if (!oCandidates.shpoFound) fnTry(ValSetOf(GetDefaultValue().get()));
      if (!oCandidates.shpoFound) fnTry(ValSetOf(GetSpecificDefaultValue().get()));
      // Having no value is tried last, so the feature loses its list only when no earlier
      // candidate was free. Even this can fail, for example when the feature is required.
      fnTry(OdqSharedPtr<ValSet>(new ValSet(DM::VAL_UNSPECIFIED)));

      OdqSharedPtr<ValSet> shpoNewValue = oCandidates.shpoFound;
      if (!shpoNewValue) {
        // With no free candidate, one blocked by default restrictions comes next, and one under a
        // hard restriction is taken only with permission to override.
        if (oCandidates.shpoBestDefaultRestricted) {
          if (eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION &&
              OutranksTrigger(GetRestrictionPriority(*oCandidates.shpoBestDefaultRestricted, m_mapDefaultRestrictions),
                              kpoConstraint)) {
            // The standing default restrictions outrank this one, so it is recorded for later and
            // the list stays as it is.
            RecordRestriction(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint,
                              m_mapDefaultRestrictions);
            return 0;
          }
          shpoNewValue = oCandidates.shpoBestDefaultRestricted;
        } else if (!fMayOverrideRestrictions) {
          // The priority belongs to the kept candidate under a hard restriction. If no candidate
          // was kept at all, it is whatever Candidates starts with.
          roBlockingPriority = oCandidates.oRestrictedPriority;
          return 0;
        } else {
          // If overriding is allowed and no candidate met the condition, the feature is left
          // without a value as a last resort.
          shpoNewValue = oCandidates.shpoBestRestricted ? oCandidates.shpoBestRestricted
                                                        : OdqSharedPtr<ValSet>(new ValSet(DM::VAL_UNSPECIFIED));
        }
      }
      ApplyValSet(*shpoNewValue, kpoConstraint, fRecordChangedBy, shpoPreviousOnEntry);
    }
  }

  // Recording comes after the repair, so a new entry of this constraint does not count against the
  // candidates it has just rated. Trigger features are not restricted here, nor is anything
  // recorded when both fBookkeepingOnly and fRecordChangedBy are set. After a RollBack, the
  // undetermined mode makes this a removal, which finds nothing left to erase.
  if (eRole == DM::FEATURE_IN_TARGET_CONDITION && !(fBookkeepingOnly && fRecordChangedBy)) {
    if (eType == DM::CT_INTERATTRIBUTE_RESTRICTION)
      RecordRestriction(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint, m_mapRestrictions);
    else if (eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)
      RecordRestriction(eMode, eComparison, kshpoConditionValues, kroOptions, kpoConstraint, m_mapDefaultRestrictions);
  }
  return 1;
}
