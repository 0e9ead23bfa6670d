/*
 * Builds report-view lists, has them painted, and compares pixels, message results and font
 * measurements, so that what is drawn and what the control answers stay in step. Where pixels are
 * checked, the window is first saved as a PNG and then read through PaintedPixel; the file is only
 * a by-product and is removed. The 20-pixel header and 17-pixel rows are built into the expected
 * coordinates of several tests, so a change to the control's layout must be carried through to
 * them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiTypes.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uilistviewpaintingtest {

// Columns titled "Head", of these widths, left to right.
void AddColumns(HWND hList, std::initializer_list<int> ilWidths) {
  int c = 0;
  for (int iWidth : ilWidths) {
    // pszText is a writable pointer, so a literal will not do. The array outlives the SendMessageW
    // call, which returns before the loop's next pass.
    char16_t szTitle[] = u"Head";
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = iWidth;
    col.pszText = szTitle;
    // The index counts up from 0, which puts each new column to the right of the last.
    SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c++), reinterpret_cast<LPARAM>(&col));
  }
}

// Report view: a 20-pixel header, 17-pixel rows; the check box sits 2 pixels in.
TEST(UiListViewPainting, TheWindowPictureShowsHeaderRowsChecksAndSelection) {
  // The class must exist before CreateWindowExW can name it.
  plat::EnsureListViewClass();
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 140, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  // LVS_SHOWSELALWAYS keeps the selection drawn while the list lacks the focus, which this test
  // does not give it. The highlight counts below depend on that.
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 200, 110,
                               hParent, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(7)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  // A mask of 0 applies the whole value and does not mean that nothing changes.
  SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
  AddColumns(hList, {90, 90});
  for (int i = 0; i < 3; ++i) {
    char16_t szName[] = u"MMMM";
    char16_t szFax[] = u"8888";
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = i;
    item.pszText = szName;
    item.stateMask = LVIS_STATEIMAGEMASK;
    // Bits 12 to 15 hold the state image's number: 1 is an empty check box, 2 a ticked one. Row 1
    // therefore gets 0x2000, the others 0x1000.
    item.state = (i == 1 ? 2u : 1u) << 12;
    SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The row comes from wParam and the column from iSubItem, so the same struct can serve again
    // for the second cell.
    item.iSubItem = 1;
    item.pszText = szFax;
    SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // Row 1 is checked and row 2 selected, so no row has both marks and each can be tested by
  // itself.
  plat::SelectListRows(hList, {2});
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiListViewPainting-" + std::to_string(::getpid()) + ".png"))
          .string();
  ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
  EXPECT_TRUE(std::filesystem::file_size(kstrPng) > 0);
  // Takes points relative to the list, which sits at (10, 10) in the parent whose pixels are read.
  auto pixel = [&](int x, int y) { return plat::PaintedPixel(hParent, 10 + x, 10 + y); };
  auto countIn = [&](int iLeft, int iTop, int iRight, int iBottom, auto fnIs) {
    int c = 0;
    for (int y = iTop; y < iBottom; ++y)
      for (int x = iLeft; x < iRight; ++x) c += fnIs(pixel(x, y)) ? 1 : 0;
    return c;
  };
  auto dark = [](COLORREF cr) { return GetRValue(cr) < 0x60 && GetGValue(cr) < 0x60 && GetBValue(cr) < 0x60; };
  const COLORREF kcrHighlight = GetSysColor(COLOR_HIGHLIGHT);
  // The columns span 0..90 and 90..180. Each scan stays 2 pixels inside its column, so a line
  // between columns would not pass for text.
  EXPECT_GT(countIn(2, 2, 88, 19, dark), 0) << "first title";
  EXPECT_GT(countIn(92, 2, 178, 19, dark), 0) << "second title";
  struct Row {
    bool fChecked, fSelected;
  };
  // Must match the setup above, row by row.
  const Row kaRows[] = {{false, false}, {true, false}, {false, true}};
  for (int i = 0; i < 3; ++i) {
    // Row tops are 20, 37 and 54.
    const int kyTop = 20 + i * 17;
    // Inside the box: filled for a checked item, white for an unchecked one.
    EXPECT_EQ(kaRows[i].fChecked, dark(pixel(8, kyTop + 8))) << "row " << i;
    EXPECT_GT(countIn(92, kyTop + 1, 178, kyTop + 16, dark), 0) << "row " << i << ": second column's text";
    // Without full-row select only the first cell shows the selection.
    EXPECT_EQ(kaRows[i].fSelected, countIn(20, kyTop, 88, kyTop + 17, [&](COLORREF cr) { return cr == kcrHighlight; }) > 60)
        << "row " << i;
    EXPECT_EQ(0, countIn(92, kyTop, 178, kyTop + 17, [&](COLORREF cr) { return cr == kcrHighlight; })) << "row " << i;
  }
  // The three rows end at 20 + 51 = 71, so the scan runs from 72 to just above the list's lower
  // edge at 110.
  EXPECT_EQ(0, countIn(2, 20 + 3 * 17 + 1, 178, 108, dark)) << "no rows past the last item";
  DestroyWindow(hParent);
  std::filesystem::remove(kstrPng);
}


// A text wider than its column ends in "..." and keeps clear of the column's
// right edge, so it never reads as running into the next column's text.
TEST(UiListViewPainting, ATextTooWideForItsColumnEndsInAnEllipsisBeforeTheEdge) {
  plat::EnsureListViewClass();
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 60, hParent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(7)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  // Narrow enough that "pagesusers" cannot fit in the font chosen below.
  const int kcxColumn = 45;
  AddColumns(hList, {kcxColumn, 90});
  char16_t szWide[] = u"pagesusers";
  char16_t szNext[] = u"Printing";
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = szWide;
  SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  item.iSubItem = 1;
  item.pszText = szNext;
  SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  LOGFONTW lf{};
  // A negative height asks for the size of the characters, without the font's internal leading.
  lf.lfHeight = -12;
  const std::u16string kstrFace = u"DejaVu Sans";
  std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
  HFONT hFont = CreateFontIndirectW(&lf);
  SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  HDC hdc = GetDC(hList);
  // The dots are measured in the same font the list was given, since their width marks out the
  // area searched below. The old font goes back before the context is released.
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
  SIZE szDots{};
  GetTextExtentPoint32W(hdc, u"...", 3, &szDots);
  SelectObject(hdc, hOld);
  ReleaseDC(hList, hdc);
  RECT rcHeader{};
  // The header's height follows the font, so the first row's top is read from the header instead
  // of being taken as 20.
  GetClientRect(reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0)), &rcHeader);
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiListViewEllipsis-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(plat::SaveWindowPng(hParent, kstrPng));
  std::filesystem::remove(kstrPng);
  auto dark = [&](int x, int y) {
    const COLORREF kcr = plat::PaintedPixel(hParent, x, y);
    return GetRValue(kcr) < 0x80 && GetGValue(kcr) < 0x80 && GetBValue(kcr) < 0x80;
  };
  // The text is taken to start one pixel below the row's top, which puts its baseline at that
  // point plus the font's ascent.
  const int kyRow = rcHeader.bottom, kyBaseline = kyRow + 1 + static_cast<int>(tm.tmAscent);
  // The scan goes column by column from the left, so xLast ends as the rightmost column with a
  // dark pixel, or stays -1 if nothing was drawn. It stops at the column's edge so that "Printing"
  // is not counted.
  int xLast = -1;
  for (int x = 0; x < kcxColumn; ++x)
    for (int y = kyRow + 1; y < kyRow + 16; ++y)
      if (dark(x, y)) xLast = x;
  ASSERT_GT(xLast, 0);
  // With a width of 45 the last dark pixel may be at x 42 at most.
  EXPECT_LE(xLast, kcxColumn - 3) << "the text keeps a margin before the column's edge";
  // The last letters' width is the ellipsis: dots on the baseline, nothing above them.
  int cAbove = 0, cDots = 0;
  // Looks back from the last dark pixel by the width of the dots, less 2 pixels so that the edge
  // of the letter before them is not counted. If xLast were 40 and the dots 12 wide, this would
  // scan x 30..40.
  for (int x = xLast - szDots.cx + 2; x <= xLast; ++x)
    for (int y = kyRow + 1; y < kyRow + 16; ++y) {
      if (!dark(x, y)) continue;
      // Dots stay close to the baseline, so a dark pixel more than 3 above it belongs to a letter.
      // A text simply cut off at the edge would be caught here.
      if (y < kyBaseline - 3) ++cAbove;
      else ++cDots;
    }
  EXPECT_EQ(cAbove, 0);
  EXPECT_GT(cDots, 0);
  // The window goes first because the list still has the font set.
  DestroyWindow(hParent);
  DeleteObject(hFont);
}

// The report view's header is a child window along the top, as high as the
// list's font's text plus 6 pixels (20 without a font); the rows start under it.
TEST(UiListViewPainting, TheHeaderIsAChildWhoseHeightFollowsTheFont) {
  plat::EnsureListViewClass();
  HWND hParent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 140, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 200, 110, hParent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(7)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  // The header exists as soon as the list does, before it has a column.
  HWND hHeader = reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0));
  ASSERT_NE(nullptr, hHeader);
  EXPECT_EQ(hList, GetParent(hHeader));
  char16_t szClass[32] = {};
  ASSERT_GT(GetClassNameW(hHeader, szClass, 32), 0);
  EXPECT_EQ(std::u16string(WC_HEADERW), std::u16string(szClass));
  AddColumns(hList, {60, 90});
  char16_t szRow[] = u"Row";
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = szRow;
  SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(2, SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0));
  RECT rcOut{};
  // Two columns have the indexes 0 and 1, so 2 is the first to be refused.
  EXPECT_FALSE(SendMessageW(hHeader, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcOut)));
  struct Case {
    LONG lFont;  // 0: no font
  };
  // One list goes through all the fonts, so the header and the rows must move again at each change
  // and not only when the list is created.
  for (const Case& k : {Case{0}, Case{-9}, Case{-12}, Case{-20}}) {
    HFONT hFont = nullptr;
    int iExpected = 20;
    if (k.lFont != 0) {
      LOGFONTW lf{};
      lf.lfHeight = k.lFont;
      const std::u16string kstrFace = u"DejaVu Sans";
      std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
      hFont = CreateFontIndirectW(&lf);
      HDC hdc = GetDC(hList);
      HGDIOBJ hOld = SelectObject(hdc, hFont);
      TEXTMETRICW tm{};
      ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
      SelectObject(hdc, hOld);
      ReleaseDC(hList, hdc);
      // The expected height comes from the font's own metrics, so it holds whatever size the font
      // turns out to have.
      iExpected = static_cast<int>(tm.tmHeight) + 6;
    }
    SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    RECT rcHeader{}, rcWindow{};
    ASSERT_TRUE(GetClientRect(hHeader, &rcHeader));
    ASSERT_TRUE(GetWindowRect(hHeader, &rcWindow));
    EXPECT_EQ(iExpected, rcHeader.bottom - rcHeader.top) << k.lFont;
    // The header spans the list's full 200 pixels, although the columns fill only 150 of them.
    EXPECT_EQ(200, rcHeader.right - rcHeader.left) << k.lFont;
    // The parent is at 0 and the list at 10, so the header begins right at the list's top.
    EXPECT_EQ(10, rcWindow.top) << k.lFont;
    RECT rcItem{};
    ASSERT_TRUE(SendMessageW(hHeader, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem)));
    // The second column runs from 60 to 60 + 90 = 150, whatever the font.
    EXPECT_EQ(60, rcItem.left);
    EXPECT_EQ(150, rcItem.right);
    EXPECT_EQ(iExpected, rcItem.bottom) << k.lFont;
    RECT rcRow{};
    // The message reads from left which part of the row is wanted, then overwrites the struct with
    // the rectangle.
    rcRow.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow)));
    EXPECT_EQ(iExpected, rcRow.top) << k.lFont;
    // A click just above the first row is on the header, just under it on the row.
    plat::SelectListRows(hList, {});
    // With no font the two clicks are at y 19 and y 21. The selection was cleared just before, or
    // the row selected in the previous pass would still be counted.
    SendMessageW(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(20, iExpected - 1));
    EXPECT_EQ(0, SendMessageW(hList, LVM_GETSELECTEDCOUNT, 0, 0)) << k.lFont;
    SendMessageW(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(20, iExpected + 1));
    EXPECT_EQ(1, SendMessageW(hList, LVM_GETSELECTEDCOUNT, 0, 0)) << k.lFont;
    // The list lets go of the font before it is deleted, so it is not left drawing with a dead
    // handle.
    SendMessageW(hList, WM_SETFONT, 0, FALSE);
    if (hFont != nullptr) DeleteObject(hFont);
  }
  HWND hBare = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT | 0x4000u /* no column header */, 0, 0, 100, 50,
                               hParent, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hBare);
  // A list without a header answers zero, so a caller has to check the result before using it as a
  // window.
  EXPECT_EQ(0, SendMessageW(hBare, LVM_GETHEADER, 0, 0));
  DestroyWindow(hParent);
}

