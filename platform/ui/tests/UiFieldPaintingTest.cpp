// A field's text longer than the field is cut inside its frame, and a
// drop-down combo box shows its button with the arrow, as on a screen: the
// text never runs over the frame or under the button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogRobot.h"
#include "NarrowText.h"
#include "FillingWindowClass.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPens.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiTabItems.h"
#include "UiWindows.h"

namespace {

// Dark wide glyphs, far more than the field holds.
const char16_t kszLong[] = u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
constexpr COLORREF kcrFrame = 0x007A7A7A;

bool IsDark(COLORREF cr) { return GetRValue(cr) < 0x60 && GetGValue(cr) < 0x60 && GetBValue(cr) < 0x60; }

}  // namespace

TEST(UiFieldPaintingTest, ALongTextStaysInsideTheFrameAndADropDownShowsItsButton) {
  struct Case {
    const char16_t* pszClass;
    DWORD dwStyle;
    bool fButton;
  } const kaCases[] = {
      {u"EDIT", ES_AUTOHSCROLL, false},
      {u"COMBOBOX", CBS_DROPDOWNLIST, true},
      {u"COMBOBOX", CBS_DROPDOWN, true},
      {u"COMBOBOX", CBS_SIMPLE, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "style " << k.dwStyle << (k.fButton ? " with button" : ""));
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    // The field spans x 10..150, y 10..31 (a combo box's field: its height and 6).
    HWND h = CreateWindowExW(0, k.pszClass, u"", WS_CHILD | WS_VISIBLE | k.dwStyle, 10, 10, 140, 21, hParent,
                             reinterpret_cast<HMENU>(101), nullptr, nullptr);
    ASSERT_NE(nullptr, h);
    if (k.pszClass[0] == u'E') {
      SetWindowTextW(h, kszLong);
    } else {
      SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kszLong));
      SendMessageW(h, CB_SETCURSEL, 0, 0);
      SetWindowTextW(h, kszLong);
    }
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    const int kyTop = 10, kyBottom = k.pszClass[0] == u'E' ? 31 : 10 + static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT,
                                                                                                     WPARAM(-1), 0)) + 6;
    // The text shows, and the frame's right edge is whole.
    int cDark = 0;
    for (int y = kyTop + 1; y < kyBottom - 1; ++y) {
      EXPECT_EQ(plat::PaintedPixel(hParent, 149, y), kcrFrame) << "y " << y;
      for (int x = 12; x < 60; ++x) cDark += IsDark(plat::PaintedPixel(hParent, x, y)) ? 1 : 0;
    }
    EXPECT_GT(cDark, 20);
    // The button's face at the right inside the frame, the arrow dark in its
    // middle, no text beside it; without a button the text runs to the frame.
    int cButtonDark = 0, cBesideArrow = 0;
    for (int y = kyTop + 1; y < kyBottom - 1; ++y)
      for (int x = 149 - 17; x < 149; ++x) {
        const bool kfDark = IsDark(plat::PaintedPixel(hParent, x, y));
        cButtonDark += kfDark ? 1 : 0;
        if (kfDark && (x < 149 - 17 + 4 || x > 149 - 4)) ++cBesideArrow;
      }
    if (k.fButton) {
      EXPECT_GT(cButtonDark, 5);
      EXPECT_LT(cButtonDark, 25);
      EXPECT_EQ(cBesideArrow, 0);
    } else {
      EXPECT_GT(cBesideArrow, 0);
    }
    DestroyWindow(hParent);
  }
}

namespace {

constexpr COLORREF kcrOwn = uitest::kcrApplicationFill;

}  // namespace

// A window with a thin border shows its line round it, whatever it is; a
// static that is a frame, a rectangle or an etched line shows that shape.
TEST(UiFieldPaintingTest, ABorderAFrameAndALineShowAsTheirShape) {
  ASSERT_NE(0, uitest::RegisterFillingClass(u"TestFilledPanel"));
  constexpr COLORREF kcrFace = 0x00F0F0F0;
  struct Case {
    const char16_t* pszClass;
    DWORD dwStyle, dwExStyle;
    COLORREF crEdge;    // the edge's pixel, on the left in the middle
    COLORREF crInside;  // the pixel inside, two from the edge (CLR_INVALID: not looked at)
  } const kaCases[] = {
      {u"TestFilledPanel", WS_BORDER, 0, kcrFrame, kcrOwn},
      {u"TestFilledPanel", 0, 0, kcrOwn, kcrOwn},
      {u"Static", WS_BORDER, 0, kcrFrame, kcrFace},
      {u"Static", 0, WS_EX_CLIENTEDGE, kcrFrame, kcrFace},
      {u"Static", SS_SUNKEN, 0, kcrFrame, kcrFace},
      {u"Static", 0, 0, kcrFace, kcrFace},
      {u"Static", SS_BLACKFRAME, 0, RGB(0, 0, 0), kcrFace},
      {u"Static", SS_GRAYRECT, 0, kcrFrame, kcrFrame},
      {u"Button", BS_AUTOCHECKBOX | WS_BORDER, 0, kcrFrame, CLR_INVALID},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "style " << std::hex << k.dwStyle << " " << k.dwExStyle << " "
                                    << static_cast<int>(k.pszClass[0]));
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    ASSERT_NE(nullptr, CreateWindowExW(k.dwExStyle, k.pszClass, u"", WS_CHILD | WS_VISIBLE | k.dwStyle, 20, 10, 100, 40,
                                       hParent, reinterpret_cast<HMENU>(101), nullptr, nullptr));
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    EXPECT_EQ(plat::PaintedPixel(hParent, 20, 30), k.crEdge);
    EXPECT_EQ(plat::PaintedPixel(hParent, 119, 30), k.crEdge);
    if (k.crInside != CLR_INVALID) {
      EXPECT_EQ(plat::PaintedPixel(hParent, 22, 30), k.crInside);
    }
    DestroyWindow(hParent);
  }
}

