/*
 * Wraps one platform event, created unsignalled by the constructor and closed by the destructor.
 * Methods that use the handle test it for null first, so a failed creation surfaces as false, a
 * skipped reset or -1.
 */
#include "DebugConfigSignal.h"

#include "PlatformHandles.h"

DebugConfigSignal::DebugConfigSignal(bool fManualReset, const CXString& krcsName)
    : m_fManualReset(fManualReset), m_hEvent(nullptr), m_csName(krcsName) {
  m_hEvent = CreateEventW(nullptr, fManualReset ? TRUE : FALSE, FALSE,
                          krcsName.IsEmpty() ? nullptr : krcsName.GetLpcwstr());
}

DebugConfigSignal::~DebugConfigSignal() {
  if (m_hEvent != nullptr) CloseHandle(m_hEvent);
}

bool DebugConfigSignal::Set() { return m_hEvent != nullptr && SetEvent(m_hEvent) != FALSE; }

void DebugConfigSignal::Reset() {
  if (m_hEvent != nullptr) ResetEvent(m_hEvent);
}

bool DebugConfigSignal::IsSet() const {
  if (m_hEvent == nullptr) return false;
  if (WaitForSingleObject(m_hEvent, 0) != WAIT_OBJECT_0) return false;
  // Looking must not consume an auto-reset signal.
  if (!m_fManualReset) SetEvent(m_hEvent);
  return true;
}

int DebugConfigSignal::WaitForAny(DebugConfigSignal* const* ppoSignals, int cSignals) {
  // The upper limit is that of WaitForMultipleObjects and also the size of the local array filled
  // below.
  if (ppoSignals == nullptr || cSignals <= 0 || cSignals > MAXIMUM_WAIT_OBJECTS) return -1;
  HANDLE ahEvents[MAXIMUM_WAIT_OBJECTS];
  for (int i = 0; i < cSignals; ++i) {
    if (ppoSignals[i] == nullptr || ppoSignals[i]->m_hEvent == nullptr) return -1;
    ahEvents[i] = ppoSignals[i]->m_hEvent;
  }
  const DWORD dwResult = WaitForMultipleObjects(static_cast<DWORD>(cSignals), ahEvents, FALSE, INFINITE);
  // With four signals, WAIT_OBJECT_0 + 2 becomes index 2; WAIT_FAILED lies far above the range and
  // ends as -1.
  if (dwResult < WAIT_OBJECT_0 + static_cast<DWORD>(cSignals)) return static_cast<int>(dwResult - WAIT_OBJECT_0);
  return -1;
}
