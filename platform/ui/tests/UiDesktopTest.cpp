/*
 * Checks the foreground window, the walk over child windows, thread input, and the settings and
 * key states that tests can set. The fixture registers one window class under a made-up instance
 * handle before each test, and Make creates windows of it. Tests destroy their own windows, so
 * that TearDown can reset the desktop and unregister the class.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "LastError.h"
#include "PlatformThreads.h"
#include "UiDesktop.h"
#include "TestWindowClass.h"
#include "UiWindows.h"

namespace {

HINSTANCE const khUiDesktopInstance = reinterpret_cast<HINSTANCE>(0x5100);

class UiDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ordantest::RegisterDefaultWindowClass(u"UiDesktopTest", khUiDesktopInstance);
  }
  void TearDown() override {
    plat::ResetDesktopForTesting();
    UnregisterClassW(u"UiDesktopTest", khUiDesktopInstance);
  }
  static HWND Make(HWND hParent) {
    return CreateWindowExW(0, u"UiDesktopTest", u"", 0, 0, 0, 10, 10, hParent, nullptr, khUiDesktopInstance, nullptr);
  }
};

TEST_F(UiDesktopTest, TheForegroundWindowIsTheLastOneBroughtThereWhileItLives) {
  EXPECT_EQ(nullptr, GetForegroundWindow());
  HWND hA = Make(nullptr);
  HWND hB = Make(nullptr);
  ASSERT_TRUE(SetForegroundWindow(hA));
  EXPECT_EQ(hA, GetForegroundWindow());
  EXPECT_TRUE(SetWindowPos(hB, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_TRUE(BringWindowToTop(hB));
  ASSERT_TRUE(SetForegroundWindow(hB));
  EXPECT_EQ(hB, GetForegroundWindow());
  DestroyWindow(hB);
  // The foreground does not fall back to hA, though that window still lives; a new call would have
  // to bring it there.
  EXPECT_EQ(nullptr, GetForegroundWindow());
  EXPECT_FALSE(SetForegroundWindow(hB));
  EXPECT_FALSE(BringWindowToTop(hB));
  DestroyWindow(hA);
}

TEST_F(UiDesktopTest, ChildWindowsAreVisitedDepthFirstUntilTheCallbackStops) {
  HWND hTop = Make(nullptr);
  HWND hChild = Make(hTop);
  HWND hGrandChild = Make(hChild);
  HWND hSecond = Make(hTop);
  std::vector<HWND> v;
  // A lambda without captures converts to the plain function pointer the call takes, so the vector
  // travels through the LPARAM.
  auto Collect = [](HWND h, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
  };
  ASSERT_TRUE(EnumChildWindows(hTop, Collect, reinterpret_cast<LPARAM>(&v)));
  // The grandchild comes straight after its parent, before the parent's sibling.
  EXPECT_EQ((std::vector<HWND>{hChild, hGrandChild, hSecond}), v);
  v.clear();
  auto First = [](HWND h, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return FALSE;
  };
  // The callback records its window before it answers FALSE, hence one entry and not none.
  EnumChildWindows(hTop, First, reinterpret_cast<LPARAM>(&v));
  EXPECT_EQ(1u, v.size());
  DestroyWindow(hTop);
}

TEST_F(UiDesktopTest, ThreadInputAttachesOnlyBetweenDistinctThreadsWithQueues) {
  HWND hMine = Make(nullptr);
  DWORD dwOther = 0;
  HWND hOther = nullptr;
  std::thread t([&] {
    hOther = Make(nullptr);
    dwOther = GetCurrentThreadId();
    DestroyWindow(hOther);
  });
  t.join();
  // A thread cannot be attached to itself, and 0 is no thread's id.
  EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), GetCurrentThreadId(), TRUE));
  EXPECT_FALSE(AttachThreadInput(0, GetCurrentThreadId(), TRUE));
  DestroyWindow(hMine);
}

TEST_F(UiDesktopTest, SettingsAndKeyStatesFollowTheSeam) {
  HIGHCONTRASTW hc{sizeof(HIGHCONTRASTW), 0, nullptr};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
  EXPECT_EQ(0u, hc.dwFlags & HCF_HIGHCONTRASTON);
  plat::SetHighContrastForTesting(true);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
  EXPECT_NE(0u, hc.dwFlags & HCF_HIGHCONTRASTON);
  // A cbSize that does not match the structure is refused.
  hc.cbSize = 8;
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
  EXPECT_TRUE(IsThemeActive());
  plat::SetThemeActiveForTesting(false);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(0, GetKeyState(0x10));
  plat::SetKeyDownForTesting(0x10, true);
  // The top bit of the SHORT marks a key that is down, which makes the value negative.
  EXPECT_LT(GetKeyState(0x10), 0);
  EXPECT_LT(GetAsyncKeyState(0x10), 0);
}

}  // namespace
