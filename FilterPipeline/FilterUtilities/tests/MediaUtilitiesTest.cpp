// The turning questions without a ticket: N-up and booklet turns, and the
// model values of N-up counts and Print Schema orientations, with the
// reports of values no rule knows.
#include <gtest/gtest.h>

#include "MediaUtilities.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace {

using ordantest::V;
using recordedreports::CountReports;

class MediaUtilitiesTest : public recordedreports::RecordingTest {};

TEST_F(MediaUtilitiesTest, NupAndBookletTurnTheSheet) {
  const struct {
    int iOrientation, iNUp, iBooklet;
    LONG lWidth, lHeight;
    int iExpected;
  } kCases[] = {
      {5010, 7240, 5110, 2100, 2970, 5010},  // 1-up keeps
      {5011, 7240, 5110, 2100, 2970, 5011},
      {5010, 7241, 5110, 2100, 2970, 5011},  // 2-up turns
      {5011, 7241, 5110, 2100, 2970, 5010},
      {5010, 7242, 5110, 2100, 2970, 5010},  // 4-up keeps
      {5010, 7243, 5110, 2100, 2970, 5011},  // 6-up on portrait A4: 1050 > 990 turns
      {5010, 7243, 5110, 2100, 3300, 5010},  // 1050 > 1100 false
      {5010, 7243, 5110, 2970, 2100, 5011},  // 1485 > 700 turns
      {5010, 7244, 5110, 2100, 2970, 5010},
      {5010, 7245, 5110, 2100, 2970, 5010},
      {5010, 5001, 5110, 2100, 2970, 5010},
      {5010, 7240, 5111, 2100, 2970, 5011},  // booklet turns
      {5011, 7240, 5111, 2100, 2970, 5010},
      {5011, 7241, 5111, 2100, 2970, 5010},  // booklet and 2-up: one turn
      {5001, 7241, 5110, 2100, 2970, 5010},  // anything but portrait turns to portrait
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.iOrientation << " " << k.iNUp << " " << k.iBooklet << " " << k.lWidth
                                    << "x" << k.lHeight);
    EXPECT_EQ(MediaUtilities::GetEffectiveOrientation(V(k.iOrientation), V(k.iNUp), V(k.iBooklet), k.lWidth,
                                                      k.lHeight),
              V(k.iExpected));
  }
  EXPECT_EQ(CountReports(u"Invalid FEAT_PAGE_LAYOUT"), 0u);
}

TEST_F(MediaUtilitiesTest, SixUpTurnsWhenHalfTheWidthExceedsAThirdOfTheHeight) {
  // 2100 x 0.5 = 1050 against 2970 / 3 = 990, and exactly equal is no turn.
  EXPECT_TRUE(MediaUtilities::DoesNupNeedInternalRotate90(V(7243), 2100, 2970));
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(V(7243), 2000, 3000));
  EXPECT_TRUE(MediaUtilities::DoesNupNeedInternalRotate90(V(7243), 2001, 3000));
}

TEST_F(MediaUtilitiesTest, AnUnknownLayoutIsReportedAndDoesNotTurn) {
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(V(6254), 2100, 2970));
  EXPECT_EQ(CountReports(u"Invalid FEAT_PAGE_LAYOUT value, 6254. No matching case in switch statement."), 1u);
  EXPECT_EQ(MediaUtilities::GetEffectiveOrientation(V(5010), V(6254), V(5110), 2100, 2970), V(5010));
}

TEST_F(MediaUtilitiesTest, NupCountsAndOrientationNamesGiveTheirValues) {
  const int kCounts[][2] = {{1, 7240}, {2, 7241}, {4, 7242}, {6, 7243}, {9, 7244}, {16, 7245}};
  for (const auto& k : kCounts) EXPECT_EQ(MediaUtilities::GetValueEnumFromNUpCount(k[0]), V(k[1]));
  EXPECT_EQ(CountReports(u"Invalid N-up value"), 0u);
  EXPECT_EQ(MediaUtilities::GetValueEnumFromNUpCount(3), V(7240));
  EXPECT_EQ(CountReports(u"Invalid N-up value, 3. No matching case in switch statement."), 1u);

  EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(u"Portrait"), V(5010));
  EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(u"Landscape"), V(5011));
  EXPECT_EQ(CountReports(u"Illegal value"), 0u);
  for (LPCWSTR psz : {u"ReversePortrait", u"ReverseLandscape", u"landscape"}) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(psz));
    EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(psz), V(5010));
  }
  EXPECT_EQ(CountReports(u"for bstrNewPageOrientationOption."), 3u);
  EXPECT_EQ(CountReports(u"Illegal value, ReverseLandscape, for bstrNewPageOrientationOption."), 1u);
}

}  // namespace
