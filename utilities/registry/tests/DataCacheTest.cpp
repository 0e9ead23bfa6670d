#include <gtest/gtest.h>

#include <random>

#include "../../storage/tests/LowRightsStorageTestSupport.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CXString.h"
#include "Crc32.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "Registry.h"
#include "ResourceAccessControl.h"

namespace {

class DataCacheTest : public lrstest::StorageTest {
 protected:
  // Where a hive-bound cache of the current user keeps its records.
  static std::u16string UserPath(const std::u16string& cacheName) {
    return u"Software\\Ordan\\PrinterDriver\\V5.0\\" + cacheName;
  }
  static std::vector<BYTE> RawRecord(const std::u16string& path, const char16_t* pszValue, HKEY hRoot = HKEY_CURRENT_USER) {
    std::vector<BYTE> raw;
    regkeytest::ReadRaw(hRoot, path.c_str(), pszValue, nullptr, &raw);
    return raw;
  }
  // A record as the cache seals it, for a given check start value.
  static std::vector<BYTE> Seal(const std::vector<BYTE>& payload, DWORD dwStart) {
    std::vector<BYTE> record = payload;
    for (int i = 0; i < 8; ++i) record.push_back(static_cast<BYTE>(0x10 + i));
    const DWORD dwCheck = DataCache::ComputeCheckValue(payload.data(), static_cast<DWORD>(payload.size()), dwStart);
    for (int i = 0; i < 4; ++i) record.push_back(static_cast<BYTE>(dwCheck >> (8 * i)));
    return record;
  }
};

TEST_F(DataCacheTest, StartValueMixesSeedAndName) {
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"A"), 0xFFFFFFFFu, false);
  const BYTE abName[] = {0x41, 0, 0, 0};
  EXPECT_EQ(oCache.GetCurrentCRC(), Crc32::GetCrc(abName, 4));
  EXPECT_EQ(DataCache::ComputeCheckValue(nullptr, 0, 0x12345678u), 0x12345678u);
  // A trailing backslash of the name is not part of it.
  DataCache oSlash(HKeyRegistry::Hkey_Current_User, CXString(u"A\\"), 0xFFFFFFFFu, false);
  EXPECT_EQ(oSlash.GetCurrentCRC(), oCache.GetCurrentCRC());
}

