#pragma once
// A pool of blocks of one fixed size, handed out from a free list without a
// lock and without a heap call on the common path. One thread uses a pool at
// a time. Its chunks belong to the process-wide pool manager: they are never
// freed while the library is loaded, and a destroyed pool's free blocks go to
// the manager for the next pool of the same geometry that runs dry.
//
// A block may be returned to any pool of the same block size. Built with
// ORDAN_PLAIN_POOLS, every block is a plain new/delete allocation instead, so
// that the sanitizers see each one.
#include "MemoryPool.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API FixedBlockSizeMemoryPool {
 public:
  // The two flags are kept for callers' sake; no operation uses them.
  FixedBlockSizeMemoryPool(LPCWSTR pszPoolName, SIZE_T sizeOfObject, SIZE_T sizeNumObjectsPerAllocation,
                           bool fFirstFlag, bool fSecondFlag);
  ~FixedBlockSizeMemoryPool();
  FixedBlockSizeMemoryPool(const FixedBlockSizeMemoryPool&) = delete;
  FixedBlockSizeMemoryPool& operator=(const FixedBlockSizeMemoryPool&) = delete;

  // One block (the size is not read), or null when the pool cannot grow.
  // Throws std::bad_alloc when the heap has no memory for a new chunk.
  // The pop is inline in every caller; checks and growth are out of line.
  void* AllocateFromPool(SIZE_T size) {
#if !defined(ORDAN_PLAIN_POOLS)
    if (IsUsable()) [[likely]] {
      if (void* pvBlock = m_oMemoryPool.TakeBlock()) [[likely]]
        return pvBlock;
    }
#endif
    return AllocateOutOfLine();
  }
  // Takes a block back (the size is not read); null is ignored.
  void ReturnToPool(void* pBlock, SIZE_T size) {
    if (pBlock == nullptr) return;
#if !defined(ORDAN_PLAIN_POOLS)
    if (IsUsable()) [[likely]] {
      m_oMemoryPool.PutBlock(pBlock);
      return;
    }
#endif
    ReturnOutOfLine(pBlock);
  }
  // Takes over the other pool's free blocks, which must be of the same geometry.
  void CombineOtherMemoryPoolWithThisOne(FixedBlockSizeMemoryPool& roFixedBlockSizeMemoryPoolToCombine);
  // Hands the free list to the pool manager; the pool grows again when needed.
  void RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager();

  // Two-call text getters: return the text's length plus one and copy the
  // text only into a buffer that holds that many units.
  ULONGLONG GetStatisticsDisplayString(LPWSTR pszBuffer, DWORD dwCapacity) const;
  ULONGLONG GetDumpDisplayString(LPWSTR pszBuffer, DWORD dwCapacity, bool fVerbose) const;
  void Dump() const;

 private:
  enum { FBSMPI_INITIALIZED = 89, FBSMPI_DESTROYED = -77 };

  // A pool held by a static object can be reached through a null pointer
  // when an object that depends on it is built too early. The compiler may
  // assume `this` is never null, so the test goes through an opaque copy.
  static bool IsNullObject(const void* pvObject) {
    asm("" : "+r"(pvObject));
    return pvObject == nullptr;
  }
  bool IsUsable() const { return !IsNullObject(this) && m_iState == FBSMPI_INITIALIZED; }
  [[gnu::noinline]] void* AllocateOutOfLine();
  [[gnu::noinline]] void ReturnOutOfLine(void* pBlock);

  int m_iState;
  WCHAR m_wszPoolName[64];
  MemoryPool m_oMemoryPool;
};
