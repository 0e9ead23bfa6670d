// The text watermark's outline renderers and its print drawing: PE numbers,
// HP-GL/2 fill patterns, the PostScript matrix choice and point bound, PCL
// XL paths read back by an independent decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "ByteBuffer.h"
#include "Devmode.h"
#include "CTxtWaterMark.h"
#include "DrawkitPeers.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "PclXlDecoder.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"

namespace {

// What a call wrote to the watermark object's output file.
std::string OutlineOutput(const std::function<void(CTxtWaterMark&, HANDLE)>& krWrite) {
  // The folder is declared before the watermark object and so outlives it. The file has to remain
  // in place until it has been read back below.
  drawkittest::PeerFolder folder;
  const std::string strHost = folder.Path() + "/wm.out";
  const std::u16string strWindows = plat::ToWindowsPath(strHost);
  HANDLE h = CreateFileW(strWindows.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  {
    CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
    oWm.SetOutputFile(h);  // closed with the object
    krWrite(oWm, h);
  }
  // Reading waits until the inner block has ended, because the object's destructor closes the
  // handle. The stream is binary since the printer languages contain bytes that are not text.
  std::ifstream in(strHost, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A printer context whose current path is the text in Arial at the centre.
class OutlineContext {
 public:
  OutlineContext(const std::u16string& krsText, LONG lHeight) : m_hdc(CreateDCW(nullptr, u"Printer", nullptr, nullptr)) {
    LOGFONTW lf{};
    lf.lfHeight = lHeight;
    const char16_t kszArial[] = u"Arial";
    std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
    m_hfont = CreateFontIndirectW(&lf);
    m_hfontOld = SelectObject(m_hdc, m_hfont);
    // With an opaque background the path would also take in the rectangle of the character cells.
    // That would add figures and points which the tests do not expect.
    SetBkMode(m_hdc, TRANSPARENT);
    // Centred on the baseline at 0, 0, the path's points are offsets from the anchor. The
    // renderers can then place the text by adding the job's centre.
    SetTextAlign(m_hdc, TA_BASELINE | TA_CENTER);
    BeginPath(m_hdc);
    TextOutW(m_hdc, 0, 0, krsText.c_str(), static_cast<int>(krsText.size()));
    EndPath(m_hdc);
  }
  ~OutlineContext() {
    // The old font goes back in before the new one is deleted, because an object must not be
    // deleted while it is selected into a context.
    SelectObject(m_hdc, m_hfontOld);
    DeleteObject(m_hfont);
    DeleteDC(m_hdc);
  }
  HDC Dc() const { return m_hdc; }
  // With a size of 0 GetPath copies nothing and returns the number of points, so null buffers are
  // allowed here.
  int Points() const { return GetPath(m_hdc, nullptr, nullptr, 0); }

 private:
  HDC m_hdc;
  HFONT m_hfont;
  HGDIOBJ m_hfontOld;
};

size_t OutlineCountOf(const std::string& krs, const std::string& krsWhat) {
  size_t c = 0;
  // The search resumes one character after the last hit, not after its end, so overlapping
  // occurrences would be counted too.
  for (size_t u = krs.find(krsWhat); u != std::string::npos; u = krs.find(krsWhat, u + 1)) ++c;
  return c;
}

bool OutlineEndsWith(const std::string& krs, const std::string& krsEnd) {
  // The length is compared first; otherwise the unsigned subtraction would wrap for a text shorter
  // than the ending.
  return krs.size() >= krsEnd.size() && krs.compare(krs.size() - krsEnd.size(), krsEnd.size(), krsEnd) == 0;
}

// The value is doubled and a negative one adds 1. The base 64 digits follow, lowest first: 63 is
// added to a digit with more to come, 191 to the last. For 100000, 200000 gives the digits 0, 53
// and 48, hence 3F, 74 and EF. For -1, 2 + 1 = 3 gives C2.
TEST(CTxtWaterMarkOutlineTest, PeNumbersAreBase64WithTheSignInTheLowBit) {
  struct Case {
    int iValue;
    std::string strBytes;
  } aCases[] = {{0, "\xBF"}, {1, "\xC1"}, {-1, "\xC2"}, {32, std::string("\x3F\xC0")}, {-32, std::string("\x40\xC0")},
                {100000, std::string("\x3F\x74\xEF")}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.iValue);
    EXPECT_EQ(OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) { rWm.WritePeNumber(krCase.iValue); }), krCase.strBytes);
  }
}

TEST(CTxtWaterMarkOutlineTest, HpglRasterFillFollowsTheGreyLevel) {
  struct Case {
    COLORREF cr;
    size_t cOnes;
  } aCases[] = {{RGB(0, 0, 0), 256}, {RGB(255, 255, 255), 0}, {RGB(128, 128, 128), 128}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.cOnes);
    OutlineContext context(u"I", -100);
    const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
      CTxtWaterMark::OutlineJob job;
      job.crColor = krCase.cr;
      // Half of a Letter page at 600 dpi: 8.5 by 11 inches are 5100 by 6600 units, so the centre
      // is 2550, 3300.
      job.iCenterX = 2550;
      job.iCenterY = 3300;
      rWm.WriteHpgl2Path(context.Dc(), job);
    });
    // rfind with position 0 can match nowhere but at the start, so this tests a prefix. The scale
    // 1.693333 is 1016 plotter units per inch divided by 600 dpi.
    EXPECT_EQ(strOut.rfind("\33%1BIN;TR0SC0,1.693333,0,-1.693333,2;RO0IR0,100,100,0;WU0;PW0.000000;LT;LA2,1;LA1,1;LA3"
                           ",0.000000;SP1PP1;FT1;AC0,0;MC1,240;IW;RF1,16,16,",
                           0),
              0u);
    // The 10 skips the searched text itself. The pattern is 16 x 16 = 256 one-digit cells with 255
    // commas between them, 511 characters in all, and the semicolon must follow directly.
    const size_t uCells = strOut.find("RF1,16,16,") + 10;
    const std::string strCells = strOut.substr(uCells, 511);
    // The share of ones follows the darkness: black sets all 256 cells, white none, and the middle
    // grey 128 of them.
    EXPECT_EQ(OutlineCountOf(strCells, "1"), krCase.cOnes);
    EXPECT_EQ(OutlineCountOf(strCells, ","), 255u);
    EXPECT_EQ(strOut[uCells + 511], ';');
    // The polygon: one absolute start, pen-up moves between figures, the end.
    EXPECT_NE(strOut.find(";PM;PE"), std::string::npos);
    // The ending closes the last figure and the polygon, fills it and then leaves HP-GL/2 for PCL
    // with ESC%0A. Whatever is printed next depends on that switch.
    EXPECT_TRUE(OutlineEndsWith(strOut, ";PM1;PE<;PM2;FT11,1;FP0;SV0;\33%0A"));
  }
}

