// Discovered printers gathering their data from snmpd agents and web
// servers of the test, reached through devlink's address seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CIPAddress.h"
#include "DiscoveryTestSupport.h"
#include "PageSize.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "ScratchFolder.h"
#include "USBDiscovery.h"
#include "ValueId.h"
#include "WaitForWork.h"

namespace {

using discoverytest::DiscoveryTest;
using discoverytest::IdentityMib;
namespace DM = DataModelIds;

std::string Narrow(const CXString& krcs) {
  std::string str;
  for (const WCHAR* p = krcs.GetLpcwstr(); *p; ++p) str.push_back(static_cast<char>(*p));
  return str;
}

// Printer MIB supply rows: (maximum, level) per marker supply.
std::string SupplyRows(std::initializer_list<std::pair<int, int>> il) {
  std::string str;
  int n = 0;
  for (const auto& kr : il) {
    ++n;
    str += ".1.3.6.1.2.1.43.11.1.1.8.1." + std::to_string(n) + " integer " + std::to_string(kr.first) + "\n";
    str += ".1.3.6.1.2.1.43.11.1.1.9.1." + std::to_string(n) + " integer " + std::to_string(kr.second) + "\n";
  }
  return str;
}

// One input tray row of the Printer MIB, sizes in ten-thousandths of an inch.
std::string TrayMibRow(int k, const std::string& krstrName, int iWidth, int iLength) {
  const std::string kstr = ".1.3.6.1.2.1.43.8.2.1.", kstrK = ".1." + std::to_string(k);
  return kstr + "11" + kstrK + " integer 0\n" + kstr + "10" + kstrK + " integer 40\n" + kstr + "9" + kstrK +
         " integer 100\n" + kstr + "13" + kstrK + " string " + krstrName + "\n" + kstr + "21" + kstrK +
         " string Plain\n" + kstr + "3" + kstrK + " integer 3\n" + kstr + "7" + kstrK + " integer " +
         std::to_string(iWidth) + "\n" + kstr + "6" + kstrK + " integer " + std::to_string(iLength) + "\n";
}

class DeviceListElementTest : public DiscoveryTest {
 protected:
  void TearDown() override {
    CIPAddress::ClearNameTableForTesting();
    USBDiscovery::SetDeviceTreeForTesting("");
    DiscoveryTest::TearDown();
  }
};

TEST_F(DeviceListElementTest, TheStatusOfASilentDeviceDependsOnHowItWasFound) {
  // A port where nothing answers: every question goes unanswered.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.10", 9);
  CIPAddress::SetNameTableForTesting({});
  const struct {
    const char* pszName;
    bool fDiscovered, fMyPrinter, fAlways;
    int iStatus, iGatherState, cMessages;
    bool fAvailable;
  } kaCases[] = {
      // Discovery vouches for it: answered at once, no question and no
      // message before the gathering has ended.
      {"discovered", true, false, false, 2, 3, 1, true},
      {"My Printers", false, true, false, 5, 1, 1, false},
      {"My Printers, always available", false, true, true, 5, 1, 1, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // An unknown system object: no model data.
    DeviceListElement o(Device(u"192.0.2.10", u"1.3.6.1.4.1.9.9"), m_hPrinter, CXString(), CXString(u"public"),
                        m_apoPanel.get(), c.fDiscovered, c.fMyPrinter, false, false, c.fAlways);
    if (c.fDiscovered) {
      EXPECT_EQ(0, m_apoPanel->TakeChangeMessages(&o));
    }
    o.WaitForGatheringThread();
    EXPECT_EQ(c.iStatus, o.m_nStatus.load());
    EXPECT_EQ(c.iGatherState, o.m_nGatherState.load());
    EXPECT_EQ(c.cMessages, m_apoPanel->TakeChangeMessages(&o));
    EXPECT_EQ(c.fAvailable, o.IsAvailable());
    EXPECT_FALSE(o.m_bHaveModelData.load());
    EXPECT_FALSE(o.m_bDuplex.load());
  }
}

TEST_F(DeviceListElementTest, TheSnmpRoadReadsStatusTonerTraysAndTheName) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  const std::u16string kstrAddress = u"192.0.2.11";
  // Black 50, cyan "some", magenta unknown, yellow 100; Letter and a size
  // of 5.3 x 7.1 inches that no entry has; duplex by the long edge.
  StartAgent(kstrAddress, IdentityMib() + SupplyRows({{100, 50}, {100, -3}, {100, -1}, {100, 100}}) +
                              TrayMibRow(1, "Tray 1", 85000, 110000) + TrayMibRow(2, "Tray 2", 53000, 71000) +
                              ".1.3.6.1.2.1.43.13.4.1.9.1.1 integer 4\n");
  CIPAddress::SetNameTableForTesting({{kstrAddress, u"disc-b.example"}});
  DeviceListElement o(Device(kstrAddress), m_hPrinter, CXString(), CXString(u"public"), m_apoPanel.get(), true, false,
                      false, false, false);
  o.WaitForGatheringThread();
  EXPECT_EQ(4, o.m_nGatherState.load());
  EXPECT_EQ(1, o.m_nStatus.load());  // no critical alert
  EXPECT_TRUE(o.m_bHaveModelData.load());
  EXPECT_TRUE(o.m_bDuplex.load());
  EXPECT_EQ(50, o.m_nBlackLevel.load());
  EXPECT_EQ(100, o.m_nCyanLevel.load());
  EXPECT_EQ(-1, o.m_nMagentaLevel.load());
  EXPECT_EQ(100, o.m_nYellowLevel.load());
  EXPECT_EQ(0, o.GetDeviceCopy().m_iMonochrome);
  const std::vector<DeviceStatus::_TrayState> kvTrays = o.GetTrays();
  ASSERT_EQ(2u, kvTrays.size());
  EXPECT_EQ(2, o.m_nTrayCount.load());
  EXPECT_EQ(u"na-letter", std::u16string(ValueId(kvTrays[0].eMediaSize).GetValueName().GetLpcwstr()));
  // The new custom size is named from text 1311.
  const PageSizeDictionaryEntry& kroCustom =
      m_apoPanel->GetPageSizeDictionary()->GetPageSizeEntryRef(ValueId(kvTrays[1].eMediaSize));
  const PageSize oCustom(*m_apoPanel->GetPageSizeDictionary(), kroCustom);
  EXPECT_EQ(0u, Narrow(oCustom.GetDisplayString()).find("Custom (5.3 x 7.1")) << Narrow(oCustom.GetDisplayString());
  // The DNS thread posts its own message once the name answers.
  ordantest::WaitForWork([&] { return !o.GetDnsName().IsEmpty(); });
  EXPECT_EQ(u"disc-b.example", std::u16string(o.GetDnsName().GetLpcwstr()));
  CXString csCapabilities;
  EXPECT_EQ(1, o.GetCapabilitiesText(csCapabilities));
  EXPECT_EQ("Color, Two-sided", Narrow(csCapabilities));
}

TEST_F(DeviceListElementTest, SnmpTonerLevelsOutsideThePercentRangeAreUnknown) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  // The status object passes -3 ("some toner") and, without capacities,
  // any other code as unknown; with capacities a level above it is 150 %.
  const struct {
    const char16_t* pszOrder;
    int iMaximum, iLevel, iShown;
  } kaCases[] = {{u"ColorOnOff", 0, -3, 100},
                 {u"ColorOnOff", 0, -2, -1},
                 {u"MonoSingleBlack", 100, 150, -1},
                 {u"MonoSingleBlack", 100, 40, 40},
                 {u"MonoSingleBlack", 100, 100, 100}};
  int n = 20;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iLevel);
    SetModelData(u"CONTROLLERFAMILY=P;TONERTYPE=" + std::u16string(c.pszOrder) + u";");
    const std::u16string kstrAddress = u"192.0.2." + std::u16string(1, char16_t(u'0' + n / 10)) + char16_t(u'0' + n % 10);
    ++n;
    StartAgent(kstrAddress, IdentityMib() + SupplyRows({{c.iMaximum, c.iLevel}}));
    CIPAddress::SetNameTableForTesting({});
    DeviceListElement o(Device(kstrAddress), m_hPrinter, CXString(), CXString(u"public"), m_apoPanel.get(), true,
                        false, false, false, false);
    o.WaitForGatheringThread();
    EXPECT_EQ(c.iShown, o.m_nBlackLevel.load());
    EXPECT_EQ(1, o.GetDeviceCopy().m_iMonochrome);
  }
}

