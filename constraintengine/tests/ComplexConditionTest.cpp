// Complex conditions: the combination of the sub-conditions' states,
// flattening when joined, the options and their texts, the choice of the
// sub-condition to rectify, the pass limit, and a specialised target's
// CHANGE_ALL.
#include <gtest/gtest.h>

#include "ComplexCondition.h"
#include "Condition.h"
#include "EngineTestSupport.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace complexconditiontest {
using namespace enginetest;

namespace {

using CCO = ComplexConditionOptions;

// A condition whose answers the test sets; it counts what it is asked.
class StubCondition : public IConditionMkII {
 public:
  // The default priority {5} ties two default stubs, so tests about choosing a sub-condition pass
  // their own priorities.
  explicit StubCondition(DM::ConditionStateEnum eState = DM::CONDITION_SATISFIED, FeaturePriority oPriority = {5})
      : IConditionMkII(SINGLE_VALUE_CONDITION), eState(eState), oPriority(oPriority) {}
  // This answer stays as the test set it: a rectification that reports success does not alter it,
  // so evaluating again gives the same state as before.
  DM::ConditionStateEnum eState;
  FeaturePriority oPriority;
  bool fUnsupported = false;
  RectifyConditionResultEnum eRectifyResult = RCR_SUCCEEDED;
  FeaturePriority oBlocking;  // written on a failed rectification
  // Mutable because EvaluateCondition() is const and still has to count its calls.
  mutable int iEvaluations = 0;
  int iRectifications = 0;
  DM::ConditionStateEnum eLastDesired = DM::CONDITION_UNDETERMINED;

  bool DoesFeatureParticipate(const SettingIdentifier&) const override { return false; }
  bool DoesContextParticipate(const SettingIdentifier&) const override { return false; }
  // One flag answers both unsupported-feature queries, so a stub cannot give contradictory answers
  // to the two.
  bool IsConditionInvalidDueToUnsupportedFeatures() override { return fUnsupported; }
  bool DoesConditionReferenceUnsupportedFeatures() const override { return fUnsupported; }
  ConditionExecutableStateEnum GetConditionExecutableState() override { return CES_EXECUTABLE; }
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII&) const override { return true; }
  bool AreFeaturesApplicable() const override { return true; }
  ValueChangeEnum IsValueChanged() const override { return VC_CHANGED; }
  void GetParticipatingFeatureIds(std::vector<FeatureId>&) const override {}
  DM::ConditionStateEnum EvaluateCondition() const override {
    ++iEvaluations;
    return eState;
  }
  RectifyConditionResultEnum AttemptToRectifyCondition(DM::ConditionStateEnum eDesired, const ConstraintMkII*, bool,
                                                       RectifyConditionEnum, FeaturePriority& roBlocking,
                                                       OdqSharedPtr<IConditionMkII>&) override {
    ++iRectifications;
    eLastDesired = eDesired;
    // The blocking priority is written only on failure; on success the caller's variable stays as
    // it was. The blocking condition pointer is never written here, so one that a test gets back
    // was filled in by ComplexCondition.
    if (eRectifyResult == RCR_FAILED) roBlocking = oBlocking;
    return eRectifyResult;
  }
  FeaturePriority GetLowestNaturalPriority() const override { return oPriority; }
  FeaturePriority GetLowestPriority() const override { return oPriority; }
  void GetRepresentedFeatures(VecRepresentedFeaturesType&) const override {}
  // Each call moves the index on by exactly one, so the index after specialising a complex
  // condition tells how many sub-conditions were reached.
  void Specialize(ConstraintMkII*, const VecShpFeatInfoType&, uint32_t& ruiIndex, bool) override { ++ruiIndex; }
  // The copy takes over the answers and also the counters, so a clone of a used stub does not
  // start from zero.
  OdqSharedPtr<IConditionMkII> Clone() const override { return OdqSharedPtr<IConditionMkII>(new StubCondition(*this)); }
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override { return Clone(); }
  // Equality is object identity, so a clone never equals its source. Tests that compare clones by
  // content therefore use real Condition objects instead of stubs.
  bool IsEqual(const IConditionMkII& kroOther) const override { return this == &kroOther; }
  void ClearCachedFeatureAndValueStates(const ConstraintMkII*, bool) override {}
};

