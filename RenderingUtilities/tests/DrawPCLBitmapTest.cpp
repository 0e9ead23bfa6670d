// Bitmap watermarks as PCL raster graphics and as PCL XL images: the raster
// rows' compression headers, the PCL XL blocks, and the independent PCL XL
// reader parsing the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DrawPCLBitmap.h"
#include "DrawkitPeers.h"
#include "PclXlDecoder.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

using drawkittest::Bytes;

namespace {

// A packed bottom-up DIB of 8 bits with a grey colour table, or of 24 bits.
HGLOBAL MakeDib(int width, int height, int bits, const std::function<BYTE(int, int, int)>& pixel) {
  // Rows are rounded up to a whole number of 4 bytes: a 4 pixel row of 24 bits is 96 bits, so (96
  // + 31) / 32 = 3 words or 12 bytes, with no padding.
  const int stride = ((width * bits + 31) / 32) * 4;
  const int colours = bits == 8 ? 256 : 0;
  const size_t cb = sizeof(BITMAPINFOHEADER) + colours * 4 + static_cast<size_t>(stride) * height;
  // GMEM_ZEROINIT matters: biCompression stays 0 (BI_RGB), biClrUsed stays 0, which means a full
  // table of 256 at 8 bits, and padding bytes are 0.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
  auto* pb = static_cast<BYTE*>(GlobalLock(h));
  auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pb);
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = width;
  pHeader->biHeight = height;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = static_cast<WORD>(bits);
  pHeader->biSizeImage = static_cast<DWORD>(stride * height);
  auto* pColours = reinterpret_cast<RGBQUAD*>(pb + sizeof(BITMAPINFOHEADER));
  for (int i = 0; i < colours; ++i) pColours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  BYTE* pBits = pb + sizeof(BITMAPINFOHEADER) + colours * 4;
  // y counts rows in memory, so y 0 is the bottom row of the picture. For 24 bits c runs blue,
  // green, red; for 8 bits c is 0 alone and the value is a table index.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < bits / 8; ++c) pBits[static_cast<size_t>(y) * stride + x * (bits / 8) + c] = pixel(x, y, c);
  GlobalUnlock(h);
  return h;
}

