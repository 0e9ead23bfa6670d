#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ByteBuffer.h"
#include "LowRightsStorage.h"
#include "LowRightsStorageTestSupport.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "PortMonitorBroker.h"
#include "LastError.h"
#include "Identity.h"
#include "SpoolerMonitors.h"
#include "Registry.h"
#include "ResourceAccessControl.h"
#include "XMutex.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

namespace {

using LowRightsValuesTest = lrstest::StorageTest;

std::u16string KeyPath() {
  return u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
         regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) +
         u"\\PrivateConfiguration";
}

// The named mutex one operation of the storage of printer "Office" takes.
CXString LockName(const char16_t* pszMethod) {
  CXString cs;
  cs.Format(u"%s_%s_LowRightsStorage_%s", ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false),
            u"Office", pszMethod);
  return cs;
}

class SpoolerStorageTest : public LowRightsValuesTest {
 protected:
  void SetUp() override {
    LowRightsValuesTest::SetUp();
    SetKind(plat::ProcessKind::Spooler);
    AddPrinter(u"Office", u"yes");
    m_pStorage = std::make_unique<LowRightsStorage>(u"Office", nullptr, u"PrivateConfiguration", nullptr,
                                                    HKeyRegistry::Hkey_None);
  }
  void TearDown() override {
    m_pStorage.reset();
    LowRightsValuesTest::TearDown();
  }
  void Raw(const char16_t* pszValue, DWORD dwType, std::vector<BYTE> bytes) {
    regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, KeyPath().c_str(), pszValue, dwType, bytes);
  }
  std::unique_ptr<LowRightsStorage> m_pStorage;
};

TEST_F(SpoolerStorageTest, ReadsLookOnlyAtTheStoredBytes) {
  LowRightsStorage& s = *m_pStorage;
  Raw(u"Dword256", REG_DWORD, {0x00, 0x01, 0, 0});
  Raw(u"Dword1", REG_DWORD, {0x01, 0, 0, 0});
  Raw(u"Eight", REG_QWORD, {0x78, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89});
  Raw(u"Two", REG_BINARY, {1, 2});
  Raw(u"NoBytes", REG_SZ, {});
  Raw(u"NoBool", REG_BINARY, {});
  EXPECT_FALSE(s.GetBooleanValue(nullptr, u"Dword256", true));
  EXPECT_TRUE(s.GetBooleanValue(nullptr, u"Dword1", false));
  EXPECT_TRUE(s.GetBooleanValue(nullptr, u"NoBool", true));
  EXPECT_EQ(s.GetLongValue(nullptr, u"Eight", -1), 0x12345678);
  EXPECT_EQ(s.GetLong64Value(nullptr, u"Eight", -1), static_cast<LONGLONG>(0x89ABCDEF12345678ULL));
  // Too short: the default, and the conversion's failure is reported.
  const char16_t* kszTooShort = u"OrdanException thrown during call to LowRightsStorage::GetLongValue: Cannot convert "
                                u"to the desired data type because the size of the source buffer is too small (2 bytes)";
  const int iReports = regkeytest::CountOutputLinesContaining(kszTooShort);
  EXPECT_EQ(s.GetLongValue(nullptr, u"Two", -7), -7);
  EXPECT_EQ(iReports + 1, regkeytest::CountOutputLinesContaining(kszTooShort));
  EXPECT_EQ(s.GetLong64Value(nullptr, u"Two", -7), -7);
  EXPECT_EQ(s.GetStringValue(nullptr, u"NoBytes", CXString(u"dflt")).Compare(u""), 0);
  EXPECT_EQ(s.GetStringValue(nullptr, u"Missing", CXString(u"dflt")).Compare(u"dflt"), 0);
  EXPECT_EQ(s.GetBytesValue(nullptr, u"Two", ByteBuffer()), ByteBuffer(std::vector<BYTE>{1, 2}.data(), 2));
  EXPECT_EQ(s.GetBytesValue(nullptr, u"Missing", ByteBuffer(3, 9)), ByteBuffer(3, 9));
}

