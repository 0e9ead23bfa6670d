/*
 * Owns a global-memory block and publishes one such block once for the whole process, with flag
 * and block guarded by the same lock.
 */
#include "GlobalSmartPtr.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformGlobalMemory.h"

GlobalSmartPtr::~GlobalSmartPtr() { Reset(); }

void GlobalSmartPtr::Reset(HGLOBAL hMemory) {
  // Resetting to the handle already held must not free it.
  if (m_hMemory != nullptr && m_hMemory != hMemory) GlobalFree(m_hMemory);
  m_hMemory = hMemory;
}

GlobalStatusVariable<GlobalSmartPtr>::GlobalStatusVariable() : m_fInitialized(false) {}

GlobalStatusVariable<GlobalSmartPtr>::~GlobalStatusVariable() = default;

bool GlobalStatusVariable<GlobalSmartPtr>::SetIfNotInitialized(HGLOBAL hMemory) {
  OwnedCriticalResource oLock(m_oLock);
  if (m_fInitialized) {
    // Ownership passes to this call even when it answers false, so a late block is freed here; the
    // published handle offered again is spared.
    if (hMemory != nullptr && hMemory != m_value.Get()) GlobalFree(hMemory);
    return false;
  }
  m_value.Reset(hMemory);
  m_fInitialized = true;
  return true;
}

LPCWSTR GlobalStatusVariable<GlobalSmartPtr>::GetAsString() const {
  {
    OwnedCriticalResource oLock(m_oLock);
    if (m_fInitialized) return static_cast<LPCWSTR>(m_value.Get());
  }
  X_THROW(ExceptionAccessPriorToInitialization,
          u"Can't get the value of the requested global variable as a string because it's not been intialized.");
}

bool GlobalStatusVariable<GlobalSmartPtr>::IsInitialized() const {
  OwnedCriticalResource oLock(m_oLock);
  return m_fInitialized;
}