// The output of one draw call, through a file handle the drawer closes.
Bytes Draw(const std::function<void(DrawPCLBitmap&, HANDLE)>& draw, int colorFlag) {
  drawkittest::PeerFolder folder;
  const std::string host = folder.Path() + "/out.bin";
  const std::u16string windows = plat::ToWindowsPath(host);
  HANDLE h = CreateFileW(windows.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a function
  // that returns Bytes.
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  {
    // The inner block ends the drawer's life before the file is read back. Nothing here closes h,
    // so a draw callback must pass it to the drawer.
    DrawPCLBitmap oDrawer(nullptr, nullptr, colorFlag);
    draw(oDrawer, h);
  }
  std::ifstream in(host, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built from iterators, so zero bytes in the raster data do not cut the text short.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(DrawPCLBitmapTest, IdenticalMonochromeRowsGoAsOneRawRowAndEmptyDeltas) {
  HGLOBAL hDib = MakeDib(16, 4, 8, [](int, int, int) { return BYTE{0}; });
  // One threshold for each cell of the SIZE{4, 4} passed below; the count and the size have to
  // agree. All are 128, so the index 0 pixels give the same dots wherever they fall in the matrix.
  ByteBuffer oMatrix(16, 128);  // 4 x 4 thresholds
  ByteBuffer oTransfer;
  int aiPosition[2] = {100, 200};
  const Bytes kOut = Draw(
      [&](DrawPCLBitmap& d, HANDLE h) {
        d.DrawPCL(hDib, aiPosition, 160, 40, 600, 0, h, SIZE{4, 4}, oMatrix, oTransfer);
      },
      0);
  GlobalFree(hDib);
  const std::string kText = Text(kOut);
  // The position (100, 200) goes out as given, while the raster size is that of the source, 16 x
  // 4, and not the 160 x 40 of the destination.
  const std::string kStart = "\33*t5J\33&b1M\33*v1N\33*v1O\33*l1R\33*l204O\33*p100X\33*p200Y\33*r16S\33*r4T\33*r1A";
  // Asserted, because the substr below throws when the text is shorter than kStart. The 16 pixels
  // then take one bit each, hence the two bytes 0xFF 0xFF of the first row.
  ASSERT_EQ(kText.substr(0, kStart.size()), kStart);
  // The first row raw (16 black pixels), the second a delta of nothing after
  // the switch to method 3, the rest the empty delta alone.
  const std::string kRows = std::string("\33*b2W\xFF\xFF", 7) + "\33*b3M\33*b0W" + "\33*b0W" + "\33*b0W" + "\33*rC";
  // The whole remainder is compared, so nothing may follow the end of raster graphics.
  EXPECT_EQ(kText.substr(kStart.size()), kRows);
}

TEST(DrawPCLBitmapTest, IndicesBeyondAShortColourTableHalftoneAsBlack) {
  // Two colours (black, white) in the table, every pixel index 255; the
  // rows are long enough that a look-up of entry 255 would land on them.
  const int kiStride = 16, kiRows = 80;
  // 40 + 8 + 1280 = 1328 bytes. Entry 255 of a full table would lie at 40 + 255 * 4 = 1060, inside
  // the rows, and read as white; with only a few rows the look-up would fall outside the block
  // instead.
  const size_t kcb = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + kiStride * kiRows;
  HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kcb);
  auto* pb = static_cast<BYTE*>(GlobalLock(hDib));
  auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pb);
  pHeader->biSize = sizeof(BITMAPINFOHEADER);
  pHeader->biWidth = 16;
  pHeader->biHeight = kiRows;
  pHeader->biPlanes = 1;
  pHeader->biBitCount = 8;
  // Tells the drawer that the table ends after two entries; 0 here would mean 256, and the rows
  // would then be taken to start much later.
  pHeader->biClrUsed = 2;
  pHeader->biSizeImage = kiStride * kiRows;
  auto* pColours = reinterpret_cast<RGBQUAD*>(pb + sizeof(BITMAPINFOHEADER));
  // Entry 0 needs no code, as the zeroed block already makes it black.
  pColours[1] = RGBQUAD{255, 255, 255, 0};
  std::fill(pb + sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), pb + kcb, BYTE{255});
  GlobalUnlock(hDib);
  ByteBuffer oMatrix(16, 128);
  ByteBuffer oTransfer;
  int aiPosition[2] = {100, 200};
  const std::string kText = Text(Draw(
      [&](DrawPCLBitmap& d, HANDLE h) {
        d.DrawPCL(hDib, aiPosition, 160, 800, 600, 0, h, SIZE{4, 4}, oMatrix, oTransfer);
      },
      0));
  GlobalFree(hDib);
  // Black shows as set bits, so a pixel read as white would change the first row. That row goes
  // raw and the second with the method switch, which leaves 78 empty deltas for the loop.
  std::string kRows = std::string("\33*b2W\xFF\xFF", 7) + "\33*b3M\33*b0W";
  for (int i = 2; i < kiRows; ++i) kRows += "\33*b0W";
  kRows += "\33*rC";
  // Keeps the subtraction in the next line from wrapping round when the output is too short. Only
  // the tail is compared; the opening sequences belong to the test above.
  ASSERT_GE(kText.size(), kRows.size());
  EXPECT_EQ(kText.substr(kText.size() - kRows.size()), kRows);
}

TEST(DrawPCLBitmapTest, ColourRasterRowsAreDeltaEncoded) {
  // The odd pixel sits in the middle row of three, so it is the second row sent in either
  // direction. Its three bytes are equal, which keeps the expected delta free of the channel
  // order.
  HGLOBAL hDib = MakeDib(4, 3, 24, [](int x, int y, int c) { return static_cast<BYTE>(y == 1 && x == 2 ? 9 : 50 + c); });
  ByteBuffer oMatrix, oTransfer;
  int aiPosition[2] = {0, 0};
  const Bytes kOut = Draw(
      [&](DrawPCLBitmap& d, HANDLE h) {
        d.DrawPCL(hDib, aiPosition, 40, 30, 300, 0x2, h, SIZE{0, 0}, oMatrix, oTransfer);
      },
      1);
  GlobalFree(hDib);
  const std::string kText = Text(kOut);
  EXPECT_NE(kText.find("\33*l184O"), std::string::npos);  // blended colour
  // The destination in decipoints, 720 to the inch: 40 * 720 / 300 = 96 across and 30 * 720 / 300
  // = 72 down.
  EXPECT_NE(kText.find("\33&p6S\33*t96H\33*t72V"), std::string::npos);
  // The first row goes raw, 4 pixels of 3 bytes. The next one needs a single command byte: 0x46 is
  // 010 00110 in bits, a count of 2 + 1 = 3 and an offset of 6, which is pixel 2 times 3 bytes.
  // With the data that makes the 4 bytes announced.
  EXPECT_NE(kText.find("\33*r3A\33*b12W"), std::string::npos);
  // Row 2 (memory row 1) differs in pixel 2: one stretch of 3 bytes at 6.
  EXPECT_NE(kText.find(std::string("\33*b3M\33*b4W\x46\x09\x09\x09", 14)), std::string::npos);
  EXPECT_EQ(kText.substr(kText.size() - 4), "\33*rC");
}