TEST_F(SpoolerStorageTest, BytesRoundTripAsBinaryAlsoWhenEmpty) {
  LowRightsStorage& s = *m_pStorage;
  const ByteBuffer buf(std::vector<BYTE>{0, 1, 0xFF}.data(), 3);
  for (const ByteBuffer& b : {buf, ByteBuffer()}) {
    SCOPED_TRACE(b.size());
    ASSERT_TRUE(s.SetBytesValue(u"Sub", u"Blob", b));
    EXPECT_EQ(s.GetBytesValue(u"sub", u"Blob", ByteBuffer(2, 2)), b);
    DWORD dwType = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(
        regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, (KeyPath() + u"\\Sub").c_str(), u"Blob", &dwType, &raw));
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(raw.size(), b.size());
  }
}

TEST_F(SpoolerStorageTest, CountersAdvanceModuloTheWrapValue) {
  LowRightsStorage& s = *m_pStorage;
  struct Case {
    const char* what;
    std::vector<BYTE> stored;  // empty: missing
    LONG lDefault, lWrap, lResult, lStored;
  };
  const Case cases[] = {
      {"missing", {}, 5, 10, 5, 6},
      {"last before wrap", {9, 0, 0, 0}, 5, 10, 9, 0},
      {"largest counter, no 32-bit overflow", {0xFF, 0xFF, 0xFF, 0x7F}, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.stored.empty())
      Raw(u"Counter", REG_DWORD, c.stored);
    else
      s.DeleteValue(nullptr, u"Counter");
    EXPECT_EQ(s.GetIncLongValue(nullptr, u"Counter", c.lDefault, c.lWrap), c.lResult);
    EXPECT_EQ(s.GetLongValue(nullptr, u"Counter", -100), c.lStored);
  }
  EXPECT_EQ(s.GetIncLong64Value(nullptr, u"Big", 3, 4), 3);
  EXPECT_EQ(s.GetIncLong64Value(nullptr, u"Big", 3, 4), 0);
  EXPECT_EQ(s.GetLong64Value(nullptr, u"Big", -1), 1);

  // A wrap value below 1 stores nothing.
  for (LONG lWrap : {0, -4}) {
    SCOPED_TRACE(lWrap);
    EXPECT_EQ(s.GetIncLongValue(nullptr, u"Fresh", 7, lWrap), 7);
    EXPECT_EQ(s.GetIncLong64Value(nullptr, u"Fresh64", 7, lWrap), 7);
    EXPECT_EQ(s.GetLongValue(nullptr, u"Fresh", -1), -1);
    EXPECT_EQ(s.GetLong64Value(nullptr, u"Fresh64", -1), -1);
  }
  // Too short to be a counter: the default, and nothing stored.
  Raw(u"Short", REG_BINARY, {1, 2});
  EXPECT_EQ(s.GetIncLongValue(nullptr, u"Short", 4, 10), 4);
  EXPECT_EQ(s.GetBytesValue(nullptr, u"Short", ByteBuffer()).size(), 2u);
}

TEST_F(SpoolerStorageTest, ClearingReadGivesTheValueOnceThenTheDefault) {
  LowRightsStorage& s = *m_pStorage;
  ASSERT_TRUE(s.SetBooleanValue(nullptr, u"Dirty", true));
  EXPECT_TRUE(s.GetClearBooleanValue(nullptr, u"Dirty", false));
  EXPECT_FALSE(s.GetClearBooleanValue(nullptr, u"Dirty", false));
  EXPECT_TRUE(s.GetClearBooleanValue(nullptr, u"Dirty", true));
  std::vector<BYTE> raw;
  EXPECT_FALSE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, KeyPath().c_str(), u"Dirty", nullptr, &raw));
}

