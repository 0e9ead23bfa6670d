// The cabinet contexts' memory: large blocks come back for the next request
// of their size, a bounded few are kept, small ones are never kept.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CabCompressedBuffer.h"
#include "CabContext.h"
#include "CompressionTestSupport.h"

namespace {

TEST(CabContextWorkspace, ALargeBlockIsHandedOutAgainOnlyForItsSize) {
  void* pvFirst = CabContext::AllocateWorkspace(70000);
  ASSERT_NE(pvFirst, nullptr);
  std::memset(pvFirst, 0xA5, 70000);
  const size_t kcBefore = CabContext::KeptWorkspaceBlockCount();
  CabContext::FreeWorkspace(pvFirst);
  EXPECT_EQ(CabContext::KeptWorkspaceBlockCount(), kcBefore + 1);
  void* pvOther = CabContext::AllocateWorkspace(70001);
  EXPECT_NE(pvOther, pvFirst);
  void* pvAgain = CabContext::AllocateWorkspace(70000);
  EXPECT_EQ(pvAgain, pvFirst);
  EXPECT_EQ(CabContext::KeptWorkspaceBlockCount(), kcBefore);
  CabContext::FreeWorkspace(pvOther);
  CabContext::FreeWorkspace(pvAgain);

  // Small blocks go straight back to the heap.
  const size_t kcSmallBefore = CabContext::KeptWorkspaceBlockCount();
  CabContext::FreeWorkspace(CabContext::AllocateWorkspace(100));
  EXPECT_EQ(CabContext::KeptWorkspaceBlockCount(), kcSmallBefore);
  CabContext::FreeWorkspace(nullptr);
}

TEST(CabContextWorkspace, OnlyABoundedFewAreKept) {
  std::vector<void*> vBlocks;
  for (int i = 0; i < 20; ++i) vBlocks.push_back(CabContext::AllocateWorkspace(ULONG(100000 + i)));
  for (void* pv : vBlocks) CabContext::FreeWorkspace(pv);
  EXPECT_LE(CabContext::KeptWorkspaceBlockCount(), 8u);
}

TEST(CabContextWorkspace, CabinetsMadeOneAfterAnotherKeepTheirData) {
  for (uint32_t uSeed = 0; uSeed < 6; ++uSeed) {
    const ByteBuffer data = compresstest::MixedData(20000 + 1000 * uSeed, uSeed);
    ByteBuffer cabinet;
    CabCompressedBuffer::CompressBuffer(data.getLpbyte(), data.getDword(), cabinet, -1);
    ByteBuffer restored;
    CabCompressedBuffer::UncompressBuffer(cabinet, restored);
    EXPECT_EQ(restored, data);
  }
  EXPECT_LE(CabContext::KeptWorkspaceBlockCount(), 8u);
}

}  // namespace
