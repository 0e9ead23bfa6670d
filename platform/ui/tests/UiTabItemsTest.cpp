#include <gtest/gtest.h>

#include "PropertySheets.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMouseCapture.h"
#include "UiPainting.h"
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

namespace {

// What a click reaches on a page laid out as the sheets lay theirs: a tab
// control made first, a combo box over its display area and an edit below
// the combo's closed list. The tab control takes clicks on its items only;
// the combo takes them on its selection field only; a child raised with
// HWND_TOP comes before the siblings made before it. Left to right and
// mirrored alike.
TEST(UiTabItemsTest, AClickReachesTheControlsLaidOverATabControl) {
  for (const DWORD kdwEx : {DWORD{0}, DWORD{WS_EX_LAYOUTRTL}}) {
    SCOPED_TRACE(kdwEx);
    const HWND hTop = CreateWindowExW(kdwEx, u"#32770", u"", WS_POPUP | WS_VISIBLE, 7000, 4000, 300, 300, nullptr,
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(hTop, nullptr);
    const HWND hTab =
        CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, hTop, nullptr, nullptr, nullptr);
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    oItem.pszText = const_cast<LPWSTR>(u"Job");
    SendMessageW(hTab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oItem));
    const HWND hCombo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 14, 40, 150, 200,
                                        hTop, nullptr, nullptr, nullptr);
    const HWND hEdit =
        CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 14, 150, 100, 20, hTop, nullptr, nullptr, nullptr);
    ASSERT_NE(hCombo, nullptr);
    ASSERT_NE(hEdit, nullptr);
    const auto Centre = [](HWND h) {
      RECT rc{};
      GetWindowRect(h, &rc);
      return POINT{(rc.left + rc.right) / 2, rc.top + 8};
    };
    RECT rcItem{};
    SendMessageW(hTab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem));
    POINT ptItem{(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    MapWindowPoints(hTab, nullptr, &ptItem, 1);
    EXPECT_EQ(WindowFromPoint(ptItem), hTab) << "the item";
    EXPECT_EQ(WindowFromPoint(Centre(hCombo)), hCombo) << "the field over the display area";
    EXPECT_EQ(WindowFromPoint(Centre(hEdit)), hEdit) << "below the closed list";
    RECT rcTab{};
    GetWindowRect(hTab, &rcTab);
    EXPECT_EQ(WindowFromPoint(POINT{(rcTab.left + rcTab.right) / 2, rcTab.bottom - 3}), hTop) << "the bare display area";
    // A window over the whole page, made last, raised above the others.
    const HWND hOver =
        CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, hTop, nullptr, nullptr, nullptr);
    EXPECT_EQ(WindowFromPoint(Centre(hEdit)), hEdit);
    EXPECT_TRUE(SetWindowPos(hOver, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(WindowFromPoint(Centre(hEdit)), hOver);
    EXPECT_EQ(ChildWindowFromPoint(hTop, POINT{20, 160}), hOver);
    DestroyWindow(hTop);
  }
}

}  // namespace
