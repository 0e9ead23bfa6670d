#include "CIPAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <mutex>
#include <optional>

namespace {

constexpr size_t kcchMaxAddressText = 64;  // longer than any IP text form (with a zone)

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; }

// The ASCII form of the text, false when a unit is not ASCII or the text is
// too long to be an IP address.
bool AsciiOf(const std::u16string& krstrText, std::string& rstrAscii) {
  if (krstrText.size() > kcchMaxAddressText) return false;
  rstrAscii.clear();
  for (char16_t ch : krstrText) {
    if (ch == 0 || ch > 0x7F) return false;
    rstrAscii.push_back(static_cast<char>(ch));
  }
  return true;
}

bool IsIpv4(const std::string& krstrAscii) {
  in_addr oAddress{};
  return inet_pton(AF_INET, krstrAscii.c_str(), &oAddress) == 1;
}

bool IsIpv6(std::string strAscii) {
  if (strAscii.size() >= 2 && strAscii.front() == '[' && strAscii.back() == ']')
    strAscii = strAscii.substr(1, strAscii.size() - 2);
  const size_t kcZone = strAscii.find('%');
  if (kcZone != std::string::npos) {
    // A zone names an interface: something must follow the sign.
    if (kcZone + 1 == strAscii.size()) return false;
    strAscii.resize(kcZone);
  }
  in6_addr oAddress{};
  return inet_pton(AF_INET6, strAscii.c_str(), &oAddress) == 1;
}

}  // namespace

CIPAddress::CIPAddress(const char16_t* pszAddress) : m_iVersion(IPV_NONE) {
  if (pszAddress != nullptr) m_strText = pszAddress;
  size_t cBegin = 0, cEnd = m_strText.size();
  while (cBegin < cEnd && IsBlank(m_strText[cBegin])) ++cBegin;
  while (cEnd > cBegin && IsBlank(m_strText[cEnd - 1])) --cEnd;
  m_strText = m_strText.substr(cBegin, cEnd - cBegin);
  if (m_strText.empty()) return;
  std::string strAscii;
  if (AsciiOf(m_strText, strAscii)) {
    if (IsIpv4(strAscii)) {
      m_iVersion = IPV_4;
      return;
    }
    if (IsIpv6(strAscii)) {
      m_iVersion = IPV_6;
      return;
    }
  }
  m_iVersion = IPV_HARDWARE;
}

CIPAddress::~CIPAddress() = default;

namespace {

std::mutex& SeamMutex() {
  static std::mutex s_oMutex;
  return s_oMutex;
}
std::optional<std::u16string>& SeamAddress() {
  static std::optional<std::u16string> s_ostrAddress;
  return s_ostrAddress;
}

}  // namespace

std::u16string CIPAddress::GetSingleIPv4HostInterface() {
  {
    std::lock_guard<std::mutex> oLock(SeamMutex());
    if (SeamAddress().has_value()) return *SeamAddress();
  }
  struct ifaddrs* pList = nullptr;
  if (getifaddrs(&pList) != 0) return std::u16string();
  std::u16string strAddress;
  for (const struct ifaddrs* p = pList; p != nullptr && strAddress.empty(); p = p->ifa_next) {
    if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_INET) continue;
    if ((p->ifa_flags & IFF_UP) == 0 || (p->ifa_flags & IFF_LOOPBACK) != 0) continue;
    char szText[INET_ADDRSTRLEN] = {};
    const auto* pIn = reinterpret_cast<const struct sockaddr_in*>(p->ifa_addr);
    if (inet_ntop(AF_INET, &pIn->sin_addr, szText, sizeof szText) == nullptr) continue;
    for (const char* pc = szText; *pc != 0; ++pc) strAddress.push_back(static_cast<char16_t>(*pc));
  }
  freeifaddrs(pList);
  return strAddress;
}

void CIPAddress::SetHostInterfaceForTesting(const std::u16string& krstrAddress) {
  std::lock_guard<std::mutex> oLock(SeamMutex());
  SeamAddress() = krstrAddress;
}

void CIPAddress::ClearHostInterfaceForTesting() {
  std::lock_guard<std::mutex> oLock(SeamMutex());
  SeamAddress().reset();
}
