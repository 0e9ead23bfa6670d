/*
 * Checks which kind of host process a DriverLoadedContext reports, and how its yes-or-no questions
 * follow from that kind. The kind comes from one of two sources: the spooler's print execution
 * data, or the process's own executable, with the Windows version and architecture deciding
 * between them. Each test sets the source first and constructs the object afterwards, then
 * questions that object. The settings belong to the whole process, so they are put back when a
 * test ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "DriverLoadedContext.h"
#include "PlatformProcess.h"

// Numbers outside the known kinds, here 6 and -1, are named like 0 and do not run off the end of a
// table.
TEST(DriverLoadedContextTest, NamesOfTheKinds) {
  const struct {
    int type;
    const char16_t* name;
  } cases[] = {
      {0, u"UNKNOWN"},  {1, u"APPLICATION"},    {2, u"SPOOLER"}, {3, u"SPLWOW64"},
      {4, u"FILTERPIPELINE"}, {5, u"PRINTISOLATIONHOST_AS_SPOOLER"}, {6, u"UNKNOWN"}, {-1, u"UNKNOWN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::u16string(DriverLoadedContext::GetContextName(static_cast<DriverLoadedContext::ContextType>(c.type))),
              c.name);
  }
}

// With nothing set up, the test program itself counts as an application, and no calling
// application is known, so the process id is 0.
TEST(DriverLoadedContextTest, TestProgramIsAnApplication) {
  const DriverLoadedContext o;
  EXPECT_EQ(o.GetContextType(), DriverLoadedContext::APPLICATION);
  EXPECT_TRUE(o.IsApplicationButNotSplWow64Context());
  EXPECT_TRUE(o.IsApplicationOrSplWow64Context());
  EXPECT_FALSE(o.IsSpoolerContext() || o.IsSpoolerOrFilterPipelineExeContext() || o.IsSplWow64() ||
               o.IsUnknownContext() || o.IsPrintIsolationHostContext() || o.IsFilterPipelineExeContext());
  EXPECT_EQ(o.GetProcessIdOfCallingApplication(), 0u);
  EXPECT_EQ(std::u16string(DriverLoadedContext::GetContextNameForDebugSpew()), u"APPLICATION");
}

// The kinds overlap in the questions. An isolation host also counts as a spooler; a filter
// pipeline counts only in the wider spooler question; SplWow64 is no plain application, yet passes
// the question that names both.
TEST(DriverLoadedContextTest, KindFollowsTheHostProcess) {
  const struct {
    plat::ProcessKind kind;
    DriverLoadedContext::ContextType type;
    bool spooler;
    bool spoolerOrPipeline;
    bool application;
    bool applicationOrWow;
  } cases[] = {
      {plat::ProcessKind::Spooler, DriverLoadedContext::SPOOLER, true, true, false, false},
      {plat::ProcessKind::PrintIsolationHost, DriverLoadedContext::PRINTISOLATIONHOST_AS_SPOOLER, true, true, false,
       false},
      {plat::ProcessKind::SplWow64, DriverLoadedContext::SPLWOW64, false, false, false, true},
      {plat::ProcessKind::FilterPipeline, DriverLoadedContext::FILTERPIPELINE, false, true, false, false},
      {plat::ProcessKind::Application, DriverLoadedContext::APPLICATION, false, false, true, true},
  };
  for (const auto& c : cases) {
    // The kind has to be set before the object is constructed, and each row makes a new object for
    // its own kind.
    plat::SetProcessKind(c.kind);
    const DriverLoadedContext o;
    EXPECT_EQ(o.GetContextType(), c.type);
    EXPECT_EQ(o.IsSpoolerContext(), c.spooler);
    EXPECT_EQ(o.IsSpoolerOrFilterPipelineExeContext(), c.spoolerOrPipeline);
    EXPECT_EQ(o.IsApplicationButNotSplWow64Context(), c.application);
    EXPECT_EQ(o.IsApplicationOrSplWow64Context(), c.applicationOrWow);
    EXPECT_EQ(o.IsPrintIsolationHostContext(), c.type == DriverLoadedContext::PRINTISOLATIONHOST_AS_SPOOLER);
    // The debug name is asked of the class and not of the object, so it has to find the current
    // process's kind by itself.
    EXPECT_EQ(std::u16string(DriverLoadedContext::GetContextNameForDebugSpew()),
              std::u16string(DriverLoadedContext::GetContextName(c.type)));
  }
  // This test has no fixture to clean up after it. The last row already leaves Application set,
  // but the reset keeps later tests independent of the row order.
  plat::SetProcessKind(plat::ProcessKind::Application);
}

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "OperatingSystem.h"
#include "PlatformVersion.h"
#include "PrintExecutionData.h"

namespace {

class DriverLoadedContextSourceTest : public regkeytest::RegistryKeyTest {
 protected:
  void TearDown() override {
    plat::ResetPrintExecutionDataForTesting();
    plat::ResetPlatformVersionForTesting();
    plat::SetProcessKind(plat::ProcessKind::Application);
    // The cached bitness is forgotten as well, or a later test would go by the architecture set
    // here.
    OperatingSystem::m_b64bitOS = OperatingSystem::TRI_VALUE_UNKNOWN;
    regkeytest::RegistryKeyTest::TearDown();
  }
};

// The spooler numbers its contexts differently from ContextType: its 1 is SPOOLER, which the names
// test finds at 2, and its 4 is SPLWOW64, found there at 3. The number must therefore be mapped,
// not cast. Unlisted numbers such as 5 and 9 become APPLICATION and write one line of output.
TEST_F(DriverLoadedContextSourceTest, TheSpoolersContextDecidesAndAnUnknownOneIsAnApplication) {
  struct Case {
    int context;
    DriverLoadedContext::ContextType type;
  } kCases[] = {{0, DriverLoadedContext::APPLICATION},    {1, DriverLoadedContext::SPOOLER},
                {2, DriverLoadedContext::PRINTISOLATIONHOST_AS_SPOOLER}, {3, DriverLoadedContext::FILTERPIPELINE},
                {4, DriverLoadedContext::SPLWOW64},       {5, DriverLoadedContext::APPLICATION},
                {9, DriverLoadedContext::APPLICATION}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.context);
    plat::SetPrintExecutionDataForTesting(c.context, 77);
    // Output lines add up over the rows, so the check is on the growth since this point and not on
    // the total.
    const int iBefore = regkeytest::CountOutputLinesContaining(u"returned unrecognized context");
    const DriverLoadedContext o;
    EXPECT_EQ(c.type, o.GetContextType());
    EXPECT_EQ(77u, o.GetProcessIdOfCallingApplication());
    EXPECT_EQ(c.context >= 5 ? iBefore + 1 : iBefore,
              regkeytest::CountOutputLinesContaining(u"returned unrecognized context"));
  }
  // Only the isolation host is one.
  plat::SetPrintExecutionDataForTesting(2, 0);
  EXPECT_TRUE(DriverLoadedContext().IsPrintIsolationHostContext());
  plat::SetPrintExecutionDataForTesting(1, 0);
  EXPECT_FALSE(DriverLoadedContext().IsPrintIsolationHostContext());
  // A failing call reads as an application without a client.
  plat::ResetPrintExecutionDataForTesting();
  // The process is made a spooler so that the two sources disagree: APPLICATION below shows that a
  // failing call does not fall back to the executable.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::SetPrintExecutionDataFailsForTesting(true);
  EXPECT_EQ(DriverLoadedContext::APPLICATION, DriverLoadedContext().GetContextType());
}

// The two sources are set against each other: the executable says spooler, the spooler's data says
// application with client 5. Windows 6.0 and 32-bit 6.1 go by the executable, while 64-bit 6.1 and
// 32-bit 6.2 go by the spooler's data.
TEST_F(DriverLoadedContextSourceTest, OlderAnd32BitWindows7GoByTheExecutableName) {
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::SetPrintExecutionDataForTesting(0, 5);  // the spooler would say: application
  struct Case {
    DWORD major, minor;
    WORD arch;
    DriverLoadedContext::ContextType type;
  } kCases[] = {{6, 0, PROCESSOR_ARCHITECTURE_AMD64, DriverLoadedContext::SPOOLER},
                {6, 1, PROCESSOR_ARCHITECTURE_INTEL, DriverLoadedContext::SPOOLER},
                {6, 1, PROCESSOR_ARCHITECTURE_AMD64, DriverLoadedContext::APPLICATION},
                {6, 2, PROCESSOR_ARCHITECTURE_INTEL, DriverLoadedContext::APPLICATION}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    plat::PlatformVersion v;
    v.dwCompatMajor = c.major;
    v.dwCompatMinor = c.minor;
    v.wArchitecture = c.arch;
    plat::SetPlatformVersionForTesting(v);
    // The first row is 64-bit and the second 32-bit; without this reset the second would still be
    // judged by the first row's cached bitness.
    OperatingSystem::m_b64bitOS = OperatingSystem::TRI_VALUE_UNKNOWN;
    const DriverLoadedContext o;
    EXPECT_EQ(c.type, o.GetContextType());
    // The client's id is known only from the spooler's data, so 5 shows that source was used and 0
    // that it was not.
    EXPECT_EQ(c.type == DriverLoadedContext::SPOOLER ? 0u : 5u, o.GetProcessIdOfCallingApplication());
  }
}

}  // namespace
