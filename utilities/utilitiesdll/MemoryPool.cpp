#include "MemoryPool.h"

#include <algorithm>
#include <cstring>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

// Copies at most 63 units of the name and always terminates the field.
void MemoryPool::CopyPoolName(WCHAR (&rwszField)[64], LPCWSTR pszName) {
  std::memset(rwszField, 0, sizeof(rwszField));
  if (pszName == nullptr) return;
  for (size_t i = 0; i < 63 && pszName[i] != u'\0'; ++i) rwszField[i] = pszName[i];
}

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
  if (cBlocks == 0) return;
  for (SIZE_T i = 0; i + 1 < cBlocks; ++i) {
    reinterpret_cast<BlockNodeStruct*>(pbNewMemory + i * m_sizeSizeToReturn)->m_pNext =
        reinterpret_cast<BlockNodeStruct*>(pbNewMemory + (i + 1) * m_sizeSizeToReturn);
  }
  reinterpret_cast<BlockNodeStruct*>(pbNewMemory + (cBlocks - 1) * m_sizeSizeToReturn)->m_pNext = m_pFreeList;
  m_pFreeList = reinterpret_cast<BlockNodeStruct*>(pbNewMemory);
}

void MemoryPool::TakeOwnerShipOfFreeList(MemoryPool& roPoolToGiveUpFreeList) {
  if (&roPoolToGiveUpFreeList == this) return;
  X_ASSERT_NOSTACK(
      (roPoolToGiveUpFreeList.m_sizeSizeToReturn == m_sizeSizeToReturn),
      u"The specified memory pool is not compatible! The incoming block size (%ld) is different than "
      u"expected (%ld)",
      static_cast<LONG>(roPoolToGiveUpFreeList.m_sizeSizeToReturn), static_cast<LONG>(m_sizeSizeToReturn));
  // Blocks of another size never join this list: both lists stay as they are.
  if (roPoolToGiveUpFreeList.m_sizeSizeToReturn != m_sizeSizeToReturn) return;
  if (roPoolToGiveUpFreeList.m_pFreeList == nullptr) return;
  if (m_pFreeList == nullptr) {
    m_pFreeList = roPoolToGiveUpFreeList.m_pFreeList;
  } else {
    BlockNodeStruct* pLast = m_pFreeList;
    while (pLast->m_pNext != nullptr) pLast = pLast->m_pNext;
    pLast->m_pNext = roPoolToGiveUpFreeList.m_pFreeList;
  }
  roPoolToGiveUpFreeList.m_pFreeList = nullptr;
}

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
