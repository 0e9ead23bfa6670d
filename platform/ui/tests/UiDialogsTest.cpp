#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DialogInternals.h"
#include "DialogRobot.h"
#include "GdiSurface.h"
#include "LastError.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"

namespace {

constexpr UINT kSavedJobDialog = 1085;
constexpr UINT kBrokenDialog = 1086;
constexpr UINT kPasscodeDialog = 104;
constexpr int kJobName = 1079, kPasscode = 1019, kUser = 1023, kPublic = 1072, kPrivate = 1073, kPrintAndSave = 1071,
              kFormat = 1082, kPicture = 1027, kOk = 1039;

const char kTemplate[] =
    "DIALOG\t0\t0\t200\t120\tWS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME\tSaved Job\n"
    "# controls in tab order\n"
    "CONTROL\t1029\tSTATIC\tWS_VISIBLE\t7\t7\t60\t8\tJob Name:\n"
    "CONTROL\t1079\tCOMBOBOX\tWS_VISIBLE|WS_TABSTOP|CBS_DROPDOWN|CBS_AUTOHSCROLL\t70\t5\t120\t60\t\n"
    "CONTROL\t1019\tEDIT\tWS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_PASSWORD|ES_NUMBER\t70\t25\t60\t12\t\n"
    "CONTROL\t1023\tEDIT\tWS_VISIBLE|WS_DISABLED|ES_READONLY\t70\t40\t60\t12\t\n"
    "CONTROL\t1072\tBUTTON\tWS_VISIBLE|WS_GROUP|BS_AUTORADIOBUTTON\t7\t55\t50\t10\tPublic\n"
    "CONTROL\t1073\tBUTTON\tWS_VISIBLE|BS_AUTORADIOBUTTON\t60\t55\t50\t10\tPrivate\n"
    "CONTROL\t1071\tBUTTON\tWS_VISIBLE|WS_GROUP|BS_AUTOCHECKBOX\t7\t68\t80\t10\tPrint and Save\n"
    "CONTROL\t1082\tCOMBOBOX\tWS_VISIBLE|CBS_DROPDOWNLIST\t100\t68\t80\t60\t\n"
    "CONTROL\t1027\tSTATIC\tWS_VISIBLE|SS_BITMAP\t170\t25\t20\t20\t#106\n"
    "CONTROL\t1039\tBUTTON\tWS_VISIBLE|WS_TABSTOP|WS_GROUP|BS_DEFPUSHBUTTON\t80\t100\t50\t14\tOK\n"
    "CONTROL\t2\tBUTTON\tWS_VISIBLE|WS_TABSTOP\t140\t100\t50\t14\tCancel\n";

std::string Base64(const std::string& krs) {
  static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < krs.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(krs[i]) << 16) |
                       (i + 1 < krs.size() ? static_cast<unsigned char>(krs[i + 1]) << 8 : 0) |
                       (i + 2 < krs.size() ? static_cast<unsigned char>(krs[i + 2]) : 0);
    out += k[(n >> 18) & 63];
    out += k[(n >> 12) & 63];
    out += i + 1 < krs.size() ? k[(n >> 6) & 63] : '=';
    out += i + 2 < krs.size() ? k[n & 63] : '=';
  }
  return out;
}

// What the test dialog saw and answered.
struct Record {
  std::vector<std::pair<int, int>> vCommands;  // id, notification
  std::u16string strJobName;
  bool fForegroundMessage = false;
  bool fFilterRestored = false;
  HWND hDlg = nullptr;
};

WNDPROC g_pfnPreviousEdit = nullptr;
bool* g_pfRestored = nullptr;

// Refuses the characters a job name may not hold, as the prompts' filters do.
LRESULT JobNameFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_CHAR && std::u16string(u"\\/:*?\"<>|").find(static_cast<char16_t>(wParam)) != std::u16string::npos)
    return 0;
  if (uMsg == WM_DESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnPreviousEdit));
    if (g_pfRestored != nullptr) *g_pfRestored = true;
  }
  return CallWindowProcW(g_pfnPreviousEdit, hwnd, uMsg, wParam, lParam);
}

