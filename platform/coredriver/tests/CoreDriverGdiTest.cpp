// Printing through a printer device context of a driver with the core
// stand-in: the platform's order of both halves (recorded with plug-in
// doubles), and the job files the core driver writes, judged by Ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CoreDriverDocumentEvents.h"
#include "CoreDriverGdi.h"
#include "CoreDriverGdiPrinter.h"
#include "CoreDriverOemFiles.h"
#include "CoreDriverPs.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "LastError.h"
#include "PrintCoreHelper.h"
#include "PrintTicketProvider.h"

namespace {

// A UI plug-in that takes every document event.
class EventUiDouble : public IPrintOemUI2 {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ULONG(++m_cRef); }
  ULONG Release() override { return ULONG(--m_cRef); }
  HRESULT GetInfo(DWORD, void*, DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT DevMode(DWORD, POEMDMPARAM) override { return E_NOTIMPL; }
  HRESULT PublishDriverInterface(IUnknown*) override { return E_NOTIMPL; }
  HRESULT CommonUIProp(DWORD, POEMCUIPPARAM) override { return E_NOTIMPL; }
  HRESULT DocumentPropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return E_NOTIMPL; }
  HRESULT DevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return E_NOTIMPL; }
  HRESULT DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, DEVMODEW*, void*) override { return E_NOTIMPL; }
  // DC_COPIES answers m_dwCopies when it is not 0.
  HRESULT DeviceCapabilities(POEMUIOBJ, HANDLE, LPWSTR, WORD wCapability, void*, DEVMODEW*, void*, DWORD,
                             DWORD* pdwResult) override {
    if (wCapability != DC_COPIES || m_dwCopies == 0) return E_NOTIMPL;
    ++m_cCopiesAsked;
    *pdwResult = m_dwCopies;
    return S_OK;
  }
  HRESULT UpgradePrinter(DWORD, BYTE*) override { return E_NOTIMPL; }
  HRESULT PrinterEvent(LPWSTR, INT, DWORD, LPARAM) override { return E_NOTIMPL; }
  HRESULT DriverEvent(DWORD, DWORD, BYTE*, LPARAM) override { return E_NOTIMPL; }
  HRESULT QueryColorProfile(HANDLE, POEMUIOBJ, DEVMODEW*, void*, ULONG, void*, ULONG*, FLONG*) override {
    return E_NOTIMPL;
  }
  HRESULT FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  HRESULT UpdateExternalFonts(HANDLE, HANDLE, LPWSTR) override { return E_NOTIMPL; }
  HRESULT QueryJobAttributes(HANDLE, DEVMODEW*, DWORD, BYTE*) override { return E_NOTIMPL; }
  HRESULT HideStandardUI(DWORD) override { return E_NOTIMPL; }
  HRESULT DocumentEvent(HANDLE, HDC, INT iEsc, ULONG, void* pvIn, ULONG, void*, INT* piResult) override {
    if (iEsc == DOCUMENTEVENT_QUERYFILTER) return E_NOTIMPL;
    if (iEsc == DOCUMENTEVENT_STARTDOCPOST && pvIn != nullptr) std::memcpy(&m_lJobId, pvIn, sizeof m_lJobId);
    *piResult = iEsc == DOCUMENTEVENT_STARTDOC && m_fRefuseDocuments ? DOCUMENTEVENT_FAILURE : DOCUMENTEVENT_SUCCESS;
    return S_OK;
  }
  LONG m_cRef = 1;
  LONG m_lJobId = 0;
  bool m_fRefuseDocuments = false;
  DWORD m_dwCopies = 0;
  int m_cCopiesAsked = 0;
};

// A rendering plug-in that hooks the document, page, text and escape
// functions and hands each on to the core driver's own.
class RenderDouble;
RenderDouble* g_pRender = nullptr;

