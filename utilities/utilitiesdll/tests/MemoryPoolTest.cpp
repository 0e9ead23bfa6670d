/*
 * Drives fixed-size block pools through growth, reuse, merging and recycling, and checks the
 * addresses they hand out and the text they report. A pool takes its first chunk when a block is
 * asked for, serves returned blocks first, and can pass its free list to another pool or to a
 * manager shared by the process. Because that manager outlives the pools, tests that depend on
 * fresh chunks either run in a child process or use a geometry, meaning block size and blocks per
 * chunk, that is not used elsewhere. Reports are read from the debug message manager, which the
 * fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "FixedBlockSizeMemoryPool.h"
#include "MemoryPoolAllocatorServices.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// Counts matching lines, not occurrences: a line that holds the text twice adds one.
size_t CountReportsWith(const std::u16string& needle) {
  size_t c = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (Str(line.oMessage.GetMessageText()).find(needle) != std::u16string::npos) ++c;
  return c;
}

// Asks for the size with no buffer, then fills one of that size. The size includes the terminating
// zero, which the last resize drops so that results compare equal to plain literals.
std::u16string DumpOf(const FixedBlockSizeMemoryPool& kroPool, bool fVerbose) {
  const ULONGLONG cch = kroPool.GetDumpDisplayString(nullptr, 0, fVerbose);
  std::u16string str(cch, u'#');
  EXPECT_EQ(kroPool.GetDumpDisplayString(str.data(), static_cast<DWORD>(cch), fVerbose), cch);
  str.resize(cch - 1);
  return str;
}

// Blocks per chunk that no earlier run of a test in this process used with
// its block size: the pools a run destroys leave their free lists with the
// process's manager, where the next pool of that geometry would find them.
int UnusedBlocksPerChunk(int iBase) {
  // The counter is shared by all callers and only grows. With bases 7 and 3 the first two calls
  // give 7 and 13 in that order; a repeated run goes on with higher numbers and so never meets its
  // own older lists.
  static int s_iRuns = 0;
  return iBase + 10 * s_iRuns++;
}

#if defined(ORDAN_PLAIN_POOLS)
// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body; in a helper it would leave the test running.
#define SKIP_WITH_PLAIN_POOLS() GTEST_SKIP() << "pools are plain new/delete in this build"
#else
#define SKIP_WITH_PLAIN_POOLS() (void)0
#endif

// Recording has to be on and empty before a test starts, since the tests compare exact report
// counts.
class FixedBlockSizeMemoryPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
};

TEST_F(FixedBlockSizeMemoryPoolTest, DumpShowsTheGeometryAndState) {
  // 4000 blocks of 16 bytes give the 64000-byte chunk in the text.
  FixedBlockSizeMemoryPool oPool(u"struct SharedPtrInfoStruct", 16, 4000, true, false);
  EXPECT_EQ(
      DumpOf(oPool, false),
      u"MemoryPool-struct SharedPtrInfoStruct: New 64000-byte chunks of 4000 blocks of 16 bytes for 16-byte "
      u"objects. No statistics collected for struct SharedPtrInfoStruct");
  // A new pool holds no memory until the first allocation. The prefix is 53 characters long: 39 up
  // to the blank after the colon and 14 for the state.
  EXPECT_EQ(DumpOf(oPool, true).substr(0, 53), u"MemoryPool-struct SharedPtrInfoStruct: Needs memory! ");
  void* pv = oPool.AllocateFromPool(16);
  ASSERT_NE(pv, nullptr);
#if !defined(ORDAN_PLAIN_POOLS)
  // One block of the new chunk is out and 3999 remain, so the state has changed.
  EXPECT_EQ(DumpOf(oPool, true).substr(0, 55), u"MemoryPool-struct SharedPtrInfoStruct: Has free blocks.");
#endif
  oPool.ReturnToPool(pv, 16);
  EXPECT_EQ(CountReportsWith(u"Failed Condition"), 0u);
}

// The first growth of a pool takes a whole chunk: in a process of its own,
// where no recycled free list of that geometry can be waiting.
TEST_F(FixedBlockSizeMemoryPoolTest, FirstGrowthIsOneZeroFilledChunkWalkedUpwards) {
  SKIP_WITH_PLAIN_POOLS();
  // In this style the child starts the test program anew and runs just this test, so the manager
  // in it begins without any recycled lists.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FixedBlockSizeMemoryPool oPool(u"struct SharedPtrInfoStruct", 16, 4000, true, false);
        BYTE* pbFirst = static_cast<BYTE*>(oPool.AllocateFromPool(16));
        bool fGood = pbFirst != nullptr;
        for (int i = 1; fGood && i < 4000; ++i) {
          BYTE* pb = static_cast<BYTE*>(oPool.AllocateFromPool(16));
          // Fresh blocks come in address order: block 3 lies 48 bytes above the first.
          fGood = pb == pbFirst + 16 * i;
          // Checks the upper half alone, because the first 8 bytes of a block can hold the link of
          // the free list.
          for (int b = 8; fGood && b < 16; ++b) fGood = pb[b] == 0;
        }
        // The chunk is used up: the next block comes from a new chunk.
        BYTE* pbNext = static_cast<BYTE*>(oPool.AllocateFromPool(16));
        fGood = fGood && pbNext != nullptr && (pbNext < pbFirst || pbNext >= pbFirst + 64000);
        std::exit(fGood ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A chunk is written only as far as its blocks are taken: the rest stays as
// the heap gave it (zero). A block put back comes first, then the chunk's
// untouched blocks go on in address order.
TEST_F(FixedBlockSizeMemoryPoolTest, AChunkIsWrittenOnlyAsFarAsItsBlocksAreTaken) {
  SKIP_WITH_PLAIN_POOLS();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    SIZE_T cbBlock;
    int cPerChunk;
    int cTaken;
  } const kaCases[] = {{16, 4000, 1}, {16, 4000, 2}, {24, 300, 150}, {64, 10, 10}};
  // With 24-byte blocks, 300 per chunk and 150 taken, bytes 3600 to 7199 must still be zero; the
  // next two allocations give the returned first block and then the one at offset 3600. In the
  // last case all 10 blocks are taken, so no untouched part is left to check and the final step is
  // skipped.
  for (const Case& k : kaCases) {
    EXPECT_EXIT(
        {
          FixedBlockSizeMemoryPool oPool(u"untouched", k.cbBlock, k.cPerChunk, true, false);
          BYTE* pbFirst = static_cast<BYTE*>(oPool.AllocateFromPool(k.cbBlock));
          bool fGood = pbFirst != nullptr;
          for (int i = 1; fGood && i < k.cTaken; ++i)
            fGood = oPool.AllocateFromPool(k.cbBlock) == pbFirst + k.cbBlock * i;
          oPool.ReturnToPool(pbFirst, k.cbBlock);
          const BYTE* kpbEnd = pbFirst + k.cbBlock * k.cPerChunk;
          for (const BYTE* pb = pbFirst + k.cbBlock * k.cTaken; fGood && pb < kpbEnd; ++pb) fGood = *pb == 0;
          fGood = fGood && oPool.AllocateFromPool(k.cbBlock) == pbFirst;
          if (k.cTaken < k.cPerChunk)
            fGood = fGood && oPool.AllocateFromPool(k.cbBlock) == pbFirst + k.cbBlock * k.cTaken;
          std::exit(fGood ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << k.cbBlock << "-byte blocks, " << k.cTaken << " taken";
  }
}

TEST_F(FixedBlockSizeMemoryPoolTest, SmallGeometriesAreCorrectedAndReportedOnce) {
  {
    // A block must be able to hold a free-list node, so 3 bytes are raised to 8 and a chunk
    // becomes 10 * 8 = 80 bytes. The object size stays 3, and callers go on passing 3.
    FixedBlockSizeMemoryPool oPool(u"tiny", 3, 10, true, false);
    EXPECT_EQ(CountReportsWith(u"Failed Condition:\t(sizeOfObject >= sizeof(BlockNodeStruct))"), 1u);
    EXPECT_EQ(
        DumpOf(oPool, false),
        u"MemoryPool-tiny: New 80-byte chunks of 10 blocks of 8 bytes for 3-byte objects. No statistics "
        u"collected for tiny");
    void* pv = oPool.AllocateFromPool(3);
    ASSERT_NE(pv, nullptr);
    oPool.ReturnToPool(pv, 3);
  }
  // Both counts are raised to 2, which makes chunks of 2 * 24 = 48 bytes.
  for (SIZE_T cPerChunk : {SIZE_T(0), SIZE_T(1)}) {
    GetDebugMessageManager().ClearRecordedLines();
    FixedBlockSizeMemoryPool oPool(u"few", 24, cPerChunk, true, false);
    EXPECT_EQ(CountReportsWith(u"Failed Condition:\t(sizeNumObjectsPerAllocation > 1)"), 1u) << cPerChunk;
    EXPECT_EQ(
        DumpOf(oPool, false),
        u"MemoryPool-few: New 48-byte chunks of 2 blocks of 24 bytes for 24-byte objects. No statistics "
        u"collected for few");
  }
  // The later operations report nothing more.
  GetDebugMessageManager().ClearRecordedLines();
  {
    FixedBlockSizeMemoryPool oPool(u"tiny again", 4, 10, true, false);
    void* pv = oPool.AllocateFromPool(4);
    oPool.ReturnToPool(pv, 4);
    oPool.RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager();
  }
  // The single report comes from constructing a pool for 4-byte objects. The scope has closed by
  // now, so the destructor is covered as well.
  EXPECT_EQ(CountReportsWith(u"Failed Condition"), 1u);
}

TEST_F(FixedBlockSizeMemoryPoolTest, NameIsCutTo63AndTextGettersUseTwoCalls) {
  const std::u16string strName(70, u'n');
  FixedBlockSizeMemoryPool oPool(strName.c_str(), 16, 10, true, false);
  const ULONGLONG cch = oPool.GetStatisticsDisplayString(nullptr, 0);
  // The fixed text has 28 characters and the terminating zero makes 29; the name adds 63 of its
  // 70.
  EXPECT_EQ(cch, 29u + 63u);
  std::u16string strBuffer(cch, u'#');
  // One character too few: the needed size is returned again and the buffer stays untouched, with
  // no shortened text in it.
  EXPECT_EQ(oPool.GetStatisticsDisplayString(strBuffer.data(), static_cast<DWORD>(cch - 1)), cch);
  EXPECT_EQ(strBuffer, std::u16string(cch, u'#'));
  EXPECT_EQ(oPool.GetStatisticsDisplayString(strBuffer.data(), static_cast<DWORD>(cch)), cch);
  EXPECT_EQ(strBuffer, u"No statistics collected for " + std::u16string(63, u'n') + u'\0');
}

TEST_F(FixedBlockSizeMemoryPoolTest, FreeListIsLastInFirstOut) {
  SKIP_WITH_PLAIN_POOLS();
  FixedBlockSizeMemoryPool oPool(u"lifo", 16, 10, true, false);
  void* pv1 = oPool.AllocateFromPool(16);
  void* pv2 = oPool.AllocateFromPool(16);
  oPool.ReturnToPool(pv1, 16);
  // The returned block goes ahead of the chunk's eight blocks that were not yet handed out.
  EXPECT_EQ(oPool.AllocateFromPool(16), pv1);
  oPool.ReturnToPool(pv2, 16);
  oPool.ReturnToPool(pv1, 16);
  EXPECT_EQ(oPool.AllocateFromPool(16), pv1);
  EXPECT_EQ(oPool.AllocateFromPool(16), pv2);
}

TEST_F(FixedBlockSizeMemoryPoolTest, CombineTakesOverTheOtherFreeListOrRefusesAnotherGeometry) {
  SKIP_WITH_PLAIN_POOLS();
  // A and C share a geometry while B differs in block size alone. A number not used before makes
  // each pool grow by a chunk of its own, on which the counting below relies.
  const int n = UnusedBlocksPerChunk(7);
  FixedBlockSizeMemoryPool oPoolA(u"combine A", 40, n, true, false);
  FixedBlockSizeMemoryPool oPoolB(u"combine B", 48, n, true, false);
  FixedBlockSizeMemoryPool oPoolC(u"combine C", 40, n, true, false);
  void* pvA = oPoolA.AllocateFromPool(40);
  void* pvB = oPoolB.AllocateFromPool(48);
  void* pvC = oPoolC.AllocateFromPool(40);
  oPoolA.ReturnToPool(pvA, 40);
  oPoolB.ReturnToPool(pvB, 48);
  oPoolC.ReturnToPool(pvC, 40);

  // Refused with one report; both pools keep their lists, as the last check shows for B.
  oPoolA.CombineOtherMemoryPoolWithThisOne(oPoolB);
  EXPECT_EQ(
      CountReportsWith(u"The specified memory pools (combine A and combine B) are incompatible and cannot be "
                       u"combined."),
      1u);

  oPoolA.CombineOtherMemoryPoolWithThisOne(oPoolC);
  // C is empty now: it grows anew instead of handing out its old block.
  void* pvCNew = oPoolC.AllocateFromPool(40);
  EXPECT_NE(pvCNew, pvC);
  // A hands out its own blocks first, then C's.
  std::vector<void*> vFromA;
  // Each list holds n blocks with the returned one in front. For n = 7, A gives pvA and its other
  // six at positions 0 to 6, then pvC at position 7.
  for (int i = 0; i < 2 * n; ++i) vFromA.push_back(oPoolA.AllocateFromPool(40));
  EXPECT_EQ(vFromA.front(), pvA);
  EXPECT_EQ(vFromA[n], pvC);
  // B was left alone.
  EXPECT_EQ(oPoolB.AllocateFromPool(48), pvB);
}

TEST_F(FixedBlockSizeMemoryPoolTest, BlocksOutliveTheirPoolAndJoinAnotherOfTheSameBlockSize) {
  // Chunks are not freed with the pool that took them, so a block stays usable after the pool is
  // gone and can go back to another one. The block size has to match, but the blocks per chunk,
  // here 5 and 9, need not.
  void* pv1;
  void* pv2;
  {
    FixedBlockSizeMemoryPool oPool(u"short-lived", 48, 5, true, false);
    pv1 = oPool.AllocateFromPool(48);
    pv2 = oPool.AllocateFromPool(48);
    ASSERT_NE(pv1, nullptr);
    ASSERT_NE(pv2, nullptr);
  }
  // Fills the whole block, including the bytes that later hold the free-list link, to show that
  // the memory is still the caller's.
  std::memset(pv1, 0xAB, 48);
  std::memset(pv2, 0xCD, 48);
  FixedBlockSizeMemoryPool oOther(u"long-lived", 48, 9, true, false);
  oOther.ReturnToPool(pv1, 48);
  oOther.ReturnToPool(pv2, 48);
#if !defined(ORDAN_PLAIN_POOLS)
  EXPECT_EQ(oOther.AllocateFromPool(48), pv2);
  EXPECT_EQ(oOther.AllocateFromPool(48), pv1);
#endif
  EXPECT_EQ(CountReportsWith(u"Failed Condition"), 0u);
}

TEST_F(FixedBlockSizeMemoryPoolTest, DestroyedPoolReportsItsState) {
  alignas(FixedBlockSizeMemoryPool) unsigned char abStorage[sizeof(FixedBlockSizeMemoryPool)];
  FixedBlockSizeMemoryPool* poPool = new (abStorage) FixedBlockSizeMemoryPool(u"gone", 16, 10, true, false);
  poPool->~FixedBlockSizeMemoryPool();
  EXPECT_EQ(DumpOf(*poPool, false), u"Object is not initialized!");
  poPool->ReturnToPool(nullptr, 16);
  EXPECT_EQ(CountReportsWith(u"Failed Condition"), 0u);
  // Combining with it is refused.
  FixedBlockSizeMemoryPool oLive(u"live", 16, 10, true, false);
  oLive.CombineOtherMemoryPoolWithThisOne(*poPool);
  EXPECT_EQ(CountReportsWith(
                u"The other FixedBlockSizeMemoryPool, gone, is NOT initialized. It cannot be combined."),
            1u);
}

TEST_F(FixedBlockSizeMemoryPoolTest, RecycledFreeListsGoToTheNextPoolOfTheSameGeometryInOrder) {
  SKIP_WITH_PLAIN_POOLS();
  // Geometries no other test or earlier run uses, so no older recycled list can interfere.
  const int n = UnusedBlocksPerChunk(3);
  FixedBlockSizeMemoryPool oFirst(u"recycled 1", 56, n, true, false);
  FixedBlockSizeMemoryPool oSecond(u"recycled 2", 56, n, true, false);
  void* pvFirst = oFirst.AllocateFromPool(56);
  void* pvSecond = oSecond.AllocateFromPool(56);
  oFirst.ReturnToPool(pvFirst, 56);
  oSecond.ReturnToPool(pvSecond, 56);
  // The order matters: the manager hands lists out first in, first out, so the third pool gets the
  // first list and the fourth the second.
  oFirst.RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager();
  oSecond.RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager();

  // Same block size, other blocks per chunk: a chunk of its own.
  FixedBlockSizeMemoryPool oOtherGeometry(u"other geometry", 56, n + 1, true, false);
  void* pvOther = oOtherGeometry.AllocateFromPool(56);
  EXPECT_NE(pvOther, pvFirst);
  EXPECT_NE(pvOther, pvSecond);

  FixedBlockSizeMemoryPool oThird(u"recycled 3", 56, n, true, false);
  FixedBlockSizeMemoryPool oFourth(u"recycled 4", 56, n, true, false);
  EXPECT_EQ(oThird.AllocateFromPool(56), pvFirst);
  EXPECT_EQ(oFourth.AllocateFromPool(56), pvSecond);
  // A recycled pool grows again when asked.
  EXPECT_NE(oFirst.AllocateFromPool(56), nullptr);
}

TEST(MemoryPoolAllocatorServicesTest, GeneralHeapBlocks) {
  BYTE* pb = static_cast<BYTE*>(MemoryPoolAllocatorServices::AllocateObjectsFromPool(10, 24));
  ASSERT_NE(pb, nullptr);
  // Writes all 10 * 24 = 240 bytes asked for; the return below takes that total rather than count
  // and size.
  std::memset(pb, 1, 240);
  MemoryPoolAllocatorServices::ReturnObjectsToPool(pb, 240);
  MemoryPoolAllocatorServices::ReturnObjectsToPool(nullptr, 0);
  // 2^40 * 2^40 is 2^80, which wraps to 0 in 64 bits. The product has to be checked, or a tiny
  // block would pass for a huge one.
  EXPECT_THROW(MemoryPoolAllocatorServices::AllocateObjectsFromPool(SIZE_T(1) << 40, SIZE_T(1) << 40),
               std::bad_alloc);
}

}  // namespace

#undef SKIP_WITH_PLAIN_POOLS
