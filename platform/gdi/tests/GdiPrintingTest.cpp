// Printer contexts bound to a driver through the opener: the document calls
// in their order, text, figures and escapes reaching the driver, the page
// following the driver's DEVMODE, and DrawTextW's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Devmode.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "LastError.h"

namespace {

// Records every call by name; texts and paths are kept.
class RecordingDriver : public plat::GdiPrinterDriver {
 public:
  // 7 differs from the 1 that a context without a driver returns, so a test can tell that
  // StartDocW passed on the driver's own job number.
  int StartDoc(HDC, const DOCINFOW& kro) override {
    m_vCalls.push_back("StartDoc " + Narrow(kro.lpszDocName));
    return 7;
  }
  int StartPage(HDC) override { return Call("StartPage"); }
  int EndPage(HDC) override { return Call("EndPage"); }
  int EndDoc(HDC) override { return Call("EndDoc"); }
  int AbortDoc(HDC) override { return Call("AbortDoc"); }
  // Keeps a copy of the settings, which Devmode then hands back; this is how a reset can change
  // the page the context reports. pdm must point to a whole DEVMODEW.
  bool ResetDC(HDC, const void* pdm) override {
    Call("ResetDC");
    m_vDevmode.assign(static_cast<const BYTE*>(pdm), static_cast<const BYTE*>(pdm) + sizeof(DEVMODEW));
    return true;
  }
  // Returns 3, unlike the 1 of the other calls, so that an answer from the driver can be told from
  // one given by the context or its handler.
  int Escape(HDC, int iEscape, int, const char*, int, char*) override {
    return Call("Escape " + std::to_string(iEscape)) * 3;
  }
  // The hook runs before the text is recorded. Text drawn from inside the hook therefore stands
  // ahead of the outer text in m_vTexts.
  bool TextOut(HDC hdc, const plat::GdiPrinterText& kro) override {
    // A driver may draw through another context while it holds its text.
    if (m_fnWhileText) m_fnWhileText(hdc);
    m_vTexts.push_back(kro);
    return Call("TextOut " + Narrow(kro.strText.c_str())) > 0;
  }
  bool PaintPath(HDC, const GdiPathRecord& kro) override {
    m_vPaths.push_back(kro);
    return Call("PaintPath " + std::to_string(kro.iKind)) > 0;
  }
  void DeleteDC(HDC) override { Call("DeleteDC"); }
  std::vector<BYTE> Devmode() const override { return m_vDevmode; }

  // Keeps the low byte of each unit, which is enough for the ASCII names and lines compared
  // through it. A null pointer gives an empty string, so a document without a name can be
  // recorded.
  static std::string Narrow(const char16_t* psz) {
    std::string str;
    for (; psz != nullptr && *psz != 0; ++psz) str.push_back(char(*psz));
    return str;
  }
  int Call(const std::string& krName) {
    m_vCalls.push_back(krName);
    return 1;
  }
  // Called with the context whose text is being drawn. It may draw again and so re-enter TextOut;
  // whoever sets it must clear it before the locals it captures are gone.
  std::function<void(HDC)> m_fnWhileText;
  std::vector<std::string> m_vCalls;
  std::vector<plat::GdiPrinterText> m_vTexts;
  std::vector<GdiPathRecord> m_vPaths;
  std::vector<BYTE> m_vDevmode;
};

// Liberation Mono, 50 units high.
HFONT MonoFont() {
  LOGFONTW lf{};
  lf.lfHeight = -50;
  const char16_t kszFace[] = u"Liberation Mono";
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// dmFields names the members that count; a member set without its flag would be ignored. The tests
// pass 1 for portrait and 2 for landscape.
DEVMODEW A4(short sOrientation) {
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
  dm.dmPaperSize = 9;
  dm.dmOrientation = sOrientation;
  dm.dmPrintQuality = 300;
  return dm;
}

class GdiPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_spDriver = std::make_shared<RecordingDriver>();
    // The device name picks one of the opener's three outcomes: "Refused" returns false with its
    // own error, "Driven" binds the recording driver, and any other name returns true with no
    // driver, which leaves a plain context.
    plat::SetPrinterDriverOpener([this](HDC, LPCWSTR, LPCWSTR pszDevice, const void*, bool,
                                        std::shared_ptr<plat::GdiPrinterDriver>& rsp) {
      const std::u16string kstrDevice = pszDevice;
      if (kstrDevice == u"Refused") {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return false;
      }
      if (kstrDevice == u"Driven") rsp = m_spDriver;
      return true;
    });
  }
  // The opener is global and captures this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { plat::SetPrinterDriverOpener(nullptr); }
  std::shared_ptr<RecordingDriver> m_spDriver;
};

}  // namespace

