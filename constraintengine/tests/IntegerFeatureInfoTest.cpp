// The integer feature information: conditions over the supported ranges,
// whether they can hold, the search for a satisfying integer, and the
// capability constraints that narrow the one supported range.
#include <gtest/gtest.h>

#include <climits>

#include "FeatureKindRig.h"
#include "IntegerFeatureInfo.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace integerfeatureinfotest {
using namespace kindtest;

namespace {

// Drives IntegerFeatureInfo against a fake host and checks its answers, its writes and its
// reports. A test builds an Integers rig with supported ranges, may set a current integer, and
// asks the info object whether a condition can hold, does hold or can be made to hold. The middle
// part follows the search: conditions cut a list of ranges, and a value is picked from the first
// range left. Repair tests first record a restriction without writing, then run another constraint
// against it. The last tests turn conditions into changes of the supported range on the host.
typedef OdqSharedPtr<const AttributeValue> ValuePtr;
typedef IntegerFeatureInfo::VecRangeType Ranges;
typedef std::vector<IntegerFeatureInfo::IntegerRange> RangeList;

ValuePtr Int(int i) { return ValuePtr(new IntegerValue(i)); }
ValuePtr Range(int iLow, int iHigh) { return ValuePtr(new RangeOfIntegerValue(iLow, iHigh)); }
ValuePtr Unspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }

// The type is checked before the cast, since a search can leave the pointer null and a range or an
// option is no IntegerValue. -99999 stands for both cases, so no table may use it as a real
// expected integer.
int NumberOf(const AttributeValue* kpo) {
  return kpo != nullptr && kpo->GetAttributeValueType() == AttributeValue::AVTE_INTEGER
             ? static_cast<const IntegerValue*>(kpo)->GetValue()
             : -99999;
}

// These are fragments of longer reports, line breaks included. The capability test also compares
// addresses to tell the operator refusal from the others, so a table entry has to name the array
// itself and not repeat the text.
const char16_t kszEntirely[] = u"to a range that is entirely unsupported.\n Developers should contact Dorrin";
const char16_t kszBreakingMkII[] = u"by breaking it into multiple supported ranges.\nThis is not currently supported by MkII.";
const char16_t kszBreakingSystem[] =
    u"by breaking it into multiple supported ranges.\nThis is not currently supported by the system.";
const char16_t kszOperators[] = u"Capability constraints involving <, >, <=, >= operators against Dimension features are "
                                u"not currently supported by MkII Constraint Engine.  Please report";

class IntegerFeatureInfoTest : public RecordingTest {};

// A rig on the integer feature with its supported ranges (none for {}).
struct Integers : Rig {
  explicit Integers(const Ranges& krvRanges, const SettingIdentifier& kroTarget = At(kInteger)) : Rig(kroTarget) {
    Host().SetIntegerRanges(kroTarget, krvRanges);
  }
  IntegerFeatureInfo& Info() { return Rig::Info<IntegerFeatureInfo>(); }
  // The value goes to the host behind the info object's back, so the cache has to be cleared or a
  // value read earlier could still be judged.
  void SetCurrent(int i) {
    Host().SetValue(Target(), OdqSharedPtr<AttributeValue>(new IntegerValue(i)));
    Info().ClearCurrentValueCache();
  }
  // The condition is fixed at "integer equals 1"; the tests hand the real comparison to the info
  // object. What varies is the trigger feature, which sets the priority, and the options. This
  // method hides Rig::Add, so a test that needs another condition has to call o.Rig::Add.
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    return Rig::Add(eTrigger, Condition(ConstrainableFeature(kInteger), DM::EQUAL_TO, 1), kroOptions);
  }
  // The search's answer and the integer it picked (-99999 for none).
  std::pair<int32_t, int> Find(DM::tagComparisonEnum eComparison, const ValuePtr& kshpoCondition) {
    ValuePtr shpoFound;
    // The answer tells how the value was found: the tests expect 1 for a free value, 2 for one
    // that hard restrictions forbid, and 0 for none.
    const int32_t i = Info().FindValueToSatisfyCondition(kshpoCondition, eComparison, ConditionOptions(), shpoFound, true);
    return {i, NumberOf(shpoFound.get())};
  }
};

