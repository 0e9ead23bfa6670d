/*
 * Keeps, value by value, which constraints act on an option feature and answers questions from
 * those records. Three maps share the work: supported values with their restrictions, default
 * restrictions, and preferences. The supported map is built on first use, so queries reach it
 * through GetSupportedValues, while removal looks only at a map that already exists. The Record
 * methods and UpdateDisablingConstraint file or withdraw constraint pointers as a constraint
 * changes state, and the query methods combine the maps into support, satisfiability and display
 * answers. Clearing the capability states discards filed restrictions too, so they must be filed
 * again.
 */
#include "OptionBaseFeatureInfo.h"

#include "AttributeValue.h"
#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "InterpretedState.h"
#include "ListOfValuesSettingsReference.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "ValSet.h"
#include "ValSetIterator.h"

namespace DM = DataModelIds;

namespace {

const InterpretedState kDefaultState(false, false, false, CXString(), CXString(),
                                     InterpretedState::kiNoConstrainingPriority);

// Takes the constraint out of every value's set but leaves the keys, because in the supported map
// a key by itself means that the value is supported. The result is true when at least one set held
// the constraint, which lets callers report only real changes.
bool Erase(OptionBaseFeatureInfo::ValueConstraintMap& rmap, const ConstraintMkII* kpoConstraint) {
  bool fErased = false;
  for (auto& rEntry : rmap) fErased |= rEntry.second.erase(kpoConstraint) != 0;
  return fErased;
}

bool Holds(const OptionBaseFeatureInfo::ValueConstraintMap& krmap, const ConstraintMkII* kpoConstraint) {
  for (const auto& krEntry : krmap)
    if (krEntry.second.count(kpoConstraint) != 0) return true;
  return false;
}

}  // namespace

OptionBaseFeatureInfo::OptionBaseFeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                                             IConstraintsIntegratorMkII* poEngine)
    : FeatureInfo(eDerivedClass, kroSetting, poEngine) {}

OptionBaseFeatureInfo::~OptionBaseFeatureInfo() = default;

// Null and unspecified values are answered before the cast. The cast itself is unchecked, so any
// other value passed in must really be an OptionValue; IsValueSupported, for one, tests the type
// first.
ValueId OptionBaseFeatureInfo::GetOptionId(const AttributeValue* kpoValue) {
  if (kpoValue == nullptr || !kpoValue->IsSpecified()) return ValueId(DM::VAL_UNSPECIFIED);
  return static_cast<const OptionValue*>(kpoValue)->GetValueIdValueIncludeUnspecified();
}

// The returned reference is to the shared map itself, and callers file constraints directly in it.
// It must not be kept across ClearCapabilityStates or ReplaceSupportedValues, which swap the map
// for another.
OptionBaseFeatureInfo::ValueConstraintMap& OptionBaseFeatureInfo::GetSupportedValues() {
  if (m_shpmapSupportedValues) return *m_shpmapSupportedValues;
  m_shpmapSupportedValues = OdqSharedPtr<ValueConstraintMap>(new ValueConstraintMap());
  if (IConstraintEngineMkIIHost* poHost = GetHost()) {
    std::vector<ValueId> vValues;
    poHost->GetSupportedValuesReference(GetSettingIdentifier()).GetVectorOfValues(vValues);
    for (const ValueId& ko : vValues) m_shpmapSupportedValues->emplace(ko, ConstraintSet());
  }
  if (!IsFeatureRequired()) m_shpmapSupportedValues->emplace(ValueId(DM::VAL_UNSPECIFIED), ConstraintSet());
  return *m_shpmapSupportedValues;
}

bool OptionBaseFeatureInfo::IsValueSupported(const OdqSharedPtr<const AttributeValue>& rshpoAttributeValue) {
  if (!rshpoAttributeValue) return !IsFeatureRequired();
  if (rshpoAttributeValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) {
    X_VERIFY(rshpoAttributeValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION);
    return false;
  }
  const ValueId oValue = GetOptionId(rshpoAttributeValue.get());
  // Listed values win, so the later tests see only unlisted ones: the wildcard is then judged by
  // whether the feature is required, and an id made at run time by whether user-defined values are
  // taken.
  if (GetSupportedValues().count(oValue) != 0) return true;
  if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return !IsFeatureRequired();
  if (oValue.IsDynamicallyGeneratedAttributeId()) return AreUserDefinedValuesSupported();
  return false;
}

