#include "PlatformThreads.h"

#include "PlatformInternal.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

// The value DebugInfo holds while a section is initialised.
char gInitialisedMarker;

thread_local DWORD tlsThreadId = 0;

LONG* LockWord(LPCRITICAL_SECTION cs) { return &cs->LockCount; }

DWORD OwnerOf(LPCRITICAL_SECTION cs) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(__atomic_load_n(&cs->OwningThread, __ATOMIC_RELAXED)));
}

void SetOwner(LPCRITICAL_SECTION cs, DWORD tid) {
  __atomic_store_n(&cs->OwningThread, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tid)), __ATOMIC_RELAXED);
}

void FutexWait(LONG* word, LONG expected) {
  syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void FutexWake(LONG* word) { syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

bool TryLock(LONG* word) {
  LONG expected = 0;
  return __atomic_compare_exchange_n(word, &expected, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
}

// The three-state futex lock: 0 free, 1 held, 2 held and maybe awaited.
void Lock(LPCRITICAL_SECTION cs) {
  LONG* word = LockWord(cs);
  if (TryLock(word)) return;
  const ULONG_PTR spins = __atomic_load_n(&cs->SpinCount, __ATOMIC_RELAXED);
  for (ULONG_PTR i = 0; i < spins; ++i) {
    if (__atomic_load_n(word, __ATOMIC_RELAXED) == 0 && TryLock(word)) return;
    __builtin_ia32_pause();
  }
  LONG state = __atomic_exchange_n(word, 2, __ATOMIC_ACQUIRE);
  while (state != 0) {
    FutexWait(word, 2);
    state = __atomic_exchange_n(word, 2, __ATOMIC_ACQUIRE);
  }
}

void Unlock(LPCRITICAL_SECTION cs) {
  LONG* word = LockWord(cs);
  if (__atomic_fetch_sub(word, 1, __ATOMIC_RELEASE) != 1) {
    __atomic_store_n(word, 0, __ATOMIC_RELEASE);
    FutexWake(word);
  }
}

}  // namespace

DWORD GetCurrentThreadId() {
  if (tlsThreadId == 0) {
    // A forked child runs on a new thread id; forget the cached one there.
    static const int registered = pthread_atfork(nullptr, nullptr, [] { tlsThreadId = 0; });
    (void)registered;
    tlsThreadId = static_cast<DWORD>(syscall(SYS_gettid));
  }
  return tlsThreadId;
}

namespace {
// The process id, asked of the system once per process: every registry
// transaction and named-object step compares it. A forked child forgets it
// before any other fork handler of the platform runs (registered at load).
std::atomic<pid_t> g_processId{0};
[[maybe_unused]] const int g_processIdAtFork =
    pthread_atfork(nullptr, nullptr, [] { g_processId.store(0, std::memory_order_relaxed); });
}  // namespace

DWORD GetCurrentProcessId() {
  pid_t pid = g_processId.load(std::memory_order_relaxed);
  if (pid == 0) {
    pid = getpid();
    g_processId.store(pid, std::memory_order_relaxed);
  }
  return static_cast<DWORD>(pid);
}

void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  if (dwMilliseconds == INFINITE) {
    for (;;) pause();
  }
  if (plat::PassTimeOfWaitThroughClock(dwMilliseconds)) return;
  timespec remaining{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  InitializeCriticalSectionEx(lpCriticalSection, 0, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount) {
  return InitializeCriticalSectionEx(lpCriticalSection, dwSpinCount, 0);
}

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount, DWORD Flags) {
  lpCriticalSection->LockCount = 0;
  lpCriticalSection->RecursionCount = 0;
  lpCriticalSection->OwningThread = nullptr;
  lpCriticalSection->LockSemaphore = nullptr;
  lpCriticalSection->SpinCount = dwSpinCount & 0x00FFFFFF;
  __atomic_store_n(&lpCriticalSection->DebugInfo, static_cast<void*>(&gInitialisedMarker), __ATOMIC_RELEASE);
  return TRUE;
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount) {
  return static_cast<DWORD>(
      __atomic_exchange_n(&lpCriticalSection->SpinCount, ULONG_PTR{dwSpinCount & 0x00FFFFFF}, __ATOMIC_RELAXED));
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  const DWORD tid = GetCurrentThreadId();
  if (OwnerOf(lpCriticalSection) == tid) {
    ++lpCriticalSection->RecursionCount;
    return;
  }
  Lock(lpCriticalSection);
  SetOwner(lpCriticalSection, tid);
  lpCriticalSection->RecursionCount = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  const DWORD tid = GetCurrentThreadId();
  if (OwnerOf(lpCriticalSection) == tid) {
    ++lpCriticalSection->RecursionCount;
    return TRUE;
  }
  if (!TryLock(LockWord(lpCriticalSection))) return FALSE;
  SetOwner(lpCriticalSection, tid);
  lpCriticalSection->RecursionCount = 1;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  if (OwnerOf(lpCriticalSection) != GetCurrentThreadId() || lpCriticalSection->RecursionCount <= 0) return;
  if (--lpCriticalSection->RecursionCount > 0) return;
  SetOwner(lpCriticalSection, 0);
  Unlock(lpCriticalSection);
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  __atomic_store_n(&lpCriticalSection->DebugInfo, static_cast<void*>(nullptr), __ATOMIC_RELEASE);
}
