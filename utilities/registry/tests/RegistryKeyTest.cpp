#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "OrdanPortMonitor.h"
#include "RegistryKey.h"
#include "RegistryKeyTestSupport.h"
#include "ResourceAccessControl.h"

using namespace regkeytest;

namespace {

using HKeyRegistry::_HKEYREGISTRY_;

bool Contains(const std::vector<CXString>& v, const char16_t* name) {
  return std::any_of(v.begin(), v.end(), [&](const CXString& s) { return s.Compare(name) == 0; });
}

class RegistryKeyHives : public RegistryKeyTest {};

// Every hive reaches its root and the maker's path below it; a child made
// there reads, lists and deletes like any other key.
TEST_F(RegistryKeyHives, CreateOpenEnumerateDeleteThroughEachHive) {
  const std::u16string sid = plat::Identity::Process().Sid();
  struct Case {
    _HKEYREGISTRY_ eHive;
    HKEY hRoot;
    std::u16string parentPath;  // where the child "T" lands, below hRoot
    std::u16string nameBelowRoot = u"T";
  };
  const std::vector<Case> cases = {
      {HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage, HKEY_LOCAL_MACHINE,
       u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage"},
      {HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User, HKEY_LOCAL_MACHINE,
       u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" + sid},
      {HKeyRegistry::Hkey_Local_Machine_Ordan, HKEY_LOCAL_MACHINE, u"Software\\Ordan"},
      {HKeyRegistry::Hkey_Local_Machine_Printer_Driver, HKEY_LOCAL_MACHINE,
       u"Software\\Ordan\\PrinterDriver"},
      {HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, HKEY_LOCAL_MACHINE,
       u"Software\\Ordan\\PrinterDriver\\V5.0"},
      {HKeyRegistry::Hkey_Current_User_Ordan, HKEY_CURRENT_USER, u"Software\\Ordan"},
      {HKeyRegistry::Hkey_Current_User_Printer_Driver, HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver"},
      {HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, HKEY_CURRENT_USER,
       u"Software\\Ordan\\PrinterDriver\\V5.0"},
      {HKeyRegistry::Hkey_Current_User, HKEY_CURRENT_USER, u""},
      {HKeyRegistry::Hkey_Classes_Root, HKEY_CLASSES_ROOT, u""},
      {HKeyRegistry::Hkey_Users, HKEY_USERS, sid, sid + u"\\T"},
      {HKeyRegistry::Hkey_Local_Machine, HKEY_LOCAL_MACHINE, u""},
      {HKeyRegistry::Hkey_Current_Config, HKEY_CURRENT_CONFIG, u""},
      {HKeyRegistry::Hkey_Current_User_Local_Settings, HKEY_CURRENT_USER_LOCAL_SETTINGS, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.eHive));
    const CXString csName(c.nameBelowRoot.c_str());
    const std::u16string rawPath = c.parentPath.empty() ? u"T" : c.parentPath + u"\\T";
    {
      RegistryKey oRoot(c.eHive);
      LONG lStatus = -1;
      std::unique_ptr<RegistryKey> apoChild =
          RegistryKey::CreateRegistryKey(oRoot, csName, KEY_ALL_ACCESS, lStatus, false);
      ASSERT_TRUE(apoChild) << lStatus;
      EXPECT_EQ(0, lStatus);
      EXPECT_EQ(HKeyRegistry::Hkey_Open_Handle, apoChild->GetHKeyRegistry());
      apoChild->SetLongValue(CXString(u"V"), 7);
    }
    DWORD dwType = 0;
    std::vector<BYTE> vData;
    ASSERT_TRUE(ReadRaw(c.hRoot, rawPath.c_str(), u"V", &dwType, &vData));
    EXPECT_EQ(DWORD(REG_DWORD), dwType);
    EXPECT_EQ((std::vector<BYTE>{7, 0, 0, 0}), vData);

    // Reopened for reading from a new root.
    RegistryKey oRoot(c.eHive);
    std::unique_ptr<RegistryKey> apoChild;
    LONG lStatus = -1;
    ASSERT_TRUE(RegistryKey::OpenRegistryKey(apoChild, oRoot, csName, KEY_READ, lStatus));
    EXPECT_EQ(7, apoChild->GetLongValue(CXString(u"V"), -1));

    // Listed by its parent, then deleted through it.
    RegistryKey oParentRoot(c.eHive);
    std::unique_ptr<RegistryKey> apoParent;
    const CXString csParent = c.eHive == HKeyRegistry::Hkey_Users ? CXString(sid.c_str()) : CXString();
    ASSERT_TRUE(RegistryKey::OpenRegistryKey(apoParent, oParentRoot, csParent, KEY_ALL_ACCESS, lStatus));
    std::vector<CXString> vNames;
    EXPECT_TRUE(apoParent->EnumKeyNames(vNames));
    EXPECT_TRUE(Contains(vNames, u"T"));
    EXPECT_TRUE(apoParent->AnySubKeysExist());
    EXPECT_GE(apoParent->GetCountOfSubKeys(), 1);
    apoChild.reset();
    EXPECT_EQ(0, apoParent->DeleteKey(CXString(u"T")));
    EXPECT_FALSE(KeyExists(c.hRoot, rawPath.c_str()));
  }
}

TEST_F(RegistryKeyHives, HivesWithoutAUsableRootFailWithoutAKey) {
  for (_HKEYREGISTRY_ eHive : {HKeyRegistry::Hkey_Port_Monitor_Key, HKeyRegistry::Hkey_Performance_Data,
                               HKeyRegistry::Hkey_Performance_Text, HKeyRegistry::Hkey_Performance_Nls_Text,
                               HKeyRegistry::Hkey_Dyn_Data, HKeyRegistry::Hkey_None}) {
    SCOPED_TRACE(static_cast<int>(eHive));
    RegistryKey oRoot(eHive);
    LONG lStatus = 0;
    EXPECT_FALSE(RegistryKey::CreateRegistryKey(oRoot, CXString(u"T"), KEY_ALL_ACCESS, lStatus, false));
    EXPECT_EQ(ERROR_INVALID_HANDLE, lStatus);
    std::unique_ptr<RegistryKey> apoChild;
    EXPECT_FALSE(RegistryKey::OpenRegistryKey(apoChild, oRoot, CXString(u"T"), KEY_READ, lStatus));
    EXPECT_FALSE(apoChild);
  }
}

// A given handle serves only Hkey_Open_Handle (a connected registry, say);
// any other hive goes to its own root at first use.
TEST_F(RegistryKeyHives, RootsMadeWithAHandle) {
  HKEY hConnected = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegConnectRegistryW(u"localhost", HKEY_LOCAL_MACHINE, &hConnected));
  {
    RegistryKey oRemote(HKeyRegistry::Hkey_Open_Handle, hConnected, false, false);
    RegistryKey oKey =
        RegistryKey::CreateRegistryKey(oRemote, CXString(u"Software\\Remote"), KEY_ALL_ACCESS, false);
    oKey.SetLongValue(CXString(u"R"), 1);
  }
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Remote"));
  // The key did not own the connected handle: it still works.
  HKEY hKey = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(hConnected, u"Software\\Remote", 0, KEY_READ, &hKey));
  RegCloseKey(hKey);
  RegCloseKey(hConnected);

  HKEY hOther = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_ALL_ACCESS, &hOther));
  {
    RegistryKey oRoot(HKeyRegistry::Hkey_Current_User, hOther, false, false);
    RegistryKey oKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"Software\\Own"), KEY_ALL_ACCESS, false);
  }
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Own"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Software\\Own"));
  RegCloseKey(hOther);

  // The port monitor's hive cannot be given a handle here.
  RegistryKey oRefused(HKeyRegistry::Hkey_Port_Monitor_Key, nullptr, false, false);
  EXPECT_EQ(1,
            CountOutputLinesContaining(u"HKeyRegistry::Hkey_Port_Monitor_Key is not allowed on this call"));
}

