// Bounded name look-ups and the echo test of devlink's address class.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CIPAddress.h"

namespace {

std::string AsciiOfAddress(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) {
    if (c == u'[' || c == u']' || c == u' ') continue;
    if (c == 0 || c > 0x7F) return {};
    str.push_back(static_cast<char>(c));
  }
  return str;
}

std::u16string Wide(const std::string& krstr) { return std::u16string(krstr.begin(), krstr.end()); }

// A look-up's result, shared with the thread that runs it: the caller may
// stop waiting and leave, the thread finishes alone.
struct LookupState {
  std::mutex oMutex;
  std::condition_variable oDone;
  bool fDone = false;
  bool fFound = false;
  std::string strAnswer;
  std::vector<std::string> vAddresses;
};

// Runs the look-up on a thread of its own and waits for it at most the time.
bool RunBounded(const std::shared_ptr<LookupState>& krpState, int iTimeoutMs, void (*pfnLookup)(LookupState&, std::string),
                std::string strQuestion) {
  std::thread([krpState, pfnLookup, strQuestion]() mutable { pfnLookup(*krpState, std::move(strQuestion)); }).detach();
  std::unique_lock<std::mutex> oLock(krpState->oMutex);
  krpState->oDone.wait_for(oLock, std::chrono::milliseconds(iTimeoutMs < 0 ? 0 : iTimeoutMs),
                           [&] { return krpState->fDone; });
  return krpState->fDone && krpState->fFound;
}

void ReverseLookup(LookupState& roState, std::string strAddress) {
  addrinfo oHints{};
  oHints.ai_flags = AI_NUMERICHOST;
  oHints.ai_family = AF_UNSPEC;
  addrinfo* pInfo = nullptr;
  char achName[NI_MAXHOST] = {};
  bool fFound = false;
  if (getaddrinfo(strAddress.c_str(), nullptr, &oHints, &pInfo) == 0 && pInfo != nullptr) {
    fFound = getnameinfo(pInfo->ai_addr, pInfo->ai_addrlen, achName, sizeof achName, nullptr, 0, NI_NAMEREQD) == 0;
    freeaddrinfo(pInfo);
  }
  std::lock_guard<std::mutex> oLock(roState.oMutex);
  roState.fFound = fFound;
  if (fFound) roState.strAnswer = achName;
  roState.fDone = true;
  roState.oDone.notify_all();
}

void ForwardLookup(LookupState& roState, std::string strName) {
  addrinfo oHints{};
  oHints.ai_family = AF_INET;
  oHints.ai_socktype = SOCK_DGRAM;
  addrinfo* pInfo = nullptr;
  std::vector<std::string> vAddresses;
  if (getaddrinfo(strName.c_str(), nullptr, &oHints, &pInfo) == 0) {
    for (addrinfo* p = pInfo; p != nullptr; p = p->ai_next) {
      char achText[INET_ADDRSTRLEN] = {};
      const auto* pAddress = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
      if (inet_ntop(AF_INET, &pAddress->sin_addr, achText, sizeof achText) != nullptr) vAddresses.emplace_back(achText);
    }
    freeaddrinfo(pInfo);
  }
  std::lock_guard<std::mutex> oLock(roState.oMutex);
  roState.vAddresses = std::move(vAddresses);
  roState.fFound = !roState.vAddresses.empty();
  roState.fDone = true;
  roState.oDone.notify_all();
}

uint16_t Checksum(const unsigned char* pb, size_t cb) {
  uint32_t ulSum = 0;
  for (size_t i = 0; i + 1 < cb; i += 2) ulSum += static_cast<uint32_t>(pb[i] << 8 | pb[i + 1]);
  if (cb % 2 != 0) ulSum += static_cast<uint32_t>(pb[cb - 1] << 8);
  while (ulSum >> 16) ulSum = (ulSum & 0xFFFF) + (ulSum >> 16);
  return static_cast<uint16_t>(~ulSum);
}

// -1: no ICMP socket may be opened here; 0: no answer; 1: an answer.
int Echo(const std::string& krstrAddress, int iTimeoutMs, int iEchoes) {
  sockaddr_in oTarget{};
  oTarget.sin_family = AF_INET;
  if (inet_pton(AF_INET, krstrAddress.c_str(), &oTarget.sin_addr) != 1) return 0;
  bool fRaw = false;
  int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    fRaw = true;
  }
  if (fd < 0) return -1;
  int iAnswer = 0;
  for (int i = 0; i < (iEchoes < 1 ? 1 : iEchoes) && iAnswer == 0; ++i) {
    unsigned char abPacket[16] = {ICMP_ECHO, 0, 0, 0, 0x4F, 0x44, 0, static_cast<unsigned char>(i + 1)};
    std::memcpy(abPacket + 8, "ordanping", 8);
    const uint16_t usSum = Checksum(abPacket, sizeof abPacket);
    abPacket[2] = static_cast<unsigned char>(usSum >> 8);
    abPacket[3] = static_cast<unsigned char>(usSum & 0xFF);
    if (sendto(fd, abPacket, sizeof abPacket, 0, reinterpret_cast<sockaddr*>(&oTarget), sizeof oTarget) < 0) break;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (iAnswer == 0) {
      const int iLeft = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now()).count());
      if (iLeft <= 0) break;
      pollfd oPoll{fd, POLLIN, 0};
      if (poll(&oPoll, 1, iLeft) <= 0) break;
      unsigned char abReply[1500];
      sockaddr_in oFrom{};
      socklen_t cbFrom = sizeof oFrom;
      const ssize_t cb = recvfrom(fd, abReply, sizeof abReply, 0, reinterpret_cast<sockaddr*>(&oFrom), &cbFrom);
      if (cb <= 0 || oFrom.sin_addr.s_addr != oTarget.sin_addr.s_addr) continue;
      // A raw socket sees the IP header first (and our own request on loopback).
      const size_t cbHeader = fRaw ? static_cast<size_t>((abReply[0] & 0x0F) * 4) : 0;
      if (static_cast<size_t>(cb) > cbHeader && abReply[cbHeader] == ICMP_ECHOREPLY) iAnswer = 1;
    }
  }
  close(fd);
  return iAnswer;
}

