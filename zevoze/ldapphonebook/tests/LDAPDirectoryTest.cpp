// The directory side of the LAN fax phone book against a private slapd on
// loopback that speaks LDAP and LDAPS: settings, recipient and entry
// searches, the print-time login, and the background check.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FreshPlatformRoot.h"
#include "HKeyRegistry.h"
#include "LanFaxDirectory.h"
#include "LDAPPhonebook.h"
#include "LowRightsStorage.h"
#include "MessageOnlyWindow.h"
#include "OrdanUtilities.h"
#include "PeerProgram.h"
#include "PhonebookDB.h"
#include "SlapdServer.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"
#include "User.h"
#include "Winldap.h"

namespace ldapdirectorytest {

constexpr const char16_t* kpszPrinter = u"Floor3-Fax";
constexpr const char16_t* kpszPort = u"IP_10.0.0.5";

using ordantest::DirectoryPerson;

const std::string kstrBase = ordantest::DirectoryBase();

// Ann binds as her own entry; Cy's entry holds no password, but the name
// made of its uid and ou values is the entry that does.
const std::string kstrPeople =
    DirectoryPerson("cn=Ann Lee", "Ann Lee",
                    "uid: ann\nmail: ann@corp.example\nfacsimileTelephoneNumber: 555 0100\ntelephoneNumber: 555 0200\n"
                    "userPassword: annpw\n") +
    DirectoryPerson("cn=Andre Roy", "Andre Roy", "mail: andre@corp.example\n") +
    DirectoryPerson("cn=Anna Maria Theresa Von Habsburg Lorraine", "Anna Maria Theresa Von Habsburg Lorraine",
                    "facsimileTelephoneNumber: 555 0300\n") +
    DirectoryPerson("cn=Anthony James Robert Martin Ed", "Anthony James Robert Martin Ed",
                    "facsimileTelephoneNumber: 555 0400\n") +
    DirectoryPerson("cn=Cy Dee", "Cy Dee", "uid: cy\nou: people,dc=corp,dc=example\nmail: cy@corp.example\n") +
    "dn: uid=cy,ou=people,dc=corp,dc=example\nobjectClass: account\nobjectClass: simpleSecurityObject\nuid: cy\n"
    "userPassword: cypw\n\n";

// Receives the check's outcome on the test's thread.
class OutcomeWindow : public MessageOnlyWindow {
 public:
  LRESULT MessageOnlyWinProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
  // The outcomes already posted, taken from the queue.
  std::vector<UINT> Posted() {
    std::vector<UINT> v;
    MSG msg;
    while (PeekMessageW(&msg, GetMessageWindowHandle(), LDAPPhonebook::kuMessageConnected,
                        LDAPPhonebook::kuMessageNotConnected, PM_REMOVE))
      v.push_back(msg.message);
    return v;
  }
  // Waits for the next outcome.
  UINT Next() {
    MSG msg;
    while (GetMessageW(&msg, GetMessageWindowHandle(), 0, 0) > 0)
      if (msg.message == LDAPPhonebook::kuMessageConnected || msg.message == LDAPPhonebook::kuMessageNotConnected)
        return msg.message;
    return 0;
  }
};

class LDAPDirectoryTest : public ::testing::Test {
 protected:
  // One server for the suite's tests; each test's own entries are removed
  // after it, so every test starts with the base and the people only.
  static void SetUpTestSuite() {
    s_fStarted = s_server.Start(true);
    s_fPeopleAdded = s_fStarted && s_server.Add(kstrBase + kstrPeople);
    s_nSuiteEntries = s_server.AddedCount();
  }
  static void TearDownTestSuite() { s_server.Stop(); }
  void SetUp() override {
    ASSERT_TRUE(m_root.Enter("ldapdirectory", u"alice", true));
    m_hPrinter = ordantest::AddTestPrinter(kpszPrinter);
    ASSERT_NE(nullptr, m_hPrinter);
    if (!s_fStarted) ORDAN_PEER_MISSING("slapd with ldap-utils and openssl");
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(s_fPeopleAdded);
    plat::TrustLdapCertificatesForTesting(m_server.CertificateAuthority());
    // 389 plain, 636 LDAPS of the server; 3268 and 3269 closed.
    Route(m_server);
  }
  void TearDown() override {
    if (s_fStarted) {
      EXPECT_TRUE(m_server.RemoveAddedSince(s_nSuiteEntries));
    }
    ordantest::UnrouteDirectory();
    plat::TrustLdapCertificatesForTesting("");
    plat::LimitLdapWaitForTesting(0);
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_root.Leave();
  }
  static void Route(const ordantest::SlapdServer& kroServer) { ordantest::RouteDirectory(kroServer); }
  // The settings of the printer's port, as the LAN fax feature stores them.
  void Store(const std::vector<std::pair<const char16_t*, std::u16string>>& krvTexts,
             const std::vector<std::pair<const char16_t*, LONG>>& krvNumbers) {
    ASSERT_TRUE(ordantest::StoreDirectorySettings(m_hPrinter, kpszPrinter, kpszPort, krvTexts, krvNumbers));
  }
  // A book on the server: LDAPS primary, names and fax numbers of inetOrgPerson.
  void Configure(LDAPPhonebook& roBook, ULONG ulPrimaryPort, ULONG ulBackupPort, const char16_t* pszRoot) {
    LDAPPhonebook::_XLDAPServerData oData;
    oData.pszPrimaryIP = u"127.0.0.1";
    oData.pszBackupIP = u"127.0.0.1";
    oData.ulPrimaryPort = ulPrimaryPort;
    oData.ulBackupPort = ulBackupPort;
    oData.pszSearchRoot = pszRoot;
    const char16_t* kapszFields[11] = {u"uid", u"cn", u"mail", u"telephoneNumber", u"street", u"roomNumber",
                                       u"l", u"st", u"postalCode", u"c", u"facsimileTelephoneNumber"};
    for (int i = 0; i < 11; ++i) oData.apszAttributes[i] = kapszFields[i];
    ASSERT_TRUE(roBook.SetLDAPServerData(&oData));
  }

