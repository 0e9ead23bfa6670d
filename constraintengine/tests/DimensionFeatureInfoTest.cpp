// The length feature information: comparisons at the condition's units, the
// supported range, the value search (narrowing, excluded lengths, whole-unit
// picking) and capability constraints that narrow the supported range.
#include <gtest/gtest.h>

#include "CXString.h"
#include "DimensionFeatureInfo.h"
#include "DimensionValue.h"
#include "FeatureKindRig.h"
#include "OptionValue.h"
#include "RangeOfDimensionValue.h"
#include "RecordedReports.h"
#include "TestDimensions.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace dimensionfeatureinfotest {
using namespace kindtest;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;

using ordantest::Mm;
using ordantest::Um;
ValuePtr Len(const Dimension& kro) { return ValuePtr(new DimensionValue(kro)); }
ValuePtr LenMm(double d) { return Len(Mm(d)); }
ValuePtr RangeMm(double dLow, double dHigh) { return ValuePtr(new RangeOfDimensionValue(Mm(dLow), Mm(dHigh))); }
ValuePtr Unspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }

// These are pieces of report texts, used with CountReports to tell apart the reasons for which a
// capability constraint is turned down.
constexpr const char16_t* kszEntirely = u"to a range that is entirely unsupported.";
constexpr const char16_t* kszSplit = u"by breaking it into multiple supported ranges.";
constexpr const char16_t* kszOrdering = u"Capability constraints involving <, >, <=, >= operators against Dimension features";

class DimensionFeatureInfoTest : public RecordingTest {};

// A rig whose target supports the lengths from dLowMm to dHighMm. The current length is optional,
// since the search and capability tests work from the supported range alone.
struct Lengths : Rig {
  Lengths(double dLowMm, double dHighMm, const ValuePtr& kshpoCurrent = ValuePtr(),
          const SettingIdentifier& kroTarget = At(kDimension))
      : Rig(kroTarget) {
    // The range is given in millimetres here but read back by Written in thousandths, so an end of
    // 100 shows up there as 100000.
    Host().SetDimensionRange(kroTarget, dLowMm, dHighMm);
    // Cloned because the host wants a non-const value; the new shared pointer takes over the
    // clone.
    if (kshpoCurrent) Host().SetValue(kroTarget, OdqSharedPtr<AttributeValue>(kshpoCurrent->Clone().release()));
  }
  DimensionFeatureInfo& Info() { return Rig::Info<DimensionFeatureInfo>(); }
  // The condition is a filler, as the comparison and value come from Record or from the call under
  // test. The options matter: by default a record becomes a hard restriction, with a preference
  // type it becomes a preference.
  ConstraintMkII* Add(const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    return Rig::Add(enginetest::kMediaCol, Condition(ConstrainableFeature(kDimension), DM::EQUAL_TO, true), kroOptions);
  }
  void Record(const ConstraintMkII* kpoConstraint, DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue) {
    FeaturePriority oBlocking;
    Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, eComparison, kshpoValue, ConditionOptions(), kpoConstraint,
                                     true, false, false, oBlocking);
  }
  // The supported range the last capability change wrote, in thousandths of a millimetre.
  std::pair<int32_t, int32_t> Written() {
    // Searches from the newest change backwards and skips changes of other kinds. With no range
    // written the result is {0, 0}, which the tables use to mean 'nothing written'; no row may
    // therefore expect a real range of 0 to 0.
    for (auto it = Host().GetCapabilityChanges().rbegin(); it != Host().GetCapabilityChanges().rend(); ++it)
      if (it->eKind == FakeConstraintHost::CAP_SET_DIMENSION_RANGE) return {it->iLow, it->iHigh};
    return {0, 0};
  }
};

