// Performance sessions of the debug configuration, on a hand-set clock: a
// session begins with the first measuring process, goes on across processes
// within the time-out, and ends after an idle time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "DebugConfigTestSupport.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformTime.h"
#include "StaticLibCriticalResource.h"

using dbgtest::FreshRootTest;
using dbgtest::Str;

namespace {

constexpr LONGLONG kSessionTicksPerMillisecond = 10000;  // the clock's 10 MHz counter
// This is 50,000,000 ticks. A start other than 0 lets the tests tell a real counter reading from
// an unset one.
constexpr LONGLONG kSessionStart = 5000 * kSessionTicksPerMillisecond;

class PerformanceSessionTest : public FreshRootTest {
 protected:
  // Clock and key must be ready before a test makes a configuration, because its constructor
  // already reads the counter and decides whether a session begins.
  void SetUp() override {
    FreshRootTest::SetUp();
    m_oClock.SetPerformanceCounter(kSessionStart);
    m_poPreviousClock = plat::SetClockForTesting(&m_oClock);
    dbgtest::SeedBool(u"PerfMeasureEnabled", true);
  }
  // The installed clock is a member of this fixture, so the previous one has to be put back before
  // the fixture is destroyed; otherwise the platform layer would keep a dangling pointer.
  void TearDown() override {
    plat::SetClockForTesting(m_poPreviousClock);
    FreshRootTest::TearDown();
  }
  // The configuration keeps working with the container it is given here. Tests declare the
  // container first, so that it is destroyed after the configuration.
  std::unique_ptr<DebugMessageConfiguration> MakeConfiguration(PerformanceScopes& roScopes) {
    return std::make_unique<DebugMessageConfiguration>(CXString(u"MarrowDebugConfig"),
                                                       CXString(u"C:\\Program Files\\App\\app.exe"), &roScopes);
  }
  // Sets only the two counts, which is enough for the container to number the scope and widen its
  // span.
  static void AddScope(PerformanceScopes& roScopes, LONGLONG llStart, LONGLONG llEnd) {
    std::unique_ptr<PerformanceScopeDataType> apoRecord(new PerformanceScopeDataType);
    apoRecord->m_llStartCount = llStart;
    apoRecord->m_llEndCount = llEnd;
    roScopes.AddScope(apoRecord);
  }
  // Returns the texts in the order they were recorded, for the whole process-wide manager. Tests
  // clear the recorded lines first so that they see only their own.
  static std::vector<std::u16string> RecordedTexts() {
    std::vector<std::u16string> texts;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines())
      texts.push_back(Str(line.oMessage.GetMessageText()));
    return texts;
  }

  plat::FakeClock m_oClock;
  plat::Clock* m_poPreviousClock = nullptr;
  StaticLibCriticalResource m_oLock;
};

}  // namespace

TEST_F(PerformanceSessionTest, FirstMeasuringProcessBeginsASessionAndShowsTheBanner) {
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  // No earlier session times are seeded in the key, so the session starts at the counter reading
  // of the construction.
  EXPECT_EQ(apoConfig->GetDriverSessionStartTime(), kSessionStart);
  ASSERT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 1u);
  EXPECT_FALSE(oScopes.m_vpPerformanceSessionEntries[0]->m_fSessionEnded);
  EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries[0]->m_llStartCount, kSessionStart);
  EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries[0]->m_lStartPosition, 0);
  // The previous session is the container's latest counter minus 0.
  EXPECT_EQ(apoConfig->GetPreviousSessionDuration(), kSessionStart);

  GetDebugMessageManager().ClearRecordedLines();
  apoConfig->DebugDisplayMsgIfNewPerformanceSession();
  // The duration is 50,000,000 ticks at 10,000 per millisecond, which gives 5000.00ms and
  // 5.000sec. The whole list is compared, so the empty lines around the banner count too.
  const std::vector<std::u16string> expected = {
      u"", u"== Previous Session: 5000.00ms (5.000sec)", u"==========================================",
      u"== New Driver Session:                  ==", u""};
  EXPECT_EQ(RecordedTexts(), expected);
  // Written once.
  GetDebugMessageManager().ClearRecordedLines();
  apoConfig->DebugDisplayMsgIfNewPerformanceSession();
  EXPECT_TRUE(RecordedTexts().empty());
}

