// Bitmap watermarks: the definition's keys and scale, the picture loaded
// into a DIB, its size, palette and density, cropping and stretching, and
// the drawing for print (PCL, PostScript) and on a screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CBmpWaterMark.h"
#include "CGDIGeneric.h"
#include "Devmode.h"
#include "DrawkitPeers.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "UTF8Ini.h"

namespace {

// Both are Windows paths under the user folder bmp, the user that SetUp hands to Enter. Code that
// opens them with the standard library must go through plat::ToHostPath first.
constexpr const char16_t* kszBmpIni = u"C:\\Users\\bmp\\Ordan\\OdqWmV5.ini";
constexpr const char16_t* kszPicture = u"C:\\Users\\bmp\\Pictures\\mark.bmp";

// Stores the value with its low byte first, as BMP headers need: 54 becomes 36 00 00 00 in hex.
// The string must already reach off + 3, since nothing here makes it longer.
void Put32(std::string& rs, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) rs[off + i] = static_cast<char>(v >> (8 * i));
}

// A 24-bit BMP file whose pixel (x, y from the top) is colour(x, y) as
// 0x00RRGGBB.
std::string BmpFile(int iWidth, int iHeight, const std::function<uint32_t(int, int)>& colour) {
  // Rows are padded to whole 32-bit units. Three pixels are 72 bits, (72 + 31) / 32 = 3 units, so
  // 12 bytes with 3 of padding; 1000 pixels need exactly 3000 bytes.
  const int kiStride = ((iWidth * 24 + 31) / 32) * 4;
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. The zero fill
  // matters: compression, image size and resolution are not set below and stay 0.
  std::string s(54 + size_t(kiStride) * iHeight, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(iWidth));
  Put32(s, 22, static_cast<uint32_t>(iHeight));
  s[26] = 1;
  s[28] = 24;
  for (int y = 0; y < iHeight; ++y)
    for (int x = 0; x < iWidth; ++x) {
      const uint32_t c = colour(x, y);
      // A positive height means that the bottom row comes first, so y from the top is turned
      // round. In a picture 3 high, y = 0 lands in the third row of the file.
      const size_t off = 54 + size_t(iHeight - 1 - y) * kiStride + size_t(x) * 3;
      // The order in the file is blue, green, red, which is the low byte of 0x00RRGGBB first.
      s[off] = static_cast<char>(c);
      s[off + 1] = static_cast<char>(c >> 8);
      s[off + 2] = static_cast<char>(c >> 16);
    }
  return s;
}

// A printer's DEVMODE of a paper and a resolution, portrait.
DEVMODEW Devmode(short sPaper, short sDpi) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  // A DEVMODE member counts only when its bit is set in dmFields, so a member added below needs
  // its flag here too.
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
  dm.dmOrientation = 1;
  dm.dmPaperSize = sPaper;
  dm.dmPrintQuality = sDpi;
  dm.dmYResolution = sDpi;
  return dm;
}

