// Timing scopes on a hand-set clock: the start and end lines of nested
// scopes, the warnings about unmeasured time, the records in the scopes set,
// and the entry code's gate.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DebugConfigTestSupport.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "OrdanTiming.h"
#include "OrdanTimingScope.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformTime.h"
#include "StaticLibCriticalResource.h"

using dbgtest::Str;

namespace {

constexpr LONGLONG kScopeTicksPerMillisecond = 10000;  // the fake clock's 10 MHz counter
// A non-zero origin makes the expected texts depend on differences from the session start, not on
// raw counter values: 300 ms into the session the counter reads 73,000,000 ticks.
constexpr LONGLONG kScopeStart = 7000 * kScopeTicksPerMillisecond;

// Switches the process-wide configuration to performance output for one
// test and puts every touched setting back afterwards.
class TimingScopeTest : public ::testing::Test {
 protected:
  // The clock goes in first so that everything below already runs on it, and each setting is read
  // before it is overwritten so that TearDown can put it back.
  void SetUp() override {
    m_poPreviousClock = plat::SetClockForTesting(&m_oClock);
    m_oClock.SetPerformanceCounter(kScopeStart);
    DebugMessageManager& roManager = GetDebugMessageManager();
    roManager.StartRecordingForTesting();
    DebugMessageConfiguration& roConfig = roManager.GetDebugMessageConfiguration();
    m_dwMainThread = roConfig.GetMainThreadId();
    // The thread running the test takes the part of the main thread. The gap figures and warnings
    // expected below depend on it, and the worker-thread test relies on its own thread being a
    // different one.
    roConfig.SetMainThreadId(GetCurrentThreadId());
    m_fOutput = roConfig.IsShowPerformanceXTimingOutput();
    m_fStart = roConfig.IsShowStartPerformanceScopeMsg();
    m_fZero = roConfig.IsShowPerformanceDurationsOfZero();
    m_dwMaxLevel = roConfig.GetMaxLevelInPerformanceOutput();
    m_dwMinTime = roConfig.GetMinimumTimeToDisplayInPerformanceOutput();
    m_dwOmit = roConfig.GetMaximumTimeToOmitFromPerformanceOutput();
    m_dwGap = roConfig.GetPerfGapSinceLastOperationWithoutWarning();
    m_dwUnaccounted = roConfig.GetPerfUnaccountedForTimeInSubLevelWithoutWarning();
    m_dwTimeout = roConfig.GetPerfDriverSessionTimeoutMilliseconds();
    roConfig.SetShowPerformanceXTimingOutput(true);
    roConfig.SetShowStartPerformanceScopeMsg(true);
    roConfig.SetShowPerformanceDurationsOfZero(false);
    roConfig.SetMaxLevelInPerformanceOutput(10);
    roConfig.SetMinimumTimeToDisplayInPerformanceOutput(0);
    // The omit time is in microseconds, so this is one second; with ten levels allowed above, it
    // plays no part unless a test lowers both.
    roConfig.SetMaximumTimeToOmitFromPerformanceOutput(1000000);
    // These two limits, 100 ms and 50 ms, reappear word for word in the expected warning texts, so
    // changing them here means changing those strings too.
    roConfig.SetPerfGapSinceLastOperationWithoutWarning(100);
    roConfig.SetPerfUnaccountedForTimeInSubLevelWithoutWarning(50);
    // Far longer than the largest clock step in these tests, 530 ms, so no test slips into a new
    // session halfway through.
    roConfig.SetPerfDriverSessionTimeout(100000);
    // A fresh session at kScopeStart, its banner out of the way.
    roConfig.ResetPerformanceSessionData(kScopeStart, 0, true);
    roConfig.DebugDisplayMsgIfNewPerformanceSession();
    // Clearing has to come after the banner call, or the banner would head the list that Texts
    // returns.
    roManager.ClearRecordedLines();
  }
  void TearDown() override {
    DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
    roConfig.SetShowPerformanceXTimingOutput(m_fOutput);
    roConfig.SetShowStartPerformanceScopeMsg(m_fStart);
    roConfig.SetShowPerformanceDurationsOfZero(m_fZero);
    roConfig.SetMaxLevelInPerformanceOutput(m_dwMaxLevel);
    roConfig.SetMinimumTimeToDisplayInPerformanceOutput(m_dwMinTime);
    roConfig.SetMaximumTimeToOmitFromPerformanceOutput(m_dwOmit);
    roConfig.SetPerfGapSinceLastOperationWithoutWarning(static_cast<LONG>(m_dwGap));
    roConfig.SetPerfUnaccountedForTimeInSubLevelWithoutWarning(static_cast<LONG>(m_dwUnaccounted));
    roConfig.SetPerfDriverSessionTimeout(m_dwTimeout);
    roConfig.SetMainThreadId(m_dwMainThread);
    // The fake clock is a member of the fixture and dies with it, so the process must be pointed
    // back at the earlier clock before then.
    plat::SetClockForTesting(m_poPreviousClock);
  }

