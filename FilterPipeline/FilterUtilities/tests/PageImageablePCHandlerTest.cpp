// The imageable area: the page seen in its orientation, the driver's margins
// asked only when margins are chosen, and the DEVMODE the driver is asked with.
#include <gtest/gtest.h>

#include "PageDriverTestSupport.h"
#include "PageImageablePCHandler.h"
#include "RecordedReports.h"

// Named: the unity batch joins this file with others.
namespace pageimageabletest {

using pagedriver::Settings;
using recordedreports::CountReports;
using PrintSchema::PageImageableSize::PageImageableData;

// Checks how CPageImageablePCHandler turns a print ticket, a page size and the driver's margins
// into an imageable area. A test sets the driver's margins, builds the ticket with UseTicket and
// then calls Ask, or the handler directly when it needs another page size. The handler works on
// the ticket held by the fixture, so UseTicket has to come first. The margin queries end in the
// fixture's PageDriver, whose recorded DEVMODEs show whether the driver was asked and with what.
constexpr LONG kMargins = 311, kBookletMargins = 813, kBooklet = 216;
constexpr LONG kNone = 8011, kStandard = 8010;
const PrintSchema::PageMediaSize::PageMediaSizeData kLetter{215900, 279400};

// The size is the whole page as its orientation shows it, the origin is the corner of the
// printable part, and the extent is what the margins leave. All are in microns, like Letter's
// 215900 x 279400.
struct Area {
  int32_t sizeW, sizeH, originW, originH, extentW, extentH;
};

void ExpectArea(const Area& krExpected, const PageImageableData& krData) {
  EXPECT_EQ(krExpected.sizeW, krData.ImageableSizeWidth);
  EXPECT_EQ(krExpected.sizeH, krData.ImageableSizeHeight);
  EXPECT_EQ(krExpected.originW, krData.OriginWidth);
  EXPECT_EQ(krExpected.originH, krData.OriginHeight);
  EXPECT_EQ(krExpected.extentW, krData.ExtentWidth);
  EXPECT_EQ(krExpected.extentH, krData.ExtentHeight);
}

class PageImageablePCHandlerTest : public pagedriver::PageDriverTest {
 protected:
  HRESULT Ask(PageImageableData& rData) {
    CPageImageablePCHandler oHandler(&ticket);
    return oHandler.GetData(pagedriver::kPrinter, hToken, &kLetter, &rData);
  }
};

TEST_F(PageImageablePCHandlerTest, WithoutMarginsTheWholePageIsImageableAndTheDriverIsNotAsked) {
  Settings s;
  s.Option(kMargins, kNone);
  const struct {
    const char* orientation;
    Area area;
  } cases[] = {
      {"Portrait", {215900, 279400, 0, 0, 215900, 279400}},
      {"Landscape", {279400, 215900, 0, 0, 279400, 215900}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    UseTicket(c.orientation, "", &s);
    PageImageableData data;
    EXPECT_EQ(S_OK, Ask(data));
    ExpectArea(c.area, data);
  }
  // Looked at after the loop, so a query made in either orientation would show here.
  EXPECT_TRUE(driver.vMarginDevmodes.empty());
}

TEST_F(PageImageablePCHandlerTest, WithABookletOnlyTheBookletMarginsDecide) {
  const struct {
    const char* name;
    bool booklet;
    LONG margins, bookletMargins;
    bool asked;
  } cases[] = {
      {"booklet, booklet margins none", true, kStandard, kNone, false},
      {"booklet, booklet margins standard", true, kNone, kStandard, true},
      {"no booklet, margins standard", false, kStandard, kNone, true},
      {"no booklet, margins none", false, kNone, kStandard, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The driver lives as long as the test, so the queries of the case before would be counted
    // again without this.
    driver.vMarginDevmodes.clear();
    Settings s;
    s.Boolean(kBooklet, c.booklet).Option(kMargins, c.margins).Option(kBookletMargins, c.bookletMargins);
    UseTicket("Portrait", "", &s);
    PageImageableData data;
    EXPECT_EQ(S_OK, Ask(data));
    // The driver records a query only when it comes with a DEVMODE, so a count of 1 also shows
    // that one was passed.
    EXPECT_EQ(c.asked ? 1u : 0u, driver.vMarginDevmodes.size());
  }
}

TEST_F(PageImageablePCHandlerTest, TheMarginsPlaceTheOriginByOrientation) {
  const int32_t W = 215900, H = 279400;
  {
    SCOPED_TRACE("equal margins");
    driver.margins = RECTL{5000, 5000, 5000, 5000};
    // Null settings give a ticket without a DEVMODE. No margin choice can then be read, and the
    // driver's margins are used.
    UseTicket("Portrait", "", nullptr);
    PageImageableData data;
    EXPECT_EQ(S_OK, Ask(data));
    ExpectArea({W, H, 5000, 5000, W - 10000, H - 10000}, data);
  }
  // Left, top, right, bottom all different, so that each origin shows its sides.
  driver.margins = RECTL{1000, 2000, 3000, 4000};
  // The origin takes the two sides that the turned page has at its left and top. Landscape starts
  // at bottom and left (4000, 1000), ReverseLandscape at top and right (2000, 3000). The extent
  // loses both sides of an axis: 2000 + 4000 = 6000 from the height, 1000 + 3000 = 4000 from the
  // width.
  const struct {
    const char* orientation;
    Area area;
  } cases[] = {
      {"Portrait", {W, H, 1000, 2000, W - 4000, H - 6000}},
      {"ReversePortrait", {W, H, 3000, 4000, W - 4000, H - 6000}},
      {"Landscape", {H, W, 4000, 1000, H - 6000, W - 4000}},
      {"ReverseLandscape", {H, W, 2000, 3000, H - 6000, W - 4000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    UseTicket(c.orientation, "", nullptr);
    PageImageableData data;
    EXPECT_EQ(S_OK, Ask(data));
    ExpectArea(c.area, data);
  }
}

TEST_F(PageImageablePCHandlerTest, WithoutADevmodeTheDriverIsAskedForAUserDefinedPaperOfThePageSize) {
  driver.margins = RECTL{100, 100, 100, 100};
  UseTicket("Portrait", "", nullptr);
  PageImageableData data;
  CPageImageablePCHandler oHandler(&ticket);
  const PrintSchema::OutputPaperSize::OutputPaperSizeData kOutput{297050, 420099};
  EXPECT_EQ(S_OK, oHandler.GetData(pagedriver::kPrinter, hToken, &kOutput, &data));
  EXPECT_EQ(1u, CountReports(u"Binary devmode not found in PrintTicket"));
  ASSERT_EQ(1u, driver.vMarginDevmodes.size());
  const DEVMODEW& kro = driver.vMarginDevmodes[0];
  EXPECT_EQ(220, kro.dmSize);
  EXPECT_EQ(0, kro.dmDriverExtra);
  // The paper size is cut down, not rounded, to tenths of a millimetre: 297050 gives 2970 and
  // 420099 gives 4200.
  EXPECT_EQ(2970, kro.dmPaperWidth);
  EXPECT_EQ(4200, kro.dmPaperLength);
  EXPECT_EQ(DWORD(DM_PAPERLENGTH | DM_PAPERWIDTH), kro.dmFields);
  EXPECT_EQ(0xbaadf00du, kro.dmMediaType);
  // The area keeps the exact microns of the request and not the shortened DEVMODE values: 297050 -
  // 200 = 296850.
  ExpectArea({297050, 420099, 100, 100, 296850, 419899}, data);
}

TEST_F(PageImageablePCHandlerTest, TheDriverIsAskedWithAMarkedCopyOfTheJobsDevmode) {
  Settings s;
  s.Option(kMargins, kStandard);
  UseTicket("Portrait", "", &s);
  PageImageableData data;
  EXPECT_EQ(S_OK, Ask(data));
  ASSERT_EQ(1u, driver.vMarginDevmodes.size());
  EXPECT_EQ(0xbaadf00du, driver.vMarginDevmodes[0].dmMediaType);
  // Driver bytes behind the public part show that the job's DEVMODE was the source, not the bare
  // one made up when a ticket has none.
  EXPECT_NE(0, driver.vMarginDevmodes[0].dmDriverExtra);
  // The margins asked for are the page's: the driver finds them by its
  // size, which the job's DEVMODE of a standard paper does not carry.
  EXPECT_EQ(2159, driver.vMarginDevmodes[0].dmPaperWidth);
  EXPECT_EQ(2794, driver.vMarginDevmodes[0].dmPaperLength);
  EXPECT_EQ(DWORD(DM_PAPERLENGTH | DM_PAPERWIDTH), driver.vMarginDevmodes[0].dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH));
  // The job's own DEVMODE (which a commit would write back) is left as it was.
  ASSERT_NE(nullptr, ticket.GetPublicDevmodePtr());
  EXPECT_NE(0xbaadf00du, ticket.GetPublicDevmodePtr()->dmMediaType);
  EXPECT_EQ(0, ticket.GetPublicDevmodePtr()->dmPaperWidth);
  EXPECT_EQ(0u, CountReports(u"Failure!"));
}

TEST_F(PageImageablePCHandlerTest, AnAnswerOfTheWrongSizeFailsButStillFillsTheArea) {
  // The driver still copies its margins, here all zero, but answers 8 instead of the size of a
  // RECTL.
  driver.iMarginAnswer = 8;
  UseTicket("Portrait", "", nullptr);
  PageImageableData data;
  EXPECT_EQ(E_FAIL, Ask(data));
  EXPECT_EQ(1u, CountReports(u"dwSize == sizeof(RECTL)"));
  EXPECT_LE(1u, CountReports(u"ERROR_ON_HR: PageImageablePCHandler.cpp"));
  ExpectArea({215900, 279400, 0, 0, 215900, 279400}, data);
}

TEST_F(PageImageablePCHandlerTest, AMissingOrientationIsReportedAndPortraitUsed) {
  Settings s;
  s.Option(kMargins, kNone);
  // With margins set to none, the area depends on the page size and the assumed orientation alone.
  UseTicket("", "", &s);
  PageImageableData data;
  EXPECT_EQ(S_OK, Ask(data));
  EXPECT_EQ(1u, CountReports(u"PageOrientation unexpectedly missing from MS PT."));
  ExpectArea({215900, 279400, 0, 0, 215900, 279400}, data);
}

}  // namespace pageimageabletest
