/*
 * Opens popup menus and checks the returned choice, the messages to the owner window, the entries'
 * rectangles and the painted picture. TrackPopupMenuEx does not return until the menu closes, so a
 * test queues its answer before the call. Meanwhile PopupOwnerProc logs the messages in
 * g_vMenuSeen, and seen() picks out one kind of them afterwards. The fixture gives each test a new
 * owner window and a menu with one submenu.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "UiPaint.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"

namespace {

// One record serves three messages. lParam is the entry's item data for measuring and drawing; for
// WM_MENUSELECT it is the menu's handle, or 0 once the menu has closed.
struct MenuSeen {
  UINT message;
  UINT uItem;    // the command, or the menu-select word
  UINT uFlags;   // WM_MENUSELECT's flags, WM_DRAWITEM's state
  LPARAM lParam;
};
std::vector<MenuSeen> g_vMenuSeen;
// The rectangle of entry 1 as of the latest WM_MENUSELECT that named a menu; the closing one
// leaves it alone.
RECT g_rcDuringSelect{};
BOOL g_fRectDuringSelect = FALSE;

LRESULT PopupOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* p = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      g_vMenuSeen.push_back(MenuSeen{message, p->itemID, 0, static_cast<LPARAM>(p->itemData)});
      p->itemWidth = 80;
      // The rectangle test relies on this height of 20.
      p->itemHeight = 20;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* p = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      g_vMenuSeen.push_back(MenuSeen{message, p->itemID, p->itemState, static_cast<LPARAM>(p->itemData)});
      HBRUSH hbr = CreateSolidBrush(RGB(200, 0, 0));
      // The picture test looks for this colour to tell that the owner did the painting.
      FillRect(p->hDC, &p->rcItem, hbr);
      DeleteObject(hbr);
      return TRUE;
    }
    case WM_MENUSELECT:
      g_vMenuSeen.push_back(MenuSeen{message, LOWORD(wParam), HIWORD(wParam), lParam});
      // The rectangle has to be asked for here, because GetMenuItemRect fails once the menu is
      // closed.
      if (lParam != 0) g_fRectDuringSelect = GetMenuItemRect(hwnd, reinterpret_cast<HMENU>(lParam), 1, &g_rcDuringSelect);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static runs the registration once per process; registering the same class name for a
    // second test would fail.
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &PopupOwnerProc;
      wc.lpszClassName = u"PopupMenuOwner";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(s_fRegistered);
    m_hwnd = CreateWindowExW(0, u"PopupMenuOwner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    g_vMenuSeen.clear();
    // 0: owner-drawn 101, 1: text 102 (grey), 2: separator, 3: popup with 201 (owner-drawn) and 202 (text).
    m_hSub = CreatePopupMenu();
    // With MF_OWNERDRAW the last argument is no string but a value handed back as itemData.
    AppendMenuW(m_hSub, MF_OWNERDRAW, 201, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0x201)));
    AppendMenuW(m_hSub, MF_STRING | MF_CHECKED, 202, u"Checked");
    m_hMenu = CreatePopupMenu();
    AppendMenuW(m_hMenu, MF_OWNERDRAW, 101, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0x101)));
    AppendMenuW(m_hMenu, MF_STRING | MF_GRAYED, 102, u"Grey");
    AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id argument carries the submenu's handle, and m_hMenu owns m_hSub from
    // then on.
    AppendMenuW(m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hSub), u"More");
  }
  void TearDown() override {
    // This destroys m_hSub as well, so it needs no call of its own.
    DestroyMenu(m_hMenu);
    DestroyWindow(m_hwnd);
  }
  std::vector<MenuSeen> seen(UINT uMessage) const {
    std::vector<MenuSeen> v;
    for (const MenuSeen& k : g_vMenuSeen)
      if (k.message == uMessage) v.push_back(k);
    return v;
  }
  HWND m_hwnd = nullptr;
  HMENU m_hMenu = nullptr;
  HMENU m_hSub = nullptr;
};

TEST_F(PopupMenuTest, PickingASubmenuEntryMeasuresDrawsAndSelectsOnTheWay) {
  plat::DialogRobot oRobot;
  oRobot.PickMenuItem(201);
  // TPM_RETURNCMD makes the chosen id the return value instead of a WM_COMMAND to the owner.
  EXPECT_EQ(TrackPopupMenuEx(m_hMenu, TPM_RETURNCMD, 10, 20, m_hwnd, nullptr), 201);
  // The owner-drawn entries are measured as each menu opens.
  std::vector<MenuSeen> vMeasured = seen(WM_MEASUREITEM);
  // 101 is measured with the outer menu and 201 with the submenu; text entries ask nothing of the
  // owner.
  ASSERT_EQ(vMeasured.size(), 2u);
  EXPECT_EQ(vMeasured[0].uItem, 101u);
  EXPECT_EQ(vMeasured[0].lParam, 0x101);
  EXPECT_EQ(vMeasured[1].uItem, 201u);
  // The popup entry (its position), then the entry, then closing.
  std::vector<MenuSeen> vSelect = seen(WM_MENUSELECT);
  ASSERT_EQ(vSelect.size(), 3u);
  // An entry that opens a popup is reported by its position, 3, and not by a command id.
  EXPECT_EQ(vSelect[0].uItem, 3u);
  EXPECT_NE(vSelect[0].uFlags & MF_POPUP, 0u);
  EXPECT_EQ(vSelect[0].lParam, reinterpret_cast<LPARAM>(m_hMenu));
  EXPECT_EQ(vSelect[1].uItem, 201u);
  EXPECT_EQ(vSelect[1].uFlags & MF_POPUP, 0u);
  EXPECT_EQ(vSelect[1].lParam, reinterpret_cast<LPARAM>(m_hSub));
  // Flags of 0xFFFF together with a null menu mean that the menu has closed.
  EXPECT_EQ(vSelect[2].uFlags, 0xFFFFu);
  EXPECT_EQ(vSelect[2].lParam, 0);
  // Drawn whole first, then again selected.
  std::vector<MenuSeen> vDrawn = seen(WM_DRAWITEM);
  ASSERT_GE(vDrawn.size(), 3u);
  EXPECT_EQ(vDrawn.back().uItem, 201u);
  EXPECT_NE(vDrawn.back().uFlags & ODS_SELECTED, 0u);
}

TEST_F(PopupMenuTest, DismissedGreyOrUnknownAnswersAreNoChoice) {
  struct Case {
    UINT uAnswer;  // 0: dismissed
  };
  // 102 is greyed and 999 is in neither menu, so both must end like a dismissal, with 0.
  for (const Case& k : {Case{0}, Case{102}, Case{999}}) {
    plat::DialogRobot oRobot;
    // The queued answer holds k by reference, so the menu has to be opened within the same round.
    if (k.uAnswer == 0)
      oRobot.DismissMenu();
    else
      plat::QueueMenuAnswer([&](HMENU) { return k.uAnswer; });
    EXPECT_EQ(TrackPopupMenuEx(m_hMenu, TPM_RETURNCMD, 0, 0, m_hwnd, nullptr), 0) << k.uAnswer;
  }
}

TEST_F(PopupMenuTest, EntryRectanglesWhileOpenAndPicture) {
  plat::DialogRobot oRobot;
  std::vector<plat::ShownMenuEntry> vShown;
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("popup_menu_test-" + std::to_string(::getpid()) + ".png"))
          .string();
  // The callback runs while the menu is open, the only time its entries can be listed, hovered and
  // saved.
  oRobot.DismissMenu([&](HMENU h) {
    vShown = plat::ShownMenuEntries(h);
    // Hovering leads to the WM_MENUSELECT in which PopupOwnerProc takes the rectangle checked
    // below.
    plat::HoverMenuEntry(h, 0);
    EXPECT_FALSE(plat::HoverMenuEntry(h, 2));  // a separator
    EXPECT_TRUE(plat::SaveShownMenuPng(kstrPng));
  });
  TrackPopupMenuEx(m_hMenu, TPM_RETURNCMD, 40, 50, m_hwnd, nullptr);
  ASSERT_EQ(vShown.size(), 4u);
  // The menu opens at y 50 and its first entry starts 3 pixels lower.
  EXPECT_EQ(vShown[0].rc.top, 53);
  EXPECT_EQ(vShown[0].rc.bottom - vShown[0].rc.top, 20);  // as measured
  EXPECT_EQ(vShown[1].rc.top, vShown[0].rc.bottom);
  EXPECT_EQ(vShown[3].hSubMenu, m_hSub);
  // An entry with a submenu has no command id and answers 0xFFFFFFFF.
  EXPECT_EQ(vShown[3].uId, 0xFFFFFFFFu);
  ASSERT_TRUE(g_fRectDuringSelect);
  EXPECT_EQ(g_rcDuringSelect.top, vShown[1].rc.top);
  RECT rc{};
  EXPECT_FALSE(GetMenuItemRect(m_hwnd, m_hMenu, 0, &rc));  // closed
  // The rectangles are in screen coordinates but the picture starts at the menu's corner, 40,50.
  // The pixel checked in y is therefore 53 - 50 + 5 = 8, inside the first entry.
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  // The owner painted its entry.
  EXPECT_EQ(sp->GetPixel(vShown[0].rc.left - 40 + 5, vShown[0].rc.top - 50 + 5), RGB(200, 0, 0));
  std::filesystem::remove(kstrPng);
}

TEST_F(PopupMenuTest, APopupGoesWithItsMenu) {
  HMENU hOuter = CreatePopupMenu();
  HMENU hInner = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(hOuter, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(hInner), nullptr));
  // A menu can't be its own popup; the refusal leaves hOuter with just the one entry.
  EXPECT_FALSE(AppendMenuW(hOuter, MF_POPUP, reinterpret_cast<UINT_PTR>(hOuter), u"self"));
  EXPECT_EQ(GetMenuItemID(hOuter, 0), 0xFFFFFFFFu);
  // Destroying the outer menu takes the inner one along, which makes the inner handle invalid.
  EXPECT_TRUE(DestroyMenu(hOuter));
  EXPECT_FALSE(IsMenu(hInner));
  EXPECT_FALSE(DestroyMenu(hInner));  // not a second time
}

}  // namespace
