/*
 * Joins several conditions into one that holds only when all of them hold. The constructors splice
 * in the children of a nested complex condition, which keeps the list flat. Queries walk that list
 * in order and often stop at the first child that settles the answer. Repair works on one child at
 * a time, the one with the lowest current priority, and picks again after a failure. Children are
 * held by shared pointer, so copies of this object refer to the same child objects.
 */
#include "ComplexCondition.h"

#include "OrdanAssert.h"

namespace DM = DataModelIds;

ComplexCondition::ComplexCondition() : IConditionMkII(COMPLEX_CONDITION) {}

ComplexCondition::ComplexCondition(const OdqSharedPtr<IConditionMkII>& krshpoFirst,
                                   const OdqSharedPtr<IConditionMkII>& krshpoSecond,
                                   const ComplexConditionOptions& kroOptions)
    : IConditionMkII(COMPLEX_CONDITION), m_oOptions(kroOptions) {
  // Null arguments are skipped, so the list may end up with zero, one or more entries.
  if (krshpoFirst) Append(krshpoFirst);
  if (krshpoSecond) Append(krshpoSecond);
}

// A plain condition passed by reference is cloned, because the caller keeps ownership of it. The
// children of a complex condition are already shared pointers, so those are added without cloning.
ComplexCondition::ComplexCondition(const IConditionMkII& kroFirst, const IConditionMkII& kroSecond,
                                   const ComplexConditionOptions& kroOptions)
    : IConditionMkII(COMPLEX_CONDITION), m_oOptions(kroOptions) {
  for (const IConditionMkII* kpo : {&kroFirst, &kroSecond}) {
    if (kpo->GetDerivedClassEnum() == COMPLEX_CONDITION) {
      const auto& krvSubs = static_cast<const ComplexCondition*>(kpo)->m_vshpoConditions;
      m_vshpoConditions.insert(m_vshpoConditions.end(), krvSubs.begin(), krvSubs.end());
    } else {
      m_vshpoConditions.push_back(kpo->Clone());
    }
  }
}

// Copies the pointers and not the children: specialising or initialising a child through one copy
// is visible through the other.
ComplexCondition::ComplexCondition(const ComplexCondition& kroOther)
    : IConditionMkII(kroOther), m_vshpoConditions(kroOther.m_vshpoConditions), m_oOptions(kroOther.m_oOptions) {}

ComplexCondition::~ComplexCondition() = default;

ComplexCondition& ComplexCondition::operator=(const ComplexCondition& kroOther) {
  if (this == &kroOther) return *this;
  IConditionMkII::operator=(kroOther);
  m_vshpoConditions = kroOther.m_vshpoConditions;
  m_oOptions = kroOther.m_oOptions;
  return *this;
}

// Only the children of a nested complex condition are taken over; its own options are dropped in
// favour of those of this object. The argument must not be null, which the constructor checks
// beforehand.
void ComplexCondition::Append(const OdqSharedPtr<IConditionMkII>& krshpoCondition) {
  if (krshpoCondition->GetDerivedClassEnum() != COMPLEX_CONDITION) {
    m_vshpoConditions.push_back(krshpoCondition);
    return;
  }
  const auto& krvSubs = static_cast<const ComplexCondition&>(*krshpoCondition).m_vshpoConditions;
  m_vshpoConditions.insert(m_vshpoConditions.end(), krvSubs.begin(), krvSubs.end());
}

bool ComplexCondition::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  for (const auto& kshpo : m_vshpoConditions)
    if (kshpo->DoesFeatureParticipate(kroSetting)) return true;
  return false;
}

bool ComplexCondition::DoesContextParticipate(const SettingIdentifier& kroSetting) const {
  for (const auto& kshpo : m_vshpoConditions)
    if (kshpo->DoesContextParticipate(kroSetting)) return true;
  return false;
}