// Gives each test a platform root that is entered before it and left after it. The usual path is
// to write a picture, save a definition that names it, and then draw from the id in a second
// CBmpWaterMark object, so that the values pass through the ini file.
class CBmpWaterMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("bmpwm", u"bmp", false));
    // The folders must exist beforehand, because std::ofstream creates a file but no directories.
    std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kszBmpIni)).parent_path());
    std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kszPicture)).parent_path());
  }
  void TearDown() override { m_oRoot.Leave(); }

  void WritePicture(const std::string& krs) {
    // The stream is a temporary and closes at the end of the statement, so the whole picture is on
    // disk before a test opens it. Binary mode keeps bytes equal to a newline unchanged.
    std::ofstream(plat::ToHostPath(kszPicture), std::ios::binary) << krs;
  }
  // A saved definition of the picture.
  int SaveDefinition(int iScale, BYTE byDensity, short sX = 0, short sY = 0) {
    // The setters come after Restore, so the values under test are put on top of whatever a new
    // definition starts with. The returned id is the section that later calls restore.
    CBmpWaterMark oMark;
    oMark.SetIniPath(kszBmpIni);
    oMark.Restore(kiWmIdNew, false);
    oMark.SetBmpFile(kszPicture);
    oMark.SetScale(iScale);
    oMark.SetDensity(byDensity);
    oMark.SetXOffset(sX);
    oMark.SetYOffset(sY);
    EXPECT_TRUE(oMark.Save());
    return oMark.GetId();
  }
  // What one print drawing writes into a new file.
  std::string DrawForPrint(int iId, DWORD dwFlags, int iPdlFlags, short sDpi, int* piResult = nullptr) {
    const std::string kHost = plat::ToHostPath(u"C:\\Users\\bmp\\out.prn");
    const HANDLE hOut = CreateFileW(u"C:\\Users\\bmp\\out.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // EXPECT is used in this helper since gtest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_NE(INVALID_HANDLE_VALUE, hOut);
    const DEVMODEW kdm = Devmode(1, sDpi);
    const HDC hdc = CreateDCW(nullptr, u"Ordan Test", nullptr, &kdm);
    CBmpWaterMark oMark;
    oMark.SetIniPath(kszBmpIni);
    oMark.Restore(iId, false);
    // 16 elements go with the SIZE{4, 4} passed to the drawing call; change the two together.
    ByteBuffer oMatrix(16, 128);
    std::vector<BYTE> vTones(256);
    // The tone table maps each value to itself, so it does not alter the picture's tones.
    for (int i = 0; i < 256; ++i) vTones[size_t(i)] = static_cast<BYTE>(i);
    ByteBuffer oTones(vTones.data(), 256);
    const int kiResult = oMark.DrawBitmapWatermark(nullptr, hdc, dwFlags, 2159, 2794, sDpi, 1, 1, 1, 100, hOut,
                                                   iPdlFlags, SIZE{4, 4}, oMatrix, oTones, 0);
    if (piResult != nullptr) *piResult = kiResult;
    DeleteDC(hdc);
    // The output is read back as raw bytes, and a drawing that wrote nothing yields an empty
    // string, which the test of the unreadable picture relies on.
    std::ifstream in(kHost, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(CBmpWaterMarkTest, ScaleIsClampedAndStoredWithThePicture) {
  struct Case {
    const char* pszStored;  // null: no "Scale" key
    int iRead;
  };
  // Values are held within 1 to 1000. A stored picture without the key reads as 1, not as the 100
  // of a new definition.
  const Case kaCases[] = {{"0", 1}, {nullptr, 1}, {"5000", 1000}, {"50", 50}, {"-7", 1}, {"1000", 1000}};
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszStored != nullptr ? krCase.pszStored : "missing");
    UTF8Ini oIni;
    // A null key removes the whole section. Without this, the case with no "Scale" key would still
    // find the "0" written by the case before it.
    oIni.CustomWritePrivateProfileString(u"7", nullptr, nullptr, kszBmpIni);
    oIni.CustomWritePrivateProfileString(u"7", u"BmpFile", u"C:\\x.bmp", kszBmpIni);
    if (krCase.pszStored != nullptr) {
      // Widens character by character, which is right for the plain ASCII digits and minus sign
      // used here.
      const std::u16string ks(krCase.pszStored, krCase.pszStored + std::strlen(krCase.pszStored));
      oIni.CustomWritePrivateProfileString(u"7", u"Scale", ks.c_str(), kszBmpIni);
    }
    CBmpWaterMark oMark;
    oMark.SetIniPath(kszBmpIni);
    oMark.Restore(7, false);
    EXPECT_EQ(krCase.iRead, oMark.GetScale());
    EXPECT_EQ(krCase.iRead, oMark.GetScale());  // the clamped value was kept
    EXPECT_EQ(std::u16string(u"C:\\x.bmp"), std::u16string(oMark.GetBmpFile().GetLpcwstr()));
  }
  // A new definition starts at 100 and saves its keys.
  const int kiId = SaveDefinition(100, 40);
  // The new definition gets id 1 although section 7 is still in the file, so ids are not taken
  // from the highest one in use.
  EXPECT_EQ(1, kiId);
  EXPECT_EQ(2, GetWatermarkKind(kiId, kszBmpIni));
  CBmpWaterMark oBack;
  oBack.SetIniPath(kszBmpIni);
  oBack.Restore(kiId, false);
  EXPECT_EQ(100, oBack.GetScale());
  EXPECT_EQ(40, oBack.GetDensity());
  EXPECT_EQ(std::u16string(kszPicture), std::u16string(oBack.GetBmpFile().GetLpcwstr()));
}

TEST_F(CBmpWaterMarkTest, ATextSectionIsNotLoadedAsABitmap) {
  UTF8Ini oIni;
  // The section has a "Text" key and no "BmpFile". Its scale of 70 and density of 20 must
  // therefore not reach the bitmap object.
  oIni.CustomWritePrivateProfileString(u"3", u"Text", u"DRAFT", kszBmpIni);
  oIni.CustomWritePrivateProfileString(u"3", u"Scale", u"70", kszBmpIni);
  oIni.CustomWritePrivateProfileString(u"3", u"Density", u"20", kszBmpIni);
  CBmpWaterMark oMark;
  oMark.SetIniPath(kszBmpIni);
  oMark.Restore(3, false);
  EXPECT_EQ(100, oMark.GetScale());
  // Checks only that the stored 20 was not taken, so the test does not depend on what the default
  // density is.
  EXPECT_NE(20, oMark.GetDensity());
}

TEST_F(CBmpWaterMarkTest, OpenDib2MakesBottomUpDibsWithoutResolution) {
  // Red fills the upper left quarter alone, so a DIB that was flipped or mirrored would fail the
  // check of the last row.
  WritePicture(BmpFile(1000, 500, [](int x, int y) { return x < 500 && y < 250 ? 0xFF0000u : 0x00FF00u; }));
  CGDIGeneric oGdi;
  HGLOBAL hDib = oGdi.OpenDIB2(kszPicture);
  ASSERT_NE(nullptr, hDib);
  const SIZE kSize = oGdi.GetBitmapSize(hDib);
  EXPECT_EQ(1000, kSize.cx);  // 100 mm: pixels of 0.1 mm
  EXPECT_EQ(500, kSize.cy);
  const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib));
  EXPECT_EQ(24, pHeader->biBitCount);
  EXPECT_EQ(500, pHeader->biHeight);
  EXPECT_EQ(0, pHeader->biXPelsPerMeter);
  // BmpFile leaves the image size at 0, so the 1,500,000 expected here has to be worked out while
  // loading.
  EXPECT_EQ(3000u * 500u, pHeader->biSizeImage);
  // A 24-bit DIB has no colour table, so the pixels follow the header directly. Row 499 starts
  // 1,497,000 bytes in, and index 2 of a pixel is its red byte.
  const BYTE* pLastRow = reinterpret_cast<const BYTE*>(pHeader + 1) + 3000 * 499;
  EXPECT_EQ(0xFF, pLastRow[2]);  // the top row, red at the left, is last in memory
  GlobalUnlock(hDib);
  GlobalFree(hDib);

  EXPECT_EQ(nullptr, oGdi.OpenDIB2(u"C:\\Users\\bmp\\Pictures\\missing.bmp"));
  // Neither a missing file nor a file with other contents may yield a handle, so there is nothing
  // to free after these two calls.
  WritePicture("not a picture at all");
  EXPECT_EQ(nullptr, oGdi.OpenDIB2(kszPicture));
}

