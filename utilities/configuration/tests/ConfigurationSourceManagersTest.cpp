// The account-ID source, the custom media types source and the defaults
// configuration manager over a fresh platform root: an application process,
// a local queue whose storage is written directly, and a fixed logon time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../storage/tests/LowRightsStorageTestSupport.h"
#include "AccountIDSourceManager.h"
#include "ByteBuffer.h"
#include "ConfigurationRepository.h"
#include "ConfigurationTestSupport.h"
#include "CustomMediaTypesSourceManager.h"
#include "DefaultsConfigurationManager.h"
#include "LowRightsStorage.h"
#include "PlatformHandles.h"
#include "PlatformLogon.h"
#include "PortMonitorBroker.h"
#include "RegistryMonitor.h"
#include "SpoolerMonitors.h"
#include "TextResourceLoader.h"

namespace {

constexpr char16_t kConfigurationSourceManagersKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration";
constexpr char16_t kPrinter[] = u"Desk";

// Writes the low byte first and adds no byte order mark: u"A1" becomes 41 00 31 00.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Copies by the stored length, so a zero character inside the text would show up in a comparison
// instead of ending it.
std::u16string U16(const CXString& cs) {
  return std::u16string(cs.GetLpcwstr(), static_cast<size_t>(cs.GetLength()));
}

// Base of the tests here: each gets its own queue, its own temporary folder and the same fixed
// logon time. Managers created one after another in a test meet only through the queue's storage,
// which is how a test tells a parsed list from a cached one.
class SourceManagersTest : public lrstest::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    SetKind(plat::ProcessKind::Application);
    AddPrinter(kPrinter, u"phase1started");
    const FILETIME ft{0x12345678u, 0x01DA0000u};
    // With the logon held constant, only the timeout, the file and the stored data can change a
    // manager's answer within a test.
    plat::SetLogonTimeForTesting(&ft);
    m_folder = configtest::MakeTempFolder();
    ASSERT_FALSE(m_folder.empty());
  }
  void TearDown() override {
    configtest::RemoveTree(m_folder);
    // The fixed logon is taken back so that it does not reach later tests.
    plat::SetLogonTimeForTesting(nullptr);
    StorageTest::TearDown();
  }
  // Writes the file and moves its last-write time by iShift seconds, so
  // that a rewrite within one second still counts as a change.
  void Write(const std::string& name, const std::string& bytes, int iShift = 0) {
    const std::string path = m_folder + "/" + name;
    configtest::WriteFile(path, bytes);
    if (iShift != 0) {
      const auto t = std::filesystem::last_write_time(path);
      std::filesystem::last_write_time(path, t + std::chrono::seconds(iShift));
    }
  }
  CXString PathOf(const std::string& name) const { return configtest::WindowsPath(m_folder + "/" + name); }
  // With 0 minutes each new manager compares the file's time and size; with a larger value it may
  // answer from the cache without looking.
  static void SetTimeout(DWORD dwMinutes) {
    configtest::WriteMachineDword(kConfigurationSourceManagersKey, u"CacheExpirationInMinutes", dwMinutes);
  }
  // The storage the managers share for the user.
  static LowRightsStorage Shared() {
    // The second argument stays null for the user's shared data. The last test of this file passes
    // the printer there too, to read what is kept for that printer alone.
    return LowRightsStorage(kPrinter, nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  }

  std::string m_folder;
};

// --- Custom media types -------------------------------------------------------

std::string Describe(const std::vector<_CustomMediaType>& kv) {
  std::string s;
  for (const _CustomMediaType& t : kv) {
    // One entry reads "1:Alpha:h:1:custom-media-type-1 ", with h for hidden and v for visible. The
    // closing space belongs to each entry, so expected strings end with one too.
    s += std::to_string(t.id) + ":" + configtest::Narrow(t.name) + ":" + (t.visible ? "v" : "h") + ":" +
         std::to_string(t.sortOrder) + ":" + configtest::Narrow(t.keyword) + " ";
  }
  return s;
}

