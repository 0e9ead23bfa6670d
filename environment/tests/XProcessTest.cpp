#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Identity.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "PlatformTokens.h"
#include "PrintExecutionData.h"
#include "TerminalSessions.h"
#include "UiWindows.h"
#include "ExceptionClasses.h"
#include "XProcess.h"

namespace {

namespace fs = std::filesystem;
using regkeytest::CountOutputLinesContaining;
using regkeytest::Str;

class XProcessTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_c = fs::path(plat::PlatformRoot::Get()) / "drive_c";
    fs::create_directories(m_c / "Program Files" / "x");
    Script(m_c / "seven.exe", "exit 7");
    Script(m_c / "Program.exe", "exit 9");
    Script(m_c / "Program Files" / "x" / "y.exe", "exit 3");
    Script(m_c / "slow.exe", "sleep 0.3");
  }
  void TearDown() override {
    plat::ResetTerminalSessionsForTesting();
    plat::ResetPrintExecutionDataForTesting();
    RegistryKeyTest::TearDown();
  }
  static void Script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  fs::path m_c;
};

TEST_F(XProcessTest, ProgramsRunWithoutAShellAndGiveTheirExitCodes) {
  struct Case {
    const char16_t* line;
    DWORD code;
  } kCases[] = {{u"C:\\seven.exe", 7},
                {u"C:\\Program Files\\x\\y.exe /p", 3},
                {u"\"C:\\Program Files\\x\\y.exe\"", 3},
                {u"C:\\missing.exe", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.line)).size());
    XProcess oProcess;
    EXPECT_EQ(c.code, oProcess.SpawnProcessAndWait(CXString(c.line), 0));
    EXPECT_EQ(nullptr, oProcess.m_pi.hProcess);
    EXPECT_EQ(nullptr, oProcess.m_pi.hThread);
  }
  EXPECT_GT(CountOutputLinesContaining(u"CreateProcess() failed to launch"), 0);
}

TEST_F(XProcessTest, ASecondLaunchWithoutClosingIsReportedAndStillStarts) {
  XProcess oProcess;
  ASSERT_TRUE(oProcess.SpawnProcess(CXString(u"C:\\seven.exe"), 0, nullptr));
  HANDLE hFirst = oProcess.m_pi.hProcess;
  const int iBefore = CountOutputLinesContaining(u"Probable leak");
  ASSERT_TRUE(oProcess.SpawnProcess(CXString(u"C:\\seven.exe"), 0, nullptr));
  EXPECT_EQ(iBefore + 2, CountOutputLinesContaining(u"Probable leak"));
  EXPECT_TRUE(oProcess.WaitForProcess(oProcess.m_pi.hProcess));
  EXPECT_TRUE(oProcess.WaitForProcess(hFirst, 10));
  CloseHandle(hFirst);
  EXPECT_FALSE(oProcess.WaitForProcess(reinterpret_cast<HANDLE>(0x12345678), 10));
  EXPECT_GT(CountOutputLinesContaining(u"XProcess::WaitForProcess(): Unable to wait for process"), 0);
}

TEST_F(XProcessTest, AQuitMessageThatArrivesWhileWaitingStaysForTheCaller) {
  XProcess oProcess;
  ASSERT_TRUE(oProcess.SpawnProcessSynchronized(CXString(u"C:\\slow.exe"), 0));
  PostQuitMessage(5);
  EXPECT_TRUE(oProcess.WaitForProcess(oProcess.m_pi.hProcess, 20));
  MSG oMsg;
  ASSERT_TRUE(PeekMessageW(&oMsg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_QUIT), oMsg.message);
  EXPECT_EQ(5u, oMsg.wParam);
}