TEST_F(GdiPrintingTest, TheOpenerBindsRefusesOrLeavesAPlainContext) {
  // The error set inside the opener must still be there after CreateDCW has failed.
  EXPECT_EQ(nullptr, CreateDCW(u"WINSPOOL", u"Refused", nullptr, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PRINTER_NAME), GetLastError());
  HDC hPlain = CreateDCW(u"WINSPOOL", u"Plain", nullptr, nullptr);
  ASSERT_NE(nullptr, hPlain);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Plain doc", nullptr, nullptr, 0};
  // Without a driver the document calls succeed by themselves and return 1.
  EXPECT_EQ(1, StartDocW(hPlain, &oDoc));
  EXPECT_EQ(1, StartPage(hPlain));
  EXPECT_TRUE(TextOutW(hPlain, 0, 0, u"x", 1));
  EXPECT_EQ(1, EndPage(hPlain));
  EXPECT_EQ(1, EndDoc(hPlain));
  EXPECT_TRUE(DeleteDC(hPlain));
  EXPECT_TRUE(m_spDriver->m_vCalls.empty());
  // An information context is asked, never printed on.
  HDC hInfo = CreateICW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  ASSERT_NE(nullptr, hInfo);
  // The refusal comes before the driver is asked: "DeleteDC" is the only call it sees from this
  // context.
  EXPECT_EQ(SP_ERROR, StartDocW(hInfo, &oDoc));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_TRUE(DeleteDC(hInfo));
  EXPECT_EQ(std::vector<std::string>{"DeleteDC"}, m_spDriver->m_vCalls);
}

TEST_F(GdiPrintingTest, DocumentCallsReachTheDriverInTheirOrderOnly) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  ASSERT_NE(nullptr, hdc);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Two pages", nullptr, nullptr, 0};
  struct Step {
    const char* pszName;
    int (*pfn)(HDC);
    int iResult;
  };
  // The refused calls below must also stay away from the driver, so none of them appears in
  // kvExpected; a refusal that was still forwarded would show there as an extra entry.
  EXPECT_EQ(SP_ERROR, StartPage(hdc));  // no document yet
  EXPECT_EQ(SP_ERROR, EndDoc(hdc));
  EXPECT_EQ(7, StartDocW(hdc, &oDoc));
  EXPECT_EQ(SP_ERROR, StartDocW(hdc, &oDoc));  // one at a time
  const Step kaSteps[] = {{"end page outside a page", EndPage, SP_ERROR},
                          {"start page", StartPage, 1},
                          {"start page twice", StartPage, SP_ERROR},
                          {"end page", EndPage, 1},
                          {"start page 2", StartPage, 1}};
  for (const Step& k : kaSteps) {
    SCOPED_TRACE(k.pszName);
    EXPECT_EQ(k.iResult, k.pfn(hdc));
  }
  // The document's end closes the open page first.
  EXPECT_EQ(1, EndDoc(hdc));
  EXPECT_TRUE(DeleteDC(hdc));
  // The test calls EndPage with success only once. The second "EndPage" here is the one EndDoc
  // adds for the page still open.
  const std::vector<std::string> kvExpected = {"StartDoc Two pages", "StartPage", "EndPage", "StartPage",
                                               "EndPage",            "EndDoc",    "DeleteDC"};
  EXPECT_EQ(kvExpected, m_spDriver->m_vCalls);
}

TEST_F(GdiPrintingTest, DeletingAContextInsideADocumentAbortsIt) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Gone", nullptr, nullptr, 0};
  ASSERT_EQ(7, StartDocW(hdc, &oDoc));
  ASSERT_EQ(1, StartPage(hdc));
  EXPECT_TRUE(DeleteDC(hdc));
  // AbortDoc takes the place of both EndPage and EndDoc: the open page isn't finished first.
  // DeleteDC still follows, so the driver can let go of the context.
  const std::vector<std::string> kvExpected = {"StartDoc Gone", "StartPage", "AbortDoc", "DeleteDC"};
  EXPECT_EQ(kvExpected, m_spDriver->m_vCalls);
}

