// The performance report: its texts and steps, and the whole report of a
// small seeded case against a golden text (PerformanceReportGolden.txt,
// byte for byte; set ORDAN_UPDATE_GOLDEN=1 to write it anew after a
// deliberate change of layout).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DebugConfigTestSupport.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "PerformanceEvents.h"
#include "PerformanceReporter.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformTime.h"
#include "ScopeDataAccumulationType.h"
#include "SourceTree.h"
#include "StaticLibCriticalResource.h"

using dbgtest::Str;

namespace {

// The cases state times in milliseconds and the counters hold ticks; at this rate one tick is 100
// ns.
constexpr LONGLONG kTicksPerMillisecond = 10000;

SYSTEMTIME TimeOfDay(WORD wHour, WORD wMinute, WORD wSecond, WORD wMilliseconds) {
  // SYSTEMTIME holds the day of the week before the day of the month, so the third value is the
  // weekday. The day is fixed to keep the report text the same on every run.
  return SYSTEMTIME{2024, 1, 1, 1, wHour, wMinute, wSecond, wMilliseconds};
}

// Makes a scope that has already ended. Ticks, microseconds and times of day all come from the
// same two millisecond values and therefore agree: 1010 to 1400 gives 3900000 ticks and 390000
// microseconds.
std::unique_ptr<PerformanceScopeDataType> MakeScope(const char16_t* pszFunction, LONG lLine, const char16_t* pszName,
                                                    LONG lLevel, LONGLONG llStartMs, LONGLONG llEndMs,
                                                    LONG lEndPosition, DWORD dwThread, bool fMain, LONG lEvent) {
  auto apo = std::make_unique<PerformanceScopeDataType>();
  apo->m_fScopeEnded = true;
  apo->m_strFunctionName = pszFunction;
  apo->m_strName = pszName;
  apo->m_lLineNumber = lLine;
  apo->m_lLevel = lLevel;
  apo->m_fLevelKnown = true;
  apo->m_fCountsAsLevel = true;
  apo->m_dwThreadId = dwThread;
  apo->m_fMainThread = fMain;
  apo->m_lPerformanceEvent = lEvent;
  apo->m_ui64Categories = DebugMessageCategories::utildll.GetMask();
  apo->m_llStartCount = llStartMs * kTicksPerMillisecond;
  apo->m_llEndCount = llEndMs * kTicksPerMillisecond;
  apo->m_llElapsedTicks = apo->m_llEndCount - apo->m_llStartCount;
  apo->m_dElapsedMicroseconds = static_cast<double>(llEndMs - llStartMs) * 1000.0;
  // Whole seconds and the rest are split off, so 3150 becomes 9:05:03.150. Values must stay below
  // 60000, since nothing is carried into the minutes.
  apo->m_stStartTime = TimeOfDay(9, 5, static_cast<WORD>(llStartMs / 1000), static_cast<WORD>(llStartMs % 1000));
  apo->m_stEndTime = TimeOfDay(9, 5, static_cast<WORD>(llEndMs / 1000), static_cast<WORD>(llEndMs % 1000));
  apo->m_lEndPosition = lEndPosition;
  return apo;
}

// Makes an ended session whose positions refer to the list of scopes. Neighbouring sessions share
// a boundary: in the golden case the first runs from 0 to 3 and the second from 3 to 5.
void AddSession(PerformanceScopes& roScopes, LONG lStartPosition, LONG lEndPosition, LONGLONG llStartMs,
                LONGLONG llEndMs, std::vector<LONG> vEvents) {
  auto apo = std::make_unique<PerformanceSessionDataType>();
  apo->m_fSessionEnded = true;
  apo->m_llStartCount = llStartMs * kTicksPerMillisecond;
  apo->m_llEndCount = llEndMs * kTicksPerMillisecond;
  apo->m_llElapsedTicks = apo->m_llEndCount - apo->m_llStartCount;
  apo->m_dElapsedMicroseconds = static_cast<double>(llEndMs - llStartMs) * 1000.0;
  apo->m_stStartTime = TimeOfDay(9, 5, static_cast<WORD>(llStartMs / 1000), static_cast<WORD>(llStartMs % 1000));
  apo->m_stEndTime = TimeOfDay(9, 5, static_cast<WORD>(llEndMs / 1000), static_cast<WORD>(llEndMs % 1000));
  apo->m_vPerformanceEvents = std::move(vEvents);
  PerformanceSessionDataType* po = roScopes.AddSessionEntry(apo);
  po->m_lStartPosition = lStartPosition;
  po->m_lEndPosition = lEndPosition;
}

// The report lines recorded by the process-wide manager, as output.
std::string ReportText() {
  std::string str;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines()) {
    // Lines of other categories are passed over, so that unrelated messages recorded during the
    // run do not get into the text compared with the golden one.
    if (!line.oCategories.Contains(DebugMessageCategories::perf | DebugMessageCategories::xmsg)) continue;
    str += dbgtest::Narrow(Str(line.csLine));
  }
  return str;
}

