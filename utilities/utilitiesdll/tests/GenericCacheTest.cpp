#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "DebugMessageManager.h"
#include "GenericCache.h"
#include "TestText.h"
#include "ThreadSafeGenericCache.h"

namespace {

typedef GenericCache<DWORD, int> IntCache;

using ordantest::Str;

// The recorded debug lines that contain `needle`.
std::vector<std::u16string> LinesWith(const std::u16string& needle) {
  std::vector<std::u16string> v;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
    const std::u16string text = Str(line.oMessage.GetMessageText());
    if (text.find(needle) != std::u16string::npos) v.push_back(text);
  }
  return v;
}

std::vector<DWORD> Keys(IntCache& roCache) {
  std::vector<DWORD> v;
  for (const auto& entry : roCache.GetMap()) v.push_back(entry.first);
  return v;
}

class GenericCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
};

TEST_F(GenericCacheTest, DisabledCacheStoresAndCountsNothing) {
  IntCache oCache(CXString(u"Off"), true, 0, 0, 4, -1, -3);
  oCache.AddCacheEntry(1, 10);
  int iValue = 0;
  EXPECT_FALSE(oCache.CheckCacheEntry(1, iValue));
  EXPECT_EQ(oCache.GetEntryCount(), 0u);
  oCache.Dump(u"Test");
  EXPECT_EQ(
      LinesWith(u"Test Off: The cache is disabled (i.e., it has a limit and the limit is zero)!").size(), 1u);
  EXPECT_TRUE(LinesWith(u"Current cache contains").empty());
}

// One pruning scenario: inserts and lookups in order, then the keys left.
struct PruneCase {
  const char* pszName;
  DWORD uiLimit;
  DWORD uiPrune;
  int iUse, iAge, iIdle;
  std::vector<int> vSteps;  // > 0 insert that key, < 0 look up minus that key
  std::vector<DWORD> vExpectedKeys;
};

TEST_F(GenericCacheTest, PruningRemovesTheLowestScoresAndKeepsTheNewKey) {
  const PruneCase kaCases[] = {
      // Without lookups older entries score lower: the first key goes.
      {"oldest goes first", 3, 1, 4, -1, -3, {1, 2, 3, 4}, {2, 3, 4}},
      // Two hits on 10 lift its score above the idle 20 and 30; 20 is oldest of those.
      {"used entries stay", 3, 1, 4, -1, -3, {10, 20, 30, -10, -10, 40}, {10, 30, 40}},
      // Equal scores go in ascending key order, whatever the insertion order.
      {"ties by key", 3, 1, 0, 0, 0, {30, 10, 20, 40}, {20, 30, 40}},
      {"ties by key, two at once", 4, 2, 0, 0, 0, {50, 40, 30, 20, 10}, {10, 40, 50}},
      // A limit equal to the prune count empties all but the new key.
      {"limit equals prune", 3, 3, 4, -1, -3, {1, 2, 3, 4}, {4}},
      // The protected new key is skipped even when its score is the lowest.
      {"new key protected", 2, 1, 0, 0, 0, {5, 9, 1}, {1, 9}},
  };
  for (const PruneCase& c : kaCases) {
    IntCache oCache(CXString(c.pszName), true, c.uiLimit, c.uiPrune, c.iUse, c.iAge, c.iIdle);
    int iValue = 0;
    for (int iStep : c.vSteps) {
      if (iStep > 0)
        oCache.AddCacheEntry(static_cast<DWORD>(iStep), iStep * 100);
      else
        EXPECT_TRUE(oCache.CheckCacheEntry(static_cast<DWORD>(-iStep), iValue)) << c.pszName;
    }
    EXPECT_EQ(Keys(oCache), c.vExpectedKeys) << c.pszName;
  }
}

TEST_F(GenericCacheTest, PruneCountZeroIsReportedAndTheCacheGrows) {
  IntCache oCache(CXString(u"NoPrune"), true, 3, 0, 4, -1, -3);
  EXPECT_EQ(
      LinesWith(u"The number of entries to prune (0) cannot be larger than the maximum number of entries in "
                u"the cache (3).")
          .size(),
      1u);
  for (DWORD k = 1; k <= 6; ++k) oCache.AddCacheEntry(k, 0);
  EXPECT_EQ(oCache.GetEntryCount(), 6u);
}