TEST(CTxtWaterMarkOutlineTest, HpglColourAndBlendedSetUpWithoutAPath) {
  HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, nullptr);
  const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
    CTxtWaterMark::OutlineJob job;
    job.fColorOutput = true;
    job.fBlended = true;
    // At 300 dpi a device unit covers twice as many plotter units as at 600: 1016 / 300 =
    // 3.386667.
    job.iResolution = 300;
    rWm.WriteHpgl2Path(hdc, job);
  });
  // No path: the set-up only.
  EXPECT_EQ(strOut, "\33%1BIN;TR0SC0,3.386667,0,-3.386667,2;RO0IR0,100,100,0;WU0;PW0.000000;LT;LA2,1;LA1,1;LA3"
                    ",0.000000;NP12;PC0,255,255,255;PC1,0,0,0;MC1,160;");
  DeleteDC(hdc);
}

// The four cases cross 0x800 with 0x100. The result changes with 0x100 alone, so 0x800 must not
// influence whether the matrix is concatenated after initgraphics.
TEST(CTxtWaterMarkOutlineTest, PostScriptConcatsThePortraitMatrixOnlyForRawData) {
  struct Case {
    DWORD dwFlags;
    bool fConcat;
  } aCases[] = {{0x800 | 0x4, false}, {0x800 | 0x100 | 0x4, true}, {0x4, false}, {0x100 | 0x4, true}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.dwFlags);
    OutlineContext context(u"AB", -100);
    const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
      CTxtWaterMark::OutlineJob job;
      // csDrawn repeats the text drawn into the context. The path holds points and types but no
      // character boundaries, so the two have to agree for the fills to be grouped by character.
      job.csDrawn = u"AB";
      job.dwFlags = krCase.dwFlags;
      job.iCenterX = 2550;
      job.iCenterY = 3300;
      rWm.WritePostScriptPath(context.Dc(), job);
    });
    EXPECT_EQ(strOut.find("initgraphics WMmatrix concat") != std::string::npos, krCase.fConcat);
    // A result of 0, not merely a hit, is required: the definitions come first because the
    // operators after them rely on them.
    EXPECT_EQ(strOut.find("/d/def load def"), 0u);
    EXPECT_NE(strOut.find("{< FF FF FF FF FF FF FF FF >}"), std::string::npos);
    EXPECT_EQ(OutlineCountOf(strOut, " xF\n"), 2u);  // one fill per closed character
    EXPECT_TRUE(OutlineEndsWith(strOut, " xF\n XWMgstate setgstate\n XWMStateFlag {gsave}if\n"));
  }
  // No path: nothing at all.
  HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, nullptr);
  EXPECT_EQ(OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) { rWm.WritePostScriptPath(hdc, CTxtWaterMark::OutlineJob{}); }),
            "");
  DeleteDC(hdc);
}

