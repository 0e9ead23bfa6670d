#include "DevlinkPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "PlatformRoot.h"

namespace {

// A function-local static is built at first use, so the lock exists even when a static initialiser
// elsewhere asks for it first.
std::mutex& PeersLock() {
  static std::mutex oLock;
  return oLock;
}
// Keyed by the exact address text: the bracketed and the bare form of one IPv6 address are two
// keys, so a lookup must use the form that was mapped.
std::map<std::u16string, int>& PeerMap() {
  static std::map<std::u16string, int> oMap;
  return oMap;
}

// Hands out a reference, so callers hold PeersLock while they use it; the public getter copies the
// text out before the lock is released.
std::string& TrustedAuthority() {
  static std::string s_str;
  return s_str;
}

std::string& SystemAuthorities() {
  static std::string s_str;
  return s_str;
}

constexpr const char* kpszPeersVariable = "ORDAN_DEVLINK_LOOPBACK_PEERS";
constexpr const char* kpszSilentVariable = "ORDAN_DEVLINK_UNMAPPED_SILENT";
// The root's record of its mappings, below the platform root.
constexpr const char* kpszRootFolder = "devlink";
constexpr const char* kpszRootFile = "loopback-peers";
// A record is one line of entries; anything longer is no record of ours.
constexpr size_t kcbMostRecord = 16384;

// Calls fnAdd(address, port) for each well-formed "address=port" entry of
// the text (";" between entries); answers their number.
template <typename Add>
int ParseEntries(const std::string& krstr, Add fnAdd) {
  // Counts the entries handed on, not distinct addresses: "a=1;a=2" answers 2, though a map filled
  // from it keeps just the later port.
  int cAdded = 0;
  size_t iFrom = 0;
  while (iFrom <= krstr.size()) {
    size_t iEnd = krstr.find(';', iFrom);
    // The last entry ends with the text; iFrom then becomes size + 1, which ends the loop.
    if (iEnd == std::string::npos) iEnd = krstr.size();
    const std::string kstrEntry = krstr.substr(iFrom, iEnd - iFrom);
    iFrom = iEnd + 1;
    const size_t kEq = kstrEntry.rfind('=');
    // Splits at the last "=", with an address before it and one to five characters after it. For
    // "a=9001" kEq is 1 and the size 6, which passes; "a=123456" has size 8, more than 1 + 6, and
    // is skipped. Five digits make at most 99999, so iPort cannot overflow below.
    if (kEq == std::string::npos || kEq == 0 || kEq + 1 >= kstrEntry.size() || kEq + 6 < kstrEntry.size()) continue;
    int iPort = 0;
    bool fDigits = true;
    for (size_t i = kEq + 1; i < kstrEntry.size(); ++i) {
      if (kstrEntry[i] < '0' || kstrEntry[i] > '9') fDigits = false;
      else iPort = iPort * 10 + (kstrEntry[i] - '0');
    }
    if (!fDigits || iPort < 1 || iPort > 65535) continue;
    std::u16string strAddress;
    // Without the unsigned step a byte above 0x7F could be sign-extended into a different UTF-16
    // unit.
    for (size_t i = 0; i < kEq; ++i) strAddress += static_cast<char16_t>(static_cast<unsigned char>(kstrEntry[i]));
    fnAdd(strAddress, iPort);
    ++cAdded;
  }
  return cAdded;
}

std::string RecordPath(const std::string& krstrRoot) {
  return krstrRoot + "/" + kpszRootFolder + "/" + kpszRootFile;
}

// The root's record as it lies, empty when there is none (or it is no
// regular file of a sane size).
std::string ReadRecord(const std::string& krstrRoot) {
  // O_NOFOLLOW refuses a symbolic link in the record's place; the failed open then reads as no
  // record.
  const int fd = open(RecordPath(krstrRoot).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::string str;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kcbMostRecord) {
    char ach[4096];
    // The size is checked again while reading, since the file can grow after fstat. A text past
    // the cap is dropped whole below, not parsed cut short.
    for (ssize_t cb; (cb = read(fd, ach, sizeof ach)) > 0 && str.size() <= kcbMostRecord;) str.append(ach, size_t(cb));
  }
  close(fd);
  if (str.size() > kcbMostRecord) return {};
  while (!str.empty() && (str.back() == '\n' || str.back() == '\r')) str.pop_back();
  return str;
}

// The mappings the current root records, read once per root. The
// environment's variable, when set (even empty), stands for them: a test
// that names its device, or none, gets only that.
struct RootMappings {
  std::string strRoot;
  // RecordMappingsInRoot clears this, so that the next lookup reads the file again although the
  // root is unchanged.
  bool fRead = false;
  std::map<std::u16string, int> map;
};
RootMappings& RootRecord() {
  static RootMappings s_o;
  return s_o;
}

// Call with PeersLock held, as MappedPort does, because this refills the shared cache. A missing
// record is cached too, as an empty map: one that another process writes later goes unseen here
// until the root changes or this process records its own.
int RecordedPort(const std::u16string& krstrAddress) {
  if (std::getenv(kpszPeersVariable) != nullptr) return 0;
  const std::string kstrRoot = plat::PlatformRoot::Get();
  RootMappings& ro = RootRecord();
  if (!ro.fRead || ro.strRoot != kstrRoot) {
    ro.map.clear();
    ParseEntries(ReadRecord(kstrRoot), [&](const std::u16string& krstr, int iPort) { ro.map[krstr] = iPort; });
    ro.strRoot = kstrRoot;
    ro.fRead = true;
  }
  const auto it = ro.map.find(krstrAddress);
  return it == ro.map.end() ? 0 : it->second;
}

int MappedPort(const std::u16string& krstrAddress) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  const auto it = PeerMap().find(krstrAddress);
  return it != PeerMap().end() ? it->second : RecordedPort(krstrAddress);
}

