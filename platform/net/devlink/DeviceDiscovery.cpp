/*
 * Finds devices by asking IPv4 hosts over SNMP and hands each one found to the callback given to
 * Initialize. A search gets its own thread, which shares the host list among probe threads and
 * reports the end once they have all finished. A separate listener thread takes addresses from UDP
 * datagrams and puts them through the same Probe. Callbacks arrive on these worker threads, which
 * read the Initialize fields without a lock, so Initialize has to come before any search or
 * listening. The stop flags are checked between probes, so a stop waits for probes already under
 * way.
 */
#include "DeviceDiscovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "CSNMPTransaction.h"
#include "DevlinkPeers.h"
#include "SimpleOID.h"

namespace {

constexpr size_t kcMaxHosts = 256;
// The limit holds per search, so two searches running together may use 64 probe threads.
constexpr int kiProbeThreads = 32;

std::mutex& SeamMutex() {
  static std::mutex s_o;
  return s_o;
}
std::vector<std::pair<std::u16string, std::u16string>>& SeamNetworks() {
  static std::vector<std::pair<std::u16string, std::u16string>> s_v;
  return s_v;
}
std::atomic<int>& WalkupPortSetting() {
  static std::atomic<int> s_i{8611};
  return s_i;
}

// While set, both Search and the walk-up listener skip addresses for which DevlinkPeers has no
// loopback port.
std::atomic<bool>& OnlyMapped() {
  static std::atomic<bool> s_f{false};
  return s_f;
}

// Gives the address in host byte order, so that masks and counting work on it as a plain number.
// Units above 0x7F are refused before the narrowing cast, which would otherwise turn U+0131 into
// the digit 1. On failure rul is left as it was.
bool Parse(const std::u16string& krstr, uint32_t& rul) {
  std::string str;
  for (char16_t c : krstr) {
    if (c > 0x7F) return false;
    str.push_back(static_cast<char>(c));
  }
  in_addr o{};
  if (inet_pton(AF_INET, str.c_str(), &o) != 1) return false;
  rul = ntohl(o.s_addr);
  return true;
}

// The reverse of Parse: 0xC0A80105 becomes 192.168.1.5.
std::u16string Text(uint32_t ul) {
  const std::string str = std::to_string(ul >> 24) + "." + std::to_string((ul >> 16) & 0xFF) + "." +
                          std::to_string((ul >> 8) & 0xFF) + "." + std::to_string(ul & 0xFF);
  return std::u16string(str.begin(), str.end());
}

std::string Narrow(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) str.push_back(static_cast<char>(c & 0xFF));
  return str;
}

}  // namespace

DeviceDiscovery::DeviceDiscovery() = default;

// Must not run on a callback's thread, since the joins would then wait for the very thread they
// run on. The searches are swapped out under the lock and joined without it.
DeviceDiscovery::~DeviceDiscovery() {
  StopListeningForWalkup();
  m_fStop = true;
  std::vector<std::thread> v;
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    v.swap(m_vSearches);
  }
  for (std::thread& ro : v)
    if (ro.joinable()) ro.join();
}

void DeviceDiscovery::Initialize(void* pContext, Callback pfnCallback, const std::vector<int>&,
                                 const std::vector<Model>& krvModels, const std::u16string& krstrCommunity, int) {
  m_pContext = pContext;
  m_pfnCallback = pfnCallback;
  m_vModels = krvModels;
  m_strCommunity = krstrCommunity;
}

// Each pair is an address and its mask, in that order; an empty list brings back the machine's own
// interfaces.
void DeviceDiscovery::SetLocalNetworksForTesting(const std::vector<std::pair<std::u16string, std::u16string>>& krv) {
  std::lock_guard<std::mutex> oLock(SeamMutex());
  SeamNetworks() = krv;
}

void DeviceDiscovery::SetOnlyMappedAddressesForTesting(bool f) { OnlyMapped() = f; }

void DeviceDiscovery::ReleaseObject(PrintingDevice* pDevice) { delete pDevice; }

bool DeviceDiscovery::ExtendSearchAutomatically() { return false; }

std::vector<std::u16string> DeviceDiscovery::HostsOfNetwork(const std::u16string& krstrMask,
                                                            const std::u16string& krstrGateway) {
  uint32_t ulMask = 0, ulGateway = 0;
  std::vector<std::u16string> v;
  if (!Parse(krstrMask, ulMask) || !Parse(krstrGateway, ulGateway)) return v;
  const uint32_t kulHost = ~ulMask;
  if ((kulHost & (kulHost + 1)) != 0) return v;  // no contiguous mask
  uint64_t ullFirst = ulGateway & ulMask, ullLast = ullFirst + kulHost;
  // Networks of one or two addresses (/32, /31) have none to spare and keep them all.
  if (kulHost >= 3) ++ullFirst, --ullLast;  // no network or broadcast address
  if (ullLast - ullFirst + 1 > kcMaxHosts) {
    // The 256 addresses around the gateway, inside the network.
    uint64_t ullStart = ulGateway >= kcMaxHosts / 2 ? ulGateway - kcMaxHosts / 2 : 0;
    ullStart = std::max(ullStart, ullFirst);
    ullStart = std::min(ullStart, ullLast + 1 - kcMaxHosts);
    ullFirst = ullStart, ullLast = ullStart + kcMaxHosts - 1;
  }
  for (uint64_t ull = ullFirst; ull <= ullLast; ++ull) v.push_back(Text(static_cast<uint32_t>(ull)));
  return v;
}