TEST(DrawPCLBitmapTest, MonochromePclXlImageHasBlocksOf350Rows) {
  HGLOBAL hDib = MakeDib(1000, 1000, 8, [](int x, int y, int) { return static_cast<BYTE>((x / 10 + y / 10) % 2 ? 255 : 0); });
  int aiPosition[2] = {300, 400};
  const Bytes kOut = Draw([&](DrawPCLBitmap& d, HANDLE h) { d.DrawPCLXL(hDib, aiPosition, 1000, 1000, 600, 0, h); }, 0);
  GlobalFree(hDib);
  ordantest::PclXlDecoder oDecoder;
  ASSERT_TRUE(oDecoder.Decode(kOut)) << oDecoder.error();
  std::vector<double> vStarts, vHeights;
  for (const auto& op : oDecoder.ops()) {
    if (op.name != "ReadImage") continue;
    vStarts.push_back(op.find("StartLine")->values[0]);
    vHeights.push_back(op.find("BlockHeight")->values[0]);
    // Mode 1 is run-length in PCL XL, as the decoding below confirms.
    EXPECT_EQ(op.find("CompressMode")->values[0], 1);
    // Rows of 1000 bytes are already a multiple of 4, the padding PCL XL assumes when the
    // attribute is absent.
    EXPECT_EQ(op.find("PadBytesMultiple"), nullptr);
    // Each block's run-length bytes give back its rows of 1000 grey bytes.
    ByteBuffer oRows;
    // Each block is decoded on its own, so no run may reach across a block boundary.
    EXPECT_TRUE(CWmUtil::RunLengthDecode(op.data.data(), static_cast<UINT>(op.data.size()), oRows, nullptr));
    EXPECT_EQ(oRows.size(), static_cast<size_t>(op.find("BlockHeight")->values[0]) * 1000);
  }
  // 1000 rows split into 350 + 350 + 300, with the start lines counted from the top of the whole
  // image.
  EXPECT_EQ(vStarts, (std::vector<double>{0, 350, 700}));
  EXPECT_EQ(vHeights, (std::vector<double>{350, 350, 300}));
  const auto kNames = oDecoder.names();
  ASSERT_GE(kNames.size(), 3u);
  EXPECT_EQ(kNames.front(), "SetClipToPage");
  EXPECT_EQ(kNames.back(), "EndImage");
  EXPECT_EQ(oDecoder.ops()[1].find("PageOrigin")->values, (std::vector<double>{100, 100}));
}

TEST(DrawPCLBitmapTest, ColourPclXlImageIsOneJpegBlock) {
  HGLOBAL hDib = MakeDib(200, 120, 24, [](int x, int y, int c) { return static_cast<BYTE>(c == 0 ? x : (c == 1 ? y : 128)); });
  // 40000 is more than a signed 16-bit coordinate holds, so this placement also exercises the
  // route for far points.
  int aiPosition[2] = {40000, 10};
  const Bytes kOut = Draw([&](DrawPCLBitmap& d, HANDLE h) { d.DrawPCLXL(hDib, aiPosition, 400, 240, 600, 0x2, h); }, 1);
  GlobalFree(hDib);
  ordantest::PclXlDecoder oDecoder;
  ASSERT_TRUE(oDecoder.Decode(kOut)) << oDecoder.error();
  int iImages = 0;
  for (const auto& op : oDecoder.ops()) {
    if (op.name == "SetROP") {
      EXPECT_EQ(op.find("ROP3")->values[0], 136);
    }
    if (op.name != "ReadImage") continue;
    ++iImages;
    EXPECT_EQ(op.find("CompressMode")->values[0], 2);
    // The block counts source rows, 120, and not the 240 of the destination.
    EXPECT_EQ(op.find("BlockHeight")->values[0], 120);
    // Guards the two look-ups below; 0xFF 0xD8 is the marker that opens a JPEG stream.
    ASSERT_GE(op.data.size(), 2u);
    EXPECT_EQ(op.data[0], 0xFF);
    EXPECT_EQ(op.data[1], 0xD8);
  }
  EXPECT_EQ(iImages, 1);
}