TEST_F(SpoolerStorageTest, AReadWhoseLockIsHeldPastAllTriesGivesItsFailureValue) {
  std::atomic<bool> fHeld{false}, fDone{false};
  std::thread holder([&] {
    XMutex oString(LockName(u"GetStringValue"));
    XMutex oLong(LockName(u"GetLongValue"));
    ASSERT_TRUE(oString.WaitWithRetry(100, 0));
    ASSERT_TRUE(oLong.WaitWithRetry(100, 0));
    fHeld = true;
    fHeld.notify_all();
    fDone.wait(false);
  });
  fHeld.wait(false);
  ASSERT_TRUE(m_pStorage->SetStringValue(nullptr, u"Name", CXString(u"stored")));
  LONG lRead = 0;
  // Each try's wait runs out at once: what counts is that the tries end, not
  // the ten seconds they take.
  plat::SetWaitsTimeOutAtOnceForTesting(true);
  std::thread other([&] { lRead = m_pStorage->GetLongValue(nullptr, u"Missing", 42); });
  EXPECT_EQ(m_pStorage->GetStringValue(nullptr, u"Name", CXString(u"dflt")).Compare(u""), 0);
  other.join();
  plat::SetWaitsTimeOutAtOnceForTesting(false);
  EXPECT_EQ(lRead, 42);
  fDone = true;
  fDone.notify_all();
  holder.join();
  EXPECT_EQ(m_pStorage->GetStringValue(nullptr, u"Name", CXString(u"dflt")).Compare(u"stored"), 0);
}

TEST_F(SpoolerStorageTest, TheSameOperationWaitsAndAnotherDoesNot) {
  std::atomic<bool> fHeld{false}, fRelease{false}, fReleased{false};
  std::thread holder([&] {
    XMutex oLock(LockName(u"SetLongValue"));
    ASSERT_TRUE(oLock.WaitWithRetry(100, 0));
    fHeld = true;
    fHeld.notify_all();
    fRelease.wait(false);
    fReleased = true;
  });
  fHeld.wait(false);
  // Another operation goes ahead while SetLongValue's mutex is held.
  EXPECT_TRUE(m_pStorage->SetStringValue(nullptr, u"Text", CXString(u"x")));
  bool fSawRelease = false;
  std::atomic<pid_t> tidWriter{0};
  std::atomic<bool> fWritten{false};
  std::thread writer([&] {
    tidWriter = ordantest::ThisThreadId();
    EXPECT_TRUE(m_pStorage->SetLongValue(nullptr, u"Number", 3));
    fSawRelease = fReleased;
    fWritten = true;
  });
  // Released once the writer waits for the mutex, or, not waiting, has
  // ended before the release.
  ordantest::WaitForWork([&] { return ordantest::ThreadWaits(tidWriter) || fWritten.load(); });
  fRelease = true;
  fRelease.notify_all();
  holder.join();
  writer.join();
  EXPECT_TRUE(fSawRelease);
  EXPECT_EQ(m_pStorage->GetLongValue(nullptr, u"Number", 0), 3);
}

TEST_F(LowRightsValuesTest, AReadOnlyRegistryRefusesEveryChangeAndReadsDefaults) {
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Front Desk", u"phase1done");
  LowRightsStorage s(u"Front Desk", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  EXPECT_FALSE(s.SetBytesValue(nullptr, u"E", ByteBuffer(1, 1)));
  EXPECT_FALSE(s.DeleteValue(u"Other", u"E"));
  EXPECT_EQ(s.GetBytesValue(nullptr, u"E", ByteBuffer(2, 5)), ByteBuffer(2, 5));
  EXPECT_TRUE(s.GetClearBooleanValue(nullptr, u"F", true));
  EXPECT_EQ(s.GetIncLongValue(nullptr, u"G", 5, 10), 5);
  EXPECT_EQ(s.GetIncLong64Value(nullptr, u"G", 5, 10), 5);
  EXPECT_EQ(s.GetStringValue(nullptr, u"H", CXString(u"d")).Compare(u"d"), 0);
  EXPECT_EQ(LowRightsStorage::m_eDiskStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
}

}  // namespace

namespace {

TEST_F(SpoolerStorageTest, KeysAreListedCountedAndRemoved) {
  LowRightsStorage& s = *m_pStorage;
  ASSERT_TRUE(s.SetLongValue(u"A", u"v", 1));
  ASSERT_TRUE(s.SetLongValue(u"B", u"w", 1));
  ASSERT_TRUE(s.SetLongValue(u"B\\Inner", u"x", 1));
  EXPECT_EQ(s.GetCountOfSubKeys(u"privateconfiguration"), 2);
  std::vector<CXString> vNames(1, CXString(u"stale"));
  EXPECT_TRUE(s.EnumSubKeyNames(u"A", vNames));
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(vNames[0].Compare(u"v"), 0);
  EXPECT_FALSE(s.EnumSubKeyNames(u"Missing", vNames));
  EXPECT_TRUE(vNames.empty());
  EXPECT_GE(s.GetCountOfKeys(), 1);

  EXPECT_TRUE(s.DeleteKey(u"A"));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, (KeyPath() + u"\\A").c_str()));
  // A single-key removal leaves a key with sub-keys; the tree removal does not.
  EXPECT_FALSE(s.DeleteKey(u"B"));
  EXPECT_TRUE(s.DeleteKeyAndSubkeys(u"B"));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, (KeyPath() + u"\\B").c_str()));
  EXPECT_EQ(s.GetCountOfSubKeys(nullptr), 0);
  EXPECT_FALSE(s.DeleteLowRightsData());
  EXPECT_TRUE(s.DeleteLowRightsStorageFolder(true, false));
}