TEST_F(GdiPrintingTest, ResetBetweenPagesTurnsThePage) {
  const DEVMODEW kdmPortrait = A4(1), kdmLandscape = A4(2);
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, &kdmPortrait);
  // Gives the driver portrait settings before the first reset, so that Devmode has an answer from
  // the start.
  m_spDriver->m_vDevmode.assign(reinterpret_cast<const BYTE*>(&kdmPortrait),
                                reinterpret_cast<const BYTE*>(&kdmPortrait) + sizeof(DEVMODEW));
  ASSERT_EQ(hdc, ResetDCW(hdc, &kdmPortrait));
  const int kiPortraitWidth = GetDeviceCaps(hdc, PHYSICALWIDTH);
  const int kiPortraitHeight = GetDeviceCaps(hdc, PHYSICALHEIGHT);
  EXPECT_LT(kiPortraitWidth, kiPortraitHeight);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Turned", nullptr, nullptr, 0};
  ASSERT_EQ(7, StartDocW(hdc, &oDoc));
  ASSERT_EQ(1, StartPage(hdc));
  // A refused reset must leave the page as it was; the next one, after EndPage, is accepted while
  // the document is still open.
  EXPECT_EQ(nullptr, ResetDCW(hdc, &kdmLandscape));  // not inside a page
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  ASSERT_EQ(1, EndPage(hdc));
  EXPECT_EQ(hdc, ResetDCW(hdc, &kdmLandscape));
  // Turning the paper swaps the two sizes exactly, so the landscape width is the old portrait
  // height.
  EXPECT_EQ(kiPortraitHeight, GetDeviceCaps(hdc, PHYSICALWIDTH));
  EXPECT_EQ(kiPortraitWidth, GetDeviceCaps(hdc, PHYSICALHEIGHT));
  EXPECT_EQ(nullptr, ResetDCW(hdc, nullptr));
  EXPECT_EQ(1, EndDoc(hdc));
  DeleteDC(hdc);
}

TEST_F(GdiPrintingTest, TextFiguresAndEscapesReachTheDriver) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  HFONT hfont = MonoFont();
  HGDIOBJ hOld = SelectObject(hdc, hfont);
  SetTextColor(hdc, RGB(0, 0, 255));
  EXPECT_TRUE(TextOutW(hdc, 100, 200, u"Hello", 5));
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
  ASSERT_EQ(1u, m_spDriver->m_vTexts.size());
  const plat::GdiPrinterText& kroText = m_spDriver->m_vTexts[0];
  EXPECT_DOUBLE_EQ(100.0, kroText.dX);
  EXPECT_DOUBLE_EQ(200.0 + tm.tmAscent, kroText.dY);  // top-aligned: the baseline one ascent down
  EXPECT_DOUBLE_EQ(50.0, kroText.dEmHeight);
  EXPECT_TRUE(kroText.fFixedPitch);
  EXPECT_EQ(RGB(0, 0, 255), kroText.crText);
  // Inside a bracket the text is a path, not a run for the driver.
  ASSERT_TRUE(BeginPath(hdc));
  EXPECT_TRUE(TextOutW(hdc, 0, 0, u"P", 1));
  ASSERT_TRUE(EndPath(hdc));
  // Still the one text from "Hello": the "P" went into the path.
  EXPECT_EQ(1u, m_spDriver->m_vTexts.size());
  EXPECT_TRUE(FillPath(hdc));
  EXPECT_TRUE(Rectangle(hdc, 10, 20, 110, 70));
  EXPECT_TRUE(MoveToEx(hdc, 5, 5, nullptr));
  EXPECT_TRUE(LineTo(hdc, 305, 5));
  POINT ptOld{};
  EXPECT_TRUE(MoveToEx(hdc, 0, 0, &ptOld));
  // MoveToEx reports the position it replaces, and 305 shows that LineTo had moved it to the
  // line's end.
  EXPECT_EQ(305, ptOld.x);
  ASSERT_EQ(3u, m_spDriver->m_vPaths.size());
  // The kinds seen here are 2 for FillPath, 3 for Rectangle and 1 for a line, in the order of the
  // calls.
  EXPECT_EQ(2, m_spDriver->m_vPaths[0].iKind);
  EXPECT_EQ(3, m_spDriver->m_vPaths[1].iKind);
  // The rectangle arrives as four corners, not five: the close flag on the last one draws the side
  // back to the start. Point 2 is the corner opposite the first, at x 110.
  ASSERT_EQ(4u, m_spDriver->m_vPaths[1].vPoints.size());
  EXPECT_DOUBLE_EQ(110.0, m_spDriver->m_vPaths[1].vPoints[2].x);
  EXPECT_EQ(PT_LINETO | PT_CLOSEFIGURE, m_spDriver->m_vPaths[1].vPoints[3].type);
  EXPECT_EQ(1, m_spDriver->m_vPaths[2].iKind);
  ASSERT_EQ(2u, m_spDriver->m_vPaths[2].vPoints.size());
  // Escapes: the driver's, unless a handler of the context answers first.
  const char achPass[] = {2, 0, 'o', 'k'};
  // The first two bytes are the length, low byte first, and "ok" is the data. The result is 2
  // although the driver returns 3, so the context gives its own answer here, but the driver still
  // sees the call as "Escape 19".
  EXPECT_EQ(2, Escape(hdc, PASSTHROUGH, 4, achPass, nullptr));
  EXPECT_EQ(3, ExtEscape(hdc, 4118, 0, nullptr, 0, nullptr));
  ASSERT_TRUE(plat::SetPrinterEscapeHandler(hdc, [](int, int, const char*, int, char*) { return 9; }));
  // The handler's 9 replaces the driver's 3, and the driver isn't asked: "Escape 4118" is expected
  // only once below, from the call before the handler was set.
  EXPECT_EQ(9, ExtEscape(hdc, 4118, 0, nullptr, 0, nullptr));
  EXPECT_EQ(std::vector<std::string>{"ok"}, plat::GetPassThroughDataForTesting(hdc));
  SelectObject(hdc, hOld);
  DeleteObject(hfont);
  DeleteDC(hdc);
  const std::vector<std::string> kvEscapes = {"Escape 19", "Escape 4118"};
  std::vector<std::string> vSeen;
  std::copy_if(m_spDriver->m_vCalls.begin(), m_spDriver->m_vCalls.end(), std::back_inserter(vSeen),
               [](const std::string& kr) { return kr.rfind("Escape", 0) == 0; });
  EXPECT_EQ(kvEscapes, vSeen);
}

