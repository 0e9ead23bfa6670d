/*
 * Runs a modeless dialog, a progress bar, a timer, a list view, dialog base units and the system
 * menu through their Win32 calls and checks the answers. The dialog test loads its resources from
 * a text file written to a temporary folder, then runs the dialog and its message loop on a second
 * thread while the test thread presses keys and drops files. SeenProc notes what reaches the
 * dialog in a Seen that the test compares afterwards. The remaining tests work on windows of their
 * own thread and load no resource file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DialogRobot.h"
#include "DialogWords.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiDialogUnits.h"
#include "UiSystemMenu.h"
#include "UiProgress.h"

namespace uimodelesstest {

// Packs three bytes into a 24-bit number and cuts it into four 6-bit indexes into the alphabet.
// One byte "M" (0x4D) gives indexes 19 and 16, then padding: "TQ==". In this form the tabs and
// newlines of a resource's text can't be mistaken for those that separate the outer file's fields
// and lines.
std::string ModelessBase64(const std::string& krs) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < krs.size(); i += 3) {
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over its
    // neighbours. Bytes past the end count as 0.
    const unsigned n = (static_cast<unsigned char>(krs[i]) << 16) |
                       (i + 1 < krs.size() ? static_cast<unsigned char>(krs[i + 1]) << 8 : 0) |
                       (i + 2 < krs.size() ? static_cast<unsigned char>(krs[i + 2]) : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    // A last group of one byte ends in two '=', a group of two bytes in one.
    out += i + 1 < krs.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < krs.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Holds what SeenProc received, in order of arrival. The window keeps only a pointer to it, so it
// must outlive the dialog.
struct Seen {
  std::vector<WORD> vCommands;
  std::vector<std::u16string> vDropped;
};

// Finds its Seen through the window's user data, which WM_INITDIALOG fills from the last argument
// of CreateDialogParamW.
INT_PTR SeenProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<Seen*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  if (uMsg == WM_INITDIALOG) {
    SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
    // TRUE lets the dialog manager give the focus to the first tab stop, the edit.
    return TRUE;
  }
  // A message that comes before WM_INITDIALOG finds the user data still 0 and is left to the
  // default handling.
  if (p == nullptr) return FALSE;
  // Only the id is kept, not the notification code in the high word, so an edit's focus notice and
  // a button's click are both recorded as a bare id.
  if (uMsg == WM_COMMAND) p->vCommands.push_back(LOWORD(wParam));
  if (uMsg == WM_DROPFILES) {
    const auto kh = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    for (UINT i = 0; i < DragQueryFileW(kh, 0xFFFFFFFFu, nullptr, 0); ++i) {
      WCHAR sz[64] = {};
      DragQueryFileW(kh, i, sz, 64);
      p->vDropped.emplace_back(sz);
    }
    // This frees the drop handle, so it has to follow the last query.
    DragFinish(kh);
  }
  return uMsg == WM_COMMAND || uMsg == WM_DROPFILES;
}

class UiModelessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "platui-modeless-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so templ holds the real path only
    // after this call.
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadLibraryW reads it. #5 and #9 are the numbers of RT_DIALOG and RT_ACCELERATOR; the
    // name follows, then the encoded text.
    std::ofstream(m_folder + "/m.rsrc", std::ios::binary)
        << "ORDAN-RESOURCES\t1\n"
        << "R\t#5\t#300\t"
        << ModelessBase64("DIALOG\t0\t0\t100\t60\tWS_POPUP|WS_VISIBLE|WS_CAPTION\tMain\n"
                          "CONTROL\t10\tEDIT\tWS_VISIBLE|WS_TABSTOP\t5\t5\t60\t12\t\n"
                          "CONTROL\t11\tBUTTON\tWS_VISIBLE|BS_DEFPUSHBUTTON\t5\t20\t40\t14\tGo\n")
        << "\n"
        << "R\t#9\t#151\t" << ModelessBase64("# keys\nACCEL\tN\tVIRTKEY|CONTROL\t100\nACCEL\t112\tVIRTKEY\t101\n") << "\n"
        << "R\t#9\t#152\t" << ModelessBase64("ACCEL\tN\tBOGUS\t100\n") << "\n";
    m_hModule = LoadLibraryW(plat::ToWindowsPath(m_folder + "/m.rsrc").c_str());
    ASSERT_NE(m_hModule, nullptr);
  }
  void TearDown() override {
    // The module is let go before its file is removed.
    FreeLibrary(m_hModule);
    std::filesystem::remove_all(m_folder);
  }
  std::string m_folder;
  HMODULE m_hModule = nullptr;
};

TEST_F(UiModelessTest, AModelessDialogTakesAcceleratorsKeysAndDroppedFiles) {
  EXPECT_EQ(nullptr, LoadAcceleratorsW(m_hModule, MAKEINTRESOURCEW(152))) << "an unknown flag";
  // SetUp writes no table 153.
  EXPECT_EQ(nullptr, LoadAcceleratorsW(m_hModule, MAKEINTRESOURCEW(153)));
  plat::DialogRobot robot;
  Seen oSeen;
  // The dialog is created, served and destroyed on this thread, because a window's messages go to
  // the thread that made it. The test thread stays free to act as the user.
  std::thread t([&] {
    HACCEL hAccel = LoadAcceleratorsW(m_hModule, MAKEINTRESOURCEW(151));
    HWND hDlg = CreateDialogParamW(m_hModule, MAKEINTRESOURCEW(300), nullptr, SeenProc, reinterpret_cast<LPARAM>(&oSeen));
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      // Accelerators come first, so Ctrl+N and F1 become commands before the dialog's own key
      // handling sees them. A message taken by either call must not be dispatched a second time.
      if (TranslateAcceleratorW(hDlg, hAccel, &msg) || IsDialogMessageW(hDlg, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DestroyWindow(hDlg);
    DestroyAcceleratorTable(hAccel);
  });
  const HWND kh = robot.WaitForDialog(300);
  ASSERT_NE(nullptr, kh);
  plat::PressQueuedKey(kh, 'N', true);
  plat::PressQueuedKey(kh, 'N', false);  // no Ctrl: no command
  // F1 is key 112 in the table and yields 101. The command goes to the dialog even though the key
  // was pressed in the edit.
  plat::PressQueuedKey(GetDlgItem(kh, 10), VK_F1, false);
  // Return presses the default button, 11, though the edit has the key; Escape below becomes
  // IDCANCEL.
  plat::PressQueuedKey(GetDlgItem(kh, 10), VK_RETURN, false);
  plat::PressQueuedKey(kh, VK_ESCAPE, false);
  // The edit, the first tab stop, tells it took the focus as the dialog opened.
  EXPECT_EQ((std::vector<WORD>{10, 100, 101, 11, IDCANCEL}), oSeen.vCommands);
  EXPECT_GE(0, GetKeyState(VK_CONTROL)) << "Ctrl is up again";
  EXPECT_FALSE(plat::DropFiles(kh, {u"C:\\a"})) << "the dialog does not accept files";
  // WM_NULL has no effect of its own, but a message sent to another thread returns only once that
  // thread has handled it.
  SendMessageW(kh, WM_NULL, 0, 0);
  DragAcceptFiles(kh, TRUE);
  EXPECT_TRUE(plat::DropFiles(kh, {u"C:\\a", u"C:\\b"}));
  EXPECT_EQ((std::vector<std::u16string>{u"C:\\a", u"C:\\b"}), oSeen.vDropped);
  // WM_QUIT makes GetMessageW return 0, which ends the loop; the thread then destroys the dialog
  // that WaitForClose waits for.
  PostMessageW(kh, WM_QUIT, 0, 0);
  PostThreadMessageW(GetWindowThreadProcessId(kh, nullptr), WM_QUIT, 0, 0);
  EXPECT_TRUE(robot.WaitForClose(kh));
  // The thread uses oSeen by reference, so it has to end before this scope does.
  t.join();
}

TEST(UiProgress, StepsStayInsideTheRangeAndAnswerThePositionBefore) {
  plat::EnsureProgressClass();
  HWND h = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, h);
  SendMessageW(h, PBM_SETRANGE32, 0, 200);
  // Each row starts from the position the row before it left, so their order matters. From 150,
  // adding 100 would give 250 and stops at 200; setting -5 stops at 0; PBM_STEPIT then adds the
  // default step of 10.
  struct {
    UINT uMsg;
    WPARAM w;
    LRESULT lBefore;
    LRESULT lAfter;
  } kaSteps[] = {{PBM_DELTAPOS, 150, 0, 150}, {PBM_DELTAPOS, 100, 150, 200}, {PBM_SETPOS, 199, 200, 199},
                 {PBM_SETPOS, static_cast<WPARAM>(-5), 199, 0}, {PBM_STEPIT, 0, 0, 10}};
  for (const auto& kro : kaSteps) {
    EXPECT_EQ(kro.lBefore, SendMessageW(h, kro.uMsg, kro.w, 0));
    EXPECT_EQ(kro.lAfter, SendMessageW(h, PBM_GETPOS, 0, 0));
  }
  // With wParam 0 the answer is the upper limit.
  EXPECT_EQ(200, SendMessageW(h, PBM_GETRANGE, 0, 0));
  DestroyWindow(h);
}

TEST(UiProgress, ATimerPostsUntilItIsKilled) {
  HWND h = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(7u, SetTimer(h, 7, 10, nullptr));
  MSG msg{};
  // Skips other messages and blocks until the timer fires; its id then comes in wParam.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) {
  }
  EXPECT_EQ(7u, msg.wParam);
  EXPECT_TRUE(KillTimer(h, 7));
  EXPECT_FALSE(KillTimer(h, 7));
  // Without a window or a callback no timer is expected, hence the 0.
  EXPECT_EQ(0u, SetTimer(nullptr, 1, 10, nullptr));
  DestroyWindow(h);
}

// A parent window that logs its list's notifications. The log is static because a window procedure
// has no object to keep it in.
struct ModelessListParent {
  static LRESULT Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_NOTIFY) {
      const auto* kp = reinterpret_cast<const NMLISTVIEW*>(lParam);
      // A column click is stored as 1000 plus the column, so column 1 gives 1001. The other list
      // view codes are negative as int and can't collide with these. iSubItem is read only for the
      // click, since other notifications may share no more than the header.
      s_vCodes.push_back(kp->hdr.code == LVN_COLUMNCLICK ? 1000 + kp->iSubItem : static_cast<int>(kp->hdr.code));
      return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
  static inline std::vector<int> s_vCodes;
};

TEST(UiListInput, SelectionsAndHeaderClicksReachTheParent) {
  plat::EnsureListViewClass();
  using Parent = ModelessListParent;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Parent::Proc;
  wc.lpszClassName = u"ModelessListParent";
  RegisterClassExW(&wc);
  HWND hParent = CreateWindowExW(0, u"ModelessListParent", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, here 5.
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 100, 100, hParent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(5)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    item.lParam = i;
    SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  plat::SelectListRows(hList, {0, 2});
  EXPECT_EQ(2, SendMessageW(hList, LVM_GETSELECTEDCOUNT, 0, 0));
  // Drops what inserting and selecting rows may have reported, leaving only the click.
  Parent::s_vCodes.clear();
  plat::ClickListColumn(hList, 1);
  EXPECT_EQ((std::vector<int>{1001}), Parent::s_vCodes);
  // Destroying the parent takes the list with it; the class can be unregistered only once no
  // window uses it.
  DestroyWindow(hParent);
  UnregisterClassW(u"ModelessListParent", nullptr);
}

}  // namespace uimodelesstest

// A dialog maps its units with its own font's base units.
TEST(UiDialogUnits, OnlyADialogTakesPositiveBaseUnits) {
  HWND hPlain = CreateWindowExW(0, u"Static", u"plain", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hPlain, nullptr);
  EXPECT_FALSE(plat::SetDialogBaseUnits(hPlain, 7, 15));
  EXPECT_FALSE(plat::SetDialogBaseUnits(nullptr, 7, 15));
  // 4 by 8 dialog units are one base unit each way: a dialog with base units 7 and 15 would get 7
  // by 15, but a plain window is refused.
  RECT rc{0, 0, 4, 8};
  EXPECT_FALSE(MapDialogRect(hPlain, &rc));
  DestroyWindow(hPlain);
}

// A window's system menu: the standard entries, the caller's additions, a
// revert, and a choice posted as WM_SYSCOMMAND.
TEST(UiSystemMenu, KeepsItsEntriesUntilRevertedAndPostsTheChoice) {
  EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
  HWND hWnd = CreateWindowExW(0, u"Static", u"w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  HMENU hMenu = GetSystemMenu(hWnd, FALSE);
  ASSERT_NE(hMenu, nullptr);
  EXPECT_EQ(GetMenuItemCount(hMenu), 7);
  EXPECT_EQ(GetMenuItemID(hMenu, 6), SC_CLOSE);
  // The id 16 leaves the low four bits clear, as Windows uses those bits of a WM_SYSCOMMAND wParam
  // itself.
  AppendMenuW(hMenu, MF_STRING, 16, u"About");
  EXPECT_EQ(GetSystemMenu(hWnd, FALSE), hMenu);
  EXPECT_EQ(GetMenuItemCount(hMenu), 8);
  EXPECT_TRUE(plat::ChooseSystemMenuItem(hWnd, 16));
  MSG msg{};
  // Finding the message in the queue shows that the choice was posted, not sent.
  ASSERT_TRUE(PeekMessageW(&msg, hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 16u);
  // TRUE discards the changed menu and returns null, so hMenu must not be used from here on.
  EXPECT_EQ(GetSystemMenu(hWnd, TRUE), nullptr);
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hWnd, FALSE)), 7);
  EXPECT_FALSE(plat::ChooseSystemMenuItem(hWnd, 16));
  DestroyWindow(hWnd);
}

// The system menu's entries speak the user's UI language as the system words
// them; a language with no words of its own gets the English ones.
TEST(UiSystemMenu, ItsEntriesFollowTheUserInterfaceLanguage) {
  using Texts = std::vector<std::u16string>;
  const Texts kvEnglish = {u"&Restore", u"&Move", u"&Size", u"Mi&nimize", u"Ma&ximize", u"", u"&Close\tAlt+F4"};
  const Texts kvGerman = {u"&Wiederherstellen", u"&Verschieben", u"&Gr\u00F6\u00DFe \u00E4ndern", u"Mi&nimieren",
                          u"Ma&ximieren", u"", u"&Schlie\u00DFen\tAlt+F4"};
  // The low ten bits of a LANGID are the primary language. 0x0C07 and 0x0407 both have 7 there and
  // share the German words; 0x040C has 0x0C and falls back to English.
  const std::pair<LANGID, const Texts*> kaCases[] = {
      {0x0409, &kvEnglish}, {0x0407, &kvGerman}, {0x0C07, &kvGerman}, {0x040C, &kvEnglish}};
  const uitest::UiLanguageReset kReset;
  for (const auto& [kwLanguage, kpvExpected] : kaCases) {
    SCOPED_TRACE(kwLanguage);
    plat::SetUILanguagesForTesting(kwLanguage, kwLanguage);
    // A new window for each language gets a menu made after the language was set.
    HWND hWnd = CreateWindowExW(0, u"Static", u"w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HMENU hMenu = GetSystemMenu(hWnd, FALSE);
    ASSERT_NE(hMenu, nullptr);
    Texts vShown;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
      // The separator has no text, so its buffer stays empty and matches the u"" in the lists.
      WCHAR sz[64] = {};
      GetMenuStringW(hMenu, static_cast<UINT>(i), sz, 64, MF_BYPOSITION);
      vShown.emplace_back(sz);
    }
    EXPECT_EQ(vShown, *kpvExpected);
    DestroyWindow(hWnd);
  }
}
