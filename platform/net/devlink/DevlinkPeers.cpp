#include "DevlinkPeers.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::mutex& PeersLock() {
  static std::mutex oLock;
  return oLock;
}
std::map<std::u16string, int>& PeerMap() {
  static std::map<std::u16string, int> oMap;
  return oMap;
}

std::string& TrustedAuthority() {
  static std::string s_str;
  return s_str;
}

std::string& SystemAuthorities() {
  static std::string s_str;
  return s_str;
}

int MappedPort(const std::u16string& krstrAddress) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  const auto it = PeerMap().find(krstrAddress);
  return it == PeerMap().end() ? 0 : it->second;
}

// Device addresses are ASCII; anything else is replaced so that it can
// name no other host.
std::string Ascii(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) str.push_back(c > 0x20 && c < 0x7F ? static_cast<char>(c) : '_');
  return str;
}

bool IsIPv6Text(const std::string& krstr) {
  std::string strBare = krstr;
  if (strBare.size() >= 2 && strBare.front() == '[' && strBare.back() == ']')
    strBare = strBare.substr(1, strBare.size() - 2);
  const size_t iZone = strBare.find('%');
  if (iZone != std::string::npos) strBare.resize(iZone);
  in6_addr oAddr{};
  return inet_pton(AF_INET6, strBare.c_str(), &oAddr) == 1;
}

bool IsIPv4Text(const std::string& krstr) {
  in_addr oAddr{};
  return inet_pton(AF_INET, krstr.c_str(), &oAddr) == 1;
}

bool IsHostName(const std::string& krstr) {
  if (krstr.empty() || krstr.size() > 253) return false;
  for (char c : krstr)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
  return krstr.front() != '-' && krstr.front() != '.';
}

}  // namespace

void DevlinkPeers::MapAddressToLoopbackPort(const std::u16string& krstrAddress, int iPort) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  if (iPort == 0)
    PeerMap().erase(krstrAddress);
  else
    PeerMap()[krstrAddress] = iPort;
}

void DevlinkPeers::ClearMappings() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  PeerMap().clear();
}

namespace {
constexpr const char* kpszPeersVariable = "ORDAN_DEVLINK_LOOPBACK_PEERS";
constexpr const char* kpszSilentVariable = "ORDAN_DEVLINK_UNMAPPED_SILENT";
}  // namespace

int DevlinkPeers::LoadMappingsFromEnvironment() {
  if (const char* kpszSilent = std::getenv(kpszSilentVariable); kpszSilent != nullptr && std::string(kpszSilent) == "1")
    SetUnmappedAddressesSilentForTesting(true);
  const char* kpsz = std::getenv(kpszPeersVariable);
  if (kpsz == nullptr) return 0;
  const std::string kstr = kpsz;
  int cAdded = 0;
  size_t iFrom = 0;
  while (iFrom <= kstr.size()) {
    size_t iEnd = kstr.find(';', iFrom);
    if (iEnd == std::string::npos) iEnd = kstr.size();
    const std::string kstrEntry = kstr.substr(iFrom, iEnd - iFrom);
    iFrom = iEnd + 1;
    const size_t kEq = kstrEntry.rfind('=');
    if (kEq == std::string::npos || kEq == 0 || kEq + 1 >= kstrEntry.size() || kEq + 6 < kstrEntry.size()) continue;
    int iPort = 0;
    bool fDigits = true;
    for (size_t i = kEq + 1; i < kstrEntry.size(); ++i) {
      if (kstrEntry[i] < '0' || kstrEntry[i] > '9') fDigits = false;
      else iPort = iPort * 10 + (kstrEntry[i] - '0');
    }
    if (!fDigits || iPort < 1 || iPort > 65535) continue;
    std::u16string strAddress;
    for (size_t i = 0; i < kEq; ++i) strAddress += static_cast<char16_t>(static_cast<unsigned char>(kstrEntry[i]));
    MapAddressToLoopbackPort(strAddress, iPort);
    ++cAdded;
  }
  return cAdded;
}

std::string DevlinkPeers::EnvironmentEntryForTesting() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  std::string str = std::string(kpszPeersVariable) + "=";
  bool fFirst = true;
  for (const auto& kr : PeerMap()) {
    if (!fFirst) str += ';';
    fFirst = false;
    str += Ascii(kr.first) + "=" + std::to_string(kr.second);
  }
  return str;
}

int DevlinkPeers::LoopbackPortOf(const std::u16string& krstrAddress) { return MappedPort(krstrAddress); }

namespace {
std::atomic<bool> g_fUnmappedSilent{false};
}  // namespace