TEST(DrawPCLBitmapTest, ColourPclXlImageWhoseJpegFailsAtItsFirstRowKeepsEveryRow) {
  // Wider than the JPEG library takes (65500): the encoder fails on row 1 and
  // the image goes as run-length rows, all of them converted.
  constexpr int kiWidth = 65504;
  // Every byte of a memory row is 200 + y, so a row that is lost, repeated or left unconverted
  // shows up in the counts below. At 65504 * 3 = 196512 bytes a row needs no padding.
  HGLOBAL hDib = MakeDib(kiWidth, 3, 24, [](int, int y, int) { return static_cast<BYTE>(200 + y); });
  int aiPosition[2] = {0, 0};
  const Bytes kOut = Draw([&](DrawPCLBitmap& d, HANDLE h) { d.DrawPCLXL(hDib, aiPosition, 600, 600, 600, 0, h); }, 1);
  GlobalFree(hDib);
  ordantest::PclXlDecoder oDecoder;
  ASSERT_TRUE(oDecoder.Decode(kOut)) << oDecoder.error();
  // The blocks are joined before checking, so the test does not depend on how the rows are divided
  // among them.
  ByteBuffer oAll;
  for (const auto& op : oDecoder.ops()) {
    if (op.name != "ReadImage") continue;
    EXPECT_EQ(op.find("CompressMode")->values[0], 1);
    ByteBuffer oRows;
    ASSERT_TRUE(CWmUtil::RunLengthDecode(op.data.data(), static_cast<UINT>(op.data.size()), oRows, nullptr));
    oAll.insert(oAll.end(), oRows.begin(), oRows.end());
  }
  // Asserted, since the iterator arithmetic below would run past the end of a shorter buffer.
  ASSERT_EQ(oAll.size(), static_cast<size_t>(kiWidth) * 3 * 3);
  // Sent top row first: the bottom-up DIB's last row (y 2) leads.
  for (int iRow = 0; iRow < 3; ++iRow) {
    SCOPED_TRACE(iRow);
    const BYTE kbExpected = static_cast<BYTE>(202 - iRow);
    const size_t kcbRow = static_cast<size_t>(kiWidth) * 3;
    EXPECT_EQ(std::count(oAll.begin() + static_cast<std::ptrdiff_t>(kcbRow * iRow),
                         oAll.begin() + static_cast<std::ptrdiff_t>(kcbRow * (iRow + 1)), kbExpected),
              static_cast<std::ptrdiff_t>(kcbRow));
  }
}

TEST(DrawPCLBitmapTest, DibThatDoesNotFitItsBlockWritesNothing) {
  HGLOBAL hDib = MakeDib(8, 8, 24, [](int, int, int) { return BYTE{1}; });
  auto* pHeader = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib));
  // The block holds 40 + 8 * 24 = 232 bytes, while the header now claims 100000 rows of 24 bytes.
  pHeader->biHeight = 100000;  // rows beyond the block
  // 0 is allowed for uncompressed bitmaps and leaves width, height and depth as the only measure
  // of the rows.
  pHeader->biSizeImage = 0;
  GlobalUnlock(hDib);
  int aiPosition[2] = {0, 0};
  ByteBuffer oMatrix(1, 1), oTransfer;
  // The file itself exists, created when it was opened; what must be absent is any byte in it,
  // even an opening sequence.
  EXPECT_TRUE(Draw([&](DrawPCLBitmap& d, HANDLE h) { d.DrawPCLXL(hDib, aiPosition, 8, 8, 600, 0, h); }, 1).empty());
  EXPECT_TRUE(Draw(
                  [&](DrawPCLBitmap& d, HANDLE h) {
                    d.DrawPCL(hDib, aiPosition, 8, 8, 600, 0, h, SIZE{1, 1}, oMatrix, oTransfer);
                  },
                  0)
                  .empty());
  GlobalFree(hDib);
}
