// The model library's object per thread: one per thread in creation order,
// its pools, constants and context sets, thread detach and unload.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CapabilityId.h"
#include "ContextSet.h"
#include "CoreDllPerThreadStorage.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "OptionValue.h"
#include "PlatformTls.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestIds.h"
#include "ValueId.h"

using namespace recordedreports;
namespace DM = DataModelIds;
using Storage = CoreDllPerThreadStorage;

namespace {

using ordantest::F;

// Takes the calling thread's object, creating it on the first call, so a bare Mine() also serves
// to put a thread on the list.
Storage* Mine() { return Storage::GetCoreDllPerThreadStorageObjectWorker(); }

// Counts instead of searching, so a duplicate entry shows up as 2 and a missing one as 0. The list
// is held in a local so that begin and end belong to the same container. The pointer is compared
// and never followed, which lets callers ask about an object that is already gone.
size_t TimesListed(const Storage* kpo) {
  const auto v = Storage::GetAllocatedObjects();
  return static_cast<size_t>(std::count(v.begin(), v.end(), kpo));
}

// A thread that takes its object, runs a step, and waits to be let go.
class HoldingThread {
 public:
  // Returns once the new thread has its object and has finished the step. Two holders built one
  // after the other therefore get their objects in that order, and Object() can be read without
  // the lock.
  explicit HoldingThread(std::function<void()> fnWhileHolding = nullptr) {
    m_thread = std::thread([this, fnWhileHolding] {
      m_poObject = Mine();
      if (fnWhileHolding) fnWhileHolding();
      // The lock is taken after the step, so the step runs without it. The write to m_poObject
      // comes before m_fReady is set under the lock, which makes it visible to the constructor
      // when its wait ends.
      std::unique_lock<std::mutex> lock(m_mutex);
      m_fReady = true;
      m_cv.notify_all();
      // Waiting gives up the mutex, which is what lets the constructor go on. The predicate covers
      // spurious wakeups and keeps the thread here until m_fGo is set.
      m_cv.wait(lock, [this] { return m_fGo; });
      // Runs with m_mutex held and before the thread exits, so its per-thread slot can still be
      // used. A step that called Release on this same holder would block on that mutex for good.
      if (m_fnAtEnd) m_fnAtEnd();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_fReady; });
  }
  // Joins even when a failed ASSERT leaves the test early; destroying a std::thread that is still
  // joinable would end the process.
  ~HoldingThread() { Release(); }
  // Lets the thread end, after running the step on it.
  void Release(std::function<void()> fnAtEnd = nullptr) {
    // A second call stops here and drops its step. This makes the destructor harmless after an
    // explicit Release.
    if (!m_thread.joinable()) return;
    {
      // The step and the flag change under one lock, so the woken thread can't see m_fGo without
      // also seeing its step.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_fnAtEnd = std::move(fnAtEnd);
      m_fGo = true;
    }
    m_cv.notify_all();
    // Callers inspect the list right after Release, so the thread's exit must be complete by then,
    // not merely under way.
    m_thread.join();
  }
  // Good for identity checks at any time, but after Release it may point to a destroyed object.
  const Storage* Object() const { return m_poObject; }