bool ComplexCondition::IsConditionInvalidDueToUnsupportedFeatures() {
  for (const auto& kshpo : m_vshpoConditions)
    if (kshpo->IsConditionInvalidDueToUnsupportedFeatures()) return true;
  return false;
}

bool ComplexCondition::DoesConditionReferenceUnsupportedFeatures() const {
  for (const auto& kshpo : m_vshpoConditions)
    if (kshpo->DoesConditionReferenceUnsupportedFeatures()) return true;
  return false;
}

// Either invalid state ends the walk, so with two differently invalid children the earlier one
// decides. Among the executable states, an unsupported feature outranks unsupported values, which
// outrank plain executable, whatever the order of the children.
IConditionMkII::ConditionExecutableStateEnum ComplexCondition::GetConditionExecutableState() {
  ConditionExecutableStateEnum eResult = CES_EXECUTABLE;
  for (const auto& kshpo : m_vshpoConditions) {
    switch (kshpo->GetConditionExecutableState()) {
      case CES_INVALID_FEATURE_UNSUPPORTED:
        return CES_INVALID_FEATURE_UNSUPPORTED;
      case CES_INVALID_ONLY_UNSUPPORTED_VALUES:
        return CES_INVALID_ONLY_UNSUPPORTED_VALUES;
      case CES_EXECUTABLE_FEATURE_UNSUPPORTED:
        eResult = CES_EXECUTABLE_FEATURE_UNSUPPORTED;
        break;
      case CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES:
        if (eResult != CES_EXECUTABLE_FEATURE_UNSUPPORTED) eResult = CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES;
        break;
      default:
        break;
    }
  }
  return eResult;
}

bool ComplexCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
  for (const auto& kshpo : m_vshpoConditions)
    if (kshpo->IsConditionInvalidDueToInvolvingOnlyUnsupportedValues()) return true;
  return false;
}

// Every child has to qualify, unlike the unsupported-feature checks above, where a single child is
// enough. An empty list qualifies.
bool ComplexCondition::CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const {
  for (const auto& kshpo : m_vshpoConditions)
    if (!kshpo->CanCapabilityConstraintIncludeThisCondition(kroEngine)) return false;
  return true;
}

bool ComplexCondition::AreFeaturesApplicable() const {
  for (const auto& kshpo : m_vshpoConditions)
    if (!kshpo->AreFeaturesApplicable()) return false;
  return true;
}

IConditionMkII::ValueChangeEnum ComplexCondition::IsValueChanged() const {
  // Without this check an empty list would give the same answer, since zero changed children
  // equals a size of zero.
  if (m_vshpoConditions.empty()) return VC_CHANGED;
  size_t uiChanged = 0;
  for (const auto& kshpo : m_vshpoConditions) {
    const ValueChangeEnum eChange = kshpo->IsValueChanged();
    // A partly changed child settles the answer, because the whole can then be neither fully
    // changed nor unchanged. Otherwise the count decides: three of three gives VC_CHANGED, one of
    // three VC_PARTLY_CHANGED, none VC_UNCHANGED.
    if (eChange == VC_PARTLY_CHANGED) return VC_PARTLY_CHANGED;
    if (eChange == VC_CHANGED) ++uiChanged;
  }
  if (uiChanged == m_vshpoConditions.size()) return VC_CHANGED;
  return uiChanged > 0 ? VC_PARTLY_CHANGED : VC_UNCHANGED;
}

void ComplexCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  for (const auto& kshpo : m_vshpoConditions) kshpo->GetParticipatingFeatureIds(rvoFeatures);
}

void ComplexCondition::Initialize(ConstraintEngineMkII* poEngine, DM::ObserverPriorityEnum ePriority) {
  IConditionMkII::Initialize(poEngine, ePriority);
  for (const auto& kshpo : m_vshpoConditions) kshpo->Initialize(poEngine, ePriority);
}