// An empty range list means "not limited" for conditions and for the range check, so even
// GREATER_THAN INT_MAX counts as possible. IsValueSupported reads it the other way and refuses
// integers and ranges, while no value stays supported.
TEST_F(IntegerFeatureInfoTest, WithoutRangesEveryConditionCanHoldButNoIntegerIsSupported) {
  Integers o({});
  for (DM::tagComparisonEnum e : {DM::EQUAL_TO, DM::NOT_EQUAL_TO, DM::LESS_THAN, DM::GREATER_THAN,
                                  DM::LESS_THAN_OR_EQUAL_TO, DM::GREATER_THAN_OR_EQUAL_TO})
    for (const ValuePtr& kshpo : {Int(-5), Int(INT_MAX), Range(1, 2), Unspecified()}) {
      SCOPED_TRACE(testing::Message() << e << " " << Str(kshpo->GetDumpDisplayString(false)).size());
      EXPECT_TRUE(o.Info().IsConditionSatisfiable(e, {kshpo}, ConditionOptions()));
    }
  EXPECT_TRUE(o.Info().IsValueInSupportedRanges(12345));
  EXPECT_FALSE(o.Info().IsValueSupported(Int(5)));
  EXPECT_FALSE(o.Info().IsValueSupported(Range(1, 5)));
  EXPECT_TRUE(o.Info().IsValueSupported(Unspecified()));
}

// For an ordering against an integer the ends of the ranges decide: LESS_THAN 11 can hold on [10,
// 20] because 10 is below it, LESS_THAN 5 cannot. GREATER_THAN 5 on [1, 4] and [8, 9] can hold
// through the second range, so one failing range is not enough for a no.
TEST_F(IntegerFeatureInfoTest, WhetherAConditionCanHoldFollowsTheRanges) {
  struct Case {
    const char* pszName;
    Ranges vRanges;
    // An optional feature may also have no value. That is why NOT_EQUAL_TO 7 on [7, 7] can hold
    // when this is false and cannot when it is true.
    bool fRequired;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"not 50 of [1, 99]", {{1, 99}}, true, DM::NOT_EQUAL_TO, Int(50), true},
      {"not the only value, required", {{7, 7}}, true, DM::NOT_EQUAL_TO, Int(7), false},
      {"not the only value, optional", {{7, 7}}, false, DM::NOT_EQUAL_TO, Int(7), true},
      {"equal to a value outside", {{1, 99}}, false, DM::EQUAL_TO, Int(100), false},
      {"equal to a value of the second range", {{1, 9}, {20, 30}}, false, DM::EQUAL_TO, Int(25), true},
      {"below 5 of [10, 20]", {{10, 20}}, false, DM::LESS_THAN, Int(5), false},
      {"below 11 of [10, 20]", {{10, 20}}, false, DM::LESS_THAN, Int(11), true},
      // The bounds start from the ranges, not from +-1000000.
      {"below 1500000 of [2000000, 3000000]", {{2000000, 3000000}}, false, DM::LESS_THAN, Int(1500000), false},
      {"at most 1999999 of [2000000, 3000000]", {{2000000, 3000000}}, false, DM::LESS_THAN_OR_EQUAL_TO, Int(1999999), false},
      {"at most 2000000 of [2000000, 3000000]", {{2000000, 3000000}}, false, DM::LESS_THAN_OR_EQUAL_TO, Int(2000000), true},
      {"above -1500000 of [-3000000, -2000000]", {{-3000000, -2000000}}, false, DM::GREATER_THAN, Int(-1500000), false},
      {"at least -2000000 of [-3000000, -2000000]", {{-3000000, -2000000}}, false, DM::GREATER_THAN_OR_EQUAL_TO,
       Int(-2000000), true},
      {"above 5 of [1, 4] and [8, 9]", {{1, 4}, {8, 9}}, false, DM::GREATER_THAN, Int(5), true},
      {"not a range inside", {{1, 99}}, false, DM::NOT_EQUAL_TO, Range(5, 6), true},
      {"not a range outside", {{1, 99}}, false, DM::NOT_EQUAL_TO, Range(200, 300), false},
      {"equal to any range", {{1, 99}}, false, DM::EQUAL_TO, Range(200, 300), true},
      {"no value, required", {{1, 99}}, true, DM::EQUAL_TO, Unspecified(), false},
      {"no value, optional", {{1, 99}}, false, DM::EQUAL_TO, Unspecified(), true},
      {"some value, required", {{1, 99}}, true, DM::NOT_EQUAL_TO, Unspecified(), true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o(c.vRanges);
    o.Host().SetRequired(At(kInteger), c.fRequired);
    EXPECT_EQ(o.Info().IsConditionSatisfiable(c.eComparison, {c.shpoValue}, ConditionOptions()), c.fExpected);
  }
}

