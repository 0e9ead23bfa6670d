// The info button: the face its state chooses, hovering and the leave
// notice, a double click as a second press, and the control put back.
#include <gtest/gtest.h>

#include "Gdi.h"
#include "InfoButton.h"
#include "TestWindowClass.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace infobuttontest {

// A popup without the visible style, so nothing appears on screen. The caller owns the window and
// destroys it at the end of the test.
HWND Parent() {
  ordantest::RegisterDefaultWindowClass(u"InfoButtonTestPage", nullptr);
  return CreateWindowExW(0, u"InfoButtonTestPage", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace infobuttontest

// A pressed button shows 105. Otherwise hovering counts only with themes: 102 with the tip shown,
// 103 without. In the remaining rows the tip alone decides, 106 when shown and 104 when not. The
// restriction kind uses the same table 200 higher.
TEST(InfoButtonTest, TheFaceFollowsPressHoverAndTipInTheStateTable) {
  UIServices oServices;
  HWND hParent = infobuttontest::Parent();
  UITextControl oAnchor(hParent, 410, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  const struct {
    UINT uState;
    bool fThemes, fHover, fTip;
    int iInfo, iLock;
  } kaCases[] = {
      {ODS_SELECTED, true, true, true, 105, 305}, {0, true, true, false, 103, 303}, {0, true, true, true, 102, 302},
      {0, false, true, true, 106, 306},           {0, true, false, true, 106, 306}, {0, false, true, false, 104, 304},
      {0, true, false, false, 104, 304},
  };
  for (int iKind : {InfoButton::KIND_INFORMATION, InfoButton::KIND_RESTRICTION}) {
    InfoButton oButton(nullptr, hParent, &oAnchor, 60000, oServices, iKind);
    for (const auto& k : kaCases) {
      SCOPED_TRACE(testing::Message() << iKind << " " << k.iInfo);
      // The state is set directly in the fields, so the choice of face is tested without mouse
      // messages or painting.
      oButton.m_bHover = k.fHover;
      oButton.m_bMessageShown = k.fTip;
      EXPECT_EQ(oButton.faceBitmapId(k.uState, k.fThemes), iKind == InfoButton::KIND_INFORMATION ? k.iInfo : k.iLock);
    }
  }
  DestroyWindow(hParent);
}

TEST(InfoButtonTest, HoveringAsksForTheLeaveNoticeAndADoubleClickIsASecondPress) {
  UIServices oServices;
  HWND hParent = infobuttontest::Parent();
  UIToolTips oTips(hParent);
  UITextControl oAnchor(hParent, 410, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  // Taken before the button exists, because creating the button moves the control aside.
  const POINT kptBefore = oAnchor.getLocationInPixels();
  {
    // The inner block ends the button's life before the parent goes, so that the checks after it
    // see what its destructor did.
    InfoButton oButton(&oTips, hParent, &oAnchor, 60010, oServices, InfoButton::KIND_INFORMATION);
    HWND hwnd = oButton.getHwnd();
    ASSERT_NE(hwnd, nullptr);
    // The mask lets the window have further style bits; only those named must all be set.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x5001000B, 0x5001000B);
    EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)), 0);
    EXPECT_TRUE(oButton.m_bHover);
    EXPECT_TRUE(plat::IsMouseLeaveTrackedForTesting(hwnd));
    // Delivers the requested notice by hand. It is what ends the hovering here, so a move that did
    // not ask for it would leave the flag set.
    EXPECT_TRUE(plat::MouseLeaveForTesting(hwnd));
    EXPECT_FALSE(oButton.m_bHover);
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 0);
    MSG oMsg{};
    // Empties the queue of earlier presses, so the one found after the double click can only come
    // from it.
    while (PeekMessageW(&oMsg, hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
    // The press is posted, not handled at once, with the keys and position of the double click. It
    // is taken off the queue and not dispatched.
    ASSERT_TRUE(PeekMessageW(&oMsg, hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(oMsg.wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(oMsg.lParam, MAKELPARAM(3, 4));
    // The control has moved right by its own height plus 2: a height of 16 pixels would give a
    // shift of 18.
    EXPECT_EQ(oAnchor.getLocationInPixels().x, kptBefore.x + oAnchor.getDimensionInPixels().cy + 2);
  }
  // Destruction puts the control back where it was.
  EXPECT_EQ(oAnchor.getLocationInPixels().x, kptBefore.x);
  EXPECT_EQ(oAnchor.getLocationInPixels().y, kptBefore.y);
  DestroyWindow(hParent);
}
