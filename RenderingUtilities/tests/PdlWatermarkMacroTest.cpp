// Watermark macros of a job: the three parts per page-description language,
// the macro number, the record's layout, and Ghostscript running a page that
// carries a text watermark's PostScript macro.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CTxtWaterMark.h"
#include "Devmode.h"
#include "DrawkitPeers.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "PclXlDecoder.h"
#include "PdlWatermarkMacro.h"
#include "PeerProgram.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "WatermarkIniApi.h"

namespace {

// These are Windows-style paths. Code here that uses std::filesystem or a stream must pass them
// through plat::ToHostPath first, while the functions under test take them as they are.
constexpr const char16_t* kszMacroIni = u"C:\\Users\\wm\\Ordan\\OdqWmMacro.ini";
constexpr const char16_t* kszMacroDrawn = u"C:\\Users\\wm\\Ordan\\drawn.tmp";

// Holds copies of a record's parts, so it stays valid after the record is released. The two
// offsets are kept because some tests check the layout as well as the bytes.
struct MacroParts {
  std::string strPage, strEnd, strSetup;
  DWORD dwEndOffset = 0, dwSetupOffset = 0;
};

// Cuts the record into its parts by adding each offset to the record's own address. The pointer
// must not be null, so callers assert that first. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value.
MacroParts PartsOf(const PDLMACRO* pMacro) {
  MacroParts parts;
  const char* pb = reinterpret_cast<const char*>(pMacro);
  EXPECT_EQ(pMacro->dwPageOffset, 32u);
  // The parts follow the 32-byte header with no padding. The PCL test's record shows the sum: 32 +
  // 14 (page) + 14 (end) + 30 (set-up) = 90.
  EXPECT_EQ(pMacro->dwSize, 32u + pMacro->dwPageSize + pMacro->dwEndSize + pMacro->dwSetupSize);
  parts.strPage.assign(pb + pMacro->dwPageOffset, pMacro->dwPageSize);
  parts.strEnd.assign(pb + pMacro->dwEndOffset, pMacro->dwEndSize);
  parts.strSetup.assign(pb + pMacro->dwSetupOffset, pMacro->dwSetupSize);
  parts.dwEndOffset = pMacro->dwEndOffset;
  parts.dwSetupOffset = pMacro->dwSetupOffset;
  return parts;
}

// Needs no length check: compare cuts the count to what the string holds, so a text shorter than
// the start simply compares unequal.
bool MacroStartsWith(const std::string& krs, const std::string& krsStart) { return krs.compare(0, krsStart.size(), krsStart) == 0; }
bool MacroEndsWith(const std::string& krs, const std::string& krsEnd) {
  // The size test must come first. The subtraction is unsigned, and for a text shorter than the
  // ending it would wrap to a huge position, at which compare throws.
  return krs.size() >= krsEnd.size() && krs.compare(krs.size() - krsEnd.size(), krsEnd.size(), krsEnd) == 0;
}

class PdlWatermarkMacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("wmmacro", u"wm-admin", true));  // may add printers
    // An ofstream does not create missing folders, so the folder has to exist before the ini is
    // written.
    std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kszMacroIni)).parent_path());
    // A text watermark (id 1) and a bitmap watermark (id 2).
    std::ofstream(plat::ToHostPath(kszMacroIni), std::ios::binary)
        << "[General]\r\nNextID=3\r\n[1]\r\nText=DRAFT\r\nName=Draft\r\n[2]\r\nBmpFile=C:\\x.bmp\r\n";
  }
  void TearDown() override { m_oRoot.Leave(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the caller goes on.
  void PutDrawn(const std::string& krsBytes) { std::ofstream(plat::ToHostPath(kszMacroDrawn), std::ios::binary) << krsBytes; }
  bool DrawnExists() const { return std::filesystem::exists(plat::ToHostPath(kszMacroDrawn)); }
  PDLMACRO* Build(int iPdl, int iId, DWORD dwFlags, const std::string& krsDrawn = "BODY") {
    PutDrawn(krsDrawn);
    PDLMACRO* pMacro = BuildWatermarkMacro(kszMacroDrawn, kszMacroIni, iPdl, iId, dwFlags, m_oProduct);
    EXPECT_FALSE(DrawnExists());  // deleted in every case
    return pMacro;
  }
  // Returns void so that it can use ASSERT. A failed ASSERT leaves only this function, and the
  // calling loop goes on with its next flags.
  void GhostscriptPages(DWORD dwFlags);
  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProduct;
};

TEST_F(PdlWatermarkMacroTest, PostScriptFormsByWatermarkAndJob) {
  // The id picks text or bitmap through the ini, and 0x4000 switches a text watermark to the other
  // procedure. For text the body sits in the set-up and the page holds only a call; for a bitmap
  // the body itself is in the page part.
  struct Case {
    const char* pszName;
    int iId;
    DWORD dwFlags;
    std::string strPage, strSetupStart, strSetupEnd;
  } aCases[] = {
      {"text", 1, 0x4, "DoWatermark_23456\n", "\n%%Ordan Nup Watermark (Gen5)/OdqNupWmLHProc", "BODY} end put setglobal\n"},
      {"LAN fax", 1, 0x4 | 0x4000, "DoZevOzeWatermark_23456\n",
       "\n%%Ordan Text Watermark (Gen5)\n/DoZevOzeWatermark_23456 30 dict\nbegin {\nBODY", "BODY} end def\n"},
      {"bitmap", 2, 0x4, "\n%%ODQ Bitmap Watermark (Gen5)\nBODY", "\n%%ODQ Bitmap Watermark Initialization (Gen5)\n",
       "Initialization (Gen5)\n"},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    PDLMACRO* pMacro = Build(kiWmPdlPostScript, krCase.iId, krCase.dwFlags);
    ASSERT_NE(pMacro, nullptr);
    EXPECT_EQ(pMacro->dwFlags, krCase.dwFlags);
    const MacroParts parts = PartsOf(pMacro);
    EXPECT_EQ(parts.strPage, krCase.strPage);
    EXPECT_TRUE(MacroStartsWith(parts.strSetup, krCase.strSetupStart)) << parts.strSetup;
    EXPECT_TRUE(MacroEndsWith(parts.strSetup, krCase.strSetupEnd)) << parts.strSetup;
    EXPECT_EQ(parts.strEnd, "");
    // An empty end part has offset 0 in a PostScript record, not the place where it would have
    // started. Code that reads the record must go by the size.
    EXPECT_EQ(parts.dwEndOffset, 0u);
    Gen5xGenerateWmPDLCleanup(pMacro);
  }
  // Null is accepted and returned, which lets other tests pass a failed result straight to the
  // clean-up.
  EXPECT_EQ(Gen5xGenerateWmPDLCleanup(nullptr), nullptr);
}

TEST_F(PdlWatermarkMacroTest, TheNupHeadCallsTheFilesMacroNumber) {
  // Stores 77 in the ini as the macro number. Without such a call the macros in these tests carry
  // 23456.
  xWmSetMacroId(kszMacroIni, 77);
  PDLMACRO* pMacro = Build(kiWmPdlPostScript, 1, 0x4);
  ASSERT_NE(pMacro, nullptr);
  const MacroParts parts = PartsOf(pMacro);
  EXPECT_EQ(parts.strPage, "DoWatermark_77\n");
  // The number appears in the page's call, in the head's call and in the definition. All three
  // have to agree, or the page would call a procedure that was never defined.
  EXPECT_NE(parts.strSetup.find("DoWatermark_77(OdqWmLHProc invoked)"), std::string::npos);
  EXPECT_NE(parts.strSetup.find("/DoWatermark_77 30 dict begin {\nBODY"), std::string::npos);
  // No trace of the default number may remain beside 77.
  EXPECT_EQ(parts.strSetup.find("23456"), std::string::npos);
  Gen5xGenerateWmPDLCleanup(pMacro);

  // A booklet of raw data carries all of it on each page.
  pMacro = Build(kiWmPdlPostScript, 1, 0x4 | 0x80 | 0x100);
  ASSERT_NE(pMacro, nullptr);
  const MacroParts booklet = PartsOf(pMacro);
  // With 0x80 and 0x100 added, the head that otherwise opens the set-up opens the page part, and
  // the call follows the definition at its end. The set-up is then empty, with size and offset
  // both 0.
  EXPECT_TRUE(MacroStartsWith(booklet.strPage, "\n%%Ordan Nup Watermark (Gen5)"));
  EXPECT_TRUE(MacroEndsWith(booklet.strPage, "BODY} end put setglobal\nDoWatermark_77\n"));
  EXPECT_EQ(pMacro->dwSetupSize, 0u);
  EXPECT_EQ(pMacro->dwSetupOffset, 0u);
  Gen5xGenerateWmPDLCleanup(pMacro);
}

TEST_F(PdlWatermarkMacroTest, PclMacroWithoutAMacroIdUses23456InAllThreeParts) {
  PDLMACRO* pMacro = Build(kiWmPdlPclHpgl, 1, 0x0);
  ASSERT_NE(pMacro, nullptr);
  const MacroParts parts = PartsOf(pMacro);
  // \33 is the escape character. Each part first selects macro 23456; the page part then calls it
  // (3X) and the end part deletes it (8X). The set-up starts the definition (0X), moves the cursor
  // to 0,0, carries the body and stops the definition (1X).
  EXPECT_EQ(parts.strPage, "\33&f23456Y\33&f3X");
  EXPECT_EQ(parts.strEnd, "\33&f23456Y\33&f8X");
  EXPECT_EQ(parts.strSetup, "\33&f23456Y\33&f0X\33*p0x0YBODY\33&f1X");
  // The number selection takes 9 bytes and the action 5, so page and end are 14 bytes each. The
  // end part starts at 46 and the set-up at 60.
  EXPECT_EQ(parts.dwEndOffset, 32u + 14u);
  EXPECT_EQ(parts.dwSetupOffset, 32u + 14u + 14u);
  Gen5xGenerateWmPDLCleanup(pMacro);
}

TEST_F(PdlWatermarkMacroTest, PclXlStreamParsesBack) {
  // A length of 4 fits in one byte and 400 does not, so the two sizes cover a short and a longer
  // length of the embedded data.
  for (size_t uBody : {size_t{4}, size_t{400}}) {
    SCOPED_TRACE(uBody);
    const std::string strBody(uBody, '\x41');
    PDLMACRO* pMacro = Build(kiWmPdlPclXlStream, 1, 0x2, strBody);
    ASSERT_NE(pMacro, nullptr);
    const MacroParts parts = PartsOf(pMacro);
    EXPECT_EQ(pMacro->dwEndSize, 0u);
    // Here the empty end part does get the offset just after the page part, unlike the 0 of a
    // PostScript record.
    EXPECT_EQ(parts.dwEndOffset, 32u + pMacro->dwPageSize);
    ordantest::PclXlDecoder decoder;
    ASSERT_TRUE(decoder.Decode(reinterpret_cast<const unsigned char*>(parts.strSetup.data()), parts.strSetup.size()))
        << decoder.error();
    // The set-up defines a user stream and does nothing else: it opens the stream by name, reads
    // its data and closes it. The name carries the macro number.
    ASSERT_EQ(decoder.ops().size(), 3u);
    EXPECT_EQ(decoder.ops()[0].name, "BeginStream");
    EXPECT_EQ(decoder.ops()[0].find("StreamName")->text(), "OdQUserStream 23456");
    EXPECT_EQ(decoder.ops()[1].name, "ReadStream");
    const std::string strData(decoder.ops()[1].data.begin(), decoder.ops()[1].data.end());
    // The length counts the stream's own header line and the newline as well as the body. The
    // decoder keeps numbers as doubles, hence the cast.
    EXPECT_EQ(decoder.ops()[1].find("StreamDataLength")->values[0], static_cast<double>(strData.size()));
    EXPECT_TRUE(MacroStartsWith(strData, ") HP-PCL XL;"));
    EXPECT_TRUE(MacroEndsWith(strData, "\n" + strBody));
    EXPECT_EQ(decoder.ops()[2].name, "EndStream");

    // The decoder is used again for the page part. Its operator list must then hold this part's
    // operators alone, because the names below are compared as a whole list.
    ASSERT_TRUE(decoder.Decode(reinterpret_cast<const unsigned char*>(parts.strPage.data()), parts.strPage.size()))
        << decoder.error();
    std::vector<std::string> vNames;
    // ExecStream runs between PushGS and PopGS, so the origin and raster operation set for the
    // watermark do not carry over to the rest of the page.
    for (const auto& krOp : decoder.ops()) vNames.push_back(krOp.name);
    // A fresh emitter does not know the clip: the page's clip is set again.
    EXPECT_EQ(vNames,
              (std::vector<std::string>{"PushGS", "SetPageOrigin", "SetROP", "ExecStream", "PopGS", "SetClipToPage"}));
    // 204 is 0xCC, the ROP3 code that copies the source.
    EXPECT_EQ(decoder.ops()[2].find("ROP3")->values[0], 204.0);
    Gen5xGenerateWmPDLCleanup(pMacro);
  }
}

TEST_F(PdlWatermarkMacroTest, NothingForAnEmptyFileOrAnUnknownLanguage) {
  EXPECT_EQ(Build(kiWmPdlPostScript, 1, 0x4, ""), nullptr);
  EXPECT_EQ(Build(0x1, 1, 0x4), nullptr);
  // Calls the function directly, since Build would first write a drawn file. The named file does
  // not exist, and that gives null as an empty file does.
  EXPECT_EQ(BuildWatermarkMacro(u"C:\\Users\\wm\\none.tmp", kszMacroIni, kiWmPdlPostScript, 1, 0x4, m_oProduct), nullptr);
}

TEST_F(PdlWatermarkMacroTest, PaperOfTheDevmodeOrTheLocale) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  // With both bits set, the width and length come back unchanged, in tenths of a millimetre.
  dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
  dm.dmPaperWidth = 1000;
  dm.dmPaperLength = 2000;
  SIZE size = GetWatermarkPaperSize(u"No Such Printer", &dm);
  EXPECT_EQ(size.cx, 1000);
  EXPECT_EQ(size.cy, 2000);
  // The width and length are still in the structure, but without their bits they must be ignored.
  // dmPaperSize is 0 and the printer is unknown, so the locale decides: Letter (2159 x 2794) or A4
  // (2100 x 2970).
  dm.dmFields = DM_PAPERSIZE;
  size = GetWatermarkPaperSize(u"No Such Printer", &dm);
  EXPECT_TRUE((size.cx == 2159 && size.cy == 2794) || (size.cx == 2100 && size.cy == 2970));
}

