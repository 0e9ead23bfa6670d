// The printer-selection panel built on a host window that forwards its
// messages, as a host program's dialog does; printers are snmpd agents
// reached through devlink's address seam.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../../testsupport/ShellOpenCheck.h"
#include "../../../testsupport/TestProcess.h"
#include "../../../testsupport/WaitForWork.h"
#include "../../../platform/cabinet/tests/CabinetTestSupport.h"
#include "AdvancedSearchDialog.h"
#include "CIPAddress.h"
#include "PlatformPath.h"
#include "DeviceDiscovery.h"
#include "DeviceDisplayListManager.h"
#include "DebugMessageManager.h"
#include "DialogRobot.h"
#include "DiscoveryTestSupport.h"
#include "MessageBoxPresenter.h"
#include "NetworkInterfaces.h"
#include "PackRepository.h"
#include "UiShell.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "UiMenus.h"
#include "RegistryKey.h"
#include "SubnetList.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiPainting.h"
#include "UiProgress.h"
#include "PlatformResources.h"
#include "WebBrowser.h"
#include "WebControl.h"

namespace {

using discoverytest::DiscoveryTest;
using discoverytest::IdentityMib;

// The host dialog stand-in: every message goes to the panel first; the
// panel's notifications are recorded.
struct HostState {
  DeviceDiscoveryUIMolecule* pPanel = nullptr;
  HFONT hFont = nullptr;  // the dialog's font
  std::vector<std::pair<UINT, WPARAM>> vNotes;
  std::u16string strUnidentified;
};

LRESULT HostProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<HostState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (p != nullptr) {
    if (uMsg == WM_GETFONT) return reinterpret_cast<LRESULT>(p->hFont);
    if (uMsg >= 0x8068 && uMsg <= 0x806E && uMsg != 0x806C) {
      p->vNotes.emplace_back(uMsg, wParam);
      if (uMsg == 0x806B) p->strUnidentified = reinterpret_cast<const char16_t*>(lParam);
    }
  }
  return discoverytest::OfferToPanel(p != nullptr ? p->pPanel : nullptr, hwnd, uMsg, wParam, lParam);
}

class DeviceDiscoveryPanelTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    DiscoveryTest::SetUp();
    [[maybe_unused]] static const bool s_fRegistered =
        ordantest::RegisterWindowClass(u"DiscoveryPanelHost", &HostProcedure);
    DeviceDiscovery::SetOnlyMappedAddressesForTesting(true);
    DeviceDiscovery::SetLocalNetworksForTesting({{u"192.0.2.1", u"255.255.255.0"}});
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    m_apoBaseKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"DiscoveryPanel"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(nullptr, m_apoBaseKey);
  }
  void TearDown() override {
    Close();
    m_apoBaseKey.reset();
    DeviceDiscovery::SetOnlyMappedAddressesForTesting(false);
    DeviceDiscovery::SetLocalNetworksForTesting({});
    CIPAddress::ClearNameTableForTesting();
    plat::SetMessageBoxPresenter({});
    DiscoveryTest::TearDown();
  }
  // The panel on My Printers of one printer (192.0.2.97, model pszModel) of
  // an unknown maker's model whose agent answers, without a printer unless
  // fWithPrinter, its row gathered; rv holds the list while the panel is open.
  void OpenOnAnUnknownModel(std::vector<PrintingDevice>& rv, const char16_t* pszModel, bool fWithPrinter,
                            DeviceDiscoveryUIMolecule*& rpo) {
    const std::u16string kstrObject = u"1.3.6.1.4.1.253.8.99";
    rv = {Device(u"192.0.2.97", kstrObject)};
    rv[0].m_strModelName = pszModel;
    StartAgent(u"192.0.2.97", IdentityMib(kstrObject));
    _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
    if (!fWithPrinter) o.hPrinter = nullptr;
    o.pMyPrinters = &rv;
    rpo = &Open(o);
    ASSERT_EQ(1, Rows(2055));
    RowElement(2055, 0)->WaitForGatheringThread();
  }
  // That panel with the model's row selected, the message boxes it shows
  // from then on recorded in rvBoxes.
  void SelectAnUnknownModel(std::vector<PrintingDevice>& rv, const char16_t* pszModel, bool fWithPrinter,
                            DeviceDiscoveryUIMolecule*& rpo, std::vector<std::u16string>& rvBoxes) {
    ASSERT_NO_FATAL_FAILURE(OpenOnAnUnknownModel(rv, pszModel, fWithPrinter, rpo));
    SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, 0, 0);
    RecordBoxes(rvBoxes);
  }
  // Each message box shown goes to rv as "caption: text", answered OK.
  static void RecordBoxes(std::vector<std::u16string>& rv) {
    plat::SetMessageBoxPresenter([&rv](const plat::MessageBoxRequest& kr) {
      rv.push_back(kr.strCaption + u": " + kr.strText);
      return IDOK;
    });
  }
  _DDUIInitStruct Init(DWORD dwFlags, PrintSelectionContext eContext) {
    _DDUIInitStruct o;
    o.hPrinter = m_hPrinter;
    o.rcArea = RECT{10, 10, 250, 200};
    o.dwUIFlags = dwFlags;
    o.eInitialContext = eContext;
    o.poBaseKey = m_apoBaseKey.get();
    o.sCommunity = CXString(u"public");
    o.bSelectFirst = true;
    return o;
  }
  // The panel on a new host window with an OK button.
  DeviceDiscoveryUIMolecule& Open(_DDUIInitStruct& roInit) {
    m_hwndHost = CreateWindowExW(0, u"DiscoveryPanelHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                                 nullptr);
    m_hwndOk = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE, 500, 460, 60, 20, m_hwndHost,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDOK)), nullptr, nullptr);
    SetWindowLongPtrW(m_hwndHost, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_oHost));
    m_apoPanel2 = std::make_unique<DeviceDiscoveryUIMolecule>();
    roInit.hWndParent = m_hwndHost;
    m_apoPanel2->Initialize(m_oServices, roInit);
    m_oHost.pPanel = m_apoPanel2.get();
    return *m_apoPanel2;
  }
  void Close() {
    if (!m_apoPanel2) return;
    int iResult = 0;
    m_apoPanel2->HandleMessage(iResult, m_hwndHost, WM_DESTROY, 0, 0);
    m_oHost.pPanel = nullptr;
    m_apoPanel2.reset();
    DestroyWindow(m_hwndHost);
    if (m_oHost.hFont != nullptr) DeleteObject(m_oHost.hFont);
    m_oHost.hFont = nullptr;
  }
  // Hands the posted messages to the host until the condition holds.
  bool PumpUntil(const std::function<bool()>& krfn, int iMs = int(ordantest::kuWorkBoundMs)) {
    for (int i = 0; i < iMs / 10; ++i) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (krfn()) return true;
      Sleep(10);
    }
    return krfn();
  }
  void Command(int iId, int iCode = 0) {
    SendMessageW(m_hwndHost, WM_COMMAND, MAKEWPARAM(iId, iCode), reinterpret_cast<LPARAM>(GetDlgItem(m_hwndHost, iId)));
  }
  int Rows(int iId) { return static_cast<int>(SendDlgItemMessageW(m_hwndHost, iId, LB_GETCOUNT, 0, 0)); }
  int Selection(int iId) { return static_cast<int>(SendDlgItemMessageW(m_hwndHost, iId, LB_GETCURSEL, 0, 0)); }
  DeviceListElement* RowElement(int iId, int iRow) {
    auto* p = reinterpret_cast<_UIOptionDataStruct*>(SendDlgItemMessageW(m_hwndHost, iId, LB_GETITEMDATA, iRow, 0));
    return p != nullptr ? static_cast<DeviceListElement*>(p->data) : nullptr;
  }
  bool Exists(int iId) { return GetDlgItem(m_hwndHost, iId) != nullptr; }
  bool Visible(int iId) { return Exists(iId) && IsWindowVisible(GetDlgItem(m_hwndHost, iId)); }
  std::u16string Text(int iId) {
    char16_t sz[512] = {};
    GetDlgItemTextW(m_hwndHost, iId, sz, 512);
    return sz;
  }
  int Notes(UINT uMessage) {
    int n = 0;
    for (const auto& kr : m_oHost.vNotes) n += kr.first == uMessage ? 1 : 0;
    return n;
  }
  std::vector<PrintingDevice> MyPrinters(std::initializer_list<const char16_t*> il) {
    std::vector<PrintingDevice> v;
    for (const char16_t* psz : il) {
      PrintingDevice o = Device(psz);
      o.m_strSysObjectId.clear();
      o.m_strModelName.clear();
      v.push_back(o);
    }
    return v;
  }

  std::unique_ptr<RegistryKey> m_apoBaseKey;
  UIServices m_oServices;
  HostState m_oHost;
  HWND m_hwndHost = nullptr;
  HWND m_hwndOk = nullptr;
  std::unique_ptr<DeviceDiscoveryUIMolecule> m_apoPanel2;
};

