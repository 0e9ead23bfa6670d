// The element store and the display lists of the printer-selection panel.
// Every address reaches one snmpd agent of the test that identifies the
// printer; fields the order reads are set after the gathering has ended.
#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "CIPAddress.h"
#include "DeviceDisplayListManager.h"
#include "DiscoveryTestSupport.h"

namespace {

using discoverytest::DiscoveryTest;

class DisplayListTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    DiscoveryTest::SetUp();
    recordedreports::ClearReports();
    CIPAddress::SetNameTableForTesting({});
    m_apoStore = std::make_unique<DeviceElementStore>(m_apoPanel.get(), m_hPrinter, CXString(), CXString(u"public"));
    m_apoManager = std::make_unique<DeviceDisplayListManager>(m_apoStore.get());
  }
  void TearDown() override {
    m_apoManager.reset();
    m_apoStore.reset();
    CIPAddress::ClearNameTableForTesting();
    DiscoveryTest::TearDown();
  }
  // A discovered network printer at the address, answered by the agent.
  DeviceListElement* Discover(const std::u16string& krstrAddress, const std::u16string& krstrName = u"",
                              const std::u16string& krstrModel = discoverytest::kszModel) {
    if (!m_pAgent) m_pAgent = &StartAgent(u"agent", discoverytest::IdentityMib());
    DevlinkPeers::MapAddressToLoopbackPort(krstrAddress, m_pAgent->Port());
    PrintingDevice o = Device(krstrAddress);
    o.m_strDisplayName = krstrName;
    o.m_strModelName = krstrModel;
    // No model data: the gathering ends quickly.
    o.m_strSysObjectId = u"1.3.6.1.4.1.9.9";
    return m_apoStore->AddOrUpdateDevice(o);
  }
  DeviceListElement* DiscoverRecord(const PrintingDevice& kro) { return m_apoStore->AddOrUpdateDevice(kro); }
  void WaitForAll() {
    for (DeviceListElement* p : m_apoStore->GetElements()) p->WaitForGatheringThread();
  }
  std::vector<std::u16string> Shown(int iContext, const _ViewData& kroView, const PrintingDevice* pCurrent = nullptr,
                                    std::u16string PrintingDevice::*pField = &PrintingDevice::m_strIPAddress) {
    std::vector<std::u16string> v;
    for (DeviceListElement* p : m_apoManager->GetPrintersToDisplay(iContext, kroView, pCurrent))
      v.push_back(p->GetDeviceCopy().*pField);
    return v;
  }

  ordantest::SnmpdPeer* m_pAgent = nullptr;
  std::unique_ptr<DeviceElementStore> m_apoStore;
  std::unique_ptr<DeviceDisplayListManager> m_apoManager;
};

using V = std::vector<std::u16string>;

TEST_F(DisplayListTest, TheIpOrderPutsUsbThenCloudThenAddressesByNumber) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  Discover(u"10.0.0.1");
  Discover(u"9.0.0.1");
  Discover(u"1.2.3");
  PrintingDevice oUsb;
  oUsb.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
  oUsb.m_strIPAddress = u"usb";
  oUsb.m_strModelName = u"Other";
  oUsb.m_strUsbIdentityKey = u"USB\\1";
  DiscoverRecord(oUsb);
  PrintingDevice oCloud;
  oCloud.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
  oCloud.m_strIPAddress = u"cloud";
  oCloud.m_strDeviceName = u"Cloud";
  DiscoverRecord(oCloud);
  Discover(u"9.0.0.10");
  WaitForAll();
  _ViewData oView;
  oView.eSortOrder = SORT_IP_ADDRESS;
  EXPECT_EQ((V{u"usb", u"cloud", u"1.2.3", u"9.0.0.1", u"9.0.0.10", u"10.0.0.1"}), Shown(CONTEXT_DISCOVERY, oView));
  EXPECT_TRUE(DeviceDisplayListManager::SortByIpAddress(m_apoStore->GetElements()[1], m_apoStore->GetElements()[0]));
  EXPECT_FALSE(DeviceDisplayListManager::SortByIpAddress(m_apoStore->GetElements()[0], m_apoStore->GetElements()[0]));
  // Discovery order stays for the name order there.
  oView.eSortOrder = SORT_NAME;
  EXPECT_EQ((V{u"10.0.0.1", u"9.0.0.1", u"1.2.3", u"usb", u"cloud", u"9.0.0.10"}), Shown(CONTEXT_DISCOVERY, oView));
}

