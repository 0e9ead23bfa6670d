#pragma once
// What the DEVMODE targets share: the platform's DEVMODE buffer holds
// dmSize + dmDriverExtra bytes, so an input is grown with zeros to that and
// to a whole DEVMODEW before it is read as one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Devmode.h"

namespace fuzzsupport {

inline WORD ReadWord(const uint8_t* p) { return WORD(p[0] | p[1] << 8); }

inline std::vector<uint8_t> DevmodeBytes(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (bytes.size() < sizeof(DEVMODEW)) bytes.resize(sizeof(DEVMODEW), 0);
  const size_t cbNeeded = size_t(ReadWord(&bytes[offsetof(DEVMODEW, dmSize)])) +
                          ReadWord(&bytes[offsetof(DEVMODEW, dmDriverExtra)]);
  if (bytes.size() < cbNeeded) bytes.resize(cbNeeded, 0);
  return bytes;
}

}  // namespace fuzzsupport