void OptionBaseFeatureInfo::ClearCapabilityStates() {
  // A null pointer, not an empty map, marks the values as unbuilt; an empty map would be taken as
  // a feature that supports nothing.
  m_shpmapSupportedValues = OdqSharedPtr<ValueConstraintMap>();
  m_mapPreferredValues.clear();
  m_mapDefaultRestrictedValues.clear();
  FeatureInfo::ClearCapabilityStates();
}

// A default restriction counts here whether or not its target holds now. Both lookups also test
// for an empty set, since releasing a constraint leaves the value's entry behind.
bool OptionBaseFeatureInfo::IsValueDisabled(const ValueId& kroValue) {
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  const auto itSupported = kmapSupported.find(kroValue);
  if (itSupported != kmapSupported.end() && !itSupported->second.empty()) return true;
  const auto itDefault = m_mapDefaultRestrictedValues.find(kroValue);
  return itDefault != m_mapDefaultRestrictedValues.end() && !itDefault->second.empty();
}

void OptionBaseFeatureInfo::UpdateDisablingConstraint(DM::ConditionStateEnum eDesiredState,
                                                      const ConstraintMkII* kpoConstraint, const ValSet& kroValues,
                                                      DM::tagSetIncludeOrExcludeEnum eIncludeOrExclude) {
  const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
  const DM::ConstraintType eType = kroOptions.GetConstraintType();
  const bool fValuesPath = kroOptions.IsDisableBehaviorSpecified()
                               ? kroOptions.GetDisableBehaviorEnum() == DM::DBE_DISABLE_VALUES_ONLY
                               : eType == DM::CT_INTERATTRIBUTE_RESTRICTION ||
                                     eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
  if (!fValuesPath) {
    FeatureInfo::UpdateDisablingConstraint(eDesiredState, kpoConstraint);
    return;
  }
  // Only a feature in the target has its values disabled; one that takes part in the trigger is
  // left alone, even if it is in the target too.
  if (kpoConstraint->GetTriggerCondition()->DoesFeatureParticipate(GetSettingIdentifier()) ||
      !kpoConstraint->GetTargetCondition()->DoesFeatureParticipate(GetSettingIdentifier()))
    return;
  const bool fInForce = eDesiredState == DM::CONDITION_SATISFIED;
  bool fChanged = false;
  for (auto& rEntry : GetSupportedValues()) {
    // Keeps the values on the named side: with A, B and C supported and the set {A}, IN_SET goes
    // on with A, and any other mode goes on with B and C.
    if (kroValues.Contains(rEntry.first) != (eIncludeOrExclude == DM::IN_SET)) continue;
    // insert and erase tell whether the set changed, so repeating a call with the same state
    // raises no second options report.
    fChanged |= fInForce ? rEntry.second.insert(kpoConstraint).second : rEntry.second.erase(kpoConstraint) != 0;
    if (rEntry.first.GetValueEnum() == DM::VAL_UNSPECIFIED)
      FileAndReport(HardUnspecifiedRestrictions(), kpoConstraint, fInForce, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
  }
  if (fChanged) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

void OptionBaseFeatureInfo::RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool fOnlyWhenTriggerFails) {
  if (fOnlyWhenTriggerFails) {
    // The maps are searched before the trigger is tested, so a constraint with nothing filed here
    // returns without HasTriggerLapsed being called. The supported map is read through its pointer
    // to avoid building it just for a search that must fail.
    const bool kfHolds = (m_shpmapSupportedValues && Holds(*m_shpmapSupportedValues, kpoConstraint)) ||
                         Holds(m_mapDefaultRestrictedValues, kpoConstraint) || Holds(m_mapPreferredValues, kpoConstraint) ||
                         HoldsBaseEffectsOf(kpoConstraint);
    if (!kfHolds || !HasTriggerLapsed(kpoConstraint)) return;
  }
  if (m_shpmapSupportedValues && Erase(*m_shpmapSupportedValues, kpoConstraint))
    ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  if (Erase(m_mapDefaultRestrictedValues, kpoConstraint)) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
  Erase(m_mapPreferredValues, kpoConstraint);
  FeatureInfo::RemoveConstraintEffects(kpoConstraint, false);
}

bool OptionBaseFeatureInfo::IsConditionSatisfiable(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                                   const ConditionOptions&) {
  const ValueId oValue = GetOptionId(krvValues.empty() ? nullptr : krvValues.front().get());
  if (eComparison == DM::NOT_EQUAL_TO) {
    if (AreUserDefinedValuesSupported()) return true;
    const ValueConstraintMap& kmapSupported = GetSupportedValues();
    // Inequality fails only when nothing is supported or the sole supported value is the excluded
    // one: with just A, != A cannot be met, while A and B leave B.
    return !(kmapSupported.empty() || (kmapSupported.size() == 1 && kmapSupported.begin()->first == oValue));
  }
  if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return !IsFeatureRequired();
  return GetSupportedValues().count(oValue) != 0;
}

bool OptionBaseFeatureInfo::IsConditionSatisfiedBasedOnRestrictedValues(DM::tagComparisonEnum eComparison,
                                                                         const VecValueType& krvValues,
                                                                         const ConditionOptions&) {
  ValSet oValues;
  for (const OdqSharedPtr<const AttributeValue>& kshpo : krvValues) oValues.Add(GetOptionId(kshpo.get()));
  return IsConditionSatisfiedBasedOnRestrictedValues(oValues, eComparison == DM::EQUAL_TO ? DM::IN_SET : DM::NOT_IN_SET);
}

bool OptionBaseFeatureInfo::IsConditionSatisfiedBasedOnRestrictedValues(const ValSet& kroValues,
                                                                         DM::tagSetIncludeOrExcludeEnum eIncludeOrExclude) {
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  if (eIncludeOrExclude == DM::IN_SET) {
    // One member that is unsupported or still free settles the answer as false; an empty set
    // passes, as there is nothing to contradict it.
    for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();) {
      const ValueId& kro = it.GetItemThenIncrement();
      if (kmapSupported.count(kro) == 0 || !IsValueDisabled(kro)) return false;
    }
    return true;
  }
  // Here the set names the exceptions. With A, B and C supported and the set {A}, both B and C
  // must be disabled for true.
  for (const auto& krEntry : kmapSupported)
    if (!kroValues.Contains(krEntry.first) && !IsValueDisabled(krEntry.first)) return false;
  return true;
}

