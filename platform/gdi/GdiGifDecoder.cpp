#include "GdiGifDecoder.h"

#include <algorithm>
#include <cstring>

namespace plat::gdi {

namespace {

constexpr uint64_t kMaxGifPixels = 1ull << 24;

struct GifReader {
  const uint8_t* p;
  size_t cb;
  size_t off = 0;
  bool Has(size_t n) const { return off <= cb && cb - off >= n; }
  // Moves past data sub-blocks; false when they run past the end.
  bool SkipSubBlocks() {
    for (;;) {
      if (!Has(1)) return false;
      const size_t n = p[off++];
      if (n == 0) return true;
      if (!Has(n)) return false;
      off += n;
    }
  }
};

// LSB-first codes over the concatenated sub-blocks of the image data.
bool DecodeLzw(GifReader& r, int iMinCodeSize, std::vector<uint8_t>& vIndices, size_t cPixels) {
  if (iMinCodeSize < 1 || iMinCodeSize > 11) return false;
  std::vector<uint8_t> vData;
  for (;;) {
    if (!r.Has(1)) return false;
    const size_t n = r.p[r.off++];
    if (n == 0) break;
    if (!r.Has(n)) return false;
    vData.insert(vData.end(), r.p + r.off, r.p + r.off + n);
    r.off += n;
  }
  const int kClear = 1 << iMinCodeSize;
  const int kEnd = kClear + 1;
  // On the stack: thread-local tables of a shared library cost a TLS look-up
  // per access. A code's string is its suffix after its prefix's string;
  // with each string's length known it is written backwards into place.
  uint16_t aPrefix[4096];
  uint8_t aSuffix[4096];
  uint16_t aLength[4096];
  for (int i = 0; i < kClear; ++i) {
    aPrefix[i] = 0xFFFF;
    aSuffix[i] = static_cast<uint8_t>(i);
    aLength[i] = 1;
  }
  int iCodeSize = iMinCodeSize + 1;
  int iNext = kClear + 2;
  int iPrevious = -1;
  uint8_t bFirst = 0;
  uint32_t uBits = 0;
  int cBits = 0;
  size_t iByte = 0;
  const size_t kcbData = vData.size();
  const uint8_t* const kpData = vData.data();
  // Written through an index into a buffer of the image's size, cut to what was decoded.
  vIndices.resize(cPixels);
  uint8_t* const pOut = vIndices.data();
  size_t cOut = 0;
  auto Finish = [&](bool fOk) {
    vIndices.resize(cOut);
    return fOk && cOut > 0;
  };
  // The string of a code at cOut, its last byte given apart (or none: -1);
  // bytes past the image are left out. Answers its first byte.
  auto Emit = [&](int iCode, int iLast) {
    const size_t kcLength = size_t(aLength[iCode]) + (iLast >= 0 ? 1 : 0);
    size_t iAt = cOut + kcLength - 1;
    if (iLast >= 0) {
      if (iAt < cPixels) pOut[iAt] = static_cast<uint8_t>(iLast);
      --iAt;
    }
    int iWalk = iCode;
    while (iWalk >= kClear) {
      if (iAt < cPixels) pOut[iAt] = aSuffix[iWalk];
      --iAt;
      iWalk = aPrefix[iWalk];
    }
    if (iAt < cPixels) pOut[iAt] = static_cast<uint8_t>(iWalk);
    cOut = std::min(cOut + kcLength, cPixels);
    return static_cast<uint8_t>(iWalk);
  };
  while (cOut < cPixels) {
    while (cBits < iCodeSize) {
      if (iByte >= kcbData) return Finish(true);
      uBits |= uint32_t(kpData[iByte++]) << cBits;
      cBits += 8;
    }
    const int iCode = static_cast<int>(uBits & ((1u << iCodeSize) - 1));
    uBits >>= iCodeSize;
    cBits -= iCodeSize;
    if (iCode == kClear) {
      iCodeSize = iMinCodeSize + 1;
      iNext = kClear + 2;
      iPrevious = -1;
      continue;
    }
    if (iCode == kEnd) break;
    if (iPrevious < 0) {
      if (iCode >= kClear) return Finish(false);
      pOut[cOut++] = static_cast<uint8_t>(iCode);
      bFirst = static_cast<uint8_t>(iCode);
      iPrevious = iCode;
      continue;
    }
    if (iCode > iNext || (iCode == iNext && iNext >= 4096)) return Finish(false);
    // A code not yet in the table is the previous string and its first byte.
    bFirst = iCode == iNext ? Emit(iPrevious, bFirst) : Emit(iCode, -1);
    if (iNext < 4096) {
      aPrefix[iNext] = static_cast<uint16_t>(iPrevious);
      aSuffix[iNext] = bFirst;
      aLength[iNext] = static_cast<uint16_t>(aLength[iPrevious] + 1);
      ++iNext;
      if (iNext == (1 << iCodeSize) && iCodeSize < 12) ++iCodeSize;
    }
    iPrevious = iCode;
  }
  return Finish(true);
}

}  // namespace

bool DecodeGifFirstImage(const uint8_t* p, size_t cb, uint32_t& uWidth, uint32_t& uHeight,
                         std::vector<uint32_t>& vArgb) {
  if (p == nullptr || cb < 13 || std::memcmp(p, "GIF", 3) != 0) return false;
  GifReader r{p, cb, 13};
  const uint8_t* pGlobal = nullptr;
  size_t cGlobal = 0;
  if ((p[10] & 0x80) != 0) {
    cGlobal = size_t(2) << (p[10] & 7);
    if (!r.Has(3 * cGlobal)) return false;
    pGlobal = p + 13;
    r.off += 3 * cGlobal;
  }
  int iTransparent = -1;
  for (;;) {
    if (!r.Has(1)) return false;
    const uint8_t b = p[r.off];
    if (b == 0x21) {
      if (!r.Has(2)) return false;
      const uint8_t bLabel = p[r.off + 1];
      if (bLabel == 0xF9 && r.Has(8) && p[r.off + 2] >= 4) {
        iTransparent = (p[r.off + 3] & 1) != 0 ? p[r.off + 6] : -1;
      }
      r.off += 2;
      if (!r.SkipSubBlocks()) return false;
      continue;
    }
    if (b != 0x2C) return false;
    break;
  }
  if (!r.Has(10)) return false;
  const uint8_t* d = p + r.off;
  const uint32_t w = uint32_t(d[5] | d[6] << 8);
  const uint32_t h = uint32_t(d[7] | d[8] << 8);
  const uint8_t bPacked = d[9];
  r.off += 10;
  if (w == 0 || h == 0 || uint64_t(w) * h > kMaxGifPixels) return false;
  const uint8_t* pTable = pGlobal;
  size_t cTable = cGlobal;
  if ((bPacked & 0x80) != 0) {
    cTable = size_t(2) << (bPacked & 7);
    if (!r.Has(3 * cTable)) return false;
    pTable = p + r.off;
    r.off += 3 * cTable;
  }
  if (!r.Has(1)) return false;
  const int iMinCodeSize = p[r.off++];
  std::vector<uint8_t> vIndices;
  const size_t cPixels = size_t(w) * h;
  if (!DecodeLzw(r, iMinCodeSize, vIndices, cPixels)) return false;
  vIndices.resize(cPixels, 0);
  // Interlaced rows come in four passes: every 8th from 0, 8th from 4, 4th from 2, 2nd from 1.
  std::vector<uint32_t> vRowOf(h);
  if ((bPacked & 0x40) != 0) {
    uint32_t iRow = 0;
    const uint32_t aStart[4] = {0, 4, 2, 1};
    const uint32_t aStep[4] = {8, 8, 4, 2};
    for (int iPass = 0; iPass < 4; ++iPass)
      for (uint32_t y = aStart[iPass]; y < h; y += aStep[iPass]) vRowOf[iRow++] = y;
  } else {
    for (uint32_t y = 0; y < h; ++y) vRowOf[y] = y;
  }
  // Each index's colour once: the transparent one clear, one past the table opaque black.
  uint32_t aColour[256];
  for (int k = 0; k < 256; ++k) {
    if (k == iTransparent) {
      aColour[k] = 0u;
    } else if (pTable == nullptr || size_t(k) >= cTable) {
      aColour[k] = 0xFF000000u;
    } else {
      const uint8_t* c = pTable + 3 * size_t(k);
      aColour[k] = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
  }
  vArgb.resize(cPixels);
  for (uint32_t i = 0; i < h; ++i) {
    uint32_t* pRow = vArgb.data() + size_t(vRowOf[i]) * w;
    const uint8_t* pIn = vIndices.data() + size_t(i) * w;
    for (uint32_t x = 0; x < w; ++x) pRow[x] = aColour[pIn[x]];
  }
  uWidth = w;
  uHeight = h;
  return true;
}

}  // namespace plat::gdi