// No time-out is seeded here, so the default applies. The checks place it between 1500 ms idle,
// which keeps the session, and 2500 ms idle, which ends it.
TEST_F(PerformanceSessionTest, IdleTimeOutBeginsANewSessionAtLevelsZeroAndOneOnly) {
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  apoConfig->DebugDisplayMsgIfNewPerformanceSession();
  const LONGLONG llLastOperation = kSessionStart + 200 * kSessionTicksPerMillisecond;
  // The scope runs from 100 ms to 200 ms after the session start. It also keeps the old session
  // from being dropped as empty when it ends.
  AddScope(oScopes, kSessionStart + 100 * kSessionTicksPerMillisecond, llLastOperation);
  apoConfig->SetLastOperationTimeAndAccountedForTime(llLastOperation, 100 * kSessionTicksPerMillisecond, 0);

  SYSTEMTIME st = {2024, 3, 0, 4, 5, 6, 7, 8};
  EXPECT_FALSE(apoConfig->ResetPerformanceSessionDataIfTimedOut(llLastOperation + 1500 * kSessionTicksPerMillisecond, st, 0));
  // The idle time is long enough here, but level 2 is too deep to begin a session; the same
  // counter value succeeds below at level 1.
  EXPECT_FALSE(apoConfig->ResetPerformanceSessionDataIfTimedOut(llLastOperation + 2500 * kSessionTicksPerMillisecond, st, 2));
  EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 1u);

  const LONGLONG llNewStart = llLastOperation + 2500 * kSessionTicksPerMillisecond;
  EXPECT_TRUE(apoConfig->ResetPerformanceSessionDataIfTimedOut(llNewStart, st, 1));
  ASSERT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 2u);
  const PerformanceSessionDataType& kroOld = *oScopes.m_vpPerformanceSessionEntries[0];
  EXPECT_TRUE(kroOld.m_fSessionEnded);
  // The old session ends at its last operation, not when the time-out is noticed, so the 2500 idle
  // milliseconds are left out. It lasts 200 ms, which is 2,000,000 ticks or 200,000 microseconds.
  EXPECT_EQ(kroOld.m_llEndCount, llLastOperation);
  EXPECT_EQ(kroOld.m_llElapsedTicks, 200 * kSessionTicksPerMillisecond);
  EXPECT_DOUBLE_EQ(kroOld.m_dElapsedMicroseconds, 200000.0);
  // The end position is one past the last scope. The old session covers scope 0 alone, and the new
  // one starts at 1, so no scope belongs to both.
  EXPECT_EQ(kroOld.m_lEndPosition, 1);
  const PerformanceSessionDataType& kroNew = *oScopes.m_vpPerformanceSessionEntries[1];
  EXPECT_EQ(kroNew.m_llStartCount, llNewStart);
  EXPECT_EQ(kroNew.m_lStartPosition, 1);
  EXPECT_EQ(kroNew.m_stStartTime.wMonth, 3);
  EXPECT_EQ(kroNew.m_stStartTime.wMilliseconds, 8);
  EXPECT_EQ(apoConfig->GetDriverSessionStartTime(), llNewStart);

  GetDebugMessageManager().ClearRecordedLines();
  apoConfig->DebugDisplayMsgIfNewPerformanceSession();
  const std::vector<std::u16string> texts = RecordedTexts();
  ASSERT_EQ(texts.size(), 5u);
  // The banner shows the length of the session just ended, 200 ms, and no longer the 5000 ms of
  // the first banner.
  EXPECT_EQ(texts[1], u"== Previous Session: 200.00ms (0.200sec)");
}

TEST_F(PerformanceSessionTest, AnEndedSessionWithoutScopesIsDropped) {
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  ASSERT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 1u);
  // Start and end position would both be 0, so the entry is removed instead of being kept as an
  // empty session. With these arguments no new session takes its place.
  apoConfig->ResetPerformanceSessionData(kSessionStart + 1, 0, false);
  EXPECT_TRUE(oScopes.m_vpPerformanceSessionEntries.empty());
}

