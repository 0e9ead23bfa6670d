#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "CXString.h"
#include "PlatformComputerName.h"
#include "PlatformLogon.h"
#include "User.h"

namespace {

class UserLogonTimeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::SetLogonTimeForTesting(nullptr);
    plat::SetLogonSessionUnavailableForTesting(false);
  }
  static void SetLogon(DWORD dwLow, DWORD dwHigh) {
    const FILETIME ft{dwLow, dwHigh};
    plat::SetLogonTimeForTesting(&ft);
  }
};

bool Same(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

TEST_F(UserLogonTimeTest, TimeIsKeptForTheProcessUntilAskedAgain) {
  SetLogon(0x11111111u, 0x01DA0000u);
  FILETIME ft{0, 0};
  ASSERT_TRUE(User::GetCurrentUserLogonTime(&ft, true));
  EXPECT_TRUE(Same(ft, FILETIME{0x11111111u, 0x01DA0000u}));

  // The platform now reports another logon: the process keeps its time...
  SetLogon(0x22222222u, 0x01DB0000u);
  EXPECT_TRUE(User::GetCurrentUserLogonTime(&ft, false));
  EXPECT_TRUE(Same(ft, FILETIME{0x11111111u, 0x01DA0000u}));
  EXPECT_TRUE(Same(User::GetCurrentUserLogonTime(false), FILETIME{0x11111111u, 0x01DA0000u}));
  // ...until it asks again, and then keeps the new one.
  EXPECT_TRUE(Same(User::GetCurrentUserLogonTime(true), FILETIME{0x22222222u, 0x01DB0000u}));
  EXPECT_TRUE(Same(User::GetCurrentUserLogonTime(false), FILETIME{0x22222222u, 0x01DB0000u}));

  // Without logon-session data a fresh query fails and leaves the output alone;
  // the kept time still answers.
  plat::SetLogonSessionUnavailableForTesting(true);
  FILETIME ftOut{7, 7};
  EXPECT_FALSE(User::GetCurrentUserLogonTime(&ftOut, true));
  EXPECT_TRUE(Same(ftOut, FILETIME{7, 7}));
  EXPECT_TRUE(Same(User::GetCurrentUserLogonTime(true), FILETIME{0, 0}));
  EXPECT_TRUE(User::GetCurrentUserLogonTime(&ftOut, false));
  EXPECT_TRUE(Same(ftOut, FILETIME{0x22222222u, 0x01DB0000u}));
  EXPECT_FALSE(User::GetCurrentUserLogonTime(nullptr, true));
}

TEST(User, FullComputerNameIsTheFullyQualifiedName) {
  std::vector<WCHAR> v(32767, 0);
  DWORD cch = 32767;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsFullyQualified, v.data(), &cch));
  const CXString cs = User::GetFullComputerName();
  EXPECT_FALSE(cs.IsEmpty());
  EXPECT_EQ(cs.Compare(v.data()), 0);
}

using UserRegistryTest = regkeytest::RegistryKeyTest;

TEST_F(UserRegistryTest, TypedValuesOfTheVersionedPathAndTheirDefaults) {
  const char16_t* kpszKey = u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration";
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, kpszKey, u"RepositoryUNCPath", REG_SZ,
                       regkeytest::Utf16Bytes(u"\\\\srv\\cfg", true));
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, kpszKey, u"CacheExpirationInMinutes", REG_DWORD, {30, 0, 0, 0});
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, kpszKey, u"ShowParseErrors", REG_BINARY, {1});
  User oUser(Hkey_Local_Machine, CXString(u"PrinterDriver"));
  const CXString csKey(u"Configuration");
  EXPECT_EQ(oUser.GetUserDataStringFromRegistry(csKey, CXString(u"RepositoryUNCPath"), CXString(), true)
                .Compare(u"\\\\srv\\cfg"),
            0);
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(csKey, CXString(u"CacheExpirationInMinutes"), 1440, true), 30);
  EXPECT_TRUE(oUser.GetUserDataBooleanFromRegistry(csKey, CXString(u"ShowParseErrors"), false, true));

  // Missing values, a missing key and the unversioned path give the defaults.
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(csKey, CXString(u"Missing"), 1440, true), 1440);
  EXPECT_EQ(
      oUser.GetUserDataLongFromRegistry(CXString(u"Nowhere"), CXString(u"CacheExpirationInMinutes"), 5, true),
      5);
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(csKey, CXString(u"CacheExpirationInMinutes"), 5, false), 5);
  EXPECT_EQ(
      oUser.GetUserDataStringFromRegistry(csKey, CXString(u"Missing"), CXString(u"d"), true).Compare(u"d"),
      0);
  EXPECT_FALSE(oUser.GetUserDataBooleanFromRegistry(csKey, CXString(u"Missing"), false, true));
}

}  // namespace

namespace {

TEST_F(UserRegistryTest, LongsAndTextsAreStoredInTheirNewSubKey) {
  User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));
  oUser.StoreUserDataLongInRegistry(CXString(u"Fresh\\Sub"), CXString(u"Count"), false, -42, true);
  oUser.StoreUserDataStringInRegistry(CXString(u"Fresh\\Sub"), CXString(u"Name"), false, CXString(u"text"), true);
  EXPECT_EQ(-42, oUser.GetUserDataLongFromRegistry(CXString(u"Fresh\\Sub"), CXString(u"Count"), 7, true));
  EXPECT_EQ(u"text", regkeytest::Str(oUser.GetUserDataStringFromRegistry(CXString(u"Fresh\\Sub"), CXString(u"Name"),
                                                                         CXString(), true)));
  EXPECT_EQ(7, oUser.GetUserDataLongFromRegistry(CXString(u"Fresh\\Sub"), CXString(u"Count"), 7, false));
  const CXString csTemp = User::GetTempFolderPath();
  ASSERT_FALSE(csTemp.IsEmpty());
  EXPECT_EQ(u'\\', csTemp[csTemp.GetLength() - 1]);
}

}  // namespace

namespace {

TEST_F(UserRegistryTest, SubKeyNamesAreListedAndAMissingKeyListsNone) {
  User oUser(CXString(u"PrinterDriver"));
  std::vector<CXString> vNames{CXString(u"stale")};
  oUser.EnumUserKeyNames(CXString(u"Ordan Custom Paper Sizes"), vNames, false);
  EXPECT_TRUE(vNames.empty());
  for (const char16_t* psz : {u"Photo", u"Banner"})
    oUser.StoreUserDataLongInRegistry(CXString(u"Ordan Custom Paper Sizes\\") + CXString(psz), CXString(u"W"), false, 1,
                                      false);
  oUser.StoreUserDataLongInRegistry(CXString(u"Ordan Custom Paper Sizes"), CXString(u"NotAKey"), false, 1, false);
  oUser.EnumUserKeyNames(CXString(u"Ordan Custom Paper Sizes"), vNames, false);
  std::vector<std::u16string> vText;
  for (const CXString& cs : vNames) vText.push_back(regkeytest::Str(cs));
  std::sort(vText.begin(), vText.end());
  EXPECT_EQ(vText, (std::vector<std::u16string>{u"Banner", u"Photo"}));
}

}  // namespace
