#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <algorithm>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "CXString.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
#include "OperatingSystem.h"
#include "PlatformComputerName.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformLogon.h"
#include "PlatformProcess.h"
#include "PlatformSecurity.h"
#include "PlatformTokens.h"
#include "Registry.h"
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

// The logon session is that of the token the thread acts with: a thread
// acting as another account has none of the workstation user's sessions.
TEST_F(UserLogonTimeTest, TheSessionIsThatOfTheThreadsToken) {
  SetLogon(0x44444444u, 0x01DD0000u);
  struct Case {
    const char* pszWhat;
    plat::Identity oActingAs;
    bool fFound;
  };
  const Case kCases[] = {
      {"the process's own account", plat::Identity::Process(), true},
      {"another account", plat::Identity::Account(u"logon-other", false), false},
      {"the local system account", plat::Identity::LocalSystem(), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    plat::Identity::ThreadScope oScope(c.oActingAs);
    const FILETIME ft = User::GetCurrentUserLogonTime(true);
    EXPECT_TRUE(Same(ft, c.fFound ? FILETIME{0x44444444u, 0x01DD0000u} : FILETIME{0, 0}));
  }
}

TEST(User, FullComputerNameIsTheComputersName) {
  std::vector<WCHAR> v(32767, 0);
  DWORD cch = 32767;
  ASSERT_TRUE(GetComputerNameW(v.data(), &cch));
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

TEST_F(UserRegistryTest, BooleansNamesAndMissingKeys) {
  User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));
  oUser.StoreUserDataBooleanInRegistry(CXString(u"Flags"), CXString(u"On"), false, true, true);
  DWORD dwType = 0;
  std::vector<BYTE> vData;
  ASSERT_TRUE(regkeytest::ReadRaw(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Flags", u"On", &dwType,
                                  &vData));
  EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(vData, std::vector<BYTE>{1});
  EXPECT_TRUE(oUser.GetUserDataBooleanFromRegistry(CXString(u"Flags"), CXString(u"On"), false, true));

  // Reads under a missing key give the default and create nothing.
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Absent"), CXString(u"N"), 3, true), 3);
  EXPECT_FALSE(oUser.DoesUserDataExistInRegistry(CXString(u"Absent"), CXString(u"N"), true, false));
  std::vector<CXString> vNames = {CXString(u"stale")};
  oUser.EnumUserKeyNames(CXString(u"Absent"), vNames, true);
  EXPECT_TRUE(vNames.empty());
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Absent"));

  oUser.StoreUserDataLongInRegistry(CXString(u"Tree\\Leaf"), CXString(u"N"), false, 1, true);
  oUser.StoreUserDataLongInRegistry(CXString(u"Tree"), CXString(u"M"), false, 2, true);
  oUser.EnumUserKeyNames(CXString(u"Tree"), vNames, true);
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(regkeytest::Str(vNames[0]), u"Leaf");
  oUser.EnumUserValueNames(CXString(u"Tree"), vNames, true);
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(regkeytest::Str(vNames[0]), u"M");
  // A key with subkeys stays.
  oUser.DeleteUserKeyInRegistry(CXString(u"Tree"), true);
  EXPECT_TRUE(regkeytest::KeyExists(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Tree\\Leaf"));
  oUser.DeleteUserKeyInRegistry(CXString(u"Tree\\Leaf"), true);
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Tree\\Leaf"));
}

TEST_F(UserRegistryTest, MachineValuesInTheSpoolerAreWrittenAsTheSpoolerAndTheClientComesBack) {
  const plat::Identity oProcess = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const plat::Identity oClient = plat::Identity::Account(u"spooler-client", false);
  plat::Identity::SetThread(oClient);
  User oUser(Hkey_Local_Machine, CXString(u"PrinterDriver"));
  oUser.StoreDataLongInHklmRegistry(CXString(u"Machine"), CXString(u"N"), false, 12, true);
  EXPECT_EQ(plat::Identity::Current().Sid(), oClient.Sid());
  EXPECT_EQ(oUser.GetDataLongFromHklmRegistry(CXString(u"Machine"), CXString(u"N"), 0, true), 12);
  oUser.StoreDataStringInHklmRegistry(CXString(u"Machine"), CXString(u"S"), false, CXString(u"v"), true);
  EXPECT_EQ(regkeytest::Str(oUser.GetDataStringFromHklmRegistry(CXString(u"Machine"), CXString(u"S"), CXString(),
                                                                true)),
            u"v");
  // A failing store (a key name component beyond the registry's limit) also
  // gives the client back.
  oUser.StoreDataLongInHklmRegistry(CXString(std::u16string(300, u'k').c_str()), CXString(u"N"), false, 1, true);
  EXPECT_EQ(plat::Identity::Current().Sid(), oClient.Sid());
  // The user hive keeps the client's identity.
  User oClientUser(Hkey_Current_User, CXString(u"PrinterDriver"));
  oClientUser.StoreUserDataLongInRegistry(CXString(u"Own"), CXString(u"N"), false, 5, true);
  EXPECT_TRUE(regkeytest::KeyExists(HKEY_USERS, (oClient.Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\Own").c_str()));
  plat::Identity::RevertThread();
  plat::SetProcessKind(plat::ProcessKind::Application);
  plat::Identity::SetProcess(oProcess);
  DWORD dwType = 0;
  std::vector<BYTE> vData;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\Machine", u"N",
                                  &dwType, &vData));
}

}  // namespace

namespace {

TEST_F(UserLogonTimeTest, OnlyAnInteractiveLogonOfTheWorkstationUserCounts) {
  SetLogon(0x33333333u, 0x01DC0000u);
  CXString csUser;
  ASSERT_TRUE(User::GetCurrentUserName(csUser));
  EXPECT_EQ(regkeytest::Str(csUser), plat::Identity::Process().UserName());
  EXPECT_EQ(regkeytest::Str(User::GetUserNameW()), plat::Identity::Process().UserName());
  CXString csDomain;
  ASSERT_TRUE(User::GetCurrentUsersDomain(csDomain));
  EXPECT_EQ(csDomain.Compare(User::GetFullComputerName()), 0);

  const std::u16string strUser = plat::Identity::Process().UserName();
  struct Case {
    const char* pszWhat;
    std::u16string strAccount;
    ULONG ulType;
    bool fFound;
  };
  const Case kCases[] = {
      {"service logon", strUser, LOGON_TYPE_SERVICE, false},
      {"another account", u"someone-else", LOGON_TYPE_INTERACTIVE, false},
      {"remote interactive", strUser, LOGON_TYPE_REMOTE_INTERACTIVE, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    plat::SetLogonSessionAccountForTesting(c.strAccount.c_str(), c.ulType);
    const FILETIME ft = User::GetCurrentUserLogonTime(true);
    EXPECT_EQ(Same(ft, FILETIME{0x33333333u, 0x01DC0000u}), c.fFound);
    if (!c.fFound) {
      EXPECT_TRUE(Same(ft, FILETIME{0, 0}));
    }
  }
  plat::SetLogonSessionAccountForTesting(nullptr, LOGON_TYPE_INTERACTIVE);
}

TEST(User, TemporaryFilesAreNewEmptyAndNamedByThePrefix) {
  User oUser;
  const CXString csFirst = oUser.GetTempFileNameW();
  const CXString csSecond = oUser.GetTempFileNameW();
  ASSERT_FALSE(csFirst.IsEmpty());
  EXPECT_NE(csFirst.Compare(csSecond), 0);
  for (const CXString& cs : {csFirst, csSecond}) {
    const int iSlash = cs.ReverseFind(u'\\');
    EXPECT_EQ(cs.Mid(iSlash + 1, 3).Compare(u"RVK"), 0);
    WIN32_FILE_ATTRIBUTE_DATA oData{};
    ASSERT_TRUE(GetFileAttributesExW(cs.GetLpcwstr(), GetFileExInfoStandard, &oData));
    EXPECT_EQ(oData.nFileSizeLow, 0u);
    DeleteFileW(cs.GetLpcwstr());
  }
}

TEST(User, AdministratorsAreFoundThroughTheLinkedTokenOfAFilteredToken) {
  const plat::Identity oProcess = plat::Identity::Process();
  struct Case {
    const char* pszWhat;
    bool fAdministrator;
    bool fFiltered;
    bool fThreadAdmin;
    bool fUserAdmin;
  };
  const Case kCases[] = {
      {"filtered administrator", true, true, false, true},
      {"elevated administrator", true, false, true, true},
      {"standard user", false, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    plat::Identity::SetProcess(plat::Identity::Account(u"account", c.fAdministrator));
    plat::SetProcessTokenFilteredForTesting(c.fFiltered);
    EXPECT_EQ(User::IsThreadRunningAsAdmin(), c.fThreadAdmin);
    EXPECT_EQ(User::IsUserAdmin(), c.fUserAdmin);
    EXPECT_FALSE(User::IsThreadRunningAsGuest());
  }
  // An impersonating thread: the thread test answers for the client, the
  // user test for the process's account.
  plat::Identity::SetProcess(plat::Identity::Account(u"account", true));
  plat::SetProcessTokenFilteredForTesting(false);
  {
    plat::Identity::ThreadScope oClient(plat::Identity::Account(u"Guest", false));
    EXPECT_FALSE(User::IsThreadRunningAsAdmin());
    EXPECT_TRUE(User::IsThreadRunningAsGuest());
  }
  plat::Identity::SetProcess(oProcess);
}

}  // namespace

namespace {

// CRC-32 (zlib) combined with the ELF hash of the same bytes, 0 made 1.
DWORD ReferenceHash(const std::u16string& text) {
  std::vector<BYTE> v;
  for (char16_t c : text) v.push_back(BYTE(c)), v.push_back(BYTE(c >> 8));
  const DWORD dwCrc = static_cast<DWORD>(crc32(0L, v.data(), static_cast<uInt>(v.size())));
  DWORD dwElf = 0;
  for (BYTE b : v) {
    dwElf = (dwElf << 4) + b;
    const DWORD dwHigh = dwElf & 0xF0000000u;
    if (dwHigh != 0) dwElf ^= dwHigh >> 24;
    dwElf &= ~dwHigh;
  }
  const DWORD dw = dwCrc ^ dwElf;
  return dw == 0 ? 1 : dw;
}

TEST_F(UserRegistryTest, CacheLocationsAreNamedPerUserAndPrinter) {
  const CXString csBase = User::GetCurrentUsersLowIntegrityFolderPath(true, false);
  EXPECT_TRUE(regkeytest::Str(csBase).find(u"\\Ordan\\PrinterDriver\\V5.0\\Low2\\") != std::u16string::npos);
  EXPECT_EQ(regkeytest::Str(User::GetSpoolersLowIntegrityFolderPath(false)).substr(csBase.GetLength() -
                                                                                   plat::Identity::Current().Sid().size()),
            u"S-1-5-XX\\");
  // The system account shares the spooler's key and folder.
  {
    plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
    EXPECT_EQ(User::GetCurrentUsersLowIntegrityFolderPath(false, true).Compare(
                  User::GetSpoolersLowIntegrityFolderPath(true)),
              0);
    EXPECT_EQ(User::GetCurrentUsersLowIntegrityRegKeyName().Compare(User::GetSpoolersLowIntegrityRegKeyName()), 0);
  }
  _HKEYREGISTRY_ eHive = Hkey_Current_User;
  CXString csKey;
  User::GetCurrentUsersRegKeyForPtPcCache(nullptr, u"Office Printer", eHive, csKey);
  EXPECT_EQ(eHive, Hkey_Local_Machine);
  const std::u16string strKey = regkeytest::Str(csKey);
  EXPECT_EQ(strKey.rfind(regkeytest::Str(User::GetCurrentUsersLowIntegrityRegKeyName()), 0), 0u);
  EXPECT_EQ(strKey.substr(strKey.size() - 10), u"\\PtPcCache");

  // A base folder without its backslash gets one before the printer key.
  CXString csPrinter(u"P1");
  LONG lError = 7;
  const CXString csFolder = User::GetCurrentUsersFolderPathForPtPcCache(nullptr, csPrinter, false, lError, u"C:\\Base");
  EXPECT_EQ(lError, 0);
  EXPECT_EQ(regkeytest::Str(csFolder).rfind(u"C:\\Base\\", 0), 0u);

  // The merge cache: one name and folder for a key in any letter case.
  CXString csUpper(u"Model-KEY"), csLower(u"model-key");
  EXPECT_EQ(User::GetCurrentUsersDevmodeMergeCacheFileName(csUpper).Compare(
                User::GetCurrentUsersDevmodeMergeCacheFileName(csLower)),
            0);
  std::u16string strExpected = u"l2c_";
  char sz[16];
  snprintf(sz, sizeof(sz), "%x", ReferenceHash(u"model-key"));
  for (const char* p = sz; *p; ++p) strExpected.push_back(char16_t(*p));
  strExpected += u".cache";
  EXPECT_EQ(regkeytest::Str(User::GetCurrentUsersDevmodeMergeCacheFileName(csUpper)), strExpected);
  const CXString csPath = User::GetCurrentUsersDevmodeMergeCacheFileNameAndPath(csUpper, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(csPath.Compare(User::GetCurrentUsersDevmodeMergeCacheFileNameAndPath(csLower, nullptr, nullptr, nullptr,
                                                                                false)),
            0);
  EXPECT_TRUE(regkeytest::Str(csPath).find(u"\\model-key\\MergedDms\\l2c_") != std::u16string::npos);

  // Where only the previous folder tree exists, the clean-up removes it.
  const std::u16string strCurrent = regkeytest::Str(csBase).substr(0, regkeytest::Str(csBase).find(u"\\Low2\\"));
  const std::u16string strOld = strCurrent + u"\\Low\\someone";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CXString(strOld.c_str())));
  User::DeleteExistingLowIntegrityFolderAtInstall();
  EXPECT_EQ(GetFileAttributesW((strCurrent + u"\\Low").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(strCurrent.c_str()), INVALID_FILE_ATTRIBUTES);
}


bool IsMergeCacheFolder(const CXString& krcsPath) {
  const DWORD dwAttributes = GetFileAttributesW(krcsPath.GetLpcwstr());
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST_F(UserRegistryTest, AMergeCacheKeyIsAFolderNameOnlyWhenItIsOne) {
  const CXString csBase = User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false);
  const CXString csAbove = csBase.Left(csBase.ReverseFind(u'\\'));
  const struct {
    const char16_t* pszKey;
    bool fComponent;
  } kaCases[] = {
      {u"Model-Key", true},  {u"a b.c", true},     {u"", false},    {u".", false},
      {u"..", false},        {u". .", false},     {u"a\\b", false}, {u"a/b", false},
      {u"..\\..\\x", false}, {u"../../x", false}, {u"c:x", false},  {u"a\tb", false},
  };
  for (size_t i = 0; i < sizeof(kaCases) / sizeof(kaCases[0]); ++i) {
    const auto& c = kaCases[i];
    SCOPED_TRACE(i);
    for (bool fNamed : {false, true}) {
      SCOPED_TRACE(fNamed ? "named folder" : "user's folder");
      CXString csKey(c.pszKey);
      const CXString csPath =
          User::GetCurrentUsersDevmodeMergeCacheFileNameAndPath(csKey, nullptr, fNamed ? u"Named" : nullptr, nullptr, true);
      CXString csLower(c.pszKey);
      csLower.MakeLower();
      const CXString csFolder = fNamed ? csBase + u"\\Named\\" : User::GetCurrentUsersLowIntegrityFolderPath(true, true);
      const CXString csMiddle = c.fComponent ? csLower + u"\\MergedDms\\" : CXString(u"MergedDms\\");
      EXPECT_EQ(regkeytest::Str(csPath),
                regkeytest::Str(csFolder + csMiddle + User::GetCurrentUsersDevmodeMergeCacheFileName(csKey)));
      EXPECT_TRUE(IsMergeCacheFolder(csPath.Left(csPath.ReverseFind(u'\\'))));
    }
  }
  EXPECT_FALSE(IsMergeCacheFolder(csAbove + u"\\x"));
}

TEST_F(UserRegistryTest, LowIntegrityKeyAndFoldersGetTheirRightsAndLabel) {
  plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
  ASSERT_TRUE(User::CreateBaseLowIntegrityRegSubkeyAndSetAccessControl());
  plat::ObjectSecurity oKey;
  HKEY hLow = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\Low", 0, KEY_READ, &hLow), 0);
  std::u16string strKeyObject;
  ASSERT_TRUE(plat::KeySecurityObjectName(hLow, strKeyObject));
  RegCloseKey(hLow);
  ASSERT_TRUE(plat::PlatformSecurity::Read(strKeyObject, oKey));
  EXPECT_TRUE(oKey.hasLabel);
  EXPECT_EQ(oKey.labelLevel, 0x1000u);

  const std::u16string strUsers = regkeytest::Str(User::GetCurrentUsersLowIntegrityFolderPath(true, false));
  const CXString csLow(strUsers.substr(0, strUsers.rfind(u'\\')).c_str());
  const CXString csUser = csLow + u"\\S-1-5-21-1-2-3-4";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(csUser));
  CXString csArgument = csLow + u"\\";
  ASSERT_TRUE(User::SetBaseLowIntegrityFolderPathAccessControl(csArgument));
  plat::ObjectSecurity oFolder;
  ASSERT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(csLow), oFolder));
  EXPECT_EQ(oFolder.labelLevel, 0x1000u);
  struct Expected {
    const char16_t* sid;
    BYTE type, flags;
    DWORD mask;
  } expected[] = {
      {u"S-1-1-0", 1, 0x3, 0x20},
      {u"S-1-5-32-545", 0, 0x0, 0x1200A5},  // no reach into another user's folder
      {u"S-1-3-0", 0, 0xB, 0x1F01FF},
      {u"S-1-5-20", 0, 0x3, 0x1301DF},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.sid, e.sid + std::char_traits<char16_t>::length(e.sid)));
    bool fFound = false;
    for (const auto& a : oFolder.dacl)
      if (a.sid == e.sid && a.type == e.type && !(a.flags & 0x10)) {
        fFound = true;
        EXPECT_EQ(a.flags, e.flags);
        EXPECT_EQ(a.mask, e.mask);
      }
    EXPECT_TRUE(fFound);
  }
  // Again changes nothing: one entry per trustee and direction.
  const size_t cEntries = oFolder.dacl.size();
  ASSERT_TRUE(User::SetBaseLowIntegrityFolderPathAccessControl(csArgument));
  ASSERT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(csLow), oFolder));
  EXPECT_EQ(oFolder.dacl.size(), cEntries);

  // Every folder of the versioned tree, users' folders included, gets its own denial.
  ASSERT_TRUE(User::RemoveExecutePermissionOnExistingLowIntegrityFolderV5AtInstall());
  plat::ObjectSecurity oUserFolder;
  ASSERT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(csUser), oUserFolder));
  ASSERT_FALSE(oUserFolder.dacl.empty());
  EXPECT_EQ(oUserFolder.dacl.front().sid, u"S-1-1-0");
  EXPECT_EQ(oUserFolder.dacl.front().type, 1);
}

}  // namespace

namespace {

TEST(User, DomainNamesFailOutsideADomainAndTheProfileIsTheProcessUsers) {
  CXString csDomain(u"kept"), csUpn(u"kept");
  EXPECT_FALSE(User::GetFullyQualifyDomainName(csDomain));
  EXPECT_EQ(csDomain.Compare(u"kept"), 0);
  EXPECT_FALSE(User::GetUserPrincipalName(csUpn));
  EXPECT_EQ(csUpn.Compare(u"kept"), 0);
  User oUser;
  EXPECT_EQ(regkeytest::Str(oUser.getUserProfileDirectory()), u"C:\\Users\\" + plat::Identity::Process().UserName());
  EXPECT_EQ(regkeytest::Str(oUser.GetUserApplicationDirectory()).empty(), false);
}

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
