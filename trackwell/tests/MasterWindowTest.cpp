/*
 * Drives a Master through the messages its window receives and reads the effects from the tracker
 * object, the notify icon list and the tray menu. The fixture makes a message-only window for each
 * test, with Master::StaticWndProc as its procedure and the Master as its creation parameter. The
 * globals g_hMonitorMainWindow and g_fStartupFailed are shared with the code under test, so the
 * fixture sets them up and clears them again. The mutex test needs no window and stands outside
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "MonitorCommandLine.h"
#include "PlatformHandles.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiMenus.h"
#include "UiNotifyIcon.h"
#include "UiSessionWindows.h"
#include "UiWindows.h"
#include "master.h"

namespace {

// The main window of a master whose tracker window object is there but
// never opened a printer.
class MasterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window class name can be registered only once in a process, so the static keeps the first
    // result for the later tests.
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &Master::StaticWndProc;
      wc.lpszClassName = u"Ordan TrackwellTestQueue";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(s_fRegistered);
    // The tracker has to be in place before the window is created, because the window procedure
    // already runs during CreateWindowExW.
    m_oMaster.m_pTrackerDlg = new TrackerDlg();
    m_hwnd = CreateWindowExW(0, u"Ordan TrackwellTestQueue", u"odqtrakr", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             &m_oMaster);
    ASSERT_NE(m_hwnd, nullptr);
    g_hMonitorMainWindow = m_hwnd;
    g_fStartupFailed = false;
  }
  void TearDown() override {
    // The test that picks the stop item has already lost its window, hence the check.
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    MSG msg{};
    // A null window takes the messages of all this thread's windows and WM_QUIT too, so nothing
    // left over reaches the next test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_hMonitorMainWindow = nullptr;
    g_fStartupFailed = false;
    plat::SetPopupMenuChooser(nullptr);
  }
  // Returns the window procedure's answer. SendMessageW comes back only when the message has been
  // handled, so the record and cds may live on the stack.
  LRESULT HandOver(const std::u16string& krstrKey, const std::u16string& krstrDocument) {
    JobHandOver oRecord;
    oRecord.Fill(krstrKey, krstrDocument);
    COPYDATASTRUCT cds{0, sizeof(oRecord), &oRecord};
    return SendMessageW(m_hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  Master m_oMaster;
  HWND m_hwnd = nullptr;
};

TEST_F(MasterWindowTest, HandOversAddJobsExceptBlankRecordsAndNoneAfterAFailedStart) {
  EXPECT_EQ(HandOver(u"K1", u"doc"), 1);
  // A blank record is answered 1 like a real one; only the job count, still 1, shows that it added
  // nothing.
  EXPECT_EQ(HandOver(u"  ", u" "), 1);
  ASSERT_EQ(m_oMaster.m_pTrackerDlg->m_jobsToTrack.size(), 1u);
  EXPECT_EQ(std::u16string(m_oMaster.m_pTrackerDlg->m_jobsToTrack.front().m_strJobKey.GetLpcwstr()), u"K1");
  g_fStartupFailed = true;
  EXPECT_EQ(HandOver(u"K2", u"doc2"), 0);
  EXPECT_EQ(m_oMaster.m_pTrackerDlg->m_jobsToTrack.size(), 1u);
}

// The order of the steps matters: the icon must exist before the shell restart removes it, and the
// stop item comes last because it destroys the window.
TEST_F(MasterWindowTest, TheIconIsAddedWithItsWindowAndItsClicksShowTheTrackerOrStopTheMonitor) {
  std::vector<plat::NotifyIconRecord> v = plat::NotifyIcons();
  auto it = std::find_if(v.begin(), v.end(), [&](const plat::NotifyIconRecord& kr) { return kr.hwnd == m_hwnd; });
  ASSERT_NE(it, v.end());
  EXPECT_EQ(it->uId, UINT(TRAY_ICON_ID));
  EXPECT_EQ(it->uCallbackMessage, UINT(WM_TRAYNOTIFY));
  // A switch-mode second start shows the tracker once.
  EXPECT_FALSE(m_oMaster.m_pTrackerDlg->m_bLaunchedByUser);
  SendMessageW(m_hwnd, WM_TRAYNOTIFY, IDM_SHOW_TRACKER, 1);
  EXPECT_TRUE(m_oMaster.m_pTrackerDlg->m_bLaunchedByUser);
  // No printer is open: no usage event, and the next opening asks again.
  EXPECT_FALSE(m_oMaster.m_pTrackerDlg->m_bUsageEventSent);
  // The shell restarts: the icon is gone until the registered message comes
  // (a message-only window hears no broadcast, so it is sent here).
  plat::RestartShellForTesting();
  v = plat::NotifyIcons();
  EXPECT_FALSE(std::any_of(v.begin(), v.end(), [&](const plat::NotifyIconRecord& kr) { return kr.hwnd == m_hwnd; }));
  // RegisterWindowMessageW gives the same number for the same text throughout the session, so this
  // is the message the window procedure knows.
  SendMessageW(m_hwnd, RegisterWindowMessageW(u"TaskbarCreated"), 0, 0);
  v = plat::NotifyIcons();
  EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const plat::NotifyIconRecord& kr) { return kr.hwnd == m_hwnd; }));
  // The menu is resource 517's drop-down, its stop item renamed by text 2711.
  ASSERT_NE(m_oMaster.m_hTraySubMenu, nullptr);
  ASSERT_EQ(GetMenuItemCount(m_oMaster.m_hTraySubMenu), 1);
  EXPECT_EQ(GetMenuItemID(m_oMaster.m_hTraySubMenu, 0), UINT(IDM_QUIT));
  WCHAR achItem[64] = {};
  GetMenuStringW(m_oMaster.m_hTraySubMenu, IDM_QUIT, achItem, 64, MF_BYCOMMAND);
  EXPECT_EQ(CXString(achItem).Compare(TextResourceLoader::LoadStringW(2711).GetLpcwstr()), 0);
  // The menu's stop item ends the monitor: the window goes and WM_QUIT is posted.
  plat::SetPopupMenuChooser([](HMENU, POINT) { return UINT(IDM_QUIT); });
  EXPECT_TRUE(plat::ClickNotifyIcon(m_hwnd, TRAY_ICON_ID, WM_RBUTTONUP));
  EXPECT_FALSE(IsWindow(m_hwnd));
  EXPECT_FALSE(m_oMaster.m_pTrackerDlg->m_bLaunchedByUser);
  MSG msg{};
  bool fQuit = false;
  // PeekMessageW returns nonzero for WM_QUIT as for other messages, so the loop has to look at the
  // message number itself.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) fQuit = true;
  EXPECT_TRUE(fQuit);
  v = plat::NotifyIcons();
  EXPECT_FALSE(std::any_of(v.begin(), v.end(), [&](const plat::NotifyIconRecord& kr) { return kr.hwnd == m_hwnd; }));
}

TEST_F(MasterWindowTest, TheRestoreRequestFlashesOnlyAWindowWithTheCaptionItLooksFor) {
  plat::TakeFlashes();
  SendMessageW(m_hwnd, WM_TRAYNOTIFY, IDM_RESTORE_WINDOW, 1);
  EXPECT_TRUE(plat::TakeFlashes().empty());  // no tracker window has that caption
}

// The function returns false to the first caller of a name and true while a mutex of that name
// exists. The test borrows g_hSingleInstanceMutex and puts the saved handle back at the end.
TEST(MasterMutexTest, ASecondMonitorOfTheSameNameInTheSessionIsKeptOut) {
  HANDLE hSaved = g_hSingleInstanceMutex;
  EXPECT_FALSE(Master::bRunningStateElseMutex(CXString(u"Ordan TrackwellMutexQueue")));
  // The next call stores its own handle in the global, so the first one is kept here to be closed
  // as well.
  HANDLE hFirst = g_hSingleInstanceMutex;
  EXPECT_TRUE(Master::bRunningStateElseMutex(CXString(u"Ordan TrackwellMutexQueue")));
  CloseHandle(g_hSingleInstanceMutex);
  CloseHandle(hFirst);
  // A named mutex lasts until its last handle is closed; with both closed, the name is free again.
  EXPECT_FALSE(Master::bRunningStateElseMutex(CXString(u"Ordan TrackwellMutexQueue")));
  CloseHandle(g_hSingleInstanceMutex);
  g_hSingleInstanceMutex = hSaved;
}

}  // namespace
