/*
 * Runs one constraint: checks that trigger and target can be used, evaluates both, and moves,
 * records or withdraws values through the conditions' rectify call. Run is the entry point; it
 * counts the run, holds notifications back, asks IsReadyToRun and hands over to the method for the
 * constraint's type. Restrictions go on to Resolve, which picks the side that gives way by
 * comparing priorities. The flags left by one run steer the next: they tell whether there is an
 * effect to withdraw and whether the features were applicable.
 */
#include "ConstraintMkII.h"

#include <memory>

#include "ConstraintEngineMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DeferSettingsNotifications.h"
#include "BasicExecutionContext.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextMessage.h"
#include "FeatureInfo.h"
#include "FeaturePriority.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "NotificationPostponer.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"

namespace DM = DataModelIds;

// Numbers start at 1 and are drawn atomically, so constraints built on different threads still get
// different ones. They also order constraints in operator<.
std::atomic<uint32_t> ConstraintMkII::s_uiNextConstraintNumber{1};

namespace {

// CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE does not count here, so preference and synchronization
// treat such a trigger as not holding, while a restriction resolves it like a satisfied one.
bool Holds(DM::ConditionStateEnum eState) {
  return eState == DM::CONDITION_SATISFIED || eState == DM::CONDITION_SATISFIED_ALWAYS;
}

// A run's context text, made only when a report reads it: a model runs its
// rules many thousand times and hardly ever reports, and the text cost more
// than many a run.
class RunMessage final : public ExecutionContextMessage {
 public:
  // The strings are kept as members because Make may be called long after construction.
  RunMessage(uint32_t uiNumber, const CXString& krcsLocation, const CXString& krcsMacro)
      : m_uiNumber(uiNumber), m_csLocation(krcsLocation), m_csMacro(krcsMacro) {}

 protected:
  CXString Make() const override {
    return CXString::FormatString(u"Running Constraint #%u... Origin: %s...  %s", m_uiNumber, m_csLocation.GetLpcwstr(),
                                  m_csMacro.GetLpcwstr());
  }

 private:
  uint32_t m_uiNumber;
  CXString m_csLocation;
  CXString m_csMacro;
};

const CXString& RunFile() {
  static const CXString kcs(u"constraintengine/ConstraintMkII");
  return kcs;
}

const CXString& RunFunction() {
  static const CXString kcs(u"ConstraintMkII::Run");
  return kcs;
}

}  // namespace

// Trigger, target and options are cloned, so that specializing them here leaves the definition's
// own objects free to be used for the next combination. The effect flag starts true but means
// nothing until m_fHasRun is set, which is why the two are tested together.
ConstraintMkII::ConstraintMkII(ConstraintEngineMkII* poEngine, const IConditionMkII& kroTrigger,
                               const IConditionMkII& kroTarget, const ConstraintMkIIOptions& kroOptions,
                               const CXString& krcsDebugOriginLocation, const CXString& krcsDebugOriginMacro,
                               const CXString& krcsXmlDebugOutput,
                               const std::vector<OdqSharedPtr<FeatureInfo>>& krvoFeatureInfos)
    : m_poEngine(poEngine),
      m_shpoTriggerCondition(kroTrigger.CloneToPreSpecializeState()),
      m_shpoTargetCondition(kroTarget.CloneToPreSpecializeState()),
      m_shpoOptions(kroOptions.Clone()),
      m_csDebugOriginLocation(krcsDebugOriginLocation),
      m_csDebugOriginMacro(krcsDebugOriginMacro),
      m_csXmlDebugOutput(krcsXmlDebugOutput),
      m_uiConstraintNumber(s_uiNextConstraintNumber.fetch_add(1)),
      m_fTargetOutranksTrigger(false),
      m_fHasRun(false),
      m_fEffectInForce(true),
      m_fFeaturesApplicable(false),
      m_fTargetNamesOnlyUnsupportedValues(false),
      m_uiRunCounter(0) {
  // One index goes through both calls, trigger first. This is the order in which the definition
  // lists the features of a combination, so the two calls must not be swapped.
  uint32_t uiIndex = 0;
  m_shpoTriggerCondition->Specialize(this, krvoFeatureInfos, uiIndex, true);
  m_shpoTargetCondition->Specialize(this, krvoFeatureInfos, uiIndex, false);
  // Judged once, from the natural priorities. For the two restriction types the flag survives only
  // if both conditions are supported, the target's value is unchanged and the target is not a
  // disable condition; other types keep the plain comparison.
  m_fTargetOutranksTrigger =
      m_shpoTriggerCondition->GetLowestNaturalPriority() < m_shpoTargetCondition->GetLowestNaturalPriority();
  const DM::ConstraintType eType = m_shpoOptions->GetConstraintType();
  if (m_fTargetOutranksTrigger &&
      (eType == DM::CT_INTERATTRIBUTE_RESTRICTION || eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION))
    m_fTargetOutranksTrigger = !m_shpoTriggerCondition->IsConditionInvalidDueToUnsupportedFeatures() &&
                               !m_shpoTargetCondition->IsConditionInvalidDueToUnsupportedFeatures() &&
                               m_shpoTargetCondition->IsValueChanged() == IConditionMkII::VC_UNCHANGED &&
                               m_shpoTargetCondition->GetDerivedClassEnum() != IConditionMkII::DISABLE_CONDITION;
}