class RenderDouble : public IPrintOemPS2 {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ULONG(++m_cRef); }
  ULONG Release() override { return ULONG(--m_cRef); }
  // Asks for the core helper only when m_fAsksForCoreHelper.
  HRESULT GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) override {
    if (!m_fAsksForCoreHelper || dwMode != OEMGI_GETREQUESTEDHELPERINTERFACES || cbSize < sizeof(DWORD))
      return E_NOTIMPL;
    *static_cast<DWORD*>(pBuffer) = OEMPUBLISH_IPRINTCOREHELPER;
    if (pcbNeeded != nullptr) *pcbNeeded = sizeof(DWORD);
    return S_OK;
  }
  HRESULT DevMode(DWORD, POEMDMPARAM) override { return E_NOTIMPL; }
  HRESULT EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) override {
    static DRVFN s_aHooks[] = {
        {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&HookStartDoc)},
        {INDEX_DrvStartPage, reinterpret_cast<PFN>(&HookStartPage)},
        {INDEX_DrvSendPage, reinterpret_cast<PFN>(&HookSendPage)},
        {INDEX_DrvEndDoc, reinterpret_cast<PFN>(&HookEndDoc)},
        {INDEX_DrvTextOut, reinterpret_cast<PFN>(&HookTextOut)},
        {INDEX_DrvEscape, reinterpret_cast<PFN>(&HookEscape)},
    };
    pded->c = sizeof(s_aHooks) / sizeof(s_aHooks[0]);
    pded->pdrvfn = s_aHooks;
    return S_OK;
  }
  HRESULT DisableDriver() override { return S_OK; }
  HRESULT EnablePDEV(PDEVOBJ, LPWSTR, ULONG, HANDLE*, ULONG, GDIINFO*, ULONG, DEVINFO*, DRVENABLEDATA* pded,
                     void** ppDevOem) override {
    m_vCore.assign(pded->pdrvfn, pded->pdrvfn + pded->c);
    *ppDevOem = &m_iPdev;
    return S_OK;
  }
  HRESULT DisablePDEV(PDEVOBJ) override { return S_OK; }
  HRESULT ResetPDEV(PDEVOBJ, PDEVOBJ) override { return S_OK; }
  // The core helper is kept (the device context holds it) for the test to ask.
  HRESULT PublishDriverInterface(IUnknown* pUnknown) override {
    void* pv = nullptr;
    if (pUnknown != nullptr && SUCCEEDED(pUnknown->QueryInterface(IID_IPrintCoreHelper, &pv))) {
      m_pHelper = static_cast<IPrintCoreHelper*>(pv);
      m_pHelper->Release();
    }
    return S_OK;
  }
  HRESULT Command(PDEVOBJ, DWORD, void*, DWORD, DWORD*) override { return S_OK; }
  HRESULT WritePrinter(PDEVOBJ, void*, DWORD, DWORD*) override {
    ++m_cWrites;
    return m_hrWrite;
  }
  HRESULT GetPDEVAdjustment(PDEVOBJ, DWORD, void*, DWORD, BOOL*) override { return E_NOTIMPL; }

  template <class F>
  F Core(ULONG ulIndex) const {
    for (const DRVFN& kro : m_vCore)
      if (kro.iFunc == ulIndex) return reinterpret_cast<F>(kro.pfn);
    return nullptr;
  }
  static BOOL HookStartDoc(SURFOBJ* pso, LPWSTR psz, DWORD dw) {
    return g_pRender->Core<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(pso, psz, dw);
  }
  static BOOL HookStartPage(SURFOBJ* pso) { return g_pRender->Core<PFN_DrvStartPage>(INDEX_DrvStartPage)(pso); }
  static BOOL HookSendPage(SURFOBJ* pso) { return g_pRender->Core<PFN_DrvSendPage>(INDEX_DrvSendPage)(pso); }
  static BOOL HookEndDoc(SURFOBJ* pso, FLONG fl) {
    const BOOL kfEnded = g_pRender->Core<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(pso, fl);
    if (!g_pRender->m_fEndDocFails) return kfEnded;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  static BOOL HookTextOut(SURFOBJ* pso, _STROBJ* a, _FONTOBJ* b, _CLIPOBJ* c, RECTL* d, RECTL* e, _BRUSHOBJ* f,
                          _BRUSHOBJ* g, POINTL* h, MIX i) {
    return g_pRender->Core<PFN_DrvTextOut>(INDEX_DrvTextOut)(pso, a, b, c, d, e, f, g, h, i);
  }
  static ULONG HookEscape(SURFOBJ* pso, ULONG a, ULONG b, void* c, ULONG d, void* e) {
    return g_pRender->Core<PFN_DrvEscape>(INDEX_DrvEscape)(pso, a, b, c, d, e);
  }

  LONG m_cRef = 1;
  int m_iPdev = 0;
  std::vector<DRVFN> m_vCore;
  bool m_fAsksForCoreHelper = false;
  IPrintCoreHelper* m_pHelper = nullptr;
  // A driver that fails its document: its end, or every block it writes.
  bool m_fEndDocFails = false;
  HRESULT m_hrWrite = E_NOTIMPL;
  int m_cWrites = 0;  // the blocks offered to WritePrinter
};

class CoreDriverGdiTest : public coredrivergdi::PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    CoreDriverGdi::Install();
    CoreDriverGdi::SetStepRecorderForTesting([this](const std::string& krStep) { m_vSteps.push_back(krStep); });
  }
  void TearDown() override {
    CoreDriverGdi::SetStepRecorderForTesting(nullptr);
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
    CoreDriverGdi::Uninstall();
    g_pRender = nullptr;
    PrinterFixture::TearDown();
  }
  void UseDoubles() {
    g_pRender = &m_oRender;
    CoreDriverGdi::SetPluginObjectsForTesting(&m_oUi, &m_oRender);
  }
  HDC Context(const DEVMODEW* pdm = nullptr) {
    HDC hdc = CreateDCW(u"Test PS Driver", u"Test PS", nullptr, pdm);
    EXPECT_NE(nullptr, hdc);
    m_hfont = CreateFontIndirectW(&m_lf);
    m_hfontOld = SelectObject(hdc, m_hfont);
    return hdc;
  }
  void Delete(HDC hdc) {
    SelectObject(hdc, m_hfontOld);
    EXPECT_TRUE(DeleteDC(hdc));
    DeleteObject(m_hfont);
  }
  int Start(HDC hdc, const char16_t* pszOutput) {
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Test document", pszOutput, nullptr, 0};
    return StartDocW(hdc, &oDoc);
  }
  // A page with a line of text, a rectangle and a line.
  void DrawPage(HDC hdc, const char16_t* pszText) {
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(TextOutW(hdc, 300, 300, pszText, int(std::char_traits<char16_t>::length(pszText))));
    EXPECT_TRUE(Rectangle(hdc, 300, 600, 900, 900));
    EXPECT_TRUE(MoveToEx(hdc, 300, 1000, nullptr));
    EXPECT_TRUE(LineTo(hdc, 1500, 1000));
    ASSERT_GT(EndPage(hdc), 0);
  }

  static LOGFONTW Font() {
    LOGFONTW lf{};
    lf.lfHeight = -120;
    const char16_t kszFace[] = u"Liberation Mono";
    std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
    return lf;
  }
  std::vector<std::string> m_vSteps;
  EventUiDouble m_oUi;
  RenderDouble m_oRender;
  LOGFONTW m_lf = Font();
  HFONT m_hfont = nullptr;
  HGDIOBJ m_hfontOld = nullptr;
};

}  // namespace

