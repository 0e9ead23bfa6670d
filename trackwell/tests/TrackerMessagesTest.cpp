/*
 * Checks how the tracker dialog answers window messages, first without a window of its own and
 * then attached to a real one. The table test calls the handler directly and judges it by its
 * return value and by what was posted to the main window. The menu test binds a window to a
 * tracker by sending WM_INITDIALOG, then opens the File menu while a chooser function picks the
 * item in place of a user. The globals it changes are put back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MonitorMainWindowForTest.h"
#include "TestWindowClass.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"
#include "listener.h"

namespace {

// Messages are removed as they are read, so what one case posted is not counted again in the next.
std::vector<UINT> PostedTo(HWND hwnd) {
  std::vector<UINT> v;
  MSG msg{};
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) v.push_back(msg.message);
  return v;
}

TEST(TrackerMessagesTest, TenMinutesDisconnectedIsCountedAcrossTheTickWrap) {
  struct Case {
    DWORD dwAt;
    DWORD dwNow;
    bool fExpired;
  };
  // The limit is 600000 ms: from 1000 it is reached at 601000 and not one tick earlier. The last
  // two cases start 0x100 ticks before the counter wraps, so the wait ends at 600000 - 0x100 after
  // the wrap.
  for (const Case& k : {Case{1000, 1000, false}, Case{1000, 600999, false}, Case{1000, 601000, true},
                        Case{0xFFFFFF00u, 600000u - 0x101u, false}, Case{0xFFFFFF00u, 600000u - 0x100u, true}}) {
    EXPECT_EQ(TrackerDlg::ConnectionWaitExpired(k.dwAt, k.dwNow), k.fExpired) << k.dwAt << " " << k.dwNow;
  }
}

TEST(TrackerMessagesTest, WithoutAModelOrWindowTheMessagesAskOnlyWhatTheyMay) {
  const MonitorMainWindowForTest koMain(u"TrackwellMessagesMain");
  const HWND hMain = koMain.Get();
  ASSERT_NE(hMain, nullptr);
  struct Case {
    const char* pszName;
    bool fVisible;
    bool fJob;
    UINT uMsg;
    WPARAM wParam;
    int iResult;
    std::vector<UINT> vToMain;
  };
  const Case kCases[] = {
      {"pop-up closed, hidden: the end", false, false, WM_APP_POPUP_CLOSED, 0, 0, {WM_APP_EXIT}},
      {"pop-up closed, visible: nothing", true, false, WM_APP_POPUP_CLOSED, 0, 0, {}},
      {"last job gone, hidden: the end", false, false, WM_APP_JOBS_CHANGED, 0, 1, {WM_APP_EXIT}},
      {"jobs changed, visible: stays", true, false, WM_APP_JOBS_CHANGED, 0, 1, {}},
      {"exit command", false, false, WM_COMMAND, 5044, 1, {WM_APP_EXIT}},
      {"exit command with a job: hides", false, true, WM_COMMAND, 5044, 1, {}},
      {"connection change without a model", false, false, WM_APP_CONNECTION_CHANGED, 0, 1, {}},
      {"connection wait without a model", false, false, WM_APP_CONNECTION_WAIT, 0, 1, {}},
      {"F5 without a device interface", false, false, WM_APP_TRACKER_KEY, 116, 0, {}},
      {"F1 and Tab before the pages", false, false, WM_APP_TRACKER_KEY, 112, 0, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    TrackerDlg oTracker;
    oTracker.m_bVisible = k.fVisible;
    // One default entry is enough to turn the exit command from ending the program into hiding the
    // window.
    if (k.fJob) oTracker.m_jobsToTrack.push_back(TrackedJob{});
    EXPECT_EQ(oTracker.WndProcHandler(nullptr, k.uMsg, k.wParam, 0), k.iResult);
    EXPECT_EQ(PostedTo(hMain), k.vToMain);
  }
}

}  // namespace

namespace {

// A dialog's creation messages are the dialog manager's; only then the
// tracker's procedure.
LRESULT TrackerTestProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_INITDIALOG && GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 0) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return TrackerDlg::StaticDlgHandler(hwnd, uMsg, wParam, lParam);
}

TEST(TrackerMessagesTest, TheFileMenuOffersRefreshAndExitAndExitEndsTheProgram) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &TrackerTestProc;
  wc.lpszClassName = u"TrackwellMenuTracker";
  // A local static registers the classes once per process; registering the same names again, as in
  // a repeated run, would fail.
  static const bool s_f = RegisterClassExW(&wc) != 0 && ordantest::RegisterDefaultWindowClass(u"TrackwellMenuMain", nullptr);
  (void)s_f;
  HWND hMain = CreateWindowExW(0, u"TrackwellMenuMain", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND hTracker = CreateWindowExW(0, u"TrackwellMenuTracker", u"", 0, 40, 30, 470, 330, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hTracker, nullptr);
  HWND hPrevious = g_hMonitorMainWindow;
  g_hMonitorMainWindow = hMain;
  TrackerDlg oTracker;
  EXPECT_EQ(SendMessageW(hTracker, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&oTracker)), 1);
  EXPECT_EQ(oTracker.m_hWnd, hTracker);
  EXPECT_EQ(g_hTrackerHookDialog, hTracker);
  EXPECT_EQ(SendMessageW(hTracker, WM_GETDLGCODE, 0, 0), 1);
  // 0 is a menu closed without a choice. Of the three, 5476 alone must post WM_APP_EXIT.
  for (UINT uChoice : {0u, 5475u, 5476u}) {
    SCOPED_TRACE(uChoice);
    std::vector<UINT> vIds;
    POINT ptAt{};
    // The function holds references to this turn's locals, so the next turn replaces it and it is
    // cleared after the loop.
    plat::SetPopupMenuChooser([&](HMENU hMenu, POINT pt) {
      ptAt = pt;
      for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
        vIds.push_back(GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) == MF_SEPARATOR ? 0u : GetMenuItemID(hMenu, i));
      return uChoice;
    });
    SendMessageW(hTracker, WM_COMMAND, 5461, 0);
    // The 0 is how the chooser above records the separator between the two commands.
    EXPECT_EQ(vIds, (std::vector<UINT>{5475, 0, 5476}));
    EXPECT_EQ(ptAt.x, 40);
    EXPECT_EQ(PostedTo(hMain), uChoice == 5476 ? std::vector<UINT>{WM_APP_EXIT} : std::vector<UINT>{});
  }
  plat::SetPopupMenuChooser(nullptr);
  g_hMonitorMainWindow = hPrevious;
  g_hTrackerHookDialog = nullptr;
  // The window is destroyed while oTracker is still alive, because its procedure works on that
  // object.
  DestroyWindow(hTracker);
  DestroyWindow(hMain);
}

}  // namespace
