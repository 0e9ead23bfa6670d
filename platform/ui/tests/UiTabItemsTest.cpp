#include <gtest/gtest.h>

#include "PropertySheets.h"
#include "UiDialogs.h"
#include "UiTabItems.h"
#include "UiWindows.h"

namespace {

TEST(UiTabItemsTest, ItemRectanglesLieSideBySideAsTheyArePainted) {
  HWND hTab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hTab, nullptr);
  RECT rc{7, 7, 7, 7};
  EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)), FALSE);  // no items
  EXPECT_EQ(rc.left, 7);
  for (const char16_t* psz : {u"Device", u"Jobs"}) {
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    oItem.pszText = const_cast<LPWSTR>(psz);
    SendMessageW(hTab, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&oItem));
  }
  struct Case {
    WPARAM i;
    RECT rc;
  };
  const Case kCases[] = {{0, {2, 2, 2 + 16 + 42, 22}}, {1, {62, 2, 62 + 16 + 28, 22}}};
  for (const Case& k : kCases) {
    ASSERT_EQ(SendMessageW(hTab, TCM_GETITEMRECT, k.i, reinterpret_cast<LPARAM>(&rc)), TRUE);
    EXPECT_EQ(rc.left, k.rc.left);
    EXPECT_EQ(rc.top, k.rc.top);
    EXPECT_EQ(rc.right, k.rc.right);
    EXPECT_EQ(rc.bottom, k.rc.bottom);
  }
  EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)), FALSE);
  EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMRECT, 0, 0), FALSE);
  DestroyWindow(hTab);
}

}  // namespace
