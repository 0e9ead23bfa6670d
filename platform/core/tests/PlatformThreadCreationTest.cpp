// Threads the platform starts: their handles end waits when they end, their
// exit code is the routine's or the one ExitThread gives after the stack is
// unwound; a test clock lets timed waits and sleeps pass at once.
#include "PlatformThreadCreation.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "LastError.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "SanitizedBuild.h"
#include "TestProcess.h"
#include "WaitForWork.h"

namespace {

struct Unwound {
  int* pi;
  ~Unwound() { ++*pi; }
};

struct Job {
  int iMode;  // 0 return 5, 1 ExitThread(9) from a nested frame, 2 wait for hGo then return 6
  HANDLE hGo;
  int iUnwound;
  DWORD dwSeenId;
};

[[noreturn]] void ExitFromNestedFrame(Job* pJob) {
  Unwound o{&pJob->iUnwound};
  ExitThread(9);
}

DWORD RunJob(LPVOID pv) {
  auto* pJob = static_cast<Job*>(pv);
  pJob->dwSeenId = GetCurrentThreadId();
  Unwound o{&pJob->iUnwound};
  switch (pJob->iMode) {
    case 0:
      return 5;
    case 1:
      ExitFromNestedFrame(pJob);
    default:
      WaitForSingleObject(pJob->hGo, INFINITE);
      return 6;
  }
}

}  // namespace

TEST(ThreadCreation, HandlesEndWaitsWithTheRoutinesOrTheExitCode) {
  struct Case {
    const char* pszWhat;
    int iMode;
    DWORD dwExitCode;
    int iUnwound;
  } const kCases[] = {
      {"routine returns", 0, 5, 1},
      {"ExitThread from a nested frame unwinds both frames", 1, 9, 2},
      {"still running until released", 2, 6, 1},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    Job oJob{krCase.iMode, CreateEventW(nullptr, TRUE, FALSE, nullptr), 0, 0};
    DWORD dwId = 0;
    const HANDLE hThread = CreateThread(nullptr, 0, &RunJob, &oJob, 0, &dwId);
    ASSERT_NE(hThread, nullptr);
    EXPECT_EQ(GetThreadId(hThread), dwId);
    if (krCase.iMode == 2) {
      DWORD dwCode = 0;
      EXPECT_EQ(WaitForSingleObject(hThread, 20), static_cast<DWORD>(WAIT_TIMEOUT));
      EXPECT_TRUE(GetExitCodeThread(hThread, &dwCode));
      EXPECT_EQ(dwCode, STILL_ACTIVE);
      SetEvent(oJob.hGo);
    }
    ASSERT_EQ(WaitForSingleObject(hThread, ordantest::kuWorkBoundMs), WAIT_OBJECT_0);
    DWORD dwCode = 0;
    EXPECT_TRUE(GetExitCodeThread(hThread, &dwCode));
    EXPECT_EQ(dwCode, krCase.dwExitCode);
    EXPECT_EQ(oJob.iUnwound, krCase.iUnwound);
    EXPECT_EQ(oJob.dwSeenId, dwId);
    EXPECT_NE(dwId, GetCurrentThreadId());
    CloseHandle(hThread);
    CloseHandle(oJob.hGo);
  }
}

TEST(ThreadCreation, RefusesWhatItCannotDo) {
  struct Case {
    LPTHREAD_START_ROUTINE pfn;
    DWORD dwFlags;
    DWORD dwError;
  } const kCases[] = {
      {nullptr, 0, static_cast<DWORD>(ERROR_INVALID_PARAMETER)},
      {&RunJob, CREATE_SUSPENDED, static_cast<DWORD>(ERROR_NOT_SUPPORTED)},
  };
  for (const Case& krCase : kCases) {
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, krCase.pfn, nullptr, krCase.dwFlags, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), krCase.dwError);
  }
  const HANDLE hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD dwCode = 0;
  EXPECT_FALSE(GetExitCodeThread(hEvent, &dwCode));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetThreadId(hEvent), 0u);
  CloseHandle(hEvent);
}

