// The stored passcodes: the database read at construction and written back,
// the mode and the printer's selection, the names of unnamed entries, and a
// failing write that is reported while the entries stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataEncrypter.h"
#include "OrdanUtilities.h"
#include "PasscodeManager.h"
#include "PasscodeStoreTestSupport.h"
#include "PasscodeUtility.h"
#include "PlatformTime.h"

namespace DM = DataModelIds;

namespace {

using namespace passcodetest;
using Entry = PasscodeManager::PasscodeData;

constexpr char16_t kszPrinter[] = u"Office Printer";
constexpr char16_t kszPersistFailure[] =
    u"PasscodeManager::PersistPasscodeData() encountered an exception, likely due to registry access issues.  This "
    u"will be caught, but the functionality may fail";

struct Plain {
  int iIndex;
  const char16_t* pszName;
  const char* pszPasscode;
};

using recordedreports::Narrow;

std::vector<Entry> Encrypted(const std::vector<Plain>& krv) {
  std::vector<Entry> v;
  for (const Plain& kr : krv)
    v.push_back({kr.iIndex, CXString(kr.pszName), DataEncrypter::EncryptString(CXString(kr.pszPasscode))});
  return v;
}

std::string Decrypted(const Entry& kro) { return Narrow(DataEncrypter::DecryptString(kro.bufPasscode)); }

class PasscodeManagerTest : public PasscodeStoreTest {
 protected:
  void SetUp() override {
    PasscodeStoreTest::SetUp();
    NamePrinter(kszPrinter);
  }
  std::unique_ptr<PasscodeManager> Load() { return std::make_unique<PasscodeManager>(&m_oModel, nullptr, nullptr); }
  void SelectForPrinter(LONG lIndex) {
    StoreLong(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kszPrinter), nullptr).GetLpcwstr(),
              u"PasscodeDatabaseIndex", lIndex);
  }
};

TEST_F(PasscodeManagerTest, TheDatabaseRoundTripKeepsEveryEntryAndNeverHoldsAPasscode) {
  const std::vector<std::vector<Plain>> kaCases = {
      {},
      {{0, u"", "1234"}},
      {{1, u"Home", "987654"}, {2, u"Work", "ab12cd"}, {7, u"Caf\u00e9 \u4e2d", "0000"}},
  };
  for (const auto& krvPlain : kaCases) {
    SCOPED_TRACE(krvPlain.size());
    const ByteBuffer kbufWritten = PasscodeManager::SerializePasscodeDatabase(Encrypted(krvPlain));
    StoreBytes(u"PasscodeDatabase", kbufWritten);
    const auto apoManager = Load();
    const std::vector<Entry>& krvLoaded = apoManager->GetPasscodeEntries();
    ASSERT_EQ(krvLoaded.size(), krvPlain.size());
    for (size_t i = 0; i < krvPlain.size(); ++i) {
      EXPECT_EQ(krvLoaded[i].iIndex, krvPlain[i].iIndex);
      EXPECT_EQ(recordedreports::Str(krvLoaded[i].csName), krvPlain[i].pszName);
      EXPECT_EQ(Decrypted(krvLoaded[i]), krvPlain[i].pszPasscode);
    }
    // Written again, the store holds the same database, and no passcode in clear.
    StoreBytes(u"PasscodeDatabase", ByteBuffer());
    apoManager->PersistPasscodeData();
    const ByteBuffer kbufStored = StoredBytes(u"PasscodeDatabase");
    EXPECT_EQ(kbufStored, kbufWritten);
    ASSERT_GE(kbufStored.size(), 4u);
    EXPECT_EQ(kbufStored.getAsLongValue(), static_cast<LONG>(krvPlain.size()));
    for (const Plain& kr : krvPlain) EXPECT_FALSE(HoldsText(kbufStored, kr.pszPasscode)) << kr.pszPasscode;
    std::vector<Entry> vReread;
    ASSERT_TRUE(PasscodeManager::DeserializePasscodeDatabase(kbufStored, vReread));
    EXPECT_EQ(vReread.size(), krvPlain.size());
  }
}