TEST_F(XProcessTest, ProcessesAreNamedWithTheirParentsAndOwners) {
  EXPECT_TRUE(XProcess::GetProcessExecutableName(0).IsEmpty());
  fs::copy_file("/bin/sleep", m_c / "client.exe");
  XProcess oProcess;
  ASSERT_TRUE(oProcess.SpawnProcess(CXString(u"C:\\client.exe 30"), 0, nullptr));
  EXPECT_EQ(u"C:\\client.exe", Str(XProcess::GetProcessExecutableName(oProcess.m_pi.dwProcessId)));
  PROCESSENTRY32W oEntry;
  ASSERT_TRUE(oProcess.GetParentPID(oEntry, oProcess.m_pi.dwProcessId));
  EXPECT_EQ(GetCurrentProcessId(), oEntry.th32ParentProcessID);
  ASSERT_TRUE(oProcess.GetParentPID(oEntry, 0));
  EXPECT_EQ(static_cast<DWORD>(getppid()), oEntry.th32ParentProcessID);
  EXPECT_FALSE(oProcess.GetParentPID(oEntry, 0x7FFFFFF0));
  TerminateProcess(oProcess.m_pi.hProcess, 1);
  oProcess.CloseProcessAndThreadHandles();

  EXPECT_EQ(plat::Identity::Process().UserName(), Str(oProcess.GetProcessOwner()));
  EXPECT_EQ(Str(oProcess.GetProcessOwner()).find(u'\\'), std::u16string::npos);
  EXPECT_THROW(oProcess.GetProcessOwner(reinterpret_cast<HANDLE>(0x4444)), ExceptionProcessFailure);
  HANDLE hToken = oProcess.CreateProcessToken(TOKEN_QUERY);
  EXPECT_NE(nullptr, hToken);
  EXPECT_EQ(hToken, oProcess.GetProcessToken());
  oProcess.CloseProcessToken();
  EXPECT_EQ(nullptr, oProcess.GetProcessToken());
}

TEST_F(XProcessTest, TheLoggedInUserIsTheCallingClientsNeverAnotherSession) {
  // Not the local system account: no token, after the report.
  {
    XProcess oProcess;
    EXPECT_EQ(INVALID_HANDLE_VALUE, oProcess.GetTokenForLoggedInUser());
    EXPECT_GT(CountOutputLinesContaining(u"Failed to get the logged in user's token"), 0);
  }
  const plat::Identity oBefore = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected},
                                       {1, u"Console", WTSActive, 0, 0, u"alice"},
                                       {2, u"RDP-Tcp#0", WTSActive, 0, 2, u"bob"}});
  struct Case {
    const char16_t* thread;
    const char16_t* expected;  // null: no token
    DWORD session;
  } kCases[] = {{u"alice", u"alice", 1}, {u"bob", u"bob", 2}, {u"carol", nullptr, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.thread)).size());
    plat::Identity::ThreadScope oScope(plat::Identity::Account(c.thread, false));
    XProcess oProcess;
    HANDLE hToken = oProcess.GetTokenForLoggedInUser();
    if (c.expected == nullptr) {
      EXPECT_EQ(INVALID_HANDLE_VALUE, hToken);
      continue;
    }
    plat::Identity oUser;
    DWORD dwSession = 0;
    ASSERT_TRUE(plat::IdentityOfToken(hToken, oUser, &dwSession));
    EXPECT_EQ(std::u16string(c.expected), oUser.UserName());
    EXPECT_EQ(c.session, dwSession);
    // A second call closes the first token.
    HANDLE hSecond = oProcess.GetTokenForLoggedInUser();
    EXPECT_NE(INVALID_HANDLE_VALUE, hSecond);
    EXPECT_FALSE(plat::IdentityOfToken(hToken, oUser, nullptr) && hToken != hSecond);
  }
  EXPECT_GT(CountOutputLinesContaining(u"WTSEnumerateSessions(): No active session found."), 0);

  // The spooler names the client process: its user's session counts.
  fs::copy_file("/bin/sleep", m_c / "client.exe");
  XProcess oLauncher;
  HANDLE hBob = plat::CreateTokenForIdentity(plat::Identity::Account(u"bob", false), 2);
  ASSERT_TRUE(oLauncher.SpawnProcessAsUser(hBob, CXString(u"C:\\client.exe 30"), 0, nullptr));
  EXPECT_EQ(u"bob", plat::IdentityOfProcess(oLauncher.m_pi.dwProcessId).UserName());
  plat::SetPrintExecutionDataForTesting(4, oLauncher.m_pi.dwProcessId);
  {
    plat::Identity::ThreadScope oScope(plat::Identity::Account(u"alice", false));
    XProcess oProcess;
    plat::Identity oUser;
    ASSERT_TRUE(plat::IdentityOfToken(oProcess.GetTokenForLoggedInUser(), oUser, nullptr));
    EXPECT_EQ(u"bob", oUser.UserName());
  }
  TerminateProcess(oLauncher.m_pi.hProcess, 1);
  CloseHandle(hBob);
  plat::Identity::SetProcess(oBefore);
}

}  // namespace
