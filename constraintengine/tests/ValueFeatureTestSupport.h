/*
 * Builds constraints by hand and lets a test drive their target side against integer values.
 * ConstraintRig starts the engine and owns the constraints; Rig adds the integer target. Satisfy
 * passes a target condition's comparison and value to AttemptToSatisfyCondition, and the overrides
 * of TestIntegerFeatureInfo answer for conditions, restrictions and candidates. Meets is the
 * comparison behind the candidate, restriction and preference checks, so a change there reaches
 * them all. The current value lives in the host's model, and the target's cache must be cleared
 * after a write.
 */
#pragma once
// A value kind of integers for testing the shared value-kind code: equality
// comparisons only, the restriction records judged by the same comparison,
// and its own candidates given by the test. Constraints are built directly
// on hand-made feature informations (a context trigger, this kind as target).
#include <memory>
#include <vector>

#include "ConditionOptions.h"
#include "ConstraintMkII.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "SimpleValueBaseFeatureInfo.h"
#include "SingleValueCondition.h"
#include "ValueId.h"

namespace valuetest {

namespace DM = DataModelIds;
using enginetest::At;

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

inline ValuePtr Int(int i) { return ValuePtr(new IntegerValue(i)); }
inline ValuePtr Unspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }
// The number, or -1 for no value or an unspecified one.
inline int NumberOf(const AttributeValue* kpo) {
  // The null test must come first and the type test must precede the cast below, since static_cast
  // checks nothing at run time. Because -1 stands for no number, Int(-1) as a candidate is judged
  // like an unspecified one.
  if (kpo == nullptr || !kpo->IsSpecified() || kpo->GetAttributeValueType() != AttributeValue::AVTE_INTEGER) return -1;
  return static_cast<const IntegerValue*>(kpo)->GetValue();
}

class TestIntegerFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  TestIntegerFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine)
      : SimpleValueBaseFeatureInfo(INTEGER_FEATURE_INFO, kroSetting, poEngine) {}

  std::vector<int> vOwnCandidates;  // tried by FindValueToSatisfyCondition, in order

  // The shared code gets the first say; the numbers are compared when it answers
  // CONDITION_DEPENDS_ON_VALUE. Then krvValues must hold at least one value, as front() is read
  // without a check, and further values are ignored.
  ConditionSatisfiedEnum IsConditionSatisfied(DM::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override {
    const ConditionSatisfiedEnum e = IsConditionSatisfiedBasedOnSpecifiedValues(eComparison, krvValues, kroOptions);
    if (e != CONDITION_DEPENDS_ON_VALUE) return e;
    const bool fEqual = NumberOf(GetCurrentValue().get()) == NumberOf(krvValues.front().get());
    // Every comparison but EQUAL_TO counts as not-equal here. With a current value of 5 and a
    // compared value of 5, EQUAL_TO gives true == true, satisfied; NOT_EQUAL_TO gives false ==
    // true, not satisfied.
    return (eComparison == DM::EQUAL_TO) == fEqual ? CONDITION_SATISFIED : CONDITION_NOT_SATISFIED;
  }
  bool IsConditionSatisfiable(DM::tagComparisonEnum, const VecValueType&, const ConditionOptions&) override { return true; }

  // Whether the candidate meets one comparison, unspecified candidates by the treatment.
  static bool Meets(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoValue, DM::tagComparisonEnum eComparison,
                    int32_t eTreatment) {
    const int iCandidate = NumberOf(kshpoCandidate.get());
    // A comparison with "unspecified" is decided before the treatment is looked at: EQUAL_TO is
    // met by a candidate without a number, NOT_EQUAL_TO by one with a number.
    if (IsUnspecifiedOptionValue(kshpoValue.get()))
      return (eComparison == DM::EQUAL_TO) == (iCandidate == -1);
    // Against a real number, an unspecified candidate is judged by the treatment alone. Under
    // AND_VALUE_IS_NOT_UNSPECIFIED it therefore fails NOT_EQUAL_TO 5 as well as EQUAL_TO 5.
    if (iCandidate == -1) return eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
    return (eComparison == DM::EQUAL_TO) == (iCandidate == NumberOf(kshpoValue.get()));
  }
  // One record that is not met is enough to fail, so an empty map restricts nothing. The fixed
  // treatment makes an unspecified candidate fail any record that compares with a number.
  bool Fails(const ValuePtr& kshpoCandidate, const RestrictionMap& krmap) {
    for (const auto& kr : krmap)
      if (!Meets(kshpoCandidate, kr.second.shpoValue, kr.second.eComparison, ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED))
        return true;
    return false;
  }
  // The order yields the strongest obstacle: the condition itself, then hard, then light
  // restrictions. A candidate that breaks both a hard and a light record is reported as hard
  // restricted.
  int32_t DoesValueSatisfyCondition(const ValuePtr& kshpoCandidate, const ValuePtr& kshpoValue,
                                    DM::tagComparisonEnum eComparison, int32_t eTreatment) override {
    if (!Meets(kshpoCandidate, kshpoValue, eComparison, eTreatment)) return CANDIDATE_FAILS;
    if (Fails(kshpoCandidate, GetHardRestrictions())) return CANDIDATE_HARD_RESTRICTED;
    if (Fails(kshpoCandidate, GetLightRestrictions())) return CANDIDATE_LIGHT_RESTRICTED;
    return CANDIDATE_FREE;
  }
  // Unlike Fails, this walks the whole map, because the answer is the highest priority among all
  // the constraints whose record the value breaks, not the first one found.
  FeaturePriority GetPriorityOfRestrictingConstraints(const ValuePtr& kshpoValue, const RestrictionMap& krmap) override {
    ConstraintSet setFailed;
    for (const auto& kr : krmap)
      if (!Meets(kshpoValue, kr.second.shpoValue, kr.second.eComparison, ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED))
        setFailed.insert(kr.first);
    return GetHighestPriorityOfConstraints(setFailed);
  }
  FeaturePriority GetHardRestrictionPriority(const ValuePtr& kshpo) override {
    return GetPriorityOfRestrictingConstraints(kshpo, GetHardRestrictions());
  }
  FeaturePriority GetLightRestrictionPriority(const ValuePtr& kshpo) override {
    return GetPriorityOfRestrictingConstraints(kshpo, GetLightRestrictions());
  }
  void ConvertRangeToValue(ValuePtr&) override {}
  int32_t FindValueToSatisfyCondition(const ValuePtr& kshpoValue, DM::tagComparisonEnum eComparison,
                                      const ConditionOptions& kroOptions, ValuePtr& rshpoFound, bool) override {
    ValuePtr shpoHard, shpoLight;
    FeaturePriority oHard, oLight;
    // The loop has no early exit, and the same pointers and priorities are passed to each call.
    // rshpoFound has to come in empty, since whatever it holds after the loop is returned as free.
    for (int i : vOwnCandidates)
      TryCandidateValue(Int(i), kshpoValue, rshpoFound, shpoHard, shpoLight, oHard, oLight, eComparison,
                        kroOptions.GetInterpretedTreatmentOfUnspecified());
    if (rshpoFound) return CANDIDATE_FREE;
    // A lightly restricted candidate is preferred to a hard restricted one. With neither,
    // rshpoFound is set to the empty shpoHard and the result is CANDIDATE_FAILS.
    rshpoFound = shpoLight ? shpoLight : shpoHard;
    return shpoLight ? CANDIDATE_LIGHT_RESTRICTED : shpoHard ? CANDIDATE_HARD_RESTRICTED : CANDIDATE_FAILS;
  }
  // The asking constraint's own preference is left out; otherwise a value would count as preferred
  // by another merely because this constraint wants it.
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override {
    const ValuePtr shpoCurrent = ValuePtr::StaticCastFrom(GetCurrentValue());
    for (const auto& kr : GetPreferences())
      if (kr.first != kpoConstraint &&
          Meets(shpoCurrent, kr.second.shpoValue, kr.second.eComparison, ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED))
        return true;
    return false;
  }
  bool IsValueOnlyLightlyRestricted(const ValuePtr& kshpo) override {
    return !Fails(kshpo, GetHardRestrictions()) && Fails(kshpo, GetLightRestrictions());
  }
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_INTEGER; }
  void SetPreviousValueToUnspecified() override {
    OdqSharedPtr<AttributeValue> shpo(new IntegerValue());
    shpo->SetIsSpecified(false);
    SetPreviousValue(shpo);
  }
};

