#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiMouseCapture.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiRangeControls.h"
#include "UiToolTipTracking.h"
#include "UiWindows.h"

namespace {

HINSTANCE const khLayoutInstance = reinterpret_cast<HINSTANCE>(0x5087);
constexpr LPCWSTR kpszLayoutClass = u"UiWindowLayoutTestClass";

class UiWindowLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = khLayoutInstance;
    wc.lpszClassName = kpszLayoutClass;
    RegisterClassExW(&wc);
  }
  void TearDown() override {
    for (HWND hwnd : m_vWindows) DestroyWindow(hwnd);
  }
  HWND Create(DWORD dwExStyle, DWORD dwStyle, HWND hwndParent) {
    const HWND hwnd = CreateWindowExW(dwExStyle, kpszLayoutClass, u"", dwStyle, 0, 0, 40, 10, hwndParent, nullptr,
                                      khLayoutInstance, nullptr);
    if (hwndParent == nullptr) m_vWindows.push_back(hwnd);
    return hwnd;
  }
  static DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)); }
  // The layouts of the window's own context and of its paint context.
  static std::pair<DWORD, DWORD> Layouts(HWND hwnd) {
    const HDC hdc = GetDC(hwnd);
    const DWORD kdwDc = GetLayout(hdc);
    ReleaseDC(hwnd, hdc);
    PAINTSTRUCT ps{};
    const HDC hdcPaint = BeginPaint(hwnd, &ps);
    const DWORD kdwPaint = GetLayout(hdcPaint);
    EndPaint(hwnd, &ps);
    return {kdwDc, kdwPaint};
  }

 private:
  std::vector<HWND> m_vWindows;
};

TEST_F(UiWindowLayoutTest, RightToLeftWindowsAndTheirChildrenPaintMirrored) {
  struct Case {
    const char* pszName;
    DWORD dwParentEx;   // the top window's extended style
    DWORD dwChildEx;    // what the child asks for
    DWORD dwParentLayout, dwChildLayout;
  };
  const Case kaCases[] = {
      {"left to right", 0, 0, 0, 0},
      {"right to left, inherited", WS_EX_LAYOUTRTL, 0, LAYOUT_RTL, LAYOUT_RTL},
      {"kept by the parent", WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, 0, LAYOUT_RTL, 0},
      {"child alone", 0, WS_EX_LAYOUTRTL, 0, LAYOUT_RTL},
      {"child's own bit does not stop it", WS_EX_LAYOUTRTL, WS_EX_NOINHERITLAYOUT, LAYOUT_RTL, LAYOUT_RTL},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    const HWND hwndTop = Create(k.dwParentEx, WS_POPUP, nullptr);
    const HWND hwndChild = Create(k.dwChildEx, WS_CHILD, hwndTop);
    const HWND hwndGrandChild = Create(0, WS_CHILD, hwndChild);
    ASSERT_NE(hwndChild, nullptr);
    ASSERT_NE(hwndGrandChild, nullptr);
    EXPECT_EQ(Layouts(hwndTop), std::make_pair(k.dwParentLayout, k.dwParentLayout));
    EXPECT_EQ(Layouts(hwndChild), std::make_pair(k.dwChildLayout, k.dwChildLayout));
    EXPECT_EQ((ExStyle(hwndChild) & WS_EX_LAYOUTRTL) != 0, k.dwChildLayout != 0) << "the style says so too";
    // The grandchild inherits from the child, whatever the top window is.
    const bool kfGrandChildRtl =
        k.dwChildLayout != 0 && (ExStyle(hwndChild) & WS_EX_NOINHERITLAYOUT) == 0;
    EXPECT_EQ(Layouts(hwndGrandChild).first, kfGrandChildRtl ? LAYOUT_RTL : 0u);
  }
}

TEST_F(UiWindowLayoutTest, OwnedPopupsAndLaterStyleChangesFollowTheirOwnBit) {
  const HWND hwndTop = Create(WS_EX_LAYOUTRTL, WS_POPUP, nullptr);
  const HWND hwndOwned = Create(0, WS_POPUP, hwndTop);
  EXPECT_EQ(Layouts(hwndOwned).first, 0u) << "only children inherit";
  SetWindowLongW(hwndTop, GWL_EXSTYLE, 0);
  EXPECT_EQ(Layouts(hwndTop).first, 0u);
  SetWindowLongW(hwndOwned, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYOUTRTL));
  EXPECT_EQ(Layouts(hwndOwned).first, LAYOUT_RTL);
  DestroyWindow(hwndOwned);
}