// Three types survive. The second 3 repeats an ID, 151 is above the highest ID of 150, and the
// line for 4 has five columns instead of six. Alpha's line ends in CR LF, so the CR has to be
// removed before its "0" can mean hidden. Alpha and Beta share sort order 1 and are then ordered
// by name.
const std::u16string kMediaFile =
    u"Number\tName\tA\tB\tSort\tVisible\n"
    u"3\tGamma\tx\ty\t2\t1\n"
    u"1\tAlpha\tx\ty\t1\t0\r\n"
    u"2\tBeta\tx\ty\t1\t1\n"
    u"3\tDuplicate\tx\ty\t0\t1\n"
    u"151\tTooHigh\tx\ty\t0\t1\n"
    u"4\tShort\tx\ty\t0\n";

// Follows one file through a series of managers: parsed, found unchanged, served from the cache,
// parsed by force and found unchanged again. HasCustomMediaTypesChanged tells a fresh parse from a
// list taken over from storage, since both fill the same lists.
TEST_F(SourceManagersTest, CustomMediaTypesAreReadSortedCachedAndReread) {
  Write("media.txt", Utf16Le(kMediaFile));
  const std::string kAll =
      "1:Alpha:h:1:custom-media-type-1 2:Beta:v:1:custom-media-type-2 3:Gamma:v:2:custom-media-type-3 ";
  const std::string kVisible = "2:Beta:v:1:custom-media-type-2 3:Gamma:v:2:custom-media-type-3 ";
  {
    CustomMediaTypesSourceManager o(CXString(kPrinter), PathOf("media.txt"), false);
    EXPECT_TRUE(o.HasCustomMediaTypesChanged());
    EXPECT_EQ(Describe(o.GetCustomMediaTypes()), kAll);
    EXPECT_EQ(Describe(o.GetCustomMediaTypesVisible()), kVisible);
    EXPECT_EQ(o.GetNumberOfCustomTypes(), 3);
    EXPECT_EQ(o.GetNumberOfCustomTypesVisible(), 2);
  }
  // The next object looks again once, as the logon is new to the section;
  // the file is unchanged, so the list comes from the cache.
  {
    CustomMediaTypesSourceManager o(CXString(kPrinter), PathOf("media.txt"), false);
    EXPECT_FALSE(o.HasCustomMediaTypesChanged());
    EXPECT_EQ(Describe(o.GetCustomMediaTypes()), kAll);
  }
  // Within the timeout and the logon, later objects are filled from the
  // cache, even after the file was edited.
  Write("media.txt", Utf16Le(u"header\n9\tOnly\tx\ty\t0\t1\n"), 5);
  // The second round shows that filling an object from the cache leaves the cache intact.
  for (int i = 0; i < 2; ++i) {
    CustomMediaTypesSourceManager o(CXString(kPrinter), PathOf("media.txt"), false);
    EXPECT_FALSE(o.HasCustomMediaTypesChanged());
    EXPECT_EQ(Describe(o.GetCustomMediaTypes()), kAll);
    EXPECT_EQ(Describe(o.GetCustomMediaTypesVisible()), kVisible);
  }
  // Forced, the file is parsed again.
  CustomMediaTypesSourceManager oForced(CXString(kPrinter), PathOf("media.txt"), true);
  EXPECT_TRUE(oForced.HasCustomMediaTypesChanged());
  EXPECT_EQ(Describe(oForced.GetCustomMediaTypes()), "9:Only:v:0:custom-media-type-9 ");
  // With no timeout the file's time and size decide.
  SetTimeout(0);
  CustomMediaTypesSourceManager oUnchanged(CXString(kPrinter), PathOf("media.txt"), false);
  EXPECT_FALSE(oUnchanged.HasCustomMediaTypesChanged());
  EXPECT_EQ(Describe(oUnchanged.GetCustomMediaTypes()), "9:Only:v:0:custom-media-type-9 ");
}