TEST_F(DeviceDiscoveryPanelTest, TheFlagsChooseTheControlsAndTheButtonRowIsCentred) {
  const int kaAll[] = {2051, 2050, 2065, 2052, 2074, 2055, 2058, 2059, 2060, 2061, 2062, 2063, 2054, 2056,
                       2000, 2057, 2068, 2069, 2066, 2067, 2072, 2073, 2001, 2077, 2076, 2079, 2075};
  const struct {
    DWORD dwFlags;
    PrintSelectionContext eContext;
    std::vector<int> vPresent;
    LONG lFirstButtonX;  // of the first context button; -1 none
    bool fDiscovery;
  } kaCases[] = {
      // One slot: the discovery button in the middle of 10..250.
      {0x02, CONTEXT_DISCOVERY, {2050, 2061, 2062, 2063, 2054, 2056, 2000, 2057}, 10 + ((250 - 46) - 10 + 10) / 2, true},
      // A reserved slot alone makes nothing and starts no discovery.
      {0x08, CONTEXT_DISCOVERY, {}, -1, false},
      // Six slots: the row starts at L + (R - 276 - L + 10) / 2.
      {0x3F, CONTEXT_MY_PRINTERS, std::vector<int>(std::begin(kaAll), std::end(kaAll)), 10 + ((250 - 276) - 10 + 10) / 2,
       true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.dwFlags);
    _DDUIInitStruct o = Init(c.dwFlags, c.eContext);
    DeviceDiscoveryUIMolecule& ro = Open(o);
    for (int iId : kaAll) {
      const bool kbExpected = std::find(c.vPresent.begin(), c.vPresent.end(), iId) != c.vPresent.end();
      EXPECT_EQ(kbExpected, Exists(iId)) << iId;
    }
    EXPECT_EQ(c.fDiscovery, ro.m_pDeviceDiscovery != nullptr);
    UIBitmapButtonControl* pFirst = ro.m_pMyPrintersButton != nullptr ? ro.m_pMyPrintersButton : ro.m_pDiscoveryButton;
    EXPECT_EQ(c.lFirstButtonX, pFirst != nullptr ? pFirst->getLocationInDialogUnits().x : -1);
    Close();
  }
}

TEST_F(DeviceDiscoveryPanelTest, WithoutExtendSearchTheAdvancedSearchStandsAtTheLeftEdge) {
  for (bool fNoExtend : {false, true}) {
    _DDUIInitStruct o = Init(0x02, CONTEXT_DISCOVERY);
    o.bNoExtendSearch = fNoExtend;
    DeviceDiscoveryUIMolecule& ro = Open(o);
    EXPECT_EQ(!fNoExtend, Exists(2062));
    EXPECT_EQ(fNoExtend ? 10 : 115, ro.m_pAdvancedSearchButton->getLocationInDialogUnits().x);
    // Before any dialog is known one unit is one pixel.
    ro.SetSize(RECT{20, 10, 300, 220});
    EXPECT_EQ(fNoExtend ? 20 : 125, ro.m_pAdvancedSearchButton->getLocationInPixels().x);
    EXPECT_EQ(206, ro.m_pAdvancedSearchButton->getLocationInPixels().y);
    EXPECT_EQ(280, ro.m_pDiscoveryList->getDimensionInPixels().cx);
    EXPECT_EQ(119, ro.m_pDiscoveryList->getDimensionInPixels().cy);
    Close();
  }
}

// Discovery asks the host's networks and every remembered subnet with " / "
// (mask first); an entry without it is skipped. Found printers reach the
// discovery list through the host's message queue.
TEST_F(DeviceDiscoveryPanelTest, DiscoveryFindsPrintersOnTheLocalNetworkAndOnRememberedSubnets) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  StartAgent(u"192.0.2.20", IdentityMib());
  StartAgent(u"10.1.2.7", IdentityMib());
  StartAgent(u"10.9.9.7", IdentityMib());
  SubnetList oSubnets(false);
  oSubnets.ResetSubnetList({CXString(u"10.1.2.1 / 255.255.255.0"), CXString(u"10.9.9.1")});
  _DDUIInitStruct o = Init(0x03, CONTEXT_DISCOVERY);
  o.pSubnetList = &oSubnets;
  o.dwDiscoveryFlags = 0x100 | 0x400;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  EXPECT_TRUE(ro.m_bDiscoveryRunning);
  // Two searches, two ends.
  ASSERT_TRUE(PumpUntil([&] { return Rows(2061) == 2 && !ro.m_bDiscoveryRunning; }));
  PumpUntil([&] { return false; }, 300);
  std::vector<std::u16string> vFound;
  for (int i = 0; i < Rows(2061); ++i) vFound.push_back(RowElement(2061, i)->GetDeviceCopy().m_strIPAddress);
  std::sort(vFound.begin(), vFound.end());
  EXPECT_EQ((std::vector<std::u16string>{u"10.1.2.7", u"192.0.2.20"}), vFound);
  // The first found printer was selected (bSelectFirst) and announced.
  EXPECT_EQ(0, Selection(2061));
  EXPECT_GE(Notes(0x8069), 1);
  for (int i = 0; i < Rows(2061); ++i) RowElement(2061, i)->WaitForGatheringThread();
}

