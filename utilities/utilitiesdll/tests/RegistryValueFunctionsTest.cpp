#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "Identity.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// The raw value below a root key; false when it cannot be read.
bool ReadRaw(HKEY hRoot, const std::u16string& path, const char16_t* value, DWORD* type,
             std::vector<BYTE>* data) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(hRoot, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  DWORD cb = 0;
  LONG status = RegQueryValueExW(h, value, nullptr, type, nullptr, &cb);
  if (status == ERROR_SUCCESS) {
    data->assign(cb, 0);
    status = RegQueryValueExW(h, value, nullptr, type, data->data(), &cb);
  }
  RegCloseKey(h);
  return status == ERROR_SUCCESS;
}

class RegistryValueFunctionsTest : public dbgtest::FreshRootTest {
 protected:
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    dbgtest::FreshRootTest::TearDown();
  }
};

const CXString kValuesPath(u"Software\\Ordan\\Tests\\Values");

}  // namespace

TEST_F(RegistryValueFunctionsTest, WrittenValuesHaveTheirTypesAndReadBack) {
  using namespace OrdanUtilities;
  for (const _HKEYREGISTRY_ hive : {Hkey_Current_User, Hkey_Local_Machine}) {
    SCOPED_TRACE(int(hive));
    const HKEY hRoot = hive == Hkey_Current_User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    SetEnabledState(hive, kValuesPath, CXString(u"Flag"), true, true);
    Write32BitValueIntoRegistry(hive, kValuesPath, CXString(u"Dword"), 0xFFFFFFF0u, true);
    Write64BitValueIntoRegistry(hive, kValuesPath, CXString(u"Qword"), -5, true);
    WriteStringValueIntoRegistry(hive, kValuesPath, CXString(u"Text"), CXString(u"hello"), true);

    const struct {
      const char16_t* name;
      DWORD type;
      size_t size;
    } expected[] = {
        {u"Flag", REG_BINARY, 1}, {u"Dword", REG_DWORD, 4}, {u"Qword", REG_QWORD, 8}, {u"Text", REG_SZ, 12}};
    for (const auto& e : expected) {
      DWORD type = 0;
      std::vector<BYTE> data;
      ASSERT_TRUE(ReadRaw(hRoot, Str(kValuesPath), e.name, &type, &data));
      EXPECT_EQ(type, e.type);
      EXPECT_EQ(data.size(), e.size);
    }
    EXPECT_TRUE(GetEnabledState(hive, kValuesPath, CXString(u"Flag"), false, true));
    EXPECT_EQ(Get32BitValueFromRegistry(hive, kValuesPath, CXString(u"Dword"), 1, true), 0xFFFFFFF0u);
    EXPECT_EQ(Get64BitValueFromRegistry(hive, kValuesPath, CXString(u"Qword"), 1, true), -5);
    EXPECT_EQ(Str(GetStringValueFromRegistry(hive, kValuesPath, CXString(u"Text"), CXString(u"d"), true)),
              u"hello");

    EXPECT_TRUE(DeleteRegistryValue(hive, kValuesPath, CXString(u"Text"), true));
    EXPECT_FALSE(DeleteRegistryValue(hive, kValuesPath, CXString(u"Text"), true));
    EXPECT_EQ(Str(GetStringValueFromRegistry(hive, kValuesPath, CXString(u"Text"), CXString(u"d"), true)), u"d");
  }
}

TEST_F(RegistryValueFunctionsTest, ReadersGiveTheirDefaults) {
  using namespace OrdanUtilities;
  const CXString missing(u"Software\\Ordan\\Tests\\Missing");
  EXPECT_TRUE(GetEnabledState(Hkey_Current_User, missing, CXString(u"v"), true, false));
  EXPECT_FALSE(GetEnabledState(Hkey_Current_User, missing, CXString(u"v"), false, false));
  EXPECT_EQ(Get32BitValueFromRegistry(Hkey_Current_User, missing, CXString(u"v"), 77, false), 77u);
  EXPECT_EQ(Get64BitValueFromRegistry(Hkey_Current_User, missing, CXString(u"v"), -77, false), -77);
  // A missing key gives the empty string, a missing value the default.
  EXPECT_EQ(
      Str(GetStringValueFromRegistry(Hkey_Current_User, missing, CXString(u"v"), CXString(u"dflt"), false)),
      u"");
  Write32BitValueIntoRegistry(Hkey_Current_User, kValuesPath, CXString(u"Other"), 1, false);
  EXPECT_EQ(
      Str(GetStringValueFromRegistry(Hkey_Current_User, kValuesPath, CXString(u"v"), CXString(u"dflt"), false)),
      u"dflt");
}

TEST_F(RegistryValueFunctionsTest, SwitchesOfOneKeyReadAsEachAlone) {
  using namespace OrdanUtilities;
  const CXString first(u"First");
  const CXString second(u"Second");
  struct Case {
    const char16_t* held;  // the switches the key holds, on: "1", "2", "12"; null: no key
    bool defaultFirst, defaultSecond;
  };
  const Case cases[] = {{nullptr, true, false}, {nullptr, false, true}, {u"", true, false},
                        {u"1", false, true},   {u"2", true, false},    {u"12", false, false}};
  for (const Case& c : cases) {
    const CXString path(c.held == nullptr ? u"Software\\Ordan\\Tests\\NoSwitches"
                                          : u"Software\\Ordan\\Tests\\Switches");
    if (c.held != nullptr) {
      RegDeleteTreeW(HKEY_CURRENT_USER, path.GetLpcwstr());
      Write32BitValueIntoRegistry(Hkey_Current_User, path, CXString(u"Other"), 1, true);
      for (const char16_t* p = c.held; *p != 0; ++p)
        SetEnabledState(Hkey_Current_User, path, *p == u'1' ? first : second, true, true);
    }
    bool fFirst = !c.defaultFirst;
    bool fSecond = !c.defaultSecond;
    GetEnabledStates(Hkey_Current_User, path, {{first, c.defaultFirst, fFirst}, {second, c.defaultSecond, fSecond}},
                     true);
    EXPECT_EQ(fFirst, GetEnabledState(Hkey_Current_User, path, first, c.defaultFirst, true));
    EXPECT_EQ(fSecond, GetEnabledState(Hkey_Current_User, path, second, c.defaultSecond, true));
    const std::u16string held = c.held == nullptr ? u"" : c.held;
    EXPECT_EQ(fFirst, held.find(u'1') != std::u16string::npos || c.defaultFirst);
    EXPECT_EQ(fSecond, held.find(u'2') != std::u16string::npos || c.defaultSecond);
  }
}

