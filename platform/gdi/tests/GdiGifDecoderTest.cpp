/*
 * Builds small GIFs in memory from known colour indices, decodes them and compares the pixels with
 * colours computed from the same indices. GifOfIndices wraps the container around the code stream
 * from GifLzwEncode, and its palette follows the formula in GifTestColour, so no stored pictures
 * are needed. The tests cover whole images, data longer than its image, and files cut short or
 * given bad fields. Two of them patch bytes at fixed offsets, which hold only for a four-colour
 * file without a transparent index.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GdiGifDecoder.h"

namespace {

// A full LZW encoder (the table grows, code sizes rise, a clear code when it
// is full), so the decoder meets every path of real GIF data.
std::vector<uint8_t> GifLzwEncode(const std::vector<uint8_t>& kvIndices, int iMinCodeSize) {
  const int kClear = 1 << iMinCodeSize;
  std::vector<uint8_t> vOut;
  uint32_t uBits = 0;
  int cBits = 0;
  int iCodeSize = iMinCodeSize + 1;
  // Codes are packed lowest bit first. At most 7 bits wait between calls and a code has at most
  // 12, so 32 bits suffice.
  auto put = [&](int iCode) {
    uBits |= uint32_t(iCode) << cBits;
    cBits += iCodeSize;
    while (cBits >= 8) {
      vOut.push_back(uint8_t(uBits & 0xFF));
      uBits >>= 8;
      cBits -= 8;
    }
  };
  std::map<std::pair<int, int>, int> table;
  int iNext = kClear + 2;
  put(kClear);
  int iPrefix = -1;
  for (uint8_t b : kvIndices) {
    if (iPrefix < 0) {
      iPrefix = b;
      continue;
    }
    auto it = table.find({iPrefix, b});
    if (it != table.end()) {
      iPrefix = it->second;
      continue;
    }
    put(iPrefix);
    if (iNext < 4096) {
      table[{iPrefix, b}] = iNext++;
      // The width rises only once a code that needs it has been assigned, because a decoder
      // defines its entries one code later. With a minimum size of 2, codes start 3 bits wide;
      // assigning 8 makes iNext 9, and 9 > 8 moves the next code to 4 bits.
      if (iNext > (1 << iCodeSize) && iCodeSize < 12) ++iCodeSize;
    } else {
      // The clear code must go out at the old width, so the reset comes after it.
      put(kClear);
      table.clear();
      iNext = kClear + 2;
      iCodeSize = iMinCodeSize + 1;
    }
    iPrefix = b;
  }
  if (iPrefix >= 0) put(iPrefix);
  put(kClear + 1);
  if (cBits > 0) vOut.push_back(uint8_t(uBits & 0xFF));
  return vOut;
}

// kvRows holds cx * cy indices, top row first, each below 1 << cColoursLog2.
std::vector<uint8_t> GifOfIndices(int cx, int cy, int cColoursLog2, const std::vector<uint8_t>& kvRows, bool fInterlaced,
                                  int iTransparent) {
  std::vector<uint8_t> v = {'G', 'I', 'F', '8', '9', 'a', uint8_t(cx), uint8_t(cx >> 8), uint8_t(cy), uint8_t(cy >> 8),
                            uint8_t(0x80 | (cColoursLog2 - 1)), 0, 0};
  for (int i = 0; i < (1 << cColoursLog2); ++i) v.insert(v.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  // This block precedes the image descriptor and shifts everything after it by 8 bytes.
  if (iTransparent >= 0) v.insert(v.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(iTransparent), 0});
  v.insert(v.end(), {0x2C, 0, 0, 0, 0, uint8_t(cx), uint8_t(cx >> 8), uint8_t(cy), uint8_t(cy >> 8),
                     uint8_t(fInterlaced ? 0x40 : 0)});
  // Interlaced data holds the rows in pass order.
  std::vector<uint8_t> vData;
  if (fInterlaced) {
    // For 13 rows the order is 0, 8, then 4, 12, then 2, 6, 10, then the odd rows.
    const int aStart[4] = {0, 4, 2, 1};
    const int aStep[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = aStart[p]; y < cy; y += aStep[p])
        vData.insert(vData.end(), kvRows.begin() + y * cx, kvRows.begin() + (y + 1) * cx);
  } else {
    vData = kvRows;
  }
  // GIF needs a minimum code size of at least 2, even for a two-colour palette.
  const int kMin = std::max(2, cColoursLog2);
  v.push_back(uint8_t(kMin));
  const std::vector<uint8_t> kvCodes = GifLzwEncode(vData, kMin);
  // A sub-block's length is one byte, hence the cut at 255; a zero length ends the data.
  for (size_t i = 0; i < kvCodes.size(); i += 255) {
    const size_t n = std::min<size_t>(255, kvCodes.size() - i);
    v.push_back(uint8_t(n));
    v.insert(v.end(), kvCodes.begin() + long(i), kvCodes.begin() + long(i + n));
  }
  v.push_back(0);
  v.push_back(0x3B);
  return v;
}

// Must match the palette loop in GifOfIndices; index 3 gives 0xFF03FC15.
uint32_t GifTestColour(uint8_t i) { return 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint8_t(i * 7); }

TEST(GdiGifDecoderTest, ImagesDecodeToTheirPalettesColours) {
  struct Case {
    int cx, cy, cLog2;
    bool fInterlaced;
    int iTransparent;
  } const kCases[] = {
      {1, 1, 1, false, -1}, {16, 16, 2, false, -1}, {64, 64, 8, false, -1},
      {200, 150, 8, false, -1},  // long enough to fill the table and clear it
      {7, 13, 3, true, -1},      {9, 9, 2, false, 1},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(std::to_string(kc.cx) + "x" + std::to_string(kc.cy));
    std::vector<uint8_t> vRows(size_t(kc.cx) * kc.cy);
    for (size_t i = 0; i < vRows.size(); ++i) vRows[i] = uint8_t(((i * 7) ^ (i / 3)) % (1u << kc.cLog2));
    const std::vector<uint8_t> kv = GifOfIndices(kc.cx, kc.cy, kc.cLog2, vRows, kc.fInterlaced, kc.iTransparent);
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> vArgb;
    ASSERT_TRUE(plat::gdi::DecodeGifFirstImage(kv.data(), kv.size(), w, h, vArgb));
    ASSERT_EQ(w, uint32_t(kc.cx));
    ASSERT_EQ(h, uint32_t(kc.cy));
    size_t cWrong = 0;
    for (size_t i = 0; i < vRows.size(); ++i) {
      // A transparent pixel is expected as 0, colour included, not as its palette colour with zero
      // alpha.
      const uint32_t kWant = int(vRows[i]) == kc.iTransparent ? 0u : GifTestColour(vRows[i]);
      if (vArgb[i] != kWant) ++cWrong;
    }
    EXPECT_EQ(cWrong, 0u);
  }
}

// One colour throughout makes every new code the one being defined (the
// previous string and its own first byte); a stream that holds more pixels
// than the image is cut at the image's end.
TEST(GdiGifDecoderTest, SelfReferringCodesAndOverlongDataDecode) {
  struct Case {
    const char* pszName;
    int cx, cy;       // the image
    int cEncodedRows;  // rows in the data
    bool fUniform;
  } const kCases[] = {
      {"one colour", 120, 90, 90, true},
      {"one colour, more data than image", 50, 20, 60, true},
      {"a pattern, more data than image", 64, 10, 64, false},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    std::vector<uint8_t> vRows(size_t(kc.cx) * kc.cEncodedRows);
    // A run of 3s is sent as 3, then 6, while a decoder has yet to define 6.
    for (size_t i = 0; i < vRows.size(); ++i) vRows[i] = kc.fUniform ? 3 : uint8_t((i * 5 + i / 7) % 4);
    // The descriptor starts at 25, after the 13-byte header and 4 * 3 palette bytes; its height is
    // at offsets 7 and 8. The header keeps the larger height, so h must come from the descriptor.
    std::vector<uint8_t> kv = GifOfIndices(kc.cx, kc.cEncodedRows, 2, vRows, false, -1);
    // The image descriptor claims fewer rows than the data holds.
    kv[13 + 12 + 7] = uint8_t(kc.cy);
    kv[13 + 12 + 8] = uint8_t(kc.cy >> 8);
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> vArgb;
    ASSERT_TRUE(plat::gdi::DecodeGifFirstImage(kv.data(), kv.size(), w, h, vArgb));
    ASSERT_EQ(h, uint32_t(kc.cy));
    ASSERT_EQ(vArgb.size(), size_t(kc.cx) * kc.cy);
    size_t cWrong = 0;
    for (size_t i = 0; i < vArgb.size(); ++i)
      if (vArgb[i] != GifTestColour(vRows[i])) ++cWrong;
    EXPECT_EQ(cWrong, 0u);
  }
}

TEST(GdiGifDecoderTest, DamagedBytesAreRefused) {
  std::vector<uint8_t> vRows(64, 1);
  const std::vector<uint8_t> kGood = GifOfIndices(8, 8, 2, vRows, false, -1);
  uint32_t w = 0, h = 0;
  std::vector<uint32_t> v;
  // The cuts leave nothing, part of the signature, a header one byte short, half a palette and
  // half a descriptor.
  for (size_t cb : {size_t(0), size_t(3), size_t(12), size_t(20), size_t(30)}) {
    SCOPED_TRACE(cb);
    EXPECT_FALSE(plat::gdi::DecodeGifFirstImage(kGood.data(), cb, w, h, v));
  }
  std::vector<uint8_t> vBadCode = kGood;
  vBadCode[13 + 12 + 10] = 12;  // minimum code size beyond the limit
  EXPECT_FALSE(plat::gdi::DecodeGifFirstImage(vBadCode.data(), vBadCode.size(), w, h, v));
  std::vector<uint8_t> vHuge = kGood;
  // Width and height become 65535 each, over four billion pixels claimed by a tiny file.
  vHuge[13 + 12 + 5] = vHuge[13 + 12 + 6] = vHuge[13 + 12 + 7] = vHuge[13 + 12 + 8] = 0xFF;
  EXPECT_FALSE(plat::gdi::DecodeGifFirstImage(vHuge.data(), vHuge.size(), w, h, v));
}

}  // namespace
