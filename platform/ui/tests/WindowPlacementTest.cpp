/*
 * Checks the window placement and device-context calls of UiWindows.h and Gdi.h through real
 * windows of one test class. The first test compares window and client rectangles down a chain of
 * parents, the second draws through one device context and reads back through another, the third
 * passes dead handles and null pointers. The fixture registers the class before each test and
 * unregisters it afterwards, so a test destroys its own windows before it ends.
 */
#include <gtest/gtest.h>

#include "Gdi.h"
#include "TestWindowClass.h"
#include "UiWindows.h"

// Found by argument lookup: RECT lives in the global namespace.
static bool operator==(const RECT& krA, const RECT& krB) {
  return krA.left == krB.left && krA.top == krB.top && krA.right == krB.right && krA.bottom == krB.bottom;
}

// googletest prints both rectangles of a failed EXPECT_EQ with this, in the order left, top,
// right, bottom.
static std::ostream& operator<<(std::ostream& rOut, const RECT& krRect) {
  return rOut << "{" << krRect.left << ", " << krRect.top << ", " << krRect.right << ", " << krRect.bottom << "}";
}

namespace {

// An arbitrary value used as a key: registering, creating and unregistering must all pass the same
// one, because a window class is found by name and instance together.
HINSTANCE const khPlacementInstance = reinterpret_cast<HINSTANCE>(0x5100);

class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordantest::RegisterDefaultWindowClass(u"Ui Placement", khPlacementInstance));
  }
  void TearDown() override { UnregisterClassW(u"Ui Placement", khPlacementInstance); }

  // Style and extended style are 0, so no frame is asked for and the tests can expect a client
  // area as large as the window. With a parent, x and y count from the parent's position.
  HWND Make(int x, int y, int cx, int cy, HWND hwndParent = nullptr) {
    return CreateWindowExW(0, u"Ui Placement", nullptr, 0, x, y, cx, cy, hwndParent, nullptr, khPlacementInstance, nullptr);
  }
};