TEST_F(DisplayListTest, TextOrdersPutEmptyTextsLastInStoreOrder) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  const struct {
    const char16_t* pszAddress;
    const char16_t* pszModel;
  } kaElements[] = {{u"192.0.2.1", u"beta"}, {u"192.0.2.2", u""}, {u"192.0.2.3", u"Alpha"},
                    {u"192.0.2.4", u""},     {u"192.0.2.5", u"BETA"}};
  for (const auto& c : kaElements) Discover(c.pszAddress, u"", c.pszModel);
  WaitForAll();
  _ViewData oView;
  oView.eSortOrder = SORT_MODEL;
  EXPECT_EQ((V{u"192.0.2.3", u"192.0.2.1", u"192.0.2.5", u"192.0.2.2", u"192.0.2.4"}),
            Shown(CONTEXT_DISCOVERY, oView));
  // A device found again is updated, not added.
  Discover(u"192.0.2.2", u"", u"Gamma");
  EXPECT_EQ(5u, m_apoStore->GetCount());
  EXPECT_EQ((V{u"192.0.2.3", u"192.0.2.1", u"192.0.2.5", u"192.0.2.2", u"192.0.2.4"}),
            Shown(CONTEXT_DISCOVERY, oView));
  WaitForAll();
}

TEST_F(DisplayListTest, GroupingKeepsTheNameOrderWithinEachGroup) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  StartAgent(u"unused", discoverytest::IdentityMib());
  std::vector<PrintingDevice> v;
  const struct {
    const char16_t* pszName;
    bool fAvailable;
  } kaElements[] = {{u"d", true}, {u"a", false}, {u"c", true}, {u"b", false}, {u"e", false}};
  int n = 1;
  for (const auto& c : kaElements) {
    const std::u16string kstr = u"192.0.2." + std::u16string(1, char16_t(u'0' + n++));
    DevlinkPeers::MapAddressToLoopbackPort(kstr, m_vAgents.back()->Port());
    PrintingDevice o = Device(kstr);
    o.m_strDisplayName = c.pszName;
    v.push_back(o);
  }
  m_apoStore->AddMyPrinters(v);
  WaitForAll();
  std::vector<DeviceListElement*> vElements = m_apoStore->GetElements();
  for (size_t i = 0; i < vElements.size(); ++i) {
    EXPECT_TRUE(vElements[i]->IsAvailable());
    if (!kaElements[i].fAvailable) vElements[i]->m_nStatus = 5;
  }
  const struct {
    const char* pszName;
    SortOrder eOrder;
    bool fGroup, fShowUnavailable;
    bool fCurrent;
    V vShown;
  } kaCases[] = {
      {"by name, grouped", SORT_NAME, true, true, false, {u"c", u"d", u"a", u"b", u"e"}},
      {"by name", SORT_NAME, false, true, false, {u"a", u"b", u"c", u"d", u"e"}},
      {"store order, grouped", SORT_DEFAULT, true, true, false, {u"d", u"c", u"a", u"b", u"e"}},
      {"store order", SORT_DEFAULT, false, true, false, {u"d", u"a", u"c", u"b", u"e"}},
      {"available only", SORT_NAME, false, false, false, {u"c", u"d"}},
      {"the current printer stays", SORT_NAME, false, false, true, {u"b", u"c", u"d"}},
  };
  const PrintingDevice koCurrent = vElements[3]->GetDeviceCopy();
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    _ViewData oView;
    oView.eSortOrder = c.eOrder;
    oView.bGroup = c.fGroup;
    oView.bShowUnavailable = c.fShowUnavailable;
    EXPECT_EQ(c.vShown, Shown(CONTEXT_MY_PRINTERS, oView, c.fCurrent ? &koCurrent : nullptr,
                              &PrintingDevice::m_strDisplayName));
  }
}

