/*
 * Checks how learned print settings are kept in a per-product text file: joining, reading, expiry,
 * merging of pending changes and locking. Pending changes are put straight into the util's maps,
 * WriteIntoPersistentFile merges them into the file, and ReadFromPersistentFile fills one map for
 * each record type. The fixture's Write and Read bypass that parsing, so a test can plant exact
 * bytes and compare exact bytes. A fake clock supplies the current time, which makes the age of a
 * record follow from its key. Several objects with the same product id stand in for separate
 * processes that share a file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/RecordedReports.h"
#include "AdaptiveLearningFileUtil.h"
#include "ByteBuffer.h"
#include "Identity.h"
#include "PlatformTime.h"
#include "SimpleFile.h"
#include "XMutex.h"

namespace {

// A fresh root and a clock at 2024-01-01 00:00:00 (local time as UTC).
class AlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp at once, so the clock is replaced only when the fresh root is
    // in place.
    ASSERT_TRUE(m_oRoot.Enter("alfile", u"tester", false));
    m_pOldClock = plat::SetClockForTesting(&m_oClock);
  }
  void TearDown() override {
    // The old clock goes back first, because the fake one is a member and dies with the fixture.
    plat::SetClockForTesting(m_pOldClock);
    m_oRoot.Leave();
  }
  // Plants raw text as the file's content. The util's own write runs first for its side effect of
  // making the folder and file, then its content is replaced, so malformed records can be planted
  // too.
  static void Write(AdaptiveLearningFileUtil& ro, const std::string& krstr) {
    const CXString csFile = ro.GetFileName();
    ro.m_mapPendingDriver.clear();
    ro.WriteIntoPersistentFile();  // makes the folder and the file
    SimpleFile(csFile, SimpleFile::CEM_AS_STORED)
        .WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(krstr.data()), static_cast<DWORD>(krstr.size())),
                      SimpleFile::FAA_MAKE_WRITABLE);
  }
  // Returns the stored bytes without parsing them, so comparisons also see the order and the
  // spelling of the types.
  static std::string Read(AdaptiveLearningFileUtil& ro) {
    ByteBuffer buf;
    SimpleFile(ro.GetFileName(), SimpleFile::CEM_AS_STORED).ReadTheFile(buf, 0);
    return std::string(buf.begin(), buf.end());
  }
  // Builds one record as it stands in the file: key, type and data, each between its own pair of
  // tags. Records follow each other without a separator, so tests simply add these strings
  // together.
  static std::string Record(const char* pszKey, const char* pszType, const char* pszData) {
    return std::string("<SOH>") + pszKey + "<EOH><STYPE>" + pszType + "<ETYPE><SDATA>" + pszData + "<EDATA>";
  }
  ordantest::FreshPlatformRoot m_oRoot;
  plat::FakeClock m_oClock;
  plat::Clock* m_pOldClock = nullptr;
};

}  // namespace

TEST_F(AlFileTest, TheSettingsTextJoinsNumbersAndValuesInOrder) {
  // The entries are given as 30 then 12 and come out in ascending order of number. A backslash and
  // question mark part number from value; a backslash and bar part the entries.
  EXPECT_EQ(recordedreports::Str(AdaptiveLearningFileUtil::joinEntries({{30, CXString(u"Duplex")}, {12, CXString(u"A4")}})),
            u"12\\?A4\\|30\\?Duplex");
  EXPECT_EQ(recordedreports::Str(AdaptiveLearningFileUtil::joinEntries({})), u"");
}

TEST_F(AlFileTest, RecordsExpireAfterAWeekAndDeclinedComplexOnesAfterTwo) {
  struct Case {
    // Ages are in seconds: 7 * 86400 is 604800 and 14 * 86400 is 1209600. A record exactly at its
    // limit is kept and one second more drops it. Saved records outlive both limits.
    const char* pszType;
    int64_t llAge;
    bool fKept;
  } const kaCases[] = {
      {"Driver", 604800, true},     {"Driver", 604801, false},    {"RDeclined", 604801, false},
      {"CDeclined", 1209600, true}, {"CDeclined", 1209601, false}, {"Saved", 9999999, true},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszType) + " " + std::to_string(k.llAge));
    // Earlier cases moved the clock on, so it is set back to the start of a new FakeClock. The
    // record's key is that same moment, which makes the later advance exactly its age.
    m_oClock.SetSystemFileTime(plat::FakeClock().SystemFileTime());
    {
      AdaptiveLearningFileUtil o;
      o.m_csProductId = CXString(u"T1E0");
      Write(o, Record("2024:01:01:00:00:00", k.pszType, "12\\?A4"));
    }
    m_oClock.AdvanceMilliseconds(static_cast<uint64_t>(k.llAge) * 1000);
    AdaptiveLearningFileUtil o;
    o.m_csProductId = CXString(u"T1E0");
    o.ReadFromPersistentFile();
    // The sum over the four maps tells whether the record survived, whichever list its type leads
    // to.
    const size_t kn = o.m_mapDriver.size() + o.m_mapSaved.size() + o.m_mapCDeclined.size() + o.m_mapRDeclined.size();
    EXPECT_EQ(kn, k.fKept ? 1u : 0u);
  }
}

TEST_F(AlFileTest, TwoProcessesWritingInTurnKeepBothRecords) {
  AdaptiveLearningFileUtil oFirst, oSecond;
  oFirst.m_csProductId = oSecond.m_csProductId = CXString(u"T1E0");
  // Both objects read before either writes. The second therefore holds an outdated view and must
  // take in the first one's record when it writes, or that record would be lost.
  oFirst.ReadFromPersistentFile();
  oSecond.ReadFromPersistentFile();
  // The map key is the kind of change: 0 adds a record and 1 removes one. The pair holds the
  // record key and the joined settings.
  oFirst.m_mapPendingDriver.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:01"), CXString(u"12\\?A4")));
  oFirst.WriteIntoPersistentFile();
  m_oClock.AdvanceMilliseconds(2000);
  oSecond.m_mapPendingSaved.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:02"), CXString(u"30\\?Duplex")));
  oSecond.WriteIntoPersistentFile();
  EXPECT_EQ(Read(oSecond), Record("2024:01:01:00:00:01", "Driver", "12\\?A4") + Record("2024:01:01:00:00:02", "Saved", "30\\?Duplex"));
  EXPECT_FALSE(SimpleFile::DoesFileExist(oSecond.GetFileName() + CXString(u".new"))) << "written beside, renamed over";
}

TEST_F(AlFileTest, ReadingKeepsCompleteRecordsTheFirstOfAKeyAndAnyCaseOfType) {
  AdaptiveLearningFileUtil o;
  o.m_csProductId = CXString(u"T1E0");
  // Four pieces, of which one survives: a lower-case type that counts as Saved, a second record
  // with the same key, an unknown type, and a record cut off before its type ends.
  Write(o, Record("2024:01:01:00:00:00", "saved", "1\\?a") + Record("2024:01:01:00:00:00", "Saved", "2\\?b") +
               Record("2024:01:01:00:00:01", "Other", "3\\?c") + "<SOH>2024:01:01:00:00:02<EOH><STYPE>Driver");
  o.ReadFromPersistentFile();
  ASSERT_EQ(o.m_mapSaved.size(), 1u);
  EXPECT_EQ(recordedreports::Str(o.m_mapSaved.begin()->second), u"1\\?a");
  EXPECT_TRUE(o.m_mapDriver.empty());
  // Writing back stores only what was understood, so the type is now spelled Saved and the other
  // pieces are gone.
  o.WriteIntoPersistentFile();
  EXPECT_EQ(Read(o), Record("2024:01:01:00:00:00", "Saved", "1\\?a"));
}

TEST_F(AlFileTest, ACombinationHoldingARecordTagIsNotRecorded) {
  // The tags are plain text in the file, so data that contains one could not be told from the end
  // or start of a record. Such an addition is dropped from memory as well as from the file.
  for (const char16_t* p : {u"1\\?<EDATA><SOH>x", u"5\\?a<STYPE>", u"7\\?<ETYPE>"}) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(p)));
    AdaptiveLearningFileUtil o;
    o.m_csProductId = CXString(u"T1E0");
    o.m_mapPendingDriver.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:03"), CXString(p)));
    o.WriteIntoPersistentFile();
    EXPECT_TRUE(o.m_mapDriver.empty());
    EXPECT_EQ(Read(o), "");
  }
}

TEST_F(AlFileTest, KnownSettingsAreTheSavedAndDeclinedOnesInAnyLetterCase) {
  AdaptiveLearningFileUtil o;
  // These keys are no dates, which does no harm here because nothing is read from or written to
  // the file.
  o.m_mapSaved.emplace(CXString(u"k1"), CXString(u"12\\?A4"));
  o.m_mapDriver.emplace(CXString(u"k2"), CXString(u"30\\?Duplex"));
  EXPECT_TRUE(o.IsSettingKnown({{12, CXString(u"a4")}}));
  EXPECT_FALSE(o.IsSettingKnown({{30, CXString(u"Duplex")}})) << "seen is not known";
  // The return value is false although the removal is queued: the next lines find it under action
  // 1.
  EXPECT_FALSE(o.QueueDriverRemoval({{30, CXString(u"Duplex")}}));
  ASSERT_EQ(o.m_mapPendingDriver.count(1), 1u);
  EXPECT_EQ(recordedreports::Str(o.m_mapPendingDriver[1].second), u"30\\?Duplex");
  recordedreports::ClearReports();
  // A key with three parts instead of six is reported and treated as not expired.
  EXPECT_FALSE(AdaptiveLearningFileUtil::IsDateExpired(CXString(u"2024:01:01"), CXString(u"Driver")));
  EXPECT_EQ(recordedreports::CountReports(u"Input date format is incorrect, 2024:01:01"), 1u);
}

namespace {

TEST_F(AlFileTest, PendingChangesMergeAdditionBeforeRemovalIntoTheNamedList) {
  const struct {
    const char* pszName;
    const char16_t* pszDeclinedList;
    bool fRemoval;
    std::string strFile;
  } kaCases[] = {
      // The removal (action 1) follows the addition (action 0): both go.
      {"an addition and a removal", u"CDeclined", true, Record("2024:01:01:00:00:00", "Saved", "1\\?s")},
      {"an addition alone", u"CDeclined", false,
       Record("2024:01:01:00:00:00", "Driver", "12\\?A4") + Record("2024:01:01:00:00:01", "Driver", "12\\?A4") +
           Record("2024:01:01:00:00:00", "Saved", "1\\?s") + Record("2024:01:01:00:00:02", "CDeclined", "9\\?x")},
      {"another letter case names the repeated-job list", u"cdeclined", false,
       Record("2024:01:01:00:00:00", "Driver", "12\\?A4") + Record("2024:01:01:00:00:01", "Driver", "12\\?A4") +
           Record("2024:01:01:00:00:00", "Saved", "1\\?s") + Record("2024:01:01:00:00:02", "RDeclined", "9\\?x")},
  };
  // Counts the cases to pick a product id. The first comparison sees 0 and takes T2E0; the second
  // sees 1 and then finds n at 2, giving T2E1; the third finds n at 3 and gets T2E2.
  int n = 0;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    AdaptiveLearningFileUtil o;
    // A file of its own per case.
    o.m_csProductId = CXString(n++ == 0 ? u"T2E0" : n == 2 ? u"T2E1" : u"T2E2");
    // The loose bytes at the end belong to no record. Reading passes over them and the next write
    // leaves them out, as the expected texts show.
    Write(o, Record("2024:01:01:00:00:00", "Driver", "12\\?A4") + Record("2024:01:01:00:00:00", "saved", "1\\?s") +
                 "bytes after the last record");
    o.ReadFromPersistentFile();
    EXPECT_EQ(1u, o.m_mapDriver.size());
    EXPECT_EQ(1u, o.m_mapSaved.size()) << "a lower-case type is read as Saved";
    // Has the same settings as the record already in the file but another key, and both stay:
    // Driver records may repeat a combination.
    o.m_mapPendingDriver.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:01"), CXString(u"12\\?A4")));
    // A second addition of the same kind has no effect.
    o.m_mapPendingDriver.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:05"), CXString(u"77\\?z")));
    // The removal spells the value a4, yet it takes away both A4 records, the one from the file
    // and the one just added.
    if (c.fRemoval) o.m_mapPendingDriver.emplace(1, std::make_pair(CXString(u"2024:01:01:00:00:03"), CXString(u"12\\?a4")));
    o.m_mapPendingDeclined.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:02"), CXString(u"9\\?x")));
    // Names the list that receives the pending declined entry. Only the exact spelling CDeclined
    // leads to that list.
    o.m_csDeclinedList = CXString(c.pszDeclinedList);
    if (c.fRemoval) o.m_mapPendingDeclined.clear();
    o.WriteIntoPersistentFile();
    // The file is grouped by type rather than by time: Driver, then Saved, then the declined
    // records.
    EXPECT_EQ(c.strFile, Read(o));
  }
}

TEST_F(AlFileTest, AFileChangedByAnotherProcessDropsPendingAdditionsItAlreadyHolds) {
  AdaptiveLearningFileUtil oMine, oOther;
  oMine.m_csProductId = oOther.m_csProductId = CXString(u"T3E0");
  // Mine reads while the file holds nothing, so it learns of the other's record only when it
  // writes.
  oMine.ReadFromPersistentFile();
  oOther.ReadFromPersistentFile();
  oOther.m_mapPendingSaved.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:01"), CXString(u"30\\?Duplex")));
  oOther.WriteIntoPersistentFile();
  m_oClock.AdvanceMilliseconds(2000);
  // Declining what the other process saved meanwhile adds nothing.
  oMine.m_mapPendingDeclined.emplace(0, std::make_pair(CXString(u"2024:01:01:00:00:02"), CXString(u"30\\?DUPLEX")));
  oMine.m_csDeclinedList = CXString(u"CDeclined");
  // The pending text differs from the saved one only in letter case, so it counts as already held
  // and the file stays as the other object left it.
  oMine.WriteIntoPersistentFile();
  EXPECT_EQ(Record("2024:01:01:00:00:01", "Saved", "30\\?Duplex"), Read(oMine));
}

}  // namespace

TEST_F(AlFileTest, ARecordKeyIsSixNumbersOfOneToNineDigits) {
  // A malformed key gives one report and is never called expired. The clock stands at the start of
  // 2024, so 000002023:1:1:0:0:0, with nine digits in its first part, is a year old and expires,
  // while 2023:12:31 is one day old and stays.
  const struct {
    const char16_t* pszKey;
    bool fMalformed;
    bool fExpired;
  } kaCases[] = {
      {u"", true, false},
      {u"2024:01:01:00:00", true, false},
      {u"2024:01:01:00:00:00:00", true, false},
      {u"2024:01:01:00:00:", true, false},
      {u":01:01:00:00:00", true, false},
      {u"2024::01:00:00:00", true, false},
      {u"2024:01:0a:00:00:00", true, false},
      {u"2024:01:01:00:00:-1", true, false},
      {u"1234567890:01:01:00:00:00", true, false},
      // Parts past what an int holds are refused without being summed up.
      {u"2099:01:01:00:00:2147483648", true, false},
      {u"2099:01:01:00:00:99999999999999999999", true, false},
      {u"000002023:1:1:0:0:0", false, true},
      {u"2023:12:31:00:00:00", false, false},
  };
  int iCase = 0;
  for (const auto& k : kaCases) {
    SCOPED_TRACE(iCase++);
    // Cleared for each case, since the count below must be exactly 0 or 1.
    recordedreports::ClearReports();
    EXPECT_EQ(AdaptiveLearningFileUtil::IsDateExpired(CXString(k.pszKey), CXString(u"Driver")), k.fExpired);
    EXPECT_EQ(recordedreports::CountReports(u"Input date format is incorrect"), k.fMalformed ? 1u : 0u);
  }
}

// Each account's file has its own lock: one account's job holding hers (or
// stopped while it does) keeps no other account's job from its records.
TEST_F(AlFileTest, AnotherAccountHoldingHerFileKeepsNoOneFromTheirs) {
  // Steps the threads through the test: 1 means Carol has her lock, 2 tells her to let go.
  std::atomic<int> iStage{0};
  std::thread oCarol([&] {
    // The identity applies to the thread, which is why each account works on a thread of its own.
    const plat::Identity::ThreadScope koCarol(plat::Identity::Account(u"al-carol", false));
    AdaptiveLearningFileUtil o;
    o.m_csProductId = CXString(u"T1E0");
    XMutex oHeld(o.FileMutexName());
    // An EXPECT rather than an ASSERT: the thread must go on to set stage 1 even after a failure,
    // or the main thread would spin forever.
    EXPECT_TRUE(oHeld.WaitWithRetry(100, 10));
    iStage = 1;
    while (iStage != 2) std::this_thread::yield();
  });
  while (iStage != 1) std::this_thread::yield();
  // Runs on its own thread so that a read blocked by Carol's lock shows up as a timeout instead of
  // hanging the test.
  auto oRead = std::async(std::launch::async, [&] {
    const plat::Identity::ThreadScope koAlice(plat::Identity::Account(u"al-alice", false));
    AdaptiveLearningFileUtil o;
    o.m_csProductId = CXString(u"T1E0");
    Write(o, Record("2024:01:01:00:00:00", "Saved", "1\\?a"));
    o.ReadFromPersistentFile();
    return o.m_mapSaved.size();
  });
  const bool kfRead = oRead.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  // Carol is released and joined before the result is asserted. An early return would otherwise
  // destroy a joinable thread, which ends the process, and the future would wait for a read that
  // is still blocked.
  iStage = 2;
  oCarol.join();
  ASSERT_TRUE(kfRead);
  EXPECT_EQ(oRead.get(), 1u) << "her records were not read while another account held hers";
}
