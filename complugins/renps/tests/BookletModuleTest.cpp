// The booklet module on DSC jobs written here: page order per sheet, the
// order psbook gives, a job already holding the procset, and Ghostscript
// rendering the booklet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BookletJobData.h"
#include "BookletTestJobs.h"
#include "FreshPlatformRoot.h"
#include "PeerProgram.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "PlatformVersionInfo.h"
#include "TestProcess.h"

namespace {

using namespace booklettest;

class BookletModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.Enter("bookfold", u"booklet-user", false));
    m_hModule = BookletTestProcsetModule(u"C:\\booklet\\bookfold.res");
    ASSERT_NE(m_hModule, nullptr);
  }
  void TearDown() override {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    m_root.Leave();
  }
  BookletJobData Booklet() const {
    BookletJobData d;
    d.hModule = m_hModule;
    d.pszInputPath = u"C:\\booklet\\in.ps";
    d.pszOutputPath = u"C:\\booklet\\out.ps";
    d.iDuplex = 2;
    d.fBooklet = 1;
    d.iSheetWidth = 842;
    d.iSheetHeight = 1191;
    d.fDocumentSize = 0;
    d.iPageletsPerPage = 2;
    d.iSheetOrder = 1;
    d.fBinderHandling = 1;
    return d;
  }
  std::string In() const { return plat::ToHostPath(u"C:\\booklet\\in.ps"); }
  std::string Out() const { return plat::ToHostPath(u"C:\\booklet\\out.ps"); }

  ordantest::FreshPlatformRoot m_root;
  HMODULE m_hModule = nullptr;
};

TEST_F(BookletModuleTest, SheetsHoldThePagesInBookletOrder) {
  struct Case {
    int iPages;
    std::vector<int> vSlots;  // front left, front right, back left, back right per sheet
  } kCases[] = {
      {1, {0, 1, 0, 0}},
      {5, {0, 1, 2, 0, 0, 3, 4, 5}},
      {6, {0, 1, 2, 0, 6, 3, 4, 5}},
      {8, {8, 1, 2, 7, 6, 3, 4, 5}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iPages);
    BookletTestWrite(In(), BookletTestJob(c.iPages));
    BookletJobData d = Booklet();
    EXPECT_EQ(c.iPages, ProcessBookletSpoolFile(&d));
    std::string out = BookletTestRead(Out());
    EXPECT_EQ(c.vSlots, BookletTestSlots(out));
    EXPECT_NE(out.find("%%BeginProlog\n%%ODQ JQXDBMIncluded"), std::string::npos);
    EXPECT_NE(out.find("JQXDBMi\n"), std::string::npos);
    EXPECT_NE(out.find("%%Trailer\n%%EOF"), std::string::npos);
  }
}

TEST_F(BookletModuleTest, CarriageReturnLineEndsAndOverlongCommentsPassThrough) {
  std::string strJob = BookletTestJob(3);
  for (size_t p = strJob.find('\n'); p != std::string::npos; p = strJob.find('\n', p + 2)) strJob.insert(p, "\r");
  const std::string strLong = "%" + std::string(600, 'x') + "\r\n" + std::string("%\0nul\r\n", 7);
  strJob.insert(strJob.find("(P2)"), strLong);
  BookletTestWrite(In(), strJob);
  BookletJobData d = Booklet();
  EXPECT_EQ(3, ProcessBookletSpoolFile(&d));
  const std::string strOut = BookletTestRead(Out());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), BookletTestSlots(strOut));
  EXPECT_NE(strOut.find(strLong), std::string::npos);
}

TEST_F(BookletModuleTest, PageOrderEqualsPsbooks) {
  const std::string kPsbook = "/usr/bin/psbook";
  if (!ordantest::ProgramExists(kPsbook)) GTEST_SKIP() << "psbook is not installed";
  for (int iPages : {8, 12, 16}) {
    SCOPED_TRACE(iPages);
    BookletTestWrite(In(), BookletTestJob(iPages));
    BookletJobData d = Booklet();
    ASSERT_EQ(iPages, ProcessBookletSpoolFile(&d));
    std::string strPeer = m_root.Root() + "/psbook.ps";
    std::string strLog;
    ASSERT_EQ(0, ordantest::RunProgram(kPsbook, {"-q", In(), strPeer}, &strLog, m_root.Root())) << strLog;
    EXPECT_EQ(BookletTestShownPages(BookletTestRead(strPeer)), BookletTestSlots(BookletTestRead(Out())));
  }
}