 private:
  // Started in the constructor body, not in an initializer: the members below it, which the thread
  // uses, are fully built by then.
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_fReady = false;
  bool m_fGo = false;
  std::function<void()> m_fnAtEnd;
  const Storage* m_poObject = nullptr;
};

TEST(CoreDllPerThreadStorageTest, OneObjectPerThreadListedOnceInCreationOrder) {
  Storage* poMain = Mine();
  EXPECT_EQ(Mine(), poMain);
  EXPECT_EQ(TimesListed(poMain), 1u);

  HoldingThread a;
  HoldingThread b;
  ASSERT_NE(a.Object(), b.Object());
  ASSERT_NE(a.Object(), poMain);
  const auto listed = Storage::GetAllocatedObjects();
  const auto posA = std::find(listed.begin(), listed.end(), a.Object());
  const auto posB = std::find(listed.begin(), listed.end(), b.Object());
  ASSERT_NE(posA, listed.end());
  // Neighbouring positions prove order and also that nothing was listed in between. The ASSERT
  // above keeps posA + 1 from stepping past the end.
  EXPECT_EQ(posB, posA + 1);
  EXPECT_EQ(TimesListed(a.Object()), 1u);

  // A detached thread's object leaves the list; the others keep their order.
  const Storage* kpoA = a.Object();
  a.Release();
  EXPECT_EQ(TimesListed(kpoA), 0u);
  EXPECT_EQ(TimesListed(b.Object()), 1u);
  EXPECT_EQ(TimesListed(poMain), 1u);
}

TEST(CoreDllPerThreadStorageTest, ThreadThatNeverUsedTheLibraryDetachesQuietly) {
  ClearReports();
  const auto before = Storage::GetAllocatedObjects();
  // The new thread calls detach without ever calling Mine(), so there is no object to remove.
  // Comparing whole lists also catches a changed order.
  OnNewThread([] { Storage::CleanUpDueToThreadDetach(false); });
  EXPECT_EQ(Storage::GetAllocatedObjects(), before);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST(CoreDllPerThreadStorageTest, NineteenPoolsWithTheirRefillCounts) {
  struct Row {
    Storage::PoolEnum ePool;
    const char16_t* pszName;
    int iPerRefill;
  } const rows[] = {
      {Storage::POOL_CONSTRAINTMKIIOPTIONS, u"ConstraintMkIIOptions", 100},
      {Storage::POOL_ATTRIBUTE, u"Attribute", 300},
      {Storage::POOL_BOOLEANVALUE, u"BooleanValue", 40},
      {Storage::POOL_CAPABILITYID, u"CapabilityId", 200},
      {Storage::POOL_DIMENSIONVALUE, u"DimensionValue", 25},
      {Storage::POOL_FEATUREID, u"FeatureId", 400},
      {Storage::POOL_INTEGERVALUE, u"IntegerValue", 50},
      {Storage::POOL_LISTOFATTRIBUTES, u"ListOfAttributes", 40},
      {Storage::POOL_LISTOFVALUES, u"ListOfValues", 60},
      {Storage::POOL_LISTOFVALUESITEMID, u"ListOfValuesItemId", 180},
      {Storage::POOL_OPTIONVALUE, u"OptionValue", 280},
      {Storage::POOL_RANGEOFDIMENSIONVALUE, u"RangeOfDimensionValue", 30},
      {Storage::POOL_RANGEOFINTEGERVALUE, u"RangeOfIntegerValue", 45},
      {Storage::POOL_STRINGVALUE, u"StringValue", 40},
      {Storage::POOL_VALUEID, u"ValueId", 300},
      {Storage::POOL_FEATURECHANGENOTIFICATION, u"FeatureChangeNotification", 80},
      {Storage::POOL_FEATURECHANGEOBSERVERSUBJECT, u"FeatureChangeObserverSubject", 2500},
      {Storage::POOL_SETOFSETTINGIDS, u"SetOfSettingIds", 45},
      {Storage::POOL_VALUEDICTIONARYENTRY, u"ValueDictionaryEntry", 250},
  };
  // Stops the test when a pool is added to the enum without a row here. The loop then checks that
  // each row sits at the index equal to its enum value.
  ASSERT_EQ(std::size(rows), size_t(Storage::POOL_COUNT));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(Narrow(rows[i].pszName));
    EXPECT_EQ(size_t(rows[i].ePool), i);
    const FixedBlockSizeMemoryPool& kroPool = Mine()->GetMemoryPool(rows[i].ePool);
    std::u16string text(512, u'\0');
    // The returned count is taken to include the closing null, hence one less.
    text.resize(kroPool.GetDumpDisplayString(text.data(), 512, false) - 1);
    // rfind with position 0 can match at the start alone, so this is a prefix test. The ": New "
    // after the name keeps "ListOfValues" from matching the dump of "ListOfValuesItemId".
    EXPECT_EQ(text.rfind(u"MemoryPool-" + std::u16string(rows[i].pszName) + u": New ", 0), 0u) << Narrow(text);
    // The words on both sides pin the whole number: " chunks of 40 blocks" isn't found in " chunks
    // of 400 blocks".
    const std::u16string perRefill = u" chunks of " + Str(CXString::FormatString(u"%d", rows[i].iPerRefill)) + u" blocks";
    EXPECT_NE(text.find(perRefill), std::u16string::npos) << Narrow(text);
  }
}

TEST(CoreDllPerThreadStorageTest, ConstantFeatureIdsAreMadeOnceAndOthersAnswerTheJob) {
  const int32_t table[] = {1, 2, 188, 189, 197, 198, 199, 200, 210, 332, 567, 636, 638, 642, 827};
  for (int32_t n : table) {
    SCOPED_TRACE(n);
    ClearReports();
    const FeatureId& first = FeatureId::GetConstantFeatureId(F(n));
    EXPECT_EQ(first.GetFeatureEnum(), n);
    // Equal addresses, not just equal values, show that the second request built nothing new.
    EXPECT_EQ(&FeatureId::GetConstantFeatureId(F(n)), &first);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  ClearReports();
  const FeatureId& job = FeatureId::GetConstantFeatureId(DM::FEAT_JOB);
  const FeatureId& five = FeatureId::GetConstantFeatureId(DataModelIds::FEAT_MS_COPIES);
  // Two requests were made but one report is expected: the job feature is a known constant, and
  // the other one falls back to it with a report.
  EXPECT_EQ(CountReports(u"Request for a non-existent constant FeatureId, "), 1u);
  EXPECT_EQ(CountReports(u"May need to add a new member to CoreDllPerThreadStorage."), 1u);
  EXPECT_EQ(&five, &job);
  EXPECT_EQ(&FeatureId::GetConstantFeatureId(DM::FEAT_JOB), &job);
  // Another thread has constants of its own.
  const FeatureId* pOther = nullptr;
  // The pointer outlives the thread that owned the constant, so it is compared below and not
  // dereferenced.
  OnNewThread([&] { pOther = &FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL); });
  EXPECT_NE(pOther, &FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL));
}

