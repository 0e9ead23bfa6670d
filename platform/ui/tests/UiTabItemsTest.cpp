#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"

#include "PropertySheets.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiMouseCapture.h"
#include "UiPaint.h"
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

namespace {

// What a tab control's parent heard, and whether it refuses the next change.
struct TabNotes {
  std::vector<UINT> vCodes;
  bool fRefuse = false;
};
TabNotes g_oTabNotes;

LRESULT TabParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_NOTIFY) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  const UINT kuCode = reinterpret_cast<const NMHDR*>(lParam)->code;
  g_oTabNotes.vCodes.push_back(kuCode);
  return kuCode == static_cast<UINT>(TCN_SELCHANGING) && g_oTabNotes.fRefuse ? TRUE : FALSE;
}

// A click on an item selects it after its parent heard TCN_SELCHANGING and
// let it go, and then tells TCN_SELCHANGE; a refusal keeps the selection; a
// click on the selected item or the display area says nothing. Left to right
// and mirrored alike.
TEST(UiTabItemsTest, AClickOnAnItemSelectsItUnlessTheParentRefuses) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = TabParentProc;
  wc.lpszClassName = u"TabItemsTestParent";
  RegisterClassExW(&wc);
  for (const DWORD kdwEx : {DWORD{0}, DWORD{WS_EX_LAYOUTRTL}}) {
    SCOPED_TRACE(kdwEx);
    g_oTabNotes = TabNotes{};
    const HWND hTop = CreateWindowExW(kdwEx, u"TabItemsTestParent", u"", WS_POPUP | WS_VISIBLE, 7000, 4000, 300, 300,
                                      nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hTop, nullptr);
    const HWND hTab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, hTop,
                                      reinterpret_cast<HMENU>(42), nullptr, nullptr);
    for (const char16_t* psz : {u"Job", u"Colour"}) {
      TCITEMW oItem{};
      oItem.mask = TCIF_TEXT;
      oItem.pszText = const_cast<LPWSTR>(psz);
      SendMessageW(hTab, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&oItem));
    }
    SendMessageW(hTab, TCM_SETCURSEL, 0, 0);
    const auto ItemCentre = [hTab](int i) {
      RECT rc{};
      SendMessageW(hTab, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rc));
      POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
      MapWindowPoints(hTab, nullptr, &pt, 1);
      return pt;
    };
    const UINT kuChanging = static_cast<UINT>(TCN_SELCHANGING), kuChange = static_cast<UINT>(TCN_SELCHANGE);
    g_oTabNotes.fRefuse = true;
    plat::ClickScreenPointForTesting(ItemCentre(1));
    EXPECT_EQ(SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 0) << "refused";
    EXPECT_EQ(g_oTabNotes.vCodes, std::vector<UINT>{kuChanging});
    g_oTabNotes = TabNotes{};
    plat::ClickScreenPointForTesting(ItemCentre(1));
    EXPECT_EQ(SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(g_oTabNotes.vCodes, (std::vector<UINT>{kuChanging, kuChange}));
    g_oTabNotes = TabNotes{};
    plat::ClickScreenPointForTesting(ItemCentre(1));
    RECT rcTab{};
    GetWindowRect(hTab, &rcTab);
    plat::ClickScreenPointForTesting(POINT{(rcTab.left + rcTab.right) / 2, rcTab.bottom - 3});
    EXPECT_EQ(SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(g_oTabNotes.vCodes.empty()) << "the selected item and the display area";
    DestroyWindow(hTop);
  }
}

}  // namespace