// The current integer is 7 throughout. On [1, 99] it could change, so a condition that holds is
// just satisfied; on [7, 7] no other integer exists and the answer becomes "always". EQUAL_TO a
// range means membership, so 7 satisfies [5, 9].
TEST_F(IntegerFeatureInfoTest, ConditionsJudgeTheCurrentIntegerAndAFixedOneAlwaysHolds) {
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED,
             A = FeatureInfo::CONDITION_SATISFIED_ALWAYS;
  struct Case {
    Ranges vRanges;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {{{1, 99}}, DM::EQUAL_TO, Int(7), S},          {{{1, 99}}, DM::EQUAL_TO, Int(8), N},
      {{{1, 99}}, DM::NOT_EQUAL_TO, Int(8), S},      {{{1, 99}}, DM::LESS_THAN, Int(8), S},
      {{{1, 99}}, DM::GREATER_THAN, Int(7), N},      {{{1, 99}}, DM::LESS_THAN_OR_EQUAL_TO, Int(7), S},
      {{{1, 99}}, DM::GREATER_THAN_OR_EQUAL_TO, Int(8), N},
      {{{1, 99}}, DM::EQUAL_TO, Range(5, 9), S},     {{{1, 99}}, DM::NOT_EQUAL_TO, Range(5, 9), N},
      {{{7, 7}}, DM::EQUAL_TO, Int(7), A},           {{{7, 7}}, DM::LESS_THAN, Int(8), A},
      {{{7, 7}}, DM::NOT_EQUAL_TO, Range(8, 9), A},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eComparison << " " << c.vRanges.front().second);
    Integers o(c.vRanges);
    o.SetCurrent(7);
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {c.shpoValue}, ConditionOptions()), c.eExpected);
  }
}

TEST_F(IntegerFeatureInfoTest, ASpecialPageIntegerWithoutItsOwnValueIsJudgedOnTheJobLevel) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  // Equality reports the job level; the orderings do not.
  for (const Case& c : {Case{DM::EQUAL_TO, FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE},
                        Case{DM::LESS_THAN_OR_EQUAL_TO, FeatureInfo::CONDITION_SATISFIED}}) {
    SCOPED_TRACE(c.eComparison);
    // The rig targets the front cover, but the value below goes on the job level. SetCurrent would
    // not do here: it writes to the rig's own target and would give the cover a value of its own.
    Integers o({{1, 99}}, SettingIdentifier(kCoverFront, kInteger));
    o.Host().SetValue(At(kInteger), OdqSharedPtr<AttributeValue>(new IntegerValue(7)));
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {Int(7)}, ConditionOptions()), c.eExpected);
  }
}

