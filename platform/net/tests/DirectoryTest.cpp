/*
 * Drives the ADSI-style calls against a slapd server and checks what they return. The fixture
 * starts the server, loads a small domain of users and nested groups, and points the process-wide
 * directory setting at it, so that paths without a host reach it. A search then goes from open,
 * through preferences and execution, to rows, columns and release. The last test needs no server
 * and checks SID comparison and the network flag.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Directory.h"
#include "PeerProgram.h"
#include "PlatformHandles.h"
#include "SlapdServer.h"

namespace {

// The domain entry comes first because an LDAP server refuses a child whose parent does not exist.
// Alice is a member of Inner and Inner of Outer, which gives her one direct and one nested group.
const char* const kLdif =
    "dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\no: corp\ndc: corp\n\n"
    "dn: cn=alice,dc=corp,dc=example\nobjectClass: user\ncn: alice\nsAMAccountName: alice\n\n"
    "dn: cn=bob,dc=corp,dc=example\nobjectClass: user\ncn: bob\nsAMAccountName: bob\n\n"
    "dn: cn=carol,dc=corp,dc=example\nobjectClass: user\ncn: carol\nsAMAccountName: carol\n\n"
    "dn: cn=Inner,dc=corp,dc=example\nobjectClass: group\ncn: Inner\nsAMAccountName: Inner\n"
    "objectSid:: AQEAAAAAAAUBAAAA\nmember: cn=alice,dc=corp,dc=example\n\n"
    "dn: cn=Outer,dc=corp,dc=example\nobjectClass: group\ncn: Outer\nsAMAccountName: Outer\n"
    "objectSid:: AQEAAAAAAAUCAAAA\nmember: cn=Inner,dc=corp,dc=example\n";

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m_server.Start()) ORDAN_PEER_MISSING("slapd with ldap-utils");
    // A fatal failure or skip raised inside a called function leaves that function alone, so the
    // setup has to look for it before it uses the server.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(m_server.Add(kLdif));
    plat::SetDirectoryServer(m_server.Uri());
  }
  void TearDown() override { plat::SetDirectoryServer(""); }

  // Every row's values of one column, as text (octets as their length).
  static std::vector<std::u16string> Column(IDirectorySearch* p, ADS_SEARCH_HANDLE h, const char16_t* pszName) {
    std::vector<std::u16string> v;
    // An error code ends this loop just as the last row does, so callers check the number of
    // values they get.
    for (HRESULT hr = p->GetFirstRow(h); hr == S_OK; hr = p->GetNextRow(h)) {
      ADS_SEARCH_COLUMN c;
      if (p->GetColumn(h, const_cast<LPWSTR>(pszName), &c) != S_OK) continue;
      // Text is read from a DN string column; a 12-byte octet value becomes twelve '#'. The copies
      // are made before FreeColumn gives the values back.
      for (DWORD i = 0; i < c.dwNumValues; ++i)
        v.push_back(c.dwADsType == ADSTYPE_DN_STRING ? std::u16string(c.pADsValues[i].DNString)
                                                     : std::u16string(c.pADsValues[i].OctetString.dwLength, u'#'));
      p->FreeColumn(&c);
    }
    return v;
  }
  ordantest::SlapdServer m_server;
};

TEST_F(DirectoryTest, TheRootEntryNamesTheDomain) {
  IADs* pRoot = nullptr;
  ASSERT_EQ(S_OK, ADsOpenObject(u"LDAP://rootDSE", nullptr, nullptr, ADS_SECURE_AUTHENTICATION, IID_IADs,
                                reinterpret_cast<void**>(&pRoot)));
  std::u16string str;
  EXPECT_EQ(S_OK, pRoot->Get(u"defaultNamingContext", str));
  EXPECT_EQ(u"dc=corp,dc=example", str);
  EXPECT_EQ(S_OK, pRoot->Get(u"dnsHostName", str));
  EXPECT_EQ(u"127.0.0.1", str);
  pRoot->Release();
  plat::SetDirectoryServer("");
  EXPECT_TRUE(FAILED(ADsOpenObject(u"LDAP://rootDSE", nullptr, nullptr, 0, IID_IADs, reinterpret_cast<void**>(&pRoot))));
  // The path itself is at fault here, so one exact code is expected, where the line above accepts
  // any failure.
  EXPECT_EQ(E_ADS_BAD_PATHNAME, ADsOpenObject(u"GC://x", nullptr, nullptr, 0, IID_IADs, reinterpret_cast<void**>(&pRoot)));
}

TEST_F(DirectoryTest, SearchesWalkEveryPageAndColumn) {
  IDirectorySearch* p = nullptr;
  ASSERT_EQ(S_OK, ADsOpenObject(u"LDAP://dc=corp,dc=example", nullptr, nullptr, ADS_SECURE_AUTHENTICATION,
                                IID_IDirectorySearch, reinterpret_cast<void**>(&p)));
  ADS_SEARCHPREF_INFO pref{};
  pref.dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
  // One entry a page spreads the three users over several pages, so the walk has to fetch the
  // later pages by itself.
  pref.vValue.Integer = 1;
  EXPECT_EQ(S_OK, p->SetSearchPreference(&pref, 1));
  LPWSTR apsz[] = {const_cast<LPWSTR>(u"sAMAccountName"), const_cast<LPWSTR>(u"distinguishedName")};
  ADS_SEARCH_HANDLE h = nullptr;
  ASSERT_EQ(S_OK, p->ExecuteSearch(u"(objectClass=user)", apsz, 2, &h));
  const std::vector<std::u16string> v = Column(p, h, u"sAMAccountName");
  EXPECT_EQ((std::set<std::u16string>{u"alice", u"bob", u"carol"}), std::set<std::u16string>(v.begin(), v.end()));
  // The set would hide a row delivered twice across a page border; the count shows it.
  EXPECT_EQ(3u, v.size());
  ASSERT_EQ(S_OK, p->GetFirstRow(h));
  std::vector<std::u16string> vNames;
  LPWSTR psz = nullptr;
  while (p->GetNextColumnName(h, &psz) == S_OK) {
    vNames.emplace_back(psz);
    FreeADsMem(psz);
  }
  EXPECT_EQ((std::vector<std::u16string>{u"sAMAccountName", u"distinguishedName"}), vNames);
  p->CloseSearchHandle(h);

  // The user itself, by its distinguished name, with its groups through nesting.
  IDirectorySearch* pUser = nullptr;
  ASSERT_EQ(S_OK, ADsOpenObject(u"LDAP://127.0.0.1/cn=alice,dc=corp,dc=example", nullptr, nullptr, 0,
                                IID_IDirectorySearch, reinterpret_cast<void**>(&pUser)));
  pref.dwSearchPref = ADS_SEARCHPREF_SEARCH_SCOPE;
  // With base scope the search looks at the opened entry alone, so the groups read below are
  // alice's.
  pref.vValue.Integer = ADS_SCOPE_BASE;
  EXPECT_EQ(S_OK, pUser->SetSearchPreference(&pref, 1));
  LPWSTR apszGroups[] = {const_cast<LPWSTR>(u"tokenGroups")};
  ASSERT_EQ(S_OK, pUser->ExecuteSearch(u"(&(objectClass=user)(distinguishedName=cn=alice,dc=corp,dc=example))",
                                       apszGroups, 1, &h));
  // Inner counts as the direct group and Outer is reached through Inner, hence two values.
  EXPECT_EQ(2u, Column(pUser, h, u"tokenGroups").size());
  pUser->CloseSearchHandle(h);
  pUser->Release();
  p->Release();
}

TEST(DirectoryBasicsTest, SidsCompareByTheirCountedBytesAndTheNetworkCanBeDown) {
  const BYTE a[] = {1, 1, 0, 0, 0, 0, 0, 5, 7, 0, 0, 0, 0xEE};
  // Arrays a and b differ in the thirteenth byte, past the length the SID counts for itself; c
  // differs in the ninth, which lies inside it.
  const BYTE b[] = {1, 1, 0, 0, 0, 0, 0, 5, 7, 0, 0, 0, 0xFF};
  const BYTE c[] = {1, 1, 0, 0, 0, 0, 0, 5, 8, 0, 0, 0};
  EXPECT_TRUE(EqualSid(a, b));
  EXPECT_FALSE(EqualSid(a, c));
  EXPECT_FALSE(EqualSid(a, nullptr));
  DWORD dw = 0;
  EXPECT_TRUE(IsNetworkAlive(&dw));
  EXPECT_EQ(NETWORK_ALIVE_LAN, dw);
  plat::SetNetworkAliveForTesting(false);
  EXPECT_FALSE(IsNetworkAlive(&dw));
  plat::SetNetworkAliveForTesting(true);
}

}  // namespace
