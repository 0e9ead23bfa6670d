// DIBs drawn on and read from device contexts, palettes and stretch modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiDib.h"
#include "GdiPaths.h"
#include "GdiTestCanvas.h"

namespace {

using Picture = std::vector<std::string>;

// A DIB of named pixels (the canvas's letters) at a depth; 8 bits and fewer
// use a colour table of the letters "RGBW" and '0'.
struct TestDib {
  // Held as bytes because a BITMAPINFO declares one colour entry only, while the table here needs
  // more. Info() points into this vector, so the pointer is good only while the TestDib lives and
  // the vector is not resized.
  std::vector<BYTE> vInfo;  // header and colour table
  std::vector<BYTE> vBits;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(vInfo.data()); }
};

// The place of a letter is its palette index: R is 0, G 1, B 2, W 3 and 0 is 4.
const char kszTable[] = "RGBW0";

// Builds header, colour table and pixel rows by hand, so the tests do not lean on the code they
// check. The picture needs at least one row, and its rows must be equally long, since the width is
// taken from the first.
TestDib MakeDib(const Picture& krv, int iBits, bool fBottomUp) {
  const int kiWidth = static_cast<int>(krv[0].size());
  const int kiHeight = static_cast<int>(krv.size());
  const int kiEntries = iBits <= 8 ? 5 : 0;
  TestDib dib;
  dib.vInfo.assign(sizeof(BITMAPINFOHEADER) + 4 * size_t(kiEntries), 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kiWidth;
  // The sign of the height carries the row order: positive for bottom-up, negative for top-down.
  header.biHeight = fBottomUp ? kiHeight : -kiHeight;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(iBits);
  header.biClrUsed = static_cast<DWORD>(kiEntries);
  std::memcpy(dib.vInfo.data(), &header, sizeof header);
  for (int i = 0; i < kiEntries; ++i) {
    const COLORREF kcr = GdiTestCanvas::Colour(kszTable[i]);
    BYTE* p = dib.vInfo.data() + sizeof header + 4 * i;
    // Table entries run blue, green, red. The fourth byte is reserved and keeps the 0 it was given
    // by assign.
    p[0] = GetBValue(kcr);
    p[1] = GetGValue(kcr);
    p[2] = GetRValue(kcr);
  }
  // DIB rows are padded to whole 32-bit units. Three pixels of 24 bits are 72 bits, so (72 + 31) /
  // 32 = 3 units, or 12 bytes.
  const size_t kStride = ((size_t(kiWidth) * iBits + 31) / 32) * 4;
  dib.vBits.assign(kStride * kiHeight, 0);
  for (int y = 0; y < kiHeight; ++y) {
    // In a bottom-up DIB the top row of the picture is stored last: with two rows, row 0 goes to
    // stored row 1.
    BYTE* pRow = dib.vBits.data() + kStride * size_t(fBottomUp ? kiHeight - 1 - y : y);
    for (int x = 0; x < kiWidth; ++x) {
      const char ch = krv[y][x];
      const COLORREF kcr = GdiTestCanvas::Colour(ch);
      // A letter missing from the table falls back to index 0, which is red. Pictures with other
      // letters, such as Y, therefore need a depth of 16 bits or more, where the colour itself is
      // stored.
      const int kiIndex = static_cast<int>(std::strchr(kszTable, ch) != nullptr ? std::strchr(kszTable, ch) - kszTable : 0);
      switch (iBits) {
        // The leftmost pixel sits in the highest bit, and only the lowest bit of the index fits.
        // RG has the indices 0 and 1 and gives the byte 0x40.
        case 1: pRow[x / 8] |= static_cast<BYTE>((kiIndex & 1) << (7 - x % 8)); break;
        // Two pixels share a byte, the left one in the high half: RGB gives 0x01 and then 0x20.
        case 4: pRow[x / 2] |= static_cast<BYTE>(kiIndex << (x % 2 == 0 ? 4 : 0)); break;
        case 8: pRow[x] = static_cast<BYTE>(kiIndex); break;
        case 16: {
          // Five bits for each colour, with blue lowest and red highest, stored low byte first.
          // Pure red is 31 << 10 = 0x7C00, written as 00 7C.
          const unsigned w = (GetBValue(kcr) >> 3) | (GetGValue(kcr) >> 3) << 5 | (GetRValue(kcr) >> 3) << 10;
          pRow[2 * x] = static_cast<BYTE>(w);
          pRow[2 * x + 1] = static_cast<BYTE>(w >> 8);
          break;
        }
        default: {
          // Serves 24 and 32 bits, which differ only in the step between pixels. At 32 bits the
          // fourth byte stays 0.
          BYTE* p = pRow + size_t(x) * (iBits / 8);
          p[0] = GetBValue(kcr);
          p[1] = GetGValue(kcr);
          p[2] = GetRValue(kcr);
        }
      }
    }
  }
  return dib;
}

// A picture as one line, for readable failures.
std::string Names(const Picture& krv) {
  std::string s;
  for (const std::string& kr : krv) s += kr + "|";
  return s;
}

TEST(GdiDibTest, StretchDIBitsDrawsEveryDepthBothRowOrders) {
  const Picture kvSource = {"RGB", "W0R"};
  for (int iBits : {4, 8, 24, 32}) {
    for (bool fBottomUp : {true, false}) {
      SCOPED_TRACE(std::to_string(iBits) + (fBottomUp ? " bottom-up" : " top-down"));
      TestDib dib = MakeDib(kvSource, iBits, fBottomUp);
      GdiTestCanvas oCanvas(5, 4, '.');
      // The result is the number of source rows, here 2. The grey border shows that the drawing
      // stays inside its rectangle.
      EXPECT_EQ(2, StretchDIBits(oCanvas.Dc(), 1, 1, 3, 2, 0, 0, 3, 2, dib.vBits.data(), dib.Info(), DIB_RGB_COLORS,
                                 SRCCOPY));
      EXPECT_EQ(Names({".....", ".RGB.", ".W0R.", "....."}), Names(oCanvas.Picture()));
    }
  }
  // One bit: entries 0 and 1 of the table (red and green).
  TestDib dib1 = MakeDib({"RG", "GR"}, 1, true);
  GdiTestCanvas oCanvas(2, 2, '.');
  StretchDIBits(oCanvas.Dc(), 0, 0, 2, 2, 0, 0, 2, 2, dib1.vBits.data(), dib1.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(Names({"RG", "GR"}), Names(oCanvas.Picture()));
}

TEST(GdiDibTest, StretchDIBitsSourceRectanglesScalingAndAnd) {
  const Picture kvSource = {"RGB", "W0R", "YGW"};
  TestDib dib = MakeDib(kvSource, 24, true);
  struct Case {
    const char* pszName;
    int xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc;
    DWORD rop;
    Picture vExpected;
  };
  // Mirroring with a negative width runs leftwards from xDest: from 0 the picture falls wholly off
  // the canvas, from 3 it covers columns 0 to 2 as BGR. In the clipped case the canvas has room
  // for the top row alone, and its R is cut off at the left.
  const Case kaCases[] = {
      // For a bottom-up DIB ySrc 0 is the bottom row: the lower right 2 x 2.
      {"lower right corner", 0, 0, 2, 2, 1, 0, 2, 2, SRCCOPY, {"0R..", "GW..", "....", "...."}},
      {"upper left corner", 0, 0, 2, 2, 0, 1, 2, 2, SRCCOPY, {"RG..", "W0..", "....", "...."}},
      {"doubled", 0, 0, 4, 2, 0, 2, 2, 1, SRCCOPY, {"RRGG", "RRGG", "....", "...."}},
      {"mirrored", 0, 0, -3, 1, 0, 2, 3, 1, SRCCOPY, {"....", "....", "....", "...."}},
      {"mirrored from the right edge", 3, 0, -3, 1, 0, 2, 3, 1, SRCCOPY, {"BGR.", "....", "....", "...."}},
      {"clipped at the edges", -1, 3, 3, 3, 0, 0, 3, 3, SRCCOPY, {"....", "....", "....", "GB.."}},
      // White keeps the page, black clears it, red keeps its red.
      {"and", 0, 0, 3, 1, 0, 1, 3, 1, SRCAND, {".0?.", "....", "....", "...."}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    GdiTestCanvas oCanvas(4, 4, '.');
    StretchDIBits(oCanvas.Dc(), krCase.xDest, krCase.yDest, krCase.wDest, krCase.hDest, krCase.xSrc, krCase.ySrc,
                  krCase.wSrc, krCase.hSrc, dib.vBits.data(), dib.Info(), DIB_RGB_COLORS, krCase.rop);
    EXPECT_EQ(Names(krCase.vExpected), Names(oCanvas.Picture()));
    // The letter ? stands for a colour without a name, so the picture alone cannot tell whether
    // the AND was right. The exact values can: grey 128 with red leaves (128, 0, 0).
    if (krCase.rop == SRCAND) {
      EXPECT_EQ(RGB(128, 128, 128), GetPixel(oCanvas.Dc(), 0, 0));  // grey and white
      EXPECT_EQ(RGB(128, 0, 0), GetPixel(oCanvas.Dc(), 2, 0));      // grey and red
    }
  }
}

TEST(GdiDibTest, StretchDIBitsRefusesBadInput) {
  TestDib dib = MakeDib({"RG"}, 24, true);
  GdiTestCanvas oCanvas(2, 2, '.');
  BITMAPINFO bad{};
  struct Case {
    const char* pszName;
    void (*pfnSpoil)(BITMAPINFOHEADER&);
  };
  // Each case spoils one field of a header that is otherwise good, so the refusal can have no
  // other cause. The lambdas capture nothing and so fit the plain function pointer.
  const Case kaCases[] = {
      {"compressed", [](BITMAPINFOHEADER& r) { r.biCompression = 1; }},
      {"depth 7", [](BITMAPINFOHEADER& r) { r.biBitCount = 7; }},
      {"no width", [](BITMAPINFOHEADER& r) { r.biWidth = 0; }},
      {"short header", [](BITMAPINFOHEADER& r) { r.biSize = 12; }},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    bad = BITMAPINFO{};
    bad.bmiHeader = dib.Info()->bmiHeader;
    krCase.pfnSpoil(bad.bmiHeader);
    EXPECT_EQ(0, StretchDIBits(oCanvas.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.vBits.data(), &bad, DIB_RGB_COLORS, SRCCOPY));
  }
  // Header and bits are good here, so the 0 comes from the raster operation; in the next call it
  // comes from the null bits.
  EXPECT_EQ(0, StretchDIBits(oCanvas.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.vBits.data(), dib.Info(), DIB_RGB_COLORS,
                             0x00660046u));
  EXPECT_EQ(0, StretchDIBits(oCanvas.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, nullptr, dib.Info(), DIB_RGB_COLORS, SRCCOPY));
  EXPECT_EQ(Names({"..", ".."}), Names(oCanvas.Picture()));
}

TEST(GdiDibTest, GetDIBitsReadsRowsAtBothDepths) {
  GdiTestCanvas oCanvas({"RG", "BW", "0Y"});
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // Without a buffer the call only fills in the header, for which biSize must be set beforehand.
  // The image size of 24 is 2 pixels x 4 bytes x 3 rows.
  ASSERT_NE(0, GetDIBits(oCanvas.Dc(), oCanvas.Bitmap(), 0, 3, nullptr, &info, DIB_RGB_COLORS));
  EXPECT_EQ(2, info.bmiHeader.biWidth);
  EXPECT_EQ(3, info.bmiHeader.biHeight);
  EXPECT_EQ(32, info.bmiHeader.biBitCount);
  EXPECT_EQ(24u, info.bmiHeader.biSizeImage);

  info.bmiHeader.biBitCount = 24;
  // Filled with 0xEE so that the zeros expected in the padding must have been written by the call.
  // Two pixels take 6 bytes, padded to 8.
  std::vector<BYTE> v(8 * 3, 0xEE);
  ASSERT_EQ(3, GetDIBits(oCanvas.Dc(), oCanvas.Bitmap(), 0, 3, v.data(), &info, DIB_RGB_COLORS));
  // Bottom-up: the black and yellow row first, rows padded to 8 bytes.
  EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 0, 255, 255, 0, 0}), std::vector<BYTE>(v.begin(), v.begin() + 8));
  EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 0, 255, 0, 0, 0}), std::vector<BYTE>(v.begin() + 16, v.end()));

  info.bmiHeader.biHeight = -3;
  info.bmiHeader.biBitCount = 32;
  std::vector<BYTE> v32(8 * 2, 0);
  // Five rows are asked for from row 1 on, but the bitmap has 3, so the call returns 2. The buffer
  // has room for just those two, and more rows would run past its end.
  ASSERT_EQ(2, GetDIBits(oCanvas.Dc(), oCanvas.Bitmap(), 1, 5, v32.data(), &info, DIB_RGB_COLORS));
  EXPECT_EQ((std::vector<BYTE>{255, 0, 0, 0, 255, 255, 255, 0}), std::vector<BYTE>(v32.begin(), v32.begin() + 8));
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(0, GetDIBits(oCanvas.Dc(), oCanvas.Bitmap(), 0, 3, v.data(), &info, DIB_RGB_COLORS));
}