INT_PTR TestDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Record* p = reinterpret_cast<Record*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  switch (uMsg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
      p = reinterpret_cast<Record*>(lParam);
      p->hDlg = hDlg;
      SetWindowTextW(hDlg, u"Saved Job Prompt");
      SendDlgItemMessageW(hDlg, kJobName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"<Document Name>"));
      SendDlgItemMessageW(hDlg, kJobName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Report"));
      SetDlgItemTextW(hDlg, kJobName, u"<Document Name>");
      SendDlgItemMessageW(hDlg, kJobName, CB_LIMITTEXT, 20, 0);
      COMBOBOXINFO cbi{};
      cbi.cbSize = sizeof(cbi);
      if (GetComboBoxInfo(GetDlgItem(hDlg, kJobName), &cbi)) {
        g_pfRestored = &p->fFilterRestored;
        g_pfnPreviousEdit = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(cbi.hwndItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(JobNameFilter)));
      }
      SendDlgItemMessageW(hDlg, kPasscode, EM_LIMITTEXT, 4, 0);
      SetDlgItemTextW(hDlg, kUser, u"alice");
      CheckRadioButton(hDlg, kPublic, kPrivate, kPublic);
      for (LPCWSTR psz : {u"PDF", u"PostScript", u"PCL"})
        SendDlgItemMessageW(hDlg, kFormat, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
      SendDlgItemMessageW(hDlg, kFormat, CB_SETCURSEL, 0, 0);
      EnableWindow(GetDlgItem(hDlg, kOk), FALSE);
      PostMessageW(hDlg, WM_APP + 100, 0, 0);
      p->vCommands.clear();  // what initialisation caused is not the user's
      return TRUE;
    }
    case WM_APP + 100:
      p->fForegroundMessage = true;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      p->vCommands.emplace_back(id, code);
      if (id == kJobName && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE))
        EnableWindow(GetDlgItem(hDlg, kOk), GetWindowTextLengthW(GetDlgItem(hDlg, kJobName)) > 0);
      if (id == kOk || id == IDCANCEL) {
        WCHAR sz[257];
        GetDlgItemTextW(hDlg, kJobName, sz, 257);
        p->strJobName = sz;
        EndDialog(hDlg, id);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

class UiDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "platui-dlg-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
    std::ofstream(m_folder + "/dlg.rsrc", std::ios::binary)
        << "ORDAN-RESOURCES\t1\n"
        << "R\t#5\t#" << kSavedJobDialog << "\t" << Base64(kTemplate) << "\n"
        << "R\t#5\t#" << kPasscodeDialog << "\t"
        << Base64("DIALOG\t0\t0\t100\t40\tWS_CAPTION\tSecure Print\n"
                  "CONTROL\t1019\tEDIT\tWS_VISIBLE|WS_TABSTOP|ES_PASSWORD\t5\t5\t60\t12\t\n"
                  "CONTROL\t1\tBUTTON\tWS_VISIBLE|BS_DEFPUSHBUTTON\t5\t20\t40\t14\tOK\n")
        << "\n"
        << "R\t#5\t#" << kBrokenDialog << "\t" << Base64("CONTROL\t1\tEDIT\t0\t0\t0\t1\t1\t\n") << "\n";
    m_hModule = LoadLibraryW(plat::ToWindowsPath(m_folder + "/dlg.rsrc").c_str());
    ASSERT_NE(m_hModule, nullptr);
    plat::TakeRecordedBeeps();
  }
  void TearDown() override {
    FreeLibrary(m_hModule);
    std::filesystem::remove_all(m_folder);
  }

  // Runs the saved-job dialog on a thread of its own while the robot works.
  template <typename F>
  INT_PTR Run(Record& rRecord, F fnRobot) {
    plat::DialogRobot robot;
    INT_PTR nResult = -7;
    std::thread t([&] {
      nResult = DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(kSavedJobDialog), nullptr, TestDialogProc,
                                reinterpret_cast<LPARAM>(&rRecord));
    });
    HWND hDlg = robot.WaitForDialog(kSavedJobDialog);
    EXPECT_NE(hDlg, nullptr);
    if (hDlg != nullptr) {
      fnRobot(robot, hDlg);
      EXPECT_TRUE(robot.WaitForClose(hDlg));
    }
    t.join();
    return nResult;
  }

  std::string m_folder;
  HMODULE m_hModule = nullptr;
};

