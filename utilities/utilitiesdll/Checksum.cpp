#include "Checksum.h"

unsigned short Checksum::GetChecksum(const BYTE* pbData, DWORD dwLength) {
  if (pbData == nullptr) dwLength = 0;
  // A 32-bit accumulator, wrap included: stored checksums were made with one.
  uint32_t uSum = 0;
  DWORD i = 0;
  for (; i + 1 < dwLength; i += 2) uSum += pbData[i] + 256u * pbData[i + 1];
  if (i < dwLength) uSum += pbData[i];
  uSum += dwLength;
  while ((uSum >> 16) != 0) uSum = (uSum & 0xFFFFu) + (uSum >> 16);
  return static_cast<unsigned short>(~uSum & 0xFFFFu);
}