namespace {

// The dark pixels of a rectangle, cut to their bounding box, as rows of '#'
// and '.'.
template <typename Pixel>
std::vector<std::string> InkOf(const RECT& krc, Pixel fnPixel) {
  const auto kDark = [&](LONG x, LONG y) {
    const COLORREF kcr = fnPixel(x, y);
    return GetRValue(kcr) < 0x60 && GetGValue(kcr) < 0x60 && GetBValue(kcr) < 0x60;
  };
  LONG xMin = krc.right, xMax = krc.left - 1, yMin = krc.bottom, yMax = krc.top - 1;
  for (LONG y = krc.top; y < krc.bottom; ++y)
    for (LONG x = krc.left; x < krc.right; ++x)
      if (kDark(x, y)) xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
  std::vector<std::string> vRows;
  for (LONG y = yMin; y <= yMax; ++y) {
    std::string str;
    for (LONG x = xMin; x <= xMax; ++x) str += kDark(x, y) ? '#' : '.';
    vRows.push_back(str);
  }
  return vRows;
}

// A tab item's text in a window's picture is painted as text is on the
// screen, glyph for glyph, in the pictures' font (filled outlines lost the bar
// of a lower-case e and the stem of a capital L at the sheets' size).
TEST(UiTabItemsTest, AnItemsTextIsPaintedAsTheScreenPaintsText) {
  const HWND hTop =
      CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hTop, nullptr);
  const HWND hTab =
      CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 280, 80, hTop, nullptr, nullptr, nullptr);
  for (const char16_t* psz : {u"Paper", u"Image Layout"}) {
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    oItem.pszText = const_cast<LPWSTR>(psz);
    SendMessageW(hTab, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&oItem));
  }
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiTabItemsText-" + std::to_string(::getpid()) + ".png")).string();
  RECT rcItem{};
  ASSERT_TRUE(SendMessageW(hTab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem)));
  // Inside the item's frame, clear of its edges.
  const RECT krcText{10 + rcItem.left + 2, 10 + rcItem.top + 2, 10 + rcItem.right - 2, 10 + rcItem.bottom - 1};
  // The window's picture, and the picture with the children that paint
  // themselves laid over it: the tab control shows its text once in both.
  std::vector<std::vector<std::string>> vItems;
  for (bool (*pfnSave)(HWND, const std::string&) : {&plat::SaveWindowPng, &plat::SaveWindowTreePng}) {
    ASSERT_TRUE(pfnSave(hTop, kstrPng));
    std::filesystem::remove(kstrPng);
    vItems.push_back(InkOf(krcText, [&](LONG x, LONG y) { return plat::PaintedPixel(hTop, x, y); }));
  }
  DestroyWindow(hTop);

  // The same text on a white memory context in the pictures' font.
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP hbm = CreateCompatibleBitmap(hdc, 120, 30);
  HGDIOBJ hbmOld = SelectObject(hdc, hbm);
  HBRUSH hbrWhite = CreateSolidBrush(RGB(255, 255, 255));
  const RECT krcAll{0, 0, 120, 30};
  FillRect(hdc, &krcAll, hbrWhite);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  const std::u16string kstrFace = u"DejaVu Sans";
  std::copy(kstrFace.begin(), kstrFace.end(), lf.lfFaceName);
  HFONT hFont = CreateFontIndirectW(&lf);
  HGDIOBJ hFontOld = SelectObject(hdc, hFont);
  SetBkMode(hdc, TRANSPARENT);
  TextOutW(hdc, 4, 4, u"Image Layout", 12);
  const std::vector<std::string> kvScreen = InkOf(krcAll, [&](LONG x, LONG y) { return GetPixel(hdc, x, y); });
  SelectObject(hdc, hFontOld);
  SelectObject(hdc, hbmOld);
  DeleteObject(hFont);
  DeleteObject(hbrWhite);
  DeleteObject(hbm);
  DeleteDC(hdc);
  ASSERT_FALSE(kvScreen.empty());
  EXPECT_EQ(vItems[0], kvScreen) << "the window's picture";
  EXPECT_EQ(vItems[1], kvScreen) << "the picture with its children";
}

}  // namespace

namespace {

// A push button's text in a window's picture sits in its middle, as the
// platform draws it; one whose style puts it left starts at its edge.
TEST(UiWindowPictureTest, APushButtonsTextIsCentredUnlessItsStylePutsItLeft) {
  const HWND hTop =
      CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hTop, nullptr);
  const HWND hCentred = CreateWindowExW(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 24,
                                        hTop, nullptr, nullptr, nullptr);
  const HWND hLeft = CreateWindowExW(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_LEFT, 10, 50, 100,
                                     24, hTop, nullptr, nullptr, nullptr);
  ASSERT_NE(hCentred, nullptr);
  ASSERT_NE(hLeft, nullptr);
  const std::string kstrPng =
      (std::filesystem::temp_directory_path() / ("UiButtonText-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(plat::SaveWindowPng(hTop, kstrPng));
  std::filesystem::remove(kstrPng);
  // The text's ink inside each button's frame: its first and last columns
  // and rows.
  const auto Extent = [&](LONG yTop) {
    RECT rcInk{1000, 1000, -1, -1};
    for (LONG y = yTop + 2; y < yTop + 22; ++y)
      for (LONG x = 12; x < 108; ++x) {
        const COLORREF kcr = plat::PaintedPixel(hTop, x, y);
        if (GetRValue(kcr) < 0x60 && GetGValue(kcr) < 0x60 && GetBValue(kcr) < 0x60)
          rcInk = RECT{std::min(rcInk.left, x), std::min(rcInk.top, y), std::max(rcInk.right, x), std::max(rcInk.bottom, y)};
      }
    return rcInk;
  };
  const RECT krcCentred = Extent(10), krcLeft = Extent(50);
  DestroyWindow(hTop);
  ASSERT_GE(krcCentred.right, krcCentred.left);
  ASSERT_GE(krcLeft.right, krcLeft.left);
  EXPECT_LE(std::abs((krcCentred.left - 10) - (110 - 1 - krcCentred.right)), 2) << "left and right margins";
  EXPECT_LE(std::abs((krcCentred.top - 10) - (34 - 1 - krcCentred.bottom)), 3) << "top and bottom margins";
  EXPECT_LT(krcLeft.left, 18);
}

}  // namespace