  // The argument is an absolute position counted from kScopeStart, not a step: At(310) after
  // At(300) moves time on by 10 ms.
  void At(LONGLONG llMilliseconds) { m_oClock.SetPerformanceCounter(kScopeStart + llMilliseconds * kScopeTicksPerMillisecond); }

  // Starts timing with fixed categories, file and line, so that tests vary just the method, the
  // message and the start line. The end line comes when the scope object is destroyed, which is
  // why the tests wrap scopes in braces and set the clock just before the closing one.
  OrdanTimingWorker& Open(OrdanTimingScope& roScope, LPCWSTR pszMethod, LPCWSTR pszMessage, bool fShowStart = true) {
    const DebugMessageCategories oCategories = DebugMessageCategories::utildll | DebugMessageCategories::perf;
    return roScope.InitiateTiming(GetDebugMessageManager(), m_oScopes, u"utilities/x/Test", 12, pszMethod,
                                  PE_NOT_SPECIFIED, DebugMessageCategories::utildll, oCategories, oCategories,
                                  pszMessage, fShowStart, true);
  }

  // Returns everything recorded since the last clear, warnings included, and does not clear it.
  // The rfind call with position 0 is a prefix test.
  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
      const std::u16string text = Str(line.oMessage.GetMessageText());
      if (text.rfind(u"First attempt", 0) == 0) continue;  // per-thread storage noise
      texts.push_back(text);
    }
    return texts;
  }

  plat::FakeClock m_oClock;
  plat::Clock* m_poPreviousClock = nullptr;
  StaticLibCriticalResource m_oLock;
  // Holds the address of m_oLock, so the lock has to be declared first: members are destroyed in
  // reverse order, and the lock then outlives the set.
  PerformanceScopes m_oScopes{&m_oLock};
  DWORD m_dwMainThread = 0;
  bool m_fOutput = false, m_fStart = false, m_fZero = false;
  DWORD m_dwMaxLevel = 0, m_dwMinTime = 0, m_dwOmit = 0, m_dwGap = 0, m_dwUnaccounted = 0, m_dwTimeout = 0;
};

}  // namespace