TEST_F(DeviceDiscoveryPanelTest, TheHeadingNamesTheContextAndTheLocation) {
  const struct {
    DWORD dwFlags;
    PrintSelectionContext eContext;
    const char16_t* pszHeading;
    bool fShown;
  } kaCases[] = {
      {0x03, CONTEXT_DISCOVERY, u"Printers Found (Floor 2)", true},
      {0x03, CONTEXT_MY_PRINTERS, u"My Printers (Floor 2)", true},
      {0x02, CONTEXT_DISCOVERY, u"Printers Found", true},
      {0x13, CONTEXT_ADDRESS_SEARCH, nullptr, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.dwFlags);
    _DDUIInitStruct o = Init(c.dwFlags, c.eContext);
    o.sLocationName = CXString(u"Floor 2");
    Open(o);
    EXPECT_EQ(c.fShown, Visible(2054));
    if (c.pszHeading != nullptr) {
      EXPECT_EQ(std::u16string(c.pszHeading), Text(2054));
    }
    Close();
  }
}

TEST_F(DeviceDiscoveryPanelTest, ContextButtonsSwitchTheShownGroups) {
  _DDUIInitStruct o = Init(0x33, CONTEXT_MY_PRINTERS);
  DeviceDiscoveryUIMolecule& ro = Open(o);
  const struct {
    int iButton;
    PrintSelectionContext eContext;
    std::vector<int> vShown, vHidden;
  } kaSteps[] = {
      {2050, CONTEXT_DISCOVERY, {2061, 2062, 2063, 2054, 2056, 2057}, {2055, 2058, 2068, 2066, 2077, 2075}},
      {2065, CONTEXT_ADDRESS_SEARCH, {2068, 2066, 2067, 2069}, {2061, 2054, 2056, 2057, 2055}},
      {2074, CONTEXT_CLOUD, {2077, 2076, 2079, 2075}, {2068, 2066, 2061}},
      {2051, CONTEXT_MY_PRINTERS, {2055, 2058, 2059, 2060, 2054, 2056}, {2077, 2075, 2061, 2068}},
  };
  for (const auto& s : kaSteps) {
    SCOPED_TRACE(s.iButton);
    Command(s.iButton);
    EXPECT_EQ(s.eContext, ro.GetSelectedContext());
    for (int i : s.vShown) EXPECT_TRUE(Visible(i)) << i;
    for (int i : s.vHidden) EXPECT_FALSE(Visible(i)) << i;
  }
  // Entering the discovery and address contexts tells the host the selection.
  EXPECT_GE(Notes(0x8069), 1);
  EXPECT_GE(Notes(0x806A), 1);
}

TEST_F(DeviceDiscoveryPanelTest, TheOkButtonFollowsTheListTheAddressBoxAndTheCloudSignIn) {
  _DDUIInitStruct o = Init(0x21, CONTEXT_MY_PRINTERS);
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.30"});
  DeviceDiscoveryUIMolecule& ro = Open(o);
  // Empty My Printers: OK only with text in the address box.
  EXPECT_FALSE(IsWindowEnabled(m_hwndOk));
  SetDlgItemTextW(m_hwndHost, 2056, u"192.0.2.31");
  ro.UpdateTheOkButton();
  EXPECT_TRUE(IsWindowEnabled(m_hwndOk));
  // The cloud list is signed out: OK stays off.
  Command(2074);
  EXPECT_FALSE(IsWindowEnabled(m_hwndOk));
  Close();
  // A My Printers row that is available enables it; none selected disables it.
  _DDUIInitStruct o2 = Init(0x01, CONTEXT_MY_PRINTERS);
  o2.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro2 = Open(o2);
  ASSERT_EQ(1, Rows(2055));
  RowElement(2055, 0)->WaitForGatheringThread();
  auto* pRecord = reinterpret_cast<_UIOptionDataStruct*>(SendDlgItemMessageW(m_hwndHost, 2055, LB_GETITEMDATA, 0, 0));
  pRecord->enabled = true;
  ro2.UpdateTheOkButton();
  EXPECT_TRUE(IsWindowEnabled(m_hwndOk));
  SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Command(2055, LBN_SELCHANGE);
  EXPECT_FALSE(IsWindowEnabled(m_hwndOk));
}

// Enter in the address box identifies the printer and lists it in the
// discovery list, selected; the host hears of it.
TEST_F(DeviceDiscoveryPanelTest, EnterInTheAddressBoxDiscoversThePrinterAtThatAddress) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  StartAgent(u"198.51.100.5", IdentityMib());
  DevlinkPeers::MapAddressToLoopbackPort(u"198.51.100.6", 9);
  _DDUIInitStruct o = Init(0x03, CONTEXT_MY_PRINTERS);
  o.bAddressEnterKey = true;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  PumpUntil([&] { return !ro.m_bDiscoveryRunning; });
  const struct {
    const char16_t* pszTyped;
    int iRows;
  } kaCases[] = {{u"198.51.100.6", 0}, {u"198.51.100.5", 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszTyped, c.pszTyped + std::char_traits<char16_t>::length(c.pszTyped)));
    SetDlgItemTextW(m_hwndHost, 2056, c.pszTyped);
    ro.m_oMyPrintersViewData.sFilter.Empty();
    ro.m_oDiscoveryViewData.sFilter.Empty();
    SendMessageW(GetDlgItem(m_hwndHost, 2056), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(c.iRows, Rows(2061));
  }
  EXPECT_TRUE(ro.m_bManualDiscoveryStarted);
  EXPECT_TRUE(ro.UserEnteredDeviceIp());
  EXPECT_EQ(0, Selection(2061));
  EXPECT_EQ(u"198.51.100.5", std::u16string(ro.m_sLastManualDiscoveryAddress.GetLpcwstr()));
  // The context stays My Printers.
  EXPECT_EQ(CONTEXT_MY_PRINTERS, ro.GetSelectedContext());
  RowElement(2061, 0)->WaitForGatheringThread();
}

TEST_F(DeviceDiscoveryPanelTest, AnAddressSearchAcceptsIdentifiesOrHandsTheAddressToTheHost) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  const int kiPort = StartAgent(u"198.51.100.20", IdentityMib()).Port();
  DevlinkPeers::MapAddressToLoopbackPort(u"printer-b.test", kiPort);
  DevlinkPeers::MapAddressToLoopbackPort(u"198.51.100.21", 9);
  CIPAddress::SetNameTableForTesting({{u"198.51.100.20", u"printer-b.test"}});
  std::vector<std::u16string> vBoxes;
  RecordBoxes(vBoxes);
  const struct {
    const char16_t* pszTyped;
    bool fAcceptUnidentified;
    int iRows;
    bool fNumeric;
    const char16_t* pszDns;
    const char16_t* pszUnidentified;
    const char16_t* pszBox;
  } kaCases[] = {
      {u"198.51.100.20", false, 1, true, u"", u"", nullptr},
      // A host name: the resolved address, the name as the DNS name.
      {u"printer-b.test", false, 1, false, u"printer-b.test", u"", nullptr},
      // Silent: refused, or handed to the host when well-formed.
      {u"198.51.100.21", false, 0, false, nullptr, u"", u"Search by Address: No supported printer was found at \"198.51.100.21\"."},
      {u"198.51.100.21", true, 0, false, nullptr, u"198.51.100.21", nullptr},
      {u"no such printer", true, 0, false, nullptr, u"", u"Printer Address: No printer port was found at \"no such printer\". Check the address and try again."},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszTyped, c.pszTyped + std::char_traits<char16_t>::length(c.pszTyped)));
    _DDUIInitStruct o = Init(0x10, CONTEXT_ADDRESS_SEARCH);
    o.bAcceptUnidentifiedAddress = c.fAcceptUnidentified;
    o.sInitialSearchText = CXString(c.pszTyped);
    m_oHost.vNotes.clear();
    m_oHost.strUnidentified.clear();
    vBoxes.clear();
    DeviceDiscoveryUIMolecule& ro = Open(o);
    Command(2067);
    EXPECT_EQ(c.iRows, Rows(2068));
    EXPECT_EQ(std::u16string(c.pszUnidentified), m_oHost.strUnidentified);
    if (c.iRows == 1) {
      EXPECT_EQ(0, Selection(2068));
      EXPECT_EQ(c.fNumeric, ro.UserSearchedManuallyByIp());
      const PrintingDevice koDevice = RowElement(2068, 0)->GetDeviceCopy();
      EXPECT_EQ(u"198.51.100.20", koDevice.m_strIPAddress);
      EXPECT_EQ(std::u16string(c.pszDns), koDevice.m_strDNSName.substr(0, std::u16string(c.pszDns).size()));
      EXPECT_GE(Notes(0x806A), 2);
      RowElement(2068, 0)->WaitForGatheringThread();
    }
    if (c.pszBox != nullptr) {
      ASSERT_EQ(1u, vBoxes.size());
      EXPECT_EQ(std::u16string(c.pszBox), vBoxes[0]);
    } else {
      EXPECT_TRUE(vBoxes.empty());
    }
    Close();
  }
}

