#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "CActiveDirectoryGroup.h"
#include "CActiveDirectoryServer.h"
#include "Directory.h"
#include "PeerProgram.h"
#include "PlatformLogon.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "SlapdServer.h"

namespace {

using regkeytest::Str;

constexpr char16_t kszCacheKey[] = u"Software\\Ordan\\Qmd\\AdsColorAuthorization";

std::string UserName() {
  WCHAR awc[257];
  DWORD cch = 257;
  EXPECT_TRUE(GetUserNameW(awc, &cch));
  std::string str;
  for (const WCHAR* p = awc; *p != 0; ++p) str.push_back(static_cast<char>(*p));
  return str;
}

std::u16string Record(const std::u16string& krstrSignature) {
  DWORD dwType = 0;
  std::vector<BYTE> v;
  if (!regkeytest::ReadRaw(HKEY_CURRENT_USER, kszCacheKey, krstrSignature.c_str(), &dwType, &v)) return u"<none>";
  std::u16string str(v.size() / 2, u'\0');
  std::memcpy(str.data(), v.data(), str.size() * 2);
  return str.substr(0, str.find(u'\0'));
}

std::u16string Signature(const char16_t* pszList) {
  CActiveDirectoryGroup oGroup(nullptr);
  oGroup.SetGroupList(pszList);
  return oGroup.GetListSignature();
}

class CActiveDirectoryGroupTest : public regkeytest::RegistryKeyTest {
 protected:
  void TearDown() override {
    plat::SetDirectoryServer("");
    plat::SetNetworkAliveForTesting(true);
    plat::SetProcessKind(plat::ProcessKind::Application);
    RegistryKeyTest::TearDown();
  }
  // slapd with the logged-in user in Inner, Inner in Outer, and bob in Colour Users.
  bool StartDirectory() {
    if (!m_server.Start()) return false;
    const std::string strUser = UserName();
    const std::string strLdif =
        "dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\no: corp\ndc: corp\n\n"
        "dn: cn=" + strUser + ",dc=corp,dc=example\nobjectClass: user\ncn: " + strUser + "\nsAMAccountName: " +
        strUser + "\n\n"
        "dn: cn=bob,dc=corp,dc=example\nobjectClass: user\ncn: bob\nsAMAccountName: bob\n\n"
        "dn: cn=Colour Users,dc=corp,dc=example\nobjectClass: group\ncn: Colour Users\nsAMAccountName: Colour Users\n"
        "objectSid:: AQEAAAAAAAUDAAAA\nmember: cn=bob,dc=corp,dc=example\n\n"
        "dn: cn=Inner,dc=corp,dc=example\nobjectClass: group\ncn: Inner\nsAMAccountName: Inner\n"
        "objectSid:: AQEAAAAAAAUBAAAA\nmember: cn=" + strUser + ",dc=corp,dc=example\n\n"
        "dn: cn=Outer,dc=corp,dc=example\nobjectClass: group\ncn: Outer\nsAMAccountName: Outer\n"
        "objectSid:: AQEAAAAAAAUCAAAA\nmember: cn=Inner,dc=corp,dc=example\n";
    if (!m_server.Add(strLdif)) return false;
    plat::SetDirectoryServer(m_server.Uri());
    return true;
  }
  ordantest::SlapdServer m_server;
};

TEST_F(CActiveDirectoryGroupTest, TheListGivesLowerCaseNamesAndASignature) {
  CActiveDirectoryGroup oGroup(nullptr);
  EXPECT_TRUE(oGroup.SetGroupList(u"Colour Users; CORP\\Printing Staff ,Admins"));
  ASSERT_EQ(3u, oGroup.GetGroupNames().size());
  EXPECT_EQ(u"colour users", Str(oGroup.GetGroupNames()[0]));
  EXPECT_EQ(u"printing staff", Str(oGroup.GetGroupNames()[1]));
  EXPECT_EQ(u"admins", Str(oGroup.GetGroupNames()[2]));
  const DWORD dwHashes = CActiveDirectoryGroup::HashString(u"colour users") +
                         CActiveDirectoryGroup::HashString(u"printing staff") + CActiveDirectoryGroup::HashString(u"admins");
  EXPECT_EQ(u"{A-3-32-" + std::u16string(Str(CXString(std::to_string(dwHashes).c_str()))) + u"}",
            std::u16string(oGroup.GetListSignature()));
  EXPECT_EQ(u"", Signature(u" ; ,"));
  EXPECT_FALSE(oGroup.SetGroupList(nullptr));
  // ELF hash of "a" and of "10".
  EXPECT_EQ(0x61u, CActiveDirectoryGroup::HashString(u"a"));
  EXPECT_EQ(CActiveDirectoryGroup::HashString(u"-10"), CActiveDirectoryGroup::HashInt(-10));
  EXPECT_EQ(u"a\\2ab\\28c\\29\\5cd", Str(CActiveDirectoryGroup::EscapeFilterValue(CXString(u"a*b(c)\\d"))));
}

TEST_F(CActiveDirectoryGroupTest, NoListAndTheSpoolerNeedNeitherRegistryNorDirectory) {
  plat::SetDirectoryServer("ldap://127.0.0.1:1");  // any access would fail
  EXPECT_EQ(XCA_NOT_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u""));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  EXPECT_EQ(XCA_NOT_CHECKED, IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"));
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, kszCacheKey));
}

