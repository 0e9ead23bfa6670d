#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LastError.h"
#include "PlatformTls.h"
#include "ThreadOwned.h"

namespace {

// A thread's own objects are made once from the first call's arguments and
// end with the thread, the last made first; one first used while another
// ends still ends.
struct Noted {
  std::vector<std::string>* pLog;
  std::string strName;
  std::function<void()> fnAtEnd;
  Noted(std::vector<std::string>* p, std::string s, std::function<void()> fn = {})
      : pLog(p), strName(std::move(s)), fnAtEnd(std::move(fn)) {}
  ~Noted() {
    if (fnAtEnd) fnAtEnd();
    pLog->push_back(strName);
  }
};
thread_local plat::ThreadOwned<Noted> t_oFirst, t_oSecond, t_oLate;

TEST(PlatformTlsTest, ThreadOwnedObjectsEndWithTheirThread) {
  for (int iRound = 0; iRound < 2; ++iRound) {
    SCOPED_TRACE(iRound);
    std::vector<std::string> vLog;
    std::thread([&vLog] {
      EXPECT_EQ("first", t_oFirst.Get(&vLog, "first").strName);
      t_oSecond.Get(&vLog, "second", [&vLog] { t_oLate.Get(&vLog, "late"); });
      EXPECT_EQ("first", t_oFirst.Get(&vLog, "again").strName);
      EXPECT_EQ(&t_oFirst.Get(&vLog, "again"), &t_oFirst.Get(&vLog, "first"));
      EXPECT_TRUE(vLog.empty());
    }).join();
    EXPECT_EQ((std::vector<std::string>{"second", "late", "first"}), vLog);
  }
}

TEST(PlatformTlsTest, EachThreadHasItsOwnValueStartingNull) {
  const DWORD dwIndex = TlsAlloc();
  ASSERT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  int iMain = 0;
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(TlsSetValue(dwIndex, &iMain));

  std::thread other([dwIndex] {
    int iOther = 0;
    EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
    EXPECT_TRUE(TlsSetValue(dwIndex, &iOther));
    EXPECT_EQ(TlsGetValue(dwIndex), &iOther);
  });
  other.join();
  EXPECT_EQ(TlsGetValue(dwIndex), &iMain);
  EXPECT_TRUE(TlsFree(dwIndex));
}

TEST(PlatformTlsTest, FreedSlotReadsNullEverywhereWhenAllocatedAgain) {
  const DWORD dwIndex = TlsAlloc();
  ASSERT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  int iValue = 0;
  ASSERT_TRUE(TlsSetValue(dwIndex, &iValue));
  ASSERT_TRUE(TlsFree(dwIndex));

  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(TlsSetValue(dwIndex, &iValue));
  EXPECT_FALSE(TlsFree(dwIndex));

  // The lowest free index comes back, without the old value.
  EXPECT_EQ(TlsAlloc(), dwIndex);
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_TRUE(TlsFree(dwIndex));

  EXPECT_EQ(TlsGetValue(TLS_SLOT_COUNT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(PlatformTlsTest, IndexesRunOutAndComeBack) {
  std::vector<DWORD> vIndexes;
  for (;;) {
    const DWORD dwIndex = TlsAlloc();
    if (dwIndex == TLS_OUT_OF_INDEXES) break;
    vIndexes.push_back(dwIndex);
    ASSERT_LE(vIndexes.size(), static_cast<size_t>(TLS_SLOT_COUNT));
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  ASSERT_FALSE(vIndexes.empty());
  for (DWORD dwIndex : vIndexes) EXPECT_TRUE(TlsFree(dwIndex));
  const DWORD dwIndex = TlsAlloc();
  EXPECT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  TlsFree(dwIndex);
}

}  // namespace