TEST(DialogTemplateTest, ParsesTheTextFormAndRefusesFaults) {
  uidialogs::DialogTemplate t;
  ASSERT_TRUE(uidialogs::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(kTemplate), sizeof(kTemplate) - 1, t));
  EXPECT_EQ(t.strCaption, u"Saved Job");
  ASSERT_EQ(t.vControls.size(), 11u);
  EXPECT_EQ(t.vControls[2].id, kPasscode);
  EXPECT_EQ(t.vControls[2].dwStyle, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_NUMBER);
  EXPECT_EQ(t.vControls[8].strText, u"#106");
  const std::string kHead = "DIALOG\t0\t0\t10\t10\t0x80C00000\tA\n";
  std::string strMany = kHead;
  for (int i = 0; i < 257; ++i) strMany += "CONTROL\t" + std::to_string(i) + "\tSTATIC\t0\t0\t0\t1\t1\tx\n";
  const std::vector<std::pair<std::string, bool>> kCases = {
      {kHead, true},
      {kHead + "CONTROL\t-1\tstatic\t0\t0\t0\t1\t1\tx\n", false},       // class names are upper case
      {kHead + "CONTROL\t7\tLISTBOX\t0\t0\t0\t1\t1\tx\n", false},       // no such control here
      {kHead + "CONTROL\t7\tEDIT\tES_FANCY\t0\t0\t1\t1\t\n", false},     // unknown style name
      {kHead + "CONTROL\t7\tEDIT\t0x1G\t0\t0\t1\t1\t\n", false},         // bad hexadecimal
      {kHead + "CONTROL\t7\tEDIT\t0\t0\t0\t1\t1\n", false},              // a field missing
      {kHead + "CONTROL\t70000\tEDIT\t0\t0\t0\t1\t1\t\n", false},        // id out of range
      {kHead + "CONTROL\t7\tEDIT\t0\t-1\t0\t1\t1\t\n", false},           // negative position
      {kHead + "CONTROL\t7\tSTATIC\t0\t0\t0\t1\t1\ta\x01" "b\n", false}, // control character
      {kHead + "CONTROL\t7\tSTATIC\t0\t0\t0\t1\t1\t\xC0\xAF\n", false},  // overlong UTF-8
      {"CONTROL\t7\tEDIT\t0\t0\t0\t1\t1\t\n" + kHead, false},           // control before the dialog
      {kHead + "CONTROL\t7\tSTATIC\tWS_VISIBLE\t0\t0\t1\t1\t" + std::string(512, 'x') + "\n", true},
      {kHead + "CONTROL\t7\tSTATIC\tWS_VISIBLE\t0\t0\t1\t1\t" + std::string(513, 'x') + "\n", false},  // longer than the binary form holds
      {"DIALOG\t0\t0\t10\t10\t0x80C00000\t" + std::string(513, 'c') + "\n", false},
      {kHead + kHead, false},
      {"", false},
      {strMany, false},
  };
  for (const auto& [krs, fValid] : kCases)
    EXPECT_EQ(uidialogs::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(krs.data()), krs.size(), t), fValid)
        << krs.substr(0, 80);
}

// A control id is a word: 0xFFFF (and -1 in the text form) is no id, every
// other value reads back as itself, ids from 32768 up included.
TEST(DialogTemplateTest, ControlIdsReadBackUnchangedThroughTheBinaryForm) {
  const std::string kHead = "DIALOG\t0\t0\t10\t10\t0x80C00000\tA\n";
  struct Case {
    const char* pszId;
    int iId;
  };
  for (const Case& k : {Case{"-1", -1}, Case{"0", 0}, Case{"7", 7}, Case{"32767", 32767}, Case{"32768", 32768},
                        Case{"51429", 51429}, Case{"60000", 60000}, Case{"65534", 65534}, Case{"65535", -1}}) {
    SCOPED_TRACE(k.pszId);
    const std::string kstr = kHead + "CONTROL\t" + k.pszId + "\tSTATIC\tWS_VISIBLE\t0\t0\t1\t1\tx\n";
    uidialogs::DialogTemplate t, tBack;
    ASSERT_TRUE(uidialogs::ParseDialogTemplate(reinterpret_cast<const uint8_t*>(kstr.data()), kstr.size(), t));
    EXPECT_EQ(t.vControls[0].id, k.iId);
    const std::vector<uint8_t> kv = uidialogs::WriteDialogTemplateEx(t);
    ASSERT_TRUE(uidialogs::ParseBinaryDialogTemplate(kv.data(), kv.size(), tBack));
    EXPECT_EQ(tBack.vControls[0].id, k.iId);
  }
}