// Each text reaches the driver whole, line after line, also when the
// driver asks of or draws through another context while it holds one.
TEST_F(GdiPrintingTest, EachTextReachesTheDriverWholeAlsoWhileItDrawsAnother) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  // Both contexts are bound to the same driver object, so their texts end up in one list.
  HDC hOther = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  ASSERT_NE(nullptr, hdc);
  ASSERT_NE(nullptr, hOther);
  HFONT hfont = MonoFont();
  HGDIOBJ hOld = SelectObject(hdc, hfont);
  HGDIOBJ hOtherOld = SelectObject(hOther, hfont);
  m_spDriver->m_fnWhileText = [&](HDC hdcText) {
    // TextOutW on hOther comes back into this hook. Without this test it would draw again for its
    // own text and never end.
    if (hdcText != hdc) return;
    WORD aw[6] = {};
    EXPECT_EQ(6u, GetGlyphIndicesW(hOther, u"inside", 6, aw, 0));
    EXPECT_TRUE(TextOutW(hOther, 0, 0, u"the other context's", 19));
  };
  const std::u16string kastrLines[] = {u"a long first line of the page", u"short", u"",
                                       u"a line \u00e9 after"};
  for (const std::u16string& krLine : kastrLines) {
    // The empty line is skipped, so three lines are drawn, and with one inner text each the driver
    // records six.
    if (!krLine.empty()) {
      EXPECT_TRUE(TextOutW(hdc, 10, 20, krLine.data(), int(krLine.size())));
    }
  }
  // The hook holds references to locals of this test, while the driver belongs to the fixture and
  // outlives them.
  m_spDriver->m_fnWhileText = nullptr;
  std::vector<std::u16string> vSeen;
  for (const plat::GdiPrinterText& kro : m_spDriver->m_vTexts) vSeen.push_back(kro.strText);
  // Each inner text comes first because the driver records the outer one only after its hook
  // returns. An outer text mixed with the inner one, or cut to its length, would show here.
  const std::vector<std::u16string> kvExpected = {u"the other context's", u"a long first line of the page",
                                                  u"the other context's", u"short",
                                                  u"the other context's", u"a line \u00e9 after"};
  EXPECT_EQ(kvExpected, vSeen);
  for (const plat::GdiPrinterText& kro : m_spDriver->m_vTexts) {
    EXPECT_DOUBLE_EQ(50.0, kro.dEmHeight);
    EXPECT_TRUE(kro.fFixedPitch);
  }
  SelectObject(hOther, hOtherOld);
  SelectObject(hdc, hOld);
  DeleteObject(hfont);
  DeleteDC(hOther);
  DeleteDC(hdc);
}

