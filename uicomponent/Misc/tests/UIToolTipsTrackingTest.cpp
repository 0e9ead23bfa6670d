// Tooltips of the containers: tips by text number, tracking tips placed
// under their control or where asked, the tooltip's own timer 4 kept away,
// the delays, the maximum width and removal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CXString.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "TestWindowClass.h"
#include "TextResourceLoader.h"
#include "UIToolTips.h"
#include "UiPainting.h"
#include "UiDialogs.h"
#include "UiToolTipTracking.h"
#include "UiWindows.h"

namespace {

class TipsWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text resources have to be loaded before a test asks for a string by number, as the first
    // test does with 4085.
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    ordantest::RegisterDefaultWindowClass(u"TipsTrackingOwner", nullptr);
    m_hwndOwner = CreateWindowExW(0, u"TipsTrackingOwner", u"", WS_POPUP, 40, 30, 300, 100, nullptr, nullptr, nullptr, nullptr);
    // The popup has no frame, so the control at (10, 20) inside an owner at (40, 30) sits at (50,
    // 50) on the screen.
    m_hwndControl = CreateWindowExW(0, u"STATIC", u"Label", WS_CHILD | WS_VISIBLE, 10, 20, 50, 10, m_hwndOwner, nullptr,
                                    nullptr, nullptr);
  }
  void TearDown() override {
    // The child goes first, because destroying the owner would also destroy the child and leave
    // its handle stale for a second call.
    DestroyWindow(m_hwndControl);
    DestroyWindow(m_hwndOwner);
  }
  HWND m_hwndOwner = nullptr, m_hwndControl = nullptr;
};

// One control is registered again and again with different widths, so each call also has to
// replace the tip text that the call before it set.
TEST_F(TipsWindows, ATextNumberIsLoadedByTheTooltipAndACutLabelLoadsIt) {
  UIToolTips oTips(m_hwndOwner);
  plat::DialogRobot oRobot;
  LOGFONTW lf{};
  // A negative height asks for a character height of 11 pixels rather than a cell height. The
  // label is measured with this font to decide whether it is cut.
  lf.lfHeight = -11;
  HFONT hFont = CreateFontIndirectW(&lf);
  const CXString kcsTip = TextResourceLoader::LoadStringW(4085);
  const std::u16string kstrTip(kcsTip.GetLpcwstr(), static_cast<size_t>(kcsTip.GetLength()));
  // Fits: the number itself is registered and the tooltip loads the text.
  EXPECT_NE(oTips.AddToolTipAndTruncatedLabel(3, m_hwndControl, 4085, SIZE{500, 10}, CXString(u"Label"), hFont), 0);
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), kstrTip);
  // Cut: the label, a line break and the loaded text.
  EXPECT_NE(oTips.AddToolTipAndTruncatedLabel(3, m_hwndControl, 4085, SIZE{2, 10}, CXString(u"Label"), hFont), 0);
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), u"Label\r\n" + kstrTip);
  // A static label (type 14) that is cut turns its centred-image style off and notify on.
  SetWindowLongW(m_hwndControl, GWL_STYLE, GetWindowLongW(m_hwndControl, GWL_STYLE) | 0x200L);
  // With 0 as the tip there is no text to append, but the cut label still needs its tip, and so
  // the style change takes place.
  oTips.AddToolTipAndTruncatedLabel(14, m_hwndControl, 0, SIZE{2, 10}, CXString(u"Label"), hFont);
  EXPECT_EQ(GetWindowLongW(m_hwndControl, GWL_STYLE) & 0x300L, 0x100L);
  // A tooltip control breaks lines only once a maximum width is set. Without one, the line break
  // between label and tip text would have no effect.
  EXPECT_EQ(plat::ToolTipTrackingOf(oTips.getWindow()).iMaxWidth, 800);
  DeleteObject(hFont);
}

