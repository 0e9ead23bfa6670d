#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "ExecutionContextStack.h"
#include "GlobalCaches.h"
#include "OdqSharedPtr.h"
#include "PlatformTls.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

size_t CountLinesWith(const std::u16string& needle) { return dbgtest::CountRecordedMessages(needle); }

std::u16string AddressText(const void* pv) {
  char sz[32];
  std::snprintf(sz, sizeof(sz), "0x%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pv)));
  return std::u16string(sz, sz + std::strlen(sz));
}

void* SlotValue() { return TlsGetValue(GetUtilitiesDllTlsData()); }

// Holds threads at a point until released.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fOpen = true;
    m_cv.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_fOpen; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_fOpen = false;
};

class PerThreadStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
};

TEST_F(PerThreadStorageTest, TwoThreadsGetDistinctObjectsMadeOnFirstUseAndReleasedAtExit) {
  UtilitiesDllPerThreadStorage* apoObjects[2] = {};
  for (int i = 0; i < 2; ++i) {
    GetDebugMessageManager().ClearRecordedLines();
    std::thread th([&, i] {
      EXPECT_EQ(SlotValue(), nullptr);
      UtilitiesDllPerThreadStorage& roObject =
          UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject();
      EXPECT_EQ(&UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject(), &roObject);
      EXPECT_EQ(SlotValue(), &roObject);
      // The object's address is its pool's.
      EXPECT_EQ(static_cast<void*>(&UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool()),
                static_cast<void*>(&roObject));
      EXPECT_EQ(UtilitiesDllPerThreadStorage::GetExecutionContextStack().GetDepth(), 0u);
      apoObjects[i] = &roObject;
    });
    th.join();
    EXPECT_EQ(CountLinesWith(u"First attempt to get the storage object for this thread"), 1u);
    EXPECT_EQ(CountLinesWith(u"Found previously allocated UtilitiesDllPerThreadStorage object (" +
                             AddressText(apoObjects[i]) + u") on this thread"),
              1u);
    // The thread's end dumped the never-used property bag cache, made for the dump.
    EXPECT_EQ(
        CountLinesWith(
            u"~UtilitiesDllPerThreadStorage() XDevmodePropertyBagCache: Current cache contains 0 items"),
        1u);
  }

  // Two threads alive at once hold two objects.
  Gate oGate;
  std::atomic<UtilitiesDllPerThreadStorage*> apoAlive[2] = {};
  std::vector<std::thread> v;
  for (int i = 0; i < 2; ++i)
    v.emplace_back([&, i] {
      apoAlive[i] = &UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject();
      oGate.Wait();
    });
  while (apoAlive[0] == nullptr || apoAlive[1] == nullptr) std::this_thread::yield();
  EXPECT_NE(apoAlive[0].load(), apoAlive[1].load());
  oGate.Open();
  for (auto& th : v) th.join();
}

TEST_F(PerThreadStorageTest, ThreadThatNeverAskedLeavesNoTrace) {
  std::thread([] { EXPECT_EQ(SlotValue(), nullptr); }).join();
  EXPECT_EQ(CountLinesWith(u"UtilitiesDllPerThreadStorage"), 0u);
}

TEST_F(PerThreadStorageTest, PropertyBagCacheKeepsSharedElementsPerThread) {
  OdqSharedPtr<XDevmodeProperty> shpoProperty(
      new XDevmodeProperty(7, OdqSharedPtr<ByteBuffer>(new ByteBuffer(3, 1))));
  EXPECT_EQ(GlobalCaches::CheckXDevmodePropertyBagCache(42), nullptr);
  GlobalCaches::AddXDevmodePropertyBagCacheEntry(42, XDevmodePropertyBag{shpoProperty});
  XDevmodePropertyBag* pBag = GlobalCaches::CheckXDevmodePropertyBagCache(42);
  ASSERT_NE(pBag, nullptr);
  ASSERT_EQ(pBag->size(), 1u);
  EXPECT_EQ((*pBag)[0].get(), shpoProperty.get());
  std::thread([] { EXPECT_EQ(GlobalCaches::CheckXDevmodePropertyBagCache(42), nullptr); }).join();

  PCLHalftone oHalftone{SIZE{8, 8}, ByteBuffer(64, 0x80)};
  GlobalCaches::AddPCLHalftonesCacheEntry(CXString(u"screen"), oHalftone);
  PCLHalftone oFound;
  ASSERT_TRUE(GlobalCaches::CheckPCLHalftonesCache(CXString(u"screen"), oFound));
  EXPECT_EQ(oFound.first.cx, 8);
  EXPECT_EQ(oFound.second.size(), 64u);
  EXPECT_FALSE(GlobalCaches::CheckPCLHalftonesCache(CXString(u"Screen"), oFound));
}