// A cut through the middle leaves two pieces, and the upper one comes first: [1, 30] without [10,
// 19] becomes [20, 30], [1, 9]. The comparison below is exact in order, because the search takes
// its value from the front of the list. Ranges that fail completely are dropped, so an empty list
// means nothing can satisfy the condition.
TEST_F(IntegerFeatureInfoTest, ConditionsNarrowAListOfRangesInPlace) {
  struct Case {
    const char* pszName;
    // A feature without ranges is entered as [INT_MIN, INT_MAX]. The cases at both ends guard the
    // arithmetic: LESS_THAN INT_MIN must empty the list, since INT_MIN - 1 does not fit an int,
    // and NOT_EQUAL_TO INT_MAX must yield no upper piece.
    RangeList vStart;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    RangeList vExpected;
  };
  const Case kaCases[] = {
      {"no value", {{1, 9}}, DM::EQUAL_TO, Unspecified(), {}},
      {"some value", {{1, 9}}, DM::NOT_EQUAL_TO, Unspecified(), {{1, 9}}},
      {"in a range", {{1, 9}, {20, 30}}, DM::EQUAL_TO, Range(5, 25), {{5, 9}, {20, 25}}},
      {"in a disjoint range", {{1, 9}, {20, 30}}, DM::EQUAL_TO, Range(11, 19), {}},
      {"outside a range", {{1, 30}}, DM::NOT_EQUAL_TO, Range(10, 19), {{20, 30}, {1, 9}}},
      {"outside a covering range", {{10, 19}, {40, 50}}, DM::NOT_EQUAL_TO, Range(0, 20), {{40, 50}}},
      {"outside a range at the low end", {{10, 19}}, DM::NOT_EQUAL_TO, Range(0, 12), {{13, 19}}},
      {"equal", {{1, 9}, {20, 30}}, DM::EQUAL_TO, Int(25), {{25, 25}}},
      {"not equal inside", {{-10, 10}}, DM::NOT_EQUAL_TO, Int(0), {{1, 10}, {-10, -1}}},
      {"not equal at the ends", {{0, 10}, {20, 30}, {5, 5}}, DM::NOT_EQUAL_TO, Int(5), {{6, 10}, {0, 4}, {20, 30}}},
      {"not the only value", {{5, 5}}, DM::NOT_EQUAL_TO, Int(5), {}},
      {"below", {{1, 9}, {20, 30}}, DM::LESS_THAN, Int(5), {{1, 4}}},
      {"above", {{1, 9}, {20, 30}}, DM::GREATER_THAN, Int(5), {{6, 9}, {20, 30}}},
      {"at most", {{1, 9}, {20, 30}}, DM::LESS_THAN_OR_EQUAL_TO, Int(20), {{1, 9}, {20, 20}}},
      {"at least", {{1, 9}, {20, 30}}, DM::GREATER_THAN_OR_EQUAL_TO, Int(9), {{9, 9}, {20, 30}}},
      {"below -3, no ranges", {{INT_MIN, INT_MAX}}, DM::LESS_THAN, Int(-3), {{INT_MIN, -4}}},
      {"below the lowest integer", {{INT_MIN, 0}}, DM::LESS_THAN, Int(INT_MIN), {}},
      {"above the highest integer", {{0, INT_MAX}}, DM::GREATER_THAN, Int(INT_MAX), {}},
      {"not the highest integer", {{INT_MIN, INT_MAX}}, DM::NOT_EQUAL_TO, Int(INT_MAX), {{INT_MIN, INT_MAX - 1}}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    IntegerFeatureInfo::ListOfRanges lst(c.vStart.begin(), c.vStart.end());
    IntegerFeatureInfo::ApplyConditionToPossibleValues(c.eComparison, c.shpoValue, lst);
    EXPECT_EQ(RangeList(lst.begin(), lst.end()), c.vExpected);
  }
}

// With no ranges, GREATER_THAN 3 leaves [4, INT_MAX] and the pick is 4. NOT_EQUAL_TO 0 on [-10,
// 10] leaves [1, 10] ahead of [-10, -1], so the answer is 1 and not -10.
TEST_F(IntegerFeatureInfoTest, TheSearchPicksFromTheFirstRangeLeft) {
  struct Case {
    const char* pszName;
    Ranges vRanges;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    int32_t iResult;
    int iPicked;
  };
  const Case kaCases[] = {
      {"a range in a range", {{5, 20}}, DM::EQUAL_TO, Range(7, 9), 1, 7},
      {"above 3, no ranges", {}, DM::GREATER_THAN, Int(3), 1, 4},
      {"below -3, no ranges", {}, DM::LESS_THAN, Int(-3), 1, -4},
      {"not 0 of [-10, 10]", {{-10, 10}}, DM::NOT_EQUAL_TO, Int(0), 1, 1},
      {"zero when inside", {{-10, 10}}, DM::EQUAL_TO, Range(-3, 8), 1, 0},
      {"nothing", {{1, 9}}, DM::EQUAL_TO, Int(10), 0, -99999},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o(c.vRanges);
    EXPECT_EQ(o.Find(c.eComparison, c.shpoValue), std::make_pair(c.iResult, c.iPicked));
  }
  struct PickCase {
    IntegerFeatureInfo::IntegerRange oRange;
    int32_t iPicked;
  };
  // Zero wins when the range holds it, otherwise the low end is taken, so [-8, -3] gives -8. A low
  // end of INT_MIN is treated as open and the high end is used: [INT_MIN, -4] gives -4. When both
  // ends are INT_MIN, that is also the result.
  for (const PickCase& c : {PickCase{{3, 8}, 3}, PickCase{{-3, 8}, 0}, PickCase{{-8, -3}, -8},
                            PickCase{{INT_MIN, -4}, -4}, PickCase{{INT_MIN, INT_MIN}, INT_MIN}})
    EXPECT_EQ(IntegerFeatureInfo::PickValidValue(c.oRange), c.iPicked);
}

TEST_F(IntegerFeatureInfoTest, ARestrictionToNoValueLeavesOnlyTheConditionAgainstIt) {
  Integers o({{1, 99}});
  ConstraintMkII* poRestriction = o.Rig::Add(
      enginetest::kMediaCol, Condition(ConstrainableFeature(kInteger), DM::EQUAL_TO, DM::VAL_UNSPECIFIED));
  FeaturePriority oBlocking;
  // The first flag asks for bookkeeping: the restriction enters the hard restrictions, which the
  // next lines rely on.
  o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Unspecified(), ConditionOptions(), poRestriction,
                                     true, false, false, oBlocking);
  ASSERT_EQ(o.Info().GetHardRestrictions().count(poRestriction), 1u);
  EXPECT_TRUE(o.Info().IsValueRestricted(5, o.Info().GetHardRestrictions()));
  // No integer in [11, 99] is free of the restriction, so the search falls back to the first one
  // that meets the condition and marks it with 2.
  EXPECT_EQ(o.Find(DM::GREATER_THAN, Int(10)), std::make_pair(2, 11));
  EXPECT_EQ(o.Info().GetHardRestrictionPriority(Int(11)).GetNumbers(), Rig::TriggerPriority(poRestriction).GetNumbers());
}