TEST_F(UiWindowLayoutTest, MirroredContextPaintsFromTheRightEdge) {
  for (const DWORD kdwEx : {DWORD{0}, DWORD{WS_EX_LAYOUTRTL}}) {
    SCOPED_TRACE(kdwEx);
    const HWND hwnd = Create(kdwEx, WS_POPUP, nullptr);
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hwnd, &ps);
    const HBRUSH hbr = CreateSolidBrush(RGB(255, 0, 0));
    const RECT krc{0, 0, 3, 10};
    FillRect(hdc, &krc, hbr);
    DeleteObject(hbr);
    EndPaint(hwnd, &ps);
    const HDC hdcRead = GetDC(hwnd);
    SetLayout(hdcRead, 0);  // device pixels
    const bool kfRtl = kdwEx != 0;
    EXPECT_EQ(GetPixel(hdcRead, kfRtl ? 39 : 0, 5), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(hdcRead, kfRtl ? 0 : 39, 5), RGB(255, 0, 0));
    ReleaseDC(hwnd, hdcRead);
  }
}

// The picture of an RTL dialog's own controls is the LTR one mirrored: each
// control at its mirrored place, its box on the other side, its text run at
// the mirrored place with readable glyphs (moved, not turned over).
// Statics and multi-line edits break their text at line ends, as the platform
// draws them (a summary's trailing line end showed as two boxes); a one-line
// edit keeps its text on one line.
TEST_F(UiWindowLayoutTest, TextOfStaticsAndMultiLineEditsBreaksAtLineEnds) {
  constexpr LONG kcx = 160, kcy = 60;
  const std::filesystem::path kDir =
      std::filesystem::temp_directory_path() / ("UiWindowLayoutTestLines-" + std::to_string(::getpid()));
  std::filesystem::create_directories(kDir);
  // Ink inside the control (anything but its face or frame) in a band of rows.
  auto inkRows = [&](LPCWSTR pszClass, DWORD dwStyle, LPCWSTR pszText) {
    const HWND hDlg =
        CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, kcx, kcy, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hDlg, nullptr);
    CreateWindowExW(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, 4, 4, 120, 50, hDlg,
                    reinterpret_cast<HMENU>(11), nullptr, nullptr);
    EXPECT_TRUE(plat::SaveWindowPng(hDlg, (kDir / "lines.png").string()));
    std::vector<std::vector<bool>> v(kcy, std::vector<bool>(kcx, false));
    for (LONG y = 6; y < 52; ++y)
      for (LONG x = 6; x < 122; ++x) {
        const COLORREF kcr = plat::PaintedPixel(hDlg, x, y);
        v[y][x] = kcr != RGB(0xF0, 0xF0, 0xF0) && kcr != RGB(0xFF, 0xFF, 0xFF);
      }
    DestroyWindow(hDlg);
    return v;
  };
  auto lastInkRow = [](const std::vector<std::vector<bool>>& krv) {
    LONG y = -1;
    for (LONG i = 0; i < static_cast<LONG>(krv.size()); ++i)
      for (bool f : krv[i])
        if (f) y = i;
    return y;
  };
  const struct {
    LPCWSTR pszClass;
    DWORD dwStyle;
  } kaLineBreaking[] = {{u"STATIC", 0}, {u"EDIT", ES_MULTILINE | ES_READONLY}};
  for (const auto& k : kaLineBreaking) {
    SCOPED_TRACE(reinterpret_cast<const char16_t*>(k.pszClass)[0] == u'S' ? "static" : "multi-line edit");
    // A trailing line end draws nothing.
    EXPECT_EQ(inkRows(k.pszClass, k.dwStyle, u"Copies: 1\r\n"), inkRows(k.pszClass, k.dwStyle, u"Copies: 1"));
    // A second line stands below the first.
    const LONG kyOne = lastInkRow(inkRows(k.pszClass, k.dwStyle, u"One"));
    const LONG kyTwo = lastInkRow(inkRows(k.pszClass, k.dwStyle, u"One\r\nTwo"));
    ASSERT_GT(kyOne, 0);
    EXPECT_GT(kyTwo, kyOne + 6);
  }
  // A one-line edit: no second line.
  const LONG kyEdit = lastInkRow(inkRows(u"EDIT", ES_READONLY, u"One\r\nTwo"));
  EXPECT_LE(kyEdit, lastInkRow(inkRows(u"EDIT", ES_READONLY, u"One")) + 2);
  std::filesystem::remove_all(kDir);
}

