// The condition interface's own operations and the Condition value, over a
// test condition with fixed priorities.
#include <gtest/gtest.h>

#include "Condition.h"
#include "FeatureId.h"
#include "IConditionMkII.h"
#include "RecordedReports.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace conditiontest {
namespace {

// The natural and the current priority are separate, so a test can tell which of them a comparison
// reads. The identity number stands for the content in IsEqual().
class FixedCondition : public IConditionMkII {
 public:
  FixedCondition(int iIdentity, FeaturePriority oNatural, FeaturePriority oCurrent,
                 DerivedClassEnum eClass = SINGLE_VALUE_CONDITION)
      : IConditionMkII(eClass), m_iIdentity(iIdentity), m_oNatural(oNatural), m_oCurrent(oCurrent) {}
  // The defaulted copy operations leave the base part to IConditionMkII's own copying, which is
  // what the first test examines.
  FixedCondition(const FixedCondition&) = default;
  FixedCondition& operator=(const FixedCondition&) = default;

  bool DoesFeatureParticipate(const SettingIdentifier&) const override { return false; }
  bool DoesContextParticipate(const SettingIdentifier&) const override { return false; }
  bool IsConditionInvalidDueToUnsupportedFeatures() override { return false; }
  bool DoesConditionReferenceUnsupportedFeatures() const override { return false; }
  ConditionExecutableStateEnum GetConditionExecutableState() override { return CES_EXECUTABLE; }
  bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() override { return false; }
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII&) const override { return true; }
  bool AreFeaturesApplicable() const override { return true; }
  ValueChangeEnum IsValueChanged() const override { return VC_UNCHANGED; }
  void GetParticipatingFeatureIds(std::vector<FeatureId>&) const override {}
  DM::ConditionStateEnum EvaluateCondition() const override { return DM::CONDITION_SATISFIED; }
  RectifyConditionResultEnum AttemptToRectifyCondition(DM::ConditionStateEnum, const ConstraintMkII*, bool,
                                                       RectifyConditionEnum, FeaturePriority&,
                                                       OdqSharedPtr<IConditionMkII>&) override {
    return RCR_SUCCEEDED;
  }
  FeaturePriority GetLowestNaturalPriority() const override { return m_oNatural; }
  FeaturePriority GetLowestPriority() const override { return m_oCurrent; }
  void GetRepresentedFeatures(VecRepresentedFeaturesType&) const override {}
  void Specialize(ConstraintMkII*, const VecShpFeatInfoType&, uint32_t&, bool) override {}
  // The clone is made by copying, so it keeps the identity number and compares equal to its source
  // while being another object.
  OdqSharedPtr<IConditionMkII> Clone() const override { return OdqSharedPtr<IConditionMkII>(new FixedCondition(*this)); }
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override { return Clone(); }
  bool IsEqual(const IConditionMkII& kroOther) const override {
    // The other condition may be of another class, in which case the dynamic_cast gives null and
    // the two are unequal. Priorities are left out, so two conditions with identity 7 are equal
    // whatever their priorities.
    const auto* kpoOther = dynamic_cast<const FixedCondition*>(&kroOther);
    return kpoOther != nullptr && kpoOther->m_iIdentity == m_iIdentity;
  }
  void ClearCachedFeatureAndValueStates(const ConstraintMkII*, bool) override {}

 private:
  int m_iIdentity;
  FeaturePriority m_oNatural, m_oCurrent;
};

// No engine lives at this address. It may be stored and compared, but code run by these tests must
// not follow it.
ConstraintEngineMkII* const kpoEngine = reinterpret_cast<ConstraintEngineMkII*>(uintptr_t{0x1000});

class ConditionTest : public RecordingTest {};

TEST_F(ConditionTest, ACopyKeepsTheClassButNeitherEngineNorOverride) {
  // The class is deliberately not the default argument, so a copy that fell back to
  // SINGLE_VALUE_CONDITION would be noticed.
  FixedCondition oFirst(1, {1, 3, 5, 11}, {1, 3, 5, 11}, IConditionMkII::DISABLE_CONDITION);
  oFirst.Initialize(kpoEngine, DM::OBSERVER_PRIORITY_CONSTRAINTS);
  oFirst.SetConditionEvaluationOverrideEnum(IConditionMkII::CEO_EVALUATE_AS_TRUE);
  EXPECT_EQ(oFirst.GetConstraintEngineMkII(), kpoEngine);

  const FixedCondition oCopy(oFirst);
  EXPECT_EQ(oCopy.GetDerivedClassEnum(), IConditionMkII::DISABLE_CONDITION);
  // A copy starts without an engine, so it needs an Initialize() of its own before anything that
  // uses one. An evaluation override does not pass to it either.
  EXPECT_EQ(oCopy.GetConstraintEngineMkII(), nullptr);
  EXPECT_EQ(oCopy.GetConditionEvaluationOverrideEnum(), IConditionMkII::CEO_NONE);

  FixedCondition oAssigned(2, {0}, {0});
  oAssigned.SetConditionEvaluationOverrideEnum(IConditionMkII::CEO_EVALUATE_AS_FALSE);
  oAssigned = oFirst;
  // Assignment takes over the class too: oAssigned was built as SINGLE_VALUE_CONDITION and is now
  // DISABLE_CONDITION.
  EXPECT_EQ(oAssigned.GetDerivedClassEnum(), IConditionMkII::DISABLE_CONDITION);
}

