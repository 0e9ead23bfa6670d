#include <gtest/gtest.h>

#include <memory>

#include "DialogRobot.h"
#include "TestWindowClass.h"
#include "ToolTips.h"
#include "UiDialogs.h"
#include "UiMouseCapture.h"
#include "UiWindows.h"

namespace {

TEST(ToolTipsTest, ToolsAreAddedWithTheirTextsAndRemovedWithTheObject) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellTipOwner", nullptr);
  (void)s_f;
  HWND hOwner = CreateWindowExW(0, u"TrackwellTipOwner", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND hTool = CreateWindowExW(0, u"TrackwellTipOwner", u"", WS_CHILD, 0, 0, 10, 10, hOwner, nullptr, nullptr, nullptr);
  auto apTips = std::make_unique<ToolTips>();
  apTips->AddTool(hTool, reinterpret_cast<UINT_PTR>(hTool), const_cast<LPWSTR>(u"before"));  // not created: nothing
  HWND hTips = apTips->Create(hOwner, nullptr, nullptr);
  ASSERT_NE(hTips, nullptr);
  EXPECT_EQ(SendMessageW(hTips, TTM_GETTOOLCOUNT, 0, 0), 0);
  apTips->AddTool(hOwner, reinterpret_cast<UINT_PTR>(hTool), const_cast<LPWSTR>(u"Printer options"));
  EXPECT_EQ(SendMessageW(hTips, TTM_GETTOOLCOUNT, 0, 0), 1);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.ToolText(hTips, hTool), u"Printer options");
  apTips.reset();
  EXPECT_EQ(SendMessageW(hTips, TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(hOwner);
}

// What the tooltip control was last asked to relay.
WNDPROC g_pfnTipProc = nullptr;
MSG g_relayed{};
int g_cRelayed = 0;

LRESULT RecordRelays(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_USER + 7 && lParam != 0) {
    g_relayed = *reinterpret_cast<const MSG*>(lParam);
    ++g_cRelayed;
  }
  return CallWindowProcW(g_pfnTipProc, hwnd, uMsg, wParam, lParam);
}

TEST(ToolTipsTest, ARelayedMessageCarriesTheCursorPositionAndTheMessageTime) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellTipOwner", nullptr);
  (void)s_f;
  HWND hOwner = CreateWindowExW(0, u"TrackwellTipOwner", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ToolTips oTips;
  HWND hTips = oTips.Create(hOwner, nullptr, nullptr);
  ASSERT_NE(hTips, nullptr);
  g_pfnTipProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hTips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordRelays)));
  g_cRelayed = 0;

  // The mouse message as the owner's loop took it from its queue.
  ASSERT_TRUE(PostMessageW(hOwner, WM_MOUSEMOVE, 0, MAKELPARAM(12, 34)));
  MSG taken{};
  ASSERT_TRUE(PeekMessageW(&taken, hOwner, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  ASSERT_NE(taken.time, 0u);
  EXPECT_EQ(GetMessageTime(), static_cast<LONG>(taken.time));
  ASSERT_TRUE(SetCursorPos(412, 233));
  oTips.RelayEvent(hOwner, taken.message, taken.wParam, taken.lParam);
  ASSERT_EQ(g_cRelayed, 1);
  EXPECT_EQ(g_relayed.hwnd, hOwner);
  EXPECT_EQ(g_relayed.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(g_relayed.lParam, MAKELPARAM(12, 34));
  EXPECT_EQ(g_relayed.time, taken.time);
  EXPECT_EQ(g_relayed.pt.x, 412);
  EXPECT_EQ(g_relayed.pt.y, 233);
  SetCursorPos(0, 0);
  SetWindowLongPtrW(hTips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnTipProc));
  DestroyWindow(hOwner);
}

}  // namespace
