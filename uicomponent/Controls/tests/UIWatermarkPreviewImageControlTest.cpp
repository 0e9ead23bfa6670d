#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "TextResourceLoader.h"
#include "UIServices.h"
#include "UIWatermarkPreviewImageControl.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

struct WatermarkParentMessage {
  UINT uMsg;
  LPARAM lParam;
  RECT rcPage;
  COLORREF crPageCorner;  // the page's inside at (1, 1)
  COLORREF crShadowCorner;  // the bitmap's last pixel
  COLORREF crBeyond;        // one pixel beyond it (none)
  SIZE bitmapSize;
};

std::vector<WatermarkParentMessage>& WatermarkParentMessages() {
  static std::vector<WatermarkParentMessage> s_v;
  return s_v;
}

LRESULT WatermarkParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == kuWatermarkPreviewDrawMessage) {
    const auto* pRecord = reinterpret_cast<const UIWatermarkPreviewDrawRecord*>(lParam);
    const RECT& kr = pRecord->rcPage;
    WatermarkParentMessages().push_back({uMsg, 0, kr, GetPixel(pRecord->hdc, 1, 1),
                                         GetPixel(pRecord->hdc, kr.right + 19, kr.bottom + 19),
                                         GetPixel(pRecord->hdc, kr.right + 20, kr.bottom + 19), SIZE{}});
    return 0;
  }
  if (uMsg >= kuWatermarkPreviewButtonDownMessage && uMsg <= kuWatermarkPreviewMouseMoveMessage) {
    WatermarkParentMessages().push_back({uMsg, lParam, RECT{}, 0, 0, 0, SIZE{}});
    return 0;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

HWND MakeWatermarkParent() {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WatermarkParentProc;
    wc.lpszClassName = u"PanelkitWatermarkParent";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitWatermarkParent", u"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(UIWatermarkPreviewImageControlTest, ThePageHasItsProportionsAndTheParentDrawsTwice) {
  UIServices oServices;
  HWND hParent = MakeWatermarkParent();
  UIWatermarkPreviewImageControl oPreview(hParent, 410, oServices, nullptr, POINT{10, 10}, SIZE{60, 80}, true, 0);
  ASSERT_NE(oPreview.getHwnd(), nullptr);
  HDC hdcScreen = GetDC(nullptr);
  HDC hdc = CreateCompatibleDC(hdcScreen);
  HBITMAP hbm = CreateBitmap(200, 200, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  ASSERT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
  struct Case {
    int cx, cy;
    RECT rcPage;
  } const kCases[] = {
      {2159, 2794, RECT{0, 0, 816, 1056}},
      {2100, 2970, RECT{0, 0, 793, 1122}},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.cx);
    WatermarkParentMessages().clear();
    oPreview.setPageSize(kc.cx, kc.cy);
    oPreview.draw(oPreview.getHwnd(), hdc);
    ASSERT_EQ(WatermarkParentMessages().size(), 2u);
    for (const WatermarkParentMessage& kr : WatermarkParentMessages()) {
      EXPECT_EQ(kr.rcPage.right, kc.rcPage.right);
      EXPECT_EQ(kr.rcPage.bottom, kc.rcPage.bottom);
      EXPECT_EQ(kr.crPageCorner, RGB(255, 255, 255));
      // The bitmap is the page and 20 pixels of shadow: (pw + 20) x (ph + 20).
      EXPECT_EQ(kr.crShadowCorner, GetSysColor(COLOR_BTNSHADOW));
      EXPECT_EQ(kr.crBeyond, CLR_INVALID);
    }
  }
  // Not requested: nothing reaches the parent or the screen.
  const RECT krcAll{0, 0, 200, 200};
  HBRUSH hBlack = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(hdc, &krcAll, hBlack);
  oPreview.draw(oPreview.getHwnd(), hdc);
  EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(255, 255, 255));  // the page, stretched to the control
  FillRect(hdc, &krcAll, hBlack);
  DeleteObject(hBlack);
  WatermarkParentMessages().clear();
  oPreview.setDrawRequested(false);
  oPreview.draw(oPreview.getHwnd(), hdc);
  EXPECT_TRUE(WatermarkParentMessages().empty());
  EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(0, 0, 0));
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  ReleaseDC(nullptr, hdcScreen);
  DestroyWindow(hParent);
}