TEST_F(CoreDriverGdiTest, ATwoPageDocumentTakesThePlatformsOrder) {
  AddPrinter(nullptr);
  UseDoubles();
  HDC hdc = Context();
  const int kiJob = Start(hdc, u"C:\\out\\two.prn");
  ASSERT_GT(kiJob, 0);
  EXPECT_EQ(kiJob, m_oUi.m_lJobId);  // STARTDOCPOST carries the job id
  DrawPage(hdc, u"Page one");
  DrawPage(hdc, u"Page two");
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::vector<std::string> kvPage = {"STARTPAGE", "OEMStartPage", "OEMTextOut", "DrvStrokeAndFillPath",
                                           "DrvStrokePath", "ENDPAGE", "OEMSendPage"};
  std::vector<std::string> vExpected = {"CREATEDCPRE", "EnablePDEV",       "CREATEDCPOST",
                                        "STARTDOC",    "StartDocPrinterW", "OEMStartDoc", "STARTDOCPOST"};
  for (int i = 0; i < 2; ++i) vExpected.insert(vExpected.end(), kvPage.begin(), kvPage.end());
  for (const char* psz : {"ENDDOC", "OEMEndDoc", "EndDocPrinter", "ENDDOCPOST", "DELETEDC", "DisablePDEV"})
    vExpected.push_back(psz);
  EXPECT_EQ(vExpected, m_vSteps);
  EXPECT_EQ(1, m_oUi.m_cRef);  // the context let go of both plug-ins
  EXPECT_EQ(1, m_oRender.m_cRef);
}

// The rendering plug-in's helper knows the PostScript core driver's own
// features, as the settings' helper does: asking for one is no failure.
TEST_F(CoreDriverGdiTest, TheRenderingPluginsCoreHelperAnswersTheCoreDriversFeatures) {
  AddPrinter(nullptr);
  m_oRender.m_fAsksForCoreHelper = true;
  UseDoubles();
  HDC hdc = Context();
  ASSERT_NE(nullptr, m_oRender.m_pHelper);
  const struct {
    const char* pszFeature;
    const char* pszOption;
  } kaCases[] = {{"%OutputFormat", "Speed"}, {"%PagePerSheet", "1"}, {"%OutputPSLevel", "3"}};
  for (const auto& krCase : kaCases) {
    PCSTR pszOption = nullptr;
    EXPECT_EQ(S_OK, m_oRender.m_pHelper->GetOption(nullptr, 0, krCase.pszFeature, &pszOption)) << krCase.pszFeature;
    EXPECT_STREQ(krCase.pszOption, pszOption) << krCase.pszFeature;
  }
  Delete(hdc);
}

TEST_F(CoreDriverGdiTest, TheJobFileRendersTwoA4PagesWithTheTextsInk) {
  struct Case {
    const char* pszName;
    bool fPlugins;
  };
  for (const Case& k : {Case{"core driver alone", false}, Case{"through the plug-ins' hooks", true}}) {
    SCOPED_TRACE(k.pszName);
    AddPrinter(nullptr);
    if (k.fPlugins) UseDoubles();
    HDC hdc = Context();
    ASSERT_GT(Start(hdc, u"C:\\out\\job.prn"), 0);
    DrawPage(hdc, u"Hello (world) \\ 1 \u00e9\t\u20ac\x7f~");
    ASSERT_GT(StartPage(hdc), 0);
    RECT rc{300, 300, 1200, 2000};
    EXPECT_GT(DrawTextW(hdc, u"The quick brown fox jumps over the lazy dog", -1, &rc, DT_WORDBREAK), 0);
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    Delete(hdc);
    const std::string kstrJob = ReadHost(u"C:\\out\\job.prn");
    ASSERT_FALSE(kstrJob.empty());
    // ASCII and Latin-1 at their own codes, a control character a blank, the
    // euro sign from the font's next copy: each as itself.
    EXPECT_NE(std::string::npos, kstrJob.find("(Hello \\(world\\) \\\\ 1 \\351 ) show /Courier-Ord1"));
    EXPECT_NE(std::string::npos, ReadBack(kstrJob).find("Hello (world) \\ 1 \u00e9 \u20ac ~")) << ReadBack(kstrJob);
    EXPECT_NE(std::string::npos, kstrJob.find("(The quick) show"));
    const auto kvPages = Render(kstrJob);
    ASSERT_EQ(2u, kvPages.size());
    for (const auto& kroPage : kvPages) {
      EXPECT_EQ(595, kroPage.iWidth);
      EXPECT_EQ(842, kroPage.iHeight);
      EXPECT_GT(kroPage.cInk, 200u);
    }
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
  }
}

// The set-up asks the DEVMODE's copies when the printer makes them, and
// never a count beyond the bound the printer's driver reports: that count
// is refused, and the plug-in's own request stands alone.
TEST_F(CoreDriverGdiTest, TheSetupsCopiesAreOnesThePrinterMakes) {
  const struct {
    const char* pszCase;
    short sCopies;
    DWORD dwBound;  // 0: the driver reports none
    const char* pszCopies;  // the set-up's request, null for none
    int cAsked;
  } kaCases[] = {
      {"one copy, the printer not asked", 1, 999, nullptr, 0},
      {"no bound reported", 3, 0, "NumCopies 3\n", 0},
      {"within the bound", 3, 999, "NumCopies 3\n", 1},
      {"at the bound", 999, 999, "NumCopies 999\n", 1},
      {"beyond the bound", 1000, 999, nullptr, 1},
  };
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszCase);
    AddPrinter(nullptr);
    UseDoubles();
    m_oUi.m_dwCopies = krCase.dwBound;
    m_oUi.m_cCopiesAsked = 0;
    DEVMODEW oDevmode = coredrivergdi::A4Devmode(DMORIENT_PORTRAIT);
    oDevmode.dmFields |= DM_COPIES;
    oDevmode.dmCopies = krCase.sCopies;
    HDC hdc = Context(&oDevmode);
    ASSERT_GT(Start(hdc, u"C:\\out\\copies.prn"), 0);
    DrawPage(hdc, u"Copies");
    ASSERT_GT(EndDoc(hdc), 0);
    Delete(hdc);
    const std::string kstrJob = ReadHost(u"C:\\out\\copies.prn");
    ASSERT_FALSE(kstrJob.empty());
    if (krCase.pszCopies == nullptr)
      EXPECT_EQ(std::string::npos, kstrJob.find("NumCopies")) << kstrJob.substr(0, 2000);
    else
      EXPECT_NE(std::string::npos, kstrJob.find(krCase.pszCopies)) << kstrJob.substr(0, 2000);
    EXPECT_EQ(krCase.cAsked, m_oUi.m_cCopiesAsked);
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
  }
}

