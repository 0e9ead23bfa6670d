// The user interface's operations on stored passcodes: adding one or a named
// one, listing and fetching them decrypted, editing, deleting and selecting,
// and registry failures that are reported while the store stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataEncrypter.h"
#include "OrdanUtilities.h"
#include "PasscodeManager.h"
#include "PasscodeStoreTestSupport.h"
#include "PlatformSecurity.h"

namespace DM = DataModelIds;

namespace {

using namespace passcodetest;
using StoredEntry = PasscodeManager::PasscodeData;

constexpr char16_t kszEntriesPrinter[] = u"Entries Printer";

ByteBuffer AsciiBytes(const char* psz) { return ByteBuffer(reinterpret_cast<const BYTE*>(psz), static_cast<DWORD>(strlen(psz))); }
std::string ClearText(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

class PasscodeManagerEntriesTest : public PasscodeStoreTest {
 protected:
  void SetUp() override {
    PasscodeStoreTest::SetUp();
    NamePrinter(kszEntriesPrinter);
  }
  std::unique_ptr<PasscodeManager> Load() { return std::make_unique<PasscodeManager>(&m_oModel); }
  void Seed(const std::vector<std::pair<int, const char*>>& kr, LONG lManagement) {
    std::vector<StoredEntry> v;
    for (const auto& krp : kr) v.push_back({krp.first, CXString(), DataEncrypter::EncryptString(CXString(krp.second))});
    StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(v));
    StoreLong(kszStoreKey, u"PasscodeManagement", lManagement);
  }
  static CXString PrinterKey() {
    return OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kszEntriesPrinter), nullptr);
  }
  static LONG StoredIndex() {
    return Store().GetUserDataLongFromRegistry(PrinterKey(), CXString(u"PasscodeDatabaseIndex"), -99, true);
  }
  // The printer's key readable only: writing the selection fails.
  static void ClosePrinterKey() {
    const std::u16string strPath = u"Software\\Ordan\\PrinterDriver\\V5.0\\" + std::u16string(PrinterKey().GetLpcwstr());
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, strPath.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    std::u16string strName;
    ASSERT_TRUE(plat::KeySecurityObjectName(hKey, strName));
    RegCloseKey(hKey);
    plat::ObjectSecurity oSecurity;
    oSecurity.dacl = {{0, 0x2, KEY_READ, plat::Identity::Current().Sid()}};
    ASSERT_TRUE(plat::PlatformSecurity::Write(strName, oSecurity));
  }
};

TEST_F(PasscodeManagerEntriesTest, AddingKeepsOnePasscodeOrNamedOnesAndStoresTheTimeForSecurePrintOnly) {
  struct Case {
    std::vector<std::pair<int, const char*>> vSeed;
    int iMode;
    DM::tagFeatureEnum eFeature;
    size_t cEntries;
    int iSelected;
    std::u16string strFirstName;
    const char* pszFirstPasscode;
    size_t cIndexReports;
    bool fTime;
  } kaCases[] = {
      {{}, 3, DM::FEAT_JOB_PASSWORD, 1, 0, u"", "4711", 0, true},
      {{{5, "1111"}}, 3, DM::FEAT_SAVE_PASSWORD, 1, 0, u"", "4711", 1, false},  // a first entry that is not 0
      {{{0, "1111"}}, 4, DM::FEAT_JOB_PASSWORD, 2, 1, u"Passcode 0", "1111", 0, true},
      {{}, 4, DM::FEAT_SAVE_PASSWORD, 1, 1, u"Mine", "4711", 0, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iMode * 100 + static_cast<int>(c.vSeed.size()));
    Store().DeleteUserDataInRegistry(CXString(kszStoreKey), CXString(u"PasscodeTime"), true);
    Store().DeleteUserDataInRegistry(CXString(kszStoreKey), CXString(u"PasscodeNextAvailableIndex"), true);
    Seed(c.vSeed, c.vSeed.empty() ? -1 : 0);
    recordedreports::ClearReports();
    const auto apo = Load();
    apo->AddNewPasscode(CXString(c.iMode == 4 && c.vSeed.empty() ? u"Mine" : u""), AsciiBytes("4711"), c.iMode, c.eFeature);
    EXPECT_EQ(recordedreports::CountReports(u"(m_vPasscodeData[0].iIndex == 0)"), c.cIndexReports);
    recordedreports::ClearReports();
    std::vector<StoredEntry> v;
    apo->GetPasscodeList(v);
    ASSERT_EQ(v.size(), c.cEntries);
    EXPECT_EQ(std::u16string(v[0].csName.GetLpcwstr()), c.strFirstName);
    EXPECT_EQ(ClearText(v[0].bufPasscode), c.pszFirstPasscode);
    EXPECT_EQ(apo->GetDatabaseIndex(), c.iSelected);
    EXPECT_EQ(StoredIndex(), c.iSelected);
    EXPECT_EQ(StoredBytes(u"PasscodeTime").size() == 8, c.fTime);
    EXPECT_FALSE(HoldsText(StoredBytes(u"PasscodeDatabase"), "4711"));
    // What was written reads back the same.
    std::vector<StoredEntry> vReread;
    Load()->GetPasscodeList(vReread);
    ASSERT_EQ(vReread.size(), v.size());
    EXPECT_EQ(ClearText(vReread.back().bufPasscode), ClearText(v.back().bufPasscode));
  }
}