OdqSharedPtr<IConditionMkII> Stub(DM::ConditionStateEnum eState = DM::CONDITION_SATISFIED, FeaturePriority oPriority = {5}) {
  return OdqSharedPtr<IConditionMkII>(new StubCondition(eState, oPriority));
}
// The cast is unchecked, so pass only pointers that came from Stub(). It yields a mutable stub
// even from a const pointer, which lets a test change answers or read counters after the stub has
// been joined.
StubCondition& AsStub(const OdqSharedPtr<IConditionMkII>& kshpo) { return static_cast<StubCondition&>(*kshpo); }

class ComplexConditionTest : public RecordingTest {};

// Runs a rectification with no constraint and drops the blocking priority. The blocking
// sub-condition is handed out only when the caller passes a pointer for it.
IConditionMkII::RectifyConditionResultEnum Rectify(IConditionMkII& roCondition, DM::ConditionStateEnum eDesired,
                                                   OdqSharedPtr<IConditionMkII>* pshpoBlocking = nullptr) {
  FeaturePriority oBlocking;
  OdqSharedPtr<IConditionMkII> shpoBlocking;
  const auto eResult = roCondition.AttemptToRectifyCondition(
      eDesired, nullptr, false, IConditionMkII::RC_ALLOW_RESTRICTED_VALUES, oBlocking, shpoBlocking);
  if (pshpoBlocking != nullptr) *pshpoBlocking = shpoBlocking;
  return eResult;
}

TEST_F(ComplexConditionTest, TheStatesOfTheSubConditionsCombine) {
  using S = DM::ConditionStateEnum;
  const S kSat = DM::CONDITION_SATISFIED, kAlways = DM::CONDITION_SATISFIED_ALWAYS,
          kJob = DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE, kNot = DM::CONDITION_NOT_SATISFIED,
          kNever = DM::CONDITION_NOT_SATISFIED_ALWAYS;
  struct Case {
    S eFirst, eSecond, eResult;
  };
  // The result is the weaker of the two states, ranked from strongest to weakest: always
  // satisfied, satisfied, satisfied by job level value, not satisfied, never satisfied. So
  // "always" survives only beside another "always" (kSat + kAlways gives kSat), while a single
  // kNever decides the result from either position.
  const Case kaCases[] = {
      {kSat, kAlways, kSat},     {kAlways, kAlways, kAlways}, {kSat, kJob, kJob},        {kSat, kNot, kNot},
      {kNot, kNever, kNever},    {kAlways, kNever, kNever},   {kJob, kNot, kNot},        {kNever, kSat, kNever},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eFirst << " + " << c.eSecond);
    ComplexCondition oCondition(Stub(c.eFirst), Stub(c.eSecond), CCO());
    EXPECT_EQ(oCondition.EvaluateCondition(), c.eResult);
  }
  // UNDETERMINED stops the walk; an unknown state counts as never satisfied.
  const OdqSharedPtr<IConditionMkII> shpoAfter = Stub(kSat);
  // The undetermined stub comes first, so the zero count on shpoAfter shows that the second
  // sub-condition was not even asked.
  ComplexCondition oStops(Stub(DM::CONDITION_UNDETERMINED), shpoAfter, CCO());
  EXPECT_EQ(oStops.EvaluateCondition(), DM::CONDITION_UNDETERMINED);
  EXPECT_EQ(AsStub(shpoAfter).iEvaluations, 0);
  // 9 is the unrecognised state here. The other stub alone would give only kNot, so the stronger
  // kNever must come from the unknown state, which is also reported once.
  ComplexCondition oUnknown(Stub(static_cast<S>(9)), Stub(kNot), CCO());
  EXPECT_EQ(oUnknown.EvaluateCondition(), kNever);
  EXPECT_EQ(CountReports(u"ComplexCondition encountered a ConditionStateEnum returned from EvaluateCondition that was "
                         u"not recognized."),
            1u);
}