// An etched line is its shadow's line with a light one below it.
TEST(UiFieldPaintingTest, AnEtchedLineIsTwoLines) {
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  ASSERT_NE(nullptr, CreateWindowExW(0, u"Static", u"not shown", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 20, 10, 100, 2,
                                     hParent, reinterpret_cast<HMENU>(101), nullptr, nullptr));
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
  std::filesystem::remove(kstrPng);
  for (int x : {20, 70, 119}) {
    EXPECT_EQ(plat::PaintedPixel(hParent, x, 10), 0x00A0A0A0u) << x;
    EXPECT_EQ(plat::PaintedPixel(hParent, x, 11), 0x00FFFFFFu) << x;
  }
  DestroyWindow(hParent);
}

// A tall check box or radio button shows its text on its mark's line, in
// its middle, not at its top.
TEST(UiFieldPaintingTest, ATallCheckBoxShowsItsTextBesideItsMark) {
  for (DWORD dwType : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON}) {
    SCOPED_TRACE(dwType);
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    // 40 pixels high from y 10: its middle is y 30.
    ASSERT_NE(nullptr, CreateWindowExW(0, u"Button", u"WWWW", WS_CHILD | WS_VISIBLE | dwType, 10, 10, 150, 40, hParent,
                                       reinterpret_cast<HMENU>(101), nullptr, nullptr));
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    int yFirst = 60, yLast = -1;
    for (int y = 10; y < 50; ++y)
      for (int x = 27; x < 100; ++x)
        if (IsDark(plat::PaintedPixel(hParent, x, y))) {
          yFirst = std::min(yFirst, y);
          yLast = std::max(yLast, y);
        }
    ASSERT_GE(yLast, yFirst);
    EXPECT_LE(std::abs((yFirst + yLast) / 2 - 30), 2) << yFirst << ".." << yLast;
    DestroyWindow(hParent);
  }
}

namespace {

int DarkPixels(HWND hParent, const RECT& krc) {
  int c = 0;
  for (LONG y = krc.top; y < krc.bottom; ++y)
    for (LONG x = krc.left; x < krc.right; ++x) c += IsDark(plat::PaintedPixel(hParent, x, y)) ? 1 : 0;
  return c;
}

}  // namespace