// An undetermined child ends the walk at once and overrides any unsatisfied child seen before it.
// The flags collect the other states, and the result is chosen after the loop, so the order of the
// children does not matter.
DM::ConditionStateEnum ComplexCondition::EvaluateCondition() const {
  bool fAllSatisfiedAlways = true, fAnyJobLevel = false, fAnyNotSatisfied = false, fAnyNotSatisfiedAlways = false;
  for (const auto& kshpo : m_vshpoConditions) {
    DM::ConditionStateEnum eState = kshpo->EvaluateCondition();
    switch (eState) {
      case DM::CONDITION_UNDETERMINED:
        return DM::CONDITION_UNDETERMINED;
      case DM::CONDITION_NOT_SATISFIED:
      case DM::CONDITION_NOT_SATISFIED_ALWAYS:
      case DM::CONDITION_SATISFIED:
      case DM::CONDITION_SATISFIED_ALWAYS:
      case DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE:
        break;
      default:
        X_ASSERT(false,
                 u"ComplexCondition encountered a ConditionStateEnum returned from EvaluateCondition that was not "
                 u"recognized.");
        // An unrecognised state is counted as never satisfied, so it cannot make the whole
        // condition look fulfilled.
        eState = DM::CONDITION_NOT_SATISFIED_ALWAYS;
    }
    fAllSatisfiedAlways = fAllSatisfiedAlways && eState == DM::CONDITION_SATISFIED_ALWAYS;
    fAnyJobLevel = fAnyJobLevel || eState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
    fAnyNotSatisfied = fAnyNotSatisfied || eState == DM::CONDITION_NOT_SATISFIED;
    fAnyNotSatisfiedAlways = fAnyNotSatisfiedAlways || eState == DM::CONDITION_NOT_SATISFIED_ALWAYS;
  }
  // An empty list leaves this flag true and so reads as always satisfied. One plain satisfied
  // child among "always" ones lowers the result to satisfied, one job-level child lowers it to the
  // job-level state, and a single NOT_SATISFIED_ALWAYS outweighs plain unsatisfied children.
  if (fAllSatisfiedAlways) return DM::CONDITION_SATISFIED_ALWAYS;
  if (!fAnyNotSatisfied && !fAnyNotSatisfiedAlways)
    return fAnyJobLevel ? DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE : DM::CONDITION_SATISFIED;
  return fAnyNotSatisfiedAlways ? DM::CONDITION_NOT_SATISFIED_ALWAYS : DM::CONDITION_NOT_SATISFIED;
}

// The first child is accepted whatever roPriority held on entry, and later ones must be strictly
// lower, so the earliest child wins a tie. An empty list returns null and leaves roPriority as it
// was.
OdqSharedPtr<IConditionMkII> ComplexCondition::FindLowestNaturalPriorityConditionInVector(
    const VecConditionType& kvshpoConditions, FeaturePriority& roPriority) const {
  OdqSharedPtr<IConditionMkII> shpoLowest;
  for (const auto& kshpo : kvshpoConditions) {
    FeaturePriority oCandidate = kshpo->GetLowestNaturalPriority();
    if (!shpoLowest || oCandidate < roPriority) {
      shpoLowest = kshpo;
      roPriority = oCandidate;
    }
  }
  return shpoLowest;
}

OdqSharedPtr<IConditionMkII> ComplexCondition::FindLowestPriorityConditionInVector(
    const VecConditionType& kvshpoConditions, FeaturePriority& roPriority) const {
  OdqSharedPtr<IConditionMkII> shpoLowest;
  for (const auto& kshpo : kvshpoConditions) {
    // Children that refer to an unsupported feature are passed over, which the natural-priority
    // search above does not do. The result can therefore be null even for a list that is not
    // empty, with roPriority untouched.
    if (kshpo->DoesConditionReferenceUnsupportedFeatures()) continue;
    FeaturePriority oCandidate = kshpo->GetLowestPriority();
    if (!shpoLowest || oCandidate < roPriority) {
      shpoLowest = kshpo;
      roPriority = oCandidate;
    }
  }
  return shpoLowest;
}

