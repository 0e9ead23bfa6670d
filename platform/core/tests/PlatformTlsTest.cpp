#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "LastError.h"
#include "PlatformTls.h"

namespace {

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