// Each control shows its own text, also beside another of the same number
// (0 for controls made in code), and the controls of a tab control show
// over it, in both pictures of a window.
TEST(UiFieldPaintingTest, EachControlShowsItsOwnTextAndATabControlsControlsShow) {
  struct Case {
    const char* pszName;
    bool (*pfnSave)(HWND, const std::string&);
  } const kaCases[] = {{"flat", &plat::SaveWindowPng}, {"tree", &plat::SaveWindowTreePng}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 160, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    ASSERT_NE(nullptr, CreateWindowExW(0, u"Static", u".", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, hParent, nullptr,
                                       nullptr, nullptr));
    ASSERT_NE(nullptr, CreateWindowExW(0, u"Static", u"WWWWWW", WS_CHILD | WS_VISIBLE, 150, 10, 100, 20, hParent, nullptr,
                                       nullptr, nullptr));
    HWND hTab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 10, 40, 280, 110, hParent, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(nullptr, hTab);
    ASSERT_NE(nullptr, CreateWindowExW(0, u"Button", u"WWWWWW", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 70, 120, 30,
                                       hTab, reinterpret_cast<HMENU>(7), nullptr, nullptr));
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(k.pfnSave(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    EXPECT_LT(DarkPixels(hParent, RECT{10, 10, 110, 30}), 10);
    EXPECT_GT(DarkPixels(hParent, RECT{150, 10, 250, 30}), 40);
    // The button's frame and its text, inside the tab control (at 30, 110 from the window's corner).
    EXPECT_EQ(plat::PaintedPixel(hParent, 30, 125), kcrFrame);
    EXPECT_GT(DarkPixels(hParent, RECT{32, 112, 148, 138}), 40);
    DestroyWindow(hParent);
  }
}

// A control two levels below the window shown (in a panel in a tab
// control's page, in a group) shows with its frame, as one a level below
// does; a bordered window of the application's class there too.
TEST(UiFieldPaintingTest, AControlTwoLevelsDeepShowsWithItsBorder) {
  ASSERT_NE(0, uitest::RegisterFillingClass(u"TestNestedPanel"));
  struct Case {
    const char16_t* pszOuter;
    DWORD dwOuterStyle;
    const char16_t* pszMiddle;
  } const kaCases[] = {
      {WC_TABCONTROLW, 0, u"Static"},
      {WC_TABCONTROLW, 0, u"TestNestedPanel"},
      {u"TestNestedPanel", 0, u"Static"},
      {u"Static", 0, u"TestNestedPanel"},
      {u"Button", BS_GROUPBOX, u"Static"},
  };
  bool (*const kapfnSave[])(HWND, const std::string&) = {&plat::SaveWindowPng, &plat::SaveWindowTreePng};
  for (const Case& k : kaCases)
    for (bool (*pfnSave)(HWND, const std::string&) : kapfnSave) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(k.pszOuter[0]) << " " << static_cast<int>(k.pszMiddle[0])
                                      << (pfnSave == &plat::SaveWindowPng ? " flat" : " tree"));
      HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(nullptr, hParent);
      HWND hOuter = CreateWindowExW(0, k.pszOuter, u"", WS_CHILD | WS_VISIBLE | k.dwOuterStyle, 10, 10, 280, 180, hParent,
                                    nullptr, nullptr, nullptr);
      HWND hMiddle = CreateWindowExW(0, k.pszMiddle, u"", WS_CHILD | WS_VISIBLE, 10, 30, 260, 140, hOuter, nullptr, nullptr,
                                     nullptr);
      ASSERT_NE(nullptr, hMiddle);
      // From the window's corner: the edit at x 30, y 50..70, the static at y 90..110, the panel at y 130..150.
      ASSERT_NE(nullptr, CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, hMiddle, nullptr, nullptr,
                                         nullptr));
      ASSERT_NE(nullptr, CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 50, 100, 20, hMiddle,
                                         nullptr, nullptr, nullptr));
      ASSERT_NE(nullptr, CreateWindowExW(0, u"TestNestedPanel", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 90, 100, 20,
                                         hMiddle, nullptr, nullptr, nullptr));
      const std::string kstrPng =
          (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
      ASSERT_TRUE(pfnSave(hParent, kstrPng));
      std::filesystem::remove(kstrPng);
      EXPECT_EQ(plat::PaintedPixel(hParent, 30, 60), kcrFrame);
      EXPECT_EQ(plat::PaintedPixel(hParent, 32, 60), 0x00FFFFFFu);
      EXPECT_EQ(plat::PaintedPixel(hParent, 129, 100), kcrFrame);
      EXPECT_EQ(plat::PaintedPixel(hParent, 30, 140), kcrFrame);
      EXPECT_EQ(plat::PaintedPixel(hParent, 40, 140), kcrOwn);
      DestroyWindow(hParent);
    }
}

// A text static breaks a line too long for it after its last word that
// fits, as the platform's word wrap does, so a two-line label shows its
// second line; a single word too long for it stays on its line and is cut.
TEST(UiFieldPaintingTest, AStaticBreaksItsWordsOntoTheNextLine) {
  const struct {
    const char16_t* psz;
    DWORD dwStyle;
    bool fSecondLine;
  } kaCases[] = {
      {u"WWW WWW WWW", SS_LEFT, true},
      {u"WWW WWW WWW", SS_CENTER, true},
      {u"WWWWWWWWWWWWWWW", SS_LEFT, false},
      {u"WW WW", SS_LEFT, false},
      {u"WW\nWW", SS_LEFT, true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(k.psz));
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    // 80 pixels wide: "WWW WWW" fits a line, "WWW WWW WWW" does not.
    ASSERT_NE(nullptr, CreateWindowExW(0, u"Static", k.psz, WS_CHILD | WS_VISIBLE | k.dwStyle, 10, 10, 80, 40, hParent,
                                       reinterpret_cast<HMENU>(101), nullptr, nullptr));
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiFieldPainting-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    SIZE oLine{};
    HDC hdc = GetDC(hParent);
    GetTextExtentPoint32W(hdc, u"Ag", 2, &oLine);
    ReleaseDC(hParent, hdc);
    ASSERT_GT(oLine.cy, 8);
    ASSERT_LT(oLine.cy, 20);
    const LONG kySecond = 10 + oLine.cy;
    EXPECT_GT(DarkPixels(hParent, RECT{10, 10, 90, kySecond}), 20) << "the first line";
    EXPECT_EQ(DarkPixels(hParent, RECT{10, kySecond + 1, 90, 50}) > 20, k.fSecondLine);
    // Nothing beyond the static's right edge.
    EXPECT_EQ(DarkPixels(hParent, RECT{90, 0, 200, 60}), 0);
    DestroyWindow(hParent);
  }
}