// The path leads into the source tree, so an update changes the golden text kept beside the tests.
std::string GoldenPath() {
  return ordantest::SourceDir() + "/utilities/debuggingandexceptions/tests/PerformanceReportGolden.txt";
}

// The process-wide configuration set for a report, put back afterwards.
class PerformanceReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock stands at one minute, later than the scopes and sessions the tests seed, the
    // latest of which ends at 3200 ms.
    m_oClock.SetPerformanceCounter(60000 * kTicksPerMillisecond);
    DebugMessageManager& roManager = GetDebugMessageManager();
    roManager.StartRecordingForTesting();
    DebugMessageConfiguration& roConfig = roManager.GetDebugMessageConfiguration();
    // The settings are read before they are changed, because the configuration belongs to the
    // whole process and TearDown has to write these values back.
    m_dwMainThread = roConfig.GetMainThreadId();
    m_fShowReport = roConfig.IsShowPerformanceReport();
    m_fOutput = roConfig.IsShowPerformanceXTimingOutput();
    m_dwMaxLevel = roConfig.GetMaxLevelInPerformanceReport();
    m_dwMin = roConfig.GetMinimumTimeToDisplayInPerformanceReport();
    m_dwOmit = roConfig.GetMaximumTimeToOmitFromPerformanceReport();
    roConfig.SetShowPerformanceReport(true);
    roConfig.SetShowPerformanceXTimingOutput(false);
    // The limits are set wide, so that neither depth nor duration keeps a seeded scope out of the
    // report: the deepest level used is 3, and the times allowed run from 0 to the largest signed
    // 32-bit value.
    roConfig.SetMaxLevelInPerformanceReport(5);
    roConfig.SetMinimumTimeToDisplayInPerformanceReport(0);
    roConfig.SetMaximumTimeToOmitFromPerformanceReport(0x7fffffff);
    // The overhead test's scopes must not time the process session out.
    roConfig.ResetPerformanceSessionData(60000 * kTicksPerMillisecond, 0, true);
    roConfig.DebugDisplayMsgIfNewPerformanceSession();
    // This comes last, so that lines recorded by the steps above do not disturb the counts and the
    // report text.
    roManager.ClearRecordedLines();
  }
  void TearDown() override {
    DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
    roConfig.SetShowPerformanceReport(m_fShowReport);
    roConfig.SetShowPerformanceXTimingOutput(m_fOutput);
    roConfig.SetMaxLevelInPerformanceReport(m_dwMaxLevel);
    roConfig.SetMinimumTimeToDisplayInPerformanceReport(m_dwMin);
    roConfig.SetMaximumTimeToOmitFromPerformanceReport(m_dwOmit);
    roConfig.SetMainThreadId(m_dwMainThread);
  }

  PerformanceReporter Reporter() {
    return PerformanceReporter(GetDebugMessageManager().GetDebugMessageConfiguration(), false, m_oScopes);
  }
  // Taking the pointer by value lets callers pass a new scope directly or move one in, while
  // AddScope is given a named variable.
  void Add(std::unique_ptr<PerformanceScopeDataType> apo) { m_oScopes.AddScope(apo); }

  plat::FakeClock m_oClock;
  plat::ScopedClockForTesting m_oUseClock{m_oClock};  // before the set reads the clock
  // The lock is declared before the scopes, which are given its address. Members are destroyed in
  // reverse order, so the lock also outlives them.
  StaticLibCriticalResource m_oLock;
  PerformanceScopes m_oScopes{&m_oLock};
  DWORD m_dwMainThread = 0;
  bool m_fShowReport = false, m_fOutput = false;
  DWORD m_dwMaxLevel = 0, m_dwMin = 0, m_dwOmit = 0;
};

