#include <gtest/gtest.h>

#include <string>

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