TEST_F(CBmpWaterMarkTest, DensityMovesChannelsTowardsWhite) {
  struct Case {
    const char* pszName;
    BOOL fColour;
    int iDensity;
    BYTE abExpected[3];  // blue, green, red of a pixel (40, 80, 200)
  };
  // Each channel moves by (255 - channel) * (100 - density) / 100, rounded down. At 50, blue goes
  // from 40 to 40 + 107 = 147, green from 80 to 80 + 87 = 167 and red from 200 to 200 + 27 = 227.
  // Grey is mixed from all three channels, so its results are equal.
  const Case kaCases[] = {
      {"colour at 100 untouched", TRUE, 100, {40, 80, 200}},
      {"colour at 0 white", TRUE, 0, {255, 255, 255}},
      {"grey at 0 white", FALSE, 0, {255, 255, 255}},
      {"colour at 50", TRUE, 50, {147, 167, 227}},
      {"grey at 100", FALSE, 100, {112, 112, 112}},  // (80 + 720 + 1000) >> 4
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    WritePicture(BmpFile(3, 2, [](int, int) { return 0xC85028u; }));
    CGDIGeneric oGdi;
    HGLOBAL hDib = oGdi.OpenDIB2(kszPicture);
    ASSERT_NE(nullptr, hDib);
    // A 24-bit DIB has no colour table to build a palette from, so null is the expected answer and
    // nothing needs deleting.
    EXPECT_EQ(nullptr, oGdi.CreateBitmapPalette(hDib, krCase.iDensity));
    oGdi.ChangeDensity(hDib, krCase.fColour, krCase.iDensity);
    const BYTE* pb = static_cast<const BYTE*>(GlobalLock(hDib)) + sizeof(BITMAPINFOHEADER);
    for (int i = 0; i < 6; ++i) {
      // Rows are 12 bytes apart and pixels 3. For i = 4 that is row 1, pixel 1, at offset 15; the
      // 3 padding bytes of a row are not checked.
      EXPECT_EQ(krCase.abExpected[0], pb[(i / 3) * 12 + (i % 3) * 3]);
      EXPECT_EQ(krCase.abExpected[1], pb[(i / 3) * 12 + (i % 3) * 3 + 1]);
      EXPECT_EQ(krCase.abExpected[2], pb[(i / 3) * 12 + (i % 3) * 3 + 2]);
    }
    GlobalUnlock(hDib);
    GlobalFree(hDib);
  }
}

