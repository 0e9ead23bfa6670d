#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Application.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformRoot.h"
#include "PlatformVersionInfo.h"
#include "PrintExecutionData.h"
#include "XProcess.h"

namespace {

namespace fs = std::filesystem;
using regkeytest::Str;

class ApplicationTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c);
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::SetCommandLineForTesting(nullptr);
    plat::ResetPrintExecutionDataForTesting();
    RegistryKeyTest::TearDown();
  }
  fs::path m_c;
};

TEST_F(ApplicationTest, TheExecutableIsLowerCaseAndCutAfterItsFirstExe) {
  // The module path of a simulated host names its executable.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  EXPECT_EQ(u"c:\\windows\\system32\\spoolsv.exe", Str(Application().GetCallingApplicationPathAndFilename()));
  EXPECT_EQ(u"spoolsv", Str(Application().GetCallingApplicationFilenameWithoutExtension()));
  plat::SetProcessKind(plat::ProcessKind::Application);
  // Test programs have no extension: the path is whole.
  EXPECT_EQ(u"toolbase_tests", Str(Application().GetCallingApplicationFilenameWithoutExtension()));
}

TEST_F(ApplicationTest, ThePrintHostNamesItsClient) {
  fs::copy_file("/bin/sleep", m_c / "Client.EXE");
  fs::copy_file("/bin/sleep", m_c / "splwow64.exe");
  struct Case {
    const char16_t* program;
    const char16_t* expected;
  } kCases[] = {{u"C:\\Client.EXE 30", u"client.exe"}, {u"C:\\splwow64.exe 30", u"explorer.exe"}};
  plat::SetProcessKind(plat::ProcessKind::SplWow64);
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.expected)).size());
    XProcess oClient;
    ASSERT_TRUE(oClient.SpawnProcess(CXString(c.program), 0, nullptr));
    plat::SetPrintHostClientProcessId(oClient.m_pi.dwProcessId);
    EXPECT_EQ(std::u16string(c.expected), Str(Application().GetCallingApplicationFilename()));
    EXPECT_FALSE(Application::IsCallingApplicationModernAPP());
    TerminateProcess(oClient.m_pi.hProcess, 1);
  }
}

TEST_F(ApplicationTest, TheDllRunnerGivesTheDllPartOfItsCommandLine) {
  fs::create_directories(m_c / "Windows" / "System32");
  fs::copy_file("/bin/sleep", m_c / "Windows" / "System32" / "rundll32.exe");
  plat::SetCommandLineForTesting(u"C:\\Windows\\System32\\RunDll32.exe PrintUI.dll,PrintUIEntry /p");
  // The runner's own path, as the module path would give it.
  XProcess oRunner;
  plat::SetProcessKind(plat::ProcessKind::SplWow64);
  ASSERT_TRUE(oRunner.SpawnProcess(CXString(u"C:\\Windows\\System32\\rundll32.exe 30"), 0, nullptr));
  plat::SetPrintHostClientProcessId(oRunner.m_pi.dwProcessId);
  EXPECT_EQ(u"printui.dll,printuientry /p", Str(Application().GetCallingApplicationOrDllPathAndFilename()));
  EXPECT_EQ(u"printui.dll,printuientry /p", Str(Application().GetCallingApplicationFilename()));
  TerminateProcess(oRunner.m_pi.hProcess, 1);
}

TEST_F(ApplicationTest, VersionsAndTheJobTicketName) {
  fs::copy_file("/bin/sleep", m_c / "App.exe");
  ASSERT_TRUE(plat::WriteVersionResource(u"C:\\App.exe", plat::BuildVersionInfoBlock((5ull << 48) | (2ull << 32) | (3ull << 16) | 4ull, 0x0409, 0x04B0, {})));
  plat::SetProcessKind(plat::ProcessKind::SplWow64);
  XProcess oClient;
  ASSERT_TRUE(oClient.SpawnProcess(CXString(u"C:\\App.exe 30"), 0, nullptr));
  plat::SetPrintHostClientProcessId(oClient.m_pi.dwProcessId);
  EXPECT_EQ(u"5.2.3.4", Str(Application().GetCallingApplicationOrDllVersionString()));
  CXString csName, csVersion;
  EXPECT_TRUE(Application::GetApplicationNameAndVersionForJtkf(csName, csVersion));
  EXPECT_EQ(u"app.exe", Str(csName));
  EXPECT_EQ(u"5.2.3.4", Str(csVersion));
  TerminateProcess(oClient.m_pi.hProcess, 1);
}

TEST_F(ApplicationTest, RecognisedApplicationsAndSpoolFiles) {
  struct Case {
    const char16_t* name;
    bool acrobat, word, office;
  } kCases[] = {{u"AcroRd32.exe", true, false, false}, {u"acrord32", false, false, false},
                {u"WINWORD.EXE", false, true, false}, {u"soffice.bin", false, false, true},
                {u"sdraw.exe", false, false, true},   {u"notepad.exe", false, false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.name)).size());
    EXPECT_EQ(c.acrobat, Application::IsApplicationFromAdobeAcrobatFamily(CXString(c.name)));
    EXPECT_EQ(c.word, Application::IsApplicationMicrosoftWord(CXString(c.name)));
    EXPECT_EQ(c.office, Application::IsApplicationFromApchaeOfficeFamily(CXString(c.name)));
  }
  Application oApp;
  EXPECT_TRUE(oApp.IsMsBinderTempSpoolFile(CXString(u"c:\\temp\\OBD1234.tmp")));
  EXPECT_FALSE(oApp.IsMsBinderTempSpoolFile(CXString(u"c:\\temp\\x.tmp")));
  EXPECT_FALSE(oApp.IsMsBinderTempSpoolFile(CXString()));
  EXPECT_FALSE(Application::IsCallingApplicationUsingPhotoWizDll());
  EXPECT_FALSE(Application::IsCallingApplicationUniveralPrintAPP());
  EXPECT_FALSE(Application::IsCallingApplicationTheBoundsCheckerTestApp());
}

TEST_F(ApplicationTest, TheTelemetrySessionIdIsANewLowerCaseUuid) {
  Application::SetAppSesssionIdForTelemetry();
  const std::u16string strFirst = Str(Application::GetAppSesssionIdForTelemetry());
  ASSERT_EQ(36u, strFirst.size());
  EXPECT_TRUE(std::regex_match(std::string(strFirst.begin(), strFirst.end()),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  Application::SetAppSesssionIdForTelemetry();
  EXPECT_NE(strFirst, Str(Application::GetAppSesssionIdForTelemetry()));
}

}  // namespace

namespace {

TEST(ApplicationPathTest, ModulePathsAndCommandLinesNameTheExecutable) {
  struct Case {
    const char16_t* text;
    bool found;
    const char16_t* path;
  } kCases[] = {
      {u"C:\\Program Files\\App\\App.EXE", true, u"c:\\program files\\app\\app.exe"},
      {u"  \"C:\\x\\app.exe\" /p \"doc.txt\"  ", true, u"c:\\x\\app.exe"},
      {u"c:\\my.exe.d\\b.exe", true, u"c:\\my.exe"},
      {u"\t\"C:\\tools\\run\" -x ", false, u"c:\\tools\\run -x"},
      {u"", false, u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.text)).size());
    CXString csPath;
    EXPECT_EQ(c.found, Application::ExtractExecutablePath(CXString(c.text), csPath));
    EXPECT_EQ(std::u16string(c.path), Str(csPath));
  }
}

}  // namespace