// A page with its own mark, the watermark macro defined in the set-up and
// called on the page, as the PostScript driver's output carries it.
TEST_F(PdlWatermarkMacroTest, GhostscriptDrawsTheTextMacroGreyAtThePageCentre) {
  // 0x4000 runs the other text procedure and kdwWmFlagNegative the inverted drawing. Each value
  // goes through the whole path from drawing to pixels.
  for (DWORD dwFlags : {DWORD{0x4 | 0x800}, DWORD{0x4 | 0x800 | 0x4000}, DWORD{0x4 | 0x800 | kdwWmFlagNegative}}) {
    SCOPED_TRACE(dwFlags);
    GhostscriptPages(dwFlags);
  }
}

void PdlWatermarkMacroTest::GhostscriptPages(DWORD dwFlags) {
  // Letter at 600 dpi: the drawing writes the outline to the file.
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmPaperSize = 1;
  dm.dmPrintQuality = 600;
  HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, &dm);
  ASSERT_NE(hdc, nullptr);
  HANDLE hFile = CreateFileW(kszMacroDrawn, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  {
    // The inner scope matters: the drawing's file handle is closed when this object goes, and that
    // must happen before BuildWatermarkMacro reads the file.
    CTxtWaterMark oWm(1, kszMacroIni, nullptr, false);
    LOGFONTW lf{};
    lf.lfHeight = 96;
    const char16_t kszArial[] = u"Arial";
    std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
    oWm.SetLogFont(lf);
    // Replaces the ini's DRAFT. The pixel checks below count on the strokes of X and the open
    // middle of O.
    oWm.SetText(u"XOXO");
    // An equal 128 in each channel lies inside the 100 to 160 window that the pixel count accepts
    // as grey.
    oWm.SetRed(128);
    oWm.SetGreen(128);
    oWm.SetBlue(128);
    oWm.SetDensity(100);
    ByteBuffer bbMatrix, bbTone;
    EXPECT_EQ(oWm.DrawTextWatermark(nullptr, hdc, dwFlags, 1, 1, 1, 2159, 2794, 600, 100, hFile, kiWmPdlPostScript,
                                    SIZE{0, 0}, bbMatrix, bbTone),
              1);
  }  // the object closes the file
  DeleteDC(hdc);
  // Does not go through Build, which would overwrite the drawn outline with its own bytes.
  PDLMACRO* pMacro = BuildWatermarkMacro(kszMacroDrawn, kszMacroIni, kiWmPdlPostScript, 1, dwFlags, m_oProduct);
  ASSERT_NE(pMacro, nullptr);
  const MacroParts parts = PartsOf(pMacro);
  // The parts are copies, so the record can be released before the job is written.
  Gen5xGenerateWmPDLCleanup(pMacro);

  drawkittest::PeerFolder folder;
  const std::string strJob = folder.Path() + "/job.ps";
  const std::string strPng = folder.Path() + "/page1.png";
  {
    std::ofstream job(strJob, std::ios::binary);
    // The definition comes before the pages that call it. One device unit is 72/600 = 0.12 point,
    // so the box from 300,300 with sides 900 and 300 covers 36 to 144 points across and 36 to 72
    // down. showpage resets the coordinates, so the second page sets them up again.
    job << "%!PS-Adobe-3.0\n" << parts.strSetup
        << "<< /PageSize [612 792] >> setpagedevice\n"
           // The driver's page coordinates: 600 dpi device units, y downwards.
           "0 792 translate 72 600 div dup neg scale\n"
           "0 setgray 300 300 moveto 900 0 rlineto 0 300 rlineto -900 0 rlineto closepath fill\n"
        << parts.strPage << "showpage\n"
        // A second page calls the macro again.
        << "0 792 translate 72 600 div dup neg scale\n" << parts.strPage << "showpage\n";
  }
  std::string strOut;
  // -r72 gives one pixel per point, which makes a Letter page 612 by 792 pixels and lets the
  // checks below use points as pixel positions. %d numbers the pages from 1.
  ASSERT_EQ(ordantest::RunProgram(drawkittest::kszGs,
                                  {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                                   "-sOutputFile=" + folder.Path() + "/page%d.png", strJob},
                                  &strOut),
            0)
      << strOut;
  // The output is searched as well as the exit code, so a reported error fails the test even if
  // the program ends with 0.
  EXPECT_EQ(strOut.find("Error"), std::string::npos) << strOut;
  std::shared_ptr<GdiSurface> spPage = GdiSurface::ReadPng(strPng.c_str());
  ASSERT_TRUE(spPage);
  ASSERT_EQ(spPage->Width(), 612);
  // Grey glyph pixels just above the baseline through the centre.
  int cGrey = 0;
  // The page centre is 612/2 = 306 and 792/2 = 396. The window is 201 by 61 pixels, 12261 in all,
  // so the negative form's limit of 6000 asks for about half of it to be grey.
  for (int y = 396 - 60; y <= 396; ++y)
    for (int x = 306 - 100; x <= 306 + 100; ++x) {
      const COLORREF cr = spPage->GetPixel(x, y);
      if (GetRValue(cr) > 100 && GetRValue(cr) < 160 && GetGValue(cr) == GetRValue(cr) && GetBValue(cr) == GetRValue(cr))
        ++cGrey;
    }
  EXPECT_GT(cGrey, 1000);
  // Negative: the cell is grey around the open glyphs, below the baseline too.
  const bool fNegative = (dwFlags & kdwWmFlagNegative) != 0;
  // Checks both ways with one comparison: ten pixels below the baseline must be grey for the
  // negative form and paper for the others.
  EXPECT_EQ(GetRValue(spPage->GetPixel(306, 396 + 10)) < 200, fNegative);
  if (fNegative) {
    EXPECT_GT(cGrey, 6000);
  }
  EXPECT_EQ(spPage->GetPixel(306, 396 + 40), RGB(255, 255, 255));  // below the cell: paper
  // The O's counter stays open: somewhere on the middle row between the
  // grey of the first X and the grey of the last O there is paper again.
  int cPaperRuns = 0;
  bool fInGrey = false;
  // Counts each step from grey to paper; fInGrey starts false, so the left margin adds nothing. If
  // an X is crossed as one stroke and an O as two, XOXO gives 1 + 2 + 1 + 2 = 6. With filled Os it
  // would give 4, below the limit.
  for (int x = 150; x < 462; ++x) {
    const bool fGrey = GetRValue(spPage->GetPixel(x, 370)) < 200;
    if (!fGrey && fInGrey) ++cPaperRuns;
    fInGrey = fGrey;
  }
  EXPECT_GE(cPaperRuns, 5);  // X | O ring | hole | O ring | X ...
  // The page's own mark (a black box from 36,36 to 144,72 points) is intact.
  EXPECT_EQ(spPage->GetPixel(90, 54), RGB(0, 0, 0));
  EXPECT_EQ(spPage->GetPixel(200, 54), RGB(255, 255, 255));
  std::shared_ptr<GdiSurface> spSecond = GdiSurface::ReadPng((folder.Path() + "/page2.png").c_str());
  ASSERT_TRUE(spSecond);
  // The second page carries the same watermark.
  auto Marked = [](const GdiSurface& krPage) {
    int cMarked = 0;
    for (int y = 300; y <= 420; ++y)
      for (int x = 150; x <= 462; ++x) cMarked += krPage.GetPixel(x, y) != RGB(255, 255, 255);
    return cMarked;
  };
  EXPECT_GT(Marked(*spPage), 1000);
  // Equal counts show that the macro can be called again after showpage with the same result,
  // without being defined anew.
  EXPECT_EQ(Marked(*spSecond), Marked(*spPage));
}

}  // namespace

