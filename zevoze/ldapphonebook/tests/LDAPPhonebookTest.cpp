/*
 * Runs LDAPPhonebook against a private slapd and checks which LDAP port it settles on, how it
 * connects, and which typed values it lets through. The fixture sends the four ports 389, 636,
 * 3268 and 3269 either to that server or to a closed port, so a test decides which of them seems
 * to answer. Results are checked twice: by the value returned, and by reading the user's registry
 * data back through a separate User object. The last two tests need no server, as they call static
 * functions of LDAPPhonebook with tables of input and expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "Directory.h"
#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "LDAPPhonebook.h"
#include "OrdanUtilities.h"
#include "PeerProgram.h"
#include "SlapdServer.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "User.h"
#include "Winldap.h"

namespace {

// The domain's directory is a private slapd; the probe's well-known ports
// reach it (or a closed port) through the LDAP client's port map.
class LDAPPhonebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.Enter("ldapphonebook", u"alice", true));
    m_hPrinter = ordantest::AddTestPrinter(u"Floor2-Fax");
    ASSERT_NE(nullptr, m_hPrinter);
    if (!m_server.Start()) ORDAN_PEER_MISSING("slapd with ldap-utils");
    // A failed or skipped start must end here, since the lines below need a running server's
    // address.
    if (HasFatalFailure() || IsSkipped()) return;
    m_iPort = std::stoi(m_server.Uri().substr(m_server.Uri().rfind(':') + 1));
    plat::SetDirectoryServer(m_server.Uri());
  }
  // The port map and the directory server are set through plat calls and not held by the fixture,
  // so they are put back by hand before the next test.
  void TearDown() override {
    for (ULONG ul : {389u, 636u, 3268u, 3269u}) plat::MapLdapPortForTesting(ul, 0);
    plat::SetDirectoryServer("");
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_root.Leave();
  }
  // The server answers on ulOpen only; the other probe ports are closed.
  void Listen(ULONG ulOpen) {
    // Listen(3268) maps 3268 to the server's port and the other three to port 1. Listen(0) matches
    // none of the four, so all of them are closed.
    for (ULONG ul : {389u, 636u, 3268u, 3269u}) plat::MapLdapPortForTesting(ul, ul == ulOpen ? m_iPort : 1);
  }
  // Reads the stored port without going through LDAPPhonebook. The default of -1 tells "nothing
  // stored" apart from any port and from the 0 that GetLDAPPort gives.
  LONG Stored() {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Floor2-Fax"), m_hPrinter) +
                           CXString(u"\\") + OrdanUtilities::GetZevOzePreferencesKey();
    return oUser.GetUserDataLongFromRegistry(csKey, CXString(u"LDAP Port"), -1, false);
  }

  ordantest::FreshPlatformRoot m_root;
  ordantest::SlapdServer m_server;
  HANDLE m_hPrinter = nullptr;
  int m_iPort = 0;
};

TEST_F(LDAPPhonebookTest, TheProbeStoresTheFirstPortThatConnects) {
  for (ULONG ulOpen : {389u, 636u, 3268u, 3269u}) {
    SCOPED_TRACE(ulOpen);
    // A fresh user for each port: nothing stored yet.
    std::u16string strUser = u"user";
    // Digits are ASCII, so each char widens directly to one UTF-16 unit: port 389 gives the user
    // "user389".
    for (char ch : std::to_string(ulOpen)) strUser.push_back(static_cast<char16_t>(ch));
    plat::Identity::SetProcess(plat::Identity::Account(strUser.c_str(), true));
    Listen(ulOpen);
    LDAPPhonebook oBook(m_hPrinter, CXString(u"Floor2-Fax"));
    // Without permission to probe and with nothing stored, the answer is 0.
    EXPECT_EQ(0, oBook.GetLDAPPort(0, false));
    EXPECT_EQ(static_cast<LONG>(ulOpen), oBook.GetLDAPPort(0, true));
    EXPECT_EQ(static_cast<LONG>(ulOpen), Stored());
    // Stored: no further probe, even with the server gone.
    Listen(0);
    EXPECT_EQ(static_cast<LONG>(ulOpen), oBook.GetLDAPPort(0, true));
    EXPECT_EQ(static_cast<LONG>(ulOpen), oBook.GetLDAPPort(0, false));
  }
}

// The returned 3269 is no proof of a connection; only the stored value shows whether a probe
// succeeded.
TEST_F(LDAPPhonebookTest, NothingAnsweringGivesTheLastPortTriedAndStoresNothing) {
  Listen(0);
  LDAPPhonebook oBook(m_hPrinter, CXString(u"Floor2-Fax"));
  EXPECT_EQ(3269, oBook.GetLDAPPort(0, true));
  EXPECT_EQ(-1, Stored());
  // Still 0 and not 3269: the failed probe is not remembered by the object either.
  EXPECT_EQ(0, oBook.GetLDAPPort(0, false));
  // The server comes up later: the next probe finds it.
  Listen(3268);
  EXPECT_EQ(3268, oBook.GetLDAPPort(0, true));
  EXPECT_EQ(3268, Stored());
}

TEST_F(LDAPPhonebookTest, AGivenPortIsTakenWhenItConnectsElseTheProbeAnswers) {
  Listen(3268);
  LDAPPhonebook oBook(m_hPrinter, CXString(u"Floor2-Fax"));
  EXPECT_EQ(3268, oBook.GetLDAPPort(0, true));
  // From here the stored port 3268 is closed and only 3269 answers, so a stored answer can be told
  // from a probed one.
  Listen(3269);
  EXPECT_EQ(3269, oBook.GetLDAPPort(3269, true));  // connects, not stored
  EXPECT_EQ(3268, Stored());
  // 3268 comes back although it is closed at this point: the stored port is returned without being
  // tried again.
  EXPECT_EQ(3268, oBook.GetLDAPPort(389, true));  // does not connect: the stored port
  // With the second argument false the given port is ignored, even though 3269 is the one that
  // would connect.
  EXPECT_EQ(3268, oBook.GetLDAPPort(3269, false));
}

TEST_F(LDAPPhonebookTest, APlainServerIsReachedOnTheSecondAttemptOnceThenFirst) {
  Listen(389);
  LDAPPhonebook oBook(m_hPrinter, CXString(u"Floor2-Fax"));
  // No preference stored: LDAPS first, which a plain server refuses.
  EXPECT_EQ(static_cast<ULONG>(LDAP_SERVER_DOWN), oBook.LDAPAttemptConnection(CXString(), 389, 2));
  // The same server that refused method 2 just above is reached here, because the preferred-method
  // call goes on to the other method.
  EXPECT_EQ(static_cast<ULONG>(LDAP_SUCCESS), oBook.LDAPConnectionUsingPreferredMethod(CXString(), 389));
  EXPECT_TRUE(oBook.EstablishLDAPConnection(CXString(), 389, false));
  EXPECT_TRUE(oBook.EstablishLDAPConnection(CXString(), 389, true));
  // Listen(389) has closed 3268, so neither method can connect.
  EXPECT_FALSE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), 3268, false));
  oBook.CloseConnection();
  // The preference (LDAP, 1) lives under the printer's "LDAP Connection" key.
  User oUser(CXString(u"PrinterDriver"));
  const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Floor2-Fax"), m_hPrinter) +
                         CXString(u"\\LDAP Connection");
  std::vector<CXString> vNames;
  oUser.EnumUserValueNames(csKey, vNames, false);
  // One value after several connections: the successful ones share it, and the failed one on 3268
  // added none.
  ASSERT_EQ(1u, vNames.size());
  EXPECT_EQ(32, vNames[0].GetLength());
  EXPECT_EQ(1, oUser.GetUserDataLongFromRegistry(csKey, vNames[0], 0, false));
}

}  // namespace

namespace {

// Characters with a meaning in an LDAP filter come out as a backslash and two hex digits. The case
// with a NUL inside is built with an explicit length of 3, as a plain literal would end at the
// "x".
TEST(LDAPFilterValueTest, TypedTextCannotChangeTheFilter) {
  struct {
    CXString csValue;
    const char16_t* pszEscaped;
  } kaCases[] = {
      {u"Smith", u"Smith"},
      {u"*)(uid=*", u"\\2a\\29\\28uid=\\2a"},
      {u"a\\b", u"a\\5cb"},
      {CXString(u"x\0y", 3), u"x\\00y"},
      {u"", u""},
  };
  for (const auto& kro : kaCases)
    EXPECT_EQ(std::u16string(kro.pszEscaped), std::u16string(LDAPPhonebook::EscapeFilterValue(kro.csValue).GetLpcwstr()));
}

// A name is either letters, digits and hyphens starting with a letter, or a dotted number with at
// least two parts and no leading zero. Options such as ";binary" are refused as well.
TEST(LDAPAttributeNameTest, OnlyAttributeDescriptionsAndPortsInRangeAreTaken) {
  const struct {
    const char16_t* pszName;
    bool fTaken;
  } kaNames[] = {
      {u"cn", true}, {u"facsimileTelephoneNumber", true}, {u"x-ordan-fax2", true}, {u"2.5.4.3", true},
      {u"1.3.6.1.4.1.253.0", true}, {u"", false}, {u"2", false}, {u"2.5.", false}, {u"02.5", false},
      {u"-cn", false}, {u"9cn", false}, {u"cn;binary", false}, {u"cn=*", false}, {u"cn)(uid=*", false},
      {u"c n", false}, {u"mail*", false}, {u"cn\\29", false}, {u"n\u00e4me", false},
  };
  for (const auto& kr : kaNames) {
    SCOPED_TRACE(std::u16string(kr.pszName).size());
    EXPECT_EQ(kr.fTaken, LDAPPhonebook::IsAttributeDescription(CXString(kr.pszName)));
    // A refused name comes back as an empty string, an accepted one unchanged.
    EXPECT_EQ(kr.fTaken ? std::u16string(kr.pszName) : std::u16string(),
              LDAPPhonebook::AcceptedAttribute(CXString(kr.pszName), u"test").GetLpcwstr());
  }
  const struct {
    // The port is passed as a 64-bit value so that -1 and 65536 reach the range check uncut.
    // Outside 1 to 65535 the result is 0.
    LONGLONG llPort;
    ULONG ulTaken;
  } kaPorts[] = {{389, 389}, {1, 1}, {65535, 65535}, {0, 0}, {65536, 0}, {-1, 0}, {999999999, 0}};
  for (const auto& kr : kaPorts) EXPECT_EQ(kr.ulTaken, LDAPPhonebook::AcceptedPort(kr.llPort, u"test"));
}

}  // namespace
