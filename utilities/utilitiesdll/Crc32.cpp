#include "Crc32.h"

#include <array>
#include <cstring>

namespace {

// Slicing tables: kTables[0] is the plain byte table; kTables[k][b] is the
// CRC of byte b followed by k zero bytes, so sixteen bytes are folded per
// step with one lookup each.
constexpr int kSlices = 16;
typedef std::array<std::array<DWORD, 256>, kSlices> CrcTables;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (DWORD n = 0; n < 256; ++n) {
    DWORD c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (int s = 1; s < kSlices; ++s)
    for (int n = 0; n < 256; ++n) t[s][n] = (t[s - 1][n] >> 8) ^ t[0][t[s - 1][n] & 0xFF];
  return t;
}

constexpr CrcTables kTables = MakeTables();

inline DWORD Load32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

DWORD Update(DWORD c, const BYTE* p, size_t n) {
  const auto& t = kTables;
  while (n >= kSlices) {
    const DWORD a = Load32(p) ^ c;
    const DWORD b = Load32(p + 4);
    const DWORD d = Load32(p + 8);
    const DWORD e = Load32(p + 12);
    // clang-format off
    c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
        t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
        t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
        t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
    // clang-format on
    p += kSlices;
    n -= kSlices;
  }
  while (n-- > 0) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
  return c;
}

}  // namespace

DWORD Crc32::GetCrc(const BYTE* pbData, DWORD dwLength) { return GetCrc(pbData, dwLength, 0xFFFFFFFFu); }

DWORD Crc32::GetCrc(const BYTE* pbData, DWORD dwLength, DWORD dwSeed) {
  if (pbData == nullptr) dwLength = 0;
  return ~Update(dwSeed, pbData, dwLength);
}

const DWORD* Crc32::GetTable() { return kTables[0].data(); }
