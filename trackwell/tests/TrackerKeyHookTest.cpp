#include <gtest/gtest.h>

#include <vector>

#include "PlatformThreads.h"
#include "TestWindowClass.h"
#include "TrackerDlg.h"
#include "UiThreadHooks.h"
#include "UiWindows.h"

namespace {

std::vector<WPARAM> KeysPostedTo(HWND hwnd) {
  std::vector<WPARAM> v;
  MSG msg{};
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE))
    if (msg.message == WM_APP_TRACKER_KEY) v.push_back(msg.wParam);
  return v;
}

int g_cOtherKeys = 0;
LRESULT CountingHook(int, WPARAM, LPARAM) {
  ++g_cOtherKeys;
  return 0;
}

TEST(TrackerKeyHookTest, TabF1AndF5AreSwallowedAndOnlyRepeatsAndReleasesReachTheTracker) {
  static const bool s_f = ordantest::RegisterDefaultWindowClass(u"TrackwellHookTarget", nullptr);
  (void)s_f;
  HWND hwnd = CreateWindowExW(0, u"TrackwellHookTarget", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // An earlier hook of the thread sees what the tracker's passes on.
  HHOOK hOther = SetWindowsHookExW(WH_KEYBOARD, &CountingHook, nullptr, GetCurrentThreadId());
  g_hTrackerHookDialog = hwnd;
  {
    TrackerDlg oTracker;
    constexpr LPARAM kPress = 1, kRepeat = 0x40000001, kRelease = static_cast<LPARAM>(0xC0000001u);
    struct Case {
      int nCode;
      WPARAM wKey;
      LPARAM lData;
      LRESULT lSwallowed;
      std::vector<WPARAM> vPosted;
      int cPassedOn;
    };
    const Case kCases[] = {
        {HC_ACTION, 116, kPress, 1, {}, 0},          // the first press alone posts nothing
        {HC_ACTION, 116, kRepeat, 1, {116}, 0},
        {HC_ACTION, 116, kRelease, 1, {116}, 0},
        {HC_ACTION, 9, kRelease, 1, {9}, 0},
        {HC_ACTION, 112, kRepeat, 1, {112}, 0},
        {HC_NOREMOVE, 116, kRepeat, 0, {}, 1},       // a peek is not a key
        {-1, 116, kRepeat, 0, {}, 1},
        {HC_ACTION, 65, kRelease, 0, {}, 1},         // other keys go on
    };
    for (const Case& k : kCases) {
      SCOPED_TRACE(testing::Message() << k.nCode << " " << k.wKey << " " << k.lData);
      g_cOtherKeys = 0;
      EXPECT_EQ(plat::DeliverKeyToThreadHooks(k.nCode, k.wKey, k.lData), k.lSwallowed);
      EXPECT_EQ(KeysPostedTo(hwnd), k.vPosted);
      EXPECT_EQ(g_cOtherKeys, k.cPassedOn);
    }
  }
  // Gone with the tracker: the keys reach the thread's other hook again.
  g_cOtherKeys = 0;
  EXPECT_EQ(plat::DeliverKeyToThreadHooks(HC_ACTION, 116, 1), 0);
  EXPECT_EQ(g_cOtherKeys, 1);
  UnhookWindowsHookEx(hOther);
  g_hTrackerHookDialog = nullptr;
  DestroyWindow(hwnd);
}

}  // namespace