TEST(CTxtWaterMarkOutlineTest, PostScriptOutlineStopsAfterTheLastCharacterWithin7100Points) {
  // Measured with the same font and height as the long text below, so the limit is worked out from
  // the real outline. The temporary context is released at the end of this statement.
  const int iPerChar = OutlineContext(u"O", -20).Points();
  ASSERT_GT(iPerChar, 10);
  // Rounding down leaves out a character that would cross the bound. If an O had 26 points, 273
  // would fit, as 273 * 26 = 7098.
  const int cFit = 7100 / iPerChar;
  // Twenty characters more than fit, so the renderer has to stop by itself. Text that fitted
  // entirely would not test the bound.
  const std::u16string strText(static_cast<size_t>(cFit + 20), u'O');
  OutlineContext context(strText, -20);
  const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
    CTxtWaterMark::OutlineJob job;
    job.csDrawn = strText.c_str();
    job.dwFlags = 0x800 | 0x4;
    job.iCenterX = 2550;
    job.iCenterY = 3300;
    // With this mode a character is closed with xEO; the tests that leave the mode at its default
    // count xF instead.
    job.byMode = 1;
    rWm.WritePostScriptPath(context.Dc(), job);
  });
  EXPECT_EQ(OutlineCountOf(strOut, " xEO\n"), static_cast<size_t>(cFit));
  EXPECT_EQ(OutlineCountOf(strOut, " xM"), static_cast<size_t>(2 * cFit));  // two rings an O
}

TEST(CTxtWaterMarkOutlineTest, PclXlPathParsesBackWithItsStateAndPoints) {
  OutlineContext context(u"HO", -100);
  const int cPoints = context.Points();
  ASSERT_GT(cPoints, 0);
  const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
    CTxtWaterMark::OutlineJob job;
    job.crColor = RGB(128, 128, 128);
    job.fBlended = true;
    job.iCenterX = 2550;
    job.iCenterY = 3300;
    rWm.WritePclXlPath(context.Dc(), job);
  });
  ordantest::PclXlDecoder decoder;
  ASSERT_TRUE(decoder.Decode(reinterpret_cast<const unsigned char*>(strOut.data()), strOut.size())) << decoder.error();
  std::vector<std::string> vNames;
  for (const ordantest::PclXlOperator& krOp : decoder.ops()) vNames.push_back(krOp.name);
  // At least one operator must follow the nine of the set-up. The check also has to come before
  // the slice, which would otherwise run past the end of the vector.
  ASSERT_GT(vNames.size(), 9u);
  const std::vector<std::string> vHead(vNames.begin(), vNames.begin() + 9);
  EXPECT_EQ(vHead, (std::vector<std::string>{"SetPageOrigin", "SetPageScale", "SetColorSpace", "SetPaintTxMode", "SetROP",
                                             "SetFillMode", "SetPenSource", "SetBrushSource", "NewPath"}));
  EXPECT_EQ(decoder.ops()[0].find("PageOrigin")->values, (std::vector<double>{100, 100}));
  EXPECT_EQ(decoder.ops()[3].find("TxMode")->values, (std::vector<double>{0}));
  EXPECT_EQ(decoder.ops()[4].find("ROP3")->values, (std::vector<double>{160}));
  EXPECT_EQ(decoder.ops()[5].find("FillMode")->values, (std::vector<double>{1}));
  // The three equal channels of the colour arrive as a single grey level, not as an RGB triple.
  EXPECT_EQ(decoder.ops()[7].find("GrayLevel")->values, (std::vector<double>{128}));
  EXPECT_EQ(std::count(vNames.begin(), vNames.end(), "SetCursor"), 3);  // H, and O's two rings
  EXPECT_EQ(std::count(vNames.begin(), vNames.end(), "CloseSubPath"), 3);
  EXPECT_EQ(vNames.back(), "PaintPath");
  // The first cursor is the centre plus the path's first point.
  POINT aPoints[1];
  BYTE aTypes[1];
  std::vector<POINT> vAll(static_cast<size_t>(cPoints));
  std::vector<BYTE> vTypes(static_cast<size_t>(cPoints));
  // The point and type arrays must have room for the whole path. GetPath returns the count again
  // on success, so equality shows that both were filled.
  ASSERT_EQ(GetPath(context.Dc(), vAll.data(), vTypes.data(), cPoints), cPoints);
  aPoints[0] = vAll[0];
  aTypes[0] = vTypes[0];
  EXPECT_EQ(aTypes[0], PT_MOVETO);
  for (const ordantest::PclXlOperator& krOp : decoder.ops())
    if (krOp.name == "SetCursor") {
      EXPECT_EQ(krOp.find("Point")->values, (std::vector<double>{2550.0 + aPoints[0].x, 3300.0 + aPoints[0].y}));
      // Only the first SetCursor starts at the path's first point; the later ones belong to the
      // second and third rings.
      break;
    }
}

}  // namespace

