#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Identity.h"
#include "LastError.h"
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

}  // namespace