namespace {

// Runs Gen5xGenerateWmPDL from start to end with an added printer, where the base class's Build
// hands over a ready-made drawn file.
class Gen5xGenerateWmPdlTest : public PdlWatermarkMacroTest {
 protected:
  void SetUp() override {
    PdlWatermarkMacroTest::SetUp();
    m_hPrinter = ordantest::AddTestPrinter(u"Watermark Printer");
    ASSERT_NE(m_hPrinter, nullptr);
    m_dm.dmSize = sizeof m_dm;
    m_dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_ORIENTATION | DM_SCALE;
    m_dm.dmPaperSize = 1;
    m_dm.dmPrintQuality = 600;
    m_dm.dmYResolution = 600;
    // Landscape and a scale of 50 are values that drawing code might want to change for itself; a
    // test below compares the whole structure before and after the call.
    m_dm.dmOrientation = 2;
    m_dm.dmScale = 50;
    m_dm.dmColor = 1;
  }
  void TearDown() override {
    // The printer is closed while the platform root is still entered. The handle can be null,
    // because TearDown also runs after a SetUp that failed.
    if (m_hPrinter) ClosePrinter(m_hPrinter);
    PdlWatermarkMacroTest::TearDown();
  }
  // Each call starts with new matrix and tone buffers, so nothing from an earlier watermark
  // carries over. The caller owns the result.
  PDLMACRO* Generate(int iId, DWORD dwFlags, int iPdl, LPCWSTR pszPrinter = u"Watermark Printer") {
    ByteBuffer bbMatrix, bbTone;
    return Gen5xGenerateWmPDL(nullptr, &m_dm, pszPrinter, kszMacroIni, iId, 100, dwFlags, iPdl, SIZE{0, 0}, bbMatrix,
                              bbTone, m_oProduct, 0);
  }
  HANDLE m_hPrinter = nullptr;
  DEVMODEW m_dm{};
};

TEST_F(Gen5xGenerateWmPdlTest, TextWatermarkMacrosForEachLanguage) {
  struct Case {
    int iPdl;
    DWORD dwFlags;
    std::string strPage;
  } aCases[] = {{kiWmPdlPostScript, 0x4 | 0x800, "DoWatermark_23456\n"},
                {kiWmPdlPclHpgl, 0x0, "\33&f23456Y\33&f3X"},
                {kiWmPdlPostScript, 0x4 | 0x4000, "DoZevOzeWatermark_23456\n"}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.strPage);
    const DEVMODEW dmBefore = m_dm;
    PDLMACRO* pMacro = Generate(1, krCase.dwFlags, krCase.iPdl);
    ASSERT_NE(pMacro, nullptr);
    EXPECT_EQ(std::memcmp(&dmBefore, &m_dm, sizeof m_dm), 0);  // the caller's devmode is untouched
    const MacroParts parts = PartsOf(pMacro);
    EXPECT_EQ(parts.strPage, krCase.strPage);
    // The wrapping alone is small: the PCL set-up around the four bytes of BODY is 30 bytes, so
    // more than 200 means real drawing data.
    EXPECT_GT(pMacro->dwSetupSize, 200u);  // the drawn outline is inside
    EXPECT_EQ(pMacro->dwFlags, krCase.dwFlags);
    Gen5xGenerateWmPDLCleanup(pMacro);
  }
}

