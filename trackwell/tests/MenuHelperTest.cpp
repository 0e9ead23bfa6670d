/*
 * Inserts items and separators through MenuHelper, then reads the menu back by position and counts
 * the failure lines in the debug message log.
 */
#include <gtest/gtest.h>

#include <string>

#include "DebugMessageManager.h"
#include "MenuHelper.h"
#include "UiMenus.h"

namespace {

std::u16string MenuText(HMENU hMenu, int iPos) {
  char16_t sz[64] = {};
  GetMenuStringW(hMenu, static_cast<UINT>(iPos), sz, 64, MF_BYPOSITION);
  return sz;
}

// Counts recorded lines that contain the text; a line containing it twice counts once.
size_t ReportsOf(const char16_t* pszText) {
  size_t c = 0;
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines())
    if (std::u16string(krLine.oMessage.GetMessageText().GetLpcwstr()).find(pszText) != std::u16string::npos) ++c;
  return c;
}

TEST(MenuHelperTest, ItemsAndSeparatorsGoInByPositionWithTheirIdAndState) {
  HMENU hMenu = CreatePopupMenu();
  // Exit goes in at 0, Refresh at 0 moves it to 1, and the separator at 1 moves it to 2. Position
  // 99 lies past the end, so Last is appended at 3.
  MenuHelper::InsertMenuItemW(hMenu, CXString(u"Exit"), 0, 5476, MFS_ENABLED);
  MenuHelper::InsertMenuItemW(hMenu, CXString(u"Refresh"), 0, 5475, MFS_GRAYED);
  MenuHelper::InsertSeparator(hMenu, 1);
  MenuHelper::InsertMenuItemW(hMenu, CXString(u"Last"), 99, 7, MFS_CHECKED);
  struct Case {
    UINT uId;
    const char16_t* pszText;
    UINT uState;
  };
  const Case kCases[] = {{5475, u"Refresh", MF_GRAYED | MF_DISABLED}, {0, u"", MF_SEPARATOR},
                         {5476, u"Exit", 0}, {7, u"Last", MF_CHECKED}};
  ASSERT_EQ(GetMenuItemCount(hMenu), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The separator's row has id 0 and skips only the id comparison; its text and state are still
    // checked.
    if (kCases[i].uId != 0) {
      EXPECT_EQ(GetMenuItemID(hMenu, i), kCases[i].uId);
    }
    EXPECT_EQ(MenuText(hMenu, i), kCases[i].pszText);
    EXPECT_EQ(GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION), kCases[i].uState);
  }
  DestroyMenu(hMenu);
}

TEST(MenuHelperTest, ANullMenuIsLeftAloneAndAFailedInsertionIsReported) {
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
  MenuHelper::InsertMenuItemW(nullptr, CXString(u"x"), 0, 1, 0);
  EXPECT_EQ(ReportsOf(u"InsertMenuItem Failed"), 0u);
  // A destroyed menu's handle is not null, so the insertion is really attempted and fails, with
  // one report from each method.
  HMENU hGone = CreatePopupMenu();
  DestroyMenu(hGone);
  MenuHelper::InsertMenuItemW(hGone, CXString(u"x"), 0, 1, 0);
  MenuHelper::InsertSeparator(hGone, 0);
  EXPECT_EQ(ReportsOf(u"InsertMenuItem Failed"), 1u);
  EXPECT_EQ(ReportsOf(u"InsertSeparator Failed"), 1u);
}

}  // namespace
