// Blits take logical coordinates: the origins of the destination and the
// source context move them, as they move every other drawing call.
#include <gtest/gtest.h>

#include <cstdint>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"

TEST(GdiBlitOriginsTest, TheViewportAndWindowOriginsMoveTheBlit) {
  const struct {
    POINT ptViewport, ptWindow;
    int x, y;  // where the source's red pixel lands
  } kaCases[] = {{{0, 0}, {0, 0}, 1, 1}, {{10, 5}, {0, 0}, 11, 6}, {{10, 5}, {4, 2}, 7, 4}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.x);
    HDC hdcScreen = CreateCompatibleDC(nullptr);
    HBITMAP hbmDest = CreateBitmap(40, 40, 1, 32, nullptr);
    uint32_t auBits[16] = {0x00FF0000u};  // the first pixel red (BGRA)
    HBITMAP hbmSource = CreateBitmap(4, 4, 1, 32, auBits);
    HDC hdcDest = CreateCompatibleDC(hdcScreen);
    HDC hdcSource = CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldDest = SelectObject(hdcDest, hbmDest);
    HGDIOBJ hOldSource = SelectObject(hdcSource, hbmSource);
    SetViewportOrgEx(hdcDest, k.ptViewport.x, k.ptViewport.y, nullptr);
    SetWindowOrgEx(hdcDest, k.ptWindow.x, k.ptWindow.y, nullptr);
    EXPECT_TRUE(BitBlt(hdcDest, 1, 1, 4, 4, hdcSource, 0, 0, SRCCOPY));
    SetViewportOrgEx(hdcDest, 0, 0, nullptr);
    SetWindowOrgEx(hdcDest, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(hdcDest, k.x, k.y), RGB(255, 0, 0));
    SelectObject(hdcDest, hOldDest);
    SelectObject(hdcSource, hOldSource);
    DeleteDC(hdcDest);
    DeleteDC(hdcSource);
    DeleteDC(hdcScreen);
    DeleteObject(hbmDest);
    DeleteObject(hbmSource);
  }
}
