/*
 * Allocates, measures and frees counted strings. The allocating calls end in one helper that
 * builds the block and returns a pointer just past its length prefix; the length and free calls
 * step back over that prefix to reach the block.
 */
#include "Bstr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

std::atomic<unsigned> g_uFailAllocations{0};

// The block: the byte length, the text, two zero bytes.
BSTR AllocateBytes(const void* pvSource, UINT cb) {
  unsigned uFail = g_uFailAllocations.load();
  // A failed exchange reloads uFail, so concurrent allocations each use up one planned failure and
  // the counter never drops below zero.
  while (uFail > 0 && !g_uFailAllocations.compare_exchange_weak(uFail, uFail - 1)) {
  }
  if (uFail > 0) return nullptr;
  if (cb > std::numeric_limits<UINT>::max() - sizeof(DWORD) - 2 * sizeof(WCHAR)) return nullptr;
  // Rounded up to whole characters plus the terminator, so that an odd
  // length still ends in a zero character.
  const size_t cbBlock = sizeof(DWORD) + ((static_cast<size_t>(cb) + 1) & ~size_t{1}) + sizeof(WCHAR);
  // For cb = 3 the block is 4 + 4 + 2 = 10 bytes.
  auto* pb = static_cast<BYTE*>(std::malloc(cbBlock));
  if (pb == nullptr) return nullptr;
  std::memset(pb, 0, cbBlock);
  const DWORD dwLength = cb;
  std::memcpy(pb, &dwLength, sizeof dwLength);
  if (pvSource != nullptr && cb > 0) std::memcpy(pb + sizeof(DWORD), pvSource, cb);
  return reinterpret_cast<BSTR>(pb + sizeof(DWORD));
}

}  // namespace

BSTR SysAllocString(LPCOLESTR psz) {
  if (psz == nullptr) return nullptr;
  size_t cch = 0;
  while (psz[cch] != 0) ++cch;
  if (cch > std::numeric_limits<UINT>::max() / sizeof(WCHAR)) return nullptr;
  return AllocateBytes(psz, static_cast<UINT>(cch * sizeof(WCHAR)));
}

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
  if (cch > std::numeric_limits<UINT>::max() / sizeof(WCHAR)) return nullptr;
  return AllocateBytes(pch, cch * static_cast<UINT>(sizeof(WCHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocateBytes(psz, len); }

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  DWORD dwLength = 0;
  // Reads the stored prefix, so zero characters inside the text do not shorten it.
  std::memcpy(&dwLength, reinterpret_cast<const BYTE*>(bstr) - sizeof(DWORD), sizeof dwLength);
  return dwLength;
}

// Division drops an odd last byte: 5 bytes count as 2 characters.
UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(WCHAR); }

void SysFreeString(BSTR bstr) {
  // free needs the address malloc returned, which lies before the text.
  if (bstr != nullptr) std::free(reinterpret_cast<BYTE*>(bstr) - sizeof(DWORD));
}

namespace plat {

void FailNextBstrAllocations(unsigned count) { g_uFailAllocations = count; }

}  // namespace plat
