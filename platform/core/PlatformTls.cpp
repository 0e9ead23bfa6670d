#include "PlatformTls.h"

#include <atomic>
#include <mutex>

#include "LastError.h"

namespace {

// A slot's generation is odd while it is allocated; every allocation and
// every release moves it on. A thread's value counts only under the
// generation it was stored in, so releasing a slot needs no write into
// other threads' storage.
std::atomic<DWORD> gaSlotGeneration[TLS_SLOT_COUNT];
std::mutex gmutexSlots;

struct ThreadSlot {
  LPVOID pvValue;
  DWORD dwGeneration;
};

// Plain data without a destructor: it lives as long as the thread itself, so
// code that runs at thread exit (library thread-detach work) can still read it.
thread_local ThreadSlot tlaSlots[TLS_SLOT_COUNT];

bool IsAllocated(DWORD dwTlsIndex, DWORD& rdwGeneration) {
  if (dwTlsIndex >= TLS_SLOT_COUNT) return false;
  rdwGeneration = gaSlotGeneration[dwTlsIndex].load(std::memory_order_acquire);
  return (rdwGeneration & 1u) != 0;
}

}  // namespace

DWORD TlsAlloc() {
  std::lock_guard<std::mutex> lock(gmutexSlots);
  for (DWORD i = 0; i < TLS_SLOT_COUNT; ++i) {
    const DWORD dwGeneration = gaSlotGeneration[i].load(std::memory_order_relaxed);
    if ((dwGeneration & 1u) == 0) {
      gaSlotGeneration[i].store(dwGeneration + 1, std::memory_order_release);
      return i;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD dwTlsIndex) {
  DWORD dwGeneration = 0;
  if (!IsAllocated(dwTlsIndex, dwGeneration)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  const ThreadSlot& krSlot = tlaSlots[dwTlsIndex];
  return krSlot.dwGeneration == dwGeneration ? krSlot.pvValue : nullptr;
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  DWORD dwGeneration = 0;
  if (!IsAllocated(dwTlsIndex, dwGeneration)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  tlaSlots[dwTlsIndex] = ThreadSlot{lpTlsValue, dwGeneration};
  return TRUE;
}

BOOL TlsFree(DWORD dwTlsIndex) {
  std::lock_guard<std::mutex> lock(gmutexSlots);
  DWORD dwGeneration = 0;
  if (!IsAllocated(dwTlsIndex, dwGeneration)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  gaSlotGeneration[dwTlsIndex].store(dwGeneration + 1, std::memory_order_release);
  return TRUE;
}