  // The protocols stored as preferred, one for each host and port.
  std::vector<LONG> StoredPreferences() {
    User oUser(CXString(u"PrinterDriver"));
    const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kpszPrinter), m_hPrinter) +
                            CXString(u"\\LDAP Connection");
    std::vector<CXString> vNames;
    oUser.EnumUserValueNames(kcsKey, vNames, false);
    std::vector<LONG> vProtocols;
    for (const CXString& krcs : vNames) vProtocols.push_back(oUser.GetUserDataLongFromRegistry(kcsKey, krcs, 0, false));
    return vProtocols;
  }

  static inline ordantest::SlapdServer s_server;
  static inline bool s_fStarted = false;
  static inline bool s_fPeopleAdded = false;
  static inline size_t s_nSuiteEntries = 0;

  ordantest::FreshPlatformRoot m_root;
  ordantest::SlapdServer& m_server = s_server;
  HANDLE m_hPrinter = nullptr;
};

TEST_F(LDAPDirectoryTest, SettingsComeFromThePortsFaxKeyAndAZeroPortIsProbed) {
  Store({{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackHostName", u"dir2.corp.example"}, {u"XLDAPDirRoot", u"dc=corp"},
         {u"XLDAPAttribName", u"cn"}, {u"XLDAPAttribFax", u"facsimileTelephoneNumber"}},
        {{u"XLDAPPriPort", 0}, {u"XLDAPBackPort", 3269}, {u"XLDAPServerType", 1}, {u"XZEVOzeMem", 64}});
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter), CXString(kpszPort), 0);
  EXPECT_EQ(std::u16string(u"127.0.0.1"), oBook.GetHost().GetLpcwstr());
  EXPECT_EQ(389u, oBook.GetHostPort());  // probed: the first port that connects
  EXPECT_EQ(std::u16string(u"127.0.0.1:389"), oBook.GetHostDisplayName().GetLpcwstr());
  EXPECT_EQ(std::u16string(u"dir2.corp.example:3269"), oBook.GetBackupHostDisplayName().GetLpcwstr());
  EXPECT_EQ(std::u16string(u"dc=corp"), oBook.GetSearchDirectoryRoot().GetLpcwstr());
  EXPECT_EQ(std::u16string(u"cn"), oBook.GetNameField().GetLpcwstr());
  EXPECT_EQ(std::u16string(u"facsimileTelephoneNumber"), oBook.GetInternetFaxField().GetLpcwstr());
  EXPECT_TRUE(oBook.GetLoginNameField().IsEmpty());
  EXPECT_EQ(64u, oBook.GetFaxMemory());
  EXPECT_EQ(8253, oBook.GetLDAPServerType());

  // Nothing stored: the defaults, and no server shows as text 4554.
  LDAPPhonebook oEmpty(m_hPrinter, CXString(kpszPrinter), CXString(u"IP_10.0.0.6"), 0);
  EXPECT_EQ(389u, oEmpty.GetHostPort());
  EXPECT_EQ(389u, oEmpty.GetBackupPort());
  const CXString kcsUnknown = TextResourceLoader::LoadStringW(4554);
  EXPECT_EQ(std::u16string((kcsUnknown + CXString(u":389")).GetLpcwstr()), oEmpty.GetHostDisplayName().GetLpcwstr());
  EXPECT_EQ(8255, oEmpty.GetLDAPServerType());
  EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(559).GetLpcwstr()),
            oEmpty.GetLDAPServerTypeDisplay().GetLpcwstr());
}