// A hit test finds the row under a point as the rows are painted: the first
// column's text is the label, its left 16 pixels the picture when the list
// has small pictures; another column counts only with full-row select.
TEST(UiListViewPainting, AHitTestFindsTheRowAndWhereOnItThePointLies) {
  plat::EnsureListViewClass();
  // The list is itself the popup here, so there is no parent to destroy and the points below are
  // in its own coordinates.
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_POPUP | LVS_REPORT, 0, 0, 200, 110, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  AddColumns(hList, {90, 90});
  for (int i = 0; i < 2; ++i) {
    char16_t szName[] = u"Row";
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = szName;
    SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  struct Case {
    int x, y;
    bool fFullRow;
    int iItem;
    UINT uFlags;
  };
  // Row 0 covers y 20..36 and row 1 covers 37..53, so y 25 hits the first, 42 the second, 55 none,
  // and 10 is in the header. The point at x 5 counts as label because the list has no small
  // pictures. x 120 is in the second column and needs full-row select; x 185 is past the columns'
  // end at 180 and misses even with it.
  const Case kaCases[] = {{30, 20 + 5, false, 0, LVHT_ONITEMLABEL},  {5, 20 + 17 + 5, false, 1, LVHT_ONITEMLABEL},
                          {120, 25, false, -1, LVHT_NOWHERE},      {120, 25, true, 0, LVHT_ONITEMLABEL},
                          {30, 20 + 2 * 17 + 1, false, -1, LVHT_NOWHERE}, {30, 10, false, -1, LVHT_NOWHERE},
                          {185, 25, true, -1, LVHT_NOWHERE}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " " << k.fFullRow);
    // wParam names the styles to change and lParam their new values, so a value of 0 under this
    // mask clears what an earlier case switched on.
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, k.fFullRow ? LVS_EX_FULLROWSELECT : 0);
    LVHITTESTINFO o{};
    o.pt = POINT{k.x, k.y};
    // The row is given both as the result and in the struct, and the two must agree, also when
    // both are -1.
    EXPECT_EQ(SendMessageW(hList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&o)), k.iItem);
    EXPECT_EQ(o.iItem, k.iItem);
    EXPECT_EQ(o.flags, k.uFlags);
  }
  DestroyWindow(hList);
}

}  // namespace uilistviewpaintingtest