TEST(CoreDllPerThreadStorageTest, ConstantSettingIdentifiersAndTheJobRowForOthers) {
  const int32_t table[] = {2, 188, 189, 197, 198, 199, 200, 286};
  for (int32_t n : table) {
    SCOPED_TRACE(n);
    ClearReports();
    const SettingIdentifier& id = SettingIdentifier::GetConstantFeatureIdWithContext(F(n));
    EXPECT_EQ(&SettingIdentifier::GetConstantFeatureIdWithContext(F(n)), &id);
    // Holds for 188 as well, since an item index doesn't change the leaf feature. The equality
    // check below is what tells item 0 from the plain feature.
    EXPECT_EQ(id.GetLeafFeatureEnum(), n);
    // "pages" is item 0 of its list; every other row is the plain feature.
    EXPECT_EQ(id, n == 188 ? SettingIdentifier(F(n), 0u) : SettingIdentifier(F(n)));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  ClearReports();
  const SettingIdentifier& five = SettingIdentifier::GetConstantFeatureIdWithContext(DataModelIds::FEAT_MS_COPIES);
  EXPECT_EQ(CountReports(u"Request for a non-existent constant SettingIdWithContext, "), 1u);
  EXPECT_EQ(&five, &SettingIdentifier::GetConstantFeatureIdWithContext(DM::FEAT_JOB));
  EXPECT_TRUE(five.IsFeatJob());
}

TEST(CoreDllPerThreadStorageTest, ConstantCapabilityIdsMatchBothColumns) {
  const std::pair<int32_t, DM::CapabilityTypeEnum> table[] = {{2, DM::CAPTYPE_SUPPORTED_FEATURES},
                                                              {63, DM::CAPTYPE_SUPPORTED_VALUES},
                                                              {153, DM::CAPTYPE_SUPPORTED_VALUES},
                                                              {162, DM::CAPTYPE_SUPPORTED_VALUES},
                                                              {635, DM::CAPTYPE_SUPPORTED_VALUES}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.first);
    ClearReports();
    CapabilityId& id = CapabilityId::GetConstantCapabilityId(F(row.first), row.second);
    EXPECT_EQ(&CapabilityId::GetConstantCapabilityId(F(row.first), row.second), &id);
    EXPECT_EQ(id.GetFeatureEnum(), row.first);
    EXPECT_EQ(id.GetCapabilityTypeEnum(), row.second);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  // "media" is in the table with another type: outside it.
  ClearReports();
  CapabilityId& media = CapabilityId::GetConstantCapabilityId(DataModelIds::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_FEATURES);
  EXPECT_EQ(CountReports(u"Request for a non-existent constant CapabilityId, "), 1u);
  // The report must name the type that was asked for. Both counts are read before the next request
  // can add reports of its own.
  EXPECT_EQ(CountReports(u"CAPTYPE_SUPPORTED_FEATURES"), 1u);
  EXPECT_EQ(&media, &CapabilityId::GetConstantCapabilityId(DM::FEAT_JOB, DM::CAPTYPE_SUPPORTED_FEATURES));
}

TEST(CoreDllPerThreadStorageTest, ContextSetCacheKeepsTheFirstSetOfAKind) {
  // Runs on a thread of its own, so key 1000 goes into that thread's cache and not into the main
  // thread's.
  OnNewThread([] {
    Storage* po = Mine();
    ContextSet first;
    first.Add(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT));
    ContextSet second;
    second.Add(SettingIdentifier(DataModelIds::FEAT_COVER_BACK));
    second.Add(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION));
    EXPECT_EQ(po->FindConstantContextSet(1000), nullptr);
    const ContextSet& cached = po->AddConstantContextSet(1000, std::move(first));
    // The key is taken, so the set already stored comes back. The sizes tell the two apart: the
    // first set has one entry and the second has two, and the cached one must still have one.
    EXPECT_EQ(&po->AddConstantContextSet(1000, std::move(second)), &cached);
    EXPECT_EQ(cached.GetSize(), 1u);
    EXPECT_EQ(po->FindConstantContextSet(1000), &cached);
    // The named accessors go through the same cache.
    const ContextSet& job = ContextSet::Job();
    EXPECT_EQ(po->FindConstantContextSet(0), &job);
  });
}

