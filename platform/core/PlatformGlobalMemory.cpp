/*
 * Keeps memory blocks on the C heap and finds them through one process-wide table from handle to
 * record, guarded by a single mutex. GlobalAlloc finishes a block before entering it in the table;
 * the other calls look the handle up there under the mutex. GlobalFree takes the entry out first
 * and releases the memory afterwards.
 */
#include "PlatformGlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "LastError.h"

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

namespace {

struct GlobalBlock {
  BYTE* pbData = nullptr;
  // The size asked for, so 0 for an empty block although one byte is allocated.
  SIZE_T cbSize = 0;
  LONG lLocks = 0;
};

std::mutex& BlocksMutex() {
  static std::mutex* s_pMutex = new std::mutex;  // blocks may be freed during exit
  return *s_pMutex;
}

// Handle -> block. A movable block's handle is the address of its record, a
// fixed block's the address of its bytes.
std::unordered_map<HGLOBAL, GlobalBlock*>& Blocks() {
  static auto* s_pMap = new std::unordered_map<HGLOBAL, GlobalBlock*>;
  return *s_pMap;
}

// The caller holds BlocksMutex; std::mutex is not recursive, so taking it here would deadlock.
GlobalBlock* FindBlockLocked(HGLOBAL hMem) {
  auto it = Blocks().find(hMem);
  return it == Blocks().end() ? nullptr : it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  auto* poBlock = new (std::nothrow) GlobalBlock;
  if (poBlock == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A block of 0 bytes still has an address of its own.
  poBlock->pbData = static_cast<BYTE*>(std::malloc(dwBytes == 0 ? 1 : dwBytes));
  if (poBlock->pbData == nullptr) {
    delete poBlock;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((uFlags & GMEM_ZEROINIT) != 0) std::memset(poBlock->pbData, 0, dwBytes == 0 ? 1 : dwBytes);
  poBlock->cbSize = dwBytes;
  HGLOBAL hMem = (uFlags & GMEM_MOVEABLE) != 0 ? static_cast<HGLOBAL>(poBlock) : static_cast<HGLOBAL>(poBlock->pbData);
  // Until this point no other thread can know the block, so the allocation and zeroing need no
  // lock.
  std::lock_guard<std::mutex> lock(BlocksMutex());
  Blocks()[hMem] = poBlock;
  return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  std::lock_guard<std::mutex> lock(BlocksMutex());
  GlobalBlock* poBlock = FindBlockLocked(hMem);
  if (poBlock == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++poBlock->lLocks;
  return poBlock->pbData;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  std::lock_guard<std::mutex> lock(BlocksMutex());
  GlobalBlock* poBlock = FindBlockLocked(hMem);
  if (poBlock == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (poBlock->lLocks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // After two locks, the first unlock leaves 1 and returns TRUE; the second reaches 0 and returns
  // FALSE with last error 0.
  if (--poBlock->lLocks == 0) {
    SetLastError(0);
    return FALSE;
  }
  return TRUE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  GlobalBlock* poBlock;
  {
    std::lock_guard<std::mutex> lock(BlocksMutex());
    poBlock = FindBlockLocked(hMem);
    if (poBlock == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
    // Erased under the mutex, so of two threads freeing one handle only one gets the record.
    Blocks().erase(hMem);
  }
  std::free(poBlock->pbData);
  delete poBlock;
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  std::lock_guard<std::mutex> lock(BlocksMutex());
  GlobalBlock* poBlock = FindBlockLocked(hMem);
  if (poBlock == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return poBlock->cbSize;
}