TEST_F(LDAPDirectoryTest, RecipientsNeedANameAndAFaxNumberAndLongNamesLoseTheirBlanks) {
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 636, 636, u"dc=corp,dc=example");
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  ASSERT_EQ(3, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
  std::vector<std::u16string> vNames;
  for (const auto& kshpo : vRecipients) {
    EXPECT_EQ(DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_LDAP_ENTRY, kshpo->iKind);
    EXPECT_GE(kshpo->sId, 1);
    vNames.push_back(kshpo->szName);
    if (vNames.back() == u"Ann Lee") {
      EXPECT_EQ(std::u16string(u"555 0100"), kshpo->szFaxNumber);
      EXPECT_EQ(std::u16string(u"555 0200"), kshpo->szVoiceNumber);
      EXPECT_EQ(std::u16string(u"ann@corp.example"), kshpo->szEmail);
    }
  }
  std::sort(vNames.begin(), vNames.end());
  // Andre has no fax number; a 40-character name loses its blanks and is cut
  // to 31 characters, a 30-character name keeps them.
  EXPECT_EQ((std::vector<std::u16string>{u"Ann Lee", u"AnnaMariaTheresaVonHabsburgLorr", u"Anthony James Robert Martin Ed"}),
            vNames);
  // Typed text stays a value: no entry's name begins with "*".
  for (const char16_t* kpsz : {u"*", u"*)(cn=*", u"An\\"}) {
    SCOPED_TRACE(std::u16string(kpsz).size());
    EXPECT_EQ(0, oBook.SearchLDAPPhonebook(CXString(kpsz), vRecipients));
    EXPECT_TRUE(vRecipients.empty());
  }
}

