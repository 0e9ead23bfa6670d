// The register of a module's live objects: entering and leaving it, the
// reports of a double entry and of a removal of an unknown object, and the
// janitor that releases what a host forgot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTrackerAndJanitor.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace {

// A reference-counted object that registers itself as the tracked class of a
// plug-in does, and keeps a log of its releases.
class TrackedThing {
 public:
  TrackedThing(ObjectTrackerAndJanitor<TrackedThing>& roTracker, std::vector<const TrackedThing*>& rvLog)
      : m_roTracker(roTracker), m_rvReleaseLog(rvLog) {
    m_roTracker.StartTrackingThisObject(this);
  }
  void AddRef() { ++m_lRefs; }
  void Release() {
    m_rvReleaseLog.push_back(this);
    if (--m_lRefs == 0) {
      m_roTracker.StopTrackingThisObject(this);
      delete this;
    }
  }
  LONG m_lRefs = 1;

 private:
  ObjectTrackerAndJanitor<TrackedThing>& m_roTracker;
  std::vector<const TrackedThing*>& m_rvReleaseLog;
};

constexpr char16_t kszPlugIn[] = u"PtPcProvider Plug-in";

class ObjectTrackerAndJanitorTest : public RecordingTest {
 protected:
  std::vector<const TrackedThing*> m_vReleases;
};

TEST_F(ObjectTrackerAndJanitorTest, ObjectsLeaveOnTheirLastReleaseAndAnUnknownRemovalIsReported) {
  ObjectTrackerAndJanitor<TrackedThing> oTracker(kszPlugIn);
  TrackedThing* pFirst = new TrackedThing(oTracker, m_vReleases);
  TrackedThing* pSecond = new TrackedThing(oTracker, m_vReleases);
  EXPECT_EQ(oTracker.GetTrackedCount(), 2u);
  pFirst->AddRef();
  pFirst->Release();
  EXPECT_TRUE(oTracker.IsTracked(pFirst));
  pFirst->Release();
  pSecond->Release();
  EXPECT_EQ(oTracker.GetTrackedCount(), 0u);
  EXPECT_EQ(CountReports(u"(iterTObjectPtrToErase != m_setTObjectPtrs.end())"), 0u);

  // A third removal, of a pointer already gone.
  oTracker.StopTrackingThisObject(pSecond);
  EXPECT_EQ(CountReports(u"(iterTObjectPtrToErase != m_setTObjectPtrs.end())"), 1u);
  EXPECT_EQ(CountReports(u"it is NOT part of our tracking container. Did it get deleted twice! Not expecting this to "
                         u"happen with this class in this plug-in, PtPcProvider Plug-in."),
            1u);
  EXPECT_EQ(oTracker.GetTrackedCount(), 0u);
}

TEST_F(ObjectTrackerAndJanitorTest, ASecondRegistrationIsReportedAndChangesNothing) {
  ObjectTrackerAndJanitor<TrackedThing> oTracker(kszPlugIn);
  TrackedThing* pThing = new TrackedThing(oTracker, m_vReleases);
  oTracker.StartTrackingThisObject(pThing);
  EXPECT_EQ(CountReports(u"(pairInsertResult.second)"), 1u);
  EXPECT_EQ(CountReports(u"into the container. It must already be in there. Not expecting to track the same pointer "
                         u"more than once with this class in this plug-in, PtPcProvider Plug-in!"),
            1u);
  EXPECT_EQ(oTracker.GetTrackedCount(), 1u);
  pThing->Release();
  EXPECT_EQ(oTracker.GetTrackedCount(), 0u);
  EXPECT_EQ(CountReports(u"(iterTObjectPtrToErase != m_setTObjectPtrs.end())"), 0u);
}

TEST_F(ObjectTrackerAndJanitorTest, JanitorReleasesEachRemainingObjectOnceInAddressOrder) {
  struct Case {
    const char* name;
    int iObjects;
    int iExtraReferences;  // held on every object besides the host's one
  };
  const Case kCases[] = {{"none left", 0, 0}, {"one forgotten", 1, 0}, {"three forgotten", 3, 0},
                         {"two still referenced twice", 2, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearReports();
    m_vReleases.clear();
    auto apoTracker = std::make_unique<ObjectTrackerAndJanitor<TrackedThing>>(kszPlugIn);
    std::vector<std::unique_ptr<TrackedThing>> vSurvivors;
    std::vector<const TrackedThing*> vExpected;
    for (int i = 0; i < c.iObjects; ++i) {
      TrackedThing* pThing = new TrackedThing(*apoTracker, m_vReleases);
      for (int j = 0; j < c.iExtraReferences; ++j) pThing->AddRef();
      vExpected.push_back(pThing);
      if (c.iExtraReferences != 0) vSurvivors.emplace_back(pThing);
    }
    std::sort(vExpected.begin(), vExpected.end());
    apoTracker.reset();  // the module unloads
    EXPECT_EQ(m_vReleases, vExpected);
    // Objects that died in the loop left the register alone: no report.
    EXPECT_EQ(CountReports(u"(iterTObjectPtrToErase != m_setTObjectPtrs.end())"), 0u);
    for (const auto& apoSurvivor : vSurvivors) EXPECT_EQ(apoSurvivor->m_lRefs, c.iExtraReferences);
  }
}

TEST_F(ObjectTrackerAndJanitorTest, PlugInNameIsCutTo63Characters) {
  const std::u16string strLong(100, u'n');
  ObjectTrackerAndJanitor<TrackedThing> oTracker(strLong.c_str());
  EXPECT_EQ(std::u16string(oTracker.GetPlugInName()), strLong.substr(0, 63));
  ObjectTrackerAndJanitor<TrackedThing> oNamed(kszPlugIn);
  EXPECT_EQ(std::u16string(oNamed.GetPlugInName()), kszPlugIn);
}

}  // namespace