TEST_F(ConditionTest, PriorityComparisonsAskTheLowestPriorities) {
  struct Case {
    FeaturePriority oLeft, oRight;
    bool fLeftHigher, fRightHigher;
  };
  // Priorities compare number by number from the left, and the smaller number ranks higher. The
  // first row is decided by 0 against 1 and the last only by the fourth number, 12 against 11.
  // With equal lists neither side is higher.
  const Case cases[] = {
      {{0, 3, 5, 11}, {1, 3, 5, 11}, true, false},
      {{1, 3, 5, 11}, {1, 3, 5, 11}, false, false},
      {{1, 3, 5, 12}, {1, 3, 5, 11}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.oLeft.GetNumbers()) + " vs " + testing::PrintToString(c.oRight.GetNumbers()));
    // Natural and current priorities are crossed so that each comparison
    // shows it reads its own.
    const FixedCondition oLeft(1, c.oLeft, c.oRight), oRight(2, c.oRight, c.oLeft);
    EXPECT_EQ(oLeft.HigherNaturalPriorityThan(oRight), c.fLeftHigher);
    EXPECT_EQ(oRight.HigherNaturalPriorityThan(oLeft), c.fRightHigher);
    // The expected values are swapped here because the current priorities are. In the first row
    // oLeft has natural {0, 3, 5, 11} but current {1, 3, 5, 11}, so it is higher by nature and
    // lower at present.
    EXPECT_EQ(oLeft.HigherPriorityThan(oRight), c.fRightHigher);
    EXPECT_EQ(oRight.HigherPriorityThan(oLeft), c.fLeftHigher);
  }
}

TEST_F(ConditionTest, AConditionHoldsACloneThatComparesEqual) {
  const FixedCondition oGiven(7, {1}, {1});
  // The constructor takes a reference and holds a clone, so the Condition does not depend on how
  // long oGiven lives.
  const Condition oCondition(oGiven);
  ASSERT_TRUE(oCondition.GetICondition());
  EXPECT_NE(oCondition.GetICondition().get(), static_cast<const IConditionMkII*>(&oGiven));
  EXPECT_TRUE(*oCondition.GetICondition() == oGiven);
  const Condition oCopy(oCondition);
  // Copying a Condition, in contrast, shares the held object and makes no second clone.
  EXPECT_EQ(oCopy.GetICondition().get(), oCondition.GetICondition().get());
}

TEST_F(ConditionTest, EmptyConditionsAreEqualOnlyToEmptyOnes) {
  // oSeven and oAlsoSeven hold separate objects with different priorities but the same identity,
  // so their equality can come only from IsEqual() and not from the pointers.
  const Condition oEmpty, oOtherEmpty, oSeven(FixedCondition(7, {1}, {1})), oAlsoSeven(FixedCondition(7, {2}, {2})),
      oEight(FixedCondition(8, {1}, {1}));
  struct Case {
    const char* pszName;
    const Condition& kroLeft;
    const Condition& kroRight;
    bool fEqual;
  };
  // Two empty conditions are equal although there is no object to ask. An empty one beside a
  // filled one must come out unequal from both sides, without calling through the empty pointer.
  const Case cases[] = {
      {"both empty", oEmpty, oOtherEmpty, true},
      {"one empty", oEmpty, oSeven, false},
      {"equal objects", oSeven, oAlsoSeven, true},
      {"unequal objects", oSeven, oEight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.kroLeft == c.kroRight, c.fEqual);
    EXPECT_EQ(c.kroRight == c.kroLeft, c.fEqual);
  }
}

TEST_F(ConditionTest, JoiningWithAnEmptyConditionSharesTheOtherObject) {
  const Condition oEmpty, oSeven(FixedCondition(7, {1}, {1}));
  // An empty side adds nothing, so no complex condition is built around the other one. The result
  // holds the very object of the filled operand.
  EXPECT_EQ((oEmpty | oSeven).GetICondition().get(), oSeven.GetICondition().get());
  EXPECT_EQ((oSeven | oEmpty).GetICondition().get(), oSeven.GetICondition().get());
  EXPECT_FALSE((oEmpty | oEmpty).GetICondition());

  const FixedCondition oGiven(9, {1}, {1});
  // A bare condition object on the left has no shared pointer to hand on, so the result holds a
  // clone of it: another address, but equal content.
  const Condition oJoined = oGiven | oEmpty;
  ASSERT_TRUE(oJoined.GetICondition());
  EXPECT_NE(oJoined.GetICondition().get(), static_cast<const IConditionMkII*>(&oGiven));
  EXPECT_TRUE(*oJoined.GetICondition() == oGiven);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace

}  // namespace conditiontest