TEST_F(ComplexConditionTest, JoiningFlattensAndSharesTheOperands) {
  const Condition oA(ConstrainableFeature(kMediaCol), DM::EQUAL_TO, 1);
  const Condition oB(ConstrainableFeature(kTrc), DM::EQUAL_TO, 2);
  const Condition oC(ConstrainableFeature(kFinishingsCol), DM::EQUAL_TO, 3);
  const Condition oAB = oA | oB;
  ASSERT_EQ(oAB.GetICondition()->GetDerivedClassEnum(), IConditionMkII::COMPLEX_CONDITION);
  // Both ways of joining must give the flat list A, B, C with three entries, not a pair holding
  // oAB and oC. The second way also passes other options than oAB was built with, and the operands
  // are still flattened. Comparing pointers shows that the sub-conditions are shared and not
  // cloned.
  for (const Condition& kroJoined : {oAB | oC, Condition(oAB, oC, CCO(CCO::CHANGE_ALL))}) {
    const auto& kroSubs = static_cast<const ComplexCondition&>(*kroJoined.GetICondition()).GetConditions();
    ASSERT_EQ(kroSubs.size(), 3u);
    EXPECT_EQ(kroSubs[0].get(), oA.GetICondition().get());
    EXPECT_EQ(kroSubs[1].get(), oB.GetICondition().get());
    EXPECT_EQ(kroSubs[2].get(), oC.GetICondition().get());
  }
  // The object form clones an operand that is not complex.
  const ComplexCondition oCloned(*oA.GetICondition(), *oAB.GetICondition(), CCO());
  ASSERT_EQ(oCloned.GetConditions().size(), 3u);
  EXPECT_NE(oCloned.GetConditions()[0].get(), oA.GetICondition().get());
  EXPECT_TRUE(oCloned.GetConditions()[0]->IsEqual(*oA.GetICondition()));
  // An empty operand is skipped.
  EXPECT_EQ(ComplexCondition(OdqSharedPtr<IConditionMkII>(), oA.GetICondition(), CCO()).GetConditions().size(), 1u);
  // Equal when the sub-conditions and the options are.
  EXPECT_TRUE((oA | oB) == (oA | oB));
  // Order counts: the same two sub-conditions the other way round are not equal.
  EXPECT_FALSE((oA | oB) == (oB | oA));
  // Here the sub-conditions and their order are the same. Only the explicitly chosen option
  // differs from the unset one, and that is enough to make the conditions unequal.
  EXPECT_FALSE((oA | oB) == Condition(oA, oB, CCO(CCO::CHANGE_LOWEST_PRIORITY)));
}