TEST_F(UiDialogsTest, WithoutAnInteractiveDesktopOrTemplateNoDialogIsMade) {
  Record record;
  EXPECT_EQ(DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(kSavedJobDialog), nullptr, TestDialogProc,
                            reinterpret_cast<LPARAM>(&record)),
            -1);
  EXPECT_EQ(record.hDlg, nullptr);
  plat::DialogRobot robot;
  EXPECT_EQ(DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(4242), nullptr, TestDialogProc, 0), -1);
  EXPECT_EQ(DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(kBrokenDialog), nullptr, TestDialogProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(UiDialogsTest, TypingThroughASubclassedComboEditAndConfirming) {
  Record record;
  const INT_PTR n = Run(record, [&](plat::DialogRobot& robot, HWND hDlg) {
    EXPECT_EQ(robot.Text(hDlg), u"Saved Job Prompt");
    EXPECT_EQ(robot.Text(hDlg, kJobName), u"<Document Name>");
    EXPECT_EQ(robot.Items(hDlg, kJobName), (std::vector<std::u16string>{u"<Document Name>", u"Report"}));
    EXPECT_EQ(robot.Limit(hDlg, kJobName), 20u);
    EXPECT_FALSE(robot.IsEnabled(hDlg, kOk));
    EXPECT_FALSE(robot.Click(hDlg, kOk));  // a disabled button takes no click
    robot.PressKey(hDlg, VK_RETURN);       // nor does Enter press it
    EXPECT_TRUE(robot.Type(hDlg, kJobName, u"a:b*c"));
    EXPECT_EQ(robot.Text(hDlg, kJobName), u"abc");
    EXPECT_TRUE(robot.IsEnabled(hDlg, kOk));
    EXPECT_TRUE(robot.Type(hDlg, kJobName, std::u16string(1, VK_BACK)));
    EXPECT_TRUE(robot.Paste(hDlg, kJobName, u"def\r\nsecond line"));
    EXPECT_EQ(robot.Text(hDlg, kJobName), u"abdef");
    EXPECT_TRUE(robot.Pick(hDlg, kJobName, 1));
    EXPECT_EQ(robot.Text(hDlg, kJobName), u"Report");
    EXPECT_EQ(robot.Selection(hDlg, kJobName), 1);
    robot.PressKey(hDlg, VK_RETURN);
  });
  EXPECT_EQ(n, kOk);
  EXPECT_EQ(record.strJobName, u"Report");
  EXPECT_TRUE(record.fForegroundMessage);
  EXPECT_TRUE(record.fFilterRestored);
  // The box, the first tab stop, takes the focus as the dialog opens. Each typed or pasted change of
  // the edit reaches the dialog as the combo's update and change; the pick closes the dropped list as a
  // mouse choice does.
  const std::vector<std::pair<int, int>> kExpected = {
      {kJobName, CBN_SETFOCUS},
      {kJobName, CBN_EDITUPDATE}, {kJobName, CBN_EDITCHANGE}, {kJobName, CBN_EDITUPDATE}, {kJobName, CBN_EDITCHANGE},
      {kJobName, CBN_EDITUPDATE}, {kJobName, CBN_EDITCHANGE}, {kJobName, CBN_EDITUPDATE}, {kJobName, CBN_EDITCHANGE},
      {kJobName, CBN_EDITUPDATE}, {kJobName, CBN_EDITCHANGE}, {kJobName, CBN_SELENDOK},   {kJobName, CBN_CLOSEUP},
      {kJobName, CBN_SELCHANGE},  {kOk, BN_CLICKED}};
  EXPECT_EQ(record.vCommands, kExpected);
}

TEST_F(UiDialogsTest, EditsKeepLimitsPasswordsDigitsAndReadOnly) {
  Record record;
  Run(record, [&](plat::DialogRobot& robot, HWND hDlg) {
    EXPECT_EQ(SendMessageW(GetDlgItem(hDlg, kPasscode), EM_GETPASSWORDCHAR, 0, 0), u'*');
    EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"1a2b"));
    EXPECT_EQ(robot.Text(hDlg, kPasscode), u"12");  // the password edit still answers its text
    EXPECT_TRUE(robot.Paste(hDlg, kPasscode, u"3x"));
    EXPECT_EQ(robot.Text(hDlg, kPasscode), u"12");  // not digits: refused whole
    EXPECT_TRUE(robot.Paste(hDlg, kPasscode, u"3456"));
    EXPECT_EQ(robot.Text(hDlg, kPasscode), u"1234");  // cut at the limit of 4
    EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"9"));
    EXPECT_EQ(robot.Text(hDlg, kPasscode), u"1234");
    ASSERT_TRUE(robot.SetSelection(hDlg, kPasscode, 1, 3));
    EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"0"));
    EXPECT_EQ(robot.Text(hDlg, kPasscode), u"104");
    DWORD dwStart = 0, dwEnd = 0;
    SendMessageW(GetDlgItem(hDlg, kPasscode), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, 2u);
    EXPECT_EQ(dwEnd, 2u);
    EXPECT_EQ(robot.Text(hDlg, kUser), u"alice");
    EXPECT_FALSE(robot.Type(hDlg, kUser, u"x"));  // disabled
    EnableWindow(GetDlgItem(hDlg, kUser), TRUE);
    EXPECT_TRUE(robot.Type(hDlg, kUser, u"x"));
    EXPECT_EQ(robot.Text(hDlg, kUser), u"alice");  // read-only
    robot.CloseBox(hDlg);
  });
  int cMaxText = 0;
  for (const auto& kv : record.vCommands) cMaxText += kv.second == EN_MAXTEXT ? 1 : 0;
  EXPECT_EQ(cMaxText, 2);  // the cut paste and the refused ninth digit
}

