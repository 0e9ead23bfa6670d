/*
 * Serves counts from one source that stays the same once chosen, so that a count and its rate
 * belong together. The public methods go through ChooseOnce, which takes the lock only until a
 * choice is stored. Differences need the rate: at 1000 counts per second, 250 counts are a quarter
 * of a second.
 */
#include "StaticLibTimer.h"

#include <atomic>

#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "StaticLibCriticalResource.h"
#include "StaticLibStaticOrder.h"

namespace {

ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_TIMER_LOCK) StaticLibCriticalResource goTimerChoiceLock;

// 0 until chosen; then 1 (counter) or 2 (tick count). Zero before any static
// is built, so a use during static initialisation still chooses.
constinit std::atomic<int> giTimerSource{0};
constinit ULONGLONG gullCountsPerSecond = 1000;

int ChooseOnce() {
  int iSource = giTimerSource.load(std::memory_order_acquire);
  if (iSource != 0) return iSource;
  OwnedCriticalResource oLock(goTimerChoiceLock);
  // Another thread may have chosen while this one waited for the lock.
  iSource = giTimerSource.load(std::memory_order_relaxed);
  if (iSource != 0) return iSource;
  LARGE_INTEGER liFrequency{};
  if (QueryPerformanceFrequency(&liFrequency) && liFrequency.QuadPart > 0) {
    // Written before the release store below, so a caller that sees the choice without the lock
    // also sees its rate.
    gullCountsPerSecond = static_cast<ULONGLONG>(liFrequency.QuadPart);
    iSource = 1;
  } else {
    gullCountsPerSecond = 1000;
    iSource = 2;
  }
  giTimerSource.store(iSource, std::memory_order_release);
  return iSource;
}

}  // namespace

ULONGLONG StaticLibTimer::GetCurrentCount() {
  if (ChooseOnce() == 1) {
    LARGE_INTEGER liCount{};
    QueryPerformanceCounter(&liCount);
    return static_cast<ULONGLONG>(liCount.QuadPart);
  }
  return GetTickCount();
}

ULONGLONG StaticLibTimer::GetCountsPerSecond() {
  // Without a choice made first, this could return the initial 1000 although the counter runs at
  // another rate.
  ChooseOnce();
  return gullCountsPerSecond;
}

bool StaticLibTimer::IsHighResolution() { return ChooseOnce() == 1; }
