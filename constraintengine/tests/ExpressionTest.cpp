// Expressions: the five operators with 32-bit wrap, values that give no
// result, zero divisors, and the side chosen and the value asked of it when
// the expression must take a wanted value.
#include <gtest/gtest.h>

#include <algorithm>

#include "ConditionOptions.h"
#include "Expression.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "TwoSidedConditionRig.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace expressiontest {
using namespace twosided;

namespace {

using E = Expression;

class ExpressionTest : public RecordingTest {};

// An expression over kL and kR, specialised on their informations.
struct Operands : Rig {
  explicit Operands(E::OperatorEnum eOperator)
      : oExpression(ConstrainableFeature(kL), eOperator, ConstrainableFeature(kR)),
        poConstraint(Add(enginetest::kMediaCol, Condition(ConstrainableFeature(kF), DM::EQUAL_TO, 1))) {
    uint32_t uiIndex = 0;
    oExpression.Specialize(poConstraint, {Info(kL), Info(kR)}, uiIndex);
  }
  // The value, kNone when unspecified.
  int Evaluate() {
    const OdqSharedPtr<AttributeValue> shpo = oExpression.EvaluateExpression();
    EXPECT_EQ(shpo->GetAttributeValueType(), AttributeValue::AVTE_INTEGER);
    return shpo->IsSpecified() ? static_cast<const IntegerValue&>(*shpo).GetValue() : kNone;
  }
  bool Satisfy(int iTarget) {
    FeaturePriority oBlocking;
    return oExpression.AttemptToSatisfyExpression(&oEngine.Get(), DM::CONDITION_SATISFIED, DM::EQUAL_TO,
                                                  OdqSharedPtr<const AttributeValue>(new IntegerValue(iTarget)),
                                                  ConditionOptions(), poConstraint, false, true, oBlocking);
  }
  Expression oExpression;
  ConstraintMkII* poConstraint;
};

TEST_F(ExpressionTest, TheOperatorsComputeWithWrapAndRounding) {
  struct Case {
    E::OperatorEnum eOperator;
    int iLeft, iRight, iResult;
  };
  const Case kaCases[] = {
      {E::OPERATOR_ADD, 7, 2, 9},
      {E::OPERATOR_SUBTRACT, 7, 2, 5},
      {E::OPERATOR_MULTIPLY, 7, 2, 14},
      {E::OPERATOR_DIVIDE, 7, 2, 4},  // 3.5 away from zero
      {E::OPERATOR_PERCENT, 7, 2, 350},
      {E::OPERATOR_DIVIDE, -7, 2, -4},
      {E::OPERATOR_ADD, 2147483647, 1, -2147483647 - 1},
      {E::OPERATOR_SUBTRACT, -2147483647 - 1, 1, 2147483647},
      {E::OPERATOR_MULTIPLY, 65536, 65536, 0},
      {E::OPERATOR_PERCENT, 1, 3, 33},
      // A zero divisor gives no value.
      {E::OPERATOR_DIVIDE, 7, 0, kNone},
      {E::OPERATOR_PERCENT, 7, 0, kNone},
      // A side without a value gives none.
      {E::OPERATOR_ADD, kNone, 2, kNone},
      {E::OPERATOR_ADD, 7, kNone, kNone},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.iLeft << " " << c.eOperator << " " << c.iRight);
    Operands o(c.eOperator);
    o.Set(kL, c.iLeft);
    o.Set(kR, c.iRight);
    EXPECT_EQ(o.Evaluate(), c.iResult);
  }
  // A value of another kind gives none.
  Operands o(E::OPERATOR_ADD);
  o.Set(kL, 1);
  o.Host().SetValue(enginetest::At(kR), OdqSharedPtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MS_COLOR_MODE_COLOR))));
  o.Info(kR)->ClearCurrentValueCache();
  EXPECT_EQ(o.Evaluate(), kNone);
}