TEST_F(PasscodeManagerTest, AnEmptyNameReadsAsTheDefaultTextFollowedByTheIndex) {
  const std::u16string kstrText = recordedreports::Str(TextResourceLoader::LoadStringW(2366));
  ASSERT_EQ(kstrText, u"Passcode ");
  const struct Case {
    const char16_t* pszName;
    int iIndex;
    std::u16string strShown;
  } kaCases[] = {{u"", 0, kstrText + u"0"}, {u"", 12, kstrText + u"12"}, {u"Mine", 3, u"Mine"}, {u" ", 4, u" "}};
  std::vector<Plain> vPlain;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iIndex);
    EXPECT_EQ(recordedreports::Str(PasscodeManager::FormatPasscodeName(CXString(c.pszName), c.iIndex)), c.strShown);
    vPlain.push_back({c.iIndex, c.pszName, "1111"});
  }
  StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(Encrypted(vPlain)));
  const auto apoManager = Load();
  ASSERT_EQ(apoManager->GetPasscodeEntries().size(), std::size(kaCases));
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    EXPECT_EQ(recordedreports::Str(apoManager->GetPasscodeEntryName(i)), kaCases[i].strShown);
    // The stored name stays as it was.
    EXPECT_EQ(recordedreports::Str(apoManager->GetPasscodeEntries()[i].csName), kaCases[i].pszName);
  }
}

TEST_F(PasscodeManagerTest, TheModeFollowsPasscodeManagementAndTheIndexThePrintersKey) {
  const struct Case {
    bool fEntries;
    bool fStored;
    LONG lManagement;
    PasscodeManager::ManagementModeEnum eMode;
  } kaCases[] = {
      {false, false, 0, PasscodeManager::PM_NOT_CONFIGURED},  {true, false, 0, PasscodeManager::PM_NOT_CONFIGURED},
      {false, true, -1, PasscodeManager::PM_NOT_CONFIGURED},  {true, true, -7, PasscodeManager::PM_NOT_CONFIGURED},
      {false, true, 0, PasscodeManager::PM_SINGLE_PASSCODE},  {true, true, 0, PasscodeManager::PM_SINGLE_PASSCODE},
      {true, true, 1, PasscodeManager::PM_MULTIPLE_PASSCODES}, {false, true, 9, PasscodeManager::PM_MULTIPLE_PASSCODES},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.fEntries << c.fStored << c.lManagement);
    m_oRoot.Leave();
    ASSERT_TRUE(m_oRoot.Enter("ordan-passcodes", u"passcode-user", false));
    if (c.fEntries)
      StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(Encrypted({{0, u"", "42"}})));
    if (c.fStored) StoreLong(kszStoreKey, u"PasscodeManagement", c.lManagement);
    const auto apoManager = Load();
    EXPECT_EQ(apoManager->GetManagementMode(), c.eMode);
    EXPECT_EQ(apoManager->GetDatabaseIndex(), -1);
    EXPECT_EQ(recordedreports::Str(apoManager->GetPrinterName()), kszPrinter);
  }
  SelectForPrinter(5);
  EXPECT_EQ(Load()->GetDatabaseIndex(), 5);
  // Without a model or printer there is no printer key to read.
  EXPECT_EQ(PasscodeManager(nullptr, nullptr, nullptr).GetDatabaseIndex(), -1);
}

TEST_F(PasscodeManagerTest, ThePasscodeIsThatOfTheEntryInUseDecrypted) {
  std::vector<Entry> vEntries = Encrypted({{0, u"", "1357"}, {2, u"Work", "2468"}});
  vEntries.push_back({3, CXString(u"Damaged"), ByteBuffer(40, 0x5A)});
  StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(vEntries));
  const struct Case {
    LONG lManagement;
    LONG lIndex;  // -2: none stored
    DM::tagFeatureEnum eFeature;
    const char* pszPasscode;
  } kaCases[] = {
      {0, -2, DM::FEAT_JOB_PASSWORD, "1357"},  // single passcode: entry 0
      {0, -2, DM::FEAT_SAVE_PASSWORD, "1357"},
      {1, -2, DM::FEAT_JOB_PASSWORD, ""},  // several, none chosen for the printer
      {1, 2, DM::FEAT_JOB_PASSWORD, "2468"},
      {1, 9, DM::FEAT_JOB_PASSWORD, ""},  // no such entry
      {1, 3, DM::FEAT_JOB_PASSWORD, ""},  // does not decrypt
      {1, 2, DM::FEAT_SAVE_NAME, ""},     // no passcode feature
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.lManagement << " " << c.lIndex << " " << c.eFeature);
    StoreLong(kszStoreKey, u"PasscodeManagement", c.lManagement);
    SelectForPrinter(c.lIndex == -2 ? -1 : c.lIndex);
    CXString csPasscode(u"stale");
    Load()->GetPasscode(csPasscode, c.eFeature, DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
    EXPECT_EQ(Narrow(csPasscode), c.pszPasscode);
  }
}

