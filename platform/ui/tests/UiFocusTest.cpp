// The keyboard focus as the windows hear it move: SetFocus sends WM_KILLFOCUS
// to the window left and WM_SETFOCUS to the one entered, the controls tell
// their parent (edits EN_, combo boxes CBN_, BS_NOTIFY buttons BN_), and the
// robot's click gives a button the focus before the click is told; a
// dialog's Tab and WM_NEXTDLGCTL move it round the tab stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiRangeControls.h"
#include "UiWindows.h"

namespace uifocustest {

// One message as a window heard it: WM_COMMAND to the parent with the
// control's id and code, or WM_SETFOCUS/WM_KILLFOCUS to a control with the
// id of the window in wParam (0 for none) and the id that had the focus then.
struct Heard {
  UINT uMsg;
  int id;
  int iCode;  // the notification, or the id of the window in wParam
  int iFocus;  // GetFocus()'s id while it was heard
  bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& ro, const Heard& k) {
  return ro << "{" << k.uMsg << ", " << k.id << ", " << k.iCode << ", " << k.iFocus << "}";
}

std::vector<Heard> g_vHeard;
std::function<void(int id, int iCode)> g_fnOnCommand;
WNDPROC g_apfnPrevious[8] = {};

int IdOf(HWND h) { return h != nullptr ? GetDlgCtrlID(h) : 0; }

LRESULT FocusParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COMMAND) {
    g_vHeard.push_back(Heard{WM_COMMAND, LOWORD(wParam), HIWORD(wParam), IdOf(GetFocus())});
    if (g_fnOnCommand) g_fnOnCommand(LOWORD(wParam), HIWORD(wParam));
    return 0;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Records the focus messages a control hears, then lets it answer them.
template <int kiSlot>
LRESULT FocusChildProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_SETFOCUS || uMsg == WM_KILLFOCUS)
    g_vHeard.push_back(Heard{uMsg, IdOf(hwnd), IdOf(reinterpret_cast<HWND>(wParam)), IdOf(GetFocus())});
  return CallWindowProcW(g_apfnPrevious[kiSlot], hwnd, uMsg, wParam, lParam);
}

constexpr WNDPROC kapfnChildProcs[] = {FocusChildProc<0>, FocusChildProc<1>, FocusChildProc<2>, FocusChildProc<3>,
                                       FocusChildProc<4>, FocusChildProc<5>, FocusChildProc<6>, FocusChildProc<7>};

class UiFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = FocusParentProc;
      wc.lpszClassName = u"PlatUiFocusParent";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(s_fRegistered);
    m_hParent = CreateWindowExW(0, u"PlatUiFocusParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
    g_vHeard.clear();
    g_fnOnCommand = nullptr;
  }
  void TearDown() override {
    // The test's handler refers to its body's locals, gone by now.
    g_fnOnCommand = nullptr;
    SetFocus(nullptr);
    DestroyWindow(m_hParent);
  }
  // A child control that records its focus messages.
  HWND Child(LPCWSTR pszClass, int id, DWORD dwStyle = 0) {
    HWND h = CreateWindowExW(0, pszClass, u"", WS_CHILD | WS_VISIBLE | dwStyle, 0, 20 * m_cChildren, 80, 16, m_hParent,
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    g_apfnPrevious[m_cChildren] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(kapfnChildProcs[m_cChildren])));
    ++m_cChildren;
    return h;
  }
  std::vector<Heard> Take() { return std::exchange(g_vHeard, {}); }

  HWND m_hParent = nullptr;
  int m_cChildren = 0;
};

constexpr int kFirst = 11, kSecond = 12, kCombo = 13, kList = 14, kButton = 15, kQuiet = 16;

