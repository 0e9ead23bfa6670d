/*
 * Checks that a critical resource lets its owning thread enter again while it shuts other threads
 * out, both when used directly and through scoped locks. The tests probe from a second thread:
 * breakIfContention writes a debug line when it finds the resource held elsewhere, and the helpers
 * count those lines in the global debug message manager. The recorded lines are therefore shared
 * state, and each probe clears them before it counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "DebugMessageManager.h"
#include "OwnedCriticalResource.h"
#include "StaticLibCriticalResource.h"

namespace {

const std::u16string kContentionText = u"should never contend is held by another thread";

size_t ContentionReports() {
  size_t n = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (std::u16string(line.csLine.GetLpcwstr(), line.csLine.GetLength()).find(kContentionText) !=
        std::u16string::npos)
      ++n;
  return n;
}

// Whether another thread finds the resource held (breakIfContention reports
// exactly then, as no debugger is attached).
bool HeldByAnotherThread(volatile CriticalResource& r) {
  // Lines left by an earlier probe would be counted as well, so the record is emptied first.
  GetDebugMessageManager().ClearRecordedLines();
  // The probe needs a thread of its own, because the owner may re-enter and would report nothing.
  // Joining at once makes sure the line is recorded before it is counted.
  std::thread([&r] { r.breakIfContention(); }).join();
  return ContentionReports() == 1;
}

// Constructed during static initialization, unlike the local resources in the tests.
StaticLibCriticalResource gsoStaticResource;

}  // namespace

TEST(CriticalResourceTest, IsInitializedAfterConstruction) {
  CriticalResource r;
  EXPECT_TRUE(r.IsInitialized());
  EXPECT_TRUE(gsoStaticResource.IsInitialized());
  // Pins the object's size, so adding a member or a virtual method to the class fails here.
  EXPECT_EQ(sizeof(CriticalResource), 40u);
}

TEST(CriticalResourceTest, ReentrantForTheOwnerExclusiveForOthers) {
  CriticalResource r;
  EXPECT_FALSE(HeldByAnotherThread(r));
  r.acquireOwnership();
  r.acquireOwnership();  // the owner enters again without blocking
  EXPECT_TRUE(HeldByAnotherThread(r));
  r.releaseOwnership();
  EXPECT_TRUE(HeldByAnotherThread(r)) << "one release per acquire";
  r.releaseOwnership();
  EXPECT_FALSE(HeldByAnotherThread(r));
}

TEST(CriticalResourceTest, BreakIfContentionLeavesTheSectionAsItWas) {
  CriticalResource r;
  GetDebugMessageManager().ClearRecordedLines();
  r.breakIfContention();  // free
  EXPECT_FALSE(HeldByAnotherThread(r));
  {
    OwnedCriticalResource lock(r);
    GetDebugMessageManager().ClearRecordedLines();
    r.breakIfContention();  // held by the calling thread
    EXPECT_EQ(ContentionReports(), 0u);
    EXPECT_TRUE(HeldByAnotherThread(r));
  }
  EXPECT_FALSE(HeldByAnotherThread(r));
}

TEST(CriticalResourceTest, OwnedResourceExcludesOtherThreads) {
  // Nested scoped locks on several threads around a plain counter: any gap in
  // the exclusion loses increments (and shows under the thread sanitizer).
  CriticalResource r;
  long long counter = 0;
  constexpr int kThreads = 4;
  constexpr int kIterations = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kIterations; ++i) {
        OwnedCriticalResource outer(r);
        OwnedCriticalResource inner(r);
        // The plain read and write are not atomic; only the lock keeps two threads from storing
        // the same value. With 4 threads of 20000 rounds the total must be 80000.
        counter = counter + 1;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, static_cast<long long>(kThreads) * kIterations);
  EXPECT_FALSE(HeldByAnotherThread(r));
}

TEST(CriticalResourceTest, StaticLibResourceIsHeldThroughOwned) {
  {
    OwnedCriticalResource lock(gsoStaticResource);
    // A second scoped lock on the same thread must not block, or the test would hang here.
    OwnedCriticalResource again(gsoStaticResource);
    EXPECT_TRUE(HeldByAnotherThread(gsoStaticResource));
  }
  EXPECT_FALSE(HeldByAnotherThread(gsoStaticResource));
}

TEST(CriticalResourceTest, FacilityLockIsTheOneTheDebugMessageFacilityHolds) {
  StaticLibCriticalResource& roFacility = DebugMessageManager::GetCriticalResourceRef();
  EXPECT_TRUE(roFacility.IsInitialized());
  EXPECT_FALSE(HeldByAnotherThread(roFacility));
  {
    // Held through the facility's own name, seen held through the reference.
    OwnedCriticalResource lock(DebugMessageManager::m_scDebugMessageFacilityResource);
    EXPECT_TRUE(HeldByAnotherThread(DebugMessageManager::GetCriticalResourceRef()));
  }
  EXPECT_FALSE(HeldByAnotherThread(roFacility));
}