// A key's value names are answered from memory only while the key and the
// rights on it stand: a value made or removed by another process or another
// storage object, and rights that shut the reader out, are seen at once.
TEST_F(SpoolerStorageTest, ValueNamesFollowEveryChangeOfTheKeyAndItsRights) {
  LowRightsStorage& s = *m_pStorage;
  Raw(u"A", REG_DWORD, {1, 0, 0, 0});
  Raw(u"B", REG_DWORD, {2, 0, 0, 0});
  const auto Names = [&](LowRightsStorage& roStorage) {
    std::vector<CXString> vNames(1, CXString(u"stale"));
    if (!roStorage.ReadValueNames(nullptr, vNames)) return std::string("(unknown)");
    std::string str;
    for (const CXString& krcs : vNames)
      for (const char16_t c : regkeytest::Str(krcs) + u";") str += static_cast<char>(c);
    return str;
  };
  EXPECT_EQ(Names(s), "A;B;");
  EXPECT_EQ(Names(s), "A;B;");
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    LowRightsStorage oTheirs(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
    _exit(oTheirs.SetLongValue(nullptr, u"C", 3) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Names(s), "A;B;C;");
  LowRightsStorage oOther(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  ASSERT_TRUE(oOther.DeleteValue(nullptr, u"B"));
  EXPECT_EQ(Names(s), "A;C;");
  EXPECT_EQ(Names(oOther), "A;C;");
  // Rights that shut every reader out of the key, with no registry change.
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, KEY_READ, &hKey), ERROR_SUCCESS);
  std::u16string strObject;
  const bool kfNamed = plat::KeySecurityObjectName(hKey, strObject);
  RegCloseKey(hKey);
  ASSERT_TRUE(kfNamed);
  plat::ObjectSecurity oShut;
  oShut.dacl = {{1, 0x0, 0x20019, u"S-1-1-0"}, {0, 0x0, 0xF003F, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(strObject, oShut));
  EXPECT_EQ(Names(s), "(unknown)");
}

// The key that reads of values share is opened again once it went or the
// rights on it changed, and by each reader for itself: a read never reaches
// a key deleted meanwhile, nor one its reader may not open.
TEST_F(SpoolerStorageTest, ReadsOpenTheKeyAgainOnceItWentOrItsRightsChanged) {
  LowRightsStorage& s = *m_pStorage;
  const auto Shut = [&](const std::u16string& krstrSid) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
    std::u16string strObject;
    const bool kfNamed = plat::KeySecurityObjectName(hKey, strObject);
    RegCloseKey(hKey);
    plat::ObjectSecurity oShut;
    oShut.dacl = {{1, 0x0, 0x20019, krstrSid}, {0, 0x0, 0xF003F, u"S-1-1-0"}};
    return kfNamed && plat::PlatformSecurity::Write(strObject, oShut);
  };
  Raw(u"A", REG_DWORD, {1, 0, 0, 0});
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), 1);
  EXPECT_TRUE(s.DoesLowRightsDataExist(nullptr, u"A"));
  ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyPath().c_str()), ERROR_SUCCESS);
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), -1);
  EXPECT_FALSE(s.DoesLowRightsDataExist(nullptr, u"B"));
  // Made again: its values are read, not the deleted key's.
  Raw(u"A", REG_DWORD, {2, 0, 0, 0});
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), 2);
  EXPECT_EQ(s.GetBytesValue(nullptr, u"A", ByteBuffer()), ByteBuffer(std::vector<BYTE>{2, 0, 0, 0}.data(), 4));
  EXPECT_FALSE(s.DoesLowRightsDataExist(nullptr, u"C"));
  // A reader shut out of the key is refused what another reads.
  const plat::Identity koBob = plat::Identity::Account(u"Bob", false);
  ASSERT_TRUE(Shut(koBob.Sid()));
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), 2);
  {
    plat::Identity::ThreadScope oBob(koBob);
    EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), -1);
    EXPECT_FALSE(s.DoesLowRightsDataExist(nullptr, u"A"));
  }
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), 2);
  // Rights that shut every reader out, with no registry change.
  ASSERT_TRUE(Shut(u"S-1-1-0"));
  EXPECT_EQ(s.GetLongValue(nullptr, u"A", -1), -1);
  EXPECT_TRUE(s.GetBytesValue(nullptr, u"A", ByteBuffer()).empty());
  EXPECT_FALSE(s.DoesLowRightsDataExist(nullptr, u"D"));
}