// Device addresses are ASCII; anything else is replaced so that it can
// name no other host.
std::string Ascii(const std::u16string& krstr) {
  std::string str;
  // Spaces and control characters are replaced as well: "a b" becomes "a_b", which IsHostName
  // refuses for its underscore.
  for (char16_t c : krstr) str.push_back(c > 0x20 && c < 0x7F ? static_cast<char>(c) : '_');
  return str;
}

bool IsIPv6Text(const std::string& krstr) {
  std::string strBare = krstr;
  if (strBare.size() >= 2 && strBare.front() == '[' && strBare.back() == ']')
    strBare = strBare.substr(1, strBare.size() - 2);
  // inet_pton takes no zone, so the part from "%" on is cut off for the check; callers keep it in
  // their own text.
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

// Port 0 removes the process's own entry alone; if the root's record names the address, that port
// applies again.
void DevlinkPeers::MapAddressToLoopbackPort(const std::u16string& krstrAddress, int iPort) {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  if (iPort == 0)
    PeerMap().erase(krstrAddress);
  else
    PeerMap()[krstrAddress] = iPort;
}

// The cached root record and the silent flag stay as they are.
void DevlinkPeers::ClearMappings() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  PeerMap().clear();
}

// The silent flag is handled before the early return, so it works without any peers being named.
// It is switched on here but not off. Each entry takes the lock by itself through
// MapAddressToLoopbackPort, so the caller must not hold it.
int DevlinkPeers::LoadMappingsFromEnvironment() {
  if (const char* kpszSilent = std::getenv(kpszSilentVariable); kpszSilent != nullptr && std::string(kpszSilent) == "1")
    SetUnmappedAddressesSilentForTesting(true);
  const char* kpsz = std::getenv(kpszPeersVariable);
  if (kpsz == nullptr) return 0;
  return ParseEntries(kpsz, [](const std::u16string& krstr, int iPort) { MapAddressToLoopbackPort(krstr, iPort); });
}

