// The performance record container: its logging switch from the debug
// configuration key, the numbering of records and the span they cover.
#include <gtest/gtest.h>

#include <memory>

#include "DebugConfigTestSupport.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopeTimer.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "StaticLibCriticalResource.h"

using dbgtest::FreshRootTest;

namespace {
class PerformanceScopesTest : public FreshRootTest {
 protected:
  // Each container gets this lock by address. As a fixture member it outlives the containers,
  // which are locals of the test bodies.
  StaticLibCriticalResource m_oLock;
};
}  // namespace

// Two things are needed together: a non-empty log file name, and perf or all as an entry of the
// category list. The answer is read from a newly built container each time, after the key has been
// written.
TEST_F(PerformanceScopesTest, LoggingIsRequestedByALogFileAndThePerfOrAllCategory) {
  {
    PerformanceScopes oScopes(&m_oLock);  // no key at all
    EXPECT_TRUE(oScopes.IsInitialized());
    EXPECT_FALSE(oScopes.IsPerformanceLoggingRequested());
  }
  struct Case {
    const char* name;
    const char16_t* logFile;  // null: no value
    const char16_t* categories;
    bool requested;
  };
  // The list is 312 characters long (7 + 300 + 5) and does end in perf. The expected false
  // therefore comes from its length, not from a missing category.
  const std::u16string strLongCategories = u"errors," + std::u16string(300, u'x') + u",perf";
  // Spaces around an entry are ignored, as " perf " counts, but case is not, as PERF and ALL do
  // not. In the sixth case a 4-character file name is followed by a 29-character list, so the
  // length of the first must not limit the reading of the second.
  const Case kCases[] = {
      {"no log file", nullptr, u"perf", false},
      {"empty log file", u"", u"all", false},
      {"perf among others", u"C:\\d.log", u"errors, perf ,registry", true},
      {"all", u"C:\\d.log", u"all", true},
      {"capitals", u"C:\\d.log", u"PERF,ALL", false},
      {"categories longer than the file name", u"C:\\a", u"errors,registry,xmlparse,perf", true},
      {"categories too long to read", u"C:\\all.log", strLongCategories.c_str(), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HKEY hKey = nullptr;
    // Values left by the previous case would decide the next one, so the whole key goes first. If
    // the parent key cannot be opened, the deletion is skipped.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
      RegDeleteTreeW(hKey, u"MarrowDebugConfig");
      RegCloseKey(hKey);
    }
    // A null name leaves the value absent while an empty one writes an empty value; both must
    // count as no log file.
    if (c.logFile != nullptr) dbgtest::SeedText(u"LogFileName", c.logFile);
    dbgtest::SeedText(u"IncludedMsgCategories", c.categories);
    PerformanceScopes oScopes(&m_oLock);
    EXPECT_EQ(oScopes.IsPerformanceLoggingRequested(), c.requested);
  }
}

TEST_F(PerformanceScopesTest, RecordsAreNumberedAndWidenTheSpan) {
  PerformanceScopes oScopes(&m_oLock);
  // Zeroing the span by hand makes the later checks depend on the added records alone.
  oScopes.m_llEarliestCount = oScopes.m_llLatestCount = 0;
  oScopes.m_ui64EarliestTime = oScopes.m_ui64LatestTime = 0;

  std::unique_ptr<PerformanceSessionDataType> apoFirst(new PerformanceSessionDataType);
  // The container takes the record over and empties the caller's pointer, so later access goes
  // through the returned one. The start position is the number of scopes added so far.
  EXPECT_EQ(oScopes.AddSessionEntry(apoFirst)->m_lStartPosition, 0);
  EXPECT_EQ(apoFirst, nullptr);

  std::unique_ptr<PerformanceScopeDataType> apoZero(new PerformanceScopeDataType);
  apoZero->m_stStartTime = SYSTEMTIME{};
  EXPECT_EQ(oScopes.AddScope(apoZero)->m_lPosition, 0);
  EXPECT_EQ(oScopes.m_llEarliestCount, 0);  // counts of 0 widen nothing
  EXPECT_EQ(oScopes.m_llLatestCount, 0);
  EXPECT_EQ(oScopes.m_ui64EarliestTime, 0u);

  std::unique_ptr<PerformanceScopeDataType> apoSecond(new PerformanceScopeDataType);
  apoSecond->m_llStartCount = 500;
  apoSecond->m_llEndCount = 900;
  apoSecond->m_stStartTime = SYSTEMTIME{2024, 5, 0, 6, 7, 8, 9, 10};
  apoSecond->m_stEndTime = SYSTEMTIME{};  // not ended: only the start widens the times
  EXPECT_EQ(oScopes.AddScope(apoSecond)->m_lPosition, 1);
  // The earliest count moves up from 0 to 500, so 0 stands for "not set yet"; a plain minimum
  // would have stayed at 0.
  EXPECT_EQ(oScopes.m_llEarliestCount, 500);
  EXPECT_EQ(oScopes.m_llLatestCount, 900);
  // SYSTEMTIME lists the day of the week before the day, so this is 6 May 2024, 07:08:09.010.
  const ULONGLONG ui64Start = SystemTimeToFileTimeValue(SYSTEMTIME{2024, 5, 0, 6, 7, 8, 9, 10});
  EXPECT_NE(ui64Start, 0u);
  EXPECT_EQ(oScopes.m_ui64EarliestTime, ui64Start);
  EXPECT_EQ(oScopes.m_ui64LatestTime, ui64Start);

  std::unique_ptr<PerformanceScopeDataType> apoThird(new PerformanceScopeDataType);
  apoThird->m_llStartCount = 300;
  EXPECT_EQ(oScopes.AddScope(apoThird)->m_lPosition, 2);
  EXPECT_EQ(oScopes.m_llEarliestCount, 300);

  std::unique_ptr<PerformanceSessionDataType> apoLater(new PerformanceSessionDataType);
  // Scopes 0, 1 and 2 exist by now, so the next scope of this session would be number 3.
  EXPECT_EQ(oScopes.AddSessionEntry(apoLater)->m_lStartPosition, 3);

  EXPECT_EQ(SystemTimeToFileTimeValue(SYSTEMTIME{}), 0u);
  EXPECT_EQ(SystemTimeToFileTimeValue(SYSTEMTIME{2024, 13, 0, 1, 0, 0, 0, 0}), 0u);  // does not convert
}

// A mark is a scope opened and closed at once, named by its label inside its
// method; a plain scope has no label.
TEST_F(PerformanceScopesTest, AMarkIsAClosedScopeNamedByItsLabel) {
  // Each timer below has its own block, so both scopes have ended before the container is
  // examined.
  PerformanceScopes oScopes(&m_oLock);
  { PerformanceScopeTimer oMark(oScopes, u"GetWorkflowObject", 42, u"load the workflow DLL"); }
  { PerformanceScopeTimer oPlain(oScopes, u"GetWorkflowObject", 43); }
  ASSERT_EQ(oScopes.GetScopeCount(), 2);
  const PerformanceScopeDataType& kroMark = *oScopes.m_vpScopeEntries[0];
  EXPECT_TRUE(kroMark.m_fScopeEnded);
  EXPECT_EQ(kroMark.m_strFunctionName, u"GetWorkflowObject");
  EXPECT_EQ(kroMark.m_strName, u"load the workflow DLL");
  EXPECT_EQ(kroMark.m_lLineNumber, 42);
  EXPECT_TRUE(oScopes.m_vpScopeEntries[1]->m_strName.empty());
}