TEST_F(PasscodeManagerEntriesTest, ListingAndFetchingDecryptLeavingOutWhatDoesNotDecrypt) {
  std::vector<StoredEntry> vStored{{0, CXString(), DataEncrypter::EncryptString(CXString(u"1234"))},
                                   {2, CXString(u"Bad"), ByteBuffer(AsciiBytes("not encrypted"))},
                                   {3, CXString(u"Work"), DataEncrypter::EncryptString(CXString(u"98765"))}};
  StoreBytes(u"PasscodeDatabase", PasscodeManager::SerializePasscodeDatabase(vStored));
  const auto apo = Load();
  std::vector<StoredEntry> v;
  apo->GetPasscodeList(v);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].iIndex, 0);
  EXPECT_EQ(v[1].iIndex, 3);
  EXPECT_EQ(ClearText(v[1].bufPasscode), "98765");
  struct {
    int iIndex;
    bool fFound;
    const char* pszPasscode;
  } kaCases[] = {{3, true, "98765"}, {0, true, "1234"}, {2, false, ""}, {7, false, ""}};
  for (const auto& c : kaCases) {
    StoredEntry o{99, CXString(u"x"), AsciiBytes("x")};
    EXPECT_EQ(apo->GetPasscodeByIndex(c.iIndex, o), c.fFound) << c.iIndex;
    EXPECT_EQ(ClearText(o.bufPasscode), c.pszPasscode) << c.iIndex;
  }
}

TEST_F(PasscodeManagerEntriesTest, EditingReplacesNameAndPasscodeAndAMissingIndexIsReported) {
  Seed({{1, "1111"}, {2, "2222"}}, 1);
  const auto apo = Load();
  apo->EditPasscode(2, CXString(u"Desk"), AsciiBytes("3333"));
  apo->EditPasscode(9, CXString(u"None"), AsciiBytes("9999"));
  EXPECT_EQ(recordedreports::CountReports(u"(fEntryFound)"), 1u);
  recordedreports::ClearReports();
  std::vector<StoredEntry> v;
  Load()->GetPasscodeList(v);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(std::u16string(v[1].csName.GetLpcwstr()), u"Desk");
  EXPECT_EQ(ClearText(v[1].bufPasscode), "3333");
  EXPECT_EQ(ClearText(v[0].bufPasscode), "1111");
}

TEST_F(PasscodeManagerEntriesTest, DeletingTheLastEntryResetsTheModeAndTheSelection) {
  Seed({{1, "1111"}, {2, "2222"}}, 1);
  const auto apo = Load();
  apo->SelectPasscode(2);
  EXPECT_EQ(StoredIndex(), 2);
  apo->DeletePasscode(1);
  EXPECT_EQ(apo->GetDatabaseIndex(), 2);
  EXPECT_EQ(apo->GetManagementMode(), PasscodeManager::PM_MULTIPLE_PASSCODES);
  apo->DeletePasscode(2);
  EXPECT_EQ(apo->GetDatabaseIndex(), -1);
  EXPECT_EQ(apo->GetManagementMode(), PasscodeManager::PM_NOT_CONFIGURED);
  EXPECT_EQ(Store().GetUserDataLongFromRegistry(CXString(kszStoreKey), CXString(u"PasscodeManagement"), 7, true), -1);
  EXPECT_TRUE(Load()->GetPasscodeEntries().empty());
  EXPECT_EQ(Load()->GetManagementMode(), PasscodeManager::PM_NOT_CONFIGURED);
  apo->DeletePasscode(5);
  EXPECT_EQ(recordedreports::CountReports(u"(fEntryFound)"), 1u);
  recordedreports::ClearReports();
}

TEST_F(PasscodeManagerEntriesTest, RegistryFailuresAreReportedAndTheStoreStays) {
  Seed({{1, "1111"}}, 1);
  const auto apo = Load();
  apo->SelectPasscode(1);
  CloseStoreKey(true);
  ClosePrinterKey();
  recordedreports::ClearReports();
  apo->DeletePasscode(1);
  EXPECT_EQ(recordedreports::CountReports(u"PasscodeManager::DeletePasscode() encountered an exception, likely due to "
                                          u"registry access issues.  This will be caught, but the functionality may fail"),
            1u);
  ASSERT_EQ(apo->GetPasscodeEntries().size(), 1u);
  EXPECT_EQ(apo->GetDatabaseIndex(), 1);
  EXPECT_EQ(apo->GetManagementMode(), PasscodeManager::PM_MULTIPLE_PASSCODES);
  apo->SelectPasscode(-1);
  EXPECT_EQ(recordedreports::CountReports(u"PasscodeManager::SelectPasscode() encountered an exception, likely due to "
                                          u"registry access issues.  This will be caught, but the functionality may fail"),
            1u);
  recordedreports::ClearReports();
  EXPECT_EQ(apo->GetDatabaseIndex(), -1);
  EXPECT_EQ(StoredIndex(), 1);
}

}  // namespace