TEST_F(CBmpWaterMarkTest, PalettesOfIndexedDibs) {
  // An 8-bit DIB with entries (0, 0, 0) and (200, 100, 50).
  const size_t kcb = sizeof(BITMAPINFOHEADER) + 256 * 4 + 4;
  // GHND zeroes the block, which makes entry 0 black without a write. The size is 40 bytes of
  // header, 1024 of table and 4 for the single padded row.
  HGLOBAL hDib = GlobalAlloc(GHND, kcb);
  auto* pHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib));
  *pHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, 0, 4, 0, 0, 0, 0};
  auto* pTable = reinterpret_cast<RGBQUAD*>(pHeader + 1);
  pTable[1] = RGBQUAD{50, 100, 200, 0};
  GlobalUnlock(hDib);

  CGDIGeneric oGdi;
  // The grey palette is made before the colour one because the latter rewrites the table. In the
  // other order the grey would be mixed from entries already lightened.
  HPALETTE hGrey = oGdi.CreateGreyBitmapPalette(hDib, 50);
  ASSERT_NE(nullptr, hGrey);
  PALETTEENTRY a[2] = {};
  ASSERT_EQ(2u, GetPaletteEntries(hGrey, 0, 2, a));
  EXPECT_EQ(127, a[0].peRed);  // black lightened halfway
  // The weights give (100 + 900 + 1000) >> 4 = 125, and half of the remaining 130 lifts it to 190.
  const int kiGrey = (2 * 50 + 9 * 100 + 5 * 200) >> 4;
  EXPECT_EQ(kiGrey + (255 - kiGrey) / 2, a[1].peGreen);
  EXPECT_EQ(PC_NOCOLLAPSE, a[1].peFlags);
  pTable = reinterpret_cast<RGBQUAD*>(static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib)) + 1);
  EXPECT_EQ(200, pTable[1].rgbRed);  // the table stays
  GlobalUnlock(hDib);
  DeleteObject(hGrey);

  HPALETTE hColour = oGdi.CreateBitmapPalette(hDib, 50);
  ASSERT_NE(nullptr, hColour);
  ASSERT_EQ(2u, GetPaletteEntries(hColour, 0, 2, a));
  EXPECT_EQ(227, a[1].peRed);
  LOGPALETTE* pLog = oGdi.LockLogPalette();
  ASSERT_NE(nullptr, pLog);
  // The header's count of used colours is 0, which for 8 bits means the full table of 256,
  // although the test fills in one entry.
  EXPECT_EQ(256, pLog->palNumEntries);
  EXPECT_EQ(227, pLog->palPalEntry[1].peRed);
  oGdi.UnlockLogPalette();
  pTable = reinterpret_cast<RGBQUAD*>(static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib)) + 1);
  EXPECT_EQ(227, pTable[1].rgbRed);  // lightened in place
  EXPECT_EQ(127, pTable[0].rgbBlue);
  GlobalUnlock(hDib);
  DeleteObject(hColour);
  GlobalFree(hDib);
}