// The outer scope runs from 300 to 530 ms and the inner one from 310 to 330. The 300 ms before the
// outer start exceed the 100 ms limit, and the 230 - 20 = 210 ms not covered by the inner scope
// exceed the 50 ms limit, so each warning appears once.
TEST_F(TimingScopeTest, NestedScopesWriteTheirLevelLinesAndBothWarnings) {
  At(300);
  {
    OrdanTimingScope oOuter;
    Open(oOuter, u"Outer::Run", u"job 7");
    At(310);
    {
      OrdanTimingScope oInner;
      Open(oInner, u"Inner::Step", nullptr);
      // The counter gives the number of open scopes, while the lines and records use a level
      // counted from zero: with two open, the inner one is L1.
      EXPECT_EQ(GetDebugMessageManager().GetTimingLevel(), 2);
      At(330);
    }
    At(530);
  }
  EXPECT_EQ(GetDebugMessageManager().GetTimingLevel(), 0);

  // The inner start reads 310 ms since the last snapshot, not 10, because opening the outer scope
  // does not count as a snapshot; the end of a scope does, as the 200 ms on the last line shows.
  const std::vector<std::u16string> expected = {
      u"\r\n\r\n",
      u"**** There are 300.00ms of unmeasured time between the end of the last snapshot and the start of this "
      u"snapshot. This is larger than the threshhold, 100ms. There's significant unaccounted for time here.\r\n",
      u"*PERF L0* Starting (300ms since last snapshot) Outer::Run: job 7",
      // The innermost level was warned about already.
      u"*PERF L1* Starting (310ms since last snapshot) Inner::Step",
      u"*PERF L1*  20.0ms (0.020sec) (310.00ms since last) (session 330.00ms, 0.330s) in Inner::Step",
      u"\r\n\r\n",
      u"**** There are 210.00ms of unmeasured time as measured by scopes embedded within this one, 20.00ms, and "
      u"total time spent in this scope, 230.00ms. This is larger than the threshhold, 50ms. There's significant "
      u"unaccounted for time here.\r\n",
      // Since last: the nested scope ended inside this one, 200 ms before its end.
      u"*PERF L0* 230.0ms (0.230sec) (200.00ms since last) (session 530.00ms, 0.530s) in Outer::Run: job 7",
  };
  EXPECT_EQ(Texts(), expected);

  // Records are kept in the order the scopes started, so the outer one comes first although it
  // ended last.
  ASSERT_EQ(m_oScopes.m_vpScopeEntries.size(), 2u);
  const PerformanceScopeDataType& kroOuter = *m_oScopes.m_vpScopeEntries[0];
  const PerformanceScopeDataType& kroInner = *m_oScopes.m_vpScopeEntries[1];
  EXPECT_TRUE(kroOuter.m_fScopeEnded);
  EXPECT_TRUE(kroInner.m_fScopeEnded);
  EXPECT_EQ(kroOuter.m_lLevel, 0);
  EXPECT_EQ(kroInner.m_lLevel, 1);
  EXPECT_TRUE(kroInner.m_fLevelKnown);
  EXPECT_EQ(kroOuter.m_lPosition, 0);
  EXPECT_EQ(kroInner.m_lPosition, 1);
  // Both scopes were already in the set when either ended, and nothing was added between the two
  // ends, so the end positions agree.
  EXPECT_EQ(kroOuter.m_lEndPosition, 2);
  EXPECT_EQ(kroInner.m_lEndPosition, 2);
  EXPECT_EQ(kroOuter.m_llElapsedTicks, 230 * kScopeTicksPerMillisecond);
  EXPECT_DOUBLE_EQ(kroInner.m_dElapsedMicroseconds, 20000.0);
  // The record is named after the message, not after the method Outer::Run.
  EXPECT_EQ(Str(CXString(kroOuter.m_strName.c_str())), u"job 7");
  EXPECT_EQ(kroOuter.m_llEndCount, kScopeStart + 530 * kScopeTicksPerMillisecond);
}

