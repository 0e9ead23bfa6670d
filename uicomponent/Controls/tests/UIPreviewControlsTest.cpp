// The page-size and fax cover-sheet previews, judged by their pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dimension.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPens.h"
#include "UIFaxCoverSheetImageControl.h"
#include "UIPageSizeImageControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

constexpr COLORREF kcrPreviewUntouched = RGB(255, 0, 255);
constexpr COLORREF kcrPreviewDotGrey = RGB(128, 128, 128);

struct PreviewParentLog {
  int iDrawMessages = 0;
  RECT rcPage{};
  HDC hdcPage = nullptr;
};

PreviewParentLog& ParentLog() {
  static PreviewParentLog s_log;
  return s_log;
}

// The fax parent draws a red square on the page, as another molecule may.
LRESULT PreviewParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == kuFaxCoverSheetDrawMessage) {
    const auto* pRecord = reinterpret_cast<const UIFaxCoverSheetDrawRecord*>(lParam);
    ++ParentLog().iDrawMessages;
    ParentLog().rcPage = pRecord->rcPage;
    ParentLog().hdcPage = pRecord->hdc;
    const RECT krcSquare{600, 60, 620, 80};
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(pRecord->hdc, &krcSquare, hRed);
    DeleteObject(hRed);
    return 0;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

HWND MakePreviewParent() {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PreviewParentProc;
    wc.lpszClassName = u"PanelkitPreviewParent";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitPreviewParent", u"", WS_POPUP, 0, 0, 500, 500, nullptr, nullptr, nullptr,
                         nullptr);
}

// A 96-dpi memory context of 400 x 400 pixels, filled with the untouched colour.
class PreviewCanvas {
 public:
  PreviewCanvas() : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateBitmap(400, 400, 1, 32, nullptr)) {
    m_hOld = SelectObject(m_hdc, m_hbm);
    Clear();
  }
  ~PreviewCanvas() {
    SelectObject(m_hdc, m_hOld);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
  }
  void Clear() {
    const RECT krc{0, 0, 400, 400};
    HBRUSH hbr = CreateSolidBrush(kcrPreviewUntouched);
    FillRect(m_hdc, &krc, hbr);
    DeleteObject(hbr);
  }
  HDC Dc() const { return m_hdc; }
  COLORREF At(int x, int y) const { return GetPixel(m_hdc, x, y); }

 private:
  HDC m_hdc;
  HBITMAP m_hbm;
  HGDIOBJ m_hOld;
};

Dimension PreviewInches(double d) { return Dimension(d, Dimension::UNITS_INCHES); }

// Counts the dotted pen's grey and the other colours along a line of pixels.
void PreviewCountAlong(const PreviewCanvas& krCanvas, int x0, int y0, int dx, int dy, int iSteps, int& riGrey, int& riOther) {
  riGrey = riOther = 0;
  for (int i = 0; i < iSteps; ++i) (krCanvas.At(x0 + i * dx, y0 + i * dy) == kcrPreviewDotGrey ? riGrey : riOther)++;
}