namespace {

// The PostScript a print drawing of the object writes on a Letter or A4 page at 600 dpi.
std::string DrawnPostScript(CTxtWaterMark& rWm, DWORD dwFlags, SHORT sPaper, short sColor = 1,
                            HANDLE hPrinter = nullptr) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  // dmFields names the members that are valid, so the paper and the resolution take effect only if
  // their bits are set here.
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmPaperSize = sPaper;
  dm.dmPrintQuality = 600;
  HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, &dm);
  drawkittest::PeerFolder folder;
  const std::string strHost = folder.Path() + "/draw.out";
  HANDLE h = CreateFileW(plat::ToWindowsPath(strHost).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ByteBuffer bbMatrix, bbTone;
  // 2159 x 2794 are tenths of a millimetre, the Letter size the mark is defined on. They stay the
  // same when sPaper selects A4 for the context, which is what the offset test relies on.
  EXPECT_EQ(rWm.DrawTextWatermark(hPrinter, hdc, dwFlags, sColor, 1, 1, 2159, 2794, 600, 100, h, 0x200, SIZE{0, 0},
                                  bbMatrix, bbTone),
            1);
  // This has to come before the file is read. The object belongs to the caller and lives on, so
  // its destructor cannot be counted on to close the file here.
  rWm.SetOutputFile(INVALID_HANDLE_VALUE);  // closes the file
  // The context is as it was.
  EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
  // The point starts at 1, 1 so that the 0 below shows a value that was really fetched.
  POINT pt{1, 1};
  GetViewportOrgEx(hdc, &pt);
  EXPECT_EQ(pt.x, 0);
  // RestoreDC with -1 fails when no saved state remains, so FALSE proves that the drawing matched
  // each SaveDC with a restore.
  EXPECT_EQ(RestoreDC(hdc, -1), FALSE);  // nothing left saved
  DeleteDC(hdc);
  std::ifstream in(strHost, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches backwards from the first xM: the number before it is y, the one before that x, so "12
// 34 xM" gives 12. If x opens the text, uX is npos and uX + 1 wraps to 0, which is still the right
// start. Without a move the result is 0.
LONG FirstMoveX(const std::string& krs) {
  const size_t uAt = krs.find(" xM");
  if (uAt == std::string::npos) return 0;
  const size_t uY = krs.rfind(' ', uAt - 1);
  const size_t uX = krs.rfind(' ', uY - 1);
  return std::stol(krs.substr(uX + 1, uY - uX - 1));
}

// Sets up the caller's object and returns its address so that the call can stand inside an
// expression. Nothing is allocated, so the result must not be deleted.
CTxtWaterMark* NewDrawable(CTxtWaterMark& rWm, const char16_t* pszText, BYTE byGrey, BYTE byDensity) {
  LOGFONTW lf{};
  lf.lfHeight = 36;
  const char16_t kszArial[] = u"Arial";
  std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
  rWm.SetLogFont(lf);
  rWm.SetText(pszText);
  rWm.SetRed(byGrey);
  rWm.SetGreen(byGrey);
  rWm.SetBlue(byGrey);
  rWm.SetDensity(byDensity);
  return &rWm;
}

}  // namespace

TEST(CTxtWaterMarkDrawTest, DensityLightensTheColour) {
  struct Case {
    BYTE byDensity;
    const char* pszColour;
  } aCases[] = {{0, "255 255 xV mypattern"},
                {100, "128 255 xV mypattern"},
                {50, "191 255 xV mypattern"},
                {150, "128 255 xV mypattern"}};  // a stored density above 100 reads as 100
  // Density mixes the colour with white: 0 leaves white, 100 the full colour. At 50 the grey 128
  // ends halfway to 255, and (128 + 255) / 2 rounded down is 191.
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.byDensity);
    CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
    const std::string strOut = DrawnPostScript(*NewDrawable(oWm, u"AB", 128, krCase.byDensity), 0x4 | 0x800, 1);
    EXPECT_NE(strOut.find(std::string("[/Pattern /DeviceGray] setcolorspace\n") + krCase.pszColour), std::string::npos);
  }
  // Colour output carries the three channels.
  CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
  NewDrawable(oWm, u"AB", 0, 100);
  oWm.SetRed(10);
  oWm.SetGreen(20);
  oWm.SetBlue(30);
  // The colour argument 2 selects three channels, whereas the grey cases above pass 1 and get a
  // single value.
  EXPECT_NE(DrawnPostScript(oWm, 0x4 | 0x800, 1, 2).find("10 255 xV 20 255 xV 30 255 xV mypattern setcolor"),
            std::string::npos);
  // Black at the byte's highest density stays black in every channel.
  NewDrawable(oWm, u"AB", 0, 255);
  oWm.SetRed(0);
  oWm.SetGreen(100);
  oWm.SetBlue(0);
  EXPECT_NE(DrawnPostScript(oWm, 0x4 | 0x800, 1, 2).find("0 255 xV 100 255 xV 0 255 xV mypattern setcolor"),
            std::string::npos);
}

