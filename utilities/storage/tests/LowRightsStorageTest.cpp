#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "ByteBuffer.h"
#include "LowRightsStorage.h"
#include "LowRightsStorageTestSupport.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "ResourceAccessControl.h"
#include "XMutex.h"

namespace {

using LowRightsStorageTest = lrstest::StorageTest;

// The per-user low-rights area of the thread's owner.
std::u16string AreaPath() {
  return u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
         regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) + u"\\";
}

// The mutex of one operation of the storage of printer "Office", held by
// another thread for the object's life. Each try's wait runs out at once
// meanwhile: what counts is that the tries end, not the ten seconds they take.
class HeldLock {
 public:
  explicit HeldLock(const char16_t* pszOperation) {
    CXString csName;
    csName.Format(u"%s_%s_LowRightsStorage_%s", ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false),
                  u"Office", pszOperation);
    m_holder = std::thread([this, csName] {
      XMutex oLock(csName);
      m_fHeld = oLock.WaitWithRetry(100, 0);
      m_fTaken = true;
      m_fTaken.notify_all();
      m_fDone.wait(false);
    });
    m_fTaken.wait(false);
    EXPECT_TRUE(m_fHeld);
    plat::SetWaitsTimeOutAtOnceForTesting(true);
  }
  ~HeldLock() {
    plat::SetWaitsTimeOutAtOnceForTesting(false);
    m_fDone = true;
    m_fDone.notify_all();
    m_holder.join();
  }

 private:
  std::atomic<bool> m_fTaken{false}, m_fDone{false};
  bool m_fHeld = false;
  std::thread m_holder;
};

TEST_F(LowRightsStorageTest, SpoolerStorageKeepsPlainAndObfuscatedBlobs) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  EXPECT_FALSE(oStorage.IsReadOnly());
  const ByteBuffer bufData(reinterpret_cast<const BYTE*>("configuration"), 13);
  ByteBuffer bufSecret = bufData;
  EXPECT_TRUE(oStorage.SetLowRightsDataValues(u"Plain", bufData, false, nullptr, u".cache"));
  EXPECT_TRUE(oStorage.SetEncryptedLowRightsDataValues(u"Hidden", bufSecret, nullptr, u".xcache"));
  EXPECT_EQ(bufSecret, bufData);
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Plain", ByteBuffer(), false, 0, nullptr, u".cache"), bufData);
  EXPECT_EQ(oStorage.GetEncryptedLowRightsDataValues(u"Hidden", ByteBuffer(), 0, nullptr, u".xcache"), bufData);

  // Stored below the printer, area and key; the obfuscated copy has the same length and other bytes.
  const std::u16string path = AreaPath() + u"Office\\PrinterPorts\\Cfg";
  std::vector<BYTE> raw;
  ASSERT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, path.c_str(), u"Hidden", nullptr, &raw));
  EXPECT_EQ(raw.size(), bufData.size());
  EXPECT_NE(ByteBuffer(raw.data(), static_cast<DWORD>(raw.size())), bufData);

  // The storage key's own name in another case is the storage key itself.
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(u"cFG", u"Plain"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Missing"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(u"Elsewhere", u"Plain"));

  // Empty blobs: plain reads back empty, encrypted reads as the default.
  const ByteBuffer bufDefault(3, 7);
  ByteBuffer bufEmpty;
  EXPECT_TRUE(oStorage.SetLowRightsDataValues(u"Empty", bufEmpty, false, nullptr, nullptr));
  EXPECT_TRUE(oStorage.SetEncryptedLowRightsDataValues(u"EmptyHidden", bufEmpty, nullptr, nullptr));
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(nullptr, u"Empty"));
  EXPECT_TRUE(oStorage.GetLowRightsDataValues(u"Empty", bufDefault, false, 0, nullptr, nullptr).empty());
  EXPECT_EQ(oStorage.GetEncryptedLowRightsDataValues(u"EmptyHidden", bufDefault, 0, nullptr, nullptr), bufDefault);
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Missing", bufDefault, false, 0, nullptr, nullptr), bufDefault);

  EXPECT_TRUE(oStorage.DeleteLowRightsData(u"Plain", nullptr, u".cache"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Plain"));
  EXPECT_FALSE(oStorage.DeleteLowRightsData(u"Plain", nullptr, u".cache"));
}

TEST_F(LowRightsStorageTest, ANullOrEmptyBlobNameIsReportedAndAsksForTheUnnamedValue) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  ASSERT_TRUE(oStorage.SetLowRightsDataValues(u"Named", ByteBuffer(2, 1), false, u"plain", nullptr));
  struct Case {
    const char* pszWhat;
    LPCWSTR pszKeyName;
    LPCWSTR pszDataName;
  };
  const Case kCases[] = {
      {"sub-key, null name", u"plain", nullptr},
      {"sub-key, empty name", u"plain", u""},
      {"storage key, null name", nullptr, nullptr},
      {"storage key, empty name", nullptr, u""},
  };
  const char16_t kCheck[] = u"(pszDataName != 0 && *pszDataName != L'\\0')";
  // Asked twice each: the second answer may come from what the first kept.
  for (const bool fWritten : {false, true}) {
    if (fWritten) {
      ASSERT_TRUE(oStorage.SetLowRightsDataValues(u"", ByteBuffer(1, 5), false, u"plain", nullptr));
      ASSERT_TRUE(oStorage.SetLowRightsDataValues(u"", ByteBuffer(1, 6), false, nullptr, nullptr));
    }
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.pszWhat) + (fWritten ? ", written" : ", not written"));
      for (int iAsk = 0; iAsk < 2; ++iAsk) {
        recordedreports::ClearReports();
        EXPECT_EQ(oStorage.DoesLowRightsDataExist(c.pszKeyName, c.pszDataName), fWritten);
        EXPECT_EQ(recordedreports::CountReports(kCheck), 1u);
      }
    }
  }
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(u"plain", u"Named"));
}

