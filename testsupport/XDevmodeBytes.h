#pragma once
// DEVMODEs with this driver family's private part, built byte by byte for
// tests, fuzz seeds and benchmarks: the 220-byte public part, a core
// driver's private data whose size word stands where a PostScript (114) or
// a GPD (8) core driver keeps it, and the 5956-byte private part behind it.
// CRCs come from zlib, not from the code under test.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Devmode.h"

namespace xdevmodebytes {

constexpr size_t kcbPart = 5956;
constexpr size_t kcbPublic = sizeof(DEVMODEW);

struct Item {
  uint16_t wId;
  std::vector<uint8_t> data;
};

inline void PutWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutDword(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t GetDword(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

inline uint32_t ZlibCrc(const uint8_t* p, size_t n) {
  return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), p, static_cast<uInt>(n)));
}

// The CRC a part's bytes 60 to the end should carry.
inline uint32_t PartCrc(const uint8_t* pPart) { return ZlibCrc(pPart + 60, kcbPart - 60); }

// A private part with its header and these items packed in the order given
// (duplicates and all), under a correct CRC unless told which to carry.
inline std::vector<uint8_t> Part(const std::vector<Item>& items, const uint32_t* pCrc = nullptr) {
  std::vector<uint8_t> part(kcbPart, 0);
  PutDword(&part[0], kcbPart);
  std::memcpy(&part[4], "1MDO", 4);  // "ODM1" as a little-endian number
  PutDword(&part[8], 1);
  PutDword(&part[12], 5900);
  PutWord(&part[60], uint32_t(items.size()));
  size_t at = 62;
  for (const Item& item : items) {
    PutWord(&part[at], item.wId);
    PutWord(&part[at + 2], uint32_t(item.data.size()));
    std::memcpy(&part[at + 4], item.data.data(), item.data.size());
    at += 4 + item.data.size();
  }
  PutDword(&part[56], pCrc != nullptr ? *pCrc : PartCrc(part.data()));
  return part;
}

enum class Core { PostScript, Gpd };

// A DEVMODE whose core-driver data is cbCore bytes with its size word placed
// for that core driver; the part (if any) follows it, then cbAfter bytes.
// dmDriverExtra is what the bytes hold unless given.
struct Devmode {
  std::vector<uint8_t> bytes;
  size_t cbCore = 0;

  DEVMODEW* get() { return reinterpret_cast<DEVMODEW*>(bytes.data()); }
  uint8_t* Private() { return bytes.data() + kcbPublic; }
  uint8_t* PartBytes() { return Private() + cbCore; }
};

inline Devmode MakeDevmode(Core core, uint16_t cbCore, const std::vector<uint8_t>& part, size_t cbAfter = 0,
                           int iDriverExtra = -1) {
  Devmode dm;
  dm.cbCore = cbCore;
  dm.bytes.assign(kcbPublic + cbCore + part.size() + cbAfter, 0);
  DEVMODEW pub{};
  pub.dmSize = kcbPublic;
  pub.dmDriverExtra =
      static_cast<WORD>(iDriverExtra >= 0 ? iDriverExtra : int(cbCore + part.size() + cbAfter));
  pub.dmCopies = 1;
  std::memcpy(dm.bytes.data(), &pub, sizeof(pub));
  PutWord(dm.Private() + (core == Core::PostScript ? 114 : 8), cbCore);
  if (!part.empty()) std::memcpy(dm.PartBytes(), part.data(), part.size());
  return dm;
}

}  // namespace xdevmodebytes