// One capital L: a glyph of straight lines only.
constexpr const char16_t* kszEll = u"\x4C";

TEST(CTxtWaterMarkDrawTest, OffsetsScaleFromTheDefinitionsPaperToTheJobs) {
  CTxtWaterMark oPlain(kiWmIdNew, u"", nullptr, false);
  // Paper 9 is A4, while the definition stays on Letter. Both marks are drawn alike apart from the
  // offset, so the difference of their first x values is the scaled offset alone.
  const LONG lPlain = FirstMoveX(DrawnPostScript(*NewDrawable(oPlain, kszEll, 0, 100), 0x4 | 0x800, 9));
  CTxtWaterMark oMoved(kiWmIdNew, u"", nullptr, false);
  NewDrawable(oMoved, kszEll, 0, 100)->SetXOffset(100);
  const LONG lMoved = FirstMoveX(DrawnPostScript(oMoved, 0x4 | 0x800, 9));
  // Letter's half width on the grid is 417, A4's 409 (1/100 inch):
  // MulDiv(409, MulDiv(100, 100, 417), 100) = 98, at 600 dpi 588 units.
  EXPECT_EQ(lMoved - lPlain, 588);
}

TEST(CTxtWaterMarkDrawTest, EveryPrinterDrawsABookletsMarkInItsPageletsFrame) {
  ordantest::FreshPlatformRoot root;
  ASSERT_TRUE(root.Enter("wmuniversal", u"wm-admin", true));
  HANDLE hPrinter = ordantest::AddTestPrinter(u"Universal Watermark Printer");
  ASSERT_NE(hPrinter, nullptr);
  // The product id as the product data stores it for each printer: the
  // universal driver's, another's, none.
  struct Case {
    const char* pszName;
    const char16_t* pszProductId;
  } aCases[] = {{"universal", u"UPD0"}, {"another", u"C1"}, {"none", nullptr}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    if (krCase.pszProductId != nullptr) {
      std::u16string strId(krCase.pszProductId);
      // The size is given in bytes and includes the closing null: "UPD0" takes (4 + 1) * 2 = 10.
      ASSERT_EQ(SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xCurrentProdUID", REG_SZ,
                                  reinterpret_cast<LPBYTE>(strId.data()),
                                  static_cast<DWORD>((strId.size() + 1) * sizeof(char16_t))),
                static_cast<DWORD>(ERROR_SUCCESS));
    }
    CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
    // The last case passes no printer handle. The id stored by the case before it is still in the
    // printer's data, so the handle is what makes this case one without an id.
    const std::string strOut =
        DrawnPostScript(*NewDrawable(oWm, u"AB", 0, 100), 0x4 | 0x800 | 0x80 | 0x100, 1, 1,
                        krCase.pszProductId != nullptr ? hPrinter : nullptr);
    EXPECT_EQ(strOut.find("pagenum 1 gt {/WMmatrix"), std::string::npos);
    // Reading 72 600 xV as 72 / 600, the matrix turns device units into points and flips y. The
    // centre 2550, 3300 becomes 306 and 792 - 396 = 396, the middle of a 612 x 792 point page.
    EXPECT_NE(strOut.find("/WMmatrix [72 600 xV 0 0 -72 600 xV 0.00 792.00] d\nJQXDBMd/PgMtx get setmatrix WMmatrix concat\n"),
              std::string::npos);
  }
  ClosePrinter(hPrinter);
  root.Leave();
}