void DeviceDiscovery::DiscoverLocalDevices() {
  std::vector<std::pair<std::u16string, std::u16string>> vNetworks;
  {
    std::lock_guard<std::mutex> oLock(SeamMutex());
    vNetworks = SeamNetworks();
  }
  if (vNetworks.empty()) {
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) == 0) {
      for (ifaddrs* p = pList; p != nullptr; p = p->ifa_next) {
        if (p->ifa_addr == nullptr || p->ifa_netmask == nullptr || p->ifa_addr->sa_family != AF_INET) continue;
        if ((p->ifa_flags & IFF_UP) == 0 || (p->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const uint32_t kulAddress = ntohl(reinterpret_cast<sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
        const uint32_t kulMask = ntohl(reinterpret_cast<sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr);
        vNetworks.emplace_back(Text(kulAddress), Text(kulMask));
      }
      freeifaddrs(pList);
    }
  }
  std::vector<std::u16string> vHosts;
  // Two interfaces on one network yield the same hosts; each is asked once, in order of first
  // appearance.
  for (const auto& kr : vNetworks)
    for (const std::u16string& krstr : HostsOfNetwork(kr.second, kr.first))
      if (std::find(vHosts.begin(), vHosts.end(), krstr) == vHosts.end()) vHosts.push_back(krstr);
  std::lock_guard<std::mutex> oLock(m_oMutex);
  // Started even with no hosts, so that the caller still gets SEARCH_ENDED.
  m_vSearches.emplace_back(&DeviceDiscovery::Search, this, std::move(vHosts));
}

bool DeviceDiscovery::ExtendSearchToNetwork(const std::u16string& krstrMask, const std::u16string& krstrGateway) {
  std::vector<std::u16string> vHosts = HostsOfNetwork(krstrMask, krstrGateway);
  if (vHosts.empty()) return false;
  std::lock_guard<std::mutex> oLock(m_oMutex);
  m_vSearches.emplace_back(&DeviceDiscovery::Search, this, std::move(vHosts));
  return true;
}

// With no models set, every device is wanted. Otherwise an equal model name or a matching start of
// the sysObjectID is enough. Empty model fields are passed over, as an empty prefix would match
// every device.
bool DeviceDiscovery::Wanted(const PrintingDevice& kroDevice) const {
  if (m_vModels.empty()) return true;
  for (const Model& kro : m_vModels) {
    if (!kro.strModelName.empty() && kro.strModelName == kroDevice.m_strModelName) return true;
    if (!kro.strSysObjectIdPrefix.empty() &&
        kroDevice.m_strSysObjectId.compare(0, kro.strSysObjectIdPrefix.size(), kro.strSysObjectIdPrefix) == 0)
      return true;
  }
  return false;
}

bool DeviceDiscovery::Probe(const std::u16string& krstrAddress, PrintingDevice& roDevice) const {
  CSNMPTransaction oSnmp;
  const std::string strCommunity = Narrow(m_strCommunity);
  if (!strCommunity.empty()) oSnmp.initialize(strCommunity.c_str(), strCommunity.c_str());
  CSimpleOIDList oList;
  oList.AddOID(u"1.3.6.1.2.1.1.2.0", SimpleOID::ANSWER_IDENTIFIER);  // sysObjectID
  oList.AddOID(u"1.3.6.1.2.1.25.3.2.1.3.1", SimpleOID::ANSWER_TEXT);  // hrDeviceDescr
  oList.AddOID(u"1.3.6.1.2.1.1.5.0", SimpleOID::ANSWER_TEXT);         // sysName
  oList.AddOID(u"1.3.6.1.2.1.1.6.0", SimpleOID::ANSWER_TEXT);         // sysLocation
  // Only the sysObjectID is required; the other three values may stay empty.
  if (!oSnmp.ExecuteMultOID(krstrAddress.c_str(), &oList) || oList[0].szValue[0] == 0) return false;
  roDevice.m_strIPAddress = krstrAddress;
  // A leading dot is dropped so that the prefixes compared in Wanted are written without one.
  roDevice.m_strSysObjectId = oList[0].szValue[0] == u'.' ? oList[0].szValue + 1 : oList[0].szValue;
  roDevice.m_strModelName = oList[1].szValue;
  roDevice.m_strDeviceName = oList[2].szValue[0] != 0 ? std::u16string(oList[2].szValue) : krstrAddress;
  roDevice.m_strDisplayName = roDevice.m_strDeviceName;
  roDevice.m_strLocation = oList[3].szValue;
  roDevice.m_iDiscoveryType = PrintingDevice::DISCOVERY_NETWORK;
  return true;
}

void DeviceDiscovery::Search(std::vector<std::u16string> vHosts) {
  if (OnlyMapped()) {
    vHosts.erase(std::remove_if(vHosts.begin(), vHosts.end(),
                                [](const std::u16string& krstr) { return DevlinkPeers::LoopbackPortOf(krstr) == 0; }),
                 vHosts.end());
  }
  std::atomic<size_t> aiNext{0};
  std::mutex oReport;
  std::vector<std::thread> vProbes;
  const int kcThreads = static_cast<int>(std::min<size_t>(kiProbeThreads, vHosts.size()));
  for (int i = 0; i < kcThreads; ++i) {
    vProbes.emplace_back([&] {
      // The shared counter gives each index to exactly one thread, so a slow host holds up only
      // the thread asking it.
      for (size_t k = aiNext++; k < vHosts.size() && !m_fStop; k = aiNext++) {
        PrintingDevice oDevice;
        if (!Probe(vHosts[k], oDevice) || !Wanted(oDevice) || m_fStop) continue;
        // Keeps this search's callbacks from overlapping; another search or the walk-up listener
        // may still call at the same time.
        std::lock_guard<std::mutex> oLock(oReport);
        // The receiver gets a heap copy of its own, to be given back through ReleaseObject.
        if (m_pfnCallback != nullptr) m_pfnCallback(m_pContext, DEVICE_FOUND, new PrintingDevice(oDevice));
      }
    });
  }
  // Joining first makes SEARCH_ENDED this search's last callback, and keeps the locals captured by
  // reference alive long enough.
  for (std::thread& ro : vProbes) ro.join();
  if (!m_fStop && m_pfnCallback != nullptr) m_pfnCallback(m_pContext, SEARCH_ENDED, nullptr);
}

void DeviceDiscovery::SetWalkupPortForTesting(int iPort) { WalkupPortSetting() = iPort; }

bool DeviceDiscovery::StartListeningForWalkup() {
  if (m_oWalkup.joinable()) return true;
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in oAddress{};
  oAddress.sin_family = AF_INET;
  oAddress.sin_addr.s_addr = htonl(INADDR_ANY);
  oAddress.sin_port = htons(static_cast<uint16_t>(WalkupPortSetting().load()));
  socklen_t cb = sizeof oAddress;
  // getsockname reads back the port really bound, which matters when the setting is 0 and the
  // system picks one.
  if (bind(fd, reinterpret_cast<sockaddr*>(&oAddress), sizeof oAddress) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&oAddress), &cb) != 0) {
    close(fd);
    return false;
  }
  m_fdWalkup = fd;
  m_iWalkupPort = ntohs(oAddress.sin_port);
  // Cleared before the thread starts; left set by an earlier stop, it would end the loop at once.
  m_fStopWalkup = false;
  m_oWalkup = std::thread([this, fd] {
    while (!m_fStopWalkup) {
      pollfd oPoll{fd, POLLIN, 0};
      // The 100 ms limit lets the loop notice the stop flag when no datagram comes.
      if (poll(&oPoll, 1, 100) <= 0) continue;
      char ach[64] = {};
      const ssize_t kcb = recv(fd, ach, sizeof ach - 1, 0);
      if (kcb <= 0) continue;
      std::u16string strAddress;
      for (ssize_t i = 0; i < kcb && ach[i] != 0 && ach[i] != '\n' && ach[i] != '\r'; ++i)
        strAddress.push_back(static_cast<unsigned char>(ach[i]));
      uint32_t ul = 0;
      // Only an IPv4 address is asked; anything else is dropped.
      if (!Parse(strAddress, ul)) continue;
      if (OnlyMapped() && DevlinkPeers::LoopbackPortOf(strAddress) == 0) continue;
      PrintingDevice oDevice;
      // Wanted is not consulted here: a walk-up device is reported whatever its model.
      if (!Probe(strAddress, oDevice) || m_fStopWalkup) continue;
      if (m_pfnCallback != nullptr) m_pfnCallback(m_pContext, WALKUP_DEVICE, new PrintingDevice(oDevice));
    }
  });
  return true;
}

// The thread is joined before the descriptor is closed, so it cannot poll a number the system has
// since reused. Without a running listener this does nothing harmful, which the destructor relies
// on.
void DeviceDiscovery::StopListeningForWalkup() {
  m_fStopWalkup = true;
  if (m_oWalkup.joinable()) m_oWalkup.join();
  if (m_fdWalkup >= 0) close(m_fdWalkup);
  m_fdWalkup = -1;
  m_iWalkupPort = 0;
}
