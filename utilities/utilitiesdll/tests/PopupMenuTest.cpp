/*
 * Builds owner-drawn popup menus from a small set of entries and checks command ids, stored item
 * data, the answer to a choice, measuring and drawing. The fixture makes a window, a font and
 * three entries: A, a separator and B. Each fixture test gives these to its own PopupMenu and
 * calls initialize before it asks about items. No user is needed, since a chooser callback stands
 * in for the click and drawing goes to a memory bitmap. The last test needs no menu and checks the
 * check mark's geometry alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CXString.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "PopupMenu.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

// The fixture owns the entries, and displayMenu and getMenuItemData answer these same pointers.
// Each test's PopupMenu is a local, so it is gone before TearDown deletes them.
class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hOwner = CreateWindowExW(0, u"Static", u"owner", 0, 20, 30, 300, 200, nullptr, nullptr, nullptr, nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    m_hFont = CreateFontIndirectW(&lf);
    // The two flags after the text are checked and enabled, so A is unchecked and enabled, while B
    // is checked and disabled.
    m_vEntries = {new PopupMenuData(7, CXString(u"A"), false, true), new PopupMenuData(true),
                  new PopupMenuData(8, CXString(u"B"), true, false)};
  }
  void TearDown() override {
    // A chooser left installed could answer for menus of later tests.
    plat::SetPopupMenuChooser(nullptr);
    for (PopupMenuData* p : m_vEntries) delete p;
    DeleteObject(m_hFont);
    DestroyWindow(m_hOwner);
  }
  HWND m_hOwner = nullptr;
  HFONT m_hFont = nullptr;
  std::vector<PopupMenuData*> m_vEntries;
};

TEST_F(PopupMenuTest, EntriesTakeCommandIdsFromTheFirstAndCarryTheirRecords) {
  PopupMenu oMenu(m_hOwner, m_hFont);
  EXPECT_FALSE(oMenu.containsMenuItem(100000));
  oMenu.initialize(m_vEntries, 1000);
  const HMENU hMenu = oMenu.getMenuHandle();
  ASSERT_EQ(GetMenuItemCount(hMenu), 3);
  struct Case {
    int iId;
    bool fContained;
  };
  // The separator uses up no id: from 1000, A gets 1000 and B gets 1001, so 1002 is already
  // outside.
  for (const Case& c : {Case{999, false}, Case{1000, true}, Case{1001, true}, Case{1002, false}})
    EXPECT_EQ(oMenu.containsMenuItem(c.iId), c.fContained) << c.iId;
  EXPECT_EQ(GetMenuItemID(hMenu, 0), 1000u);
  EXPECT_EQ(GetMenuItemID(hMenu, 2), 1001u);
  EXPECT_EQ(GetMenuState(hMenu, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(hMenu, 1000, MF_BYCOMMAND), static_cast<UINT>(MF_OWNERDRAW));
  // 11 is MF_CHECKED (8) plus MF_DISABLED (2) plus MF_GRAYED (1).
  EXPECT_EQ(GetMenuState(hMenu, 1001, MF_BYCOMMAND), static_cast<UINT>(MF_OWNERDRAW | 11u));
  // The item data must begin with an MSAAMENUINFO, because that is how accessibility tools read
  // the text of an owner-drawn item. Its length leaves out the terminator, so "B" counts as 1.
  const auto* pRecord = reinterpret_cast<const MSAAMENUINFO*>(plat::GetMenuItemDataForTesting(hMenu, 2));
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->dwMSAASignature, MSAA_MENU_SIG);
  EXPECT_EQ(pRecord->cchWText, 1u);
  EXPECT_EQ(std::u16string(pRecord->pszWText), u"B");
  EXPECT_EQ(oMenu.getMenuItemData(1001), m_vEntries[2]);
  // A second build throws the first menu away.
  oMenu.initialize(m_vEntries, 50);
  EXPECT_FALSE(IsMenu(hMenu));
  EXPECT_TRUE(oMenu.containsMenuItem(51));
  EXPECT_FALSE(oMenu.containsMenuItem(1000));
}

TEST_F(PopupMenuTest, TheChosenEntryIsAnsweredAndADismissedMenuAnswersNothing) {
  PopupMenu oMenu(m_hOwner, m_hFont);
  oMenu.initialize(m_vEntries, 1000);
  POINT ptAsked{};
  // The chooser records the screen point it is given and answers a command id, with 0 for a
  // dismissed menu.
  plat::SetPopupMenuChooser([&](HMENU, POINT pt) {
    ptAsked = pt;
    return 1000u;
  });
  // With true the point is already in screen coordinates; with false it is relative to the owner,
  // which stands at x 20, so 5 becomes 25.
  EXPECT_EQ(oMenu.displayMenu(POINT{5, 6}, true), m_vEntries[0]);
  EXPECT_EQ(ptAsked.x, 5);
  EXPECT_EQ(oMenu.displayMenu(POINT{5, 6}, false), m_vEntries[0]);
  EXPECT_EQ(ptAsked.x, 25);  // the owner's client point on the screen
  plat::SetPopupMenuChooser([](HMENU, POINT) { return 0u; });
  EXPECT_EQ(oMenu.displayMenu(POINT{0, 0}, true), nullptr);
  plat::SetPopupMenuChooser([](HMENU, POINT) { return 1001u; });  // disabled
  EXPECT_EQ(oMenu.displayMenu(POINT{0, 0}, true), nullptr);
}

TEST_F(PopupMenuTest, MeasuringTakesOnlyThisMenusItems) {
  PopupMenu oMenu(m_hOwner, m_hFont);
  oMenu.initialize(m_vEntries, 1000);
  struct Case {
    WPARAM wParam;
    UINT uItem;
    bool fAnswer;
  };
  // A menu's measure request carries wParam 0. A nonzero one belongs to a control and is refused
  // even for a known id, and a refusal must leave the structure untouched.
  for (const Case& c : {Case{1, 1000, false}, Case{0, 999, false}, Case{0, 1000, true}}) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = c.uItem;
    EXPECT_EQ(oMenu.measureItem(c.wParam, reinterpret_cast<LPARAM>(&mis)), c.fAnswer);
    if (!c.fAnswer) {
      EXPECT_EQ(mis.itemWidth, 0u);
      continue;
    }
    EXPECT_GT(mis.itemWidth, static_cast<UINT>(GetSystemMetrics(SM_CXMENUCHECK)));
    EXPECT_GT(mis.itemHeight, 1u);
  }
}

TEST_F(PopupMenuTest, ACheckedEntryIsDrawnWithItsMark) {
  // B starts disabled, and the pixels below are expected in the ordinary window text colour.
  m_vEntries[2]->setIsEnabled(true);
  PopupMenu oMenu(m_hOwner, m_hFont);
  oMenu.initialize(m_vEntries, 1000);
  HDC hdcScreen = GetDC(m_hOwner);
  HDC hdc = CreateCompatibleDC(hdcScreen);
  HBITMAP hBitmap = CreateCompatibleBitmap(hdcScreen, 100, 20);
  HGDIOBJ hOld = SelectObject(hdc, hBitmap);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = 1001;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hDC = hdc;
  dis.rcItem = RECT{0, 0, 100, 20};
  dis.itemData = plat::GetMenuItemDataForTesting(oMenu.getMenuHandle(), 2);
  EXPECT_FALSE(oMenu.drawItem(1, reinterpret_cast<LPARAM>(&dis)));
  EXPECT_TRUE(oMenu.drawItem(0, reinterpret_cast<LPARAM>(&dis)));
  const COLORREF crText = GetSysColor(COLOR_WINDOWTEXT), crBack = GetSysColor(COLOR_WINDOW);
  // The stroke runs (3,9), (6,12), (12,6), so the first three points lie on its two legs. The
  // fourth is two pixels under the corner and shows that the mark is thicker than one line.
  for (POINT pt : {POINT{4, 10}, POINT{6, 12}, POINT{11, 7}, POINT{6, 14}})
    EXPECT_EQ(GetPixel(hdc, pt.x, pt.y), crText) << pt.x << "," << pt.y;  // (a line leaves out its end)
  EXPECT_EQ(GetPixel(hdc, 1, 1), crBack);
  EXPECT_EQ(GetPixel(hdc, 99, 19), crBack);
  // A bitmap can't be deleted while it is selected into a device context.
  SelectObject(hdc, hOld);
  DeleteObject(hBitmap);
  DeleteDC(hdc);
  ReleaseDC(m_hOwner, hdcScreen);
}

TEST(PopupMenuItemTest, TheCheckStrokeFollowsTheItemHeight) {
  struct Case {
    RECT rc;
    bool fRightToLeft;
    POINT apt[3];
  };
  // The second rectangle is the first moved by (10, 40), so (3,9) becomes (13,49). The
  // right-to-left stroke is a shape of its own, not the mirror image.
  const Case kCases[] = {{{0, 0, 100, 20}, false, {{3, 9}, {6, 12}, {12, 6}}},
                         {{10, 40, 100, 60}, false, {{13, 49}, {16, 52}, {22, 46}}},
                         {{0, 0, 100, 20}, true, {{0, 6}, {5, 11}, {10, 8}}}};
  for (const Case& c : kCases) {
    POINT apt[3];
    PopupMenuItem::getCheckStroke(c.rc, c.fRightToLeft, apt);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(apt[i].x, c.apt[i].x) << i;
      EXPECT_EQ(apt[i].y, c.apt[i].y) << i;
    }
  }
}

}  // namespace