TEST_F(CBmpWaterMarkTest, StretchDibInMemoryCropsAndStretches) {
  // Left half red, right half blue; top row green.
  WritePicture(BmpFile(4, 3, [](int x, int y) { return y == 0 ? 0x00FF00u : x < 2 ? 0xFF0000u : 0x0000FFu; }));
  CGDIGeneric oGdi;
  HGLOBAL hDib = oGdi.OpenDIB2(kszPicture);
  ASSERT_NE(nullptr, hDib);
  const DEVMODEW kdm = Devmode(1, 300);
  const HDC hdc = CreateDCW(nullptr, u"Ordan Test", nullptr, &kdm);
  // Reads one pixel as 0x00RRGGBB, the form that BmpFile takes. The row length comes from
  // biSizeImage / biHeight, so both must be set and the height positive; the bit count lets it
  // read 24-bit and 32-bit results alike. The block is unlocked before the return, so calls can
  // follow one another freely.
  auto Pixel = [](HGLOBAL h, int x, int yFromTop) {
    const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(h));
    const int kiStride = static_cast<int>(pHeader->biSizeImage / pHeader->biHeight);
    const BYTE* p = reinterpret_cast<const BYTE*>(pHeader + 1) +
                    size_t(pHeader->biHeight - 1 - yFromTop) * kiStride + size_t(x) * (pHeader->biBitCount / 8);
    const uint32_t c = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    GlobalUnlock(h);
    return c;
  };
  // Right and bottom are exclusive: columns 2 and 3 of rows 0 and 1, a 2 x 2 result with green
  // above and blue below.
  const RECT kRight{2, 0, 4, 2};
  HGLOBAL hCrop = oGdi.StretchDibInMemory(hdc, hDib, nullptr, &kRight);
  ASSERT_NE(nullptr, hCrop);
  const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hCrop));
  EXPECT_EQ(2, pHeader->biWidth);
  EXPECT_EQ(2, pHeader->biHeight);
  GlobalUnlock(hCrop);
  EXPECT_EQ(0x00FF00u, Pixel(hCrop, 0, 0));
  EXPECT_EQ(0x0000FFu, Pixel(hCrop, 1, 1));
  // The picture has no alpha: its 32-bit copy is opaque, not transparent.
  pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hCrop));
  ASSERT_EQ(32, pHeader->biBitCount);
  ASSERT_EQ(16u, pHeader->biSizeImage);
  for (size_t i = 3; i < pHeader->biSizeImage; i += 4) EXPECT_EQ(0xFF, reinterpret_cast<const BYTE*>(pHeader + 1)[i]);
  GlobalUnlock(hCrop);
  GlobalFree(hCrop);

  // The 4 x 3 picture doubles to 8 x 6. Pixel (7, 1) comes from (3, 0), green; (3, 2) from (1, 1),
  // red; (4, 5) from (2, 2), blue. All three lie at the edge of a colour area, so a shift by one
  // pixel would show.
  const RECT kTarget{0, 0, 8, 6};
  HGLOBAL hBig = oGdi.StretchDibInMemory_Monochrome(hdc, hDib, nullptr, &kTarget, 8, 6, FALSE, FALSE);
  ASSERT_NE(nullptr, hBig);
  EXPECT_EQ(0x00FF00u, Pixel(hBig, 7, 1));
  EXPECT_EQ(0xFF0000u, Pixel(hBig, 3, 2));
  EXPECT_EQ(0x0000FFu, Pixel(hBig, 4, 5));
  GlobalFree(hBig);

  // Left equals right, so the width is 0, and the expected result is null and not an empty DIB.
  const RECT kEmpty{2, 2, 2, 3};
  EXPECT_EQ(nullptr, oGdi.StretchDibInMemory(hdc, hDib, nullptr, &kEmpty));
  DeleteDC(hdc);
  GlobalFree(hDib);
}

