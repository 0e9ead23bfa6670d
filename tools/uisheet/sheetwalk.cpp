// sheetwalk: the sheets of a printer of a platform root, walked as a person
// walks them: each case of the list opens the document sheet
// (DocumentPropertiesW with DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER on
// the case's DEVMODE, as an application's Preferences button does) or the
// printer sheet (PrinterPropertiesW) headless, does the case's actions
// through the window messages a user's input makes, writes what every
// control of every page shows, ends with OK, Cancel or Apply, and writes the
// DEVMODE handed back; or prints a page on the DEVMODE as an application
// does (print), the prompts its start shows answered by the case's actions.
// Many cases run in one process, one sheet after the other, as an
// application opens them again and again.
//
//   sheetwalk ROOT PRINTER CASES OUTPUT-FOLDER [--german]
//
// With --german the user's language is German, as a German desktop sets it.
//
// CASES holds a case a line, its fields separated by tabs:
//   NAME  SHEET (document | printer | print)  DEVMODE (a file, or - for the printer's)
//   END (ok | cancel | apply-cancel | none)  ACTION...
// and each action is one of
//   page N            the sheet's page N (PSM_SETCURSEL)
//   pick ID N         entry N of the combo box ID of the page shown (CBN_SELCHANGE)
//   click ID          the button ID of the page shown
//   type ID TEXT      the text typed in the edit ID (replacing it), the focus then moved away
//   menu ID COMMAND   the button ID clicked and the owner-drawn menu's entry COMMAND picked
//   tree I SEL        the tree page's option item I set to SEL
//   treetype I TEXT   the tree page's edit item I given TEXT
//   tab N             item N of the page's tab control, clicked
//   probe             every push button pressed and every list's entry picked (the menu
//                     or dialog it opens listed, then closed), every tree item's choices tried
//   enddialog ok|cancel  ends the dialog an earlier action opened: the actions between
//                     act in that dialog (a dialog no action ends is cancelled; an
//                     enddialog no dialog takes does nothing)
//   end ok|cancel|apply-cancel  ends the sheet there, as END does: the actions after
//                     it act in the dialog its button opens
// The output folder gets "walk.tsv", a line each (tab-separated):
//   case NAME
//   page NAME P TITLE
//   control NAME P TAB ID KIND ENABLED STATE TEXT [ITEM...]  (STATE: a button's check, an
//                     edit's room; a combo box's selection as TEXT;
//                     TAB -1 on a page without tabs; P "dialog" for the controls of a dialog
//                     an action opened, "end-dialog" of one the sheet's OK or Apply opened)
//   tip NAME P TAB ID TEXT                              (an information button's tip, clicked:
//                                                        the reason of the control beside it)
//   tree NAME P I ITEM                                  (the tree's items, indented by level)
//   box NAME TEXT CAPTION                               (a message box shown)
//   dialog NAME CAPTION TEXT...                         (a dialog an action opened: its texts)
//   press NAME P TAB ACTION                             (probe: a button pressed, an entry picked)
//   menu NAME P ID COMMAND ENABLED TEXT                 (probe: an entry of a button's menu,
//                                                        TEXT its submenus' texts and its own)
//   choice NAME P I SEL TEXT                            (probe: a tree item's choice that is taken)
//   refused NAME ACTION                                 (an action whose control was missing or disabled)
//   stayed NAME                                         (OK or Apply left the sheet open)
//   answer NAME RESULT ERROR                            (print: 1 printed into NAME.prn, 0 ended
//                                                        on the way, -1 not started)
// the controls written after the actions, before the end; and "NAME.devmode",
// the DEVMODE handed back (document sheets). The last line of standard
// output is the number of cases walked. A case that has not ended after a
// minute ends the program (SIGALRM).
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildWindows.h"
#include "ControlKinds.h"
#include "CoreDriverGdi.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "MessageBoxPresenter.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "ProgramArgs.h"
#include "RootGeneration.h"
#include "PlatformThreadCreation.h"
#include "PortMonitorBroker.h"
#include "PropertySheets.h"
#include "Spooler.h"
#include "UiDesktop.h"
#include "UiMenuResources.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiPopupMenus.h"
#include "UiRangeControls.h"
#include "UiTabItems.h"
#include "UiTreeView.h"
#include "UiWindows.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& krstr) {
  std::string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    char32_t c = krstr[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < krstr.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (krstr[++i] - 0xDC00);
    if (c < 0x80) {
      str.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : char(c));
    } else if (c < 0x800) {
      str.push_back(char(0xC0 | (c >> 6)));
      str.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      str.push_back(char(0xE0 | (c >> 12)));
      str.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      str.push_back(char(0x80 | (c & 0x3F)));
    } else {
      str.push_back(char(0xF0 | (c >> 18)));
      str.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      str.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      str.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return str;
}

