// Integer and dimension ranges and resolutions: ordering of bounds, comparison
// of ranges, intersection and the dump texts.
#include <gtest/gtest.h>

#include "RangeOfDimension.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "TestDimensions.h"

namespace rangeandresolutiontest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::Mm;
// Checks how ranges order their bounds, compare, intersect and print, and how resolutions are
// ordered and printed. Integer ranges and resolutions are tested as plain values, while the
// dimension tests run on a recording fixture because an intersection without overlap is reported.
// The two kinds of range differ when they are disjoint: integer ranges answer below or above,
// dimension ranges answer no overlap. MmRange keeps the tables in plain millimetre numbers, and
// units are written out where a test depends on them.
RangeOfDimension MmRange(double a, double b) { return RangeOfDimension(Mm(a), Mm(b)); }

TEST(RangeOfIntegerTest, BoundsAreKeptInOrderAndTestedInclusively) {
  RangeOfInteger r(10, 1);
  EXPECT_EQ(r.GetLowerBound(), 1);
  EXPECT_EQ(r.GetUpperBound(), 10);
  RangeOfInteger s;
  EXPECT_EQ(s, RangeOfInteger(0, 0));
  // SetValue sorts its arguments just as the constructor does, so 10 and 1 again become 1 to 10.
  s.SetValue(10, 1);
  EXPECT_EQ(s, r);
  const RangeOfInteger copy(r);
  EXPECT_EQ(copy, r);
  for (int v : {1, 10}) EXPECT_TRUE(r.IsInRange(v)) << v;
  for (int v : {0, 11}) EXPECT_FALSE(r.IsInRange(v)) << v;
  // The lower bound decides first: 1 is below 2, so (1, 5) comes before (2, 3) although 5 is above
  // 3. The upper bound counts only when the lower ones are equal, as in the next line.
  EXPECT_TRUE(RangeOfInteger(1, 5) < RangeOfInteger(2, 3));
  EXPECT_TRUE(RangeOfInteger(1, 3) < RangeOfInteger(1, 5));
  EXPECT_FALSE(RangeOfInteger(1, 5) < RangeOfInteger(1, 5));
  EXPECT_EQ(Str(RangeOfInteger(-3, 7).GetDumpDisplayString(false)), u"(-3, 7)");
}

TEST(RangeOfIntegerTest, CompareReadsThisRangeAgainstTheOther) {
  struct Case {
    int a1, a2, b1, b2;
    DM::RangeCompareEnum expected;
  };
  // The answer describes the left range. (1, 5) is below (3, 10) because both its bounds are
  // lower, even though they share 3 to 5; (1, 2) against (5, 6), with nothing shared, gives the
  // same answer.
  const Case cases[] = {
      {1, 10, 1, 10, DM::RANGE_COMPARE_EQUAL}, {1, 10, 2, 9, DM::RANGE_COMPARE_COVERS},
      {2, 9, 1, 10, DM::RANGE_COMPARE_INSIDE}, {1, 5, 3, 10, DM::RANGE_COMPARE_BELOW},
      {3, 10, 1, 5, DM::RANGE_COMPARE_ABOVE},  {1, 2, 5, 6, DM::RANGE_COMPARE_BELOW},
      {5, 6, 1, 2, DM::RANGE_COMPARE_ABOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.a1 << "," << c.a2 << ") vs (" << c.b1 << "," << c.b2 << ")");
    EXPECT_EQ(RangeOfInteger(c.a1, c.a2).Compare(RangeOfInteger(c.b1, c.b2)), c.expected);
  }
}

class RangeOfDimensionTest : public RecordingTest {};

TEST_F(RangeOfDimensionTest, BoundsCompareToTheThousandthWhateverTheirUnits) {
  const Dimension inch(1.0, Dimension::UNITS_INCHES);
  // One inch is 25.4 mm, so the two ranges are equal although their lower bounds are held in
  // different units.
  EXPECT_EQ(RangeOfDimension(Mm(25.4), Mm(30)), RangeOfDimension(inch, Mm(30)));
  const RangeOfDimension r(Mm(50), inch);  // reversed: kept as 1 inch .. 50 mm
  // Sorting moves the whole dimension, units included, so the lower bound is still in inches and
  // not converted to millimetres.
  EXPECT_EQ(r.GetLowerBound().GetUnits(), Dimension::UNITS_INCHES);
  EXPECT_TRUE(r.IsInRange(Mm(25.4)));
  // 50.0004 is 50.000 to the thousandth and so still lies on the bound, while 50.01 is ten
  // thousandths beyond it.
  EXPECT_TRUE(r.IsInRange(Mm(50.0004)));
  EXPECT_FALSE(r.IsInRange(Mm(50.01)));
  // Two default dimensions: 0 in hundredths of millimetres.
  const RangeOfDimension d;
  EXPECT_EQ(d.GetLowerBound().GetUnits(), Dimension::UNITS_HUNDREDTHS_OF_MMS);
  EXPECT_EQ(d, MmRange(0, 0));
  EXPECT_TRUE(MmRange(10, 20) < MmRange(10, 30));
  EXPECT_TRUE(MmRange(10, 40) < MmRange(20, 30));
  // The expected text is put together from the texts of the bounds, so the test holds however a
  // single dimension is printed.
  EXPECT_EQ(Str(MmRange(10, 20).GetDumpDisplayString(false)),
            Str(CXString(u"(") + Mm(10).GetDumpDisplayString(false) + CXString(u", ") +
                Mm(20).GetDumpDisplayString(false) + CXString(u")")));
}

