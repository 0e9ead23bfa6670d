/*
 * Manages free blocks of one size as a linked list whose links are stored in the free blocks
 * themselves. The list has three parts, in this order: m_pFreeList, the unthreaded run from
 * m_pbFresh to m_pbFreshEnd, and m_pBehindFresh. AddMemoryToPool merely notes a new chunk as such
 * a run, without writing links into it; DetachAll joins all three parts into one plain list when
 * they have to be combined. None of these methods allocates or frees blocks: the memory comes from
 * the caller.
 */
#include "MemoryPool.h"

#include <algorithm>
#include <cstring>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

// Copies at most 63 units of the name and always terminates the field.
void MemoryPool::CopyPoolName(WCHAR (&rwszField)[64], LPCWSTR pszName) {
  // Zeroing the whole field supplies the terminator, since the loop never writes index 63. A null
  // name leaves an empty one.
  std::memset(rwszField, 0, sizeof(rwszField));
  if (pszName == nullptr) return;
  for (size_t i = 0; i < 63 && pszName[i] != u'\0'; ++i) rwszField[i] = pszName[i];
}

// A free block has to hold a link, so blocks are never smaller than BlockNodeStruct: with an
// 8-byte node, a 4-byte object gets an 8-byte block. A count below 2 is raised to 2, while the
// assertion shows the value passed in.
MemoryPool::MemoryPool(LPCWSTR pszPoolName, SIZE_T sizeOfObject, SIZE_T sizeNumObjectsPerAllocation)
    : m_pFreeList(nullptr),
      m_sizeSizeOfObject(sizeOfObject),
      m_sizeSizeToReturn(std::max<SIZE_T>(sizeOfObject, sizeof(BlockNodeStruct))),
      m_sizeNumObjectsPerAllocation(sizeNumObjectsPerAllocation > 1 ? sizeNumObjectsPerAllocation : 2) {
  CopyPoolName(m_wszPoolName, pszPoolName);
  X_ASSERT_NOSTACK(
      (sizeNumObjectsPerAllocation > 1),
      u"The number of objects to allocate space for when the free list is empty must be at least 2, but it "
      u"was specified as %ld! This is not a valid memory pool and crashes will likely result.",
      static_cast<LONG>(sizeNumObjectsPerAllocation));
  X_ASSERT_NOSTACK(
      (sizeOfObject >= sizeof(BlockNodeStruct)),
      u"The size of the object to maintain in the pool (%ld bytes) is smaller than the memory that must be "
      u"allocated (%ld bytes) in order to store the bookkeeping information in the block while it is in the "
      u"free list. This is NOT going to cause an issue, except that the driver's memory footprint might "
      u"increase. This might be OK in order to reduce the number of overall allocations using the global "
      u"operator new() or to get a performance improvement. If you get this assertion and we decide that "
      u"this situation is OK then we should just comment out this assertion. Discuss with Selvo if you see "
      u"this.",
      static_cast<LONG>(sizeOfObject), static_cast<LONG>(sizeof(BlockNodeStruct)));
}

void MemoryPool::AddMemoryToPool(BYTE* pbNewMemory, SIZE_T sizeNewMemory) {
  X_ASSERT_NOSTACK(0 != pbNewMemory);
  if (pbNewMemory == nullptr) return;
  X_ASSERT_NOSTACK(
      (sizeNewMemory == GetSizeToAllocate()),
      u"Unexpected memory allocation size supplied. Generally, the incoming size (%ld) should match the "
      u"desired size for this object (%ld)",
      static_cast<LONG>(sizeNewMemory), static_cast<LONG>(GetSizeToAllocate()));
  // A chunk of another size is threaded as far as whole blocks reach, never
  // beyond its end.
  const SIZE_T cBlocks = sizeNewMemory / m_sizeSizeToReturn;
  // With 32-byte blocks a chunk of 100 bytes gives 3 blocks and leaves 4 bytes unused; a chunk
  // smaller than one block is not taken.
  if (cBlocks == 0) return;
  // The pool is empty when it grows; otherwise its blocks go behind the chunk.
  m_pBehindFresh = DetachAll();
  // Set only after DetachAll, which threads the old run and then clears both pointers. Set
  // earlier, they would make it thread the new chunk and lose the old run.
  m_pbFresh = pbNewMemory;
  m_pbFreshEnd = pbNewMemory + cBlocks * m_sizeSizeToReturn;
}