TEST(ThreadCreation, TestClockLetsTimedWaitsAndSleepsPassAtOnce) {
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUse(oClock);
  const HANDLE hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Without the switch the clock only answers the time.
  EXPECT_EQ(WaitForSingleObject(hEvent, 1), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(oClock.GetPassedWaits().empty());

  oClock.SetWaitsPassAtOnce(true);
  EXPECT_EQ(WaitForSingleObject(hEvent, 600000), static_cast<DWORD>(WAIT_TIMEOUT));
  Sleep(1000);
  EXPECT_EQ(WaitForSingleObject(hEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a poll passes no time";
  SetEvent(hEvent);
  EXPECT_EQ(WaitForSingleObject(hEvent, 600000), WAIT_OBJECT_0) << "a free object passes no time";
  EXPECT_EQ(oClock.GetPassedWaits(), (std::vector<DWORD>{600000, 1000}));
  EXPECT_EQ(GetTickCount(), 601000u);
  oClock.ClearPassedWaits();
  EXPECT_TRUE(oClock.GetPassedWaits().empty());
  CloseHandle(hEvent);
}

namespace {

// The exit handlers of an ExitProcess see the process ending; its exit code
// says what they saw.
int g_iEndingSeenAtExit = -1;
void RecordEndingAtExit() { std::_Exit(g_iEndingSeenAtExit == 0 && plat::IsProcessEnding() ? 7 : 8); }

}  // namespace

TEST(ThreadCreation, ExitProcessTellsTheExitHandlersTheProcessIsEnding) {
  EXPECT_FALSE(plat::IsProcessEnding());
  EXPECT_EXIT(
      {
        g_iEndingSeenAtExit = plat::IsProcessEnding() ? 1 : 0;
        std::atexit(RecordEndingAtExit);
        ExitProcess(3);
      },
      testing::ExitedWithCode(7), "");
  EXPECT_FALSE(plat::IsProcessEnding());
}

namespace {

// What the thread took, freed once it has ended.
std::vector<void*> g_vTaken;

[[noreturn]] void ExitWithNoMemoryLeft(Job* pJob) {
  Unwound o{&pJob->iUnwound};
  const struct rlimit koLimit {RLIM_INFINITY, RLIM_INFINITY};
  struct rlimit oNow = koLimit;
  getrlimit(RLIMIT_AS, &oNow);
  oNow.rlim_cur = 0;  // no mapping more: the heap ends where it is
  setrlimit(RLIMIT_AS, &oNow);
  for (size_t cb = size_t(1) << 20; cb >= 16;) {
    void* pv = g_vTaken.size() < g_vTaken.capacity() ? std::malloc(cb) : nullptr;
    if (pv != nullptr)
      g_vTaken.push_back(pv);
    else
      cb /= 2;
  }
  ExitThread(9);
}

DWORD RunExitWithNoMemoryLeft(LPVOID pv) {
  auto* pJob = static_cast<Job*>(pv);
  Unwound o{&pJob->iUnwound};
  ExitWithNoMemoryLeft(pJob);
}

}  // namespace

// A thread the platform started ends by ExitThread, unwound, with its code,
// when memory has run out: the system's unwinder is not looked for only then
// (it could not be, and the process would end by SIGABRT), nor is the
// thread's record of its exit first made then. Seen in a fresh process of
// this program (the other tests here end threads so), which reports by its
// exit status.
TEST(ThreadCreation, AThreadEndsByExitThreadWhenMemoryHasRunOut) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  constexpr const char* kszChild = "ORDAN_THREAD_EXIT_WITHOUT_MEMORY";
  if (std::getenv(kszChild) != nullptr) {
    g_vTaken.reserve(size_t(1) << 20);
    Job oJob{0, nullptr, 0, 0};
    const HANDLE hThread = CreateThread(nullptr, 0, &RunExitWithNoMemoryLeft, &oJob, 0, nullptr);
    if (hThread == nullptr) _exit(10);
    const DWORD kdwWaited = WaitForSingleObject(hThread, 20000);
    for (void* pv : g_vTaken) std::free(pv);
    const struct rlimit koLimit {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &koLimit);
    DWORD dwCode = 0;
    if (kdwWaited != WAIT_OBJECT_0 || !GetExitCodeThread(hThread, &dwCode)) _exit(11);
    if (g_vTaken.empty()) _exit(12);
    _exit(dwCode == 9 && oJob.iUnwound == 2 ? 0 : 13);
  }
  const int kiStatus = ordantest::RunThisTestAnew(kszChild);
  ASSERT_NE(kiStatus, -1);
  ASSERT_TRUE(WIFEXITED(kiStatus)) << "ended by signal " << WTERMSIG(kiStatus);
  EXPECT_EQ(WEXITSTATUS(kiStatus), 0) << "10: no thread, 11: no end, 12: nothing taken, 13: another code or no unwinding";
}