TEST_F(UiFocusTest, MovingBetweenEditsKillsTheOldBeforeSettingTheNew) {
  HWND hFirst = Child(u"EDIT", kFirst), hSecond = Child(u"EDIT", kSecond);
  EXPECT_EQ(SetFocus(hFirst), nullptr);
  EXPECT_EQ(Take(), (std::vector<Heard>{{WM_SETFOCUS, kFirst, 0, kFirst}, {WM_COMMAND, kFirst, EN_SETFOCUS, kFirst}}));
  // The window left already sees the new focus, and each hears the other.
  EXPECT_EQ(SetFocus(hSecond), hFirst);
  EXPECT_EQ(Take(), (std::vector<Heard>{{WM_KILLFOCUS, kFirst, kSecond, kSecond},
                                        {WM_COMMAND, kFirst, EN_KILLFOCUS, kSecond},
                                        {WM_SETFOCUS, kSecond, kFirst, kSecond},
                                        {WM_COMMAND, kSecond, EN_SETFOCUS, kSecond}}));
  // The window that has it hears nothing; a window that is none is refused.
  EXPECT_EQ(SetFocus(hSecond), hSecond);
  EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xDEAD0))), nullptr);
  EXPECT_EQ(GetFocus(), hSecond);
  EXPECT_EQ(Take(), std::vector<Heard>{});
  // To none: only the loss.
  EXPECT_EQ(SetFocus(nullptr), hSecond);
  EXPECT_EQ(Take(), (std::vector<Heard>{{WM_KILLFOCUS, kSecond, 0, 0}, {WM_COMMAND, kSecond, EN_KILLFOCUS, 0}}));
  // The robot's move goes the same road, one notification each.
  plat::MoveFocus(hFirst);
  plat::MoveFocus(hSecond);
  EXPECT_EQ(Take(), (std::vector<Heard>{{WM_SETFOCUS, kFirst, 0, kFirst},
                                        {WM_COMMAND, kFirst, EN_SETFOCUS, kFirst},
                                        {WM_KILLFOCUS, kFirst, kSecond, kSecond},
                                        {WM_COMMAND, kFirst, EN_KILLFOCUS, kSecond},
                                        {WM_SETFOCUS, kSecond, kFirst, kSecond},
                                        {WM_COMMAND, kSecond, EN_SETFOCUS, kSecond}}));
}

// A parent that refuses the value left (a validation) puts the focus back in
// the edit while it is told: the window that was to take it never hears so.
TEST_F(UiFocusTest, AFocusPutBackWhileTheEditIsLeftStaysThere) {
  HWND hFirst = Child(u"EDIT", kFirst), hSecond = Child(u"EDIT", kSecond);
  SetFocus(hFirst);
  Take();
  g_fnOnCommand = [&](int id, int iCode) {
    if (id == kFirst && iCode == EN_KILLFOCUS) SetFocus(hFirst);
  };
  SetFocus(hSecond);
  g_fnOnCommand = nullptr;
  EXPECT_EQ(GetFocus(), hFirst);
  const std::vector<Heard> kv = Take();
  ASSERT_GE(kv.size(), 2u);
  EXPECT_EQ(kv[0], (Heard{WM_KILLFOCUS, kFirst, kSecond, kSecond}));
  EXPECT_EQ(kv[1], (Heard{WM_COMMAND, kFirst, EN_KILLFOCUS, kSecond}));
  EXPECT_EQ(kv.back(), (Heard{WM_COMMAND, kFirst, EN_SETFOCUS, kFirst}));
  for (const Heard& k : kv) EXPECT_FALSE(k.uMsg == WM_SETFOCUS && k.id == kSecond) << k;
  for (const Heard& k : kv) EXPECT_FALSE(k.uMsg == WM_COMMAND && k.id == kSecond && k.iCode == EN_SETFOCUS) << k;
}