IConditionMkII::RectifyConditionResultEnum ComplexCondition::AttemptToRectifyCondition(
    DM::ConditionStateEnum eDesiredState, const ConstraintMkII* kpoConstraint, bool fFlag, RectifyConditionEnum,
    FeaturePriority& roBlockingPriority, OdqSharedPtr<IConditionMkII>& rshpoBlockingCondition) {
  if (const ComplexConditionOptions::ChangePreferenceEnum* kpePreference = m_oOptions.GetChangePreferencePtr();
      kpePreference != nullptr && *kpePreference != ComplexConditionOptions::CHANGE_LOWEST_PRIORITY) {
    X_UNREACHABLE(u"An attempt was made to use CHANGE_ALL with a ComplexCondition. This has not yet been implemented. "
                  u"Please contact Dorrin.");
    return RCR_FAILED;
  }
  // Also sets roBlockingPriority to the chosen child's priority, which becomes the mark that later
  // passes are measured against.
  OdqSharedPtr<IConditionMkII> shpoLowest = FindLowestPriorityConditionInVector(m_vshpoConditions, roBlockingPriority);
  // Every sub-condition names an unsupported feature: nothing can be changed.
  if (!shpoLowest) return RCR_FAILED;
  // The demand for "never satisfied" is kept only if fewer than two children count as movable,
  // meaning a priority that is uninitialised or whose first number is not zero. With first numbers
  // 3, 0 and 5 the count reaches two at the third child and the demand drops to plain
  // NOT_SATISFIED; with 0, 0 and 5 it stays. IsInitialized is tested first so that the numbers of
  // an uninitialised priority are not read.
  if (eDesiredState == DM::CONDITION_NOT_SATISFIED_ALWAYS) {
    unsigned int uiMovable = 0;
    for (const auto& kshpo : m_vshpoConditions) {
      const FeaturePriority oPriority = kshpo->GetLowestPriority();
      if (!oPriority.IsInitialized() || oPriority.GetNumbers()[0] != 0) {
        if (++uiMovable == 2) {
          eDesiredState = DM::CONDITION_NOT_SATISFIED;
          break;
        }
      }
    }
  }
  // The caller's rectify mode is ignored: children are asked to use unrestricted values only.
  RectifyConditionResultEnum eResult =
      shpoLowest->AttemptToRectifyCondition(eDesiredState, kpoConstraint, fFlag, RC_UNRESTRICTED_VALUES_ONLY,
                                            roBlockingPriority, rshpoBlockingCondition);
  if (eResult != RCR_FAILED) return eResult;
  // Names the child that failed, replacing whatever that child stored there. With a single child
  // there is no other to try, so the failure is final.
  rshpoBlockingCondition = shpoLowest;
  if (m_vshpoConditions.size() == 1) return RCR_FAILED;

  FeaturePriority oPassPriority;
  OdqSharedPtr<IConditionMkII> shpoPassCondition;
  unsigned int uiNumPassesWithoutProgress = 0;
  // Each pass picks the lowest-priority child afresh, so the choice follows any change in
  // priorities or support since the last attempt. The pick writes its priority to oScratch, which
  // keeps roBlockingPriority intact for the comparison below.
  for (;;) {
    FeaturePriority oScratch;
    OdqSharedPtr<IConditionMkII> shpoPick = FindLowestPriorityConditionInVector(m_vshpoConditions, oScratch);
    if (!shpoPick) return RCR_FAILED;
    eResult = shpoPick->AttemptToRectifyCondition(eDesiredState, kpoConstraint, fFlag, RC_UNRESTRICTED_VALUES_ONLY,
                                                  oPassPriority, shpoPassCondition);
    if (eResult == RCR_SUCCEEDED) {
      // Clears the priority left behind by the failed first attempt, since nothing blocks any
      // more.
      roBlockingPriority = FeaturePriority();
      return RCR_SUCCEEDED;
    }
    // Progress means that the blocking priority fell strictly. Such a pass records the new blocker
    // and is not counted towards the limit.
    if (oPassPriority < roBlockingPriority) {
      roBlockingPriority = oPassPriority;
      rshpoBlockingCondition = shpoPassCondition;
      continue;
    }
    // The counter is not reset by progress, so five passes without it, consecutive or not, end the
    // loop. On the fifth, the problem is reported and the last result is returned.
    if (++uiNumPassesWithoutProgress >= 5) {
      X_VERIFY((uiNumPassesWithoutProgress < 5),
               u"Looped 5 times in AttemptToRectifyCondition() without doing any real work. This would probably turn "
               u"into an infinite loop, but we're breaking out of the loop now. Please report this issue to Dorrin if "
               u"you see it.");
      return eResult;
    }
  }
}