// An empty result has to overwrite the cached list. If it were merely skipped, objects within the
// timeout would bring back the three earlier types.
TEST_F(SourceManagersTest, AParseWithoutTypesClearsTheEarlierCache) {
  Write("media.txt", Utf16Le(kMediaFile));
  { CustomMediaTypesSourceManager o(CXString(kPrinter), PathOf("media.txt"), false); }
  // The file now holds only its header: parsed, nothing left...
  SetTimeout(0);
  Write("media.txt", Utf16Le(u"Number\tName\tA\tB\tSort\tVisible\n"), 5);
  {
    CustomMediaTypesSourceManager o(CXString(kPrinter), PathOf("media.txt"), false);
    // The flag reports that the file was parsed anew, not that any type was found, so it is true
    // beside an empty list.
    EXPECT_TRUE(o.HasCustomMediaTypesChanged());
    EXPECT_FALSE(o.HasCustomMediaTypes());
  }
  // ...and objects filled from the cache do not see the earlier list.
  SetTimeout(1440);
  // The timeout is long again, so this object relies on what the header-only parse left in
  // storage.
  CustomMediaTypesSourceManager oCached(CXString(kPrinter), PathOf("media.txt"), false);
  EXPECT_FALSE(oCached.HasCustomMediaTypesChanged());
  EXPECT_FALSE(oCached.HasCustomMediaTypes());

  // A 0-byte file removes the stamps and the cache.
  SetTimeout(0);
  Write("media.txt", "", 10);
  CustomMediaTypesSourceManager oEmpty(CXString(kPrinter), PathOf("media.txt"), false);
  EXPECT_FALSE(oEmpty.HasCustomMediaTypes());
  LowRightsStorage oStorage = Shared();
  // The default of -1 comes back only when the value is missing. A default of 0 would prove
  // nothing, because 0 is also the size of the empty file.
  EXPECT_EQ(oStorage.GetLongValue(u"CustomMediaTypesSource", u"CustomMediaTypesSourceFileSizeLow", -1), -1);
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(u"CustomMediaTypesSource", u"CustomMediaTypesSource"));
}

// An empty printer name leaves no storage to compare with or to fill, so the second object has to
// parse just as the first did. With a printer but no path there is nothing to parse, and neither
// types nor a change are reported.
TEST_F(SourceManagersTest, WithoutStorageEveryObjectParsesTheFile) {
  Write("media.txt", Utf16Le(kMediaFile));
  for (int i = 0; i < 2; ++i) {
    CustomMediaTypesSourceManager o(CXString(), PathOf("media.txt"), false);
    EXPECT_TRUE(o.HasCustomMediaTypesChanged());
    EXPECT_EQ(o.GetNumberOfCustomTypes(), 3);
  }
  CustomMediaTypesSourceManager oNoPath(CXString(kPrinter), CXString(), false);
  EXPECT_FALSE(oNoPath.HasCustomMediaTypes());
  EXPECT_FALSE(oNoPath.HasCustomMediaTypesChanged());
}

// --- Account IDs --------------------------------------------------------------

class AccountIdTest : public SourceManagersTest {
 protected:
  void SetUp() override {
    SourceManagersTest::SetUp();
    // Text state left by an earlier test is dropped before the English resources are loaded, and
    // dropped again in TearDown, so the order of the tests does not matter.
    TextResourceLoader::ForgetThreadsForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    SourceManagersTest::TearDown();
  }
};

// Every ID is followed by a space, the last one included.
std::string Join(const std::vector<CXString>& kv) {
  std::string s;
  for (const CXString& cs : kv) s += configtest::Narrow(cs) + " ";
  return s;
}