TEST_F(RegistryKeyHives, APrefixAlreadyPresentIsNotAddedAgain) {
  WriteRaw(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration", u"X", REG_DWORD,
           {1, 0, 0, 0});
  for (const char16_t* name : {u"Configuration", u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration",
                               u"SOFTWARE\\ordan\\printerdriver\\v5.0\\CONFIGURATION"}) {
    SCOPED_TRACE(Str(CXString(name)).size());
    RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
    RegistryKey oKey(HKeyRegistry::Hkey_None);
    ASSERT_TRUE(RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(name), KEY_READ));
    EXPECT_EQ(1, oKey.GetLongValue(CXString(u"X"), 0));
  }
}

TEST_F(RegistryKeyHives, KeyPathTable) {
  const CXString sid(u"S-1-5-21-1");
  struct Case {
    _HKEYREGISTRY_ eHive;
    const char16_t* subKey;
    bool fWithSid;
    const char16_t* expected;
  };
  const Case cases[] = {
      {HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, u"", false,
       u"Software\\Ordan\\PrinterDriver\\V5.0"},
      {HKeyRegistry::Hkey_Local_Machine_Printer_Driver, u"software\\ordan\\printerdriver\\X", false,
       u"software\\ordan\\printerdriver\\X"},
      {HKeyRegistry::Hkey_Local_Machine_Ordan, u"A\\Software\\Ordan", false,
       u"Software\\Ordan\\A\\Software\\Ordan"},
      {HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, u"K", true,
       u"S-1-5-21-1\\Software\\Ordan\\PrinterDriver\\V5.0\\K"},
      {HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, u"K", false,
       u"Software\\Ordan\\PrinterDriver\\V5.0\\K"},
      {HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User, u"K", false,
       u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\S-1-5-21-1\\K"},
      {HKeyRegistry::Hkey_Current_User, u"K", true, u"K"},
      {HKeyRegistry::Hkey_Local_Machine, u"K", false, u"K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(c.expected),
              Str(OrdanPortMonitor::GetKeyPathFromHkey(c.eHive, sid, CXString(c.subKey), c.fWithSid)));
  }
  EXPECT_EQ(std::u16string(u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage"),
            Str(OrdanPortMonitor::GetKeyPathFromHkey(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User,
                                                     CXString(), CXString(), false)));
  EXPECT_EQ(HKEY_CURRENT_USER,
            OrdanPortMonitor::GetRegHkeyFromContext(HKeyRegistry::Hkey_Current_User_Printer_Driver, false));
  EXPECT_EQ(HKEY_USERS,
            OrdanPortMonitor::GetRegHkeyFromContext(HKeyRegistry::Hkey_Current_User_Printer_Driver, true));
  EXPECT_EQ(nullptr, OrdanPortMonitor::GetRegHkeyFromContext(HKeyRegistry::Hkey_Port_Monitor_Key, true));
}

// The port monitor is not available here: writes to the machine-wide areas
// take the direct route.
TEST_F(RegistryKeyHives, WithoutThePortMonitorWritesGoDirect) {
  EXPECT_FALSE(OrdanPortMonitor(false).IsOrdanPortMonitorFunctional(true));
  RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Cache"), KEY_WRITE | KEY_READ, false);
  EXPECT_EQ(HKeyRegistry::Hkey_Open_Handle, oKey.GetHKeyRegistry());
  oKey.SetStringValue(CXString(u"S"), CXString(u"direct"));
  EXPECT_TRUE(
      KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\Cache"));
}

class RegistryKeyValues : public RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    RegistryKey oRoot(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5);
    m_oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Values"), KEY_ALL_ACCESS, false);
  }
  void Raw(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    WriteRaw(HKEY_CURRENT_USER, kPath, name, type, data);
  }
  static constexpr const char16_t* kPath = u"Software\\Ordan\\PrinterDriver\\V5.0\\Values";
  RegistryKey m_oKey{HKeyRegistry::Hkey_None};
};

TEST_F(RegistryKeyValues, TypedSettersWriteTheDocumentedEncodings) {
  m_oKey.SetBooleanValue(CXString(u"B"), true);
  m_oKey.SetLongValue(CXString(u"Lng"), -2);
  m_oKey.SetLong64Value(CXString(u"Q"), 0x0102030405060708LL);
  m_oKey.SetStringValue(CXString(u"S"), CXString(u"ab"));
  m_oKey.SetStringValue(CXString(u"E"), CXString());
  m_oKey.SetBytesValue(CXString(u"Y"), ByteBuffer::createFromWordValue(0x0201));
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {u"B", REG_BINARY, {1}},
      {u"Lng", REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}},
      {u"Q", REG_QWORD, {8, 7, 6, 5, 4, 3, 2, 1}},
      {u"S", REG_SZ, {'a', 0, 'b', 0, 0, 0}},
      {u"E", REG_SZ, {0, 0}},
      {u"Y", REG_BINARY, {1, 2}},
  };
  for (const Case& c : cases) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, kPath, c.name, &type, &data));
    EXPECT_EQ(c.type, type) << Str(CXString(c.name)).size();
    EXPECT_EQ(c.data, data);
  }
  EXPECT_TRUE(m_oKey.GetBooleanValue(CXString(u"B"), false));
  EXPECT_EQ(-2, m_oKey.GetLongValue(CXString(u"Lng"), 0));
  EXPECT_EQ(0x0102030405060708LL, m_oKey.GetLong64Value(CXString(u"Q"), 0));
  EXPECT_EQ(u"ab", Str(m_oKey.GetStringValue(CXString(u"S"), CXString(u"default"))));
  // The empty text is a value, not a missing one.
  EXPECT_EQ(u"", Str(m_oKey.GetStringValue(CXString(u"E"), CXString(u"default"))));
  EXPECT_EQ((std::vector<BYTE>{1, 2}),
            static_cast<const std::vector<BYTE>&>(m_oKey.GetBytesValue(CXString(u"Y"), ByteBuffer())));
}