// A block freed on another thread after its first owner detached goes to the
// freeing thread's pool and serves that thread's next request.
TEST(CoreDllPerThreadStorageTest, ValueMadeOnOneThreadFreedOnAnotherAfterTheFirstDetached) {
  OptionValue* poValue = nullptr;
  OnNewThread([&] { poValue = new OptionValue(ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)); });
  ASSERT_NE(poValue, nullptr);
  OnNewThread([&] {
    // The value must stay readable although the thread that allocated it has ended.
    EXPECT_EQ(static_cast<const ValueId&>(poValue->GetValue()).GetValueEnum(), 7070);
    // The address is saved before the delete, for comparison with the next block handed out.
    void* pvFreed = poValue;
    delete poValue;
    OptionValue* poNext = new OptionValue(ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE));
#if !defined(ORDAN_PLAIN_POOLS)
    // With pooling, the block freed last is handed out first. Another OptionValue allocated or
    // freed between the delete and the new would break this match.
    EXPECT_EQ(static_cast<void*>(poNext), pvFreed);
#else
    (void)pvFreed;
#endif
    EXPECT_EQ(static_cast<const ValueId&>(poNext->GetValue()).GetValueEnum(), 7071);
    delete poNext;
  });
}

// The unload scenarios run in a child process: they end the library's
// per-thread storage for good.
struct UnloadStep {
  // One recorded unload step: an object with a pool index while its pools are combined, or with -1
  // for the step that ends that object.
  const Storage* kpo;
  int iPool;
};
// The observer is a plain function pointer and can't capture, so it finds its vector here. Set
// this before installing RecordStep, which neither checks for null nor takes a lock.
std::vector<UnloadStep>* gpvSteps = nullptr;
void RecordStep(const Storage* kpo, int iPool) { gpvSteps->push_back({kpo, iPool}); }

// Ends the child without running static destructors or exit handlers, so the storage already torn
// down isn't touched again. Locals of the caller aren't destroyed either. Status 0 means that no
// check failed.
[[noreturn]] void ExitWith(const std::string& krsErrors) {
  if (!krsErrors.empty()) std::fputs(krsErrors.c_str(), stderr);
  std::fflush(stderr);
  _exit(krsErrors.empty() ? 0 : 1);
}

