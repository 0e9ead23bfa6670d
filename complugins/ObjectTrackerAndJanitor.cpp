/*
 * Keeps a locked set of live object addresses and a flag that closes it for good. Constructors and
 * final releases add and remove entries until TakeOverForJanitor empties the set in one step;
 * after that both calls return at once.
 */
#include "ObjectTrackerAndJanitor.h"

#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "StringCch.h"

ObjectTrackerAndJanitorBase::ObjectTrackerAndJanitorBase(LPCWSTR pszPlugInName) : m_fJanitorDone(false) {
  // Terminated first, so a null name leaves an empty string for the reports.
  m_szPlugInName[0] = 0;
  // A longer name is cut; the copy answers that, which is no fault here.
  if (pszPlugInName != nullptr) StringCchCopyW(m_szPlugInName, sizeof(m_szPlugInName) / sizeof(WCHAR), pszPlugInName);
}

ObjectTrackerAndJanitorBase::~ObjectTrackerAndJanitorBase() = default;

size_t ObjectTrackerAndJanitorBase::GetTrackedCount() const {
  OwnedCriticalResource oLock(m_oLock);
  return m_setTObjectPtrs.size();
}

bool ObjectTrackerAndJanitorBase::IsTracked(const void* pvObject) const {
  OwnedCriticalResource oLock(m_oLock);
  return m_setTObjectPtrs.count(pvObject) != 0;
}

void ObjectTrackerAndJanitorBase::StartTracking(const void* pvObject) {
  OwnedCriticalResource oLock(m_oLock);
  if (m_fJanitorDone) return;
  // A duplicate leaves the set unchanged, so a single StopTracking removes the address however
  // often it was added.
  const auto pairInsertResult = m_setTObjectPtrs.insert(pvObject);
  X_ASSERT((pairInsertResult.second),
           u"Failed to insert this pointer, 0x%p, into the container. It must already be in there. Not expecting to "
           u"track the same pointer more than once with this class in this plug-in, %s!",
           pvObject, static_cast<LPCWSTR>(m_szPlugInName));
}

void ObjectTrackerAndJanitorBase::StopTracking(const void* pvObject) {
  OwnedCriticalResource oLock(m_oLock);
  // Objects the janitor releases come through here after the set was emptied; without this return
  // each would be reported as unknown.
  if (m_fJanitorDone) return;
  const auto iterTObjectPtrToErase = m_setTObjectPtrs.find(pvObject);
  X_VERIFY((iterTObjectPtrToErase != m_setTObjectPtrs.end()),
           u"This object, 0x%p, is being deleted as part of DisablePDEV(), but it is NOT part of our tracking "
           u"container. Did it get deleted twice! Not expecting this to happen with this class in this plug-in, %s.",
           pvObject, static_cast<LPCWSTR>(m_szPlugInName));
  // Checked again because the report above does not leave the method, and erasing end() is
  // undefined.
  if (iterTObjectPtrToErase != m_setTObjectPtrs.end()) m_setTObjectPtrs.erase(iterTObjectPtrToErase);
}

std::set<const void*> ObjectTrackerAndJanitorBase::TakeOverForJanitor() noexcept {
  std::set<const void*> setTaken;
  OwnedCriticalResource oLock(m_oLock);
  // Flag and swap share one lock, so no object can register in between and be missed. The lock is
  // gone before the caller releases anything.
  m_fJanitorDone = true;
  setTaken.swap(m_setTObjectPtrs);
  return setTaken;
}