// The two demands clash: exactly 50 against more than 60. The search can find 61 only in spite of
// the restriction, and the outcome then depends on its kind. A default restriction gives way; an
// ordinary one blocks the write unless the override flag is set.
TEST_F(IntegerFeatureInfoTest, AnIntegerFoundOnlyAgainstRestrictionsIsWrittenWhenOnlyDefaultRestrictionsStand) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oRestriction;
    bool fOverride;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"default restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION), false, true},
      {"restriction", ConstraintMkIIOptions(), false, false},
      {"restriction, overridden", ConstraintMkIIOptions(), true, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o({{1, 99}});
    o.Host().SetRequired(At(kInteger), true);
    // The other constraint demands exactly 50.
    ConstraintMkII* poRestriction = o.Add(enginetest::kMediaCol, c.oRestriction);
    FeaturePriority oBlocking;
    o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Int(50), ConditionOptions(), poRestriction,
                                       true, false, false, oBlocking);
    // This one wants more than 60.
    ConstraintMkII* poConstraint = o.Add(enginetest::kFinishingsCol);
    EXPECT_EQ(o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::GREATER_THAN, Int(60), ConditionOptions(),
                                                 poConstraint, false, c.fOverride, false, oBlocking),
              c.fExpected);
    if (c.fExpected) {
      ASSERT_EQ(o.Host().GetWrites().size(), 1u);
      EXPECT_EQ(NumberOf(o.Host().GetWrites()[0].shpoValue.get()), 61);
    } else {
      EXPECT_TRUE(o.Host().GetWrites().empty());
      // A refusal hands back the priority of the constraint that stood in the way.
      EXPECT_EQ(oBlocking.GetNumbers(), Rig::TriggerPriority(poRestriction).GetNumbers());
    }
  }
}

// The current 50 lies outside [3, 8], so a value has to be written. The write must carry a single
// integer, hence the low end 3 and not the range itself.
TEST_F(IntegerFeatureInfoTest, ARangeChosenByTheRepairIsWrittenAsItsLowEnd) {
  Integers o({{1, 99}});
  o.SetCurrent(50);
  ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol);
  FeaturePriority oBlocking;
  EXPECT_TRUE(o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Range(3, 8), ConditionOptions(),
                                                 poConstraint, false, false, false, oBlocking));
  ASSERT_EQ(o.Host().GetWrites().size(), 1u);
  EXPECT_EQ(NumberOf(o.Host().GetWrites()[0].shpoValue.get()), 3);
  ValuePtr shpo = Range(3, 8);
  o.Info().ConvertRangeToValue(shpo);
  EXPECT_EQ(NumberOf(shpo.get()), 3);
}