void DevlinkPeers::SetUnmappedAddressesSilentForTesting(bool fSilent) { g_fUnmappedSilent = fSilent; }

bool DevlinkPeers::IsSilentForTesting(const std::u16string& krstrAddress) {
  if (!g_fUnmappedSilent || krstrAddress.empty() || MappedPort(krstrAddress) != 0) return false;
  std::string strHost = Ascii(krstrAddress);
  if (strHost.size() >= 2 && strHost.front() == '[' && strHost.back() == ']') strHost = strHost.substr(1, strHost.size() - 2);
  return !(strHost == "localhost" || strHost == "::1" || strHost.rfind("127.", 0) == 0);
}

void DevlinkPeers::TrustCertificateFileForTesting(const std::string& krstrPemPath) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  TrustedAuthority() = krstrPemPath;
}

std::string DevlinkPeers::TrustedCertificateFile() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  return TrustedAuthority();
}

void DevlinkPeers::SetSystemCertificatesForTesting(const std::string& krstrPemPath) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  SystemAuthorities() = krstrPemPath;
}

std::string DevlinkPeers::SystemCertificatesForTesting() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  return SystemAuthorities();
}

std::string DevlinkPeers::HostOfUrl(const std::string& krstrUrl) {
  const size_t iScheme = krstrUrl.find("://");
  if (iScheme == std::string::npos) return std::string();
  std::string strAuthority = krstrUrl.substr(iScheme + 3, krstrUrl.find_first_of("/?#", iScheme + 3) - (iScheme + 3));
  const size_t iAt = strAuthority.rfind('@');
  if (iAt != std::string::npos) strAuthority.erase(0, iAt + 1);
  if (!strAuthority.empty() && strAuthority.front() == '[') {
    const size_t iClose = strAuthority.find(']');
    return iClose == std::string::npos ? std::string() : strAuthority.substr(1, iClose - 1);
  }
  return strAuthority.substr(0, strAuthority.find(':'));
}

std::string DevlinkPeers::SnmpPeerName(const std::u16string& krstrAddress) {
  const int iPort = MappedPort(krstrAddress);
  if (iPort != 0) return "udp:127.0.0.1:" + std::to_string(iPort);
  std::string strHost = Ascii(krstrAddress);
  if (IsIPv6Text(strHost)) {
    if (strHost.front() != '[') strHost = "[" + strHost + "]";
    return "udp6:" + strHost + ":161";
  }
  return "udp:" + strHost + ":161";
}

std::string DevlinkPeers::HttpUrl(const std::u16string& krstrAddress, const std::string& krstrPath) {
  const int iPort = MappedPort(krstrAddress);
  std::string strHost = iPort != 0 ? "127.0.0.1:" + std::to_string(iPort) : Ascii(krstrAddress);
  if (iPort == 0 && IsIPv6Text(strHost) && strHost.front() != '[') strHost = "[" + strHost + "]";
  return "http://" + strHost + "/" + krstrPath;
}

std::string DevlinkPeers::HttpsUrl(const std::u16string& krstrAddress, const std::string& krstrPath) {
  std::string strHost = Ascii(krstrAddress);
  if (IsIPv6Text(strHost) && strHost.front() != '[') strHost = "[" + strHost + "]";
  return "https://" + strHost + "/" + krstrPath;
}

bool CIPAddressFormat::ValidateIPFormat(LPCWSTR pszAddress, int iMode, bool fAllowHostNames) {
  if (pszAddress == nullptr) return false;
  const std::string str = Ascii(pszAddress);
  if (IsIPv4Text(str)) return true;
  if (iMode != 1 && IsIPv6Text(str)) return true;
  return fAllowHostNames && IsHostName(str);
}

bool CIPAddressFormat::ValidateSubnetMask(LPCWSTR pszMask) {
  if (pszMask == nullptr) return false;
  const std::string str = Ascii(pszMask);
  in_addr oMask{};
  if (inet_pton(AF_INET, str.c_str(), &oMask) != 1) return false;
  const uint32_t ulMask = ntohl(oMask.s_addr);
  // Contiguous ones: the inverted mask plus one is a power of two.
  const uint32_t kulHost = ~ulMask;
  return (kulHost & (kulHost + 1)) == 0;
}

void CIPAddressFormat::WrapIPv6URLIfNeeded(std::u16string& rstrAddress) {
  if (rstrAddress.empty() || rstrAddress.front() == u'[') return;
  if (IsIPv6Text(Ascii(rstrAddress))) rstrAddress = u"[" + rstrAddress + u"]";
}