TEST(CTxtWaterMarkDrawTest, AFontTooHighForTheDeviceDrawsNothing) {
  // At 600 dpi 3000000 points are 25000000 device units, times 100 past the
  // int range before the page scale divides them.
  struct Case {
    LONG lPoints;
    int iScalePercent;
    int iExpected;
  } aCases[] = {{3000000, 1, 0}, {-3000000, 1, 0}, {20000, 1, 1}};
  // The third case shows that a large font is not refused as such: 20000 points are about 166667
  // units, and 100 times that is still far inside the int range. The negative height is there
  // because its product leaves the range at the other end.
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.lPoints);
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
    dm.dmPaperSize = 1;
    dm.dmPrintQuality = 600;
    HDC hdc = CreateDCW(nullptr, u"Printer", nullptr, &dm);
    CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
    NewDrawable(oWm, u"A", 0, 100);
    // The font is read back and changed in its height alone, so the face set by NewDrawable is
    // kept.
    LOGFONTW lf = oWm.GetLogFont();
    lf.lfHeight = krCase.lPoints;
    oWm.SetLogFont(lf);
    ByteBuffer bbMatrix, bbTone;
    EXPECT_EQ(oWm.DrawTextWatermark(nullptr, hdc, 0x4 | 0x800, 1, 1, 1, 2159, 2794, 600, krCase.iScalePercent,
                                    INVALID_HANDLE_VALUE, 0x200, SIZE{0, 0}, bbMatrix, bbTone),
              krCase.iExpected);
    // The refusals are checked here too: an early return must also give back the state it saved.
    EXPECT_EQ(RestoreDC(hdc, -1), FALSE);  // nothing left saved
    DeleteDC(hdc);
  }
}

TEST(CTxtWaterMarkDrawTest, BoxedDrawsTheBoxThenTheTextAndNoContextDrawsNothing) {
  CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
  NewDrawable(oWm, u"A", 0, 100);
  const std::string strOut = DrawnPostScript(oWm, 0x4 | 0x800 | kdwWmFlagBoxed, 1);
  // The box was requested through the flags of the drawing call alone, yet afterwards the object
  // itself reports it.
  EXPECT_TRUE(oWm.IsBoxed());
  EXPECT_EQ(OutlineCountOf(strOut, "/d/def load def"), 2u);  // the box's path, then the text's
  EXPECT_NE(strOut.find(" 2 setlinewidth stroke\n"), std::string::npos);
  ByteBuffer bbMatrix, bbTone;
  EXPECT_EQ(oWm.DrawTextWatermark(nullptr, nullptr, 0x4, 1, 1, 1, 2159, 2794, 600, 100, INVALID_HANDLE_VALUE, 0x200,
                                  SIZE{0, 0}, bbMatrix, bbTone),
            0);
}

namespace {

// Blue pixels a screen drawing of "I" leaves on a white 300 x 300 memory
// context whose centre is the paper's (762 x 762 tenths of a mm at 100 dpi).
int BlueAfterScreenDrawing(DWORD dwFlags, int* piResult = nullptr) {
  HDC hdc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = 300;
  // A negative height makes the bitmap top-down. At 32 bits a row has no padding, so the picture
  // takes exactly 300 * 300 * 4 bytes, the amount filled with white below.
  bmi.bmiHeader.biHeight = -300;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pvBits = nullptr;
  HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  std::memset(pvBits, 0xFF, 300 * 300 * 4);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
  LOGFONTW lf{};
  lf.lfHeight = 72;
  const char16_t kszArial[] = u"Arial";
  std::copy(std::begin(kszArial), std::end(kszArial), lf.lfFaceName);
  oWm.SetLogFont(lf);
  oWm.SetText(u"H");
  oWm.SetRed(0);
  oWm.SetGreen(0);
  oWm.SetBlue(255);
  oWm.SetDensity(100);
  // 762 tenths of a millimetre are 3 inches, which at 100 dpi are the 300 pixels of the bitmap, so
  // the mark's centre falls on the bitmap's centre.
  const int iResult = oWm.Gen5UIDrawTextWatermark(nullptr, hdc, dwFlags, 2, 1, 762, 762, 100, 100, INVALID_HANDLE_VALUE);
  if (piResult) *piResult = iResult;
  int cBlue = 0;
  // Only exact blue counts. A pixel of a mixed shade is left out, so the counts can be compared
  // between styles but are not the full inked area.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if (GetPixel(hdc, x, y) == RGB(0, 0, 255)) ++cBlue;
  EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);  // the context is as it was
  // The bitmap is taken out of the context before it is deleted, as a selected bitmap cannot be
  // deleted.
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  return cBlue;
}

}  // namespace

