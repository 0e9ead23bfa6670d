// The plug-in modules the process keeps for the core drivers: handed out
// again for the same file, loaded anew for a file put in its place, for a
// new platform root, and refused to a caller without the rights on the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CodeModules.h"
#include "CoreDriverModules.h"
#include "FreshPlatformRoot.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformPath.h"
#include "PlatformSecurity.h"
#include "PlatformVersion.h"
#include "TestProcess.h"

namespace {

using AnswerFunction = int (*)();

// The sample module's answer: 42, or 43 for its other build.
int Answer(HMODULE hModule) {
  const auto kpfn = reinterpret_cast<AnswerFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(hModule, "SampleCodeModuleAnswer")));
  return kpfn != nullptr ? kpfn() : -1;
}

class CoreDriverModulesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("coredriver-modules", u"module-user", true));
    m_strFolder = m_oRoot.Root() + "/drive_c/drv";
    std::filesystem::create_directories(m_strFolder);
    Install("");
  }
  void TearDown() override {
    CoreDriverReleaseKeptPluginModules();
    m_oRoot.Leave();
  }
  // The sample module (pszBuild "" or "rebuilt/") renamed over the
  // installed one, as an installer puts a new file in place.
  void Install(const char* pszBuild) {
    const std::string kstrSource =
        ordantest::TestProgramFolder() + "/platcom-modules/" + pszBuild + "samplecode.dll";
    ASSERT_TRUE(plat::CopyModuleIntoPlace(kstrSource, Host()));
  }
  std::string Host() const { return m_strFolder + "/samplecode.dll"; }

  static constexpr const char16_t* kszModule = u"C:\\drv\\samplecode.dll";
  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strFolder;
};

TEST_F(CoreDriverModulesTest, TheSameFileIsHandedOutAgainAfterItsUserFreedIt) {
  const unsigned kcBefore = CoreDriverKeptPluginModuleLoadsForTesting();
  const HMODULE khFirst = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khFirst, nullptr);
  EXPECT_EQ(Answer(khFirst), 42);
  EXPECT_TRUE(FreeLibrary(khFirst));
  EXPECT_EQ(GetModuleHandleW(kszModule), khFirst) << "kept past its user";
  const HMODULE khAgain = CoreDriverLoadPluginModule(kszModule);
  EXPECT_EQ(khAgain, khFirst);
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 1) << "loaded once";
  EXPECT_TRUE(FreeLibrary(khAgain));
  CoreDriverReleaseKeptPluginModules();
  EXPECT_EQ(GetModuleHandleW(kszModule), nullptr) << "the kept reference was the last";
  EXPECT_FALSE(ordantest::IsFileMapped(Host()));
}

TEST_F(CoreDriverModulesTest, AFilePutInItsPlaceIsLoadedAnew) {
  const HMODULE khOld = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khOld, nullptr);
  EXPECT_EQ(Answer(khOld), 42);
  EXPECT_TRUE(FreeLibrary(khOld));
  const unsigned kcBefore = CoreDriverKeptPluginModuleLoadsForTesting();
  Install("rebuilt/");
  const HMODULE khNew = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khNew, nullptr);
  EXPECT_EQ(Answer(khNew), 43) << "the new file's code";
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 1);
  EXPECT_TRUE(FreeLibrary(khNew));
}

TEST_F(CoreDriverModulesTest, AModuleOfAnOlderRootIsLetGo) {
  const HMODULE khOld = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khOld, nullptr);
  EXPECT_TRUE(FreeLibrary(khOld));
  const std::string kstrOldHost = Host();
  // The older root's files stay where they are.
  ordantest::FreshPlatformRoot oNewer;
  ASSERT_TRUE(oNewer.Enter("coredriver-modules", u"module-user", true));
  m_strFolder = oNewer.Root() + "/drive_c/drv";
  std::filesystem::create_directories(m_strFolder);
  Install("rebuilt/");
  const unsigned kcBefore = CoreDriverKeptPluginModuleLoadsForTesting();
  const HMODULE khNew = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khNew, nullptr);
  EXPECT_EQ(Answer(khNew), 43);
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 1);
  EXPECT_FALSE(ordantest::IsFileMapped(kstrOldHost)) << "the older root's module went";
  EXPECT_TRUE(FreeLibrary(khNew));
}

// A kept module is handed out only to a caller who may read and run its
// file now, as a load of it would judge.
TEST_F(CoreDriverModulesTest, AKeptModuleIsRefusedToACallerWithoutTheRights) {
  const HMODULE khKept = CoreDriverLoadPluginModule(kszModule);
  ASSERT_NE(khKept, nullptr);
  EXPECT_TRUE(FreeLibrary(khKept));
  const plat::Identity kAlice = plat::Identity::Account(u"cdm-alice", false);
  plat::ObjectSecurity oSecurity;
  oSecurity.dacl = {{1, 0, FILE_EXECUTE, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(Host()), oSecurity));
  {
    plat::Identity::ThreadScope oAsAlice(kAlice);
    SetLastError(0);
    EXPECT_EQ(CoreDriverLoadPluginModule(kszModule), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(GetModuleHandleW(kszModule), khKept) << "still kept for those who may";
  const HMODULE khAgain = CoreDriverLoadPluginModule(kszModule);
  EXPECT_EQ(khAgain, khKept);
  if (khAgain != nullptr) {
    EXPECT_TRUE(FreeLibrary(khAgain));
  }
}

// A module without the class export is no plug-in, whichever way it loads.
TEST_F(CoreDriverModulesTest, AModuleWithoutTheClassExportIsRefusedEitherWay) {
  for (const CoreDriverPluginLoad keLoad : {CoreDriverPluginLoad::Own, CoreDriverPluginLoad::Kept}) {
    SetLastError(0);
    EXPECT_EQ(CoreDriverLoadPlugin(kszModule, keLoad), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  }
}

}  // namespace