bool OptionBaseFeatureInfo::InvolvesOnlyUnsupportedValues(const ValSet& kroValues) {
  // A value of the user's own is supported though no capability lists it.
  if (AreUserDefinedValuesSupported()) {
    const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
    if (shpoCurrent && shpoCurrent->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        GetOptionId(shpoCurrent.get()).IsDynamicallyGeneratedAttributeId())
      return false;
  }
  for (const auto& krEntry : GetSupportedValues())
    if (!kroValues.Contains(krEntry.first)) return false;
  return true;
}

void OptionBaseFeatureInfo::RecordValueRestrictions(DM::ConditionStateEnum eDesiredState,
                                                    DM::tagComparisonEnum eComparison, const ValSet& kroValues,
                                                    const ConstraintMkII* kpoConstraint) {
  if (eDesiredState == DM::CONDITION_SATISFIED_ALWAYS) return;
  const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
  const DM::ConstraintType eType = kroOptions.GetConstraintType();
  if (eType != DM::CT_INTERATTRIBUTE_RESTRICTION && eType != DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) return;
  const bool fInForce =
      eDesiredState == DM::CONDITION_SATISFIED || eDesiredState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
  const DM::DisableBehaviorEnum eBehavior = kroOptions.GetDisableBehaviorEnum();
  const bool fControls = eBehavior == DM::DBE_DISABLE_CONTROLS || eBehavior == DM::DBE_DISABLE_CONTROLS_AND_HIDE ||
                         eBehavior == DM::DBE_DISABLE_CONTROLS_AND_CLEAR;
  const bool fTarget = kpoConstraint->DoesFeatureParticipate(GetSettingIdentifier()) == DM::FEATURE_IN_TARGET_CONDITION;
  // An equality with a single value leaves the user no choice, so the whole feature is disabled as
  // well as the other values. With two values in the set, only a control-disabling behaviour does
  // that.
  const bool fDisableWhole =
      fTarget && (fControls || (eComparison == DM::EQUAL_TO && kroValues.GetSize() == 1));
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) {
    if (fDisableWhole) FileAndReport(DisablingConstraints(), kpoConstraint, fInForce, DM::FEAT_CHANGE_STATE_CHANGED);
    return;
  }
  // EQUAL_TO acts on the values outside the set, NOT_EQUAL_TO on those in it;
  // a target marks while in force, a trigger while the condition must fail.
  const bool fActOnMembers = (eComparison == DM::NOT_EQUAL_TO);
  const bool fMark = fTarget ? fInForce : eDesiredState == DM::CONDITION_NOT_SATISFIED;
  const bool fDefault = eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
  bool fChanged = false;
  // With A, B and C supported and the condition == A, a target in force marks B and C, leaving A;
  // a trigger that must fail marks A, leaving B and C. For != A the two sides swap.
  for (auto& rEntry : GetSupportedValues()) {
    const bool fMember = kroValues.Contains(rEntry.first);
    // A target acts on one side, a trigger (or none) on the other.
    if (fMember != (fTarget ? fActOnMembers : !fActOnMembers)) continue;
    // Restrictions go into the supported map and default restrictions into their own, which is how
    // ClassifyCandidateValue can later tell the two apart.
    if (!fDefault) {
      fChanged |= fMark ? rEntry.second.insert(kpoConstraint).second : rEntry.second.erase(kpoConstraint) != 0;
    } else if (fMark) {
      fChanged |= m_mapDefaultRestrictedValues[rEntry.first].insert(kpoConstraint).second;
    } else {
      const auto it = m_mapDefaultRestrictedValues.find(rEntry.first);
      if (it != m_mapDefaultRestrictedValues.end()) fChanged |= it->second.erase(kpoConstraint) != 0;
    }
    if (rEntry.first.GetValueEnum() == DM::VAL_UNSPECIFIED)
      FileAndReport(HardUnspecifiedRestrictions(), kpoConstraint, fMark, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
  }
  if (fDisableWhole) FileAndReport(DisablingConstraints(), kpoConstraint, fInForce, DM::FEAT_CHANGE_STATE_CHANGED);
  if (fChanged) ReportChange(DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED);
}