// A code of ASCII or Latin-1 as a string literal of the first copy shows
// it: each control a blank.
std::string Latin1Literal(unsigned u) {
  const unsigned ku = u < 0x20 || (u >= 0x7F && u < 0xA0) ? 0x20 : u;
  std::string strLiteral;
  if (ku == '(' || ku == ')' || ku == '\\') strLiteral += '\\';
  if (ku < 0x7F) {
    strLiteral += char(ku);
  } else {
    strLiteral += '\\';
    for (int iShift : {6, 3, 0}) strLiteral += char('0' + ((ku >> iShift) & 7));
  }
  return strLiteral;
}

// Every code of ASCII and Latin-1 is written the same in a line of them
// alone as in a line that also needs the font's next copy, and reads back
// as the character it is.
TEST_F(CoreDriverGdiTest, ALineOfLatin1AloneIsWrittenAsInALineThatNeedsTheNextCopy) {
  AddPrinter(nullptr);
  UseDoubles();
  HDC hdc = Context();
  ASSERT_GT(Start(hdc, u"C:\\out\\latin1.prn"), 0);
  std::u16string strAll;
  for (char16_t ch = 1; ch < 0x100; ++ch) strAll += ch;
  std::u16string strAscii, strLetters;
  for (char16_t ch = u'!'; ch <= u'~'; ++ch) strAscii += ch;
  for (char16_t ch = 0xC0; ch <= 0xFF; ++ch) strLetters += ch;
  const std::u16string kastrLines[] = {strAll, strAll + u"\u20ac", strAscii, strLetters};
  ASSERT_GT(StartPage(hdc), 0);
  int y = 200;
  for (const std::u16string& krLine : kastrLines) {
    EXPECT_TRUE(TextOutW(hdc, 100, y, krLine.data(), int(krLine.size())));
    y += 200;
  }
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::string kstrJob = ReadHost(u"C:\\out\\latin1.prn");
  // The literal of the first line, as the job wrote it: each control a blank.
  std::string strLiteral;
  for (unsigned u = 1; u < 0x100; ++u) strLiteral += Latin1Literal(u);
  const size_t kiAlone = kstrJob.find("(" + strLiteral + ") show\n");
  ASSERT_NE(std::string::npos, kiAlone);
  EXPECT_NE(std::string::npos, kstrJob.find("(" + strLiteral + ") show /Courier-Ord1", kiAlone + 1));
  const std::string kstrText = ReadBack(kstrJob);
  for (const std::u16string* kp : {&strAscii, &strLetters}) {
    std::string strUtf8;
    for (const char16_t kch : *kp) {
      if (kch < 0x80) {
        strUtf8 += char(kch);
      } else {
        strUtf8 += char(0xC0 | (kch >> 6));
        strUtf8 += char(0x80 | (kch & 0x3F));
      }
    }
    EXPECT_NE(std::string::npos, kstrText.find(strUtf8)) << strUtf8 << "\n" << kstrText;
  }
}

// A code that is not written as itself (a control, a parenthesis, a
// backslash, one past ASCII) among letters, at each place of a line, is
// written as it is alone: the letters around it are not taken for it nor it
// for them.
TEST_F(CoreDriverGdiTest, ACodeWrittenOtherwiseIsWrittenSoAtEachPlaceAmongLetters) {
  AddPrinter(nullptr);
  HDC hdc = Context();
  ASSERT_GT(Start(hdc, u"C:\\out\\codes.prn"), 0);
  ASSERT_GT(StartPage(hdc), 0);
  const char16_t kachCodes[] = {0x01, 0x1F, u' ', u'(', u')', u'\\', u'~', 0x7F, 0x80, 0x9F, 0xA0, 0xE9, 0xFF};
  std::vector<std::string> vExpected;
  int y = 100;
  for (const char16_t kch : kachCodes) {
    for (size_t i = 0; i < 20; ++i) {
      std::u16string strLine(20, u'x');
      strLine[i] = kch;
      EXPECT_TRUE(TextOutW(hdc, 100, y, strLine.data(), int(strLine.size())));
      y = y > 6000 ? 100 : y + 30;
      vExpected.push_back(std::string(i, 'x') + Latin1Literal(kch) + std::string(19 - i, 'x'));
    }
  }
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::string kstrJob = ReadHost(u"C:\\out\\codes.prn");
  size_t iFrom = 0;
  for (const std::string& krLiteral : vExpected) {
    SCOPED_TRACE(krLiteral);
    const size_t kiLine = kstrJob.find(" moveto (" + krLiteral + ") show\n", iFrom);
    ASSERT_NE(std::string::npos, kiLine);
    iFrom = kiLine + 1;
  }
}