// The host files the process holds open.
size_t OpenDescriptors() {
  size_t c = 0;
  for (const auto& krEntry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)krEntry;
    ++c;
  }
  return c;
}

TEST_F(Gen5xGenerateWmPdlTest, TheTemporaryFileIsClosedAndGoneWhetherOrNotAnythingWasDrawn) {
  // Id 2 is a bitmap whose picture cannot be read: nothing is drawn.
  std::ofstream(plat::ToHostPath(kszMacroIni), std::ios::binary | std::ios::app)
      << "[3]\r\nText=DRAFT\r\nName=Newer\r\nVersion=5\r\n";
  // Id 3, appended above with Version=5, has a text but yields no record either. The cases mix
  // successes and failures, so the clean-up is checked on both paths.
  struct Case {
    int iId;
    int iPdl;
    bool fRecord;
  } aCases[] = {{1, kiWmPdlPclHpgl, true},      {2, kiWmPdlPclHpgl, false}, {2, kiWmPdlPostScript, false},
                {2, kiWmPdlPclXlStream, false}, {3, kiWmPdlPclHpgl, false}, {1, kiWmPdlPostScript, true}};
  WCHAR szTemp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, szTemp), 0u);
  const std::filesystem::path kTemp = plat::ToHostPath(szTemp);
  // The folder may not exist before the first watermark, and directory_iterator would throw on it.
  // rfind at position 0 tests for the prefix XWM.
  auto TempFiles = [&] {
    size_t c = 0;
    if (std::filesystem::exists(kTemp))
      for (const auto& krEntry : std::filesystem::directory_iterator(kTemp))
        c += krEntry.path().filename().string().rfind("XWM", 0) == 0 ? 1 : 0;
    return c;
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(std::to_string(krCase.iId) + " " + std::to_string(krCase.iPdl));
    // Both counts are taken anew for each case, so a leak shows up under the case that caused it.
    const size_t kcBefore = OpenDescriptors();
    const size_t kcTempBefore = TempFiles();
    PDLMACRO* pMacro = Generate(krCase.iId, 0x0, krCase.iPdl);
    EXPECT_EQ(krCase.fRecord, pMacro != nullptr);
    Gen5xGenerateWmPDLCleanup(pMacro);
    EXPECT_EQ(kcBefore, OpenDescriptors());
    EXPECT_EQ(kcTempBefore, TempFiles());
  }
}

