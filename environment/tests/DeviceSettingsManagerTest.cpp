/*
 * Tests how DeviceSettingsManager chooses between two stored copies of a printer's settings: the
 * printer data and a cache in low rights storage. The stored states differ in their language
 * value, so the number read back tells which copy answered. The cache counts while its time is
 * later than the recorded write, its hash matches the present printer data and its bytes decode;
 * otherwise the printer data answers. What one manager read may be remembered for later ones, so
 * many tests change the data, the process kind or the reader's rights and then ask through a new
 * manager.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>

#include "../../utilities/storage/tests/LowRightsStorageTestSupport.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "Crc32.h"
#include "DataModelVocabulary.h"
#include "DebugMessageManager.h"
#include "DeviceSettingsManager.h"
#include "LowRightsStorage.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PlatformSecurity.h"
#include "Printer.h"
#include "Registry.h"
#include "RegistryMonitor.h"
#include "Identity.h"
#include "ResourceAccessControl.h"
#include "Spooler.h"

namespace {

// Builds a list with the language feature alone. The value serves as a marker, so tests can use
// numbers such as 9867 directly.
AttributeBytesRawList Settings(LONG lLanguageValue) {
  AttributeBytesRawList oList;
  oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE),
                                         AttributeBytesOptionValue(AttributeBytesValueId(lLanguageValue))));
  return oList;
}

// Gives the stored form of the same settings: the list goes into the document property name space
// and is then serialized. Tests compare these bytes with what a save wrote, so equal settings must
// give equal bytes.
ByteBuffer State(LONG lLanguageValue) {
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                     Settings(lLanguageValue));
  PersistentAttributes oAttributes;
  oAttributes.SetAttributeBytesNameSpaces(oNameSpaces);
  return oAttributes.GetPersistentAttributesState();
}

// Takes the text without its closing null, for values that are deliberately no valid state.
ByteBuffer SettingsBytes(const std::string& text) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
}

// The language value of a raw list; -1 when it has none.
LONG Language(const AttributeBytesRawList& kroRaw) {
  // A raw list is not searched by feature here, so it is indexed first. The found flag keeps a
  // missing feature apart from a stored value.
  AttributeBytesIndexedList oList;
  oList.ImportFromRawList(kroRaw);
  bool fFound = false;
  const LONG lValue =
      oList.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE), &fFound);
  return fFound ? lValue : -1;
}

class DeviceSettingsManagerTest : public lrstest::StorageTest {
 protected:
  void SetUp() override {
    lrstest::StorageTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    // The cache serves applications (the spooler reads the printer data
    // only); before the first installation phase is done an application
    // writes its storage itself.
    SetKind(plat::ProcessKind::Application);
    // The name Office is part of the registry paths spelled out in later tests and is used to open
    // the printer again, so it cannot be changed here alone.
    m_hPrinter = AddPrinter(u"Office", u"No");
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void WritePrinterData(const ByteBuffer& krbuf) {
    // Writes past DeviceSettingsManager, which lets a test change the printer data behind a
    // manager's back.
    ByteBuffer buf = krbuf;
    ASSERT_EQ(Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, u"PrinterDriverData", u"OdqDeviceSettings",
                                                        REG_BINARY, buf.getLpbyte(), buf.getDword()),
              0u);
  }
  // Writes one cache value as another process would.
  void WriteCache(Printer& roPrinter, LPCWSTR pszName, const ByteBuffer& krbuf) {
    LowRightsStorage* pStorage = roPrinter.GetLowRightsStoragePtr();
    // A printer without a handle has no storage, so a wrong setup stops here and not at a null
    // pointer.
    ASSERT_NE(pStorage, nullptr);
    ASSERT_TRUE(pStorage->SetLowRightsDataValues(pszName, krbuf, false, u"", u".cache"));
  }
  // Printer data of language 9866 and a valid cache of 9867 (returned).
  ByteBuffer StoreDataAndNewerCache(Printer& roPrinter, DeviceSettingsManager& roManager) {
    // The order matters: the cache is stored against the hash of the printer data present at that
    // moment, so the data has to be saved first.
    roManager.SaveUpdatedDeviceSettingsFromDataModel(Settings(DataModelIds::VAL_LANGUAGE_EL));
    // Save and cache usually fall in the same second, and a cache from the second of the write is
    // not valid. An empty time counts as no recorded write, which lets the cache hold.
    WriteCache(roPrinter, u"OdqDeviceSettingsTimestamp", ByteBuffer());
    ByteBuffer bufCache = State(9867);
    roManager.CacheUpdatedDeviceSettingsFromDataModel(bufCache);
    return bufCache;
  }
  HANDLE m_hPrinter = nullptr;
};

TEST_F(DeviceSettingsManagerTest, ChangeHashOfThePrinterData) {
  Printer oPrinter(m_hPrinter);
  EXPECT_EQ(oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings(), 0u);
  WritePrinterData(SettingsBytes("abc"));
  // The hash is the ELF hash XOR the CRC-32. For abc these are 0x6783 and 0x352441C2, which give
  // 0x35242641.
  EXPECT_EQ(oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings(), 0x35242641u);
  // Long enough for the ELF hash to fold its high bits.
  const ByteBuffer bufLong = SettingsBytes("a much longer value than eight bytes");
  WritePrinterData(bufLong);
  // Recomputes the ELF part independently. Each byte shifts the sum by four bits; whatever reaches
  // the top four is folded back into bits 4 to 7 and cleared. Three bytes never get that far, so
  // abc alone would not test the folding.
  DWORD h = 0;
  for (BYTE b : bufLong) {
    h = (h << 4) + b;
    const DWORD g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  EXPECT_EQ(oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings(), h ^ Crc32::GetCrc(bufLong.data(), bufLong.getDword()));
  // The storage is created once and kept.
  LowRightsStorage* pStorage = oPrinter.GetLowRightsStoragePtr();
  ASSERT_NE(pStorage, nullptr);
  EXPECT_EQ(oPrinter.GetLowRightsStoragePtr(), pStorage);
  EXPECT_EQ(Printer().GetLowRightsStoragePtr(), nullptr);
}

TEST_F(DeviceSettingsManagerTest, NothingStored) {
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oManager(oPrinter);
  // The list starts with a value of its own, so a false answer that still wrote to it would show.
  AttributeBytesRawList oRaw = Settings(DataModelIds::VAL_LANGUAGE_BG);
  EXPECT_FALSE(oManager.GetDeviceSettingsRawListForDataModel(oRaw));
  EXPECT_EQ(Language(oRaw), 9861);  // untouched
  ByteBuffer buf = SettingsBytes("x");
  DWORD dwCrc = 77;
  // A failed read empties the buffer but leaves the CRC as it was, so a caller must look at the
  // result before using the CRC.
  EXPECT_FALSE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(dwCrc, 77u);
  EXPECT_TRUE(oManager.GetAttributeBytesIndexedListRef().IsEmpty());
  EXPECT_TRUE(oManager.IsAttributeBytesListEmpty());
}

TEST_F(DeviceSettingsManagerTest, PrinterDataRoundTripAndKeptList) {
  Printer oPrinter(m_hPrinter);
  {
    // The writer lives in its own block, so the manager below has to get the settings from storage
    // and not from the writer's list.
    DeviceSettingsManager oWriter(oPrinter);
    oWriter.SaveUpdatedDeviceSettingsFromDataModel(Settings(DataModelIds::VAL_LANGUAGE_DE));
  }
  DeviceSettingsManager oManager(oPrinter);
  AttributeBytesRawList oRaw;
  ASSERT_TRUE(oManager.GetDeviceSettingsRawListForDataModel(oRaw));
  EXPECT_EQ(Language(oRaw), 9865);
  ByteBuffer buf;
  DWORD dwCrc = 0;
  // The last argument asks for the printer data and leaves the cache out.
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, true));
  EXPECT_EQ(buf, State(9865));
  EXPECT_EQ(dwCrc, Crc32::GetCrc(buf.data(), buf.getDword()));

  // The list is read once; later changes of the stored data are not seen,
  // while the list's own changes are written by a save.
  EXPECT_EQ(
      oManager.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE)),
      9865);
  // Changes the stored data after the list was built. The manager goes on answering 9865, because
  // it does not look at the storage again.
  WritePrinterData(State(9870));
  EXPECT_EQ(
      oManager.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE)),
      9865);
  oManager.GetAttributeBytesIndexedListRef().SetAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE),
      AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_LANGUAGE_RO)));
  // Writes the manager's whole list, so the 9870 stored in between is overwritten without a merge.
  oManager.SaveUpdatedAttributeBytesIndexedList();
  // A new manager is needed to prove the value was stored, as oManager would answer 9880 from its
  // own list anyway.
  DeviceSettingsManager oReader(oPrinter);
  EXPECT_EQ(
      oReader.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE)),
      9880);
}

// Every manager of the same settings gets a list of its own: one
// manager's unsaved changes reach no other, and new settings are seen by
// the managers made after them.
TEST_F(DeviceSettingsManagerTest, EachManagersListIsItsOwn) {
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(Settings(DataModelIds::VAL_LANGUAGE_DE));
  const AttributeBytesFeatureId koLanguage(DataModelIds::FEAT_LANGUAGE);
  DeviceSettingsManager oFirst(oPrinter);
  ASSERT_EQ(oFirst.GetOptionValueFromAttributeBytes(koLanguage), 9865);
  DeviceSettingsManager oSecond(oPrinter);
  ASSERT_EQ(oSecond.GetOptionValueFromAttributeBytes(koLanguage), 9865);
  oSecond.GetAttributeBytesIndexedListRef().SetAttributeBytes(
      koLanguage, AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_LANGUAGE_RO)));
  // A second feature makes the changed list longer as well. If it were shared, the count of one
  // checked below would be two.
  oSecond.GetAttributeBytesIndexedListRef().SetAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PAGES),
      AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_LANGUAGE_RO)));
  EXPECT_EQ(oSecond.GetOptionValueFromAttributeBytes(koLanguage), 9880);
  // Two rounds, so that a list handed out to one manager is shown to be intact when the next one
  // asks.
  for (int i = 0; i < 2; ++i) {
    DeviceSettingsManager oThird(oPrinter);
    EXPECT_EQ(oThird.GetOptionValueFromAttributeBytes(koLanguage), 9865);
    EXPECT_EQ(oThird.GetAttributeBytesIndexedListRef().GetNumberOfAttributeBytes(), 1u);
  }
  EXPECT_EQ(oFirst.GetOptionValueFromAttributeBytes(koLanguage), 9865);
  // Replaces the stored settings while three older managers' readings may still be remembered; a
  // manager made afterwards must see 9870.
  WritePrinterData(State(9870));
  DeviceSettingsManager oAfter(oPrinter);
  EXPECT_EQ(oAfter.GetOptionValueFromAttributeBytes(koLanguage), 9870);
  DWORD dwCrc = 0;
  ByteBuffer buf;
  ASSERT_TRUE(oAfter.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  EXPECT_EQ(buf, State(9870));
}

TEST_F(DeviceSettingsManagerTest, SaveOfTheListBeforeAnyRequestWritesNothing) {
  const texttest::CheckReports reports;
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oManager(oPrinter);
  // The list is created by the first request for it, so at this point there is none. The save
  // reports the failed check and returns without storing an empty state over the settings.
  oManager.SaveUpdatedAttributeBytesIndexedList();
  EXPECT_TRUE(reports.Has(u"0 != m_apoDeviceSettings.get()"));
  ByteBuffer buf;
  EXPECT_FALSE(Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      m_hPrinter, CXString(u"OdqDeviceSettings"), buf));
}

TEST_F(DeviceSettingsManagerTest, CacheValidityRule) {
  WritePrinterData(State(9862));
  Printer oPrinter(m_hPrinter);
  // Taken once for all rows, because the loop writes cache values only and the printer data keeps
  // this hash.
  const DWORD dwHash = oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings();
  const struct {
    const char* name;
    // Times are whole seconds and the cache must be strictly later: 101 against 100 is valid, 100
    // against 100 is not, since the write may have come second.
    ByteBuffer cachedTime;
    // An empty or too short write time counts as no recorded write, so a cache time of 1 is
    // enough. A too short cache time is refused even then.
    ByteBuffer writtenTime;
    // Must be exactly four bytes and equal to the present hash; the right value with a fifth byte
    // appended is refused.
    ByteBuffer hash;
    ByteBuffer cached;
    bool valid;
  } cases[] = {
      {"newer, same hash", ByteBuffer::createFromLong64Value(101), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash)), State(9863), true},
      {"no write recorded", ByteBuffer::createFromLong64Value(1), ByteBuffer(),
       ByteBuffer::createFromLongValue(LONG(dwHash)), State(9863), true},
      {"same second", ByteBuffer::createFromLong64Value(100), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash)), State(9863), false},
      {"older", ByteBuffer::createFromLong64Value(99), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash)), State(9863), false},
      {"printer data changed", ByteBuffer::createFromLong64Value(101), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash + 1)), State(9863), false},
      {"hash of 5 bytes", ByteBuffer::createFromLong64Value(101), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash)).appendByte(0), State(9863), false},
      {"short cache time", SettingsBytes("\x05\x01"), ByteBuffer(), ByteBuffer::createFromLongValue(LONG(dwHash)),
       State(9863), false},
      {"short write time", ByteBuffer::createFromLong64Value(1), SettingsBytes("\xff\xff\xff"),
       ByteBuffer::createFromLongValue(LONG(dwHash)), State(9863), true},
      {"empty cache", ByteBuffer::createFromLong64Value(101), ByteBuffer::createFromLong64Value(100),
       ByteBuffer::createFromLongValue(LONG(dwHash)), ByteBuffer(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCache(oPrinter, u"CachedDeviceSettingsTimestamp", c.cachedTime);
    WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp", c.writtenTime);
    WriteCache(oPrinter, u"OdqDeviceSettingsHash", c.hash);
    WriteCache(oPrinter, u"CachedOdqDeviceSettings", c.cached);
    // Starts with old contents, because a refused cache must also empty the buffer.
    ByteBuffer buf = SettingsBytes("old");
    EXPECT_EQ(oPrinter.GetCachedDeviceSettingsFromRegistry(buf), c.valid);
    EXPECT_EQ(buf, c.valid ? c.cached : ByteBuffer());
    // Made anew for each row, as a manager keeps the list it has once built.
    DeviceSettingsManager oManager(oPrinter);
    AttributeBytesRawList oRaw;
    ASSERT_TRUE(oManager.GetDeviceSettingsRawListForDataModel(oRaw));
    // The printer data holds 9862 and the cache 9863, so an invalid cache shows as the older
    // number and not as a failure.
    EXPECT_EQ(Language(oRaw), c.valid ? 9863 : 9862);
  }
}

TEST_F(DeviceSettingsManagerTest, StoredCacheIsUsedUntilThePrinterDataIsWritten) {
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oManager(oPrinter);
  oManager.SaveUpdatedDeviceSettingsFromDataModel(Settings(DataModelIds::VAL_LANGUAGE_EL));
  // Stored "later": the recorded write is moved back by a second.
  WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp",
             ByteBuffer::createFromLong64Value(Printer::GetCurrentTimeInSeconds() - 1));
  ByteBuffer bufCache = State(9867);
  oManager.CacheUpdatedDeviceSettingsFromDataModel(bufCache);

  ByteBuffer buf;
  DWORD dwCrc = 0;
  // With false the valid cache answers with 9867; the same call with true goes past it to the
  // printer data, 9866.
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  EXPECT_EQ(buf, bufCache);
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, true));
  EXPECT_EQ(buf, State(9866));
  EXPECT_EQ(DeviceSettingsManager(oPrinter).GetOptionValueFromAttributeBytes(
                AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE)),
            9867);

  // A write of the printer data makes the cache stale, as does a change by another writer.
  oManager.SaveUpdatedDeviceSettingsFromDataModel(Settings(DataModelIds::VAL_LANGUAGE_ES));
  // The save changes the printer data and so its hash, and it records a new write time, so the
  // cache of 9867 no longer holds.
  EXPECT_FALSE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
  EXPECT_EQ(DeviceSettingsManager(oPrinter).GetOptionValueFromAttributeBytes(
                AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE)),
            9868);
  // Clears the write time the save just recorded; without this the new cache would fall in the
  // same second and be refused.
  WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp", ByteBuffer());
  oManager.CacheUpdatedDeviceSettingsFromDataModel(bufCache);
  EXPECT_TRUE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
  // This write records no time, so the changed hash is the one sign that the cache no longer fits.
  WritePrinterData(State(9869));
  EXPECT_FALSE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
}

TEST_F(DeviceSettingsManagerTest, DamagedBytesGiveFalseOrFallBack) {
  // The damaged samples cover different ways to fail: a cut tail, changed bits inside, a state cut
  // to 16 bytes, and bytes that never were a state.
  ByteBuffer bufTruncated = State(9871);
  bufTruncated.resize(bufTruncated.size() - 3);
  ByteBuffer bufFlipped = State(9871);
  bufFlipped[bufFlipped.size() / 2] ^= 0x5A;
  ByteBuffer bufHeaderOnly = State(9871);
  bufHeaderOnly.resize(16);
  const ByteBuffer damaged[] = {SettingsBytes("abc"), bufTruncated, bufFlipped, bufHeaderOnly, ByteBuffer(40, 0xFF)};
  Printer oPrinter(m_hPrinter);
  for (const ByteBuffer& bufBad : damaged) {
    SCOPED_TRACE(bufBad.size());
    // Damaged printer data, no cache: false, and an empty list.
    WritePrinterData(bufBad);
    // An empty cache is never valid, so the damaged printer data is the one source left.
    WriteCache(oPrinter, u"CachedOdqDeviceSettings", ByteBuffer());
    DeviceSettingsManager oManager(oPrinter);
    AttributeBytesRawList oRaw = Settings(DataModelIds::VAL_LANGUAGE_BG);
    EXPECT_FALSE(oManager.GetDeviceSettingsRawListForDataModel(oRaw));
    EXPECT_EQ(Language(oRaw), 9861);
    EXPECT_TRUE(oManager.GetAttributeBytesIndexedListRef().IsEmpty());

    // A valid-by-time but damaged cache falls back to good printer data.
    WritePrinterData(State(9872));
    WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp", ByteBuffer());
    WriteCache(oPrinter, u"CachedDeviceSettingsTimestamp", ByteBuffer::createFromLong64Value(5));
    // Computed after the good printer data was written; a hash taken earlier would make the cache
    // invalid and the fallback would not be tested.
    WriteCache(oPrinter, u"OdqDeviceSettingsHash",
               ByteBuffer::createFromLongValue(LONG(oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings())));
    WriteCache(oPrinter, u"CachedOdqDeviceSettings", bufBad);
    ByteBuffer buf;
    // The printer checks time, hash and emptiness but does not decode, so it hands out the damaged
    // bytes. The manager finds the damage and turns to the printer data.
    ASSERT_TRUE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
    DeviceSettingsManager oFallback(oPrinter);
    ASSERT_TRUE(oFallback.GetDeviceSettingsRawListForDataModel(oRaw));
    EXPECT_EQ(Language(oRaw), 9872);
  }
}

}  // namespace

namespace {

// Answers false for any failed open, so a key that exists but refuses the reader counts as missing
// too.
bool MachineKeyExists(const std::u16string& path) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &h) != 0) return false;
  RegCloseKey(h);
  return true;
}

void CreateMachineKey(const std::u16string& path) {
  // Creates missing parent keys on the way and succeeds for a key that is already there, so it can
  // be called again after a partial clear.
  HKEY h = nullptr;
  // A failed assertion leaves this helper only; the calling test runs on.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), 0);
  RegCloseKey(h);
}

}  // namespace

TEST_F(DeviceSettingsManagerTest, SpoolerReadsThePrinterDataOnly) {
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oManager(oPrinter);
  // Printer data of 9866 and a valid cache of 9867 let the two process kinds give different
  // answers from the same storage.
  const ByteBuffer bufCache = StoreDataAndNewerCache(oPrinter, oManager);
  ByteBuffer buf;
  DWORD dwCrc = 0;
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  ASSERT_EQ(buf, bufCache);

  // Switched after the application has read the cache through the same manager, so nothing kept
  // from that read may serve the spooler.
  SetKind(plat::ProcessKind::Spooler);
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  EXPECT_EQ(buf, State(9866));
  EXPECT_EQ(dwCrc, Crc32::GetCrc(buf.getLpbyte(), buf.getDword()));
  AttributeBytesRawList oRaw;
  ASSERT_TRUE(oManager.GetDeviceSettingsRawListForDataModel(oRaw));
  EXPECT_EQ(Language(oRaw), 9866);
}

TEST_F(DeviceSettingsManagerTest, CacheThatDoesNotDecodeIsPassedOverForTheBytesToo) {
  Printer oPrinter(m_hPrinter);
  WritePrinterData(State(9872));
  WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp", ByteBuffer());
  WriteCache(oPrinter, u"CachedDeviceSettingsTimestamp", ByteBuffer::createFromLong64Value(5));
  WriteCache(oPrinter, u"OdqDeviceSettingsHash",
             ByteBuffer::createFromLongValue(LONG(oPrinter.GetHashOfPrinterDriverDataODQDeviceSettings())));
  // The time and hash above are valid, so these bytes pass every check but the decoding. A caller
  // that wants plain bytes must get the printer data as well, not a cache it could not decode.
  WriteCache(oPrinter, u"CachedOdqDeviceSettings", SettingsBytes("not a state"));
  DeviceSettingsManager oManager(oPrinter);
  ByteBuffer buf;
  DWORD dwCrc = 0;
  ASSERT_TRUE(oManager.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
  EXPECT_EQ(buf, State(9872));
}

TEST_F(DeviceSettingsManagerTest, ClearRemovesEveryCopyButSparesConnections) {
  const std::u16string kArea = u"Software\\Ordan\\PrinterDriver\\V5.0\\";
  const std::u16string kDefaultCopy = kArea + u"LowRightsStorage\\.DEFAULT\\Office\\DeviceSettings";
  const std::u16string kDriverCopy = kArea + u"Office\\DeviceSettings";
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oManager(oPrinter);
  // Puts all three copies in place: the .DEFAULT copy, the driver's copy and the current cache.
  // The Inner subkeys make sure that a clear removes whole key trees.
  auto fill = [&] {
    CreateMachineKey(kDefaultCopy + u"\\Inner");
    CreateMachineKey(kDriverCopy + u"\\Inner");
    WriteCache(oPrinter, u"OdqDeviceSettingsTimestamp", ByteBuffer());
    ByteBuffer bufCache = State(9867);
    oManager.CacheUpdatedDeviceSettingsFromDataModel(bufCache);
    ByteBuffer buf;
    // Proves the cache was valid before the clear, so the refusal afterwards is due to the clear.
    ASSERT_TRUE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
  };
  fill();
  // Clears the current cache and the driver's copy but leaves the .DEFAULT one. The answer is
  // false all the same, so it does not tell whether anything was removed.
  EXPECT_FALSE(oManager.ClearDeviceSettingsCacheIfExists());
  ByteBuffer buf;
  EXPECT_FALSE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));
  // An invalid cache could still be stored, so this looks for the value itself, with an empty
  // buffer as the default.
  EXPECT_TRUE(oPrinter.GetLowRightsStoragePtr()
                  ->GetLowRightsDataValues(u"CachedOdqDeviceSettings", ByteBuffer(), false, 0, u"", u".cache")
                  .empty());
  EXPECT_TRUE(MachineKeyExists(kDefaultCopy));
  EXPECT_FALSE(MachineKeyExists(kDriverCopy));

  fill();
  // With true the .DEFAULT copy goes as well, which the manager's call above left in place.
  oPrinter.ClearDeviceSettingsCacheIfExists(true);
  EXPECT_FALSE(MachineKeyExists(kDefaultCopy));
  EXPECT_FALSE(MachineKeyExists(kDriverCopy));
  EXPECT_FALSE(oPrinter.GetCachedDeviceSettingsFromRegistry(buf));

  // A connection: nothing is touched.
  std::u16string name = u"\\\\srv\\Shared";
  ASSERT_TRUE(AddPrinterConnectionW(name.data()));
  // The connection's name contains backslashes, which would split a registry path into subkeys, so
  // the key uses the converted name.
  const CXString csFileForm = OrdanUtilities::ConvertPrinterNameToFilenameCompatible(CXString(name.c_str()), nullptr);
  const std::u16string kConnectionCopy = kArea + u"LowRightsStorage\\.DEFAULT\\" +
                                         std::u16string(csFileForm.GetLpcwstr()) + u"\\DeviceSettings";
  CreateMachineKey(kConnectionCopy);
  Printer oConnection(name.c_str(), false);
  // Even with true, which removes the .DEFAULT copy of a local printer, the copy of a connection
  // stays.
  EXPECT_FALSE(oConnection.ClearDeviceSettingsCacheIfExists(true));
  EXPECT_TRUE(MachineKeyExists(kConnectionCopy));
}

// Settings read for one reader serve only readers the cache's key grants the
// same: a descriptor given to the key (no registry change), another
// administrator flag of the account and a lower integrity level are each
// read afresh, and where the key refuses them the printer data answers.
TEST_F(DeviceSettingsManagerTest, KeptSettingsServeOnlyReadersWithTheSameRightsOnTheCache) {
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oWriter(oPrinter);
  const ByteBuffer bufCache = StoreDataAndNewerCache(oPrinter, oWriter);
  // The cache key is named after the thread's owner. The identities below share one account, so
  // they all meet this same key.
  const std::u16string kCacheKey = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage\\" +
                                   regkeytest::Str(ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true)) +
                                   u"\\Office\\DeviceSettings";
  ASSERT_TRUE(MachineKeyExists(kCacheKey));

  const plat::Identity kSelf = plat::Identity::Current();
  // Both identities carry the same name and SID and differ in the administrator flag alone, so
  // settings remembered by account would be given to the wrong one.
  const plat::Identity kAdministrator(kSelf.UserName(), kSelf.Sid(), true);
  const plat::Identity kPlain(kSelf.UserName(), kSelf.Sid(), false);
  auto language = [&](const plat::Identity& krWho) {
    // The scope makes the thread act as the given identity for the read and puts the former one
    // back on return. The manager is new each time, so only settings remembered outside it could
    // carry over.
    plat::Identity::ThreadScope oScope(krWho);
    return DeviceSettingsManager(oPrinter).GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE));
  };
  // Asks for the bytes separately, because they must obey the same rights as the list.
  auto bytes = [&](const plat::Identity& krWho) {
    plat::Identity::ThreadScope oScope(krWho);
    ByteBuffer buf;
    DWORD dwCrc = 0;
    DeviceSettingsManager(oPrinter).GetDeviceSettingsDataFromStorage(buf, dwCrc, false);
    return buf;
  };
  EXPECT_EQ(language(kPlain), 9867);
  EXPECT_EQ(bytes(kPlain), bufCache);
  // From now on only administrators read the key, and nothing below medium.
  plat::ObjectSecurity oSecurity;
  // Two SIDs are granted access and a plain user matches neither. The label is a second barrier:
  // it stops an administrator at level 0x1000, whom the list alone would let in.
  oSecurity.dacl = {{0, 0x3, 0xF003F, u"S-1-5-32-544"}, {0, 0x3, 0xF003F, u"S-1-5-18"}};
  oSecurity.hasLabel = true;
  oSecurity.labelLevel = 0x2000;
  oSecurity.labelPolicy = 0x3;
  {
    // Acts as the system account while the descriptor is changed; the block ends before the reads,
    // so they run under their own identities.
    plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCacheKey.c_str(), 0, KEY_READ, &hKey), 0);
    std::u16string strObject;
    const bool fNamed = plat::KeySecurityObjectName(hKey, strObject);
    // Closed before the assertion, which would otherwise return with the key still open.
    RegCloseKey(hKey);
    ASSERT_TRUE(fNamed);
    ASSERT_TRUE(plat::PlatformSecurity::Write(strObject, oSecurity));
  }
  EXPECT_EQ(language(kPlain), 9866);
  EXPECT_EQ(bytes(kPlain), State(9866));
  // The order alternates on purpose: after each reader has been served, the next one has other
  // rights and must not receive that answer.
  EXPECT_EQ(language(kAdministrator), 9867);
  EXPECT_EQ(language(kPlain), 9866);
  EXPECT_EQ(language(kAdministrator.AtIntegrityLevel(0x1000)), 9866);
  EXPECT_EQ(bytes(kAdministrator.AtIntegrityLevel(0x1000)), State(9866));
  EXPECT_EQ(language(kAdministrator), 9867);
  EXPECT_EQ(bytes(kAdministrator), bufCache);
}

namespace {

// Counts the queries of the printer's settings values (stored or cached).
struct SettingsQueries {
  // Registers its own address as the context, so the object must stay in place while it watches;
  // the destructor takes the watcher off before that address goes stale.
  SettingsQueries() { platreg::SetRegistryQueryWatcher(&SettingsQueries::Watch, this); }
  ~SettingsQueries() { platreg::SetRegistryQueryWatcher(nullptr, nullptr); }
  static void Watch(void* pContext, const platreg::RegistryQueryRecord& kroRecord) {
    // Matches part of the name, so the settings themselves, the cached copy, both timestamps and
    // the hash are all counted.
    if (kroRecord.valueName.find(u"DeviceSettings") != std::u16string::npos)
      ++static_cast<SettingsQueries*>(pContext)->iCount;
  }
  // Atomic, so the count stays right if queries arrive on more than one thread.
  std::atomic<int> iCount{0};
};

}  // namespace

// Settings a reader remembered hold while only other keys are written - a
// job's own values and its spool file, as the spooler makes them on a
// printer that printed before - and while the rendering restriction comes
// and goes, and are read again when their printer data changes, in this
// process or another.
TEST_F(DeviceSettingsManagerTest, RememberedSettingsHoldOverAJobsWritesAndGoWithTheirPrinterData) {
  Printer oPrinter(m_hPrinter);
  // Uses a new manager for each reading, because a kept one would answer from its own list and
  // hide whether the settings were remembered.
  const auto kLanguage = [&] {
    return DeviceSettingsManager(oPrinter).GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE));
  };
  const auto kStartJob = [&] {
    std::u16string strDocument = u"Letter";
    DOC_INFO_1W oInfo{strDocument.data(), nullptr, nullptr};
    EXPECT_NE(StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oInfo)), 0u);
  };
  // Starts a job before anything is remembered, so the job in the first row is not the printer's
  // first.
  kStartJob();
  const struct {
    const char* pszWhat;
    std::function<void()> change;
    LONG lLanguage;
    // True when the reading must come without a single query of a settings value; false when at
    // least one query is required.
    bool fKept;
  } kaCases[] = {
      {"a job started on the printer", kStartJob, 9866, true},
      // The restriction while a job's model is built for rendering holds
      // back writes alone: that model reads what the events around it read.
      {"the rendering restriction turned on", [] { Printer::SetflagToRestrictPrinterDriverDataOnRendering(true); },
       9866, true},
      {"the rendering restriction turned off", [] { Printer::SetflagToRestrictPrinterDriverDataOnRendering(false); },
       9866, true},
      {"the printer data, by this process", [&] { WritePrinterData(State(9867)); }, 9867, false},
      {"the printer data, by another process",
       [&] {
         // A real second process makes the change, so nothing in this process's memory can
         // announce it.
         const pid_t kChild = fork();
         ASSERT_NE(kChild, -1);
         if (kChild == 0) {
           ByteBuffer buf = State(9868);
           // Leaves through _exit so the child runs none of the parent's exit handlers or test
           // clean-up; the exit code carries the result of the write.
           _exit(Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, u"PrinterDriverData", u"OdqDeviceSettings",
                                                           REG_BINARY, buf.getLpbyte(), buf.getDword()) == 0
                     ? 0
                     : 1);
         }
         int iStatus = 0;
         // Waits for the child, so the write is finished before the settings are read again.
         ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
         ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
       },
       9868, false},
  };
  WritePrinterData(State(9866));
  // This reading is the one to be remembered; without it the first row would need queries and
  // fail.
  ASSERT_EQ(kLanguage(), 9866);
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    k.change();
    // Created after the change, so queries made by the change itself are not counted.
    SettingsQueries oQueries;
    EXPECT_EQ(kLanguage(), k.lLanguage);
    EXPECT_EQ(oQueries.iCount == 0, k.fKept);
  }
  // The flag is set through a static function and belongs to no single printer, so it must be off
  // before other tests run.
  Printer::SetflagToRestrictPrinterDriverDataOnRendering(false);
}

// A write of the device settings that the printer's data refuses (a plain
// user's handle may only use the printer) answers false, and what was
// stored stays.
TEST_F(DeviceSettingsManagerTest, ARefusedWriteOfTheDeviceSettingsAnswersFalse) {
  {
    // Stores 9865 with the fixture's own handle first, so there is something the refused write
    // could damage.
    Printer oPrinter(m_hPrinter);
    ASSERT_TRUE(DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(
        Settings(DataModelIds::VAL_LANGUAGE_DE)));
  }
  plat::Identity::ThreadScope asUser(plat::Identity::Account(u"settings-user", false));
  std::u16string strName = u"Office";
  // Asks for the right to use the printer and no more; the write below goes through this handle
  // and is refused.
  PRINTER_DEFAULTSW oUse{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE hUse = nullptr;
  ASSERT_TRUE(OpenPrinterW(strName.data(), &hUse, &oUse));
  {
    Printer oPrinter(hUse);
    EXPECT_FALSE(DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(
        Settings(DataModelIds::VAL_LANGUAGE_RO)));
  }
  ClosePrinter(hUse);
  // Reads back through the fixture's handle, which was opened before the thread took on the user's
  // identity.
  Printer oPrinter(m_hPrinter);
  AttributeBytesRawList oRaw;
  ASSERT_TRUE(DeviceSettingsManager(oPrinter).GetDeviceSettingsRawListForDataModel(oRaw));
  EXPECT_EQ(Language(oRaw), 9865);
}

// The bytes, their CRC and the list a later manager is given once an earlier
// one has read the settings (and they are remembered) follow every change of
// what they were read from: the printer data, a valid cache, the printer
// data again (the cache holds while the data is what it was made against).
TEST_F(DeviceSettingsManagerTest, RememberedBytesTheirCrcAndListFollowEachChangeOfTheSettings) {
  Printer oPrinter(m_hPrinter);
  const AttributeBytesFeatureId koLanguage(DataModelIds::FEAT_LANGUAGE);
  // The rows build on each other and cannot be reordered. The second leaves data of 9866 with a
  // cache of 9867, the third makes that cache stale with 9870, and the fourth restores 9866, so
  // the hash fits again and the cache answers 9867.
  const struct {
    const char* pszWhat;
    std::function<void()> change;
    LONG lLanguage;
  } kaCases[] = {
      {"the printer data", [&] { WritePrinterData(State(9867)); }, 9867},
      {"a valid cache", [&] { DeviceSettingsManager oWriter(oPrinter); StoreDataAndNewerCache(oPrinter, oWriter); },
       9867},
      {"the printer data over the cache", [&] { WritePrinterData(State(9870)); }, 9870},
      // The data the cache was made against: by the cache's rule it holds again.
      {"the printer data the cache was made against", [&] { WritePrinterData(State(9866)); }, 9867},
      {"other printer data", [&] { WritePrinterData(State(9868)); }, 9868},
  };
  WritePrinterData(State(9865));
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    {
      // Reads before the change, so there is a remembered answer that could wrongly survive it.
      AttributeBytesRawList oRaw;
      ASSERT_TRUE(DeviceSettingsManager(oPrinter).GetDeviceSettingsRawListForDataModel(oRaw));
    }
    k.change();
    // The first round reads after the change, and the second may be served from what the first
    // remembered; both must agree.
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      // Asks for the indexed list through a manager of its own, so the raw list and the bytes
      // below are not taken from a list this one already holds.
      DeviceSettingsManager oIndexed(oPrinter);
      EXPECT_EQ(oIndexed.IndexedSettings().GetOptionValue(koLanguage), k.lLanguage);
      DeviceSettingsManager oReader(oPrinter);
      AttributeBytesRawList oRaw;
      ASSERT_TRUE(oReader.GetDeviceSettingsRawListForDataModel(oRaw));
      EXPECT_EQ(Language(oRaw), k.lLanguage);
      ByteBuffer buf;
      DWORD dwCrc = 0;
      ASSERT_TRUE(oReader.GetDeviceSettingsDataFromStorage(buf, dwCrc, false));
      EXPECT_EQ(buf, State(k.lLanguage));
      // Recomputed from the returned bytes, so a CRC remembered from earlier settings would not
      // match.
      EXPECT_EQ(dwCrc, Crc32::GetCrc(buf.data(), buf.getDword()));
    }
  }
}