TEST_F(LowRightsStorageTest, ApplicationWithoutPortMonitorIsReadOnlyAfterPhaseOne) {
  SetKind(plat::ProcessKind::Application);
  HANDLE h = AddPrinter(u"Front Desk", u"phase1done");
  LowRightsStorage oStorage(h, u"Front Desk", nullptr, u"Cfg", u".cache", HKeyRegistry::Hkey_None);
  EXPECT_TRUE(oStorage.IsRegistryReadOnly());
  EXPECT_TRUE(oStorage.IsReadOnly());
  const ByteBuffer bufDefault(2, 9);
  EXPECT_FALSE(oStorage.SetLowRightsDataValues(u"Value", ByteBuffer(4, 1), false, nullptr, nullptr));
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Value", bufDefault, false, 0, nullptr, nullptr), bufDefault);
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Value"));
  EXPECT_FALSE(oStorage.DeleteLowRightsData(u"Value", nullptr, nullptr));
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
}

TEST_F(LowRightsStorageTest, WithoutAnyPrinterTheProcessDecidesReadOnly) {
  SetKind(plat::ProcessKind::Spooler);
  LowRightsStorage oStorage(u"No Such Printer", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_TRUE(oStorage.IsRegistryReadOnly());
  EXPECT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
}

TEST_F(LowRightsStorageTest, StoragePathsJoinAsTheRuleSays) {
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"C:\\x", u".data").Compare(u"C:\\x.data"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"C:\\x\\", u"y").Compare(u"C:\\x\\y"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(u"", u"y").Compare(u"y"), 0);
  EXPECT_EQ(LowRightsStorage::MakeStoragePath(nullptr, nullptr).Compare(u""), 0);
}