ConstraintMkII::~ConstraintMkII() = default;

DM::ObserverPriorityEnum ConstraintMkII::GetRunPriority() const { return m_shpoOptions->GetPriority(); }

ConstraintMkII::ConstraintDisableTypeEnum ConstraintMkII::GetConstraintDisableType() const {
  return m_shpoOptions->GetDisableBehaviorEnum() == DM::DBE_DISABLE_NOTHING ? CONSTRAINT_DISABLE_NONE
                                                                            : CONSTRAINT_DISABLE_SOME;
}

// The trigger is asked first, so a setting used on both sides is reported as part of the trigger.
DM::FeatureParticipationInConstraintEnum ConstraintMkII::DoesFeatureParticipate(const SettingIdentifier& kroSetting) const {
  if (m_shpoTriggerCondition->DoesFeatureParticipate(kroSetting)) return DM::FEATURE_IN_TRIGGER_CONDITION;
  if (m_shpoTargetCondition->DoesFeatureParticipate(kroSetting)) return DM::FEATURE_IN_TARGET_CONDITION;
  return DM::FEATURE_NOT_IN_CONSTRAINT;
}

// Runs 1 to 49 pass silently, run 50 raises the assertion but still goes ahead, and run 51 onwards
// is skipped. The engine is told at the first counted run only, so after ResetRunCounter the next
// run announces itself again.
bool ConstraintMkII::IsInfiniteLoopSuspected() {
  if (++m_uiRunCounter == 1 && m_poEngine != nullptr) m_poEngine->RunCounterStarted(this);
  if (m_uiRunCounter < kuiRunsBeforeLoopSuspected) return false;
  if (m_uiRunCounter == kuiRunsBeforeLoopSuspected) {
    X_ASSERT(false,
             u"A constraint is about to run for the 50th time! An infinite loop is suspected.\nThe following constraints "
             u"should be checked for validity due to having a high number of\nexecutions and may be incorrectly written, "
             u"incomplete in their logic, or in conflict with each other.\n\n%s",
             CXString::FormatString(u"Constraint #%u: %s %s", m_uiConstraintNumber, m_csDebugOriginLocation.GetLpcwstr(),
                                    m_csDebugOriginMacro.GetLpcwstr())
                 .GetLpcwstr());
    return false;
  }
  return true;
}

// Passes this constraint along with the request, so the condition knows on whose behalf it acts.
// The last two arguments are filled for the caller: Resolve reads from them what stood in the way
// and how high it ranks.
int32_t ConstraintMkII::Rectify(IConditionMkII& roCondition, DM::ConditionStateEnum eState, bool fFlag, int32_t eRectify,
                                FeaturePriority& roBlocking, OdqSharedPtr<IConditionMkII>& rshpoBlocking) {
  return roCondition.AttemptToRectifyCondition(eState, this, fFlag,
                                               static_cast<IConditionMkII::RectifyConditionEnum>(eRectify), roBlocking,
                                               rshpoBlocking);
}

