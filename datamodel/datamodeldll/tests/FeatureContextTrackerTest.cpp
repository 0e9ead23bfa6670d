// The feature context tracker over a small model whose capabilities are
// written directly: supported-features changes reach it through the model's
// feature-change observer manager, list sizes through the current settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "FeatureContextTracker.h"
#include "RecordedReports.h"

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using Contexts = std::vector<SettingIdentifier>;

const SettingIdentifier kJob;
const SettingIdentifier kMediaColAtJob{F(kMediaCol)};
const SettingIdentifier kCover{F(kCoverFront)};
const SettingIdentifier kCoverMediaCol{F(kCoverFront), F(kMediaCol)};

// The answers in identifier order, which is the tracker's map order.
Contexts Sorted(Contexts v) {
  std::sort(v.begin(), v.end());
  return v;
}

class FeatureContextTrackerTest : public RecordingTest {
 protected:
  // media-type is supported in the job's media-col and in the cover's.
  void SupportMediaTypeTwice() {
    Support(Caps(), kJob, {kCopies, kMediaCol, kCoverFront, kInsertSheet});
    Support(Caps(), kMediaColAtJob, {kMediaType, kXDimension});
    Support(Caps(), kCover, {kMediaCol});
    Support(Caps(), kCoverMediaCol, {kMediaType});
    m_oModel.NotifyObservers();
  }
  Contexts All(int32_t iFeature) {
    Contexts v{SettingIdentifier(F(kPrinterMemory))};
    m_oModel.GetAllContextsForFeature(FI(iFeature), v);
    EXPECT_EQ(v, Sorted(v));
    return v;
  }
  Contexts Supported(int32_t iFeature) {
    Contexts v{SettingIdentifier(F(kPrinterMemory))};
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
  EXPECT_EQ(All(kMediaType), Sorted({kMediaColAtJob, kCoverMediaCol}));
  EXPECT_EQ(Supported(kMediaType), Sorted({kMediaColAtJob, kCoverMediaCol}));
  EXPECT_EQ(All(kCopies), Contexts{kJob});

  // From then on supported-features changes keep the answer current.
  Support(Caps(), kMediaColAtJob, {kXDimension});
  m_oModel.NotifyObservers();
  EXPECT_EQ(All(kMediaType), Contexts{kCoverMediaCol});
  Support(Caps(), kMediaColAtJob, {kXDimension, kMediaType});
  m_oModel.NotifyObservers();
  EXPECT_EQ(All(kMediaType), Sorted({kMediaColAtJob, kCoverMediaCol}));

  // A feature first asked for after its contexts were seen is scanned for.
  EXPECT_EQ(All(kXDimension), Contexts{kMediaColAtJob});

  // A feature nothing supports has no context.
  EXPECT_EQ(All(kJobName), Contexts{});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureContextTrackerTest, TheWildcardFeatureListsEveryContextSeen) {
  SupportMediaTypeTwice();
  const Contexts kExpected = Sorted({kJob, kCover, kCoverMediaCol, kMediaColAtJob});
  EXPECT_EQ(All(DM::FEAT_ANY), kExpected);
  EXPECT_EQ(Supported(DM::FEAT_ANY), kExpected);
}

TEST_F(FeatureContextTrackerTest, TheTrackerExportsNothingAndNamesItself) {
  FeatureContextTracker oTracker(m_oModel.m_oFeatureChanges);
  EXPECT_EQ(Str(oTracker.GetDumpDisplayString(false)), u"FeatureContextTracker");
  // Without capabilities or current settings a first ask finds nothing.
  Contexts v{kJob};
  oTracker.GetAllContextsForFeature(FI(kCopies), v);
  EXPECT_EQ(v, Contexts{});
}

}  // namespace