// Slot 3 goes to "bad id!", which is refused but still uses up the slot, so C3 is lost. The forty
// Z are cut to 32. D4 is disabled, while " 0" is not exactly "0" and keeps a1. The A1 in slot 6
// repeats the one in slot 1, slot 151 is out of range and E5 lacks its sort column. B2 with sort
// order 1 then comes before the three IDs with 5.
TEST_F(AccountIdTest, IdsAreValidatedOrderedMadeUniqueAndCached) {
  const std::u16string k40(40, u'Z');
  Write("ids.txt", Utf16Le(u"Slot\tID\tEnabled\tSort\n"
                           u"1\tA1\t1\t5\n"
                           u"2\tB2\t1\t1\n"
                           u"3\tbad id!\t1\t0\n"
                           u"3\tC3\t1\t0\n"
                           u"4\t" +
                           k40 +
                           u"\t1\t5\n"
                           u"5\tD4\t0\t0\n"
                           u"6\tA1\t1\t9\n"
                           u"151\tX9\t1\t0\n"
                           u"7\ta1\t 0\t5\n"
                           u"8\tE5\t1\n"));
  const std::string kExpected = "B2 A1 " + std::string(32, 'Z') + " a1 ";
  {
    AccountIDSourceManager o{CXString(kPrinter)};
    EXPECT_EQ(Join(o.GetAccountIDs(PathOf("ids.txt"))), kExpected);
    EXPECT_TRUE(o.HasAccountID());
    // A first list does not count as a change.
    EXPECT_FALSE(o.HasAccountIDChanged());
    CXString csStored;
    EXPECT_TRUE(o.GetAccountIDFileName(csStored, true));
    EXPECT_EQ(U16(csStored), U16(PathOf("ids.txt")));
  }
  // The next call looks at the file once, as the logon is new to the section.
  {
    AccountIDSourceManager o{CXString(kPrinter)};
    EXPECT_EQ(Join(o.GetAccountIDs(PathOf("ids.txt"))), kExpected);
  }
  // The same path in other letters, within the timeout: the cached list,
  // without opening the file.
  std::filesystem::remove(m_folder + "/ids.txt");
  CXString csOtherCase = PathOf("ids.txt");
  // The stored path is compared without regard to case; otherwise the upper-case form would count
  // as a new source, and its file no longer exists.
  csOtherCase.MakeUpper();
  for (int i = 0; i < 2; ++i) {
    AccountIDSourceManager o{CXString(kPrinter)};
    EXPECT_EQ(Join(o.GetAccountIDs(csOtherCase)), kExpected);
  }
}

// The path, the size stamp and the cached list have to go together. If one stayed behind, a later
// object could offer A1 for a source that holds no IDs.
TEST_F(AccountIdTest, AFileWithoutIdsForgetsThePathAndTheCache) {
  Write("ids.txt", Utf16Le(u"Slot\tID\tEnabled\tSort\n1\tA1\t1\t1\n"));
  {
    AccountIDSourceManager o{CXString(kPrinter)};
    EXPECT_EQ(Join(o.GetAccountIDs(PathOf("ids.txt"))), "A1 ");
  }
  Write("header.txt", Utf16Le(u"Slot\tID\tEnabled\tSort\n"));
  AccountIDSourceManager o{CXString(kPrinter)};
  EXPECT_TRUE(o.GetAccountIDs(PathOf("header.txt")).empty());
  EXPECT_FALSE(o.HasAccountID());
  LowRightsStorage oStorage = Shared();
  // Getting the default back shows that the value was deleted, not stored as an empty text.
  EXPECT_EQ(U16(oStorage.GetStringValue(u"AccountIDSource", u"AccountIDSourceFile", CXString(u"none"))),
            u"none");
  EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, u"AccountIDSource"));
  EXPECT_EQ(oStorage.GetLongValue(u"AccountIDSource", u"AccountIDSourceFileSizeLow", -1), -1);
}

// --- Defaults configuration --------------------------------------------------