std::mutex& TableMutex() {
  static std::mutex s_oMutex;
  return s_oMutex;
}
// Set while a test names the hosts.
std::unique_ptr<std::vector<std::pair<std::u16string, std::u16string>>>& NameTable() {
  static std::unique_ptr<std::vector<std::pair<std::u16string, std::u16string>>> s_apo;
  return s_apo;
}

}  // namespace

void CIPAddress::SetNameTableForTesting(const std::vector<std::pair<std::u16string, std::u16string>>& krvTable) {
  std::lock_guard<std::mutex> oLock(TableMutex());
  NameTable() = std::make_unique<std::vector<std::pair<std::u16string, std::u16string>>>(krvTable);
}

void CIPAddress::ClearNameTableForTesting() {
  std::lock_guard<std::mutex> oLock(TableMutex());
  NameTable().reset();
}

CIPAddress::CIPAddress(const char16_t* pszAddressOrName, bool) : CIPAddress(pszAddressOrName) {}

bool CIPAddress::ConvertIPAddressToDNS(const std::u16string& krstrAddress, std::u16string& rstrName, int iTimeoutMs) {
  rstrName.clear();
  {
    std::lock_guard<std::mutex> oLock(TableMutex());
    if (NameTable()) {
      for (const auto& kr : *NameTable())
        if (kr.first == krstrAddress) rstrName = kr.second;
      return !rstrName.empty();
    }
  }
  const std::string strAddress = AsciiOfAddress(krstrAddress);
  if (strAddress.empty()) return false;
  auto pState = std::make_shared<LookupState>();
  if (!RunBounded(pState, iTimeoutMs, &ReverseLookup, strAddress)) return false;
  std::lock_guard<std::mutex> oLock(pState->oMutex);
  rstrName = Wide(pState->strAnswer);
  return !rstrName.empty();
}

bool CIPAddress::ConvertDNSToIPAddress(const std::u16string& krstrName, std::u16string& rstrAddress, int iTimeoutMs) {
  const CIPAddress koKind(krstrName.c_str());
  if (koKind.GetIPVer() == IPV_4 || koKind.GetIPVer() == IPV_6) {
    rstrAddress = koKind.GetAddressText();
    return true;
  }
  {
    std::lock_guard<std::mutex> oLock(TableMutex());
    if (NameTable()) {
      for (const auto& kr : *NameTable())
        if (kr.second == krstrName) {
          rstrAddress = kr.first;
          return true;
        }
      return false;
    }
  }
  const std::string strName = AsciiOfAddress(krstrName);
  if (strName.empty()) return false;
  auto pState = std::make_shared<LookupState>();
  if (!RunBounded(pState, iTimeoutMs, &ForwardLookup, strName)) return false;
  std::lock_guard<std::mutex> oLock(pState->oMutex);
  if (pState->vAddresses.empty()) return false;
  rstrAddress = Wide(pState->vAddresses.front());
  return true;
}

bool CIPAddress::Ping(int iTimeoutMs, int iEchoes, const std::u16string& krstrExpectedAddress) const {
  {
    std::lock_guard<std::mutex> oLock(TableMutex());
    if (NameTable()) {
      for (const auto& kr : *NameTable())
        if (kr.second == m_strText && (krstrExpectedAddress.empty() || kr.first == krstrExpectedAddress)) return true;
      return false;
    }
  }
  const std::string strName = AsciiOfAddress(m_strText);
  if (strName.empty()) return false;
  auto pState = std::make_shared<LookupState>();
  if (!RunBounded(pState, iTimeoutMs, &ForwardLookup, strName)) return false;
  std::string strTarget;
  {
    std::lock_guard<std::mutex> oLock(pState->oMutex);
    const std::string strExpected = AsciiOfAddress(krstrExpectedAddress);
    for (const std::string& krstr : pState->vAddresses)
      if (strExpected.empty() || krstr == strExpected) strTarget = krstr;
  }
  if (strTarget.empty()) return false;
  const int iEcho = Echo(strTarget, iTimeoutMs, iEchoes);
  return iEcho != 0;
}
