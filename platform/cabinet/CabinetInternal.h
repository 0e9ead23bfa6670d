#pragma once
// Internal pieces shared by the compressor and the decompressor: the byte
// layout of the cabinet format, the data-block checksum and the fault seam.
#include <cstddef>
#include <cstdint>

#include "CabinetFaults.h"

namespace plat {
namespace cab {

// CFHEADER
constexpr size_t kHeaderSize = 36;
constexpr uint16_t kFlagPrevCabinet = 0x0001;
constexpr uint16_t kFlagNextCabinet = 0x0002;
constexpr uint16_t kFlagReservePresent = 0x0004;
constexpr uint8_t kVersionMinor = 3;
constexpr uint8_t kVersionMajor = 1;
constexpr unsigned kMaxHeaderReserve = 60000;
constexpr unsigned kMaxFolderReserve = 255;
constexpr unsigned kMaxDataReserve = 255;
// CFFOLDER, CFFILE, CFDATA fixed parts
constexpr size_t kFolderSize = 8;
constexpr size_t kFileSize = 16;
constexpr size_t kDataHeaderSize = 8;
constexpr uint16_t kFolderContinuedFromPrev = 0xFFFD;
constexpr uint16_t kFolderContinuedToNext = 0xFFFE;
constexpr uint16_t kFolderContinuedPrevAndNext = 0xFFFF;
// An uncompressed block holds at most 32 KiB; a compressed one may exceed
// that by the 6 KiB that readers allow.
constexpr unsigned kBlockMax = 32768;
constexpr unsigned kCompressedBlockMax = 32768 + 6144;
// Largest uncompressed folder the format can address (65535 full blocks).
constexpr uint64_t kMaxFolderBytes = 0x7FFF8000ULL;

inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The length of a name in a fixed field, at most capacity - 1 when the
// field holds no terminator.
inline size_t BoundedLength(const char* text, size_t capacity) {
  size_t n = 0;
  while (n + 1 < capacity && text[n] != '\0') ++n;
  return n;
}

// The cabinet checksum: XOR of little-endian 32-bit words, the 1 to 3 bytes
// left over taken most significant first, as the format defines it.
uint32_t Checksum(const uint8_t* data, size_t size, uint32_t seed);

// The checksum of a data block: over its data, then over cbData, cbUncomp
// and the (zero) reserve that follow the checksum field in the block header.
uint32_t DataBlockChecksum(const uint8_t* header4, const uint8_t* reserve, unsigned reserveSize,
                           const uint8_t* data, size_t dataSize);

// True when the armed fault of this kind fires on this use; *code receives
// the code it was armed with.
bool FaultFires(CabinetFault kind, int* code = nullptr);

}  // namespace cab
}  // namespace plat