TEST(CTxtWaterMarkDrawTest, ScreenDrawingPaintsEachStyle) {
  int iResult = 0;
  const int cPlain = BlueAfterScreenDrawing(0, &iResult);
  EXPECT_EQ(iResult, 1);
  const int cBlended = BlueAfterScreenDrawing(kdwWmFlagBlended);
  const int cNegative = BlueAfterScreenDrawing(kdwWmFlagNegative);
  const int cPatterned = BlueAfterScreenDrawing(kdwWmFlagPatterned);
  const int cBoxed = BlueAfterScreenDrawing(kdwWmFlagBoxed);
  EXPECT_GT(cPlain, 300);               // a 96-pixel H's stems and bar
  EXPECT_EQ(cBlended, cPlain);          // blue masked onto white is blue
  EXPECT_GT(cNegative, 2 * cPlain);     // the cell is painted around the open glyph
  EXPECT_LT(cPatterned, cPlain * 3 / 4);  // half the pattern is the background's white
  // Together with the line above this brackets the patterned count between a quarter and three
  // quarters of the plain one. About half is expected, but the exact share depends on how the
  // pattern meets the glyph's edges.
  EXPECT_GT(cPatterned, cPlain / 4);
  EXPECT_GT(cBoxed, cPlain);            // the box's outline besides the text
  // A second plain drawing must give the same count, which shows that the comparisons above do not
  // rest on chance. It also takes the path without a result pointer.
  EXPECT_EQ(BlueAfterScreenDrawing(0, nullptr), cPlain);
  CTxtWaterMark oWm(kiWmIdNew, u"", nullptr, false);
  EXPECT_EQ(oWm.Gen5UIDrawTextWatermark(nullptr, nullptr, 0, 1, 1, 762, 762, 100, 100, INVALID_HANDLE_VALUE), 0);
}