// Counts lines, not occurrences: a line that holds the text twice counts once.
int CountRecorded(const char16_t* pszPart) {
  int c = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (Str(line.csLine).find(pszPart) != std::u16string::npos) ++c;
  return c;
}

}  // namespace

TEST(PerformanceReporterTexts, DurationsTimesAndEventNames) {
  struct Case {
    double dMicroseconds;
    bool fLeft;
    LONG lWidth;
    const char16_t* pszExpected;
  };
  // Below one millisecond the time is shown in microseconds behind "0ms"; from there on it has
  // four significant digits, so 12345.6 becomes 12.35ms. The width leaves out the two letters of
  // the unit: 9 makes "    12.35ms", which is 11 characters. Aligned left, the padding follows the
  // text. A text longer than the width is not cut.
  const Case cases[] = {
      {523, false, 12, u"0ms (   523us)"},
      {12345.6, false, 9, u"    12.35ms"},
      {12345.6, true, 9, u"12.35ms    "},
      {2500000, false, 6, u"  2500ms"},
      {523, true, 9, u"0ms (523us)"},
      {0, false, 0, u"0ms (0us)"},
      {1500, false, 0, u"1.500ms"},
      {150000, false, 0, u"150.0ms"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Str(PerformanceReporter::FormatDuration(c.dMicroseconds, c.fLeft, c.lWidth)), c.pszExpected)
        << c.dMicroseconds;
  // The hour is padded with a space, while minutes, seconds and milliseconds are padded with
  // zeros.
  EXPECT_EQ(Str(PerformanceReporter::FormatTimeOfDay(TimeOfDay(9, 5, 3, 7))), u" 9:05:03.007");
  EXPECT_EQ(Str(PerformanceReporter::FormatTimeOfDay(TimeOfDay(14, 3, 9, 45))), u"14:03:09.045");

  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(Str(PerformanceReporter::GetDebugDisplayString(PE_DOC_PROP_SHEETS)), u"DOC_PROP_SHEETS");
  EXPECT_EQ(CountRecorded(u"Failure!"), 0);
  // The failure counts below add up through the test. The end marker still has a name but fails a
  // check; the unknown value 49999 fails the same check and also reaches the unreachable branch,
  // giving two checks and one unreachable. The friendly name of the end marker then brings the
  // second unreachable.
  EXPECT_EQ(Str(PerformanceReporter::GetDebugDisplayString(PE_NO_MORE_ENUMS)), u"NO_MORE_ENUMS");
  EXPECT_EQ(CountRecorded(u"X_VERIFY"), 1);
  EXPECT_EQ(Str(PerformanceReporter::GetDebugDisplayString(49999)), u"");
  EXPECT_EQ(CountRecorded(u"X_VERIFY"), 2);
  EXPECT_EQ(CountRecorded(u"X_UNREACHABLE"), 1);
  EXPECT_EQ(Str(PerformanceReporter::GetDebugDisplayFriendlyName(PE_DEVMODE_1ST_LVL_CACHE_MISS_SPOOLER)),
            u"1st-level DM Cache Miss (Spooler Context)");
  EXPECT_EQ(Str(PerformanceReporter::GetDebugDisplayFriendlyName(PE_NO_MORE_ENUMS)), u"UNKNOWN!");
  EXPECT_EQ(CountRecorded(u"X_UNREACHABLE"), 2);
}

TEST(PerformanceReporterTexts, SessionTypesFromEvents) {
  using Count = PerformanceReporter::EventCount;
  // A number in parentheses appears for print jobs and rendered pages, but not for property
  // sheets. "Cleaned Up" needs both unload events; one alone stays unclassified. In the last case
  // DevProp leads although its event is listed second.
  const std::pair<Count, const char16_t*> cases[] = {
      {{{PE_DOC_PROP_SHEETS, 1}, {PE_PRINT_JOB, 2}}, u"DocProp / Print Jobs (2)"},
      {{{PE_DEV_CAPS, 1}, {PE_DEVMODE_MERGE, 1}}, u"Select Driver"},
      {{{PE_UTILITIES_DLL_UNLOAD, 1}, {PE_UI_PLUGIN_DLL_UNLOAD, 1}}, u"Cleaned Up"},
      {{{PE_UTILITIES_DLL_UNLOAD, 1}}, u"<Unclassified Session Type>"},
      {{}, u"<Unclassified Session Type>"},
      {{{PE_RENDER_START_PAGE, 3}, {PE_DEV_PROP_SHEETS, 1}}, u"DevProp / Rendered Pages (3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(PerformanceReporter::BuildSessionTypeFromEvents(c.first)), c.second);
}

TEST(PerformanceReporterTexts, AccumulationAndSessionShare) {
  StaticLibCriticalResource oLock;
  PerformanceScopes oScopes(&oLock);
  auto apoA = MakeScope(u"F", 1, u"", 0, 0, 3, 1, 1, true, PE_NOT_SPECIFIED);
  // The ticks set by MakeScope are replaced by small numbers that are easy to follow: 30 and 10
  // give a longest of 30, a shortest of 10 and a sum of 40.
  apoA->m_llElapsedTicks = 30;
  auto apoB = MakeScope(u"F", 1, u"", 0, 0, 1, 1, 1, true, PE_NOT_SPECIFIED);
  apoB->m_llElapsedTicks = 10;
  ScopeDataAccumulationType oData(*apoA, true, 0, nullptr);
  oData.AccumulateNewPerformanceScopeData(*apoB, true, 0, nullptr);
  EXPECT_EQ(oData.m_llLongestTicks, 30);
  EXPECT_EQ(oData.m_llShortestTicks, 10);
  EXPECT_EQ(oData.m_llCumulativeTicks, 40);

  // Started in session 1, ended in session 2: only its part in session 2 counts.
  PerformanceSessionDataType oSession2;
  oSession2.m_llStartCount = 1000;
  oSession2.m_llEndCount = 5000;
  auto apoC = MakeScope(u"G", 2, u"", 0, 0, 1, 1, 1, true, PE_NOT_SPECIFIED);
  apoC->m_llStartCount = 400;
  apoC->m_llEndCount = 1800;
  apoC->m_dwStartSession = 1;
  apoC->m_dwEndSession = 2;
  // The scope runs from 400 to 1800 and the session begins at 1000, so 800 of its 1400 ticks
  // count. It is entered as started before the session, and neither as ended after it nor as
  // spanning it.
  ScopeDataAccumulationType oPart(*apoC, false, 2, &oSession2);
  EXPECT_EQ(oPart.m_lStartedBefore, 1);
  EXPECT_EQ(oPart.m_lEndedAfter + oPart.m_lSpanning, 0);
  EXPECT_EQ(oPart.m_llCumulativeTicks, 800);
}

TEST_F(PerformanceReporterTest, ScopesWithoutASessionGetOneDummySessionAndOneReport) {
  Add(MakeScope(u"A::Run", 1, u"", 0, 10, 20, 1, 0x10, true, PE_NOT_SPECIFIED));
  PerformanceReporter oReporter = Reporter();
  oReporter.DoReport();
  ASSERT_EQ(m_oScopes.m_vpPerformanceSessionEntries.size(), 1u);
  EXPECT_EQ(m_oScopes.m_vpPerformanceSessionEntries[0]->m_lStartPosition, 0);
  EXPECT_EQ(m_oScopes.m_vpPerformanceSessionEntries[0]->m_lEndPosition, 2);
  // The dummy session is made on the first lookup and reused by later ones, hence exactly one
  // message for the whole report.
  EXPECT_EQ(CountRecorded(u"Forced to create dummy session (0-2) because none exists when trying to derive index for 1!"),
            1);
  // Both ends of the dummy session, 0 and 2, lead to the same session at index 0.
  EXPECT_EQ(oReporter.DeriveSessionFromScopeIndex(0, true), 0u);
  EXPECT_EQ(oReporter.DeriveSessionFromScopeIndex(2, false), 0u);
  // The overhead test leaves the list as it was.
  EXPECT_EQ(m_oScopes.m_vpScopeEntries.size(), 1u);
}

TEST_F(PerformanceReporterTest, LevelsOfBasicScopesComeFromTheScopeAroundThem) {
  Add(MakeScope(u"A::Run", 1, u"", 2, 10, 40, 3, 0x10, true, PE_NOT_SPECIFIED));
  auto apoBasic = MakeScope(u"B::Run", 2, u"", 0, 11, 12, 2, 0x10, true, PE_NOT_SPECIFIED);
  // Marks the level as still to be found, so the 0 given to MakeScope is only a placeholder.
  apoBasic->m_fLevelKnown = false;
  Add(std::move(apoBasic));
  auto apoOther = MakeScope(u"C::Run", 3, u"", 0, 13, 14, 3, 0x20, false, PE_NOT_SPECIFIED);
  apoOther->m_fLevelKnown = false;
  Add(std::move(apoOther));
  Reporter().TryToEstablishTimingLevels(m_oScopes.m_vpScopeEntries);
  // B runs from 11 to 12 inside A, which runs from 10 to 40 on the same thread at level 2, so B
  // gets level 3. C also falls within A's time but on another thread, so it has no scope around it
  // and stays at 0.
  EXPECT_EQ(m_oScopes.m_vpScopeEntries[1]->m_lLevel, 3);
  EXPECT_EQ(m_oScopes.m_vpScopeEntries[2]->m_lLevel, 0);
}

TEST_F(PerformanceReporterTest, ReportAtUnloadMatchesTheGoldenText) {
  AddSession(m_oScopes, 0, 3, 1000, 1500, {PE_PRINT_JOB});
  // A scope on another thread that runs on into the next session.
  Add(MakeScope(u"Job::Spool", 30, u"", 0, 1000, 3150, 5, 0x2c3d, false, PE_NOT_SPECIFIED));
  Add(MakeScope(u"Job::Print", 10, u"", 0, 1010, 1400, 3, 0x1a2b, true, PE_PRINT_JOB));
  // Job::Page stands in both sessions with the same function and line but a different name, "page
  // 1" and "page 2".
  Add(MakeScope(u"Job::Page", 20, u"page 1", 1, 1100, 1200, 3, 0x1a2b, true, PE_NOT_SPECIFIED));
  AddSession(m_oScopes, 3, 5, 3000, 3200, {PE_LOAD_CORE_DLL, PE_UTILITIES_DLL_UNLOAD});
  Add(MakeScope(u"Job::Close", 40, u"", 0, 3010, 3100, 5, 0x1a2b, true, PE_NOT_SPECIFIED));
  Add(MakeScope(u"Job::Page", 20, u"page 2", 1, 3020, 3050, 5, 0x1a2b, true, PE_RENDER_START_PAGE));

  PerformanceReporter::RunReportAtLibraryUnload(GetDebugMessageManager(), m_oScopes);
  const std::string strReport = ReportText();
  // An empty report stops the test here, before the update branch could write it as the new golden
  // text.
  ASSERT_FALSE(strReport.empty());
  // Only the five seeded scopes may remain; those added to measure the overhead have to be gone
  // again.
  EXPECT_EQ(m_oScopes.m_vpScopeEntries.size(), 5u);

  if (std::getenv("ORDAN_UPDATE_GOLDEN") != nullptr) {
    // Binary mode on writing and reading keeps line ends as they are, which a comparison byte for
    // byte needs. The temporary stream is closed at the end of the statement.
    std::ofstream(GoldenPath(), std::ios::binary) << strReport;
    // An updating run is reported as skipped, so it cannot pass for a successful comparison.
    GTEST_SKIP() << "golden text written";
  }
  std::ifstream in(GoldenPath(), std::ios::binary);
  ASSERT_TRUE(in.good()) << GoldenPath();
  std::ostringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(strReport, golden.str());
}

TEST_F(PerformanceReporterTest, NoReportWithoutPerfShowReport) {
  Add(MakeScope(u"A::Run", 1, u"", 0, 10, 20, 1, 0x10, true, PE_NOT_SPECIFIED));
  // Only this switch differs from the SetUp state, under which a report would be made; TearDown
  // puts the former value back.
  GetDebugMessageManager().GetDebugMessageConfiguration().SetShowPerformanceReport(false);
  PerformanceReporter::RunReportAtLibraryUnload(GetDebugMessageManager(), m_oScopes);
  EXPECT_EQ(CountRecorded(u"PerfReport"), 0);
}