TEST_F(DataCacheTest, TypedValuesRoundTripWithTheirTime) {
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"Capabilities"), 77, false);
  ASSERT_FALSE(oCache.IsReadOnly());
  EXPECT_TRUE(oCache.SetCachedValue(u"Duplex", true, false));
  EXPECT_TRUE(oCache.SetCachedValue(u"Trays", static_cast<LONG>(-5), false));
  EXPECT_TRUE(oCache.SetCachedValue(u"Serial", static_cast<LONG64>(0x123456789ABLL), false));
  EXPECT_TRUE(oCache.SetCachedValue(u"Model", CXString(u"Ordan 9000 \u00e9"), false));
  const ByteBuffer bufBlob(reinterpret_cast<const BYTE*>("\x00\x01\x02\xff"), 4);
  EXPECT_TRUE(oCache.SetCachedValue(u"Blob", bufBlob, false));

  FILETIME ft{};
  EXPECT_TRUE(oCache.GetCachedBoolValue(u"Duplex", false, &ft));
  EXPECT_NE(ft.dwHighDateTime, 0u);
  EXPECT_EQ(oCache.GetCachedLongValue(u"Trays", 0, nullptr), -5);
  EXPECT_EQ(oCache.GetCachedLong64Value(u"Serial", 0, nullptr), 0x123456789ABLL);
  EXPECT_EQ(oCache.GetCachedStringValue(u"Model", CXString(), nullptr).Compare(u"Ordan 9000 \u00e9"), 0);
  ByteBuffer bufOut;
  oCache.GetCachedBytesValue(u"Blob", bufOut, nullptr, false);
  EXPECT_EQ(bufOut, bufBlob);
  EXPECT_EQ(RawRecord(UserPath(u"Capabilities"), u"Trays").size(), 4u + 12u);

  // Another seed, another user: absent.
  DataCache oOtherSeed(HKeyRegistry::Hkey_Current_User, CXString(u"Capabilities"), 78, false);
  EXPECT_EQ(oOtherSeed.GetCachedLongValue(u"Trays", 42, nullptr), 42);
  {
    plat::Identity::ThreadScope other(plat::Identity::Account(u"second-user", false));
    DataCache oOtherUser(HKeyRegistry::Hkey_Current_User, CXString(u"Capabilities"), 77, false);
    EXPECT_EQ(oOtherUser.GetCachedLongValue(u"Trays", 42, nullptr), 42);
    EXPECT_TRUE(oOtherUser.SetCachedValue(u"Trays", static_cast<LONG>(3), false));
    EXPECT_EQ(oOtherUser.GetCachedLongValue(u"Trays", 42, nullptr), 3);
  }
  EXPECT_EQ(oCache.GetCachedLongValue(u"Trays", 0, nullptr), -5);

  // A record copied under another cache name fails its check there.
  regkeytest::WriteRaw(HKEY_CURRENT_USER, UserPath(u"Other").c_str(), u"Trays", REG_BINARY,
                       RawRecord(UserPath(u"Capabilities"), u"Trays"));
  DataCache oOtherName(HKeyRegistry::Hkey_Current_User, CXString(u"Other"), 77, false);
  EXPECT_TRUE(oOtherName.DoesCacheExist(u"Trays", false));
  EXPECT_EQ(oOtherName.GetCachedLongValue(u"Trays", 42, nullptr), 42);

  oCache.DeleteCache(u"Trays", false);
  EXPECT_FALSE(oCache.DoesCacheExist(u"Trays", false));
  EXPECT_EQ(oCache.GetCachedLongValue(u"Trays", 42, nullptr), 42);
}

TEST_F(DataCacheTest, DamagedOrShortRecordsAreAbsentAndTheRestStays) {
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"Status"), 5, false);
  ASSERT_TRUE(oCache.SetCachedValue(u"Good", static_cast<LONG>(1234), false));
  ASSERT_TRUE(oCache.SetCachedValue(u"Victim", static_cast<LONG>(99), false));
  const std::vector<BYTE> good = RawRecord(UserPath(u"Status"), u"Victim");
  ASSERT_EQ(good.size(), 16u);

  struct Case {
    const char* what;
    std::vector<BYTE> record;
  };
  std::vector<Case> cases = {{"no bytes", {}}, {"5 bytes", {1, 2, 3, 4, 5}}, {"11 bytes", std::vector<BYTE>(11, 0xEE)}};
  std::vector<BYTE> changedPayload = good;
  changedPayload[0] ^= 1;
  cases.push_back({"changed payload", changedPayload});
  std::vector<BYTE> changedCheck = good;
  changedCheck[15] ^= 0x80;
  cases.push_back({"changed check value", changedCheck});
  // Exactly a trailer whose check is the start value: an empty value.
  cases.push_back({"empty payload", Seal({}, oCache.GetCurrentCRC())});
  // Shorter than the type: a clear error, never a read past the payload.
  cases.push_back({"payload shorter than a long", Seal({7}, oCache.GetCurrentCRC())});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    regkeytest::WriteRaw(HKEY_CURRENT_USER, UserPath(u"Status").c_str(), u"Victim", REG_BINARY, c.record);
    ByteBuffer bufOut(3, 1);
    oCache.GetCachedBytesValue(u"Victim", bufOut, nullptr, false);
    if (c.record.size() == 13) {
      EXPECT_EQ(bufOut.size(), 1u);
      EXPECT_THROW(oCache.GetCachedLongValue(u"Victim", -1, nullptr), ExceptionNotEnoughBytesForDesiredDataType);
    } else {
      EXPECT_TRUE(bufOut.empty());
      EXPECT_EQ(oCache.GetCachedLongValue(u"Victim", -1, nullptr), -1);
      EXPECT_EQ(oCache.GetCachedStringValue(u"Victim", CXString(u"d"), nullptr).Compare(u"d"), 0);
    }
    EXPECT_EQ(oCache.GetCachedLongValue(u"Good", 0, nullptr), 1234);
  }
}