namespace {

// "a=p;b=q" of the mappings this process was given.
std::string MappingsText() {
  std::lock_guard<std::mutex> oGuard(PeersLock());
  std::string str;
  for (const auto& kr : PeerMap()) str += (str.empty() ? "" : ";") + Ascii(kr.first) + "=" + std::to_string(kr.second);
  return str;
}

}  // namespace

// The lock is held while the text is gathered and again to drop the cache, but not during the file
// work, so a mapping added in between is not in the record.
bool DevlinkPeers::RecordMappingsInRoot() {
  const std::string kstrText = MappingsText();
  if (kstrText.empty()) return false;
  if (plat::PlatformRoot::Folder(kpszRootFolder).empty()) return false;
  const std::string kstrRoot = plat::PlatformRoot::Get();
  const std::string kstrPath = RecordPath(kstrRoot), kstrTemporary = kstrPath + ".new";
  // Whole or not at all: a reader never meets half a record.
  unlink(kstrTemporary.c_str());
  // O_EXCL needs the name to be free, which is why a leftover temporary file is unlinked first.
  const int fd = open(kstrTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const std::string kstrLine = kstrText + "\n";
  // A short write counts as failure, and so does an error that shows up only at close; in both
  // cases the former record stays in place.
  const bool kfWritten = write(fd, kstrLine.data(), kstrLine.size()) == ssize_t(kstrLine.size());
  const bool kfClosed = close(fd) == 0;
  if (!kfWritten || !kfClosed || rename(kstrTemporary.c_str(), kstrPath.c_str()) != 0) {
    unlink(kstrTemporary.c_str());
    return false;
  }
  std::lock_guard<std::mutex> oGuard(PeersLock());
  RootRecord().fRead = false;
  return true;
}

std::string DevlinkPeers::EnvironmentEntryForTesting() { return std::string(kpszPeersVariable) + "=" + MappingsText(); }

int DevlinkPeers::LoopbackPortOf(const std::u16string& krstrAddress) { return MappedPort(krstrAddress); }

namespace {
// Atomic because it is read and set without PeersLock.
std::atomic<bool> g_fUnmappedSilent{false};
}  // namespace

void DevlinkPeers::SetUnmappedAddressesSilentForTesting(bool fSilent) { g_fUnmappedSilent = fSilent; }

bool DevlinkPeers::IsSilentForTesting(const std::u16string& krstrAddress) {
  // The flag is tested first, so normal runs skip the mapping lookup here. An empty address is not
  // silent.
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

// Works inwards from the authority: "u@[::1]:8443" loses "u@", then the bracketed part gives
// "::1". Brackets come before the port cut, since an IPv6 address has colons of its own.
std::string DevlinkPeers::HostOfUrl(const std::string& krstrUrl) {
  const size_t iScheme = krstrUrl.find("://");
  if (iScheme == std::string::npos) return std::string();
  // Without a "/", "?" or "#" the count is huge and substr stops at the end of the text.
  std::string strAuthority = krstrUrl.substr(iScheme + 3, krstrUrl.find_first_of("/?#", iScheme + 3) - (iScheme + 3));
  const size_t iAt = strAuthority.rfind('@');
  if (iAt != std::string::npos) strAuthority.erase(0, iAt + 1);
  if (!strAuthority.empty() && strAuthority.front() == '[') {
    const size_t iClose = strAuthority.find(']');
    return iClose == std::string::npos ? std::string() : strAuthority.substr(1, iClose - 1);
  }
  return strAuthority.substr(0, strAuthority.find(':'));
}

// An IPv6 host gets brackets so that the colon before the port can be told from those of the
// address.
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

// The "/" is added here, so the path is passed without a leading one.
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

// Every mode other than 1 accepts IPv6. Characters that Ascii replaced become "_", which neither
// the IPv4 nor the host name check accepts.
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
  // The empty test must precede front(). Text that already starts with a bracket is left alone, so
  // a second call changes nothing.
  if (rstrAddress.empty() || rstrAddress.front() == u'[') return;
  if (IsIPv6Text(Ascii(rstrAddress))) rstrAddress = u"[" + rstrAddress + u"]";
}