TEST_F(DeviceDiscoveryPanelTest, DeletingMyPrintersEntriesAsksAndDisablesTheButtonsWhenNoneIsLeft) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.40", u"192.0.2.41"});
  v[1].m_strDisplayName.clear();
  std::vector<std::u16string> vQuestions;
  int iAnswer = IDNO;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vQuestions.push_back(kr.strCaption + u": " + kr.strText);
    return iAnswer;
  });
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  ASSERT_EQ(2, Rows(2055));
  for (int i = 0; i < 2; ++i) RowElement(2055, i)->WaitForGatheringThread();
  // No: nothing changes. Yes: the entry goes, the rest stays.
  SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, 1, 0);
  Command(2059);
  EXPECT_EQ(2, Rows(2055));
  EXPECT_FALSE(ro.IsMyPrintersListDirty());
  iAnswer = IDYES;
  Command(2059);
  EXPECT_EQ(1, Rows(2055));
  EXPECT_TRUE(ro.IsMyPrintersListDirty());
  EXPECT_EQ((std::vector<std::u16string>{u"Remove Printer: Remove \"dev-192.0.2.41\" from My Printers?",
                                         u"Remove Printer: Remove \"dev-192.0.2.41\" from My Printers?"}),
            vQuestions);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_hwndHost, 2059)));
  Command(2060);
  EXPECT_EQ(0, Rows(2055));
  for (int iId : {2058, 2059, 2060, IDOK}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hwndHost, iId))) << iId;
  std::vector<PrintingDevice*> vLeft;
  ro.GetMyPrintersAsPrintingDevices(vLeft);
  EXPECT_TRUE(vLeft.empty());
}

TEST_F(DeviceDiscoveryPanelTest, TypingFiltersBothListsAndTheSelectedPrinterStaysSelected) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.50", u"192.0.2.51", u"192.0.2.60"});
  _DDUIInitStruct o = Init(0x03, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  PumpUntil([&] { return !ro.m_bDiscoveryRunning; });
  for (int i = 0; i < Rows(2055); ++i) RowElement(2055, i)->WaitForGatheringThread();
  ASSERT_EQ(3, Rows(2055));
  const struct {
    const char16_t* pszFilter;
    int iRows;
  } kaCases[] = {{u"192.0.2.5", 2}, {u"192.0.2.6", 1}, {u"", 3}};
  for (const auto& c : kaCases) {
    SetDlgItemTextW(m_hwndHost, 2056, c.pszFilter);
    Command(2056, EN_UPDATE);
    EXPECT_EQ(c.iRows, Rows(2055)) << std::u16string(c.pszFilter).size();
    EXPECT_EQ(std::u16string(c.pszFilter), std::u16string(ro.m_oDiscoveryViewData.sFilter.GetLpcwstr()));
  }
}

// The walk-up context shows the panel's web page and listens for a printer
// naming itself; a second one replaces the first.
TEST_F(DeviceDiscoveryPanelTest, WalkUpShowsThePageAndASecondDeviceReplacesTheFirst) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  StartAgent(u"203.0.113.10", IdentityMib());
  StartAgent(u"203.0.113.11", IdentityMib());
  DeviceDiscovery::SetWalkupPortForTesting(0);
  plat::webbrowser::ClearNavigationLog();
  _DDUIInitStruct o = Init(0x06, CONTEXT_DISCOVERY);
  o.sWebPageUrl = CXString(u"https://walkup.example/page");
  DeviceDiscoveryUIMolecule& ro = Open(o);
  EXPECT_EQ(nullptr, ro.m_pWebControl);
  Command(2052);
  ASSERT_NE(nullptr, ro.m_pWebControl);
  EXPECT_EQ((std::vector<std::u16string>{u"https://walkup.example/page"}), plat::webbrowser::NavigationLog());
  EXPECT_TRUE(Visible(2072));
  const int kiPort = ro.m_pDeviceDiscovery->GetWalkupPort();
  ASSERT_NE(0, kiPort);
  for (const char* pszAddress : {"203.0.113.10", "203.0.113.11"}) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in oTo{};
    oTo.sin_family = AF_INET;
    oTo.sin_port = htons(static_cast<uint16_t>(kiPort));
    oTo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, pszAddress, strlen(pszAddress), 0, reinterpret_cast<sockaddr*>(&oTo), sizeof oTo);
    close(fd);
    const std::u16string kstr(pszAddress, pszAddress + strlen(pszAddress));
    EXPECT_TRUE(PumpUntil([&] { return ro.GetSelectedDevice() != nullptr && ro.GetSelectedDevice()->m_strIPAddress == kstr; }));
  }
  EXPECT_EQ(2, Notes(0x806D));
  // Leaving the context ends the page and the listening.
  Command(2050);
  EXPECT_EQ(nullptr, ro.m_pWebControl);
  EXPECT_EQ(0, ro.m_pDeviceDiscovery->GetWalkupPort());
  DeviceDiscovery::SetWalkupPortForTesting(8611);
}

TEST_F(DeviceDiscoveryPanelTest, TheFocusTimerMovesTheFocusToTheShownListOnce) {
  const struct {
    DWORD dwFlags;
    PrintSelectionContext eContext;
    int iList;
  } kaCases[] = {{0x01, CONTEXT_MY_PRINTERS, 2055}, {0x02, CONTEXT_DISCOVERY, 2061}, {0x10, CONTEXT_ADDRESS_SEARCH, 0}};
  for (const auto& c : kaCases) {
    _DDUIInitStruct o = Init(c.dwFlags, c.eContext);
    DeviceDiscoveryUIMolecule& ro = Open(o);
    int iResult = 0;
    EXPECT_EQ(0, ro.HandleMessage(iResult, m_hwndHost, WM_TIMER, 2, 0));
    EXPECT_EQ(0, ro.HandleMessage(iResult, m_hwndHost, WM_TIMER, 1, 0));
    MSG msg;
    const bool kbPosted = PeekMessageW(&msg, m_hwndHost, 0x0028, 0x0028, PM_REMOVE) != 0;
    EXPECT_EQ(c.iList != 0, kbPosted);
    if (kbPosted) {
      EXPECT_EQ(reinterpret_cast<WPARAM>(GetDlgItem(m_hwndHost, c.iList)), msg.wParam);
    }
    Close();
  }
}