TEST_F(DataCacheTest, LargeValuesAreCompressedAndDecompressionIsCapped) {
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"Big"), 9, true);
  ByteBuffer bufText;
  for (int i = 0; i < 300; ++i) bufText.push_back(static_cast<BYTE>('a' + i % 3));
  ASSERT_TRUE(oCache.SetCachedValue(u"Text", bufText, false));
  EXPECT_LT(RawRecord(UserPath(u"Big"), u"Text").size(), 300u + 12u);
  ByteBuffer bufOut;
  oCache.GetCachedBytesValue(u"Text", bufOut, nullptr, false);
  EXPECT_EQ(bufOut, bufText);

  std::mt19937 rng(1);
  ByteBuffer bufNoise;
  for (int i = 0; i < 300; ++i) bufNoise.push_back(static_cast<BYTE>(rng()));
  ASSERT_TRUE(oCache.SetCachedValue(u"Noise", bufNoise, false));
  EXPECT_EQ(RawRecord(UserPath(u"Big"), u"Noise").size(), 312u);
  oCache.GetCachedBytesValue(u"Noise", bufOut, nullptr, false);
  EXPECT_EQ(bufOut, bufNoise);

  // A compressed payload whose footer claims more than the cap: absent,
  // and nothing of that size is allocated.
  CabCompressedBuffer oCompressed;
  oCompressed.Store(bufText);
  ByteBuffer bufState = oCompressed.GetCompressedBufferState();
  const size_t n = bufState.size();
  const DWORD dwClaim = DataCache::kdwMaxUncompressedSize + 1;
  for (int i = 0; i < 4; ++i) bufState[n - 8 + i] = static_cast<BYTE>(dwClaim >> (8 * (3 - i)));
  regkeytest::WriteRaw(HKEY_CURRENT_USER, UserPath(u"Big").c_str(), u"Bomb", REG_BINARY,
                       Seal(std::vector<BYTE>(bufState.begin(), bufState.end()), oCache.GetCurrentCRC()));
  oCache.GetCachedBytesValue(u"Bomb", bufOut, nullptr, false);
  EXPECT_TRUE(bufOut.empty());
}

TEST_F(DataCacheTest, NothingIsWrittenForEmptyValuesOrReadOnlyCaches) {
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"Writes"), 1, false);
  EXPECT_FALSE(oCache.SetCachedValue(u"Empty", ByteBuffer(), false));
  EXPECT_FALSE(oCache.SetCachedValue(u"Empty", CXString(), false));
  EXPECT_FALSE(oCache.SetCachedValue(nullptr, static_cast<LONG>(1), false));
  EXPECT_FALSE(oCache.DoesCacheExist(u"Empty", false));
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, UserPath(u"Writes").c_str()));

  for (_HKEYREGISTRY_ eHive : {HKeyRegistry::Hkey_Local_Machine, HKeyRegistry::Hkey_None}) {
    const int iBefore = regkeytest::CountOutputLinesContaining(u"HKLM is being used with data not associated");
    DataCache oMachine(eHive, CXString(u"Writes"), 1, false);
    EXPECT_TRUE(oMachine.IsReadOnly());
    EXPECT_FALSE(oMachine.SetCachedValue(u"Value", static_cast<LONG>(1), false));
    EXPECT_GT(regkeytest::CountOutputLinesContaining(u"HKLM is being used with data not associated"), iBefore);
  }
}

