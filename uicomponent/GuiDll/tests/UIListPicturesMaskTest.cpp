// The list pictures of the tray and named-paper lists and their one mask
// (bitmap 257): the mask is black over the badge every picture fills and
// white around it, so a masked picture shows the list through its corners
// and nothing of its transparent colour.
#include <gtest/gtest.h>

#include <vector>

#include "Gdi.h"
#include "GdiDib.h"
#include "GdiBitmapResources.h"
#include "GdiPens.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UiPaint.h"
#include "UIImageUtility.h"
#include "UIStatusMolecule.h"
#include "UiImageLists.h"

namespace {

HINSTANCE LpPanelkit() {
  return reinterpret_cast<HINSTANCE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIStatusMolecule::levelBucket)));
}

// The bitmap's pixels, top row first, as 0x00RRGGBB.
std::vector<DWORD> LpPixels(HBITMAP hbm, int& rcx, int& rcy) {
  BITMAP bm{};
  if (hbm == nullptr || GetObjectW(hbm, sizeof(bm), &bm) == 0) return {};
  rcx = bm.bmWidth;
  rcy = bm.bmHeight;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = rcx;
  bmi.bmiHeader.biHeight = -rcy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> v(static_cast<size_t>(rcx) * static_cast<size_t>(rcy));
  HDC hdc = CreateCompatibleDC(nullptr);
  const int kiRows = GetDIBits(hdc, hbm, 0, static_cast<UINT>(rcy), v.data(), &bmi, DIB_RGB_COLORS);
  DeleteDC(hdc);
  if (kiRows <= 0) return {};
  for (DWORD& rdw : v) rdw &= 0xFFFFFFu;
  return v;
}

bool LpInBadge(int x, int y) {
  if (x < 1 || x > 14 || y < 1 || y > 14) return false;
  return !((x == 1 || x == 14) && (y == 1 || y == 14));
}

}  // namespace

TEST(UIListPicturesMaskTest, TheMaskIsBlackOverTheBadgeAndWhiteAroundIt) {
  HBITMAP hMask = LoadBitmapW(LpPanelkit(), MAKEINTRESOURCEW(257));
  ASSERT_NE(hMask, nullptr);
  int cx = 0, cy = 0;
  const std::vector<DWORD> kv = LpPixels(hMask, cx, cy);
  DeleteObject(hMask);
  ASSERT_EQ(cx, 16);
  ASSERT_EQ(cy, 16);
  ASSERT_EQ(kv.size(), 256u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(kv[static_cast<size_t>(y * 16 + x)], LpInBadge(x, y) ? 0x000000u : 0xFFFFFFu);
    }
}

// Each list picture drawn through the mask onto magenta: the corners and
// edges stay magenta, the badge shows the picture and never the
// transparent colour.
TEST(UIListPicturesMaskTest, MaskedListPicturesShowTheListOutsideTheirBadgeOnly) {
  constexpr COLORREF kcrBack = RGB(255, 0, 255);
  HBITMAP hMask = LoadBitmapW(LpPanelkit(), MAKEINTRESOURCEW(257));
  ASSERT_NE(hMask, nullptr);
  for (int iBitmap : {251, 252, 253, 254, 255, 256, 282, 290, 292, 293}) {
    SCOPED_TRACE(iBitmap);
    HBITMAP h = LoadBitmapW(LpPanelkit(), MAKEINTRESOURCEW(iBitmap));
    ASSERT_NE(h, nullptr);
    HIMAGELIST hList = ImageList_Create(16, 16, ILC_MASK, 1, 0);
    ASSERT_EQ(ImageList_Add(hList, h, hMask), 0);
    DeleteObject(h);
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hTarget = CreateCompatibleBitmap(hdc, 16, 16);
    HGDIOBJ hOld = SelectObject(hdc, hTarget);
    HBRUSH hBrush = CreateSolidBrush(kcrBack);
    RECT rc{0, 0, 16, 16};
    FillRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
    EXPECT_TRUE(ImageList_Draw(hList, 0, hdc, 0, 0, ILD_NORMAL));
    int cOutside = 0, cBadge = 0, cTransparent = 0, cInk = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const COLORREF kcr = GetPixel(hdc, x, y);
        if (!LpInBadge(x, y)) {
          cOutside += kcr == kcrBack ? 1 : 0;
          continue;
        }
        cBadge += kcr != kcrBack ? 1 : 0;
        cTransparent += kcr == UIImageUtility::kcrTransparent ? 1 : 0;
        cInk += kcr != RGB(255, 255, 255) && kcr != kcrBack ? 1 : 0;
      }
    EXPECT_EQ(cOutside, 256 - 192) << "the list shows around the badge";
    EXPECT_EQ(cBadge, 192) << "the badge is opaque";
    EXPECT_EQ(cTransparent, 0) << "no transparent colour shows";
    EXPECT_GT(cInk, 20) << "the picture draws its mark";
    SelectObject(hdc, hOld);
    DeleteObject(hTarget);
    DeleteDC(hdc);
    ImageList_Destroy(hList);
  }
  DeleteObject(hMask);
}
