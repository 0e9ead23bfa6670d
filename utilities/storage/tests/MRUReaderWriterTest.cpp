/*
 * Runs MRUReaderWriter against the registry and judges it by what can be read back. The fixture
 * binds one instance to a printer name, Record feeds job names through
 * UpdateMostRecentlyUsedValues, and Read returns the list as plain strings for comparison. Some
 * tests go round the class and write or read the raw MRU0, MRU1, ... values, which pins the
 * storage layout as well as the behaviour. The table test needs no registry and checks only the
 * static description of the lists.
 */
#include "MRUReaderWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../../datamodel/DataModelIds.h"
#include "../../registry/tests/RegistryKeyTestSupport.h"

namespace {

using namespace DataModelIds;
using regkeytest::Str;

// The printer part of this path has to equal the name given to Initialize in SetUp, or the raw
// reads and writes below would address a different key from the one the class uses.
const char16_t kszJobNames[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Office Printer\\JobName";

class MRUReaderWriterTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_oLists.Initialize(CXString(u"Office Printer"), nullptr);
  }
  // Starts from a fresh vector on each call because GetMostRecentlyUsedStrings appends to what it
  // is given.
  std::vector<std::u16string> Read(tagFeatureEnum eFeature) {
    std::vector<CXString> vec;
    m_oLists.GetMostRecentlyUsedStrings(eFeature, vec);
    std::vector<std::u16string> vecOut;
    for (const CXString& cs : vec) vecOut.push_back(Str(cs));
    return vecOut;
  }
  // Records in the order given, so the last element ends up at the front: {C, B, A} reads back as
  // A, B, C.
  void Record(const std::vector<std::u16string>& vecValues) {
    for (const auto& str : vecValues) m_oLists.UpdateMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME, CXString(str.c_str()));
  }

  MRUReaderWriter m_oLists;
};

TEST(MRUPersistenceTableTest, FifteenListsOfTenWithOneRowPerFeatureAndName) {
  // A wrong count has to stop the test here, because row 14 is indexed further down.
  ASSERT_EQ(15u, MRUReaderWriter::kdwPersistenceRows);
  // Sets drop duplicates, so a size of 15 after 15 inserts proves that no feature and no list name
  // occurs twice.
  std::set<int32_t> setFeatures;
  std::set<std::u16string> setNames;
  for (const _MRU_PERSISTENCE_DATA& kroRow : MRUReaderWriter::m_saoMRUPersistenceData) {
    EXPECT_EQ(10u, kroRow.dwMaxEntries);
    setFeatures.insert(kroRow.eFeature);
    setNames.insert(Str(kroRow.csListName));
  }
  EXPECT_EQ(15u, setFeatures.size());
  EXPECT_EQ(15u, setNames.size());
  EXPECT_EQ(FEAT_MEDIA_DESCRIPTION, MRUReaderWriter::m_saoMRUPersistenceData[0].eFeature);
  EXPECT_EQ(FEAT_FORM_NAME, MRUReaderWriter::m_saoMRUPersistenceData[14].eFeature);
  EXPECT_EQ(u"UseBackgroundForm", Str(MRUReaderWriter::m_saoMRUPersistenceData[14].csListName));
  EXPECT_EQ(u"MRU", Str(MRUReaderWriter::m_scsMRUValuePrefix));
}

// Each recording is judged by the list read back afterwards.
TEST_F(MRUReaderWriterTest, RecordingMovesAValueToTheFrontOnceAndDropsTheOldest) {
  // vecBefore runs from oldest to newest and vecAfter from newest to oldest, so the two read in
  // opposite directions.
  const struct {
    const char* pszWhat;
    std::vector<std::u16string> vecBefore;  // recorded first, oldest first
    std::u16string strValue;
    std::vector<std::u16string> vecAfter;
  } kCases[] = {
      {"into an empty list", {}, u"A", {u"A"}},
      {"a new value", {u"C", u"B", u"A"}, u"X", {u"X", u"A", u"B", u"C"}},
      {"the third moves to the front", {u"E", u"D", u"C", u"B", u"A"}, u"C", {u"C", u"A", u"B", u"D", u"E"}},
      {"the first stays", {u"B", u"A"}, u"A", {u"A", u"B"}},
      {"case counts", {u"Job"}, u"job", {u"job", u"Job"}},
      {"an eleventh drops the oldest",
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"},
       u"11",
       {u"11", u"10", u"9", u"8", u"7", u"6", u"5", u"4", u"3", u"2"}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszWhat);
    // All cases share one registry list, so each has to start by emptying what the previous one
    // left.
    m_oLists.ClearMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME);
    Record(k.vecBefore);
    Record({k.strValue});
    EXPECT_EQ(k.vecAfter, Read(FEAT_PRIV_UI_JOB_NAME));
  }
  // Position 0 holds the most recent value under the list's own key.
  DWORD dwType = 0;
  // This relies on the last case in the table having recorded "11". A case added after it changes
  // what MRU0 holds here.
  std::vector<BYTE> vData;
  ASSERT_TRUE(regkeytest::ReadRaw(HKEY_CURRENT_USER, kszJobNames, u"MRU0", &dwType, &vData));
  EXPECT_EQ(regkeytest::Utf16Bytes(u"11", true), vData);
}

