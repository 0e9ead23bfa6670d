// The data-service device status against the tests' HTTP server.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "DeviceStatusQlnk.h"
#include "LoopbackHttpServer.h"

namespace {

// SetUp maps this address to the port of the loopback server, so a status object given it as its
// port sends its requests to m_oWeb.
const char16_t kszStatusDevice[] = u"192.0.2.72";
const char kszStatusPath[] = "/get-printer-attributes";

// Root element shared by the answers the tests expect to be accepted; the bodies expected to be
// turned down are html pages without it.
std::string StatusDocument(const std::string& krstrBody) {
  return "<?xml version=\"1.0\"?><GetPrinterElementsResponse>" + krstrBody + "</GetPrinterElementsResponse>";
}
// The text goes in as given, so a case can also lengthen it: 10:00:009 makes the answer one
// character longer than 10:00:00.
std::string QlnkCreated(const char* psz) {
  return std::string("<date-time-at-creation syntax=\"dateTime\">") + psz + "</date-time-at-creation>";
}

// Opens the protected state. Setting m_sPort directly lets a test call Update or GetLDAPServerData
// without going through Initialize.
class OpenStatusQlnk : public DeviceStatusQlnk {
 public:
  explicit OpenStatusQlnk(bool fQuick) : DeviceStatusQlnk(nullptr, 0, fQuick) {}
  void SetPort(const char16_t* psz) { m_sPort = CXString(psz); }
  bool Changed() const { return m_fStatusChanged; }
  void ClearChanged() { m_fStatusChanged = false; }
  bool StopsLooping() const { return m_bStopLooping; }
  std::string Answer() const { return biditest::Text(GetQlnkAnswer()); }
};

class DeviceStatusQlnkTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the mapping is added. The server is a member, so it exists
    // and has its port before SetUp runs.
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszStatusDevice, m_oWeb.Port());
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