TEST_F(LowRightsValuesTest, AReadOnlyRegistryRemovesAndListsNothing) {
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Front Desk", u"phase1done");
  LowRightsStorage s(u"Front Desk", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  std::vector<CXString> vNames;
  EXPECT_FALSE(s.DeleteKey(u"A"));
  EXPECT_FALSE(s.DeleteKeyAndSubkeys(u"A"));
  EXPECT_FALSE(s.EnumSubKeyNames(nullptr, vNames));
  EXPECT_EQ(s.GetCountOfKeys(), 0);
}

}  // namespace

namespace {

TEST_F(SpoolerStorageTest, KeyNamesAddressTheStorageKeyOrAreAppended) {
  struct Case {
    const char16_t* pszKey;
    std::u16string path;
  };
  const Case cases[] = {{nullptr, KeyPath()},
                        {u"", KeyPath()},
                        {u"PRIVATEconfiguration", KeyPath()},
                        {u"Other", KeyPath() + u"\\Other"},
                        {u".x", KeyPath() + u".x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszKey == nullptr
                     ? std::string("null")
                     : std::string(c.pszKey, c.pszKey + std::char_traits<char16_t>::length(c.pszKey)));
    ASSERT_TRUE(m_pStorage->SetBytesValue(c.pszKey, u"Blob", ByteBuffer(1, 4)));
    std::vector<BYTE> raw;
    EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, c.path.c_str(), u"Blob", nullptr, &raw));
    EXPECT_TRUE(m_pStorage->DeleteValue(c.pszKey, u"Blob"));
    EXPECT_FALSE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, c.path.c_str(), u"Blob", nullptr, &raw));
  }
}

}  // namespace

namespace {

// The broker out of reach on the first exchanges (the channel answers 1722):
// the storages made meanwhile are read-only, the process is not. A later
// storage asks again and, the broker reachable, reads and writes through it;
// three such failures in a row leave the process read-only.
TEST_F(LowRightsValuesTest, AStorageAfterTheBrokerWasOutOfReachAsksAgain) {
  struct Case {
    const char* pszWhat;
    int cOutOfReach;
    bool fWritable;
  } cases[] = {{"once", 1, true}, {"twice", 2, true}, {"three times", 3, false}};
  SetKind(plat::ProcessKind::Application);
  AddPrinter(u"Office", u"phase1done");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    UsePortMonitor();
    ResetStatuses();
    int cAsks = 0;
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(),
                               [&cAsks](const std::u16string&, const BYTE*, DWORD, BYTE*, DWORD, DWORD* pcbNeeded,
                                        const plat::Identity&) {
                                 ++cAsks;
                                 *pcbNeeded = 0;
                                 return DWORD(RPC_S_SERVER_UNAVAILABLE);
                               });
    for (int i = 0; i < c.cOutOfReach; ++i) {
      LowRightsStorage s(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
      EXPECT_TRUE(s.IsReadOnly());
      EXPECT_FALSE(s.SetLongValue(nullptr, u"Count", 7));
    }
    EXPECT_EQ(cAsks, c.cOutOfReach);
    // The broker reachable again.
    plat::PortMonitorBroker::Install();
    LowRightsStorage s(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
    EXPECT_EQ(s.IsReadOnly(), !c.fWritable);
    EXPECT_EQ(s.SetLongValue(nullptr, u"Count", 7), c.fWritable);
    EXPECT_EQ(s.GetLongValue(nullptr, u"Count", 0), c.fWritable ? 7 : 0);
    EXPECT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(),
              c.fWritable ? LowRightsStorage::SCE_WRITABLE : LowRightsStorage::SCE_READ_ONLY);
    if (c.fWritable) {
      EXPECT_TRUE(s.DeleteValue(nullptr, u"Count"));
    }
  }
}

