// The turning questions without a ticket: N-up and booklet turns, and the
// model values of N-up counts and Print Schema orientations, with the
// reports of values no rule knows. Then, over a filter print ticket: the
// turning table, the SEF-only test by the printer's extents, intelligent and
// subsequent rotation per page, and the second-side flag of duplex jobs.
#include <gtest/gtest.h>

#include "MediaUtilities.h"
#include "OrdanComException.h"
#include "PageDriverTestSupport.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace {

using ordantest::V;
using recordedreports::CountReports;

// Drives MediaUtilities in two ways: static functions take plain values, and objects built over
// the fixture's ticket answer for a page. A test of several pages sets the ticket, builds the
// object and asks about page 1, then swaps the ticket and calls InitializeRotationData on the same
// object, which carries the job's state. Extents and forms come from the fixture's driver and are
// set before the question that reads them. Unknown layouts, counts and orientation names give a
// fallback answer plus a report, so reports are counted as well as results.
class MediaUtilitiesTest : public recordedreports::RecordingTest {};

// The result is the given orientation or a single turn of it. Booklet and layout do not add up:
// landscape 5011 with both booklet and 2-up gives 5010, where two turns would have come back to
// 5011. Layouts 7240 to 7245 are the values the count test pairs with 1, 2, 4, 6, 9 and 16.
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
  // The unspecified layout, 5001, is a known case: it keeps the orientation and is not reported.
  EXPECT_EQ(CountReports(u"Invalid FEAT_PAGE_LAYOUT"), 0u);
}

TEST_F(MediaUtilitiesTest, SixUpTurnsWhenHalfTheWidthExceedsAThirdOfTheHeight) {
  // 2100 x 0.5 = 1050 against 2970 / 3 = 990, and exactly equal is no turn.
  EXPECT_TRUE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_PAGE_LAYOUT_6_UP, 2100, 2970));
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_PAGE_LAYOUT_6_UP, 2000, 3000));
  // Half of 2001 is 1000.5, just above 3000 / 3 = 1000. Whole-number division would drop the .5
  // and keep the page, so the half must be taken as a fraction.
  EXPECT_TRUE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_PAGE_LAYOUT_6_UP, 2001, 3000));
  // Letter turns (1079.5 against 931.3); 1000 by 2000 does not (500 against 666.7).
  EXPECT_TRUE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_PAGE_LAYOUT_6_UP, 2159, 2794));
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_PAGE_LAYOUT_6_UP, 1000, 2000));
}

TEST_F(MediaUtilitiesTest, AnUnknownLayoutIsReportedAndDoesNotTurn) {
  // A finishing value stands where a layout belongs. Both share one enum type, so the compiler
  // lets it through and the function itself has to answer no and report it.
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::VAL_FIN_1_STAPLE_TL, 2100, 2970));
  // Counted before the next call passes the same value, so the one report belongs to the call
  // above.
  EXPECT_EQ(CountReports(u"Invalid FEAT_PAGE_LAYOUT value, 6254. No matching case in switch statement."), 1u);
  EXPECT_EQ(MediaUtilities::GetEffectiveOrientation(DataModelIds::VAL_MS_ORIENTATION_PORTRAIT, DataModelIds::VAL_FIN_1_STAPLE_TL,
                                                    DataModelIds::VAL_MS_INTERNAL_BOOKLET_OFF, 2100, 2970),
            DataModelIds::VAL_MS_ORIENTATION_PORTRAIT);
}

TEST_F(MediaUtilitiesTest, NupCountsAndOrientationNamesGiveTheirValues) {
  const int kCounts[][2] = {{1, 7240}, {2, 7241}, {4, 7242}, {6, 7243}, {9, 7244}, {16, 7245}};
  for (const auto& k : kCounts) EXPECT_EQ(MediaUtilities::GetValueEnumFromNUpCount(k[0]), V(k[1]));
  EXPECT_EQ(CountReports(u"Invalid N-up value"), 0u);
  // No layout holds 3 pages; the answer falls back to 1-up, which does not turn the sheet.
  EXPECT_EQ(MediaUtilities::GetValueEnumFromNUpCount(3), DataModelIds::VAL_PAGE_LAYOUT_1_UP);
  EXPECT_EQ(CountReports(u"Invalid N-up value, 3. No matching case in switch statement."), 1u);

  EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(u"Portrait"), DataModelIds::VAL_MS_ORIENTATION_PORTRAIT);
  EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(u"Landscape"), DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(CountReports(u"Illegal value"), 0u);
  // Names are matched exactly, case included: landscape in small letters is refused, and
  // ReverseLandscape becomes portrait, not landscape.
  for (LPCWSTR psz : {u"ReversePortrait", u"ReverseLandscape", u"landscape"}) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(psz));
    EXPECT_EQ(MediaUtilities::GetValueEnumFromPageOrientation(psz), DataModelIds::VAL_MS_ORIENTATION_PORTRAIT);
  }
  EXPECT_EQ(CountReports(u"for bstrNewPageOrientationOption."), 3u);
  EXPECT_EQ(CountReports(u"Illegal value, ReverseLandscape, for bstrNewPageOrientationOption."), 1u);
}

}  // namespace