TEST_F(LowRightsStorageTest, TypedValuesKeepTheirRegistryTypesAndMissingOnesReadAsDefaults) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  // Null section (the storage key) and a sub-key.
  for (LPCWSTR pszSection : {static_cast<LPCWSTR>(nullptr), u"AccountIDSource"}) {
    SCOPED_TRACE(pszSection == nullptr ? "null section" : "named section");
    EXPECT_EQ(oStorage.GetLongValue(pszSection, u"Low", -1), -1);
    EXPECT_EQ(oStorage.GetLong64Value(pszSection, u"Check", 77), 77);
    EXPECT_TRUE(oStorage.GetBooleanValue(pszSection, u"Flag", true));
    EXPECT_EQ(oStorage.GetStringValue(pszSection, u"Path", CXString(u"dflt")).Compare(u"dflt"), 0);
    EXPECT_FALSE(oStorage.DeleteValue(pszSection, u"Low"));

    EXPECT_TRUE(oStorage.SetLongValue(pszSection, u"Low", static_cast<LONG>(0x89ABCDEF)));
    EXPECT_TRUE(oStorage.SetLong64Value(pszSection, u"Check", 0x123456789ALL));
    EXPECT_TRUE(oStorage.SetBooleanValue(pszSection, u"Flag", false));
    EXPECT_TRUE(oStorage.SetStringValue(pszSection, u"Path", CXString(u"\\\\srv\\ids.txt")));
    EXPECT_EQ(oStorage.GetLongValue(pszSection, u"Low", -1), static_cast<LONG>(0x89ABCDEF));
    EXPECT_EQ(oStorage.GetLong64Value(pszSection, u"Check", 0), 0x123456789ALL);
    EXPECT_FALSE(oStorage.GetBooleanValue(pszSection, u"Flag", true));
    EXPECT_EQ(oStorage.GetStringValue(pszSection, u"Path", CXString()).Compare(u"\\\\srv\\ids.txt"), 0);
  }

  // The storage key's own name, in any case, is the storage key.
  EXPECT_TRUE(oStorage.SetLongValue(u"privateCONFIGURATION", u"Other", 12));
  EXPECT_EQ(oStorage.GetLongValue(nullptr, u"Other", 0), 12);

  // Where and how they are stored.
  struct Expect {
    const char16_t* pszValue;
    DWORD dwType;
    std::vector<BYTE> bytes;
  };
  const std::u16string base = AreaPath() + u"PrivateConfiguration";
  const std::u16string sub = base + u"\\AccountIDSource";
  for (const std::u16string& key : {base, sub}) {
    for (const Expect& e : {Expect{u"Low", REG_DWORD, {0xEF, 0xCD, 0xAB, 0x89}},
                            Expect{u"Check", REG_QWORD, {0x9A, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}},
                            Expect{u"Flag", REG_BINARY, {0}}}) {
      DWORD dwType = 0;
      std::vector<BYTE> raw;
      ASSERT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, key.c_str(), e.pszValue, &dwType, &raw));
      EXPECT_EQ(dwType, e.dwType);
      EXPECT_EQ(raw, e.bytes);
    }
    DWORD dwType = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, key.c_str(), u"Path", &dwType, &raw));
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(raw, regkeytest::Utf16Bytes(u"\\\\srv\\ids.txt", true));
  }

  EXPECT_TRUE(oStorage.DeleteValue(u"AccountIDSource", u"Low"));
  EXPECT_EQ(oStorage.GetLongValue(u"AccountIDSource", u"Low", 5), 5);
  EXPECT_FALSE(oStorage.DeleteValue(u"AccountIDSource", u"Low"));
  EXPECT_EQ(oStorage.GetLongValue(nullptr, u"Low", 5), static_cast<LONG>(0x89ABCDEF));
  // Deleting in a section that does not exist removes nothing and leaves the
  // section behind, empty, as every change does.
  EXPECT_FALSE(oStorage.DeleteValue(u"Nowhere", u"Low"));
  EXPECT_TRUE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, (base + u"\\Nowhere").c_str()));
  EXPECT_EQ(oStorage.GetLongValue(u"Nowhere", u"Low", 5), 5);
}

TEST_F(LowRightsStorageTest, ApplicationBeforePhaseOneWritesBelowItsOwnKey) {
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Lobby", u"phase1started");
  LowRightsStorage oFirst(u"Lobby", u"Lobby", u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  LowRightsStorage oShared(u"Lobby", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_FALSE(oFirst.IsRegistryReadOnly());
  EXPECT_TRUE(oFirst.SetLongValue(nullptr, u"UpdateAvailable", 1));
  EXPECT_TRUE(oShared.SetLongValue(nullptr, u"UpdateAvailable", 0));
  // Two storages, two keys: neither overwrites the other.
  EXPECT_EQ(oFirst.GetLongValue(nullptr, u"UpdateAvailable", -1), 1);
  EXPECT_EQ(oShared.GetLongValue(nullptr, u"UpdateAvailable", -1), 0);
  std::vector<BYTE> raw;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, (AreaPath() + u"Lobby\\PrivateConfiguration").c_str(),
                                  u"UpdateAvailable", nullptr, &raw));
  EXPECT_FALSE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, AreaPath().c_str(), u"UpdateAvailable", nullptr, &raw));
}

TEST_F(LowRightsStorageTest, ReadOnlyStorageGivesDefaultsAndRefusesTypedWrites) {
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Front Desk", u"phase1done");
  LowRightsStorage oStorage(u"Front Desk", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_FALSE(oStorage.SetLongValue(nullptr, u"A", 1));
  EXPECT_FALSE(oStorage.SetLong64Value(nullptr, u"B", 1));
  EXPECT_FALSE(oStorage.SetBooleanValue(nullptr, u"C", true));
  EXPECT_FALSE(oStorage.SetStringValue(nullptr, u"D", CXString(u"x")));
  EXPECT_FALSE(oStorage.DeleteValue(nullptr, u"A"));
  EXPECT_EQ(oStorage.GetLongValue(nullptr, u"A", 9), 9);
  EXPECT_EQ(oStorage.GetLong64Value(nullptr, u"B", 9), 9);
  EXPECT_TRUE(oStorage.GetBooleanValue(nullptr, u"C", true));
  EXPECT_EQ(oStorage.GetStringValue(nullptr, u"D", CXString(u"y")).Compare(u"y"), 0);
}

TEST_F(LowRightsStorageTest, TheDiskFormReadsDefaultsAndWritesNothing) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  const ByteBuffer bufStored(reinterpret_cast<const BYTE*>("stored"), 6);
  ASSERT_TRUE(oStorage.SetLowRightsDataValues(u"Blob", bufStored, false, nullptr, u".cache"));
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_UNKNOWN);

  const ByteBuffer bufDefault(2, 3);
  // Neither the numbers nor the extension lead to the stored value.
  for (DWORD dwId : {0u, 7u}) {
    SCOPED_TRACE(dwId);
    EXPECT_EQ(oStorage.GetLowRightsDataValuesFromFile(u"Blob", dwId, dwId, dwId, bufDefault, nullptr, u".cache"),
              bufDefault);
    EXPECT_FALSE(oStorage.SetLowRightsDataValuesToFile(u"Blob", dwId, dwId, dwId, ByteBuffer(1, 1), nullptr,
                                                       u".xcache"));
  }
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
  EXPECT_EQ(oStorage.GetLowRightsDataValues(u"Blob", ByteBuffer(), false, 0, nullptr, nullptr), bufStored);
  EXPECT_FALSE(RootContains({'s', 't', 'o', 'r', 'e', 'd', 0x01}));

  // With its mutex held elsewhere past all tries, a disk-form read is empty, not the default.
  HeldLock oHeld(u"GetLowRightsDataValuesFromFile");
  EXPECT_TRUE(oStorage.GetLowRightsDataValuesFromFile(u"Blob", 1, 2, 3, bufDefault, nullptr, nullptr).empty());
}