TEST_F(Gen5xGenerateWmPdlTest, TheMacroFileIsMadeNewAndPrivateNeverOverAFileOrLinkAlreadyThere) {
  // Resets the seam however the test ends, including by a failed ASSERT. The callbacks hold
  // references to this test's local variables and must not outlive them.
  struct SeamScope {
    ~SeamScope() { drawkittest::SetWatermarkMacroFileForTesting(u"", nullptr); }
  } oSeamScope;
  WCHAR szTemp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, szTemp), 0u);
  const std::u16string kstrName = std::u16string(szTemp) + u"XWMplanted.tmp";
  const std::filesystem::path kHost = plat::ToHostPath(kstrName.c_str());
  const std::filesystem::path kTarget = kHost.parent_path() / "link-target";

  // A fresh name: the file is the owner's alone while it is drawn, and gone after.
  struct stat oMade {};
  int iMade = -1;
  // The callback runs while the file exists, which is the one moment its mode can be seen. lstat
  // looks at the name itself, so a link would not pass as a regular file.
  drawkittest::SetWatermarkMacroFileForTesting(kstrName, [&](LPCWSTR pszFile) {
    iMade = lstat(plat::ToHostPath(pszFile).c_str(), &oMade);
  });
  PDLMACRO* pMacro = Generate(1, 0x0, kiWmPdlPostScript);
  EXPECT_NE(pMacro, nullptr);
  Gen5xGenerateWmPDLCleanup(pMacro);
  ASSERT_EQ(iMade, 0);
  EXPECT_TRUE(S_ISREG(oMade.st_mode));
  EXPECT_EQ(oMade.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(kHost));

  // A planted file or link keeps its name and contents; no macro is made.
  for (const bool kfLink : {false, true}) {
    SCOPED_TRACE(kfLink ? "link" : "file");
    std::ofstream(kTarget, std::ios::binary) << "planted";
    // The target is written first because both passes need it, one to point at and one to copy.
    if (kfLink) std::filesystem::create_symlink(kTarget, kHost);
    else std::filesystem::copy_file(kTarget, kHost);
    bool fMade = false;
    drawkittest::SetWatermarkMacroFileForTesting(kstrName, [&](LPCWSTR) { fMade = true; });
    EXPECT_EQ(Generate(1, 0x0, kiWmPdlPostScript), nullptr);
    // The callback must not run at all: a name already taken stops the work before there is a new
    // file to draw into.
    EXPECT_FALSE(fMade);
    // Opening the name follows a link, so in the link pass this also proves that the target was
    // not written through.
    std::ifstream oIn(kHost, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oIn), {}), "planted");
    EXPECT_EQ(std::filesystem::is_symlink(kHost), kfLink);
    std::filesystem::remove(kHost);
    std::filesystem::remove(kTarget);
  }
}

