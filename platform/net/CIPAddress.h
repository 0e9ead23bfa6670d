#pragma once
// devlink's address class: the kind of address a text names. An IPv4
// address in dotted-decimal form is version 1, an IPv6 address (RFC 4291
// text form, optionally in brackets, with an optional zone after '%') is
// version 2. Any other non-blank text is taken as a link-layer (hardware)
// address or name, version 0; a blank text names no address and is -1.
// Leading and trailing blanks are ignored. No name is ever resolved.
#include <string>
#include <utility>
#include <vector>

#include "PlatnetExport.h"

class PLATNET_API CIPAddress {
 public:
  enum IpVersionEnum : int { IPV_NONE = -1, IPV_HARDWARE = 0, IPV_4 = 1, IPV_6 = 2 };

  explicit CIPAddress(const char16_t* pszAddress);
  // A name or an address; the flag is kept for callers that pass it and
  // changes nothing (no name is resolved here either).
  CIPAddress(const char16_t* pszAddressOrName, bool fUnused);
  ~CIPAddress();

  // The name of an IP address by reverse look-up, waiting at most the given
  // time: a look-up that takes longer is abandoned (it ends on its own
  // thread), so that no caller is held by a slow name server. False, and
  // the name empty, without an answer in time.
  static bool ConvertIPAddressToDNS(const std::u16string& krstrAddress, std::u16string& rstrName,
                                    int iTimeoutMs = 2000);
  // The numeric address of a name (a numeric text is its own), waiting at
  // most the given time; false, and the address left as it was, without an
  // answer in time.
  static bool ConvertDNSToIPAddress(const std::u16string& krstrName, std::u16string& rstrAddress,
                                    int iTimeoutMs = 2000);
  // True when this object's name (or address) resolves, within the time,
  // to the expected address (when one is given) and that address answers
  // an ICMP echo within the time (iEchoes tries). Where the process may
  // open no ICMP socket, the resolution alone decides.
  bool Ping(int iTimeoutMs, int iEchoes, const std::u16string& krstrExpectedAddress) const;
  // Test seam: names come from this table of address and name pairs and
  // nothing is sent (Ping answers whether the table pairs the name with the
  // address); ClearNameTableForTesting returns to the system's resolver.
  static void SetNameTableForTesting(const std::vector<std::pair<std::u16string, std::u16string>>& krvTable);
  static void ClearNameTableForTesting();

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
