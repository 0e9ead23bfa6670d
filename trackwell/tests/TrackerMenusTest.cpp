// The tracker window's menus as a user chooses them, on a printer with the
// product data installed and a loopback device: a menu-bar item opens its
// drop-down, the robot picks the entry, and each entry does what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AboutBox.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelManager.h"
#include "DeviceSettingsManager.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "FeatureId.h"
#include "FreshPlatformRoot.h"
#include "HistoryDlg.h"
#include "JobStatDlg.h"
#include "LoopbackHttpServer.h"
#include "MenuHelper.h"
#include "MonitorMainWindowForTest.h"
#include "PeerProgram.h"
#include "Printer.h"
#include "PropertySheets.h"
#include "SampleProductData.h"
#include "SettingIdentifier.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "StatusDlg.h"
#include "StringFeatureRef.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UIDrawTextControl.h"
#include "UiListNotifications.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiPopupMenus.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "User.h"
#include "WaitForWork.h"

namespace {

constexpr char16_t kszMenusDevice[] = u"192.0.2.58";

std::string MenusReadAll(const std::filesystem::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What an About box showed: its caption, the id of its first text line
// (the layout's: 103 after the bands and small picture, 101 after the
// full-size picture), its lines in creation order and the link button.
struct AboutShown {
  int cShown = 0;
  std::u16string strCaption;
  int iFirstText = 0;
  std::vector<std::u16string> vTexts;
  bool fLink = true;
};

// Reads an About box the robot sees and closes it as a user does.
void ReadAboutBox(plat::DialogRobot& roRobot, HWND hDlg, AboutShown& ro) {
  ++ro.cShown;
  ro.strCaption = roRobot.Text(hDlg);
  ro.fLink = roRobot.IsVisible(hDlg, AboutBox::kiLinkButtonId);
  for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    auto* pText = dynamic_cast<UIDrawTextControl*>(static_cast<UIDrawingSurfaceControl*>(GetPropW(h, u"UIDrawingSurfaceControl")));
    if (pText == nullptr) continue;
    if (ro.vTexts.empty()) ro.iFirstText = GetDlgCtrlID(h);
    ro.vTexts.emplace_back(pText->m_csText.GetLpcwstr());
  }
  roRobot.CloseBox(hDlg);
}

// The status page's browser: none is started.
class MenusQuietBrowser final : public StatusPageBrowser {
 public:
  int StartBrowser(HWND, RECT*) override { return 0; }
  void Navigate2Site(const CXString&, bool) override {}
  void ResizeWebControl(RECT*) override {}
  void ShowWindow() override {}
  void HideWindow() override {}
};

// The monitor's printer: the sample product (its company named by the
// two-letter code given, none for an empty one) on a device whose agent
// names the sample model.
class TrackerMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("trackermenus", u"monitoradmin", true));
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    const std::filesystem::path kDriver = m_oRoot.Root() + "/drive_c/D";
    std::filesystem::create_directories(kDriver);
    for (const char* psz : {"flowplug.dll", "flowplug.dll.rsrc"})
      std::filesystem::copy_file(ordantest::TestProgramFolder() + "/" + psz, kDriver / psz,
                                 std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Sample Monitor Driver", u"C:\\D\\core.dll",
                                                std::u16string(u"C:\\D\\flowplug.dll")));
    ASSERT_TRUE(m_oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.1\n"
                               ".1.3.6.1.2.1.1.1.0 string Ordan Sample 5000\n",
                               m_oWeb.Port()));
    ordantest::LoopbackHttpServer::Answer oBlank;
    oBlank.strBody = "<?xml version=\"1.0\"?><device><version>1</version></device>";
    for (int i = 0; i < 200; ++i) m_oWeb.QueueAnswer("/device.xml", oBlank);
    DevlinkPeers::MapAddressToLoopbackPort(kszMenusDevice, m_oWeb.Port());
    // The monitor's pages, as its program registers them.
    JobStatDlg::Register();
    HistoryDlg::Register();
    StatusDlg::Register();
    StatusDlg::SetBrowserMaker([] { return std::make_unique<MenusQuietBrowser>(); });
  }
  void TearDown() override {
    m_apoTracker.reset();
    StatusDlg::SetBrowserMaker(nullptr);
    for (int iKind : {TRACKER_TAB_STATUS, TRACKER_TAB_ACTIVE_JOBS, TRACKER_TAB_COMPLETED_JOBS})
      TrackerDlg::SetPageMaker(iKind, nullptr);
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    DevlinkPeers::ClearMappings();
    m_oRoot.Leave();
  }
  // The tracker window of a new printer of the product, as the monitor opens
  // it for the printer, shown as a user opens it; null when it could not be
  // opened. With fDataService the printer and its device are the sample
  // 7000's, whose device answers its status over the maker's data service.
  TrackerDlg* Open(const std::u16string& krstrPrinter, const std::string& krstrCompany, bool fDataService = false) {
    m_apoTracker.reset();
    HANDLE h = ordantest::AddTestPrinter(krstrPrinter.c_str(), u"LPT1:", u"Sample Monitor Driver");
    if (h == nullptr) return nullptr;
    m_vhPrinters.push_back(h);
    const DWORD kdwWorkflow = 3;
    SetPrinterDataExW(h, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                      reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&kdwWorkflow)), sizeof(kdwWorkflow));
    if (!sampleproduct::SetIdentity(h, u"pclxl")) return nullptr;
    if (fDataService && (!sampleproduct::SetDriverText(h, u"xModelId", u"Ordan Sample 7000") ||
                         !m_oAgent.Load(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.7\n")))
      return nullptr;
    // The package with the company's line as the case has it.
    const std::filesystem::path kPackage = m_oRoot.Root() + "/package-" + std::to_string(m_vhPrinters.size());
    std::filesystem::copy(ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture", kPackage,
                          std::filesystem::copy_options::recursive);
    // A platform whose device lists its jobs.
    std::string strModels = MenusReadAll(kPackage / "V5.0/models.map");
    const size_t kVersion = strModels.find("PLATFORMVERSION: 2.5");
    if (kVersion == std::string::npos) return nullptr;
    strModels.replace(kVersion, 20, "PLATFORMVERSION: 3.7");
    const size_t kSeven = strModels.find("Model: Ordan Sample 7000\n");
    if (kSeven == std::string::npos) return nullptr;
    strModels.replace(kSeven, 25, "Model: Ordan Sample 7000, 1.3.6.1.4.1.9999.7\n");
    const size_t kCompany = strModels.find("COMPANYNAME: OR\n");
    if (kCompany == std::string::npos) return nullptr;
    strModels.replace(kCompany, 16, krstrCompany.empty() ? std::string() : "COMPANYNAME: " + krstrCompany + "\n");
    std::ofstream(kPackage / "V5.0/models.map", std::ios::binary | std::ios::trunc) << strModels;
    if (!sampleproduct::InstallPackage(h, kPackage) ||
        !sampleproduct::InstallLanguages(h, ordantest::TestProgramFolder()))
      return nullptr;
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION),
                              AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_NOTIFICATION_ON)));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION),
                              AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL)));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS),
                              AttributeBytesStringValue(CXString(kszMenusDevice)));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(h);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
    m_apoTracker = std::make_unique<TrackerDlg>();
    if (!m_apoTracker->OpenPrinterInterface(CXString(krstrPrinter.c_str()), CXString())) return nullptr;
    m_apoTracker->m_bLaunchedByUser = true;
    m_apoTracker->ShowTracker(1);
    return m_apoTracker.get();
  }
  // A menu-bar item clicked as a user clicks it (the bar tells its window
  // the item's command, unless the item is greyed) and the entry of the
  // drop-down it opens picked (0: the drop-down dismissed); the entries
  // offered are kept, a separator as 0. False when the item is greyed.
  static bool ChooseFromBar(HWND hwnd, int iPosition, UINT uEntry, std::vector<UINT>& rvOffered) {
    HMENU hBar = GetMenu(hwnd);
    if (hBar == nullptr || iPosition >= GetMenuItemCount(hBar)) return false;
    const UINT kuCommand = GetMenuItemID(hBar, iPosition);
    if ((GetMenuState(hBar, kuCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0) return false;
    rvOffered.clear();
    plat::SetPopupMenuChooser([&rvOffered, uEntry](HMENU hMenu, POINT) {
      for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
        rvOffered.push_back(GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) == MF_SEPARATOR ? 0u
                                                                                                    : GetMenuItemID(hMenu, i));
      return uEntry;
    });
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kuCommand, 0), 0);
    plat::SetPopupMenuChooser(nullptr);
    return true;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  MonitorMainWindowForTest m_oMain{u"TrackerMenusTestMain"};
  ordantest::LoopbackHttpServer m_oWeb;
  ordantest::SnmpdPeer m_oAgent;
  std::vector<HANDLE> m_vhPrinters;
  std::unique_ptr<TrackerDlg> m_apoTracker;
};

