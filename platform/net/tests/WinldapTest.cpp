#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Directory.h"
#include "PeerProgram.h"
#include "SlapdServer.h"
#include "Winldap.h"

namespace {

class WinldapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_server.Start()) ORDAN_PEER_MISSING("slapd with ldap-utils");
    if (HasFatalFailure() || IsSkipped()) return;
    m_iPort = std::stoi(m_server.Uri().substr(m_server.Uri().rfind(':') + 1));
    plat::MapLdapPortForTesting(LDAP_PORT, m_iPort);
  }
  void TearDown() override {
    plat::MapLdapPortForTesting(LDAP_PORT, 0);
    plat::SetDirectoryServer("");
  }
  ordantest::SlapdServer m_server;
  int m_iPort = 0;
};

TEST_F(WinldapTest, ConnectsAndBindsByHostPortAndMethod) {
  const int iVersion = LDAP_VERSION3;
  struct Case {
    const char16_t* pszHost;
    ULONG ulPort;
    bool fSsl;
    bool fDomain;  // the directory server set
    ULONG ulConnect;
  } cases[] = {
      {u"127.0.0.1", LDAP_PORT, false, false, LDAP_SUCCESS},
      {u"127.0.0.1", 0, false, false, LDAP_SUCCESS},          // the protocol's own port
      {u"127.0.0.1", LDAP_PORT, true, false, LDAP_SERVER_DOWN},  // no TLS on a plain server
      {u"127.0.0.1", LDAP_GC_PORT, false, false, LDAP_SERVER_DOWN},
      {u"", LDAP_PORT, false, false, LDAP_SERVER_DOWN},     // no domain
      {nullptr, LDAP_PORT, false, true, LDAP_SUCCESS},      // the domain's directory
      {u"127.0.0.1/x?y", LDAP_PORT, false, false, LDAP_SERVER_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ulPort) + (c.fSsl ? " ssl" : "") + (c.fDomain ? " domain" : ""));
    plat::SetDirectoryServer(c.fDomain ? m_server.Uri() : "");
    LDAP* ld = c.fSsl ? ldap_sslinitW(c.pszHost, c.ulPort, 1) : ldap_initW(c.pszHost, c.ulPort);
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &iVersion));
    ULONG ulSsl = 7;
    EXPECT_EQ(LDAP_SUCCESS, ldap_get_optionW(ld, LDAP_OPT_SSL, &ulSsl));
    EXPECT_EQ(c.fSsl ? 1u : 0u, ulSsl);
    EXPECT_EQ(c.ulConnect, ldap_connect(ld, nullptr));
    EXPECT_EQ(LDAP_SUCCESS, ldap_unbind(ld));
  }

  LDAP* ld = ldap_initW(u"127.0.0.1", LDAP_PORT);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &iVersion));
  // No domain log-on exists here.
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_NEGOTIATE));
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_DIGEST));
  EXPECT_EQ(LDAP_SUCCESS, ldap_bind_sW(ld, u"", u"", LDAP_AUTH_SIMPLE));
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"wrong", LDAP_AUTH_SIMPLE));
  EXPECT_EQ(LDAP_SUCCESS, ldap_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"secret", LDAP_AUTH_SIMPLE));
  // SSL is taken only before connecting.
  EXPECT_EQ(LDAP_UNAVAILABLE, ldap_set_optionW(ld, LDAP_OPT_SSL, LDAP_OPT_ON));
  EXPECT_EQ(LDAP_SUCCESS, ldap_unbind(ld));
  EXPECT_EQ(static_cast<ULONG>(LDAP_PARAM_ERROR), ldap_connect(nullptr, nullptr));
}

}  // namespace

namespace {

constexpr int kiVersion3 = LDAP_VERSION3;

// The directory over LDAPS with the test authority's certificate, holding a
// few people.
class WinldapDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_server.Start(true)) ORDAN_PEER_MISSING("slapd with ldap-utils and openssl");
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(m_server.Add("dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\n"
                             "o: corp\ndc: corp\n\n"
                             "dn: cn=Ann Lee,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Ann Lee\nsn: Lee\n"
                             "mail: ann@corp.example\nfacsimileTelephoneNumber: +1 555 0100\n"
                             "facsimileTelephoneNumber: +1 555 0101\n\n"
                             "dn: cn=Andr\xC3\xA9 Roy,dc=corp,dc=example\nobjectClass: inetOrgPerson\n"
                             "cn: Andr\xC3\xA9 Roy\nsn: Roy\n\n"
                             "dn: cn=Bob Kay,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Bob Kay\nsn: Kay\n"));
    plat::MapLdapPortForTesting(LDAP_PORT, m_server.Port());
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, m_server.LdapsPort());
  }
  void TearDown() override {
    plat::MapLdapPortForTesting(LDAP_PORT, 0);
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, 0);
    plat::TrustLdapCertificatesForTesting("");
  }
  ordantest::SlapdServer m_server;
};

