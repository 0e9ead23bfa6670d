// Page ranges and the ranges of one exception: text form, overlap,
// combination and order of a range; the merging of added ranges and the
// splitting by removed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "ExceptionClasses.h"
#include "ExceptionItemPageRangeList.h"
#include "PageRange.h"
#include "RangeOfInteger.h"

namespace {

using recordedreports::MessageOf;
using recordedreports::Narrow;

std::string Text(const PageRange& kro) { return Narrow(kro.GetRange()); }

// "1-3 5 7-9"
std::string Ranges(const ExceptionItemPageRangeList& kro) {
  std::string s;
  // The walk position belongs to the list and can be moved on a const list. The loop leaves it at
  // the end, so without the reset a second call on the same list would return an empty text.
  for (kro.ResetIterator(); kro.HasMorePageRanges();)
    s += (s.empty() ? "" : " ") + Text(kro.GetNextPageRange());
  return s;
}

TEST(PageRangeTest, TextOverlapCombinationAndOrder) {
  EXPECT_EQ(Text(PageRange(5, 5)), "5");
  EXPECT_EQ(Text(PageRange(3, 9)), "3-9");
  // A range built without arguments shows as 0, in the single-number form used when both ends are
  // equal.
  EXPECT_EQ(Text(PageRange()), "0");

  // Sharing one page is enough to overlap: 1-3 and 3-5 meet on page 3, while 1-3 and 4-6 only
  // adjoin and do not. Combine spans from the lower start to the higher end even across a gap, so
  // 1-3 with 7-9 gives 1-9, including pages 4 to 6 that neither range held.
  struct Case {
    PageRange oA, oB;
    bool fOverlaps;
    PageRange oCombined;
  } kaCases[] = {
      {{1, 3}, {3, 5}, true, {1, 5}},  {{1, 3}, {4, 6}, false, {1, 6}}, {{4, 6}, {1, 10}, true, {1, 10}},
      {{1, 3}, {7, 9}, false, {1, 9}}, {{2, 8}, {4, 5}, true, {2, 8}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(Text(c.oA) + " with " + Text(c.oB));
    EXPECT_EQ(c.oA.Overlaps(c.oB), c.fOverlaps);
    // The answer must not depend on which of the two ranges is asked.
    EXPECT_EQ(c.oB.Overlaps(c.oA), c.fOverlaps);
    EXPECT_EQ(c.oA.Combine(c.oB), c.oCombined);
  }

  // The start decides first and the end only on a tie, so 2-5 comes before 3-4 although it ends
  // later. The order is strict: a range is not less than itself, as standard sorting requires.
  EXPECT_TRUE(PageRange(2, 5) < PageRange(3, 4));
  EXPECT_TRUE(PageRange(3, 4) < PageRange(3, 6));
  EXPECT_FALSE(PageRange(3, 6) < PageRange(3, 6));
  EXPECT_TRUE(PageRange(3, 6) == PageRange(3, 6));
}

TEST(PageRangeTest, AnInvertedRangeThrowsAndTheRangeKeepsItsValue) {
  // The constructor reports under the name of SetRange(), and the message gives both numbers as
  // they were passed.
  EXPECT_EQ(MessageOf([] { PageRange(9, 3); }), u"PageRange::SetRange(): From (9) > To (3)!");
  EXPECT_THROW(PageRange(9, 3), ExceptionFromGreaterThanToRange);

  PageRange o(4, 6);
  // A setter judges the pair that would result: SetFrom(7) fails against the end 6 and SetTo(3)
  // against the start 4. After all three refusals the range must still be 4-6.
  EXPECT_THROW(o.SetRange(7, 2), ExceptionFromGreaterThanToRange);
  EXPECT_THROW(o.SetFrom(7), ExceptionFromGreaterThanToRange);
  EXPECT_THROW(o.SetTo(3), ExceptionFromGreaterThanToRange);
  EXPECT_EQ(o, PageRange(4, 6));
  // The end has to move first. SetFrom(8) on 4-6 would be refused because 8 > 6, but after
  // SetTo(8) the range is 4-8 and the start may rise until it equals the end.
  o.SetTo(8);
  o.SetFrom(8);
  EXPECT_EQ(o, PageRange(8, 8));
  uint32_t uiFrom = 0, uiTo = 0;
  o.GetRange(uiFrom, uiTo);
  EXPECT_EQ(uiFrom, 8u);
  EXPECT_EQ(uiTo, 8u);
}

std::vector<PageRange> R(std::initializer_list<PageRange> k) { return std::vector<PageRange>(k); }

TEST(ExceptionItemPageRangeListTest, AnAddedRangeAbsorbsEveryRangeItOverlapsOrAdjoins) {
  // Ranges adjoin when no page lies between them: 4-6 joins 1-3 and 7-9 into 1-9, while 5 stays
  // apart from 1-3 because page 4 is missing. The rows at 0 and 4294967295 sit at the limits of an
  // unsigned 32-bit number, where looking for a neighbour with from - 1 or to + 1 would wrap
  // around.
  struct Case {
    std::vector<PageRange> vStart;
    PageRange oAdded;
    const char* pszResult;
  } kaCases[] = {
      {R({{1, 3}, {7, 9}}), {4, 6}, "1-9"},
      {R({{1, 3}}), {5, 5}, "1-3 5"},
      {R({{2, 8}}), {3, 4}, "2-8"},
      {R({{1, 3}, {5, 6}}), {2, 10}, "1-10"},
      {R({{4, 6}}), {1, 3}, "1-6"},
      {R({{1, 2}, {6, 8}}), {3, 5}, "1-8"},
      {R({{1, 2}, {6, 8}, {12, 14}}), {4, 4}, "1-2 4 6-8 12-14"},
      {R({{0, 0}}), {0, 2}, "0-2"},
      {R({{0, 2}}), {0, 0}, "0-2"},
      {R({{4294967290u, 4294967295u}}), {4294967280u, 4294967289u}, "4294967280-4294967295"},
      {R({}), {5, 5}, "5"},
  };
  for (const Case& c : kaCases) {
    ExceptionItemPageRangeList oList(c.vStart);
    SCOPED_TRACE(Ranges(oList) + " + " + Text(c.oAdded));
    oList.AddPageRange(c.oAdded);
    EXPECT_EQ(Ranges(oList), c.pszResult);
  }
  // Ranges given out of order and overlapping come out merged and sorted.
  EXPECT_EQ(Ranges(ExceptionItemPageRangeList(R({{9, 12}, {1, 2}, {3, 4}, {11, 15}}))), "1-4 9-15");
}

TEST(ExceptionItemPageRangeListTest, ARemovedRangeSplitsTheRangesItCuts) {
  struct Case {
    std::vector<PageRange> vStart;
    PageRange oRemoved;
    // True as soon as some held page went away, even if the removed range was not wholly present:
    // taking 3-5 from 1-3 and 5-9 is true although page 4 was never held. Taking 4 from 1-3, 5-6
    // and 8-9 hits a gap, answers false and leaves the list as it was.
    bool fRemoved;
    const char* pszResult;
  } kaCases[] = {
      {R({{1, 10}}), {4, 6}, true, "1-3 7-10"}, {R({{1, 3}, {5, 9}}), {3, 5}, true, "1-2 6-9"},
      {R({{1, 3}}), {1, 3}, true, ""},          {R({{1, 3}}), {5, 6}, false, "1-3"},
      {R({{2, 4}}), {1, 10}, true, ""},         {R({{1, 3}, {5, 6}, {8, 9}}), {4, 4}, false, "1-3 5-6 8-9"},
      {R({{0, 4}}), {0, 0}, true, "1-4"},
  };
  for (const Case& c : kaCases) {
    ExceptionItemPageRangeList oList(c.vStart);
    SCOPED_TRACE(Ranges(oList) + " - " + Text(c.oRemoved));
    EXPECT_EQ(oList.RemovePageRange(c.oRemoved), c.fRemoved);
    EXPECT_EQ(Ranges(oList), c.pszResult);
  }
  ExceptionItemPageRangeList oList(R({{1, 10}}));
  EXPECT_FALSE(oList.RemovePages(R({{20, 30}})));
  // One range that hits is enough for true: 20-30 misses, and 2 cuts 1-10 into 1 and 3-10.
  EXPECT_TRUE(oList.RemovePages(R({{20, 30}, {2, 2}})));
  EXPECT_EQ(Ranges(oList), "1 3-10");
}

TEST(ExceptionItemPageRangeListTest, IntegerRangesAndTheDumpText) {
  ExceptionItemPageRangeList oList;
  oList.AddPageRanges(std::vector<RangeOfInteger>{RangeOfInteger(7, 9), RangeOfInteger(1, 3)});
  EXPECT_EQ(Ranges(oList), "1-3 7-9");
  // A comma and a blank follow each range, the last one included, hence the two blanks before the
  // closing brace.
  EXPECT_EQ(Narrow(oList.GetDumpDisplayString(false)), "{ [1-3], [7-9],  }");
  // A copy starts its walk at the end.
  const ExceptionItemPageRangeList oCopy(oList);
  EXPECT_FALSE(oCopy.HasMorePageRanges());
  EXPECT_EQ(Ranges(oCopy), "1-3 7-9");
}

}  // namespace
