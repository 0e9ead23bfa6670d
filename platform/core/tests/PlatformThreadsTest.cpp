#include "PlatformThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool TryFromOtherThread(CRITICAL_SECTION& cs) {
  bool entered = false;
  std::thread([&] {
    entered = TryEnterCriticalSection(&cs) != FALSE;
    if (entered) LeaveCriticalSection(&cs);
  }).join();
  return entered;
}

TEST(CriticalSection, IsReentrantForItsOwnerOnly) {
  CRITICAL_SECTION cs;
  std::memset(&cs, 0, sizeof(cs));
  EXPECT_EQ(cs.DebugInfo, nullptr);
  InitializeCriticalSection(&cs);
  EXPECT_NE(cs.DebugInfo, nullptr);

  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  EXPECT_FALSE(TryFromOtherThread(cs));
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  EXPECT_FALSE(TryFromOtherThread(cs));  // still held once
  LeaveCriticalSection(&cs);
  EXPECT_TRUE(TryFromOtherThread(cs));

  DeleteCriticalSection(&cs);
  EXPECT_EQ(cs.DebugInfo, nullptr);
}

TEST(CriticalSection, LeaveByANonOwnerIsIgnored) {
  CRITICAL_SECTION cs;
  InitializeCriticalSectionAndSpinCount(&cs, 4000);
  EnterCriticalSection(&cs);
  std::thread([&] { LeaveCriticalSection(&cs); }).join();
  EXPECT_FALSE(TryFromOtherThread(cs));
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);  // one leave too many: ignored
  EXPECT_TRUE(TryFromOtherThread(cs));
  DeleteCriticalSection(&cs);
}

TEST(CriticalSection, ExcludesOtherThreadsUnderContention) {
  for (DWORD spin : {0u, 1000u}) {
    CRITICAL_SECTION cs;
    InitializeCriticalSectionAndSpinCount(&cs, spin);
    long counter = 0;  // guarded by cs only
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 20000; ++i) {
          EnterCriticalSection(&cs);
          EnterCriticalSection(&cs);  // nested entry by the owner
          const long seen = counter;
          counter = seen + 1;
          LeaveCriticalSection(&cs);
          LeaveCriticalSection(&cs);
        }
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 6 * 20000);
    DeleteCriticalSection(&cs);
  }
}

TEST(CriticalSection, AZeroFilledSectionWorksAsAnUnlockedOne) {
  static CRITICAL_SECTION cs;  // zero-initialised, never initialised explicitly
  EnterCriticalSection(&cs);
  EXPECT_FALSE(TryFromOtherThread(cs));
  LeaveCriticalSection(&cs);
  EXPECT_TRUE(TryFromOtherThread(cs));
}

TEST(Interlocked, ReturnValuesFollowThePlatform) {
  volatile LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0), 12);  // no match: unchanged
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);

  volatile LONG64 big = 0x100000000LL;
  EXPECT_EQ(InterlockedIncrement64(&big), 0x100000001LL);
  EXPECT_EQ(InterlockedCompareExchange64(&big, 7, 0x100000001LL), 0x100000001LL);
  EXPECT_EQ(InterlockedExchange64(&big, 1), 7);

  int a = 0;
  int b = 0;
  PVOID volatile slot = &a;
  EXPECT_EQ(InterlockedCompareExchangePointer(&slot, &b, &a), &a);
  EXPECT_EQ(slot, &b);

  volatile LONG shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, 40000);
}

TEST(ThreadIds, DifferPerThreadAndStayPerThread) {
  const DWORD mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  DWORD other = 0;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, mine);
  EXPECT_NE(other, 0u);
  EXPECT_NE(GetCurrentProcessId(), 0u);
}

// The process id is kept per process: a forked child answers its own.
TEST(ProcessIds, AForkedChildAnswersItsOwn) {
  const DWORD mine = GetCurrentProcessId();
  EXPECT_EQ(DWORD(getpid()), mine);
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const pid_t pid = fork();
  if (pid == 0) {
    const DWORD answers[2] = {GetCurrentProcessId(), DWORD(getpid())};
    _exit(write(fds[1], answers, sizeof(answers)) == sizeof(answers) ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  DWORD answers[2] = {0, 0};
  EXPECT_EQ(ssize_t(sizeof(answers)), read(fds[0], answers, sizeof(answers)));
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(DWORD(pid), answers[0]);
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_EQ(mine, GetCurrentProcessId());
}

}  // namespace
