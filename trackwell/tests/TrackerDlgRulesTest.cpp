#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "DataModelIds.h"
#include "TestWindowClass.h"
#include "TrackerDlg.h"
#include "UiWindows.h"

namespace {

namespace DM = DataModelIds;

TEST(TrackerDlgRulesTest, ShortenedIpv6AddressesAreWrittenOutAndBracketed) {
  struct Case {
    const char16_t* pszIn;
    const char16_t* pszOut;
  };
  for (const Case& k : {Case{u"::1", u"[0:0:0:0:0:0:0:1]"}, Case{u"fe80::", u"[fe80:0:0:0:0:0:0:0]"},
                        Case{u"1:2:3:4:5:6::7", u"[1:2:3:4:5:6:0:7]"}, Case{u"fe80::1", u"[fe80:0:0:0:0:0:0:1]"},
                        Case{u"10.1.2.3", u"10.1.2.3"}, Case{u"printer.example", u"printer.example"},
                        Case{u"", u""}, Case{u"  ", u"  "}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(k.pszIn)));
    EXPECT_EQ(std::u16string(TrackerDlg::StatusPageAddress(CXString(k.pszIn)).GetLpcwstr()), k.pszOut);
  }
}

TEST(TrackerDlgRulesTest, ASavedPositionIsUsedOnlyWhenItLiesOnTheScreenAndHasASize) {
  auto pack = [](int a, int b) { return static_cast<LONG>((static_cast<DWORD>(a) << 16) | (static_cast<DWORD>(b) & 0xFFFF)); };
  struct Case {
    LONG lTopLeft;
    LONG lBottomRight;
    bool fUsable;
  };
  const Case kCases[] = {
      {pack(10, 20), pack(500, 400), true},
      {pack(10, 20), pack(10, 400), false},      // left = right
      {pack(10, 20), pack(500, 20), false},      // top = bottom
      {pack(-30, 20), pack(500, 400), false},    // off the left edge
      {pack(10, 20), pack(1024, 400), false},    // at the screen's width
      {pack(10, 20), pack(500, 768), false},     // at the screen's height
      {-1, pack(500, 400), false},
      {pack(10, 20), -1, false},
  };
  for (const Case& k : kCases) {
    RECT rc{};
    EXPECT_EQ(TrackerDlg::SavedPositionUsable(k.lTopLeft, k.lBottomRight, 1024, 768, rc), k.fUsable);
    if (k.fUsable) {
      EXPECT_EQ(rc.left, 10);
      EXPECT_EQ(rc.top, 20);
      EXPECT_EQ(rc.right, 500);
      EXPECT_EQ(rc.bottom, 400);
    }
  }
}

TEST(TrackerDlgRulesTest, JobPagesFollowTheDeviceFamilyVersionAndProductLists) {
  struct Case {
    bool fTracksJobs;
    DM::tagValueEnum eFamily;
    double dVersion;
    const char16_t* pszProduct;
    bool fActive;
    bool fCompleted;
  };
  const Case kCases[] = {
      {true, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 3.6, u"P1X0", false, false},
      {true, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 3.7, u"P1X0", true, true},
      {true, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 1.0, u"P1X0", true, true},
      {false, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 1.0, u"P1X0", false, false},
      {true, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 1.0, u"N2J0", false, false},
      {true, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 1.0, u"A1J0", true, false},
  };
  for (const Case& k : kCases) {
    bool fActive = false, fCompleted = false;
    TrackerDlg::JobPagesFor(k.fTracksJobs, k.eFamily, k.dVersion, CXString(k.pszProduct), fActive, fCompleted);
    EXPECT_EQ(fActive, k.fActive) << k.dVersion;
    EXPECT_EQ(fCompleted, k.fCompleted) << k.dVersion;
  }
}

TEST(TrackerDlgRulesTest, FinalJobStatesAndReasonsChooseTheAnnouncement) {
  struct Case {
    const char16_t* pszState;
    std::vector<CXString> vReasons;
    bool fFinal;
    JobAnnouncement eAnnouncement;
  };
  const CXString kErrors(u"job-completed-with-errors"), kByUser(u"job-canceled-by-user"),
      kByOperator(u"job-canceled-by-operator"), kRestricted(u"context-based-restrictions-violated"),
      kSuccess(u"job-completed-successfully");
  const Case kCases[] = {
      {u"9", {kErrors}, true, JobAnnouncement::CompletedWithErrors},
      {u"9", {kByUser}, true, JobAnnouncement::Canceled},
      {u"9", {kSuccess}, true, JobAnnouncement::Completed},
      {u"9", {}, true, JobAnnouncement::None},
      {u"7", {kByOperator, kRestricted}, true, JobAnnouncement::AbortedWithRestrictions},
      {u"7", {}, true, JobAnnouncement::Canceled},
      {u"8", {kSuccess}, true, JobAnnouncement::Canceled},
      {u"unspecified", {kErrors}, true, JobAnnouncement::CompletedWithRestrictions},
      {u"unspecified", {}, true, JobAnnouncement::Unknown},
      {u"5", {kErrors}, false, JobAnnouncement::None},
      {u"4", {}, false, JobAnnouncement::None},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(k.pszState)));
    JobAnnouncement e = JobAnnouncement::Unknown;
    EXPECT_EQ(TrackerDlg::QlnkOutcome(CXString(k.pszState), k.vReasons, e), k.fFinal);
    EXPECT_EQ(e, k.eAnnouncement);
  }
}

