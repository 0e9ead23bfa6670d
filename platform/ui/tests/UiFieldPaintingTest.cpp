// A field's text longer than the field is cut inside its frame, and a
// drop-down combo box shows its button with the arrow, as on a screen: the
// text never runs over the frame or under the button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DialogRobot.h"
#include "Gdi.h"
#include "UiDialogs.h"
#include "UiPainting.h"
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