TEST_F(LDAPDirectoryTest, DeviceAttributeNamesThatAreNoAttributeDescriptionsNeverReachAFilter) {
  // A name field that would turn "(name=Zz*)" into "(objectClass=*)(cn=Zz*)"
  // matched every entry; refused, the search asks nothing.
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  LDAPPhonebook::_XLDAPServerData oData;
  oData.pszPrimaryIP = u"127.0.0.1";
  oData.pszBackupIP = u"127.0.0.1";
  oData.ulPrimaryPort = 636;
  oData.ulBackupPort = 999999999;
  oData.pszSearchRoot = u"dc=corp,dc=example";
  const char16_t* kapszFields[11] = {u"uid", u"objectClass=*)(cn", u"mail", u"telephoneNumber", u"street",
                                     u"roomNumber", u"l", u"st", u"postalCode", u"c", u"facsimileTelephoneNumber"};
  for (int i = 0; i < 11; ++i) oData.apszAttributes[i] = kapszFields[i];
  ASSERT_TRUE(oBook.SetLDAPServerData(&oData));
  EXPECT_TRUE(oBook.GetNameField().IsEmpty());
  EXPECT_EQ(std::u16string(u"facsimileTelephoneNumber"), oBook.GetInternetFaxField().GetLpcwstr());
  EXPECT_EQ(636u, oBook.GetHostPort());
  EXPECT_EQ(0u, oBook.GetBackupPort());
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  EXPECT_EQ(0, oBook.SearchLDAPPhonebook(CXString(u"Zz"), vRecipients));
  EXPECT_TRUE(vRecipients.empty());

  // The same from the port's stored settings.
  Store({{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPAttribName", u"cn)(uid=*"}, {u"XLDAPAttribFax", u"2.5.4.23"}},
        {{u"XLDAPPriPort", 636}, {u"XLDAPBackPort", 70000}});
  LDAPPhonebook oStored(m_hPrinter, CXString(kpszPrinter), CXString(kpszPort), 0);
  EXPECT_TRUE(oStored.GetNameField().IsEmpty());
  EXPECT_EQ(std::u16string(u"2.5.4.23"), oStored.GetInternetFaxField().GetLpcwstr());
  EXPECT_EQ(636u, oStored.GetHostPort());
  EXPECT_LE(oStored.GetBackupPort(), 65535u);
}

TEST_F(LDAPDirectoryTest, ASizeLimitedSearchAnswersOneMoreThanTheLimit) {
  std::string strMany;
  for (int i = 0; i < 1001; ++i)
    strMany += DirectoryPerson("cn=Zed " + std::to_string(i), "Zed " + std::to_string(i), "facsimileTelephoneNumber: 1\n");
  ASSERT_TRUE(m_server.Add(strMany));
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  ASSERT_EQ(1000, oBook.GetMaxLDAPSearchResults());
  Configure(oBook, 636, 636, u"dc=corp,dc=example");
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  EXPECT_EQ(1001, oBook.SearchLDAPPhonebook(CXString(u"Zed"), vRecipients));
  EXPECT_EQ(1000u, vRecipients.size());
  EXPECT_EQ(1000, vRecipients.back()->sId);
  EXPECT_EQ(1, oBook.SearchLDAPPhonebook(CXString(u"Zed 1000"), vRecipients));
}

TEST_F(LDAPDirectoryTest, AnEmptyRootBecomesTheDefaultNamingContext) {
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 636, 636, u" ");
  ASSERT_TRUE(oBook.EstablishLDAPConnection(oBook.GetHost(), 636, true));
  LDAPPhonebook::AttributeMap map;
  ASSERT_TRUE(oBook.Search(u"mail", u"ann@corp.example", {CXString(u"uid"), CXString(u"cn")}, map));
  EXPECT_EQ(std::u16string(u"dc=corp,dc=example"), oBook.GetSearchDirectoryRoot().GetLpcwstr());
  EXPECT_EQ(std::u16string(u"cn=Ann Lee,dc=corp,dc=example"), map[CXString(u"distinguishedname")].GetLpcwstr());
  EXPECT_EQ(std::u16string(u"ann"), map[CXString(u"uid")].GetLpcwstr());
  EXPECT_EQ(std::u16string(u"Ann Lee"), map[CXString(u"cn")].GetLpcwstr());
  // A value that would widen the filter matches nothing.
  EXPECT_FALSE(oBook.Search(u"mail", u"*", {CXString(u"uid")}, map));
  EXPECT_TRUE(map.empty());
}

TEST_F(LDAPDirectoryTest, LoginsByPasswordAndByLookUp) {
  struct Case {
    const char* pszName;
    int iMethod;
    const char16_t* pszUser;
    const char16_t* pszSecond;
    ULONG ulPort;
    bool fAccepted;
    const char16_t* pszSecondAfter;
  } kaCases[] = {
      {"password over LDAPS", 1, u"ann@corp.example", u"annpw", 636, true, u"annpw"},
      {"password over StartTLS", 1, u"ann@corp.example", u"annpw", 389, true, u"annpw"},
      {"wrong password", 1, u"ann@corp.example", u"nope", 636, false, u"nope"},
      {"the uid, country, unit, organisation name", 1, u"cy@corp.example", u"cypw", 636, true, u"cypw"},
      {"no such address", 1, u"zoe@corp.example", u"annpw", 636, false, u"annpw"},
      {"look-up as the user's log-on", 2, u"ann@corp.example", u"", 389, true, u"ann"},
      {"anonymous look-up", 0, u"ann@corp.example", u"", 636, true, u"ann"},
      {"look-up of an entry without uid", 2, u"andre@corp.example", u"kept", 636, true, u"kept"},
      {"look-up of no entry", 0, u"zoe@corp.example", u"", 636, false, u""},
  };
  for (const Case& kc : kaCases) {
    SCOPED_TRACE(kc.pszName);
    LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
    Configure(oBook, kc.ulPort, kc.ulPort, u"dc=corp,dc=example");
    CXString csUser(kc.pszUser), csSecond(kc.pszSecond);
    EXPECT_EQ(kc.fAccepted, oBook.LDAPAuthentication(csUser, csSecond, kc.iMethod));
    EXPECT_EQ(std::u16string(kc.pszSecondAfter), csSecond.GetLpcwstr());
  }
}

TEST_F(LDAPDirectoryTest, OneHostsPlainAndLdapsPortsKeepTheirOwnPreference) {
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  // 389 answers only in plain: LDAP becomes its preference.
  ASSERT_TRUE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), 389, false));
  // The LDAPS port is still tried with LDAPS first, and connects.
  EXPECT_TRUE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), 636, false));
  oBook.CloseConnection();
  User oUser(CXString(u"PrinterDriver"));
  const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kpszPrinter), m_hPrinter) +
                         CXString(u"\\LDAP Connection");
  std::vector<CXString> vNames;
  oUser.EnumUserValueNames(csKey, vNames, false);
  ASSERT_EQ(1u, vNames.size());  // 636 worked at the first attempt: nothing to store
  EXPECT_EQ(1, oUser.GetUserDataLongFromRegistry(csKey, vNames[0], 0, false));
}

