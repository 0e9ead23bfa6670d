#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application.h"
#include "CXString.h"
#include "TestWindowClass.h"
#include "UiDesktop.h"
#include "UiWindows.h"

namespace {

HINSTANCE const khDefaultsInstance = reinterpret_cast<HINSTANCE>(0x5300);
LRESULT g_lButtonState = 0;

LRESULT ButtonProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == BM_GETSTATE) return g_lButtonState;
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

constexpr int kaiShellView[] = {2, 9, 12327, 12323, 12324, 12325};
constexpr int kaiAdmin[] = {1145, 4507, 3014, 4629, 3003, 3223};
constexpr int kaiConsole[] = {9000, 9001};
constexpr int kaiUser[] = {3000, 3001, 4632, 4640, 4641, 3007};

// What is on the screen: the foreground window's controls and its first child's.
struct Screen {
  bool fForeground = true;
  bool fShellView = false;
  bool fDirectUiChild = false;
  bool fAdmin = false;
  bool fConsole = false;
  bool fUser = false;
  LRESULT lButton = -1;  // -1: no button 1010
  bool fLeftDown = false;
};

class ApplicationDefaultsContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ordantest::RegisterDefaultWindowClass(u"DdcPlain", khDefaultsInstance);
    ordantest::RegisterDefaultWindowClass(u"DirectUIHWND", khDefaultsInstance);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ButtonProc;
    wc.hInstance = khDefaultsInstance;
    wc.lpszClassName = u"DdcButton";
    RegisterClassExW(&wc);
  }
  void TearDown() override {
    Clear();
    plat::ResetDesktopForTesting();
    for (const char16_t* psz : {u"DdcPlain", u"DirectUIHWND", u"DdcButton"}) UnregisterClassW(psz, khDefaultsInstance);
  }
  void Clear() {
    for (auto it = m_vMade.rbegin(); it != m_vMade.rend(); ++it) DestroyWindow(*it);
    m_vMade.clear();
    plat::ResetDesktopForTesting();
  }
  HWND Make(const char16_t* pszClass, HWND hParent, int id) {
    HWND h = CreateWindowExW(0, pszClass, u"", hParent != nullptr ? WS_CHILD : 0, 0, 0, 10, 10, hParent,
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), khDefaultsInstance, nullptr);
    m_vMade.push_back(h);
    return h;
  }
  template <size_t N>
  void Controls(HWND hParent, const int (&kaiIds)[N]) {
    for (int id : kaiIds) Make(u"DdcPlain", hParent, id);
  }
  void Show(const Screen& krScreen) {
    Clear();
    if (!krScreen.fForeground) return;
    HWND hTop = Make(u"DdcPlain", nullptr, 0);
    HWND hChild = Make(krScreen.fDirectUiChild ? u"DirectUIHWND" : u"DdcPlain", hTop, 1);
    if (krScreen.fShellView) Controls(hTop, kaiShellView);
    if (krScreen.fConsole) Controls(hTop, kaiConsole);
    if (krScreen.fAdmin) Controls(hChild, kaiAdmin);
    if (krScreen.fUser) Controls(hChild, kaiUser);
    if (krScreen.lButton >= 0) Make(u"DdcButton", hChild, 1010);
    g_lButtonState = krScreen.lButton;
    plat::SetKeyDownForTesting(VK_LBUTTON, krScreen.fLeftDown);
    SetForegroundWindow(hTop);
  }
  std::vector<HWND> m_vMade;
};

TEST_F(ApplicationDefaultsContextTest, DecidesFromTheNameAndTheForegroundWindow) {
  using A = Application;
  Screen none;
  none.fForeground = false;
  Screen empty;
  Screen shellView;
  shellView.fShellView = true;
  Screen directUi;
  directUi.fDirectUiChild = true;
  Screen admin;
  admin.fAdmin = true;
  Screen adminAndShell = admin;
  adminAndShell.fShellView = true;
  Screen console;
  console.fConsole = true;
  Screen user;
  user.fUser = true;
  auto button = [](LRESULT lState, bool fLeftDown) {
    Screen s;
    s.lButton = lState;
    s.fLeftDown = fLeftDown;
    return s;
  };
  struct Case {
    const char* name;
    const char16_t* app;
    bool fDocument;
    Screen screen;
    A::ExplorerContext expected;
  } cases[] = {
      {"host without foreground window", u"explorer.exe", false, none, A::USER_DEFAULTS_CONTEXT},
      {"application without foreground window", u"winword.exe", false, none, A::APP_DEFAULTS_CONTEXT},
      {"fdprint whatever is shown", u"xfdprintx.exe", false, admin, A::USER_DEFAULTS_CONTEXT},
      {"shell view", u"explorer.exe", false, adminAndShell, A::EXPLORER_APP_DEFAULTS_CONTEXT},
      {"DirectUIHWND child", u"printui.exe", false, directUi, A::EXPLORER_APP_DEFAULTS_CONTEXT},
      {"admin set in explorer", u"explorer.exe", false, admin, A::ADMIN_DEFAULTS_CONTEXT},
      {"neither set in explorer", u"explorer.exe", true, empty, A::USER_DEFAULTS_CONTEXT},
      {"the DLL runner of printui.dll", u"rundll32 printui.dll,printuientry", false, admin, A::ADMIN_DEFAULTS_CONTEXT},
      {"console never explorer", u"mmc.exe", false, shellView, A::USER_DEFAULTS_CONTEXT},
      {"console with DirectUIHWND", u"mmc.exe", true, directUi, A::ADMIN_DEFAULTS_CONTEXT},
      {"console admin set", u"mmc.exe", false, admin, A::ADMIN_DEFAULTS_CONTEXT},
      {"console pair", u"mmc.exe", true, console, A::USER_DEFAULTS_CONTEXT},
      {"console user set", u"mmc.exe", true, user, A::USER_DEFAULTS_CONTEXT},
      {"console document sheets", u"mmc.exe", true, empty, A::ADMIN_DEFAULTS_CONTEXT},
      {"console device sheets", u"mmc.exe", false, empty, A::USER_DEFAULTS_CONTEXT},
      {"button hot and focused", u"winword.exe", false, button(520, true), A::APP_DEFAULTS_CONTEXT},
      {"button focused, left down", u"winword.exe", false, button(8, true), A::USER_DEFAULTS_CONTEXT},
      {"button focused, left up", u"winword.exe", false, button(8, false), A::APP_DEFAULTS_CONTEXT},
      {"button in another state", u"winword.exe", false, button(0, false), A::USER_DEFAULTS_CONTEXT},
      {"application admin set", u"winword.exe", false, admin, A::ADMIN_DEFAULTS_CONTEXT},
      {"application user set", u"winword.exe", false, user, A::USER_DEFAULTS_CONTEXT},
      {"application plain dialog", u"winword.exe", false, empty, A::APP_DEFAULTS_CONTEXT},
      {"a capital letter is no host", u"Explorer.exe", false, shellView, A::APP_DEFAULTS_CONTEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.screen);
    const CXString csName(c.app);
    EXPECT_EQ(c.expected, Application::GetDriverDefaultsContext(csName, c.fDocument));
    EXPECT_EQ(0, csName.Compare(c.app));
  }
}

}  // namespace