TEST_F(SourceManagersTest, CommonDefaultsMoveFromNewToCachedToRemoved) {
  // No repository folder is set yet, so there is nothing to find.
  DefaultsConfigurationManager oNone;
  ByteBuffer buf;
  EXPECT_EQ(oNone.GetCommonFeatureDefaults(CXString(kPrinter), buf, true),
            DefaultsConfigurationManager::NoCommonDefaults);
  LowRightsStorage oStorage = Shared();
  // A check that finds nothing still records when it ran.
  EXPECT_NE(oStorage.GetLong64Value(u"PrivateConfiguration", u"LastFileUpdateCheckTime", 0), 0);

  const std::string kXml = "<Configuration/>";
  Write("CommonConfiguration.xml", kXml);
  configtest::WriteMachineString(kConfigurationSourceManagersKey, u"RepositoryUNCPath", configtest::WindowsPath(m_folder));
  {
    DefaultsConfigurationManager o;
    EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(kPrinter), buf, true),
              DefaultsConfigurationManager::NewCommonDefaults);
    EXPECT_EQ(configtest::Bytes(buf), kXml);
  }
  // The same answer is expected with and without a check: the file still matches its stamps, so
  // both rounds deliver the stored copy.
  for (bool fCheck : {true, false}) {
    DefaultsConfigurationManager o;
    // A new buffer each round, so bytes left from the first read cannot pass for the cached copy.
    ByteBuffer bufCached;
    EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(kPrinter), bufCached, fCheck),
              DefaultsConfigurationManager::CachedCommonDefaults);
    EXPECT_EQ(configtest::Bytes(bufCached), kXml);
  }
  // New data for the printer: first seen (from the cache) without a discard,
  // then reported with one until the user acknowledges it.
  {
    DefaultsConfigurationManager o;
    // Starts as true so that the expected false proves the call wrote it.
    bool fDiscard = true;
    EXPECT_TRUE(o.IsNewCommonConfigurationDataAvailable(CXString(kPrinter), fDiscard));
    EXPECT_FALSE(fDiscard);
    EXPECT_TRUE(o.IsNewCommonConfigurationDataAvailable(CXString(kPrinter), fDiscard));
    EXPECT_TRUE(fDiscard);
    o.ResetCommonConfigurationDataAvailableFlag(CXString(kPrinter));
    EXPECT_FALSE(o.IsNewCommonConfigurationDataAvailable(CXString(kPrinter), fDiscard));
  }
  // Stamps that match a file whose copy is gone: nothing, and the file is not read.
  SetTimeout(0);
  EXPECT_TRUE(oStorage.DeleteLowRightsData(u"CommonConfigFile", nullptr, u".xcache"));
  {
    DefaultsConfigurationManager o;
    EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(kPrinter), buf, true),
              DefaultsConfigurationManager::NoCommonDefaults);
  }
  // The file goes while a check is due: removed once, then nothing.
  std::filesystem::remove(m_folder + "/CommonConfiguration.xml");
  DefaultsConfigurationManager o;
  // The removal is judged by what is stored. The first call finds the old data and clears it; the
  // second finds none and has no removal left to report, although it uses the same object.
  EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(kPrinter), buf, true),
            DefaultsConfigurationManager::CommonDefaultsRemoved);
  EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(kPrinter), buf, true),
            DefaultsConfigurationManager::NoCommonDefaults);
}