// The border lies at 1 ms inclusive: 400 and 1000 microseconds count as a zero duration, which is
// written in its own form or, with the setting off, not at all, while 2000 gets the usual form
// regardless of the setting.
TEST_F(TimingScopeTest, ShortScopesTakeTheZeroFormOnlyWhenShownAndDeepOnesNeedTheOmitTime) {
  struct Case {
    LONGLONG llMicroseconds;
    bool fShowZero;
    DWORD dwMaxLevel;
    const char16_t* pszEndLine;  // null: no end line
  };
  const Case cases[] = {
      {400, false, 10, nullptr},
      {400, true, 10, u"*PERF L0*        0ms (400us) (0.00ms since last) (session 0.40ms, 0.000s) in Op::Run"},
      {1000, true, 10, u"*PERF L0*        0ms (1000us) (0.00ms since last) (session 1.00ms, 0.001s) in Op::Run"},
      // Longer than 1 ms: the usual form.
      {2000, false, 10, u"*PERF L0*   2.0ms (0.002sec) (0.00ms since last) (session 2.00ms, 0.002s) in Op::Run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<long long>(c.llMicroseconds));
    DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
    // Every row needs its own session, or the session time in the end line would go on from the
    // row before.
    roConfig.ResetPerformanceSessionData(kScopeStart, 0, true);
    roConfig.DebugDisplayMsgIfNewPerformanceSession();
    roConfig.SetShowPerformanceDurationsOfZero(c.fShowZero);
    roConfig.SetShowStartPerformanceScopeMsg(false);
    roConfig.SetMaxLevelInPerformanceOutput(c.dwMaxLevel);
    GetDebugMessageManager().ClearRecordedLines();
    m_oClock.SetPerformanceCounter(kScopeStart);
    {
      OrdanTimingScope oScope;
      Open(oScope, u"Op::Run", nullptr, false);
      // Ten ticks make a microsecond, so the 400 row moves the counter by 4000.
      m_oClock.SetPerformanceCounter(kScopeStart + c.llMicroseconds * 10);
    }
    std::vector<std::u16string> expected;
    if (c.pszEndLine != nullptr) expected.push_back(c.pszEndLine);
    EXPECT_EQ(Texts(), expected);
  }
}

// With the maximum level at 0 the inner scopes, at level 1, are too deep to be shown by default.
// Lasting 3 ms and 6 ms against an omit time of 5 ms, only the second earns a line.
TEST_F(TimingScopeTest, DeepScopesAreShownOnlyWhenTheyLastTheOmitTime) {
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  roConfig.SetShowStartPerformanceScopeMsg(false);
  roConfig.SetPerfGapSinceLastOperationWithoutWarning(0);
  roConfig.SetPerfUnaccountedForTimeInSubLevelWithoutWarning(0);
  roConfig.SetMaxLevelInPerformanceOutput(0);
  roConfig.SetMaximumTimeToOmitFromPerformanceOutput(5000);  // 5 ms
  // Stays open until the test body ends, which keeps both inner scopes at level 1; its own end
  // line is written after Texts has been read.
  OrdanTimingScope oOuter;
  Open(oOuter, u"Outer::Run", nullptr);
  LONGLONG llNow = 0;
  for (const LONGLONG llMilliseconds : {3, 6}) {
    // Ten idle milliseconds precede each inner scope, so they run from 10 to 13 and from 23 to 29.
    llNow += 10;
    At(llNow);
    OrdanTimingScope oInner;
    Open(oInner, u"Inner::Step", nullptr);
    llNow += llMilliseconds;
    At(llNow);
  }
  int cInnerLines = 0;
  for (const std::u16string& text : Texts())
    if (text.find(u"Inner::Step") != std::u16string::npos) {
      ++cInnerLines;
      EXPECT_EQ(text.rfind(u"*PERF L1*   6.0ms", 0), 0u) << dbgtest::Narrow(text);
    }
  EXPECT_EQ(cInnerLines, 1);
}

// The counter goes to 1 and then 2, so the second start is L1. The first timing then ends with two
// still counted and is also written as L1, leaving the second to end as L0. They run from 0 to 5
// ms and from 5 to 10 ms.
TEST_F(TimingScopeTest, SecondStartOnOneScopeEndsTheFirstAfterItAndSetMessageChangesTheEndLine) {
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  // A limit of 0 turns the warning off: there is a 5 ms gap before the second start, yet just four
  // lines are expected.
  roConfig.SetPerfGapSinceLastOperationWithoutWarning(0);
  roConfig.SetPerfUnaccountedForTimeInSubLevelWithoutWarning(0);
  {
    OrdanTimingScope oScope;
    EXPECT_FALSE(oScope.IsTimingInitiated());
    oScope.SetMessage(CXString(u"ignored"));  // nothing to change
    Open(oScope, u"First::Run", nullptr);
    At(5);
    Open(oScope, u"Second::Run", u"before");
    // The start line has already gone out with the old message, so the change can show only in the
    // end line.
    oScope.SetMessage(CXString(u"after"));
    At(10);
  }
  const std::vector<std::u16string> texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], u"*PERF L0* Starting (0ms since last snapshot) First::Run");
  EXPECT_EQ(texts[1], u"*PERF L1* Starting (5ms since last snapshot) Second::Run: before");
  // The level counter is the thread's, not the scope's: the first scope ends
  // while the second still counts.
  EXPECT_EQ(texts[2].rfind(u"*PERF L1*   5.0ms", 0), 0u);
  EXPECT_NE(texts[2].find(u"in First::Run"), std::u16string::npos);
  EXPECT_EQ(texts[3].rfind(u"*PERF L0*   5.0ms", 0), 0u);
  EXPECT_NE(texts[3].find(u"in Second::Run: after"), std::u16string::npos);
}