// Equality in the given units also governs the orderings: in millimetres 10.2 and 10.4 are the
// same length, so < is false and <= is true. In thousandths they are 10200 and 10400, so == is
// false and < is true.
TEST_F(DimensionFeatureInfoTest, EqualityIsJudgedInTheGivenUnitsAndOrderingInThousandthsOfAMillimetre) {
  struct Case {
    const char* pszName;
    Dimension oLeft;
    DM::tagComparisonEnum eComparison;
    Dimension oRight;
    Dimension::UnitsEnum eUnits;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"10.2 == 10.4 in mm", Mm(10.2), DM::EQUAL_TO, Mm(10.4), Dimension::UNITS_MMS, true},
      {"10.2 < 10.4 in mm", Mm(10.2), DM::LESS_THAN, Mm(10.4), Dimension::UNITS_MMS, false},
      {"10.2 <= 10.4 in mm", Mm(10.2), DM::LESS_THAN_OR_EQUAL_TO, Mm(10.4), Dimension::UNITS_MMS, true},
      {"10.2 == 10.4 in um", Mm(10.2), DM::EQUAL_TO, Mm(10.4), Dimension::UNITS_THOUSANDTHS_OF_MMS, false},
      {"10.2 < 10.4 in um", Mm(10.2), DM::LESS_THAN, Mm(10.4), Dimension::UNITS_THOUSANDTHS_OF_MMS, true},
      {"10.2 > 10.4 in um", Mm(10.2), DM::GREATER_THAN, Mm(10.4), Dimension::UNITS_THOUSANDTHS_OF_MMS, false},
      {"1 inch == 25.4 mm", Dimension(1.0, Dimension::UNITS_INCHES), DM::EQUAL_TO, Mm(25.4), Dimension::UNITS_MMS, true},
      {"a contains test", Mm(1), DM::CONTAINS, Mm(1), Dimension::UNITS_MMS, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    EXPECT_EQ(DimensionFeatureInfo::Compare(c.oLeft, c.eComparison, c.oRight, c.eUnits), c.fExpected);
    // An operator that is neither an equality nor an ordering gives false and leaves one report;
    // the other operators must leave none.
    EXPECT_EQ(CountReports(u"unreachable code"), c.eComparison == DM::CONTAINS ? 1u : 0u);
  }
}

TEST_F(DimensionFeatureInfoTest, ConditionsCompareTheCurrentLengthInTheConditionsUnits) {
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED;
  struct Case {
    const char* pszName;
    // The supported range, which matters in the last row: with 210 as both ends the length cannot
    // change, so a satisfied condition is satisfied for good.
    double dLow, dHigh;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"210 == 210.3 mm", 100, 300, DM::EQUAL_TO, LenMm(210.3), S},
      {"210 == 210300 um", 100, 300, DM::EQUAL_TO, Len(Um(210300)), N},
      {"210 >= 50", 100, 300, DM::GREATER_THAN_OR_EQUAL_TO, LenMm(50), S},
      {"210 < 50", 100, 300, DM::LESS_THAN, LenMm(50), N},
      {"a range is read as its lower end", 100, 300, DM::EQUAL_TO, RangeMm(210, 250), S},
      {"the only supported length", 210, 210, DM::EQUAL_TO, LenMm(210), FeatureInfo::CONDITION_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(c.dLow, c.dHigh, LenMm(210));
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {c.shpoCondition}, ConditionOptions()), c.eExpected);
  }
  // A special page without its own length inherits the job's.
  Lengths o(0, 500, ValuePtr(), SettingIdentifier(kCoverFront, kDimension));
  // The value goes on the job-level identifier while the rig's target is the cover page. 100 >= 50
  // holds, and the result says that the job's length was used.
  o.Host().SetValue(At(kDimension), OdqSharedPtr<AttributeValue>(new DimensionValue(Mm(100))));
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::GREATER_THAN_OR_EQUAL_TO, {LenMm(50)}, ConditionOptions()),
            FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE);
}

// The ends of the range belong to it and are compared in thousandths: 99999.6 counts as 100000 and
// is supported, 99998 is not. A range has to fit with both ends, so 150 to 301 fails against 100
// to 300.
TEST_F(DimensionFeatureInfoTest, SupportedValuesLieInTheSupportedRange) {
  struct Case {
    const char* pszName;
    bool fRequired;
    ValuePtr shpoValue;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"0.0004 mm below the lower end", false, Len(Um(99999.6)), true},
      {"0.002 mm below the lower end", false, Len(Um(99998)), false},
      {"the upper end", false, LenMm(300), true},
      {"a range inside", false, RangeMm(150, 200), true},
      {"a range past the end", false, RangeMm(150, 301), false},
      {"no value, optional", false, Unspecified(), true},
      {"no value, required", true, Unspecified(), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(100, 300);
    o.Host().SetRequired(o.Target(), c.fRequired);
    EXPECT_EQ(o.Info().IsValueSupported(c.shpoValue), c.fExpected);
  }
  // On a required feature, NOT_EQUAL_TO a length cannot hold when that length is all there is, at millimetres.
  for (double dHigh : {100.4, 101.0}) {
    SCOPED_TRACE(dHigh);
    Lengths o(100, dHigh);
    o.Host().SetRequired(o.Target(), true);
    // Expects false for 100.4, which is the same as 100 in whole millimetres and leaves no other
    // length, and true for 101. The margin of 0.1 keeps the expectation from resting on an exact
    // comparison of doubles.
    EXPECT_EQ(o.Info().IsConditionSatisfiable(DM::NOT_EQUAL_TO, {LenMm(100)}, ConditionOptions()), dHigh > 101 - 0.1);
  }
}