TEST(TrackerDlgRulesTest, AJobAgesOutAfter600Seconds) {
  std::time_t t = std::time(nullptr);
  struct tm added {};
  localtime_r(&t, &added);
  for (const auto& k : std::vector<std::pair<int, bool>>{{600, false}, {601, true}, {0, false}}) {
    std::time_t n = t + k.first;
    struct tm now {};
    localtime_r(&n, &now);
    EXPECT_EQ(TrackerDlg::JobAgedOut(added, now), k.second) << k.first;
  }
}

TEST(TrackerDlgRulesTest, ClosingHidesWhileAJobOrPopupNeedsTheMonitorAndElseAsksTheMainWindowToExit) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellMainStandIn", nullptr);
  (void)s_f;
  HWND hMain = CreateWindowExW(0, u"TrackwellMainStandIn", u"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  g_hMonitorMainWindow = hMain;
  struct Case {
    bool fLaunchedByUser;
    bool fJob;
    bool fPopup;
    bool fExit;
  };
  for (const Case& k : {Case{true, false, false, true}, Case{true, true, false, true}, Case{true, false, true, false},
                        Case{false, true, false, false}, Case{false, false, true, false}, Case{false, false, false, true}}) {
    TrackerDlg oTracker;
    oTracker.m_bLaunchedByUser = k.fLaunchedByUser;
    oTracker.m_bVisible = true;
    if (k.fJob) oTracker.m_jobsToTrack.push_back(TrackedJob{});
    if (k.fPopup) oTracker.m_popupDlg.m_hWnd = hMain;
    oTracker.OnClose();
    MSG msg{};
    const bool kfExit = PeekMessageW(&msg, hMain, WM_APP_EXIT, WM_APP_EXIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(kfExit, k.fExit);
    EXPECT_EQ(oTracker.m_bVisible, k.fExit);
    oTracker.m_popupDlg.m_hWnd = nullptr;
  }
  g_hMonitorMainWindow = nullptr;
  DestroyWindow(hMain);
}

TEST(TrackerDlgRulesTest, AHandedOverJobKeyLosesItsQuotes) {
  TrackerDlg oTracker;
  oTracker.AddJobToTrack(CXString(u"doc"), CXString(u"\"K\"1\""), CXString(u" 0"));
  ASSERT_EQ(oTracker.m_jobsToTrack.size(), 1u);
  EXPECT_EQ(std::u16string(oTracker.m_jobsToTrack.front().m_strJobKey.GetLpcwstr()), u"K1");
  EXPECT_EQ(std::u16string(oTracker.m_jobsToTrack.front().m_strDocumentName.GetLpcwstr()), u"doc");
  EXPECT_FALSE(oTracker.m_jobsToTrack.front().m_bNotified);
}

}  // namespace

namespace {

TEST(TrackerDlgRulesTest, TarvosCompletionCodesChooseTheAnnouncement) {
  struct Case {
    const char16_t* pszCode;
    JobAnnouncement eAnnouncement;
  };
  for (const Case& k : {Case{u"job-canceled-at-device", JobAnnouncement::Canceled}, Case{u"8", JobAnnouncement::Canceled},
                        Case{u"aborted-by-system-with-restrictions", JobAnnouncement::AbortedWithRestrictions},
                        Case{u"job-completed-with-restrictions", JobAnnouncement::CompletedWithRestrictions},
                        Case{u"9", JobAnnouncement::Completed}, Case{u"job-completed-successfully", JobAnnouncement::Completed},
                        Case{u"job-canceled-by-user", JobAnnouncement::Canceled},
                        Case{u"job-canceled-by-operator", JobAnnouncement::Canceled}, Case{u"7", JobAnnouncement::Unknown}}) {
    EXPECT_EQ(TrackerDlg::TarvosOutcome(CXString(k.pszCode)), k.eAnnouncement);
  }
}

TEST(TrackerDlgRulesTest, WithoutAModelTheCompletionCheckKeepsItsJobs) {
  TrackerDlg oTracker;
  oTracker.m_jobsToTrack.push_back(TrackedJob{});
  oTracker.m_jobsToTrack.front().m_bCancelRequested = true;
  oTracker.CheckJobsToTrack();
  EXPECT_EQ(oTracker.m_jobsToTrack.size(), 1u);
  EXPECT_FALSE(oTracker.m_bCancelRequested);  // no pass ran
  EXPECT_EQ(oTracker.m_popupDlg.m_hWnd, nullptr);  // nothing announced
}

}  // namespace
