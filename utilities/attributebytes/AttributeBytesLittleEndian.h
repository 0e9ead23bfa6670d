#pragma once
// The 32-bit little-endian numbers of record bytes, read and written in
// place where the bytes are already known to be there.
#include "PlatformTypes.h"

namespace attributebytes {

// "ABRL" read as one little-endian number: the signature of a raw list's state.
inline constexpr DWORD kdwRawListSignature = 0x4C524241;

inline DWORD LittleEndianAt(const BYTE* kpb) {
  return static_cast<DWORD>(kpb[0]) | static_cast<DWORD>(kpb[1]) << 8 | static_cast<DWORD>(kpb[2]) << 16 |
         static_cast<DWORD>(kpb[3]) << 24;
}

// Spelled out: as a loop the compiler leaves it four shifts and stores.
inline void PutLittleEndian(BYTE* pb, LONG lValue) {
  const DWORD dw = static_cast<DWORD>(lValue);
  pb[0] = static_cast<BYTE>(dw);
  pb[1] = static_cast<BYTE>(dw >> 8);
  pb[2] = static_cast<BYTE>(dw >> 16);
  pb[3] = static_cast<BYTE>(dw >> 24);
}

}  // namespace attributebytes