TEST_F(RegistryValueFunctionsTest, ValuesLandInTheHiveOfTheCallingContext) {
  using namespace OrdanUtilities;
  const plat::Identity client = plat::Identity::Account(u"printing-client", false);
  const std::u16string clientHive = client.HiveName() + u"\\" + Str(kValuesPath);
  struct Case {
    plat::ProcessKind kind;
    bool impersonating;
    HKEY root;
    std::u16string path;
  };
  const Case cases[] = {
      {plat::ProcessKind::Application, false, HKEY_CURRENT_USER, Str(kValuesPath)},
      {plat::ProcessKind::Spooler, false, HKEY_LOCAL_MACHINE, Str(kValuesPath)},
      {plat::ProcessKind::Spooler, true, HKEY_USERS, clientHive},
  };
  DWORD n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    plat::SetProcessKind(c.kind);
    {
      std::unique_ptr<plat::Identity::ThreadScope> scope;
      if (c.impersonating) scope = std::make_unique<plat::Identity::ThreadScope>(client);
      Write32BitValueIntoRegistry(GetRegistryHiveByContext(), kValuesPath, CXString(u"Where"), 100 + n, false);
      EXPECT_EQ(Get32BitValueFromRegistry(GetRegistryHiveByContext(), kValuesPath, CXString(u"Where"), 0, false),
                100 + n);
    }
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRaw(c.root, c.path, u"Where", &type, &data));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0], BYTE(100 + n));
    ++n;
  }
  // The process's own hive was written by the application only.
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, Str(kValuesPath), u"Where", &type, &data));
  EXPECT_EQ(data[0], 100);
}

TEST_F(RegistryValueFunctionsTest, DeleteRegistryKeyRemovesTheTree) {
  using namespace OrdanUtilities;
  const CXString top(u"Software\\Ordan\\Tests\\Tree");
  Write32BitValueIntoRegistry(Hkey_Current_User, top + u"\\A\\B", CXString(u"v"), 1, true);
  Write32BitValueIntoRegistry(Hkey_Current_User, top, CXString(u"v"), 1, true);
  Write32BitValueIntoRegistry(Hkey_Current_User, CXString(u"Software\\Ordan\\Tests\\Keep"), CXString(u"v"), 1,
                              true);
  EXPECT_TRUE(DeleteRegistryKey(Hkey_Current_User, top, true));
  EXPECT_EQ(Get32BitValueFromRegistry(Hkey_Current_User, top + u"\\A\\B", CXString(u"v"), 9, true), 9u);
  EXPECT_FALSE(DeleteRegistryKey(Hkey_Current_User, top, true));
  // An empty path would name the whole hive: refused, nothing is lost.
  EXPECT_FALSE(DeleteRegistryKey(Hkey_Current_User, CXString(), true));
  EXPECT_EQ(Get32BitValueFromRegistry(Hkey_Current_User, CXString(u"Software\\Ordan\\Tests\\Keep"),
                                      CXString(u"v"), 9, true),
            1u);
}

TEST_F(RegistryValueFunctionsTest, StoragePathsAndNames) {
  using OrdanUtilities::MakeStoragePath;
  const struct {
    const char16_t* base;
    const char16_t* part;
    const char16_t* expected;
  } cases[] = {{u"A", u"B", u"A\\B"},   {u"A\\", u"B", u"A\\B"}, {u"A", u".ext", u"A.ext"},
               {nullptr, u"B", u"B"},   {u"A", nullptr, u"A"},   {u"A", u"", u"A"},
               {nullptr, nullptr, u""}, {u"", u"B", u"B"}};
  for (const auto& c : cases) EXPECT_EQ(Str(MakeStoragePath(c.base, c.part)), c.expected);

  EXPECT_EQ(Str(OrdanUtilities::GetLastChosenLanguageKey()), u"LastChosenLanguage");
  EXPECT_EQ(Str(OrdanUtilities::GetAdminKey()), u"Admin");
  EXPECT_EQ(Str(OrdanUtilities::GetBWSyncKey()), u"BWSync");
  EXPECT_EQ(Str(OrdanUtilities::GetColorAccessGroupNameKey()), u"ColorAccessGroupName");
  EXPECT_EQ(Str(OrdanUtilities::GetLastChosenTabKey()), u"LastChosenTab");

  const std::u16string mine = Str(OrdanUtilities::GetUniqueMutexName(CXString(u"Lang"), CXString(u"Pkg")));
  EXPECT_NE(mine.find(u"_Lang_Pkg"), std::u16string::npos);
  plat::Identity::ThreadScope other(plat::Identity::Account(u"someone-else", false));
  EXPECT_NE(Str(OrdanUtilities::GetUniqueMutexName(CXString(u"Lang"), CXString(u"Pkg"))), mine);
}