// The name dialog (template 107) stores at most 30 characters as the
// entry's display name; Cancel keeps the name.
TEST_F(DeviceDiscoveryPanelTest, TheNameDialogStoresThirtyCharactersAndCancelKeepsTheName) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.70"});
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  RowElement(2055, 0)->WaitForGatheringThread();
  const std::u16string kstr30 = u"abcdefghijklmnopqrstuvwxyz0123";
  const struct {
    std::u16string strTyped;
    int iButton;
    std::u16string strStored;
  } kaCases[] = {{kstr30 + u"X", IDOK, kstr30}, {u"Other", IDCANCEL, kstr30}};
  for (const auto& c : kaCases) {
    plat::DialogRobot oRobot;
    UINT uTemplate = 0, uLimit = 0;
    std::u16string strShown;
    oRobot.OnDialogShown([&](HWND hDlg, UINT u) {
      uTemplate = u;
      uLimit = oRobot.Limit(hDlg, 1023);
      strShown = oRobot.Text(hDlg, 1023);
      SetDlgItemTextW(hDlg, 1023, u"");
      oRobot.Type(hDlg, 1023, c.strTyped);
      oRobot.Click(hDlg, c.iButton);
    });
    Command(2058);
    EXPECT_EQ(107u, uTemplate);
    EXPECT_EQ(30u, uLimit);
    EXPECT_EQ(c.strStored, RowElement(2055, 0)->GetDeviceCopy().m_strDisplayName);
    // Once set, the changed flag stays.
    EXPECT_TRUE(ro.IsMyPrintersListDirty());
  }
}

// "Never Check This Model" stores its two answers; "Remind Me Later" none.
// Its only button is an OK (the text of a tray's "Paper present" level was
// given to it).
TEST_F(DeviceDiscoveryPanelTest, ThePromptStoresNeverCheckAndRemindLaterNothing) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.80"});
  v[0].m_strModelName = u"Ordan Prompt 9";
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  RowElement(2055, 0)->WaitForGatheringThread();
  const CXString kcsModel(u"Ordan Prompt 9");
  const struct {
    int iRadio;
    bool fShow, fNever;
  } kaCases[] = {{12019, true, false}, {12018, false, true}};
  for (const auto& c : kaCases) {
    plat::DialogRobot oRobot;
    std::u16string strText, strButton;
    bool fCheckNowFirst = false;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      strText = oRobot.Text(hDlg, 12018);
      strButton = oRobot.Text(hDlg, IDOK);
      fCheckNowFirst = oRobot.IsChecked(hDlg, 12015);
      oRobot.Click(hDlg, c.iRadio);
      oRobot.Click(hDlg, IDOK);
    });
    EXPECT_EQ(1, DialogBoxParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(
                                     reinterpret_cast<const void*>(&DeviceDiscoveryUIMolecule::UpdateDCPProcedure))),
                                 MAKEINTRESOURCEW(12005), m_hwndHost, &DeviceDiscoveryUIMolecule::UpdateDCPProcedure,
                                 reinterpret_cast<LPARAM>(&ro)));
    EXPECT_TRUE(fCheckNowFirst);
    EXPECT_EQ(u"OK", strButton);
    EXPECT_EQ(u"Never check for an update for \"Ordan Prompt 9\"", strText);
    EXPECT_EQ(c.fShow, ro.ShowDCPPromptDialog(kcsModel));
    EXPECT_EQ(c.fNever, ro.NeverCheckForDCPUpdate(kcsModel));
  }
}

}  // namespace

namespace {

// With a Hebrew text library (made by the language tool as the product's
// are) the name dialog is the mirrored template and the questions read
// right to left.
TEST_F(DeviceDiscoveryPanelTest, AHebrewTextLibraryMirrorsTheNameDialogAndTheQuestions) {
  const std::string kstrLibrary = ordantest::TestProgramFolder() + "/testlanguages/Language Data/V5.0/he/textpack.dll";
  ASSERT_TRUE(std::filesystem::exists(kstrLibrary));
  ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true));
  ASSERT_TRUE(TextResourceLoader::IsRightToLeftLanguage());
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.90"});
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  RowElement(2055, 0)->WaitForGatheringThread();
  UINT uTemplate = 0;
  DWORD dwExStyle = 0;
  std::u16string strCaption, strLabel;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT u) {
    uTemplate = u;
    dwExStyle = static_cast<DWORD>(GetWindowLongW(hDlg, GWL_EXSTYLE));
    strCaption = oRobot.Text(hDlg);
    strLabel = oRobot.Text(hDlg, 1024);
    oRobot.Click(hDlg, IDCANCEL);
  });
  Command(2058);
  EXPECT_EQ(120u, uTemplate);
  EXPECT_NE(0u, dwExStyle & 0x00400000u) << "WS_EX_LAYOUTRTL";
  EXPECT_EQ(u"עריכת מדפסת", strCaption);
  EXPECT_EQ(u"שם מדפסת מותאם:", strLabel);
  UINT uBoxType = 0;
  std::u16string strQuestion;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    uBoxType = kr.uType;
    strQuestion = kr.strText;
    return IDNO;
  });
  Command(2059);
  EXPECT_EQ(static_cast<UINT>(MB_RTLREADING), uBoxType & MB_RTLREADING);
  EXPECT_EQ(u"להסיר את \"Printer 192.0.2.90\" מהמדפסות שלי?", strQuestion);
  (void)ro;
}

}  // namespace

namespace {

// The My Printers elements gather as soon as the panel makes them: their
// change messages reach the host window.
TEST_F(DeviceDiscoveryPanelTest, TheFirstMyPrintersChangesReachTheHost) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.95"});
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  Open(o);
  DeviceListElement* pElement = RowElement(2055, 0);
  ASSERT_NE(nullptr, pElement);
  pElement->WaitForGatheringThread();
  MSG msg;
  int c = 0;
  while (PeekMessageW(&msg, m_hwndHost, DeviceDiscoveryUIMolecule::kuElementChangedMessage,
                      DeviceDiscoveryUIMolecule::kuElementChangedMessage, PM_REMOVE))
    c += reinterpret_cast<DeviceListElement*>(msg.lParam) == pElement ? 1 : 0;
  EXPECT_GE(c, 1);
}

}  // namespace