TEST_F(UiWindowLayoutTest, DialogPictureOfStandInControlsIsMirroredWithReadableText) {
  constexpr LONG kcx = 160, kcy = 60;
  const std::filesystem::path kDir =
      std::filesystem::temp_directory_path() / ("UiWindowLayoutTest-" + std::to_string(::getpid()));
  std::filesystem::create_directories(kDir);
  // Ink (anything but the dialog's face) per picture, row by row.
  std::vector<std::vector<bool>> avInk[2];
  COLORREF acrBoxEdge[2] = {};
  for (int i = 0; i < 2; ++i) {
    const HWND hDlg = CreateWindowExW(i == 0 ? 0u : WS_EX_LAYOUTRTL, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, kcx,
                                      kcy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hDlg, nullptr);
    CreateWindowExW(0, u"STATIC", u"Hello there", WS_CHILD | WS_VISIBLE, 4, 4, 120, 16, hDlg,
                    reinterpret_cast<HMENU>(11), nullptr, nullptr);
    CreateWindowExW(0, u"BUTTON", u"Check me", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 60, 26, 90, 20, hDlg,
                    reinterpret_cast<HMENU>(12), nullptr, nullptr);
    const std::string kstrPath = (kDir / (i == 0 ? "ltr.png" : "rtl.png")).string();
    EXPECT_TRUE(plat::SaveWindowPng(hDlg, kstrPath));
    EXPECT_TRUE(std::filesystem::file_size(kstrPath) > 0);
    avInk[i].assign(kcy, std::vector<bool>(kcx, false));
    for (LONG y = 0; y < kcy; ++y)
      for (LONG x = 0; x < kcx; ++x) avInk[i][y][x] = plat::PaintedPixel(hDlg, x, y) != RGB(0xF0, 0xF0, 0xF0);
    // The check box's left edge in LTR (x 60), its mirror (x 99) in RTL.
    acrBoxEdge[i] = plat::PaintedPixel(hDlg, i == 0 ? 60 : kcx - 1 - 60, 36);
    DestroyWindow(hDlg);
  }
  EXPECT_EQ(acrBoxEdge[0], RGB(0x7A, 0x7A, 0x7A));
  EXPECT_EQ(acrBoxEdge[1], acrBoxEdge[0]);
  // The columns holding ink in a band of rows.
  auto columns = [&](int i, LONG yTop, LONG yBottom, LONG xFrom, LONG xTo) {
    std::pair<LONG, LONG> ext{kcx, -1};
    for (LONG y = yTop; y < yBottom; ++y)
      for (LONG x = xFrom; x < xTo; ++x)
        if (avInk[i][y][x]) ext = {std::min(ext.first, x), std::max(ext.second, x)};
    return ext;
  };
  // The static's text: mirrored place, same glyph columns.
  const auto kTextLtr = columns(0, 4, 20, 0, kcx), kTextRtl = columns(1, 4, 20, 0, kcx);
  // The run's cell is mirrored, not its ink: the glyphs' side bearings may
  // move the ink by a pixel or two, never its width.
  auto mirroredNear = [&](std::pair<LONG, LONG> ltr, std::pair<LONG, LONG> rtl) {
    EXPECT_EQ(rtl.second - rtl.first, ltr.second - ltr.first);
    EXPECT_NEAR(rtl.first, kcx - 1 - ltr.second, 3);
  };
  ASSERT_LT(kTextLtr.first, kTextLtr.second);
  mirroredNear(kTextLtr, kTextRtl);
  const LONG kdx = kTextRtl.first - kTextLtr.first;
  for (LONG y = 4; y < 20; ++y)
    for (LONG x = kTextLtr.first; x <= kTextLtr.second; ++x)
      EXPECT_EQ(avInk[1][y][x + kdx], avInk[0][y][x]) << "glyphs read the same at " << x << "," << y;
  // The check box's label: left of its box in RTL, right of it in LTR.
  const auto kLabelLtr = columns(0, 26, 46, 73, kcx), kLabelRtl = columns(1, 26, 46, 0, kcx - 73);
  ASSERT_LT(kLabelLtr.first, kLabelLtr.second);
  mirroredNear(kLabelLtr, kLabelRtl);
  EXPECT_LT(kLabelRtl.second, kcx - 1 - 72) << "left of the box";
  std::filesystem::remove_all(kDir);
}