// Help > About shows the box the Parts give it, whatever company the
// product names, none included: its caption, the model as its title, the
// copyright line and the program's version, no link; the brand's picture
// for the joint venture's models.
TEST_F(TrackerMenusTest, HelpAboutShowsTheAboutBoxWithTheModelTheCopyrightAndTheVersion) {
  struct Case {
    const char* pszName;
    std::string strCompany;
    int iFirstText;
  };
  const Case kaCases[] = {
      {"Ordan", "OR", 103},
      {"the joint venture", "VM", 101},
      {"Corvane", "CV", 103},
      {"no company named", "", 103},
  };
  int iPrinter = 0;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    TrackerDlg* pTracker = Open(u"Menus Printer " + std::u16string(1, char16_t(u'A' + iPrinter++)), k.strCompany);
    ASSERT_NE(pTracker, nullptr);
    plat::DialogRobot oRobot;
    AboutShown oShown;
    std::vector<UINT> vOffered;
    oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      if (uTemplate == AboutBox::kiTemplateId) ReadAboutBox(oRobot, hDlg, oShown);
    });
    ASSERT_TRUE(ChooseFromBar(pTracker->m_hWnd, 2, 5471, vOffered));  // Help > About
    EXPECT_EQ(vOffered, (std::vector<UINT>{5464, 5471}));
    EXPECT_EQ(oShown.cShown, 1) << "no About box";
    EXPECT_EQ(oShown.strCaption, u"About");
    EXPECT_EQ(oShown.iFirstText, k.iFirstText);
    EXPECT_EQ(oShown.vTexts, (std::vector<std::u16string>{u"Ordan Sample 5000", u"Copyright 2000 Ordan",
                                                          u"Version 5.979.3.0N 2023.12.14"}));
    EXPECT_FALSE(oShown.fLink);
  }
}