TEST_F(WinldapDirectoryTest, LdapsAcceptsOnlyACertificateOfATrustedAuthorityForTheHost) {
  struct Case {
    const char16_t* pszHost;
    bool fTrusted;
    ULONG ulConnect;
  } cases[] = {
      {u"127.0.0.1", false, LDAP_SERVER_DOWN},  // the system does not know the test authority
      {u"127.0.0.1", true, LDAP_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fTrusted ? "trusted" : "untrusted");
    plat::TrustLdapCertificatesForTesting(c.fTrusted ? m_server.CertificateAuthority() : "");
    LDAP* ld = ldap_sslinitW(c.pszHost, LDAP_SSL_PORT, 1);
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
    EXPECT_EQ(c.ulConnect, ldap_connect(ld, nullptr));
    if (c.ulConnect == LDAP_SUCCESS) {
      EXPECT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"secret"));
    }
    ldap_unbind(ld);
  }
}

TEST_F(WinldapDirectoryTest, SearchesWalkEntriesAttributesAndValuesWithinTheSizeLimit) {
  plat::TrustLdapCertificatesForTesting(m_server.CertificateAuthority());
  LDAP* ld = ldap_sslinitW(u"127.0.0.1", LDAP_SSL_PORT, 1);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
  ASSERT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"", u""));
  WCHAR szCn[] = u"cn", szFax[] = u"facsimileTelephoneNumber";
  LPWSTR apszAttributes[] = {szCn, szFax, nullptr};

  LDAPMessage* pResult = nullptr;
  ASSERT_EQ(LDAP_SUCCESS, ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE, u"(cn=An*)", apszAttributes,
                                         0, &pResult));
  ASSERT_EQ(2u, ldap_count_entries(ld, pResult));
  std::vector<std::u16string> vSeen;
  for (LDAPMessage* pEntry = ldap_first_entry(ld, pResult); pEntry != nullptr; pEntry = ldap_next_entry(ld, pEntry)) {
    LPWSTR pszDn = ldap_get_dnW(ld, pEntry);
    ASSERT_NE(nullptr, pszDn);
    std::u16string strLine = pszDn;
    ldap_memfreeW(pszDn);
    BerElement* pBer = nullptr;
    for (LPWSTR pszName = ldap_first_attributeW(ld, pEntry, &pBer); pszName != nullptr;
         pszName = ldap_next_attributeW(ld, pEntry, pBer)) {
      LPWSTR* ppszValues = ldap_get_valuesW(ld, pEntry, pszName);
      strLine += u"|" + std::u16string(pszName) + u"=" +
                 static_cast<char16_t>(u'0' + ldap_count_valuesW(ppszValues));
      if (ppszValues != nullptr) strLine += u":" + std::u16string(ppszValues[0]);
      ldap_value_freeW(ppszValues);
      ldap_memfreeW(pszName);
    }
    ber_free(pBer, 0);
    // Names of attributes are found without regard to case.
    LPWSTR* ppszCn = ldap_get_valuesW(ld, pEntry, u"CN");
    EXPECT_EQ(1u, ldap_count_valuesW(ppszCn));
    ldap_value_freeW(ppszCn);
    EXPECT_EQ(nullptr, ldap_get_valuesW(ld, pEntry, u"mail"));  // not asked for
    vSeen.push_back(strLine);
  }
  std::sort(vSeen.begin(), vSeen.end());
  EXPECT_EQ((std::vector<std::u16string>{
                u"cn=Andr\u00e9 Roy,dc=corp,dc=example|cn=1:Andr\u00e9 Roy",
                u"cn=Ann Lee,dc=corp,dc=example|cn=1:Ann Lee|facsimileTelephoneNumber=2:+1 555 0100"}),
            vSeen);
  EXPECT_EQ(LDAP_SUCCESS, ldap_msgfree(pResult));

  // A size limit: the entries received, and the code that says more exist.
  const ULONG ulLimit = 2;
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_SIZELIMIT, &ulLimit));
  EXPECT_EQ(LDAP_SIZELIMIT_EXCEEDED, ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE,
                                                    u"(objectClass=inetOrgPerson)", apszAttributes, 0, &pResult));
  EXPECT_EQ(2u, ldap_count_entries(ld, pResult));
  ldap_msgfree(pResult);

  // The root entry without a filter; an unknown base; a bad filter.
  WCHAR szContext[] = u"namingContexts";
  LPWSTR apszContext[] = {szContext, nullptr};
  ASSERT_EQ(LDAP_SUCCESS, ldap_search_sW(ld, u"", LDAP_SCOPE_BASE, nullptr, apszContext, 0, &pResult));
  LPWSTR* ppszContext = ldap_get_valuesW(ld, ldap_first_entry(ld, pResult), u"namingContexts");
  ASSERT_NE(nullptr, ppszContext);
  EXPECT_EQ(std::u16string(u"dc=corp,dc=example"), ppszContext[0]);
  ldap_value_freeW(ppszContext);
  ldap_msgfree(pResult);
  EXPECT_EQ(LDAP_NO_SUCH_OBJECT, ldap_search_sW(ld, u"dc=other", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, &pResult));
  EXPECT_EQ(0u, ldap_count_entries(ld, pResult));
  ldap_msgfree(pResult);
  EXPECT_EQ(LDAP_FILTER_ERROR,
            ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE, u"(cn=", nullptr, 0, &pResult));
  EXPECT_EQ(nullptr, pResult);
  EXPECT_EQ(static_cast<ULONG>(-1), ldap_count_entries(ld, nullptr));
  EXPECT_EQ(nullptr, ldap_first_entry(ld, nullptr));
  ldap_unbind(ld);
}

}  // namespace