// A drop-down's focus lies in its edit and a list's in the box; either tells
// its parent once as the focus comes into it and once as it leaves.
TEST_F(UiFocusTest, ComboBoxesTellTheFocusOnceEachWay) {
  HWND hCombo = Child(u"COMBOBOX", kCombo, CBS_DROPDOWN), hList = Child(u"COMBOBOX", kList, CBS_DROPDOWNLIST);
  HWND hEdit = Child(u"EDIT", kFirst);
  COMBOBOXINFO cbi{};
  cbi.cbSize = sizeof(cbi);
  ASSERT_TRUE(GetComboBoxInfo(hCombo, &cbi));
  ASSERT_NE(cbi.hwndItem, hCombo);
  struct Step {
    const char* pszName;
    HWND hTo;
    HWND hFocusAfter;
    std::vector<std::pair<int, int>> vCommands;
  };
  const std::vector<Step> kSteps = {
      {"into the drop-down", hCombo, cbi.hwndItem, {{kCombo, CBN_SETFOCUS}}},
      {"to its own edit", cbi.hwndItem, cbi.hwndItem, {}},
      {"to the list", hList, hList, {{kCombo, CBN_KILLFOCUS}, {kList, CBN_SETFOCUS}}},
      {"to an edit", hEdit, hEdit, {{kList, CBN_KILLFOCUS}, {kFirst, EN_SETFOCUS}}},
      {"into the drop-down's edit", cbi.hwndItem, cbi.hwndItem, {{kFirst, EN_KILLFOCUS}, {kCombo, CBN_SETFOCUS}}},
      {"to none", nullptr, nullptr, {{kCombo, CBN_KILLFOCUS}}},
  };
  for (const Step& k : kSteps) {
    SCOPED_TRACE(k.pszName);
    SetFocus(k.hTo);
    EXPECT_EQ(GetFocus(), k.hFocusAfter);
    std::vector<std::pair<int, int>> v;
    for (const Heard& kh : Take())
      if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
    EXPECT_EQ(v, k.vCommands);
  }
}

TEST_F(UiFocusTest, OnlyANotifyingButtonTellsItsParent) {
  HWND hButton = Child(u"BUTTON", kButton, BS_PUSHBUTTON | BS_NOTIFY), hQuiet = Child(u"BUTTON", kQuiet, BS_PUSHBUTTON);
  SetFocus(hButton);
  SetFocus(hQuiet);
  SetFocus(hButton);
  std::vector<std::pair<int, int>> v;
  for (const Heard& kh : Take())
    if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
  EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{kButton, BN_SETFOCUS}, {kButton, BN_KILLFOCUS}, {kButton, BN_SETFOCUS}}));
}

// A click gives the button the focus before it is clicked, as the mouse
// press does: the edit typed in is left (EN_KILLFOCUS, where a value is
// committed) while the button is not yet checked, then BN_CLICKED.
TEST_F(UiFocusTest, AClickTakesTheFocusFromTheEditBeforeTheButtonIsClicked) {
  plat::DialogRobot robot;
  Child(u"EDIT", kFirst);
  const int kRadio = 21, kCheck = 22, kPush = 23;
  Child(u"BUTTON", kRadio, BS_AUTORADIOBUTTON | WS_GROUP);
  Child(u"BUTTON", kCheck, BS_AUTOCHECKBOX);
  Child(u"BUTTON", kPush, BS_PUSHBUTTON);
  std::vector<bool> vCheckedWhenLeft;
  g_fnOnCommand = [&](int id, int iCode) {
    if (id == kFirst && iCode == EN_KILLFOCUS)
      vCheckedWhenLeft.push_back(robot.IsChecked(m_hParent, kRadio) || robot.IsChecked(m_hParent, kCheck));
  };
  for (int idButton : {kRadio, kCheck, kPush}) {
    SCOPED_TRACE(idButton);
    SetFocus(nullptr);
    ASSERT_TRUE(robot.Type(m_hParent, kFirst, u"7"));
    Take();
    ASSERT_TRUE(robot.Click(m_hParent, idButton));
    EXPECT_EQ(GetFocus(), GetDlgItem(m_hParent, idButton));
    std::vector<std::pair<int, int>> v;
    for (const Heard& kh : Take())
      if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
    EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{kFirst, EN_KILLFOCUS}, {idButton, BN_CLICKED}}));
    // A second click on the button that has the focus is the click alone.
    ASSERT_TRUE(robot.Click(m_hParent, idButton));
    v.clear();
    for (const Heard& kh : Take())
      if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
    EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{idButton, BN_CLICKED}}));
    SendMessageW(GetDlgItem(m_hParent, kCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(GetDlgItem(m_hParent, kRadio), BM_SETCHECK, BST_UNCHECKED, 0);
  }
  EXPECT_EQ(vCheckedWhenLeft, (std::vector<bool>{false, false, false}));
  // Typing gives the edit the focus first, once.
  SetFocus(nullptr);
  Take();
  ASSERT_TRUE(robot.Type(m_hParent, kFirst, u"12"));
  std::vector<std::pair<int, int>> v;
  for (const Heard& kh : Take())
    if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
  EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{kFirst, EN_SETFOCUS},
                                                 {kFirst, EN_UPDATE},
                                                 {kFirst, EN_CHANGE},
                                                 {kFirst, EN_UPDATE},
                                                 {kFirst, EN_CHANGE}}));
}

