// The feature context tracker over a small model whose capabilities are
// written directly: supported-features changes reach it through the model's
// feature-change observer manager, list sizes through the current settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "FeatureContextTracker.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using TrackedContexts = std::vector<SettingIdentifier>;

const SettingIdentifier kJobContext;
const SettingIdentifier kMediaColAtJob{DM::FEAT_MEDIA_COL};
const SettingIdentifier kCover{DM::FEAT_COVER_FRONT};
const SettingIdentifier kCoverMediaCol{DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL};

// The answers in identifier order, which is the tracker's map order.
TrackedContexts Sorted(TrackedContexts v) {
  std::sort(v.begin(), v.end());
  return v;
}

class FeatureContextTrackerTest : public RecordingTest {
 protected:
  // media-type is supported in the job's media-col and in the cover's.
  void SupportMediaTypeTwice() {
    Support(Caps(), kJobContext,
            {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT});
    Support(Caps(), kMediaColAtJob, {DM::FEAT_MEDIA_TYPE, DM::FEAT_X_DIMENSION});
    Support(Caps(), kCover, {DM::FEAT_MEDIA_COL});
    Support(Caps(), kCoverMediaCol, {DM::FEAT_MEDIA_TYPE});
    m_oModel.NotifyObservers();
  }
  TrackedContexts All(int32_t iFeature) {
    TrackedContexts v{SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM)};
    m_oModel.GetAllContextsForFeature(FI(iFeature), v);
    EXPECT_EQ(v, Sorted(v));
    return v;
  }
  TrackedContexts Supported(int32_t iFeature) {
    TrackedContexts v{SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM)};
    m_oModel.GetAllSupportedContextsForFeature(FI(iFeature), v);
    EXPECT_EQ(v, Sorted(v));
    return v;
  }
  Settings& Caps() { return m_oModel.Capabilities(); }

  CapabilitiesTestModel m_oModel;
};

TEST_F(FeatureContextTrackerTest, AFeatureIsFoundInEveryContextThatSupportsItFromTheFirstAskOn) {
  SupportMediaTypeTwice();
  // The first ask scans the contexts seen so far; the vector is emptied first.
  EXPECT_EQ(All(DM::FEAT_MEDIA_TYPE), Sorted({kMediaColAtJob, kCoverMediaCol}));
  EXPECT_EQ(Supported(DM::FEAT_MEDIA_TYPE), Sorted({kMediaColAtJob, kCoverMediaCol}));
  EXPECT_EQ(All(DM::FEAT_COPIES), TrackedContexts{kJobContext});

  // From then on supported-features changes keep the answer current.
  Support(Caps(), kMediaColAtJob, {DM::FEAT_X_DIMENSION});
  m_oModel.NotifyObservers();
  EXPECT_EQ(All(DM::FEAT_MEDIA_TYPE), TrackedContexts{kCoverMediaCol});
  Support(Caps(), kMediaColAtJob, {DM::FEAT_X_DIMENSION, DM::FEAT_MEDIA_TYPE});
  m_oModel.NotifyObservers();
  EXPECT_EQ(All(DM::FEAT_MEDIA_TYPE), Sorted({kMediaColAtJob, kCoverMediaCol}));

  // A feature first asked for after its contexts were seen is scanned for.
  EXPECT_EQ(All(DM::FEAT_X_DIMENSION), TrackedContexts{kMediaColAtJob});

  // A feature nothing supports has no context.
  EXPECT_EQ(All(DM::FEAT_JOB_NAME), TrackedContexts{});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureContextTrackerTest, TheWildcardFeatureListsEveryContextSeen) {
  SupportMediaTypeTwice();
  const TrackedContexts kExpected = Sorted({kJobContext, kCover, kCoverMediaCol, kMediaColAtJob});
  EXPECT_EQ(All(DM::FEAT_ANY), kExpected);
  EXPECT_EQ(Supported(DM::FEAT_ANY), kExpected);
}

// A context inside a list of collections stands for one concrete context
// per item of the list in the current settings, following its item count.
TEST_F(FeatureContextTrackerTest, AContextInsideAListOfCollectionsFollowsTheListsItems) {
  const SettingIdentifier koItemMediaCol(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL);
  Support(Caps(), kJobContext, {DM::FEAT_PAGE_INSERT});
  Support(Caps(), SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u), {DM::FEAT_MEDIA_COL});
  Support(Caps(), koItemMediaCol, {DM::FEAT_MEDIA_TYPE});
  m_oModel.NotifyObservers();
  // No item yet: no concrete context.
  EXPECT_EQ(All(DM::FEAT_MEDIA_TYPE), TrackedContexts{});
  EXPECT_EQ(Supported(DM::FEAT_MEDIA_TYPE), TrackedContexts{koItemMediaCol});

  ListOfValuesRef oInserts = m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_PAGE_INSERT));
  struct Case {
    const char* pszWhat;
    unsigned int uiItems;
  } kaCases[] = {
      {"three items", 3}, {"shrinks to one", 1}, {"grows to four", 4}, {"none", 0}, {"one again", 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // An item exists once it holds a member.
    for (unsigned int n = oInserts.GetNumItems(); n < c.uiItems; ++n)
      oInserts.CreateListOfFeatures()
          .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))
          .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
    for (unsigned int n = oInserts.GetNumItems(); n > c.uiItems; --n) oInserts.DeleteItem(n - 1);
    ASSERT_EQ(oInserts.GetNumItems(), c.uiItems);
    m_oModel.NotifyObservers();
    TrackedContexts vExpected;
    for (unsigned int i = 0; i < c.uiItems; ++i)
      vExpected.emplace_back(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL);
    EXPECT_EQ(All(DM::FEAT_MEDIA_TYPE), vExpected);
    // Unexpanded, the context is named once, with item 0.
    EXPECT_EQ(Supported(DM::FEAT_MEDIA_TYPE), TrackedContexts{koItemMediaCol});
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureContextTrackerTest, TheTrackerExportsNothingAndNamesItself) {
  FeatureContextTracker oTracker(m_oModel.m_oFeatureChanges);
  EXPECT_EQ(Str(oTracker.GetDumpDisplayString(false)), u"FeatureContextTracker");
  // Without capabilities or current settings a first ask finds nothing.
  TrackedContexts v{kJobContext};
  oTracker.GetAllContextsForFeature(FeatureId(DM::FEAT_COPIES), v);
  EXPECT_EQ(v, TrackedContexts{});
}

}  // namespace