TEST_F(UiDialogsTest, ButtonsListsAndCancelling) {
  struct Case {
    const char* pszName;
    std::function<void(plat::DialogRobot&, HWND)> fnEnd;
  };
  const std::vector<Case> kEnds = {
      {"Cancel button", [](plat::DialogRobot& r, HWND h) { EXPECT_TRUE(r.Click(h, IDCANCEL)); }},
      {"Escape", [](plat::DialogRobot& r, HWND h) { r.PressKey(h, VK_ESCAPE); }},
      {"close box", [](plat::DialogRobot& r, HWND h) { r.CloseBox(h); }},
  };
  for (const Case& k : kEnds) {
    Record record;
    const INT_PTR n = Run(record, [&](plat::DialogRobot& robot, HWND hDlg) {
      EXPECT_TRUE(robot.IsChecked(hDlg, kPublic));
      EXPECT_TRUE(robot.Click(hDlg, kPrivate));
      EXPECT_TRUE(robot.IsChecked(hDlg, kPrivate));
      EXPECT_FALSE(robot.IsChecked(hDlg, kPublic));
      EXPECT_TRUE(robot.Click(hDlg, kPrintAndSave));
      EXPECT_TRUE(robot.IsChecked(hDlg, kPrivate));  // another group
      EXPECT_TRUE(robot.IsChecked(hDlg, kPrintAndSave));
      EXPECT_TRUE(robot.Click(hDlg, kPrintAndSave));
      EXPECT_FALSE(robot.IsChecked(hDlg, kPrintAndSave));
      EXPECT_TRUE(robot.Type(hDlg, kFormat, u"p"));  // a drop-down list picks by first letter
      EXPECT_EQ(robot.Selection(hDlg, kFormat), 1);
      EXPECT_EQ(robot.Text(hDlg, kFormat), u"PostScript");
      EXPECT_EQ(SendDlgItemMessageW(hDlg, kFormat, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(u"pcl")),
                2);
      ShowWindow(GetDlgItem(hDlg, kPrintAndSave), SW_HIDE);
      EXPECT_FALSE(robot.Click(hDlg, kPrintAndSave));  // hidden
      EXPECT_FALSE(robot.IsVisible(hDlg, kPrintAndSave));
      EXPECT_EQ(robot.Style(hDlg, kPicture) & SS_TYPEMASK, SS_BITMAP);
      EXPECT_EQ(robot.PictureName(hDlg, kPicture), u"#106");
      k.fnEnd(robot, hDlg);
    });
    EXPECT_EQ(n, IDCANCEL) << k.pszName;
    // The focus goes from the name box to the button clicked, and to the format list typed in; a click
    // on Cancel takes it from there, Escape and the close box leave it.
    std::vector<std::pair<int, int>> vExpected = {{kJobName, CBN_SETFOCUS}, {kJobName, CBN_KILLFOCUS},
                                                  {kPrivate, BN_CLICKED},   {kPrintAndSave, BN_CLICKED},
                                                  {kPrintAndSave, BN_CLICKED}, {kFormat, CBN_SETFOCUS},
                                                  {kFormat, CBN_SELCHANGE}};
    if (std::string(k.pszName) == "Cancel button") vExpected.emplace_back(kFormat, CBN_KILLFOCUS);
    vExpected.emplace_back(IDCANCEL, BN_CLICKED);
    EXPECT_EQ(record.vCommands, vExpected) << k.pszName;
  }
}