TEST_F(PasscodeManagerTest, ADamagedOrUnreadableDatabaseGivesNoEntries) {
  ByteBuffer bufGood = PasscodeManager::SerializePasscodeDatabase(Encrypted({{1, u"A", "12"}, {2, u"B", "34"}}));
  ByteBuffer bufTrailing = bufGood;
  bufTrailing.appendByte(0);
  ByteBuffer bufCountTooHigh = bufGood;
  bufCountTooHigh[0] = 3;
  ByteBuffer bufOddName = PasscodeManager::SerializePasscodeDatabase({});
  bufOddName[0] = 1;
  bufOddName.appendLongValue(1).appendByte(1).appendByte(0).appendByte('A').appendByte(0).appendByte(0);
  const struct Case {
    const char* pszWhat;
    ByteBuffer buf;
  } kaCases[] = {
      {"cut inside the count", ByteBuffer(3, 0)},
      {"cut inside an entry", ByteBuffer(bufGood.begin(), bufGood.end() - 3)},
      {"bytes after the last entry", bufTrailing},
      {"a count above the entries", bufCountTooHigh},
      {"a negative count", ByteBuffer::createFromLongValue(-1)},
      {"a count no bytes could hold", ByteBuffer::createFromLongValue(0x7FFFFFFF)},
      {"a name of an odd byte count", bufOddName},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    std::vector<Entry> v(1);
    EXPECT_FALSE(PasscodeManager::DeserializePasscodeDatabase(c.buf, v));
    EXPECT_TRUE(v.empty());
    StoreBytes(u"PasscodeDatabase", c.buf);
    EXPECT_TRUE(Load()->GetPasscodeEntries().empty());
  }
  // A store the user may not read is a registry failure: no entries either.
  StoreBytes(u"PasscodeDatabase", bufGood);
  ASSERT_EQ(Load()->GetPasscodeEntries().size(), 2u);
  CloseStoreKey(false);
  const auto apoManager = Load();
  EXPECT_TRUE(apoManager->GetPasscodeEntries().empty());
  EXPECT_EQ(apoManager->GetManagementMode(), PasscodeManager::PM_NOT_CONFIGURED);
}

TEST_F(PasscodeManagerTest, AFailingWriteIsReportedAndTheEntriesStay) {
  const ByteBuffer kbufStored =
      PasscodeManager::SerializePasscodeDatabase(Encrypted({{1, u"Home", "5555"}, {4, u"", "6666"}}));
  StoreBytes(u"PasscodeDatabase", kbufStored);
  StoreLong(kszStoreKey, u"PasscodeManagement", 1);
  SelectForPrinter(4);
  const auto apoManager = Load();
  CloseStoreKey(true);
  recordedreports::ClearReports();
  apoManager->PersistPasscodeData();
  EXPECT_EQ(recordedreports::CountReports(kszPersistFailure), 1u);
  recordedreports::ClearReports();
  ASSERT_EQ(apoManager->GetPasscodeEntries().size(), 2u);
  EXPECT_EQ(apoManager->GetPasscodeEntries()[1].iIndex, 4);
  EXPECT_EQ(Decrypted(apoManager->GetPasscodeEntries()[1]), "6666");
  CXString csPasscode;
  apoManager->GetPasscode(csPasscode, DM::FEAT_JOB_PASSWORD, DM::VAL_UNSPECIFIED);
  EXPECT_EQ(Narrow(csPasscode), "6666");
  EXPECT_EQ(StoredBytes(u"PasscodeDatabase"), kbufStored);
}

TEST_F(PasscodeManagerTest, TheRulesObjectIsMadeOnceOverTheManagersModel) {
  const auto apoManager = Load();
  PasscodeUtility& roFirst = apoManager->GetPasscodeUtility();
  EXPECT_EQ(&apoManager->GetPasscodeUtility(), &roFirst);
  EXPECT_EQ(roFirst.GetFeatureServices(), &m_oModel);
  EXPECT_EQ(roFirst.GetWorkflowObject(), nullptr);
  PasscodeManager oWithout(nullptr, nullptr, nullptr);
  EXPECT_EQ(oWithout.GetPasscodeUtility().GetFeatureServices(), nullptr);
}


// "PasscodeTime" as the FILETIME number it holds; -1 when absent.
int64_t StoredPasscodeTime() {
  const ByteBuffer kbuf = StoredBytes(u"PasscodeTime");
  if (kbuf.size() != 8) return -1;
  int64_t ll = 0;
  for (int i = 7; i >= 0; --i) ll = (ll << 8) | kbuf[static_cast<size_t>(i)];
  return ll;
}