// Every entry of the File, View and Help drop-downs does what its label
// says (Refresh: the test after this one): Only My Jobs and All Jobs switch the job pages' filter and show which is
// on, a greyed Help Topics (no help file) opens nothing, and Exit ends the
// monitor the user opened. The status page has no View entries: the bar's
// item is greyed.
TEST_F(TrackerMenusTest, EachEntryOfTheMenusDoesWhatItsLabelSays) {
  TrackerDlg* pTracker = Open(u"Walk Printer", "OR");
  ASSERT_NE(pTracker, nullptr);
  ASSERT_EQ(pTracker->m_tabsByIndex.size(), 3u);  // status, active jobs, completed jobs
  const HWND khTracker = pTracker->m_hWnd;
  const auto kfnPage = [&](int iPage) {
    NMHDR oHeader{pTracker->m_hTabCtrl, 5010, TCN_SELCHANGING};
    SendMessageW(khTracker, WM_NOTIFY, 5010, reinterpret_cast<LPARAM>(&oHeader));
    SendMessageW(pTracker->m_hTabCtrl, TCM_SETCURSEL, static_cast<WPARAM>(iPage), 0);
    oHeader.code = TCN_SELCHANGE;
    SendMessageW(khTracker, WM_NOTIFY, 5010, reinterpret_cast<LPARAM>(&oHeader));
  };
  std::vector<UINT> vOffered;
  std::vector<UINT> vChecked;  // the entries shown checked, by the chooser's look
  const auto kfnChecked = [&vChecked](HMENU hMenu) {
    vChecked.clear();
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
      if ((GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0) vChecked.push_back(GetMenuItemID(hMenu, i));
  };
  {
    SCOPED_TRACE("View on the status page");
    kfnPage(0);
    EXPECT_FALSE(ChooseFromBar(khTracker, 1, 0, vOffered)) << "offered entries on a page without any";
  }
  struct JobsCase {
    const char* pszName;
    int iPage;
    UINT uEntry;
    bool fOnlyMine;
  };
  for (const JobsCase& k : {JobsCase{"View > Only My Jobs on the active jobs", 1, 4000, true},
                            JobsCase{"View > All Jobs on the completed jobs", 2, 4001, false},
                            JobsCase{"View > Only My Jobs on the completed jobs", 2, 4000, true}}) {
    SCOPED_TRACE(k.pszName);
    kfnPage(k.iPage);
    ASSERT_TRUE(ChooseFromBar(khTracker, 1, k.uEntry, vOffered));
    EXPECT_EQ(vOffered, (std::vector<UINT>{4000, 4001}));
    User oUser(CXString(u"PrinterDriver"));
    EXPECT_EQ(oUser.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(u"OnlyMyJobs"), false, true),
              k.fOnlyMine);
    // The next look shows the one chosen checked, on each job page.
    for (int iPage : {1, 2}) {
      kfnPage(iPage);
      plat::SetPopupMenuChooser([&](HMENU hMenu, POINT) {
        kfnChecked(hMenu);
        return 0u;
      });
      SendMessageW(khTracker, WM_COMMAND, 5462, 0);
      plat::SetPopupMenuChooser(nullptr);
      EXPECT_EQ(vChecked, std::vector<UINT>{k.uEntry}) << iPage;
    }
  }
  {
    SCOPED_TRACE("Help > Help Topics without a help file");
    plat::TakeShellExecutions();
    std::vector<UINT> vGreyed;
    plat::SetPopupMenuChooser([&](HMENU hMenu, POINT) {
      for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
        if ((GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0) vGreyed.push_back(GetMenuItemID(hMenu, i));
      return 5464u;
    });
    SendMessageW(khTracker, WM_COMMAND, 5464, 0);
    plat::SetPopupMenuChooser(nullptr);
    EXPECT_EQ(vGreyed, std::vector<UINT>{5464});
    EXPECT_TRUE(plat::TakeShellExecutions().empty());
  }
  {
    SCOPED_TRACE("File > Exit");
    MSG oMessage{};
    while (PeekMessageW(&oMessage, m_oMain.Get(), 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(ChooseFromBar(khTracker, 0, 5476, vOffered));
    bool fExit = false;
    while (PeekMessageW(&oMessage, m_oMain.Get(), 0, 0, PM_REMOVE)) fExit = fExit || oMessage.message == WM_APP_EXIT;
    EXPECT_TRUE(fExit) << "the monitor goes on";
  }
}

// File > Refresh asks the device for its status at once, beside the
// status the monitor asks for in its own time: on a product whose device
// answers its status over the data service, one request more.
TEST_F(TrackerMenusTest, FileRefreshAsksTheDeviceForItsStatusAgain) {
  TrackerDlg* pTracker = Open(u"Refresh Printer", "OR", true);
  ASSERT_NE(pTracker, nullptr);
  ASSERT_FALSE(pTracker->m_productData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank());
  const auto kfnStatusRequests = [this] {
    int c = 0;
    for (const auto& kr : m_oWeb.Requests()) c += kr.strQuery.find("alert-status-col") != std::string::npos ? 1 : 0;
    return c;
  };
  const int kcBefore = kfnStatusRequests();
  std::vector<UINT> vOffered;
  ASSERT_TRUE(ChooseFromBar(pTracker->m_hWnd, 0, 5475, vOffered));
  EXPECT_EQ(vOffered, (std::vector<UINT>{5475, 0, 5476}));
  // The device's thread sends the request in its own time.
  EXPECT_TRUE(ordantest::WaitForWork([&] { return kfnStatusRequests() >= kcBefore + 1; }))
      << kfnStatusRequests() << " status requests, " << kcBefore << " before File > Refresh";
}

}  // namespace
