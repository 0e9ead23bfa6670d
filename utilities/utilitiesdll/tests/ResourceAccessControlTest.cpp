#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "FailedChecks.h"
#include "FileAccessControl.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ProcessAdministrator.h"
#include "RegistryAccessControl.h"
#include "ScratchFolder.h"

namespace {

constexpr const char16_t* kFolder = u"C:\\RacTest";

class ResourceAccessControlTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string strPatternTemplate = ordantest::TempTemplate("ordan-rac-XXXXXX");
    char* pattern = strPatternTemplate.data();
    m_root = mkdtemp(pattern);
    m_previous = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_root);
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
    ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr));
  }
  void TearDown() override {
    plat::PlatformRoot::Set(m_previous);
    std::filesystem::remove_all(m_root);
  }
  static plat::ObjectSecurity Stored(const char16_t* path) {
    plat::ObjectSecurity oSecurity;
    EXPECT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(path), oSecurity));
    return oSecurity;
  }
  static void Store(const char16_t* path, const plat::ObjectSecurity& security) {
    ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(path), security));
  }
  static int CountFor(const plat::ObjectSecurity& security, const std::u16string& sid, BYTE type) {
    int iCount = 0;
    for (const auto& e : security.dacl)
      if (e.sid == sid && e.type == type) ++iCount;
    return iCount;
  }
  std::string m_root;
  std::string m_previous;
};

TEST_F(ResourceAccessControlTest, NothingToChangeSucceedsWithoutOpening) {
  FileAccessControl oMissing(u"C:\\NoSuchFolder\\", true);
  EXPECT_TRUE(oMissing.ChangeAccessRightsAndIntegrityLevel(ResourceAccessControl::KEEP_EXISTING_ACCESS_RIGHTS, 1,
                                                           ResourceAccessControl::KEEP_EXISTING_INTEGRITY_LEVEL,
                                                           u"Users"));
  EXPECT_EQ(FailedChecks(), 0);
  // A missing object is reported and fails once there is something to do.
  EXPECT_FALSE(oMissing.GrantAccessRights(0x1301DF, u"Users"));
  EXPECT_GT(FailedChecks(), 0);
}

TEST_F(ResourceAccessControlTest, GrantReplacesTheExplicitEntryAndKeepsTheInheritedOne) {
  // Opening a described folder to change its security (ownership among the
  // rights) is the installer's, an administrator's, work.
  const ordantest::ProcessAdministrator kAdministrator;
  plat::ObjectSecurity oStart;
  oStart.dacl = {{0, 0x3, 0x1, u"S-1-5-32-545"}, {0, 0x13, 0x1200A9, u"S-1-5-32-545"}};
  Store(kFolder, oStart);
  FileAccessControl oFolder(u"C:\\RacTest\\", true);
  ASSERT_TRUE(oFolder.GrantAccessRights(0x1301DF, u"Users"));
  const plat::ObjectSecurity oAfter = Stored(kFolder);
  ASSERT_EQ(oAfter.dacl.size(), 2u);
  EXPECT_EQ(oAfter.dacl[0].mask, 0x1301DFu);
  EXPECT_EQ(oAfter.dacl[0].flags, 0x3);
  EXPECT_EQ(oAfter.dacl[1].flags, 0x13);
  EXPECT_EQ(oAfter.dacl[1].mask, 0x1200A9u);
  // Granting again changes nothing: installation may run twice.
  ASSERT_TRUE(oFolder.GrantAccessRights(0x1301DF, u"Users"));
  EXPECT_EQ(Stored(kFolder).dacl.size(), 2u);
  EXPECT_EQ(FailedChecks(), 0);
}

TEST_F(ResourceAccessControlTest, DenialKeepsGrantsAndReplacesAnEarlierDenial) {
  FileAccessControl oFolder(kFolder, true);
  ASSERT_TRUE(oFolder.GrantAccessRights(0x1301DF, u"Everyone"));
  ASSERT_TRUE(oFolder.DenyAccessRights(0x20, u"Everyone"));
  ASSERT_TRUE(oFolder.DenyAccessRights(0x40, u"Everyone"));
  const plat::ObjectSecurity oAfter = Stored(kFolder);
  EXPECT_EQ(CountFor(oAfter, u"S-1-1-0", 0), 1);
  ASSERT_EQ(CountFor(oAfter, u"S-1-1-0", 1), 1);
  EXPECT_EQ(oAfter.dacl.front().type, 1);  // denials come first
  EXPECT_EQ(oAfter.dacl.front().mask, 0x40u);
  // Set mode drops every explicit entry of the trustee for one grant.
  ASSERT_TRUE(oFolder.SetAccessRights(0x120089, u"Everyone"));
  EXPECT_EQ(CountFor(Stored(kFolder), u"S-1-1-0", 1), 0);
  EXPECT_EQ(CountFor(Stored(kFolder), u"S-1-1-0", 0), 1);
}

