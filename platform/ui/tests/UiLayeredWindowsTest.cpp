/*
 * Checks what a top-level window keeps besides its pixels: shape, opacity, menu bar, placement,
 * mouse capture and redraw count. Each test makes its own popup at (10, 20) through one helper and
 * destroys it, and the expected screen coordinates build on that origin. Shape and opacity are
 * also tested together by saving the window as a PNG and reading alpha bytes back. A region given
 * to a window belongs to it from then on, so the tests do not delete such regions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "TestWindowClass.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiLayeredWindows.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiMouseCapture.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

HWND MakeTopWindow(int cx, int cy, DWORD dwExStyle = 0) {
  // The static runs the registration on the first call only; later windows reuse the class.
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"PlatLayeredTestWindow", nullptr);
  (void)s_f;
  return CreateWindowExW(dwExStyle, u"PlatLayeredTestWindow", u"", WS_POPUP, 10, 20, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

TEST(UiWindowRegionsTest, UnionsKeepEveryRectangleAndTheWindowOwnsItsShape) {
  HRGN hRegion = CreateRectRgn(0, 0, 0, 0);
  struct Step {
    RECT rc;
    int iKind;
  };
  // Three strips make a 10 x 10 box with its corners cut: row 0 spans x 2..7, rows 1..8 span 0..9
  // and row 9 spans 2..7. The first union is with an empty region, so the result is still one
  // plain rectangle.
  for (const Step& k : {Step{{2, 0, 8, 1}, SIMPLEREGION}, Step{{0, 1, 10, 9}, COMPLEXREGION}, Step{{2, 9, 8, 10}, COMPLEXREGION}}) {
    HRGN hPart = CreateRectRgn(k.rc.left, k.rc.top, k.rc.right, k.rc.bottom);
    // The region is both a source and the target, so the union must be worked out before the
    // target is overwritten.
    EXPECT_EQ(CombineRgn(hRegion, hRegion, hPart, RGN_OR), k.iKind);
    DeleteObject(hPart);
  }
  RECT rcBox{};
  EXPECT_EQ(GetRgnBox(hRegion, &rcBox), COMPLEXREGION);
  EXPECT_EQ(rcBox.right, 10);
  EXPECT_EQ(rcBox.bottom, 10);
  struct Point {
    int x, y;
    bool fIn;
  };
  // Right and bottom edges are exclusive: (8, 0) is just outside the top strip 2..8, while (7, 9)
  // is the last point of the bottom one. (9, 9) lies within the bounding box but in a cut corner.
  for (const Point& k : {Point{0, 0, false}, Point{2, 0, true}, Point{8, 0, false}, Point{0, 5, true}, Point{9, 9, false},
                         Point{7, 9, true}}) {
    EXPECT_EQ(PtInRegion(hRegion, k.x, k.y) != FALSE, k.fIn) << k.x << "," << k.y;
  }
  EXPECT_EQ(CombineRgn(hRegion, hRegion, hRegion, RGN_XOR), RGN_ERROR);  // not offered

  HWND hwnd = MakeTopWindow(10, 10);
  // GetWindowRgn fills an existing region, so one must be made first. A window without a shape
  // answers RGN_ERROR.
  HRGN hCopy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(hwnd, hCopy), RGN_ERROR);
  // The window owns hRegion from here on, which is why the test deletes only hCopy.
  EXPECT_EQ(SetWindowRgn(hwnd, hRegion, TRUE), 1);
  EXPECT_EQ(GetWindowRgn(hwnd, hCopy), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(hCopy, 0, 0));
  EXPECT_TRUE(PtInRegion(hCopy, 5, 5));
  // A new shape replaces (and deletes) the old one; null removes it.
  EXPECT_EQ(SetWindowRgn(hwnd, nullptr, TRUE), 1);
  // Removing the shape deleted the region, so its old handle no longer works.
  EXPECT_EQ(GetRgnBox(hRegion, &rcBox), RGN_ERROR);
  EXPECT_EQ(GetWindowRgn(hwnd, hCopy), RGN_ERROR);
  DeleteObject(hCopy);
  DestroyWindow(hwnd);
}

TEST(UiLayeredWindowsTest, OnlyALayeredWindowTakesAttributesAndClearingTheStyleForgetsThem) {
  HWND hwnd = MakeTopWindow(20, 10);
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd, 0, 128, LWA_ALPHA));
  SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
  // The style alone is not enough: there is nothing to read until attributes have been set once.
  EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, nullptr, nullptr));
  EXPECT_TRUE(SetLayeredWindowAttributes(hwnd, 0x00FF00, 128, LWA_ALPHA));
  COLORREF cr = 0;
  BYTE b = 0;
  DWORD dw = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &cr, &b, &dw));
  EXPECT_EQ(b, 128);
  EXPECT_EQ(dw, LWA_ALPHA);
  SetWindowLongW(hwnd, GWL_EXSTYLE, 0);
  EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, &b, nullptr));
  // Setting the style again shows that the old attributes were dropped and not merely hidden while
  // the style was off.
  SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
  EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, &b, nullptr));
  DestroyWindow(hwnd);
}

TEST(UiLayeredWindowsTest, ThePictureCarriesTheShapeAndTheOpacity) {
  struct Case {
    bool fShaped;
    DWORD dwFlags;  // 0: not layered
    BYTE bAlpha;
    BYTE bCorner, bMiddle;
  };
  // Outside the shape the alpha is 0, inside it is the window's opacity, or 255 when not layered.
  // In the third case the corner (0, 0) lies outside the region 2..18 x 2..8 and gives 0, while
  // the middle gives 100.
  for (const Case& k : {Case{false, 0, 0, 255, 255}, Case{true, 0, 0, 0, 255}, Case{true, LWA_ALPHA, 100, 0, 100},
                        Case{false, LWA_ALPHA, 7, 7, 7}}) {
    SCOPED_TRACE(testing::Message() << k.fShaped << " " << k.dwFlags << " " << int(k.bAlpha));
    HWND hwnd = MakeTopWindow(20, 10, k.dwFlags != 0 ? WS_EX_LAYERED : 0);
    // The region's handle is not kept, as the window takes it over.
    if (k.fShaped) SetWindowRgn(hwnd, CreateRectRgn(2, 2, 18, 8), TRUE);
    if (k.dwFlags != 0) SetLayeredWindowAttributes(hwnd, 0, k.bAlpha, k.dwFlags);
    const std::string kstrPath = testing::TempDir() + "/shaped.png";
    ASSERT_TRUE(plat::SaveShapedWindowPng(hwnd, kstrPath));
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPath.c_str());
    ASSERT_TRUE(sp);
    // Pixels take four bytes with alpha last, so byte 3 is the alpha of the top left pixel.
    EXPECT_EQ(sp->Bits()[3], k.bCorner);
    // Pixel (10, 5) in a picture 20 wide: (5 * 20 + 10) * 4 + 3 = byte 443.
    EXPECT_EQ(sp->Bits()[(5 * 20 + 10) * 4 + 3], k.bMiddle);
    std::remove(kstrPath.c_str());
    DestroyWindow(hwnd);
  }
}

TEST(UiMenuBarTest, AWindowsBarHasItemsSideBySideThatCanBeGreyed) {
  HWND hwnd = MakeTopWindow(300, 200);
  HMENU hBar = CreateMenu();
  AppendMenuW(hBar, MF_STRING, 11, u"File");
  AppendMenuW(hBar, MF_STRING, 12, u"View");
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_TRUE(SetMenu(hwnd, hBar));
  EXPECT_EQ(GetMenu(hwnd), hBar);
  EXPECT_TRUE(DrawMenuBar(hwnd));
  EXPECT_EQ(plat::MenuBarRedrawsForTesting(hwnd), 1);
  RECT rc{};
  ASSERT_TRUE(GetMenuItemRect(hwnd, hBar, 1, &rc));
  // The rectangle is in screen coordinates: the window's left edge at 10 plus 60 for the first
  // item's width.
  EXPECT_EQ(rc.left, 10 + 60);
  EXPECT_FALSE(GetMenuItemRect(hwnd, hBar, 2, &rc));
  // The return value is the state before the call, so greying an enabled item answers MF_ENABLED.
  // The call by position below reaches the same item, index 1 being id 12, and answers MF_GRAYED.
  EXPECT_EQ(EnableMenuItem(hBar, 12, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(hBar, 12, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(hBar, 1, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(hBar, 12, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // An unknown id gives -1, which differs from both earlier states.
  EXPECT_EQ(EnableMenuItem(hBar, 99, MF_BYCOMMAND), -1);
  DestroyWindow(hwnd);
  DestroyMenu(hBar);
}

TEST(UiWindowPlacementTest, SetWindowPosMovesAndSizesUnlessItsFlagsKeepThem) {
  struct Case {
    UINT uFlags;
    RECT rcExpected;
  };
  // Right and bottom are origin plus size. With no flags that is 100 + 300 = 400 and 50 + 200 =
  // 250; SWP_NOMOVE keeps the origin (10, 20), giving 310 and 220; SWP_NOSIZE keeps 40 x 30,
  // giving 140 and 80.
  for (const Case& k : {Case{0, {100, 50, 400, 250}}, Case{SWP_NOMOVE, {10, 20, 310, 220}}, Case{SWP_NOSIZE, {100, 50, 140, 80}},
                        Case{SWP_NOMOVE | SWP_NOSIZE, {10, 20, 50, 50}}}) {
    HWND hwnd = MakeTopWindow(40, 30);
    // What the window showed stays at the top left of its new pixels.
    HDC hdc = GetDC(hwnd);
    // A COLORREF holds red in its low byte, so this is red, not blue.
    HBRUSH hRed = CreateSolidBrush(0x0000FF);
    RECT rcFill{0, 0, 4, 4};
    FillRect(hdc, &rcFill, hRed);
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 100, 50, 300, 200, k.uFlags | SWP_NOZORDER));
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, k.rcExpected.left) << k.uFlags;
    EXPECT_EQ(rc.top, k.rcExpected.top) << k.uFlags;
    EXPECT_EQ(rc.right, k.rcExpected.right) << k.uFlags;
    EXPECT_EQ(rc.bottom, k.rcExpected.bottom) << k.uFlags;
    EXPECT_EQ(plat::PaintedPixel(hwnd, 1, 1), 0x0000FFu) << k.uFlags;
    // The context handed out before the resize draws on the new pixels.
    RECT rcLate{20, 20, 24, 24};
    FillRect(hdc, &rcLate, hRed);
    // Only an enlarged window has a pixel at (100, 100). It is new and nothing has drawn on it, so
    // it reads 0; a window kept at 40 x 30 does not reach that far.
    if ((k.uFlags & SWP_NOSIZE) == 0) {
      EXPECT_EQ(plat::PaintedPixel(hwnd, 100, 100), 0u) << k.uFlags;
    }
    EXPECT_EQ(plat::PaintedPixel(hwnd, 21, 21), 0x0000FFu) << k.uFlags;
    EXPECT_EQ(WindowFromDC(hdc), hwnd);
    ReleaseDC(hwnd, hdc);
    DeleteObject(hRed);
    DestroyWindow(hwnd);
  }
}

TEST(UiMouseCaptureTest, CaptureCursorAndRectangles) {
  HWND hwnd = MakeTopWindow(40, 30);
  // SetCapture returns the window that held the capture before, here none.
  EXPECT_EQ(SetCapture(hwnd), nullptr);
  EXPECT_EQ(GetCapture(), hwnd);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(SetCursorPos(33, 44));
  POINT pt{};
  EXPECT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, 33);
  EXPECT_EQ(pt.y, 44);
  const RECT krc{0, 0, 10, 10};
  // The right and bottom edges do not belong to a rectangle: y 9 is the last row inside, x 10 is
  // already out.
  EXPECT_TRUE(PtInRect(&krc, POINT{0, 9}));
  EXPECT_FALSE(PtInRect(&krc, POINT{10, 5}));
  EXPECT_TRUE(RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE));
  EXPECT_EQ(plat::RedrawsForTesting(hwnd), 1);
  DestroyWindow(hwnd);
  // A destroyed window's handle must be refused, not counted as another redraw.
  EXPECT_FALSE(RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE));
}

}  // namespace