// The steps build on one another: one tooltip and one control go through adding, timers, moving, a
// new text and removal, so a step moved elsewhere changes what later checks see.
TEST_F(TipsWindows, TrackingTipsAreShownWhereAskedAndTimerFourNeverHidesThem) {
  UIToolTips oTips(m_hwndOwner);
  plat::DialogRobot oRobot;
  // The text is handed over as a pointer cast to a number, so the array is static and outlives the
  // calls that use it.
  static const char16_t kszTip[] = u"Tracked";
  EXPECT_EQ(oTips.ToolExists(), 0);
  EXPECT_NE(oTips.AddToolAndTrackingTipMessage(m_hwndControl, nullptr, reinterpret_cast<INT_PTR>(kszTip)), 0);
  RECT rc{};
  GetWindowRect(m_hwndControl, &rc);
  // This is a snapshot. It has to be fetched again after a call that may change the tracking
  // state, as is done after the move below.
  plat::ToolTipTracking o = plat::ToolTipTrackingOf(oTips.getWindow());
  EXPECT_TRUE(o.fActive);
  EXPECT_EQ(o.pt.x, rc.left);
  // The control is 10 high, so 16 below its top edge leaves a gap of 6: with the top at 50 the tip
  // starts at 66.
  EXPECT_EQ(o.pt.y, rc.top + 16);
  EXPECT_NE(oTips.ToolExists(), 0);
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), u"Tracked");
  // Timer 4 is swallowed; other timers reach the tooltip.
  SendMessageW(oTips.getWindow(), WM_TIMER, 4, 0);
  EXPECT_TRUE(plat::ToolTipTrackingOf(oTips.getWindow()).fActive);
  EXPECT_EQ(plat::ToolTipTrackingOf(oTips.getWindow()).cTimers, 0);
  // The same message with another timer number raises the count to 1, which proves that the zero
  // above was not a counter that never moves.
  SendMessageW(oTips.getWindow(), WM_TIMER, 5, 0);
  EXPECT_EQ(plat::ToolTipTrackingOf(oTips.getWindow()).cTimers, 1);
  // The five-argument form sets the text again and the position given.
  static const char16_t kszOther[] = u"Moved";
  // The given point is taken as it is, without the 16 that the shorter form adds to the control's
  // top edge.
  oTips.AddToolAndTrackingTipMessage(m_hwndControl, nullptr, reinterpret_cast<INT_PTR>(kszOther), 120, 70);
  o = plat::ToolTipTrackingOf(oTips.getWindow());
  EXPECT_EQ(o.pt.x, 120);
  EXPECT_EQ(o.pt.y, 70);
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), u"Moved");
  static const char16_t kszUpdated[] = u"Updated";
  oTips.UpdateTipMessage(m_hwndControl, nullptr, reinterpret_cast<INT_PTR>(kszUpdated));
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), u"Updated");
  // The delay message carries its time in the low 16 bits. 0x10000 + 250 is 65786, and its low
  // word is 250, the value read back.
  oTips.SetInitialTime(TTDT_INITIAL, 0x10000 + 250);
  EXPECT_EQ(SendMessageW(oTips.getWindow(), TTM_GETDELAYTIME, TTDT_INITIAL, 0), 250);
  // Removal stops the tracking too.
  oTips.DeleteToolFromToolTip(m_hwndControl);
  EXPECT_FALSE(plat::ToolTipTrackingOf(oTips.getWindow()).fActive);
  // An empty text is the robot's answer for a control that is no longer registered.
  EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), m_hwndControl), u"");
  EXPECT_EQ(oTips.ToolExists(), 0);
}

// This is the counterpart of the test above: a tooltip window made directly, without UIToolTips,
// loses its tracking tip to timer 4. If this test fails, the check that the container swallows the
// timer proves nothing.
TEST_F(TipsWindows, WithoutTheContainersProcedureTimerFourHidesATrackingTip) {
  HWND hwndTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, m_hwndOwner, nullptr, nullptr, nullptr);
  ASSERT_NE(hwndTip, nullptr);
  static const char16_t kszTip[] = u"Plain";
  TOOLINFOW ti{};
  // The V1 size ends after lpszText; eight more bytes take in lParam in a 64-bit build.
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;
  // TTF_IDISHWND makes uId a window handle, and TTF_TRACK lets TTM_TRACKACTIVATE show the tip
  // instead of the mouse.
  ti.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(m_hwndControl);
  ti.lpszText = const_cast<LPWSTR>(kszTip);
  SendMessageW(hwndTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(hwndTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_TRUE(plat::ToolTipTrackingOf(hwndTip).fActive);
  SendMessageW(hwndTip, WM_TIMER, 4, 0);
  EXPECT_FALSE(plat::ToolTipTrackingOf(hwndTip).fActive);
  DestroyWindow(hwndTip);
}

}  // namespace

