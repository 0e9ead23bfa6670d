// The page-turning rules: N-up and booklet turning, the SEF-only test by the
// printer's extents, intelligent and subsequent rotation per page, and the
// second-side flag of duplex jobs.
#include <gtest/gtest.h>

#include "MediaUtilities.h"
#include "OrdanComException.h"
#include "PageDriverTestSupport.h"
#include "RecordedReports.h"
#include "TestIds.h"

// Named: the unity batch joins this file with others.
namespace mediautilitiestest {

using ordantest::V;
using pagedriver::Feature;
using pagedriver::Form;
using pagedriver::Settings;
using recordedreports::CountReports;
namespace DM = DataModelIds;

constexpr LONG kSizesToRotate = 947, kRotateOrientation = 948, kIntelligent = 949, kSubsequent = 950;
constexpr LONG kFeed = 48, kMediaCol = 210, kMediaType = 175;
constexpr DM::tagValueEnum kA4 = DM::tagValueEnum(6436), kA3 = DM::tagValueEnum(6437);
constexpr int32_t kPortrait = 5010, kLandscape = 5011;
constexpr int32_t kOneSided = 5420, kLongEdge = 5421, kShortEdge = 5422;
constexpr int32_t kLef = 5440, kSef = 5441;

class MediaUtilitiesTest : public pagedriver::PageDriverTest {};

TEST(MediaUtilitiesStaticTest, NUpAndBookletTurnTheSheet) {
  const struct {
    int32_t nup;
    LONG width, height;
    bool turns;
  } nupCases[] = {
      {7243, 2159, 2794, true},  {7243, 1000, 2000, false}, {7243, 2000, 3000, false},
      {7243, 2001, 3000, true},  {7241, 10, 1000, true},    {7240, 2794, 2159, false},
      {7242, 2794, 2159, false}, {7244, 2794, 2159, false}, {7245, 2794, 2159, false},
      {5001, 2794, 2159, false},
  };
  for (const auto& c : nupCases) {
    SCOPED_TRACE(testing::Message() << c.nup << " " << c.width << "x" << c.height);
    EXPECT_EQ(c.turns, MediaUtilities::DoesNupNeedInternalRotate90(V(c.nup), c.width, c.height));
  }
  const struct {
    int32_t orientation, nup, booklet, expected;
  } orientationCases[] = {
      {kPortrait, 7240, 5111, kLandscape},  // booklet
      {kLandscape, 7241, 5110, kPortrait},  // 2-up
      {5001, 7241, 5110, kPortrait},        // anything else turned
      {kPortrait, 7242, 5110, kPortrait},   // 4-up does not turn
      {kLandscape, 7240, 5001, kLandscape},
  };
  for (const auto& c : orientationCases) {
    EXPECT_EQ(V(c.expected), MediaUtilities::GetEffectiveOrientation(V(c.orientation), V(c.nup), V(c.booklet), 2159, 2794));
  }
}

TEST(MediaUtilitiesStaticTest, CountsAndOrientationNamesMapToValuesAndTheRestIsReported) {
  recordedreports::ClearReports();
  const int counts[] = {1, 2, 4, 6, 9, 16};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(V(7240 + i), MediaUtilities::GetValueEnumFromNUpCount(counts[i]));
  EXPECT_EQ(0u, CountReports(u"Failure!"));
  EXPECT_EQ(V(7240), MediaUtilities::GetValueEnumFromNUpCount(3));
  EXPECT_EQ(1u, CountReports(u"Invalid N-up value, 3. No matching case in switch statement."));
  EXPECT_FALSE(MediaUtilities::DoesNupNeedInternalRotate90(V(9999), 1, 1));
  EXPECT_EQ(1u, CountReports(u"Invalid FEAT_PAGE_LAYOUT value, 9999."));

  const struct {
    const char16_t* name;
    int32_t value;
    bool reported;
  } names[] = {
      {u"Portrait", kPortrait, false},       {u"Landscape", kLandscape, false}, {u"ReversePortrait", kPortrait, true},
      {u"ReverseLandscape", kPortrait, true}, {u"portrait", kPortrait, true},   {nullptr, kPortrait, true},
  };
  for (const auto& c : names) {
    recordedreports::ClearReports();
    EXPECT_EQ(V(c.value), MediaUtilities::GetValueEnumFromPageOrientation(c.name));
    EXPECT_EQ(c.reported ? 1u : 0u, CountReports(u"for bstrNewPageOrientationOption."));
  }
}

TEST_F(MediaUtilitiesTest, TheTurningTableDecidesFromFeedSidesAndOrientation) {
  UseTicket("Portrait", "", nullptr);
  MediaUtilities oUtilities(&ticket);
  const int32_t kLongBind = 9842, kShortBind = 9843;
  const struct {
    int32_t binding, duplex;
    bool sameOrientation;
    int32_t referenceFeed, feed;
    bool secondSide, expected;
  } cases[] = {
      // Same feed: only an orientation change can turn.
      {kLongBind, kOneSided, true, kLef, kLef, false, false},
      {kLongBind, kShortEdge, false, kLef, kLef, false, true},
      {kShortBind, kOneSided, false, kSef, kSef, false, true},
      {kLongBind, kOneSided, false, kSef, kSef, false, false},
      {kLongBind, kLongEdge, false, kLef, kLef, false, false},
      // Feed changed, short-edge duplex: by side.
      {kLongBind, kShortEdge, true, kSef, kLef, true, true},
      {kLongBind, kShortEdge, true, kSef, kLef, false, false},
      {kLongBind, kShortEdge, true, kLef, kSef, false, true},
      {kLongBind, kShortEdge, true, kLef, 5001, false, false},
      // One-sided on the short edge never turns.
      {kShortBind, kOneSided, false, kLef, kSef, false, false},
      // Otherwise by orientation and side.
      {kLongBind, kLongEdge, true, kSef, kLef, false, true},
      {kLongBind, kLongEdge, true, kSef, kLef, true, false},
      {kLongBind, kLongEdge, false, kLef, kSef, false, true},
      {kLongBind, kLongEdge, true, kLef, kSef, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    const int32_t orientation = c.sameOrientation ? kPortrait : kLandscape;
    EXPECT_EQ(c.expected, oUtilities.Is180RotationNeeded(V(c.binding), V(c.duplex), V(orientation), V(kPortrait),
                                                         V(c.referenceFeed), V(c.feed), c.secondSide));
  }
}

TEST_F(MediaUtilitiesTest, AShortEdgeOnlySizeFollowsThePrintersExtents) {
  UseTicket("Portrait", "", nullptr);
  MediaUtilities oUtilities(&ticket);
  const struct {
    const char* name;
    SIZE size;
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
  oUtilities.IsSefOnlyPaperSize(SIZE{2100, 2970}, hToken);
  EXPECT_EQ(1u, CountReports(u"DeviceCapabilities(DC_MAXEXTENT) FAILED"));
  EXPECT_EQ(1u, CountReports(u"DeviceCapabilities(DC_MINEXTENT) FAILED"));
}

TEST_F(MediaUtilitiesTest, AnEnvelopeOfTheMakersControllersIsNeverShortEdgeOnly) {
  driver.vForms = {Form(900, 2000, kA4, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)};
  const struct {
    int32_t family;
    bool sefOnly;
  } cases[] = {{8431, false}, {8434, false}, {11159, false}, {11298, false}, {11322, false}, {8430, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    // The forms are read only for a sizes-to-rotate value other than SEF-only.
    Settings s;
    s.Option(285, c.family).Option(kSizesToRotate, kA3);
    UseTicket("Portrait", "ISOA4", &s);
    MediaUtilities oUtilities(&ticket);
    EXPECT_TRUE(oUtilities.IsEnvelopeSize(SIZE{900, 2000}));
    EXPECT_FALSE(oUtilities.IsEnvelopeSize(SIZE{2000, 900}));
    EXPECT_EQ(c.sefOnly, oUtilities.IsSefOnlyPaperSize(SIZE{900, 2000}, hToken));
  }
}

TEST_F(MediaUtilitiesTest, IntelligentRotationTurnsTheLaterPagesOfAMixedJobOnAShortEdgeOnlySize) {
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
    oUtilities.InitializeRotationData();
    EXPECT_EQ(c.page2Turned, oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
    EXPECT_EQ(c.page2Turned, oUtilities.IsInternalRotate180NeededForNormalJob(3, hToken));
    // Page 1 never is, whatever its orientation.
    EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
  }
  // Switched off, nothing turns.
  Settings off;
  off.Option(kIntelligent, 10239);
  UseTicket("Portrait", "ISOA3", &off);
  MediaUtilities oUtilities(&ticket);
  EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
  UseTicket("Landscape", "ISOA3", &off);
  oUtilities.InitializeRotationData();
  EXPECT_FALSE(oUtilities.IsInternalRotate180NeededForNormalJob(2, hToken));
}

TEST_F(MediaUtilitiesTest, SubsequentRotationTurnsTheChosenOrientationsAndInvertsForANamedSize) {
  {
    SCOPED_TRACE("every size, landscape pages");
    Settings s;
    s.Option(kIntelligent, 10239).Option(kSubsequent, 10240).Option(kSizesToRotate, 6521).Option(kRotateOrientation, 10236);
    const struct {
      const char* orientation;
      bool turned;
    } pages[] = {{"Portrait", false}, {"Landscape", true}, {"ReverseLandscape", true}, {"ReversePortrait", true}};
    for (const auto& p : pages) {
      SCOPED_TRACE(p.orientation);
      UseTicket(p.orientation, "ISOA4", &s);
      MediaUtilities oUtilities(&ticket);
      EXPECT_EQ(p.turned, oUtilities.IsInternalRotate180NeededForNormalJob(1, hToken));
    }
  }
  {
    SCOPED_TRACE("one named size inverts what intelligent rotation decided");
    driver.vForms = {Form(2100, 2970, kA4), Form(2970, 4200, kA3)};
    Settings s;
    // Fed short edge first: every size counts as SEF for intelligent rotation.
    s.Option(kFeed, kSef).Option(kSubsequent, 10240).Option(kSizesToRotate, kA4).Option(kRotateOrientation, 10237);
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

TEST_F(MediaUtilitiesTest, TheSecondSideFlagAlternatesOverADuplexJobOfOneSize) {
  Settings s;
  s.Option(kIntelligent, 10238);
  UseTicket("Portrait", "ISOA4", &s);
  MediaUtilities oUtilities(&ticket);
  const PrintSchema::PageMediaSize::PageMediaSizeData a4{210000, 297000}, a3{297000, 420000};
  auto page = [&](UINT n, int32_t duplex, const PrintSchema::PageMediaSize::PageMediaSizeData& size,
                  const PrintSchema::PageMediaSize::PageMediaSizeData& previous) {
    oUtilities.IsInternalRotate180Needed(n, hToken, V(duplex), V(kPortrait), V(kPortrait), V(kLef), V(kLef), size,
                                         previous);
    return oUtilities.GetProcessing2ndSideFlag();
  };
  std::vector<bool> flags;
  for (UINT n = 1; n <= 4; ++n) flags.push_back(page(n, kLongEdge, a4, a4));
  EXPECT_EQ((std::vector<bool>{false, true, false, true}), flags);
  EXPECT_FALSE(page(5, kOneSided, a4, a4));
  EXPECT_TRUE(page(6, kShortEdge, a4, a4));
  EXPECT_FALSE(page(7, kShortEdge, a3, a4));

  // Other media than the reference's (none) clears it.
  Settings other;
  other.Option(kIntelligent, 10238).Collection(kMediaCol, Settings().Option(kMediaType, 5900));
  UseTicket("Portrait", "ISOA4", &other);
  MediaUtilities oOther(&ticket);
  oOther.SetProcessing2ndSideFlag(true);
  oOther.IsInternalRotate180Needed(2, hToken, V(kLongEdge), V(kPortrait), V(kPortrait), V(kLef), V(kLef), a4, a4);
  EXPECT_FALSE(oOther.GetProcessing2ndSideFlag());

  // A copy carries the job's state on.
  oUtilities.SetProcessing2ndSideFlag(true);
  MediaUtilities oCopy(oUtilities);
  EXPECT_TRUE(oCopy.GetProcessing2ndSideFlag());
}

TEST_F(MediaUtilitiesTest, SubsequentRotationOfAnyJobMatchesTheGivenOrientation) {
  Settings s;
  s.Option(kIntelligent, 10239).Option(kSubsequent, 10240).Option(kSizesToRotate, 6521).Option(kRotateOrientation, 10235);
  UseTicket("Landscape", "ISOA4", &s);
  MediaUtilities oUtilities(&ticket);
  const PrintSchema::PageMediaSize::PageMediaSizeData a4{210000, 297000};
  // The page's own orientation argument decides, not the ticket's.
  EXPECT_TRUE(oUtilities.IsInternalRotate180Needed(1, hToken, V(kOneSided), V(kLandscape), V(kPortrait), V(kLef),
                                                   V(kLef), a4, a4));
  EXPECT_FALSE(oUtilities.IsInternalRotate180Needed(2, hToken, V(kOneSided), V(kLandscape), V(kLandscape), V(kLef),
                                                    V(kLef), a4, a4));
}

TEST_F(MediaUtilitiesTest, ATicketWithoutOrientationCannotStartTheJobsRotation) {
  UseTicket("", "", nullptr);
  HRESULT hr = S_OK;
  try {
    MediaUtilities oUtilities(&ticket);
  } catch (const OrdanComException& e) {
    hr = e.GetHresult();
  }
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), hr);
}

}  // namespace mediautilitiestest