namespace {

// The advanced search extends the discovery to the typed subnet (and keeps
// it when the user says so); a search that finds nothing new is reported
// when it ends. Extending the search shows the activity window and, with
// no further search known, leaves the indicator hidden.
TEST_F(DeviceDiscoveryPanelTest, TheAdvancedSearchSearchesTheSubnetAndReportsASearchThatFindsNothing) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  StartAgent(u"10.7.0.9", IdentityMib());
  SubnetList oSubnets(false);
  std::vector<std::u16string> vBoxes;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr.strCaption);
    return IDYES;  // the subnet joins every later discovery
  });
  _DDUIInitStruct o = Init(0x02, CONTEXT_DISCOVERY);
  o.pSubnetList = &oSubnets;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  ASSERT_TRUE(PumpUntil([&] { return !ro.m_bDiscoveryRunning; }));
  EXPECT_EQ(0, Rows(2061));
  const struct {
    const char16_t* pszGateway;
    int iRows;
    size_t cReports;  // "no further printer" boxes
  } kaCases[] = {{u"10.7.0.1", 1, 0}, {u"10.8.0.1", 1, 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iRows);
    vBoxes.clear();
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      oRobot.Type(hDlg, AdvancedSearchDialog::kiGatewayEdit, c.pszGateway);
      oRobot.Type(hDlg, AdvancedSearchDialog::kiMaskEdit, u"255.255.255.0");
      oRobot.Click(hDlg, IDOK);
    });
    Command(2063);
    EXPECT_TRUE(ro.m_bDiscoveryRunning);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_hwndHost, 2000)));
    ASSERT_TRUE(PumpUntil([&] { return !ro.m_bDiscoveryRunning; }));
    EXPECT_EQ(c.iRows, Rows(2061));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_hwndHost, 2000)));
    // The subnet question, then the report of an empty search.
    EXPECT_EQ(1 + c.cReports, vBoxes.size());
    if (c.cReports == 1) {
      EXPECT_EQ(u"Advanced Search", vBoxes.back());
    }
  }
  EXPECT_EQ((std::vector<std::u16string>{u"10.8.0.1 / 255.255.255.0", u"10.7.0.1 / 255.255.255.0"}),
            [&] {
              std::vector<std::u16string> v;
              for (const CXString& krcs : oSubnets.GetSubnets()) v.emplace_back(krcs.GetLpcwstr());
              std::sort(v.rbegin(), v.rend());
              return v;
            }());
  RowElement(2061, 0)->WaitForGatheringThread();
  // Extending: no further search is known, the indicator stays hidden.
  ro.m_dwExtendSearchMinimumMs = 50;
  Command(2062);
  EXPECT_FALSE(ro.m_bDiscoveryRunning);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_hwndHost, 2000)));
}

}  // namespace

namespace {

// A view menu choice through the view button rebuilds the list in the new
// order; the bSelectFirst panel selects the first row again.
TEST_F(DeviceDiscoveryPanelTest, TheViewMenuReordersTheMyPrintersList) {
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.9", u"192.0.2.10", u"10.0.0.1"});
  v[0].m_strDisplayName = u"Charlie";
  v[1].m_strDisplayName = u"Alpha";
  v[2].m_strDisplayName = u"Bravo";
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  for (int i = 0; i < Rows(2055); ++i) RowElement(2055, i)->WaitForGatheringThread();
  const auto Order = [&] {
    std::vector<std::u16string> vNames;
    for (int i = 0; i < Rows(2055); ++i) vNames.push_back(RowElement(2055, i)->GetDeviceCopy().m_strDisplayName);
    return vNames;
  };
  const struct {
    UINT uCommand;  // 500 onwards, in menu order
    SortOrder eOrder;
    std::vector<std::u16string> vOrder;
  } kaCases[] = {
      {501, SORT_NAME, {u"Alpha", u"Bravo", u"Charlie"}},
      {505, SORT_IP_ADDRESS, {u"Bravo", u"Charlie", u"Alpha"}},
  };
  for (const auto& c : kaCases) {
    plat::SetPopupMenuChooser([&c](HMENU, POINT) { return c.uCommand; });
    SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, 2, 0);
    Command(2057);
    EXPECT_EQ(c.eOrder, ro.m_oMyPrintersViewData.eSortOrder);
    EXPECT_EQ(c.vOrder, Order());
    EXPECT_EQ(0, Selection(2055));
  }
  plat::SetPopupMenuChooser(nullptr);
}

}  // namespace

namespace {

// A maker's printer whose model the product does not know: the prompt shows
// (the test's user may write the printer's data); after "Never Check This
// Model" a later prompt shows nothing and looks for no pack. A known model
// is never prompted for.
TEST_F(DeviceDiscoveryPanelTest, ThePackPromptShowsForAnUnknownMakersModelUntilNeverCheck) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  std::vector<PrintingDevice> v{Device(u"192.0.2.97", u"1.3.6.1.4.1.253.8.99"), Device(u"192.0.2.98")};
  v[0].m_strModelName = u"Ordan Unknown 7";
  StartAgent(u"192.0.2.97", IdentityMib(u"1.3.6.1.4.1.253.8.99"));
  StartAgent(u"192.0.2.98", IdentityMib());
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  ASSERT_EQ(2, Rows(2055));
  int iUnknown = -1;
  for (int i = 0; i < 2; ++i) {
    RowElement(2055, i)->WaitForGatheringThread();
    if (RowElement(2055, i)->GetDeviceCopy().m_strIPAddress == u"192.0.2.97") iUnknown = i;
  }
  ASSERT_NE(-1, iUnknown);
  const struct {
    int iRow;
    int cShown;
  } kaCases[] = {{1 - iUnknown, 0}, {iUnknown, 1}, {iUnknown, 0}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iRow);
    SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, static_cast<WPARAM>(c.iRow), 0);
    int cShown = 0;
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      ++cShown;
      EXPECT_EQ(12005u, uTemplate);
      oRobot.Click(hDlg, 12018);
      oRobot.Click(hDlg, IDOK);
    });
    ro.PromptUserAboutDCPUpdate(m_hwndHost);
    EXPECT_EQ(c.cShown, cShown);
  }
  EXPECT_TRUE(ro.NeverCheckForDCPUpdate(CXString(u"Ordan Unknown 7")));
  EXPECT_FALSE(ro.ShowDCPPromptDialog(CXString(u"Ordan Unknown 7")));
  EXPECT_FALSE(ro.GetWasUpdatedWithDCP());
}

}  // namespace

namespace {

// The pack prompt is for those who may write the printer's data: the
// administrator running the panel is asked; a user, who may only use the
// printer, is not asked and the check runs at once (here it finds no
// download site and says so).
TEST_F(DeviceDiscoveryPanelTest, WithoutWritePermissionThePackCheckRunsWithoutThePrompt) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  std::vector<PrintingDevice> v;
  DeviceDiscoveryUIMolecule* pro = nullptr;
  std::vector<std::u16string> vBoxes;
  ASSERT_NO_FATAL_FAILURE(SelectAnUnknownModel(v, u"Ordan Unknown 8", true, pro, vBoxes));
  DeviceDiscoveryUIMolecule& ro = *pro;
  const struct {
    const char* pszWho;
    plat::Identity oWho;
    int cPrompts;
    size_t cBoxes;
  } kaCases[] = {
      {"a user", plat::Identity::Account(u"panel-user", false), 0, 1},
      {"the administrator", plat::Identity::Process(), 1, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszWho);
    vBoxes.clear();
    int cPrompts = 0;
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      if (uTemplate != 12005u) return;
      ++cPrompts;
      oRobot.Click(hDlg, 12019);  // remind me later: nothing stored
      oRobot.Click(hDlg, IDOK);
    });
    {
      plat::Identity::ThreadScope as(c.oWho);
      ro.PromptUserAboutDCPUpdate(m_hwndHost);
    }
    EXPECT_EQ(c.cPrompts, cPrompts);
    ASSERT_EQ(c.cBoxes, vBoxes.size());
    if (c.cBoxes != 0) {
      EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(1177).GetLpcwstr()) + u": " +
                    TextResourceLoader::LoadStringW(4355).GetLpcwstr(),
                vBoxes[0]);
    }
  }
  EXPECT_FALSE(ro.NeverCheckForDCPUpdate(CXString(u"Ordan Unknown 8")));
  EXPECT_FALSE(ro.GetWasUpdatedWithDCP());
}

