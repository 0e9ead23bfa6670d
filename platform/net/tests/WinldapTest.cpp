/*
 * Checks the Winldap-style client calls against two kinds of server: a slapd for binding, TLS,
 * searching and a server that disappears, and a small in-process server that sends more than it
 * was asked for. Tests name the standard LDAP ports, and a process-wide port map leads those to
 * the port the server really listens on. That map, the trusted authority, the directory server and
 * the answer bounds are shared by the whole process, so a test that sets one resets it at its end.
 * Results, names and value arrays belong to the caller and go back through their matching free
 * calls.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "Directory.h"
#include "PeerProgram.h"
#include "SlapdServer.h"
#include "Winldap.h"

namespace {

// Gives a test a plain slapd without entries of its own, reachable under the standard LDAP port.
class WinldapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_server.Start()) ORDAN_PEER_MISSING("slapd with ldap-utils");
    if (HasFatalFailure() || IsSkipped()) return;
    // The port is what follows the last colon of the URI, so one ending in ":3890" gives 3890.
    m_iPort = std::stoi(m_server.Uri().substr(m_server.Uri().rfind(':') + 1));
    plat::MapLdapPortForTesting(LDAP_PORT, m_iPort);
  }
  void TearDown() override {
    // This runs even when the setup stopped early, so it relies on nothing the setup would have
    // done.
    plat::MapLdapPortForTesting(LDAP_PORT, 0);
    plat::SetDirectoryServer("");
  }
  ordantest::SlapdServer m_server;
  int m_iPort = 0;
};

TEST_F(WinldapTest, ConnectsAndBindsByHostPortAndMethod) {
  const int iVersion = LDAP_VERSION3;
  // Each row is a way to name a server and the code the connect must give. The failing rows differ
  // from a working one in one respect, such as the port, the use of SSL or extra characters in the
  // host.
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
    // Set anew for each row, so that a row without a domain cannot find the server of an earlier
    // one.
    plat::SetDirectoryServer(c.fDomain ? m_server.Uri() : "");
    LDAP* ld = c.fSsl ? ldap_sslinitW(c.pszHost, c.ulPort, 1) : ldap_initW(c.pszHost, c.ulPort);
    // Making a session does not contact the server, so a handle is expected even for rows whose
    // connect will fail.
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &iVersion));
    // Starting from 7, a value the option cannot have, shows that the call really wrote its
    // answer.
    ULONG ulSsl = 7;
    EXPECT_EQ(LDAP_SUCCESS, ldap_get_optionW(ld, LDAP_OPT_SSL, &ulSsl));
    EXPECT_EQ(c.fSsl ? 1u : 0u, ulSsl);
    EXPECT_EQ(c.ulConnect, ldap_connect(ld, nullptr));
    // A session has to be released after a failed connect too, so this line runs for the failing
    // rows as well.
    EXPECT_EQ(LDAP_SUCCESS, ldap_unbind(ld));
  }

  LDAP* ld = ldap_initW(u"127.0.0.1", LDAP_PORT);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &iVersion));
  // No domain log-on exists here.
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_NEGOTIATE));
  // The binds share one session on purpose: a refused bind must leave it fit for the next attempt.
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_DIGEST));
  EXPECT_EQ(LDAP_SUCCESS, ldap_bind_sW(ld, u"", u"", LDAP_AUTH_SIMPLE));
  EXPECT_EQ(LDAP_INVALID_CREDENTIALS, ldap_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"wrong", LDAP_AUTH_SIMPLE));
  EXPECT_EQ(LDAP_SUCCESS, ldap_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"secret", LDAP_AUTH_SIMPLE));
  // SSL is taken only before connecting.
  EXPECT_EQ(LDAP_UNAVAILABLE, ldap_set_optionW(ld, LDAP_OPT_SSL, LDAP_OPT_ON));
  EXPECT_EQ(LDAP_SUCCESS, ldap_unbind(ld));
  // A null session is answered with an error code and not dereferenced. The cast lets the two
  // sides compare as unsigned values.
  EXPECT_EQ(static_cast<ULONG>(LDAP_PARAM_ERROR), ldap_connect(nullptr, nullptr));
}

}  // namespace

namespace {

// The option call takes the version by address, so it needs an object and not just the macro's
// number.
constexpr int kiVersion3 = LDAP_VERSION3;

// The directory over LDAPS with the test authority's certificate, holding a
// few people.
class WinldapDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_server.Start(true)) ORDAN_PEER_MISSING("slapd with ldap-utils and openssl");
    if (HasFatalFailure() || IsSkipped()) return;
    // Two of the three people have a cn starting with "An", which the prefix search relies on. Ann
    // has two fax numbers to test a count above one, and the accented name tests the way from
    // UTF-8 to UTF-16.
    ASSERT_TRUE(m_server.Add("dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\n"
                             "o: corp\ndc: corp\n\n"
                             "dn: cn=Ann Lee,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Ann Lee\nsn: Lee\n"
                             "mail: ann@corp.example\nfacsimileTelephoneNumber: +1 555 0100\n"
                             "facsimileTelephoneNumber: +1 555 0101\n\n"
                             "dn: cn=Andr\xC3\xA9 Roy,dc=corp,dc=example\nobjectClass: inetOrgPerson\n"
                             "cn: Andr\xC3\xA9 Roy\nsn: Roy\n\n"
                             "dn: cn=Bob Kay,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Bob Kay\nsn: Kay\n"));
    // The server listens on a plain and an LDAPS port, and both are mapped so that one fixture
    // serves either kind of session.
    plat::MapLdapPortForTesting(LDAP_PORT, m_server.Port());
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, m_server.LdapsPort());
  }
  void TearDown() override {
    plat::MapLdapPortForTesting(LDAP_PORT, 0);
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, 0);
    // Without this, later tests in the process would go on trusting this server's authority.
    plat::TrustLdapCertificatesForTesting("");
  }
  ordantest::SlapdServer m_server;
};

TEST_F(WinldapDirectoryTest, LdapsAcceptsOnlyACertificateOfATrustedAuthorityForTheHost) {
  // Both rows use the same server and host, so the difference in result comes from the trust
  // setting alone.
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
    // The authority is set before the session exists, so it is in place when the connect checks
    // the certificate.
    plat::TrustLdapCertificatesForTesting(c.fTrusted ? m_server.CertificateAuthority() : "");
    LDAP* ld = ldap_sslinitW(c.pszHost, LDAP_SSL_PORT, 1);
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
    EXPECT_EQ(c.ulConnect, ldap_connect(ld, nullptr));
    if (c.ulConnect == LDAP_SUCCESS) {
      // A bind over the new connection shows that the session carries requests and did not merely
      // finish its handshake.
      EXPECT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"secret"));
    }
    // The session is given back in both rows, whether or not it connected.
    ldap_unbind(ld);
  }
}

TEST_F(WinldapDirectoryTest, StartTlsEncryptsAPlainSessionWithATrustedCertificateOnly) {
  for (bool fTrusted : {false, true}) {
    SCOPED_TRACE(fTrusted ? "trusted" : "untrusted");
    plat::TrustLdapCertificatesForTesting(fTrusted ? m_server.CertificateAuthority() : "");
    LDAP* ld = ldap_initW(u"127.0.0.1", LDAP_PORT);
    ASSERT_NE(nullptr, ld);
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
    ULONG ulServer = 99;
    // Both outputs start with wrong values, 99 and a pointer that is no message. The null expected
    // below therefore proves that the call wrote the pointer, on success and on failure; the start
    // value is never followed.
    LDAPMessage* pResult = reinterpret_cast<LDAPMessage*>(&ulServer);
    const ULONG kul = ldap_start_tls_sW(ld, &ulServer, &pResult, nullptr, nullptr);
    EXPECT_EQ(nullptr, pResult);
    if (fTrusted) {
      EXPECT_EQ(LDAP_SUCCESS, kul);
      EXPECT_EQ(0u, ulServer);
      EXPECT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"cn=admin,dc=corp,dc=example", u"secret"));
    } else {
      // The exact code is left open for a refused certificate; what matters is that the call does
      // not report an encrypted session.
      EXPECT_NE(LDAP_SUCCESS, kul);
    }
    ldap_unbind(ld);
  }
}

TEST_F(WinldapDirectoryTest, SearchesWalkEntriesAttributesAndValuesWithinTheSizeLimit) {
  plat::TrustLdapCertificatesForTesting(m_server.CertificateAuthority());
  LDAP* ld = ldap_sslinitW(u"127.0.0.1", LDAP_SSL_PORT, 1);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
  // The searches below need a working session, so a failed bind ends the test here.
  ASSERT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"", u""));
  WCHAR szCn[] = u"cn", szFax[] = u"facsimileTelephoneNumber";
  // The list of attributes ends with a null pointer, since the search takes no count.
  LPWSTR apszAttributes[] = {szCn, szFax, nullptr};

  LDAPMessage* pResult = nullptr;
  ASSERT_EQ(LDAP_SUCCESS, ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE, u"(cn=An*)", apszAttributes,
                                         0, &pResult));
  ASSERT_EQ(2u, ldap_count_entries(ld, pResult));
  std::vector<std::u16string> vSeen;
  // Entries are walked inside the result and are not freed one by one; the single ldap_msgfree
  // below releases them.
  for (LDAPMessage* pEntry = ldap_first_entry(ld, pResult); pEntry != nullptr; pEntry = ldap_next_entry(ld, pEntry)) {
    LPWSTR pszDn = ldap_get_dnW(ld, pEntry);
    ASSERT_NE(nullptr, pszDn);
    // The name is copied first, because the returned buffer is freed on the next line.
    std::u16string strLine = pszDn;
    ldap_memfreeW(pszDn);
    BerElement* pBer = nullptr;
    // The position within the attributes is kept in pBer, which the first call sets and the later
    // ones move on. Each name is freed at the end of the body, after its values have been fetched
    // with it.
    for (LPWSTR pszName = ldap_first_attributeW(ld, pEntry, &pBer); pszName != nullptr;
         pszName = ldap_next_attributeW(ld, pEntry, pBer)) {
      LPWSTR* ppszValues = ldap_get_valuesW(ld, pEntry, pszName);
      // Each attribute adds its name, its number of values and the first value, so two fax numbers
      // give "|facsimileTelephoneNumber=2:+1 555 0100". The count is written as one digit, which
      // holds for fewer than ten values.
      strLine += u"|" + std::u16string(pszName) + u"=" +
                 static_cast<char16_t>(u'0' + ldap_count_valuesW(ppszValues));
      if (ppszValues != nullptr) strLine += u":" + std::u16string(ppszValues[0]);
      ldap_value_freeW(ppszValues);
      ldap_memfreeW(pszName);
    }
    // The 0 frees the element without its buffer, as is usual after walking attributes.
    ber_free(pBer, 0);
    // Names of attributes are found without regard to case.
    LPWSTR* ppszCn = ldap_get_valuesW(ld, pEntry, u"CN");
    EXPECT_EQ(1u, ldap_count_valuesW(ppszCn));
    ldap_value_freeW(ppszCn);
    // Ann has a mail value on the server, but the search named two other attributes, so none may
    // appear in the result.
    EXPECT_EQ(nullptr, ldap_get_valuesW(ld, pEntry, u"mail"));  // not asked for
    vSeen.push_back(strLine);
  }
  // A server may return entries in any order. Sorted, "Andr" comes before "Ann" because 'd' is
  // less than 'n'.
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
  // The result holds usable entries although the code is not success, so it must be read and freed
  // like a full one.
  EXPECT_EQ(2u, ldap_count_entries(ld, pResult));
  ldap_msgfree(pResult);

  // The root entry without a filter; an unknown base; a bad filter.
  WCHAR szContext[] = u"namingContexts";
  LPWSTR apszContext[] = {szContext, nullptr};
  // A base search at the root returns that one entry, which lists the naming contexts the server
  // holds.
  ASSERT_EQ(LDAP_SUCCESS, ldap_search_sW(ld, u"", LDAP_SCOPE_BASE, nullptr, apszContext, 0, &pResult));
  LPWSTR* ppszContext = ldap_get_valuesW(ld, ldap_first_entry(ld, pResult), u"namingContexts");
  ASSERT_NE(nullptr, ppszContext);
  EXPECT_EQ(std::u16string(u"dc=corp,dc=example"), ppszContext[0]);
  ldap_value_freeW(ppszContext);
  ldap_msgfree(pResult);
  EXPECT_EQ(LDAP_NO_SUCH_OBJECT, ldap_search_sW(ld, u"dc=other", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, &pResult));
  // An unknown base still leaves a result that can be counted and freed; it merely has no entries.
  EXPECT_EQ(0u, ldap_count_entries(ld, pResult));
  ldap_msgfree(pResult);
  EXPECT_EQ(LDAP_FILTER_ERROR,
            ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE, u"(cn=", nullptr, 0, &pResult));
  // Before this search pResult still held the address freed above, so null here shows that the
  // call overwrote it.
  EXPECT_EQ(nullptr, pResult);
  // No result at all counts as the largest ULONG, which sets it apart from the empty result's 0
  // above.
  EXPECT_EQ(static_cast<ULONG>(-1), ldap_count_entries(ld, nullptr));
  EXPECT_EQ(nullptr, ldap_first_entry(ld, nullptr));
  ldap_unbind(ld);
}

// A session whose server went away, over LDAPS, StartTLS or in plain, ends
// with an error code, never by SIGPIPE: the close of a TLS session writes
// its goodbye to a socket the peer has closed. Each session lives in a
// process of its own, which a signal would end; the caller's handling of the
// signal stays its own, and none is left waiting on the thread.
TEST(WinldapPeerGoneTest, ASessionWhoseServerWentEndsWithoutASignal) {
  enum class Link { kLdaps, kStartTls, kPlain };
  // Each kind of link is tried twice: the close meets the dead connection first, or a search does
  // and the close follows.
  const struct Case {
    const char* pszName;
    Link eLink;
    bool fSearchFirst;
  } kaCases[] = {
      {"LDAPS, closed", Link::kLdaps, false},       {"LDAPS, searched then closed", Link::kLdaps, true},
      {"StartTLS, closed", Link::kStartTls, false}, {"StartTLS, searched then closed", Link::kStartTls, true},
      {"plain, closed", Link::kPlain, false},       {"plain, searched then closed", Link::kPlain, true},
  };
  for (const Case& kc : kaCases) {
    SCOPED_TRACE(kc.pszName);
    // Each case needs a server of its own, because the case stops it halfway through.
    ordantest::SlapdServer oServer;
    if (!oServer.Start(true)) ORDAN_PEER_MISSING("slapd with ldap-utils and openssl");
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
    ASSERT_TRUE(oServer.Add("dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\n"
                            "o: corp\ndc: corp\n"));
    // Ports and trust are set before the fork, so the child starts with them and only has to open
    // its session.
    plat::MapLdapPortForTesting(LDAP_PORT, oServer.Port());
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, oServer.LdapsPort());
    plat::TrustLdapCertificatesForTesting(oServer.CertificateAuthority());
    // Two pipes keep the processes in step: through afdBound the child reports its bound session,
    // and through afdGone the parent reports that the server has stopped.
    int afdBound[2], afdGone[2];
    ASSERT_EQ(0, pipe(afdBound));
    ASSERT_EQ(0, pipe(afdGone));
    const pid_t kChild = fork();
    ASSERT_GE(kChild, 0);
    // The child reports through its exit status, since a failed expectation here would stay in its
    // own memory. It leaves by _exit, so it runs neither the exit handlers nor the destructors it
    // shares with the parent, the server's among them.
    if (kChild == 0) {
      // 1: no session, 2: a search answered, 3: a signal left or taken over.
      LDAP* ld = kc.eLink == Link::kLdaps ? ldap_sslinitW(u"127.0.0.1", LDAP_SSL_PORT, 1)
                                          : ldap_initW(u"127.0.0.1", LDAP_PORT);
      ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3);
      ULONG ulServer = 0;
      // TLS has to be in place before the bind, so that the bind already travels encrypted.
      if (kc.eLink == Link::kStartTls && ldap_start_tls_sW(ld, &ulServer, nullptr, nullptr, nullptr) != LDAP_SUCCESS)
        _exit(1);
      if (ldap_simple_bind_sW(ld, u"", u"") != LDAP_SUCCESS) _exit(1);
      char c = 'b';
      // The byte says that the session is up; the read then blocks until the server is gone, so
      // what follows meets a closed connection.
      if (write(afdBound[1], &c, 1) != 1 || read(afdGone[0], &c, 1) != 1) _exit(1);
      if (kc.fSearchFirst) {
        LDAPMessage* pResult = nullptr;
        // With the server gone a success would mean that the case did not test what it should,
        // hence a status of its own.
        if (ldap_search_sW(ld, u"dc=corp,dc=example", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, &pResult) ==
            LDAP_SUCCESS)
          _exit(2);
        ldap_msgfree(pResult);
      }
      // This is the call under test: closing a TLS session may write to the closed socket, and an
      // unhandled SIGPIPE would end the child here.
      ldap_unbind(ld);
      sigset_t pending;
      // A client that merely blocked the signal during the write would leave it pending, which
      // this finds.
      sigpending(&pending);
      struct sigaction oNow {};
      // With a null new action the call only reads the current one. A handler other than the
      // default would mean that the client had changed the setting for the whole process.
      sigaction(SIGPIPE, nullptr, &oNow);
      _exit(sigismember(&pending, SIGPIPE) || oNow.sa_handler != SIG_DFL ? 3 : 0);
    }
    // The parent must drop its copy of the write end. Otherwise, if the child died before
    // reporting, the read below would wait for ever instead of seeing the end of the pipe.
    close(afdBound[1]);
    close(afdGone[0]);
    char c = 0;
    const bool kfBound = read(afdBound[0], &c, 1) == 1;
    // The server goes as a server that is stopped or fails does.
    oServer.Stop();
    // If no byte came, the child has ended and nobody reads this pipe; writing to it would raise
    // SIGPIPE in the test process itself.
    if (kfBound) {
      EXPECT_EQ(1, write(afdGone[1], "x", 1));
    }
    close(afdBound[0]);
    close(afdGone[1]);
    int iStatus = 0;
    // The child is waited for before the checks, so a failing one leaves no zombie behind.
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    EXPECT_TRUE(kfBound) << "the session was not bound";
    // This is the main check. It stands apart from the exit status because a child ended by a
    // signal has none.
    EXPECT_FALSE(WIFSIGNALED(iStatus)) << "ended by signal " << WTERMSIG(iStatus);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "exit status " << WEXITSTATUS(iStatus);
    plat::MapLdapPortForTesting(LDAP_PORT, 0);
    plat::MapLdapPortForTesting(LDAP_SSL_PORT, 0);
    plat::TrustLdapCertificatesForTesting("");
  }
}

}  // namespace

namespace {

// A directory that answers every search with all its entries, whatever size
// limit the search asks for (as a careless or hostile server may): each
// entry "cn=Person N,dc=flood" with one cn value of a set length.
class FloodingLdapServer {
 public:
  // Binds to the loopback address with port 0, so the system picks a free port, which getsockname
  // then reads back. If a step fails the port stays 0 and no thread starts; tests check Port()
  // before they go on.
  FloodingLdapServer(int iEntries, size_t cbValue) : m_iEntries(iEntries), m_cbValue(cbValue) {
    m_fdListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t cb = sizeof addr;
    if (m_fdListen < 0 || bind(m_fdListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_fdListen, 4) != 0 || getsockname(m_fdListen, reinterpret_cast<sockaddr*>(&addr), &cb) != 0)
      return;
    m_iPort = ntohs(addr.sin_port);
    // The entries are made before any search: one of 64 MiB took seconds on
    // a loaded machine, which the client's wait for the answer's first
    // bytes then counted.
    for (int i = 0; i < m_iEntries; ++i) {
      // Values are built from the inside out, because each wrapper needs the finished length of
      // its content. An entry is its name followed by its attributes, here the single cn with its
      // set of one value.
      std::string strAttribute = Tlv(0x30, Tlv(0x04, "cn") + Tlv(0x31, Tlv(0x04, std::string(m_cbValue, 'v'))));
      m_vEntries.push_back(Tlv(0x64, Tlv(0x04, "cn=Person " + std::to_string(i) + ",dc=flood") +
                                         Tlv(0x30, strAttribute)));
    }
    // The thread starts once the entries are complete and from then on only reads them, so they
    // need no lock.
    m_thread = std::thread([this] { Serve(); });
  }
  ~FloodingLdapServer() {
    // The thread looks at this flag between waits of at most 100 ms. It is joined before the
    // listening socket is closed, as it still uses that socket until then.
    m_fStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fdListen >= 0) close(m_fdListen);
  }
  FloodingLdapServer(const FloodingLdapServer&) = delete;
  FloodingLdapServer& operator=(const FloodingLdapServer&) = delete;
  int Port() const { return m_iPort; }

 private:
  // Writes a BER length: below 128 it is a single byte; above, a byte with the top bit set gives
  // the number of length bytes that follow, highest first. 1000 is 0x3E8 and becomes 82 03 E8.
  static std::string Length(size_t cb) {
    if (cb < 0x80) return std::string(1, static_cast<char>(cb));
    std::string str;
    for (; cb != 0; cb >>= 8) str.insert(str.begin(), static_cast<char>(cb & 0xFF));
    return static_cast<char>(0x80 | str.size()) + str;
  }
  static std::string Tlv(unsigned char tag, const std::string& krContent) {
    return static_cast<char>(tag) + Length(krContent.size()) + krContent;
  }
  // A message's start before its operation, so that a long operation is
  // sent as it lies.
  static std::string MessageHead(int iId, const std::string& krOperation) {
    std::string strId;
    for (int i = iId; i != 0; i >>= 8) strId.insert(strId.begin(), static_cast<char>(i & 0xFF));
    // An integer needs at least one byte, and a set top bit would make it negative. So 0 becomes
    // 00, and 128 becomes 00 80.
    if (strId.empty() || (strId[0] & 0x80) != 0) strId.insert(strId.begin(), '\0');
    const std::string kstrId = Tlv(0x02, strId);
    return static_cast<char>(0x30) + Length(kstrId.size() + krOperation.size()) + kstrId;
  }
  static std::string Message(int iId, const std::string& krOperation) {
    return MessageHead(iId, krOperation) + krOperation;
  }
  // A reply's result code of zero followed by the two strings that the protocol requires after it.
  // The tag decides which request it answers.
  static std::string Success(unsigned char tag) {
    return Tlv(tag, Tlv(0x0A, std::string(1, '\0')) + Tlv(0x04, "") + Tlv(0x04, ""));
  }
  // Waits for data or the end of the server; false on either end.
  bool ReadExactly(int fd, void* pv, size_t cb) {
    auto* pb = static_cast<unsigned char*>(pv);
    // A stream may deliver fewer bytes than asked: of 5 wanted, 3 may come first and 2 later, so
    // the pointer and the rest move on together. Short waits let the stop flag be seen while a
    // client is silent.
    while (cb != 0) {
      pollfd p{fd, POLLIN, 0};
      if (m_fStop) return false;
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = recv(fd, pb, cb, 0);
      if (n <= 0) return false;
      pb += n;
      cb -= static_cast<size_t>(n);
    }
    return true;
  }
  // The message's id and its operation's tag; false at the connection's end.
  bool ReadMessage(int fd, int& riId, unsigned char& rTag) {
    unsigned char ab[2];
    if (!ReadExactly(fd, ab, 2)) return false;
    // The second byte is the length itself, or with its top bit set the number of length bytes
    // that follow. After 82 the bytes 01 00 give 256; a form without a count or with more than
    // four bytes is refused.
    size_t cb = ab[1];
    if ((cb & 0x80) != 0) {
      unsigned char abLength[4];
      const size_t c = cb & 0x7F;
      if (c == 0 || c > 4 || !ReadExactly(fd, abLength, c)) return false;
      cb = 0;
      for (size_t i = 0; i < c; ++i) cb = cb << 8 | abLength[i];
    }
    std::string str(cb, '\0');
    // Three bytes are the least that can hold the id's tag, its length and the operation's tag, so
    // the reads of str[0] and str[1] stay inside the string.
    if (cb < 3 || !ReadExactly(fd, str.data(), cb) || str[0] != 0x02) return false;
    const size_t cbId = static_cast<unsigned char>(str[1]);
    // The operation's tag lies right behind the id, at index 2 + cbId, and has to be inside the
    // message. In 02 01 05 63 the id is 5 and the tag, at index 3, is 0x63.
    if (2 + cbId >= cb) return false;
    riId = 0;
    for (size_t i = 0; i < cbId; ++i) riId = riId << 8 | static_cast<unsigned char>(str[2 + i]);
    rTag = static_cast<unsigned char>(str[2 + cbId]);
    return true;
  }
  // A client may close the connection while a long answer is still being sent. MSG_NOSIGNAL keeps
  // that from ending the test process, and the next read notices the closed connection.
  void Send(int fd, const std::string& kr) { (void)send(fd, kr.data(), kr.size(), MSG_NOSIGNAL); }
  // Serves one connection at a time until the client unbinds or goes away; another client waits in
  // the listen queue meanwhile.
  void Serve() {
    while (!m_fStop) {
      pollfd p{m_fdListen, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const int fd = accept4(m_fdListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      int iId = 0;
      unsigned char tag = 0;
      while (ReadMessage(fd, iId, tag)) {
        if (tag == 0x60) Send(fd, Message(iId, Success(0x61)));  // bind
        if (tag == 0x42) break;                                   // unbind
        if (tag != 0x63) continue;                                // search; abandons are not answered
        std::string strAll;
        for (const std::string& krEntry : m_vEntries) {
          // Entries under 1 MiB are gathered and sent together. A larger one is sent from where it
          // lies, to spare a copy, after its head and whatever was gathered before it, so the
          // order of entries is kept.
          if (krEntry.size() < (size_t(1) << 20)) {
            strAll += Message(iId, krEntry);
            continue;
          }
          Send(fd, strAll + MessageHead(iId, krEntry));
          Send(fd, krEntry);
          strAll.clear();
        }
        // The closing message follows the last entry and reports success, so the client gets no
        // hint from the server that a limit was passed.
        Send(fd, strAll + Message(iId, Success(0x65)));
      }
      close(fd);
    }
  }

  int m_iEntries;
  size_t m_cbValue;
  std::vector<std::string> m_vEntries;
  int m_fdListen = -1;
  int m_iPort = 0;
  // Written by the destroying thread and read by the serving one, hence atomic.
  std::atomic<bool> m_fStop{false};
  std::thread m_thread;
};

// A search keeps what its size limit asks (without one, the client's own
// bound of entries and bytes), whatever the server sends, and says the
// answer was cut; the session serves the next search.
TEST(WinldapBoundsTest, ASearchKeepsNoMoreThanItsLimitWhateverTheServerSends) {
  FloodingLdapServer oServer(50, 1000);
  ASSERT_NE(0, oServer.Port());
  plat::MapLdapPortForTesting(LDAP_PORT, oServer.Port());
  LDAP* ld = ldap_initW(u"127.0.0.1", LDAP_PORT);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
  ASSERT_EQ(LDAP_SUCCESS, ldap_simple_bind_sW(ld, u"", u""));
  // The byte bound of 4500 keeps 4 entries: four values take 4000 bytes, while a fifth would bring
  // the values alone to 5000.
  const struct {
    const char* pszWhat;
    ULONG ulSizeLimit;
    ULONG ulClientEntries;  // 0: the default bound
    size_t cbClient;
    ULONG ulResult;
    ULONG ulKept;
  } kCases[] = {
      {"the search's size limit", 3, 0, 0, LDAP_SIZELIMIT_EXCEEDED, 3},
      {"no limit: the client's entries", 0, 10, 0, LDAP_SIZELIMIT_EXCEEDED, 10},
      {"no limit: the client's bytes", 0, 0, 4500, LDAP_SIZELIMIT_EXCEEDED, 4},
      {"within every bound", 0, 0, 0, LDAP_SUCCESS, 50},
      {"a limit above the answer", 60, 0, 0, LDAP_SUCCESS, 50},
  };
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    // The cases share one session, so each also shows that the rest of a cut answer before it does
    // not leak into the next search.
    plat::LimitLdapAnswersForTesting(krCase.ulClientEntries, krCase.cbClient);
    // Set in each case, even to 0, because the option would otherwise keep the limit of the case
    // before.
    EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_SIZELIMIT, &krCase.ulSizeLimit));
    LDAPMessage* pResult = nullptr;
    EXPECT_EQ(krCase.ulResult,
              ldap_search_sW(ld, u"dc=flood", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, &pResult));
    EXPECT_EQ(krCase.ulKept, ldap_count_entries(ld, pResult));
    LDAPMessage* pLast = nullptr;
    for (LDAPMessage* p = ldap_first_entry(ld, pResult); p != nullptr; p = ldap_next_entry(ld, p)) pLast = p;
    if (pLast != nullptr) {
      LPWSTR pszDn = ldap_get_dnW(ld, pLast);
      // Entries are numbered from 0, so with 3 kept the last is "cn=Person 2". That shows the
      // first ones were kept, in order, and not just the right number.
      const std::string strLast = std::to_string(krCase.ulKept - 1);
      EXPECT_EQ(u"cn=Person " + std::u16string(strLast.begin(), strLast.end()) + u",dc=flood",
                std::u16string(pszDn != nullptr ? pszDn : u""));
      ldap_memfreeW(pszDn);
    }
    ldap_msgfree(pResult);
  }
  plat::LimitLdapAnswersForTesting(0, 0);
  ldap_unbind(ld);
  plat::MapLdapPortForTesting(LDAP_PORT, 0);
}

// A directory (ADSI) search reads each page within the same bounds: a
// server that ignores the page size (and sends every entry at once) is cut
// at the client's bound of entries or bytes, and the rows end there.
TEST(WinldapBoundsTest, ADirectoryPageKeepsNoMoreThanTheBoundsWhateverTheServerSends) {
  FloodingLdapServer oServer(50, 1000);
  ASSERT_NE(0, oServer.Port());
  // The ADSI calls find their server through this setting, so no port is mapped here.
  plat::SetDirectoryServer("ldap://127.0.0.1:" + std::to_string(oServer.Port()));
  const struct {
    const char* pszWhat;
    ULONG ulClientEntries;  // 0: the default bound
    size_t cbClient;
    size_t cRows;
  } kCases[] = {
      {"the client's entries", 10, 0, 10},
      {"the client's bytes", 0, 4500, 4},
      {"within every bound", 0, 0, 50},
  };
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    plat::LimitLdapAnswersForTesting(krCase.ulClientEntries, krCase.cbClient);
    // The object is opened anew for each case, after the bounds are set, so no search state is
    // carried over.
    IDirectorySearch* p = nullptr;
    ASSERT_EQ(S_OK, ADsOpenObject(u"LDAP://dc=flood", nullptr, nullptr, ADS_SECURE_AUTHENTICATION,
                                  IID_IDirectorySearch, reinterpret_cast<void**>(&p)));
    ADS_SEARCHPREF_INFO pref{};
    pref.dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
    // The server sends 50 entries for a page of 5. The expected 10, 4 and 50 rows therefore come
    // from the client's bounds and not from the page size.
    pref.vValue.Integer = 5;
    EXPECT_EQ(S_OK, p->SetSearchPreference(&pref, 1));
    LPWSTR apsz[] = {const_cast<LPWSTR>(u"cn"), const_cast<LPWSTR>(u"distinguishedName")};
    ADS_SEARCH_HANDLE h = nullptr;
    ASSERT_EQ(S_OK, p->ExecuteSearch(u"(cn=*)", apsz, 2, &h));
    size_t cRows = 0;
    std::u16string strLast;
    for (HRESULT hr = p->GetFirstRow(h); hr == S_OK; hr = p->GetNextRow(h)) {
      ++cRows;
      ADS_SEARCH_COLUMN c;
      ASSERT_EQ(S_OK, p->GetColumn(h, const_cast<LPWSTR>(u"distinguishedName"), &c));
      // The name is copied while the column is still held, since it is compared after the loop.
      strLast = c.pADsValues[0].DNString;
      p->FreeColumn(&c);
    }
    EXPECT_EQ(krCase.cRows, cRows);
    const std::string strLastIndex = std::to_string(krCase.cRows - 1);
    EXPECT_EQ(u"cn=Person " + std::u16string(strLastIndex.begin(), strLastIndex.end()) + u",dc=flood", strLast);
    p->CloseSearchHandle(h);
    p->Release();
  }
  plat::LimitLdapAnswersForTesting(0, 0);
  // One answer larger than a whole page may keep is not taken in.
  FloodingLdapServer oHuge(1, (size_t(64) << 20) + (size_t(128) << 10));
  // The single value is 64 MiB and 128 KiB long, so the value alone is larger than 64 MiB before
  // its name and framing are added.
  ASSERT_NE(0, oHuge.Port());
  plat::SetDirectoryServer("ldap://127.0.0.1:" + std::to_string(oHuge.Port()));
  IDirectorySearch* p = nullptr;
  ASSERT_EQ(S_OK, ADsOpenObject(u"LDAP://dc=flood", nullptr, nullptr, ADS_SECURE_AUTHENTICATION, IID_IDirectorySearch,
                                reinterpret_cast<void**>(&p)));
  LPWSTR apsz[] = {const_cast<LPWSTR>(u"cn")};
  ADS_SEARCH_HANDLE h = nullptr;
  // The failure shows in ExecuteSearch itself, before a row is asked for.
  EXPECT_EQ(HRESULT_SERVER_DOWN, p->ExecuteSearch(u"(cn=*)", apsz, 1, &h));
  // Whether a failed search leaves a handle is not fixed by this test, so it is closed if there is
  // one.
  if (h != nullptr) p->CloseSearchHandle(h);
  p->Release();
  plat::SetDirectoryServer("");
}

// One answer larger than a whole search may keep is not taken in: the
// search fails, keeping nothing.
TEST(WinldapBoundsTest, AnEntryLargerThanAWholeAnswerFailsTheSearch) {
  // The same size as in the directory test above, here met by the plain search call.
  FloodingLdapServer oServer(1, (size_t(64) << 20) + (size_t(128) << 10));
  ASSERT_NE(0, oServer.Port());
  plat::MapLdapPortForTesting(LDAP_PORT, oServer.Port());
  LDAP* ld = ldap_initW(u"127.0.0.1", LDAP_PORT);
  ASSERT_NE(nullptr, ld);
  EXPECT_EQ(LDAP_SUCCESS, ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &kiVersion3));
  LDAPMessage* pResult = nullptr;
  // Nothing has connected or bound the session before, so the search also has to open the
  // connection itself.
  EXPECT_EQ(LDAP_SERVER_DOWN, ldap_search_sW(ld, u"dc=flood", LDAP_SCOPE_SUBTREE, u"(cn=*)", nullptr, 0, &pResult));
  EXPECT_EQ(nullptr, pResult);
  ldap_unbind(ld);
  // The map is reset while the server still exists, so no later session is led to its port after
  // it has gone.
  plat::MapLdapPortForTesting(LDAP_PORT, 0);
}

}  // namespace
