/*
 * Tests the shared and unique pointer holders by watching a payload type that counts its own live
 * and destroyed instances. The counters are static atomics, so objects released on any thread are
 * seen, and tests compare them with the number of objects they made. The shared holder is taken
 * from plain copies and lent objects through ordered sets and recycled pool blocks to objects made
 * in one block and an exchange among eight threads. The unique holder comes last, in its owning
 * form and in the form that may not own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FixedBlockSizeMemoryPool.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// Counts its own constructions and destructions.
struct Tracked {
  // Atomic because worker threads run the constructor and destructor at the same time, and static
  // so the totals outlive the objects they count.
  static std::atomic<int> s_iAlive;
  static std::atomic<int> s_iDeleted;
  explicit Tracked(int i) : iValue(i) { ++s_iAlive; }
  ~Tracked() {
    --s_iAlive;
    ++s_iDeleted;
  }
  // The ordered sets below expect one element per iValue, so the holders' ordering has to reach
  // this comparison and not compare addresses.
  bool operator<(const Tracked& o) const { return iValue < o.iValue; }
  int iValue;
};
std::atomic<int> Tracked::s_iAlive{0};
std::atomic<int> Tracked::s_iDeleted{0};

class SharedPtrTest : public ::testing::Test {
 protected:
  // The counters outlive a test; without this reset the absolute numbers expected below would
  // depend on which tests ran before.
  void SetUp() override {
    Tracked::s_iAlive = 0;
    Tracked::s_iDeleted = 0;
  }
};

TEST_F(SharedPtrTest, HoldersShareOneCountAndTheLastOwnerDeletesOnce) {
  {
    OdqSharedPtr<Tracked> shpoNull;
    EXPECT_EQ(shpoNull.get(), nullptr);
    // A null holder still counts itself as one owner, not zero.
    EXPECT_EQ(shpoNull.use_count(), 1u);
  }
  // Kept on the heap so that the first owner can be destroyed while the second lives on.
  OdqSharedPtr<Tracked>* pshpoFirst = new OdqSharedPtr<Tracked>(new Tracked(1));
  OdqSharedPtr<Tracked> shpoSecond(*pshpoFirst);
  EXPECT_EQ(shpoSecond.use_count(), 2u);
  delete pshpoFirst;
  EXPECT_EQ(Tracked::s_iAlive, 1);
  EXPECT_EQ(shpoSecond.use_count(), 1u);
  const OdqSharedPtr<Tracked>& rshpoSame = shpoSecond;
  shpoSecond = rshpoSame;  // self-assignment keeps the count
  EXPECT_EQ(shpoSecond.use_count(), 1u);
  // Replacing the last owner's object with null deletes it at once: alive goes from 1 to 0,
  // deleted from 0 to 1.
  shpoSecond = OdqSharedPtr<Tracked>();
  EXPECT_EQ(Tracked::s_iAlive, 0);
  EXPECT_EQ(Tracked::s_iDeleted, 1);
}

TEST_F(SharedPtrTest, LentObjectIsNeverDeleted) {
  Tracked oOnStack(5);
  {
    // With false the object is only lent. The holders count as usual, four here, but the last one
    // must leave the object alone, since deleting a stack object is undefined behavior.
    OdqSharedPtr<Tracked> shpoLent(&oOnStack, false);
    OdqSharedPtr<Tracked> a(shpoLent), b(shpoLent), c(shpoLent);
    EXPECT_EQ(c.use_count(), 4u);
    EXPECT_EQ(c->iValue, 5);
  }
  EXPECT_EQ(Tracked::s_iDeleted, 0);
}

TEST_F(SharedPtrTest, AssignmentFromAHolderInsideTheReleasedObject) {
  struct Node {
    OdqSharedPtr<Node> shpoNext;
  };
  OdqSharedPtr<Node> shpoHead(new Node);
  shpoHead->shpoNext = OdqSharedPtr<Node>(new Node);
  Node* pSecond = shpoHead->shpoNext.get();
  // Releasing the first node destroys shpoNext, the very holder being copied from. The assignment
  // has to take over the pointer and count before it lets go of the old object, or it would read
  // freed memory.
  shpoHead = shpoHead->shpoNext;  // the first node, holding the source, goes
  EXPECT_EQ(shpoHead.get(), pSecond);
  EXPECT_EQ(shpoHead.use_count(), 1u);
}

TEST_F(SharedPtrTest, OrderedSetsKeepOneElementPerValue) {
  std::set<OdqSharedPtr<Tracked>> setValues;
  // The second 3 and the second 1 are refused by insert, and their objects die with the
  // temporaries, which leaves 1, 2, 3 in order.
  for (int i : {3, 1, 3, 2, 1}) setValues.insert(OdqSharedPtr<Tracked>(new Tracked(i)));
  ASSERT_EQ(setValues.size(), 3u);
  int iExpected = 1;
  for (const auto& shpo : setValues) EXPECT_EQ(shpo->iValue, iExpected++);
  setValues.clear();
  EXPECT_EQ(Tracked::s_iAlive, 0);
}

TEST_F(SharedPtrTest, BlockReleasedOnAnotherThreadJoinsThatThreadsPool) {
#if defined(ORDAN_PLAIN_POOLS)
  GTEST_SKIP() << "pools are plain new/delete in this build";
#else
  // Both variables are shared by the two threads without a lock. That works because the first
  // thread is joined before the second starts.
  void* pvBlock = nullptr;
  OdqSharedPtr<Tracked> shpoHandedOver;
  std::thread maker([&] {
    // The block the next holder gets is the pool's head.
    FixedBlockSizeMemoryPool& roPool = UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool();
    // Taking a block and giving it straight back puts it at the head, so its address is known
    // before the holder made next picks it up for its count.
    pvBlock = roPool.AllocateFromPool(16);
    roPool.ReturnToPool(pvBlock, 16);
    shpoHandedOver = OdqSharedPtr<Tracked>(new Tracked(7));
  });
  maker.join();
  std::thread releaser([&] {
    { OdqSharedPtr<Tracked> shpoLast(std::move(shpoHandedOver)); }
    // The released block is now the head of this thread's pool.
    FixedBlockSizeMemoryPool& roPool = UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool();
    void* pvHead = roPool.AllocateFromPool(16);
    EXPECT_EQ(pvHead, pvBlock);
    roPool.ReturnToPool(pvHead, 16);
  });
  releaser.join();
  EXPECT_EQ(Tracked::s_iDeleted, 1);
#endif
}

// Make puts the object and its count in one heap block: holders share it as
// any others, the last one destroys the object exactly once, on any thread,
// through the holder type's virtual destructor, and a throwing constructor
// leaves nothing behind.
TEST_F(SharedPtrTest, MadeHoldersShareOneBlockAndDestroyTheObjectOnce) {
  struct Base {
    virtual ~Base() = default;
    virtual int Value() const = 0;
  };
  struct Derived : Base {
    explicit Derived(int i) : oTracked(i) {}
    int Value() const override { return oTracked.iValue; }
    // Embedded so that the counters show whether the whole Derived was destroyed when only a Base
    // holder let go of it.
    Tracked oTracked;
  };
  struct Throws {
    // oTracked is complete when the throw happens, so unwinding destroys it and the live count
    // returns to 0.
    explicit Throws(int i) : oTracked(i) { throw std::runtime_error("constructor failed"); }
    Tracked oTracked;
  };

  OdqSharedPtr<Tracked> shpoMade = OdqSharedPtr<Tracked>::Make(8);
  EXPECT_EQ(shpoMade->iValue, 8);
  EXPECT_EQ(shpoMade.use_count(), 1u);
  // shpoMade comes first, so the plain holder of equal value is the one refused. The set's copy
  // then brings the use count to 2.
  std::set<OdqSharedPtr<Tracked>> setValues{shpoMade, OdqSharedPtr<Tracked>(new Tracked(8))};
  EXPECT_EQ(setValues.size(), 1u);  // ordered by value, as holders of either form
  EXPECT_EQ(shpoMade.use_count(), 2u);
  setValues.clear();
  EXPECT_EQ(Tracked::s_iDeleted, 1);  // the plain holder that was not kept

  std::thread releaser([shpoLast = std::move(shpoMade)]() mutable { shpoLast = OdqSharedPtr<Tracked>(); });
  releaser.join();
  EXPECT_EQ(Tracked::s_iAlive, 0);
  EXPECT_EQ(Tracked::s_iDeleted, 2);

  {
    OdqSharedPtr<Base> shpoBase = OdqSharedPtr<Base>::Make<Derived>(9);
    OdqSharedPtr<Base> shpoCopy(shpoBase);
    EXPECT_EQ(shpoCopy->Value(), 9);
    EXPECT_EQ(Tracked::s_iAlive, 1);
  }
  EXPECT_EQ(Tracked::s_iAlive, 0);
  EXPECT_EQ(Tracked::s_iDeleted, 3);

  EXPECT_THROW(OdqSharedPtr<Throws>::Make(1), std::runtime_error);
  EXPECT_EQ(Tracked::s_iAlive, 0);
}

// Eight threads make, copy and release holders whose copies end up on other
// threads; every object is deleted exactly once.
TEST_F(SharedPtrTest, EightThreadsShareHoldersAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 4000;
  std::mutex mutexSlots;
  std::vector<OdqSharedPtr<Tracked>> vSlots(16);
  // Copied by the threads without a lock, so its count takes concurrent changes and must still end
  // at 1.
  const OdqSharedPtr<Tracked> shpoCommon(new Tracked(-1));
  // Starts at 1 for the object of shpoCommon; 8 threads of 4000 rounds bring it to 32001.
  std::atomic<int> iCreated{1};
  std::vector<std::thread> vThreads;
  for (int t = 0; t < kThreads; ++t) {
    vThreads.emplace_back([&, t] {
      // Seeds 1 to 8 give each thread its own repeatable sequence of slots.
      std::minstd_rand rng(static_cast<unsigned>(t + 1));
      for (int i = 0; i < kRounds; ++i) {
        OdqSharedPtr<Tracked> shpoMine(new Tracked(i));
        ++iCreated;
        OdqSharedPtr<Tracked> shpoCopy(shpoMine);
        OdqSharedPtr<Tracked> shpoCommonCopy(shpoCommon);
        EXPECT_EQ(shpoCommonCopy->iValue, -1);
        OdqSharedPtr<Tracked> shpoOld;
        {
          std::lock_guard<std::mutex> lock(mutexSlots);
          OdqSharedPtr<Tracked>& rSlot = vSlots[rng() % vSlots.size()];
          shpoOld = rSlot;  // maybe made on another thread
          rSlot = shpoCopy;
        }
        // Released here, outside the lock, possibly as the last holder.
      }
    });
  }
  for (auto& th : vThreads) th.join();
  vSlots.clear();
  EXPECT_EQ(shpoCommon.use_count(), 1u);
  EXPECT_EQ(Tracked::s_iAlive, 1);
  // With only the common object left, 32000 of 32001 must be gone: a lost decrement would show as
  // fewer, a double release as more.
  EXPECT_EQ(Tracked::s_iDeleted, iCreated - 1);
}

TEST(UniquePtrTest, OwnershipAndHandOver) {
  // This test runs without the fixture, so it resets the one counter it reads.
  Tracked::s_iDeleted = 0;
  {
    OdqUniquePtr<Tracked> upo(new Tracked(1));
    Tracked* p = upo.get();
    upo.reset(p);  // the same object: nothing deleted
    EXPECT_EQ(Tracked::s_iDeleted, 0);
    OdqUniquePtr<Tracked> upoMoved(std::move(upo));
    EXPECT_FALSE(upo);
    EXPECT_EQ(upoMoved.get(), p);
    upoMoved.reset(new Tracked(2));
    EXPECT_EQ(Tracked::s_iDeleted, 1);
  }
  EXPECT_EQ(Tracked::s_iDeleted, 2);

  // The flag false makes the next holder a mere pointer, so the count stays at 2 when its scope
  // ends.
  Tracked oOnStack(3);
  { OdqUniquePtr<Tracked, MayBeUnowned> upoLookup(&oOnStack, false); }
  EXPECT_EQ(Tracked::s_iDeleted, 2);
  {
    OdqUniquePtr<Tracked, MayBeUnowned> upoOwned(new Tracked(4), true);
    OdqUniquePtr<Tracked, MayBeUnowned> upoTaken;
    // The move carries the ownership flag along with the pointer. Only upoTaken deletes, and the
    // count rises by one, from 2 to 3.
    upoTaken = std::move(upoOwned);
    EXPECT_TRUE(upoTaken.IsOwned());
  }
  EXPECT_EQ(Tracked::s_iDeleted, 3);
  static_assert(sizeof(OdqUniquePtr<Tracked>) == sizeof(void*), "only the object pointer");
}

}  // namespace