std::u16string Utf16(const std::string& krstr) {
  std::u16string str;
  for (size_t i = 0; i < krstr.size();) {
    const unsigned char kc = static_cast<unsigned char>(krstr[i]);
    char32_t c = kc;
    size_t cb = 1;
    if (kc >= 0xF0 && i + 3 < krstr.size()) {
      c = ((kc & 0x07) << 18) | ((krstr[i + 1] & 0x3F) << 12) | ((krstr[i + 2] & 0x3F) << 6) |
          (krstr[i + 3] & 0x3F);
      cb = 4;
    } else if (kc >= 0xE0 && i + 2 < krstr.size()) {
      c = ((kc & 0x0F) << 12) | ((krstr[i + 1] & 0x3F) << 6) | (krstr[i + 2] & 0x3F);
      cb = 3;
    } else if (kc >= 0xC0 && i + 1 < krstr.size()) {
      c = ((kc & 0x1F) << 6) | (krstr[i + 1] & 0x3F);
      cb = 2;
    }
    if (c >= 0x10000) {
      str.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      str.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      str.push_back(char16_t(c));
    }
    i += cb;
  }
  return str;
}

std::vector<std::string> Split(const std::string& krstr, char c) {
  std::vector<std::string> v;
  std::string str;
  std::istringstream in(krstr);
  while (std::getline(in, str, c)) v.push_back(str);
  return v;
}

using sheetcontrols::ClassOf;

// The molecules' information buttons take the ids from here on.
constexpr int kidFirstInfoButton = 60000;
std::string KindOf(HWND h) { return sheetcontrols::KindOf(h, true); }

bool Shown(HWND h, HWND hTop) {
  for (HWND hUp = h; hUp != nullptr && hUp != hTop; hUp = GetParent(hUp))
    if (!IsWindowVisible(hUp)) return false;
  return true;
}

// The page's tree-view control, null when it has none.
HWND TreeViewOf(HWND hPage) {
  const std::vector<HWND> kv = ordantest::ChildWindowsOfClass(hPage, WC_TREEVIEWW);
  return kv.empty() ? nullptr : kv.front();
}

// The shown control of the id under the page (at any depth: a molecule's
// child dialog holds its own), null when there is none.
HWND ControlOf(HWND hPage, int id) {
  for (HWND h : ordantest::ChildWindows(hPage))
    if (GetDlgCtrlID(h) == id && Shown(h, hPage) && ClassOf(h) != "#32770") return h;
  return nullptr;
}