// Asking the target for the undetermined state on behalf of this constraint takes back what
// earlier runs imposed. The blocking results are of no interest here and are dropped.
void ConstraintMkII::Withdraw() {
  FeaturePriority oBlocking;
  OdqSharedPtr<IConditionMkII> shpoBlocking;
  Rectify(*m_shpoTargetCondition, DM::CONDITION_UNDETERMINED, false, IConditionMkII::RC_UNRESTRICTED_VALUES_ONLY,
          oBlocking, shpoBlocking);
}

// Called once the trigger has been made to give way: the target is then no longer held by this
// rule, so its cached states are cleared and the run is recorded as leaving no effect.
void ConstraintMkII::TriggerSideChanged(bool& rfEffectInForce) {
  m_shpoTargetCondition->ClearCachedFeatureAndValueStates(this, false);
  rfEffectInForce = false;
}

// Decides whether the conditions can be evaluated at all. It is more than a query: it may withdraw
// an old effect, it refreshes m_fTargetNamesOnlyUnsupportedValues, and it may report a rule that
// cannot be enforced.
bool ConstraintMkII::IsReadyToRun() {
  const IConditionMkII::ConditionExecutableStateEnum eTrigger = m_shpoTriggerCondition->GetConditionExecutableState();
  if (eTrigger == IConditionMkII::CES_INVALID_FEATURE_UNSUPPORTED ||
      eTrigger == IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES) {
    // A trigger that has become unusable can no longer justify what an earlier run imposed.
    // Clearing the flag keeps the next call from withdrawing a second time.
    if (m_fHasRun && m_fEffectInForce) {
      Withdraw();
      m_fEffectInForce = false;
    }
    return false;
  }
  const IConditionMkII::ConditionExecutableStateEnum eTarget = m_shpoTargetCondition->GetConditionExecutableState();
  // Stored before any of the returns below, because the restriction code reads it later in the
  // same run.
  m_fTargetNamesOnlyUnsupportedValues = eTarget == IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES;
  if (eTarget == IConditionMkII::CES_INVALID_FEATURE_UNSUPPORTED) return false;
  if (eTarget == IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES) {
    // A default restriction that leaves its feature no value still runs (a
    // device restricting every value): it moves nothing, but the values
    // must read restricted.
    if (m_shpoOptions->GetConstraintType() == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) return true;
    // The initialized check must come first, since front() needs at least one number. A lowest
    // trigger priority starting with 0 lets the rule run; one starting with 1 goes on to the
    // report below.
    const FeaturePriority oPriority = m_shpoTriggerCondition->GetLowestPriority();
    if (oPriority.IsInitialized() && oPriority.GetNumbers().front() == 0) return true;
    // Left unrun, the rule does not hold while its trigger does (a file's
    // rule forcing copies past every range): that is said, once.
    if (!m_fUnenforceableReported && m_shpoOptions->GetConstraintType() == DM::CT_INTERATTRIBUTE_RESTRICTION &&
        m_shpoTriggerCondition->AreFeaturesApplicable()) {
      const DM::ConditionStateEnum eTrigger = m_shpoTriggerCondition->EvaluateCondition();
      if (eTrigger == DM::CONDITION_SATISFIED || eTrigger == DM::CONDITION_SATISFIED_ALWAYS ||
          eTrigger == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE) {
        m_fUnenforceableReported = true;
        X_DEBUG_MSG(DebugMessageCategories::constraint,
                    u"Constraint %lu could not be enforced: its target names only values its feature does not have.",
                    static_cast<ULONG>(GetConstraintNumber()));
      }
    }
    return false;
  }
  return true;
}