// Through the maker's port monitor, a check that finds no file removes what
// the configuration holds, and sends no removal for what it does not hold.
TEST_F(SourceManagersTest, ACheckWithoutAFileAsksToRemoveOnlyWhatIsStored) {
  AddPrinter(u"Branch", u"phase1done");
  // The new queue is in another state than Desk, so the statuses are cleared before its storage is
  // opened; a route settled earlier would otherwise stand.
  ResetStatuses();
  UsePortMonitor();
  std::vector<std::string> vAsked;
  // The handler notes the raw input of each request and then lets the broker answer as usual, so
  // the storage works normally while the test sees what it was asked.
  plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(),
                             [&vAsked](const std::u16string& krCommand, const BYTE* pIn, DWORD cbIn, BYTE* pOut,
                                       DWORD cbOut, DWORD* pcbNeeded, const plat::Identity& krCaller) {
                               vAsked.emplace_back(reinterpret_cast<const char*>(pIn), cbIn);
                               return plat::PortMonitorBroker::Answer(krCommand, pIn, cbIn, pOut, cbOut, pcbNeeded,
                                                                      krCaller);
                             });
  LowRightsStorage oStorage(u"Branch", nullptr, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  ASSERT_FALSE(oStorage.IsReadOnly());
  // Exactly three items are stored: two stamps and the file copy. The other values named below are
  // left out on purpose, as no request may be sent for them. The second stamp spells the section
  // in lower case, and the check still has to find it.
  ASSERT_TRUE(oStorage.SetLongValue(u"PrivateConfiguration", u"CommonConfigTimeStampLow", 5));
  ASSERT_TRUE(oStorage.SetLongValue(u"privateconfiguration", u"CommonConfigTimeStampHigh", 6));
  ASSERT_TRUE(oStorage.SetLowRightsDataValues(u"CommonConfigFile", ByteBuffer(4, 1), false, nullptr, u".xcache"));
  // Counts the requests whose bytes contain the name in UTF-16LE, each request once however often
  // the name occurs in it. It is a substring search, so a count of 0 also rules out longer names
  // that contain this one.
  const auto asksNaming = [&vAsked](const char16_t* pszName) {
    const std::string kName = Utf16Le(pszName);
    int c = 0;
    for (const std::string& kr : vAsked) c += kr.find(kName) != std::string::npos ? 1 : 0;
    return c;
  };

  // Drops the requests made while storing the test data, so the counts cover the check alone.
  vAsked.clear();
  {
    DefaultsConfigurationManager o;
    ByteBuffer buf;
    EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(u"Branch"), buf, true),
              DefaultsConfigurationManager::CommonDefaultsRemoved);
  }
  for (const char16_t* pszGone : {u"CommonConfigTimeStampLow", u"CommonConfigTimeStampHigh", u"CommonConfigFile"}) {
    SCOPED_TRACE(configtest::Narrow(CXString(pszGone)));
    EXPECT_FALSE(oStorage.DoesLowRightsDataExist(nullptr, pszGone));
    // One request per stored item: none is forgotten and none is asked for twice.
    EXPECT_EQ(asksNaming(pszGone), 1);
  }
  for (const char16_t* pszNever : {u"FileSizeLow", u"FileSizeHigh", u"CommonConfigSettingsChanged",
                                   u"CustomMediaTypeSourceChanged", u"CustomMediaTypeSourceCRC"}) {
    SCOPED_TRACE(configtest::Narrow(CXString(pszNever)));
    EXPECT_EQ(asksNaming(pszNever), 0);
  }
  // The check time is written even though the check ended in a removal.
  EXPECT_NE(oStorage.GetLong64Value(nullptr, u"LastFileUpdateCheckTime", 0), 0);

  // Nothing left: a later check only records its time, reads no stamp the
  // configuration does not hold, and a check within the same second as the
  // last asks for nothing at all.
  const auto check = [] {
    // A new manager for every call, so a saved request cannot be due to something the object
    // remembered.
    DefaultsConfigurationManager o;
    ByteBuffer buf;
    EXPECT_EQ(o.GetCommonFeatureDefaults(CXString(u"Branch"), buf, true),
              DefaultsConfigurationManager::NoCommonDefaults);
  };
  // A time far in the past makes the next check write a new one. This write goes through the
  // monitor as well, so the list is cleared only after it.
  ASSERT_TRUE(oStorage.SetLong64Value(nullptr, u"LastFileUpdateCheckTime", 5));
  vAsked.clear();
  // Counts registry reads of both stamp values for as long as it lives. The destructor unhooks the
  // watcher, which holds a pointer to this object, before the object goes.
  struct StampReads {
    StampReads() { platreg::SetRegistryQueryWatcher(&StampReads::Watch, this); }
    ~StampReads() { platreg::SetRegistryQueryWatcher(nullptr, nullptr); }
    static void Watch(void* pContext, const platreg::RegistryQueryRecord& kroRecord) {
      // rfind with position 0 is a prefix test, so the Low and the High value both match.
      if (kroRecord.valueName.rfind(u"CommonConfigTimeStamp", 0) == 0) ++static_cast<StampReads*>(pContext)->iCount;
    }
    std::atomic<int> iCount{0};
  };
  {
    StampReads oStampReads;
    check();
    EXPECT_EQ(oStampReads.iCount, 0);
  }
  // The single request is the one that records the check time.
  EXPECT_EQ(vAsked.size(), 1u);
  EXPECT_EQ(asksNaming(u"LastFileUpdateCheckTime"), 1);
  EXPECT_NE(oStorage.GetLong64Value(nullptr, u"LastFileUpdateCheckTime", 5), 5);
  // The second may turn between two checks, and the later one then rightly writes a new time. A
  // round counts only if the clock reads the same before its first check and after its second: 100
  // and 100 is accepted, 100 and 101 is tried again, up to five times.
  bool fWithinASecond = false;
  for (int i = 0; i < 5 && !fWithinASecond; ++i) {
    const LONGLONG kllBefore = ConfigurationRepository::GetCurrentTimeInSeconds();
    check();
    // Only the requests of the second check are kept, as the first may still have to record its
    // time.
    vAsked.clear();
    check();
    fWithinASecond = ConfigurationRepository::GetCurrentTimeInSeconds() == kllBefore;
  }
  ASSERT_TRUE(fWithinASecond);
  EXPECT_TRUE(vAsked.empty());
}

