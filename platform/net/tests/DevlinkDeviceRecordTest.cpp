// devlink's device record against snmpd agents of the test: identification
// of the record's own address, its subnet mask, colour and duplex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CIPAddress.h"
#include "DevlinkPeers.h"
#include "PeerProgram.h"
#include "PrintingDevice.h"
#include "SnmpdPeer.h"

namespace {

// Exercises the device record's own fields, its questions to an SNMP agent, and the look-up of
// names. The second test starts an snmpd per case, maps a documentation address to the agent's
// port and identifies the record before it asks for mask, colour and duplex. Mappings and name
// table are static state, so the tests that set them clear them again at their end.
TEST(DevlinkDeviceRecordTest, RecordsAreTheSameDeviceByAddressAndDeviceName) {
  PrintingDevice o1, o2;
  o1.m_strIPAddress = o2.m_strIPAddress = u"10.0.0.1";
  o1.m_strDeviceName = o2.m_strDeviceName = u"dev";
  o1.m_strDisplayName = u"One";
  o2.m_strModelName = u"Other";
  EXPECT_TRUE(o1 == o2);
  // Display and model names already differ without effect; the device name counts, and its case
  // with it.
  o2.m_strDeviceName = u"DEV";
  EXPECT_FALSE(o1 == o2);
  const struct {
    int iType;
    bool fUsb, fCloud, fNetwork;
  } kaCases[] = {{0, true, false, false}, {7, false, true, false}, {1, false, false, true}, {3, false, false, true}};
  for (const auto& c : kaCases) {
    o1.m_iDiscoveryType = c.iType;
    EXPECT_EQ(c.fUsb, o1.IsUsb());
    EXPECT_EQ(c.fCloud, o1.IsCloud());
    EXPECT_EQ(c.fNetwork, o1.IsNetwork());
  }
}

TEST(DevlinkDeviceRecordTest, TheRecordsDeviceNamesItsMaskColourAndDuplex) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  const std::string kstrIdentity =
      ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.62\n.1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Net 2\n";
  // One path row of 5 among the rows makes duplex true: the first case has 3 and 5, the second
  // only 3. The 9 lies in another subtree (43.14) and must not count as a path.
  const struct {
    const char* pszName;
    std::string strMib;
    std::u16string strMask;
    bool fColor, fDuplex;
  } kaCases[] = {
      {"a mask, four colourants, short-edge duplex",
       kstrIdentity + ".1.3.6.1.2.1.4.20.1.3.192.0.2.30 string 255.255.0.0\n"
                      ".1.3.6.1.2.1.43.10.2.1.6.1.1 integer 4\n"
                      ".1.3.6.1.2.1.43.13.4.1.9.1.1 integer 3\n.1.3.6.1.2.1.43.13.4.1.9.1.2 integer 5\n",
       u"255.255.0.0", true, true},
      {"no mask, one colourant, simplex paths", kstrIdentity + ".1.3.6.1.2.1.43.10.2.1.6.1.1 integer 1\n"
                                                               ".1.3.6.1.2.1.43.13.4.1.9.1.1 integer 3\n"
                                                               ".1.3.6.1.2.1.43.14.1.1.1.1 integer 9\n",
       u"", false, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ordantest::SnmpdPeer oAgent;
    ASSERT_TRUE(oAgent.Start(c.strMib));
    // The mapping needs the port, so it follows Start. The mask's row in the first case ends in
    // this same address.
    DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.30", oAgent.Port());
    PrintingDevice o;
    o.m_strIPAddress = u"192.0.2.30";
    // The agent answers "Ordan Net 2", so a record that overwrote its model would show.
    o.m_strModelName = u"Kept";
    ASSERT_TRUE(o.GetIdentification(true, true, false, u"public"));
    EXPECT_EQ(u"Kept", o.m_strModelName) << "a known model stays";
    EXPECT_EQ(u"1.3.6.1.4.1.253.8.62", o.m_strSysObjectId);
    EXPECT_EQ(c.strMask, o.GetSubnetMask());
    EXPECT_TRUE(o.IsOrdanDevice());
    EXPECT_EQ(c.fColor, o.SupportsColorPrinting(u"public"));
    EXPECT_EQ(c.fDuplex, o.CanDuplex(u"public"));
  }
  DevlinkPeers::ClearMappings();
}

TEST(DevlinkNameTest, TheNameTableAnswersLookUpsAndSendsNothing) {
  CIPAddress::SetNameTableForTesting({{u"192.0.2.5", u"printer.example"}});
  std::u16string str;
  EXPECT_TRUE(CIPAddress::ConvertIPAddressToDNS(u"192.0.2.5", str));
  EXPECT_EQ(u"printer.example", str);
  EXPECT_FALSE(CIPAddress::ConvertIPAddressToDNS(u"192.0.2.6", str));
  // The string still held the name found before; a failed look-up empties it.
  EXPECT_EQ(u"", str);
  // The last argument is the address the name must resolve to: .5 matches the table, .6 does not.
  EXPECT_TRUE(CIPAddress(u"printer.example", false).Ping(300, 1, u"192.0.2.5"));
  EXPECT_FALSE(CIPAddress(u"printer.example", false).Ping(300, 1, u"192.0.2.6"));
  CIPAddress::ClearNameTableForTesting();
  // The loopback address's name from the hosts file, and its echo.
  EXPECT_TRUE(CIPAddress::ConvertIPAddressToDNS(u"127.0.0.1", str, 2000));
  EXPECT_FALSE(str.empty());
  EXPECT_TRUE(CIPAddress(str.c_str(), false).Ping(300, 1, u"127.0.0.1"));
  EXPECT_FALSE(CIPAddress::ConvertIPAddressToDNS(u"not an address", str, 100));
}

}  // namespace
