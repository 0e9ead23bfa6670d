/*
 * Creates real button controls on a hidden parent window and checks their captions, styles, icon,
 * bitmap area and drawn frame. Captions are read back through a DialogRobot, the icon through a
 * PNG of the parent, and the owner-drawn button through a direct call of Draw on a memory bitmap.
 * Expected sizes come from the same UIServices conversion of dialog units that the controls are
 * given, so the tests hold no pixel sizes of their own. The tests destroy the parent, and its
 * child windows with it, before the control objects go out of scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogConversion.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "GdiPens.h"
#include "TestWindowClass.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiIcons.h"
#include "UiPaint.h"

namespace {

// A popup without a border, so its client area starts at its own top left corner and child
// positions equal window positions. The caller destroys it.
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
    // A Windows button takes a single ampersand as the mark of its access key and shows a doubled
    // one as one character, so the control doubles them. The name read back is the doubled form,
    // not the caption that was set.
    oButton.setButtonDisplayName(CXString(k.pszCaption));
    EXPECT_EQ(std::u16string(oButton.getButtonDisplayName().GetLpcwstr()), k.pszWindowText);
    EXPECT_EQ(oRobot.ShownText(hParent, 300), k.pszShown);
  }
  const SIZE kArea = oButton.getTextAreaInPixels();
  // The text area is narrower than the button by 4 dialog units and keeps its full height.
  EXPECT_EQ(kArea.cx, oButton.getDimensionInPixels().cx - oServices.getDialogConversion()->dialogUnitsToPixels(SIZE{4, 0}).cx);
  EXPECT_EQ(kArea.cy, oButton.getDimensionInPixels().cy);
  DestroyWindow(hParent);
}

// The icon form shows the library's icon 452 at its own size, centred.
TEST(UIButtonControlTest, TheIconFormShowsTheLibrarysIconCentred) {
  UIServices oServices;
  HWND hParent = MakeParent();
  UIButtonControl oButton(hParent, 310, oServices, nullptr, POINT{0, 0}, SIZE{60, 40}, false, static_cast<WORD>(452));
  ASSERT_NE(oButton.getHwnd(), nullptr);
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(oButton.getHwnd(), GWL_STYLE));
  EXPECT_NE(kdwStyle & BS_ICON, 0u);
  EXPECT_NE(kdwStyle & WS_TABSTOP, 0u);
  ASSERT_NE(oButton.getIcon(), nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(oButton.getHwnd(), BM_GETIMAGE, IMAGE_ICON, 0)), oButton.getIcon());
  plat::IconPixels oIcon;
  ASSERT_TRUE(plat::GetIconPixels(oButton.getIcon(), oIcon));
  const SIZE ksize = oButton.getDimensionInPixels();
  // The icon must be smaller than the button both ways, or the centring sum further down would not
  // give its place.
  ASSERT_LT(oIcon.cx, ksize.cx);
  ASSERT_LT(oIcon.cy, ksize.cy);
  // An opaque pixel of the icon, found where the button shows it.
  int iAt = -1;
  for (size_t i = 0; i < oIcon.vArgb.size() && iAt < 0; ++i)
    if ((oIcon.vArgb[i] >> 24) == 0xFF) iAt = static_cast<int>(i);
  ASSERT_GE(iAt, 0);
  ShowWindow(hParent, SW_SHOW);
  const std::string kstrPng = ::testing::TempDir() + "icon-button.png";
  ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
  const auto kspPicture = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_NE(kspPicture, nullptr);
  // The centring margin plus the pixel's place in the icon: in an icon 32 pixels wide, index 70
  // would be column 6, row 2. The button sits at (0, 0), so its pixels and the picture's agree.
  const int kx = (ksize.cx - oIcon.cx) / 2 + iAt % oIcon.cx, ky = (ksize.cy - oIcon.cy) / 2 + iAt / oIcon.cx;
  // The icon's pixels hold red in bits 16 to 23, a COLORREF holds it in the lowest byte, so the
  // channels are taken apart and put together again.
  const DWORD kdwArgb = oIcon.vArgb[static_cast<size_t>(iAt)];
  EXPECT_EQ(kspPicture->GetPixel(kx, ky), RGB(kdwArgb >> 16 & 0xFF, kdwArgb >> 8 & 0xFF, kdwArgb & 0xFF));
  std::remove(kstrPng.c_str());
  // An icon the library lacks leaves a plain button.
  UIButtonControl oPlain(hParent, 311, oServices, nullptr, POINT{0, 50}, SIZE{60, 14}, false, static_cast<WORD>(9));
  EXPECT_EQ(oPlain.getIcon(), nullptr);
  EXPECT_EQ(SendMessageW(oPlain.getHwnd(), BM_GETIMAGE, IMAGE_ICON, 0), 0);
  DestroyWindow(hParent);
}

TEST(UIBitmapButtonControlTest, TheBitmapAreaIsTheButtonLessFourDialogUnitsCentred) {
  UIServices oServices;
  HWND hParent = MakeParent();
  UIBitmapButtonControl oButton(hParent, 301, oServices, nullptr, 0, 0, POINT{10, 10}, SIZE{40, 20}, true);
  ASSERT_NE(oButton.getHwnd(), nullptr);
  // Four units less both ways, 40 x 20 to 36 x 16, and converted in one step, as converting the
  // parts could round differently.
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
  // A new memory context holds a 1 x 1 monochrome bitmap; drawing needs the real one selected.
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
    // The states are drawn over each other without clearing. The disabled case, which follows the
    // pressed one, so also shows that its shadow is painted over.
    oButton.Draw(&oItem);
    EXPECT_EQ(GetPixel(hdc, kSize.cx / 2, kSize.cy / 2), GetSysColor(COLOR_BTNFACE));
    // Column 1 is just inside the frame's outer line, halfway down the left edge, where raised and
    // pressed frames differ.
    EXPECT_EQ(GetPixel(hdc, 1, kSize.cy / 2), k.crTopLeftInside);
  }
  // The bitmap has to leave the context first, since DeleteObject fails on one that is still
  // selected.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  DestroyWindow(hParent);
}

}  // namespace