// The second answer is compared with the stored one. A creation time that differs at equal length
// is ignored: 10:00:09 against 10:00:00 leaves the flag clear. A different length counts as a
// change even when only the creation time grew, as in the third case.
TEST_F(DeviceStatusQlnkTest, OnlyAnswersThatDifferBeyondTheirCreationTimeChangeTheStatus) {
  const std::string kstrFirst = StatusDocument(QlnkCreated("2026-01-01T10:00:00") + "<printer-location>Lab</printer-location>");
  const struct {
    const char* pszName;
    std::string strSecond;
    bool fChanged;
  } kaCases[] = {
      {"only the creation time differs", StatusDocument(QlnkCreated("2026-01-01T10:00:09") + "<printer-location>Lab</printer-location>"),
       false},
      {"same length, another location", StatusDocument(QlnkCreated("2026-01-01T10:00:00") + "<printer-location>Lob</printer-location>"),
       true},
      {"only the creation time differs, in length", StatusDocument(QlnkCreated("2026-01-01T10:00:009") + "<printer-location>Lab</printer-location>"),
       true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenStatusQlnk o(false);
    o.SetPort(kszStatusDevice);
    m_oWeb.SetBody(kszStatusPath, kstrFirst);
    ASSERT_TRUE(o.Update());
    EXPECT_TRUE(o.GetBidiSuccessStatus());
    // Cleared so that the later check sees the effect of the second Update alone.
    o.ClearChanged();
    m_oWeb.SetBody(kszStatusPath, c.strSecond);
    ASSERT_TRUE(o.Update());
    EXPECT_EQ(c.fChanged, o.Changed());
    // An answer that counts as unchanged is not stored either: the text kept still shows 10:00:00,
    // not 10:00:09.
    EXPECT_EQ(c.fChanged ? c.strSecond : kstrFirst, o.Answer());
  }
}

TEST_F(DeviceStatusQlnkTest, FailedRequestsKeepTheAnswerAndARefusalStopsTheLoop) {
  const std::string kstrGood = StatusDocument("<printer-location>Lab</printer-location>");
  ordantest::LoopbackHttpServer::Answer oServerError, oRefused, oErrorPage;
  oServerError.iStatus = 500;
  oRefused.iStatus = 401;
  oErrorPage.strBody = "<html>busy</html>";
  const struct {
    const char* pszName;
    bool fQuick;
    ordantest::LoopbackHttpServer::Answer oFirst;
    bool fResult;
    size_t cRequests;
    bool fStops;
  } kaCases[] = {
      {"not quick: a failure is not repeated", false, oServerError, false, 1, false},
      {"quick: the second attempt answers", true, oServerError, true, 2, false},
      {"a refusal ends the repeating download", false, oRefused, false, 1, true},
      {"an error page is no status", false, oErrorPage, false, 1, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenStatusQlnk o(c.fQuick);
    o.SetPort(kszStatusDevice);
    m_oWeb.SetBody(kszStatusPath, kstrGood);
    // A good answer comes first, so that a failing Update has something to keep; its request is
    // then dropped from the log and not counted.
    ASSERT_TRUE(o.Update());
    m_oWeb.ClearRequests();
    m_oWeb.SetBody(kszStatusPath, StatusDocument("<printer-location>Hall</printer-location>"));
    // The queued answer is served first and the Hall body after it. With 500 queued, a quick
    // object asks twice and ends with Hall, while one that is not quick asks once and still holds
    // Lab.
    m_oWeb.QueueAnswer(kszStatusPath, c.oFirst);
    EXPECT_EQ(c.fResult, o.Update());
    EXPECT_EQ(c.fResult, o.GetBidiSuccessStatus());
    EXPECT_EQ(c.cRequests, m_oWeb.Requests().size());
    // Of the failures here only the 401 stops the loop; the 500 and the html page leave it
    // running.
    EXPECT_EQ(c.fStops, o.StopsLooping());
    EXPECT_EQ(c.fResult ? StatusDocument("<printer-location>Hall</printer-location>") : kstrGood, o.Answer());
  }
  // The log still holds the last case's request. The assertion guards the index below, as indexing
  // an empty vector is undefined.
  ASSERT_FALSE(m_oWeb.Requests().empty());
  // Matched as one string, so both the attribute names and their order are fixed.
  EXPECT_NE(std::string::npos,
            m_oWeb.Requests()[0].strQuery.find(
                "&requested-attributes=input-trays-col,colorant-housing-col,alert-status-col,printer-location,ldap-col,"
                "installable-options-actual-col"));
}

TEST_F(DeviceStatusQlnkTest, LdapServerDataAreReadFromTheAnswer) {
  const std::string kstrLdap =
      "<ldap-col><ldap-primary-host>dir.example</ldap-primary-host><ldap-primary-ipv4>192.0.2.9</ldap-primary-ipv4>"
      "<ldap-search-root>dc=example</ldap-search-root><ldap-lookup-name>cn</ldap-lookup-name>";
  // Both ports are 389 unless the answer names them. 3268.6 is rounded to 3269, not cut to 3268.
  const struct {
    const char* pszName;
    std::string strBody;
    bool fRead;
    int iPrimaryPort, iBackupPort;
  } kaCases[] = {
      {"port 636", StatusDocument(kstrLdap + "<ldap-primary-port>636</ldap-primary-port></ldap-col>"), true, 636, 389},
      {"no port", StatusDocument(kstrLdap + "</ldap-col>"), true, 389, 389},
      {"a rounded port", StatusDocument(kstrLdap + "<ldap-backup-port>3268.6</ldap-backup-port></ldap-col>"), true, 389, 3269},
      {"no status answer", "<html/>", false, 389, 389},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OpenStatusQlnk o(false);
    o.SetPort(kszStatusDevice);
    m_oWeb.ClearRequests();
    m_oWeb.SetBody(kszStatusPath, c.strBody);
    EXPECT_EQ(c.fRead, o.GetLDAPServerData());
    ASSERT_EQ(1u, m_oWeb.Requests().size());
    // ldap-col directly follows the equals sign, so it must lead the list, whereas Update asks for
    // the input trays first.
    EXPECT_NE(std::string::npos, m_oWeb.Requests()[0].strQuery.find("&requested-attributes=ldap-col"));
    EXPECT_EQ(c.fRead, o.IsLDAPServerDataValid());
    EXPECT_EQ(c.iPrimaryPort, o.GetLDAPData().iPrimaryPort);
    EXPECT_EQ(c.iBackupPort, o.GetLDAPData().iBackupPort);
    // Server type 5 is expected whether or not the read succeeded.
    EXPECT_EQ(5, o.GetLDAPData().iServerType);
    EXPECT_EQ(std::u16string(c.fRead ? u"dir.example" : u""), o.GetLDAPData().sPrimaryHostName.GetLpcwstr());
    EXPECT_EQ(std::u16string(c.fRead ? u"cn" : u""), o.GetLDAPData().sAttribName.GetLpcwstr());
    if (!c.fRead) continue;
    // Read once: no second request.
    m_oWeb.ClearRequests();
    EXPECT_TRUE(o.GetLDAPServerData());
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
  // No address: no request.
  OpenStatusQlnk oNoAddress(false);
  // SetPort was not called on this object; the log is cleared so that a request it made would
  // show.
  m_oWeb.ClearRequests();
  EXPECT_FALSE(oNoAddress.GetLDAPServerData());
  EXPECT_TRUE(m_oWeb.Requests().empty());
}

TEST_F(DeviceStatusQlnkTest, ARunWithoutModelFetchesAndCachesTheAnswer) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const std::string kstrAnswer = StatusDocument("<printer-location>Lab</printer-location>");
  m_oWeb.SetBody(kszStatusPath, kstrAnswer);
  DeviceStatusQlnk o(nullptr, 0, true);
  // The checks follow at once, so the single download has to be finished when Initialize returns.
  o.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszStatusDevice), m_apoProduct.get(), false);
  EXPECT_EQ(1u, m_oWeb.Requests().size());
  EXPECT_EQ(kstrAnswer, biditest::Text(o.GetQlnkAnswer()));
  ASSERT_TRUE(o.GetBidiSuccessStatus());
  const ByteBuffer kbufCache = biditest::CachedBytes(m_hPrinter, kszStatusDevice, u"XDeviceStatus", 1);
  // Eight bytes stand before the answer and nothing after it. The size is asserted first because
  // substr throws when its start lies past the end.
  ASSERT_EQ(2 + 4 + 2 + kstrAnswer.size(), kbufCache.size());
  EXPECT_EQ(kstrAnswer, biditest::Text(kbufCache).substr(8));
}

}  // namespace
