// The image encoders and decoders: the stated byte forms, the sound forms,
// and Ghostscript's decoding filters reading our streams back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CWmUtil.h"
#include "CXString.h"
#include "DrawkitPeers.h"

using drawkittest::Bytes;

namespace {

Bytes ToBytes(const ByteBuffer& krBuffer) { return Bytes(krBuffer.begin(), krBuffer.end()); }
Bytes ToBytes(const std::string& krText) { return Bytes(krText.begin(), krText.end()); }

Bytes RandomBytes(size_t cb, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(cb);
  for (auto& b : out) b = static_cast<unsigned char>(rng());
  return out;
}

// Bytes that compress: runs and repeated phrases.
Bytes PatternedBytes(size_t cb) {
  Bytes out;
  for (size_t i = 0; out.size() < cb; ++i) {
    const size_t run = 1 + i % 7;
    out.insert(out.end(), run, static_cast<unsigned char>('A' + i % 5));
    const char* phrase = "watermark ";
    out.insert(out.end(), phrase, phrase + std::strlen(phrase));
  }
  out.resize(cb);
  return out;
}

Bytes Rle(CWmUtil& roUtil, Bytes in) {
  Bytes out(in.size() * 2 + 16);
  const int n = roUtil.PostscriptRLE(out.data(), in.data(), static_cast<int>(in.size()), static_cast<ULONG>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

TEST(CWmUtilTest, RunLengthFormsRepeatAndLiteralRuns) {
  CWmUtil oUtil;
  struct Case {
    const char* name;
    Bytes input;
    Bytes expected;
  };
  Bytes k130(130, 7);
  Bytes k2(2, 9);
  Bytes kMixed = {1, 2, 5, 5, 5, 5, 3};
  const Case kCases[] = {
      {"130 equal bytes: a repeat of 128, a literal of 2", k130, {129, 7, 1, 7, 7}},
      {"2 equal bytes: a literal", k2, {1, 9, 9}},
      {"literal, repeat, literal", kMixed, {1, 1, 2, 253, 5, 0, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rle(oUtil, c.input), c.expected);
  }
  // A run that does not fit is -inLen, and nothing past the capacity is written.
  Bytes in(10, 1);
  in[9] = 2;
  Bytes out(3, 0xEE);
  EXPECT_EQ(oUtil.PostscriptRLE(out.data(), in.data(), 10, 2), -10);
  EXPECT_EQ(out[2], 0xEE);
}

TEST(CWmUtilTest, DeltaRowWritesOffsetsAndStretches) {
  CWmUtil oUtil;
  struct Case {
    const char* name;
    int changed;  // index of the one changed byte, -1 for none
    Bytes expected;
  };
  const Case kCases[] = {
      {"identical rows", -1, {}},
      {"offset 5", 5, {5, 0xFF}},
      {"offset 31", 31, {31, 0, 0xFF}},
      {"offset 286", 286, {31, 255, 0, 0xFF}},
      {"offset 300", 300, {31, 255, 14, 0xFF}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes seed(400, 0);
    Bytes row = seed;
    if (c.changed >= 0) row[static_cast<size_t>(c.changed)] = 0xFF;
    Bytes out(64);
    const LONG n = oUtil.DeltaRowEncoder(out.data(), row.data(), seed.data(), 400, 64, 0);
    ASSERT_GE(n, 0);
    out.resize(static_cast<size_t>(n));
    EXPECT_EQ(out, c.expected);
    // Our decoder puts the row back together.
    Bytes decoded = seed;
    if (n > 0) {
      EXPECT_TRUE(CWmUtil::DecodeDeltaRow(out.data(), static_cast<int>(n), decoded.data(), 400));
    }
    EXPECT_EQ(decoded, row);
  }
  // Ten differing bytes are two stretches: 8, then 2 right after.
  Bytes seed(16, 0), row(16, 0);
  for (int i = 2; i < 12; ++i) row[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  Bytes out(32);
  const LONG n = oUtil.DeltaRowEncoder(out.data(), row.data(), seed.data(), 16, 32, 0);
  out.resize(static_cast<size_t>(n));
  EXPECT_EQ(out, (Bytes{(7 << 5) | 2, 2, 3, 4, 5, 6, 7, 8, 9, (1 << 5) | 0, 10, 11}));
  EXPECT_EQ(oUtil.DeltaRowEncoder(out.data(), row.data(), seed.data(), 16, 5, 0), -16);
}

TEST(CWmUtilTest, Ascii85GroupsLinesAndEnd) {
  CWmUtil oUtil;
  ByteBuffer oOut;
  Bytes data(84, 0x41);
  oUtil.ASCII85EncodeBlock(oOut, data.data(), 84);
  const std::string kText(oOut.begin(), oOut.end());
  // 21 groups: one, a line break, twenty, a line break, the end.
  ASSERT_EQ(kText.size(), 5u + 2 + 100 + 2 + 2);
  EXPECT_EQ(kText.substr(5, 2), "\r\n");
  EXPECT_EQ(kText.substr(107, 2), "\r\n");
  EXPECT_EQ(kText.substr(109), "~>");

  struct Case {
    const char* name;
    ULONG value;
    int count;
    const char* expected;
  };
  const Case kCases[] = {
      {"zero full group", 0, 4, "z"},
      {"zero 2-byte group", 0, 2, "!!!"},
      {"full group", 0x4D616E20, 4, "9jqo^"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteBuffer oGroup;
    oUtil.DoHex85(oGroup, c.value, c.count);
    EXPECT_EQ(std::string(oGroup.begin(), oGroup.end()), c.expected);
  }
}

TEST(CWmUtilTest, Ascii85DecodesGroupsAndRefusesStrangers) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    Bytes expected;
  };
  const Case kCases[] = {
      {"z", "z", true, {0, 0, 0, 0}},
      {"two characters", "!!", true, {0}},
      {"group with line breaks", "9j\r\nqo^", true, {0x4D, 0x61, 0x6E, 0x20}},
      {"a space", "9j qo^", false, {}},
      {"z inside a group", "9jz", false, {}},
      {"one character left", "9jqo^!", false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CWmUtil oUtil;
    ByteBuffer oOut;
    Bytes text = ToBytes(c.text);
    EXPECT_EQ(oUtil.ASCII85Decode(text.data(), static_cast<int>(text.size()), oOut), c.ok);
    EXPECT_EQ(ToBytes(oOut), c.expected);
  }
}

TEST(CWmUtilTest, RunLengthDecodeSkipsTheEndMarkAndStopsOnShortInput) {
  const Bytes kIn = {1, 'a', 'b', 128, 254, 'c', 0, 'd'};
  ByteBuffer oOut;
  ULONG ulUsed = 0;
  EXPECT_TRUE(CWmUtil::RunLengthDecode(kIn.data(), static_cast<UINT>(kIn.size()), oOut, &ulUsed));
  EXPECT_EQ(ToBytes(oOut), ToBytes(std::string("abcccd")));
  EXPECT_EQ(ulUsed, kIn.size());
  const Bytes kShort = {5, 'a', 'b'};
  EXPECT_FALSE(CWmUtil::RunLengthDecode(kShort.data(), 3, oOut, &ulUsed));
  EXPECT_TRUE(oOut.empty());
  // The limit form ends after the run that reaches it.
  const Bytes kLong = {253, 'x', 253, 'y', 253, 'z'};
  EXPECT_TRUE(CWmUtil::RunLengthDecode(kLong.data(), 6, 5, oOut, &ulUsed));
  EXPECT_EQ(ToBytes(oOut), ToBytes(std::string("xxxxyyyy")));
  EXPECT_EQ(ulUsed, 4u);
}

TEST(CWmUtilTest, PalettePixelsComeFromTheirOwnIndices) {
  // Room for six entries after the header's first.
  std::vector<unsigned char> storage(sizeof(LOGPALETTE) + 6 * sizeof(PALETTEENTRY));
  auto* pPalette = reinterpret_cast<LOGPALETTE*>(storage.data());
  pPalette->palVersion = 0x300;
  pPalette->palNumEntries = 6;
  for (int i = 0; i < 6; ++i) pPalette->palPalEntry[i] = PALETTEENTRY{BYTE(10 * i), BYTE(10 * i + 1), BYTE(10 * i + 2), 0};
  CWmUtil oUtil;
  Bytes indices = {5, 4, 3, 2, 1, 0};
  Bytes out(18);
  ASSERT_EQ(oUtil.Encode8Bpp(indices.data(), 6, out.data(), pPalette, 1), 18);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int entry = indices[static_cast<size_t>(i)];
    EXPECT_EQ(out[3 * i], 10 * entry);
    EXPECT_EQ(out[3 * i + 1], 10 * entry + 1);
    EXPECT_EQ(out[3 * i + 2], 10 * entry + 2);
  }
  // An index beyond the palette reads as without one.
  EXPECT_EQ(oUtil.EncodePalettizedPixel(200, out.data()), 3);
  EXPECT_EQ(out[0], 200);
  // 2-bit packed indices, most significant first.
  Bytes packed = {0x1B};  // 0, 1, 2, 3
  ASSERT_EQ(oUtil.EncodeImage(packed.data(), 4, out.data(), 2, pPalette, 0), 4);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0, 10, 20, 30}));
}

TEST(CWmUtilTest, PixelReadersAndEncodersAgreeOnChannels) {
  // 16-bit 5-5-5: red from bits 10-14 in both the reader and the encoder.
  const WORD kwPixel = (31 << 10) | (0 << 5) | 3;
  Bytes row = {static_cast<unsigned char>(kwPixel & 0xFF), static_cast<unsigned char>(kwPixel >> 8)};
  BYTE r = 0, g = 0, b = 0;
  CWmUtil::GetNthPixel(row.data(), 0, 16, nullptr, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 3 * 255 / 31);
  CWmUtil oUtil;
  Bytes out(3);
  ASSERT_EQ(oUtil.Encode16Bpp(row.data(), 1, out.data(), 1), 3);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[2], static_cast<int>(3 * 8.2258 + 0.4999));

  struct Case {
    const char* name;
    int colorFlag;
    int trueGray;
    Bytes expected;
  };
  // 24-bit B, G, R = 10, 20, 200.
  Bytes bgr = {10, 20, 200};
  const Case kCases[] = {
      {"colour", 1, 0, {200, 20, 10}},
      {"weighted grey", 0, 1, {static_cast<unsigned char>((5 * 200 + 9 * 20 + 2 * 10) >> 4)}},
      {"one channel", 0, 0, {10}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CWmUtil oCase(c.colorFlag, c.trueGray);
    Bytes dst(3);
    const int n = oCase.Encode24Bpp(bgr.data(), 3, dst.data(), c.colorFlag);
    dst.resize(static_cast<size_t>(n));
    EXPECT_EQ(dst, c.expected);
  }
  // 32-bit pixels are composited on white.
  Bytes bgra = {0, 0, 0, 0};
  ASSERT_EQ(oUtil.Encode32Bpp(bgra.data(), 4, out.data(), 1), 3);
  EXPECT_EQ(out, (Bytes{255, 255, 255}));

  Bytes image(8, 0xFF);
  EXPECT_EQ(CWmUtil::GetMNthPixel(image.data(), 2, 0, 2, 2, 8, nullptr, &r, &g, &b), 0);
  EXPECT_EQ(CWmUtil::GetMNthPixel(image.data(), 1, 1, 2, 2, 8, nullptr, &r, &g, &b), 1);
  EXPECT_EQ(CWmUtil::GetNumBytes(1, 9), 2);
  EXPECT_EQ(CWmUtil::GetPixelColor(100, 100, 100), 30 + 59 + 11);
}

TEST(CWmUtilTest, FindSubBufferFindsOverlappingCandidates) {
  struct Case {
    const char* name;
    std::string data;
    std::string pattern;
    int start;
    bool backward;
    bool wildcard;
    int expected;
  };
  const std::string kWild("a\0c", 3);
  const Case kCases[] = {
      {"overlap forward", "aaab", "aab", 0, false, false, 1},
      {"overlap backward", "abaab", "aab", 4, true, false, 2},
      {"backward from the end itself", "xaab", "aab", 4, true, false, 1},
      {"start beyond", "aaab", "aab", 5, false, false, -1},
      {"pattern longer", "ab", "abc", 0, false, false, -1},
      {"not there", "abcabc", "cb", 0, false, false, -1},
      {"wildcard", "xxabcx", kWild, 0, false, true, 2},
      {"zero byte without wildcard", "xxabcx", kWild, 0, false, false, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes data = ToBytes(c.data), pattern = ToBytes(c.pattern);
    const int found =
        c.wildcard ? CWmUtil::FindSubBufferWithWildCard(data.data(), static_cast<int>(data.size()), pattern.data(),
                                                        static_cast<int>(pattern.size()), c.start, c.backward)
                   : CWmUtil::FindSubBuffer(data.data(), static_cast<int>(data.size()), pattern.data(),
                                            static_cast<int>(pattern.size()), c.start, c.backward);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(CWmUtilTest, HexStringsAndDeltaRowImages) {
  ByteBuffer oOut;
  const std::string kHex = "<0a 1B\nff>";
  const Bytes kText = ToBytes(kHex);
  EXPECT_EQ(CWmUtil::ReadHexString(kText.data(), static_cast<UINT>(kText.size()), 3, oOut), 9u);
  EXPECT_EQ(ToBytes(oOut), (Bytes{0x0A, 0x1B, 0xFF}));
  const Bytes kOdd = ToBytes(std::string("0a1"));
  EXPECT_EQ(CWmUtil::ReadHexString(kOdd.data(), 3, 10, oOut), 0u);
  EXPECT_TRUE(oOut.empty());

  // Two rows of 4: the second is the seed with byte 2 changed.
  CWmUtil oUtil;
  oUtil.InitializeDecodeDeltaRowXL();
  const Bytes kIn = {2, 0, 0x00, 7, 2, 0, 0x01, 9};
  Bytes rows(8, 0xEE);
  EXPECT_TRUE(oUtil.DecodeDeltaRowXL(kIn.data(), static_cast<int>(kIn.size()), rows.data(), 8, 4));
  EXPECT_EQ(rows, (Bytes{7, 0, 0, 0, 7, 9, 0, 0}));
  // The next call goes on from the last row.
  const Bytes kNone = {0, 0};
  Bytes next(4, 0xEE);
  EXPECT_TRUE(oUtil.DecodeDeltaRowXL(kNone.data(), 2, next.data(), 4, 4));
  EXPECT_EQ(next, (Bytes{7, 9, 0, 0}));
  // A count beyond the input ends the image unfinished.
  const Bytes kShort = {9, 0, 1};
  EXPECT_FALSE(oUtil.DecodeDeltaRowXL(kShort.data(), 3, next.data(), 4, 4));
}

TEST(CWmUtilTest, HalftoneRowsEndInTheHighOrderBits) {
  // A 5-pixel, 8-bit row of black (index 0 of a grey palette) against a
  // threshold of 1: five 1 bits, kept in the top of the byte.
  RGBQUAD aPalette[256];
  for (int i = 0; i < 256; ++i) aPalette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  Bytes bits(8, 0);  // stride 8 (5 rounded up to 4s)
  bits[4] = 255;     // white: always 0
  BYTE bThreshold = 1;
  Bytes out(1, 0);
  CWmUtil oUtil;
  oUtil.HalfToneImage(bits.data(), reinterpret_cast<BYTE*>(aPalette), 8, 5, 1, 1, 1, &bThreshold, nullptr, out.data(),
                      1);
  EXPECT_EQ(out[0], 0xF0);  // 1111 0 then the three unused bits
}

TEST(CWmUtilTest, LzwOfOneByteIsThreeBytesAndIncompressibleInputFails) {
  CWmUtil oUtil;
  ByteBuffer oOut;
  BYTE bOne = 'A';
  EXPECT_EQ(oUtil.PostscriptLZW(&bOne, 1, oOut), 3);
  // 'A' (65) and 257, 9 bits each, most significant first.
  EXPECT_EQ(ToBytes(oOut), (Bytes{0x20, 0xC0, 0x40}));
  Bytes noise = RandomBytes(4000, 7);
  EXPECT_EQ(oUtil.PostscriptLZW(noise.data(), static_cast<ULONG>(noise.size()), oOut), -1);
  EXPECT_TRUE(oOut.empty());
  Bytes out(8000, 0xEE);
  EXPECT_EQ(oUtil.PostscriptLZW(out.data(), noise.data(), static_cast<ULONG>(noise.size()), 8000), -1);
  EXPECT_EQ(out[0], 0xEE);
  Bytes equal(1000, 'x');
  EXPECT_EQ(oUtil.PostscriptLZW(out.data(), equal.data(), 1000, 4), -1);  // too small a buffer
  const int n = oUtil.PostscriptLZW(out.data(), equal.data(), 1000, 8000);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 100);
  EXPECT_EQ(out[0] >> 7, 1);  // the clear code 256 opens the stream
}

TEST(CWmUtilTest, GhostscriptDecodesOurStreamsByteForByte) {
  DRAWKIT_REQUIRE_PEER(drawkittest::kszGs);
  CWmUtil oUtil;
  struct Case {
    const char* name;
    Bytes data;
  };
  const Case kCases[] = {
      {"one byte", {42}},
      {"1000 equal bytes", Bytes(1000, 'x')},
      {"patterned 3000", PatternedBytes(3000)},
      {"patterned 100000 (table resets)", PatternedBytes(100000)},
      {"short noise", RandomBytes(300, 3)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes decoded;
    // ASCII85
    ByteBuffer oA85;
    Bytes data = c.data;
    oUtil.ASCII85EncodeBlock(oA85, data.data(), static_cast<int>(data.size()));
    ASSERT_TRUE(drawkittest::GsDecode("/ASCII85Decode", ToBytes(oA85), &decoded));
    EXPECT_EQ(decoded, c.data) << "ASCII85";
    // Run-length, with the end-of-data mark the filter reads up to.
    Bytes rle = Rle(oUtil, data);
    rle.push_back(128);
    ASSERT_TRUE(drawkittest::GsDecode("/RunLengthDecode", rle, &decoded));
    EXPECT_EQ(decoded, c.data) << "RunLength";
    // LZW, when it gains.
    ByteBuffer oLzw;
    if (oUtil.PostscriptLZW(data.data(), static_cast<ULONG>(data.size()), oLzw) > 0) {
      ASSERT_TRUE(drawkittest::GsDecode("/LZWDecode", ToBytes(oLzw), &decoded));
      EXPECT_EQ(decoded, c.data) << "LZW";
    } else {
      EXPECT_EQ(std::string(c.name), "short noise");
    }
  }
}
