#include "FixedBlockSizeMemoryPool.h"

#include <cstring>
#include <new>

#include "CXString.h"
#include "MemoryPoolManager.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

const char16_t kszNullThisMessage[] =
    u"This method was called with a NULL 'this' pointer. The driver will crash. The likely cause of this is "
    u"a new static/global object that is being initialized before the memory pool object on which it "
    u"depends. To resolve this problem you need to specify the order of initialization carefully. You may "
    u"have to move a new global/static object to UtilitiesGlobals in order to control the order of "
    u"initialization with respect to the other memory pool globals. Talk to Selvo if you're not sure how to "
    u"resolve this issue.";

ULONGLONG CopyOut(const CXString& krcsText, LPWSTR pszBuffer, DWORD dwCapacity) {
  const ULONGLONG cchNeeded = static_cast<ULONGLONG>(krcsText.GetLength()) + 1;
  if (pszBuffer != nullptr && dwCapacity >= cchNeeded)
    std::memcpy(pszBuffer, static_cast<LPCWSTR>(krcsText), cchNeeded * sizeof(WCHAR));
  return cchNeeded;
}

}  // namespace

#define CHECK_POOL_STATE()                                                                             \
  X_ASSERT_NOSTACK((m_iState == FBSMPI_INITIALIZED), u"Memory pool is not in a valid state! It's %s!", \
                   m_iState == FBSMPI_DESTROYED ? u"<destroyed>" : u"<uninitialized>")

FixedBlockSizeMemoryPool::FixedBlockSizeMemoryPool(LPCWSTR pszPoolName, SIZE_T sizeOfObject,
                                                   SIZE_T sizeNumObjectsPerAllocation, bool, bool)
    : m_iState(FBSMPI_INITIALIZED),
      m_wszPoolName{},
      m_oMemoryPool(pszPoolName, sizeOfObject, sizeNumObjectsPerAllocation) {
  MemoryPool::CopyPoolName(m_wszPoolName, pszPoolName);
}

FixedBlockSizeMemoryPool::~FixedBlockSizeMemoryPool() {
  CHECK_POOL_STATE();
  m_iState = FBSMPI_DESTROYED;
  MemoryPoolManager::ReleaseOwnershipOfFreeBlocks(m_oMemoryPool);
}

void* FixedBlockSizeMemoryPool::AllocateOutOfLine() {
  if (IsNullObject(this)) {
    ORDAN_CHECK_FAIL_(Assert, "(this != 0)", false, kszNullThisMessage);
    return nullptr;
  }
  CHECK_POOL_STATE();
#if defined(ORDAN_PLAIN_POOLS)
  return ::operator new(m_oMemoryPool.GetBlockSize());
#else
  if (!m_oMemoryPool.ContainsAvailableFreeBlocks()) {
    MemoryPoolManager::GrowMemoryPool(m_oMemoryPool);
    if (!m_oMemoryPool.ContainsAvailableFreeBlocks()) {
      X_ASSERT_NOSTACK(m_oMemoryPool.ContainsAvailableFreeBlocks());
      return nullptr;
    }
  }
  return m_oMemoryPool.TakeBlock();
#endif
}

void FixedBlockSizeMemoryPool::ReturnOutOfLine(void* pBlock) {
  if (IsNullObject(this)) {
    ORDAN_CHECK_FAIL_(Assert, "(this != 0)", false, kszNullThisMessage);
    return;
  }
  CHECK_POOL_STATE();
#if defined(ORDAN_PLAIN_POOLS)
  ::operator delete(pBlock);
#else
  m_oMemoryPool.PutBlock(pBlock);
#endif
}

void FixedBlockSizeMemoryPool::CombineOtherMemoryPoolWithThisOne(
    FixedBlockSizeMemoryPool& roFixedBlockSizeMemoryPoolToCombine) {
  if (m_iState != FBSMPI_INITIALIZED) {
    X_VERIFY((m_iState == FBSMPI_INITIALIZED),
             u"This FixedBlockSizeMemoryPool, %s, is NOT initialized. It cannot be combined.", m_wszPoolName);
    return;
  }
  if (roFixedBlockSizeMemoryPoolToCombine.m_iState != FBSMPI_INITIALIZED) {
    X_VERIFY((roFixedBlockSizeMemoryPoolToCombine.m_iState == FBSMPI_INITIALIZED),
             u"The other FixedBlockSizeMemoryPool, %s, is NOT initialized. It cannot be combined.",
             roFixedBlockSizeMemoryPoolToCombine.m_wszPoolName);
    return;
  }
  if (!(m_oMemoryPool == roFixedBlockSizeMemoryPoolToCombine.m_oMemoryPool)) {
    X_VERIFY((m_oMemoryPool == roFixedBlockSizeMemoryPoolToCombine.m_oMemoryPool),
             u"The specified memory pools (%s and %s) are incompatible and cannot be combined. Tell Selvo if "
             u"you see this message.",
             m_wszPoolName, roFixedBlockSizeMemoryPoolToCombine.m_wszPoolName);
    return;
  }
  m_oMemoryPool.TakeOwnerShipOfFreeList(roFixedBlockSizeMemoryPoolToCombine.m_oMemoryPool);
}

void FixedBlockSizeMemoryPool::RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager() {
  MemoryPoolManager::ReleaseOwnershipOfFreeBlocks(m_oMemoryPool);
}

ULONGLONG FixedBlockSizeMemoryPool::GetStatisticsDisplayString(LPWSTR pszBuffer, DWORD dwCapacity) const {
  CXString csText(u"No statistics collected for ");
  csText += m_wszPoolName;
  return CopyOut(csText, pszBuffer, dwCapacity);
}

ULONGLONG FixedBlockSizeMemoryPool::GetDumpDisplayString(LPWSTR pszBuffer, DWORD dwCapacity,
                                                         bool fVerbose) const {
  CXString csText;
  if (m_iState == FBSMPI_INITIALIZED) {
    const ULONGLONG cchPool = m_oMemoryPool.GetDumpDisplayString(nullptr, 0, fVerbose);
    LPWSTR pszPool = csText.GetBuffer(static_cast<int>(cchPool));
    m_oMemoryPool.GetDumpDisplayString(pszPool, static_cast<DWORD>(cchPool), fVerbose);
    csText.ReleaseBuffer();
    csText += u' ';
    const ULONGLONG cchStatistics = GetStatisticsDisplayString(nullptr, 0);
    CXString csStatistics;
    GetStatisticsDisplayString(csStatistics.GetBuffer(static_cast<int>(cchStatistics)),
                               static_cast<DWORD>(cchStatistics));
    csStatistics.ReleaseBuffer();
    csText += csStatistics;
  } else {
    csText = u"Object is not initialized!";
  }
  return CopyOut(csText, pszBuffer, dwCapacity);
}

void FixedBlockSizeMemoryPool::Dump() const {}
