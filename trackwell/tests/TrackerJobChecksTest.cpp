#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataModelManager.h"
#include "DataSource.h"
#include "DeviceInterface.h"
#include "JobStatus.h"
#include "ThreadedBidi.h"
#include "TestPrinter.h"
#include "Registry.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "TransactionRef.h"
#include "UiWindows.h"
#include "User.h"
#include "ValueId.h"

// The device interface's own friend, as its tests declare it: here it marks
// the device recognised and reaches the job object.
class DeviceInterfaceTestAccess {
 public:
  static void SetRecognised(DeviceInterface& ro) { ro.m_iDeviceModelCheckState = 0; }
  static JobStatus& Jobs(DeviceInterface& ro) { return ro.m_oJobStatus; }
};
// The job object's completed list (protected in the framework).
class CompletedJobsOf : public JobStatus {
 public:
  static std::list<_CompletedJob>& Of(JobStatus& ro) { return ro.*(&CompletedJobsOf::m_lCompletedJobs); }
};

namespace {

FeatureId Kw(const char16_t* psz) { return FeatureId(CXString(psz)); }

const char16_t* const kapszMembers[] = {u"job-name", u"job-originating-user-name", u"job-id-from-client", u"job-state",
                                        u"job-state-reasons", u"job-state-message"};
const char16_t* const kapszStates[] = {u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
const char16_t* const kapszReasons[] = {u"job-password-wait", u"job-held-on-create", u"job-completed-successfully",
                                        u"job-completed-with-errors", u"job-canceled-by-user"};

// A device that lists jobs.
class DeviceJobsSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const FeatureId koJobs = Kw(u"job-object-attributes");
    FeatureIdList oTop;
    oTop.AddFeature(koJobs);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    for (const char16_t* psz : kapszMembers) roCaps.AddSupportedFeatureCapability(SettingIdentifier(koJobs), Kw(psz), true);
    std::vector<ValueId> vStates, vReasons;
    for (const char16_t* psz : kapszStates) vStates.emplace_back(Kw(u"job-state"), CXString(psz));
    for (const char16_t* psz : kapszReasons) vReasons.emplace_back(Kw(u"job-state-reasons"), CXString(psz));
    roCaps.AddOptionsCapability(SettingIdentifier(koJobs, Kw(u"job-state")), vStates, true);
    roCaps.AddOptionsCapability(SettingIdentifier(koJobs, Kw(u"job-state-reasons")), vReasons, true);
    // The device's alerts.
    const FeatureId koAlerts = Kw(u"alert-status-col");
    FeatureIdList oAlertList;
    oAlertList.AddFeature(koAlerts);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oAlertList, true);
    for (const char16_t* psz : {u"alert-severity-level", u"alert-functional-area", u"alert-text-brief", u"alert-text-detailed"})
      roCaps.AddSupportedFeatureCapability(SettingIdentifier(koAlerts), Kw(psz), true);
    roCaps.AddOptionsCapability(SettingIdentifier(koAlerts, Kw(u"alert-severity-level")),
                                {ValueId(Kw(u"alert-severity-level"), CXString(u"critical")),
                                 ValueId(Kw(u"alert-severity-level"), CXString(u"warning"))},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(koAlerts, Kw(u"alert-functional-area")),
                                {ValueId(Kw(u"alert-functional-area"), CXString(u"scan")),
                                 ValueId(Kw(u"alert-functional-area"), CXString(u"print"))},
                                true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct DeviceJob {
  const char16_t* pszName;
  const char16_t* pszUser;
  const char16_t* pszKey;
  const char16_t* pszState;
  std::vector<const char16_t*> vReasons;
};

class TrackerJobChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("trackerjobs", u"jobsuser", Administrator()));
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> v{&m_oSource};
    m_apoModel->PopulateFromSourceData(v, false);
    m_oTracker.m_pDataModelManager = m_apoModel.get();
    m_csUser = User::GetUserNameW();
  }
  virtual bool Administrator() const { return false; }
  void TearDown() override {
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_pDataModelManager = nullptr;  // the test's
    m_apoModel.reset();
    m_oRoot.Leave();
  }
  void SetJobs(const std::vector<DeviceJob>& krv) {
    auto& ro = static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices());
    ListOfValuesRef oJobs = ro.GetListOfValues(SettingIdentifier(Kw(u"job-object-attributes")));
    while (oJobs.GetNumItems() > 0) oJobs.DeleteItem(0u);
    for (const DeviceJob& k : krv) {
      ListOfFeaturesRef oItem = oJobs.CreateListOfFeatures();
      oItem.GetStringFeature(Kw(u"job-name")).SetValue(CXString(k.pszName));
      oItem.GetStringFeature(Kw(u"job-originating-user-name")).SetValue(k.pszUser != nullptr ? CXString(k.pszUser) : m_csUser);
      oItem.GetStringFeature(Kw(u"job-id-from-client")).SetValue(CXString(k.pszKey));
      oItem.GetOptionFeature(Kw(u"job-state")).SetValue(ValueId(Kw(u"job-state"), CXString(k.pszState)), true, false);
      ListOfValuesRef oReasons = oItem.GetListOfValues(Kw(u"job-state-reasons"));
      for (const char16_t* psz : k.vReasons)
        oReasons.CreateOptionFeature().SetValue(ValueId(Kw(u"job-state-reasons"), CXString(psz)), true, false);
    }
  }
  void SetAlerts(const std::vector<std::vector<const char16_t*>>& krv) {  // severity, area, brief, detailed
    auto& ro = static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices());
    ListOfValuesRef oAlerts = ro.GetListOfValues(SettingIdentifier(Kw(u"alert-status-col")));
    while (oAlerts.GetNumItems() > 0) oAlerts.DeleteItem(0u);
    for (const auto& kv : krv) {
      ListOfFeaturesRef oItem = oAlerts.CreateListOfFeatures();
      oItem.GetOptionFeature(Kw(u"alert-severity-level")).SetValue(ValueId(Kw(u"alert-severity-level"), CXString(kv[0])), true, false);
      oItem.GetOptionFeature(Kw(u"alert-functional-area")).SetValue(ValueId(Kw(u"alert-functional-area"), CXString(kv[1])), true, false);
      oItem.GetStringFeature(Kw(u"alert-text-brief")).SetValue(CXString(kv[2]));
      oItem.GetStringFeature(Kw(u"alert-text-detailed")).SetValue(CXString(kv[3]));
    }
  }
  void Track(const char16_t* pszName, const char16_t* pszKey) {
    TrackedJob o;
    o.m_strDocumentName = CXString(pszName);
    o.m_strJobKey = CXString(pszKey);
    o.m_addedAt = XDateTimeNow();
    m_oTracker.m_jobsToTrack.push_back(o);
  }
  static struct tm XDateTimeNow() {
    const time_t kNow = time(nullptr);
    struct tm o {};
    localtime_r(&kNow, &o);
    return o;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  DeviceJobsSource m_oSource;
  std::unique_ptr<DataModelManager> m_apoModel;
  TrackerDlg m_oTracker;
  CXString m_csUser;
};

