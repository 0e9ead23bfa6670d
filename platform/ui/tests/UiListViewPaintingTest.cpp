#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DialogRobot.h"
#include "GdiTypes.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uilistviewpaintingtest {

// Report view: a 20-pixel header, 17-pixel rows; the check box sits 2 pixels in.
TEST(UiListViewPainting, TheWindowPictureShowsHeaderRowsChecksAndSelection) {
  plat::EnsureListViewClass();
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 140, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 200, 110,
                               hParent, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(7)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
  for (int c = 0; c < 2; ++c) {
    char16_t szTitle[] = u"Head";
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 90;
    col.pszText = szTitle;
    SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  for (int i = 0; i < 3; ++i) {
    char16_t szName[] = u"MMMM";
    char16_t szFax[] = u"8888";
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = i;
    item.pszText = szName;
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = (i == 1 ? 2u : 1u) << 12;
    SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = szFax;
    SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  plat::SelectListRows(hList, {2});
  const std::string kstrPng = (std::filesystem::temp_directory_path() / "UiListViewPainting.png").string();
  ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
  EXPECT_TRUE(std::filesystem::file_size(kstrPng) > 0);
  auto pixel = [&](int x, int y) { return plat::PaintedPixel(hParent, 10 + x, 10 + y); };
  auto countIn = [&](int iLeft, int iTop, int iRight, int iBottom, auto fnIs) {
    int c = 0;
    for (int y = iTop; y < iBottom; ++y)
      for (int x = iLeft; x < iRight; ++x) c += fnIs(pixel(x, y)) ? 1 : 0;
    return c;
  };
  auto dark = [](COLORREF cr) { return GetRValue(cr) < 0x60 && GetGValue(cr) < 0x60 && GetBValue(cr) < 0x60; };
  const COLORREF kcrHighlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(countIn(2, 2, 88, 19, dark), 0) << "first title";
  EXPECT_GT(countIn(92, 2, 178, 19, dark), 0) << "second title";
  struct Row {
    bool fChecked, fSelected;
  };
  const Row kaRows[] = {{false, false}, {true, false}, {false, true}};
  for (int i = 0; i < 3; ++i) {
    const int kyTop = 20 + i * 17;
    // Inside the box: filled for a checked item, white for an unchecked one.
    EXPECT_EQ(kaRows[i].fChecked, dark(pixel(8, kyTop + 8))) << "row " << i;
    EXPECT_GT(countIn(92, kyTop + 1, 178, kyTop + 16, dark), 0) << "row " << i << ": second column's text";
    // Without full-row select only the first cell shows the selection.
    EXPECT_EQ(kaRows[i].fSelected, countIn(20, kyTop, 88, kyTop + 17, [&](COLORREF cr) { return cr == kcrHighlight; }) > 60)
        << "row " << i;
    EXPECT_EQ(0, countIn(92, kyTop, 178, kyTop + 17, [&](COLORREF cr) { return cr == kcrHighlight; })) << "row " << i;
  }
  EXPECT_EQ(0, countIn(2, 20 + 3 * 17 + 1, 178, 108, dark)) << "no rows past the last item";
  DestroyWindow(hParent);
  std::filesystem::remove(kstrPng);
}

}  // namespace uilistviewpaintingtest