TEST_F(BookletModuleTest, AJobAlreadyHoldingTheProcsetIsRefusedAndKept) {
  const std::string strJob = BookletTestJob(4, "%%ODQ JQXDBMIncluded\n");
  BookletTestWrite(In(), strJob);
  BookletJobData d = Booklet();
  EXPECT_EQ(-104, ProcessBookletSpoolFile(&d));
  EXPECT_EQ(strJob, BookletTestRead(In()));
  EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(BookletModuleTest, RefusalsAndEmptyJobs) {
  BookletJobData d = Booklet();
  d.fNup = 1;
  EXPECT_EQ(-1001, ProcessBookletSpoolFile(&d));
  d = Booklet();
  d.pszInputPath = u"C:\\booklet\\missing.ps";
  EXPECT_EQ(-102, ProcessBookletSpoolFile(&d));
  // Pages are only counted once the prolog began.
  BookletTestWrite(In(), "%!PS-Adobe-3.0\n%%Page: 1 1\nshowpage\n");
  d = Booklet();
  EXPECT_EQ(0, ProcessBookletSpoolFile(&d));
  EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(BookletModuleTest, ASeparatorFileIsLeftOut) {
  BookletTestWrite(In(), "%!PS-Adobe-3.0\n%%BeginProlog\n%%Page: 1 1\n(SEP) show showpage\n"
                         "%!PS-Adobe-3.0 ODQ Separator File End Job Begin\r\n" + BookletTestJob(2));
  BookletJobData d = Booklet();
  EXPECT_EQ(2, ProcessBookletSpoolFile(&d));
  std::string out = BookletTestRead(Out());
  EXPECT_EQ(std::string::npos, out.find("SEP"));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), BookletTestSlots(out));
}

TEST_F(BookletModuleTest, DriverCollationWritesTheSequencePerCopy) {
  BookletTestWrite(In(), BookletTestJob(3));
  BookletJobData d = Booklet();
  d.fDriverCollation = 1;
  d.iCopies = 3;
  EXPECT_EQ(3, ProcessBookletSpoolFile(&d));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}), BookletTestSlots(BookletTestRead(Out())));
}

// Ink in the upper and the lower half of a PGM page (the sheet is turned:
// pagelet 1 lies in the upper half, pagelet 2 in the lower).
struct BookletTestInk {
  bool fUpper = false, fLower = false;
};

BookletTestInk BookletTestInkOfPgm(const std::string& krPgm) {
  BookletTestInk oInk;
  std::istringstream in(krPgm);
  std::string strMagic;
  int w = 0, h = 0, iMax = 0;
  in >> strMagic >> std::ws;
  while (in.peek() == '#') in.ignore(1 << 20, '\n');
  in >> w >> h >> iMax;
  in.get();
  const size_t kofs = static_cast<size_t>(in.tellg());
  if (strMagic != "P5" || w <= 0 || h <= 0 || krPgm.size() < kofs + size_t(w) * size_t(h)) return oInk;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (static_cast<uint8_t>(krPgm[kofs + size_t(y) * size_t(w) + size_t(x)]) < 128) (y < h / 2 ? oInk.fUpper : oInk.fLower) = true;
  return oInk;
}

// A turned sheet (the fold on the left) turns the whole sheet: pagelet 1
// lies in the lower half and pagelet 2 in the upper, where the watermarks
// of the job look for them (the job reads the turn from JQXDBMd).
TEST_F(BookletModuleTest, GhostscriptPlacesThePageletsOnTheirHalves) {
  const std::string kGs = "/usr/bin/gs";
  if (!ordantest::ProgramExists(kGs)) GTEST_SKIP() << "gs is not installed";
  for (const bool kfTurned : {false, true}) {
    SCOPED_TRACE(kfTurned ? "the sheet turned" : "the sheet as it lies");
    BookletTestWrite(In(), BookletTestJob(5));
    BookletJobData d = Booklet();
    d.fRotateSheet = kfTurned ? 1 : 0;
    ASSERT_EQ(5, ProcessBookletSpoolFile(&d));
    std::string strOut = BookletTestRead(Out());
    const size_t kTrailer = strOut.rfind("%%Trailer");
    ASSERT_NE(kTrailer, std::string::npos);
    strOut.insert(kTrailer, "JQXDBMd /Rot180 get { (turned) = } if\n");
    BookletTestWrite(Out(), strOut);
    for (int i = 1; i <= 5; ++i) std::filesystem::remove(m_root.Root() + "/side" + std::to_string(i) + ".pgm");
    std::string strLog;
    ASSERT_EQ(0, ordantest::RunProgram(kGs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r18",
                                             "-sOutputFile=" + m_root.Root() + "/side%d.pgm", Out()},
                                       &strLog, m_root.Root()))
        << strLog;
    EXPECT_EQ(std::string::npos, strLog.find("Failed")) << strLog;
    EXPECT_EQ(std::string::npos, strLog.find("ERROR")) << strLog;
    EXPECT_EQ(kfTurned, strLog.find("turned") != std::string::npos) << strLog;
    // Sheet 1: blank | 1, 2 | blank; sheet 2: blank | 3, 4 | 5.
    const struct {
      bool fUpper, fLower;
    } kSides[] = {{false, true}, {true, false}, {false, true}, {true, true}};
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const BookletTestInk oInk =
          BookletTestInkOfPgm(BookletTestRead(m_root.Root() + "/side" + std::to_string(i) + ".pgm"));
      EXPECT_EQ(kfTurned ? kSides[i - 1].fLower : kSides[i - 1].fUpper, oInk.fUpper);
      EXPECT_EQ(kfTurned ? kSides[i - 1].fUpper : kSides[i - 1].fLower, oInk.fLower);
    }
    EXPECT_FALSE(std::filesystem::exists(m_root.Root() + "/side5.pgm"));
  }
}