TEST_F(TrackerJobChecksTest, TheGenericPathFindsTheUsersJobByNameAndAnnouncesItsEnd) {
  struct Case {
    const char* pszName;
    std::vector<DeviceJob> vJobs;
    size_t cLeft;
    int iLayout;  // the pop-up's, 0 none
  };
  const Case kCases[] = {
      {"still printing", {{u"Report", nullptr, u"K1", u"5", {}}}, 1, 0},
      {"completed", {{u"Report", nullptr, u"K1", u"9", {}}}, 0, 1},
      {"canceled", {{u"Report", nullptr, u"K1", u"7", {}}}, 0, 3},
      {"another user's", {{u"Report", u"someone-else", u"K1", u"9", {}}}, 1, 0},
      {"a running one first", {{u"Report", nullptr, u"K1", u"5", {}}, {u"Report", nullptr, u"K2", u"9", {}}}, 1, 0},
      {"the last final decides", {{u"Report", nullptr, u"K1", u"9", {}}, {u"Report", nullptr, u"K2", u"8", {}}}, 0, 3},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_jobsToTrack.clear();
    SetJobs(k.vJobs);
    Track(u"Report", u"K1");
    m_oTracker.CheckJobsToTrack();
    EXPECT_EQ(m_oTracker.m_jobsToTrack.size(), k.cLeft);
    EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr ? m_oTracker.m_popupDlg.m_layout : 0, k.iLayout);
  }
}