class Walker {
 public:
  Walker(std::ofstream& rout, const fs::path& krFolder) : m_out(rout), m_folder(krFolder) {
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_out << "box\t" << m_strCase << "\t" << Utf8(kr.strText) << "\t" << Utf8(kr.strCaption) << "\n";
      return plat::DefaultMessageBoxAnswer(kr.uType);
    });
    m_robot.OnDialogShown([this](HWND hDlg, UINT) { DialogShown(hDlg); });
    // A menu no action answers is dismissed; the probe's are written first.
    // (A queued answer would outlive a button that opens no menu, and
    // answer a later case's.)
    plat::SetPopupMenuChooser([this](HMENU hMenu, POINT) -> UINT {
      if (m_idMenu != 0) WriteMenu(hMenu, m_iMenuPage, m_idMenu, {});
      return 0;
    });
  }
  ~Walker() {
    plat::SetPopupMenuChooser(nullptr);
    m_robot.OnDialogShown(nullptr);
    plat::SetMessageBoxPresenter(m_fnPrevious);
  }

  // One case of the list, its lines written.
  void Run(HANDLE hPrinter, std::u16string strPrinter, const std::vector<std::string>& krvFields) {
    m_strCase = krvFields[0];
    m_strEnd = krvFields[3];
    m_vActions.assign(krvFields.begin() + 4, krvFields.end());
    m_hFrame = nullptr;
    m_iNext = 0;
    m_out << "case\t" << m_strCase << "\n";
    if (krvFields[1] == "print") {
      Print(strPrinter, krvFields[2]);
      return;
    }
    if (krvFields[1] == "printer") {
      const BOOL kf = PrinterPropertiesW(nullptr, hPrinter);
      m_out << "answer\t" << m_strCase << "\t" << (kf ? 1 : 0) << "\t" << (kf ? 0 : GetLastError()) << "\n";
      return;
    }
    const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), nullptr, nullptr, 0);
    std::vector<BYTE> vIn, vOut(size_t(std::max<LONG>(klSize, 0)) + 4096);
    if (krvFields[2] != "-") {
      std::ifstream in(krvFields[2], std::ios::binary);
      vIn.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // A DEVMODE that is not there is no printer's default.
      if (vIn.size() < sizeof(DEVMODEW)) {
        m_out << "answer\t" << m_strCase << "\t-1\t" << ERROR_FILE_NOT_FOUND << "\n";
        return;
      }
    }
    DWORD dwMode = DM_IN_PROMPT | DM_OUT_BUFFER;
    if (!vIn.empty()) dwMode |= DM_IN_BUFFER;
    const LONG kl = klSize <= 0
                        ? -1
                        : DocumentPropertiesW(
                              nullptr, hPrinter, strPrinter.data(), reinterpret_cast<DEVMODEW*>(vOut.data()),
                              vIn.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(vIn.data()), dwMode);
    m_out << "answer\t" << m_strCase << "\t" << kl << "\t" << (kl < 0 ? GetLastError() : 0) << "\n";
    if (kl > 0) {
      const auto* kpDm = reinterpret_cast<const DEVMODEW*>(vOut.data());
      const size_t kcb = size_t(kpDm->dmSize) + kpDm->dmDriverExtra;
      std::ofstream(m_folder / (m_strCase + ".devmode"), std::ios::binary)
          .write(reinterpret_cast<const char*>(vOut.data()), std::streamsize(std::min(kcb, vOut.size())));
    }
  }

 private:
  // A page printed on the DEVMODE as an application prints it (CreateDCW,
  // StartDocW into NAME.prn, a line of text, EndDoc): the prompts its start
  // shows are the dialogs the case's actions answer.
  void Print(const std::u16string& krstrPrinter, const std::string& krstrDevmode) {
    std::ifstream in(krstrDevmode, std::ios::binary);
    const std::vector<char> kvDevmode{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (kvDevmode.size() < sizeof(DEVMODEW)) {
      m_out << "answer\t" << m_strCase << "\t-1\t" << ERROR_FILE_NOT_FOUND << "\n";
      return;
    }
    CoreDriverGdi::Install();
    const HDC khdc = CreateDCW(nullptr, krstrPrinter.c_str(), nullptr, kvDevmode.data());
    const std::u16string kstrOutput =
        plat::ToWindowsPath(fs::absolute(m_folder / (m_strCase + ".prn")).string());
    DOCINFOW oDoc{sizeof(DOCINFOW), u"sheetwalk", kstrOutput.c_str(), nullptr, 0};
    int iAnswer = -1;
    if (khdc != nullptr && StartDocW(khdc, &oDoc) > 0) {
      iAnswer = 0;
      if (StartPage(khdc) > 0 && TextOutW(khdc, 100, 100, u"sheetwalk", 9) && EndPage(khdc) > 0 &&
          EndDoc(khdc) > 0)
        iAnswer = 1;
      else
        AbortDoc(khdc);
    }
    const DWORD kdwError = iAnswer == 1 ? 0 : GetLastError();
    if (khdc != nullptr) DeleteDC(khdc);
    CoreDriverGdi::Uninstall();
    m_out << "answer\t" << m_strCase << "\t" << iAnswer << "\t" << kdwError << "\n";
  }

  void DialogShown(HWND hDlg) {
    if (m_hFrame == nullptr && !plat::PropertySheetPages(hDlg).empty()) {
      m_hFrame = hDlg;
      Walk();
      return;
    }
    // A dialog an action opened: its texts, then the case's next actions
    // done in it up to the one that ends it (Cancel when none does).
    m_out << "dialog\t" << m_strCase << "\t" << Utf8(m_robot.Text(hDlg, 0));
    for (HWND h : ordantest::ChildWindows(hDlg))
      if (IsWindowVisible(h) && GetWindowTextLengthW(h) > 0 && ClassOf(h) != "tooltips_class32")
        m_out << "\t" << Utf8(m_robot.ShownText(GetParent(h), GetDlgCtrlID(h)));
    m_out << "\n";
    m_vContexts.push_back(hDlg);
    std::string strEnd = "cancel";
    while (m_iNext < m_vActions.size()) {
      const std::string& kr = m_vActions[m_iNext++];
      if (kr.rfind("enddialog ", 0) == 0) {
        strEnd = kr.substr(10);
        break;
      }
      Do(kr);
    }
    WriteControlsOf(hDlg, m_fEnding ? "end-dialog" : "dialog", -1);
    m_vContexts.pop_back();
    PressEnd(hDlg, strEnd == "ok");
    // A dialog that refused its OK stays: it is said, and cancelled.
    if (IsWindow(hDlg) && IsWindowVisible(hDlg)) {
      m_out << "stayed\t" << m_strCase << "\tdialog\n";
      PressEnd(hDlg, false);
    }
    if (IsWindow(hDlg) && IsWindowVisible(hDlg)) m_robot.CloseBox(hDlg);
  }

  static HWND FirstButton(HWND hDlg) {
    for (HWND h : ordantest::ChildWindows(hDlg))
      if (KindOf(h) == "PushButton" && IsWindowVisible(h)) return h;
    return nullptr;
  }

  // The dialog's OK or Cancel button (by its id, else by its text); the
  // close box when it has none.
  void PressEnd(HWND hDlg, bool fOk) {
    if (m_robot.Click(hDlg, fOk ? IDOK : IDCANCEL)) return;
    for (HWND h : ordantest::ChildWindows(hDlg))
      if (KindOf(h) == "PushButton" &&
          Utf8(m_robot.ShownText(GetParent(h), GetDlgCtrlID(h))) == (fOk ? "OK" : "Cancel") &&
          m_robot.Click(GetParent(h), GetDlgCtrlID(h)))
        return;
    m_robot.CloseBox(hDlg);
  }

  HWND Page() const { return reinterpret_cast<HWND>(SendMessageW(m_hFrame, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  int PageIndex() const {
    const std::vector<HWND> kv = plat::PropertySheetPages(m_hFrame);
    return int(std::find(kv.begin(), kv.end(), Page()) - kv.begin());
  }

  void Refused(const std::string& krstrAction) {
    m_out << "refused\t" << m_strCase << "\t" << krstrAction << "\n";
  }

  void Do(const std::string& krstrAction) {
    const std::vector<std::string> kv = Split(krstrAction, ' ');
    if (kv.empty()) return;
    const std::string& krVerb = kv[0];
    const int kiA = kv.size() > 1 ? std::atoi(kv[1].c_str()) : 0;
    const std::string kstrRest =
        kv.size() > 2 ? krstrAction.substr(krstrAction.find(' ', krstrAction.find(' ') + 1) + 1)
                      : std::string();
    const HWND khPage = m_vContexts.empty() ? Page() : m_vContexts.back();
    const HWND khControl = kv.size() > 1 ? ControlOf(khPage, kiA) : nullptr;
    const HWND khParent = khControl != nullptr ? GetParent(khControl) : nullptr;
    bool fDone = true;
    if (krVerb == "page") {
      SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(kiA), 0);
      fDone = PageIndex() == kiA;
    } else if (krVerb == "tab") {
      fDone = ClickTab(khPage, kiA);
    } else if (krVerb == "pick") {
      fDone = khControl != nullptr && m_robot.Pick(khParent, kiA, std::atoi(kstrRest.c_str()));
    } else if (krVerb == "click") {
      fDone = khControl != nullptr && m_robot.Click(khParent, kiA);
    } else if (krVerb == "type") {
      fDone = khControl != nullptr && m_robot.IsEnabled(khParent, kiA);
      if (fDone) {
        // The user's text replaces what the edit held; the focus then moves
        // on, to the sheet's OK button (a dialog's first button), as a Tab
        // moves it.
        plat::MoveFocus(khControl);
        m_robot.SetSelection(khParent, kiA, 0, -1);
        m_robot.Type(khParent, kiA, u"\b");
        fDone = kstrRest.empty() || m_robot.Type(khParent, kiA, Utf16(kstrRest));
        plat::MoveFocus(m_vContexts.empty() ? GetDlgItem(m_hFrame, IDOK) : FirstButton(m_vContexts.back()));
      }
    } else if (krVerb == "menu") {
      fDone = khControl != nullptr;
      if (fDone) {
        m_robot.PickMenuItem(UINT(std::atoi(kstrRest.c_str())));
        fDone = m_robot.Click(khParent, kiA);
      }
    } else if (krVerb == "tree") {
      fDone = m_robot.TreeChoose(khPage, kiA, LONG_PTR(std::atoll(kstrRest.c_str())));
    } else if (krVerb == "treetype") {
      fDone = m_robot.TreeType(khPage, kiA, Utf16(kstrRest));
    } else if (krVerb == "probe") {
      Probe();
    } else {
      fDone = false;
    }
    if (!fDone) Refused(krstrAction);
    Pump();
  }

  // The messages an action posted, handled as the sheet's loop handles them
  // before the person's next input.
  static void Pump() {
    MSG msg{};
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
  }

  void Walk() {
    // An "end" action ends the sheet there: the actions after it act in the
    // dialog its button opens.
    while (m_iNext < m_vActions.size()) {
      const std::string& kr = m_vActions[m_iNext++];
      if (kr.rfind("end ", 0) == 0) {
        m_strEnd = kr.substr(4);
        break;
      }
      // An end of a dialog the action before it did not open.
      if (kr.rfind("enddialog ", 0) == 0) continue;
      Do(kr);
    }
    WriteControls();
    if (m_strEnd == "none") return;
    if (m_strEnd == "cancel") {
      m_robot.Click(m_hFrame, IDCANCEL);
      return;
    }
    m_fEnding = true;
    m_robot.Click(m_hFrame, m_strEnd == "ok" ? IDOK : IDC_PROPSHEET_APPLYNOW);
    m_fEnding = false;
    if (m_strEnd == "ok" && !(IsWindow(m_hFrame) && IsWindowVisible(m_hFrame))) return;
    if (m_strEnd == "ok") m_out << "stayed\t" << m_strCase << "\n";
    if (IsWindow(m_hFrame)) m_robot.Click(m_hFrame, IDCANCEL);
  }

  // The page's first tab control (a molecule's tabs), null for none.
  static HWND TabsOf(HWND hPage) {
    const std::vector<HWND> kv = ordantest::ChildWindowsOfClass(hPage, WC_TABCONTROLW);
    return kv.empty() ? nullptr : kv.front();
  }

  // A click on the item of the page's tab control, as a user clicks it.
  static bool ClickTab(HWND hPage, int iItem) {
    const HWND khTabs = TabsOf(hPage);
    RECT rc{};
    if (khTabs == nullptr ||
        !SendMessageW(khTabs, TCM_GETITEMRECT, WPARAM(iItem), reinterpret_cast<LPARAM>(&rc)))
      return false;
    SendMessageW(khTabs, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    return SendMessageW(khTabs, TCM_GETCURSEL, 0, 0) == iItem;
  }

  // Every control of every page and of each of its tabs, the page and tabs
  // shown at the start shown again after.
  void WriteControls() {
    const int kiShown = PageIndex();
    const size_t kcPages = plat::PropertySheetPages(m_hFrame).size();
    for (size_t i = 0; i < kcPages; ++i) {
      SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(i), 0);
      const HWND khPage = Page();
      m_out << "page\t" << m_strCase << "\t" << i << "\t"
            << Utf8(plat::PropertySheetPageTitle(m_hFrame, int(i))) << "\n";
      const HWND khTabs = TabsOf(khPage);
      const int kiTab = khTabs != nullptr ? int(SendMessageW(khTabs, TCM_GETCURSEL, 0, 0)) : -1;
      const int kcTabs = khTabs != nullptr ? int(SendMessageW(khTabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
      for (int t = 0; t < std::max(kcTabs, 1); ++t) {
        if (khTabs != nullptr) ClickTab(khPage, t);
        WriteControlsOf(khPage, std::to_string(i), khTabs != nullptr ? t : -1);
      }
      if (khTabs != nullptr) ClickTab(khPage, kiTab);
    }
    SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(std::max(kiShown, 0)), 0);
  }

  // The shown controls under the window (a page, its tab iTab, or a dialog).
  void WriteControlsOf(HWND khPage, const std::string& i, int iTab) {
    for (HWND h : ordantest::ChildWindows(khPage)) {
      const std::string kstrKind = KindOf(h);
      if (!Shown(h, khPage) || kstrKind.empty() || kstrKind == "#32770" || kstrKind == "tooltips_class32" ||
          kstrKind == "Static" || kstrKind == "GroupBox")
        continue;
      const HWND khParent = GetParent(h);
      const int kid = GetDlgCtrlID(h);
      // A combo box's edit is its combo box's.
      if (ClassOf(khParent) == "ComboBox" || kstrKind == "SysTabControl32" || kstrKind == "msctls_updown32")
        continue;
      // A button's check state; an edit's room.
      const int kiState =
          kstrKind == "Edit" ? int(m_robot.Limit(khParent, kid)) : int(SendMessageW(h, BM_GETCHECK, 0, 0));
      m_out << "control\t" << m_strCase << "\t" << i << "\t" << iTab << "\t" << kid << "\t" << kstrKind
            << "\t" << (IsWindowEnabled(h) ? 1 : 0) << "\t" << kiState << "\t";
      if (kstrKind == "ComboBox") {
        const int kiSel = m_robot.Selection(khParent, kid);
        const std::vector<std::u16string> kvItems = m_robot.Items(khParent, kid);
        m_out << (kiSel >= 0 && size_t(kiSel) < kvItems.size() ? Utf8(kvItems[size_t(kiSel)])
                                                               : Utf8(m_robot.Text(khParent, kid)));
        for (const std::u16string& kr : kvItems) m_out << "\t" << Utf8(kr);
      } else {
        m_out << Utf8(m_robot.ShownText(khParent, kid));
      }
      m_out << "\n";
      if (kstrKind == "PushButton" && kid >= kidFirstInfoButton && IsWindowEnabled(h))
        m_out << "tip\t" << m_strCase << "\t" << i << "\t" << iTab << "\t" << kid << "\t" << Utf8(TipOf(h))
              << "\n";
      if (kstrKind == "SysTreeView32") {
        const std::vector<std::u16string> kvItems = plat::DialogRobot::TreeItems(h);
        for (size_t k = 0; k < kvItems.size(); ++k)
          m_out << "tree\t" << m_strCase << "\t" << i << "\t" << k << "\t" << Utf8(kvItems[k]) << "\n";
      }
    }
  }

  // The text an information button (a molecule's bubble, or its padlock
  // beside a control a restriction or the administrator holds) shows when
  // clicked: the tip its tooltip holds for it then.
  std::u16string TipOf(HWND hButton) {
    m_robot.Click(GetParent(hButton), GetDlgCtrlID(hButton));
    Pump();
    struct Found {
      HWND hButton;
      std::u16string str;
    } oFound{hButton, {}};
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
          auto& r = *reinterpret_cast<Found*>(l);
          if (ClassOf(h) != "tooltips_class32") return TRUE;
          WCHAR sz[1024] = {};
          TOOLINFOW ti{};
          ti.cbSize = sizeof(ti);
          ti.hwnd = GetWindow(h, GW_OWNER);
          ti.uId = reinterpret_cast<UINT_PTR>(r.hButton);
          ti.lpszText = sz;
          SendMessageW(h, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
          r.str = sz;
          return r.str.empty();
        },
        reinterpret_cast<LPARAM>(&oFound));
    return oFound.str;
  }

  // What each push button opens and each tree item takes; the sheet is
  // cancelled after, its state no case's.
  void Probe() {
    const size_t kcPages = plat::PropertySheetPages(m_hFrame).size();
    for (size_t i = 0; i < kcPages; ++i) {
      SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(i), 0);
      const HWND khPage = Page();
      const HWND khTabs = TabsOf(khPage);
      const int kcTabs = khTabs != nullptr ? int(SendMessageW(khTabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
      for (int t = 0; t < std::max(kcTabs, 1); ++t) {
        if (khTabs != nullptr) ClickTab(khPage, t);
        for (HWND h : ordantest::ChildWindows(khPage)) {
          if (KindOf(h) != "PushButton" || !Shown(h, khPage) || !IsWindowEnabled(h)) continue;
          const int kid = GetDlgCtrlID(h);
          m_out << "press\t" << m_strCase << "\t" << i << "\t" << (khTabs != nullptr ? t : -1) << "\tclick "
                << kid << "\n";
          m_iMenuPage = int(i);
          m_idMenu = kid;
          m_robot.Click(GetParent(h), kid);
          Pump();
          m_idMenu = 0;
        }
        // Each list's each entry, for the dialog it may open; the entry
        // shown before picked again after.
        for (HWND h : ordantest::ChildWindows(khPage)) {
          if (KindOf(h) != "ComboBox" || !Shown(h, khPage) || !IsWindowEnabled(h)) continue;
          const int kid = GetDlgCtrlID(h);
          const int kiShown = int(SendMessageW(h, CB_GETCURSEL, 0, 0));
          const int kc = int(SendMessageW(h, CB_GETCOUNT, 0, 0));
          for (int k = 0; k < kc; ++k) {
            if (k == kiShown) continue;
            m_out << "press\t" << m_strCase << "\t" << i << "\t" << (khTabs != nullptr ? t : -1) << "\tpick "
                  << kid << " " << k << "\n";
            // The page left and shown again after the pick: what the page
            // asks for then (a dialog) belongs to the entry.
            const auto leaveAndCome = [&] {
              SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(i == 0 ? 1 : 0), 0);
              Pump();
              SendMessageW(m_hFrame, PSM_SETCURSEL, WPARAM(i), 0);
              if (khTabs != nullptr) ClickTab(khPage, t);
            };
            m_robot.Pick(GetParent(h), kid, k);
            Pump();
            leaveAndCome();
            if (kiShown >= 0 && IsWindow(h)) m_robot.Pick(GetParent(h), kid, kiShown);
            Pump();
            leaveAndCome();
          }
        }
      }
      if (khTabs != nullptr) ClickTab(khPage, 0);
      if (const HWND khTree = TreeViewOf(khPage)) {
        const size_t kcItems = plat::DialogRobot::TreeItems(khTree).size();
        for (size_t k = 0; k < kcItems; ++k) {
          // A list's choices are tried by their index; a spin's by values
          // past its ends, which it takes as its ends.
          std::vector<LONG_PTR> vTried{-1000000, 1000000};
          for (LONG_PTR l = 0; l < 20; ++l) vTried.push_back(l);
          for (LONG_PTR l : vTried)
            if (m_robot.TreeChoose(khPage, int(k), l)) {
              const std::vector<std::u16string> kvNow = plat::DialogRobot::TreeItems(TreeViewOf(khPage));
              m_out << "choice\t" << m_strCase << "\t" << i << "\t" << k << "\t" << l << "\t"
                    << (k < kvNow.size() ? Utf8(kvNow[k]) : std::string()) << "\n";
            }
        }
      }
    }
  }

  // The open menu's entries, each submenu opened (hovered) as a person
  // opens it: an owner-drawn entry is measured, and its text known, then.
  void WriteMenu(HMENU hMenu, int iPage, int id, const std::string& krstrPath) {
    const std::vector<plat::ShownMenuEntry> kvShown = plat::ShownMenuEntries(hMenu);
    for (size_t k = 0; k < kvShown.size(); ++k) {
      const plat::ShownMenuEntry& kr = kvShown[k];
      if ((kr.uFlags & MF_SEPARATOR) != 0) continue;
      const std::string kstrPath = krstrPath + (krstrPath.empty() ? "" : " > ") + Utf8(EntryText(hMenu, int(k), kr));
      if (kr.hSubMenu != nullptr) {
        if (plat::HoverMenuEntry(hMenu, int(k))) WriteMenu(kr.hSubMenu, iPage, id, kstrPath);
        continue;
      }
      m_out << "menu\t" << m_strCase << "\t" << iPage << "\t" << id << "\t" << kr.uId << "\t"
            << ((kr.uFlags & (MF_GRAYED | MF_DISABLED)) ? 0 : 1) << "\t" << kstrPath << "\n";
    }
  }

  static std::u16string EntryText(HMENU hMenu, int iPos, const plat::ShownMenuEntry& kr) {
    if ((kr.uFlags & MF_OWNERDRAW) == 0) return kr.strText;
    // An owner-drawn entry's item data begins with its accessibility record.
    const auto* kp = reinterpret_cast<const MSAAMENUINFO*>(plat::GetMenuItemDataForTesting(hMenu, iPos));
    if (kp == nullptr || kp->dwMSAASignature != MSAA_MENU_SIG || kp->pszWText == nullptr) return u"?";
    return std::u16string(kp->pszWText, kp->cchWText);
  }

  std::ofstream& m_out;
  fs::path m_folder;
  plat::DialogRobot m_robot;
  plat::MessageBoxPresenter m_fnPrevious;
  std::string m_strCase, m_strEnd;
  std::vector<std::string> m_vActions;
  HWND m_hFrame = nullptr;
  size_t m_iNext = 0;             // the next action of the case
  int m_iMenuPage = -1, m_idMenu = 0;  // the probe's button whose menu is written
  bool m_fEnding = false;         // the sheet's OK or Apply is being pressed
  std::vector<HWND> m_vContexts;  // the dialogs the actions opened, the last the one acted in
};

int Main(int argc, char** argv) {
  const bool kfGerman = argc == 6 && std::string(argv[5]) == "--german";
  if (argc != 5 && !kfGerman) {
    std::fprintf(stderr, "usage: sheetwalk ROOT PRINTER CASES OUTPUT-FOLDER [--german]\n");
    return 2;
  }
  // The user's language, as a German desktop sets it.
  if (kfGerman) plat::SetUILanguagesForTesting(0x0407, 0x0407);
  plat::PlatformRoot::Set(argv[1]);
  // The printer's sheets are walked on one whole learning of it.
  progargs::RootGeneration oGeneration;
  if (!progargs::HoldRootForReading(oGeneration, argv[1], "sheetwalk")) return 1;
  plat::SetProcessKind(plat::ProcessKind::Application);
  // A test's device on loopback (the sheets' device interface asks it from
  // this process, as an application's sheets do).
  DevlinkPeers::LoadMappingsFromEnvironment();
  plat::PortMonitorBroker::Install();
  // The core driver, whose UI half answers the sheets' calls, is loaded as
  // an application's first call to the spooler loads it.
  if (dlopen("libplatcoredriver.so", RTLD_NOW) == nullptr) {
    std::fprintf(stderr, "sheetwalk: the core driver does not load: %s\n", dlerror());
    return 1;
  }
  std::u16string strPrinter = Utf16(argv[2]);
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
    std::fprintf(stderr, "sheetwalk: the printer %s does not open in %s (error %u)\n", argv[2], argv[1],
                 unsigned(GetLastError()));
    return 1;
  }
  const fs::path kFolder = argv[4];
  std::error_code ec;
  fs::create_directories(kFolder, ec);
  std::ofstream out(kFolder / "walk.tsv", std::ios::binary | std::ios::trunc);
  std::ifstream in(argv[3], std::ios::binary);
  if (!in || !out) {
    std::fprintf(stderr, "sheetwalk: %s cannot be read or %s written\n", argv[3],
                 (kFolder / "walk.tsv").c_str());
    return 1;
  }
  size_t cCases = 0;
  {
    Walker oWalker(out, kFolder);
    for (std::string strLine; std::getline(in, strLine);) {
      const std::vector<std::string> kvFields = Split(strLine, '\t');
      if (kvFields.size() < 4) continue;
      // A case that hangs (a dialog no button of the walk ends) ends the
      // walk, its lines so far written, instead of the caller's patience.
      alarm(60);
      oWalker.Run(hPrinter, strPrinter, kvFields);
      out.flush();
      ++cCases;
    }
  }
  ClosePrinter(hPrinter);
  out.close();
  std::printf("%zu\n", cCases);
  return out ? 0 : 1;
}

}  // namespace

// The process ends as an application's does, through ExitProcess: the UI
// plug-in's thread, still releasing its workflow module after the sheets,
// must not unload it under the exit's destructors.
int main(int argc, char** argv) { ExitProcess(static_cast<UINT>(Main(argc, argv))); }