// The clock stands 300 ms into the session, which on the main thread would give a 300 ms gap and a
// warning. Off the main thread the start line says 0 ms and comes first, with no warning ahead of
// it.
TEST_F(TimingScopeTest, AScopeOnAnotherThreadKeepsTheLevelAndComputesNoGap) {
  At(300);
  std::thread oOther([&] {
    OrdanTimingScope oScope;
    Open(oScope, u"Worker::Run", nullptr);
  });
  // Joining first guarantees that the scope has ended and its record is complete before this
  // thread reads the set and the lines.
  oOther.join();
  EXPECT_EQ(GetDebugMessageManager().GetTimingLevel(), 0);
  ASSERT_EQ(m_oScopes.m_vpScopeEntries.size(), 1u);
  const PerformanceScopeDataType& kroRecord = *m_oScopes.m_vpScopeEntries[0];
  EXPECT_TRUE(kroRecord.m_fLevelKnown);
  EXPECT_FALSE(kroRecord.m_fMainThread);
  EXPECT_NE(kroRecord.m_dwThreadId, GetCurrentThreadId());
  const std::vector<std::u16string> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], u"*PERF L0* Starting (0ms since last snapshot) Worker::Run");
}

namespace {
// A function of its own lets the scope end on return, so the caller finds a finished record, and
// gives the test a known function name to look for.
void TimedOperation() { XTIMING_MSG(u"item %d", 3); }
}  // namespace

TEST_F(TimingScopeTest, EntryCodeRecordsInTheLibrarySetOnlyWhileMeasuring) {
  PerformanceScopes& roSet = GetUtilsDllPerformanceScopes();
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  // The library set is shared by the whole process and may already hold records, so the test
  // compares against this count rather than a fixed number.
  const size_t cBefore = roSet.m_vpScopeEntries.size();
  TimedOperation();
  ASSERT_EQ(roSet.m_vpScopeEntries.size(), cBefore + 1);
  const PerformanceScopeDataType& kroRecord = *roSet.m_vpScopeEntries.back();
  EXPECT_EQ(Str(CXString(kroRecord.m_strName.c_str())), u"item 3");
  EXPECT_NE(Str(CXString(kroRecord.m_strFunctionName.c_str())).find(u"TimedOperation"), std::u16string::npos);
  EXPECT_TRUE(kroRecord.m_fScopeEnded);

  const bool fMessages = roConfig.AreMessagesEnabled();
  const bool fXMsg = roConfig.AreXMsgMessagesEnabled();
  const bool fPerf = roConfig.IsPerformanceMeasurementEnabled();
  // All three switches go off together; the test does not tell which of them alone would keep the
  // gate open.
  roConfig.SetMessagesEnabled(false);
  roConfig.SetXMsgMessagesEnabled(false);
  roConfig.SetPerformanceMeasurementEnabled(false);
  TimedOperation();
  EXPECT_EQ(roSet.m_vpScopeEntries.size(), cBefore + 1);
  // TearDown does not cover these three switches, so they are restored here. The check before is
  // an EXPECT, which does not leave the function on failure, so this part still runs.
  roConfig.SetMessagesEnabled(fMessages);
  roConfig.SetXMsgMessagesEnabled(fXMsg);
  roConfig.SetPerformanceMeasurementEnabled(fPerf);
}