TEST_F(TrackerJobChecksTest, AJobOlderThan600SecondsLeavesSilentlyAndAYoungerOneStays) {
  SetJobs({{u"Old", nullptr, u"K1", u"5", {}}, {u"New", nullptr, u"K2", u"5", {}}});
  for (int iAge : {601, 590}) {
    Track(iAge == 601 ? u"Old" : u"New", u"K");
    const time_t kAdded = time(nullptr) - iAge;
    localtime_r(&kAdded, &m_oTracker.m_jobsToTrack.back().m_addedAt);
  }
  m_oTracker.CheckJobsToTrack();
  ASSERT_EQ(m_oTracker.m_jobsToTrack.size(), 1u);
  EXPECT_EQ(m_oTracker.m_jobsToTrack.front().m_strDocumentName.Compare(u"New"), 0);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd, nullptr);
}

TEST_F(TrackerJobChecksTest, HeldJobsGetOnePopUpExceptThoseWaitingForTheirPassword) {
  SetJobs({{u"A", nullptr, u"KA", u"4", {u"job-password-wait"}}, {u"B", nullptr, u"KB", u"4", {u"job-held-on-create"}},
           {u"C", nullptr, u"KC", u"5", {}}});
  Track(u"A", u"\"KA\"");
  m_oTracker.m_jobsToTrack.back().m_strJobKey = CXString(u"ka");  // matched ignoring case
  Track(u"B", u"KB");
  Track(u"C", u"KC");
  m_oTracker.CheckJobAlerts();
  auto it = m_oTracker.m_jobsToTrack.begin();
  EXPECT_TRUE(it->m_bNotified);   // the password wait: never looked at again
  EXPECT_TRUE((++it)->m_bNotified);
  EXPECT_FALSE((++it)->m_bNotified);  // printing, no alert
  ASSERT_NE(m_oTracker.m_popupDlg.m_hWnd, nullptr);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_layout, 4);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_strJobName.Compare(u"B"), 0);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_strMessage.Compare(TextResourceLoader::LoadStringW(4747).GetLpcwstr()), 0);
  // With the option off neither gets a pop-up and both stay eligible.
  m_oTracker.m_popupDlg.DiscardWindow();
  for (TrackedJob& r : m_oTracker.m_jobsToTrack) r.m_bNotified = false;
  m_oTracker.m_user.StoreUserDataBooleanInRegistry(CXString(u"Trackwell"), CXString(u"NotifyOnOtherJobs"), false, false, false);
  m_oTracker.CheckJobAlerts();
  EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd, nullptr);
  for (const TrackedJob& kr : m_oTracker.m_jobsToTrack) EXPECT_FALSE(kr.m_bNotified);
}

TEST_F(TrackerJobChecksTest, ACriticalAlertOutsideScanningIsAnnouncedForAWaitingJobEvenWithoutJobNotification) {
  struct Case {
    const char* pszName;
    std::vector<std::vector<const char16_t*>> vAlerts;
    const char16_t* pszState;
    const char16_t* pszMessage;  // null: no pop-up
  };
  const Case kCases[] = {
      {"critical, printing", {{u"warning", u"print", u"Low", u""}, {u"critical", u"print", u"Jam", u"Paper jam in tray 2"}}, u"5", u"Jam"},
      {"critical, pending, no brief text", {{u"critical", u"print", u" ", u"Paper jam in tray 2"}}, u"3", u"Paper jam in tray 2"},
      {"scanning only", {{u"critical", u"scan", u"Scanner", u""}}, u"5", nullptr},
      {"a completed job", {{u"critical", u"print", u"Jam", u""}}, u"9", nullptr},
      {"no alerts", {}, u"5", nullptr},
  };
  m_oTracker.m_bJobNotificationOn = false;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_jobsToTrack.clear();
    SetAlerts(k.vAlerts);
    SetJobs({{u"Report", nullptr, u"K1", k.pszState, {}}});
    Track(u"Report", u"K1");
    m_oTracker.CheckJobAlerts();
    ASSERT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr, k.pszMessage != nullptr);
    EXPECT_EQ(m_oTracker.m_jobsToTrack.front().m_bNotified, k.pszMessage != nullptr);
    if (k.pszMessage != nullptr) {
      EXPECT_EQ(m_oTracker.m_popupDlg.m_layout, 4);
      EXPECT_EQ(m_oTracker.m_popupDlg.m_strMessage.Compare(k.pszMessage), 0);
    }
  }
}