TEST_F(UiDialogsTest, SameThreadDialogDrivenOnShowAndSavedAsPng) {
  plat::DialogRobot robot;
  const std::string strPng = m_folder + "/dialog.png";
  RECT rcDlg{};
  robot.OnDialogShown([&](HWND hDlg, UINT uId) {
    EXPECT_EQ(uId, kSavedJobDialog);
    RECT rc{0, 0, 200, 120};
    EXPECT_TRUE(MapDialogRect(hDlg, &rc));
    EXPECT_EQ(rc.right, 300);
    EXPECT_EQ(rc.bottom, 195);
    GetClientRect(hDlg, &rcDlg);
    EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"12"));
    EXPECT_TRUE(robot.SaveAsPng(hDlg, strPng));
    EXPECT_TRUE(robot.Type(hDlg, kJobName, u"x"));
    EXPECT_TRUE(robot.Click(hDlg, kOk));
  });
  Record record;
  EXPECT_EQ(DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(kSavedJobDialog), nullptr, TestDialogProc,
                            reinterpret_cast<LPARAM>(&record)),
            kOk);
  EXPECT_FALSE(IsWindow(record.hDlg));
  EXPECT_EQ(record.strJobName, u"x");  // the combo box's text was selected, typing replaced it
  std::shared_ptr<GdiSurface> spPng = GdiSurface::ReadPng(strPng.c_str());
  ASSERT_TRUE(spPng);
  EXPECT_EQ(spPng->Width(), rcDlg.right);
  EXPECT_EQ(spPng->Height(), rcDlg.bottom);
  EXPECT_EQ(spPng->GetPixel(1, 1), 0x00F0F0F0u);  // the dialog face
  // The passcode box (70,25 dialog units) is white inside its frame.
  EXPECT_EQ(spPng->GetPixel(70 * 6 / 4 + 40, 25 * 13 / 8 + 3), 0x00FFFFFFu);
}

