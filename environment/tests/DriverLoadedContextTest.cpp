#include <gtest/gtest.h>

#include <string>

#include "DriverLoadedContext.h"
#include "PlatformProcess.h"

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
    plat::SetProcessKind(c.kind);
    const DriverLoadedContext o;
    EXPECT_EQ(o.GetContextType(), c.type);
    EXPECT_EQ(o.IsSpoolerContext(), c.spooler);
    EXPECT_EQ(o.IsSpoolerOrFilterPipelineExeContext(), c.spoolerOrPipeline);
    EXPECT_EQ(o.IsApplicationButNotSplWow64Context(), c.application);
    EXPECT_EQ(o.IsApplicationOrSplWow64Context(), c.applicationOrWow);
    EXPECT_EQ(o.IsPrintIsolationHostContext(), c.type == DriverLoadedContext::PRINTISOLATIONHOST_AS_SPOOLER);
    EXPECT_EQ(std::u16string(DriverLoadedContext::GetContextNameForDebugSpew()),
              std::u16string(DriverLoadedContext::GetContextName(c.type)));
  }
  plat::SetProcessKind(plat::ProcessKind::Application);
}