// The device interface is asked every 5 seconds while a job is followed and
// every 30 seconds once the last one has left.
// A printer of the spooler for the device interface (added as an administrator).
class TrackerDeviceIntervalTest : public TrackerJobChecksTest {
 protected:
  bool Administrator() const override { return true; }
  void TearDown() override {
    delete m_oTracker.m_pDeviceInterface;
    m_oTracker.m_pDeviceInterface = nullptr;
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    TrackerJobChecksTest::TearDown();
  }
  HANDLE m_hPrinter = nullptr;
};

TEST_F(TrackerDeviceIntervalTest, TheDeviceIsAskedEveryFiveSecondsWhileAJobIsFollowedAndEveryThirtyAfter) {
  m_hPrinter = ordantest::AddTestPrinter(u"Office Printer", u"LPT1:");
  ASSERT_NE(m_hPrinter, nullptr);
  CXString csPrinter(u"Office Printer"), csPort;
  auto* pDevice = new DeviceInterface(csPrinter, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 3, &m_oLoaderProduct, nullptr,
                                      CXString(u"public"), CXString(u"private"), false);
  m_oTracker.m_pDeviceInterface = pDevice;  // the tracker's from here on
  auto interval = [pDevice] {
    const int ki = pDevice->SetRefreshInterval(1, 1);
    pDevice->SetRefreshInterval(ki, ki);
    return ki;
  };
  EXPECT_EQ(interval(), DeviceInterface::kiDefaultRefreshInterval);
  SetJobs({{u"Report", nullptr, u"K1", u"5", {}}, {u"Memo", nullptr, u"K2", u"5", {}}});
  m_oTracker.AddJobToTrack(CXString(u"Report"), CXString(u"\"K1\""), CXString(u"0"));
  m_oTracker.AddJobToTrack(CXString(u"Memo"), CXString(u"K2"), CXString());
  EXPECT_EQ(interval(), 5000);
  SetJobs({{u"Report", nullptr, u"K1", u"9", {}}, {u"Memo", nullptr, u"K2", u"5", {}}});
  m_oTracker.CheckJobsToTrack();
  ASSERT_EQ(m_oTracker.m_jobsToTrack.size(), 1u);
  EXPECT_EQ(interval(), 5000);  // one job still followed
  SetJobs({{u"Report", nullptr, u"K1", u"9", {}}, {u"Memo", nullptr, u"K2", u"7", {}}});
  m_oTracker.CheckJobsToTrack();
  EXPECT_TRUE(m_oTracker.m_jobsToTrack.empty());
  EXPECT_EQ(interval(), 30000);
}