// A book whose LDAPS server went away after a search answers the next
// search with nothing and closes its connection: the program showing the
// recipients lives on, where the close's write to the gone server ended it
// by SIGPIPE. Run in a fresh process of its own, which a signal would end.
TEST_F(LDAPDirectoryTest, ABookWhoseServerWentClosesWithoutEndingItsProgram) {
  constexpr const char* kpszFresh = "ORDAN_TEST_LDAP_SERVER_GONE";
  if (std::getenv(kpszFresh) == nullptr) {
    const int kiStatus = ordantest::RunThisTestAnew(kpszFresh);
    ASSERT_NE(-1, kiStatus);
    EXPECT_FALSE(WIFSIGNALED(kiStatus)) << "ended by signal " << WTERMSIG(kiStatus);
    EXPECT_TRUE(WIFEXITED(kiStatus) && WEXITSTATUS(kiStatus) == 0);
    return;
  }
  ordantest::SlapdServer oGone;
  ASSERT_TRUE(oGone.Start(true));
  ASSERT_TRUE(oGone.Add(kstrBase + kstrPeople));
  Route(oGone);
  plat::TrustLdapCertificatesForTesting(oGone.CertificateAuthority());
  for (const bool kfSearchAgain : {false, true}) {
    SCOPED_TRACE(kfSearchAgain ? "searched again, then closed" : "closed");
    if (kfSearchAgain) {
      ASSERT_TRUE(oGone.Start(true));
      ASSERT_TRUE(oGone.Add(kstrBase + kstrPeople));
      Route(oGone);
      plat::TrustLdapCertificatesForTesting(oGone.CertificateAuthority());
    }
    LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
    Configure(oBook, 636, 636, u"dc=corp,dc=example");
    std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
    ASSERT_EQ(3, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
    oGone.Stop();
    if (kfSearchAgain) {
      EXPECT_EQ(0, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
      EXPECT_TRUE(vRecipients.empty());
    }
  }
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// A directory that takes connections and never answers (a hung server)
// leaves no preferred method behind: plain LDAP connecting to its LDAPS
// port is no method that worked. Once it answers again the LDAPS port is
// asked in LDAPS, first, and the search finds the recipients.
TEST_F(LDAPDirectoryTest, AHungDirectoryLeavesNoPreferenceAndIsSearchedOnceItAnswers) {
  ordantest::SlapdServer oHung;
  ASSERT_TRUE(oHung.Start(true));
  ASSERT_TRUE(oHung.Add(kstrBase + kstrPeople));
  Route(oHung);
  plat::TrustLdapCertificatesForTesting(oHung.CertificateAuthority());
  plat::LimitLdapWaitForTesting(1);
  ASSERT_TRUE(oHung.Pause());
  {
    LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
    EXPECT_FALSE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), 636, false));
  }
  EXPECT_EQ(std::vector<LONG>{}, StoredPreferences());
  ASSERT_TRUE(oHung.Resume());
  // The cap was for the hung server: the one resumed on a loaded machine
  // may take longer than a second to answer its first handshake.
  plat::LimitLdapWaitForTesting(0);
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 636, 636, u"dc=corp,dc=example");
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  EXPECT_EQ(3, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
  EXPECT_EQ(std::vector<LONG>{}, StoredPreferences()) << "LDAPS, tried first, needs no preference";
}