TEST_F(DataCacheTest, PasscodeIsKeptOnlyEncrypted) {
  const CXString csPasscode(u"2468135790");
  DataEncrypter oEncrypter;
  DataCache oCache(HKeyRegistry::Hkey_Current_User, CXString(u"LanFax"), 3, true);
  ASSERT_TRUE(oCache.SetCachedValue(u"XFaxPasscode", DataEncrypter::EncryptString(csPasscode), false));
  ByteBuffer bufStored;
  oCache.GetCachedBytesValue(u"XFaxPasscode", bufStored, nullptr, false);
  EXPECT_EQ(DataEncrypter::DecryptString(bufStored).Compare(csPasscode), 0);

  ByteBuffer bufWide;
  bufWide.append(csPasscode);
  const std::vector<BYTE> narrow(csPasscode.GetLpcwstr(), csPasscode.GetLpcwstr() + csPasscode.GetLength());
  // The scan sees the stored records: their value name is found.
  ByteBuffer bufValueName;
  bufValueName.append(CXString(u"XFaxPasscode"));
  ASSERT_TRUE(RootContains(std::vector<BYTE>(bufValueName.begin(), bufValueName.end())));
  EXPECT_FALSE(RootContains(std::vector<BYTE>(bufWide.begin(), bufWide.end())));
  EXPECT_FALSE(RootContains(narrow));
  // Not under the program's built-in obfuscation either.
  const ByteBuffer bufObfuscated = DataEncrypter::ObfuscateData(bufWide);
  EXPECT_FALSE(RootContains(std::vector<BYTE>(bufObfuscated.begin(), bufObfuscated.end())));
  // Another user cannot open it.
  plat::Identity::ThreadScope other(plat::Identity::Account(u"second-user", false));
  EXPECT_THROW(DataEncrypter::DecryptString(bufStored), ExceptionDataEncrypterFailure);
}

TEST_F(DataCacheTest, PrinterCachesKeepEntriesPerPrinterInTheSpooler) {
  SetKind(plat::ProcessKind::Spooler);
  HANDLE hFirst = AddPrinter(u"First Floor", u"yes");
  HANDLE hSecond = AddPrinter(u"Second Floor", u"yes");
  DataCache oFirst(hFirst, CXString(u"DeviceCaps"), false, 11, true);
  DataCache oSecond(hSecond, CXString(u"DeviceCaps"), false, 11, true);
  ASSERT_FALSE(oFirst.IsReadOnly());
  EXPECT_TRUE(oFirst.SetCachedValue(u"Colour", true, false));
  EXPECT_TRUE(oFirst.GetCachedBoolValue(u"Colour", false, nullptr));
  EXPECT_FALSE(oSecond.DoesCacheExist(u"Colour", false));
  EXPECT_FALSE(oSecond.GetCachedBoolValue(u"Colour", false, nullptr));

  // A printer cache never compresses.
  ByteBuffer bufText(400, 'z');
  EXPECT_TRUE(oFirst.SetCachedValue(u"Text", bufText, false));
  const std::u16string path = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
                              regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) +
                              u"\\First Floor\\DeviceCaps";
  EXPECT_EQ(RawRecord(path, u"Text", HKEY_LOCAL_MACHINE).size(), 412u);
  ByteBuffer bufOut;
  oFirst.GetCachedBytesValue(u"Text", bufOut, nullptr, false);
  EXPECT_EQ(bufOut, bufText);

  oFirst.DeleteCache(u"Colour", false);
  EXPECT_FALSE(oFirst.DoesCacheExist(u"Colour", false));

  // Without a name the printer's key name is the cache's name.
  DataCache oUnnamed(hSecond, false, 11, false);
  ByteBuffer bufName;
  bufName.append(CXString(u"Second Floor"));
  bufName.appendNullChar();
  EXPECT_EQ(oUnnamed.GetCurrentCRC(), DataCache::ComputeCheckValue(bufName.getLpbyte(), bufName.getDword(), 11));
}

