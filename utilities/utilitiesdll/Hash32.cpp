#include "Hash32.h"

#include <bit>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Crc32.h"

namespace {

// Where the two counts stand in the platform's DEVMODEW: after the 32-unit
// device name, dmSpecVersion and dmDriverVersion.
constexpr DWORD kOffsetOfDmSize = 68;
constexpr DWORD kOffsetOfDmDriverExtra = 70;
constexpr DWORD kBytesForCounts = 72;

// Without a branch: folding in a top nibble of 0 changes nothing, so every
// step folds it (the DEVMODE cache hashes about 1 KB per merge).
DWORD ElfHash(const BYTE* pb, DWORD n) {
  DWORD h = 0;
  for (DWORD i = 0; i < n; ++i) {
    h = (h << 4) + pb[i];
    h = (h & 0x0FFFFFFFu) ^ ((h >> 24) & 0xF0u);
  }
  return h;
}

}  // namespace

DWORD Hash32::GetHash32(const BYTE* pbData, DWORD dwLength) {
  if (pbData == nullptr || dwLength == 0) return 0;
  const DWORD dwHash = ElfHash(pbData, dwLength) ^ Crc32::GetCrc(pbData, dwLength);
  return dwHash == 0 ? 1 : dwHash;
}

DWORD Hash32::GetHash32(const ByteBuffer& krBuffer) {
  return GetHash32(krBuffer.getLpbyte(), krBuffer.getDword());
}

DWORD Hash32::GetHash32(const CXString& krcsText) {
  const int n = krcsText.GetLength();
  if (n <= 0) return 0;
  if constexpr (std::endian::native == std::endian::little)
    return GetHash32(reinterpret_cast<const BYTE*>(krcsText.GetLpcwstr()), static_cast<DWORD>(n) * 2);
  // UTF-16 little-endian, whatever the host's byte order.
  std::vector<BYTE> vBytes(static_cast<size_t>(n) * 2);
  const LPCWSTR psz = krcsText.GetLpcwstr();
  for (int i = 0; i < n; ++i) {
    vBytes[2 * i] = static_cast<BYTE>(psz[i] & 0xFF);
    vBytes[2 * i + 1] = static_cast<BYTE>(psz[i] >> 8);
  }
  return GetHash32(vBytes.data(), static_cast<DWORD>(vBytes.size()));
}

DWORD Hash32::GetHash32(const DEVMODEW* pDevmode, DWORD cbBuffer) {
  if (pDevmode == nullptr || cbBuffer < kBytesForCounts) return 0;
  const BYTE* pb = reinterpret_cast<const BYTE*>(pDevmode);
  const DWORD dwSize = pb[kOffsetOfDmSize] | static_cast<DWORD>(pb[kOffsetOfDmSize + 1]) << 8;
  const DWORD dwExtra = pb[kOffsetOfDmDriverExtra] | static_cast<DWORD>(pb[kOffsetOfDmDriverExtra + 1]) << 8;
  const DWORD dwClaimed = dwSize + dwExtra;
  return GetHash32(pb, dwClaimed < cbBuffer ? dwClaimed : cbBuffer);
}

DWORD Hash32::AddToHash32(DWORD dwPrevious, const BYTE* pbData, DWORD dwLength) {
  const DWORD dwMore = GetHash32(pbData, dwLength);
  const DWORD dwSum = dwPrevious + dwMore;
  if (dwSum == 0 && (dwPrevious != 0 || dwMore != 0)) return 0xFFFFFFFFu;
  return dwSum;
}

unsigned short Hash32::GetHash16(const BYTE* pbData, DWORD dwLength) {
  return Hash16FromHash32(GetHash32(pbData, dwLength));
}

unsigned short Hash32::Hash16FromHash32(DWORD dwHash) {
  return static_cast<unsigned short>(((dwHash >> 16) + (dwHash & 0xFFFFu)) & 0xFFFFu);
}