// Memory that runs out while the macro file is drawn (an exception out of
// the drawing) takes the file with it: none stays in the user's Temp folder.
TEST_F(Gen5xGenerateWmPdlTest, AMacroFileGoesWhenMemoryRunsOutWhileItIsDrawn) {
  struct SeamScope {
    ~SeamScope() { drawkittest::SetWatermarkMacroFileForTesting(u"", nullptr); }
  } oSeamScope;
  WCHAR szTemp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, szTemp), 0u);
  const std::u16string kstrName = std::u16string(szTemp) + u"XWMshort.tmp";
  bool fMade = false;
  drawkittest::SetWatermarkMacroFileForTesting(kstrName, [&](LPCWSTR) {
    // Set before the throw, so the test can tell that the exception came from this point and not
    // from an earlier step.
    fMade = true;
    throw std::bad_alloc();
  });
  // The exception must reach the caller; it is not turned into a null result. The file still has
  // to be removed on the way out.
  EXPECT_THROW(Generate(1, 0x0, kiWmPdlPostScript), std::bad_alloc);
  EXPECT_TRUE(fMade);
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(kstrName.c_str())));
}

// A macro file a killed writer left in the user's Temp folder (not written
// for longer than a drawing takes) goes at the next watermark; a fresh one,
// another writer's still being drawn, stays, and so does any file not of
// the macro's naming.
TEST_F(Gen5xGenerateWmPdlTest, AMacroFileAKilledWriterLeftGoesAtTheNextWatermark) {
  WCHAR szTemp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, szTemp), 0u);
  const std::filesystem::path kTemp = plat::ToHostPath(szTemp);
  std::filesystem::create_directories(kTemp);
  // Just the first file should go: it is old, its name holds a GUID and it ends in .tmp. Each
  // other one fails a single condition: too fresh, no GUID, or a different extension.
  struct Case {
    const char* pszName;
    int iMinutesOld;
    bool fStays;
  } aCases[] = {{"XWM{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}.tmp", 20, false},
                {"XWM{11111111-2222-3333-4444-555555555555}.tmp", 0, true},
                {"XWMnot-a-macro.tmp", 20, true},
                {"XWM{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}.txt", 20, true}};
  for (const Case& krCase : aCases) {
    std::ofstream(kTemp / krCase.pszName) << "left";
    // The time is set back after the stream has closed, because writing would make the file fresh
    // again.
    std::filesystem::last_write_time(kTemp / krCase.pszName, std::filesystem::file_time_type::clock::now() -
                                                                 std::chrono::minutes(krCase.iMinutesOld));
  }
  PDLMACRO* pMacro = Generate(1, 0x0, kiWmPdlPostScript);
  EXPECT_NE(pMacro, nullptr);
  Gen5xGenerateWmPDLCleanup(pMacro);
  for (const Case& krCase : aCases) {
    EXPECT_EQ(krCase.fStays, std::filesystem::exists(kTemp / krCase.pszName)) << krCase.pszName;
    // Removing a file that is already gone returns false and does not throw, so the same line
    // serves both outcomes.
    std::filesystem::remove(kTemp / krCase.pszName);
  }
}

