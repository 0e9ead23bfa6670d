#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "XMutex.h"

namespace {

using XMutexTest = regkeytest::RegistryKeyTest;

TEST_F(XMutexTest, NamesKeepOnlyTheNamespacePrefixBackslash) {
  struct Case {
    LPCWSTR given;
    LPCWSTR kernel;
  } cases[] = {
      {u"Local\\a\\b", u"Local\\a_b"},
      {u"Global\\ab", u"Global\\ab"},
      {u"S-1-5-21\\x\\y", u"S-1-5-21_x_y"},
      {u"global\\ab", u"global_ab"},
  };
  for (const Case& c : cases) {
    XMutex oMutex{CXString(c.given)};
    EXPECT_EQ(oMutex.GetName().Compare(c.kernel), 0) << regkeytest::Str(CXString(c.given)).size();
  }
}

TEST_F(XMutexTest, AHeldMutexMakesTheRetriesRunOutAndIsHadAfterRelease) {
  const CXString csName(u"XMutexTest_Held");
  std::atomic<int> stage{0};
  std::thread holder([&] {
    XMutex oMutex(csName);
    EXPECT_TRUE(oMutex.WaitWithRetry(100, 10));
    stage = 1;
    while (stage != 2) std::this_thread::yield();
  });
  while (stage != 1) std::this_thread::yield();
  const int iBefore = regkeytest::CountOutputLinesContaining(u"Unable to get Mutex");
  {
    XMutex oMutex(csName);
    EXPECT_FALSE(oMutex.WaitWithRetry(10, 3));
  }
  EXPECT_GT(regkeytest::CountOutputLinesContaining(u"Unable to get Mutex"), iBefore);
  stage = 2;
  holder.join();
  XMutex oMutex(csName);
  EXPECT_TRUE(oMutex.WaitWithRetry(10, 3));
}

// Processes of every account and level serialise on one mutex: another
// plain account, even at low integrity, opens the one a user holds and waits for it.
TEST_F(XMutexTest, EveryAccountAndLevelOpensTheSameMutex) {
  const CXString csName(u"Global\\XMutexTest_Shared");
  std::atomic<int> stage{0};
  std::thread holder([&] {
    plat::Identity::ThreadScope asAlice(plat::Identity::Account(u"xm-alice", false));
    XMutex oMutex(csName);
    EXPECT_TRUE(oMutex.WaitWithRetry(100, 10));
    stage = 1;
    while (stage != 2) std::this_thread::yield();
  });
  while (stage != 1) std::this_thread::yield();
  const plat::Identity kBob = plat::Identity::Account(u"xm-bob", false);
  for (const plat::Identity& who : {kBob, kBob.AtIntegrityLevel(0x1000)}) {
    plat::Identity::ThreadScope scope(who);
    XMutex oMutex(csName);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(oMutex.WaitWithRetry(10, 0));  // held by alice, not refused
  }
  stage = 2;
  holder.join();
}

// A mutex the process keeps open is still one lock for its threads and for
// other processes: held by one, the others do not get it; let go, it is had.
TEST_F(XMutexTest, AMutexKeptOpenExcludesOtherThreadsAndProcesses) {
  const CXString csName(u"Global\\XMutexTest_Kept");
  const auto ChildGetsIt = [&] {
    const pid_t child = fork();
    if (child == 0) {
      XMutex oMutex(csName, true);
      _exit(oMutex.Wait(0) == WAIT_OBJECT_0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  std::atomic<int> stage{0};
  std::thread holder([&] {
    XMutex oMutex(csName, true);
    EXPECT_TRUE(oMutex.WaitWithRetry(100, 10));
    stage = 1;
    while (stage != 2) std::this_thread::yield();
  });
  while (stage != 1) std::this_thread::yield();
  {
    XMutex oMutex(csName, true);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(oMutex.Wait(0), DWORD(WAIT_TIMEOUT));
  }
  EXPECT_FALSE(ChildGetsIt());
  stage = 2;
  holder.join();
  {
    XMutex oMutex(csName, true);
    EXPECT_TRUE(oMutex.WaitWithRetry(10, 3));
    EXPECT_FALSE(ChildGetsIt());
  }
  EXPECT_TRUE(ChildGetsIt());
}

// A holder stopped (a user's Ctrl-Z) may never let go: a waiter gives up as
// on a wait that ran out, without waiting its retries out, and has the
// mutex once the holder has gone on and let go.
TEST_F(XMutexTest, AMutexHeldByAStoppedProcessIsNotWaitedOut) {
  const CXString csName(u"XMutexTest_HeldByStopped");
  int aiPipe[2];
  ASSERT_EQ(pipe(aiPipe), 0);
  const pid_t kChild = fork();
  if (kChild == 0) {
    {
      XMutex oMutex(csName);
      const char kc = oMutex.WaitWithRetry(100, 10) ? '1' : '0';
      (void)!write(aiPipe[1], &kc, 1);
      raise(SIGSTOP);
    }
    _exit(0);
  }
  ASSERT_GT(kChild, 0);
  close(aiPipe[1]);
  char c = 0;
  ASSERT_EQ(read(aiPipe[0], &c, 1), 1);
  close(aiPipe[0]);
  ASSERT_EQ(c, '1');
  int iStatus = 0;
  ASSERT_EQ(waitpid(kChild, &iStatus, WUNTRACED), kChild);
  ASSERT_TRUE(WIFSTOPPED(iStatus));
  // A thousand seconds of retries: the bound below is the test's own.
  auto oWait = std::async(std::launch::async, [&] {
    XMutex oMutex(csName);
    return oMutex.WaitWithRetry(100, 10000);
  });
  const bool kfReturned = oWait.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  kill(kChild, SIGCONT);
  ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
  ASSERT_TRUE(kfReturned) << "the waiter waited out the stopped holder's retries";
  EXPECT_FALSE(oWait.get());
  XMutex oMutex(csName);
  EXPECT_TRUE(oMutex.WaitWithRetry(100, 10));
}

}  // namespace
