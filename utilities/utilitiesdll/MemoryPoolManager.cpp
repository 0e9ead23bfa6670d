#include "MemoryPoolManager.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "MemoryPool.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformHeap.h"
#include "PlatformThreadCreation.h"
#include "StaticLibCriticalResource.h"
#include "TestAutomationSupport.h"
#include "UtilitiesStaticOrder.h"

namespace {

// The manager's lock lives in its own static object, built before the manager
// and deleted after it. Both are built before every other static of the
// library that may hold a pool, and so destroyed after all of them.
ORDAN_STATIC_ORDER(ORDAN_ORDER_MEMORY_POOL_MANAGER) StaticLibCriticalResource goMemoryPoolManagerLock;
ORDAN_STATIC_ORDER(ORDAN_ORDER_MEMORY_POOL_MANAGER) MemoryPoolManager goMemoryPoolManager;

}  // namespace

bool MemoryPoolManager::PoolGeometryLess::operator()(const MemoryPool* pA, const MemoryPool* pB) const {
  if (pA->GetBlockSize() != pB->GetBlockSize()) return pA->GetBlockSize() < pB->GetBlockSize();
  return pA->GetNumObjectsPerAllocation() < pB->GetNumObjectsPerAllocation();
}

MemoryPoolManager::MemoryPoolManager() : m_iState(0), m_hPrivateHeap(nullptr) {
  // Without a private heap every chunk comes from the general heap.
  m_hPrivateHeap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
  m_iState = DDOA_INITIALIZED;
}

MemoryPoolManager::~MemoryPoolManager() {
  OwnedCriticalResource oLock(goMemoryPoolManagerLock);
  // The chunks go with an ending process; threads still running may use them.
  if (!plat::IsProcessEnding()) {
    for (BYTE* pbChunk : m_vpbAllocatedChunks) {
      if (m_hPrivateHeap != nullptr)
        HeapFree(m_hPrivateHeap, 0, pbChunk);
      else
        ::operator delete(pbChunk);
    }
    m_vpbAllocatedChunks.clear();
    for (MemoryPool* poRecord : m_setAvailableFreeLists) delete poRecord;
    m_setAvailableFreeLists.clear();
    if (m_hPrivateHeap != nullptr) {
      HeapDestroy(m_hPrivateHeap);
      m_hPrivateHeap = nullptr;
    }
  }
  m_iState = DDOA_DESTROYED;
  TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled();
}

// The state check of both operations (verify kind, no execution-context
// stack: the stack lives in per-thread storage, which may be what is growing).
#define CHECK_MANAGER_STATE(iState)                                                            \
  do {                                                                                         \
    if ((iState) != DDOA_INITIALIZED) {                                                        \
      ORDAN_CHECK_FAIL_(Verify, "(m_iState == DDOA_INITIALIZED)", false,                       \
                        u"Object is not in a valid state! It's %s. Ignoring this method call", \
                        (iState) == DDOA_DESTROYED ? u"<destroyed>" : u"<uninitialized>");     \
      return;                                                                                  \
    }                                                                                          \
  } while (0)

void MemoryPoolManager::GrowMemoryPool(MemoryPool& roPool) {
  MemoryPoolManager& self = goMemoryPoolManager;
  CHECK_MANAGER_STATE(self.m_iState.load(std::memory_order_relaxed));
  OwnedCriticalResource oLock(goMemoryPoolManagerLock);

  auto iterMatchingPool = self.m_setAvailableFreeLists.lower_bound(&roPool);
  if (iterMatchingPool != self.m_setAvailableFreeLists.end() && **iterMatchingPool == roPool) {
    X_ASSERT_NOSTACK((*iterMatchingPool)->ContainsAvailableFreeBlocks());
    roPool.TakeOwnerShipOfFreeList(**iterMatchingPool);
    delete *iterMatchingPool;
    self.m_setAvailableFreeLists.erase(iterMatchingPool);
    return;
  }

  // A geometry whose chunk size does not fit in memory is an allocation failure.
  if (roPool.GetBlockSize() > static_cast<SIZE_T>(-1) / roPool.GetNumObjectsPerAllocation())
    throw std::bad_alloc();
  const SIZE_T sizeChunk = roPool.GetSizeToAllocate();
  // Room for the chunk's entry is made before the chunk is taken, so that
  // recording it cannot fail; it doubles, so a process with many chunks does
  // not copy the whole list for each new one.
  if (self.m_vpbAllocatedChunks.size() == self.m_vpbAllocatedChunks.capacity())
    self.m_vpbAllocatedChunks.reserve(std::max<size_t>(64, 2 * self.m_vpbAllocatedChunks.capacity()));
  BYTE* pbChunk;
  if (self.m_hPrivateHeap != nullptr) {
    // Not cleared: a block is written by whoever takes it (a recycled block
    // holds old bytes all the same), and clearing would touch every page of
    // the chunk before its blocks are used.
    pbChunk = static_cast<BYTE*>(HeapAlloc(self.m_hPrivateHeap, 0, sizeChunk));
    if (pbChunk == nullptr) throw std::bad_alloc();
  } else {
    pbChunk = static_cast<BYTE*>(::operator new(sizeChunk));
  }
  self.m_vpbAllocatedChunks.push_back(pbChunk);
  roPool.AddMemoryToPool(pbChunk, sizeChunk);
}

void MemoryPoolManager::ReleaseOwnershipOfFreeBlocks(MemoryPool& roPool) {
  MemoryPoolManager& self = goMemoryPoolManager;
  CHECK_MANAGER_STATE(self.m_iState.load(std::memory_order_relaxed));
  OwnedCriticalResource oLock(goMemoryPoolManagerLock);
  if (!roPool.ContainsAvailableFreeBlocks()) return;
  // The record is made with the pool's block size, so it matches the pool's
  // geometry without reporting a small object size once more.
  MemoryPool* poRecord = nullptr;
  try {
    poRecord =
        new MemoryPool(u"Unassigned/Available", roPool.GetBlockSize(), roPool.GetNumObjectsPerAllocation());
    self.m_setAvailableFreeLists.insert(poRecord);
  } catch (const std::bad_alloc&) {
    // The blocks stay with the pool; their chunks are the manager's all the same.
    delete poRecord;
    return;
  }
  poRecord->TakeOwnerShipOfFreeList(roPool);
}