// Empty positions are read past, and a recording closes them up instead of
// leaving a copy of a neighbour behind.
TEST_F(MRUReaderWriterTest, EmptyPositionsAreSkippedAndCloseUp) {
  // The raw writes build a list with a hole at position 1, a state set up directly rather than
  // through Record.
  regkeytest::WriteRaw(HKEY_CURRENT_USER, kszJobNames, u"MRU0", REG_SZ, regkeytest::Utf16Bytes(u"A", true));
  regkeytest::WriteRaw(HKEY_CURRENT_USER, kszJobNames, u"MRU1", REG_SZ, regkeytest::Utf16Bytes(u"", true));
  regkeytest::WriteRaw(HKEY_CURRENT_USER, kszJobNames, u"MRU2", REG_SZ, regkeytest::Utf16Bytes(u"C", true));
  regkeytest::WriteRaw(HKEY_CURRENT_USER, kszJobNames, u"MRU3", REG_SZ, regkeytest::Utf16Bytes(u"D", true));
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"C", u"D"}), Read(FEAT_PRIV_UI_JOB_NAME));
  Record({u"X"});
  EXPECT_EQ((std::vector<std::u16string>{u"X", u"A", u"C", u"D"}), Read(FEAT_PRIV_UI_JOB_NAME));
  // C now moves up from third place, so X and A each shift down by one while D keeps its position.
  Record({u"C"});
  EXPECT_EQ((std::vector<std::u16string>{u"C", u"X", u"A", u"D"}), Read(FEAT_PRIV_UI_JOB_NAME));
}

TEST_F(MRUReaderWriterTest, ListsAreKeptPerFeatureAndPrinterAndClearedWhole) {
  Record({u"Report"});
  m_oLists.UpdateMostRecentlyUsedValues(FEAT_MEDIA_TYPE, CXString(u"Glossy"));
  MRUReaderWriter oOther;
  oOther.Initialize(CXString(u"Other Printer"), nullptr);
  oOther.UpdateMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME, CXString(u"Elsewhere"));

  // The vector is filled beforehand to show that reading adds to it: one entry before, two after.
  std::vector<CXString> vec{CXString(u"kept")};
  m_oLists.GetMostRecentlyUsedStrings(FEAT_PRIV_UI_JOB_NAME, vec);
  ASSERT_EQ(2u, vec.size());  // appended; the caller's entry stays
  EXPECT_EQ(u"kept", Str(vec[0]));
  EXPECT_EQ(u"Report", Str(vec[1]));
  EXPECT_EQ(std::vector<std::u16string>{u"Glossy"}, Read(FEAT_MEDIA_TYPE));

  m_oLists.ClearMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME);
  // Clearing removes the list's key itself, not just the values in it.
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, kszJobNames));
  EXPECT_TRUE(Read(FEAT_PRIV_UI_JOB_NAME).empty());
  EXPECT_TRUE(Read(FEAT_MEDIA_DESCRIPTION).empty());  // never written
  EXPECT_EQ(std::vector<std::u16string>{u"Glossy"}, Read(FEAT_MEDIA_TYPE));
  std::vector<CXString> vecOther;
  oOther.GetMostRecentlyUsedStrings(FEAT_PRIV_UI_JOB_NAME, vecOther);
  ASSERT_EQ(1u, vecOther.size());
  EXPECT_EQ(u"Elsewhere", Str(vecOther[0]));
}

// Before Initialize and for a feature without a list, every operation
// reports a failed check and does nothing.
TEST_F(MRUReaderWriterTest, UninitialisedInstancesAndUnknownFeaturesAreReportedAndDoNothing) {
  MRUReaderWriter oFresh;
  // The count is taken before the calls and compared as a difference, so messages from earlier
  // output do not matter. Three calls must add exactly three lines.
  const int iNotReady = regkeytest::CountOutputLinesContaining(u"Trying to use MRUReaderWriter before it was initialized!");
  oFresh.UpdateMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME, CXString(u"A"));
  std::vector<CXString> vec;
  oFresh.GetMostRecentlyUsedStrings(FEAT_PRIV_UI_JOB_NAME, vec);
  oFresh.ClearMostRecentlyUsedValues(FEAT_PRIV_UI_JOB_NAME);
  EXPECT_EQ(iNotReady + 3,
            regkeytest::CountOutputLinesContaining(u"Trying to use MRUReaderWriter before it was initialized!"));
  EXPECT_TRUE(vec.empty());
  // Checks the parent key too, so a refused call may not even leave an empty path behind.
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0"));

  const int iUnhandled = regkeytest::CountOutputLinesContaining(u"Unhandled request for MRU Data");
  m_oLists.UpdateMostRecentlyUsedValues(FEAT_JOB, CXString(u"A"));
  m_oLists.GetMostRecentlyUsedStrings(FEAT_JOB, vec);
  EXPECT_EQ(iUnhandled + 2, regkeytest::CountOutputLinesContaining(u"Unhandled request for MRU Data"));
  EXPECT_TRUE(vec.empty());
  EXPECT_FALSE(regkeytest::KeyExists(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0"));
}

}  // namespace