TEST_F(ComplexConditionTest, OptionsCompareAndShowTheirPreference) {
  // An unset preference and an explicit CHANGE_LOWEST_PRIORITY read as the same enumerator, but
  // they stay distinguishable: the unset one has a null pointer, compares unequal to the explicit
  // one and dumps differently.
  const CCO oDefault, oLowest(CCO::CHANGE_LOWEST_PRIORITY), oAll(CCO::CHANGE_ALL);
  EXPECT_TRUE(oDefault == CCO());
  EXPECT_FALSE(oDefault == oLowest);
  EXPECT_EQ(oDefault.GetChangePreferenceEnum(), CCO::CHANGE_LOWEST_PRIORITY);
  EXPECT_EQ(oLowest.GetChangePreferenceEnum(), CCO::CHANGE_LOWEST_PRIORITY);
  EXPECT_EQ(oDefault.GetChangePreferencePtr(), nullptr);
  struct Case {
    const CCO* kpoOptions;
    bool fShowDefaults;
    const char16_t* pszText;
  };
  // fShowDefaults matters only for an unset preference, which then shows with "(Implicit)" or not
  // at all. An explicit choice is dumped either way, even when it equals the default.
  const Case kaCases[] = {
      {&oDefault, true, u"Complex Condition Options: CHANGE_LOWEST_PRIORITY (Implicit)"},
      {&oDefault, false, u""},
      {&oAll, true, u"Complex Condition Options: CHANGE_ALL"},
      {&oAll, false, u"Complex Condition Options: CHANGE_ALL"},
      {&oLowest, false, u"Complex Condition Options: CHANGE_LOWEST_PRIORITY"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(Narrow(c.pszText));
    EXPECT_EQ(Str(c.kpoOptions->GetDumpDisplayString(c.fShowDefaults)), c.pszText);
  }
  // A change puts a new value in place; copies keep theirs.
  CCO oCopy(oLowest);
  oCopy.SetChangePreferenceEnum(CCO::CHANGE_ALL);
  EXPECT_EQ(oLowest.GetChangePreferenceEnum(), CCO::CHANGE_LOWEST_PRIORITY);
}

TEST_F(ComplexConditionTest, RectifyingChangesTheLowestSubCondition) {
  // The lowest succeeds: no other is touched.
  {
    // A larger number ranks lower.
    const auto shpoHigh = Stub(DM::CONDITION_NOT_SATISFIED, {2}), shpoLow = Stub(DM::CONDITION_NOT_SATISFIED, {9});
    // The lower ranked stub, 9 against 2, is passed second, so a choice made by position would
    // touch the wrong one and fail the counts below.
    ComplexCondition oCondition(shpoHigh, shpoLow, CCO());
    EXPECT_EQ(Rectify(oCondition, DM::CONDITION_SATISFIED), IConditionMkII::RCR_SUCCEEDED);
    EXPECT_EQ(AsStub(shpoLow).iRectifications, 1);
    EXPECT_EQ(AsStub(shpoHigh).iRectifications, 0);
  }
  // Equal priorities: the first in order.
  {
    const auto shpoFirst = Stub(DM::CONDITION_NOT_SATISFIED, {4}), shpoSecond = Stub(DM::CONDITION_NOT_SATISFIED, {4});
    ComplexCondition oCondition(shpoFirst, shpoSecond, CCO());
    Rectify(oCondition, DM::CONDITION_SATISFIED);
    EXPECT_EQ(AsStub(shpoFirst).iRectifications, 1);
    EXPECT_EQ(AsStub(shpoSecond).iRectifications, 0);
  }
  // Two movable sub-conditions turn "never" into "not now".
  {
    const auto shpoA = Stub(DM::CONDITION_SATISFIED, {3}), shpoB = Stub(DM::CONDITION_SATISFIED, {4});
    ComplexCondition oCondition(shpoA, shpoB, CCO());
    // Asking for "never" is passed on as plain CONDITION_NOT_SATISFIED when two sub-conditions
    // could each be moved. The request reaches shpoB, since its 4 ranks below the 3 of shpoA.
    Rectify(oCondition, DM::CONDITION_NOT_SATISFIED_ALWAYS);
    EXPECT_EQ(AsStub(shpoB).eLastDesired, DM::CONDITION_NOT_SATISFIED);
  }
}

TEST_F(ComplexConditionTest, PassesWithoutProgressStopAtFive) {
  const auto shpoA = Stub(DM::CONDITION_NOT_SATISFIED, {3}), shpoB = Stub(DM::CONDITION_NOT_SATISFIED, {4});
  // Both stubs fail every time and their answers do not change, so each pass meets the same
  // situation as the one before and only the pass limit can end the loop.
  AsStub(shpoA).eRectifyResult = AsStub(shpoB).eRectifyResult = IConditionMkII::RCR_FAILED;
  AsStub(shpoA).oBlocking = AsStub(shpoB).oBlocking = FeaturePriority{7};
  ComplexCondition oCondition(shpoA, shpoB, CCO());
  OdqSharedPtr<IConditionMkII> shpoBlocking;
  EXPECT_EQ(Rectify(oCondition, DM::CONDITION_SATISFIED, &shpoBlocking), IConditionMkII::RCR_FAILED);
  EXPECT_EQ(CountReports(u"Looped 5 times in AttemptToRectifyCondition() without doing any real work."), 1u);
  EXPECT_EQ(AsStub(shpoB).iRectifications, 6);  // the first attempt and five passes
  // The higher ranked sub-condition is not tried as a fallback, however often the lower one fails.
  EXPECT_EQ(AsStub(shpoA).iRectifications, 0);
  // The stub leaves the pointer argument alone, so this shows ComplexCondition naming the
  // sub-condition that refused, as the very object that was joined.
  EXPECT_EQ(shpoBlocking.get(), shpoB.get());
}

TEST_F(ComplexConditionTest, NothingToChooseFailsAndChangesNothing) {
  // Every sub-condition names an unsupported feature: no sub-condition can
  // be chosen, so nothing is changed and the rectification fails.
  const auto shpoA = Stub(DM::CONDITION_NOT_SATISFIED, {3}), shpoB = Stub(DM::CONDITION_NOT_SATISFIED, {4});
  AsStub(shpoA).fUnsupported = AsStub(shpoB).fUnsupported = true;
  ComplexCondition oCondition(shpoA, shpoB, CCO());
  EXPECT_EQ(Rectify(oCondition, DM::CONDITION_SATISFIED), IConditionMkII::RCR_FAILED);
  // The counters only go up, so a sum of zero means that neither stub was asked.
  EXPECT_EQ(AsStub(shpoA).iRectifications + AsStub(shpoB).iRectifications, 0);
  // With nothing to choose, the lowest priority comes back uninitialised, so a caller has to check
  // IsInitialized() before relying on its numbers.
  EXPECT_FALSE(oCondition.GetLowestPriority().IsInitialized());
}

TEST_F(ComplexConditionTest, ASpecialisedTargetIsNeverRectified) {
  for (bool fIsTrigger : {true, false}) {
    SCOPED_TRACE(fIsTrigger ? "trigger" : "target");
    ComplexCondition oCondition(Stub(DM::CONDITION_NOT_SATISFIED, {3}), Stub(DM::CONDITION_NOT_SATISFIED, {4}), CCO());
    // The index is passed by reference and shared by the sub-conditions: it starts at 0 and each
    // of the two stubs adds one. The empty feature list is enough because the stubs do not read
    // it.
    uint32_t uiIndex = 0;
    oCondition.Specialize(nullptr, {}, uiIndex, fIsTrigger);
    EXPECT_EQ(uiIndex, 2u);
    // Reports from Specialize() are dropped here, so the count below covers the rectification
    // alone.
    ClearReports();
    const auto eResult = Rectify(oCondition, DM::CONDITION_SATISFIED);
    // Only the role given to Specialize() differs between the two rounds. A trigger is still
    // rectified through its lowest sub-condition, while a target fails with one report. The report
    // speaks of CHANGE_ALL although the condition was built with unset options, so the specialised
    // role brings it about, not the chosen preference.
    EXPECT_EQ(eResult, fIsTrigger ? IConditionMkII::RCR_SUCCEEDED : IConditionMkII::RCR_FAILED);
    EXPECT_EQ(CountReports(u"An attempt was made to use CHANGE_ALL with a ComplexCondition. This has not yet been "
                           u"implemented. Please contact Dorrin."),
              fIsTrigger ? 0u : 1u);
  }
}

TEST_F(ComplexConditionTest, AnEmptyConditionHoldsAndIsChanged) {
  const OdqSharedPtr<IConditionMkII> kshpoNone;
  // Both operands are empty and skipped, which leaves a condition with no sub-conditions at all.
  ComplexCondition oEmpty(kshpoNone, kshpoNone, CCO());
  EXPECT_EQ(oEmpty.IsValueChanged(), IConditionMkII::VC_CHANGED);
  // With nothing to weaken the result, it is the strongest state, the same one that two always
  // satisfied sub-conditions give.
  EXPECT_EQ(oEmpty.EvaluateCondition(), DM::CONDITION_SATISFIED_ALWAYS);
  EXPECT_EQ(oEmpty.GetConditionExecutableState(), IConditionMkII::CES_EXECUTABLE);
}

}  // namespace

}  // namespace complexconditiontest