// A value found missing is answered from memory only while no process has
// committed a change since: another process's write, this process's delete
// and a write through another storage object are all seen at once.
TEST_F(LowRightsStorageTest, MissingValueAnswerFollowsEveryProcessChange) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oStorage(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  ASSERT_FALSE(oStorage.IsReadOnly());
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Later"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Later"));
  const ByteBuffer bufData(4, 5);
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    LowRightsStorage oTheirs(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
    _exit(oTheirs.SetLowRightsDataValues(u"Later", bufData, false, nullptr, nullptr) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(nullptr, u"Later"));
  EXPECT_TRUE(oStorage.DeleteLowRightsData(u"Later", nullptr, u".cache"));
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"Later"));
  LowRightsStorage oOther(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  EXPECT_TRUE(oOther.SetLowRightsDataValues(u"Later", bufData, false, nullptr, nullptr));
  EXPECT_TRUE(oStorage.DoesLowRightsDataExist(nullptr, u"Later"));
  // Another key of the same storage keeps its own answer.
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(u"Elsewhere", u"Later"));
}

// An answer is remembered for the process, by every storage of the key, and
// only for the same state of the registry and of the keys' descriptors, the same
// account and the same integrity level. The probe's mutex is held elsewhere
// past all tries meanwhile: a probe that goes to the registry answers false.
TEST_F(LowRightsStorageTest, AnAnswerServesEveryStorageUntilTheRegistryOrADescriptorChanges) {
  SetKind(plat::ProcessKind::Spooler);
  AddPrinter(u"Office", u"yes");
  LowRightsStorage oFirst(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  ASSERT_TRUE(oFirst.SetLowRightsDataValues(u"Kept", ByteBuffer(2, 9), false, nullptr, nullptr));
  ASSERT_TRUE(oFirst.DoesLowRightsDataExist(nullptr, u"Kept"));
  ASSERT_FALSE(oFirst.DoesLowRightsDataExist(nullptr, u"Never"));

  auto apoHeld = std::make_unique<HeldLock>(u"DoesLowRightsDataExist");
  LowRightsStorage oSecond(nullptr, u"Office", u"PrinterPorts", u"Cfg", u".cache", HKeyRegistry::Hkey_Local_Machine);
  EXPECT_TRUE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
  EXPECT_FALSE(oSecond.DoesLowRightsDataExist(nullptr, u"Never"));
  {
    plat::Identity::ThreadScope oLow(plat::Identity::Current().AtIntegrityLevel(0x1000));
    EXPECT_FALSE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
  }
  EXPECT_TRUE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
  // A file's descriptor is no part of a key's check: the answer stands.
  plat::ObjectSecurity oSecurity;
  oSecurity.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Elsewhere"), oSecurity));
  EXPECT_TRUE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
  EXPECT_FALSE(oSecond.DoesLowRightsDataExist(nullptr, u"Never"));
  // A descriptor given to a key of the root (one that grants every right).
  HKEY hSoftware = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &hSoftware), ERROR_SUCCESS);
  std::u16string strKeyObject;
  const bool kfNamed = plat::KeySecurityObjectName(hSoftware, strKeyObject);
  RegCloseKey(hSoftware);
  ASSERT_TRUE(kfNamed);
  plat::ObjectSecurity oOpen;
  oOpen.dacl = {{0, 0x3, 0xF003F, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(strKeyObject, oOpen));
  EXPECT_FALSE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
  apoHeld.reset();
  EXPECT_TRUE(oSecond.DoesLowRightsDataExist(nullptr, u"Kept"));
}

}  // namespace
