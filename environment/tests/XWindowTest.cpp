#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformProcess.h"
#include "ScratchFolder.h"
#include "TestWindowClass.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "XWindow.h"

namespace {

namespace fs = std::filesystem;

HINSTANCE const khXWindowInstance = reinterpret_cast<HINSTANCE>(0x5500);

class XWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ordantest::RegisterDefaultWindowClass(u"XWindowTest", khXWindowInstance); }
  void TearDown() override {
    for (auto it = m_vMade.rbegin(); it != m_vMade.rend(); ++it) DestroyWindow(*it);
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::ResetDesktopForTesting();
    UnregisterClassW(u"XWindowTest", khXWindowInstance);
  }
  HWND Make(HWND hOwner, DWORD dwStyle) {
    HWND h = CreateWindowExW(0, u"XWindowTest", u"", dwStyle, 0, 0, 10, 10, hOwner, nullptr, khXWindowInstance, nullptr);
    m_vMade.push_back(h);
    return h;
  }
  std::vector<HWND> m_vMade;
};

TEST_F(XWindowTest, FindsTheApplicationsVisibleWindowButNeverTheStart) {
  XWindow oWindow;
  EXPECT_EQ(nullptr, oWindow.GetAppVisibleTopmostHWND(nullptr));
  HWND hHidden = Make(nullptr, 0);
  EXPECT_EQ(nullptr, oWindow.GetAppVisibleTopmostHWND(hHidden));
  HWND hLower = Make(nullptr, WS_VISIBLE);
  HWND hUpper = Make(nullptr, WS_VISIBLE);
  HWND hForeign = Make(nullptr, WS_VISIBLE);
  plat::SetWindowProcessForTesting(hForeign, 1);
  // z-order: foreign, upper, lower, hidden.
  EXPECT_EQ(hUpper, oWindow.GetAppVisibleTopmostHWND(nullptr));
  EXPECT_EQ(hLower, oWindow.GetAppVisibleTopmostHWND(hUpper));
  EXPECT_EQ(hUpper, oWindow.GetAppVisibleTopmostHWND(hHidden));
}

TEST_F(XWindowTest, AnOwnedPopupOnTopClimbsToItsOutermostVisibleOwner) {
  HWND hMain = Make(nullptr, WS_VISIBLE);
  HWND hHiddenOwner = Make(hMain, WS_POPUP);
  HWND hPopup = Make(hHiddenOwner, WS_POPUP | WS_VISIBLE);
  XWindow oWindow;
  EXPECT_EQ(hPopup, oWindow.GetAppVisibleTopmostHWND(nullptr));
  EXPECT_EQ(hMain, oWindow.GetAppVisibleParentHWND(nullptr));
  EXPECT_EQ(hMain, oWindow.GetAppVisibleTopmostHWND(hPopup));
}

TEST_F(XWindowTest, ThePrintHostSearchesItsParentsWindows) {
  HWND hOwn = Make(nullptr, WS_VISIBLE);
  HWND hClient = Make(nullptr, WS_VISIBLE);
  plat::SetWindowProcessForTesting(hClient, static_cast<DWORD>(getppid()));
  SetForegroundWindow(hOwn);
  plat::SetProcessKind(plat::ProcessKind::SplWow64);
  EXPECT_EQ(hClient, XWindow().GetAppVisibleTopmostHWND(nullptr));
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_EQ(hOwn, XWindow().GetAppVisibleTopmostHWND(nullptr));
}

TEST_F(XWindowTest, TheShellIsKnownByItsExecutableInAnyCase) {
  std::string strDirTemplate = ordantest::TempTemplate("xwindow-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(achDir));
  const fs::path exe = fs::path(achDir) / "EXPLORER.Exe";
  fs::copy_file("/bin/sleep", exe);
  pid_t pid = 0;
  char arg0[] = "EXPLORER.Exe", arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_EQ(0, posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ));
  HWND hShell = Make(nullptr, WS_VISIBLE);
  HWND hOwn = Make(nullptr, WS_VISIBLE);
  plat::SetWindowProcessForTesting(hShell, static_cast<DWORD>(pid));
  XWindow oWindow;
  EXPECT_TRUE(oWindow.IsCurrentAppisExplorer(hShell));
  EXPECT_FALSE(oWindow.IsCurrentAppisExplorer(hOwn));
  EXPECT_FALSE(oWindow.IsCurrentAppisExplorer(nullptr));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  fs::remove_all(achDir);
}

}  // namespace
