// Performance sessions across processes: each "process" below is a child
// process of this test program (the disabled child tests, started with the
// clock set from the environment). A session begun in one process goes on in
// a process started within PerfSessionTimeOut of the last operation, and a
// new one begins after it. The report at unload is checked the same way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DebugConfigTestSupport.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "Identity.h"
#include "OrdanTiming.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformRoot.h"
#include "PlatformTime.h"
#include "ProcessAdministrator.h"
#include "StaticLibCriticalResource.h"

extern char** environ;

namespace {

constexpr LONGLONG kProcessTicksPerMillisecond = 10000;  // the fake clock's 10 MHz counter
constexpr LONGLONG kStart = 5000 * kProcessTicksPerMillisecond;

// Runs one disabled test of this program in a child process with extra
// environment; returns its exit status (-1 when it could not run).
int RunChildTest(const std::string& strTest, const std::vector<std::string>& vExtraEnvironment) {
  char szSelf[4096] = {};
  const ssize_t cb = readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1);
  if (cb <= 0) return -1;
  std::vector<std::string> vArgs = {szSelf, "--gtest_filter=" + strTest, "--gtest_also_run_disabled_tests"};
  std::vector<char*> apszArgs;
  for (std::string& str : vArgs) apszArgs.push_back(str.data());
  apszArgs.push_back(nullptr);
  std::vector<std::string> vEnvironment(vExtraEnvironment);
  // Without CTest's shard choice: the child runs just the one test it is asked
  // for. A variable given here replaces the inherited one.
  auto Given = [&vExtraEnvironment](const char* psz) {
    for (const std::string& str : vExtraEnvironment) {
      const size_t cchName = str.find('=');
      if (cchName != std::string::npos && std::strncmp(psz, str.c_str(), cchName + 1) == 0) return true;
    }
    return false;
  };
  for (char** pp = environ; *pp != nullptr; ++pp)
    if (std::strncmp(*pp, "GTEST_", 6) != 0 && !Given(*pp)) vEnvironment.emplace_back(*pp);
  std::vector<char*> apszEnvironment;
  for (std::string& str : vEnvironment) apszEnvironment.push_back(str.data());
  apszEnvironment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int iError = posix_spawn(&pid, szSelf, &actions, nullptr, apszArgs.data(), apszEnvironment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (iError != 0) return -1;
  int iStatus = 0;
  if (waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

std::string ResultPath() { return plat::PlatformRoot::Get() + "/session-child-result.txt"; }

// What a child process found: its session start and the session records it made.
struct ChildResult {
  long long llSessionStart = -1;
  int cSessionRecords = -1;
};

ChildResult ReadChildResult() {
  ChildResult oResult;
  std::ifstream in(ResultPath());
  in >> oResult.llSessionStart >> oResult.cSessionRecords;
  return oResult;
}

// The process-wide configuration of a child must not write its own session
// times (taken on the machine's clock) when the child ends.
void StopMeasuringInTheProcessWideConfiguration() {
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  roConfig.SetMessagesEnabled(false);
  roConfig.SetXMsgMessagesEnabled(false);
  roConfig.SetPerformanceMeasurementEnabled(false);
}

class PerformanceSessionProcessTest : public dbgtest::FreshRootTest {};

}  // namespace

// One driver process: the configuration is made with the counter at
// ORDAN_TEST_COUNTER, the last operation happens ORDAN_TEST_OPERATION_MS later.
TEST(DISABLED_PerformanceSessionChild, OneProcess) {
  const char* pszCounter = std::getenv("ORDAN_TEST_COUNTER");
  const char* pszOperation = std::getenv("ORDAN_TEST_OPERATION_MS");
  ASSERT_NE(pszCounter, nullptr);
  ASSERT_NE(pszOperation, nullptr);
  StopMeasuringInTheProcessWideConfiguration();
  plat::Identity::SetProcess(plat::Identity::Account(u"dbgcfg-tester", true));
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);
  const LONGLONG llCounter = std::atoll(pszCounter);
  oClock.SetPerformanceCounter(llCounter);
  StaticLibCriticalResource oLock;
  PerformanceScopes oScopes(&oLock);
  {
    DebugMessageConfiguration oConfig(CXString(u"MarrowDebugConfig"), CXString(u"C:\\Apps\\app.exe"), &oScopes);
    oConfig.SetLastOperationTimeAndAccountedForTime(llCounter + std::atoll(pszOperation) * kProcessTicksPerMillisecond, 1, 0);
    std::ofstream out(ResultPath());
    out << oConfig.GetDriverSessionStartTime() << ' ' << oScopes.m_vpPerformanceSessionEntries.size() << '\n';
  }  // the session times go to the registry here
}

TEST_F(PerformanceSessionProcessTest, ASessionGoesOnInAProcessStartedWithinTheTimeOutAndEndsAfterIt) {
  dbgtest::SeedBool(u"PerfMeasureEnabled", true);
  dbgtest::SeedDword(u"PerfSessionTimeOut", 2000);
  struct Step {
    LONGLONG llStartMilliseconds;  // of the process, from kStart
    LONGLONG llExpectedSessionStartMilliseconds;
    int cExpectedNewRecords;
  };
  const Step steps[] = {
      {0, 0, 1},       // first measuring process: a new session
      {1600, 0, 0},    // 1500 ms after the last operation: goes on
      {4200, 4200, 1}, // 2500 ms after the last operation: a new one
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<long long>(step.llStartMilliseconds));
    const LONGLONG llCounter = kStart + step.llStartMilliseconds * kProcessTicksPerMillisecond;
    ASSERT_EQ(RunChildTest("DISABLED_PerformanceSessionChild.OneProcess",
                           {"ORDAN_TEST_COUNTER=" + std::to_string(llCounter), "ORDAN_TEST_OPERATION_MS=100"}),
              0);
    const ChildResult oResult = ReadChildResult();
    EXPECT_EQ(oResult.llSessionStart, kStart + step.llExpectedSessionStartMilliseconds * kProcessTicksPerMillisecond);
    EXPECT_EQ(oResult.cSessionRecords, step.cExpectedNewRecords);
    DWORD dwType = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(dbgtest::ReadRaw(u"PerfSessionStartTime64", dwType, data));
    ASSERT_EQ(data.size(), 8u);
    long long llStored = 0;
    for (int i = 7; i >= 0; --i) llStored = (llStored << 8) | data[static_cast<size_t>(i)];
    EXPECT_EQ(llStored, oResult.llSessionStart);
  }
}