// Recording '== range' restricts lengths outside it, '!= range' those inside. A single length is
// compared at its own units, so '!= 150' also restricts 150.3. An ordering against a range has no
// meaning here: it is reported and the length is treated as restricted.
TEST_F(DimensionFeatureInfoTest, RestrictionsOnRangesAndTheirPriority) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoRecorded;
    double dLength;
    bool fRestricted;
    // Reports expected from IsValueRestricted. The priority check uses it too, to recognise the
    // row whose restriction gives no priority.
    size_t cReports;
  };
  const Case kaCases[] = {
      {"== range, outside", DM::EQUAL_TO, RangeMm(100, 200), 99, true, 0},
      {"== range, inside", DM::EQUAL_TO, RangeMm(100, 200), 150, false, 0},
      {"!= range, inside", DM::NOT_EQUAL_TO, RangeMm(100, 200), 150, true, 0},
      {"< range is reported", DM::LESS_THAN, RangeMm(100, 200), 150, true, 1},
      {"!= length", DM::NOT_EQUAL_TO, LenMm(150), 150.3, true, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(0, 500);
    ConstraintMkII* po = o.Add();
    o.Record(po, c.eComparison, c.shpoRecorded);
    // Without this, the row that expects no restriction would also pass if nothing had been
    // recorded.
    ASSERT_EQ(o.Info().GetHardRestrictions().count(po), 1u);
    // Drops whatever recording may have reported, so that the count below belongs to the single
    // question that follows.
    ClearReports();
    EXPECT_EQ(o.Info().IsValueRestricted(Mm(c.dLength), o.Info().GetHardRestrictions()), c.fRestricted);
    // Counted before the priority is asked for, so that reports from that call cannot mix in.
    EXPECT_EQ(CountReports(u"unreachable code"), c.cReports);
    // An ordering against a range does not count for the priority.
    EXPECT_EQ(o.Info().GetPriorityOfRestrictingConstraints(LenMm(c.dLength), o.Info().GetHardRestrictions()).IsInitialized(),
              c.fRestricted && c.cReports == 0);
  }
}