// Only the main thread changes the per-level lists, but scopes ending on
// other threads read them meanwhile.
TEST_F(PerformanceSessionTest, PerLevelListsAreReadWhileTheMainThreadChangesThem) {
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  std::atomic<bool> fReading{false}, fStop{false};
  // The reader captures locals of this test by reference, so it must be joined before they go out
  // of scope.
  std::thread oReader([&] {
    while (!fStop.load()) {
      bool fWarned = false;
      LONGLONG llTicks = 0;
      EXPECT_GE(apoConfig->GetTimeOfLastOperationAtLevel(fWarned, -1), 0);
      apoConfig->GetMeasuredTimeAtLowerLevels(0, llTicks);
      EXPECT_GE(apoConfig->GetNumberOfOperationLevels(), 1);
      // Set after a complete pass. The main thread waits for it, so its changes start only once
      // the reader is running.
      fReading.store(true);
    }
  });
  while (!fReading.load()) std::this_thread::yield();
  // The level runs from 0 to 8 and falls back to 0, so the lists grow step by step and are then
  // cut from nine entries to one while the reader walks them.
  for (LONG i = 0; i < 3000; ++i) {
    apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + i, 1, i % 9);
    if (i % 7 == 0) apoConfig->SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
  }
  fStop.store(true);
  oReader.join();
  // The last level is 2999 % 9 = 2, and levels count from 0, so three entries remain.
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 2999 % 9 + 1);
}

TEST_F(PerformanceSessionTest, PerLevelListsGrowAndShrink) {
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 1);
  LONGLONG llTicks = -1;
  // With a single level there is nothing deeper to add up, and the call reports that by returning
  // false.
  EXPECT_FALSE(apoConfig->GetMeasuredTimeAtLowerLevels(0, llTicks));

  // An operation at level 3 needs entries for levels 0 to 3, so the lists grow from one to four.
  apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + 30, 7, 3);
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 4);
  // Returning to level 1 cuts off levels 2 and 3 together with the 7 ticks measured there.
  apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + 40, 5, 1);
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 2);
  apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + 41, 6, 1);
  ASSERT_TRUE(apoConfig->GetMeasuredTimeAtLowerLevels(0, llTicks));
  // Two operations at level 1 add up to 5 + 6 = 11 ticks. The 7 ticks from level 3 would have made
  // 18 had they survived the cut.
  EXPECT_EQ(llTicks, 11);
  bool fWarned = true;
  // Level -1 means the deepest current level, here 1. The flag starts as true to show that the
  // call really overwrites it.
  EXPECT_EQ(apoConfig->GetTimeOfLastOperationAtLevel(fWarned, -1), kSessionStart + 41);
  EXPECT_FALSE(fWarned);
  // The warning mark set through -1 must be seen when level 1 is asked for by number, since both
  // name the same entry.
  apoConfig->SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
  EXPECT_EQ(apoConfig->GetTimeOfLastOperationAtLevel(fWarned, 1), kSessionStart + 41);
  EXPECT_TRUE(fWarned);
  fWarned = false;
  // A level beyond the lists is no error: it yields time 0 and no warning.
  EXPECT_EQ(apoConfig->GetTimeOfLastOperationAtLevel(fWarned, 5), 0);
  EXPECT_FALSE(fWarned);

  // An operation at level 0 removes level 1 and its 11 ticks, so there is again nothing below to
  // sum.
  apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + 50, 1, 0);
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 1);
  EXPECT_FALSE(apoConfig->GetMeasuredTimeAtLowerLevels(0, llTicks));

  GetDebugMessageManager().ClearRecordedLines();
  // Negative levels are reported and refused. Here -1 is not a shorthand for the deepest level,
  // unlike in the reading call above.
  apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart, 1, -1);
  EXPECT_FALSE(apoConfig->GetMeasuredTimeAtLowerLevels(-2, llTicks));
  int cReports = 0;
  // Both fragments must occur in the same line, so each of the two refused calls counts once.
  for (const std::u16string& text : RecordedTexts())
    if (text.find(u"(lLevel >= 0)") != std::u16string::npos && text.find(u"is negative") != std::u16string::npos)
      ++cReports;
  EXPECT_EQ(cReports, 2);
  EXPECT_EQ(apoConfig->GetNumberOfOperationLevels(), 1);
}

