#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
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

// The picture of a dialog's own controls keeps them where the stand-in places
// them: their positions are not mirrored, so neither is their drawing.
TEST_F(UiWindowLayoutTest, DialogPictureOfStandInControlsIsTheSameEitherWay) {
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / "UiWindowLayoutTest";
  std::filesystem::create_directories(kDir);
  std::string astrPng[2];
  for (int i = 0; i < 2; ++i) {
    const HWND hDlg = CreateWindowExW(i == 0 ? 0u : WS_EX_LAYOUTRTL, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 160,
                                      60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hDlg, nullptr);
    CreateWindowExW(0, u"STATIC", u"Hello there", WS_CHILD | WS_VISIBLE, 4, 4, 120, 16, hDlg,
                    reinterpret_cast<HMENU>(11), nullptr, nullptr);
    CreateWindowExW(0, u"BUTTON", u"Check me", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 60, 26, 90, 20, hDlg,
                    reinterpret_cast<HMENU>(12), nullptr, nullptr);
    const std::string kstrPath = (kDir / (i == 0 ? "ltr.png" : "rtl.png")).string();
    EXPECT_TRUE(plat::SaveWindowPng(hDlg, kstrPath));
    DestroyWindow(hDlg);
    std::ifstream in(kstrPath, std::ios::binary);
    astrPng[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_FALSE(astrPng[0].empty());
  EXPECT_EQ(astrPng[0], astrPng[1]);
  std::filesystem::remove_all(kDir);
}

}  // namespace