// The lines of a page keep the stream's colour and font until one of them
// changes or other PostScript comes between them: a page of lines in one
// colour writes it once, and its lines reach the plug-in's write as one
// block, not one each. The job renders as the same lines with every one's
// colour and font written again (a pass-through comment between each two
// makes the core write them again), colour changes, a path between two
// lines and a character of the font's next copy included.
TEST_F(CoreDriverGdiTest, APagesLinesWriteTheirColourAndFontOnceAndRenderAsEachWritingThem) {
  AddPrinter(nullptr);
  UseDoubles();
  struct Line {
    COLORREF cr;
    const char16_t* psz;
    bool fPathBefore;
  };
  const Line kaLines[] = {{RGB(0, 0, 0), u"Line one of the page", false},
                          {RGB(0, 0, 0), u"Line two of the page", false},
                          {RGB(0, 0, 0), u"Line three of the page", false},
                          {RGB(255, 0, 0), u"A red line", false},
                          {RGB(255, 0, 0), u"A red line after a blue box", true},
                          {RGB(255, 0, 0), u"A red euro \u20ac", false},
                          {RGB(255, 0, 0), u"Red again, Latin alone", false},
                          {RGB(0, 0, 0), u"Black again", false}};
  const auto kPrint = [&](const char16_t* pszOutput, bool fCommentBetween, int* pcWrites) {
    HDC hdc = Context();
    EXPECT_GT(Start(hdc, pszOutput), 0);
    const HBRUSH khBlue = CreateSolidBrush(RGB(0, 0, 255));
    const HGDIOBJ khOldBrush = SelectObject(hdc, khBlue);
    for (int iPage = 0; iPage < 2; ++iPage) {
      EXPECT_GT(StartPage(hdc), 0);
      const int kcBefore = m_oRender.m_cWrites;
      int y = 200;
      for (const Line& kr : kaLines) {
        if (kr.fPathBefore) EXPECT_TRUE(Rectangle(hdc, 1200, y, 1500, y + 100));
        if (fCommentBetween) {
          const char achPass[] = {2, 0, '%', '\n'};
          EXPECT_EQ(2, ExtEscape(hdc, PASSTHROUGH, int(sizeof achPass), achPass, 0, nullptr));
        }
        SetTextColor(hdc, kr.cr);
        EXPECT_TRUE(TextOutW(hdc, 200, y, kr.psz, int(std::char_traits<char16_t>::length(kr.psz))));
        y += 150;
      }
      if (pcWrites != nullptr && iPage == 0) *pcWrites = m_oRender.m_cWrites - kcBefore;
      EXPECT_GT(EndPage(hdc), 0);
    }
    SelectObject(hdc, khOldBrush);
    DeleteObject(khBlue);
    EXPECT_GT(EndDoc(hdc), 0);
    Delete(hdc);
  };
  int cWrites = 0;
  kPrint(u"C:\\out\\kept.prn", false, &cWrites);
  kPrint(u"C:\\out\\each.prn", true, nullptr);
  const std::string kstrKept = ReadHost(u"C:\\out\\kept.prn"), kstrEach = ReadHost(u"C:\\out\\each.prn");
  const auto kCount = [](const std::string& krstr, const char* psz) {
    size_t c = 0;
    for (size_t at = krstr.find(psz); at != std::string::npos; at = krstr.find(psz, at + 1)) ++c;
    return c;
  };
  // Each page: black, red, the box's fill and pen, red again after it,
  // black again; the font at the page's first line, after the box and at
  // each change of copy.
  EXPECT_EQ(2u * 6, kCount(kstrKept, "setrgbcolor")) << kstrKept;
  EXPECT_GT(kCount(kstrEach, "setrgbcolor"), kCount(kstrKept, "setrgbcolor"));
  EXPECT_EQ(2u * 4, kCount(kstrKept, "scalefont setfont")) << kstrKept;
  EXPECT_GT(kCount(kstrEach, "scalefont setfont"), kCount(kstrKept, "scalefont setfont"));
  // The box is a block of its own between its lines.
  EXPECT_LE(cWrites, 3) << "the page's lines were offered one block each";
  // Ghostscript sees the same pages.
  const std::filesystem::path kGs = std::filesystem::path(m_strRoot) / "gs";
  const auto kPixels = [&](const std::string& krstrJob) {
    std::vector<std::vector<uint32_t>> vPages;
    for (const auto& krPath : pjlpostscriptjob::Render(krstrJob, kGs)) {
      const std::shared_ptr<GdiSurface> kspPage = GdiSurface::ReadPng(krPath.string().c_str());
      std::vector<uint32_t> v;
      for (int y = 0; kspPage && y < kspPage->Height(); ++y)
        for (int x = 0; x < kspPage->Width(); ++x) v.push_back(kspPage->GetPixel(x, y) & 0xFFFFFF);
      vPages.push_back(std::move(v));
      std::filesystem::remove(krPath);
    }
    return vPages;
  };
  const auto kvKept = kPixels(kstrKept), kvEach = kPixels(kstrEach);
  ASSERT_EQ(2u, kvKept.size());
  EXPECT_TRUE(kvKept == kvEach);
  // Each line in its own colour: the rows of ink left of the box, run by
  // run, are the lines, each of red ink or black alone.
  const int kcxText = 1150 * 72 / 300;
  for (const auto& krPage : kvKept) {
    const int kcx = 595;
    ASSERT_EQ(0u, krPage.size() % kcx);
    std::vector<std::pair<int, int>> vLines;  // red and dark pixels of each line
    bool fInLine = false;
    for (size_t y = 0; y < krPage.size() / kcx; ++y) {
      int cRed = 0, cDark = 0;
      for (int x = 0; x < kcxText; ++x) {
        const uint32_t kcr = krPage[y * kcx + size_t(x)];
        const int kiR = GetRValue(kcr), kiG = GetGValue(kcr), kiB = GetBValue(kcr);
        cRed += kiR > 128 && kiG < 128 && kiB < 128;
        cDark += kiR < 128 && kiG < 128 && kiB < 128;
      }
      if (cRed + cDark == 0) {
        fInLine = false;
        continue;
      }
      if (!fInLine) vLines.emplace_back(0, 0);
      fInLine = true;
      vLines.back().first += cRed;
      vLines.back().second += cDark;
    }
    ASSERT_EQ(std::size(kaLines), vLines.size());
    for (size_t i = 0; i < vLines.size(); ++i) {
      SCOPED_TRACE(i);
      const bool kfRed = kaLines[i].cr == RGB(255, 0, 0);
      EXPECT_EQ(kfRed, vLines[i].first > 0);
      EXPECT_EQ(!kfRed, vLines[i].second > 0);
    }
  }
}