TEST_F(CBmpWaterMarkTest, MonochromePclOfAHalfScalePictureAt600Dpi) {
  // A picture of 1000 x 500 is 100 x 50 mm, which gives 1181 x 590 pixels after halving. The
  // position follows from (4900 - 1181) / 2 - 95 = 1764 and (6400 - 590) / 2 - 95 = 2810, each
  // rounded down.
  WritePicture(BmpFile(1000, 500, [](int, int) { return 0x808080u; }));
  const int kiId = SaveDefinition(50, 100);
  int iResult = 0;
  const std::string ks = DrawForPrint(kiId, 0, 0x80, 600, &iResult);
  EXPECT_EQ(1, iResult);
  // 600 x 1000 / 254 = 2362 pixels at full scale, halved.
  EXPECT_NE(std::string::npos, ks.find("\33*r1181S\33*r590T\33*r1A")) << ks.substr(0, 200);
  // Centred on Letter at 600 dpi (printable 4900 x 6400), less the margin
  // MulDiv(1134, 600, 7200) = 95.
  EXPECT_NE(std::string::npos, ks.find("\33*p1764X\33*p2810Y"));
  EXPECT_NE(std::string::npos, ks.find("\33*rC"));
}

TEST_F(CBmpWaterMarkTest, PostScriptPictureBeyondTheRightEdgeIsCropped) {
  WritePicture(BmpFile(100, 50, [](int, int) { return 0x000000u; }));
  // 100 x 50 pixels of 0.1 mm at 254 dpi are 100 x 50 device pixels; moved
  // right by 9 inches on Letter, most of it lies beyond the edge.
  const int kiFull = SaveDefinition(100, 100);
  // The unmoved drawing comes first as a baseline: it shows that the picture is 100 wide when
  // nothing is cut off.
  const std::string ksFull = DrawForPrint(kiFull, 0x4, 0, 254);
  EXPECT_NE(std::string::npos, ksFull.find("/imageHeight 50 def /imageWidth 100 def"));
  const int kiMoved = SaveDefinition(100, 100, 410, 0);
  const std::string ksMoved = DrawForPrint(kiMoved, 0x4, 0, 254);
  // The height of 50 is part of the text searched for, so the test also demands that a sideways
  // move leaves the rows alone.
  const size_t kAt = ksMoved.find("/imageHeight 50 def /imageWidth ");
  ASSERT_NE(std::string::npos, kAt);
  // 32 is the length of the text searched for, so the number begins right there, and std::stoi
  // stops at the blank after it. Change the text and the 32 together.
  const int kiWidth = std::stoi(ksMoved.substr(kAt + 32));
  EXPECT_LT(kiWidth, 100);
  EXPECT_GT(kiWidth, 0);
}