// The condition and the hard restrictions narrow the supported range or exclude parts of it, and
// the lowest remaining length is handed out. If nothing remains, the search is repeated with the
// condition alone and gives 2: with hard '== 200' and '< 150' no length meets both, so 100 is
// found against the restriction.
TEST_F(DimensionFeatureInfoTest, TheSearchNarrowsTheRangeAndPicksTheFirstFreeLength) {
  struct Case {
    const char* pszName;
    // Recorded as hard restrictions before the search, each under a constraint of its own.
    std::vector<std::pair<DM::tagComparisonEnum, ValuePtr>> vHard;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    double dLow, dHigh;
    int32_t iExpected;
    double dFound;  // < 0: none handed out
  };
  // Lengths are stepped and excluded in the condition's units. With 4.6 excluded from 4.6 to 10
  // mm, 5 counts as the same length in whole millimetres and is passed over too, which gives 6.
  // For the same reason '> 100.6' finds nothing up to 101: 101 equals 100.6 there and is not
  // greater.
  const Case kaCases[] = {
      {"== 150", {}, DM::EQUAL_TO, LenMm(150), 100, 300, 1, 150},
      {"< 150", {}, DM::LESS_THAN, LenMm(150), 100, 300, 1, 100},
      {"hard != 100, < 150", {{DM::NOT_EQUAL_TO, LenMm(100)}}, DM::LESS_THAN, LenMm(150), 100, 300, 1, 101},
      {"hard == 200, < 150", {{DM::EQUAL_TO, LenMm(200)}}, DM::LESS_THAN, LenMm(150), 100, 300, 2, 100},
      {"== 400", {}, DM::EQUAL_TO, LenMm(400), 100, 300, 0, -1},
      {"== no value", {}, DM::EQUAL_TO, Unspecified(), 100, 300, 0, -1},
      {"4.6 excluded", {}, DM::NOT_EQUAL_TO, LenMm(4.6), 4.6, 10, 1, 6},
      {"!= range 100..250 is passed in one step", {}, DM::NOT_EQUAL_TO, RangeMm(100, 250), 100, 300, 1, 251},
      {"!= no value steps in millimetres", {{DM::NOT_EQUAL_TO, RangeMm(100.2, 103.5)}}, DM::NOT_EQUAL_TO, Unspecified(),
       100.2, 300, 1, 104},
      {"every length excluded: the condition alone decides", {{DM::NOT_EQUAL_TO, LenMm(101)}}, DM::NOT_EQUAL_TO,
       LenMm(100), 100, 101, 2, 101},
      {"no whole length left: nothing found", {}, DM::GREATER_THAN, LenMm(100.6), 100, 101, 0, -1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(c.dLow, c.dHigh);
    // All restrictions must be in place before the search, which weighs them against the
    // condition.
    for (const auto& kro : c.vHard) o.Record(o.Add(), kro.first, kro.second);
    ClearReports();
    ValuePtr shpoFound;
    EXPECT_EQ(o.Info().FindValueToSatisfyCondition(c.shpoCondition, c.eComparison, ConditionOptions(), shpoFound, true),
              c.iExpected);
    // A negative dFound stands for a null result; stopping here on a mismatch keeps a wrong result
    // out of the block below.
    ASSERT_EQ(static_cast<bool>(shpoFound), c.dFound >= 0);
    if (shpoFound) {
      // The static_cast below is valid only for a DimensionValue, so a different type has to end
      // the test here.
      ASSERT_EQ(shpoFound->GetAttributeValueType(), AttributeValue::AVTE_DIMENSION);
      EXPECT_TRUE(shpoFound->IsSpecified());
      EXPECT_NEAR(static_cast<const DimensionValue&>(*shpoFound).GetValue().GetDoubleValue(Dimension::UNITS_MMS), c.dFound,
                  1e-6);
    }
  }
}

TEST_F(DimensionFeatureInfoTest, AWideExcludedRangeInThousandthsIsPassedInOneStep) {
  // Stepping one unit at a time would take a million steps here.
  Lengths o(0, 2000);
  // The second range starts right after the first, so leaving the first at 1000001 lands on
  // another excluded length. The pick has to check again after its jump and go on to 1000002.
  DimensionFeatureInfo::VecExcludedRangesType vExcluded{RangeOfDimension(Um(0), Um(1000000)),
                                                        RangeOfDimension(Um(1000001), Um(1000001))};
  // The last argument is in thousandths and sets the step: the next free length is 1000002
  // thousandths, where whole millimetres would have led to 1001 mm.
  const OdqSharedPtr<DimensionValue> shpo = o.Info().PickValidValue(Um(0), Um(2000000), vExcluded, Len(Um(5)));
  ASSERT_TRUE(shpo);
  EXPECT_NEAR(shpo->GetValue().GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS), 1000002, 1e-6);
}

// A supported range has just two ends, so a constraint can move an end but not cut a hole. '!=
// 100' moves the lower end one whole millimetre up, to 101000; '!= 200' would leave two ranges, so
// it is reported and nothing is written.
TEST_F(DimensionFeatureInfoTest, CapabilityConstraintsNarrowOneEndOfTheSupportedRange) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    std::pair<int32_t, int32_t> oWritten;  // {0, 0}: nothing written
    const char16_t* pszReport;
  };
  // A range for == is cut to what is supported: 150 to 400 becomes 150 to 300. Nothing is written
  // when the range changes nothing, as with 100.2 to 299.9, whose ends equal 100 and 300 in whole
  // millimetres. For != the excluded part must cover one end: 50 to 150 leaves 151 to 300, and 250
  // to 350 leaves 100 to 249.
  const Case kaCases[] = {
      {"== 150", DM::EQUAL_TO, LenMm(150), {150000, 150000}, nullptr},
      {"== 400", DM::EQUAL_TO, LenMm(400), {0, 0}, kszEntirely},
      {"!= 100", DM::NOT_EQUAL_TO, LenMm(100), {101000, 300000}, nullptr},
      {"!= 300", DM::NOT_EQUAL_TO, LenMm(300), {100000, 299000}, nullptr},
      {"!= 200", DM::NOT_EQUAL_TO, LenMm(200), {0, 0}, kszSplit},
      {"!= 400", DM::NOT_EQUAL_TO, LenMm(400), {0, 0}, u"unreachable code"},
      {"== 150..400", DM::EQUAL_TO, RangeMm(150, 400), {150000, 300000}, nullptr},
      {"== 100.2..299.9", DM::EQUAL_TO, RangeMm(100.2, 299.9), {0, 0}, nullptr},
      {"== 50..400", DM::EQUAL_TO, RangeMm(50, 400), {0, 0}, nullptr},
      {"== 400..500", DM::EQUAL_TO, RangeMm(400, 500), {0, 0}, kszEntirely},
      {"!= 150..200", DM::NOT_EQUAL_TO, RangeMm(150, 200), {0, 0}, kszSplit},
      {"!= 50..150", DM::NOT_EQUAL_TO, RangeMm(50, 150), {151000, 300000}, nullptr},
      {"!= 250..350", DM::NOT_EQUAL_TO, RangeMm(250, 350), {100000, 249000}, nullptr},
      {"!= 0..500 would leave nothing", DM::NOT_EQUAL_TO, RangeMm(0, 500), {0, 0}, kszEntirely},
      {"< 150", DM::LESS_THAN, LenMm(150), {0, 0}, kszOrdering},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(100, 300);
    ClearReports();
    o.Info().ProcessCapabilitiesConstraint(c.eComparison, {c.shpoValue}, ConditionOptions(), o.Add());
    EXPECT_EQ(o.Written(), c.oWritten);
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    } else {
      // Rows without an expected report must not produce a failure report of any sort, including
      // those that write nothing.
      EXPECT_EQ(CountReports(u"Failure!"), 0u);
    }
  }
  // Prevented: nothing at all.
  Lengths o(100, 300);
  ClearReports();
  o.Info().ProcessCapabilitiesConstraint(DM::LESS_THAN, {LenMm(150)}, ConditionOptions(),
                                         o.Add(ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL)));
  // Looks at the whole list of changes and not at Written, which would miss any that do not set a
  // range. The ordering is not reported either, though the same constraint without this option is.
  EXPECT_TRUE(o.Host().GetCapabilityChanges().empty());
  EXPECT_EQ(CountReports(kszOrdering), 0u);
}