void OptionBaseFeatureInfo::RecordValuePreferences(DM::ConditionStateEnum eDesiredState,
                                                   DM::tagComparisonEnum eComparison, const ValSet& kroValues,
                                                   const ConstraintMkII* kpoConstraint) {
  // Starting clean matters because the set or comparison may differ from the last call, and
  // records for values no longer named would otherwise stay. It also means that a comparison other
  // than the two accepted below leaves nothing filed for the constraint.
  RemoveConstraintEffects(kpoConstraint, false);
  if (eDesiredState == DM::CONDITION_SATISFIED_ALWAYS || eDesiredState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE)
    eDesiredState = DM::CONDITION_SATISFIED;
  if (eComparison != DM::EQUAL_TO && eComparison != DM::NOT_EQUAL_TO) return;
  const bool fInTrigger = kpoConstraint->GetTriggerCondition()->DoesFeatureParticipate(GetSettingIdentifier());
  const bool fInTarget = kpoConstraint->GetTargetCondition()->DoesFeatureParticipate(GetSettingIdentifier());
  const bool fPrefer = (!fInTrigger && fInTarget && eDesiredState == DM::CONDITION_SATISFIED) ||
                       (fInTrigger && eDesiredState == DM::CONDITION_NOT_SATISFIED);
  bool fReportDue = false;
  for (const auto& krEntry : GetSupportedValues()) {
    // EQUAL_TO selects the members and NOT_EQUAL_TO the other supported values: for A, B and C
    // with != A, the selected ones are B and C.
    if (kroValues.Contains(krEntry.first) != (eComparison == DM::EQUAL_TO)) continue;
    const bool fUnspecified = krEntry.first.GetValueEnum() == DM::VAL_UNSPECIFIED;
    if (fPrefer) {
      m_mapPreferredValues[krEntry.first].insert(kpoConstraint);
    } else {
      const auto it = m_mapPreferredValues.find(krEntry.first);
      if (it != m_mapPreferredValues.end()) {
        it->second.erase(kpoConstraint);
        // An emptied entry is removed because the value search in
        // FindUnrestrictedValueToSatisfyCondition tries every key of this map, whatever its set
        // holds.
        if (it->second.empty()) m_mapPreferredValues.erase(it);
      }
    }
    if (fUnspecified) FileConstraintInSet(UnspecifiedPreferences(), kpoConstraint, fPrefer, fReportDue);
  }
}

