#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpacesId.h"
#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "ExecutionContextStack.h"
#include "GlobalCaches.h"
#include "OdqSharedPtr.h"
#include "PlatformTls.h"
#include "UtilitiesDllPerThreadStorage.h"

// A thread that sets this finds no memory where the code asks without a
// throw, as when the heap is exhausted. The thread sanitizer's runtime,
// which clang links into the program, has its own operator new, which stays.
#define SANITIZER_OWNS_NEW 0
#if defined(__clang__)
#if __has_feature(thread_sanitizer)
#undef SANITIZER_OWNS_NEW
#define SANITIZER_OWNS_NEW 1
#endif
#endif
constexpr bool kfOwnNothrowNew = !SANITIZER_OWNS_NEW;
thread_local bool t_fNoMemoryWithoutThrow = false;

#if !SANITIZER_OWNS_NEW
void* operator new(std::size_t cb, const std::nothrow_t&) noexcept {
  if (t_fNoMemoryWithoutThrow) return nullptr;
  try {
    return ::operator new(cb);
  } catch (...) {
    return nullptr;
  }
}
#endif

namespace {


std::u16string AddressText(const void* pv) {
  char sz[32];
  std::snprintf(sz, sizeof(sz), "0x%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pv)));
  return std::u16string(sz, sz + std::strlen(sz));
}

void* SlotValue() { return TlsGetValue(GetUtilitiesDllTlsData()); }

// A list of one integer record: feature 10 holding the value.
AttributeBytesIndexedList ThreadListOf(LONG lValue) {
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(lValue));
  return oList;
}

LONG ValueOf(const AttributeBytesIndexedList& kroList) {
  return kroList.GetIntegerValue(AttributeBytesFeatureId(10));
}

// The recorded messages that start a cache dump ("<prefix> <name>: Current
// cache ..."), in order, from the prefix on.
std::vector<std::u16string> DumpLines(const std::u16string& prefix) {
  std::vector<std::u16string> v;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
    const CXString& cs = line.oMessage.GetMessageText();
    const std::u16string text(cs.GetLpcwstr(), cs.GetLength());
    if (text.rfind(prefix + u" ", 0) == 0) v.push_back(text.substr(prefix.size() + 1));
  }
  return v;
}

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
    EXPECT_EQ(dbgtest::CountRecordedMessages(u"First attempt to get the storage object for this thread"), 1u);
    EXPECT_EQ(dbgtest::CountRecordedMessages(u"Found previously allocated UtilitiesDllPerThreadStorage object (" +
                             AddressText(apoObjects[i]) + u") on this thread"),
              1u);
    // The thread's end dumped the never-used property bag cache, made for the dump.
    EXPECT_EQ(
        dbgtest::CountRecordedMessages(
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

// A thread that ends with no memory for the caches its statistics are made
// of ends without them, and the program goes on.
TEST_F(PerThreadStorageTest, AThreadEndingWithNoMemoryForItsStatisticsEndsWithoutThem) {
  if (!kfOwnNothrowNew) GTEST_SKIP() << "the thread sanitizer's runtime allocates";
  std::thread([] {
    UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject();
    t_fNoMemoryWithoutThrow = true;
  }).join();
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"First attempt to get the storage object for this thread"), 1u);
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"~UtilitiesDllPerThreadStorage() XDevmodePropertyBagCache"), 0u);
}

TEST_F(PerThreadStorageTest, ThreadThatNeverAskedLeavesNoTrace) {
  std::thread([] { EXPECT_EQ(SlotValue(), nullptr); }).join();
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"UtilitiesDllPerThreadStorage"), 0u);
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

