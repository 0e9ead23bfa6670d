#pragma once
// The printer-selection panel's test pieces: a fresh platform root with a
// printer whose product mappings the test gives, the panel's owner services
// on a window of the test thread, and snmpd agents and web servers reached
// through devlink's address seam.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/LoopbackHttpServer.h"
#include "../../../testsupport/PeerProgram.h"
#include "../../../testsupport/SnmpdPeer.h"
#include "../../../testsupport/TestPrinter.h"
#include "../../../testsupport/TestWindowClass.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "DevlinkPeers.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace discoverytest {

constexpr char16_t kszPrinter[] = u"Discovery Printer";
constexpr char16_t kszModel[] = u"Ordan Disc 1";
constexpr char16_t kszSysObjectId[] = u"1.3.6.1.4.1.253.8.77.1";

// The owner services with a page-size dictionary, on a window of the test.
class TestPanel : public DeviceDiscoveryUIMolecule {
 public:
  explicit TestPanel(HANDLE hPrinter) {
    static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"DiscoveryTestHost", nullptr);
    (void)s_fRegistered;
    m_hWndParent = CreateWindowExW(0, u"DiscoveryTestHost", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                   nullptr);
    m_hPrinter = hPrinter;
    EnsurePageSizeDictionary();
  }
  ~TestPanel() override { DestroyWindow(m_hWndParent); }
  // The change messages of one element waiting in the queue, taken out.
  int TakeChangeMessages(const DeviceListElement* kpElement) {
    int c = 0;
    MSG msg;
    while (PeekMessageW(&msg, m_hWndParent, kuElementChangedMessage, kuElementChangedMessage, PM_REMOVE))
      if (reinterpret_cast<const DeviceListElement*>(msg.lParam) == kpElement) ++c;
    return c;
  }
};

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("ordan-discovery", u"spooler-admin", true));
    // The listed devices without an agent of the test never answer.
    DevlinkPeers::SetUnmappedAddressesSilentForTesting(true);
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    m_hPrinter = ordantest::AddTestPrinter(kszPrinter, u"LPT1:");
    ASSERT_NE(nullptr, m_hPrinter);
    const std::u16string kstrDone = u"yes", kstrId = u"DSC1";
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrDone.c_str())),
                      DWORD((kstrDone.size() + 1) * 2));
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrId.c_str())), DWORD((kstrId.size() + 1) * 2));
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    SetModelData(u"CONTROLLERFAMILY=P;TONERTYPE=ColorKCMY_Order;COLORCAPABLE=Color;");
    m_apoPanel = std::make_unique<TestPanel>(m_hPrinter);
  }
  void TearDown() override {
    m_apoPanel.reset();
    plat::SetProcessKind(plat::ProcessKind::Application);
    DevlinkPeers::ClearMappings();
    DevlinkPeers::SetUnmappedAddressesSilentForTesting(false);
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The one model the product knows, by name and system object, with these
  // map data (below "TST").
  void SetModelData(const std::u16string& krstrMapData) {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(kszPrinter)].emplace_back(
        CXString((std::u16string(kszModel) + u"," + kszSysObjectId).c_str()),
        CXString((u"FAMPATH=TST;" + krstrMapData).c_str()));
  }
  // An snmpd agent for the address (the test is skipped without snmpd).
  ordantest::SnmpdPeer& StartAgent(const std::u16string& krstrAddress, const std::string& krstrMib) {
    auto& ro = *m_vAgents.emplace_back(std::make_unique<ordantest::SnmpdPeer>());
    EXPECT_TRUE(ro.Start(krstrMib));
    DevlinkPeers::MapAddressToLoopbackPort(krstrAddress, ro.Port());
    return ro;
  }
  static bool SnmpdMissing() { return !ordantest::SnmpdPeer::Installed(); }
  static PrintingDevice Device(const std::u16string& krstrAddress, const std::u16string& krstrSysObjectId = kszSysObjectId) {
    PrintingDevice o;
    o.m_strIPAddress = krstrAddress;
    o.m_strDeviceName = u"dev-" + krstrAddress;
    o.m_strDisplayName = u"Printer " + krstrAddress;
    o.m_strSysObjectId = krstrSysObjectId;
    o.m_strModelName = kszModel;
    return o;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<TestPanel> m_apoPanel;
  std::vector<std::unique_ptr<ordantest::SnmpdPeer>> m_vAgents;
};

// The identification answers of a device: its system object and model.
// A host window's message offered to the panel (if any); what the panel
// does not handle goes to DefWindowProcW.
inline LRESULT OfferToPanel(DeviceDiscoveryUIMolecule* pPanel, HWND hwnd, UINT uMsg, WPARAM wParam,
                            LPARAM lParam) {
  if (pPanel != nullptr) {
    int iResult = 0;
    if (pPanel->HandleMessage(iResult, hwnd, uMsg, wParam, lParam) != 0) return iResult;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

inline std::string IdentityMib(const std::u16string& krstrSysObjectId = kszSysObjectId) {
  return ".1.3.6.1.2.1.1.2.0 objectid ." + std::string(krstrSysObjectId.begin(), krstrSysObjectId.end()) +
         "\n.1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Disc 1\n";
}

}  // namespace discoverytest
