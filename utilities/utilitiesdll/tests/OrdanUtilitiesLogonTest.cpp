#include <gtest/gtest.h>

#include "../../storage/tests/LowRightsStorageTestSupport.h"
#include "LowRightsStorage.h"
#include "OrdanUtilities.h"
#include "PlatformLogon.h"

namespace {

class LogonTimeChangeTest : public lrstest::StorageTest {
 protected:
  void TearDown() override {
    plat::SetLogonTimeForTesting(nullptr);
    plat::SetLogonSessionUnavailableForTesting(false);
    StorageTest::TearDown();
  }
  static void SetLogon(DWORD dwLow, DWORD dwHigh) {
    const FILETIME ft{dwLow, dwHigh};
    plat::SetLogonTimeForTesting(&ft);
  }
};

TEST_F(LogonTimeChangeTest, FirstLookPerAreaSeesAChangeThenNoneUntilTheNextLogon) {
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Lobby", u"phase1started");
  LowRightsStorage oStorage(u"Lobby", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  SetLogon(0x89ABCDEFu, 0x01DA1234u);

  EXPECT_TRUE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"AccountIDSource"), true));
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"AccountIDSource"), true));
  EXPECT_EQ(oStorage.GetLongValue(u"AccountIDSource", u"LastLogonLow", 0), static_cast<LONG>(0x89ABCDEFu));
  EXPECT_EQ(oStorage.GetLongValue(u"AccountIDSource", u"LastLogonHigh", 0), static_cast<LONG>(0x01DA1234u));
  // Each area keeps its own record.
  EXPECT_TRUE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"PrivateConfiguration"), false));
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"PrivateConfiguration"), false));

  // A new logon: seen only by a fresh query, since the process keeps its time.
  SetLogon(0x00000001u, 0x01DA1235u);
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"AccountIDSource"), false));
  EXPECT_TRUE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"AccountIDSource"), true));
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"AccountIDSource"), true));
  EXPECT_TRUE(OrdanUtilities::DidLogonTimeChange(&oStorage, CXString(u"PrivateConfiguration"), false));
}

TEST_F(LogonTimeChangeTest, NoStorageNoApplicationOrNoLogonDataMeansNoChange) {
  SetLogon(0x12345678u, 0x01DA0000u);
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(nullptr, CXString(u"Area"), true));

  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oSpooler(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oSpooler, CXString(u"Area"), true));
  EXPECT_EQ(oSpooler.GetLongValue(u"Area", u"LastLogonLow", 3), 3);

  SetKind(plat::ProcessKind::SplWow64);
  EXPECT_TRUE(OrdanUtilities::DidLogonTimeChange(&oSpooler, CXString(u"Area"), true));

  SetKind(plat::ProcessKind::Application);
  plat::SetLogonSessionUnavailableForTesting(true);
  EXPECT_FALSE(OrdanUtilities::DidLogonTimeChange(&oSpooler, CXString(u"Other"), true));
  EXPECT_EQ(oSpooler.GetLongValue(u"Other", u"LastLogonLow", 3), 3);
}

}  // namespace