TEST_F(DataCacheTest, PrinterCachesAreReadOnlyInApplicationsWithoutPortMonitor) {
  SetKind(plat::ProcessKind::Application);
  HANDLE h = AddPrinter(u"Lobby", u"phase2adone");
  DataCache oCache(h, CXString(u"DeviceCaps"), true, 11, false);
  EXPECT_TRUE(oCache.IsReadOnly());
  EXPECT_FALSE(oCache.SetCachedValue(u"Colour", true, false));
  EXPECT_TRUE(oCache.GetCachedBoolValue(u"Colour", true, nullptr));
}

// A printer's port cache the spooler writes as its own account lies in that
// account's area; an application reads its user's area, which holds the
// spooler's records once the user's copy was seeded from it (as the first
// use of the printer's capabilities does), and not before.
TEST_F(DataCacheTest, AnApplicationReadsTheSpoolersPortCacheOnceTheUsersCopyIsSeeded) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  HANDLE h = AddPrinter(u"Fax Room", u"phase1done");
  const CXString kcsPort(u"IP_10.0.0.9");
  SetKind(plat::ProcessKind::Spooler);
  {
    const plat::Identity koProcess = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::LocalSystem());
    DataCache oSpoolers(h, kcsPort, true, 0xFFFFFFFFu, true);
    ASSERT_FALSE(oSpoolers.IsReadOnly());
    EXPECT_TRUE(oSpoolers.SetCachedValue(u"XFaxPersonalPhonebook2", CXString(u"C:\\cache.qbk2"), false));
    EXPECT_EQ(std::u16string(oSpoolers.GetCachedStringValue(u"XFaxPersonalPhonebook2", CXString(), nullptr).GetLpcwstr()),
              u"C:\\cache.qbk2");
    plat::Identity::SetProcess(koProcess);
  }
  SetKind(plat::ProcessKind::Application);
  ResetStatuses();
  const auto fnRead = [h, &kcsPort] {
    DataCache oUsers(h, kcsPort, true, 0xFFFFFFFFu, true);
    return std::u16string(oUsers.GetCachedStringValue(u"XFaxPersonalPhonebook2", CXString(u"none"), nullptr).GetLpcwstr());
  };
  EXPECT_EQ(fnRead(), u"none");
  EXPECT_TRUE(LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h));
  EXPECT_EQ(fnRead(), u"C:\\cache.qbk2");
}

// The LAN fax molecule's per-printer cache (its personal phone book's path
// among its values) as a second account on the machine meets it: what one
// account's application writes in the printer's port cache, and what its
// copy was seeded with, stays that account's; another account reads neither
// and writes its own, and a seeding copies only the spooler's records.
TEST_F(DataCacheTest, AnAccountsPortCacheOfAPrinterReachesNoOtherAccount) {
  SetKind(plat::ProcessKind::Application);
  UsePortMonitor();
  HANDLE h = AddPrinter(u"Fax Desk", u"phase1done");
  const CXString kcsPort(u"IP_10.0.0.7");
  const auto fnRead = [h, &kcsPort] {
    DataCache oCache(h, kcsPort, true, 0xFFFFFFFFu, true);
    return std::u16string(
        oCache.GetCachedStringValue(u"XFaxPersonalPhonebook2", CXString(u"none"), nullptr).GetLpcwstr());
  };
  const auto fnWrite = [h, &kcsPort](const char16_t* pszPath) {
    DataCache oCache(h, kcsPort, true, 0xFFFFFFFFu, true);
    return !oCache.IsReadOnly() && oCache.SetCachedValue(u"XFaxPersonalPhonebook2", CXString(pszPath), false);
  };
  {
    plat::Identity::ThreadScope oAnna(plat::Identity::Account(u"anna", false));
    ASSERT_TRUE(fnWrite(u"C:\\Users\\anna\\Documents\\default.qbk2"));
    EXPECT_EQ(fnRead(), u"C:\\Users\\anna\\Documents\\default.qbk2");
  }
  {
    plat::Identity::ThreadScope oBert(plat::Identity::Account(u"bert", false));
    EXPECT_EQ(fnRead(), u"none");
    // Seeded from the spooler's records, which hold none: still none of hers.
    LowRightsStorage::CopyLowRightsStoragePrinterDataFromSystemUser(h);
    EXPECT_EQ(fnRead(), u"none");
    ASSERT_TRUE(fnWrite(u"C:\\Users\\bert\\Documents\\default.qbk2"));
    EXPECT_EQ(fnRead(), u"C:\\Users\\bert\\Documents\\default.qbk2");
  }
  plat::Identity::ThreadScope oAnna(plat::Identity::Account(u"anna", false));
  EXPECT_EQ(fnRead(), u"C:\\Users\\anna\\Documents\\default.qbk2");
}