TEST_F(GdiPrintingTest, DrawTextBreaksWordsAndMeasures) {
  HDC hdc = CreateDCW(u"WINSPOOL", u"Driven", nullptr, nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -20;
  const char16_t kszFace[] = u"Liberation Mono";
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  HFONT hfont = CreateFontIndirectW(&lf);
  HGDIOBJ hOld = SelectObject(hdc, hfont);
  // The width of "alpha beta" becomes the width of the rectangle. In a fixed-pitch font that is 10
  // cells: the two words just fit, and "alpha beta gamma", with 16, must break.
  SIZE sizeWord{};
  ASSERT_TRUE(GetTextExtentPoint32W(hdc, u"alpha beta", 10, &sizeWord));
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
  struct Case {
    const char* pszName;
    const char16_t* pszText;
    UINT uFormat;
    std::vector<std::string> vLines;
  };
  // The blank at a break belongs to neither line, and \r\n ends one line, not two. A word wider
  // than the rectangle is kept whole and runs over the edge. With DT_SINGLELINE both line-end
  // characters vanish and the text joins to "ab".
  const Case kaCases[] = {
      {"fits on one line", u"alpha beta", DT_WORDBREAK, {"alpha beta"}},
      {"breaks at the last blank that fits", u"alpha beta gamma", DT_WORDBREAK, {"alpha beta", "gamma"}},
      {"a long word alone", u"alphabetagammadeltaepsilon x", DT_WORDBREAK, {"alphabetagammadeltaepsilon", "x"}},
      {"line ends kept", u"one\r\ntwo\nthree", 0, {"one", "two", "three"}},
      {"no break without the flag", u"alpha beta gamma", 0, {"alpha beta gamma"}},
      {"single line", u"a\r\nb", DT_SINGLELINE, {"ab"}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    m_spDriver->m_vTexts.clear();
    RECT rc{0, 0, sizeWord.cx, 1000};
    const int kiHeight = DrawTextW(hdc, k.pszText, -1, &rc, k.uFormat);
    // The returned height is the number of lines times tmHeight: three lines give 3 * tmHeight.
    EXPECT_EQ(int(k.vLines.size()) * tm.tmHeight, kiHeight);
    std::vector<std::string> vDrawn;
    for (const plat::GdiPrinterText& kro : m_spDriver->m_vTexts)
      vDrawn.push_back(RecordingDriver::Narrow(kro.strText.c_str()));
    EXPECT_EQ(k.vLines, vDrawn);
    // Measuring draws nothing and gives the same height.
    m_spDriver->m_vTexts.clear();
    // The bottom of 30 is only a start value. DT_CALCRECT must replace it with the top plus the
    // measured height, so a top other than 0 shows whether the origin is kept.
    RECT rcCalc{10, 20, 10 + sizeWord.cx, 30};
    EXPECT_EQ(kiHeight, DrawTextW(hdc, k.pszText, -1, &rcCalc, k.uFormat | DT_CALCRECT));
    EXPECT_TRUE(m_spDriver->m_vTexts.empty());
    EXPECT_EQ(20 + kiHeight, rcCalc.bottom);
    EXPECT_GT(rcCalc.right, 10);
  }
  // Lines lie one text height apart; DT_RIGHT ends each at the right edge.
  m_spDriver->m_vTexts.clear();
  // Twice the measured width is 20 cells, so neither line fills it and right alignment has to move
  // both.
  RECT rc{0, 0, 2 * sizeWord.cx, 1000};
  DrawTextW(hdc, u"ab\nabcd", -1, &rc, DT_RIGHT);
  ASSERT_EQ(2u, m_spDriver->m_vTexts.size());
  EXPECT_DOUBLE_EQ(double(tm.tmHeight), m_spDriver->m_vTexts[1].dY - m_spDriver->m_vTexts[0].dY);
  // Start plus advance is where the line's last cell ends; the tolerance of one unit allows for
  // rounding of the width.
  EXPECT_NEAR(double(rc.right), m_spDriver->m_vTexts[0].dX + m_spDriver->m_vTexts[0].dAdvance, 1.0);
  // Without a rectangle nothing is drawn and the height is 0.
  EXPECT_EQ(0, DrawTextW(hdc, u"x", 1, nullptr, 0));
  SelectObject(hdc, hOld);
  DeleteObject(hfont);
  DeleteDC(hdc);
}