TEST_F(UiDialogsTest, ToolTipsBitmapButtonsAndMoves) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  HWND hOwner = CreateWindowExW(0, u"Static", u"owner", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hOwner, nullptr);
  HWND hButton = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_BITMAP, 10, 10, 20, 20, hOwner,
                                 reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1035)), nullptr, nullptr);
  HWND hTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hOwner,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hButton, nullptr);
  ASSERT_NE(hTip, nullptr);
  std::u16string strText = u"Show the user id";
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = hOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hButton);
  ti.lpszText = strText.data();
  EXPECT_TRUE(SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  plat::DialogRobot robot;
  EXPECT_EQ(robot.ToolText(hTip, hButton), u"Show the user id");
  std::u16string strOther = u"Hide it";
  ti.lpszText = strOther.data();
  SendMessageW(hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(robot.ToolText(hTip, hButton), u"Hide it");
  EXPECT_EQ(SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
  ti.cbSize = 40;  // too small a record is refused
  EXPECT_FALSE(SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  HANDLE hImage = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1234));
  EXPECT_EQ(SendMessageW(hButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hImage)), 0);
  EXPECT_EQ(robot.Image(hOwner, 1035), hImage);
  EXPECT_TRUE(MoveWindow(hButton, 10, 60, 20, 20, TRUE));
  RECT rc{};
  GetWindowRect(hButton, &rc);
  EXPECT_EQ(rc.top, 60);
  EXPECT_EQ(SetWindowLongW(hButton, GWL_STYLE, static_cast<LONG>(WS_CHILD | BS_BITMAP)), static_cast<LONG>(WS_CHILD | WS_VISIBLE | BS_BITMAP));
  EXPECT_FALSE(IsWindowVisible(hButton));
  DestroyWindow(hOwner);
  EXPECT_FALSE(IsWindow(hTip));
}

// A box that takes only some characters undoes a refused one from its
// update notification: a tone, the last accepted text back, the caret
// just before where the character went in.
struct PasscodeRecord {
  std::u16string strAccepted;
  int cUpdates = 0;
};

INT_PTR PasscodeDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    SendDlgItemMessageW(hDlg, kPasscode, EM_LIMITTEXT, 8, 0);
    return TRUE;
  }
  PasscodeRecord* p = reinterpret_cast<PasscodeRecord*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (uMsg != WM_COMMAND || p == nullptr) return FALSE;
  if (LOWORD(wParam) == kPasscode && HIWORD(wParam) == EN_UPDATE) {
    ++p->cUpdates;
    WCHAR sz[257];
    GetDlgItemTextW(hDlg, kPasscode, sz, 257);
    const std::u16string str = sz;
    if (str.find_first_not_of(u"0123456789ABCDEF") == std::u16string::npos) {
      p->strAccepted = str;
    } else {
      Beep(1000, 200);
      DWORD dwStart = 0;
      SendDlgItemMessageW(hDlg, kPasscode, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), 0);
      SetDlgItemTextW(hDlg, kPasscode, p->strAccepted.c_str());
      const int iCaret = dwStart > 0 ? static_cast<int>(dwStart) - 1 : 0;
      SendDlgItemMessageW(hDlg, kPasscode, EM_SETSEL, static_cast<WPARAM>(iCaret), iCaret);
    }
  }
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, LOWORD(wParam));
  return TRUE;
}

TEST_F(UiDialogsTest, ARefusedCharacterIsUndoneFromTheUpdateNotification) {
  plat::DialogRobot robot;
  PasscodeRecord record;
  INT_PTR nResult = 0;
  std::thread t([&] {
    nResult = DialogBoxParamW(m_hModule, MAKEINTRESOURCEW(kPasscodeDialog), nullptr, PasscodeDialogProc,
                              reinterpret_cast<LPARAM>(&record));
  });
  HWND hDlg = robot.WaitForDialog(kPasscodeDialog);
  ASSERT_NE(hDlg, nullptr);
  EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"12A4"));
  ASSERT_TRUE(robot.SetSelection(hDlg, kPasscode, 2, 2));
  EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"z"));
  EXPECT_EQ(robot.Text(hDlg, kPasscode), u"12A4");
  EXPECT_TRUE(robot.Type(hDlg, kPasscode, u"B"));  // where the refused one went in
  EXPECT_EQ(robot.Text(hDlg, kPasscode), u"12BA4");
  robot.PressKey(hDlg, VK_RETURN);
  ASSERT_TRUE(robot.WaitForClose(hDlg));
  t.join();
  EXPECT_EQ(nResult, IDOK);
  EXPECT_EQ(record.strAccepted, u"12BA4");
  const std::vector<plat::RecordedBeep> vBeeps = plat::TakeRecordedBeeps();
  ASSERT_EQ(vBeeps.size(), 1u);
  EXPECT_EQ(vBeeps[0].dwFrequency, 1000u);
  EXPECT_EQ(vBeeps[0].dwDuration, 200u);
}