// A range counts as supported when it overlaps a supported one: [8, 12] reaches into both ranges,
// [10, 11] falls in the gap. An unset integer counts as no value, so it passes for an optional
// feature and fails for a required one.
TEST_F(IntegerFeatureInfoTest, ValuesAreSupportedWithinTheRanges) {
  struct Case {
    const char* pszName;
    bool fRequired;
    ValuePtr shpoValue;
    bool fExpected;
  };
  const OdqSharedPtr<AttributeValue> shpoUnsetInteger(new IntegerValue());
  const Case kaCases[] = {
      {"inside", false, Int(15), true},
      {"between the ranges", false, Int(10), false},
      {"overlapping range", false, Range(8, 12), true},
      {"range between", false, Range(10, 11), false},
      {"unset integer, optional", false, ValuePtr::StaticCastFrom(shpoUnsetInteger), true},
      {"unset integer, required", true, ValuePtr::StaticCastFrom(shpoUnsetInteger), false},
      {"no value, required", true, Unspecified(), false},
      {"nothing, optional", false, ValuePtr(), true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o({{1, 9}, {12, 20}});
    o.Host().SetRequired(At(kInteger), c.fRequired);
    EXPECT_EQ(o.Info().IsValueSupported(c.shpoValue), c.fExpected);
  }
  Integers o({{1, 9}});
  ClearReports();
  // An option other than the wildcard does not belong on an integer feature: the answer is no,
  // with one report.
  EXPECT_FALSE(o.Info().IsValueSupported(ValuePtr(new OptionValue(ValueId(kNormal)))));
  EXPECT_EQ(CountReports(u"X_VERIFY"), 1u);
}

// The outcome must remain one range, because the host takes a single low and high. Removing an end
// or a stretch over an end works: NOT_EQUAL_TO [0, 10] on [1, 999] leaves [11, 999]. Taking 500
// out would leave two ranges and is refused, as is taking away the sole value of [7, 7]. EQUAL_TO
// [50, 5000] is clipped to [50, 999].
TEST_F(IntegerFeatureInfoTest, CapabilityConstraintsNarrowTheOneRangeOrAreRefused) {
  struct Case {
    const char* pszName;
    Ranges vRanges;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    // Empty together with a null refusal means the condition changes nothing, as for EQUAL_TO [1,
    // 999] on that very range or NOT_EQUAL_TO a range beyond it.
    std::vector<std::pair<int32_t, int32_t>> vWritten;
    const char16_t* pszRefusal;
  };
  const Ranges k1to999{{1, 999}};
  const Case kaCases[] = {
      {"equal to a value", k1to999, DM::EQUAL_TO, Int(50), {{50, 50}}, nullptr},
      {"equal to a value outside", k1to999, DM::EQUAL_TO, Int(1000), {}, kszEntirely},
      {"equal to a range inside", k1to999, DM::EQUAL_TO, Range(1, 100), {{1, 100}}, nullptr},
      {"equal to a range past the end", k1to999, DM::EQUAL_TO, Range(50, 5000), {{50, 999}}, nullptr},
      {"equal to a covering range (kept as refused)", k1to999, DM::EQUAL_TO, Range(0, 5000), {}, kszEntirely},
      {"equal to the range", k1to999, DM::EQUAL_TO, Range(1, 999), {}, nullptr},
      {"equal to a range above", k1to999, DM::EQUAL_TO, Range(2000, 3000), {}, kszEntirely},
      {"equal to a range below", k1to999, DM::EQUAL_TO, Range(-10, -5), {}, kszEntirely},
      {"not the low end", k1to999, DM::NOT_EQUAL_TO, Int(1), {{2, 999}}, nullptr},
      {"not the high end", k1to999, DM::NOT_EQUAL_TO, Int(999), {{1, 998}}, nullptr},
      {"not a value inside", k1to999, DM::NOT_EQUAL_TO, Int(500), {}, kszBreakingMkII},
      {"not the only value", {{7, 7}}, DM::NOT_EQUAL_TO, Int(7), {}, kszEntirely},
      {"not a range over the low end", k1to999, DM::NOT_EQUAL_TO, Range(0, 10), {{11, 999}}, nullptr},
      {"not a range inside", k1to999, DM::NOT_EQUAL_TO, Range(10, 20), {}, kszBreakingSystem},
      {"not a range over the high end", k1to999, DM::NOT_EQUAL_TO, Range(500, 2000), {{1, 499}}, nullptr},
      {"not a range above", k1to999, DM::NOT_EQUAL_TO, Range(2000, 3000), {}, nullptr},
      {"not a range below", k1to999, DM::NOT_EQUAL_TO, Range(-10, -5), {}, nullptr},
      {"not a covering range", k1to999, DM::NOT_EQUAL_TO, Range(0, 5000), {}, kszEntirely},
      {"not the highest integer", {{INT_MAX, INT_MAX}}, DM::NOT_EQUAL_TO, Int(INT_MAX), {}, kszEntirely},
      {"not the lowest integer, no range", {}, DM::NOT_EQUAL_TO, Int(INT_MIN), {{INT_MIN + 1, INT_MAX}}, nullptr},
      {"below", k1to999, DM::LESS_THAN, Int(5), {}, kszOperators},
      {"equal to a value, no range", {}, DM::EQUAL_TO, Int(7), {{7, 7}}, nullptr},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o(c.vRanges);
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol);
    // Cleared after the rig and the constraint are set up, so the counts below belong to the call
    // under test.
    ClearReports();
    o.Info().ProcessCapabilitiesConstraint(c.eComparison, {c.shpoValue}, ConditionOptions(), poConstraint);
    std::vector<std::pair<int32_t, int32_t>> vWritten;
    for (const auto& kro : o.Host().GetCapabilityChanges()) {
      EXPECT_EQ(kro.eKind, FakeConstraintHost::CAP_SET_INTEGER_RANGE);
      // Guards the limits of int: taking INT_MAX out of [INT_MAX, INT_MAX] must end in a refusal,
      // not in a range whose low end lies past its high end.
      EXPECT_LE(kro.iLow, kro.iHigh);
      vWritten.emplace_back(kro.iLow, kro.iHigh);
    }
    EXPECT_EQ(vWritten, c.vWritten);
    EXPECT_EQ(CountReports(u"Failure!"), c.pszRefusal != nullptr ? 1u : 0u);
    if (c.pszRefusal != nullptr) {
      EXPECT_EQ(CountReports(c.pszRefusal), 1u);
      // Refusals about ranges name the constraint by number; the one about operators is expected
      // without it. The comparison with kszOperators is one of addresses.
      EXPECT_EQ(CountReports(Str(CXString::FormatString(u"Constraint #%u", poConstraint->GetConstraintNumber())).c_str()),
                c.pszRefusal == kszOperators ? 0u : 1u);
    }
  }
}

