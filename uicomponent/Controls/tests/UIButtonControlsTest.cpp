#include <gtest/gtest.h>

#include <vector>

#include "DialogConversion.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "TestWindowClass.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiPaint.h"

namespace {

HWND MakeParent() {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PanelkitButtonParent", nullptr);
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitButtonParent", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(UIButtonControlTest, AnAmpersandInTheCaptionShowsAsItselfAndNoLetterIsMarked) {
  UIServices oServices;
  HWND hParent = MakeParent();
  UIButtonControl oButton(hParent, 300, oServices, nullptr, POINT{5, 5}, SIZE{50, 14}, false, true);
  ASSERT_NE(oButton.getHwnd(), nullptr);
  EXPECT_EQ(GetWindowLongW(oButton.getHwnd(), GWL_STYLE) & BS_TYPEMASK, LONG(BS_DEFPUSHBUTTON));
  plat::DialogRobot oRobot;
  struct Case {
    const char16_t* pszCaption;
    const char16_t* pszWindowText;  // each ampersand doubled
    const char16_t* pszShown;
  };
  for (const Case& k : {Case{u"a&b", u"a&&b", u"a&b"}, Case{u"&&", u"&&&&", u"&&"}, Case{u"Print", u"Print", u"Print"},
                        Case{u"", u"", u""}}) {
    oButton.setButtonDisplayName(CXString(k.pszCaption));
    EXPECT_EQ(std::u16string(oButton.getButtonDisplayName().GetLpcwstr()), k.pszWindowText);
    EXPECT_EQ(oRobot.ShownText(hParent, 300), k.pszShown);
  }
  const SIZE kArea = oButton.getTextAreaInPixels();
  EXPECT_EQ(kArea.cx, oButton.getDimensionInPixels().cx - oServices.getDialogConversion()->dialogUnitsToPixels(SIZE{4, 0}).cx);
  EXPECT_EQ(kArea.cy, oButton.getDimensionInPixels().cy);
  DestroyWindow(hParent);
}

TEST(UIBitmapButtonControlTest, TheBitmapAreaIsTheButtonLessFourDialogUnitsCentred) {
  UIServices oServices;
  HWND hParent = MakeParent();
  UIBitmapButtonControl oButton(hParent, 301, oServices, nullptr, 0, 0, POINT{10, 10}, SIZE{40, 20}, true);
  ASSERT_NE(oButton.getHwnd(), nullptr);
  const SIZE kExpected = oServices.getDialogConversion()->dialogUnitsToPixels(SIZE{36, 16});
  EXPECT_EQ(oButton.getBitmapSize().cx, kExpected.cx);
  EXPECT_EQ(oButton.getBitmapSize().cy, kExpected.cy);
  EXPECT_EQ(oButton.getBitmapOffset().x, (oButton.getDimensionInPixels().cx - kExpected.cx) / 2);
  EXPECT_EQ(oButton.getBitmapOffset().y, (oButton.getDimensionInPixels().cy - kExpected.cy) / 2);
  EXPECT_EQ(GetWindowLongW(oButton.getHwnd(), GWL_STYLE) & BS_TYPEMASK, LONG(BS_OWNERDRAW));
  EXPECT_TRUE(oButton.getButtonDisplayName().IsEmpty());
  // Missing resources leave no bitmap; the id 0 none either.
  oButton.setBitmaps(4242, 0);
  EXPECT_EQ(oButton.getEnabledBitmap(), nullptr);
  EXPECT_EQ(oButton.getDisabledBitmap(), nullptr);
  DestroyWindow(hParent);
}

// Drawn states: the frame's face fills the button; pressed, the frame's
// shadow is on the top-left; disabled and focused draw without a bitmap.
TEST(UIBitmapButtonControlTest, DrawPaintsTheClassicFrameOfEachState) {
  UIServices oServices;
  HWND hParent = MakeParent();
  UIBitmapButtonControl oButton(hParent, 302, oServices, nullptr, 0, 0, POINT{0, 0}, SIZE{40, 20}, true);
  const SIZE kSize = oButton.getDimensionInPixels();
  HBITMAP hbm = CreateBitmap(kSize.cx, kSize.cy, 1, 32, nullptr);
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  struct Case {
    UINT uState;
    COLORREF crTopLeftInside;
  };
  for (const Case& k : {Case{0, GetSysColor(COLOR_BTNHIGHLIGHT)}, Case{ODS_SELECTED, GetSysColor(COLOR_BTNSHADOW)},
                        Case{ODS_DISABLED, GetSysColor(COLOR_BTNFACE)}}) {
    SCOPED_TRACE(k.uState);
    DRAWITEMSTRUCT oItem{};
    oItem.CtlType = ODT_BUTTON;
    oItem.CtlID = 302;
    oItem.itemState = k.uState;
    oItem.hDC = hdc;
    oItem.rcItem = RECT{0, 0, kSize.cx, kSize.cy};
    oButton.Draw(&oItem);
    EXPECT_EQ(GetPixel(hdc, kSize.cx / 2, kSize.cy / 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(hdc, 1, kSize.cy / 2), k.crTopLeftInside);
  }
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  DestroyWindow(hParent);
}

}  // namespace
