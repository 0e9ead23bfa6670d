// Calculated and feature-relation conditions: evaluation against the
// expression or the other feature, unsupported operands by their
// treatment, the side that rectifying changes, and the refusal of a
// preference that may only set the left feature.
#include <gtest/gtest.h>

#include "CalculatedCondition.h"
#include "FeatureRelationCondition.h"
#include "RecordedReports.h"
#include "TwoSidedConditionRig.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace calculatedandrelationconditiontest {
using namespace twosided;

namespace {

using CO = ConditionOptions;

class CalculatedAndRelationConditionTest : public RecordingTest {};

// "kF = kL x kR" as the target of one constraint.
struct Calculated : Rig {
  // The condition needs the informations of all three features, the compared one and both
  // operands, since rectifying may write to any side. The pointer is assigned in the body because
  // AddOver and Info need the finished Rig base.
  explicit Calculated(const CO& kroOptions = CO(), const ConstraintMkIIOptions& kroConstraint = ConstraintMkIIOptions()) {
    const Expression oProduct(ConstrainableFeature(kL), Expression::OPERATOR_MULTIPLY, ConstrainableFeature(kR));
    const CalculatedCondition oCondition(ConstrainableFeature(kF), DM::EQUAL_TO, oProduct, kroOptions);
    poConstraint = AddOver(Condition(oCondition), {Info(kF), Info(kL), Info(kR)}, kroConstraint);
  }
  // This is the condition held by the constraint, not the local one the constructor built it from.
  // Only the former is tied to feature informations; the last test shows how a free-standing
  // condition behaves.
  IConditionMkII& Target() { return *poConstraint->GetTargetCondition(); }
  // Hides the rig's function of the same name and calls it with this rig's constraint, hence the
  // qualified call.
  IConditionMkII::RectifyConditionResultEnum Rectify(DM::ConditionStateEnum eDesired = DM::CONDITION_SATISFIED) {
    return Rig::Rectify(poConstraint, eDesired);
  }
  ConstraintMkII* poConstraint;
};

// "kL EQUAL_TO kR" as the target of one constraint.
struct Relation : Rig {
  // Built like Calculated, but the right side is a single feature, so two informations are enough.
  explicit Relation(const CO& kroOptions = CO(), const ConstraintMkIIOptions& kroConstraint = ConstraintMkIIOptions()) {
    poConstraint = AddOver(Condition(ConstrainableFeature(kL), DM::EQUAL_TO, ConstrainableFeature(kR), kroOptions),
                           {Info(kL), Info(kR)}, kroConstraint);
  }
  IConditionMkII& Target() { return *poConstraint->GetTargetCondition(); }
  IConditionMkII::RectifyConditionResultEnum Rectify(DM::ConditionStateEnum eDesired = DM::CONDITION_SATISFIED) {
    return Rig::Rectify(poConstraint, eDesired);
  }
  ConstraintMkII* poConstraint;
};

// With kL = 3 and kR = 4 the product is 12: a feature value of 12 satisfies the condition and 11
// does not.
TEST_F(CalculatedAndRelationConditionTest, ACalculatedConditionComparesWithTheExpression) {
  struct Case {
    int iFeature;
    DM::ConditionStateEnum eState;
  };
  for (const Case& c : {Case{12, DM::CONDITION_SATISFIED}, Case{11, DM::CONDITION_NOT_SATISFIED}}) {
    SCOPED_TRACE(c.iFeature);
    Calculated o;
    o.Set(kL, 3);
    o.Set(kR, 4);
    o.Set(kF, c.iFeature);
    EXPECT_EQ(o.Target().GetDerivedClassEnum(), IConditionMkII::CALCULATED_CONDITION);
    EXPECT_EQ(o.Target().GetConditionExecutableState(), IConditionMkII::CES_EXECUTABLE);
    EXPECT_EQ(o.Target().EvaluateCondition(), c.eState);
  }
}

// The options decide what an unsupported operand means. By default the condition is invalid and
// not evaluated; the two treatments keep it executable with a fixed result, which is why the
// "always" states are expected. No values are set, as the result must not depend on them.
TEST_F(CalculatedAndRelationConditionTest, AnUnsupportedOperandFollowsTheTreatment) {
  struct Case {
    const char* pszName;
    const CO* kpoOptions;
    IConditionMkII::ConditionExecutableStateEnum eExecutable;
    // CONDITION_UNDETERMINED marks the rows in which the condition is not executable and the
    // evaluation is skipped.
    DM::ConditionStateEnum eState;  // when executable
  };
  const CO oDefault, oTrue(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED), oFalse(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED);
  const Case kaCases[] = {
      {"default", &oDefault, IConditionMkII::CES_INVALID_FEATURE_UNSUPPORTED, DM::CONDITION_UNDETERMINED},
      {"true", &oTrue, IConditionMkII::CES_EXECUTABLE_FEATURE_UNSUPPORTED, DM::CONDITION_SATISFIED_ALWAYS},
      {"false", &oFalse, IConditionMkII::CES_EXECUTABLE_FEATURE_UNSUPPORTED, DM::CONDITION_NOT_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    {
      Calculated o(*c.kpoOptions);
      o.Host().SetSupported(enginetest::At(kL), false);
      // Cleared after the host has changed, so that a capability state taken over earlier cannot
      // decide the answer.
      o.Info(kL)->ClearCapabilityStates();
      EXPECT_TRUE(o.Target().DoesConditionReferenceUnsupportedFeatures());
      EXPECT_EQ(o.Target().GetConditionExecutableState(), c.eExecutable);
      if (c.eState != DM::CONDITION_UNDETERMINED) {
        EXPECT_EQ(o.Target().EvaluateCondition(), c.eState);
      }
    }
    {
      // The same treatments must hold for a relation, here with the right feature unsupported.
      Relation o(*c.kpoOptions);
      o.Host().SetSupported(enginetest::At(kR), false);
      o.Info(kR)->ClearCapabilityStates();
      EXPECT_EQ(o.Target().GetConditionExecutableState(), c.eExecutable);
      if (c.eState != DM::CONDITION_UNDETERMINED) {
        EXPECT_EQ(o.Target().EvaluateCondition(), c.eState);
      }
    }
  }
}

// The third argument of Set marks a value as set by the user. Rectifying leaves that side alone
// and computes the other one from it.
TEST_F(CalculatedAndRelationConditionTest, RectifyingACalculatedConditionChangesTheSideTheUserDidNotSet) {
  // The user set the feature: an operand (the right one on equal ranks) follows.
  {
    Calculated o;
    o.Set(kL, 3);
    o.Set(kR, 4);
    o.Set(kF, 15, true);
    EXPECT_EQ(o.Rectify(), IConditionMkII::RCR_SUCCEEDED);
    // The product has to become 15 with kL = 3, so kR becomes 15 / 3 = 5. kNone stands for
    // "nothing written" to kL, and the feature keeps the user's 15.
    EXPECT_EQ(o.Written(kR), 5);
    EXPECT_EQ(o.Written(kL), kNone);
    EXPECT_EQ(o.Current(kF), 15);
  }
  // The user set an operand: the feature follows.
  {
    Calculated o;
    o.Set(kL, 3);
    o.Set(kR, 4, true);
    o.Set(kF, 15);
    EXPECT_EQ(o.Rectify(), IConditionMkII::RCR_SUCCEEDED);
    // With kR fixed by the user the feature takes the product, 3 x 4 = 12.
    EXPECT_EQ(o.Written(kF), 12);
  }
  // Releasing answers success.
  Calculated o;
  o.Set(kL, 3);
  o.Set(kR, 4);
  o.Set(kF, 15);
  // An undetermined desired state asks for nothing to be enforced, so success is expected although
  // 15 differs from the product 12.
  EXPECT_EQ(o.Rectify(DM::CONDITION_UNDETERMINED), IConditionMkII::RCR_SUCCEEDED);
}

TEST_F(CalculatedAndRelationConditionTest, ARelationComparesWithTheOtherFeaturesValue) {
  struct Case {
    int iLeft, iRight;
    DM::ConditionStateEnum eState;
  };
  // Two sides without a value are equal to each other, so the last row is satisfied.
  const Case kaCases[] = {
      {3, 3, DM::CONDITION_SATISFIED},
      {3, 4, DM::CONDITION_NOT_SATISFIED},
      // A right side without value compares as VAL_UNSPECIFIED (5001).
      {3, kNone, DM::CONDITION_NOT_SATISFIED},
      {kNone, kNone, DM::CONDITION_SATISFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.iLeft << " vs " << c.iRight);
    Relation o;
    o.Set(kL, c.iLeft);
    o.Set(kR, c.iRight);
    EXPECT_EQ(o.Target().GetDerivedClassEnum(), IConditionMkII::FEATURE_RELATION_CONDITION);
    EXPECT_EQ(o.Target().EvaluateCondition(), c.eState);
  }
}

// The left feature holds 3 and the right one 7, so a written 7 means that the left side followed
// and a written 3 that the right side did. Each row names the side by the relation's behaviour,
// the constraint type, the user's changes and the ranks.
TEST_F(CalculatedAndRelationConditionTest, RectifyingARelationChoosesTheSideByChangeBehaviourAndRank) {
  using B = CO::FeatureRelationBehaviorEnum;
  struct Case {
    const char* pszName;
    B eBehavior;
    DM::ConstraintType eType;
    bool fLeftChanged, fRightChanged, fLeftLower;
    IConditionMkII::RectifyConditionResultEnum eResult;
    int iLeftWritten, iRightWritten;
  };
  const auto kSucceeded = IConditionMkII::RCR_SUCCEEDED, kFailed = IConditionMkII::RCR_FAILED;
  // A change by the user outweighs the rank: in the second row the right feature has the lower
  // rank, yet the left one follows because the user set the right. "Only left" has no other side
  // to turn to, so a preference fails without writing anything, while a restriction replaces even
  // the user's value.
  const Case kaCases[] = {
      {"lowest, user set left: right follows", CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE,
       DM::CT_INTERATTRIBUTE_RESTRICTION, true, false, false, kSucceeded, kNone, 3},
      {"lowest, user set right: left follows", CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE,
       DM::CT_INTERATTRIBUTE_RESTRICTION, false, true, false, kSucceeded, 7, kNone},
      {"lowest, neither, left lower", CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE,
       DM::CT_INTERATTRIBUTE_RESTRICTION, false, false, true, kSucceeded, 7, kNone},
      {"lowest, neither, right lower", CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE,
       DM::CT_INTERATTRIBUTE_RESTRICTION, false, false, false, kSucceeded, kNone, 3},
      {"prefer left, both changed", CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE, DM::CT_INTERATTRIBUTE_RESTRICTION, true,
       true, false, kSucceeded, 7, kNone},
      {"only left, preference, user set left", CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE,
       DM::CT_INTERATTRIBUTE_PREFERENCE, true, false, false, kFailed, kNone, kNone},
      {"only left, restriction, user set left", CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE,
       DM::CT_INTERATTRIBUTE_RESTRICTION, true, false, false, kSucceeded, 7, kNone},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Relation o(CO(c.eBehavior), ConstraintMkIIOptions(c.eType));
    o.Set(kL, 3, c.fLeftChanged);
    o.Set(kR, 7, c.fRightChanged);
    // The larger number is the lower rank: with fLeftLower the left feature gets 9 and the right
    // one 2.
    o.Rank(kL, c.fLeftLower ? 9 : 2);
    o.Rank(kR, c.fLeftLower ? 2 : 9);
    // Drops what the set-up recorded, so that Written tells only what rectifying did.
    o.Host().ClearRecords();
    EXPECT_EQ(o.Rectify(DM::CONDITION_SATISFIED_ALWAYS), c.eResult);
    EXPECT_EQ(o.Written(kL), c.iLeftWritten);
    EXPECT_EQ(o.Written(kR), c.iRightWritten);
  }
}

// The report belongs to each rectification and is not limited to the first: two calls give two
// reports. With DBE_DISABLE_NOTHING there are none.
TEST_F(CalculatedAndRelationConditionTest, ADisablingConstraintIsReportedAtEveryRectification) {
  for (DM::DisableBehaviorEnum eBehavior : {DM::DBE_DISABLE_CONTROLS, DM::DBE_DISABLE_NOTHING}) {
    SCOPED_TRACE(eBehavior);
    const size_t uiReports = eBehavior == DM::DBE_DISABLE_NOTHING ? 0u : 2u;
    {
      // The braces matter. With parentheses this line would declare a function named o, because
      // CO() and ConstraintMkIIOptions(eBehavior) can both be read as parameter declarations.
      Relation o{CO(), ConstraintMkIIOptions(eBehavior)};
      o.Set(kL, 3);
      o.Set(kR, 7);
      ClearReports();
      o.Rectify();
      o.Rectify();
      EXPECT_EQ(CountReports(u"has disabling turned on in relation to a FeatureRelationCondition."), uiReports);
    }
    Calculated o{CO(), ConstraintMkIIOptions(eBehavior)};
    o.Set(kL, 3);
    o.Set(kR, 4);
    o.Set(kF, 15);
    ClearReports();
    o.Rectify();
    o.Rectify();
    EXPECT_EQ(CountReports(u"has disabling turned on in relation to a CalculatedCondition."), uiReports);
  }
}

// These conditions are built directly, without a constraint, and so have no feature information to
// take a priority from. Each of the two getters must return an uninitialised priority and make one
// report, hence the count of 2.
TEST_F(CalculatedAndRelationConditionTest, PrioritiesOfAnUnspecialisedConditionAreEmpty) {
  const Expression oProduct(ConstrainableFeature(kL), Expression::OPERATOR_MULTIPLY, ConstrainableFeature(kR));
  const CalculatedCondition oCalculated(ConstrainableFeature(kF), DM::EQUAL_TO, oProduct, CO());
  const FeatureRelationCondition oRelation(ConstrainableFeature(kL), DM::EQUAL_TO, ConstrainableFeature(kR), CO());
  // The casts give both pointers one type; a braced list of two different pointer types could not
  // be used in a range-based for.
  for (const IConditionMkII* kpo : {static_cast<const IConditionMkII*>(&oCalculated),
                                    static_cast<const IConditionMkII*>(&oRelation)}) {
    ClearReports();
    EXPECT_FALSE(kpo->GetLowestPriority().IsInitialized());
    EXPECT_FALSE(kpo->GetLowestNaturalPriority().IsInitialized());
    EXPECT_EQ(CountReports(u"GetFeatureInfo().get()"), 2u);
  }
  // Clones keep the definition; a different operator is a different condition.
  EXPECT_TRUE(oCalculated.CloneToPreSpecializeState()->IsEqual(oCalculated));
  const Expression oSum(ConstrainableFeature(kL), Expression::OPERATOR_ADD, ConstrainableFeature(kR));
  // Feature, comparison and options are the same, only the operator inside the expression differs,
  // so equality has to look into the expression.
  EXPECT_FALSE(CalculatedCondition(ConstrainableFeature(kF), DM::EQUAL_TO, oSum, CO()).IsEqual(oCalculated));
  EXPECT_TRUE(oRelation.CloneToPreSpecializeState()->IsEqual(oRelation));
  // A feature enumerator stands for the feature at the job level.
  EXPECT_TRUE(Condition(ConstrainableFeature(kL), DM::EQUAL_TO, kR) ==
              Condition(ConstrainableFeature(kL), DM::EQUAL_TO, ConstrainableFeature(kR)));
  // The counterpart with another feature shows that the enumerator is really compared and not just
  // accepted.
  EXPECT_FALSE(Condition(ConstrainableFeature(kL), DM::EQUAL_TO, kR) ==
               Condition(ConstrainableFeature(kL), DM::EQUAL_TO, ConstrainableFeature(kF)));
}

}  // namespace

}  // namespace calculatedandrelationconditiontest