void ConstraintMkII::Run() {
  // The context is built once per constraint and reused. Only the number and the two origin
  // strings are handed to it, and the text is formatted when someone asks for it.
  if (!m_shpoRunContext)
    m_shpoRunContext = OdqSharedPtr<ExecutionContextBase, ExecutionContextBaseCompare>(new BasicExecutionContext(
        ECIE_EXECUTE_CONSTRAINT, RunFile(), RunFunction(), static_cast<DWORD>(__LINE__), false,
        std::make_shared<const RunMessage>(m_uiConstraintNumber, m_csDebugOriginLocation, m_csDebugOriginMacro)));
  ExecutionContextLifetime oContext(m_shpoRunContext);
  // Counted before the host is looked up, so a run that ends for want of a host still adds to the
  // counter.
  if (IsInfiniteLoopSuspected()) return;
  IConstraintEngineMkIIHost* poHost = m_poEngine != nullptr ? m_poEngine->GetMkIIHost() : nullptr;
  if (poHost == nullptr) return;
  // Changes made during the run are announced together at the end. The release below is reached
  // whether or not the constraint was ready, as there is no return between the two.
  NotificationPostponer oPostponer(*poHost);
  if (IsReadyToRun()) {
    // The new flag is gathered in a local because the methods below still need m_fEffectInForce as
    // the previous run left it, to know whether there is something to withdraw. Writing the member
    // early would lose that.
    bool fEffectInForce = true;
    switch (m_shpoOptions->GetConstraintType()) {
      case DM::CT_INTERATTRIBUTE_RESTRICTION:
        RunInterattributeRestriction(false, fEffectInForce);
        break;
      case DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION:
        RunInterattributeRestriction(true, fEffectInForce);
        break;
      case DM::CT_INTERATTRIBUTE_PREFERENCE:
        RunInterattributePreference(fEffectInForce);
        break;
      case DM::CT_INTERATTRIBUTE_SYNCHRONIZATION:
        RunInterattributeSynchronization(fEffectInForce);
        break;
    }
    // Set only when the constraint was ready, so a run turned away by IsReadyToRun does not count
    // as one that could have left an effect.
    m_fHasRun = true;
    m_fEffectInForce = fEffectInForce;
  }
  oPostponer.ReleaseNotifications();
}

// Works in two stages. The first finds out whether both sides apply and evaluates them,
// withdrawing or ruling out the trigger where that is already decided. The second acts on the
// trigger's state, and only when fValid says that both states were really evaluated.
void ConstraintMkII::RunInterattributeRestriction(bool fIsDefaultRestriction, bool& rfEffectInForce) {
  IConditionMkII& roTrigger = *m_shpoTriggerCondition;
  IConditionMkII& roTarget = *m_shpoTargetCondition;
  bool fValid = false;
  DM::ConditionStateEnum eTrigger = DM::CONDITION_UNDETERMINED;
  DM::ConditionStateEnum eTarget = DM::CONDITION_UNDETERMINED;
  if (roTarget.AreFeaturesApplicable()) {
    const bool fTriggerApplicable = roTrigger.AreFeaturesApplicable();
    // m_fFeaturesApplicable still tells of the previous run here. The withdrawal therefore happens
    // once, on the change from applicable to not applicable, and not at every run after it.
    if (!fTriggerApplicable && m_fFeaturesApplicable) {
      Withdraw();
      m_fFeaturesApplicable = false;
    }
    if (fTriggerApplicable) {
      eTrigger = roTrigger.EvaluateCondition();
      // A trigger that can never hold makes the rule idle, so the target is not evaluated and
      // fValid stays false.
      if (eTrigger != DM::CONDITION_NOT_SATISFIED_ALWAYS) {
        eTarget = roTarget.EvaluateCondition();
        // A default restriction whose target names only unsupported values is let through: it must
        // not push its trigger away, and Resolve records it instead.
        if (eTarget == DM::CONDITION_NOT_SATISFIED_ALWAYS && eTrigger != DM::CONDITION_SATISFIED_ALWAYS &&
            eTrigger != DM::CONDITION_UNDETERMINED &&
            !(fIsDefaultRestriction && m_fTargetNamesOnlyUnsupportedValues)) {
          // The target can never hold: the trigger must not hold either.
          FeaturePriority oBlocking;
          OdqSharedPtr<IConditionMkII> shpoBlocking;
          // The flag is true when the trigger is already not satisfied. The request then only
          // tightens the state from "not satisfied" to "never satisfied".
          Rectify(roTrigger, DM::CONDITION_NOT_SATISFIED_ALWAYS, eTrigger == DM::CONDITION_NOT_SATISFIED,
                  IConditionMkII::RC_ALLOW_RESTRICTED_VALUES, oBlocking, shpoBlocking);
          return;
        }
        fValid = true;
      }
    }
  } else if (m_fFeaturesApplicable) {
    Withdraw();
    m_fFeaturesApplicable = false;
  }
  // When the target outranks the trigger the run ends here. The trigger may have been ruled out
  // above, but the target is not made to follow.
  if (m_fTargetOutranksTrigger) return;
  if (!fValid) {
    m_fFeaturesApplicable = false;
    rfEffectInForce = false;
    return;
  }
  m_fFeaturesApplicable = true;
  // Only four states are expected. CONDITION_NOT_SATISFIED_ALWAYS has left fValid false and
  // returned above, and an undetermined trigger ends in the default branch.
  switch (eTrigger) {
    case DM::CONDITION_NOT_SATISFIED:
      // Withdraws on the change from in force to not in force. The test of m_fHasRun is needed
      // because m_fEffectInForce is true from construction, before anything was imposed.
      if (m_fHasRun && m_fEffectInForce) Withdraw();
      rfEffectInForce = false;
      return;
    case DM::CONDITION_SATISFIED:
    case DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE:
      Resolve(eTrigger, eTarget, fIsDefaultRestriction, rfEffectInForce);
      return;
    case DM::CONDITION_SATISFIED_ALWAYS: {
      // The permanent state is lowered to plain CONDITION_SATISFIED, so a default restriction does
      // not lay a permanent restriction on its target.
      if (fIsDefaultRestriction) {
        Resolve(DM::CONDITION_SATISFIED, eTarget, true, rfEffectInForce);
        return;
      }
      if (eTarget == DM::CONDITION_SATISFIED_ALWAYS) return;
      // With a trigger that always holds, the target may be restricted for good. It is held only
      // as satisfied, not as always satisfied, when the options prevent capability removal or when
      // the target is a disable condition.
      const bool fSoft = m_shpoOptions->GetAllowOrPreventCapabilityRemovalEnum() == DM::CRE_PREVENT_CAPABILITY_REMOVAL ||
                         roTarget.GetDerivedClassEnum() == IConditionMkII::DISABLE_CONDITION;
      FeaturePriority oBlocking;
      OdqSharedPtr<IConditionMkII> shpoBlocking;
      Rectify(roTarget, fSoft ? DM::CONDITION_SATISFIED : DM::CONDITION_SATISFIED_ALWAYS,
              eTarget != DM::CONDITION_NOT_SATISFIED, IConditionMkII::RC_ALLOW_RESTRICTED_VALUES, oBlocking, shpoBlocking);
      return;
    }
    default:
      X_UNREACHABLE();
  }
}