void OptionBaseFeatureInfo::GetInterpretedStatesOfValues(const std::vector<ValueId>& krvValues,
                                                         std::vector<InterpretedState>& rvStates,
                                                         bool fEvaluateRestrictions, CXString& rcsInfoText,
                                                         CXString& rcsCbrText) {
  const ValueConstraintMap& kmapSupported = GetSupportedValues();
  // A default restriction shows while its target holds, and also when no
  // value is left free: its target can then never hold.
  bool fNoFreeValue = !kmapSupported.empty() && !AreUserDefinedValuesSupported();
  // Every supported value must be disabled for the flag to stay true. With A and B supported, a
  // restriction on A and a default restriction on B keep it true; if B is free, it becomes false.
  for (const auto& krEntry : kmapSupported) fNoFreeValue = fNoFreeValue && IsValueDisabled(krEntry.first);
  ConstraintSet setAllDisabling;
  for (const ValueId& kroValue : krvValues) {
    const auto itSupported = kmapSupported.find(kroValue);
    if (!fEvaluateRestrictions || itSupported == kmapSupported.end()) {
      rvStates.push_back(kDefaultState);
      continue;
    }
    // A copy, so that the default restrictions added next do not end up in the supported map's own
    // record.
    ConstraintSet setDisabling(itSupported->second);
    const auto itDefault = m_mapDefaultRestrictedValues.find(kroValue);
    if (itDefault != m_mapDefaultRestrictedValues.end())
      for (const ConstraintMkII* kpo : itDefault->second)
        if (fNoFreeValue || IsTargetConditionTrue(kpo)) setDisabling.insert(kpo);
    bool fInfo = false, fCbr = false, fDisabled = false;
    for (const ConstraintMkII* kpo : setDisabling) {
      if (kpo->GetTriggerCondition()->DoesFeatureParticipate(GetSettingIdentifier()) ||
          !kpo->GetTargetCondition()->DoesFeatureParticipate(GetSettingIdentifier()))
        continue;
      const ConstraintMkIIOptions& kroOptions = kpo->GetConstraintOptions();
      fInfo |= kroOptions.GetInfoBtnMsgId() != 0;
      fCbr |= static_cast<bool>(kroOptions.GetConstraintMsgRequest());
      setAllDisabling.insert(kpo);
      fDisabled |= kroOptions.GetDisableBehaviorEnum() != DM::DBE_DISABLE_NOTHING;
    }
    if (!fDisabled) {
      rvStates.push_back(kDefaultState);
      continue;
    }
    // The texts themselves come back once for the feature.
    rvStates.emplace_back(true, false, false, fInfo ? CXString(u"TESTING: INFO BTN MSG") : CXString(),
                          fCbr ? CXString(u"TESTING: CBR MSG") : CXString(), InterpretedState::kiNoConstrainingPriority);
  }
  if (setAllDisabling.empty()) return;
  MsgRequestMap mmapRequests;
  CXString csInfoText, csSeparator, csCbrText, csGenerated;
  // The set holds each constraint once, so one that disables five values adds its text a single
  // time. Message requests are gathered over the whole loop and turned into strings together.
  for (const ConstraintMkII* kpo : setAllDisabling) CollectStateOf(kpo, mmapRequests, csInfoText, csSeparator);
  GetStringsForConstraintMsgRequests(mmapRequests, csCbrText, csGenerated);
  csInfoText += csGenerated;
  rcsInfoText = csInfoText;
  rcsCbrText = csCbrText;
}
