#pragma once
// devlink's address class: the kind of address a text names. An IPv4
// address in dotted-decimal form is version 1, an IPv6 address (RFC 4291
// text form, optionally in brackets, with an optional zone after '%') is
// version 2. Any other non-blank text is taken as a link-layer (hardware)
// address or name, version 0; a blank text names no address and is -1.
// Leading and trailing blanks are ignored. No name is ever resolved.
#include <string>

#include "PlatnetExport.h"

class PLATNET_API CIPAddress {
 public:
  enum IpVersionEnum : int { IPV_NONE = -1, IPV_HARDWARE = 0, IPV_4 = 1, IPV_6 = 2 };

  explicit CIPAddress(const char16_t* pszAddress);
  ~CIPAddress();

  int GetIPVer() const { return m_iVersion; }

  // The host's IPv4 address as dotted-decimal text: the first address of an
  // interface that is up and not a loopback, in the order the system lists
  // them; empty when there is none.
  static std::u16string GetSingleIPv4HostInterface();
  // Test seam: the address GetSingleIPv4HostInterface answers from now on
  // (an empty text: no address); ClearHostInterfaceForTesting returns to the
  // system's.
  static void SetHostInterfaceForTesting(const std::u16string& krstrAddress);
  static void ClearHostInterfaceForTesting();
  // The text as given (blanks trimmed).
  const std::u16string& GetAddressText() const { return m_strText; }
  // A URL whose host is a bare IPv6 address ("http://fe80::1/x") comes back
  // with the host in brackets ("http://[fe80::1]/x"); any other text as given.
  static std::u16string WrapIPv6URLIfNeeded(const std::u16string& krstrUrl);

 private:
  std::u16string m_strText;
  int m_iVersion;
};