WNDPROC g_pfnDialogProc = nullptr;

LRESULT RecordingDialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COMMAND) g_vHeard.push_back(Heard{WM_COMMAND, LOWORD(wParam), HIWORD(wParam), IdOf(GetFocus())});
  return CallWindowProcW(g_pfnDialogProc, hwnd, uMsg, wParam, lParam);
}

// Tab goes to the next enabled, shown tab stop (round to the first), Shift+Tab
// back; WM_NEXTDLGCTL does the same or goes to the control given. An edit
// entered so has its text selected.
TEST_F(UiFocusTest, TabAndNextDialogControlGoRoundTheTabStops) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), 0};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  plat::DialogRobot robot;
  HWND hDlg = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hDlg, nullptr);
  g_pfnDialogProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingDialogProc)));
  const auto kfnMake = [&](LPCWSTR pszClass, int id, DWORD dwStyle, LPCWSTR pszText) {
    return CreateWindowExW(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 80, 16, hDlg,
                           reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
  };
  HWND hName = kfnMake(u"EDIT", kFirst, WS_TABSTOP, u"abc");
  kfnMake(u"STATIC", kQuiet, 0, u"Label");
  HWND hButton = kfnMake(u"BUTTON", kButton, WS_TABSTOP, u"Go");
  kfnMake(u"EDIT", kSecond, WS_TABSTOP | WS_DISABLED, u"");
  HWND hCombo = kfnMake(u"COMBOBOX", kCombo, WS_TABSTOP | CBS_DROPDOWN, u"");
  COMBOBOXINFO cbi{};
  cbi.cbSize = sizeof(cbi);
  ASSERT_TRUE(GetComboBoxInfo(hCombo, &cbi));
  struct Step {
    const char* pszName;
    std::function<void()> fnDo;
    HWND hFocusAfter;
    std::vector<std::pair<int, int>> vCommands;
  };
  const auto kfnTab = [&](bool fShift) {
    return [&robot, hDlg, fShift] {
      plat::SetKeyDownForTesting(VK_SHIFT, fShift);
      robot.PressKey(hDlg, VK_TAB);
      plat::SetKeyDownForTesting(VK_SHIFT, false);
    };
  };
  const std::vector<Step> kSteps = {
      {"Tab into the dialog", kfnTab(false), hName, {{kFirst, EN_SETFOCUS}}},
      {"Tab past the label", kfnTab(false), hButton, {{kFirst, EN_KILLFOCUS}}},
      {"Tab past the disabled edit", kfnTab(false), cbi.hwndItem, {{kCombo, CBN_SETFOCUS}}},
      {"Tab round to the first", kfnTab(false), hName, {{kCombo, CBN_KILLFOCUS}, {kFirst, EN_SETFOCUS}}},
      {"Shift+Tab back round", kfnTab(true), cbi.hwndItem, {{kFirst, EN_KILLFOCUS}, {kCombo, CBN_SETFOCUS}}},
      {"WM_NEXTDLGCTL to the button",
       [&] { SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hButton), TRUE); }, hButton,
       {{kCombo, CBN_KILLFOCUS}}},
      {"WM_NEXTDLGCTL to the previous", [&] { SendMessageW(hDlg, WM_NEXTDLGCTL, 1, FALSE); }, hName,
       {{kFirst, EN_SETFOCUS}}},
  };
  for (const Step& k : kSteps) {
    SCOPED_TRACE(k.pszName);
    k.fnDo();
    EXPECT_EQ(GetFocus(), k.hFocusAfter);
    std::vector<std::pair<int, int>> v;
    for (const Heard& kh : Take())
      if (kh.uMsg == WM_COMMAND) v.emplace_back(kh.id, kh.iCode);
    EXPECT_EQ(v, k.vCommands);
  }
  DWORD dwStart = 9, dwEnd = 9;
  SendMessageW(hName, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  EXPECT_EQ(dwStart, 0u);
  EXPECT_EQ(dwEnd, 3u) << "the edit entered has its text selected";
  SetFocus(nullptr);
  DestroyWindow(hDlg);
}

}  // namespace uifocustest