TEST_F(PasscodeManagerTest, ANewPasscodeMakesOrReplacesItsEntryAndSelectsItForThePrinter) {
  const CXString kcsPrinterKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kszPrinter), nullptr);
  {
    // Single-passcode mode on an empty database: entry 0, index 0.
    const auto apoManager = Load();
    apoManager->AddNewPasscode(CXString(), DataEncrypter::EncryptString(CXString(u"1111")),
                               PasscodeManager::PM_SINGLE_PASSCODE, DM::FEAT_SAVE_PASSWORD, false, false);
    ASSERT_EQ(1u, apoManager->GetPasscodeEntries().size());
    EXPECT_EQ(0, apoManager->GetPasscodeEntries()[0].iIndex);
    EXPECT_EQ(0, Store().GetUserDataLongFromRegistry(kcsPrinterKey, CXString(u"PasscodeDatabaseIndex"), -1, true));
    EXPECT_EQ(0, Store().GetUserDataLongFromRegistry(CXString(kszStoreKey), CXString(u"PasscodeManagement"), -1, true));
  }
  {
    // Replaced, not added, in the same mode (the manager's own: 0).
    const auto apoManager = Load();
    EXPECT_EQ(PasscodeManager::PM_SINGLE_PASSCODE, apoManager->GetManagementMode());
    apoManager->AddNewPasscode(CXString(), DataEncrypter::EncryptString(CXString(u"2222")), 0,
                               DM::FEAT_SAVE_PASSWORD, false, false);
    ASSERT_EQ(1u, Load()->GetPasscodeEntries().size());
    CXString csPasscode;
    Load()->GetPasscode(csPasscode, DM::FEAT_JOB_PASSWORD, DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
    EXPECT_EQ("2222", Narrow(csPasscode));
  }
  // Multi-passcode mode without "PasscodeNextAvailableIndex": entry 1, then 2 stored.
  const auto apoManager = Load();
  apoManager->AddNewPasscode(CXString(), DataEncrypter::EncryptString(CXString(u"3333")),
                             PasscodeManager::PM_MULTIPLE_PASSCODES, DM::FEAT_SAVE_PASSWORD, false, false);
  const auto apoAgain = Load();
  ASSERT_EQ(2u, apoAgain->GetPasscodeEntries().size());
  EXPECT_EQ(1, apoAgain->GetPasscodeEntries()[1].iIndex);
  EXPECT_EQ(Narrow(PasscodeManager::FormatPasscodeName(CXString(), 1)), Narrow(apoAgain->GetPasscodeEntries()[1].csName));
  EXPECT_EQ(Narrow(PasscodeManager::FormatPasscodeName(CXString(), 0)), Narrow(apoAgain->GetPasscodeEntries()[0].csName))
      << "entry 0 named too";
  EXPECT_EQ(2, Store().GetUserDataLongFromRegistry(CXString(kszStoreKey), CXString(u"PasscodeNextAvailableIndex"), 0, true));
  EXPECT_EQ(1, apoAgain->GetDatabaseIndex());
  EXPECT_EQ(PasscodeManager::PM_MULTIPLE_PASSCODES, apoAgain->GetManagementMode());
  // Nothing stored holds a passcode in the clear.
  for (const char* psz : {"1111", "2222", "3333"}) EXPECT_FALSE(HoldsText(StoredBytes(u"PasscodeDatabase"), psz));
}

TEST_F(PasscodeManagerTest, OnlyAJobPasswordWithTheStoreTimeFlagRefreshesPasscodeTime) {
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);
  const struct Case {
    const char* pszCase;
    DM::tagFeatureEnum eFeature;
    bool fStoreTime;
    bool fRefreshed;
  } kaCases[] = {
      {"job-password, flag set", DM::FEAT_JOB_PASSWORD, true, true},
      {"job-password, flag clear", DM::FEAT_JOB_PASSWORD, false, false},
      {"save-password, flag set", DM::FEAT_SAVE_PASSWORD, true, false},
  };
  int64_t llTime = 116444736000000000LL;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    const int64_t kllBefore = StoredPasscodeTime();
    llTime += 10000000;
    oClock.SetSystemFileTime(llTime);
    Load()->AddNewPasscode(CXString(), DataEncrypter::EncryptString(CXString(u"1234")), 3, c.eFeature, false,
                           c.fStoreTime);
    EXPECT_EQ(c.fRefreshed ? llTime : kllBefore, StoredPasscodeTime());
  }
}

}  // namespace