TEST_F(CoreDriverGdiTest, AnAbortedDocumentLeavesNoJobFile) {
  AddPrinter(nullptr);
  UseDoubles();
  HDC hdc = Context();
  const int kiJob = Start(hdc, u"C:\\out\\aborted.prn");
  ASSERT_GT(kiJob, 0);
  DrawPage(hdc, u"Never printed");
  ASSERT_GT(AbortDoc(hdc), 0);
  EXPECT_EQ(SP_ERROR, EndDoc(hdc));  // the document is gone
  Delete(hdc);
  EXPECT_FALSE(Exists(u"C:\\out\\aborted.prn"));
  DWORD cb = 0;
  EXPECT_FALSE(GetJobW(m_hPrinter, DWORD(kiJob), 1, nullptr, 0, &cb));
  const std::vector<std::string> kvTail = {"ABORTDOC", "OEMEndDoc", "AbortPrinter", "DELETEDC", "DisablePDEV"};
  ASSERT_GE(m_vSteps.size(), kvTail.size());
  EXPECT_EQ(kvTail, std::vector<std::string>(m_vSteps.end() - long(kvTail.size()), m_vSteps.end()));
}

// A document its driver failed (its end, or a block it wrote) is aborted,
// not delivered: the older file at its output stays as it was, no job is
// left, and the application hears the driver's reason.
TEST_F(CoreDriverGdiTest, ADocumentItsDriverFailedLeavesTheOlderFileAsItWas) {
  AddPrinter(nullptr);
  UseDoubles();
  const struct {
    const char* pszCase;
    bool fEndDocFails;
    HRESULT hrWrite;
  } kaCases[] = {
      {"its end failed", true, E_NOTIMPL},
      {"its writes failed", false, HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY)},
  };
  const std::string kstrOlder = plat::ToHostPath(u"C:\\out\\older.prn");
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    std::ofstream(kstrOlder, std::ios::binary) << "the older job";
    m_oRender.m_fEndDocFails = k.fEndDocFails;
    m_oRender.m_hrWrite = k.hrWrite;
    HDC hdc = Context();
    const int kiJob = Start(hdc, u"C:\\out\\older.prn");
    ASSERT_GT(kiJob, 0);
    DrawPage(hdc, u"Never printed");
    m_vSteps.clear();
    EXPECT_EQ(SP_ERROR, EndDoc(hdc));
    EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
    Delete(hdc);
    EXPECT_EQ("the older job", ReadHost(u"C:\\out\\older.prn"));
    DWORD cb = 0;
    EXPECT_FALSE(GetJobW(m_hPrinter, DWORD(kiJob), 1, nullptr, 0, &cb));
    EXPECT_NE(m_vSteps.end(), std::find(m_vSteps.begin(), m_vSteps.end(), "AbortPrinter"));
    EXPECT_EQ(m_vSteps.end(), std::find(m_vSteps.begin(), m_vSteps.end(), "EndDocPrinter"));
  }
  m_oRender.m_fEndDocFails = false;
  m_oRender.m_hrWrite = E_NOTIMPL;
}

TEST_F(CoreDriverGdiTest, AResetToLandscapeBeforePageTwoTurnsPageTwo) {
  AddPrinter(nullptr);
  UseDoubles();
  HDC hdc = Context();
  ASSERT_GT(Start(hdc, u"C:\\out\\turned.prn"), 0);
  DrawPage(hdc, u"Portrait");
  const DEVMODEW kdmLandscape = coredrivergdi::A4Devmode(DMORIENT_LANDSCAPE);
  ASSERT_EQ(hdc, ResetDCW(hdc, &kdmLandscape));
  EXPECT_GT(GetDeviceCaps(hdc, PHYSICALWIDTH), GetDeviceCaps(hdc, PHYSICALHEIGHT));
  DrawPage(hdc, u"Landscape");
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::vector<std::string> kvReset = {"RESETDCPRE", "ResetPDEV", "RESETDCPOST"};
  EXPECT_NE(m_vSteps.end(), std::search(m_vSteps.begin(), m_vSteps.end(), kvReset.begin(), kvReset.end()));
  const auto kvPages = Render(ReadHost(u"C:\\out\\turned.prn"));
  ASSERT_EQ(2u, kvPages.size());
  EXPECT_LT(kvPages[0].iWidth, kvPages[0].iHeight);
  EXPECT_EQ(842, kvPages[1].iWidth);
  EXPECT_EQ(595, kvPages[1].iHeight);
  EXPECT_GT(kvPages[1].cInk, 200u);
}