TEST(CTxtWaterMarkOutlineTest, PostScriptPageFormsByJobFlags) {
  struct Case {
    const char* pszName;
    DWORD dwFlags;
    // Each text is searched from the start of the output, so the list does not fix the order of
    // its entries. Where order matters, the operators stand together in one string, as with the
    // clip and the translate that follows it.
    std::vector<std::string> vPresent;
    std::vector<std::string> vAbsent;
  } aCases[] = {
      {"LAN fax portrait", 0x4 | 0x4000 | 0x800,
       {"/WMmatrix [72 600 xV 0 0 -72 600 xV 0.00 792.00] d\ninitgraphics WMmatrix concat\n0 0 5100 6600 rectclip\n2550 "
        "3300 translate\n",
        ">>matrix makepattern /mypattern exch d\n[/Pattern /DeviceGray] setcolorspace\n0 255 xV mypattern setcolor\n"},
       {"/OdqRvkFtpPage", "count 0 gt", "[ 1 0 0 -1 0 8]"}},
      {"LAN fax landscape", 0x4 | 0x4000, {"/WMmatrix [0 72 600 xV 72 600 xV 0 0.00 0.00] d\ninitgraphics WMmatrix concat\n"}, {}},
      // A booklet's mark is its page's, in the pagelet's frame the booklet
      // maker keeps: no turn or scale of its own, whatever the orientation.
      {"booklet", 0x4 | 0x800 | 0x80 | 0x100,
       {"/WMmatrix [72 600 xV 0 0 -72 600 xV 0.00 792.00] d\nJQXDBMd/PgMtx get setmatrix WMmatrix concat\n",
        "count 0 gt {pop} if 0 0 5100 6600 rectclip\n2550 3300 translate\n",
        "/PaintProc{ pop 8 8 true JQXDBMd/DPPX get JQXDBMd/DPPY get gt {[ 1 0 0 1 0 0]} {[ 1 0 0 -1 0 8]} ifelse "},
       {"initgraphics", "JQXDBMd/Rot180", "pagenum", "0.5 0.5 scale"}},
      {"booklet, landscape", 0x4 | 0x1000 | 0x80 | 0x100,
       {"JQXDBMd/PgMtx get setmatrix WMmatrix concat\n", "count 0 gt {pop} if 0 0 5100 6600 rectclip\n2550 3300 translate\n"},
       {"initgraphics", "JQXDBMd/Rot180", "0 72 600 xV"}},
      {"booklet, rotated", 0x4 | 0x2000 | 0x80 | 0x100,
       {"JQXDBMd/PgMtx get setmatrix WMmatrix concat\n", "2550 3300 translate\nuserdict/OdqRotate180 where"},
       {"\n180 rotate\n", "JQXDBMd/Rot180"}},
      {"booklet, alternative", 0x4 | 0x800 | 0x80 | 0x100 | 0x10000 | 0x20,
       {"JQXDBMd/PgMtx get setmatrix WMmatrix concat\n", "2550 3300 translate\n"},
       {"pagenum", "JQXDBMd/Rot180"}},
      {"N-up", 0x4 | 0x800 | 0x40 | 0x10,
       {"/XWMstartnup{/pgy_nup ~ store", "/xSX 0.125000 d/xSY xSX neg d /xX/mul , d\ncount 0 gt {pop} if\n0 0 5100 6600 "
        "rectclip\ncurrentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n",
        " xSX xX", " xSY xX", " nupangle pgx_nup pgy_nup XWMstartnup\n"},
       {"/WMmatrix"}},
      {"N-up, fixed scale", 0x4 | 0x800 | 0x40 | 0x400000,
       {"/xSX 1 d/xSY xSX neg d /xX/mul , d\ncount 0 gt {pop} if\n2550 3300 translate\n1 -1 scale \n"}, {"XWMstartnup"}},
      {"rotated", 0x4 | 0x2000,
       {"/WMmatrix [0 72 600 xV 72 600 xV 0 0.00 0.00] d\nWMmatrix currentmatrix initgraphics setmatrix\n",
        "2550 3300 translate\n180 rotate\n"},
       {"OdqRotate180"}},
      {"mirrored", 0x4 | 0x800 | 0x8000000,
       {"userdict/OdqRotate180 where{pop OdqRotate180 {180 rotate begin /OdqRotate180 false def end}{pop} ifelse} if\n-1 "
        "1 scale \n"},
       {"180 rotate\n"}},
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    // The context and csDrawn hold the same text in every case. Differences in the output
    // therefore come from the flags.
    OutlineContext context(u"AO", -100);
    const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
      CTxtWaterMark::OutlineJob job;
      job.csDrawn = u"AO";
      job.dwFlags = krCase.dwFlags;
      job.iCenterX = 2550;
      job.iCenterY = 3300;
      rWm.WritePostScriptPath(context.Dc(), job);
    });
    // On failure the message shows the wanted text and the first 1500 characters of the output,
    // enough to see which page form was chosen.
    for (const std::string& krs : krCase.vPresent) EXPECT_NE(strOut.find(krs), std::string::npos) << krs << "\n" << strOut.substr(0, 1500);
    for (const std::string& krs : krCase.vAbsent) EXPECT_EQ(strOut.find(krs), std::string::npos) << krs;
  }
}

TEST(CTxtWaterMarkOutlineTest, PostScriptGroupsEachCharactersOwnPoints) {
  // Punctuation and spaces from U+2000 to U+3000 among letters:
  // one fill a closed character, every point written once.
  struct Case {
    std::u16string strText;
  } aCases[] = {{u"A\u2014B\u2026C"}, {u"AB"}, {u"A\u3000B"}};
  for (const Case& krCase : aCases) {
    OutlineContext context(krCase.strText, -100);
    const int cPoints = context.Points();
    int cDrawn = 0;  // characters with points of their own
    // Each character is drawn into a path of its own to see whether it has an outline. One without
    // points adds 0, since it can have no fill in the output.
    for (char16_t c : krCase.strText) cDrawn += OutlineContext(std::u16string(1, c), -100).Points() > 0;
    const std::string strOut = OutlineOutput([&](CTxtWaterMark& rWm, HANDLE) {
      CTxtWaterMark::OutlineJob job;
      job.csDrawn = krCase.strText.c_str();
      job.dwFlags = 0x4 | 0x800;
      job.iCenterX = 2550;
      job.iCenterY = 3300;
      rWm.WritePostScriptPath(context.Dc(), job);
    });
    EXPECT_EQ(OutlineCountOf(strOut, " xF\n"), static_cast<size_t>(cDrawn));
    // A move and a line write one point each, a Bezier curve three. One move, three lines and two
    // curves thus stand for 1 + 3 + 6 = 10 points, and a sum equal to the path's count means that
    // none was lost or repeated between characters.
    const size_t cOperators = OutlineCountOf(strOut, " xM") + OutlineCountOf(strOut, " xL") + 3 * OutlineCountOf(strOut, " -xc");
    EXPECT_EQ(cOperators, static_cast<size_t>(cPoints));
  }
}