namespace {
void ChildTimedOperation() { XTIMING_MSG(u"child %d", 1); }
}  // namespace

// A driver process whose configuration asks for the report: it times two
// operations and ends; the library's unload writes the report.
TEST(DISABLED_PerformanceReportChild, TimesAndEnds) {
  // This test program switches the process-wide manager to recording when it
  // starts; the child wants the configuration of its key.
  GetDebugMessageManager().GetDebugMessageConfiguration().GetLatestConfigurationInformation(false);
  ChildTimedOperation();
  ChildTimedOperation();
}

TEST_F(PerformanceSessionProcessTest, TheReportIsWrittenAtUnloadWhenAskedFor) {
  dbgtest::SeedBool(u"PerfMeasureEnabled", true);
  dbgtest::SeedBool(u"PerfShowReport", true);
  dbgtest::SeedBool(u"UseLogFile", true);
  dbgtest::SeedText(u"LogFileName", u"C:\\perf\\report.log");
  dbgtest::SeedText(u"IncludedMsgCategories", u"all");
  std::filesystem::create_directories(Root() + "/drive_c/perf");
  // The session times the driver keeps are machine-wide: its process runs as an administrator.
  const std::string kAsAdministrator = ordantest::kAdministratorEnvironment;
  ASSERT_EQ(RunChildTest("DISABLED_PerformanceReportChild.TimesAndEnds", {kAsAdministrator}), 0);
  const std::string strLog = dbgtest::ReadHostFile(Root() + "/drive_c/perf/report.log");
  if (strLog.empty()) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root()))
      ADD_FAILURE() << "under the root: " << entry.path();
  }
  // The library's load scope, open from load to unload, is the third scope
  // and opens the first session; the child's second reading of its
  // configuration opens the second. The load event pairs with the unload
  // event of the last session.
  for (const char* pszExpected :
       {"PerfReport: Start Timing Report for toolbase_tests\r\n", "PerfReport: Start report for toolbase_tests ALL 2 sessions",
        "ChildTimedOperation", "child 1", "PerfReport: Group By Function and Line Number:",
        "PerfReport: * Displaying session data for toolbase_tests (2 sessions, 3 total scopes)",
        "DllMain (line", "Driver DLLs loaded. Utilities DLL's DllMain(DLL_PROCESS_ATTACH)",
        "PerfReport:      1/ 1: Utilities Plug-in DLL Load/Unload", "PerfReport: * toolbase_tests Done!"}) {
    EXPECT_NE(strLog.find(pszExpected), std::string::npos) << pszExpected << "\nin:\n" << strLog.substr(0, 3000);
  }
  // Without PerfShowReport no report.
  dbgtest::SeedBool(u"PerfShowReport", false);
  dbgtest::SeedText(u"LogFileName", u"C:\\perf\\second.log");
  ASSERT_EQ(RunChildTest("DISABLED_PerformanceReportChild.TimesAndEnds", {kAsAdministrator}), 0);
  EXPECT_EQ(dbgtest::ReadHostFile(Root() + "/drive_c/perf/second.log").find("PerfReport"), std::string::npos);
}