TEST_F(ResourceAccessControlTest, IntegrityLabelIsWrittenReadAndRemoved) {
  FileAccessControl oFolder(kFolder, true);
  DWORD dwStatus = 99;
  EXPECT_EQ(oFolder.GetIntegrityLevel(dwStatus), 0x2000u);
  EXPECT_EQ(dwStatus, 0u);
  ASSERT_TRUE(oFolder.ChangeAccessRightsAndIntegrityLevel(0x1301DF, 1, 0x1000, u"Users"));
  EXPECT_EQ(oFolder.GetIntegrityLevel(dwStatus), 0x1000u);
  const plat::ObjectSecurity oLow = Stored(kFolder);
  EXPECT_EQ(oLow.labelFlags, 0x3);
  EXPECT_EQ(oLow.labelPolicy, 0x1u);
  // Medium with rights: the list is written and the label dropped.
  ASSERT_TRUE(oFolder.ChangeAccessRightsAndIntegrityLevel(0x1301DF, 1, 0x2000, u"Users"));
  EXPECT_FALSE(Stored(kFolder).hasLabel);
  // A label alone changes no entry.
  const size_t cEntries = Stored(kFolder).dacl.size();
  ASSERT_TRUE(oFolder.SetIntegrityLevel(0x1000));
  EXPECT_EQ(oFolder.GetIntegrityLevel(dwStatus), 0x1000u);
  EXPECT_EQ(Stored(kFolder).dacl.size(), cEntries);
}

TEST_F(ResourceAccessControlTest, UnknownTrusteeFailsAndChangesNothing) {
  FileAccessControl oFolder(kFolder, true);
  EXPECT_FALSE(oFolder.GrantAccessRights(0x1301DF, u"nobody-of-this-machine"));
  EXPECT_GT(FailedChecks(), 0);
  EXPECT_EQ(CountFor(Stored(kFolder), u"S-1-5-32-545", 0), 1);  // the default entry only
}

TEST_F(ResourceAccessControlTest, PermissionChecksNeedEveryRightOfTheSet) {
  const std::u16string sUser = plat::Identity::Account(u"rac-user", false).Sid();
  struct Case {
    const char* name;
    std::vector<plat::AccessEntry> dacl;
    DWORD read, write, readWrite;
  } cases[] = {
      {"modify rights", {{0, 3, 0x1301DF, u"S-1-5-32-545"}}, 0, 0, 0},
      {"read only", {{0, 3, 0x120089, sUser}}, 0, 5, 5},
      {"synchronize alone", {{0, 3, 0x100000, u"S-1-1-0"}}, 5, 5, 5},
      {"write denied", {{1, 3, 0x2, u"S-1-1-0"}, {0, 3, 0x10000000, sUser}}, 0, 5, 5},
      {"inherit-only grant", {{0, 0xB, 0x1F01FF, sUser}}, 5, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ObjectSecurity oSecurity;
    oSecurity.dacl = c.dacl;
    Store(kFolder, oSecurity);
    FileAccessControl oFolder(kFolder, false);
    EXPECT_EQ(oFolder.HasReadPermission(sUser.c_str()), c.read);
    EXPECT_EQ(oFolder.HasWritePermission(sUser.c_str()), c.write);
    EXPECT_EQ(oFolder.HasReadWritePermission(sUser.c_str()), c.readWrite);
  }
  FileAccessControl oMissing(u"C:\\RacTest\\missing.txt", false);
  const DWORD dwMissing = oMissing.HasReadPermission(sUser.c_str());
  EXPECT_TRUE(dwMissing == 2 || dwMissing == 3);
  EXPECT_EQ(FailedChecks(), 0);
  FileAccessControl oFolder(kFolder, false);
  EXPECT_EQ(oFolder.HasExpectedPermissions(FileAccessControl::vRead_permissions, static_cast<LPCWSTR>(u"bad")), 87u);
  EXPECT_EQ(oFolder.HasExpectedPermissions({}, sUser.c_str()), 0u);
}

TEST_F(ResourceAccessControlTest, ThreadOwnerChecksUseTheIdentityInForce) {
  const plat::Identity oUser = plat::Identity::Account(u"rac-owner", false);
  plat::ObjectSecurity oSecurity;
  oSecurity.dacl = {{0, 3, 0x120089, oUser.Sid()}};
  Store(kFolder, oSecurity);
  FileAccessControl oFolder(kFolder, false);
  plat::Identity::ThreadScope oScope(oUser);
  EXPECT_EQ(oFolder.HasReadPermission(), 0u);
  EXPECT_EQ(oFolder.HasWritePermission(), 5u);
}

TEST_F(ResourceAccessControlTest, TrusteeNamesOfSids) {
  struct Case {
    const char16_t* sid;
    bool ok;
    const char16_t* name;
  } cases[] = {
      {u"S-1-5-32-545", true, u"Users"},
      {u"S-1-5-20", true, u"NETWORK SERVICE"},
      {u"S-1-1-0", true, u"Everyone"},
      {u"S-1-5-21-9-9-9-9", false, u""},
      {u"not a sid", false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sid, c.sid + std::char_traits<char16_t>::length(c.sid)));
    CXString csName(u"stale");
    EXPECT_EQ(ResourceAccessControl::GetTrusteeNameFromStringSid(c.sid, csName), c.ok);
    EXPECT_EQ(csName.Compare(c.name), 0);
  }
  // A name longer than the first buffer takes the second lookup.
  const plat::Identity oLong =
      plat::Identity::Account(u"an-account-name-longer-than-thirty-two-characters", false);
  plat::Identity::ThreadScope oScope(oLong);  // makes the account known
  ByteBuffer bufSid;
  ResourceAccessControl oOwner;
  ASSERT_TRUE(oOwner.GetNameBasedOnThreadOwner(bufSid));
  CXString csName;
  ASSERT_TRUE(ResourceAccessControl::GetTrusteeNameFromSid(bufSid.getLpbyte(), csName));
  EXPECT_EQ(csName.Compare(u"an-account-name-longer-than-thirty-two-characters"), 0);
}