// Conditions on 'no value' leave the range alone and act on the feature itself: '== no value'
// makes it unsupported, '!= no value' makes it required. A feature that is already required needs
// no change, so none may be written.
TEST_F(DimensionFeatureInfoTest, NoValueCapabilityConstraintsRemoveOrRequireTheFeature) {
  struct Case {
    const char* pszName;
    bool fRequired;
    DM::tagComparisonEnum eComparison;
    std::vector<FakeConstraintHost::CapabilityChangeEnum> veChanges;
  };
  const Case kaCases[] = {
      {"== no value", false, DM::EQUAL_TO, {FakeConstraintHost::CAP_MAKE_UNSUPPORTED}},
      {"!= no value, optional", false, DM::NOT_EQUAL_TO, {FakeConstraintHost::CAP_MAKE_REQUIRED}},
      {"!= no value, required", true, DM::NOT_EQUAL_TO, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lengths o(100, 300);
    o.Host().SetRequired(o.Target(), c.fRequired);
    o.Info().ProcessCapabilitiesConstraint(c.eComparison, {Unspecified()}, ConditionOptions(), o.Add());
    // Compares the complete list in order, so an extra or repeated change fails as well as a
    // missing one.
    std::vector<FakeConstraintHost::CapabilityChangeEnum> veChanges;
    for (const auto& kro : o.Host().GetCapabilityChanges()) veChanges.push_back(kro.eKind);
    EXPECT_EQ(veChanges, c.veChanges);
  }
}

// The current length of 100.4 is the same as the preferred 100 in whole millimetres, so the
// preference counts, except when its own constraint is the one left out.
TEST_F(DimensionFeatureInfoTest, PreferencesAreJudgedInWholeMillimetresAndRangesBecomeTheirLowerEnd) {
  Lengths o(0, 500, LenMm(100.4));
  ConstraintMkII* poPreference = o.Add(ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
  o.Record(poPreference, DM::EQUAL_TO, LenMm(100));
  ASSERT_EQ(o.Info().GetPreferences().count(poPreference), 1u);
  EXPECT_TRUE(o.Info().IsCurrentValuePreferredByAnotherConstraint(nullptr));
  EXPECT_FALSE(o.Info().IsCurrentValuePreferredByAnotherConstraint(poPreference));
  ValuePtr shpo = RangeMm(100, 200);
  // The pointer itself is replaced, as the value it points to is const. Afterwards shpo holds a
  // single length of 100 and the upper end of 200 is gone.
  o.Info().ConvertRangeToValue(shpo);
  ASSERT_EQ(shpo->GetAttributeValueType(), AttributeValue::AVTE_DIMENSION);
  EXPECT_TRUE(shpo->IsEqual(DimensionValue(Mm(100))));
}

}  // namespace

}  // namespace dimensionfeatureinfotest
