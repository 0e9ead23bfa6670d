#pragma once
// A 16-bit one's-complement checksum over little-endian words that also
// covers the length. Stored values depend on it bit for bit.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API Checksum {
 public:
  // An empty range gives 0xFFFF.
  static unsigned short GetChecksum(const BYTE* pbData, DWORD dwLength);
};