// Positions inside a right-to-left parent are measured from its right edge,
// and every call that maps or hit-tests positions measures the same way.
TEST_F(UiWindowLayoutTest, ChildrenOfRightToLeftParentsArePlacedFromTheRightEdge) {
  struct Case {
    const char* pszName;
    DWORD dwParentEx;
    bool fMirrored;
  };
  const Case kaCases[] = {
      {"left to right", 0, false},
      {"right to left", WS_EX_LAYOUTRTL, true},
      {"right to left, layout kept from the children", WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT, true},
  };
  constexpr LONG kxTop = 5000, kyTop = 3000, kcxTop = 200;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    const HWND hwndTop = CreateWindowExW(k.dwParentEx, kpszLayoutClass, u"", WS_POPUP | WS_VISIBLE, kxTop, kyTop, kcxTop,
                                         100, nullptr, nullptr, khLayoutInstance, nullptr);
    const HWND hwndChild = CreateWindowExW(0, kpszLayoutClass, u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, hwndTop,
                                           nullptr, khLayoutInstance, nullptr);
    ASSERT_NE(hwndChild, nullptr);
    // Where a logical x of the top window's client area shows on the screen,
    // as an edge and as a pixel.
    auto edge = [&](LONG x) { return k.fMirrored ? kxTop + kcxTop - x : kxTop + x; };
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(hwndChild, &rc));
    EXPECT_EQ(rc.left, k.fMirrored ? edge(40) : edge(10));
    EXPECT_EQ(rc.right, k.fMirrored ? edge(10) : edge(40));
    EXPECT_EQ(rc.top, kyTop + 20);
    EXPECT_EQ(rc.bottom, kyTop + 60);
    RECT rcClient{};
    GetClientRect(hwndChild, &rcClient);
    EXPECT_EQ(rcClient.right, 30);
    EXPECT_EQ(rcClient.bottom, 40);
    // The screen rectangle back in the parent's terms is the placement given.
    RECT rcMapped = rc;
    MapWindowPoints(nullptr, hwndTop, reinterpret_cast<POINT*>(&rcMapped), 2);
    EXPECT_EQ(rcMapped.left, 10);
    EXPECT_EQ(rcMapped.right, 40);
    EXPECT_EQ(rcMapped.top, 20);
    // The window's client area on the screen is the window's own rectangle.
    WINDOWINFO oInfo{};
    oInfo.cbSize = sizeof(oInfo);
    ASSERT_TRUE(GetWindowInfo(hwndChild, &oInfo));
    EXPECT_EQ(oInfo.rcClient.left, rc.left);
    EXPECT_EQ(oInfo.rcClient.right, rc.right);
    EXPECT_EQ(oInfo.rcClient.top, rc.top);
    // Points, one by one (no rectangle swap).
    POINT pt{10, 20};
    ClientToScreen(hwndTop, &pt);
    EXPECT_EQ(pt.x, edge(10));
    EXPECT_EQ(pt.y, kyTop + 20);
    ScreenToClient(hwndTop, &pt);
    EXPECT_EQ(pt.x, 10);
    POINT aptPair[2] = {{10, 0}, {40, 0}};
    MapWindowPoints(hwndTop, nullptr, aptPair, 1);
    EXPECT_EQ(aptPair[0].x, edge(10)) << "one point is never swapped";
    // From the child (mirrored too when it took the parent's layout) to its parent.
    const bool kfChildMirrored = (GetWindowLongW(hwndChild, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    POINT ptInChild{0, 0};
    MapWindowPoints(hwndChild, hwndTop, &ptInChild, 1);
    EXPECT_EQ(ptInChild.x, kfChildMirrored == k.fMirrored ? 10 : 40);
    EXPECT_EQ(ptInChild.y, 20);

    // Hit-testing in the parent's terms and on the screen.
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{12, 25}), hwndChild);
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{10, 20}), hwndChild);
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{39, 59}), hwndChild);
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{40, 25}), hwndTop);
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{kcxTop - 12, 25}), hwndTop) << "the unmirrored place is empty";
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{-1, 25}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{(rc.left + rc.right) / 2, kyTop + 30}), hwndChild);
    EXPECT_EQ(WindowFromPoint(POINT{kxTop + kcxTop - 1 - (rc.left + rc.right) / 2 + kxTop, kyTop + 30}), hwndTop);
    ShowWindow(hwndChild, SW_HIDE);
    EXPECT_EQ(ChildWindowFromPoint(hwndTop, POINT{12, 25}), hwndChild) << "all children count";
    EXPECT_EQ(ChildWindowFromPointEx(hwndTop, POINT{12, 25}, CWP_SKIPINVISIBLE), hwndTop);
    EXPECT_EQ(WindowFromPoint(POINT{(rc.left + rc.right) / 2, kyTop + 30}), hwndTop);
    ShowWindow(hwndChild, SW_SHOW);

    // Moving keeps measuring from the right edge; a size change alone keeps
    // the given x, so a mirrored child grows leftwards.
    MoveWindow(hwndChild, 50, 20, 30, 40, TRUE);
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(rc.left, k.fMirrored ? edge(80) : edge(50));
    SetWindowPos(hwndChild, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(rc.left, k.fMirrored ? edge(110) : edge(50));
    EXPECT_EQ(rc.right, k.fMirrored ? edge(50) : edge(110));
    // A wider parent keeps a mirrored child at its distance from the right edge.
    MoveWindow(hwndTop, kxTop, kyTop, kcxTop + 100, 100, TRUE);
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(rc.right, k.fMirrored ? kxTop + kcxTop + 100 - 50 : edge(110));
    DestroyWindow(hwndTop);
  }
}

