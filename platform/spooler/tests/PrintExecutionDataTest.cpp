/*
 * Checks that GetPrintExecutionData derives its context from the process kind set through plat,
 * and that testing overrides can replace that answer or make the call fail. Kind and overrides
 * stay in force between calls, so both tests end by resetting them.
 */
#include <gtest/gtest.h>

#include "PlatformProcess.h"
#include "PrintExecutionData.h"

namespace {

TEST(PrintExecutionDataTest, TheContextFollowsTheProcessKind) {
  struct Case {
    plat::ProcessKind kind;
    PRINT_EXECUTION_CONTEXT context;
    DWORD dwClient;
  } kCases[] = {
      {plat::ProcessKind::Application, PRINT_EXECUTION_CONTEXT_APPLICATION, 0},
      {plat::ProcessKind::Spooler, PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE, 0},
      {plat::ProcessKind::PrintIsolationHost, PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST, 0},
      {plat::ProcessKind::FilterPipeline, PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE, 0},
      {plat::ProcessKind::SplWow64, PRINT_EXECUTION_CONTEXT_WOW64, 4242},
  };
  // Set once for all rows, yet just the SplWow64 row expects 4242; the others show that the id is
  // reported as 0 for their kinds.
  plat::SetPrintHostClientProcessId(4242);
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    plat::SetProcessKind(c.kind);
    PRINT_EXECUTION_DATA data{};
    ASSERT_TRUE(GetPrintExecutionData(&data));
    EXPECT_EQ(c.context, data.context);
    EXPECT_EQ(c.dwClient, data.clientAppPID);
  }
  plat::SetProcessKind(plat::ProcessKind::Application);
  plat::ResetPrintExecutionDataForTesting();
}

TEST(PrintExecutionDataTest, TestsSetAnyAnswerOrAFailure) {
  plat::SetPrintExecutionDataForTesting(7, 12);
  PRINT_EXECUTION_DATA data{};
  ASSERT_TRUE(GetPrintExecutionData(&data));
  EXPECT_EQ(7, static_cast<int>(data.context));
  EXPECT_EQ(12u, data.clientAppPID);
  // The 7 and 12 set above are still in place, so the failure switch has to win over them.
  plat::SetPrintExecutionDataFailsForTesting(true);
  EXPECT_FALSE(GetPrintExecutionData(&data));
  EXPECT_FALSE(GetPrintExecutionData(nullptr));
  plat::ResetPrintExecutionDataForTesting();
}

}  // namespace
