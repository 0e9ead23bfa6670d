// The date-time feature information: times compared as opaque values, the
// unspecified state, the repair candidates and condition values of another
// type.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "CXString.h"
#include "DateTimeFeatureInfo.h"
#include "DateTimeValue.h"
#include "FeatureKindRig.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace datetimefeatureinfotest {
using namespace kindtest;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

UtcTime At64(LONG64 ll) {
  UtcTime o;
  o.SetWithTime64(ll);
  return o;
}
// Every setter clears the daylight mark of the UTC breakdown, so a time
// that carries one is made by writing the breakdown: the object's first member.
UtcTime WithDaylightMark(const UtcTime& kro) {
  // The cast below relies on this: the address of a standard-layout object is also the address of
  // its first member.
  static_assert(std::is_standard_layout_v<UtcTime>);
  UtcTime o(kro);
  struct tm* ptmBreakdown = reinterpret_cast<struct tm*>(&o);
  const struct tm tmRead = o.GetTimeInUtc();
  // Checked before the write: the bytes at the start of the copy must match the breakdown
  // GetTimeInUtc returns, otherwise tm_isdst would be written into some other member.
  EXPECT_EQ(std::memcmp(ptmBreakdown, &tmRead, sizeof(struct tm)), 0);
  ptmBreakdown->tm_isdst = 1;
  return o;
}
// Two calls for the same time give two separate objects, so a match between them has to come from
// their contents and not from their address.
ValuePtr Time(const UtcTime& kro) { return ValuePtr(new DateTimeValue(kro)); }
ValuePtr Time(LONG64 ll) { return Time(At64(ll)); }
ValuePtr Unspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }

constexpr LONG64 kT = 1710498645;  // 2024-03-15T10:30:45Z
constexpr const char16_t* kszMalformed = u"Malformed constraint:  UtcTime conditions can only use operators { ==, != }.";

class DateTimeFeatureInfoTest : public RecordingTest {};

// A rig whose target can start out with a time. A test adds restrictions or preferences with Add
// and then Record, sets the host's flags through Host(), and only then questions Info().
struct Times : Rig {
  explicit Times(const ValuePtr& kshpoCurrent, const SettingIdentifier& kroTarget = At(kDateTime)) : Rig(kroTarget) {
    // A null pointer leaves the target without a value of its own, which the job-level test needs.
    // The value is cloned because the host takes a pointer to a non-const value while ValuePtr
    // points to a const one; release() passes ownership of the clone to the new shared pointer.
    if (kshpoCurrent) Host().SetValue(kroTarget, OdqSharedPtr<AttributeValue>(kshpoCurrent->Clone().release()));
  }
  DateTimeFeatureInfo& Info() { return Rig::Info<DateTimeFeatureInfo>(); }
  // The condition here only completes the constraint; the comparison and value that matter are
  // given to Record. The options set the kind of constraint, and so whether the record counts as a
  // hard restriction, a light restriction or a preference.
  ConstraintMkII* Add(const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    return Rig::Add(enginetest::kMediaCol, Condition(ConstrainableFeature(kDateTime), DM::EQUAL_TO, true), kroOptions);
  }
  // Leaves a record of the comparison and value by asking the feature to satisfy that condition
  // for the constraint. The constraint's address is the key the record is found under later, as in
  // GetPreferences().count(). The blocking priority is an output that is dropped here.
  void Record(const ConstraintMkII* kpoConstraint, DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
              const ConditionOptions& kroOptions = ConditionOptions()) {
    FeaturePriority oBlocking;
    Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, eComparison, kshpoValue, kroOptions, kpoConstraint, true,
                                     false, false, oBlocking);
  }
};

// The daylight mark does take part in equality, the day of the week does not: the same second with
// tm_isdst set to 1 is unequal to kT, while oParsed is equal to it.
TEST_F(DateTimeFeatureInfoTest, TimesAreEqualByTheirFieldsNotByTheDayOfTheWeekOrYear) {
  // The same wall clock read without conversion carries no day of the week or year.
  UtcTime oParsed = At64(0);
  ASSERT_TRUE(oParsed.SetWithIso8601String(CXString(u"2024-03-15T10:30:45Z"), false));
  // Guards the second row: if both breakdowns had the same day of the week, that row would pass
  // without showing that the field is ignored.
  ASSERT_NE(oParsed.GetTimeInUtc().tm_wday, At64(kT).GetTimeInUtc().tm_wday);
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    bool fImmutable;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED;
  // The current value is kT throughout. An immutable value turns a satisfied condition into the
  // 'always' result, but an unsatisfied one stays plainly unsatisfied, for == as well as for !=.
  const Case kaCases[] = {
      {"same time", DM::EQUAL_TO, Time(kT), false, S},
      {"same fields, other day of the week", DM::EQUAL_TO, Time(oParsed), false, S},
      {"same fields, other daylight mark", DM::EQUAL_TO, Time(WithDaylightMark(At64(kT))), false, N},
      {"same fields, other daylight mark, !=", DM::NOT_EQUAL_TO, Time(WithDaylightMark(At64(kT))), false, S},
      {"a second later", DM::EQUAL_TO, Time(kT + 1), false, N},
      {"a second later, !=", DM::NOT_EQUAL_TO, Time(kT + 1), false, S},
      {"same time, !=", DM::NOT_EQUAL_TO, Time(kT), false, N},
      {"immutable, equal", DM::EQUAL_TO, Time(kT), true, FeatureInfo::CONDITION_SATISFIED_ALWAYS},
      {"immutable, unequal is not 'always'", DM::EQUAL_TO, Time(kT + 60), true, N},
      {"immutable, != equal is not 'always'", DM::NOT_EQUAL_TO, Time(kT), true, N},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A new rig for each row keeps the immutable flag and any current value already read from
    // reaching the next row.
    Times o(Time(kT));
    o.Host().SetImmutable(o.Target(), c.fImmutable);
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {c.shpoCondition}, ConditionOptions()), c.eExpected);
  }
}

