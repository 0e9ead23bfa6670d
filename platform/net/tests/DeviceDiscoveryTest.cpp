// devlink's network discovery against two snmpd agents reached through the
// address seam; nothing else is asked.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DeviceDiscovery.h"
#include "DevlinkPeers.h"
#include "PeerProgram.h"
#include "SnmpdPeer.h"
#include "WaitForWork.h"

namespace {

struct Reports {
  std::mutex oMutex;
  std::vector<std::u16string> vFound;
  std::vector<std::u16string> vWalkup;
  int cEnded = 0;
  static void Callback(void* pv, int iKind, PrintingDevice* pDevice) {
    auto* p = static_cast<Reports*>(pv);
    std::lock_guard<std::mutex> oLock(p->oMutex);
    if (iKind == DeviceDiscovery::DEVICE_FOUND && pDevice != nullptr) {
      p->vFound.push_back(pDevice->m_strIPAddress + u" " + pDevice->m_strDeviceName + u" " + pDevice->m_strModelName);
      DeviceDiscovery::ReleaseObject(pDevice);
    } else if (iKind == DeviceDiscovery::SEARCH_ENDED) {
      ++p->cEnded;
    } else if (iKind == DeviceDiscovery::WALKUP_DEVICE && pDevice != nullptr) {
      p->vWalkup.push_back(pDevice->m_strIPAddress);
      DeviceDiscovery::ReleaseObject(pDevice);
    }
  }
  bool WaitForEnds(int c) {
    return ordantest::WaitForWork([&] {
      std::lock_guard<std::mutex> oLock(oMutex);
      return cEnded >= c;
    });
  }
};

TEST(DeviceDiscoveryTest, NetworksGiveTheirHostAddressesUpTo256AroundTheGateway) {
  const struct {
    const char16_t* pszMask;
    const char16_t* pszGateway;
    size_t c;
    const char16_t* pszFirst;
    const char16_t* pszLast;
  } kaCases[] = {
      {u"255.255.255.0", u"10.1.2.1", 254, u"10.1.2.1", u"10.1.2.254"},
      {u"255.255.255.248", u"192.0.2.5", 6, u"192.0.2.1", u"192.0.2.6"},
      {u"255.255.255.255", u"192.0.2.5", 1, u"192.0.2.5", u"192.0.2.5"},
      {u"255.255.0.0", u"10.1.200.7", 256, u"10.1.199.135", u"10.1.200.134"},
      {u"255.0.255.0", u"10.1.2.1", 0, nullptr, nullptr},
      {u"255.255.255.0", u"printer", 0, nullptr, nullptr},
  };
  for (const auto& c : kaCases) {
    const std::vector<std::u16string> kv = DeviceDiscovery::HostsOfNetwork(c.pszMask, c.pszGateway);
    ASSERT_EQ(c.c, kv.size());
    if (c.c == 0) continue;
    EXPECT_EQ(std::u16string(c.pszFirst), kv.front());
    EXPECT_EQ(std::u16string(c.pszLast), kv.back());
  }
}

TEST(DeviceDiscoveryTest, TwoAgentsOfTheNetworkAreFoundAndTheEndIsReported) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oOrdan, oOther;
  ASSERT_TRUE(oOrdan.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.62.1\n.1.3.6.1.2.1.1.5.0 string lab-1\n"
                           ".1.3.6.1.2.1.25.3.2.1.3.1 string Ordan Net 2\n"));
  ASSERT_TRUE(oOther.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.11.2.3\n.1.3.6.1.2.1.25.3.2.1.3.1 string Other 9\n"));
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.2", oOrdan.Port());
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.5", oOther.Port());
  DeviceDiscovery::SetOnlyMappedAddressesForTesting(true);
  DeviceDiscovery::SetLocalNetworksForTesting({{u"192.0.2.1", u"255.255.255.248"}});
  const struct {
    const char* pszName;
    std::vector<DeviceDiscovery::Model> vModels;
    std::vector<std::u16string> vFound;
  } kaCases[] = {
      {"any model", {}, {u"192.0.2.2 lab-1 Ordan Net 2", u"192.0.2.5 192.0.2.5 Other 9"}},
      {"the maker's arc", {{u"", u"1.3.6.1.4.1.253"}}, {u"192.0.2.2 lab-1 Ordan Net 2"}},
      {"a model name", {{u"Other 9", u""}}, {u"192.0.2.5 192.0.2.5 Other 9"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Reports oReports;
    {
      DeviceDiscovery o;
      o.Initialize(&oReports, &Reports::Callback, {}, c.vModels, u"public", 0);
      o.DiscoverLocalDevices();
      EXPECT_TRUE(o.ExtendSearchToNetwork(u"255.255.255.252", u"192.0.2.5"));
      EXPECT_FALSE(o.ExtendSearchToNetwork(u"255.0.255.0", u"192.0.2.5"));
      EXPECT_FALSE(o.ExtendSearchAutomatically());
      ASSERT_TRUE(oReports.WaitForEnds(2));
    }
    std::vector<std::u16string> v = oReports.vFound;
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    EXPECT_EQ(c.vFound, v);
  }
  DeviceDiscovery::SetLocalNetworksForTesting({});
  DeviceDiscovery::SetOnlyMappedAddressesForTesting(false);
  DevlinkPeers::ClearMappings();
}

TEST(DeviceDiscoveryTest, AWalkupDatagramNamingAnAddressReportsThatPrinter) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.62.1\n"));
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.7", oAgent.Port());
  DeviceDiscovery::SetOnlyMappedAddressesForTesting(true);
  DeviceDiscovery::SetWalkupPortForTesting(0);
  Reports oReports;
  {
    DeviceDiscovery o;
    o.Initialize(&oReports, &Reports::Callback, {}, {}, u"public", 0);
    ASSERT_TRUE(o.StartListeningForWalkup());
    ASSERT_NE(0, o.GetWalkupPort());
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in oTo{};
    oTo.sin_family = AF_INET;
    oTo.sin_port = htons(static_cast<uint16_t>(o.GetWalkupPort()));
    oTo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (const char* psz : {"not an address", "192.0.2.8", "192.0.2.7\n"})
      sendto(fd, psz, strlen(psz), 0, reinterpret_cast<sockaddr*>(&oTo), sizeof oTo);
    close(fd);
    ordantest::WaitForWork([&] {
      std::lock_guard<std::mutex> oLock(oReports.oMutex);
      return !oReports.vWalkup.empty();
    });
    o.StopListeningForWalkup();
    o.StopListeningForWalkup();
    EXPECT_EQ(0, o.GetWalkupPort());
  }
  EXPECT_EQ((std::vector<std::u16string>{u"192.0.2.7"}), oReports.vWalkup);
  DeviceDiscovery::SetWalkupPortForTesting(8611);
  DeviceDiscovery::SetOnlyMappedAddressesForTesting(false);
  DevlinkPeers::ClearMappings();
}

}  // namespace