// A window told its new client size, as the platform tells it after a
// move that resizes it: a window that lays its children out follows.
std::vector<LPARAM> g_vSizes;
LRESULT SizeRecorder(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_SIZE) g_vSizes.push_back(lParam);
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

TEST_F(UiWindowLayoutTest, AResizedWindowIsToldItsNewClientSize) {
  const HWND hwnd = Create(0, WS_POPUP, nullptr);
  ASSERT_NE(hwnd, nullptr);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SizeRecorder));
  g_vSizes.clear();
  MoveWindow(hwnd, 0, 0, 200, 100, TRUE);
  SetWindowPos(hwnd, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // a move alone
  SetWindowPos(hwnd, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
  MoveWindow(hwnd, 5, 5, 300, 150, TRUE);  // the same size again
  RECT rc{};
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(g_vSizes, (std::vector<LPARAM>{MAKELPARAM(200, 100), MAKELPARAM(rc.right, rc.bottom)}));
  EXPECT_EQ(rc.right, 300);
}

// A grandchild sits in its mirrored parent's terms, which sits in its own
// parent's; an owned pop-up is not placed by its owner's layout.
TEST_F(UiWindowLayoutTest, NestedChildrenAndOwnedPopupsOfRightToLeftWindows) {
  RECT arcGrand[2] = {}, arcOwned[2] = {};
  for (int i = 0; i < 2; ++i) {
    const DWORD kdwEx = i == 0 ? 0u : WS_EX_LAYOUTRTL;
    const HWND hwndTop = CreateWindowExW(kdwEx, kpszLayoutClass, u"", WS_POPUP | WS_VISIBLE, 6000, 3000, 200, 100,
                                         nullptr, nullptr, khLayoutInstance, nullptr);
    const HWND hwndChild = CreateWindowExW(0, kpszLayoutClass, u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, hwndTop,
                                           nullptr, khLayoutInstance, nullptr);
    const HWND hwndGrand = CreateWindowExW(0, kpszLayoutClass, u"", WS_CHILD | WS_VISIBLE, 2, 3, 5, 5, hwndChild,
                                           nullptr, khLayoutInstance, nullptr);
    const HWND hwndOwned = CreateWindowExW(0, kpszLayoutClass, u"", WS_POPUP | WS_VISIBLE, 5, 5, 10, 10, hwndTop,
                                           nullptr, khLayoutInstance, nullptr);
    GetWindowRect(hwndGrand, &arcGrand[i]);
    GetWindowRect(hwndOwned, &arcOwned[i]);
    EXPECT_EQ(WindowFromPoint(POINT{(arcGrand[i].left + arcGrand[i].right) / 2, 3024}), hwndGrand);
    DestroyWindow(hwndOwned);
    DestroyWindow(hwndTop);
  }
  EXPECT_EQ(arcGrand[0].left, 6000 + 12);
  // The child shows at [6160, 6190); the grandchild 2 from its right edge.
  EXPECT_EQ(arcGrand[1].left, 6000 + 200 - 10 - 2 - 5);
  EXPECT_EQ(arcGrand[1].right, 6000 + 200 - 10 - 2);
  EXPECT_EQ(arcGrand[1].top, arcGrand[0].top);
  EXPECT_EQ(arcOwned[1].left, arcOwned[0].left);
  EXPECT_EQ(arcOwned[1].right, arcOwned[0].right);
  // A deep chain: each child 1 in from its parent's leading edge and 2 from
  // the other, so mirrored parents give 2 per level on the left.
  for (const DWORD kdwEx : {DWORD{0}, DWORD{WS_EX_LAYOUTRTL}}) {
    SCOPED_TRACE(kdwEx);
    const HWND hwndTop = CreateWindowExW(kdwEx, kpszLayoutClass, u"", WS_POPUP | WS_VISIBLE, 6500, 3000, 200, 100,
                                         nullptr, nullptr, khLayoutInstance, nullptr);
    HWND hwndDeep = hwndTop;
    LONG cx = 200;
    for (int i = 0; i < 40; ++i) {
      cx -= 3;
      hwndDeep = CreateWindowExW(0, kpszLayoutClass, u"", WS_CHILD | WS_VISIBLE, 1, 0, cx, 50, hwndDeep, nullptr,
                                 khLayoutInstance, nullptr);
      ASSERT_NE(hwndDeep, nullptr);
    }
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(hwndDeep, &rc));
    EXPECT_EQ(rc.left, 6500 + (kdwEx != 0 ? 80 : 40));
    EXPECT_EQ(rc.right - rc.left, 80);
    POINT pt{0, 0};
    ClientToScreen(hwndDeep, &pt);
    EXPECT_EQ(pt.x, kdwEx != 0 ? rc.right : rc.left);
    DestroyWindow(hwndTop);
  }
}