// Named: the unity batch joins this file with others.
namespace mediautilitiestest {

using ordantest::V;
using pagedriver::Feature;
using pagedriver::Form;
using pagedriver::Settings;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// Keys of the settings: each goes first into Option or Collection, followed by its value.
// kShortEdge and kSef further down are values, not keys.
constexpr LONG kSizesToRotate = 947, kRotateOrientation = 948, kIntelligent = 949, kSubsequent = 950;
constexpr LONG kFeed = 48, kMediaCol = 210, kMediaType = 175;
constexpr int32_t kShortEdge = 5422;
constexpr int32_t kSef = 5441;

class MediaRotationTest : public pagedriver::PageDriverTest {};

// The inputs the table varies go in as arguments, not through the ticket. Rows that differ in one
// input show what decides: with the same feed and a changed orientation, a one-sided page turns
// when bound on the short edge and stays when bound on the long one.
TEST_F(MediaRotationTest, TheTurningTableDecidesFromFeedSidesAndOrientation) {
  UseTicket("Portrait", "", nullptr);
  MediaUtilities oUtilities(&ticket);
  const int32_t kLongBind = 9842, kShortBind = 9843;
  // Once the feed changes, the side counts in opposite ways. Going from short to long edge first,
  // short-edge duplex turns the second side and keeps the first, while long-edge duplex turns the
  // first and keeps the second.
  const struct {
    int32_t binding, duplex;
    bool sameOrientation;
    int32_t referenceFeed, feed;
    bool secondSide, expected;
  } cases[] = {
      // Same feed: only an orientation change can turn.
      {kLongBind, DM::VAL_SIDES_ONE_SIDED, true, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false,
       false},
      {kLongBind, kShortEdge, false, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false, true},
      {kShortBind, DM::VAL_SIDES_ONE_SIDED, false, kSef, kSef, false, true},
      {kLongBind, DM::VAL_SIDES_ONE_SIDED, false, kSef, kSef, false, false},
      {kLongBind, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, false, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false,
       false},
      // Feed changed, short-edge duplex: by side.
      {kLongBind, kShortEdge, true, kSef, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, true, true},
      {kLongBind, kShortEdge, true, kSef, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false, false},
      {kLongBind, kShortEdge, true, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, kSef, false, true},
      {kLongBind, kShortEdge, true, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, 5001, false, false},
      // One-sided on the short edge never turns.
      {kShortBind, DM::VAL_SIDES_ONE_SIDED, false, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, kSef, false, false},
      // Otherwise by orientation and side.
      {kLongBind, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, true, kSef, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, false, true},
      {kLongBind, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, true, kSef, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, true, false},
      {kLongBind, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, false, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, kSef, false, true},
      {kLongBind, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, true, DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, kSef, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    // The other orientation passed below is always portrait, so false in the table means landscape
    // against portrait.
    const int32_t orientation = c.sameOrientation ? DM::VAL_MS_ORIENTATION_PORTRAIT : DM::VAL_MS_ORIENTATION_LANDSCAPE;
    // All arguments but the last share one enum type, so a swap would compile: the reference feed
    // goes in before the page's own.
    EXPECT_EQ(c.expected, oUtilities.Is180RotationNeeded(V(c.binding), V(c.duplex), V(orientation),
                                                         V(DM::VAL_MS_ORIENTATION_PORTRAIT), V(c.referenceFeed),
                                                         V(c.feed), c.secondSide));
  }
}

// A size is short-edge-only when it cannot lie crosswise. Where widths govern, A4's long side of
// 2970 fits into 3048, A3's 4200 does not, and a 900 side is under the minimum of 1000. Where
// lengths govern, 3100 exceeds 3000 and 1200 falls short of 1480.
TEST_F(MediaRotationTest, AShortEdgeOnlySizeFollowsThePrintersExtents) {
  UseTicket("Portrait", "", nullptr);
  MediaUtilities oUtilities(&ticket);
  const struct {
    const char* name;
    SIZE size;
    // Each extent packs two sizes, width in the low half and length in the high half: (4572 << 16)
    // | 3048 is 3048 wide and 4572 long. "Longer than wide" in the rows' comments is said of this
    // maximum, not of the paper.
    int maxExtent, minExtent;
    bool sefOnly;
  } cases[] = {
      // Longer than wide: the widths govern.
      {"A4 fits across", {2100, 2970}, (4572 << 16) | 3048, (1480 << 16) | 1000, false},
      {"A3 is longer than the widest feed", {2970, 4200}, (4572 << 16) | 3048, (1480 << 16) | 1000, true},
      {"narrower than the narrowest", {900, 1400}, (4572 << 16) | 3048, (1480 << 16) | 1000, true},
      // Not longer than wide: the lengths govern.
      {"lengths govern, long", {2100, 3100}, (3000 << 16) | 3048, (1480 << 16) | 1000, true},
      {"lengths govern, short width", {1200, 2000}, (3000 << 16) | 3048, (1480 << 16) | 1000, true},
      {"lengths govern, fits", {1500, 2970}, (3000 << 16) | 3048, (1480 << 16) | 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver.iMaxExtent = c.maxExtent;
    driver.iMinExtent = c.minExtent;
    EXPECT_EQ(c.sefOnly, oUtilities.IsSefOnlyPaperSize(c.size, hToken));
  }
  EXPECT_EQ(0u, CountReports(u"Failure!"));
  // A printer that cannot say is reported, its answers used as they are.
  driver.iMaxExtent = -1;
  driver.iMinExtent = -1;
  // The result is left unchecked, since it is worked out from two failed answers; the two reports
  // are what counts.
  oUtilities.IsSefOnlyPaperSize(SIZE{2100, 2970}, hToken);
  EXPECT_EQ(1u, CountReports(u"DeviceCapabilities(DC_MAXEXTENT) FAILED"));
  EXPECT_EQ(1u, CountReports(u"DeviceCapabilities(DC_MINEXTENT) FAILED"));
}

// The same 900 by 2000 paper is asked under several families, and the answer changes with the
// family alone: 8430 gives short edge only, the others do not.
TEST_F(MediaRotationTest, AnEnvelopeOfTheMakersControllersIsNeverShortEdgeOnly) {
  driver.vForms = {Form(900, 2000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)};
  const struct {
    int32_t family;
    bool sefOnly;
  } cases[] = {{8431, false}, {8434, false}, {11159, false}, {11298, false}, {11322, false}, {8430, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    // The forms are read only for a sizes-to-rotate value other than SEF-only.
    Settings s;
    s.Option(285, c.family).Option(kSizesToRotate, DM::VAL_MEDIA_SIZE_OPTION_ISO_A5);
    UseTicket("Portrait", "ISOA4", &s);
    MediaUtilities oUtilities(&ticket);
    // True under each family, 8430 included, so being an envelope depends on the form and not on
    // the controller. Width and height are compared in order: 2000 by 900 finds no match.
    EXPECT_TRUE(oUtilities.IsEnvelopeSize(SIZE{900, 2000}));
    EXPECT_FALSE(oUtilities.IsEnvelopeSize(SIZE{2000, 900}));
    EXPECT_EQ(c.sefOnly, oUtilities.IsSefOnlyPaperSize(SIZE{900, 2000}, hToken));
  }
}

// One object lives through the ticket change because a turn is measured against the orientation
// the job began with. Portrait after portrait never turns; landscape after portrait turns on A3,
// which feeds one way only, but not on A4.
TEST_F(MediaRotationTest, IntelligentRotationTurnsTheLaterPagesOfAMixedJobOnAShortEdgeOnlySize) {
  const struct {
    const char* name;
    const char* size;
    bool page2Turned;
  } cases[] = {
      {"A3 only feeds short edge first", "ISOA3", true},
      {"A4 feeds either way", "ISOA4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.Option(kIntelligent, 10238).Option(kSubsequent, 10241);
    UseTicket("Portrait", c.size, &s);
    MediaUtilities oUtilities(&ticket);
    EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
    // The same page orientation again is not turned.
    EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
    UseTicket("Landscape", c.size, &s);
    // The ticket has changed, so the object sets up its rotation data again. The portrait start
    // has to survive this, or page 2 would have nothing to differ from.
    oUtilities.InitializeRotationData();
    EXPECT_EQ(c.page2Turned, oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
    // Page 3 is asked without another set-up and gets page 2's answer, so asking does not flip the
    // state.
    EXPECT_EQ(c.page2Turned, oUtilities.IsInternalRotate180NeededForNormalJob(3, hToken));
    // Page 1 never is, whatever its orientation.
    EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
  }
  // Switched off, nothing turns.
  Settings off;
  // A3 going from portrait to landscape is the case that turned above, so the switch makes the
  // difference here.
  off.Option(kIntelligent, 10239);
  UseTicket("Portrait", "ISOA3", &off);
  MediaUtilities oUtilities(&ticket);
  EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
  UseTicket("Landscape", "ISOA3", &off);
  oUtilities.InitializeRotationData();
  EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
}

TEST_F(MediaRotationTest, SubsequentRotationTurnsTheChosenOrientationsAndInvertsForANamedSize) {
  {
    SCOPED_TRACE("every size, landscape pages");
    Settings s;
    // Intelligent rotation is off, so the turns below come from the subsequent rule alone.
    s.Option(kIntelligent, 10239).Option(kSubsequent, 10240).Option(kSizesToRotate, 6521).Option(kRotateOrientation, 10236);
    // Reverse portrait turns along with both landscapes: with this setting, anything but Portrait
    // is turned.
    const struct {
      const char* orientation;
      bool turned;
    } pages[] = {{"Portrait", false}, {"Landscape", true}, {"ReverseLandscape", true}, {"ReversePortrait", true}};
    for (const auto& p : pages) {
      SCOPED_TRACE(p.orientation);
      UseTicket(p.orientation, "ISOA4", &s);
      MediaUtilities oUtilities(&ticket);
      // Unlike intelligent rotation, this rule does not spare page 1. A new object for each ticket
      // keeps one orientation from becoming the reference of the next.
      EXPECT_EQ(p.turned, oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
    }
  }
  {
    SCOPED_TRACE("one named size inverts what intelligent rotation decided");
    // The second form has A3's measures but the A5 option value, so an ISOA3 ticket does not match
    // the chosen ISO A4 and stays outside the rule.
    driver.vForms = {Form(2100, 2970, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4), Form(2970, 4200, DM::VAL_MEDIA_SIZE_OPTION_ISO_A5)};
    Settings s;
    // Fed short edge first: every size counts as SEF for intelligent rotation.
    s.Option(kFeed, kSef)
        .Option(kSubsequent, 10240)
        .Option(kSizesToRotate, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)
        .Option(kRotateOrientation, 10237);
    // For A4, intelligent rotation says no on page 1 and yes on the landscape page 2; the rule
    // inverts both, giving true and false. A3 is not the chosen size and keeps the plain answers,
    // false and true.
    const struct {
      const char* size;
      bool page1, page2;
    } sizes[] = {{"ISOA4", true, false}, {"ISOA3", false, true}};
    for (const auto& c : sizes) {
      SCOPED_TRACE(c.size);
      UseTicket("Portrait", c.size, &s);
      MediaUtilities oUtilities(&ticket);
      EXPECT_EQ(c.page1, oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
      UseTicket("Landscape", c.size, &s);
      oUtilities.InitializeRotationData();
      EXPECT_EQ(c.page2, oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
    }
  }
}

TEST_F(MediaRotationTest, TheSecondSideFlagAlternatesOverADuplexJobOfOneSize) {
  Settings s;
  s.Option(kIntelligent, 10238);
  UseTicket("Portrait", "ISOA4", &s);
  MediaUtilities oUtilities(&ticket);
  // Thousandths of a millimetre here: 210000 is the same width as the 2100 tenths used for forms
  // and extents.
  const PrintSchema::PageMediaSize::PageMediaSizeData a4{210000, 297000}, a3{297000, 420000};
  // Runs one page and returns the flag it leaves behind. The rotation answer is dropped because
  // the flag is a side effect of the call. Pages go through in order, since the object keeps state
  // between them.
  auto page = [&](UINT n, int32_t duplex, const PrintSchema::PageMediaSize::PageMediaSizeData& size,
                  const PrintSchema::PageMediaSize::PageMediaSizeData& previous) {
    oUtilities.IsInternalRotate180Needed(n, hToken, V(duplex), V(DM::VAL_MS_ORIENTATION_PORTRAIT), V(DM::VAL_MS_ORIENTATION_PORTRAIT),
                                         V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), size,
                                         previous);
    return oUtilities.GetProcessing2ndSideFlag();
  };
  std::vector<bool> flags;
  for (UINT n = 1; n <= 4; ++n) flags.push_back(page(n, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, a4, a4));
  EXPECT_EQ((std::vector<bool>{false, true, false, true}), flags);
  // A one-sided page has no second side, so the flag is down. Page 6 is duplex again and has it
  // up; page 7 changes from A4 to A3 and has it down.
  EXPECT_FALSE(page(5, DM::VAL_SIDES_ONE_SIDED, a4, a4));
  EXPECT_TRUE(page(6, kShortEdge, a4, a4));
  EXPECT_FALSE(page(7, kShortEdge, a3, a4));

  // Other media than the reference's (none) clears it.
  Settings other;
  other.Option(kIntelligent, 10238).Collection(kMediaCol, Settings().Option(kMediaType, 5900));
  UseTicket("Portrait", "ISOA4", &other);
  MediaUtilities oOther(&ticket);
  // Raised by hand, so the false expected below is a change made by the call and not the starting
  // state.
  oOther.SetProcessing2ndSideFlag(true);
  oOther.IsInternalRotate180Needed(2, hToken, V(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), V(DM::VAL_MS_ORIENTATION_PORTRAIT),
                                   V(DM::VAL_MS_ORIENTATION_PORTRAIT), V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST),
                                   V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), a4, a4);
  EXPECT_FALSE(oOther.GetProcessing2ndSideFlag());

  // A copy carries the job's state on.
  oUtilities.SetProcessing2ndSideFlag(true);
  // The flag was raised just before, so a copy that started afresh with it down would fail.
  MediaUtilities oCopy(oUtilities);
  EXPECT_TRUE(oCopy.GetProcessing2ndSideFlag());
}

TEST_F(MediaRotationTest, SubsequentRotationOfAnyJobMatchesTheGivenOrientation) {
  Settings s;
  // This orientation setting picks portrait pages. The first call passes portrait as its second
  // orientation and turns; the second passes landscape there and does not, though the ticket is
  // landscape for both. Intelligent rotation is off, so the step from landscape to portrait is not
  // what turns page 1.
  s.Option(kIntelligent, 10239).Option(kSubsequent, 10240).Option(kSizesToRotate, 6521).Option(kRotateOrientation, 10235);
  UseTicket("Landscape", "ISOA4", &s);
  MediaUtilities oUtilities(&ticket);
  const PrintSchema::PageMediaSize::PageMediaSizeData a4{210000, 297000};
  // The page's own orientation argument decides, not the ticket's.
  EXPECT_TRUE(oUtilities.IsInternalRotate180Needed(
      1, hToken, V(DM::VAL_SIDES_ONE_SIDED), V(DM::VAL_MS_ORIENTATION_LANDSCAPE), V(DM::VAL_MS_ORIENTATION_PORTRAIT),
      V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), a4, a4));
  EXPECT_FALSE(oUtilities.IsInternalRotate180Needed(
      2, hToken, V(DM::VAL_SIDES_ONE_SIDED), V(DM::VAL_MS_ORIENTATION_LANDSCAPE), V(DM::VAL_MS_ORIENTATION_LANDSCAPE),
      V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), V(DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST), a4, a4));
}

TEST_F(MediaRotationTest, ATicketWithoutOrientationCannotStartTheJobsRotation) {
  UseTicket("", "", nullptr);
  // Starts as success, so a constructor that raises nothing fails the last comparison.
  HRESULT hr = S_OK;
  try {
    // Building the object already needs the ticket's orientation, so the failure comes here and
    // not at the first question about a page.
    MediaUtilities oUtilities(&ticket);
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
  }
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), hr);
}

}  // namespace mediautilitiestest
