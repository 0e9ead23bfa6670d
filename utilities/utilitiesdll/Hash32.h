#pragma once
// The 32-bit and 16-bit hashes from which cache-file and registry-value names
// are derived and by which changed configuration data and DEVMODEs are
// recognised: the CRC-32 XOR the ELF hash of the bytes, never 0 for bytes.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class CXString;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class TOOLBASE_API Hash32 {
 public:
  // 0 for a null pointer or an empty range, never 0 otherwise.
  static DWORD GetHash32(const BYTE* pbData, DWORD dwLength);
  static DWORD GetHash32(const ByteBuffer& krBuffer);
  // The string's UTF-16 units as little-endian bytes, no terminator.
  static DWORD GetHash32(const CXString& krcsText);
  // The DEVMODE's public part and its private bytes (dmSize + dmDriverExtra
  // bytes from its start), but never more than the `cbBuffer` bytes the
  // caller holds: a structure whose counts claim more is hashed over the
  // buffer alone. 0 for a null pointer or a buffer too short to hold the
  // two counts.
  static DWORD GetHash32(const DEVMODEW* pDevmode, DWORD cbBuffer);

  // Combines a previous hash with the hash of more bytes; a sum that wraps to
  // 0 becomes 0xFFFFFFFF.
  static DWORD AddToHash32(DWORD dwPrevious, const BYTE* pbData, DWORD dwLength);

  static unsigned short GetHash16(const BYTE* pbData, DWORD dwLength);
  static unsigned short Hash16FromHash32(DWORD dwHash);
};