TEST_F(RangeOfDimensionTest, CompareAndIntersect) {
  struct Case {
    double a1, a2, b1, b2;
    DM::RangeCompareEnum expected;
  };
  // Ranges that just touch do overlap: (10, 20) against (20, 40) shares the point 20 and is below,
  // while (10, 20) against (30, 40) shares nothing.
  const Case cases[] = {
      {10, 20, 30, 40, DM::RANGE_COMPARE_NO_OVERLAP}, {30, 40, 10, 20, DM::RANGE_COMPARE_NO_OVERLAP},
      {10, 20, 20, 40, DM::RANGE_COMPARE_BELOW},      {10, 40, 20, 30, DM::RANGE_COMPARE_COVERS},
      {20, 30, 10, 40, DM::RANGE_COMPARE_INSIDE},     {20, 40, 10, 30, DM::RANGE_COMPARE_ABOVE},
      {10, 20, 10, 20, DM::RANGE_COMPARE_EQUAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.a1 << "," << c.a2 << ") vs (" << c.b1 << "," << c.b2 << ")");
    EXPECT_EQ(MmRange(c.a1, c.a2).Compare(MmRange(c.b1, c.b2)), c.expected);
  }
  EXPECT_EQ(MmRange(10, 30).Intersect(MmRange(20, 40)), MmRange(20, 30));
  EXPECT_EQ(MmRange(20, 40).Intersect(MmRange(10, 30)), MmRange(20, 30));
  // Touching ranges meet in the single point 20, which is a valid result and gives no report.
  EXPECT_EQ(MmRange(10, 20).Intersect(MmRange(20, 40)), MmRange(20, 20));
  // On equal bounds this range's bound wins, with its units.
  const RangeOfDimension inches(Dimension(1.0, Dimension::UNITS_INCHES), Dimension(2.0, Dimension::UNITS_INCHES));
  EXPECT_EQ(inches.Intersect(MmRange(25.4, 100)).GetLowerBound().GetUnits(), Dimension::UNITS_INCHES);
  // Counts over the four intersections above, none of which may be taken for a missing overlap.
  EXPECT_EQ(CountReports(u"no overlap"), 0u);

  // Tries both orders, since the gap from 20 to 30 has to be noticed from either side.
  for (const auto& [a, b] : {std::pair{MmRange(10, 20), MmRange(30, 40)}, std::pair{MmRange(30, 40), MmRange(10, 20)}}) {
    ClearReports();
    // Without an overlap the result is the range 0 to 0, so only the report tells it from a real
    // intersection at 0.
    EXPECT_EQ(a.Intersect(b), MmRange(0, 0));
    EXPECT_EQ(CountReports(u"Caller attempted to create an intersection between two RangeOfDimension values that "
                           u"have no overlap."),
              1u);
  }
}

TEST(ResolutionTest, OrderEqualityAndDump) {
  EXPECT_EQ(Str(Resolution().GetDumpDisplayString(false)),
            u"Resolution Values: Cross Feed=0, Feed Direction=0, units=UNITS_DPI");
  // Unit 4 prints as UNITS_DPCM; unit 5 has no text, so the line ends right after the equals sign.
  EXPECT_EQ(Str(Resolution(600, 1200, 4).GetDumpDisplayString(false)),
            u"Resolution Values: Cross Feed=600, Feed Direction=1200, units=UNITS_DPCM");
  EXPECT_EQ(Str(Resolution(600, 1200, 5).GetDumpDisplayString(false)),
            u"Resolution Values: Cross Feed=600, Feed Direction=1200, units=");
  // Cross feed is compared first, then feed direction, then units. Here the units 3 and 4 decide;
  // below, 300 against 600 decides although the feed of 1200 is the larger one, and last a feed of
  // 300 against 600 wins over the units.
  EXPECT_TRUE(Resolution(600, 600, 3) < Resolution(600, 600, 4));
  EXPECT_FALSE(Resolution(600, 600, 3) == Resolution(600, 600, 4));
  EXPECT_TRUE(Resolution(300, 1200, 4) < Resolution(600, 600, 3));
  EXPECT_TRUE(Resolution(600, 300, 4) < Resolution(600, 600, 3));
  Resolution r;
  // Units 7 is copied as it stands: assignment does not check or replace the number.
  r = Resolution(1, 2, 7);
  EXPECT_EQ(r, Resolution(1, 2, 7));
}

}  // namespace

}  // namespace rangeandresolutiontest