FeaturePriority ComplexCondition::GetLowestNaturalPriority() const {
  FeaturePriority oPriority;
  FindLowestNaturalPriorityConditionInVector(m_vshpoConditions, oPriority);
  return oPriority;
}

// Returns a default FeaturePriority if the list is empty or every child refers to an unsupported
// feature. GetLowestNaturalPriority does so only for an empty list.
FeaturePriority ComplexCondition::GetLowestPriority() const {
  FeaturePriority oPriority;
  FindLowestPriorityConditionInVector(m_vshpoConditions, oPriority);
  return oPriority;
}

void ComplexCondition::GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const {
  for (const auto& kshpo : m_vshpoConditions) kshpo->GetRepresentedFeatures(rvoEntries);
}

void ComplexCondition::Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                                  bool fIsTrigger) {
  // One index runs through all children by reference, so the order of the list decides which
  // feature infos each child is given. GetRepresentedFeatures walks the list in the same order.
  for (const auto& kshpo : m_vshpoConditions) kshpo->Specialize(poConstraint, kvoInfos, ruiIndex, fIsTrigger);
  if (!fIsTrigger && m_oOptions.GetChangePreferencePtr() == nullptr)
    m_oOptions.SetChangePreferenceEnum(ComplexConditionOptions::CHANGE_ALL);
}

OdqSharedPtr<IConditionMkII> ComplexCondition::Clone() const {
  return OdqSharedPtr<IConditionMkII>(new ComplexCondition(*this));
}

// Unlike Clone, this asks each child for a clone of its own, so specialising the result does not
// go through the children of this object. The options are copied as they stand now.
OdqSharedPtr<IConditionMkII> ComplexCondition::CloneToPreSpecializeState() const {
  ComplexCondition* poClone = new ComplexCondition();
  poClone->m_oOptions = m_oOptions;
  poClone->m_vshpoConditions.reserve(m_vshpoConditions.size());
  for (const auto& kshpo : m_vshpoConditions) poClone->m_vshpoConditions.push_back(kshpo->CloneToPreSpecializeState());
  return OdqSharedPtr<IConditionMkII>(poClone);
}

bool ComplexCondition::IsEqual(const IConditionMkII& kroOther) const {
  if (this == &kroOther) return true;
  if (kroOther.GetDerivedClassEnum() != COMPLEX_CONDITION) return false;
  const auto* kpoOther = dynamic_cast<const ComplexCondition*>(&kroOther);
  if (kpoOther == nullptr || kpoOther->m_vshpoConditions.size() != m_vshpoConditions.size()) return false;
  // Children are compared pairwise by position, so the same conditions in a different order are
  // not equal. The size check above keeps the index valid for both lists.
  for (size_t i = 0; i < m_vshpoConditions.size(); ++i)
    if (!m_vshpoConditions[i]->IsEqual(*kpoOther->m_vshpoConditions[i])) return false;
  return m_oOptions == kpoOther->m_oOptions;
}

void ComplexCondition::ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) {
  for (const auto& kshpo : m_vshpoConditions) kshpo->ClearCachedFeatureAndValueStates(kpoConstraint, fFlag);
}