std::string QlnkAnswer(const std::string& krstrBody) {
  return "<?xml version=\"1.0\"?><GetPrinterElementsResponse>" + krstrBody + "</GetPrinterElementsResponse>";
}
std::string Colorant(const char* pszColor, int iLevel) {
  return std::string("<colorant-housing><colorant>") + pszColor + "</colorant><colorant-level>" +
         std::to_string(iLevel) + "</colorant-level></colorant-housing>";
}
std::string Alert(const char* pszLevel) {
  return std::string("<alert><alert-severity-level>") + pszLevel + "</alert-severity-level></alert>";
}

TEST_F(DeviceListElementTest, TheDataServiceRoadReadsAlertsTonerTraysAndOptions) {
  if (SnmpdMissing()) ORDAN_PEER_MISSING("snmpd");
  SetModelData(u"CONTROLLERFAMILY=P;COLORCAPABLE=Color;Qlnk_SUPPORT=1;");
  const std::string kstrTrays =
      "<input-trays-col><input-tray><tray-name>tray-2</tray-name><tray-paper-path>normal</tray-paper-path>"
      "<tray-level>40.6</tray-level><media-col><media-type>stationery</media-type>"
      "<media-size-name>na-letter</media-size-name><x-dimension>21590</x-dimension>"
      "<y-dimension>27940</y-dimension></media-col><tray-status>no-such-status</tray-status></input-tray>"
      "</input-trays-col>";
  const struct {
    const char* pszName;
    std::string strBody;
    int iStatus, iBlack, iCyan, iGatherState;
    bool fFax;
  } kaCases[] = {
      {"warnings, two black housings", "<alert-status-col>" + std::string(Alert("warning")) + Alert("info") +
                                           "</alert-status-col><colorant-housing-col>" + Colorant("black1", 60) +
                                           Colorant("black2", 40) + Colorant("cyan", 30) + "</colorant-housing-col>" +
                                           kstrTrays +
                                           "<installable-options-actual-col><installable-fax-out-actual>installed"
                                           "</installable-fax-out-actual></installable-options-actual-col>",
       1, 50, 30, 4, true},
      {"no alert list, one black housing",
       "<colorant-housing-col>" + Colorant("black1", 60) + "<colorant-housing><colorant-level>9</colorant-level>"
       "</colorant-housing></colorant-housing-col><installable-options-actual-col><installable-fax-out-actual>"
       "not-installed</installable-fax-out-actual></installable-options-actual-col>",
       0, 30, -1, 4, false},
      {"a critical alert ends the loop", "<alert-status-col>" + std::string(Alert("critical")) + Alert("warning") +
                                             "</alert-status-col>",
       3, -1, -1, 4, false},
      {"a tray keyword the dictionary lacks: partial, no message",
       "<alert-status-col>" + std::string(Alert("warning")) +
           "</alert-status-col><input-trays-col><input-tray><tray-name>no-such-tray</tray-name></input-tray>"
           "</input-trays-col>",
       1, -1, -1, 3, false},
  };
  int n = 40;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ordantest::LoopbackHttpServer oWeb;
    oWeb.SetBody("/get-printer-attributes", QlnkAnswer(c.strBody));
    const std::u16string kstrAddress = u"192.0.2." + std::u16string(1, char16_t(u'0' + n / 10)) + char16_t(u'0' + n % 10);
    ++n;
    // The agent answers SNMP on the web server's port number.
    auto& roAgent = *m_vAgents.emplace_back(std::make_unique<ordantest::SnmpdPeer>());
    ASSERT_TRUE(roAgent.Start(IdentityMib(), oWeb.Port()));
    DevlinkPeers::MapAddressToLoopbackPort(kstrAddress, oWeb.Port());
    CIPAddress::SetNameTableForTesting({});
    DeviceListElement o(Device(kstrAddress), m_hPrinter, CXString(), CXString(u"public"), m_apoPanel.get(), true,
                        false, false, false, false);
    o.WaitForGatheringThread();
    EXPECT_EQ(c.iGatherState, o.m_nGatherState.load());
    EXPECT_EQ(c.iStatus, o.m_nStatus.load());
    EXPECT_EQ(c.iBlack, o.m_nBlackLevel.load());
    EXPECT_EQ(c.iCyan, o.m_nCyanLevel.load());
    EXPECT_EQ(c.fFax, o.m_bFax.load());
    EXPECT_EQ(c.iGatherState == 4 ? 1 : 0, m_apoPanel->TakeChangeMessages(&o));
    if (c.iBlack == 50) {
      const std::vector<DeviceStatus::_TrayState> kvTrays = o.GetTrays();
      ASSERT_EQ(1u, kvTrays.size());
      EXPECT_EQ(41, kvTrays[0].iLevel);
      EXPECT_EQ(21590, kvTrays[0].iMediaWidth);
      EXPECT_EQ(u"na-letter", std::u16string(ValueId(kvTrays[0].eMediaSize).GetValueName().GetLpcwstr()));
      EXPECT_EQ(u"unknown", std::u16string(ValueId(kvTrays[0].eTrayStatus).GetValueName().GetLpcwstr()));
      CXString cs;
      EXPECT_EQ(2, o.GetCapabilitiesText(cs));
      EXPECT_EQ("Color\nFax", Narrow(cs));
    }
  }
}

