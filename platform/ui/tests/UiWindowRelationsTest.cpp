/*
 * Checks how windows are linked as children, owned popups and top-level windows, and which process
 * id a window reports. Windows are built through Make, which stores the handles in m_vMade;
 * TearDown destroys them before it resets the desktop and drops the class that SetUp registered.
 * TopLevel collects what EnumWindows reports into a vector, so a test can compare the whole
 * z-order at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformThreads.h"
#include "TestWindowClass.h"
#include "UiDesktop.h"
#include "UiWindows.h"

namespace {

HINSTANCE const khUiRelationsInstance = reinterpret_cast<HINSTANCE>(0x5200);

class UiWindowRelationsTest : public ::testing::Test {
 protected:
  void SetUp() override { ordantest::RegisterDefaultWindowClass(u"RelationsTestClass", khUiRelationsInstance); }
  void TearDown() override {
    // Newest first, so children and popups go before the window they were made under. A handle the
    // test already destroyed is in the list too; the failed call is ignored.
    for (auto it = m_vMade.rbegin(); it != m_vMade.rend(); ++it) DestroyWindow(*it);
    plat::ResetDesktopForTesting();
    UnregisterClassW(u"RelationsTestClass", khUiRelationsInstance);
  }
  // The id travels in the menu argument, which for a WS_CHILD window holds the control id.
  HWND Make(HWND hParent, DWORD dwStyle, int id = 0) {
    HWND h = CreateWindowExW(0, u"RelationsTestClass", u"", dwStyle, 0, 0, 10, 10, hParent,
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), khUiRelationsInstance, nullptr);
    m_vMade.push_back(h);
    return h;
  }
  static std::vector<HWND> TopLevel() {
    std::vector<HWND> v;
    EnumWindows([](HWND h, LPARAM l) -> BOOL {
      reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&v));
    return v;
  }
  std::vector<HWND> m_vMade;
};

TEST_F(UiWindowRelationsTest, ControlsAreFoundByIdAndInCreationOrder) {
  HWND hDlg = Make(nullptr, WS_VISIBLE);
  HWND hFirst = Make(hDlg, WS_CHILD | WS_VISIBLE, 1010);
  HWND hSecond = Make(hDlg, WS_CHILD, 3000);
  EXPECT_EQ(hFirst, GetWindow(hDlg, GW_CHILD));
  EXPECT_EQ(hSecond, GetWindow(hFirst, GW_HWNDNEXT));
  EXPECT_EQ(nullptr, GetWindow(hSecond, GW_HWNDNEXT));
  EXPECT_EQ(hSecond, GetDlgItem(hDlg, 3000));
  EXPECT_EQ(nullptr, GetDlgItem(hDlg, 3001));
  EXPECT_EQ(1010, GetDlgCtrlID(hFirst));
  EXPECT_TRUE(IsWindowVisible(hFirst));
  EXPECT_FALSE(IsWindowVisible(hSecond));
  // ShowWindow returns the earlier visibility, hence TRUE. Hiding the parent makes hFirst count as
  // invisible although nothing changed its own style.
  EXPECT_TRUE(ShowWindow(hDlg, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hFirst));
  EXPECT_EQ(0, GetWindowLongW(hDlg, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE));

  WCHAR awc[8];
  // Eight units leave room for seven characters and the terminator.
  EXPECT_EQ(7, GetClassNameW(hDlg, awc, 8));
  EXPECT_EQ(u"Relatio", std::u16string(awc));
}

TEST_F(UiWindowRelationsTest, OwnedPopupsAreTopLevelWindowsInZOrder) {
  HWND hMain = Make(nullptr, WS_VISIBLE);
  HWND hPopup = Make(hMain, WS_POPUP | WS_VISIBLE);
  HWND hOther = Make(nullptr, 0);
  EXPECT_EQ((std::vector<HWND>{hOther, hPopup, hMain}), TopLevel());
  EXPECT_EQ(hMain, GetParent(hPopup));
  EXPECT_EQ(hMain, GetWindow(hPopup, GW_OWNER));
  EXPECT_EQ(nullptr, GetWindow(hMain, GW_CHILD));
  EXPECT_TRUE(SetForegroundWindow(hMain));
  // Only hMain moves to the front; hOther and hPopup keep their order behind it.
  EXPECT_EQ((std::vector<HWND>{hMain, hOther, hPopup}), TopLevel());
  DestroyWindow(hOther);
  EXPECT_EQ((std::vector<HWND>{hMain, hPopup}), TopLevel());
}

TEST_F(UiWindowRelationsTest, AWindowCanStandForAnotherProcess) {
  HWND h = Make(nullptr, 0);
  DWORD dwPid = 0;
  GetWindowThreadProcessId(h, &dwPid);
  EXPECT_EQ(GetCurrentProcessId(), dwPid);
  plat::SetWindowProcessForTesting(h, 4242);
  GetWindowThreadProcessId(h, &dwPid);
  EXPECT_EQ(4242u, dwPid);
}

}  // namespace