// EQUAL_TO no value means the feature may not have one, so it becomes unsupported; NOT_EQUAL_TO no
// value makes it required. With CRE_PREVENT_CAPABILITY_REMOVAL the removal is not carried out.
TEST_F(IntegerFeatureInfoTest, CapabilityConstraintsOnNoValueRemoveOrRequireTheFeatureUnlessPrevented) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::tagComparisonEnum eComparison;
    std::vector<FakeConstraintHost::CapabilityChangeEnum> veChanges;
  };
  const Case kaCases[] = {
      {"no value only", ConstraintMkIIOptions(), DM::EQUAL_TO, {FakeConstraintHost::CAP_MAKE_UNSUPPORTED}},
      {"some value", ConstraintMkIIOptions(), DM::NOT_EQUAL_TO, {FakeConstraintHost::CAP_MAKE_REQUIRED}},
      {"prevented", ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL), DM::EQUAL_TO, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Integers o({{1, 9}});
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, c.oOptions);
    o.Info().ProcessCapabilitiesConstraint(c.eComparison, {Unspecified()}, ConditionOptions(), poConstraint);
    std::vector<FakeConstraintHost::CapabilityChangeEnum> veChanges;
    for (const auto& kro : o.Host().GetCapabilityChanges()) veChanges.push_back(kro.eKind);
    EXPECT_EQ(veChanges, c.veChanges);
    // The info object must show the removal at once: the feature is unsupported exactly when the
    // one change was CAP_MAKE_UNSUPPORTED.
    EXPECT_EQ(o.Info().IsFeatureSupported(), c.veChanges != std::vector<FakeConstraintHost::CapabilityChangeEnum>{
                                                                FakeConstraintHost::CAP_MAKE_UNSUPPORTED});
  }
  // More than one range: reported, and the whole 32-bit range is narrowed.
  Integers o({{1, 9}, {20, 30}});
  ClearReports();
  o.Info().ProcessCapabilitiesConstraint(DM::EQUAL_TO, {Int(25)}, ConditionOptions(), o.Add(enginetest::kMediaCol));
  EXPECT_EQ(CountReports(u"with multiple supported ranges. MkII is not currently able to handle this."), 1u);
  ASSERT_EQ(o.Host().GetCapabilityChanges().size(), 1u);
  EXPECT_EQ(o.Host().GetCapabilityChanges()[0].iLow, 25);
}

}  // namespace

}  // namespace integerfeatureinfotest