TEST_F(CBmpWaterMarkTest, UnreadablePictureDrawsNothing) {
  UTF8Ini().CustomWritePrivateProfileString(u"4", u"BmpFile", u"C:\\nowhere\\gone.png", kszBmpIni);
  // Starts at a value that is neither answer, so the 0 below must have come from the drawing call.
  int iResult = 7;
  EXPECT_EQ("", DrawForPrint(4, 0, 0x80, 300, &iResult));
  EXPECT_EQ(0, iResult);
  // A mark that was never restored names no picture; it must answer 0 even with a null device
  // context and no output file.
  CBmpWaterMark oMark;
  ByteBuffer a, b;
  EXPECT_EQ(0, oMark.DrawBitmapWatermark(nullptr, nullptr, 0, 2159, 2794, 300, 1, 1, 1, 100, nullptr, 0, SIZE{0, 0},
                                         a, b, 0));
}

TEST_F(CBmpWaterMarkTest, ScreenDrawingPaintsTheCentreAndBlends) {
  // A red picture of 20 x 10 pixels (2 x 1 mm) at 254 dpi on paper of
  // 10 x 10 mm: 100 x 100 pixels, the picture at (40, 45). Without a colour
  // driver it is drawn in its grey, (5 x 255) >> 4.
  WritePicture(BmpFile(20, 10, [](int, int) { return 0xFF0000u; }));
  const int kiId = SaveDefinition(100, 100);
  // Each pass builds a new green surface, so the blended drawing does not land on what the opaque
  // one left.
  for (DWORD dwFlags : {0u, 0x2u}) {
    SCOPED_TRACE(dwFlags);
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down in memory.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 100, -100, 1, 32, 0, 0, 0, 0, 0, 0};
    void* pvBits = nullptr;
    const HBITMAP hbm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    std::fill_n(static_cast<DWORD*>(pvBits), 100 * 100, 0x0000FF00u);  // green
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hdc, hbm);
    CBmpWaterMark oMark;
    oMark.SetIniPath(kszBmpIni);
    oMark.Restore(kiId, true);
    EXPECT_EQ(1, oMark.Gen5UIDrawBitmapWatermark(nullptr, hdc, dwFlags, 100, 100, 254, 1, 0, 100, nullptr));
    // Opaque: the grey; blended: and-ed with the green.
    const COLORREF kcrDrawn = dwFlags == 0 ? RGB(79, 79, 79) : RGB(0, 79, 0);
    EXPECT_EQ(kcrDrawn, GetPixel(hdc, 50, 50));
    // The picture covers x from 40 to 59 and y from 45 to 54. The green checks are the first
    // pixels outside it on the left, below and on the right, and (40, 45) is its own first corner.
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(hdc, 39, 50));
    EXPECT_EQ(kcrDrawn, GetPixel(hdc, 40, 45));
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(hdc, 50, 55));
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(hdc, 60, 50));
    // The old bitmap goes back in first, since GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
}

TEST(WmOffsetScalingTest, OffsetsKeepTheirShareOfTheHalfPage) {
  struct Case {
    int iOffset, iDefPaper, iPhysical, iExpected;
  };
  // In the third row -200 of 547 is -36.6 percent, rounded to -37, and 37 percent of 547 is 202.4.
  // That is why an offset can change by a little even when the paper stays the same. An offset of
  // 0 stays 0 on another paper.
  const Case kaCases[] = {
      {0, 2159, 2100, 0},
      {100, 2159, 2159, 100},   // same paper: unchanged (a whole-inch share)
      {-200, 2794, 2794, -202},  // the share is a whole percent: -37 of 547
      {100, 2100, 4200, 196},    // twice the paper: about twice the offset
  };
  for (const Case& kr : kaCases)
    EXPECT_EQ(kr.iExpected, WmScaleOffsetToPage(kr.iOffset, kr.iDefPaper, kr.iPhysical)) << kr.iOffset;
}

}  // namespace