// Reached when the trigger holds and something may have to give way. The weaker side is tried
// first with unrestricted values only; if that fails, the priorities of what blocked each side
// decide which one is forced, with restricted values allowed. When the trigger gives way,
// TriggerSideChanged clears the effect flag; when the target does, the flag stays true.
void ConstraintMkII::Resolve(DM::ConditionStateEnum eTriggerState, DM::ConditionStateEnum eTargetState,
                             bool fIsDefaultRestriction, bool& rfEffectInForce) {
  IConditionMkII& roTrigger = *m_shpoTriggerCondition;
  IConditionMkII& roTarget = *m_shpoTargetCondition;
  FeaturePriority oTargetBlocking, oTriggerBlocking;
  OdqSharedPtr<IConditionMkII> shpoTargetBlocking, shpoTriggerBlocking;
  const int32_t kiUnrestricted = IConditionMkII::RC_UNRESTRICTED_VALUES_ONLY;
  const int32_t kiAllowRestricted = IConditionMkII::RC_ALLOW_RESTRICTED_VALUES;

  if (eTargetState != DM::CONDITION_NOT_SATISFIED || (fIsDefaultRestriction && m_fTargetNamesOnlyUnsupportedValues)) {
    // The target holds already, or no value could meet it and a default
    // restriction moves nothing: record it for this constraint.
    Rectify(roTarget, eTriggerState, true, kiUnrestricted, oTargetBlocking, shpoTargetBlocking);
    return;
  }
  // Forcing may still fail (a value past every range the feature has): the
  // rule then does not hold, and says so.
  auto reportUnenforced = [&](const char16_t* kpszSide) {
    X_ASSERT(false, u"Constraint %lu could not be enforced: its %s cannot take the value the rule needs.",
             static_cast<ULONG>(GetConstraintNumber()), kpszSide);
  };
  // Forces the part that blocked the earlier attempt, or the whole target if none was named.
  // Restricted values are allowed this time.
  auto forceTarget = [&]() {
    if (!shpoTargetBlocking) shpoTargetBlocking = m_shpoTargetCondition;
    if (Rectify(*shpoTargetBlocking, DM::CONDITION_SATISFIED, false, kiAllowRestricted, oTargetBlocking,
                shpoTargetBlocking) == IConditionMkII::RCR_FAILED)
      reportUnenforced(u"target");
  };
  // The counterpart for the trigger, which is forced to stop holding.
  auto forceTrigger = [&]() {
    if (!shpoTriggerBlocking) shpoTriggerBlocking = m_shpoTriggerCondition;
    if (Rectify(*shpoTriggerBlocking, DM::CONDITION_NOT_SATISFIED, false, kiAllowRestricted, oTriggerBlocking,
                shpoTriggerBlocking) == IConditionMkII::RCR_FAILED)
      reportUnenforced(u"trigger");
    TriggerSideChanged(rfEffectInForce);
  };

  // The side with the lower priority yields first, and a tie goes to the target. If the trigger's
  // lowest priority is below the target's, the trigger is tried first; if it is equal or above,
  // the target is. A disable condition is tried first whatever the priorities.
  const bool fTargetFirst = roTarget.GetDerivedClassEnum() == IConditionMkII::DISABLE_CONDITION ||
                            !(roTrigger.GetLowestPriority() < roTarget.GetLowestPriority());
  if (fTargetFirst) {
    // Any result but a failure means that the target now meets the rule, and nothing else has to
    // move.
    if (Rectify(roTarget, DM::CONDITION_SATISFIED, false, kiUnrestricted, oTargetBlocking, shpoTargetBlocking) !=
        IConditionMkII::RCR_FAILED)
      return;
    if (fIsDefaultRestriction) {
      // No free value meets the target: a default restriction moves nothing,
      // but its values still read restricted.
      Rectify(roTarget, eTriggerState, true, kiUnrestricted, oTargetBlocking, shpoTargetBlocking);
      return;
    }
    if (!shpoTargetBlocking) shpoTargetBlocking = m_shpoTargetCondition;
    // The trigger is spared if nothing is known about what blocked the target, or if the trigger
    // does not rank below that blocker. Only a trigger weaker than the blocker is asked to give
    // way next.
    if (!oTargetBlocking.IsInitialized() || !(roTrigger.GetLowestPriority() < oTargetBlocking)) {
      forceTarget();
      return;
    }
    if (Rectify(roTrigger, DM::CONDITION_NOT_SATISFIED, false, kiUnrestricted, oTriggerBlocking, shpoTriggerBlocking) !=
        IConditionMkII::RCR_FAILED) {
      TriggerSideChanged(rfEffectInForce);
      return;
    }
    // Both sides are blocked, so the one with the weaker blocker is forced. On a tie the trigger
    // is, since the comparison is strict.
    if (oTriggerBlocking > oTargetBlocking)
      forceTarget();
    else
      forceTrigger();
    return;
  }
  // A default restriction does not move its trigger, so when the trigger is the weaker side there
  // is nothing to do.
  if (fIsDefaultRestriction) return;
  if (Rectify(roTrigger, DM::CONDITION_NOT_SATISFIED, false, kiUnrestricted, oTriggerBlocking, shpoTriggerBlocking) !=
      IConditionMkII::RCR_FAILED) {
    TriggerSideChanged(rfEffectInForce);
    return;
  }
  if (!shpoTriggerBlocking) shpoTriggerBlocking = m_shpoTriggerCondition;
  // Mirrors the test of the other branch: the target is left alone if the trigger's blocker is
  // unknown or ranks below the target's lowest priority.
  if (!oTriggerBlocking.IsInitialized() || oTriggerBlocking < roTarget.GetLowestPriority()) {
    forceTrigger();
    return;
  }
  if (Rectify(roTarget, DM::CONDITION_SATISFIED, false, kiUnrestricted, oTargetBlocking, shpoTargetBlocking) !=
      IConditionMkII::RCR_FAILED)
    return;
  // Same rule as in the target-first branch, including the tie that goes against the trigger.
  if (oTriggerBlocking > oTargetBlocking)
    forceTarget();
  else
    forceTrigger();
}

