// The pool manager over many chunks: pools on several threads growing by
// thousands of chunks at once get distinct, lasting blocks, and the free
// lists they leave behind go whole to the next pools of their geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FixedBlockSizeMemoryPool.h"

namespace {

constexpr SIZE_T kGrowthBlock = 88;  // a geometry no other test uses
constexpr int kGrowthThreads = 4;
constexpr int kGrowthChunksPerThread = 3000;
constexpr int kGrowthBlocksPerThread = 2 * kGrowthChunksPerThread;

// Each block holds its thread and number in every 4 bytes.
void FillGrowthBlock(void* pv, uint32_t uiMark) {
  for (SIZE_T o = 0; o < kGrowthBlock; o += 4) std::memcpy(static_cast<BYTE*>(pv) + o, &uiMark, 4);
}

bool HoldsGrowthMark(const void* pv, uint32_t uiMark) {
  for (SIZE_T o = 0; o < kGrowthBlock; o += 4)
    if (std::memcmp(static_cast<const BYTE*>(pv) + o, &uiMark, 4) != 0) return false;
  return true;
}

// In a process of its own, so no recycled free list of the geometry waits
// and every chunk here is new. Exits 0 when all holds, else the failed step.
[[noreturn]] void GrowOnThreadsAndRecycle() {
  std::vector<std::vector<void*>> vvBlocks(kGrowthThreads);
  {
    std::vector<std::thread> vThreads;
    for (int t = 0; t < kGrowthThreads; ++t)
      vThreads.emplace_back([t, &vvBlocks] {
        FixedBlockSizeMemoryPool oPool(u"growth", kGrowthBlock, 2, true, false);
        std::vector<void*>& rv = vvBlocks[t];
        for (int i = 0; i < kGrowthBlocksPerThread; ++i) {
          rv.push_back(oPool.AllocateFromPool(kGrowthBlock));
          if (rv.back() != nullptr) FillGrowthBlock(rv.back(), static_cast<uint32_t>(t << 16 | i));
        }
        // The pool goes with its thread; the blocks stay in use.
      });
    for (std::thread& r : vThreads) r.join();
  }
  // Distinct, not overlapping, and untouched by the other threads' growth.
  std::vector<const BYTE*> vAll;
  for (int t = 0; t < kGrowthThreads; ++t)
    for (int i = 0; i < kGrowthBlocksPerThread; ++i) {
      const void* pv = vvBlocks[t][i];
      if (pv == nullptr || !HoldsGrowthMark(pv, static_cast<uint32_t>(t << 16 | i))) std::_Exit(1);
      vAll.push_back(static_cast<const BYTE*>(pv));
    }
  std::sort(vAll.begin(), vAll.end());
  for (size_t i = 1; i < vAll.size(); ++i)
    if (vAll[i] - vAll[i - 1] < static_cast<std::ptrdiff_t>(kGrowthBlock)) std::_Exit(2);

#if !defined(ORDAN_PLAIN_POOLS)
  // Every block back, by pools that then go: their free lists wait in the
  // manager, and new pools of the geometry hand out exactly those blocks
  // before any new chunk is taken.
  for (int t = 0; t < kGrowthThreads; ++t) {
    FixedBlockSizeMemoryPool oPool(u"growth returns", kGrowthBlock, 2, true, false);
    for (void* pv : vvBlocks[t]) oPool.ReturnToPool(pv, kGrowthBlock);
  }
  const std::set<const BYTE*> setEarlier(vAll.begin(), vAll.end());
  std::set<void*> setAgain;
  for (int t = 0; t < kGrowthThreads; ++t) {
    FixedBlockSizeMemoryPool oPool(u"growth again", kGrowthBlock, 2, true, false);
    for (int i = 0; i < kGrowthBlocksPerThread; ++i) {
      void* pv = oPool.AllocateFromPool(kGrowthBlock);
      if (setEarlier.count(static_cast<const BYTE*>(pv)) == 0 || !setAgain.insert(pv).second) std::_Exit(3);
    }
  }
  FixedBlockSizeMemoryPool oPool(u"growth past", kGrowthBlock, 2, true, false);
  if (setEarlier.count(static_cast<const BYTE*>(oPool.AllocateFromPool(kGrowthBlock))) != 0) std::_Exit(4);
#endif
  std::_Exit(0);
}

TEST(MemoryPoolGrowthTest, ThousandsOfChunksOnSeveralThreadsStayDistinctAndRecycleWhole) {
  const std::string strStyle = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(GrowOnThreadsAndRecycle(), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, strStyle);
}

}  // namespace