// A text's width in a list is its width in the list's font, the one its
// cells and titles are drawn in: with no font set, the list's own.
TEST(UiListViewPainting, AStringsWidthIsItsWidthInTheListsFont) {
  plat::EnsureListViewClass();
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_POPUP | LVS_REPORT, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  const auto kfnWidth = [&](const char16_t* psz) {
    return static_cast<int>(SendMessageW(hList, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(psz)));
  };
  // The reference value: the same text measured directly in a given font, on the list's own device
  // context.
  const auto kfnMeasured = [&](HFONT hFont, const char16_t* psz) {
    HDC hdc = GetDC(hList);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SIZE size{};
    GetTextExtentPoint32W(hdc, psz, static_cast<int>(std::char_traits<char16_t>::length(psz)), &size);
    SelectObject(hdc, hOld);
    ReleaseDC(hList, hdc);
    return static_cast<int>(size.cx);
  };
  LOGFONTW lf{};
  lf.lfHeight = -12;
  const std::u16string kstrFace = u"DejaVu Sans";
  std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
  // Stands for the font the list uses when none was set. The comparison below holds only while the
  // control's own font is this face at this height.
  HFONT hOwn = CreateFontIndirectW(&lf);
  lf.lfHeight = -20;
  HFONT hLarge = CreateFontIndirectW(&lf);
  EXPECT_EQ(kfnWidth(u""), 0);
  EXPECT_GT(kfnWidth(u"Kopien"), 20);
  // No WM_SETFONT has been sent yet, so this tests the list's own font.
  EXPECT_EQ(kfnWidth(u"Kopien"), kfnMeasured(hOwn, u"Kopien"));
  SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hLarge), FALSE);
  // The same text again after the change, so a width remembered from the old font would fail here.
  EXPECT_EQ(kfnWidth(u"Kopien"), kfnMeasured(hLarge, u"Kopien"));
  // Makes sure the two fonts really differ in width; otherwise the checks above could pass with
  // the new font ignored.
  EXPECT_GT(kfnWidth(u"Kopien"), kfnMeasured(hOwn, u"Kopien"));
  // A null text has width 0, the same as an empty one.
  EXPECT_EQ(SendMessageW(hList, LVM_GETSTRINGWIDTHW, 0, 0), 0);
  // hLarge is still set in the list, so the window goes before the fonts.
  DestroyWindow(hList);
  DeleteObject(hOwn);
  DeleteObject(hLarge);
}