// Caught signals (a host application's SIGCHLD, a profiler's timer) that
// land while a search waits for its directory's answer, over LDAPS and
// plain LDAP: each wait is waited again and the search finds its entry. A
// book whose connection once failed (the directory hung past the wait)
// tries again at its next search and finds the recipients once the
// directory answers.
namespace {
std::atomic<int> g_cCaughtSignals{0};
void CountSignal(int) { ++g_cCaughtSignals; }
}  // namespace

TEST_F(LDAPDirectoryTest, ASearchInterruptedBySignalsFindsItsEntryAndAFailedConnectionIsTriedAgain) {
  ordantest::SlapdServer oServer;
  ASSERT_TRUE(oServer.Start(true));
  ASSERT_TRUE(oServer.Add(kstrBase + kstrPeople));
  Route(oServer);
  plat::TrustLdapCertificatesForTesting(oServer.CertificateAuthority());
  struct sigaction oCount {}, oBefore {};
  oCount.sa_handler = &CountSignal;
  sigemptyset(&oCount.sa_mask);
  oCount.sa_flags = 0;  // no SA_RESTART: each wait the signal lands in returns EINTR
  ASSERT_EQ(0, sigaction(SIGUSR1, &oCount, &oBefore));
  for (const ULONG kulPort : {636u, 389u}) {
    SCOPED_TRACE(kulPort == 636 ? "LDAPS" : "LDAP");
    LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
    Configure(oBook, kulPort, kulPort, u"dc=corp,dc=example");
    ASSERT_TRUE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), kulPort, false));
    // The directory holds the search (stopped) while the signals land in
    // its wait for the answer; it answers once they have.
    ASSERT_TRUE(oServer.Pause());
    g_cCaughtSignals = 0;
    std::atomic<int> iFound{-1};
    std::thread oSearch([&] {
      LDAPPhonebook::AttributeMap map;
      iFound = oBook.Search(u"mail", u"ann@corp.example", {CXString(u"uid")}, map) ? 1 : 0;
    });
    for (int i = 0; i < 5000 && g_cCaughtSignals.load() < 20 && iFound.load() < 0; ++i) {
      pthread_kill(oSearch.native_handle(), SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(g_cCaughtSignals.load(), 20);
    EXPECT_TRUE(oServer.Resume());
    oSearch.join();
    EXPECT_EQ(1, iFound.load());
    oBook.CloseConnection();
    // Hung past the wait: nothing found; answering again: found by the same book.
    plat::LimitLdapWaitForTesting(1);
    ASSERT_TRUE(oServer.Pause());
    std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
    EXPECT_EQ(0, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
    ASSERT_TRUE(oServer.Resume());
    plat::LimitLdapWaitForTesting(0);
    EXPECT_EQ(3, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
  }
  sigaction(SIGUSR1, &oBefore, nullptr);
}

// A preferred method whose bind no longer goes through (the port's server
// speaks LDAPS now where it spoke plain LDAP) is followed by the other,
// which becomes the preference: the server's search is not broken for good.
TEST_F(LDAPDirectoryTest, APreferenceWhoseBindFailsIsFollowedByTheOtherMethod) {
  // 636 reaches the plain listener: LDAP is the method that binds there.
  plat::MapLdapPortForTesting(636, m_server.Port());
  {
    LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
    ASSERT_TRUE(oBook.EstablishLDAPConnection(CXString(u"127.0.0.1"), 636, false));
  }
  ASSERT_EQ(std::vector<LONG>{1}, StoredPreferences());
  plat::MapLdapPortForTesting(636, m_server.LdapsPort());
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 636, 636, u"dc=corp,dc=example");
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  EXPECT_EQ(3, oBook.SearchLDAPPhonebook(CXString(u"An"), vRecipients));
  EXPECT_EQ(std::vector<LONG>{2}, StoredPreferences());
}

TEST_F(LDAPDirectoryTest, APasswordIsNeverSentToAServerWithoutEncryption) {
  // A plain server only: the right password is refused rather than sent
  // in the clear; the look-up without a password still works.
  ordantest::SlapdServer oPlain;
  ASSERT_TRUE(oPlain.Start(false));
  ASSERT_TRUE(oPlain.Add(kstrBase + kstrPeople));
  Route(oPlain);
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 389, 389, u"dc=corp,dc=example");
  CXString csUser(u"ann@corp.example"), csPassword(u"annpw"), csLogin;
  EXPECT_FALSE(oBook.LDAPAuthentication(csUser, csPassword, 1));
  EXPECT_TRUE(oBook.LDAPAuthentication(csUser, csLogin, 2));
  EXPECT_EQ(std::u16string(u"ann"), csLogin.GetLpcwstr());
}