// The icon row's single icon advances its slot only when drawn; the bold
// font is selected into a line's context and the previous one answered.
TEST_F(DeviceDiscoveryPanelTest, AnUnknownIconTakesOneSlotAndTheBoldFontIsSelected) {
  LOGFONTW lfDialog{};
  lfDialog.lfHeight = -11;
  lfDialog.lfWeight = 400;
  std::u16string(u"Microsoft Sans Serif").copy(lfDialog.lfFaceName, 31);
  m_oHost.hFont = CreateFontIndirectW(&lfDialog);
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  DeviceDiscoveryUIMolecule& ro = Open(o);
  ro.m_iLineHeight = 13;
  ro.m_iTopMargin = 6;
  ro.m_iIconSize = 16;
  ro.m_iSmallItemHeight = 51;
  HDC hdc = CreateCompatibleDC(nullptr);
  DRAWITEMSTRUCT oItem{};
  oItem.hDC = hdc;
  oItem.rcItem = RECT{0, 0, 300, 108};
  const struct {
    int iBitmap;
    bool fDrawn;
    int iSlotAfter;
  } kaCases[] = {{349, true, 1}, {1, false, 1}, {350, true, 2}};
  int iSlot = 0;
  for (const auto& c : kaCases) {
    EXPECT_EQ(c.fDrawn, ro.ShowUnknownIcon(c.iBitmap, oItem, 3, iSlot)) << c.iBitmap;
    EXPECT_EQ(c.iSlotAfter, iSlot);
  }
  // The bold font is the dialog's with weight 700.
  ASSERT_NE(nullptr, ro.m_hBoldFont);
  LOGFONTW lf{};
  ASSERT_GT(GetObjectW(ro.m_hBoldFont, sizeof lf, &lf), 0);
  EXPECT_EQ(700, lf.lfWeight);
  EXPECT_EQ(std::u16string(u"Microsoft Sans Serif"), std::u16string(lf.lfFaceName));
  ro.SetBoldFont(hdc, true);
  EXPECT_EQ(ro.m_hBoldFont, ro.SetBoldFont(hdc, false));
  EXPECT_EQ(m_oHost.hFont, ro.SetBoldFont(hdc, false));
  DeleteDC(hdc);
}

}  // namespace

namespace {

// After a compatibility pack the shown list's elements read their model
// again: a model the product has learnt is now known, and each element
// announces its change.
TEST_F(DeviceDiscoveryPanelTest, RefreshingTheListReadsTheElementsModelsAgain) {
  std::vector<PrintingDevice> v{Device(u"192.0.2.96", u"1.3.6.1.4.1.253.8.97")};
  v[0].m_strModelName = u"Ordan Learnt 2";
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.96", 9);
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  DeviceListElement* pElement = RowElement(2055, 0);
  ASSERT_NE(nullptr, pElement);
  pElement->WaitForGatheringThread();
  EXPECT_FALSE(pElement->m_oProductData.IsValidated());
  ProductData::m_oProductMappings[CXString(discoverytest::kszPrinter)].emplace_back(
      CXString(u"Ordan Learnt 2,1.3.6.1.4.1.253.8.97"), CXString(u"FAMPATH=TST;CONTROLLERFAMILY=P;"));
  MSG msg;
  while (PeekMessageW(&msg, m_hwndHost, DeviceDiscoveryUIMolecule::kuElementChangedMessage,
                      DeviceDiscoveryUIMolecule::kuElementChangedMessage, PM_REMOVE)) {
  }
  ro.RefreshDiscoveryListContents();
  EXPECT_TRUE(pElement->m_oProductData.IsValidated());
  ASSERT_TRUE(PeekMessageW(&msg, m_hwndHost, DeviceDiscoveryUIMolecule::kuElementChangedMessage,
                           DeviceDiscoveryUIMolecule::kuElementChangedMessage, PM_REMOVE));
  EXPECT_EQ(reinterpret_cast<LPARAM>(pElement), msg.lParam);
}

}  // namespace

namespace {

// The name dialog's help: the path's one "%s" filled as text, only web
// addresses and existing files opened; a web path without internet access
// warns instead.
TEST_F(DeviceDiscoveryPanelTest, TheNameDialogsHelpOpensTheTopicOrWarnsWithoutInternet) {
  const std::string kstrHelpFile = m_oRoot.Root() + "/drive_c/Help/db_edit_printer.htm";
  std::filesystem::create_directories(m_oRoot.Root() + "/drive_c/Help");
  std::ofstream(kstrHelpFile) << "<html></html>";
  std::vector<PrintingDevice> v = MyPrinters({u"192.0.2.91"});
  std::vector<std::u16string> vBoxes;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr.strCaption);
    return IDOK;
  });
  const struct {
    const char16_t* pszHelpPath;
    int iInternet;
    std::u16string strOpened;
    size_t cWarnings;
  } kaCases[] = {
      {u"http://help.example/%s.htm", 1, u"http://help.example/db_edit_printer.htm", 0},
      {u"http://help.example/%s.htm", 0, u"", 1},
      {u"C:\\Help\\%s.htm", 0, u"C:\\Help\\db_edit_printer.htm", 0},
      // Never a format; a file that is not there, or another scheme, opens nothing.
      {u"C:\\Help\\%s%n.htm", 1, u"", 0},
      {u"ftp://help.example/%s", 1, u"", 0},
  };
  _DDUIInitStruct o = Init(0x01, CONTEXT_MY_PRINTERS);
  o.pMyPrinters = &v;
  DeviceDiscoveryUIMolecule& ro = Open(o);
  RowElement(2055, 0)->WaitForGatheringThread();
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::u16string(c.pszHelpPath).size());
    NetworkInterfaces::SetInternetAccessForTesting(c.iInternet);
    vBoxes.clear();
    plat::TakeShellExecutions();
    ro.m_sHelpPath = CXString(c.pszHelpPath);
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      SendMessageW(hDlg, 0x0053, 0, 0);  // WM_HELP
      oRobot.Click(hDlg, IDCANCEL);
    });
    Command(2058);
    ASSERT_NO_FATAL_FAILURE(ordantest::ExpectShellOpenedOnly(c.strOpened));
    EXPECT_EQ(c.cWarnings, vBoxes.size());
  }
  NetworkInterfaces::SetInternetAccessForTesting(-1);
}

}  // namespace