// The scan counts no page before a page set-up follows; the uncounted page
// is printed with the one before it instead of being lost.
TEST_F(BookletModuleTest, APageWithoutPageSetupTakesInTheFollowingPages) {
  std::string strJob = BookletTestJob(3);
  const size_t kPos = strJob.find("%%Page: 2 2\n%%BeginPageSetup\n%%EndPageSetup\n");
  ASSERT_NE(kPos, std::string::npos);
  strJob.erase(kPos + 12, 33);
  BookletTestWrite(In(), strJob);
  BookletJobData d = Booklet();
  EXPECT_EQ(2, ProcessBookletSpoolFile(&d));
  const std::string strOut = BookletTestRead(Out());
  const size_t kP2 = strOut.find("(P2)");
  ASSERT_NE(kP2, std::string::npos);
  EXPECT_NE(strOut.find("(P3)", kP2), std::string::npos);
  // Page 1 is placed by its own set-up, page 2 by the set-up of the page it took in.
  size_t cPlaced = 0;
  for (size_t p = strOut.find("true 0 JQXDBMps"); p != std::string::npos; p = strOut.find("true 0 JQXDBMps", p + 1)) ++cPlaced;
  EXPECT_EQ(2u, cPlaced);
}

TEST_F(BookletModuleTest, ABinderJobPrintsItsSubDocument) {
  BookletTestWrite(In(), "%!PS-Adobe-3.0\n%%BeginProlog\n(BINDER) pop\n%%EndProlog\n%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\n"
                         "%%BeginDocument: sub\n" +
                             BookletTestJob(2) + "%%EndDocument\nshowpage\n%%Trailer\n%%EOF\n");
  BookletJobData d = Booklet();
  EXPECT_EQ(2, ProcessBookletSpoolFile(&d));
  const std::string strOut = BookletTestRead(Out());
  EXPECT_EQ(std::string::npos, strOut.find("BINDER"));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), BookletTestSlots(strOut));
}

TEST_F(BookletModuleTest, ARightHandFoldTurnsTheSheetAndThePagelets) {
  BookletTestWrite(In(), BookletTestJob(2));
  BookletJobData d = Booklet();
  d.fRightHandFold = 1;
  d.fRotateSheet = 1;
  EXPECT_EQ(2, ProcessBookletSpoolFile(&d));
  EXPECT_NE(BookletTestRead(Out()).find(" false true 2 JQXDBMi\n"), std::string::npos);
}

// The build attaches the procset to a module's resources beside its version.
TEST_F(BookletModuleTest, VerstampAttachesTheProcsetToAModule) {
  const std::string strModule = plat::ToHostPath(u"C:\\module\\inkpath.dll");
  BookletTestWrite(strModule, "module");
  std::string strLog;
  ASSERT_EQ(0, ordantest::RunProgram(ordantest::TestProgramFolder() + "/verstamp", {strModule, "1.2.3.4", "inkpath", "Ordan PostScript plug-in",
                                                      "--resource", "PSPROC", "#106", BookletTestProcsetPath()},
                                     &strLog));
  EXPECT_GT(GetFileVersionInfoSizeW(u"C:\\module\\inkpath.dll", nullptr), 0u);
  HMODULE hResources = LoadLibraryW(u"C:\\module\\inkpath.dll.rsrc");
  ASSERT_NE(hResources, nullptr);
  HRSRC hRes = FindResourceW(hResources, MAKEINTRESOURCEW(106), u"PSPROC");
  ASSERT_NE(hRes, nullptr);
  const char* p = static_cast<const char*>(LockResource(LoadResource(hResources, hRes)));
  EXPECT_EQ(BookletTestRead(BookletTestProcsetPath()), std::string(p, SizeofResource(hResources, hRes)));
  FreeLibrary(hResources);
  EXPECT_NE(0, ordantest::RunProgram(ordantest::TestProgramFolder() + "/verstamp", {strModule, "1.2.3.4", "inkpath", "x", "--resource", "PSPROC"},
                                     &strLog));
}

TEST(BookletPageOrderTest, SlotsFollowTheSheetOrderTable) {
  struct Case {
    int iSheetOrder, fMirrored;
    std::vector<uint32_t> vSources;  // n = 8
  } kCases[] = {
      {1, 0, {8, 1, 2, 7, 6, 3, 4, 5}},
      {1, 1, {1, 8, 7, 2, 3, 6, 5, 4}},
      {2, 0, {4, 5, 6, 3, 2, 7, 8, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iSheetOrder * 10 + c.fMirrored);
    BookletJobData d;
    d.fBooklet = 1;
    d.dwPagesPerSide = 4;
    d.iSheetOrder = c.iSheetOrder;
    d.fMirroredOrder = c.fMirrored;
    std::vector<uint32_t> v;
    for (uint32_t k = 1; k <= 8; ++k) v.push_back(xGetSourcePageForSlot(&d, 8, k));
    EXPECT_EQ(c.vSources, v);
  }
}

}  // namespace