TEST(UIWatermarkPreviewImageControlTest, MouseMessagesReachTheParentWithTheCursor) {
  UIServices oServices;
  HWND hParent = MakeWatermarkParent();
  UIWatermarkPreviewImageControl oPreview(hParent, 411, oServices, nullptr, POINT{0, 0}, SIZE{60, 80}, true, 0);
  struct Case {
    UINT uMouse;
    UINT uPrivate;
  } const kCases[] = {{WM_MOUSEMOVE, 0x87D2}, {WM_LBUTTONDOWN, 0x87D0}, {WM_LBUTTONUP, 0x87D1}, {0x0204u /* right button */, 0}};
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.uMouse);
    WatermarkParentMessages().clear();
    const LPARAM klPos = MAKELPARAM(12, 34);
    SendMessageW(oPreview.getHwnd(), kc.uMouse, 0, klPos);
    if (kc.uPrivate == 0) {
      EXPECT_TRUE(WatermarkParentMessages().empty());
      continue;
    }
    ASSERT_EQ(WatermarkParentMessages().size(), 1u);
    EXPECT_EQ(WatermarkParentMessages()[0].uMsg, kc.uPrivate);
    EXPECT_EQ(WatermarkParentMessages()[0].lParam, klPos);
  }
  DestroyWindow(hParent);
}

// Right to left the preview is stretched with a negative width: the picture
// lies mirrored to the left of the origin, which a mirrored window shows
// the right way round. The viewport here puts that span on the bitmap.
TEST(UIWatermarkPreviewImageControlTest, RightToLeftThePreviewIsStretchedMirrored) {
  UIServices oServices;
  HWND hParent = MakeWatermarkParent();
  UIWatermarkPreviewImageControl oPreview(hParent, 412, oServices, nullptr, POINT{10, 10}, SIZE{60, 80}, true, 0);
  ASSERT_NE(oPreview.getHwnd(), nullptr);
  RECT rcWindow{};
  GetWindowRect(oPreview.getHwnd(), &rcWindow);
  const int kcx = rcWindow.right - rcWindow.left, kcy = rcWindow.bottom - rcWindow.top;
  ASSERT_GT(kcx, 40);
  oPreview.setPageSize(2159, 2794);
  CXString csEnglish;
  csEnglish.Format(u"%sOrdan\\Language Data\\V5.0\\en-us\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  const CXString csHebrew(u"C:\\OrdanData\\Language Data\\he\\textpack.dll");
  const std::filesystem::path kTarget(plat::ToHostPath(csHebrew.GetLpcwstr()));
  std::filesystem::create_directories(kTarget.parent_path());
  std::filesystem::copy_file(plat::ToHostPath(csEnglish.GetLpcwstr()), kTarget,
                             std::filesystem::copy_options::overwrite_existing);
  HDC hdcScreen = GetDC(nullptr);
  const COLORREF kcrFace = GetSysColor(COLOR_3DFACE), kcrShadow = GetSysColor(COLOR_BTNSHADOW);
  ASSERT_NE(kcrFace, kcrShadow);
  const int kyMiddle = kcy / 2;
  for (bool fRightToLeft : {false, true}) {
    SCOPED_TRACE(fRightToLeft);
    if (fRightToLeft) {
      ASSERT_TRUE(TextResourceLoader::Initialize(csHebrew, true));
    }
    ASSERT_EQ(TextResourceLoader::IsRightToLeftLanguage(), fRightToLeft);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateBitmap(kcx, kcy, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    const RECT krcAll{0, 0, kcx, kcy};
    HBRUSH hBlack = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(hdc, &krcAll, hBlack);
    DeleteObject(hBlack);
    if (fRightToLeft) SetViewportOrgEx(hdc, kcx, 0, nullptr);
    WatermarkParentMessages().clear();
    oPreview.draw(oPreview.getHwnd(), hdc);
    EXPECT_EQ(WatermarkParentMessages().size(), 2u);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    // Left to right the page's shadow is at the right edge and the face
    // colour in the top right corner beside it; mirrored on the left.
    const int kxShadow = fRightToLeft ? 0 : kcx - 1, kxPage = fRightToLeft ? kcx - 1 : 0;
    EXPECT_EQ(GetPixel(hdc, kxShadow, kyMiddle), kcrShadow);
    EXPECT_EQ(GetPixel(hdc, kxShadow, 0), kcrFace);
    EXPECT_EQ(GetPixel(hdc, kxPage, kyMiddle), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(hdc, kcx / 2, kyMiddle), RGB(255, 255, 255));
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
  // Without the viewport the mirrored picture lies left of the origin: the
  // surface itself stays as it was.
  HDC hdc = CreateCompatibleDC(hdcScreen);
  HBITMAP hbm = CreateBitmap(kcx, kcy, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  const RECT krcAll{0, 0, kcx, kcy};
  HBRUSH hBlack = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(hdc, &krcAll, hBlack);
  DeleteObject(hBlack);
  oPreview.draw(oPreview.getHwnd(), hdc);
  EXPECT_EQ(GetPixel(hdc, kcx / 2, kyMiddle), RGB(0, 0, 0));
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  ReleaseDC(nullptr, hdcScreen);
  TextResourceLoader::ForgetThreadsForTesting();
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  DestroyWindow(hParent);
}

}  // namespace