TEST(UIPageSizeImageControlTest, TheCurrentPageStaysBetweenTheDottedMinimumAndMaximum) {
  UIServices oServices;
  HWND hParent = MakePreviewParent();
  UIPageSizeImageControl oPreview(hParent, 501, oServices, nullptr, POINT{0, 0}, SIZE{150, 200}, false, PreviewInches(3),
                                  PreviewInches(5), PreviewInches(8.5), PreviewInches(14));
  ASSERT_NE(oPreview.getHwnd(), nullptr);
  const SIZE kPixels = oPreview.getDimensionInPixels();
  ASSERT_GT(kPixels.cx, 0);
  // The scale fits the maximum into the control: the smaller of the two ratios.
  const float kfExpected = std::min(kPixels.cx / 850.0f, kPixels.cy / 1400.0f);
  EXPECT_FLOAT_EQ(oPreview.getScale(), kfExpected);
  const int kiMaxW = oPreview.toPixels(PreviewInches(8.5)), kiMaxH = oPreview.toPixels(PreviewInches(14));
  const int kiMinW = oPreview.toPixels(PreviewInches(3)), kiMinH = oPreview.toPixels(PreviewInches(5));
  EXPECT_LE(kiMaxW, kPixels.cx);
  EXPECT_LE(kiMaxH, kPixels.cy);
  struct Case {
    const char* pszName;
    double dWidth, dHeight;  // inches
    double dShownWidth, dShownHeight;
  } const kCases[] = {
      {"inside the range", 6, 9, 6, 9},
      {"beyond the maximum", 20, 30, 8.5, 14},
      {"below the minimum", 1, 2, 3, 5},
      {"wide and short", 20, 1, 8.5, 5},
  };
  PreviewCanvas canvas;
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    canvas.Clear();
    oPreview.m_oCurrentWidth = PreviewInches(kc.dWidth);
    oPreview.m_oCurrentHeight = PreviewInches(kc.dHeight);
    oPreview.draw(oPreview.getHwnd(), canvas.Dc());
    const int kiW = oPreview.toPixels(PreviewInches(kc.dShownWidth)), kiH = oPreview.toPixels(PreviewInches(kc.dShownHeight));
    // The page is white inside its black outline, and nothing past it is.
    EXPECT_EQ(canvas.At(kiW - 2, kiH - 2), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(kiW - 2, 0), RGB(0, 0, 0));
    if (kiW + 2 < kiMaxW) {
      EXPECT_EQ(canvas.At(kiW + 2, kiH / 2), kcrPreviewUntouched);
    }
    if (kiH + 2 < kiMaxH) {
      EXPECT_EQ(canvas.At(kiW / 2, kiH + 2), kcrPreviewUntouched);
    }
    int iGrey = 0, iOther = 0;
    // The maximum's right edge: grey dots with the background left in their gaps.
    PreviewCountAlong(canvas, kiMaxW, kiH + 2, 0, 1, kiMaxH - kiH - 4, iGrey, iOther);
    if (kiMaxH - kiH > 12) {
      EXPECT_GT(iGrey, 0);
      EXPECT_GT(iOther, 0);
      for (int y = kiH + 2; y < kiMaxH - 2; ++y) {
        const COLORREF kcr = canvas.At(kiMaxW, y);
        EXPECT_TRUE(kcr == kcrPreviewDotGrey || kcr == kcrPreviewUntouched) << y;
      }
    }
    // The minimum is dotted over the page: grey and white along its right edge.
    PreviewCountAlong(canvas, kiMinW, 2, 0, 1, kiMinH - 4, iGrey, iOther);
    EXPECT_GT(iGrey, 0);
    EXPECT_GT(iOther, 0);
    EXPECT_EQ(canvas.At(kiMinW + 1, kiMinH / 2), kiW > kiMinW + 2 ? RGB(255, 255, 255) : kcrPreviewUntouched);
  }
  // The pen and brush of the context are the ones it had.
  HGDIOBJ hPen = SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
  EXPECT_EQ(hPen, GetStockObject(BLACK_PEN));
  HGDIOBJ hBrush = SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(hBrush, GetStockObject(WHITE_BRUSH));
  DestroyWindow(hParent);
}

// The lowest row with dark ink in the page's text column.
int PreviewLastInkRow(HDC hdc, int cy, int x0, int x1) {
  for (int y = cy - 2; y > 2; --y)
    for (int x = x0; x < x1; ++x)
      if (GetRValue(GetPixel(hdc, x, y)) < 100 && GetGValue(GetPixel(hdc, x, y)) < 100) return y;
  return -1;
}

int PreviewLineHeightOf(LONG lWeight, int iDpi) {
  LOGFONTW lf{};
  lf.lfHeight = iDpi / 5;
  lf.lfWeight = lWeight;
  std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
  HFONT hFont = CreateFontIndirectW(&lf);
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hFont);
  return tm.tmHeight + tm.tmExternalLeading;
}

