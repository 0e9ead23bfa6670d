/*
 * Draws a small bitmap over a placeholder window and compares the result pixel by pixel with
 * pictures written as strings. Bitmaps are built from such strings and device contexts are read
 * back into them through one palette, so a failure prints as two readable pictures. Both forms of
 * DrawTransparentBmp are run, one given a device context and one that draws straight into the
 * parent window. The canvases must be grey before each drawing, since pixels of the transparent
 * colour are recognised by the grey that shows through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gdi.h"
#include "OrdanUtilities.h"
#include "TestWindowClass.h"
#include "UiWindows.h"

namespace {

using Picture = std::vector<std::string>;

// Registering the class, creating windows and unregistering the class must all use this value, as
// a window class is found by its name and instance together.
HINSTANCE const khDrawBmpInstance = reinterpret_cast<HINSTANCE>(0x5200);

// One character a pixel: '.' grey, 'R' red, 'G' green, 'B' blue, 'Y' yellow,
// 'W' white, 'K' magenta (the transparent colour), '0' black.
const std::pair<char, COLORREF> kaPalette[] = {
    {'.', RGB(128, 128, 128)}, {'R', RGB(255, 0, 0)}, {'G', RGB(0, 255, 0)},   {'B', RGB(0, 0, 255)},
    {'Y', RGB(255, 255, 0)},   {'W', RGB(255, 255, 255)}, {'K', RGB(255, 0, 255)}, {'0', RGB(0, 0, 0)},
};
// Must stay equal to the K entry of the palette, or the K pixels of the test bitmap would be drawn
// instead of left out.
const COLORREF kcrTransparent = RGB(255, 0, 255);

// A top-down 32-bit DIB section holding the picture.
HBITMAP MakeBitmap(const Picture& krvPicture) {
  // The width comes from the first row, so the picture needs at least one row and all rows must
  // have its length. The caller owns the returned bitmap and has to delete it.
  const int cx = static_cast<int>(krvPicture[0].size());
  const int cy = static_cast<int>(krvPicture.size());
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  // A negative height puts the top row first in memory, so row y of the picture starts at pdw[y *
  // cx]. Rows of 32-bit pixels need no padding.
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pvBits = nullptr;
  const HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  // A pixel is stored as 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red and blue change places: R
  // is 0x000000FF in the palette and 0x00FF0000 in the bitmap.
  DWORD* pdw = static_cast<DWORD*>(pvBits);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      for (const auto& kr : kaPalette)
        if (kr.first == krvPicture[y][x])
          pdw[y * cx + x] = (DWORD{GetRValue(kr.second)} << 16) | (DWORD{GetGValue(kr.second)} << 8) |
                            GetBValue(kr.second);
  return hbm;
}

Picture PictureOf(HDC hdc, int cx, int cy) {
  // A pixel whose colour is not in the palette stays a question mark, so a blended or otherwise
  // unexpected colour cannot match an expected picture.
  Picture v(cy, std::string(cx, '?'));
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      for (const auto& kr : kaPalette)
        if (kr.second == GetPixel(hdc, x, y)) v[y][x] = kr.first;
  return v;
}

// Paints the whole device context grey.
void Clear(HDC hdc, int cx, int cy) {
  const HBITMAP hbmGrey = MakeBitmap({"."});
  const HDC hdcGrey = CreateCompatibleDC(nullptr);
  SelectObject(hdcGrey, hbmGrey);
  // A single grey pixel stretched over the whole area.
  StretchBlt(hdc, 0, 0, cx, cy, hdcGrey, 0, 0, 1, 1, SRCCOPY);
  // The context goes first, because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(hdcGrey);
  DeleteObject(hbmGrey);
}

const Picture kvBitmap = {
    "RGKB",
    "KKYR",
    "BWKG",
};

// A parent at (100, 50) with a 12 x 8 client area; placeholders anywhere on the screen.
class DrawTransparentBmpTest : public ::testing::Test {
 protected:
  // The parent stands away from the screen's origin so that a mix-up of screen and client
  // coordinates moves the drawing and fails the test.
  void SetUp() override {
    ASSERT_TRUE(ordantest::RegisterDefaultWindowClass(u"Transparent Bitmap Test", khDrawBmpInstance));
    m_hwndParent = Make(100, 50, 12, 8, nullptr);
    ASSERT_NE(m_hwndParent, nullptr);
    m_hbm = MakeBitmap(kvBitmap);
    ASSERT_NE(m_hbm, nullptr);
    m_hdcMemory = CreateCompatibleDC(nullptr);
    m_hbmCanvas = CreateCompatibleBitmap(m_hdcMemory, 12, 8);
    m_hbmCanvasOld = SelectObject(m_hdcMemory, m_hbmCanvas);
    ClearCanvases();
  }
  void TearDown() override {
    // The canvas has to leave the context before it can be deleted, so the old bitmap is put back
    // first.
    SelectObject(m_hdcMemory, m_hbmCanvasOld);
    DeleteDC(m_hdcMemory);
    DeleteObject(m_hbmCanvas);
    DeleteObject(m_hbm);
    // The parent goes before its class, since a class cannot be unregistered while a window of it
    // exists.
    DestroyWindow(m_hwndParent);
    UnregisterClassW(u"Transparent Bitmap Test", khDrawBmpInstance);
  }

  HWND Make(int x, int y, int cx, int cy, HWND hwndParent) {
    return CreateWindowExW(0, u"Transparent Bitmap Test", nullptr, 0, x, y, cx, cy, hwndParent, nullptr, khDrawBmpInstance,
                           nullptr);
  }
  // The memory context and the parent's client area, grey again.
  void ClearCanvases() {
    Clear(m_hdcMemory, 12, 8);
    const HDC hdcParent = GetDC(m_hwndParent);
    Clear(hdcParent, 12, 8);
    ReleaseDC(m_hwndParent, hdcParent);
  }
  Picture ParentPicture() {
    const HDC hdc = GetDC(m_hwndParent);
    Picture v = PictureOf(hdc, 12, 8);
    ReleaseDC(m_hwndParent, hdc);
    return v;
  }

  HWND m_hwndParent = nullptr;
  HBITMAP m_hbm = nullptr;
  HDC m_hdcMemory = nullptr;
  HBITMAP m_hbmCanvas = nullptr;
  HGDIOBJ m_hbmCanvasOld = nullptr;
};

TEST_F(DrawTransparentBmpTest, DrawsOverThePlaceholderLeavingTheTransparentColourOut) {
  struct PlacementCase {
    const char* pszName;
    int x, y, cx, cy;  // the placeholder: a child of the parent, or a window of its own with fScreen
    bool fScreen;
    int iStretch;
    Picture vExpected;
  };
  // The bitmap is 4 x 3. Without stretching it keeps that size and the placeholder gives only the
  // position; stretched to 8 x 6, each pixel becomes a 2 x 2 block. In the last case the
  // placeholder at (98, 49) lies at (-2, -1) from the parent at (100, 50), so two columns and one
  // row are cut off and YR and .G remain.
  const PlacementCase kaCases[] = {
      {"at the bitmap's size", 2, 1, 8, 6, false, 0,
       {"............", "..RG.B......", "....YR......", "..BW.G......", "............", "............",
        "............", "............"}},
      {"stretched to the placeholder", 2, 1, 8, 6, false, 1,
       {"............", "..RRGG..BB..", "..RRGG..BB..", "......YYRR..", "......YYRR..", "..BBWW..GG..",
        "..BBWW..GG..", "............"}},
      {"any non-zero stretch flag stretches", 0, 0, 4, 6, false, -7,
       {"RG.B........", "RG.B........", "..YR........", "..YR........", "BW.G........", "BW.G........",
        "............", "............"}},
      {"clipped at the right and bottom", 10, 7, 8, 6, false, 1,
       {"............", "............", "............", "............", "............", "............",
        "............", "..........RR"}},
      {"a placeholder elsewhere on the screen, clipped at the left and top", 98, 49, 4, 3, true, 0,
       {"YR..........", ".G..........", "............", "............", "............", "............",
        "............", "............"}},
  };
  for (const PlacementCase& kr : kaCases) {
    // Every placement goes through both forms, and the same picture is expected from each.
    for (bool fOwnContext : {false, true}) {
      SCOPED_TRACE(std::string(kr.pszName) + (fOwnContext ? ", the parent's context" : ", a memory context"));
      const HWND hwndPlaceholder = Make(kr.x, kr.y, kr.cx, kr.cy, kr.fScreen ? nullptr : m_hwndParent);
      ASSERT_NE(hwndPlaceholder, nullptr);
      if (fOwnContext) {
        OrdanUtilities::DrawTransparentBmp(m_hwndParent, m_hbm, hwndPlaceholder, kcrTransparent, kr.iStretch);
        EXPECT_EQ(ParentPicture(), kr.vExpected);
      } else {
        OrdanUtilities::DrawTransparentBmp(m_hdcMemory, m_hwndParent, m_hbm, hwndPlaceholder, kcrTransparent,
                                           kr.iStretch);
        EXPECT_EQ(PictureOf(m_hdcMemory, 12, 8), kr.vExpected);
      }
      DestroyWindow(hwndPlaceholder);
      // Without this the pixels of one drawing would show through the transparent places of the
      // next.
      ClearCanvases();
    }
  }
  // The caller's bitmap is left as it was, free to be selected elsewhere.
  const HDC hdc = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one memory context at a time, so this returns null if the
  // function left it selected in a context of its own.
  EXPECT_NE(SelectObject(hdc, m_hbm), nullptr);
  // Releases m_hbm from this context, so that TearDown can delete it.
  DeleteDC(hdc);
}

// A parent at the screen's origin, where a rectangle read as empty would
// still place the bitmap on it.
TEST_F(DrawTransparentBmpTest, DrawsNothingWhenAWindowOrTheBitmapCannotBeRead) {
  const HWND hwndOrigin = Make(0, 0, 12, 8, nullptr);
  const HDC hdcOrigin = GetDC(hwndOrigin);
  Clear(hdcOrigin, 12, 8);
  const HWND hwndPlaceholder = Make(2, 1, 8, 6, hwndOrigin);
  // A handle that was valid once. The test creates no further window, so the value does not come
  // to stand for a new one.
  const HWND hwndGone = Make(0, 0, 4, 4, nullptr);
  ASSERT_TRUE(DestroyWindow(hwndGone));
  const HBITMAP hbmGone = MakeBitmap({"R"});
  ASSERT_TRUE(DeleteObject(hbmGone));
  const HDC hdcHolder = CreateCompatibleDC(nullptr);
  const HBITMAP hbmHeld = MakeBitmap({"RR", "RR"});
  // Stays selected for the whole test: the bitmap exists, but another context cannot take it.
  SelectObject(hdcHolder, hbmHeld);

  struct Unreadable {
    const char* pszName;
    HWND hwndParent;
    HBITMAP hbm;
    HWND hwndPlaceholder;
  };
  const Unreadable kaCases[] = {
      {"parent gone", hwndGone, m_hbm, hwndPlaceholder},
      {"placeholder gone", hwndOrigin, m_hbm, hwndGone},
      {"bitmap gone", hwndOrigin, hbmGone, hwndPlaceholder},
      {"bitmap selected into another context", hwndOrigin, hbmHeld, hwndPlaceholder},
  };
  for (const Unreadable& kr : kaCases) {
    SCOPED_TRACE(kr.pszName);
    OrdanUtilities::DrawTransparentBmp(hdcOrigin, kr.hwndParent, kr.hbm, kr.hwndPlaceholder, kcrTransparent, 1);
    // This form gets its context from the parent window. The picture is read from hdcOrigin, which
    // belongs to hwndOrigin, so a drawing by either form would be seen there.
    OrdanUtilities::DrawTransparentBmp(kr.hwndParent, kr.hbm, kr.hwndPlaceholder, kcrTransparent, 1);
    EXPECT_EQ(PictureOf(hdcOrigin, 12, 8), Picture(8, "............"));
  }
  // The same call with everything readable does draw.
  OrdanUtilities::DrawTransparentBmp(hdcOrigin, hwndOrigin, m_hbm, hwndPlaceholder, kcrTransparent, 0);
  // Shows that the grey pictures above come from the unreadable handles and not from a placement
  // that never draws. The canvas is still grey, so it needs no clearing.
  EXPECT_EQ(PictureOf(hdcOrigin, 12, 8)[1], "..RG.B......");
  ReleaseDC(hwndOrigin, hdcOrigin);
  DeleteDC(hdcHolder);
  // Possible only now that the context holding the bitmap is gone.
  DeleteObject(hbmHeld);
  // Takes the placeholder, which was created with this window as its parent, along with it.
  DestroyWindow(hwndOrigin);
}

}  // namespace