TEST_F(RegistryKeyValues, GettersDecodeRawBytesAndFallBackToTheirDefaults) {
  Raw(u"One", REG_DWORD, {1, 0, 0, 0});
  Raw(u"TwoFiftySix", REG_DWORD, {0, 1, 0, 0});
  Raw(u"Text", REG_SZ, Utf16Bytes(u"AB", true));
  Raw(u"Multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4), true));
  Raw(u"OneByte", REG_BINARY, {1});
  Raw(u"Odd", REG_BINARY, {'x'});

  EXPECT_TRUE(m_oKey.GetBooleanValue(CXString(u"One"), false));
  EXPECT_FALSE(m_oKey.GetBooleanValue(CXString(u"TwoFiftySix"), true));
  EXPECT_EQ(0x00420041, m_oKey.GetLongValue(CXString(u"Text"), 0));  // the first two code units
  EXPECT_EQ(std::u16string(u"a\0b\0", 4), Str(m_oKey.GetStringValue(CXString(u"Multi"), CXString())));
  EXPECT_EQ(u"", Str(m_oKey.GetStringValue(CXString(u"Odd"), CXString(u"d"))));

  // Missing values give the defaults.
  EXPECT_TRUE(m_oKey.GetBooleanValue(CXString(u"Missing"), true));
  EXPECT_EQ(-5, m_oKey.GetLongValue(CXString(u"Missing"), -5));
  EXPECT_EQ(-6, m_oKey.GetLong64Value(CXString(u"Missing"), -6));
  EXPECT_EQ(u"d", Str(m_oKey.GetStringValue(CXString(u"Missing"), CXString(u"d"))));
  EXPECT_EQ((std::vector<BYTE>{9}), static_cast<const std::vector<BYTE>&>(m_oKey.GetBytesValue(
                                        CXString(u"Missing"), ByteBuffer::createFromByteValue(9))));

  // Too short for the number: the byte buffer's exception reaches the caller.
  EXPECT_THROW(m_oKey.GetLongValue(CXString(u"OneByte"), 0), ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_THROW(m_oKey.GetLong64Value(CXString(u"One"), 0), ExceptionNotEnoughBytesForDesiredDataType);
}

TEST_F(RegistryKeyValues, ExistenceClearingAndIncrementing) {
  EXPECT_FALSE(m_oKey.DoesValueExist(CXString(u"Flag")));
  // A missing flag: the default, and the deletion is still attempted.
  EXPECT_TRUE(m_oKey.GetClearBooleanValue(CXString(u"Flag"), true));
  m_oKey.SetBooleanValue(CXString(u"Flag"), true);
  EXPECT_TRUE(m_oKey.DoesValueExist(CXString(u"flag")));
  EXPECT_TRUE(m_oKey.GetClearBooleanValue(CXString(u"Flag"), false));
  EXPECT_FALSE(m_oKey.DoesValueExist(CXString(u"Flag")));

  EXPECT_EQ(0, m_oKey.GetIncLongValue(CXString(u"Counter"), 0, 10));
  EXPECT_EQ(1, m_oKey.GetLongValue(CXString(u"Counter"), -1));
  m_oKey.SetLongValue(CXString(u"Counter"), 9);
  EXPECT_EQ(9, m_oKey.GetIncLongValue(CXString(u"Counter"), 0, 10));
  EXPECT_EQ(0, m_oKey.GetLongValue(CXString(u"Counter"), -1));
  // The largest number wraps without overflow.
  m_oKey.SetLongValue(CXString(u"Counter"), 0x7FFFFFFF);
  EXPECT_EQ(0x7FFFFFFF, m_oKey.GetIncLongValue(CXString(u"Counter"), 0, 0x7FFFFFFF));
  EXPECT_EQ(1, m_oKey.GetLongValue(CXString(u"Counter"), -1));
  EXPECT_EQ(5, m_oKey.GetIncLong64Value(CXString(u"Counter64"), 5, 7));
  EXPECT_EQ(6, m_oKey.GetLong64Value(CXString(u"Counter64"), -1));
  EXPECT_THROW(m_oKey.GetIncLongValue(CXString(u"Counter"), 0, 0), ExceptionInvalidArgument);
  EXPECT_THROW(m_oKey.GetIncLong64Value(CXString(u"Counter64"), 0, 0), ExceptionInvalidArgument);
}

TEST_F(RegistryKeyValues, ListingRenamingAndDeleting) {
  std::vector<CXString> vNames{CXString(u"stale")};
  EXPECT_FALSE(m_oKey.EnumValueNames(vNames));
  EXPECT_TRUE(vNames.empty());
  // Only the unnamed default value: nothing is listed.
  m_oKey.SetStringValue(CXString(), CXString(u"default"));
  EXPECT_FALSE(m_oKey.EnumValueNames(vNames));
  EXPECT_TRUE(vNames.empty());
  EXPECT_EQ(1, m_oKey.GetCountOfValues());

  m_oKey.SetLongValue(CXString(u"First"), 1);
  m_oKey.SetLongValue(CXString(u"Second"), 2);
  EXPECT_TRUE(m_oKey.EnumValueNames(vNames));
  EXPECT_TRUE(Contains(vNames, u"First") && Contains(vNames, u"Second"));

  // Renamed to the same name in other case: the value carries the new name.
  EXPECT_TRUE(m_oKey.RenameValue(CXString(u"First"), CXString(u"FIRST")));
  EXPECT_TRUE(m_oKey.EnumValueNames(vNames));
  EXPECT_TRUE(Contains(vNames, u"FIRST"));
  EXPECT_FALSE(Contains(vNames, u"First"));
  EXPECT_EQ(1, m_oKey.GetLongValue(CXString(u"first"), 0));
  EXPECT_TRUE(m_oKey.RenameValue(CXString(u"Second"), CXString(u"Third")));
  EXPECT_FALSE(m_oKey.DoesValueExist(CXString(u"Second")));
  EXPECT_EQ(2, m_oKey.GetLongValue(CXString(u"Third"), 0));
  EXPECT_FALSE(m_oKey.RenameValue(CXString(u"Missing"), CXString(u"Other")));

  EXPECT_EQ(0, m_oKey.DeleteValue(CXString(u"Third")));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, m_oKey.DeleteValue(CXString(u"Third")));

  // Sub-keys: a key with children is only removed as a tree.
  RegistryKey oChild = RegistryKey::CreateRegistryKey(m_oKey, CXString(u"Sub\\Leaf"), KEY_ALL_ACCESS, false);
  EXPECT_TRUE(m_oKey.AnySubKeysExist());
  EXPECT_EQ(1, m_oKey.GetCountOfSubKeys());
  EXPECT_NE(0, m_oKey.DeleteKey(CXString(u"Sub")));
  EXPECT_EQ(0, m_oKey.DeleteKeyAndSubkeys(CXString(u"Sub")));
  EXPECT_FALSE(m_oKey.AnySubKeysExist());
  EXPECT_FALSE(m_oKey.EnumKeyNames(vNames));
}

// Names of every length are listed whole, the longest beyond the room a
// listing starts with, with the unnamed default value among them.
TEST_F(RegistryKeyValues, NamesOfEveryLengthAreListedWhole) {
  std::vector<std::u16string> vWritten;
  for (const size_t kcch : {size_t(1), size_t(255), size_t(256), size_t(257), size_t(3000), size_t(16383)})
    vWritten.push_back(std::u16string(kcch - 1, u'v') + char16_t(u'a' + vWritten.size()));
  for (const std::u16string& krstr : vWritten) m_oKey.SetLongValue(CXString(krstr.c_str()), 1);
  m_oKey.SetStringValue(CXString(), CXString(u"default"));
  std::vector<CXString> vNames;
  ASSERT_TRUE(m_oKey.EnumValueNames(vNames));
  EXPECT_EQ(vWritten.size() + 1, vNames.size());
  for (const std::u16string& krstr : vWritten) EXPECT_TRUE(Contains(vNames, krstr.c_str())) << krstr.size();
  EXPECT_TRUE(Contains(vNames, u""));
  for (const size_t kcch : {size_t(1), size_t(255)}) {
    const std::u16string kstr(kcch, u'k');
    RegistryKey::CreateRegistryKey(m_oKey, CXString(kstr.c_str()), KEY_ALL_ACCESS, false);
  }
  ASSERT_TRUE(m_oKey.EnumKeyNames(vNames));
  EXPECT_EQ(2u, vNames.size());
  EXPECT_TRUE(Contains(vNames, std::u16string(255, u'k').c_str()));
}

TEST_F(RegistryKeyValues, CopiesAKeyTreeFromAnotherHive) {
  WriteRaw(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\Template\\Inner", u"N", REG_DWORD, {3, 0, 0, 0});
  EXPECT_EQ(0, m_oKey.CopyKeyAndSubkeysFrom(HKeyRegistry::Hkey_Local_Machine,
                                            CXString(u"Software\\Ordan\\Template")));
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(
      ReadRaw(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Values\\Inner", u"N", &type, &data));
  EXPECT_EQ((std::vector<BYTE>{3, 0, 0, 0}), data);
}

// Values of every size are read whole and exactly, in one query or, past the
// room of the first, by their size: none is cut, padded or taken for missing.
TEST_F(RegistryKeyValues, ValuesAroundTheFirstReadsRoomAreReadWholeAndExactly) {
  for (const size_t kcb : {size_t(0), size_t(1), size_t(4), size_t(511), size_t(512), size_t(513), size_t(70000)}) {
    SCOPED_TRACE(kcb);
    std::vector<BYTE> vData(kcb);
    for (size_t i = 0; i < kcb; ++i) vData[i] = static_cast<BYTE>(i * 7 + 3);
    Raw(u"Sized", REG_BINARY, vData);
    ByteBuffer oData(3, 0xEE);
    DWORD dwType = 0;
    ASSERT_TRUE(m_oKey.GetValue(CXString(u"Sized"), oData, &dwType));
    EXPECT_EQ(DWORD(REG_BINARY), dwType);
    EXPECT_TRUE(static_cast<const std::vector<BYTE>&>(oData) == vData) << "read " << oData.size() << " bytes";
    EXPECT_TRUE(static_cast<const std::vector<BYTE>&>(m_oKey.GetBytesValue(CXString(u"Sized"), ByteBuffer())) ==
                vData);
  }
  ByteBuffer oData(3, 0xEE);
  EXPECT_FALSE(m_oKey.GetValue(CXString(u"Absent"), oData));
  EXPECT_TRUE(oData.empty());
}

// The sound read: a value that grows or vanishes between the size query and
// the data query is read again or reported missing, never handed out
// zero-filled or cut, and never raised.
TEST_F(RegistryKeyValues, AValueChangingBetweenTheTwoQueriesIsReadWhole) {
  const std::vector<BYTE> vShort(4, 0x11);
  const std::vector<BYTE> vLong(4096, 0x22);
  Raw(u"Moving", REG_BINARY, vShort);
  std::atomic<bool> fStop{false};
  std::thread oWriter([&] {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, KEY_ALL_ACCESS, &hKey));
    for (int i = 0; !fStop; ++i) {
      switch (i % 3) {
        case 0:
          RegSetValueExW(hKey, u"Moving", 0, REG_BINARY, vLong.data(), DWORD(vLong.size()));
          break;
        case 1:
          RegDeleteValueW(hKey, u"Moving");
          break;
        default:
          RegSetValueExW(hKey, u"Moving", 0, REG_BINARY, vShort.data(), DWORD(vShort.size()));
          break;
      }
    }
    RegCloseKey(hKey);
  });
  struct StopWriter {
    std::atomic<bool>& rfStop;
    std::thread& roThread;
    ~StopWriter() {
      rfStop = true;
      roThread.join();
    }
  } oStopWriter{fStop, oWriter};
  int iWhole = 0;
  for (int i = 0; i < 6000; ++i) {
    ByteBuffer oData;
    bool fRead = false;
    ASSERT_NO_THROW(fRead = m_oKey.GetValue(CXString(u"Moving"), oData));
    if (fRead) {
      ++iWhole;
      const std::vector<BYTE>& v = oData;
      ASSERT_TRUE(v == vShort || v == vLong) << "read " << v.size() << " bytes";
    } else {
      ASSERT_TRUE(oData.empty());
    }
  }
  EXPECT_GT(iWhole, 0);
}

class RegistryKeyTransfer : public RegistryKeyTest {};

TEST_F(RegistryKeyTransfer, CopyAndAssignmentMoveTheHandle) {
  RegistryKey oRoot(HKeyRegistry::Hkey_Current_User);
  LONG lStatus = -1;
  std::unique_ptr<RegistryKey> apoChild =
      RegistryKey::CreateRegistryKey(oRoot, CXString(u"Software\\Moved"), KEY_ALL_ACCESS, lStatus, false);
  ASSERT_TRUE(apoChild);
  RegistryKey oCopy(*apoChild);
  EXPECT_FALSE(apoChild->IsKeyValid());
  EXPECT_TRUE(oCopy.IsKeyValid());
  RegistryKey oTarget(HKeyRegistry::Hkey_None);
  oTarget = oCopy;
  EXPECT_FALSE(oCopy.IsKeyValid());
  oTarget.SetLongValue(CXString(u"Here"), 1);
  EXPECT_EQ(1, oTarget.GetLongValue(CXString(u"Here"), 0));

  // A failed open leaves the result untouched.
  EXPECT_FALSE(RegistryKey::OpenRegistryKey(oTarget, oRoot, CXString(u"Software\\Absent"), KEY_READ));
  EXPECT_EQ(1, oTarget.GetLongValue(CXString(u"Here"), 0));
  // Assigning over a key that owns a handle closes that handle first.
  EXPECT_TRUE(RegistryKey::OpenRegistryKey(oTarget, oRoot, CXString(u"Software"), KEY_READ));
  EXPECT_EQ(0, CountOutputLinesContaining(u"RegCloseKey"));
}

TEST_F(RegistryKeyTransfer, OpenFailsQuietlyAndCreateReportsItsError) {
  RegistryKey oRoot(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5);
  std::unique_ptr<RegistryKey> apoChild;
  LONG lStatus = 0;
  EXPECT_FALSE(RegistryKey::OpenRegistryKey(apoChild, oRoot, CXString(u"Absent"), KEY_READ, lStatus));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, lStatus);
  EXPECT_EQ(1, CountOutputLinesContaining(u"Failed to open registry key. Code is 2 (0x2)"));
  CXString csError(u"stale");
  EXPECT_TRUE(RegistryKey::CreateRegistryKey(oRoot, CXString(u"Made"), KEY_READ, csError, true));
  EXPECT_TRUE(csError.IsEmpty());
  EXPECT_FALSE(RegistryKey::CreateRegistryKey(oRoot, CXString(u"Bad\\\\Name"), KEY_READ, csError, false));
  EXPECT_EQ(0, Str(csError).find(u"RegCreateKeyEx(Bad\\\\Name) failed! "));
}

class RegistryKeyIdentity : public RegistryKeyTest {};

// A non-administrator may read the machine hive but not write it.
TEST_F(RegistryKeyIdentity, MachineHiveRefusesWritesOfANonAdministrator) {
  WriteRaw(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration", u"N", REG_DWORD,
           {4, 0, 0, 0});
  plat::Identity::ThreadScope oUser(plat::Identity::Account(u"plain", false));

  RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
  try {
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Configuration"), KEY_WRITE, false);
    FAIL() << "no exception";
  } catch (const ExceptionRegistryRequest& e) {
    const std::u16string message = Str(e.GetExceptionMesage());
    EXPECT_EQ(0u, message.find(u"Application=")) << std::string(e.what());
    EXPECT_NE(std::u16string::npos, message.find(u"RegCreateKeyEx(Configuration) failed! "));
  }
  RegistryKey oReadRoot(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
  RegistryKey oKey(HKeyRegistry::Hkey_None);
  ASSERT_TRUE(RegistryKey::OpenRegistryKey(oKey, oReadRoot, CXString(u"Configuration"), KEY_READ));
  EXPECT_EQ(4, oKey.GetLongValue(CXString(u"N"), 0));
  EXPECT_THROW(oKey.SetLongValue(CXString(u"N"), 5), ExceptionRegistryRequest);
  EXPECT_EQ(4, oKey.GetLongValue(CXString(u"N"), 0));
}

// A thread acting for another user reaches that user's own hive, keeps the
// maker's paths there, and the hive's handle is closed exactly once.
TEST_F(RegistryKeyIdentity, AnImpersonatingThreadReachesTheClientsHive) {
  const plat::Identity oClient = plat::Identity::Account(u"client", false);
  {
    plat::Identity::ThreadScope oActing(oClient);
    auto apoRoot = std::make_unique<RegistryKey>(HKeyRegistry::Hkey_Current_User);
    LONG lStatus = -1;
    std::unique_ptr<RegistryKey> apoChild = RegistryKey::CreateRegistryKey(
        *apoRoot, CXString(u"Software\\Client"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_TRUE(apoChild);
    EXPECT_EQ(HKeyRegistry::Hkey_Open_Handle, apoRoot->GetHKeyRegistry());
    apoChild->SetLongValue(CXString(u"Mine"), 1);
    apoRoot.reset();  // the root goes first; its child stays usable
    EXPECT_EQ(1, apoChild->GetLongValue(CXString(u"Mine"), 0));

    RegistryKey oV5(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oV5, CXString(u"Prefs"), KEY_ALL_ACCESS, false);
    oKey.SetLongValue(CXString(u"P"), 2);
  }
  const std::u16string base = oClient.HiveName();
  DWORD type = 0;
  std::vector<BYTE> data;
  EXPECT_TRUE(ReadRaw(HKEY_USERS, (base + u"\\Software\\Client").c_str(), u"Mine", &type, &data));
  EXPECT_TRUE(ReadRaw(HKEY_USERS, (base + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\Prefs").c_str(), u"P",
                      &type, &data));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Client"));
  EXPECT_EQ(0, CountOutputLinesContaining(u"RegCloseKey"));
}

TEST_F(RegistryKeyIdentity, CurrentUserChecks) {
  EXPECT_TRUE(RegistryKey::DoesThreadHavePermissiontoWriteToHkcu());
  EXPECT_FALSE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());
  const char16_t* kV5 = u"Software\\Ordan\\PrinterDriver\\V5.0\\";
  WriteRaw(HKEY_CURRENT_USER, kV5, u"Hive", REG_SZ, Utf16Bytes(u".DEFAULT", true));
  EXPECT_FALSE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());
  WriteRaw(HKEY_CURRENT_USER, kV5, u"Hive", REG_SZ, Utf16Bytes(u".default", true));
  EXPECT_TRUE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());
}

TEST_F(RegistryKeyIdentity, RegistryKeyNamesOfTheThreadOwner) {
  {
    plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
    EXPECT_EQ(u".DEFAULT", Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)));
    EXPECT_EQ(u"S-1-5-XX", Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false)));
    EXPECT_EQ(u"S-1-5-18", Str(ResourceAccessControl::GetNameBasedOnThreadOwner()));
  }
  const plat::Identity oUser = plat::Identity::Account(u"someone", false);
  plat::Identity::ThreadScope oActing(oUser);
  EXPECT_EQ(oUser.Sid(), Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)));
  EXPECT_EQ(oUser.Sid(), Str(OrdanPortMonitor::GetUserSID(CXString(), true)));
  EXPECT_EQ(u"cached", Str(OrdanPortMonitor::GetUserSID(CXString(u"cached"), true)));
}

}  // namespace