// Leaves the pool empty and returns its blocks as one list ending in null. ppTail points to the
// link to fill next, at first the local head, so empty parts need no special case. The cost grows
// with the blocks walked and threaded.
BlockNodeStruct* MemoryPool::DetachAll() {
  BlockNodeStruct* pHead = m_pFreeList;
  BlockNodeStruct** ppTail = &pHead;
  while (*ppTail != nullptr) ppTail = &(*ppTail)->m_pNext;
  // The test for inequality relies on the run being an exact multiple of the block size, which is
  // how AddMemoryToPool sets its end.
  for (BYTE* pb = m_pbFresh; pb != m_pbFreshEnd; pb += m_sizeSizeToReturn) {
    BlockNodeStruct* pNode = reinterpret_cast<BlockNodeStruct*>(pb);
    *ppTail = pNode;
    // This link holds whatever was in memory until the next round, or the assignment behind the
    // loop, fills it.
    ppTail = &pNode->m_pNext;
  }
  *ppTail = m_pBehindFresh;
  m_pFreeList = m_pBehindFresh = nullptr;
  m_pbFresh = m_pbFreshEnd = nullptr;
  return pHead;
}

void MemoryPool::TakeOwnerShipOfFreeList(MemoryPool& roPoolToGiveUpFreeList) {
  // Joining a pool to itself could close its list into a ring.
  if (&roPoolToGiveUpFreeList == this) return;
  X_ASSERT_NOSTACK(
      (roPoolToGiveUpFreeList.m_sizeSizeToReturn == m_sizeSizeToReturn),
      u"The specified memory pool is not compatible! The incoming block size (%ld) is different than "
      u"expected (%ld)",
      static_cast<LONG>(roPoolToGiveUpFreeList.m_sizeSizeToReturn), static_cast<LONG>(m_sizeSizeToReturn));
  // Blocks of another size never join this list: both lists stay as they are.
  if (roPoolToGiveUpFreeList.m_sizeSizeToReturn != m_sizeSizeToReturn) return;
  MemoryPool& roOther = roPoolToGiveUpFreeList;
  if (!roOther.ContainsAvailableFreeBlocks()) return;
  // An empty pool takes the other's state whole: untouched blocks stay so.
  if (!ContainsAvailableFreeBlocks()) {
    m_pFreeList = roOther.m_pFreeList;
    m_pbFresh = roOther.m_pbFresh;
    m_pbFreshEnd = roOther.m_pbFreshEnd;
    m_pBehindFresh = roOther.m_pBehindFresh;
    roOther.m_pFreeList = roOther.m_pBehindFresh = nullptr;
    roOther.m_pbFresh = roOther.m_pbFreshEnd = nullptr;
    return;
  }
  // Otherwise the other's blocks, as one list, go behind this pool's last.
  BlockNodeStruct** ppTail = (m_pbFresh != m_pbFreshEnd || m_pBehindFresh != nullptr) ? &m_pBehindFresh : &m_pFreeList;
  while (*ppTail != nullptr) ppTail = &(*ppTail)->m_pNext;
  *ppTail = roOther.DetachAll();
}

// Returns the length needed including the terminating zero, whether or not anything was written,
// so a call with a null buffer asks for the size. The text is copied whole or not at all: 120
// characters need 121, and a capacity of 120 leaves the buffer untouched.
ULONGLONG MemoryPool::GetDumpDisplayString(LPWSTR pszBuffer, DWORD dwCapacity, bool fVerbose) const {
  CXString csText;
  if (fVerbose) {
    csText = OrdanUtilities::formatString(
        u"MemoryPool-%s: %s New %ld-byte chunks of %ld blocks of %ld bytes for %ld-byte objects.",
        m_wszPoolName, ContainsAvailableFreeBlocks() ? u"Has free blocks." : u"Needs memory!",
        static_cast<LONG>(GetSizeToAllocate()), static_cast<LONG>(m_sizeNumObjectsPerAllocation),
        static_cast<LONG>(m_sizeSizeToReturn), static_cast<LONG>(m_sizeSizeOfObject));
  } else {
    csText = OrdanUtilities::formatString(
        u"MemoryPool-%s: New %ld-byte chunks of %ld blocks of %ld bytes for %ld-byte objects.", m_wszPoolName,
        static_cast<LONG>(GetSizeToAllocate()), static_cast<LONG>(m_sizeNumObjectsPerAllocation),
        static_cast<LONG>(m_sizeSizeToReturn), static_cast<LONG>(m_sizeSizeOfObject));
  }
  const ULONGLONG cchNeeded = static_cast<ULONGLONG>(csText.GetLength()) + 1;
  if (pszBuffer != nullptr && dwCapacity >= cchNeeded)
    std::memcpy(pszBuffer, static_cast<LPCWSTR>(csText), cchNeeded * sizeof(WCHAR));
  return cchNeeded;
}