TEST(UIFaxCoverSheetImageControlTest, ThePageHasThePapersProportionsAndTheParentDrawsOnIt) {
  UIServices oServices;
  HWND hParent = MakePreviewParent();
  UIFaxCoverSheetImageControl oSheet(hParent, 502, oServices, nullptr, POINT{0, 0}, SIZE{10, 10});
  ASSERT_NE(oSheet.getHwnd(), nullptr);
  // A 200 x 200 pixel control.
  MoveWindow(oSheet.getHwnd(), 0, 0, 200, 200, FALSE);
  const SIZE kLetter = UIFaxCoverSheetImageControl::pageSize(6430, 96);
  const SIZE kA4 = UIFaxCoverSheetImageControl::pageSize(6436, 96);
  EXPECT_EQ(kLetter.cx, 816);
  EXPECT_EQ(kLetter.cy, 1056);
  EXPECT_EQ(kA4.cx, 793);
  EXPECT_EQ(kA4.cy, 1122);
  EXPECT_EQ(UIFaxCoverSheetImageControl::pageSize(6431, 96).cx, 816);  // any other paper is letter
  PreviewCanvas canvas;
  // Not shown: nothing at all.
  oSheet.draw(oSheet.getHwnd(), canvas.Dc());
  EXPECT_EQ(ParentLog().iDrawMessages, 0);
  EXPECT_EQ(canvas.At(10, 10), kcrPreviewUntouched);
  EXPECT_EQ(oSheet.getMemoryDC(), nullptr);
  oSheet.m_fShow = true;
  struct Case {
    int iPaper;
    SIZE page;
    int iShownWidth;  // (1 - (1 - w / h)) x 200
  } const kCases[] = {{6430, kLetter, static_cast<int>((1 - (1 - 816.0 / 1056)) * 200)},
                      {6436, kA4, static_cast<int>((1 - (1 - 793.0 / 1122)) * 200)}};
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.iPaper);
    canvas.Clear();
    ParentLog() = PreviewParentLog{};
    oSheet.m_iPaper = kc.iPaper;
    oSheet.m_fRebuild = true;
    oSheet.draw(oSheet.getHwnd(), canvas.Dc());
    EXPECT_FALSE(oSheet.m_fRebuild);
    ASSERT_EQ(ParentLog().iDrawMessages, 1);
    EXPECT_EQ(ParentLog().hdcPage, oSheet.getMemoryDC());
    EXPECT_EQ(ParentLog().rcPage.right, kc.page.cx);
    EXPECT_EQ(ParentLog().rcPage.bottom, kc.page.cy);
    HDC hdcPage = oSheet.getMemoryDC();
    // The page with its shadow, and the parent's square on it.
    EXPECT_EQ(GetPixel(hdcPage, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(hdcPage, kc.page.cx + 10, kc.page.cy + 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hdcPage, kc.page.cx + 10, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(hdcPage, kc.page.cx + 19, kc.page.cy + 19), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hdcPage, kc.page.cx + 20, kc.page.cy + 19), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdcPage, 610, 70), RGB(255, 0, 0));
    // On screen the sheet keeps the paper's proportions.
    EXPECT_EQ(canvas.At(kc.iShownWidth - 1, 100) == kcrPreviewUntouched, false);
    EXPECT_EQ(canvas.At(kc.iShownWidth + 1, 100), kcrPreviewUntouched);
    EXPECT_NE(canvas.At(100, 199), kcrPreviewUntouched);
  }
  EXPECT_EQ(kCases[0].iShownWidth, 154);
  EXPECT_EQ(kCases[1].iShownWidth, 141);
  // Without a page surface there is nothing to write on.
  UIFaxCoverSheetImageControl oUndrawn(hParent, 503, oServices, nullptr, POINT{0, 0}, SIZE{10, 10});
  EXPECT_FALSE(oUndrawn.drawFaxInfo(RECT{0, 0, 816, 1056}, 96));
  DestroyWindow(hParent);
}

