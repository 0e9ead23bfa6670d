#pragma once
// One free list of equal-sized blocks and its geometry. A pool never takes
// memory itself: the pool manager feeds it whole chunks, and it can hand its
// free list to another pool of the same block size. One thread uses a pool at
// a time; it takes no lock.
//
// A new chunk is not threaded: its blocks are handed out from its untouched
// end in address order, so that a chunk's pages are written only as far as
// its blocks are used. The order of the blocks is that of one list: the
// blocks put back since the chunk came, the chunk's untouched blocks, then
// the blocks that were free before it.
#include "PlatformTypes.h"

// A free block's first 8 bytes: the next free block.
struct BlockNodeStruct {
  BlockNodeStruct* m_pNext;
};

class MemoryPool {
 public:
  MemoryPool(LPCWSTR pszPoolName, SIZE_T sizeOfObject, SIZE_T sizeNumObjectsPerAllocation);
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  // Threads a chunk of GetSizeToAllocate() bytes into the free list, lowest
  // address first, ahead of the blocks already free.
  void AddMemoryToPool(BYTE* pbNewMemory, SIZE_T sizeNewMemory);
  // Appends the other pool's free blocks behind this pool's; the other pool
  // is left empty.
  void TakeOwnerShipOfFreeList(MemoryPool& roPoolToGiveUpFreeList);

  bool ContainsAvailableFreeBlocks() const {
    return m_pFreeList != nullptr || m_pbFresh != m_pbFreshEnd || m_pBehindFresh != nullptr;
  }
  SIZE_T GetSizeToAllocate() const { return m_sizeSizeToReturn * m_sizeNumObjectsPerAllocation; }
  // Same block size and blocks per chunk.
  bool operator==(const MemoryPool& krOther) const {
    return m_sizeSizeToReturn == krOther.m_sizeSizeToReturn &&
           m_sizeNumObjectsPerAllocation == krOther.m_sizeNumObjectsPerAllocation;
  }

  // Two-call text getter: returns the text's length plus one and copies the
  // text only into a buffer that holds that many units.
  ULONGLONG GetDumpDisplayString(LPWSTR pszBuffer, DWORD dwCapacity, bool fVerbose) const;

  // The pool front's block operations: a pop and a push.
  void* TakeBlock() {
    BlockNodeStruct* pBlock = m_pFreeList;
    if (pBlock != nullptr) [[likely]] {
      m_pFreeList = pBlock->m_pNext;
      return pBlock;
    }
    if (m_pbFresh != m_pbFreshEnd) {
      BYTE* pb = m_pbFresh;
      m_pbFresh += m_sizeSizeToReturn;
      return pb;
    }
    pBlock = m_pBehindFresh;
    if (pBlock != nullptr) {
      m_pBehindFresh = nullptr;
      m_pFreeList = pBlock->m_pNext;
    }
    return pBlock;
  }
  void PutBlock(void* pBlock) {
    BlockNodeStruct* pNode = static_cast<BlockNodeStruct*>(pBlock);
    pNode->m_pNext = m_pFreeList;
    m_pFreeList = pNode;
  }

  SIZE_T GetSizeOfObject() const { return m_sizeSizeOfObject; }
  SIZE_T GetBlockSize() const { return m_sizeSizeToReturn; }
  SIZE_T GetNumObjectsPerAllocation() const { return m_sizeNumObjectsPerAllocation; }
  LPCWSTR GetPoolName() const { return m_wszPoolName; }

  // Copies a pool's name into a name field: at most 63 units, the rest zero.
  static void CopyPoolName(WCHAR (&rwszField)[64], LPCWSTR pszName);

 private:
  // Empties the pool: its blocks as one list, in the order they would be
  // taken (untouched blocks are threaded now).
  BlockNodeStruct* DetachAll();

  BlockNodeStruct* m_pFreeList;  // the blocks put back since the last chunk came
  BYTE* m_pbFresh = nullptr;     // that chunk's untouched blocks
  BYTE* m_pbFreshEnd = nullptr;
  BlockNodeStruct* m_pBehindFresh = nullptr;  // the blocks free before it
  WCHAR m_wszPoolName[64];
  SIZE_T m_sizeSizeOfObject;
  SIZE_T m_sizeSizeToReturn;
  SIZE_T m_sizeNumObjectsPerAllocation;
};