// A malformed condition is reported once and then counts as satisfied. The later check asks with
// EQUAL_TO in all rows, so the ordering row, whose value is a real time, gives 1 there, while the
// option and the integer give 0.
TEST_F(DateTimeFeatureInfoTest, AConditionValueThatIsNoTimeOrAnOrderingIsMalformed) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
  };
  const Case kaCases[] = {
      {"ordering", DM::LESS_THAN, Time(kT)},
      {"an option", DM::EQUAL_TO, ValuePtr(new OptionValue(ValueId(kNormal)))},
      {"an integer", DM::NOT_EQUAL_TO, ValuePtr(new IntegerValue(5))},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Times o(Time(kT));
    ClearReports();
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {c.shpoCondition}, ConditionOptions()),
              FeatureInfo::CONDITION_SATISFIED);
    EXPECT_EQ(CountReports(kszMalformed), 1u);
    // Nor does the search take it for a time.
    EXPECT_EQ(o.Info().DoesValueSatisfyCondition(Time(kT), c.shpoCondition, DM::EQUAL_TO,
                                                 ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED),
              c.eComparison == DM::LESS_THAN ? 1 : 0);
  }
}

// The job's time decides the outcome, so the result names the job level whether or not the page's
// own setting is immutable; it is not raised to the 'always' result.
TEST_F(DateTimeFeatureInfoTest, ASpecialPageWithoutItsOwnTimeIsJudgedOnTheJobLevelTime) {
  for (bool fImmutable : {false, true}) {
    SCOPED_TRACE(fImmutable);
    // The target is the cover page and gets no value; the next line sets kT on the job-level
    // identifier instead.
    Times o(ValuePtr(), SettingIdentifier(kCoverFront, kDateTime));
    o.Host().SetValue(At(kDateTime), OdqSharedPtr<AttributeValue>(new DateTimeValue(At64(kT))));
    o.Host().SetImmutable(o.Target(), fImmutable);
    EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Time(kT)}, ConditionOptions()),
              FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE);
  }
}