TEST_F(SourceManagersTest, FolderFromTheEnvironmentAndDefaultsFilesThatStayInIt) {
  // The variable is set in the C library's environment and through the platform call, and it is
  // removed from both at the end.
  setenv("ORDAN_CFG_MGR_TEST", configtest::Narrow(configtest::WindowsPath(m_folder)).c_str(), 1);
  SetEnvironmentVariableW(u"ORDAN_CFG_MGR_TEST", configtest::WindowsPath(m_folder).GetLpcwstr());
  configtest::WriteMachineString(kConfigurationSourceManagersKey, u"RepositoryUNCPath", CXString(u"%ORDAN_CFG_MGR_TEST%"));
  DefaultsConfigurationManager o;
  EXPECT_EQ(U16(o.GetConfigurationFilePathFromRegistry()), U16(configtest::WindowsPath(m_folder)));

  Write("Front.que", "queue");
  Write("M1.mdl", "model");
  std::filesystem::create_directories(m_folder + "/sub");
  // The file exists, so the refusal of "sub\Q" below comes from the separator in the name and not
  // from a missing file.
  Write("sub/Q.que", "outside");
  ByteBuffer buf;
  // Both Front.que and M1.mdl would fit; the queue's file comes first.
  EXPECT_TRUE(o.GetFullFeatureSetDefaults(CXString(u"F"), CXString(u"M1"), CXString(u"Front"), buf));
  EXPECT_EQ(configtest::Bytes(buf), "queue");
  // Emptied so that the bytes of the queue file cannot be mistaken for the model's.
  buf = ByteBuffer();
  EXPECT_TRUE(o.GetFullFeatureSetDefaults(CXString(u"F"), CXString(u"M1"), CXString(u"Back"), buf));
  EXPECT_EQ(configtest::Bytes(buf), "model");
  // A queue name with a separator names no file, and an empty model stops the search.
  EXPECT_FALSE(o.GetFullFeatureSetDefaults(CXString(), CXString(), CXString(u"sub\\Q"), buf));
  EXPECT_FALSE(o.GetFullFeatureSetDefaults(CXString(u"F"), CXString(), CXString(u"..\\Front"), buf));
  unsetenv("ORDAN_CFG_MGR_TEST");
  SetEnvironmentVariableW(u"ORDAN_CFG_MGR_TEST", nullptr);
}

// Walks the flag through set and reset for one printer: it is down at first, goes up when a source
// file is named and comes down when acknowledged.
TEST_F(SourceManagersTest, CustomMediaTypeSourceFlagFollowsTheSourceFile) {
  Write("CommonConfiguration.xml", "<Configuration/>");
  configtest::WriteMachineString(kConfigurationSourceManagersKey, u"RepositoryUNCPath", configtest::WindowsPath(m_folder));
  Write("media.txt", Utf16Le(kMediaFile));
  DefaultsConfigurationManager o;
  EXPECT_FALSE(o.GetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter)));
  o.SetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter), PathOf("media.txt"));
  EXPECT_TRUE(o.GetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter)));
  o.ResetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter));
  EXPECT_FALSE(o.GetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter)));
  // While the data model has recorded no source, every source counts as new.
  o.SetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter), PathOf("media.txt"));
  EXPECT_TRUE(o.GetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter)));
  o.ResetCustomMediaTypeSourceAvailableFlag(CXString(kPrinter));

  o.SetCommonConfigurationDataAvailableFlag(CXString(kPrinter), true);
  EXPECT_TRUE(o.GetCommonConfigurationDataAvailableFlag(CXString(kPrinter)));
  o.ResetCommonConfigurationDataAvailableFlag(CXString(kPrinter));
  LowRightsStorage oPer(kPrinter, kPrinter, u"PrivateConfiguration", nullptr, HKeyRegistry::Hkey_None);
  // The reset stores 0 and does not delete the value, or the default of -1 would come back. It
  // also leaves a time stamp in the printer's own section.
  EXPECT_EQ(oPer.GetLongValue(nullptr, u"UpdateAvailable", -1), 0);
  EXPECT_NE(oPer.GetLongValue(nullptr, u"TimeStampHigh", 0), 0);
}

}  // namespace