TEST_F(PerThreadStorageTest, AttributeBytesCachesPerNameSpaceAndDeviceSettingsCache) {
  std::thread([] {
    const AttributeBytesNameSpacesId oSpace5(5), oSpace1(1), oSpace9(9);
    AttributeBytesIndexedList oFound;
    // No cache for a name space until its first entry.
    EXPECT_FALSE(GlobalCaches::CheckXDevmodeAttributeBytesIndexedListCache(oSpace5, 7, oFound));
    GlobalCaches::AddXDevmodeAttributeBytesIndexedListCacheEntry(CXString(u"Five"), oSpace5, 7, ThreadListOf(50));
    GlobalCaches::AddXDevmodeAttributeBytesIndexedListCacheEntry(CXString(u"Later name"), oSpace5, 8, ThreadListOf(51));
    GlobalCaches::AddXDevmodeAttributeBytesIndexedListCacheEntry(CXString(u"One"), oSpace1, 7, ThreadListOf(10));

    const struct {
      LONG lSpace;
      DWORD dwKey;
      bool fHit;
      LONG lValue;
    } lookups[] = {{5, 7, true, 50}, {5, 8, true, 51}, {1, 7, true, 10}, {1, 8, false, 0}, {9, 7, false, 0}};
    for (const auto& c : lookups) {
      SCOPED_TRACE(testing::Message() << "space " << c.lSpace << " key " << c.dwKey);
      AttributeBytesIndexedList oList = ThreadListOf(-1);
      EXPECT_EQ(GlobalCaches::CheckXDevmodeAttributeBytesIndexedListCache(AttributeBytesNameSpacesId(c.lSpace),
                                                                          c.dwKey, oList),
                c.fHit);
      EXPECT_EQ(ValueOf(oList), c.fHit ? c.lValue : -1);  // a miss leaves the list alone
    }

    EXPECT_FALSE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(3, oFound));
    GlobalCaches::AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(3, ThreadListOf(30));
    ASSERT_TRUE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(3, oFound));
    EXPECT_EQ(ValueOf(oFound), 30);
    // Values are copies: changing the one handed out leaves the cached one.
    oFound.SetAttributeBytes(AttributeBytesFeatureId(10), AttributeBytesIntegerValue(31));
    ASSERT_TRUE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(3, oFound));
    EXPECT_EQ(ValueOf(oFound), 30);

    // The other thread sees none of it.
    std::thread([&] {
      AttributeBytesIndexedList oOther;
      EXPECT_FALSE(GlobalCaches::CheckXDevmodeAttributeBytesIndexedListCache(oSpace5, 7, oOther));
      EXPECT_FALSE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(3, oOther));
    }).join();

    GlobalCaches::AddPCLHalftonesCacheEntry(CXString(u"screen"), PCLHalftone{SIZE{1, 1}, ByteBuffer(1, 0)});
    GetDebugMessageManager().ClearRecordedLines();
    GlobalCaches::DumpCacheStatistics(u"Stats");
    // Property bags, the name spaces by id (the first name kept), device
    // settings; never the halftones.
    const std::vector<std::u16string> expected = {
        u"XDevmodePropertyBagCache: Current cache contains 0 items (max 0, prune 0, factors=4,-1,-3). Stats: "
        u"Tested 0. Hit 0. 0 hit percent",
        u"One: Current cache contains 1 items (max 0, prune 0, factors=4,-1,-3). Stats: Tested 2. Hit 1. 50 hit "
        u"percent",
        u"Five: Current cache contains 2 items (max 0, prune 0, factors=4,-1,-3). Stats: Tested 2. Hit 2. 100 hit "
        u"percent",
        u"DeviceSettingsManager Cache: Current cache contains 1 items (max 0, prune 0, factors=4,-1,-3). Stats: "
        u"Tested 3. Hit 2. 66 hit percent",
    };
    EXPECT_EQ(DumpLines(u"Stats"), expected);
    GetDebugMessageManager().ClearRecordedLines();
  }).join();
  // The thread's end dumps the same caches again.
  const std::vector<std::u16string> vAtExit = DumpLines(u"~UtilitiesDllPerThreadStorage()");
  ASSERT_EQ(vAtExit.size(), 4u);
  EXPECT_EQ(vAtExit[1].substr(0, 4), u"One:");
  EXPECT_EQ(vAtExit[3].substr(0, 28), u"DeviceSettingsManager Cache:");
}

TEST_F(PerThreadStorageTest, DumpOnAThreadThatNeverUsedTheCaches) {
  std::thread([] {
    GlobalCaches::DumpCacheStatistics(u"Fresh");
    const std::vector<std::u16string> v = DumpLines(u"Fresh");
    ASSERT_EQ(v.size(), 2u);  // the name-space set is still empty
    EXPECT_EQ(v[0].substr(0, 60), u"XDevmodePropertyBagCache: Current cache contains 0 items (ma");
    EXPECT_EQ(v[1].substr(0, 63), u"DeviceSettingsManager Cache: Current cache contains 0 items (ma");
  }).join();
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
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"Found an unfreed thread-local storage object"), static_cast<size_t>(kThreads));
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"during DLL_PROCESS_DETACH. Destroying it and freeing the memory."), 1u);
  // Uninitialised now: the cache getters refuse and leave the state alone;
  // the stack getter refuses once, then answers the default stack.
  const struct {
    void* (*pfnGetter)();
    const char16_t* pszWhat;
  } getters[] = {
      {&UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache, u"XDevmode PropertyBag Cache"},
      {&UtilitiesDllPerThreadStorage::GetXDevmodeAttributeBytesIndexedListCache,
       u"XDevmode AttributeBytesIndexedList Cache"},
      {&UtilitiesDllPerThreadStorage::GetDeviceSettingsManagerCache, u"DeviceSettingsManager Cache"},
      {&UtilitiesDllPerThreadStorage::GetPCLHalftonesCache, u"PCL Halftones Cache"},
  };
  for (int iRound = 0; iRound < 2; ++iRound) {
    for (const auto& g : getters) {
      try {
        g.pfnGetter();
        ADD_FAILURE() << "no refusal";
      } catch (const ExceptionAccessPriorToInitialization& e) {
        const CXString cs = e.GetExceptionMesage();
        EXPECT_EQ(std::u16string(cs.GetLpcwstr(), cs.GetLength()),
                  u"Can't get the " + std::u16string(g.pszWhat) +
                      u"! geUtilitiesDllPerThreadStorageInitializedState == UDPTS_UNINITIALIZED. Tell Selvo if you "
                      u"see this message and leave it open so a debugger can be attached to determine the cause.");
      }
    }
  }
  EXPECT_THROW(UtilitiesDllPerThreadStorage::GetExecutionContextStack(),
               ExceptionAccessPriorToInitialization);
  ExecutionContextStack& roDefault = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  EXPECT_EQ(&UtilitiesDllPerThreadStorage::GetExecutionContextStack(), &roDefault);
  EXPECT_EQ(dbgtest::CountRecordedMessages(u"so we're returning a default ExecutionContextStack"), 2u);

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
