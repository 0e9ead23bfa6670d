#pragma once
// The directory of a LAN fax printer for tests: person entries for a private
// slapd (SlapdServer.h), the well-known LDAP ports routed to that server, and
// the directory settings stored under the printer's port as the fax feature
// stores them.
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "LowRightsStorage.h"
#include "SlapdServer.h"
#include "Winldap.h"

namespace ordantest {

// An inetOrgPerson entry below the suffix; more: further "attr: value" lines.
inline std::string DirectoryPerson(const std::string& krstrRdn, const std::string& krstrCn,
                                   const std::string& krstrMore) {
  return "dn: " + krstrRdn + ",dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: " + krstrCn + "\nsn: x\n" +
         krstrMore + "\n";
}

// The suffix's entry and the people unit.
inline const std::string& DirectoryBase() {
  static const std::string s =
      "dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\no: corp\ndc: corp\n\n"
      "dn: ou=people,dc=corp,dc=example\nobjectClass: organizationalUnit\nou: people\n\n";
  return s;
}

// 389 plain and 636 LDAPS of the server; 3268 and 3269 closed. Undone by
// UnrouteDirectory.
inline void RouteDirectory(const SlapdServer& kroServer) {
  plat::MapLdapPortForTesting(389, kroServer.Port());
  plat::MapLdapPortForTesting(636, kroServer.LdapsPort() != 0 ? kroServer.LdapsPort() : 1);
  plat::MapLdapPortForTesting(3268, 1);
  plat::MapLdapPortForTesting(3269, 1);
}
inline void UnrouteDirectory() {
  for (ULONG ul : {389u, 636u, 3268u, 3269u}) plat::MapLdapPortForTesting(ul, 0);
}

// The directory settings of the printer's port (texts and numbers by value
// name); false when one is not stored.
inline bool StoreDirectorySettings(HANDLE hPrinter, const char16_t* pszPrinter, const char16_t* pszPort,
                                   const std::vector<std::pair<const char16_t*, std::u16string>>& krvTexts,
                                   const std::vector<std::pair<const char16_t*, LONG>>& krvNumbers) {
  LowRightsStorage oStore(hPrinter, pszPrinter, u"PrinterPorts", pszPort, nullptr, Hkey_Local_Machine);
  for (const auto& kr : krvTexts)
    if (!oStore.SetStringValue(u"Fax", kr.first, CXString(kr.second.c_str()))) return false;
  for (const auto& kr : krvNumbers)
    if (!oStore.SetLongValue(u"Fax", kr.first, kr.second)) return false;
  return true;
}

}  // namespace ordantest
