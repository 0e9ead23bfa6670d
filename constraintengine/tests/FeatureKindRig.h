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
constexpr DM::tagFeatureEnum kInteger = static_cast<DM::tagFeatureEnum>(152);        // adjust-bw-darkness-value
constexpr DM::tagFeatureEnum kRangeOfInteger = static_cast<DM::tagFeatureEnum>(1138);  // colorant-print-pass-range
constexpr DM::tagFeatureEnum kListOfIntegers = static_cast<DM::tagFeatureEnum>(149);   // force-front-side
constexpr DM::tagFeatureEnum kListOfOptions = static_cast<DM::tagFeatureEnum>(144);    // finishings
constexpr DM::tagFeatureEnum kString = static_cast<DM::tagFeatureEnum>(876);           // administrator-location
constexpr DM::tagFeatureEnum kBoolean = static_cast<DM::tagFeatureEnum>(247);          // color-supported
constexpr DM::tagFeatureEnum kBytes = static_cast<DM::tagFeatureEnum>(346);            // charge-number
constexpr DM::tagFeatureEnum kDateTime = static_cast<DM::tagFeatureEnum>(885);         // alert-time-stamp
constexpr DM::tagFeatureEnum kDimension = static_cast<DM::tagFeatureEnum>(759);        // booklet-trim-width
using enginetest::kCoverFront;
constexpr DM::tagValueEnum kNormal = static_cast<DM::tagValueEnum>(7070);              // "normal"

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
