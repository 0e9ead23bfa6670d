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
#include "DeviceSettingsManager.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "FreshPlatformRoot.h"
#include "LoopbackHttpServer.h"
#include "MenuHelper.h"
#include "MonitorMainWindowForTest.h"
#include "PeerProgram.h"
#include "Printer.h"
#include "SampleProductData.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UIDrawTextControl.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"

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
  }
  void TearDown() override {
    m_apoTracker.reset();
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    DevlinkPeers::ClearMappings();
    m_oRoot.Leave();
  }
  // The tracker window of a new printer of the product, as the monitor opens
  // it for the printer; null when it could not be opened.
  TrackerDlg* Open(const std::u16string& krstrPrinter, const std::string& krstrCompany) {
    m_apoTracker.reset();
    HANDLE h = ordantest::AddTestPrinter(krstrPrinter.c_str(), u"LPT1:", u"Sample Monitor Driver");
    if (h == nullptr) return nullptr;
    m_vhPrinters.push_back(h);
    const DWORD kdwWorkflow = 3;
    SetPrinterDataExW(h, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                      reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&kdwWorkflow)), sizeof(kdwWorkflow));
    if (!sampleproduct::SetIdentity(h, u"pclxl")) return nullptr;
    // The package with the company's line as the case has it.
    const std::filesystem::path kPackage = m_oRoot.Root() + "/package-" + std::to_string(m_vhPrinters.size());
    std::filesystem::copy(ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture", kPackage,
                          std::filesystem::copy_options::recursive);
    std::string strModels = MenusReadAll(kPackage / "V5.0/models.map");
    const size_t kCompany = strModels.find("COMPANYNAME: OR\n");
    if (kCompany == std::string::npos) return nullptr;
    strModels.replace(kCompany, 16, krstrCompany.empty() ? std::string() : "COMPANYNAME: " + krstrCompany + "\n");
    std::ofstream(kPackage / "V5.0/models.map", std::ios::binary | std::ios::trunc) << strModels;
    if (!sampleproduct::InstallPackage(h, kPackage) ||
        !sampleproduct::InstallLanguages(h, ordantest::TestProgramFolder()))
      return nullptr;
    AttributeBytesIndexedList oDevice;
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

}  // namespace