namespace {

// The owner is painted three times, before, during and after the tip. Pixels are read after a
// fresh save, so they belong to the state just set up.
TEST_F(TipsWindows, AnActiveTrackingTipIsDrawnInTheOwnersPicture) {
  UIToolTips oTips(m_hwndOwner);
  static const char16_t kszTip[] = u"Tracked tip\r\nSecond line";
  RECT rcOwner{};
  GetWindowRect(m_hwndOwner, &rcOwner);
  // The process number in the name keeps test runs going on side by side from overwriting each
  // other's picture.
  const std::string kstrPng = std::string(::testing::TempDir()) + "/tracking-tip-" + std::to_string(GetCurrentProcessId()) + ".png";
  ASSERT_TRUE(plat::SaveWindowPng(m_hwndOwner, kstrPng));
  // The reading is taken at (150, 55) but compared with (141, 51) later, which relies on the
  // owner's empty area having one colour. Both points lie outside the label, which ends at x 60.
  const COLORREF kcrBefore = plat::PaintedPixel(m_hwndOwner, 150, 55);
  // Tip positions are screen coordinates while pixels are read relative to the owner. Adding the
  // owner's corner puts the tip's corner at (140, 50) in the picture.
  oTips.AddToolAndTrackingTipMessage(m_hwndControl, nullptr, reinterpret_cast<INT_PTR>(kszTip), rcOwner.left + 140,
                                     rcOwner.top + 50);
  ASSERT_TRUE(plat::SaveWindowPng(m_hwndOwner, kstrPng));
  if (std::getenv("UI99_KEEP_PNG") != nullptr) plat::SaveWindowPng(m_hwndOwner, std::getenv("UI99_KEEP_PNG"));
  // The tip's background inside its box; its text pixels are dark.
  EXPECT_NE(plat::PaintedPixel(m_hwndOwner, 141, 51), kcrBefore);
  // Black pixels are counted over an area of 80 by 36. The bound of 20 asks for evidence of text
  // without depending on exact glyph shapes.
  int cDark = 0;
  for (int x = 140; x < 220; ++x)
    for (int y = 50; y < 86; ++y) cDark += plat::PaintedPixel(m_hwndOwner, x, y) == 0 ? 1 : 0;
  EXPECT_GT(cDark, 20);
  oTips.DeleteToolFromToolTip(m_hwndControl);
  ASSERT_TRUE(plat::SaveWindowPng(m_hwndOwner, kstrPng));
  // After removal the pixel has its old colour again, so the tip leaves no trace in the next
  // painting.
  EXPECT_EQ(plat::PaintedPixel(m_hwndOwner, 141, 51), kcrBefore);
  std::remove(kstrPng.c_str());
}

}  // namespace

namespace {

// A tooltip whose window cannot be made (its owner is gone) answers every
// call with 0 and sends nothing.
TEST_F(TipsWindows, ATooltipWithoutItsWindowAnswersZeroToEveryCall) {
  // Creating and destroying a window gives a handle that is not null but no longer names a window,
  // so the tooltip's own creation fails.
  HWND hwndGone = CreateWindowExW(0, u"TipsTrackingOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwndGone, nullptr);
  DestroyWindow(hwndGone);
  UIToolTips oTips(hwndGone);
  EXPECT_EQ(oTips.getWindow(), nullptr);
  EXPECT_EQ(oTips.AddToolAndTipMessage(m_hwndControl, nullptr, 2253), 0);
  EXPECT_EQ(oTips.AddToolAndTipMessage(m_hwndControl, CXString(u"Tip")), 0);
  EXPECT_EQ(oTips.AddToolAndTrackingTipMessage(m_hwndControl, nullptr, 2253), 0);
  EXPECT_EQ(oTips.AddToolAndTrackingTipMessage(m_hwndControl, nullptr, 2253, 5, 5), 0);
  EXPECT_EQ(oTips.UpdateTipMessage(m_hwndControl, nullptr, 2253), 0);
  EXPECT_EQ(oTips.DeleteToolFromToolTip(m_hwndControl), 0);
  EXPECT_EQ(oTips.ToolExists(), 0);
  // There is no result to compare here; the call just has to return without a window to send to.
  oTips.SetInitialTime(TTDT_INITIAL, 100);
}

}  // namespace
