#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Application.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformVersionInfo.h"
#include "RecordedReports.h"

// Reaches the manifest parser, which the class keeps private.
struct ApplicationManifestAccess {
  static CXString Parse(const CXString& krcsManifest, const CXString& krcsExecutable) {
    return Application().TryParseApxManifestXml(krcsManifest, krcsExecutable);
  }
};

namespace {

namespace fs = std::filesystem;
using regkeytest::Str;

class ApplicationDescriptionTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c / "App");
    std::ofstream(m_c / "App" / "app.exe") << "MZ";
  }
  void TearDown() override {
    plat::SetUILanguagesForTesting(0x0409, 0x0409);
    RegistryKeyTest::TearDown();
  }
  void Version(const std::vector<plat::VersionTranslation>& kvTranslations) {
    ASSERT_TRUE(plat::WriteVersionResource(u"C:\\App\\app.exe", plat::BuildVersionInfoBlock(0x0001000200030004ull, kvTranslations)));
  }
  fs::path m_c;
};

TEST_F(ApplicationDescriptionTest, TakesTheDescriptionThatSuitsTheUser) {
  const CXString csPath(u"C:\\App\\app.exe");
  Version({{0x0409, 1252, {{u"FileDescription", u"Direct"}}}});
  EXPECT_EQ(u"Direct", Str(Application().GetCallingApplicationDescription(csPath)));

  Version({{0x0409, 1200, {{u"FileDescription", u"English"}}}, {0x0407, 1200, {{u"FileDescription", u"Deutsch"}}}});
  struct Case {
    LANGID user;
    const char16_t* expected;
  } cases[] = {{0x0807, u"Deutsch"}, {0x0809, u"English"}, {0x0407, u"Deutsch"}, {0x040C, u"English"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    plat::SetUILanguagesForTesting(c.user, 0x0409);
    EXPECT_EQ(c.expected, Str(Application().GetCallingApplicationDescription(csPath)));
  }
  plat::SetUILanguagesForTesting(0x0409, 0x0409);
  Version({{0x0409, 1200, {{u"InternalName", u"inner"}}}});
  EXPECT_EQ(u"inner", Str(Application().GetCallingApplicationDescription(csPath)));
}

TEST_F(ApplicationDescriptionTest, FailuresThrowAndNoVersionIsNoDescription) {
  EXPECT_EQ(u"PrintDriver::GetCallingApplicationDescription(): Invalid Application path",
            recordedreports::MessageOf([] { Application().GetCallingApplicationDescription(CXString()); }));
  // No version resource at all: no description, no error.
  EXPECT_EQ(u"", Str(Application().GetCallingApplicationDescription(CXString(u"C:\\App\\app.exe"))));
  // A translation without texts, and a shell without a product name for the executable.
  Version({{0x0409, 1200, {}}});
  EXPECT_EQ(u"PrintDriver::GetCallingApplicationDescription(): Unable to located a suitable description for "
            u"C:\\App\\app.exe",
            recordedreports::MessageOf([] { Application().GetCallingApplicationDescription(CXString(u"C:\\App\\app.exe")); }));
  Version({{0x0409, 1200, {{u"ProductName", u"Shell Product"}}}});
  EXPECT_EQ(u"Shell Product",
            Str(Application().GetCallingApplicationDescriptionUsingShellAPI(CXString(u"C:\\App\\app.exe"))));
  EXPECT_EQ(u"", Str(Application().GetCallingApplicationDescriptionUsingShellAPI(CXString(u"C:\\App\\none.exe"))));
}

TEST_F(ApplicationDescriptionTest, ManifestsNameThePackageType) {
  const char* kszBridge =
      "<Package><Applications><Application Id=\"A\" Executable=\"PkgApp.exe\" "
      "EntryPoint=\"Windows.FullTrustApplication\"></Application></Applications></Package>";
  struct Case {
    const char* name;
    const char* manifest;  // null: no manifest
    const char16_t* expected;
  } cases[] = {
      {"full trust", kszBridge, u"DesktopBridge"},
      {"modern", "<Applications><Application Executable=\"pkgapp.exe\" EntryPoint=\"App.Main\"/></Applications>", u"UWP"},
      {"another executable first", "<Application Executable=\"other.exe\"><application executable=\"pkgapp.exe\">", u"UWP"},
      {"not named", "<Application Executable=\"other.exe\">", u""},
      {"empty", "", u""},
      {"no manifest", nullptr, u"Desktop"},
  };
  const fs::path exe = m_c / "App" / "pkgapp.exe";
  fs::copy_file("/bin/sleep", exe);
  pid_t pid = 0;
  char arg0[] = "pkgapp.exe", arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_EQ(0, posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(m_c / "App" / "AppxManifest.xml");
    if (c.manifest != nullptr) std::ofstream(m_c / "App" / "AppxManifest.xml") << c.manifest;
    EXPECT_EQ(c.expected, Str(Application().TryGetAppType(CXString(u"PKGAPP.EXE"))));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Not running: no directory, so no manifest is read, even one in the drive's root.
  std::ofstream(m_c / "AppxManifest.xml") << kszBridge;
  EXPECT_EQ(u"Desktop", Str(Application().TryGetAppType(CXString(u"pkgapp.exe"))));
  EXPECT_EQ(0u, Application().GetProcessIdFromName(u"pkgapp.exe"));
  EXPECT_EQ(u"DesktopBridge", Str(ApplicationManifestAccess::Parse(CXString(u"<application executable=\"x.exe\" "
                                                                            u"entrypoint=\"windows.fulltrustapplication\">"),
                                                                   CXString(u"X.EXE"))));
}

}  // namespace
