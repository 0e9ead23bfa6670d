#include "SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

class SmallBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!smallblocks::Active()) GTEST_SKIP() << "a sanitizer build keeps the runtime's operator new";
  }
};

// Blocks of every small size, each filled with its own tag, allocated and
// freed in a shuffled order on several threads at once, some freed by a
// thread other than the one that made them: a block handed out twice, or a
// free list that loses its links, shows as a tag overwritten.
TEST_F(SmallBlocksTest, BlocksOnManyThreadsAreNeverHandedOutTwice) {
  struct Tagged {
    unsigned char* pb;
    size_t cb;
    unsigned char tag;
  };
  constexpr int kcThreads = 4;
  std::vector<std::vector<Tagged>> handedOver(kcThreads);
  std::vector<std::thread> threads;
  std::vector<int> faults(kcThreads, 0);
  for (int t = 0; t < kcThreads; ++t) {
    threads.emplace_back([t, &handedOver, &faults] {
      std::mt19937 random(unsigned(t + 1));
      std::vector<Tagged> live;
      auto check = [&](const Tagged& rBlock) {
        for (size_t i = 0; i < rBlock.cb; ++i)
          if (rBlock.pb[i] != rBlock.tag) return false;
        return true;
      };
      for (int round = 0; round < 20000; ++round) {
        if (live.empty() || random() % 3 != 0) {
          const size_t kcb = 1 + random() % 600;
          const unsigned char kTag = static_cast<unsigned char>(random());
          unsigned char* pb = new unsigned char[kcb];
          std::memset(pb, kTag, kcb);
          live.push_back({pb, kcb, kTag});
        } else {
          const size_t kiAt = random() % live.size();
          if (!check(live[kiAt])) ++faults[t];
          delete[] live[kiAt].pb;
          live[kiAt] = live.back();
          live.pop_back();
        }
      }
      for (const Tagged& rBlock : live)
        if (!check(rBlock)) ++faults[t];
      handedOver[t] = std::move(live);
    });
  }
  for (std::thread& rThread : threads) rThread.join();
  // Each thread frees what its neighbour kept.
  threads.clear();
  for (int t = 0; t < kcThreads; ++t) {
    threads.emplace_back([t, &handedOver, &faults] {
      for (const Tagged& rBlock : handedOver[(t + 1) % kcThreads]) {
        for (size_t i = 0; i < rBlock.cb; ++i)
          if (rBlock.pb[i] != rBlock.tag) {
            ++faults[t];
            break;
          }
        delete[] rBlock.pb;
      }
    });
  }
  for (std::thread& rThread : threads) rThread.join();
  for (int t = 0; t < kcThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
}

// Memory goes back where others take it: threads that end hand back the
// blocks they held, and blocks freed on another thread are reused, so the
// room used stays that of one round however many rounds run.
TEST_F(SmallBlocksTest, BlocksOfEndedThreadsAndOfOtherThreadsAreReused) {
  auto oneRound = [] {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::thread maker([&blocks] {
      for (int i = 0; i < 5000; ++i) blocks.emplace_back(new char[1 + i % 500]);
      // A thread that ends holding freed blocks of every class.
      std::vector<std::unique_ptr<char[]>> scratch;
      for (int i = 0; i < 3000; ++i) scratch.emplace_back(new char[1 + i % 500]);
    });
    maker.join();
    std::thread freer([&blocks] { blocks.clear(); });
    freer.join();
  };
  for (int i = 0; i < 3; ++i) oneRound();
  const size_t kcAfterThree = smallblocks::Spans();
  for (int i = 0; i < 60; ++i) oneRound();
  EXPECT_LE(smallblocks::Spans(), kcAfterThree + 4);
}

TEST_F(SmallBlocksTest, OnlySmallBlocksComeFromTheRoom) {
  const std::unique_ptr<char[]> pSmall(new char[512]);
  const std::unique_ptr<char[]> pEmpty(new char[0]);
  const std::unique_ptr<char[]> pLarge(new char[513]);
  const std::unique_ptr<char[]> pNothrow(new (std::nothrow) char[40]);
  EXPECT_TRUE(smallblocks::Owns(pSmall.get()));
  EXPECT_TRUE(smallblocks::Owns(pEmpty.get()));
  EXPECT_TRUE(smallblocks::Owns(pNothrow.get()));
  EXPECT_FALSE(smallblocks::Owns(pLarge.get()));
  EXPECT_NE(pSmall.get(), pEmpty.get());
  // Every block is aligned as malloc's are.
  for (size_t cb : {1, 8, 17, 100, 255, 512})
    EXPECT_EQ(reinterpret_cast<uintptr_t>(std::unique_ptr<char[]>(new char[cb]).get()) % alignof(std::max_align_t), 0u)
        << cb;
}

}  // namespace

namespace {

// A block freed twice, and a free block written over, end the process with
// what happened rather than handing the block out to two owners or handing
// out memory the link points to.
TEST_F(SmallBlocksTest, ABlockFreedTwiceOrWrittenAfterItsFreeEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        char* pc = new char[40];
        delete[] pc;
        delete[] pc;
      },
      "small blocks: a block was freed twice");
  EXPECT_DEATH(
      {
        char* pc = new char[72];
        char* pcOther = new char[72];
        delete[] pcOther;
        delete[] pc;
        // A use after free that changes the link: a bit of its lowest, which
        // any change a check can see touches (bytes of some other value
        // decode to a block's address once in sixteen, and go unseen, as in
        // the C library's heap).
        uintptr_t uLink = 0;
        std::memcpy(&uLink, pc, sizeof uLink);
        uLink ^= 1;
        std::memcpy(pc, &uLink, sizeof uLink);
        char* pcAgain = new char[72];
        char* pcNext = new char[72];
        (void)pcAgain;
        (void)pcNext;
      },
      "small blocks: a free block's link was overwritten");
}

}  // namespace