// A click reaches the window under the pointer with the point in its client
// terms: in a mirrored window x counts from its right edge.
TEST_F(UiWindowLayoutTest, MouseMessagesCarryMirroredClientCoordinates) {
  static LPARAM s_lDown = -1;
  static HWND s_hwndDown = nullptr;
  static const LPCWSTR kpszClickClass = u"UiWindowLayoutClickClass";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = [](HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (uMsg == WM_LBUTTONDOWN) {
      s_lDown = lParam;
      s_hwndDown = hwnd;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  };
  wc.hInstance = khLayoutInstance;
  wc.lpszClassName = kpszClickClass;
  RegisterClassExW(&wc);
  for (const DWORD kdwEx : {DWORD{0}, DWORD{WS_EX_LAYOUTRTL}}) {
    SCOPED_TRACE(kdwEx);
    const HWND hwndTop = CreateWindowExW(kdwEx, kpszClickClass, u"", WS_POPUP | WS_VISIBLE, 7000, 3000, 200, 100,
                                         nullptr, nullptr, khLayoutInstance, nullptr);
    const HWND hwndChild = CreateWindowExW(0, kpszClickClass, u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, hwndTop,
                                           nullptr, khLayoutInstance, nullptr);
    RECT rc{};
    GetWindowRect(hwndChild, &rc);
    // 5 in from the child's leading edge: its left in LTR, its right in RTL.
    const POINT kpt{kdwEx != 0 ? rc.right - 5 : rc.left + 5, rc.top + 7};
    s_lDown = -1;
    EXPECT_EQ(plat::ClickScreenPointForTesting(kpt), hwndChild);
    EXPECT_EQ(s_hwndDown, hwndChild);
    EXPECT_EQ(s_lDown, MAKELPARAM(5, 7));
    // Outside the child: the parent, in its own mirrored terms.
    const POINT kptTop{kdwEx != 0 ? 7000 + 200 - 3 : 7000 + 3, 3000 + 4};
    EXPECT_EQ(plat::ClickScreenPointForTesting(kptTop), hwndTop);
    EXPECT_EQ(s_lDown, MAKELPARAM(3, 4));
    DestroyWindow(hwndTop);
  }
  UnregisterClassW(kpszClickClass, khLayoutInstance);
}

}  // namespace
