// The job identification annotation of PostScript pages: the pages that
// carry it and the fragment that prints it, judged by Ghostscript.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PjlPostScriptJob.h"
#include "PsAnnotation.h"

namespace {

constexpr LONG klFirst = 10185, klAll = 10186, klBanner = 10184, klNone = 5001;
constexpr LONG kl1Up = 7240, kl2Up = 7241, kl4Up = 7242;

std::vector<DWORD> AnnotatedPages(PsAnnotationPage oPage, DWORD dwPages) {
  std::vector<DWORD> v;
  for (DWORD n = 1; n <= dwPages; ++n) {
    oPage.dwPage = n;
    if (PsAnnotation::IsWantedOnPage(oPage)) v.push_back(n);
  }
  return v;
}

TEST(PsAnnotationTest, ThePagesThatCarryTheAnnotation) {
  struct Case {
    const char* pszWhat;
    LONG lIdentification, lLayout;
    bool fBooklet, fSpooler;
    DWORD dwTotal, dwPages;
    std::vector<DWORD> vExpected;
  };
  const Case kaCases[] = {
      {"all pages, 4-up, spooler, 10 pages: sheets 1 and 2", klAll, kl4Up, false, true, 10, 10, {4, 8}},
      {"all pages, 4-up, spooler, one page in all", klAll, kl4Up, false, true, 1, 3, {1, 2, 3}},
      {"first page, 2-up, spooler", klFirst, kl2Up, false, true, 6, 6, {2}},
      {"first page, 4-up, application", klFirst, kl4Up, false, false, 10, 10, {1, 2, 3, 4}},
      {"all pages, 4-up, application", klAll, kl4Up, false, false, 10, 3, {1, 2, 3}},
      {"first page, 1-up, no booklet", klFirst, kl1Up, false, true, 5, 5, {1}},
      {"first page, no layout value", klFirst, klNone, false, false, 5, 5, {1}},
      {"all pages, 1-up", klAll, kl1Up, false, false, 3, 3, {1, 2, 3}},
      {"banner sheet", klBanner, kl1Up, false, true, 3, 3, {}},
      {"no identification", klNone, kl1Up, false, true, 3, 3, {}},
      {"booklet in the spooler, 8 pages, first sheet only", klFirst, kl1Up, true, true, 8, 8, {}},
  };
  for (const Case& k : kaCases) {
    PsAnnotationPage oPage;
    oPage.lJobIdentification = k.lIdentification;
    oPage.lPageLayout = k.lLayout;
    oPage.fBooklet = k.fBooklet;
    oPage.fSpoolerContext = k.fSpooler;
    oPage.dwTotalPages = k.dwTotal;
    if (k.fBooklet) {
      // One page per sheet may carry it; the first sheet's for first-page.
      const std::vector<DWORD> kvAll = [&] {
        PsAnnotationPage o = oPage;
        o.lJobIdentification = klAll;
        return AnnotatedPages(o, k.dwPages);
      }();
      EXPECT_EQ(2u, kvAll.size()) << k.pszWhat;
      const std::vector<DWORD> kvFirst = AnnotatedPages(oPage, k.dwPages);
      ASSERT_EQ(1u, kvFirst.size()) << k.pszWhat;
      EXPECT_NE(kvFirst.end(), std::find(kvAll.begin(), kvAll.end(), kvFirst[0])) << k.pszWhat;
      continue;
    }
    EXPECT_EQ(k.vExpected, AnnotatedPages(oPage, k.dwPages)) << k.pszWhat;
  }
}

PsAnnotationLayout A4Layout() {
  PsAnnotationLayout o;
  o.iPageWidth = 595;
  o.iPageHeight = 842;
  o.iLeftMargin = 12;
  o.iTopMargin = 14;
  // 600 dpi: 72 points wide, 18 high, a descent of 4.
  o.alMeasures[0] = 600, o.alMeasures[1] = 150, o.alMeasures[2] = 37, o.alMeasures[3] = 600, o.alMeasures[4] = 600;
  return o;
}

std::string FragmentText(const PsAnnotationLayout& kro, const char16_t* psz) {
  const ByteBuffer ko = PsAnnotation::BuildFragment(kro, CXString(psz));
  return std::string(reinterpret_cast<const char*>(ko.data()), ko.size());
}

TEST(PsAnnotationTest, TheFragmentPlacesTheBoxByOrientationMarginsAndFlip) {
  PsAnnotationLayout oPortrait = A4Layout();
  const std::string kstrPortrait = FragmentText(oPortrait, u"id");
  EXPECT_NE(std::string::npos, kstrPortrait.find("\n\t 12 828 translate\n\t \n"));
  EXPECT_NE(std::string::npos, kstrPortrait.find("\n\t 3 -3 72 -18 rectfill\n"));
  EXPECT_NE(std::string::npos, kstrPortrait.find("\n\t 3 -17 moveto\n\t(id)show\n\tgrestore\n"));
  EXPECT_NE(std::string::npos, kstrPortrait.find("{false} ifelse {} {} ifelse\n"));

  PsAnnotationLayout oNone = oPortrait;
  oNone.lMargins = 8011;
  const std::string kstrNone = FragmentText(oNone, u"id");
  EXPECT_NE(std::string::npos, kstrNone.find("\n\t 0 842 translate\n")) << "no printable-area margins";
  EXPECT_NE(std::string::npos, kstrNone.find("\n\t 6 -6 72 -18 rectfill\n")) << "2 mm from the corner";

  PsAnnotationLayout oLandscape = oPortrait;
  oLandscape.fPortrait = false;
  oLandscape.lPageLayout = 7240;
  EXPECT_NE(std::string::npos, FragmentText(oLandscape, u"id").find("\n\t 583 14 translate\n\t 180 rotate\n"));
  oLandscape.lPrintSettings = 9621;
  EXPECT_NE(std::string::npos, FragmentText(oLandscape, u"id").find("\n\t 11 -11 72 -18 rectfill\n"));
  oLandscape.lPageLayout = 7242;
  EXPECT_NE(std::string::npos, FragmentText(oLandscape, u"id").find("\n\t 12 828 translate\n\t \n"));

  PsAnnotationLayout oFlip = oPortrait;
  oFlip.fFlip = true;
  EXPECT_NE(std::string::npos,
            FragmentText(oFlip, u"id").find("{297 421 translate -1 -1 scale -297 -421 translate} ifelse\n"));

  PsAnnotationLayout oNoResolution = oPortrait;
  oNoResolution.alMeasures[3] = 0;
  EXPECT_TRUE(PsAnnotation::BuildFragment(oNoResolution, CXString(u"id")).empty());
}

TEST(PsAnnotationTest, ATextWithParenthesesBackslashesAndControlBytesRendersUnderGhostscript) {
  const std::string kstrFragment = FragmentText(A4Layout(), u"user (a\\b) ) \\ \r\n\x1b end");
  EXPECT_NE(std::string::npos, kstrFragment.find("(user \\(a\\\\b\\) \\) \\\\ \\015\\012\\033 end)show"));
  if (!std::filesystem::exists(pjlpostscriptjob::kGhostscript)) GTEST_SKIP() << "no Ghostscript";
  const std::filesystem::path kDir =
      std::filesystem::temp_directory_path() / ("psannotation-" + std::to_string(getpid()));
  const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(
      "%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n" + kstrFragment + "showpage\n", kDir);
  std::filesystem::remove_all(kDir);
  EXPECT_EQ(1u, kvPages.size());
}

}  // namespace