// Where the message ends on the page tells how the blocks above it were laid out.
TEST(UIFaxCoverSheetImageControlTest, TheSenderBlockLeavesNoGapForEmptyLines) {
  UIServices oServices;
  HWND hParent = MakePreviewParent();
  UIFaxCoverSheetImageControl oSheet(hParent, 504, oServices, nullptr, POINT{0, 0}, SIZE{10, 10});
  MoveWindow(oSheet.getHwnd(), 0, 0, 200, 200, FALSE);
  PreviewCanvas canvas;
  oSheet.m_fShow = true;
  oSheet.m_csMessage = u"Hello";
  const int kiLn = PreviewLineHeightOf(400, 96), kiLb = PreviewLineHeightOf(700, 96);
  ASSERT_GT(kiLn, 0);
  struct Case {
    const char* pszName;
    bool fSender;
    const char16_t* apszLines[5];  // the three lines and the two labelled ones
    int iLines;                    // lines the block takes below its heading
  } const kCases[] = {
      {"no sender block", false, {u"Ann", u"", u"", u"", u""}, -1},
      {"all lines empty", true, {u"", u"", u"", u"", u""}, 0},
      {"first line", true, {u"Ann", u"", u"", u"", u""}, 1},
      {"second line only", true, {u"", u"Ann", u"", u"", u""}, 1},
      {"three lines", true, {u"Ann", u"Main St", u"Town", u"", u""}, 3},
      {"labelled lines", true, {u"", u"", u"", u"555", u"556"}, 2},
  };
  int iBaseline = -1;
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    oSheet.m_fShowSender = kc.fSender;
    oSheet.m_csSender1 = kc.apszLines[0];
    oSheet.m_csSender2 = kc.apszLines[1];
    oSheet.m_csSender3 = kc.apszLines[2];
    oSheet.m_csSenderLabelled1 = kc.apszLines[3];
    oSheet.m_csSenderLabelled2 = kc.apszLines[4];
    oSheet.draw(oSheet.getHwnd(), canvas.Dc());
    const int kiLast = PreviewLastInkRow(oSheet.getMemoryDC(), 1056, 48, 400);
    ASSERT_GT(kiLast, 144);
    if (kc.iLines < 0) {
      iBaseline = kiLast;
      continue;
    }
    // The heading, one blank line, and one line per non-empty entry.
    EXPECT_EQ(kiLast - iBaseline, kiLb + (kc.iLines + 1) * kiLn);
  }
  // A message longer than the page stops the drawing: drawFaxInfo is false.
  std::u16string strLong;
  for (int i = 0; i < 900; ++i) strLong += u"word ";
  oSheet.m_csMessage = strLong.c_str();
  oSheet.m_fShowRecipients = true;
  oSheet.m_csRecipients = u"Bob";
  EXPECT_FALSE(oSheet.drawFaxInfo(RECT{0, 0, 816, 1056}, 96));
  oSheet.m_csMessage = u"Short";
  EXPECT_TRUE(oSheet.drawFaxInfo(RECT{0, 0, 816, 1056}, 96));
  DestroyWindow(hParent);
}

// Both previews in one window, for a person to look at (kept in the test
// folder when UI89_KEEP_PNG is set).
TEST(UIPreviewControlsPictureTest, ThePreviewsPaintInTheirWindow) {
  UIServices oServices;
  HWND hParent = MakePreviewParent();
  UIPageSizeImageControl oPage(hParent, 505, oServices, nullptr, POINT{5, 5}, SIZE{60, 90}, false, PreviewInches(3),
                               PreviewInches(5), PreviewInches(8.5), PreviewInches(14));
  oPage.m_oCurrentWidth = PreviewInches(6);
  oPage.m_oCurrentHeight = PreviewInches(9);
  UIFaxCoverSheetImageControl oSheet(hParent, 506, oServices, nullptr, POINT{80, 5}, SIZE{150, 200});
  oSheet.m_fShow = oSheet.m_fShowSender = oSheet.m_fShowRecipients = true;
  oSheet.m_csSender1 = u"Ann Example";
  oSheet.m_csSenderLabelled1 = u"555 0100";
  oSheet.m_csRecipients = u"Bob Example";
  oSheet.m_csMessage = u"The contract is attached.";
  ShowWindow(hParent, SW_SHOW);
  const std::string kstrPng = ::testing::TempDir() + "previews-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(plat::SaveWindowTreePng(hParent, kstrPng));
  // The page preview's white page is in the window's picture.
  EXPECT_EQ(plat::PaintedPixel(oPage.getHwnd(), oPage.toPixels(PreviewInches(6)) - 3, 3), RGB(255, 255, 255));
  if (std::getenv("UI89_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
  DestroyWindow(hParent);
}

}  // namespace