TEST(UiBeepTest, BeepsAreRecorded) {
  plat::TakeRecordedBeeps();
  EXPECT_TRUE(Beep(1000, 200));
  EXPECT_FALSE(Beep(10, 200));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
  const std::vector<plat::RecordedBeep> v = plat::TakeRecordedBeeps();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].dwFrequency, 1000u);
  EXPECT_EQ(v[0].dwDuration, 200u);
  EXPECT_EQ(v[1].dwFrequency, 0u);
  EXPECT_TRUE(plat::TakeRecordedBeeps().empty());
}

TEST(UiWindowLongTest, SubclassingUserDataAndStyle) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"UiWindowLongTestClass";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND h = CreateWindowExW(0, wc.lpszClassName, u"t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcW));
  static WNDPROC s_pfnPrevious = nullptr;
  WNDPROC pfnUpper = [](HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (uMsg == WM_GETTEXTLENGTH) return 99;
    return CallWindowProcW(s_pfnPrevious, hwnd, uMsg, wParam, lParam);
  };
  s_pfnPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnUpper)));
  EXPECT_EQ(s_pfnPrevious, DefWindowProcW);
  EXPECT_EQ(GetWindowTextLengthW(h), 99);
  WCHAR sz[8];
  EXPECT_EQ(GetWindowTextW(h, sz, 8), 1);  // the rest passes to the previous procedure
  EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 42);
  SetWindowLongPtrW(h, GWL_STYLE, WS_DISABLED);
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_TRUE(EnableWindow(h, TRUE));  // it was disabled
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_EQ(SetWindowLongPtrW(h, 12345, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_FALSE(MapDialogRect(h, nullptr));
  DestroyWindow(h);
  UnregisterClassW(wc.lpszClassName, nullptr);
}

// Heights of 1 to 255 pixels; the dropped list never narrower than the box.
TEST(UiComboListTest, EntryHeightsDroppedWidthAndVisibleCount) {
  HWND hCombo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HWND hList = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD, 0, 0, 80, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hCombo, nullptr);
  ASSERT_NE(hList, nullptr);
  struct Case {
    WPARAM wIndex;
    LPARAM lHeight;
    LRESULT lAnswer, lField, lItems;
  } const kCases[] = {
      {static_cast<WPARAM>(-1), 20, 0, 20, 15}, {0, 18, 0, 20, 18}, {0, 0, CB_ERR, 20, 18}, {0, 256, CB_ERR, 20, 18},
      {static_cast<WPARAM>(-1), 255, 0, 255, 18},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lHeight);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMHEIGHT, k.wIndex, k.lHeight), k.lAnswer);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), k.lField);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0), k.lItems);
    EXPECT_EQ(SendMessageW(hList, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(k.lHeight)), k.lAnswer);
  }
  EXPECT_EQ(SendMessageW(hList, LB_GETITEMHEIGHT, 0, 0), 255);
  EXPECT_EQ(SendMessageW(hCombo, CB_GETDROPPEDWIDTH, 0, 0), 80);
  EXPECT_EQ(SendMessageW(hCombo, CB_SETDROPPEDWIDTH, 40, 0), 80);
  EXPECT_EQ(SendMessageW(hCombo, CB_SETDROPPEDWIDTH, 140, 0), 140);
  EXPECT_EQ(SendMessageW(hCombo, CB_GETDROPPEDWIDTH, 0, 0), 140);
  EXPECT_EQ(SendMessageW(hCombo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5), 0), CB_ERR);
  EXPECT_EQ(SendMessageW(hCombo, CB_GETMINVISIBLE, 0, 0), 30);
  EXPECT_TRUE(SendMessageW(hCombo, CB_SETMINVISIBLE, 8, 0));
  EXPECT_FALSE(SendMessageW(hCombo, CB_SETMINVISIBLE, 0, 0));
  EXPECT_EQ(SendMessageW(hCombo, CB_GETMINVISIBLE, 0, 0), 8);
  DestroyWindow(hList);
  DestroyWindow(hCombo);
}

}  // namespace