// A page after a rotated landscape page prints as it does alone, landscape
// or portrait: the turn the device keeps from that page is not the later
// page's. It printed turned, a portrait page half off the sheet.
TEST_F(CoreDriverGdiTest, APageAfterARotatedLandscapePageIsNotTurned) {
  AddPrinter(nullptr);
  UseDoubles();
  const auto kRender = [&](bool fFirstTurned, short sSecond) {
    struct {
      DEVMODEW dm;
      BYTE abPrivate[8];
    } oFirst{coredrivergdi::A4Devmode(DMORIENT_LANDSCAPE), {}};
    if (fFirstTurned) {
      oFirst.dm.dmDriverExtra = sizeof oFirst.abPrivate;
      oFirst.abPrivate[5] = 0x2;  // the core driver's rotated landscape
    }
    HDC hdc = Context(&oFirst.dm);
    EXPECT_GT(Start(hdc, u"C:\\out\\after.prn"), 0);
    DrawPage(hdc, u"First");
    const DEVMODEW kdmSecond = coredrivergdi::A4Devmode(sSecond);
    EXPECT_EQ(hdc, ResetDCW(hdc, &kdmSecond));
    DrawPage(hdc, u"Second");
    EXPECT_GT(EndDoc(hdc), 0);
    Delete(hdc);
    return Render(ReadHost(u"C:\\out\\after.prn"));
  };
  for (const short ksSecond : {short(DMORIENT_LANDSCAPE), short(DMORIENT_PORTRAIT)}) {
    SCOPED_TRACE(ksSecond == DMORIENT_PORTRAIT ? "portrait" : "landscape");
    const auto kvAlone = kRender(false, ksSecond), kvAfter = kRender(true, ksSecond);
    ASSERT_EQ(2u, kvAlone.size());
    ASSERT_EQ(2u, kvAfter.size());
    // The first page is turned: its ink lies on the sheet's other side.
    EXPECT_GT(kvAfter[0].lInkX, kvAlone[0].lInkX + 100);
    EXPECT_EQ(kvAfter[1].iWidth, kvAlone[1].iWidth);
    EXPECT_EQ(kvAfter[1].iHeight, kvAlone[1].iHeight);
    EXPECT_EQ(kvAfter[1].cInk, kvAlone[1].cInk);
    EXPECT_NEAR(kvAfter[1].lInkX, kvAlone[1].lInkX, 2);
    EXPECT_NEAR(kvAfter[1].lInkY, kvAlone[1].lInkY, 2);
  }
}

TEST_F(CoreDriverGdiTest, APausedJobReachesThePortOnlyAfterItIsResumed) {
  AddPrinter(nullptr);
  HDC hdc = Context();
  const int kiJob = Start(hdc, u"C:\\out\\held.prn");
  ASSERT_GT(kiJob, 0);
  ASSERT_TRUE(SetJobW(m_hPrinter, DWORD(kiJob), 0, nullptr, JOB_CONTROL_PAUSE));
  DrawPage(hdc, u"Held");
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  EXPECT_FALSE(Exists(u"C:\\out\\held.prn"));
  ASSERT_TRUE(SetJobW(m_hPrinter, DWORD(kiJob), 0, nullptr, JOB_CONTROL_RESUME));
  EXPECT_EQ(1u, Render(ReadHost(u"C:\\out\\held.prn")).size());
}

// A job deleted from the queue while its pages are written answers failure
// at its next page call (its first page's start, the end of the page under
// way or of the next one) and at its end, wherever the deletion fell, and
// nothing reaches its file.
TEST_F(CoreDriverGdiTest, AJobDeletedWhileItsPagesAreWrittenIsNeverAnsweredAsPrinted) {
  AddPrinter(nullptr);
  enum class When { AfterStartDoc, AfterStartPage, AfterEndPage };
  const struct {
    const char* pszCase;
    When eWhen;
  } kaCases[] = {{"right after the start", When::AfterStartDoc},
                 {"after a page's start", When::AfterStartPage},
                 {"after a page's end", When::AfterEndPage}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    HDC hdc = Context();
    const int kiJob = Start(hdc, u"C:\\out\\deleted.prn");
    ASSERT_GT(kiJob, 0);
    if (kroCase.eWhen != When::AfterStartDoc) ASSERT_GT(StartPage(hdc), 0);
    if (kroCase.eWhen == When::AfterEndPage) ASSERT_GT(EndPage(hdc), 0);
    ASSERT_TRUE(SetJobW(m_hPrinter, DWORD(kiJob), 0, nullptr, JOB_CONTROL_DELETE));
    if (kroCase.eWhen == When::AfterStartPage) {
      EXPECT_LE(EndPage(hdc), 0);
    } else if (kroCase.eWhen == When::AfterEndPage) {
      EXPECT_GT(StartPage(hdc), 0) << "a page's start after the first asks nothing";
      EXPECT_LE(EndPage(hdc), 0);
    } else {
      EXPECT_LE(StartPage(hdc), 0);
    }
    EXPECT_LE(EndDoc(hdc), 0);
    Delete(hdc);
    EXPECT_FALSE(Exists(u"C:\\out\\deleted.prn"));
  }
}

TEST_F(CoreDriverGdiTest, EscapesJoinTheStreamInOrder) {
  AddPrinter(nullptr, u"C:\\out\\port.prn");
  UseDoubles();
  HDC hdc = Context();
  ASSERT_GT(Start(hdc, nullptr), 0);
  ASSERT_GT(StartPage(hdc), 0);
  const char achPass[] = {14, 0, '%', '%', 'P', 'a', 's', 's', 'e', 'd', ':', ' ', 'y', 'e', 's', '\n'};
  EXPECT_EQ(14, ExtEscape(hdc, PASSTHROUGH, int(sizeof achPass), achPass, 0, nullptr));
  const DWORD kdwAsked = POSTSCRIPT_PASSTHROUGH;
  EXPECT_EQ(1, ExtEscape(hdc, QUERYESCSUPPORT, sizeof kdwAsked, reinterpret_cast<const char*>(&kdwAsked), 0,
                         nullptr));
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::vector<std::string> kvEscape = {"ESCAPE", "OEMEscape"};
  EXPECT_NE(m_vSteps.end(), std::search(m_vSteps.begin(), m_vSteps.end(), kvEscape.begin(), kvEscape.end()));
  // The port is a path: the job file is the port's.
  const std::string kstrJob = ReadHost(u"C:\\out\\port.prn");
  const size_t kPassed = kstrJob.find("%%Passed: yes\n");
  ASSERT_NE(std::string::npos, kPassed);
  EXPECT_LT(kstrJob.find("%%EndPageSetup"), kPassed);
  EXPECT_LT(kPassed, kstrJob.find("showpage"));
}

