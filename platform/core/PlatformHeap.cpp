/*
 * Hands out malloc blocks through heap handles and keeps a table of blocks for each heap, so that
 * only the owning heap sizes or frees a block. A handle is the address of a Heap and is accepted
 * only while that address is in the registry gpsetHeaps. The registry has one lock and each heap
 * its own: allocating, freeing and sizing look up the handle under the first, then work on the
 * table under the second.
 */
#include "PlatformHeap.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "LastError.h"

namespace {

// One heap: its blocks with their sizes. Every heap takes its own lock, also
// one created without serialisation: the lock is cheap and keeps a misuse
// from corrupting the table.
struct Heap {
  std::mutex mutex;
  std::unordered_map<void*, SIZE_T> mapBlocks;
  SIZE_T cbMaximum = 0;  // 0: growable
  // Sum of the sizes asked for, not of what malloc really took; with a maximum set it never
  // exceeds cbMaximum.
  SIZE_T cbInUse = 0;
};

std::mutex gmutexHeaps;
// Guarded by gmutexHeaps. Made by whichever of ProcessHeap and HeapCreate registers a heap first,
// and never deleted.
std::unordered_set<Heap*>* gpsetHeaps = nullptr;

Heap* ProcessHeap() {
  // Never destroyed: blocks of the process heap may be freed during exit.
  static Heap* s_poHeap = [] {
    Heap* poHeap = new Heap;
    std::lock_guard<std::mutex> lock(gmutexHeaps);
    if (gpsetHeaps == nullptr) gpsetHeaps = new std::unordered_set<Heap*>;
    gpsetHeaps->insert(poHeap);
    return poHeap;
  }();
  return s_poHeap;
}

// The heap behind a handle, or null (last error set) for anything else.
Heap* FindHeap(HANDLE hHeap) {
  std::lock_guard<std::mutex> lock(gmutexHeaps);
  Heap* poHeap = static_cast<Heap*>(hHeap);
  if (gpsetHeaps == nullptr || gpsetHeaps->count(poHeap) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return poHeap;
}

}  // namespace

HANDLE HeapCreate(DWORD, SIZE_T dwInitialSize, SIZE_T dwMaximumSize) {
  if (dwMaximumSize != 0 && dwMaximumSize < dwInitialSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Heap* poHeap = new (std::nothrow) Heap;
  if (poHeap == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  poHeap->cbMaximum = dwMaximumSize;
  std::lock_guard<std::mutex> lock(gmutexHeaps);
  if (gpsetHeaps == nullptr) gpsetHeaps = new std::unordered_set<Heap*>;
  gpsetHeaps->insert(poHeap);
  return poHeap;
}

BOOL HeapDestroy(HANDLE hHeap) {
  // Fetched before the lock below: the first call of ProcessHeap takes gmutexHeaps itself, and the
  // mutex is not recursive.
  Heap* const poProcessHeap = ProcessHeap();
  Heap* poHeap = nullptr;
  {
    std::lock_guard<std::mutex> lock(gmutexHeaps);
    poHeap = static_cast<Heap*>(hHeap);
    if (gpsetHeaps == nullptr || gpsetHeaps->count(poHeap) == 0 || poHeap == poProcessHeap) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Once out of the registry the handle no longer passes FindHeap, and a second destroy of it
    // fails.
    gpsetHeaps->erase(poHeap);
  }
  for (auto& entry : poHeap->mapBlocks) std::free(entry.first);
  delete poHeap;
  return TRUE;
}

LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  Heap* poHeap = FindHeap(hHeap);
  if (poHeap == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(poHeap->mutex);
  // Subtracting avoids the overflow that adding a huge dwBytes to cbInUse could cause. With a
  // maximum of 100 and 60 in use, 40 bytes fit and 41 are refused.
  if (poHeap->cbMaximum != 0 && dwBytes > poHeap->cbMaximum - poHeap->cbInUse) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A zero-byte request still gets a block of its own.
  const SIZE_T cb = dwBytes == 0 ? 1 : dwBytes;
  void* pv = (dwFlags & HEAP_ZERO_MEMORY) != 0 ? std::calloc(1, cb) : std::malloc(cb);
  if (pv == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    // Records the size asked for, so HeapSize gives 0 for a zero-byte block. The insertion can
    // throw; without the catch the new block would leak.
    poHeap->mapBlocks.emplace(pv, dwBytes);
  } catch (...) {
    std::free(pv);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  poHeap->cbInUse += dwBytes;
  return pv;
}

BOOL HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem) {
  // Null succeeds before the handle is even looked at.
  if (lpMem == nullptr) return TRUE;
  Heap* poHeap = FindHeap(hHeap);
  if (poHeap == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(poHeap->mutex);
  auto it = poHeap->mapBlocks.find(lpMem);
  if (it == poHeap->mapBlocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  poHeap->cbInUse -= it->second;
  poHeap->mapBlocks.erase(it);
  std::free(lpMem);
  return TRUE;
}

SIZE_T HeapSize(HANDLE hHeap, DWORD, LPCVOID lpMem) {
  Heap* poHeap = FindHeap(hHeap);
  if (poHeap == nullptr) return static_cast<SIZE_T>(-1);
  std::lock_guard<std::mutex> lock(poHeap->mutex);
  auto it = poHeap->mapBlocks.find(const_cast<LPVOID>(lpMem));
  if (it == poHeap->mapBlocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<SIZE_T>(-1);
  }
  return it->second;
}

HANDLE GetProcessHeap() { return ProcessHeap(); }
