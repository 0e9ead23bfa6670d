#include "PlatformThreadCreation.h"

#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include "LastError.h"
#include "PlatformInternal.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"

namespace {

struct ThreadState {
  std::mutex lock;
  std::condition_variable started;
  DWORD threadId = 0;
  std::atomic<bool> ended{false};
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

class ThreadObject : public plat::KernelObject {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}
  bool IsWaitable() const override { return true; }
  bool TryAcquire(DWORD, bool* pAbandoned) override {
    if (pAbandoned) *pAbandoned = false;
    return m_state->ended.load();
  }
  void UndoAcquire(DWORD) override {}
  const std::shared_ptr<ThreadState> m_state;
};

struct StartBlock {
  std::shared_ptr<ThreadState> state;
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
};

// The ending threads' library releases against ExitProcess, as the
// platform's loader lock orders them: a release begun before the process
// ends is waited for, one after it is not made (the process takes its
// modules down itself). Never destroyed: threads may end during the exit.
// Made in static storage: a thread's end, where nothing can answer a
// shortage, may be the first to ask for it.
struct ThreadReleaseGate {
  std::mutex lock;
  std::condition_variable idle;
  int cReleasing = 0;
  bool fProcessEnding = false;
};
ThreadReleaseGate& ThreadReleaseGateOfProcess() {
  alignas(ThreadReleaseGate) static unsigned char s_abGate[sizeof(ThreadReleaseGate)];
  static ThreadReleaseGate* const kp = ::new (static_cast<void*>(s_abGate)) ThreadReleaseGate();
  return *kp;
}

// What the ending thread still has to do: set by ExitThread and
// FreeLibraryAndExitThread before they unwind. No destructor: a
// thread-local object's destructor is recorded at the object's first use in
// a thread, which ends the process when memory has run out (a thread ending
// then, or leaving by ExitThread); a thread the platform did not start
// finishes by a key's destructor instead.
struct PendingExit {
  bool exitCodeSet = false;
  DWORD exitCode = 0;
  HMODULE library = nullptr;
  // Runs in platform code once the thread's own frames are unwound.
  void Finish() {
    if (library != nullptr) {
      const HMODULE hLibrary = library;
      library = nullptr;
      plat::internal::ReleaseAtThreadEnd([](void* pv) { FreeLibrary(static_cast<HMODULE>(pv)); }, hLibrary);
    }
  }
};

thread_local PendingExit tlsPendingExit;

const pthread_key_t g_finishKey = [] {
  pthread_key_t key;
  pthread_key_create(&key, [](void* pv) { static_cast<PendingExit*>(pv)->Finish(); });
  return key;
}();

// glibc looks for its unwinder (libgcc_s) at the process's first
// pthread_exit and ends the process when it cannot be opened, as when
// memory has run out: a backtrace has it looked for before the first thread
// the platform starts (the threads ExitThread ends), not at the load, so a
// process that starts none (the broker, its C++ runtime linked in) maps no
// unwinder library.
void FindUnwinder() {
  static const bool s_fFound = [] {
    void* apvFrame[1];
    return backtrace(apvFrame, 1) > 0;
  }();
  (void)s_fFound;
}

// Ends the record of a thread the platform started: after the unwinding
// (or the routine's return) and after the library is released.
class EndOfThread {
 public:
  explicit EndOfThread(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}
  ~EndOfThread() {
    tlsPendingExit.Finish();
    m_state->exitCode = tlsPendingExit.exitCodeSet ? tlsPendingExit.exitCode : m_routineResult;
    m_state->ended = true;
    plat::NotifyKernelObjectsChanged();
  }
  void SetRoutineResult(DWORD dwResult) { m_routineResult = dwResult; }

 private:
  std::shared_ptr<ThreadState> m_state;
  DWORD m_routineResult = 0;
};

void* ThreadTrampoline(void* pv) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(pv));
  {
    std::lock_guard<std::mutex> guard(block->state->lock);
    block->state->threadId = GetCurrentThreadId();
  }
  block->state->started.notify_all();
  EndOfThread end(block->state);
  const LPTHREAD_START_ROUTINE routine = block->routine;
  const LPVOID parameter = block->parameter;
  block.reset();
  end.SetRoutineResult(routine(parameter));
  return nullptr;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (lpStartAddress == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((dwCreationFlags & CREATE_SUSPENDED) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  FindUnwinder();
  auto state = std::make_shared<ThreadState>();
  const HANDLE hThread = plat::InsertKernelObject(std::make_shared<ThreadObject>(state));
  if (hThread == nullptr) return nullptr;
  auto* block = new StartBlock{state, lpStartAddress, lpParameter};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (dwStackSize != 0) pthread_attr_setstacksize(&attr, dwStackSize < 65536 ? 65536 : dwStackSize);
  pthread_t thread;
  const int error = pthread_create(&thread, &attr, &ThreadTrampoline, block);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    delete block;
    CloseHandle(hThread);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(state->lock);
  state->started.wait(lock, [&] { return state->threadId != 0; });
  if (lpThreadId != nullptr) *lpThreadId = state->threadId;
  return hThread;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto object = std::dynamic_pointer_cast<ThreadObject>(plat::ReferenceKernelObject(hThread));
  if (!object || lpExitCode == nullptr) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = object->m_state->ended ? object->m_state->exitCode.load() : STILL_ACTIVE;
  return TRUE;
}

DWORD GetThreadId(HANDLE Thread) {
  auto object = std::dynamic_pointer_cast<ThreadObject>(plat::ReferenceKernelObject(Thread));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> guard(object->m_state->lock);
  return object->m_state->threadId;
}

void ExitThread(DWORD dwExitCode) {
  // A thread the platform did not start, in a process that started none.
  FindUnwinder();
  tlsPendingExit.exitCodeSet = true;
  tlsPendingExit.exitCode = dwExitCode;
  pthread_setspecific(g_finishKey, &tlsPendingExit);
  // Unwinds the stack; the end of a thread the platform started is
  // recorded by its trampoline, any other thread's library reference is
  // released by the key's destructor.
  pthread_exit(nullptr);
}

void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
  tlsPendingExit.library = hLibModule;
  ExitThread(dwExitCode);
}

void plat::internal::ReleaseAtThreadEnd(void (*pfnRelease)(void*), void* pv) {
  ThreadReleaseGate& rGate = ThreadReleaseGateOfProcess();
  {
    std::lock_guard<std::mutex> guard(rGate.lock);
    if (rGate.fProcessEnding) return;
    ++rGate.cReleasing;
  }
  pfnRelease(pv);
  std::lock_guard<std::mutex> guard(rGate.lock);
  if (--rGate.cReleasing == 0) rGate.idle.notify_all();
}

bool plat::IsProcessEnding() {
  ThreadReleaseGate& rGate = ThreadReleaseGateOfProcess();
  std::lock_guard<std::mutex> guard(rGate.lock);
  return rGate.fProcessEnding;
}

void ExitProcess(UINT uExitCode) {
  {
    ThreadReleaseGate& rGate = ThreadReleaseGateOfProcess();
    std::unique_lock<std::mutex> lock(rGate.lock);
    rGate.fProcessEnding = true;
    rGate.idle.wait(lock, [&] { return rGate.cReleasing == 0; });
  }
  std::exit(static_cast<int>(uExitCode));
}
