#pragma once
// The process's one memory pool manager. It owns every chunk any pool ever
// received, feeds pools that run dry, and keeps the free lists of pools that
// were destroyed or recycled until a pool of the same geometry needs memory.
// Chunks go back to the system only when the library unloads, so a block
// allocated on one thread and released on another never dangles when either
// thread ends.
#include <atomic>
#include <set>
#include <vector>

#include "PlatformTypes.h"

class MemoryPool;

class MemoryPoolManager {
 public:
  // Gives the (normally empty) pool free blocks: a recycled free list of the
  // same geometry, else a new chunk. Throws std::bad_alloc when the heap has
  // no chunk; does nothing but report once the manager is gone.
  static void GrowMemoryPool(MemoryPool& roPool);
  // Takes the pool's free blocks into the manager's keeping.
  static void ReleaseOwnershipOfFreeBlocks(MemoryPool& roPool);

  // The library's static initialisation and destruction.
  MemoryPoolManager();
  ~MemoryPoolManager();
  MemoryPoolManager(const MemoryPoolManager&) = delete;
  MemoryPoolManager& operator=(const MemoryPoolManager&) = delete;

 private:
  enum { DDOA_INITIALIZED = 99, DDOA_DESTROYED = -67 };

  // Recycled free lists by block size, then blocks per chunk; equal keys keep
  // the order in which they were recycled.
  struct PoolGeometryLess {
    bool operator()(const MemoryPool* pA, const MemoryPool* pB) const;
  };

  std::atomic<int> m_iState;
  HANDLE m_hPrivateHeap;
  std::vector<BYTE*> m_vpbAllocatedChunks;
  std::multiset<MemoryPool*, PoolGeometryLess> m_setAvailableFreeLists;
};