// Needs a local string named errors. A failed check is noted and the run goes on, so one child can
// report several; gtest's own EXPECT failures inside a child wouldn't reach the parent.
#define CHILD_CHECK(cond) \
  if (!(cond)) errors += std::string("failed: " #cond "\n")

void UnloadWithTwoOtherThreadsAndExit() {
  std::string errors;
  std::vector<UnloadStep> steps;
  gpvSteps = &steps;
  Storage* poMain = Mine();
  // Each holder keeps pooled members: a constant identifier of its own.
  HoldingThread a([&] { FeatureId::GetConstantFeatureId(DM::FEAT_MEDIA_COL); });
  HoldingThread b([&] { FeatureId::GetConstantFeatureId(DataModelIds::FEAT_MEDIA_COL_DATABASE); });
  Storage::SetUnloadStepObserver(&RecordStep);
  // Both holders are still blocked in their wait, so their objects are listed and in place while
  // this thread takes them apart.
  Storage::CleanUpDueToProcessDetach();
  Storage::SetUnloadStepObserver(nullptr);

  std::vector<std::pair<const Storage*, int>> expected;
  // Holders come in creation order, each with its pools from 0 upward and then -1. With 19 pools
  // that is 20 steps per holder, and the main object's single step makes 41.
  for (const Storage* kpo : {a.Object(), b.Object()}) {
    for (int i = 0; i < Storage::POOL_COUNT; ++i) expected.emplace_back(kpo, i);
    expected.emplace_back(kpo, -1);
  }
  // The unloading thread's own object goes last and has no pool steps, because the others are
  // combined into it.
  expected.emplace_back(poMain, -1);
  std::vector<std::pair<const Storage*, int>> actual;
  for (const UnloadStep& s : steps) actual.emplace_back(s.kpo, s.iPool);
  CHILD_CHECK(actual == expected);
  CHILD_CHECK(Storage::GetAllocatedObjects().empty());
  CHILD_CHECK(Storage::GetTlsIndex() == TLS_OUT_OF_INDEXES);

  // A later thread detach does nothing.
  steps.clear();
  Storage::SetUnloadStepObserver(&RecordStep);
  // Runs the detach by hand on a thread whose object is already destroyed; its normal exit
  // follows. Both holders are joined before the observer is removed, so a stray step would be
  // recorded.
  a.Release([] { Storage::CleanUpDueToThreadDetach(false); });
  b.Release();
  Storage::SetUnloadStepObserver(nullptr);
  CHILD_CHECK(steps.empty());
  ExitWith(errors);
}

// The unloading thread has no object: the first listed one is adopted and
// nothing is combined.
void UnloadAdoptingTheOnlyObjectAndExit() {
  std::string errors;
  std::vector<UnloadStep> steps;
  gpvSteps = &steps;
  const Storage* kpoOther = nullptr;
  {
    HoldingThread holder;
    kpoOther = holder.Object();
    // The main thread's object goes first, as at its own detach.
    Storage::CleanUpDueToThreadDetach(false);
    CHILD_CHECK(Storage::GetAllocatedObjects() == std::vector<const Storage*>{kpoOther});
    Storage::SetUnloadStepObserver(&RecordStep);
    Storage::CleanUpDueToProcessDetach();
    Storage::SetUnloadStepObserver(nullptr);
    // Let go after the observer is removed, so the thread's own exit can't add to the steps
    // checked below.
    holder.Release();
  }
  // The size test comes first and guards the access to steps[0]. A single -1 step shows that no
  // pool was combined.
  CHILD_CHECK(steps.size() == 1u && steps[0].kpo == kpoOther && steps[0].iPool == -1);
  CHILD_CHECK(Storage::GetAllocatedObjects().empty());
  CHILD_CHECK(Storage::GetTlsIndex() == TLS_OUT_OF_INDEXES);
  ExitWith(errors);
}

// No object at all: only the slot is given back, and a new one can be taken.
void UnloadWithoutObjectsAndExit() {
  std::string errors;
  Storage::CleanUpDueToThreadDetach(false);
  CHILD_CHECK(Storage::GetAllocatedObjects().empty());
  Storage::CleanUpDueToProcessDetach();
  CHILD_CHECK(Storage::GetTlsIndex() == TLS_OUT_OF_INDEXES);
  Storage::InitializeDueToProcessAttach();
  CHILD_CHECK(Storage::GetTlsIndex() != TLS_OUT_OF_INDEXES);
  // The order matters: Mine() creates the object that the size on the right then counts.
  CHILD_CHECK(Mine() != nullptr && Storage::GetAllocatedObjects().size() == 1u);
  ExitWith(errors);
}

TEST(CoreDllPerThreadStorageTest, UnloadCombinesOtherThreadsPoolsThenDestroysAll) {
  // The threadsafe style starts the test program afresh for each child instead of merely forking,
  // which suits scenarios that start threads. Each scenario ends in its own process, so a slot
  // given back in one doesn't affect the next or the tests in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(UnloadWithTwoOtherThreadsAndExit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(UnloadAdoptingTheOnlyObjectAndExit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(UnloadWithoutObjectsAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

#undef CHILD_CHECK
