#include <gtest/gtest.h>

#include <vector>

#include "CXString.h"
#include "TelemetryUtil4Driver.h"
#include "TrackerDlg.h"

namespace {

std::vector<CXString> g_vUsageLaunches;
void RecordUsageLaunch(const CXString&, const CXString& krcsCommandLine) { g_vUsageLaunches.push_back(krcsCommandLine); }

TEST(TrackerUsageEventTest, TheRunContextFollowsTheDeviceSettingsMode) {
  struct Case {
    LONG lMode;
    const char16_t* pszContext;
  };
  const Case kCases[] = {{11289, u"Admin"},       {11290, u"User"},        {11291, u"Application"},
                         {11292, u"Application"}, {0, u"Application"},     {5001, u"Application"}};
  for (const Case& k : kCases) EXPECT_EQ(TrackerDlg::UsageRunContext(k.lMode).Compare(k.pszContext), 0) << k.lMode;
}

TEST(TrackerUsageEventTest, TheUserTypePrefersAdminThenGuest) {
  EXPECT_EQ(TrackerDlg::UsageUserType(true, true).Compare(u"Admin"), 0);
  EXPECT_EQ(TrackerDlg::UsageUserType(false, true).Compare(u"Guest"), 0);
  EXPECT_EQ(TrackerDlg::UsageUserType(false, false).Compare(u"User"), 0);
}

TEST(TrackerUsageEventTest, TheModelIndependentDriverReportsItsFamiliesByName) {
  struct Case {
    const char16_t* pszModel;
    const char16_t* pszProduct;
    const char16_t* pszReported;
  };
  const Case kCases[] = {
      {u"kvnd-hyl-family_e_mono", u"U5D0", u"Ordan Deskforge - Black and White"},
      {u"KVND-HYL-FAMILY_E", u"U5D0", u"Ordan Deskforge - Color"},
      {u"kvnd-hyl-family_m", u"U5D0", u"Basic Printing Mode"},
      {u"kvnd-hyl-family_d", u"U5D0", u"Ordan Streamwell Device"},
      {u"kvnd-hyl-family_e_mono", u"D455", u"kvnd-hyl-family_e_mono"},
      {u"Deskline 4550", u"U5D0", u"Deskline 4550"},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(TrackerDlg::UsageProductModel(CXString(k.pszModel), CXString(k.pszProduct)).Compare(k.pszReported), 0)
        << static_cast<int>(k.pszModel[0]);
}

TEST(TrackerUsageEventTest, WithoutAnOpenPrinterNothingIsSentAndTheNextOpeningAsksAgain) {
  TelemetryUtil4Driver::SetLaunchRecorderForTesting(&RecordUsageLaunch);
  TrackerDlg oTracker;
  for (int i = 0; i < 2; ++i) {
    oTracker.SendUsageEvent();
    EXPECT_FALSE(oTracker.m_bUsageEventSent);
  }
  TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
  EXPECT_TRUE(g_vUsageLaunches.empty());
}

}  // namespace
