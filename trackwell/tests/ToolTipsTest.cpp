#include <gtest/gtest.h>

#include <memory>

#include "DialogRobot.h"
#include "TestWindowClass.h"
#include "ToolTips.h"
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

}  // namespace
