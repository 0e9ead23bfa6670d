// A list control whose rows do not all fit shows a vertical bar at its right,
// and no row is painted under it; one whose rows fit shows none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DialogRobot.h"
#include "Gdi.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiTreeView.h"
#include "UiWindows.h"

namespace {

enum class Kind { ListView, ListBox, TreeView };

// A wide dark row text that would show under the bar if a row ran on there.
char16_t g_szRow[] = u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";

HWND MakeList(Kind eKind, HWND hParent, int cRows) {
  HWND h = nullptr;
  switch (eKind) {
    case Kind::ListView: {
      plat::EnsureListViewClass();
      h = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 10, 10, 160, 100,
                          hParent, nullptr, nullptr, nullptr);
      LVCOLUMNW col{};
      col.mask = LVCF_WIDTH;
      col.cx = 400;
      SendMessageW(h, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
      for (int i = 0; i < cRows; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = g_szRow;
        SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      }
      break;
    }
    case Kind::ListBox:
      h = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, 10, 10, 160, 100, hParent, nullptr,
                          nullptr, nullptr);
      for (int i = 0; i < cRows; ++i) SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_szRow));
      break;
    case Kind::TreeView:
      h = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 160, 100, hParent, nullptr, nullptr, nullptr);
      for (int i = 0; i < cRows; ++i) {
        TVINSERTSTRUCTW ins{};
        ins.hParent = TVI_ROOT;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = g_szRow;
        SendMessageW(h, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
      }
      break;
  }
  return h;
}

TEST(UiListScrollBarTest, RowsThatDoNotAllFitGetABarAndNoneRunsUnderIt) {
  struct Case {
    Kind eKind;
    int cRows;
    bool fBar;
  };
  // 100 pixels hold 5 or 6 rows of each kind.
  for (const Case& k : {Case{Kind::ListView, 3, false}, Case{Kind::ListView, 20, true}, Case{Kind::ListBox, 3, false},
                        Case{Kind::ListBox, 20, true}, Case{Kind::TreeView, 3, false}, Case{Kind::TreeView, 20, true}}) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(k.eKind) << ", " << k.cRows << " rows");
    HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 140, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hParent);
    ASSERT_NE(nullptr, MakeList(k.eKind, hParent, k.cRows));
    const std::string kstrPng =
        (std::filesystem::temp_directory_path() / ("UiListScrollBar-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
    std::filesystem::remove(kstrPng);
    // The list spans x 10..170, y 10..110; a bar is its right 16 pixels
    // (inside the frame of a list box or tree), arrows at both ends.
    int cDark = 0, cWhite = 0;
    for (int x = 155; x < 168; ++x)
      for (int y = 30; y < 90; ++y) {
        const COLORREF kcr = plat::PaintedPixel(hParent, x, y);
        if (GetRValue(kcr) < 0x80 && GetGValue(kcr) < 0x80 && GetBValue(kcr) < 0x80) ++cDark;
        if (kcr == RGB(255, 255, 255)) ++cWhite;
      }
    if (k.fBar) {
      EXPECT_EQ(0, cDark) << "no row is painted under the bar's track";
      EXPECT_EQ(0, cWhite) << "the track and thumb cover the bar's column";
      // The down arrow's dark triangle near the bottom.
      int cArrow = 0;
      for (int x = 155; x < 168; ++x)
        for (int y = 92; y < 108; ++y) {
          const COLORREF kcr = plat::PaintedPixel(hParent, x, y);
          if (GetRValue(kcr) < 0x80 && GetGValue(kcr) < 0x80 && GetBValue(kcr) < 0x80) ++cArrow;
        }
      EXPECT_GT(cArrow, 0);
    } else {
      EXPECT_GT(cWhite, 0) << "rows that fit leave the list's own background at its right";
    }
    DestroyWindow(hParent);
  }
}

}  // namespace