TEST_F(LDAPDirectoryTest, AnAddressUnknownToThePrimaryServerIsAskedOfTheBackup) {
  ordantest::SlapdServer oBackup;
  ASSERT_TRUE(oBackup.Start(true));
  ASSERT_TRUE(oBackup.Add(kstrBase + DirectoryPerson("cn=Zoe Ma", "Zoe Ma", "uid: zoe\nmail: zoe@corp.example\nuserPassword: zoepw\n")));
  // Primary on 636 (the first server), backup on 3269 (the second).
  plat::MapLdapPortForTesting(3269, oBackup.LdapsPort());
  // Each server has its own authority: trust both through one file.
  const std::string kstrBoth = m_server.CertificateAuthority() + ".both";
  ASSERT_EQ(0, std::system(("cat '" + m_server.CertificateAuthority() + "' '" + oBackup.CertificateAuthority() +
                            "' > '" + kstrBoth + "'").c_str()));
  plat::TrustLdapCertificatesForTesting(kstrBoth);
  LDAPPhonebook oBook(m_hPrinter, CXString(kpszPrinter));
  Configure(oBook, 636, 3269, u"dc=corp,dc=example");
  CXString csUser(u"zoe@corp.example"), csPassword(u"zoepw");
  EXPECT_TRUE(oBook.LDAPAuthentication(csUser, csPassword, 1));
  CXString csAnn(u"ann@corp.example"), csAnnPassword(u"annpw");
  EXPECT_TRUE(oBook.LDAPAuthentication(csAnn, csAnnPassword, 1));
}