// The capabilities' port cache as the spooler meets it: the probe that comes
// before each read asks for the very value the write stored (under the port's
// key, by its own name), so a record written is found and read, and one
// damaged reads as absent (its owner then builds it again) while the probe
// still sees it.
TEST_F(DataCacheTest, APortCacheRecordWrittenIsProbedWhereItWasWritten) {
  SetKind(plat::ProcessKind::Spooler);
  HANDLE h = AddPrinter(u"Print Room", u"yes");
  const CXString kcsPort(u"IP_10.0.0.5");
  DataCache oCache(h, HKeyRegistry::Hkey_None, kcsPort, true, 0x1234u, true);
  ASSERT_FALSE(oCache.IsReadOnly());
  // Before the first write not even the port's key is there.
  EXPECT_FALSE(oCache.DoesCacheExist(u"CapsFlags", false));
  EXPECT_EQ(oCache.GetCachedLongValue(u"CapsFlags", -1, nullptr), -1);
  ASSERT_TRUE(oCache.SetCachedValue(u"CapsFlags", static_cast<LONG>(0x1FF), false));

  const std::u16string path = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
                              regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) +
                              u"\\Print Room\\PrinterPorts\\IP_10.0.0.5";
  const std::vector<BYTE> kGood = RawRecord(path, u"CapsFlags", HKEY_LOCAL_MACHINE);
  ASSERT_EQ(kGood.size(), 16u);
  EXPECT_TRUE(RawRecord(path, u"CapsFlags.cache", HKEY_LOCAL_MACHINE).empty());

  // A second cache of the same port and seed, as a later initialization makes.
  DataCache oLater(h, HKeyRegistry::Hkey_None, kcsPort, true, 0x1234u, true);
  EXPECT_TRUE(oLater.DoesCacheExist(u"CapsFlags", false));
  EXPECT_EQ(oLater.GetCachedLongValue(u"CapsFlags", -1, nullptr), 0x1FF);

  std::vector<BYTE> damaged = kGood;
  damaged[0] ^= 1;
  regkeytest::WriteRaw(HKEY_LOCAL_MACHINE, path.c_str(), u"CapsFlags", REG_BINARY, damaged);
  EXPECT_TRUE(oLater.DoesCacheExist(u"CapsFlags", false));
  EXPECT_EQ(oLater.GetCachedLongValue(u"CapsFlags", -1, nullptr), -1);
  ASSERT_TRUE(oLater.SetCachedValue(u"CapsFlags", static_cast<LONG>(0x3F), false));
  EXPECT_EQ(oCache.GetCachedLongValue(u"CapsFlags", -1, nullptr), 0x3F);

  oLater.DeleteCache(u"CapsFlags", false);
  EXPECT_FALSE(oCache.DoesCacheExist(u"CapsFlags", false));
  EXPECT_EQ(oCache.GetCachedLongValue(u"CapsFlags", -1, nullptr), -1);
}

}  // namespace