TEST_F(GenericCacheTest, ReplacingAValueKeepsTheClockAndTheEntryCount) {
  // Idle time alone scores: 1 was last used at the replacement, 2 inserted
  // right after. Only if the replacement left the clock alone do they tie,
  // and the tie removes the smaller key.
  IntCache oCache(CXString(u"Replace"), true, 2, 1, 0, 0, 1);
  oCache.AddCacheEntry(1, 10);
  oCache.AddCacheEntry(1, 11);
  int iValue = 0;
  ASSERT_TRUE(oCache.CheckCacheEntry(1, iValue));
  EXPECT_EQ(iValue, 11);
  EXPECT_EQ(oCache.GetEntryCount(), 1u);
  oCache.AddCacheEntry(2, 20);
  oCache.AddCacheEntry(3, 30);
  EXPECT_EQ(Keys(oCache), (std::vector<DWORD>{2, 3}));
}

TEST_F(GenericCacheTest, StatisticsDumpAndClear) {
  {
    IntCache oCache(CXString(u"Stats"));
    oCache.AddCacheEntry(1, 1);
    oCache.AddCacheEntry(2, 2);
    oCache.Dump(u"Before");
    int iValue = 0;
    oCache.CheckCacheEntry(1, iValue);
    oCache.CheckCacheEntry(2, iValue);
    oCache.CheckCacheEntry(2, iValue);
    oCache.CheckCacheEntry(9, iValue);
    oCache.Dump(u"After");
    EXPECT_EQ(
        LinesWith(
            u"Before Stats: Current cache contains 2 items (max 0, prune 0, factors=4,-1,-3). Stats: Tested "
            u"0. Hit 0. 0 hit percent")
            .size(),
        1u);
    EXPECT_EQ(
        LinesWith(
            u"After Stats: Current cache contains 2 items (max 0, prune 0, factors=4,-1,-3). Stats: Tested "
            u"4. Hit 3. 75 hit percent")
            .size(),
        1u);
    EXPECT_TRUE(LinesWith(u"Lifetime stats").empty());

    oCache.ClearCache();
    EXPECT_EQ(oCache.GetEntryCount(), 0u);
    oCache.CheckCacheEntry(1, iValue);
    oCache.Dump(u"Cleared");
    EXPECT_EQ(LinesWith(u"Cleared Stats: Current cache contains 0 items").size(), 1u);
    EXPECT_EQ(LinesWith(u"Cleared Stats: Lifetime stats: Cleared 1. Tested 5. Hit 3. 60 hit percent").size(),
              1u);
    oCache.AddCacheEntry(5, 5);
    GetDebugMessageManager().ClearRecordedLines();
  }
  // Destroyed with entries after lookups: the final dump.
  EXPECT_EQ(LinesWith(u"Destroy Cache Stats: Current cache contains 1 items").size(), 1u);

  { IntCache oUnused(CXString(u"Unused")); }
  EXPECT_TRUE(LinesWith(u"Unused").empty());
}

TEST_F(GenericCacheTest, CopyKeepsEntriesAndStatistics) {
  IntCache oCache(CXString(u"Original"), true, 2, 1, 4, -1, -3);
  oCache.AddCacheEntry(1, 10);
  int iValue = 0;
  oCache.CheckCacheEntry(1, iValue);
  IntCache oCopy(oCache);
  oCache.AddCacheEntry(2, 20);
  EXPECT_EQ(oCopy.GetEntryCount(), 1u);
  ASSERT_NE(oCopy.CheckCacheEntry(1), nullptr);
  EXPECT_EQ(*oCopy.CheckCacheEntry(1), 10);
  // The copy's clock and limit came along: two more keys prune it back to two.
  oCopy.AddCacheEntry(3, 30);
  oCopy.AddCacheEntry(4, 40);
  EXPECT_EQ(Keys(oCopy), (std::vector<DWORD>{1, 4}));
}

TEST_F(GenericCacheTest, ThreadSafeCacheSerialisesThreads) {
  CriticalResource oLock;
  ThreadSafeGenericCache<DWORD, DWORD> oCache(&oLock, CXString(u"Shared"));
  std::vector<std::thread> vThreads;
  for (DWORD t = 0; t < 4; ++t) {
    vThreads.emplace_back([&oCache, t] {
      for (DWORD i = 0; i < 500; ++i) {
        oCache.AddCacheEntry(t * 1000 + i, i);
        DWORD uiValue = 0;
        EXPECT_TRUE(oCache.CheckCacheEntry(t * 1000 + i, uiValue));
        EXPECT_EQ(uiValue, i);
      }
    });
  }
  for (auto& th : vThreads) th.join();
  EXPECT_EQ(oCache.GetEntryCount(), 2000u);
}

}  // namespace