TEST_F(CActiveDirectoryGroupTest, TheDirectoryDecidesDirectAndNestedMembership) {
  if (!StartDirectory()) ORDAN_PEER_MISSING("slapd with ldap-utils");
  if (IsSkipped() || HasFatalFailure()) return;
  struct Case {
    const char16_t* list;
    _XCA_RESULT expected;
  } cases[] = {{u"Outer", XCA_AUTHORIZED}, {u"CORP\\Inner", XCA_AUTHORIZED}, {u"Colour Users", XCA_NOT_AUTHORIZED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(CXString(c.list)).size());
    EXPECT_EQ(c.expected, IsLoggedInUserAuthorizedToPrintColor(c.list));
    EXPECT_NE(u"<none>", Record(Signature(c.list)));
  }
  {
    CActiveDirectoryServer oServer;
    CActiveDirectoryGroup oGroup(&oServer);
    oGroup.SetGroupList(u"Outer");
    EXPECT_EQ(ADG_NOT_MEMBER, oGroup.IsLoggedInUserMember(false));
    EXPECT_EQ(ADG_MEMBER, oGroup.IsLoggedInUserMember(true));
    EXPECT_EQ(u"cn=Outer,dc=corp,dc=example", std::u16string(oGroup.GetPtrToMatchedGroup()));
    // A filter character in an account name is a character, not a pattern.
    oGroup.SetGroupList(u"Colour Users");
    EXPECT_EQ(ADG_MEMBER, oGroup.IsUserMember(u"bob", false));
    EXPECT_EQ(ADG_NOT_MEMBER, oGroup.IsUserMember(u"*", false));
    EXPECT_EQ(ADG_NOT_MEMBER, oGroup.IsUserMember(u"b*)(sAMAccountName=bob", false));
  }
  // A record of this session answers without the directory.
  m_server.Stop();
  EXPECT_EQ(XCA_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u"Outer"));
}

TEST_F(CActiveDirectoryGroupTest, AnEditedRecordIsDeletedAndTheDirectoryAskedAgain) {
  if (!StartDirectory()) ORDAN_PEER_MISSING("slapd with ldap-utils");
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(XCA_NOT_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"));
  const std::u16string strSignature = Signature(u"Colour Users");
  std::u16string strRecord = Record(strSignature);
  ASSERT_NE(std::u16string::npos, strRecord.find(u"Group:;"));
  // Granting oneself the group by hand.
  strRecord.replace(strRecord.find(u"Group:;"), 7, u"Group:colour users;");
  regkeytest::WriteRaw(HKEY_CURRENT_USER, kszCacheKey, strSignature.c_str(), REG_SZ,
                       regkeytest::Utf16Bytes(strRecord, true));
  {
    CActiveDirectoryGroup oGroup(nullptr);
    oGroup.SetGroupList(u"Colour Users");
    EXPECT_EQ(ADG_NO_CACHED_RECORD, oGroup.CheckCachedMembershipStatusForLoggedInUser());
    EXPECT_EQ(u"<none>", Record(strSignature));
  }
  EXPECT_EQ(XCA_NOT_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u"Colour Users"));
  EXPECT_NE(std::u16string::npos, Record(strSignature).find(u"Group:;"));
}

// A verdict from another logon session never authorizes when the directory
// cannot confirm it now.
TEST_F(CActiveDirectoryGroupTest, AnOlderSessionsMembershipNeedsTheDirectory) {
  if (!StartDirectory()) ORDAN_PEER_MISSING("slapd with ldap-utils");
  if (IsSkipped() || HasFatalFailure()) return;
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();  // a new logon session here
    _exit(IsLoggedInUserAuthorizedToPrintColor(u"Outer") == XCA_AUTHORIZED ? 0 : 1);
  }
  int iStatus = 0;
  ASSERT_EQ(pid, waitpid(pid, &iStatus, 0));
  ASSERT_TRUE(WIFEXITED(iStatus));
  ASSERT_EQ(0, WEXITSTATUS(iStatus));
  {
    CActiveDirectoryGroup oGroup(nullptr);
    oGroup.SetGroupList(u"Outer");
    EXPECT_EQ(ADG_CACHED_MEMBER_OTHER_SESSION, oGroup.CheckCachedMembershipStatusForLoggedInUser());
  }
  plat::SetNetworkAliveForTesting(false);
  EXPECT_EQ(XCA_NOT_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u"Outer"));
  plat::SetNetworkAliveForTesting(true);
  m_server.Stop();
  EXPECT_EQ(XCA_NOT_AUTHORIZED, IsLoggedInUserAuthorizedToPrintColor(u"Outer"));
  // The failure did not carry the older verdict into this session.
  CActiveDirectoryGroup oGroup(nullptr);
  oGroup.SetGroupList(u"Outer");
  EXPECT_EQ(ADG_CACHED_MEMBER_OTHER_SESSION, oGroup.CheckCachedMembershipStatusForLoggedInUser());
}

}  // namespace