// The unload path of the storage while other threads still hold its
// objects: the detaching thread folds their pools into its own and destroys
// them; blocks they still reference stay valid.
TEST_F(PerThreadStorageTest, UnloadWithOtherThreadsAliveFoldsTheirStorage) {
  constexpr int kThreads = 3;
  Gate oUsed[kThreads];
  Gate oUnloaded;
  std::vector<std::thread> vThreads;
  for (int i = 0; i < kThreads; ++i) {
    vThreads.emplace_back([&, i] {
      OdqSharedPtr<ByteBuffer> shpoKept(new ByteBuffer(100, static_cast<BYTE>(i)));
      GlobalCaches::AddXDevmodePropertyBagCacheEntry(
          1, XDevmodePropertyBag{OdqSharedPtr<XDevmodeProperty>(new XDevmodeProperty(1, shpoKept))});
      UtilitiesDllPerThreadStorage::GetExecutionContextStack();
      oUsed[i].Open();
      oUnloaded.Wait();
      // The storage was started anew: this thread gets a new object, and its
      // old count blocks still work.
      OdqSharedPtr<ByteBuffer> shpoCopy(shpoKept);
      EXPECT_EQ((*shpoCopy)[99], static_cast<BYTE>(i));
      // New count blocks come from the new object's pool, never from the
      // destroyed one that the thread used before.
      OdqSharedPtr<ByteBuffer> shpoNew(new ByteBuffer(1, 0));
      EXPECT_EQ(static_cast<void*>(&UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool()), SlotValue());
      EXPECT_EQ(GlobalCaches::CheckXDevmodePropertyBagCache(1), nullptr);
    });
  }
  for (auto& g : oUsed) g.Wait();
  // The detaching thread itself may or may not have an object of its own.
  UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject();

  UtilitiesDllPerThreadStorage::CleanUpDueToProcessDetach();
  EXPECT_EQ(GetUtilitiesDllTlsData(), TLS_OUT_OF_INDEXES);
  EXPECT_EQ(CountLinesWith(u"Found an unfreed thread-local storage object"), static_cast<size_t>(kThreads));
  EXPECT_EQ(CountLinesWith(u"during DLL_PROCESS_DETACH. Destroying it and freeing the memory."), 1u);
  // Uninitialised now: the cache getters refuse and leave the state alone;
  // the stack getter refuses once, then answers the default stack.
  EXPECT_THROW(UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache(),
               ExceptionAccessPriorToInitialization);
  EXPECT_THROW(UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache(),
               ExceptionAccessPriorToInitialization);
  EXPECT_THROW(UtilitiesDllPerThreadStorage::GetExecutionContextStack(),
               ExceptionAccessPriorToInitialization);
  ExecutionContextStack& roDefault = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  EXPECT_EQ(&UtilitiesDllPerThreadStorage::GetExecutionContextStack(), &roDefault);
  EXPECT_EQ(CountLinesWith(u"so we're returning a default ExecutionContextStack"), 2u);

  UtilitiesDllPerThreadStorage::InitializeDueToProcessAttach();
  EXPECT_NE(GetUtilitiesDllTlsData(), TLS_OUT_OF_INDEXES);
  EXPECT_NE(&UtilitiesDllPerThreadStorage::GetExecutionContextStack(), &roDefault);
  oUnloaded.Open();
  for (auto& th : vThreads) th.join();
}

// The real unload: the process ends while other threads still hold storage,
// shared pointers and caches, so the library's static destruction runs the
// process detach with them alive.
TEST_F(PerThreadStorageTest, ProcessEndWithOtherThreadsAliveIsClean) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Never destroyed: the threads still wait on them while the process ends.
        Gate* poUsed = new Gate[4];
        Gate* poNever = new Gate;
        for (int i = 0; i < 4; ++i) {
          std::thread([poUsed, poNever, i] {
            OdqSharedPtr<ByteBuffer> shpoKept(new ByteBuffer(10, 1));
            GlobalCaches::AddXDevmodePropertyBagCacheEntry(
                1, XDevmodePropertyBag{OdqSharedPtr<XDevmodeProperty>(new XDevmodeProperty(1, shpoKept))});
            poUsed[i].Open();
            poNever->Wait();
          }).detach();
        }
        for (int i = 0; i < 4; ++i) poUsed[i].Wait();
        OdqSharedPtr<ByteBuffer> shpoMain(new ByteBuffer(1, 0));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