// The engine pointer is used unchecked, as Run has already returned if there was no engine or no
// host. The deferral object has to live until the end of the method, so it is held in a local
// although it is not used again.
void ConstraintMkII::RunInterattributePreference(bool& rfEffectInForce) {
  IConstraintEngineMkIIHost* poHost = m_poEngine->GetMkIIHost();
  const OdqUniquePtr<DeferSettingsNotifications> apoDeferral = poHost->DeferCurrentSettingsNotifications();
  IConditionMkII& roTrigger = *m_shpoTriggerCondition;
  IConditionMkII& roTarget = *m_shpoTargetCondition;
  if (roTarget.AreFeaturesApplicable() && roTrigger.AreFeaturesApplicable()) {
    // False only if the trigger's value has changed and the target's has not. In the other cases
    // the target's present value comes first and the preference does not move it.
    const bool fTargetPrecedes =
        roTrigger.IsValueChanged() == IConditionMkII::VC_UNCHANGED || roTarget.IsValueChanged() == IConditionMkII::VC_CHANGED;
    const DM::ConditionStateEnum eTrigger = roTrigger.EvaluateCondition();
    const DM::ConditionStateEnum eTarget = roTarget.EvaluateCondition();
    if (Holds(eTrigger)) {
      FeaturePriority oBlocking;
      OdqSharedPtr<IConditionMkII> shpoBlocking;
      // The flag is the one Resolve sets to record the state without moving a value. It is false,
      // and the target moved, only when the target is not satisfied and does not precede.
      // Restricted values are not allowed, so a preference gives way to restrictions.
      Rectify(roTarget, eTrigger, fTargetPrecedes || eTarget != DM::CONDITION_NOT_SATISFIED,
              IConditionMkII::RC_UNRESTRICTED_VALUES_ONLY, oBlocking, shpoBlocking);
    } else {
      rfEffectInForce = false;
      // A target that precedes keeps what it has, even though the trigger no longer holds.
      if (!fTargetPrecedes && m_fHasRun && m_fEffectInForce) Withdraw();
    }
    m_fFeaturesApplicable = true;
  } else if (m_fFeaturesApplicable) {
    Withdraw();
    m_fFeaturesApplicable = false;
  }
}

