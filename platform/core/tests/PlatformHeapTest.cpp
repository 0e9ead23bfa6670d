/*
 * Exercises the Win32-style heap calls: a block can be freed only through the heap that handed it
 * out, a nonzero maximum caps what a heap gives, and the process heap refuses destruction. The
 * first two tests create and destroy their own heaps; the last borrows the one the process shares.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LastError.h"
#include "PlatformHeap.h"

namespace {

TEST(PlatformHeapTest, BlocksBelongToTheirHeap) {
  HANDLE hHeap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
  ASSERT_NE(hHeap, nullptr);
  BYTE* pb = static_cast<BYTE*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, 64000));
  ASSERT_NE(pb, nullptr);
  for (size_t i = 0; i < 64000; ++i) ASSERT_EQ(pb[i], 0) << i;
  EXPECT_EQ(HeapSize(hHeap, 0, pb), 64000u);

  HANDLE hOther = HeapCreate(0, 0, 0);
  // The refused free has to leave the block intact, because the free through its own heap below
  // must still succeed.
  EXPECT_FALSE(HeapFree(hOther, 0, pb));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(HeapFree(hHeap, 0, pb));
  EXPECT_FALSE(HeapFree(hHeap, 0, pb));
  EXPECT_TRUE(HeapFree(hHeap, 0, nullptr));
  EXPECT_TRUE(HeapDestroy(hOther));

  // Destroying a heap frees the blocks still in it.
  for (int i = 0; i < 10; ++i) ASSERT_NE(HeapAlloc(hHeap, 0, 100), nullptr);
  EXPECT_TRUE(HeapDestroy(hHeap));
  EXPECT_EQ(HeapAlloc(hHeap, 0, 10), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HeapDestroy(hHeap));
}

TEST(PlatformHeapTest, FixedSizeHeapRefusesBlocksBeyondItsMaximum) {
  EXPECT_EQ(HeapCreate(0, 200, 100), nullptr);
  HANDLE hHeap = HeapCreate(0, 0, 100);
  ASSERT_NE(hHeap, nullptr);
  void* pv = HeapAlloc(hHeap, 0, 60);
  ASSERT_NE(pv, nullptr);
  // With 60 of the 100 bytes taken, another 60 would make 120. Once the first block is freed, the
  // same request fits again.
  EXPECT_EQ(HeapAlloc(hHeap, 0, 60), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_TRUE(HeapFree(hHeap, 0, pv));
  EXPECT_NE(HeapAlloc(hHeap, 0, 60), nullptr);
  EXPECT_TRUE(HeapDestroy(hHeap));
}

TEST(PlatformHeapTest, ProcessHeapStays) {
  HANDLE hProcessHeap = GetProcessHeap();
  ASSERT_NE(hProcessHeap, nullptr);
  EXPECT_FALSE(HeapDestroy(hProcessHeap));
  void* pv = HeapAlloc(hProcessHeap, 0, 16);
  ASSERT_NE(pv, nullptr);
  EXPECT_TRUE(HeapFree(hProcessHeap, 0, pv));
}

}  // namespace