TEST_F(PerformanceSessionTest, ASessionGoesOnInTheNextProcessWithinTheTimeOut) {
  LONGLONG llFirstStart = 0;
  {
    // The block ends the first configuration before the clock moves on. Its destructor stores the
    // times that the next configuration reads.
    PerformanceScopes oScopes(&m_oLock);
    auto apoConfig = MakeConfiguration(oScopes);
    llFirstStart = apoConfig->GetDriverSessionStartTime();
    apoConfig->SetLastOperationTimeAndAccountedForTime(kSessionStart + 100 * kSessionTicksPerMillisecond, 3, 0);
  }  // the times go to the registry
  DWORD dwType = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(dbgtest::ReadRaw(u"PerfLastOperationTime64", dwType, data));
  EXPECT_EQ(dwType, static_cast<DWORD>(REG_QWORD));

  m_oClock.SetPerformanceCounter(kSessionStart + 1600 * kSessionTicksPerMillisecond);  // 1500 ms idle
  {
    PerformanceScopes oScopes(&m_oLock);
    auto apoConfig = MakeConfiguration(oScopes);
    EXPECT_EQ(apoConfig->GetDriverSessionStartTime(), llFirstStart);
    // A session that goes on adds no entry to the new container; only its start time is carried
    // over.
    EXPECT_TRUE(oScopes.m_vpPerformanceSessionEntries.empty());
  }
  m_oClock.SetPerformanceCounter(kSessionStart + 4200 * kSessionTicksPerMillisecond);  // 4100 ms after the last operation
  {
    PerformanceScopes oScopes(&m_oLock);
    auto apoConfig = MakeConfiguration(oScopes);
    // The second configuration timed no operation, so the idle time still counts from the 100 ms
    // mark. 4100 ms is past the time-out, and the session starts at the current counter.
    EXPECT_EQ(apoConfig->GetDriverSessionStartTime(), kSessionStart + 4200 * kSessionTicksPerMillisecond);
    EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 1u);
  }
}

TEST_F(PerformanceSessionTest, AnEarlierStartOfAPlugInIsTakenAndConsumed) {
  // 700 ms before the clock's reading is 43,000,000 ticks, so an ignored value would show as
  // 50,000,000.
  const LONGLONG llEarly = kSessionStart - 700 * kSessionTicksPerMillisecond;
  dbgtest::SeedQword(u"PerfSessionStartTimeBeforeUtilitiesDll64", static_cast<ULONGLONG>(llEarly));
  SYSTEMTIME stEarly = {2023, 12, 0, 31, 23, 59, 58, 0};
  FILETIME ftEarly;
  ASSERT_TRUE(SystemTimeToFileTime(&stEarly, &ftEarly));
  // The same start is also given as wall-clock time, in the 64-bit form of a FILETIME. The year
  // 2023 in the session entry shows that it was used.
  dbgtest::SeedQword(u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64",
                     static_cast<ULONGLONG>(plat::FileTimeToInt64(ftEarly)));
  PerformanceScopes oScopes(&m_oLock);
  auto apoConfig = MakeConfiguration(oScopes);
  EXPECT_EQ(apoConfig->GetDriverSessionStartTime(), llEarly);
  ASSERT_EQ(oScopes.m_vpPerformanceSessionEntries.size(), 1u);
  EXPECT_EQ(oScopes.m_vpPerformanceSessionEntries[0]->m_stStartTime.wYear, 2023);
  for (const char16_t* pszName :
       {u"PerfSessionStartTimeBeforeUtilitiesDll64", u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64"}) {
    DWORD dwType = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(dbgtest::ReadRaw(pszName, dwType, data));
    // Consumed means overwritten with eight zero bytes. The values themselves stay in the key,
    // which is why reading them still succeeds.
    EXPECT_EQ(data, std::vector<BYTE>(8, 0));
  }
}