TEST_F(DisplayListTest, TheFilterMatchesTheRecordsTextsUpperCased) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  Discover(u"10.1.2.3", u"Front desk");
  Discover(u"192.0.2.9", u"Lab");
  PrintingDevice oUsb;
  oUsb.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
  oUsb.m_strIPAddress = u"usb";
  oUsb.m_strUsbIdentityKey = u"USB\\1";
  DiscoverRecord(oUsb);
  WaitForAll();
  const struct {
    const char16_t* pszFilter;
    V vShown;
  } kaCases[] = {{u"", {u"10.1.2.3", u"192.0.2.9", u"usb"}},
                 {u"10.1", {u"10.1.2.3"}},
                 {u"front", {u"10.1.2.3"}},
                 {u"us", {u"usb"}},  // the USB word, text 4483
                 {u"nothing", {}}};
  for (const auto& c : kaCases) {
    _ViewData oView;
    oView.sFilter = c.pszFilter;
    EXPECT_EQ(c.vShown, Shown(CONTEXT_DISCOVERY, oView));
  }
}

TEST_F(DisplayListTest, TheMakersDevicesComeFirstByDefaultAndOnlyThemOnRequest) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  Discover(u"192.0.2.1");
  Discover(u"192.0.2.2");
  Discover(u"192.0.2.3");
  WaitForAll();
  const std::vector<DeviceListElement*> kv = m_apoStore->GetElements();
  // The unknown system object is no maker's.
  EXPECT_FALSE(kv[0]->m_bMakerDevice.load());
  kv[1]->m_bMakerDevice = true;
  _ViewData oView;
  EXPECT_EQ((V{u"192.0.2.2", u"192.0.2.1", u"192.0.2.3"}), Shown(CONTEXT_DISCOVERY, oView));
  oView.bMakerOnly = true;
  EXPECT_EQ((V{u"192.0.2.2"}), Shown(CONTEXT_DISCOVERY, oView));
}

TEST_F(DisplayListTest, CloudPrintersJoinMyPrintersOnlyWhereOfferedWithTheSignedInAccount) {
  PrintingDevice oCloud;
  oCloud.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
  oCloud.m_strDeviceName = u"Cloud";
  const struct {
    const char* pszName;
    bool fSupported;
    const char16_t* pszEmail;
    bool fAuthOnly;
    size_t cMyPrinters, cCloud;
  } kaCases[] = {
      {"not offered", false, u"a@b.example", false, 0, 0},
      {"signed in", true, u"a@b.example", true, 1, 1},
      {"signed out, all", true, u"", false, 1, 1},
      {"signed out, signed-in only", true, u"", true, 0, 1},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    m_apoManager.reset();
    m_apoStore = std::make_unique<DeviceElementStore>(m_apoPanel.get(), m_hPrinter, CXString(), CXString(u"public"));
    m_apoManager = std::make_unique<DeviceDisplayListManager>(m_apoStore.get());
    m_apoPanel->m_bCloudPrintingSupported = c.fSupported;
    m_apoPanel->m_sCloudAccountEmail = c.pszEmail;
    m_apoPanel->m_sCloudExpiration = *c.pszEmail != 0 ? u"2027-01-01" : u"";
    std::vector<PrintingDevice> v{oCloud};
    m_apoStore->AddMyPrinters(v);
    // The record given receives the account only when it is taken.
    EXPECT_EQ(std::u16string(c.fSupported ? c.pszEmail : u""), v[0].m_strCloudAccountEmail);
    WaitForAll();
    _ViewData oView;
    oView.bAuthCloudOnly = c.fAuthOnly;
    EXPECT_EQ(c.cMyPrinters, m_apoManager->GetPrintersToDisplay(CONTEXT_MY_PRINTERS, oView, nullptr).size());
    EXPECT_EQ(c.cCloud, m_apoManager->GetPrintersToDisplay(CONTEXT_CLOUD, oView, nullptr).size());
  }
}

TEST_F(DisplayListTest, AnUnknownContextAnswersTheDiscoveryListUnchanged) {
  recordedreports::ClearReports();
  _ViewData oView;
  EXPECT_TRUE(m_apoManager->GetPrintersToDisplay(CONTEXT_WALKUP, oView, nullptr).empty());
  EXPECT_EQ(1u, recordedreports::CountReports(u"Unhandled context"));
}

}  // namespace