TEST_F(ExpressionTest, TheLowerRankingSideIsAskedForTheValueThatGivesTheTarget) {
  struct Case {
    const char* pszName;
    E::OperatorEnum eOperator;
    bool fLeftLower;  // else the right ranks lower, or both rank alike
    bool fAlike;
    int iLeft, iRight, iTarget;
    bool fResult;
    int iWrittenLeft, iWrittenRight;
  };
  const Case kaCases[] = {
      {"subtract, left lower", E::OPERATOR_SUBTRACT, true, false, 0, 3, 10, true, 13, kNone},
      {"subtract, right lower", E::OPERATOR_SUBTRACT, false, false, 3, 0, 10, true, kNone, -7},
      {"add, alike: the right", E::OPERATOR_ADD, false, true, 4, 0, 10, true, kNone, 6},
      {"multiply", E::OPERATOR_MULTIPLY, true, false, 0, 4, 10, true, 3, kNone},  // 2.5 away from zero
      {"divide, left", E::OPERATOR_DIVIDE, true, false, 0, 4, 5, true, 20, kNone},
      {"divide, right", E::OPERATOR_DIVIDE, false, false, 20, 0, 5, true, kNone, 4},
      {"percent, left", E::OPERATOR_PERCENT, true, false, 0, 4, 50, true, 2, kNone},
      {"percent, right", E::OPERATOR_PERCENT, false, false, 2, 0, 50, true, kNone, 4},
      // No value can reach the target: refused without change.
      {"multiply by zero", E::OPERATOR_MULTIPLY, true, false, 5, 0, 10, false, kNone, kNone},
      {"divide, right, zero target", E::OPERATOR_DIVIDE, false, false, 20, 5, 0, false, kNone, kNone},
      {"divide, left, zero divisor", E::OPERATOR_DIVIDE, true, false, 5, 0, 10, false, kNone, kNone},
      {"percent, right, zero target", E::OPERATOR_PERCENT, false, false, 20, 5, 0, false, kNone, kNone},
      {"percent, left, zero divisor", E::OPERATOR_PERCENT, true, false, 5, 0, 10, false, kNone, kNone},
      // The other side has no integer: nothing to solve, nothing changed.
      {"other side without value", E::OPERATOR_ADD, true, false, 1, kNone, 10, true, kNone, kNone},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Operands o(c.eOperator);
    o.Set(kL, c.iLeft);
    o.Set(kR, c.iRight);
    o.Rank(kL, c.fAlike ? 5 : c.fLeftLower ? 9 : 2);
    o.Rank(kR, c.fAlike ? 5 : c.fLeftLower ? 2 : 9);
    o.Host().ClearRecords();
    EXPECT_EQ(o.Satisfy(c.iTarget), c.fResult);
    EXPECT_EQ(o.Written(kL), c.iWrittenLeft);
    EXPECT_EQ(o.Written(kR), c.iWrittenRight);
  }
}

TEST_F(ExpressionTest, EqualityNamesAndPriorities) {
  const ConstrainableFeature oL(kL), oR(kR);
  EXPECT_TRUE(E(oL, E::OPERATOR_ADD, oR) == E(oL, E::OPERATOR_ADD, oR));
  EXPECT_FALSE(E(oL, E::OPERATOR_ADD, oR) == E(oL, E::OPERATOR_SUBTRACT, oR));
  EXPECT_FALSE(E(oL, E::OPERATOR_ADD, oR) == E(oR, E::OPERATOR_ADD, oL));
  EXPECT_EQ(Str(E::GetDebugDisplayStringForOperatorEnum(E::OPERATOR_PERCENT)), u"OPERATOR_PERCENT");
  EXPECT_EQ(Str(E::GetDebugDisplayStringForOperatorEnum(static_cast<E::OperatorEnum>(105))), u"[not cached]!");
  EXPECT_EQ(CountReports(u"Unrecognized Expression::OperatorEnum value of 105 (0x69)."), 1u);
  // Unspecialised: reported, and an empty priority rather than a read
  // through an empty pointer.
  ClearReports();
  EXPECT_FALSE(E(oL, E::OPERATOR_ADD, oR).GetLowestPriority().IsInitialized());
  EXPECT_FALSE(E(oL, E::OPERATOR_ADD, oR).GetLowestNaturalPriority().IsInitialized());
  EXPECT_EQ(CountReports(u"m_shpoLeftSideFeatureInfo.get() && m_shpoRightSideFeatureInfo.get()"), 2u);
  // Specialised: the lower of the two.
  Operands o(E::OPERATOR_ADD);
  for (DWORD dwLeft : {9u, 1u}) {
    o.Rank(kL, dwLeft);
    o.Rank(kR, 2);
    EXPECT_EQ(o.oExpression.GetLowestPriority().GetNumbers(), (std::vector<DWORD>{1, std::max<DWORD>(dwLeft, 2)}));
  }
}

}  // namespace

}  // namespace expressiontest
