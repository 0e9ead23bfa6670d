#pragma once
// Where devlink sends a device's requests, and the IP-address texts it
// takes. A device address is an IPv4 address, a bracketed or bare IPv6
// address, or a host name; SNMP goes to its UDP port 161 and HTTP to
// "http://" + address + "/" + path. Tests map a device address to a
// loopback port, so that every request for it reaches a peer of the test
// on 127.0.0.1 instead; a mapped address never reaches the network.
#include <string>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

class PLATNET_API DevlinkPeers {
 public:
  // Test seam: requests for the address go to 127.0.0.1:iPort (0 removes
  // the mapping). Process-wide, guarded by a lock.
  static void MapAddressToLoopbackPort(const std::u16string& krstrAddress, int iPort);
  static void ClearMappings();
  // Test seam for a program a test starts: the mappings named by the
  // environment variable ORDAN_DEVLINK_LOOPBACK_PEERS ("address=port", ";"
  // between entries) are added; malformed entries and ports outside 1 to
  // 65535 are skipped. Every mapped address still reaches only 127.0.0.1.
  // ORDAN_DEVLINK_UNMAPPED_SILENT=1 keeps the unmapped addresses silent (see
  // SetUnmappedAddressesSilentForTesting), for a test's silent device.
  // Answers the number of mappings added.
  static int LoadMappingsFromEnvironment();
  // The mappings this process was given become the platform root's own
  // ("devlink/loopback-peers" below it): a later process of the root whose
  // environment does not set ORDAN_DEVLINK_LOOPBACK_PEERS reaches the same
  // addresses on the same loopback ports (the device that answers there, or
  // nothing), never the network. The main job records them for the printers
  // it learned; a mapping given to a process stands over the root's. False
  // when there is none to record or the record cannot be written whole.
  static bool RecordMappingsInRoot();
  // The variable's text for the current mappings ("NAME=a=p;b=q"), as a
  // test hands it to the program it starts.
  static std::string EnvironmentEntryForTesting();
  // The mapped loopback port of an address (the process's mapping, else the
  // root's record), 0 when it is not mapped.
  static int LoopbackPortOf(const std::u16string& krstrAddress);
  // Test seam: while set, SNMP and HTTP requests for an address that is
  // neither mapped nor a loopback address are not sent and fail at once, as
  // a device's that never answers: a test's silent device stays off the
  // network and its requests do not sit out their time-outs.
  static void SetUnmappedAddressesSilentForTesting(bool fSilent);
  // True when requests for the address are not sent (see above).
  static bool IsSilentForTesting(const std::u16string& krstrAddress);
  // Test seam: the transport trusts the certificate authority in this PEM
  // file in place of the system's, and checks a device against it alone
  // (empty: the system's).
  static void TrustCertificateFileForTesting(const std::string& krstrPemPath);
  static std::string TrustedCertificateFile();
  // Test seam: the system's certificate authorities are read from this PEM
  // file alone, a missing file standing for a machine without any (empty:
  // the system's own store).
  static void SetSystemCertificatesForTesting(const std::string& krstrPemPath);
  static std::string SystemCertificatesForTesting();
  // The host of a full URL, without brackets, port or credentials; empty
  // when there is none.
  static std::string HostOfUrl(const std::string& krstrUrl);
  // The net-snmp peer name ("udp:host:161", "udp6:[v6]:161").
  static std::string SnmpPeerName(const std::u16string& krstrAddress);
  // The full URL of a path on the device; the path is used as given.
  static std::string HttpUrl(const std::u16string& krstrAddress, const std::string& krstrPath);
  // The same over https, under the device's own name (a mapped address is
  // reached on its loopback port by the transport, so that the certificate
  // is still checked for the name).
  static std::string HttpsUrl(const std::u16string& krstrAddress, const std::string& krstrPath);
};

// The address checks of devlink's CIPAddress class.
class PLATNET_API CIPAddressFormat {
 public:
  // True for a valid IPv4 (dotted) or IPv6 address (brackets allowed); the
  // mode 1 allows only IPv4, 2 both; the flag allows host names as well.
  static bool ValidateIPFormat(LPCWSTR pszAddress, int iMode, bool fAllowHostNames);
  // True for a dotted IPv4 subnet mask: ones from the left, then zeros.
  static bool ValidateSubnetMask(LPCWSTR pszMask);
  // Puts brackets around a bare IPv6 address; anything else stays.
  static void WrapIPv6URLIfNeeded(std::u16string& rstrAddress);
};
