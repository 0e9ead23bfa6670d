#include <gtest/gtest.h>

#include <vector>

#include "TestWindowClass.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "listener.h"

namespace {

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
  for (const Case& k : {Case{1000, 1000, false}, Case{1000, 600999, false}, Case{1000, 601000, true},
                        Case{0xFFFFFF00u, 600000u - 0x101u, false}, Case{0xFFFFFF00u, 600000u - 0x100u, true}}) {
    EXPECT_EQ(TrackerDlg::ConnectionWaitExpired(k.dwAt, k.dwNow), k.fExpired) << k.dwAt << " " << k.dwNow;
  }
}

TEST(TrackerMessagesTest, WithoutAModelOrWindowTheMessagesAskOnlyWhatTheyMay) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellMessagesMain", nullptr);
  (void)s_f;
  HWND hMain = CreateWindowExW(0, u"TrackwellMessagesMain", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hMain, nullptr);
  HWND hPrevious = g_hMonitorMainWindow;
  g_hMonitorMainWindow = hMain;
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
    if (k.fJob) oTracker.m_jobsToTrack.push_back(TrackedJob{});
    EXPECT_EQ(oTracker.WndProcHandler(nullptr, k.uMsg, k.wParam, 0), k.iResult);
    EXPECT_EQ(PostedTo(hMain), k.vToMain);
  }
  g_hMonitorMainWindow = hPrevious;
  DestroyWindow(hMain);
}

}  // namespace