// Brings the target in line after a change on either side. Unlike the other kinds it does not
// withdraw anything: when the trigger stops holding or the features stop applying, the target
// keeps its last value.
void ConstraintMkII::RunInterattributeSynchronization(bool& rfEffectInForce) {
  IConditionMkII& roTrigger = *m_shpoTriggerCondition;
  IConditionMkII& roTarget = *m_shpoTargetCondition;
  if (!(roTarget.AreFeaturesApplicable() && roTrigger.AreFeaturesApplicable())) {
    m_fFeaturesApplicable = false;
    return;
  }
  // With neither value changed there is nothing to synchronize, so the conditions are not
  // evaluated and the effect flag stays true.
  if (roTrigger.IsValueChanged() != IConditionMkII::VC_UNCHANGED ||
      roTarget.IsValueChanged() != IConditionMkII::VC_UNCHANGED) {
    const DM::ConditionStateEnum eTrigger = roTrigger.EvaluateCondition();
    const DM::ConditionStateEnum eTarget = roTarget.EvaluateCondition();
    if (!Holds(eTrigger)) {
      rfEffectInForce = false;
    } else if (eTarget == DM::CONDITION_NOT_SATISFIED) {
      // Restricted values are allowed, since the two sides must agree even where another rule
      // restricts the value. A target in any state other than not satisfied is left as it is.
      FeaturePriority oBlocking;
      OdqSharedPtr<IConditionMkII> shpoBlocking;
      const int32_t iResult =
          Rectify(roTarget, eTrigger, false, IConditionMkII::RC_ALLOW_RESTRICTED_VALUES, oBlocking, shpoBlocking);
      if (iResult == IConditionMkII::RCR_FAILED)
        X_ASSERT(0, u"Synchronization constraint failed to force the value of the Target! This should never happen.");
    }
  }
  m_fFeaturesApplicable = true;
}
