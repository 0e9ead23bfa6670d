#include <gtest/gtest.h>

#include <string>

#include "DriverLoadedContext.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"

namespace {

struct KindGuard {
  ~KindGuard() {
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::ResetWindowStationForTesting();
  }
};

TEST(ProcessContextTest, InteractivityFollowsSessionAndWindowStation) {
  KindGuard guard;
  struct Case {
    plat::ProcessKind kind;
    int visibleOverride;  // -1: default for the kind
    bool nonInteractive;
  } cases[] = {
      {plat::ProcessKind::Application, -1, false},
      {plat::ProcessKind::Application, 0, true},  // desktop not visible
      {plat::ProcessKind::Spooler, -1, true},     // session 0
      {plat::ProcessKind::Spooler, 1, true},      // session 0 wins over the station
      {plat::ProcessKind::FilterPipeline, 1, false},
  };
  for (const Case& c : cases) {
    plat::SetProcessKind(c.kind);
    if (c.visibleOverride < 0)
      plat::ResetWindowStationForTesting();
    else
      plat::SetWindowStationVisibleForTesting(c.visibleOverride == 1);
    EXPECT_EQ(OrdanUtilities::MayBeANonInteractiveProcess(), c.nonInteractive)
        << static_cast<int>(c.kind) << " " << c.visibleOverride;
  }
}

TEST(ProcessContextTest, ProcessKindNamesTheExecutableAndTheContext) {
  KindGuard guard;
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  EXPECT_EQ(std::u16string(u"C:\\Windows\\System32\\spoolsv.exe"), std::u16string(OrdanUtilities::getModuleName(nullptr)));
  EXPECT_TRUE(DriverLoadedContext().IsSpoolerContext());
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_TRUE(DriverLoadedContext().IsApplicationButNotSplWow64Context());
}

TEST(ProcessContextTest, ToolbaseModuleNameAndPath) {
  const CXString csName = OrdanUtilities::getModuleName();
  const CXString csPath = OrdanUtilities::getModulePath();
  ASSERT_FALSE(csName.IsEmpty());
  EXPECT_EQ(std::u16string(u"libtoolbase.so"), std::u16string(csName.Mid(csName.ReverseFind(u'\\') + 1)));
  EXPECT_EQ(u'\\', csPath[csPath.GetLength() - 1]);
  EXPECT_EQ(std::u16string(csPath), std::u16string(csName.Left(csPath.GetLength())));
  EXPECT_TRUE(OrdanUtilities::getModulePath(reinterpret_cast<HINSTANCE>(0x10)).IsEmpty());
}

TEST(ProcessContextTest, VersionComparison) {
  // The compatibility version of a process without a declaration: 6.2.
  EXPECT_TRUE(OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0));
  EXPECT_TRUE(OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 2));
  EXPECT_FALSE(OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 3));
  EXPECT_FALSE(OperatingSystem::IsOsVersionGreaterThanOrEqual(10, 0));
  // The true version: 10.0.
  EXPECT_TRUE(OperatingSystem::IsOsVersionGreaterThanOrEqualWin81(10, 0));
  EXPECT_FALSE(OperatingSystem::IsOsVersionGreaterThanOrEqualWin81(10, 1));
}

}  // namespace