// An engine with trigger contexts ranked kMediaCol above kTrc above
// kFinishingsCol, and constraints built on one target feature information:
// trigger context present -> target condition.
class ConstraintRig {
 public:
  ConstraintRig() {
    oEngine.Start({At(enginetest::kMediaCol), At(enginetest::kTrc), At(enginetest::kFinishingsCol)});
    // A pass past the synchronisation priorities lets previous values be kept.
    Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);
  }
  FakeConstraintHost& Host() { return oEngine.Host(); }
  // The target information is handed in rather than fetched from the host, which is how a test
  // kind takes part. The rig keeps ownership through vpoConstraints; the returned pointer stays
  // valid when the vector grows, because the vector holds pointers to the constraints.
  ConstraintMkII* AddOn(const OdqSharedPtr<FeatureInfo>& kshpoTarget, DM::tagFeatureEnum eTrigger,
                        const Condition& kroTarget, const ConstraintMkIIOptions& kroOptions) {
    const std::vector<OdqSharedPtr<FeatureInfo>> vInfos{Host().GetFeatureInfo(At(eTrigger), true), kshpoTarget};
    vpoConstraints.emplace_back(new ConstraintMkII(&oEngine.Get(), *enginetest::Present(eTrigger).GetICondition(),
                                                   *kroTarget.GetICondition(), kroOptions, CXString(), CXString(),
                                                   CXString(), vInfos));
    return vpoConstraints.back().get();
  }
  // Runs the target side of the constraint on the target's information.
  static bool SatisfyOn(FeatureInfo& roTarget, ConstraintMkII* poConstraint, DM::ConditionStateEnum eMode,
                        bool fAllowRestricted, bool fBookkeepingOnly, FeaturePriority* poBlocking) {
    // The cast is unchecked, so the constraint must have been built with a single-value target
    // condition.
    const auto& kroTarget = static_cast<const SingleValueCondition&>(*poConstraint->GetTargetCondition());
    FeaturePriority oBlocking;
    const bool f = roTarget.AttemptToSatisfyCondition(eMode, kroTarget.GetComparisonEnum(), kroTarget.GetValueToCompare(),
                                                      kroTarget.GetConditionOptions(), poConstraint, fBookkeepingOnly,
                                                      fAllowRestricted, false, oBlocking);
    if (poBlocking != nullptr) *poBlocking = oBlocking;
    return f;
  }
  static FeaturePriority TriggerPriority(ConstraintMkII* poConstraint) {
    return poConstraint->GetTriggerCondition()->GetLowestPriority();
  }
  static bool IsUnspecifiedOptionValue(const AttributeValue* kpo) { return FeatureInfo::IsUnspecifiedOptionValue(kpo); }

  enginetest::Engine oEngine;
  // Declared after oEngine, so the constraints are destroyed before the engine they were built
  // with.
  std::vector<std::unique_ptr<ConstraintMkII>> vpoConstraints;
};

// The rig with an integer target of the test kind.
class Rig : public ConstraintRig {
 public:
  static constexpr DM::tagFeatureEnum kTarget = DM::FEAT_ADJUST_BW_DARKNESS_VALUE;

  Rig() : shpoTarget(new TestIntegerFeatureInfo(At(kTarget), &oEngine.Get())) {}
  // The current value as the model holds it; -1 for none.
  int Current() { return NumberOf(Host().GetCurrentValue(At(kTarget)).get()); }
  // Writes to the host's model, then drops the target's cached copy; without the second step the
  // target could go on judging conditions by the former value.
  void SetCurrent(int i) {
    Host().SetValue(At(kTarget), OdqSharedPtr<AttributeValue>(new IntegerValue(i)));
    shpoTarget->ClearCurrentValueCache();
  }
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
                      const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions(),
                      const ConditionOptions& kroConditionOptions = ConditionOptions()) {
    const ConstrainableFeature oFeature(kTarget);
    // NumberOf would turn an unspecified value into -1 and the condition would compare with that
    // integer, so this case passes VAL_UNSPECIFIED instead.
    const Condition oTarget = IsUnspecifiedOptionValue(kshpoValue.get())
                                  ? Condition(oFeature, eComparison, DM::VAL_UNSPECIFIED, kroConditionOptions)
                                  : Condition(oFeature, eComparison, NumberOf(kshpoValue.get()), kroConditionOptions);
    return AddOn(OdqSharedPtr<FeatureInfo>::StaticCastFrom(shpoTarget), eTrigger, oTarget, kroOptions);
  }
  bool Satisfy(ConstraintMkII* poConstraint, DM::ConditionStateEnum eMode, bool fAllowRestricted = false,
               bool fBookkeepingOnly = false, FeaturePriority* poBlocking = nullptr) {
    return SatisfyOn(*shpoTarget, poConstraint, eMode, fAllowRestricted, fBookkeepingOnly, poBlocking);
  }

  OdqSharedPtr<TestIntegerFeatureInfo> shpoTarget;
};

}  // namespace valuetest