TEST_F(Gen5xGenerateWmPdlTest, TheNewContextGetsTheSideJobItemAndForPclTheMarker) {
  std::vector<std::pair<int, std::string>> vEscapes;
  // The hook goes with the test, however it ends.
  struct HookScope {
    ~HookScope() { plat::SetPrinterContextCreatedHookForTesting(nullptr); }
  } oHookScope;
  // The hook fires when the context is created, so the handler is in place to record what is sent
  // to it afterwards.
  plat::SetPrinterContextCreatedHookForTesting([&](HDC hdc) {
    plat::SetPrinterEscapeHandler(hdc, [&](int iEscape, int cjIn, const char* pIn, int, char*) {
      // The length comes from cjIn, since the data contains zero bytes and would be cut short as a
      // C string.
      vEscapes.emplace_back(iEscape, std::string(pIn, static_cast<size_t>(cjIn)));
      return 1;
    });
  });
  // Writes the lowest byte first: 11 becomes 0B 00 00 00.
  auto Le32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  const std::pair<int, std::string> kSideJob{static_cast<int>(0xF43574AAu), Le32(11) + Le32(4) + Le32(1)};
  // Eight numbers take 32 bytes and the texts 15 + 17 = 32, which makes the leading 64. The first
  // text starts at 32 with length 15, the second at 32 + 15 = 47 with length 17. The casts are
  // needed because these codes do not fit a positive int.
  const std::pair<int, std::string> kMarker{
      static_cast<int>(0xF4357504u), Le32(64) + Le32(32) + Le32(32) + Le32(15) + Le32(0) + Le32(0) +
                                         Le32(47) + Le32(17) + "EnDOdQWaTeRmArK" + "BeGiNOdQWaTeRmArK"};
  // The lists are compared in order, so the side-job item has to come before the marker.
  struct Case {
    int iPdl;
    std::vector<std::pair<int, std::string>> vExpected;
  } aCases[] = {{kiWmPdlPclHpgl, {kSideJob, kMarker}},
                {kiWmPdlPclXlStream, {kSideJob, kMarker}},
                {kiWmPdlPostScript, {kSideJob}}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.iPdl);
    vEscapes.clear();
    Gen5xGenerateWmPDLCleanup(Generate(1, 0x4, krCase.iPdl));
    EXPECT_EQ(krCase.vExpected, vEscapes);
  }
  // Bad arguments reach no printer.
  vEscapes.clear();
  EXPECT_EQ(Generate(0, 0x4, kiWmPdlPclHpgl), nullptr);
  EXPECT_TRUE(vEscapes.empty());
}

TEST_F(Gen5xGenerateWmPdlTest, NullForBadArgumentsAndUnknownPrinters) {
  EXPECT_EQ(Generate(0, 0x4, kiWmPdlPostScript), nullptr);
  EXPECT_EQ(Generate(1, 0x4, kiWmPdlPostScript, u"No Such Printer"), nullptr);
  EXPECT_EQ(Generate(1, 0x0, 0x1), nullptr);  // no language: nothing to wrap
  ByteBuffer bbMatrix, bbTone;
  // Called directly because Generate always passes a devmode, and here a missing one is the case
  // under test.
  EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, nullptr, u"Watermark Printer", kszMacroIni, 1, 100, 0x4, kiWmPdlPostScript,
                               SIZE{0, 0}, bbMatrix, bbTone, m_oProduct, 0),
            nullptr);
}

}  // namespace
