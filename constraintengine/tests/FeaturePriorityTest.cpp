// Feature priorities and the notification postponer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FeaturePriority.h"
#include "FakeConstraintHost.h"
#include "NotificationPostponer.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace featureprioritytest {
namespace {

// Checks how feature priorities rank and how a NotificationPostponer brackets a mass set on its
// host. The priority tests build number lists, compare or change them, and then count the reports
// those calls left behind. Reports pile up over a test, so the loops that count them per case
// clear them first. The postponer test wraps the fake host in begin and end counters and lets
// scope exit, normal or by exception, drive the destructor.
class FeaturePriorityTest : public RecordingTest {};

// The smaller number ranks above: {0, 3, 5, 12} beats {1, 3, 5, 11} at the first position, so the
// 12 no longer matters. 0xFFFFFFFF must compare as unsigned, since as a signed -1 it would rank
// above 1.
TEST_F(FeaturePriorityTest, TheFirstDifferenceDecidesAndAPrefixRanksAbove) {
  struct Case {
    FeaturePriority oLeft, oRight;
    bool fAbove, fBelow;
  };
  const Case cases[] = {
      {{0, 3, 5, 12}, {1, 3, 5, 11}, true, false},
      {{0, 2, 5, 40}, {0, 3, 4, 11}, true, false},
      {{1, 3, 5, 11}, {1, 3, 5, 11, 2}, true, false},
      {{1, 3, 5, 11, 2}, {1, 3, 5, 11}, false, true},
      {{1, 3, 5, 11}, {1, 3, 5, 11}, false, false},
      {{0, 3, 5, 0xFFFFFFFFu}, {0, 3, 5, 1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.oLeft.GetNumbers()) + " vs " + testing::PrintToString(c.oRight.GetNumbers()));
    EXPECT_EQ(c.oLeft > c.oRight, c.fAbove);
    EXPECT_EQ(c.oLeft < c.oRight, c.fBelow);
    EXPECT_EQ(c.oRight < c.oLeft, c.fAbove);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeaturePriorityTest, AnEmptyPriorityIsReportedAndComparesFalse) {
  const FeaturePriority oEmpty, oSet{1, 3, 5};
  EXPECT_FALSE(oEmpty.IsInitialized());
  EXPECT_FALSE(oEmpty > oSet);
  EXPECT_FALSE(oSet < oEmpty);
  EXPECT_EQ(CountReports(u"was constructed with the default FeaturePriority constructor"), 2u);
}

// Levels 0, 2 and 5 replace the numbers at positions 0, 1 and 2. An empty priority stays empty
// without a report, while level 6 reports and changes nothing.
TEST_F(FeaturePriorityTest, ChangeLevelsGoToTheirPositions) {
  struct Case {
    FeaturePriority oStart;
    DWORD uiLevel;
    std::vector<DWORD> vExpected;
    size_t cReports;
  };
  const Case cases[] = {
      {{1, 3, 5, 11}, 2, {1, 2, 5, 11}, 0}, {{1, 2, 4, 11}, 5, {1, 2, 5, 11}, 0}, {{1, 3, 5, 11}, 0, {0, 3, 5, 11}, 0},
      {{}, 1, {}, 0},                       {{1, 3, 5, 11}, 6, {1, 3, 5, 11}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiLevel);
    ClearReports();
    FeaturePriority o = c.oStart;
    o.SetFeatureChangePriority(c.uiLevel);
    EXPECT_EQ(o.GetNumbers(), c.vExpected);
    EXPECT_EQ(CountReports(u"X_UNREACHABLE...() Failure!"), c.cReports);
  }
}

class CountingHost : public FakeConstraintHost {
 public:
  void BeginMassSet() override {
    ++iBegins;
    FakeConstraintHost::BeginMassSet();
  }
  void EndMassSet() override {
    ++iEnds;
    FakeConstraintHost::EndMassSet();
  }
  int iBegins = 0, iEnds = 0;
};

TEST_F(FeaturePriorityTest, APostponerAlwaysEndsItsMassSetAndReportsWhenNotReleased) {
  struct Case {
    bool fRelease;
    size_t cReports;
  };
  for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.fRelease);
    ClearReports();
    CountingHost oHost;
    {
      NotificationPostponer oPostponer(oHost);
      EXPECT_EQ(oHost.iBegins, 1);
      EXPECT_EQ(oHost.iEnds, 0);
      // Release and destructor together must end the mass set once, or iEnds would be 2 after the
      // scope.
      if (c.fRelease) oPostponer.ReleaseNotifications();
    }
    EXPECT_EQ(oHost.iEnds, 1);
    EXPECT_EQ(CountReports(u"A NotificationPostponer has been destroyed without an explicit call to "
                           u"ReleaseNotifications()."),
              c.cReports);
  }
  // An exception leaving a constraint run does not leave notifications blocked.
  CountingHost oHost;
  // Unwinding destroys the postponer before the handler runs, so the counters are already balanced
  // when they are compared.
  try {
    NotificationPostponer oPostponer(oHost);
    throw std::runtime_error("constraint failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(oHost.iBegins, oHost.iEnds);
}

}  // namespace

}  // namespace featureprioritytest
