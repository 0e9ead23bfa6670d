/*
 * Checks, by reading pixels back from a memory bitmap, that UIImageUtility leaves out the
 * kcrTransparent pixels of a picture, both at its own size and stretched. Canvas builds a
 * destination of one known colour, the utility draws into its hdc, and Row() reads the result.
 * Each block uses a fresh Canvas, while the picture and the utility are shared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "UIImageUtility.h"

namespace {

constexpr COLORREF kcrBackground = RGB(0, 0, 255);

// A memory context on a bitmap of one colour.
struct Canvas {
  Canvas(int cx, int cy, COLORREF cr) {
    std::vector<uint32_t> v(size_t(cx) * size_t(cy), Surface(cr));
    hbm = CreateBitmap(cx, cy, 1, 32, v.data());
    hdc = CreateCompatibleDC(nullptr);
    hOld = SelectObject(hdc, hbm);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
  // Swaps red and blue, since a COLORREF is 0x00BBGGRR and a 32-bit bitmap pixel 0x00RRGGBB:
  // RGB(0, 0, 255) is 0xFF0000 and becomes 0x0000FF.
  static uint32_t Surface(COLORREF cr) { return (cr & 0xFFu) << 16 | (cr & 0xFF00u) | (cr >> 16 & 0xFFu); }
  std::vector<COLORREF> Row(int y, int cx) const {
    std::vector<COLORREF> v;
    for (int x = 0; x < cx; ++x) v.push_back(GetPixel(hdc, x, y));
    return v;
  }
  HBITMAP hbm;
  HDC hdc;
  HGDIOBJ hOld;
};

TEST(UIImageUtilityTest, TheTransparentGreenShowsTheBackgroundAtAnySize) {
  const COLORREF kcrGreen = UIImageUtility::kcrTransparent, kcrRed = RGB(255, 0, 0), kcrBlack = RGB(0, 0, 0),
                 kcrWhite = RGB(255, 255, 255);
  const std::vector<uint32_t> kvPicture = {Canvas::Surface(kcrGreen), Canvas::Surface(kcrRed),
                                           Canvas::Surface(kcrGreen), Canvas::Surface(kcrBlack)};
  HBITMAP hbm = CreateBitmap(4, 1, 1, 32, kvPicture.data());
  ASSERT_NE(hbm, nullptr);
  UIImageUtility oUtility;
  {
    // The picture covers x 1 to 4, so pixels 0 and 5 show that nothing is drawn beside it.
    Canvas oDest(6, 1, kcrBackground);
    oUtility.TransBlt(hbm, oDest.hdc, 1, 0, 4, 1);
    const std::vector<COLORREF> kvExpected = {kcrBackground, kcrBackground, kcrRed, kcrBackground, kcrBlack,
                                              kcrBackground};
    EXPECT_EQ(oDest.Row(0, 6), kvExpected);
  }
  {
    Canvas oDest(8, 2, kcrBackground);
    oUtility.TransStretchBlt(hbm, oDest.hdc, 0, 0, 4, 1, 8, 2);
    const std::vector<COLORREF> kvExpected = {kcrBackground, kcrBackground, kcrRed,   kcrRed,
                                              kcrBackground, kcrBackground, kcrBlack, kcrBlack};
    EXPECT_EQ(oDest.Row(0, 8), kvExpected);
    EXPECT_EQ(oDest.Row(1, 8), kvExpected);
    EXPECT_EQ(GetBkColor(oDest.hdc), kcrWhite) << "the destination keeps a white background";
  }
  DeleteObject(hbm);
}

}  // namespace
