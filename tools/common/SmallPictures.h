// Small pictures the build draws for the programs' resources: a file
// writer and four-colour GIFs (index 0 transparent).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace smallpics {

using Palette = uint8_t[4][3];

inline bool WriteFile(const std::string& krstrPath, const std::vector<uint8_t>& krv) {
  FILE* pf = std::fopen(krstrPath.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool kf = std::fwrite(krv.data(), 1, krv.size(), pf) == krv.size();
  // The file is closed even after a short write, and a failing close counts too, since buffered
  // bytes may only reach the disk then.
  return std::fclose(pf) == 0 && kf;
}

// Low byte first, as GIF stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
inline void Put16(std::vector<uint8_t>& rv, unsigned u) {
  rv.push_back(uint8_t(u));
  rv.push_back(uint8_t(u >> 8));
}

inline void Put32(std::vector<uint8_t>& rv, uint32_t u) {
  Put16(rv, u & 0xFFFF);
  Put16(rv, u >> 16);
}

// The image's codes are all literal with a clear code before every two, so
// the code size stays 3 bits.
inline std::vector<uint8_t> Gif(int cx, int cy, const Palette& kaPalette, const std::vector<uint8_t>& krvPixels) {
  // krvPixels must hold cx * cy indices, row by row, each 0 to 3: a 4 or 5 would be read as a
  // clear or end code.
  std::vector<uint8_t> v{'G', 'I', 'F', '8', '9', 'a'};
  Put16(v, unsigned(cx));
  Put16(v, unsigned(cy));
  // A global table of four colours: the low bits hold 1, and 2^(1+1) = 4.
  v.push_back(0x81);
  v.push_back(0);
  v.push_back(0);
  for (const auto& k : kaPalette) v.insert(v.end(), k, k + 3);
  const uint8_t kaControl[] = {0x21, 0xF9, 4, 0x01, 0, 0, 0, 0};
  v.insert(v.end(), kaControl, kaControl + sizeof(kaControl));
  v.push_back(0x2C);
  Put16(v, 0);
  Put16(v, 0);
  Put16(v, unsigned(cx));
  Put16(v, unsigned(cy));
  v.push_back(0);
  // With a minimum code size of 2, literals are 0 to 3, clear is 4 and end is 5.
  v.push_back(2);
  std::vector<uint8_t> vData;
  uint32_t uBits = 0;
  int cBits = 0;
  auto emit = [&](uint32_t uCode) {
    // Codes fill each byte from its low bits: 4, 0, 1 give the byte 0x44 and leave one bit
    // waiting.
    uBits |= uCode << cBits;
    cBits += 3;
    while (cBits >= 8) {
      vData.push_back(uint8_t(uBits));
      uBits >>= 8;
      cBits -= 8;
    }
  };
  for (size_t i = 0; i < krvPixels.size(); ++i) {
    if (i % 2 == 0) emit(4);
    emit(krvPixels[i]);
  }
  emit(5);
  if (cBits > 0) vData.push_back(uint8_t(uBits));
  // A length byte heads each block, so none exceeds 255; the zero after them ends the data.
  for (size_t i = 0; i < vData.size(); i += 255) {
    const size_t kcb = std::min<size_t>(255, vData.size() - i);
    v.push_back(uint8_t(kcb));
    v.insert(v.end(), vData.begin() + long(i), vData.begin() + long(i + kcb));
  }
  v.push_back(0);
  v.push_back(0x3B);
  return v;
}

// A round badge 16 by 16: 1 fill, 2 rim, 3 the mark (0 a tick, 1 "!", 2 "x").
inline std::vector<uint8_t> Badge(int iKind) {
  std::vector<uint8_t> v(256, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The centre lies between pixels 7 and 8, which keeps the disc symmetric.
      const double kd = std::hypot(x - 7.5, y - 7.5);
      uint8_t b = kd < 6.5 ? 1 : kd < 7.8 ? 2 : 0;
      bool fMark = false;
      if (iKind == 0) fMark = (y == x + 3 && x >= 8 && x <= 11) || (y == 14 - x && x >= 4 && x <= 8) || (y == 13 - x && x >= 4 && x <= 8);
      if (iKind == 1) fMark = (x == 7 || x == 8) && ((y >= 3 && y <= 9) || (y >= 11 && y <= 12));
      if (iKind == 2) fMark = (x >= 4 && x <= 11) && (y == x || y == 15 - x);
      // The mark replaces fill only, never rim or transparent corners.
      if (b == 1 && fMark) b = 3;
      v[size_t(y * 16 + x)] = b;
    }
  return v;
}

}  // namespace smallpics