TEST(GdiDibTest, PalettesAndStretchModes) {
  // LOGPALETTE already contains one entry, so two more make room for three. The vector starts
  // zeroed, which leaves entry 1 black.
  std::vector<BYTE> vLog(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* pLog = reinterpret_cast<LOGPALETTE*>(vLog.data());
  pLog->palVersion = 0x300;
  pLog->palNumEntries = 3;
  pLog->palPalEntry[0] = {1, 2, 3, PC_NOCOLLAPSE};
  pLog->palPalEntry[2] = {7, 8, 9, 0};
  const HPALETTE hpal = CreatePalette(pLog);
  ASSERT_NE(nullptr, hpal);
  EXPECT_EQ(3u, GetPaletteEntries(hpal, 0, 0, nullptr));
  PALETTEENTRY a[3] = {};
  // Five entries from index 1 are cut down to the two that exist, and a[1] then holds palette
  // entry 2 with its red of 7.
  EXPECT_EQ(2u, GetPaletteEntries(hpal, 1, 5, a));
  EXPECT_EQ(7, a[1].peRed);

  GdiTestCanvas oCanvas(1, 1, '.');
  const HPALETTE hpalDefault = SelectPalette(oCanvas.Dc(), hpal, FALSE);
  ASSERT_NE(nullptr, hpalDefault);
  EXPECT_EQ(3u, RealizePalette(oCanvas.Dc()));
  // Selecting returns the palette that was there before. The default goes back in first, so the
  // palette is no longer in use when it is deleted.
  EXPECT_EQ(hpal, SelectPalette(oCanvas.Dc(), hpalDefault, FALSE));
  EXPECT_TRUE(DeleteObject(hpal));
  // Once deleted, the handle counts as no palette: it has no entries and cannot be selected.
  EXPECT_EQ(0u, GetPaletteEntries(hpal, 0, 0, nullptr));
  EXPECT_EQ(nullptr, SelectPalette(oCanvas.Dc(), hpal, FALSE));

  pLog->palVersion = 0x200;
  EXPECT_EQ(nullptr, CreatePalette(pLog));
  pLog->palVersion = 0x300;
  pLog->palNumEntries = 0;
  EXPECT_EQ(nullptr, CreatePalette(pLog));

  // The setter returns the mode it replaces, which also shows the default of a new context. An
  // unknown mode gives 0.
  EXPECT_EQ(BLACKONWHITE, SetStretchBltMode(oCanvas.Dc(), COLORONCOLOR));
  EXPECT_EQ(COLORONCOLOR, GetStretchBltMode(oCanvas.Dc()));
  EXPECT_EQ(0, SetStretchBltMode(oCanvas.Dc(), 9));
}

TEST(GdiDibTest, StretchDIBitsGoesThroughTheWorldTransformAndOrigins) {
  TestDib dib = MakeDib({"RG"}, 24, true);
  GdiTestCanvas oCanvas(6, 4, '.');
  // GDI accepts a world transform only in the advanced graphics mode, so this has to come first.
  ASSERT_NE(0, SetGraphicsMode(oCanvas.Dc(), GM_ADVANCED));
  const XFORM kx{2, 0, 0, 2, 1, 0};  // twice the size, one pixel right
  ASSERT_TRUE(SetWorldTransform(oCanvas.Dc(), &kx));
  ASSERT_TRUE(SetViewportOrgEx(oCanvas.Dc(), 0, 1, nullptr));
  // The 2 x 1 picture becomes 4 x 2 and moves one pixel right, then the viewport origin moves it
  // one row down. That last shift is not scaled, otherwise the picture would start in row 2. The
  // result counts the one source row, not the two rows drawn.
  EXPECT_EQ(1, StretchDIBits(oCanvas.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.vBits.data(), dib.Info(), DIB_RGB_COLORS,
                             SRCCOPY));
  EXPECT_EQ(Names({"......", ".RRGG.", ".RRGG.", "......"}), Names(oCanvas.Picture()));
  // A turned transform is not drawn.
  const XFORM kTurn{0, 1, -1, 0, 0, 0};
  ASSERT_TRUE(SetWorldTransform(oCanvas.Dc(), &kTurn));
  EXPECT_EQ(0, StretchDIBits(oCanvas.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.vBits.data(), dib.Info(), DIB_RGB_COLORS,
                             SRCCOPY));
}

}  // namespace
