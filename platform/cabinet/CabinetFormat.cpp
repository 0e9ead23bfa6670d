// The cabinet data-block checksum.
#include "CabinetInternal.h"

namespace plat {
namespace cab {

// Computes the block checksum by XOR, with the seed carrying one run's result into the next, so
// DataBlockChecksum can join the data and the header fields.
uint32_t Checksum(const uint8_t* data, size_t size, uint32_t seed) {
  uint32_t sum = seed;
  size_t words = size / 4;
  const uint8_t* p = data;
  for (size_t i = 0; i < words; ++i, p += 4) {
    sum ^= GetLe32(p);
  }
  uint32_t tail = 0;
  switch (size % 4) {
    case 3:
      // Left-over bytes 01 02 03 give 0x010203, the reverse of the byte order in the words above.
      tail |= static_cast<uint32_t>(*p++) << 16;
      [[fallthrough]];
    case 2:
      tail |= static_cast<uint32_t>(*p++) << 8;
      [[fallthrough]];
    case 1:
      tail |= *p;
      break;
    default:
      break;
  }
  return sum ^ tail;
}

uint32_t DataBlockChecksum(const uint8_t* header4, const uint8_t* reserve, unsigned reserveSize,
                           const uint8_t* data, size_t dataSize) {
  uint32_t sum = Checksum(data, dataSize, 0);
  // The header fields and the reserve are one run for the checksum.
  uint8_t run[4 + 255];
  unsigned n = reserveSize <= 255 ? reserveSize : 255;
  for (unsigned i = 0; i < 4; ++i) run[i] = header4[i];
  // A null reserve counts as zeros, which leave the sum unchanged.
  for (unsigned i = 0; i < n; ++i) run[4 + i] = reserve != nullptr ? reserve[i] : 0;
  return Checksum(run, 4 + n, sum);
}

}  // namespace cab
}  // namespace plat