TEST_F(WindowPlacementTest, WindowRectAddsUpTheAncestorsPositions) {
  const HWND hwndTop = Make(100, 50, 40, 30);
  const HWND hwndChild = Make(10, 5, 8, 6, hwndTop);
  const HWND hwndGrandchild = Make(-1, 2, 3, 4, hwndChild);
  const HWND hwndDefault = Make(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  const HWND hwndNegative = Make(7, 8, -5, -6);
  struct PlacementCase {
    const char* pszName;
    HWND hwnd;
    RECT rcWindow;
    RECT rcClient;
  };
  // Each position adds to its parent's: the grandchild's left is 100 + 10 - 1 = 109 and its top 50
  // + 5 + 2 = 57, so with size 3 x 4 it ends at 112, 61. Negative sizes are expected to count as
  // 0, and CW_USEDEFAULT to give an empty rectangle at the origin.
  const PlacementCase kaCases[] = {
      {"top level", hwndTop, {100, 50, 140, 80}, {0, 0, 40, 30}},
      {"child", hwndChild, {110, 55, 118, 61}, {0, 0, 8, 6}},
      {"grandchild", hwndGrandchild, {109, 57, 112, 61}, {0, 0, 3, 4}},
      {"left to the system", hwndDefault, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"negative size", hwndNegative, {7, 8, 7, 8}, {0, 0, 0, 0}},
  };
  for (const PlacementCase& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    ASSERT_NE(kr.hwnd, nullptr);
    // No expected rectangle contains -9, so a call that reports success without filling rc fails
    // the comparison.
    RECT rc{-9, -9, -9, -9};
    EXPECT_TRUE(GetWindowRect(kr.hwnd, &rc));
    EXPECT_EQ(rc, kr.rcWindow);
    EXPECT_TRUE(GetClientRect(kr.hwnd, &rc));
    EXPECT_EQ(rc, kr.rcClient);
  }
  // Destroying the top window must take its descendants along; hwndChild is not destroyed by
  // itself, yet is expected to be invalid below.
  EXPECT_TRUE(DestroyWindow(hwndTop));
  EXPECT_TRUE(DestroyWindow(hwndDefault));
  EXPECT_TRUE(DestroyWindow(hwndNegative));

  RECT rc{};
  // Cleared first, so the code read afterwards must come from the call under test.
  SetLastError(0);
  EXPECT_FALSE(GetWindowRect(hwndChild, &rc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(GetClientRect(hwndTop, &rc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A 1 x 1 memory device context of one colour.
struct OnePixel {
  // COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the channels are
  // swapped: RGB(255, 0, 0) is 0x000000FF and is stored as 0x00FF0000.
  explicit OnePixel(COLORREF cr) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 1;
    bmi.bmiHeader.biHeight = 1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pvBits = nullptr;
    hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    *static_cast<DWORD*>(pvBits) = (DWORD{GetRValue(cr)} << 16) | (DWORD{GetGValue(cr)} << 8) | GetBValue(cr);
    hdc = CreateCompatibleDC(nullptr);
    hbmOld = SelectObject(hdc, hbm);
  }
  ~OnePixel() {
    // The bitmap has to leave the context before it is deleted, hence the old one goes back in
    // first.
    SelectObject(hdc, hbmOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
  HBITMAP hbm;
  HDC hdc;
  HGDIOBJ hbmOld;
};

TEST_F(WindowPlacementTest, DeviceContextDrawsOnPixelsTheWindowKeeps) {
  const HWND hwnd = Make(20, 20, 4, 3);
  ASSERT_NE(hwnd, nullptr);
  const HDC hdc = GetDC(hwnd);
  ASSERT_NE(hdc, nullptr);
  EXPECT_EQ(GetPixel(hdc, 3, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(hdc, 4, 0), CLR_INVALID);  // the client area ends there
  EXPECT_EQ(GetPixel(hdc, 0, 3), CLR_INVALID);
  OnePixel oRed(RGB(255, 0, 0));
  // The 10 x 10 target starts at (2, 1) in a 4 x 3 client area, so just columns 2 to 3 of rows 1
  // to 2 turn red. The reads below probe both corners of that area and (1, 1) beside it.
  EXPECT_TRUE(StretchBlt(hdc, 2, 1, 10, 10, oRed.hdc, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
  EXPECT_EQ(ReleaseDC(hwnd, hdc), 0);
  EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);  // released

  // Another context sees what the first one drew; a bitmap cannot be put in its place.
  const HDC hdcAgain = GetDC(hwnd);
  ASSERT_NE(hdcAgain, nullptr);
  EXPECT_EQ(GetPixel(hdcAgain, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(hdcAgain, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(hdcAgain, 3, 2), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(hdcAgain, oRed.hbm), nullptr);
  // A context the window did not hand out is not released, nor deleted.
  EXPECT_EQ(ReleaseDC(hwnd, oRed.hdc), 0);
  // Still readable, which shows that the refused release left the foreign context alone.
  EXPECT_EQ(GetPixel(oRed.hdc, 0, 0), RGB(255, 0, 0));

  // A context still held when the window goes goes with it.
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(GetPixel(hdcAgain, 2, 1), CLR_INVALID);
  EXPECT_FALSE(DeleteDC(hdcAgain));
}

TEST_F(WindowPlacementTest, RefusesMissingWindowsAndRectangles) {
  const HWND hwnd = Make(0, 0, 2, 2);
  // Leaves a handle that is not null but no longer names a window.
  ASSERT_TRUE(DestroyWindow(hwnd));
  SetLastError(0);
  EXPECT_EQ(GetDC(hwnd), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetDC(nullptr), nullptr);
  EXPECT_EQ(ReleaseDC(hwnd, nullptr), 0);

  // An empty client area still has a device context; nothing lies in it.
  const HWND hwndEmpty = Make(5, 5, 0, 0);
  const HDC hdcEmpty = GetDC(hwndEmpty);
  ASSERT_NE(hdcEmpty, nullptr);
  EXPECT_EQ(GetPixel(hdcEmpty, 0, 0), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(hwndEmpty, hdcEmpty), 1);
  EXPECT_TRUE(DestroyWindow(hwndEmpty));

  // The window is alive here, so the null rectangle is the one thing left to refuse.
  const HWND hwndLive = Make(0, 0, 2, 2);
  SetLastError(0);
  EXPECT_FALSE(GetWindowRect(hwndLive, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_FALSE(GetClientRect(hwndLive, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(DestroyWindow(hwndLive));
}

}  // namespace