// The old escape call's pass-through is sized by its leading count, whatever
// input size the caller gives.
TEST_F(CoreDriverGdiTest, APassThroughByEscapeIsSizedByItsCount) {
  AddPrinter(nullptr, u"C:\\out\\counted.prn");
  HDC hdc = Context();
  ASSERT_GT(Start(hdc, nullptr), 0);
  ASSERT_GT(StartPage(hdc), 0);
  const char achPass[] = {13, 0, '%', '%', 'C', 'o', 'u', 'n', 't', 'e', 'd', ':', ' ', '1', '\n'};
  for (const int kcjIn : {0, 2, int(sizeof achPass)}) EXPECT_EQ(13, Escape(hdc, PASSTHROUGH, kcjIn, achPass, nullptr));
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  Delete(hdc);
  const std::string kstrJob = ReadHost(u"C:\\out\\counted.prn");
  size_t c = 0;
  for (size_t at = kstrJob.find("%%Counted: 1\n"); at != std::string::npos; at = kstrJob.find("%%Counted: 1\n", at + 1)) ++c;
  EXPECT_EQ(3u, c) << kstrJob;
}

TEST_F(CoreDriverGdiTest, PluginsComeFromTheDriversPluginFile) {
  // A plug-in file naming modules that do not load fails the context.
  AddPrinter("[OEMFiles]\r\nOEMConfigFile1=missingui.dll\r\nOEMDriverFile1=missingps.dll\r\n");
  EXPECT_EQ(nullptr, CreateDCW(u"Test PS Driver", u"Test PS", nullptr, nullptr));
  EXPECT_EQ(DWORD(ERROR_UNKNOWN_PRINTER_DRIVER), GetLastError());
  // A device the spooler does not know stays a plain context.
  HDC hPlain = CreateDCW(nullptr, u"No such printer", nullptr, nullptr);
  ASSERT_NE(nullptr, hPlain);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Plain", nullptr, nullptr, 0};
  EXPECT_EQ(1, StartDocW(hPlain, &oDoc));
  EXPECT_EQ(1, AbortDoc(hPlain));
  EXPECT_TRUE(DeleteDC(hPlain));
  EXPECT_TRUE(m_vSteps.empty());
}

// Each plug-in is the one its own key of the plug-in file's section names,
// read as a key's value is read (its case, blanks and quotes aside, cut to
// a path's room); the first that does not load is the file named.
TEST_F(CoreDriverGdiTest, EachPluginIsTheOneItsKeyNames) {
  const std::string kstrLong(300, 'x');
  const struct {
    const char* pszWhat;
    std::string strIni;
    std::u16string strMissing;
  } kCases[] = {
      {"the UI plug-in first", "[OEMFiles]\r\nOEMDriverFile1=missingps.dll\r\nOEMConfigFile1=missingui.dll\r\n",
       u"C:\\drv\\missingui.dll"},
      {"the rendering plug-in alone",
       "[Other]\r\nOEMConfigFile1=otherui.dll\r\n[OEMFiles]\r\n  oemdriverfile1 = \"C:\\ps\\missingps.dll\" \r\n",
       u"C:\\ps\\missingps.dll"},
      {"a name past a path's room", "[OEMFiles]\r\nOEMDriverFile1=" + kstrLong + "\r\n",
       u"C:\\drv\\" + std::u16string(MAX_PATH - 1, u'x')},
  };
  AddPrinter(nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    std::ofstream(plat::ToHostPath(u"C:\\drv\\test.ini"), std::ios::trunc) << c.strIni;
    EXPECT_EQ(nullptr, CreateDCW(u"Test PS Driver", u"Test PS", nullptr, nullptr));
    EXPECT_EQ(c.strMissing, CoreDriverMissingPluginFile());
  }
}

TEST_F(CoreDriverGdiTest, AUiPluginRefusingTheDocumentStartsNoJob) {
  AddPrinter(nullptr);
  UseDoubles();
  m_oUi.m_fRefuseDocuments = true;
  HDC hdc = Context();
  EXPECT_EQ(SP_ERROR, Start(hdc, u"C:\\out\\refused.prn"));
  EXPECT_EQ(SP_ERROR, StartPage(hdc));
  Delete(hdc);
  EXPECT_EQ(m_vSteps.end(), std::find(m_vSteps.begin(), m_vSteps.end(), "StartDocPrinterW"));
  EXPECT_FALSE(Exists(u"C:\\out\\refused.prn"));
}

TEST_F(CoreDriverGdiTest, AnOlderDevmodeLayoutKeepsItsSettingsAndPrivatePart) {
  AddPrinter(nullptr);
  const DEVMODEW kdmLandscape = coredrivergdi::A4Devmode(DMORIENT_LANDSCAPE);
  // An older, shorter public part followed by four private bytes.
  constexpr WORD kcbOlder = 156;
  std::vector<BYTE> vOlder(reinterpret_cast<const BYTE*>(&kdmLandscape),
                           reinterpret_cast<const BYTE*>(&kdmLandscape) + kcbOlder);
  std::memcpy(vOlder.data() + offsetof(DEVMODEW, dmSize), &kcbOlder, sizeof kcbOlder);
  const WORD kcbExtra = 4;
  std::memcpy(vOlder.data() + offsetof(DEVMODEW, dmDriverExtra), &kcbExtra, sizeof kcbExtra);
  for (BYTE b : {BYTE('O'), BYTE('L'), BYTE('D'), BYTE('1')}) vOlder.push_back(b);
  HDC hdc = CreateDCW(nullptr, u"Test PS", nullptr, vOlder.data());
  ASSERT_NE(nullptr, hdc);
  EXPECT_GT(GetDeviceCaps(hdc, PHYSICALWIDTH), GetDeviceCaps(hdc, PHYSICALHEIGHT));
  EXPECT_TRUE(DeleteDC(hdc));
}
