#pragma once
// An engine over the fake host for testing one feature-information kind:
// the target feature's information is made by the factory on first use, and
// constraints are built by hand with a context trigger (ranked kMediaCol
// above kTrc above kFinishingsCol) and a condition on the target.
#include <memory>
#include <vector>

#include "Condition.h"
#include "ConstraintMkII.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"

namespace kindtest {

namespace DM = DataModelIds;
using enginetest::At;

// Features of each syntax.
constexpr DM::tagFeatureEnum kInteger = DM::FEAT_ADJUST_BW_DARKNESS_VALUE;
constexpr DM::tagFeatureEnum kRangeOfInteger = DM::FEAT_COLORANT_PRINT_PASS_RANGE;
constexpr DM::tagFeatureEnum kListOfIntegers = DM::FEAT_FORCE_FRONT_SIDE;
constexpr DM::tagFeatureEnum kListOfOptions = DM::FEAT_FINISHINGS;
constexpr DM::tagFeatureEnum kString = DM::FEAT_ADMINISTRATOR_LOCATION;
constexpr DM::tagFeatureEnum kBoolean = DM::FEAT_COLOR_SUPPORTED;
constexpr DM::tagFeatureEnum kBytes = DM::FEAT_CHARGE_NUMBER;
constexpr DM::tagFeatureEnum kDateTime = DM::FEAT_ALERT_TIME_STAMP;
constexpr DM::tagFeatureEnum kDimension = DM::FEAT_BOOKLET_TRIM_WIDTH;
using enginetest::kCoverFront;
constexpr DM::tagValueEnum kNormal = DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL;

class Rig {
 public:
  explicit Rig(const SettingIdentifier& kroTarget) : m_oTarget(kroTarget) {
    oEngine.Start({At(enginetest::kMediaCol), At(enginetest::kTrc), At(enginetest::kFinishingsCol)});
    // Past the synchronisation phase, so that previous values are kept.
    Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);
  }
  FakeConstraintHost& Host() { return oEngine.Host(); }
  const SettingIdentifier& Target() const { return m_oTarget; }
  // The target's information, made (through the factory) on first use.
  template <class Kind>
  Kind& Info() {
    if (!m_shpoTarget) m_shpoTarget = Host().GetFeatureInfo(m_oTarget, true);
    return static_cast<Kind&>(*m_shpoTarget);
  }
  // "trigger context present => target condition".
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, const Condition& kroTarget,
                      const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    if (!m_shpoTarget) m_shpoTarget = Host().GetFeatureInfo(m_oTarget, true);
    std::vector<OdqSharedPtr<FeatureInfo>> vInfos{Host().GetFeatureInfo(At(eTrigger), true), m_shpoTarget};
    vpoConstraints.emplace_back(new ConstraintMkII(&oEngine.Get(), *enginetest::Present(eTrigger).GetICondition(),
                                                   *kroTarget.GetICondition(), kroOptions, CXString(), CXString(),
                                                   CXString(), vInfos));
    return vpoConstraints.back().get();
  }
  // Asks the constraint's target for the state, restricted values allowed.
  static IConditionMkII::RectifyConditionResultEnum Rectify(ConstraintMkII* poConstraint, DM::ConditionStateEnum eDesired) {
    FeaturePriority oBlocking;
    OdqSharedPtr<IConditionMkII> shpoBlocking;
    return poConstraint->GetTargetCondition()->AttemptToRectifyCondition(
        eDesired, poConstraint, false, IConditionMkII::RC_ALLOW_RESTRICTED_VALUES, oBlocking, shpoBlocking);
  }
  static FeaturePriority TriggerPriority(const ConstraintMkII* kpoConstraint) {
    return kpoConstraint->GetTriggerCondition()->GetLowestPriority();
  }

  enginetest::Engine oEngine;
  std::vector<std::unique_ptr<ConstraintMkII>> vpoConstraints;

 private:
  SettingIdentifier m_oTarget;
  OdqSharedPtr<FeatureInfo> m_shpoTarget;
};

}  // namespace kindtest
