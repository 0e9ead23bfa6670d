/*
 * Tests the usage event the tracker sends: the texts it is built from and the conditions under
 * which it goes out. The text helpers are checked by tables of inputs and expected strings. For
 * the sending itself a recorder function takes the place of the launch and keeps the command lines
 * in a shared vector. The fixture supplies a spooler printer whose saved device settings decide
 * whether the event may be sent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "FreshPlatformRoot.h"
#include "Printer.h"
#include "TelemetryUtil4Driver.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"

namespace {

// The recorder is installed as a plain function pointer and can't capture anything, so its results
// are kept in a variable of the namespace.
std::vector<CXString> g_vUsageLaunches;
void RecordUsageLaunch(const CXString&, const CXString& krcsCommandLine) { g_vUsageLaunches.push_back(krcsCommandLine); }

TEST(TrackerUsageEventTest, TheRunContextFollowsTheDeviceSettingsMode) {
  struct Case {
    LONG lMode;
    const char16_t* pszContext;
  };
  // Two modes have names of their own; the other values tried, 0 and an unrelated 5001 among them,
  // fall back to Application.
  const Case kCases[] = {{11289, u"Admin"},       {11290, u"User"},        {11291, u"Application"},
                         {11292, u"Application"}, {0, u"Application"},     {5001, u"Application"}};
  for (const Case& k : kCases) EXPECT_EQ(TrackerDlg::UsageRunContext(k.lMode).Compare(k.pszContext), 0) << k.lMode;
}

TEST(TrackerUsageEventTest, TheUserTypePrefersAdminThenGuest) {
  // With both flags set the administrator flag wins.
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
  // A name is replaced when the product is U5D0 and the model is one of the families, whatever its
  // case. The mono name begins with the colour family's name, so the two must be told apart. With
  // product D455 the same model is reported as it stands.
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
  // Two rounds show that a failed attempt leaves the flag clear, so the second opening tries again
  // instead of counting the event as sent.
  for (int i = 0; i < 2; ++i) {
    oTracker.SendUsageEvent();
    EXPECT_FALSE(oTracker.m_bUsageEventSent);
  }
  TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
  EXPECT_TRUE(g_vUsageLaunches.empty());
}

// A printer of the spooler whose stored device settings say whether
// diagnostic data are shared.
class TrackerUsagePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fresh root comes first, because the driver and printer added below belong to it. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(m_oRoot.Enter("trackerusage", u"usageuser", true));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    m_hPrinter = ordantest::AddTestPrinter(u"Usage Printer", u"LPT1:");
    ASSERT_NE(m_hPrinter, nullptr);
    g_vUsageLaunches.clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(&RecordUsageLaunch);
  }
  void TearDown() override {
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    // The tracker merely borrows the handle. It is cleared before ClosePrinter, as the tracker is
    // a member and outlives this method.
    m_oTracker.m_hPrinter = nullptr;
    // The handle is still null when SetUp stopped before adding the printer.
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The device settings: sharing (value number) and, when not 0, the mode.
  void DeviceSettings(LONG lSharing, LONG lMode) {
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), AttributeBytesOptionValue(AttributeBytesValueId(lSharing)));
    // A mode of 0 leaves the feature out of the list altogether, which is how a printer without a
    // settings mode is set up.
    if (lMode != 0) oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_SETTINGS_MODE), AttributeBytesOptionValue(AttributeBytesValueId(lMode)));
    AttributeBytesRawList oRaw;
    // The settings are built as an indexed list and converted, since the manager is handed the raw
    // form.
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  TrackerDlg m_oTracker;
};

TEST_F(TrackerUsagePrinterTest, SharingNotEnabledSendsNothingAndAsksAgainThenOneEventGoes) {
  m_oTracker.m_hPrinter = m_hPrinter;
  DeviceSettings(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED, 0);  // sharing disabled
  for (int i = 0; i < 2; ++i) {
    m_oTracker.SendUsageEvent();
    EXPECT_FALSE(m_oTracker.m_bUsageEventSent);
  }
  EXPECT_TRUE(g_vUsageLaunches.empty());
  // The same tracker is used on purpose: it must read the changed setting now, having kept no
  // memory of the two refusals.
  DeviceSettings(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED, 0);  // enabled, no settings mode
  m_oTracker.SendUsageEvent();
  EXPECT_TRUE(m_oTracker.m_bUsageEventSent);
  // ASSERT, because the next line indexes the first launch.
  ASSERT_EQ(g_vUsageLaunches.size(), 1u);
  const std::u16string kstrLine = g_vUsageLaunches[0].GetLpcwstr();
  EXPECT_NE(kstrLine.find(u"Run|RunEventType:Trackwell"), std::u16string::npos) << std::string(kstrLine.begin(), kstrLine.end());
  EXPECT_NE(kstrLine.find(u"RunContext"), std::u16string::npos);
  // No settings mode was saved, so the run context is the fallback text.
  EXPECT_NE(kstrLine.find(u"Application"), std::u16string::npos);
  EXPECT_NE(kstrLine.find(u"UserType"), std::u16string::npos);
  EXPECT_NE(kstrLine.find(u"Admin"), std::u16string::npos);  // the test runs as an administrator
  EXPECT_NE(kstrLine.find(u"ProductModel"), std::u16string::npos);
  EXPECT_NE(kstrLine.find(u"ClientAppLang"), std::u16string::npos);
}

}  // namespace
