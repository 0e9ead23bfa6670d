#pragma once
// The CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320), as stored in
// files and cached data across the whole system.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API Crc32 {
 public:
  // The standard CRC-32 of the bytes (register starts at 0xFFFFFFFF).
  static DWORD GetCrc(const BYTE* pbData, DWORD dwLength);
  // The same register algorithm started from `dwSeed`; the result is the
  // register's complement. To continue over a second range, pass the
  // complement of the first result.
  static DWORD GetCrc(const BYTE* pbData, DWORD dwLength, DWORD dwSeed);

  // The 256-entry byte table, shared with Hash32.
  static const DWORD* GetTable();
};