TEST_F(LDAPDirectoryTest, TheCheckPostsItsOutcomeOnlyOnceInitialized) {
  OutcomeWindow oWindow;
  oWindow.CreateMessageWindow(CXString(u"LDAP Check Test"));
  Store({{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackIP", u"127.0.0.1"}}, {{u"XLDAPPriPort", 636}, {u"XLDAPBackPort", 3268}});
  {
    LDAPPhonebook oBook;
    oBook.CheckLDAPSettings();
  }
  EXPECT_TRUE(oWindow.Posted().empty());
  {
    LDAPPhonebook oBook;
    oBook.Initialize(oWindow.GetMessageWindowHandle(), CXString(kpszPrinter), CXString(kpszPort));
    oBook.CheckLDAPSettings();
    EXPECT_EQ(LDAPPhonebook::kuMessageConnected, oWindow.Next());
  }
  // Neither server answers now.
  for (ULONG ul : {636u, 3268u}) plat::MapLdapPortForTesting(ul, 1);
  {
    LDAPPhonebook oBook;
    oBook.Initialize(oWindow.GetMessageWindowHandle(), CXString(kpszPrinter), CXString(kpszPort));
    oBook.CheckLDAPSettings();
    EXPECT_EQ(LDAPPhonebook::kuMessageNotConnected, oWindow.Next());
  }
  EXPECT_TRUE(oWindow.Posted().empty());
  oWindow.DestroyMessageWindow();
}

// The check reads the settings on its own thread: a re-read by the book's
// owner meanwhile waits for it, as the settings are one user's at a time.
TEST_F(LDAPDirectoryTest, SettingsReadWhileACheckRunsWaitForIt) {
  OutcomeWindow oWindow;
  oWindow.CreateMessageWindow(CXString(u"LDAP Check Test"));
  Store({{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackIP", u"127.0.0.1"}}, {{u"XLDAPPriPort", 636}, {u"XLDAPBackPort", 3268}});
  {
    LDAPPhonebook oBook;
    oBook.Initialize(oWindow.GetMessageWindowHandle(), CXString(kpszPrinter), CXString(kpszPort));
    oBook.CheckLDAPSettings();
    // Re-read for as long as the check runs (its outcome not yet posted).
    std::vector<UINT> vPosted;
    for (int i = 0; i < 100000 && vPosted.empty(); ++i) {
      EXPECT_TRUE(oBook.GetLDAPSettings());
      EXPECT_EQ(oBook.GetHost().Compare(u"127.0.0.1"), 0);
      vPosted = oWindow.Posted();
    }
    EXPECT_EQ(vPosted, std::vector<UINT>{LDAPPhonebook::kuMessageConnected});
  }
  oWindow.DestroyMessageWindow();
}

TEST_F(LDAPDirectoryTest, DestroyingTheBookDuringACheckEndsItAndNothingIsPostedAfterwards) {
  // A server that takes connections and never answers.
  const int fdSilent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(fdSilent, reinterpret_cast<sockaddr*>(&a), sizeof a));
  socklen_t cb = sizeof a;
  getsockname(fdSilent, reinterpret_cast<sockaddr*>(&a), &cb);
  ASSERT_EQ(0, listen(fdSilent, 8));
  for (ULONG ul : {636u, 3268u}) plat::MapLdapPortForTesting(ul, ntohs(a.sin_port));
  plat::LimitLdapWaitForTesting(1);
  Store({{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackIP", u"127.0.0.1"}}, {{u"XLDAPPriPort", 636}, {u"XLDAPBackPort", 3268}});
  OutcomeWindow oWindow;
  oWindow.CreateMessageWindow(CXString(u"LDAP Check Test"));
  {
    LDAPPhonebook oBook;
    oBook.Initialize(oWindow.GetMessageWindowHandle(), CXString(kpszPrinter), CXString(kpszPort));
    oBook.CheckLDAPSettings();
    // The check waits on the silent server.
    pollfd p{fdSilent, POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 30000));
  }
  EXPECT_TRUE(oWindow.Posted().empty());
  oWindow.DestroyMessageWindow();
  close(fdSilent);
}

}  // namespace ldapdirectorytest