// The data-service path: the device's job list is matched by the client's
// job key (ignoring case), and its state and reasons give the pop-up.
TEST_F(TrackerDeviceIntervalTest, TheDataServicePathMatchesTheJobKeyAndAnnouncesByStateAndReasons) {
  m_hPrinter = ordantest::AddTestPrinter(u"Office Printer", u"LPT1:");
  ASSERT_NE(m_hPrinter, nullptr);
  const std::u16string kstrId = u"Q1T0";
  SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrId.c_str())), DWORD((kstrId.size() + 1) * 2));
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_oProductMappings[CXString(u"Office Printer")].emplace_back(CXString(u"Ordan Qlnk Test"),
                                                                            CXString(u"FAMPATH=Q1T0;CONTROLLERFAMILY=H;Qlnk_SUPPORT=1;"));
  m_oTracker.m_productData.Initialize(m_hPrinter, CXString(u"Ordan Qlnk Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_FALSE(m_oTracker.m_productData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank());
  CXString csPrinter(u"Office Printer"), csPort;
  m_oTracker.m_pDeviceInterface = new DeviceInterface(csPrinter, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 3,
                                                      &m_oTracker.m_productData, nullptr, CXString(u"public"),
                                                      CXString(u"private"), false);
  struct Case {
    const char* pszName;
    std::vector<DeviceJob> vJobs;
    size_t cLeft;
    int iLayout;
  };
  const Case kCases[] = {
      {"running", {{u"Other name", u"someone", u"K1", u"5", {}}}, 1, 0},
      {"completed, another name and user", {{u"Other name", u"someone", u"k1", u"9", {u"job-completed-successfully"}}}, 0, 1},
      {"completed with errors", {{u"Report", nullptr, u"K1", u"9", {u"job-completed-with-errors"}}}, 0, 2},
      {"canceled by the user", {{u"Report", nullptr, u"K1", u"7", {u"job-canceled-by-user"}}}, 0, 3},
      {"another key", {{u"Report", nullptr, u"K2", u"9", {}}}, 1, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_jobsToTrack.clear();
    SetJobs(k.vJobs);
    Track(u"Report", u"K1");
    m_oTracker.CheckJobsToTrack();
    EXPECT_EQ(m_oTracker.m_jobsToTrack.size(), k.cLeft);
    EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr ? m_oTracker.m_popupDlg.m_layout : 0, k.iLayout);
  }
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
}

// The Tarvos path: the device interface's completed list (platform 3.8)
// decides by the client's job key; its completion code gives the pop-up.
TEST_F(TrackerDeviceIntervalTest, TheTarvosPathAsksTheDeviceInterfacesCompletedJobs) {
  m_hPrinter = ordantest::AddTestPrinter(u"Office Printer", u"LPT1:");
  ASSERT_NE(m_hPrinter, nullptr);
  const std::u16string kstrId = u"T3T0";
  SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrId.c_str())), DWORD((kstrId.size() + 1) * 2));
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_oProductMappings[CXString(u"Office Printer")].emplace_back(
      CXString(u"Ordan Tarvos Test"), CXString(u"FAMPATH=T3T0;CONTROLLERFAMILY=T;PLATFORMVERSION=3.8;"));
  m_oTracker.m_productData.Initialize(m_hPrinter, CXString(u"Ordan Tarvos Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_EQ(m_oTracker.m_productData.GetControllerFamily(false), DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
  CXString csPrinter(u"Office Printer"), csPort;
  auto* pDevice = new DeviceInterface(csPrinter, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 3,
                                      &m_oTracker.m_productData, nullptr, CXString(u"public"), CXString(u"private"), false);
  m_oTracker.m_pDeviceInterface = pDevice;
  DeviceInterfaceTestAccess::SetRecognised(*pDevice);
  JobStatus& roJobs = DeviceInterfaceTestAccess::Jobs(*pDevice);
  roJobs.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(u"192.0.2.40"), &m_oTracker.m_productData, false);
  auto completed = [](const char16_t* pszClient, const char16_t* pszReason) {
    JobStatus::_CompletedJob o;
    o.ClientJobId = CXString(pszClient);
    o.JobName = CXString(u"Report");
    o.JobStateReason = ValueId(Kw(u"job-state-reasons"), CXString(pszReason)).GetValueEnum();
    return o;
  };
  struct Case {
    const char* pszName;
    const char16_t* pszReason;  // null: not in the list
    size_t cLeft;
    int iLayout;
  };
  const Case kCases[] = {{"not completed yet", nullptr, 1, 0},
                         {"completed", u"job-completed-successfully", 0, 1},
                         {"canceled at the device", u"job-canceled-at-device", 0, 3},
                         {"canceled by the user at the device", u"job-canceled-by-user", 0, 3},
                         {"canceled by the operator", u"job-canceled-by-operator", 0, 3}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_jobsToTrack.clear();
    CompletedJobsOf::Of(roJobs).clear();
    if (k.pszReason != nullptr) CompletedJobsOf::Of(roJobs).push_back(completed(u"k1", k.pszReason));
    Track(u"Report", u"K1");
    m_oTracker.CheckJobsToTrack();
    EXPECT_EQ(m_oTracker.m_jobsToTrack.size(), k.cLeft);
    EXPECT_EQ(m_oTracker.m_popupDlg.m_hWnd != nullptr ? m_oTracker.m_popupDlg.m_layout : 0, k.iLayout);
  }
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
}

}  // namespace