TEST_F(DeviceListElementTest, AUsbPrinterAnswersWhenTheUsbTreeHoldsItsModelAndKey) {
  std::string strDirTemplate = ordantest::TempTemplate("ordan-usb-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achDir));
  const std::filesystem::path kpath(achDir);
  std::filesystem::create_directories(kpath / "1-2");
  std::filesystem::create_directories(kpath / "1-2:1.0");
  std::ofstream(kpath / "1-2" / "product") << "Ordan Disc 1\n";
  std::ofstream(kpath / "1-2" / "serial") << "SN42\n";
  std::ofstream(kpath / "1-2" / "idVendor") << "1a2b\n";
  std::ofstream(kpath / "1-2" / "idProduct") << "0007\n";
  std::ofstream(kpath / "1-2:1.0" / "bInterfaceClass") << "07\n";
  USBDiscovery::SetDeviceTreeForTesting(kpath.string());
  const std::vector<PrintingDevice> kvFound = USBDiscovery::DiscoverDevices();
  ASSERT_EQ(1u, kvFound.size());
  EXPECT_EQ(u"USB\\VID_1a2b&PID_0007\\SN42", kvFound[0].m_strUsbIdentityKey);
  const struct {
    const char16_t* pszKey;
    int iStatus;
  } kaCases[] = {{u"SN42", 2}, {u"SN43", 5}};
  for (const auto& c : kaCases) {
    PrintingDevice oUsb;
    oUsb.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
    oUsb.m_strModelName = discoverytest::kszModel;
    oUsb.m_strUsbMatchKey = c.pszKey;
    oUsb.m_strDeviceName = u"usb printer";
    DeviceListElement o(oUsb, m_hPrinter, CXString(), CXString(u"public"), m_apoPanel.get(), false, true, false, false,
                        false);
    o.WaitForGatheringThread();
    EXPECT_EQ(c.iStatus, o.m_nStatus.load());
    // With model data a USB printer takes the model's name.
    if (c.iStatus == 2) {
      EXPECT_EQ(std::u16string(discoverytest::kszModel), o.GetDeviceCopy().m_strDeviceName);
    }
  }
  std::filesystem::remove_all(kpath);
}

TEST_F(DeviceListElementTest, AnUpdateKeepsTheDisplayNameAndABlankTextAndGathersAgainWhenFoundByAddress) {
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.12", 9);
  CIPAddress::SetNameTableForTesting({});
  DeviceListElement o(Device(u"192.0.2.12", u"1.3.6.1.4.1.9.9"), m_hPrinter, CXString(), CXString(u"public"),
                      m_apoPanel.get(), true, false, false, false, false);
  PrintingDevice oNew = Device(u"192.0.2.12", u"");
  oNew.m_strDisplayName = u"Another name";
  oNew.m_strLocation = u"Lab 2";
  oNew.m_strModelName = u"  ";
  o.UpdateFromDevice(oNew, true);
  // The new gathering has started before the call returns.
  EXPECT_TRUE(o.IsGathering());
  EXPECT_TRUE(o.m_bFoundByAddress.load());
  const PrintingDevice kro = o.GetDeviceCopy();
  EXPECT_EQ(u"Printer 192.0.2.12", kro.m_strDisplayName);
  EXPECT_EQ(u"Lab 2", kro.m_strLocation);
  EXPECT_EQ(std::u16string(discoverytest::kszModel), kro.m_strModelName);
  EXPECT_EQ(u"1.3.6.1.4.1.9.9", kro.m_strSysObjectId);
  o.WaitForGatheringThread();
}

}  // namespace