// An application after the first installation phase with the maker's port
// monitor answering: every change goes through it, reads stay direct.
TEST_F(LowRightsValuesTest, ThroughThePortMonitorChangesAreMadeAndMissingOnesCountAsDone) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  AddPrinter(u"Office", u"phase1done");
  LowRightsStorage s(u"Office", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  ASSERT_FALSE(s.IsReadOnly());

  EXPECT_TRUE(s.SetLongValue(nullptr, u"Count", 7));
  EXPECT_TRUE(s.SetStringValue(u"Sub", u"Text", CXString(u"through")));
  EXPECT_TRUE(s.SetLowRightsDataValues(u"Blob", ByteBuffer(3, 4), false, u"Sub", u".cache"));
  std::vector<BYTE> raw;
  EXPECT_TRUE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, KeyPath().c_str(), u"Count", nullptr, &raw));
  EXPECT_EQ(s.GetLongValue(nullptr, u"Count", 0), 7);
  EXPECT_EQ(s.GetStringValue(u"sub", u"Text", CXString()).Compare(u"through"), 0);
  EXPECT_EQ(s.GetLowRightsDataValues(u"Blob", ByteBuffer(), false, 0, u"Sub", nullptr), ByteBuffer(3, 4));
  EXPECT_EQ(s.GetIncLongValue(nullptr, u"Count", 0, 10), 7);
  EXPECT_EQ(s.GetLongValue(nullptr, u"Count", 0), 8);
  ASSERT_TRUE(s.SetBooleanValue(nullptr, u"Once", true));
  EXPECT_TRUE(s.GetClearBooleanValue(nullptr, u"Once", false));
  EXPECT_FALSE(s.GetClearBooleanValue(nullptr, u"Once", false));

  // Removing what is not there: done for values and keys (status 2), not
  // for data values, where only a removal counts.
  struct Case {
    const char* what;
    bool fDone;
  };
  EXPECT_TRUE(s.DeleteValue(nullptr, u"Count"));
  EXPECT_FALSE(regkeytest::ReadRaw(HKEY_LOCAL_MACHINE, KeyPath().c_str(), u"Count", nullptr, &raw));
  for (const Case& c : {Case{"value gone", s.DeleteValue(nullptr, u"Count")},
                        Case{"key never there", s.DeleteValue(u"Nowhere", u"Count")},
                        Case{"sub-key never there", s.DeleteKey(u"Nowhere")},
                        Case{"tree never there", s.DeleteKeyAndSubkeys(u"Nowhere")}}) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.fDone);
  }
  EXPECT_FALSE(s.DeleteLowRightsData(u"Missing", nullptr, nullptr));
  EXPECT_TRUE(s.DeleteLowRightsData(u"Blob", u"Sub", nullptr));

  std::vector<CXString> vNames;
  EXPECT_TRUE(s.EnumKeyNames(vNames));
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(vNames[0].Compare(u"Sub"), 0);
  // An empty name removes the whole storage key.
  EXPECT_TRUE(s.DeleteKeyAndSubkeys(nullptr));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_LOCAL_MACHINE, KeyPath().c_str()));
  EXPECT_TRUE(s.DeleteKeyAndSubkeys(nullptr));
}

}  // namespace