// Classes a single candidate without searching. The condition is judged first: a candidate that
// fails it gives 0 whatever is recorded, and the restrictions only grade one that passes.
TEST_F(DateTimeFeatureInfoTest, CandidatesAreClassedByTheConditionAndTheRestrictions) {
  struct Case {
    const char* pszName;
    bool fRequired;
    int iRecord;  // 0 none; 1 hard "no value"; 2 light "some value"; 3 hard "!= T"; 4 hard "== no value"
    ValuePtr shpoCandidate;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    // Decides how a missing value is judged against a real time: 'no value == T' gives 0 with the
    // AND treatment and 1 with the OR treatment.
    int32_t eTreatment;
    // 0: the candidate does not meet the condition or is not allowed; 1: it does and nothing
    // restricts it; 2: a hard restriction stands against it; 3: only a light one does.
    int32_t iExpected;
  };
  const int32_t kAnd = ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED, kOr = ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  const Case kaCases[] = {
      {"no value == no value", false, 0, Unspecified(), DM::EQUAL_TO, Unspecified(), kAnd, 1},
      {"no value == no value, required", true, 0, Unspecified(), DM::EQUAL_TO, Unspecified(), kAnd, 0},
      {"no value, hard unspecified restriction", false, 1, Unspecified(), DM::EQUAL_TO, Unspecified(), kAnd, 2},
      {"no value, light unspecified restriction", false, 2, Unspecified(), DM::EQUAL_TO, Unspecified(), kAnd, 3},
      {"no value == T", false, 0, Unspecified(), DM::EQUAL_TO, Time(kT), kAnd, 0},
      {"no value == T or unspecified", false, 0, Unspecified(), DM::EQUAL_TO, Time(kT), kOr, 1},
      {"T == no value", false, 0, Time(kT), DM::EQUAL_TO, Unspecified(), kAnd, 0},
      {"T != no value", false, 0, Time(kT), DM::NOT_EQUAL_TO, Unspecified(), kAnd, 1},
      {"T != no value, every time restricted", false, 4, Time(kT), DM::NOT_EQUAL_TO, Unspecified(), kAnd, 2},
      {"T restricted by != T", false, 3, Time(kT), DM::EQUAL_TO, Time(kT), kAnd, 2},
      {"another time not restricted by != T", false, 3, Time(kT + 1), DM::EQUAL_TO, Time(kT + 1), kAnd, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The current time differs from all candidates and condition values in the table, so no result
    // can come from the current value by accident.
    Times o(Time(kT + 5));
    o.Host().SetRequired(o.Target(), c.fRequired);
    const ConstraintMkIIOptions kLight(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
    // Row value 4 records '== no value' as a hard restriction, which goes against any time at all;
    // that is why kT meets '!= no value' and still gives 2.
    switch (c.iRecord) {
      case 1: o.Record(o.Add(), DM::NOT_EQUAL_TO, Unspecified()); break;
      case 2: o.Record(o.Add(kLight), DM::NOT_EQUAL_TO, Unspecified()); break;
      case 3: o.Record(o.Add(), DM::NOT_EQUAL_TO, Time(kT)); break;
      case 4: o.Record(o.Add(), DM::EQUAL_TO, Unspecified()); break;
      default: break;
    }
    EXPECT_EQ(o.Info().DoesValueSatisfyCondition(c.shpoCandidate, c.shpoCondition, c.eComparison, c.eTreatment),
              c.iExpected);
  }
}

// Times cannot be listed like options, so the search can only offer 'no value' and times that
// recorded light restrictions name. A time that appears in the condition alone is not found: the
// last row gives 0 and hands out nothing.
TEST_F(DateTimeFeatureInfoTest, TheOwnSearchTriesNoValueThenTheLightlyRestrictedTimes) {
  struct Case {
    const char* pszName;
    bool fRequired;
    bool fLightEqualT;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    int32_t iExpected;
    ValuePtr shpoFound;
  };
  const Case kaCases[] = {
      {"no value", false, false, DM::EQUAL_TO, Unspecified(), 1, Unspecified()},
      {"T, named by a light restriction", true, true, DM::EQUAL_TO, Time(kT), 1, Time(kT)},
      {"T, named by nothing", true, false, DM::EQUAL_TO, Time(kT), 0, ValuePtr()},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Times o(Time(kT + 5));
    o.Host().SetRequired(o.Target(), c.fRequired);
    // This record is what makes kT known to the search; without it the same condition ends in the
    // last row's result.
    if (c.fLightEqualT) o.Record(o.Add(ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)), DM::EQUAL_TO, Time(kT));
    ValuePtr shpoFound;
    EXPECT_EQ(o.Info().FindValueToSatisfyCondition(c.shpoCondition, c.eComparison, ConditionOptions(), shpoFound, true),
              c.iExpected);
    // Stops the test on a mismatch, so that the comparison below never dereferences a null
    // pointer.
    ASSERT_EQ(static_cast<bool>(shpoFound), static_cast<bool>(c.shpoFound));
    if (c.shpoFound) {
      EXPECT_TRUE(shpoFound->IsEqual(*c.shpoFound));
    }
  }
}

// The argument names the constraint to leave out. With nullptr the preference counts; with its own
// constraint passed, no other one prefers the time and the answer is false.
TEST_F(DateTimeFeatureInfoTest, APreferenceOfTheSameTimeByAnotherConstraintCounts) {
  Times o(Time(kT));
  ConstraintMkII* poPreference = o.Add(ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
  o.Record(poPreference, DM::EQUAL_TO, Time(kT));
  // Makes sure the record went to the preferences, since the expectations of false below would
  // also hold with nothing recorded.
  ASSERT_EQ(o.Info().GetPreferences().count(poPreference), 1u);
  EXPECT_TRUE(o.Info().IsCurrentValuePreferredByAnotherConstraint(nullptr));
  EXPECT_FALSE(o.Info().IsCurrentValuePreferredByAnotherConstraint(poPreference));
  EXPECT_FALSE(o.Info().IsValuePreferredByAnotherConstraint(nullptr, At64(kT + 1)));
  // A changed value is read afresh.
  o.Host().SetValue(o.Target(), OdqSharedPtr<AttributeValue>(new DateTimeValue(At64(kT + 1))));
  // Has to come after the host's value is changed and before the next question, because the
  // earlier calls have already read the current time.
  o.Info().ClearCurrentValueCache();
  EXPECT_FALSE(o.Info().IsCurrentValuePreferredByAnotherConstraint(nullptr));
}

}  // namespace

}  // namespace datetimefeatureinfotest
