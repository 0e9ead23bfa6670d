#include "CIPAddress.h"

#include <arpa/inet.h>

#include <cstring>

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