namespace {

// The failed-check reports made while it lives, as text.
class FailedChecks {
 public:
  FailedChecks() {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  std::string Failed() const {
    std::string str;
    bool fInReport = false;
    for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string kstr(kr.csLine.GetLpcwstr());
      if (kstr.find(u"Failed Condition:") != std::u16string::npos) fInReport = true;
      if (fInReport) str.append(kstr.begin(), kstr.end());
      if (kstr.find(u"End, Failed") != std::u16string::npos) fInReport = false;
    }
    return str;
  }
};

std::string HostText(const std::string& krstrPath) {
  std::ifstream in(krstrPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A compatibility pack for the product "TST" written by our own cabinet
// writer: its version file and a map file that teaches the model.
std::vector<uint8_t> TstPack(const std::string& krstrVersion, const std::string& krstrMap) {
  std::vector<cabtest::SourceFile> v(2);
  v[0].name = "V5.0\\TST\\DCPVersion.txt";
  v[0].data.assign(krstrVersion.begin(), krstrVersion.end());
  v[1].name = "V5.0\\TST\\learnt.map";
  v[1].data.assign(krstrMap.begin(), krstrMap.end());
  const cabtest::WriteResult kr = cabtest::WriteCabinet(v);
  EXPECT_TRUE(kr.ok) << kr.failedCall;
  return kr.cabinet;
}

// "Check Now" on the prompt of an unknown maker's model finds its pack in
// the machine's pack repository, installs it, says so, and the list's
// element learns its model from the pack.
TEST_F(DeviceDiscoveryPanelTest, CheckNowInstallsThePackAndTheListLearnsTheModel) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  if (access("/usr/bin/cabextract", X_OK) != 0) ORDAN_PEER_MISSING("cabextract");
  const std::string kstrRepository = m_oRoot.Root() + "/drive_c/Packs";
  std::filesystem::create_directories(kstrRepository);
  std::ofstream(kstrRepository + "/Ordan_Product_Mapping.xml")
      << "<?xml version=\"1.0\"?><Mapping><Product productId=\"TST\"><SystemObjectId>1.3.6.1.4.1.253.8.99"
         "</SystemObjectId></Product></Mapping>";
  const std::vector<uint8_t> kvPack =
      TstPack("2.0.0.0", "Model: Ordan Unknown 9,1.3.6.1.4.1.253.8.99\r\nFAMPATH: TST\r\nCONTROLLERFAMILY: P\r\n");
  const std::string kstrPack = kstrRepository + "/TST_5.3_2.0.0.0.cab";
  std::ofstream(kstrPack, std::ios::binary).write(reinterpret_cast<const char*>(kvPack.data()),
                                                   static_cast<std::streamsize>(kvPack.size()));
  // The outside reader accepts the pack as it stands in the repository.
  std::string strOut;
  ASSERT_EQ(0, cabtest::RunProgram("/usr/bin/cabextract", {"-t", kstrPack}, &strOut)) << strOut;
  EXPECT_NE(std::string::npos, strOut.find("All done, no errors")) << strOut;
  ASSERT_TRUE(ordantest::SetPackRepository(u"C:\\Packs"));
  // The unpacking asks the spooler whether the printer's driver is ours.
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.gpd", u"C:\\D\\libtoolbase.so"));
  std::vector<PrintingDevice> v;
  DeviceDiscoveryUIMolecule* pro = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenOnAnUnknownModel(v, u"Ordan Unknown 9", true, pro));
  DeviceDiscoveryUIMolecule& ro = *pro;
  DeviceListElement* pElement = RowElement(2055, 0);
  ASSERT_FALSE(pElement->m_bHaveModelData);
  SendDlgItemMessageW(m_hwndHost, 2055, LB_SETCURSEL, 0, 0);
  std::vector<std::u16string> vBoxes;
  RecordBoxes(vBoxes);
  int cPrompts = 0;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    if (uTemplate != 12005u) return;
    ++cPrompts;
    EXPECT_TRUE(oRobot.IsChecked(hDlg, 12015));  // "Check Now" is the first answer
    oRobot.Click(hDlg, IDOK);
  });
  ro.PromptUserAboutDCPUpdate(m_hwndHost);
  EXPECT_EQ(1, cPrompts);
  EXPECT_TRUE(ro.GetWasUpdatedWithDCP());
  ASSERT_EQ(1u, vBoxes.size());
  EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(1177).GetLpcwstr()) + u": " +
                TextResourceLoader::LoadStringW(734).GetLpcwstr(),
            vBoxes[0]);
  // The pack's content is installed and the element knows its model now.
  ProductData oProduct(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
  EXPECT_EQ("2.0.0.0", HostText(plat::ToHostPath(oProduct.GetPublicDCPFolderPath(true).GetLpcwstr()) + "/TST/DCPVersion.txt"));
  EXPECT_TRUE(pElement->m_oProductData.IsValidated());
  EXPECT_FALSE(ro.NeverCheckForDCPUpdate(CXString(u"Ordan Unknown 9")));
}

}  // namespace

namespace {

// A panel without a printer has no printer data to write and no printer a
// pack could be installed for: neither the prompt nor a check runs, and the
// write check is never asked about a missing printer.
TEST_F(DeviceDiscoveryPanelTest, WithoutAPrinterThePackPromptAsksNoWriteCheck) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  FailedChecks oChecks;
  std::vector<PrintingDevice> v;
  DeviceDiscoveryUIMolecule* pro = nullptr;
  std::vector<std::u16string> vBoxes;
  ASSERT_NO_FATAL_FAILURE(SelectAnUnknownModel(v, u"Ordan Unknown 10", false, pro, vBoxes));
  DeviceDiscoveryUIMolecule& ro = *pro;
  int cPrompts = 0;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    if (uTemplate == 12005u) ++cPrompts;
    oRobot.Click(hDlg, IDOK);
  });
  ro.PromptUserAboutDCPUpdate(m_hwndHost);
  EXPECT_EQ(0, cPrompts);
  EXPECT_EQ("", oChecks.Failed());
  EXPECT_TRUE(vBoxes.empty());  // no check ran: it would have said that no pack could be fetched
  EXPECT_FALSE(ro.GetWasUpdatedWithDCP());
}

}  // namespace

namespace {

// The walk-up context's page comes from its web server and its text is what
// the panel's browser area draws.
TEST_F(DeviceDiscoveryPanelTest, TheWalkUpPagesTextIsShownInTheBrowserArea) {
  ordantest::LoopbackHttpServer oServer;
  oServer.SetBody("/walkup.htm", "<html><body><h1>Walk up</h1><p>Send a page to&nbsp;this printer.</p></body></html>");
  const std::string kstrPort = std::to_string(oServer.Port());
  _DDUIInitStruct o = Init(0x06, CONTEXT_DISCOVERY);
  o.sWebPageUrl = CXString((u"http://127.0.0.1:" + std::u16string(kstrPort.begin(), kstrPort.end()) + u"/walkup.htm").c_str());
  DeviceDiscoveryUIMolecule& ro = Open(o);
  Command(2052);
  ASSERT_NE(nullptr, ro.m_pWebControl);
  IOleInPlaceObject* pInPlace = nullptr;
  ASSERT_EQ(S_OK, ro.m_pWebControl->QueryBrowserInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace)));
  HWND hwndPage = nullptr;
  pInPlace->GetWindow(&hwndPage);
  pInPlace->Release();
  EXPECT_EQ(m_hwndHost, GetParent(hwndPage));
  EXPECT_EQ(u"Walk up\nSend a page to this printer.", plat::webbrowser::ShownPageText(hwndPage));
  ASSERT_EQ(1u, oServer.Requests().size());
  EXPECT_EQ("/walkup.htm", oServer.Requests()[0].strPath);
  Command(2050);
  EXPECT_EQ(nullptr, ro.m_pWebControl);
}

}  // namespace