// Changing a descriptor takes a handle with WRITE_DAC (the label
// WRITE_OWNER), as the platform asks of it: one opened to read changes
// nothing, and a caller the descriptor grants no such right opens none to
// change it.
TEST_F(ResourceAccessControlTest, AChangeOfTheDescriptorTakesTheRightToChangeIt) {
  const plat::Identity kPlain = plat::Identity::Account(u"rac-plain", false);
  plat::ObjectSecurity oStart;
  oStart.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1200A9, kPlain.Sid()}};
  Store(kFolder, oStart);
  const struct {
    const char* pszWhat;
    plat::Identity oWho;
    bool fWriteAccess;
    DWORD dwRights, dwLevel;
  } kaRefused[] = {
      {"a handle opened to read", plat::Identity::Account(u"rac-admin", true), false, 0x1301DF, 0},
      {"a list, through a handle opened to read", kPlain, false, 0x1301DF, 0},
      {"a label, through a handle opened to read", kPlain, false, 0, 0x1000},
      {"a list, without WRITE_DAC", kPlain, true, 0x1301DF, 0},
  };
  for (const auto& c : kaRefused) {
    SCOPED_TRACE(c.pszWhat);
    plat::Identity::ThreadScope oScope(c.oWho);
    FileAccessControl oFolder(kFolder, c.fWriteAccess);
    EXPECT_FALSE(oFolder.ChangeAccessRightsAndIntegrityLevel(c.dwRights, 1, c.dwLevel, u"Everyone"));
    const plat::ObjectSecurity oAfter = Stored(kFolder);
    EXPECT_EQ(CountFor(oAfter, u"S-1-1-0", 0), 0);
    EXPECT_FALSE(oAfter.hasLabel);
  }
  EXPECT_GT(FailedChecks(), 0);
  // Granted what the open to change asks (WRITE_DAC among it), the plain
  // account changes the list.
  oStart.dacl.push_back({0, 0x3, 0xF0000, kPlain.Sid()});
  Store(kFolder, oStart);
  plat::Identity::ThreadScope oScope(kPlain);
  FileAccessControl oFolder(kFolder, true);
  EXPECT_TRUE(oFolder.GrantAccessRights(0x120089, u"Everyone"));
  EXPECT_EQ(CountFor(Stored(kFolder), u"S-1-1-0", 0), 1);
}

TEST_F(ResourceAccessControlTest, RegistryKeyIsCreatedAndItsDescriptorKept) {
  plat::Identity::ThreadScope oScope(plat::Identity::LocalSystem());
  RegistryAccessControl oKey(Hkey_Local_Machine, u"Software\\RacTest\\Low", true);
  ASSERT_TRUE(oKey.ChangeAccessRightsAndIntegrityLevel(0xC003001F, 1, 0x1000, u"Users"));
  ASSERT_TRUE(oKey.ChangeAccessRightsAndIntegrityLevel(0xC003001F, 1, 0x1000, u"NETWORK SERVICE"));
  RegistryAccessControl oAgain(Hkey_Local_Machine, u"Software\\RacTest\\Low", false);
  DWORD dwStatus = 99;
  EXPECT_EQ(oAgain.GetIntegrityLevel(dwStatus), 0x1000u);
  EXPECT_EQ(dwStatus, 0u);
  EXPECT_EQ(FailedChecks(), 0);
}

}  // namespace
