/*
 * Runs the phone book window from start to end. FaxdeskMain reads the command line, loads the
 * texts, creates a hidden main window and the visible dialog, and dispatches messages until a quit
 * message comes. Messages for the dialog go through WindowProc to OnMessage, and buttons and menu
 * choices meet in OnCommand, so a new command needs its case there. The record behind Faxdesk()
 * holds the handles, the help path and the class name that the free functions share, while the
 * dialog keeps the current path in m_csFile and the right to change the book in m_fEditable.
 * Operations that open or change a book close or edit it first and then refill the list through
 * Reload. A close asked for while a command runs is put off until that command has returned,
 * because closing releases the book and the list.
 */
#include "PhoneBookDlg.h"

#include "AddMembersDlg.h"
#include "UiSystemMenu.h"
#include "CPhonebook.h"
#include "MessageText.h"
#include "NetworkInterfaces.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "ImportExportDlg.h"
#include "PhonebookEntryDlg.h"
#include "PhonebookGroupDlg.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "Printer.h"
#include "Registry.h"
#include "ResourceLoader.h"
#include "TextResourceLoader.h"
#include "UIFileSelectionDialog.h"
#include "OrdanUtilities.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiMenus.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiProgress.h"
#include "UiShell.h"
#include "UiWindows.h"

#ifndef EN_SETFOCUS
// The notification codes and messages defined here and below carry the standard Windows values and
// apply only where the headers have not defined them already.
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif

namespace {

#ifndef WM_SIZE
#define WM_SIZE 0x0005
#endif
#ifndef WM_GETMINMAXINFO
#define WM_GETMINMAXINFO 0x0024
#endif
#ifndef WM_SYSCOMMAND
#define WM_SYSCOMMAND 0x0112
#endif
#ifndef WM_DESTROY
#define WM_DESTROY 0x0002
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif

// The four arrays run in parallel: one index gives a button's control id, normal bitmap, disabled
// bitmap and tooltip text. Index 0, for instance, is control 1397 with bitmaps 260 and 261 and
// text 391. A button added to one array must be added to all of them at the same place, and the 7
// in the loops of OnMessage must follow. The 0 at index 5 belongs to control 9, which this code
// never disables.
const WORD kawButtonIds[7] = {1397, 1398, 1399, 1400, 1409, 9, 1410};
const WORD kawNormal[7] = {260, 256, 258, 262, 264, 248, 266};
const WORD kawDisabled[7] = {261, 257, 259, 263, 265, 0, 267};
const UINT kauTips[7] = {391, 149, 582, 993, 3929, 1312, 3469};

// Stands for the Windows structure behind WM_GETMINMAXINFO. The lParam is cast to it, so the order
// and size of the five points must stay as they are.
struct MinMaxInfo {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

}  // namespace

// The record is created on the first call and lives as long as the program; FaxdeskMain sets it
// back to its defaults at each start.
FaxdeskProgram& Faxdesk() {
  static FaxdeskProgram s_o;
  return s_o;
}

// A null module means the program's own executable. The buffer starts zeroed, so a failed call
// gives an empty string, and a path over 260 characters is cut.
CXString GetModuleFilePath(HINSTANCE hModule) {
  WCHAR sz[261] = {};
  GetModuleFileNameW(hModule, sz, 261);
  return CXString(sz);
}

// The call is modal: it returns only after the dialog has ended. That is why callers may pass the
// address of a local object in lParam.
INT_PTR FaxdeskDialog(UINT uTemplate, UINT uTwin, bool fRightToLeft, HWND hOwner, DLGPROC pfn, LPARAM lParam) {
  return DialogBoxParamW(Faxdesk().hInstance, MAKEINTRESOURCEW(fRightToLeft ? uTwin : uTemplate), hOwner, pfn, lParam);
}

// The control is the tip's owner, so Windows destroys the tip together with it and no caller has
// to keep the handle.
HWND CreateToolTip(HWND hControl) {
  HWND h = CreateWindowExW(0x00000008u /* WS_EX_TOPMOST */, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, hControl, nullptr, Faxdesk().hInstance, nullptr);
  // Puts the tip above other windows without moving or sizing it, and without activating it, so
  // the keyboard focus stays where it was.
  if (h != nullptr) SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | 0x0010u /* SWP_NOACTIVATE */);
  return h;
}

void AddToolTip(HWND hControl, UINT uText) {
  if (hControl == nullptr) return;
  HWND hTip = CreateToolTip(hControl);
  WCHAR sz[260] = {};
  const CXString kcs = TextResourceLoader::LoadStringW(uText);
  // At most 259 characters are copied into the zeroed buffer of 260, which leaves the last one as
  // the terminator.
  const int kn = std::min(kcs.GetLength(), 259);
  std::copy_n(kcs.GetLpcwstr(), kn, sz);
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // The tool is the control's own window, not a rectangle in a parent, and the tip subclasses it
  // to see the mouse. No message loop has to relay mouse messages to the tip.
  ti.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
  ti.hwnd = hControl;
  ti.uId = reinterpret_cast<UINT_PTR>(hControl);
  ti.rect = RECT{1, 1, 25, 25};
  ti.hinst = Faxdesk().hInstance;
  ti.lpszText = sz;
  SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Returns the Windows error code, ERROR_SUCCESS when the value is stored. The key is opened first
// and created only if that fails, so the first run works without any set-up.
LONG StoreWindowSizeValue(const CXString& krcsKey, const CXString& krcsValueName, DWORD dwValue) {
  const CXString kcsPath = CXString(u"Software\\Ordan\\") + krcsKey;
  HKEY hKey = nullptr;
  LONG l = RegOpenKeyExW(HKEY_CURRENT_USER, kcsPath.GetLpcwstr(), 0, KEY_READ | KEY_SET_VALUE, &hKey);
  if (l != ERROR_SUCCESS)
    l = RegCreateKeyExW(HKEY_CURRENT_USER, kcsPath.GetLpcwstr(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &hKey, nullptr);
  if (l != ERROR_SUCCESS) return l;
  l = RegSetValueExW(hKey, krcsValueName.GetLpcwstr(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                     sizeof dwValue);
  RegCloseKey(hKey);
  return l;
}

void ShowHelpTopic(const CXString& krcsTopic) {
  const CXString& krcsPath = Faxdesk().csHelpPath;
  if (krcsPath.Find(u"http:") >= 0 && !NetworkInterfaces::CanUserAccessInternet()) {
    MessageBoxW(nullptr, TextResourceLoader::LoadStringW(1768).GetLpcwstr(),
                TextResourceLoader::LoadStringW(1312).GetLpcwstr(), MB_OK | MB_ICONWARNING);
    return;
  }
  // The topic is text put in place of the first "%s"; the path is never used
  // as a format (a "%n" or "%s%s" in it would read arguments that are not there).
  CXString csTarget = krcsPath;
  const int kiAt = csTarget.Find(u"%s");
  // The 2 skips the placeholder itself: "C:\Help\%s.htm" with the topic "wi_fax_phonebook" becomes
  // "C:\Help\wi_fax_phonebook.htm". A path without a placeholder is opened as it stands, whatever
  // the topic.
  if (kiAt >= 0) csTarget = csTarget.Left(kiAt) + krcsTopic + csTarget.Mid(kiAt + 2);
  // The lower-case copy serves only to recognise the scheme; the target is opened in its own
  // spelling, since the rest of a web address may depend on case.
  CXString csLower = csTarget;
  csLower.MakeLower();
  const bool kfWeb = csLower.Find(u"http://") == 0 || csLower.Find(u"https://") == 0;
  // Anything that is not a web address must exist as a file or folder. Otherwise the request ends
  // here without a message, also when no help path was found at all.
  if (!kfWeb && (csTarget.IsEmpty() || GetFileAttributesW(csTarget.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES)) return;
  ShellExecuteW(Faxdesk().hMainDialog, u"open", csTarget.GetLpcwstr(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The caller owns the returned font and has to delete it.
HFONT CreateAboutFont(HDC hdc, int iPoints, int iWeight) {
  LOGFONTW lf{};
  // A negative height asks for the height of the characters without the internal leading. Points
  // become pixels at 72 points to the inch: 12 points at 96 dots per inch give 12 * 96 / 72 = 16,
  // so -16. The multiplication comes first because the integer division drops the fraction.
  lf.lfHeight = -(iPoints * GetDeviceCaps(hdc, LOGPIXELSY) / 72);
  lf.lfWeight = iWeight;
  const char16_t kszFace[] = u"Arial";
  // The range includes the terminating zero of the array, so the face name ends properly.
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// OK, Cancel (which the Esc key also sends) and the window's close box all end the box with IDOK;
// there is nothing to choose in it.
INT_PTR AboutBoxProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg == WM_CLOSE || (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))) {
    EndDialog(hDlg, IDOK);
    return TRUE;
  }
  if (uMsg == WM_INITDIALOG) {
    // The template's words are English: the box reads the user's language.
    SetWindowTextW(hDlg, TextResourceLoader::LoadStringW(3225).GetLpcwstr());
    SetDlgItemTextW(hDlg, 135, TextResourceLoader::LoadStringW(1707).GetLpcwstr());
    return TRUE;
  }
  return FALSE;
}

LRESULT MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Closing only ends the message loop. The window itself is destroyed by FaxdeskMain after the
  // loop, once the dialog is gone.
  if (uMsg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  if (uMsg == WM_DESTROY) {
    PostQuitMessage(0);
    if (Faxdesk().hMainDialog != nullptr) DestroyWindow(Faxdesk().hMainDialog);
    return 0;
  }
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// Returns 0 on every path, also when the main window cannot be created. The order matters: texts
// come before the class name, which is itself a text, and the window classes come before the
// dialog that uses them.
int FaxdeskMain(HINSTANCE hInstance, const CXString& krcsCommandLine) {
  FaxdeskProgram& ro = Faxdesk();
  ro = FaxdeskProgram{};
  ro.hInstance = hInstance;
  const CXString kcsFile = GetCommandLineOption(u"-f", krcsCommandLine);
  const CXString kcsPersonal = GetCommandLineOption(u"-p", krcsCommandLine);
  bool fFixed = false, fShared = false;
  CXString csPrinter;
  // The options -t, -^, -n and -h count only together with -f. Without a book they are ignored,
  // the texts come from the user's language and the help path stays empty.
  if (!kcsFile.IsEmpty()) {
    fFixed = !GetCommandLineOption(u"-t", krcsCommandLine).IsEmpty();
    fShared = !GetCommandLineOption(u"-^", krcsCommandLine).IsEmpty();
    csPrinter = GetCommandLineOption(u"-n", krcsCommandLine);
    ro.csHelpPath = GetCommandLineOption(u"-h", krcsCommandLine);
    if (ro.csHelpPath.IsBlank()) {
      HKEY hKey = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"PhoneBookAppHelpPath", 0, 0x20019, &hKey) == ERROR_SUCCESS) {
        WCHAR sz[1024] = {};
        // One character less than the buffer is offered, so the zeroed last one ends the string
        // even when the stored value has no terminator. A longer value makes the query fail and
        // leaves the help path blank.
        DWORD cb = sizeof sz - sizeof(WCHAR), dwType = 0;
        if (RegQueryValueExW(hKey, u"HelpPath", nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb) == ERROR_SUCCESS &&
            dwType == REG_SZ)
          ro.csHelpPath = CXString(sz);
        RegCloseKey(hKey);
      }
    }
  }
  // The text library: the printer's, else the user's language beside the program.
  auto upoTexts = std::make_unique<ResourceLoader>();
  // Only borrowed: upoTexts owns the library until this function returns, and the pointer is
  // cleared before that at the end.
  ro.pTextLibrary = upoTexts.get();
  if (!csPrinter.IsEmpty()) {
    Printer oPrinter;
    oPrinter.CreateHandle(csPrinter.GetLpcwstr());
    void* h = oPrinter.GetPrinterHandle(false);
    TextResourceLoader::Initialize(h, false);
    upoTexts->LoadDll(TextResourceLoader::GenerateTextDllFilePath(h));
  } else {
    CXString csFolder = GetModuleFilePath(nullptr);
    // Keeps the folder with its last backslash, since the format below puts no separator before
    // "Ordan": "C:\Fax\faxdesk.exe" gives "C:\Fax\".
    csFolder = csFolder.Left(csFolder.ReverseFind(u'\\') + 1);
    const CXString kcsPath = CXString::FormatString(u"%sOrdan\\%s\\%s\\%s\\%s", csFolder, CXString(u"Language Data"),
                                                    CXString(u"V5.0"), TextResourceLoader::GetCurrentUserUILanguage(),
                                                    CXString(u"textpack.dll"));
    TextResourceLoader::Initialize(kcsPath, false);
    upoTexts->LoadDll(kcsPath);
  }
  // This text serves as the window class, as the hidden window's title and, in the dialog's
  // WM_CLOSE, as the registry key for the window size. It must not change between registering and
  // unregistering the class.
  ro.csClassName = upoTexts->LoadStringW(3182);
  if (ro.csClassName.IsEmpty()) ro.csClassName = TextResourceLoader::LoadStringW(3182);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0x80b;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = ro.csClassName.GetLpcwstr();
  RegisterClassExW(&wc);
  // This window has no size and is never shown. It owns the dialog and receives the WM_CLOSE by
  // which the dialog ends the program.
  ro.hMainWindow = CreateWindowExW(0, ro.csClassName.GetLpcwstr(), ro.csClassName.GetLpcwstr(), 0x00CF0000u, 0, 0, 0,
                                   0, nullptr, nullptr, hInstance, nullptr);
  if (ro.hMainWindow == nullptr) {
    UnregisterClassW(ro.csClassName.GetLpcwstr(), hInstance);
    return 0;
  }
  ShowWindow(ro.hMainWindow, SW_HIDE);
  // The common controls the dialogs hold (list views, progress bars).
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  // The control classes have to be registered before the dialog is created, because a template
  // that names an unknown class does not open.
  InitCommonControlsEx(&icc);
  plat::EnsureListViewClass();
  plat::EnsureProgressClass();

  {
    CPhoneBookDlg oDlg;
    // The members must be filled in before CreateDialogParamW, since WM_INITDIALOG arrives during
    // that call and opens the book at once. The object stays alive until its window has been
    // destroyed below.
    oDlg.m_csFile = kcsFile;
    oDlg.m_csPersonalFile = kcsPersonal;
    oDlg.m_fFixedBook = fFixed;
    oDlg.m_fShared = fShared;
    HACCEL hAccel = LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(151));
    ro.hMainDialog = CreateDialogParamW(hInstance, MAKEINTRESOURCEW(TextResourceLoader::IsRightToLeftLanguage() ? 32796 : 103),
                                        ro.hMainWindow, &CPhoneBookDlg::WindowProc, reinterpret_cast<LPARAM>(&oDlg));
    if (ro.hMainDialog != nullptr) {
      ShowWindow(ro.hMainDialog, SW_SHOW);
      MSG msg{};
      for (;;) {
        const BOOL kf = GetMessageW(&msg, nullptr, 0, 0);
        // 0 means the quit message and -1 an error; both end the loop, as a -1 taken for true
        // would repeat for ever.
        if (kf == 0 || kf == -1) break;
        // Accelerators go first, then the dialog's keyboard handling. A message that either has
        // used must not be dispatched a second time.
        if ((hAccel != nullptr && TranslateAcceleratorW(ro.hMainDialog, hAccel, &msg)) ||
            IsDialogMessageW(ro.hMainDialog, &msg))
          continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      // The dialog may be gone already after a normal close, so the handle is tested before it is
      // destroyed.
      if (IsWindow(ro.hMainDialog)) DestroyWindow(ro.hMainDialog);
    }
    if (hAccel != nullptr) DestroyAcceleratorTable(hAccel);
  }
  DestroyWindow(ro.hMainWindow);
  UnregisterClassW(ro.csClassName.GetLpcwstr(), hInstance);
  ro.hMainWindow = ro.hMainDialog = nullptr;
  ro.pTextLibrary = nullptr;
  return 0;
}

// The reading direction is fixed here for the life of the dialog, so TextResourceLoader has to be
// initialized before the object is made.
CPhoneBookDlg::CPhoneBookDlg() : m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {}

CPhoneBookDlg::~CPhoneBookDlg() = default;

// The object's address arrives in lParam of WM_INITDIALOG and is kept in the window from then on.
// Messages that come earlier, such as WM_SETFONT, find no object and are answered with TRUE.
INT_PTR CPhoneBookDlg::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hWnd, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CPhoneBookDlg*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  return p != nullptr ? p->OnMessage(hWnd, uMsg, wParam, lParam) : TRUE;
}

void CPhoneBookDlg::SetControlTexts() {
  // Writing the search box raises EN_CHANGE just as typing does. While the flag is false OnCommand
  // ignores it; otherwise the cue text would be used as a filter and hide the entries.
  m_fTextsSet = false;
  SetDlgItemTextW(m_hDlg, 1027, TextResourceLoader::LoadStringW(4243).GetLpcwstr());
  m_fFindCue = true;
  const std::pair<int, UINT> kaTexts[] = {{9, 1312}, {1398, 149}, {1399, 582}, {1397, 391},
                                          {1400, 993}, {1410, 3469}, {1409, 3929}};
  for (const auto& kro : kaTexts) SetDlgItemTextW(m_hDlg, kro.first, TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
  m_fTextsSet = true;
}

void CPhoneBookDlg::UpdateTitle() {
  const bool kfReadOnly = m_upoPhonebook && m_upoPhonebook->Database().isPhonebookReadOnly();
  SetWindowTextW(m_hDlg, TextResourceLoader::LoadStringW(kfReadOnly ? 2579 : 1707).GetLpcwstr());
}

bool CPhoneBookDlg::IsBookOpen() const { return m_upoPhonebook && m_upoPhonebook->Database().isPhonebookOpen(); }

// Gives the greying of the file menu and the guard for editing and deleting in OnCommand. Commands
// without a case here count as available.
bool CPhoneBookDlg::IsAvailable(UINT uCommand) const {
  const int kcSelected = m_upoList ? m_upoList->GetSelectedCount() : 0;
  switch (uCommand) {
    case 32771: return !m_fFixedBook && m_fEditable;
    case 32773: return !m_fFixedBook;
    case 32774: return !m_fFixedBook && IsBookOpen();
    case 32777: return m_fEditable && IsBookOpen();
    case 32772: return IsBookOpen() && m_upoList && m_upoList->GetItemCount() > 0;
    // Editing asks for exactly one row but not for m_fEditable: a person in a read-only book can
    // still be opened, and OnEditSelected tells the entry dialog that it is read-only.
    case 32779: return kcSelected == 1;
    case 32780: return kcSelected >= 1 && m_fEditable;
    default: return true;
  }
}

// Sets only the two buttons that do not depend on the selection; the ones for editing and deleting
// are set in OnListNotify.
void CPhoneBookDlg::SetEditButtons() {
  EnableWindow(GetDlgItem(m_hDlg, 1398), m_fEditable);
  EnableWindow(GetDlgItem(m_hDlg, 1399), m_fEditable);
}

INT_PTR CPhoneBookDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  m_hDlg = hWnd;
  switch (uMsg) {
    case WM_INITDIALOG: {
      // The limit goes with the buffer in OnCommand, which reads at most 100 characters and the
      // terminator. Raise both together.
      SendDlgItemMessageW(hWnd, 1027, EM_LIMITTEXT, 100, 0);
      for (int i = 0; i < 7; ++i) {
        m_aoButtons[i].SetBitmaps(kawNormal[i], kawDisabled[i]);
        m_aoButtons[i].SetSizes(21, 22, 14, 13);
        m_aoButtons[i].Attach(hWnd, GetDlgItem(hWnd, kawButtonIds[i]));
      }
      {
        // At its place (the window system's SetWindowPos only orders windows).
        RECT rc{};
        GetWindowRect(hWnd, &rc);
        MoveWindow(hWnd, rc.left, rc.top, 374, 288, FALSE);
      }
      // The list is made before the phone book, which gets a bare pointer to it. WM_CLOSE releases
      // the two in the opposite order.
      m_upoList = std::make_unique<ListViewUIControl>(1045);
      m_upoList->Attach(hWnd);
      m_upoList->Attach(this);
      m_upoPhonebook = std::make_unique<CPhonebook>(hWnd);
      m_upoPhonebook->AttachList(m_upoList.get());
      for (int i = 0; i < 7; ++i) AddToolTip(GetDlgItem(hWnd, kawButtonIds[i]), kauTips[i]);
      m_csCloseText = TextResourceLoader::LoadStringW(2995);
      SetDlgItemTextW(hWnd, 1408, m_csCloseText.GetLpcwstr());
      SetControlTexts();
      {
        const CXString kcsAbout = TextResourceLoader::LoadStringW(3712);
        if (!kcsAbout.IsEmpty()) {
          HMENU hSystemMenu = GetSystemMenu(hWnd, FALSE);
          AppendMenuW(hSystemMenu, MF_SEPARATOR, 0, nullptr);
          // Windows uses the low four bits of a system command for itself, so the id needs them
          // clear: 16 is 0x10 and passes the mask 0xFFF0 in WM_SYSCOMMAND unchanged.
          AppendMenuW(hSystemMenu, MF_STRING, 16, kcsAbout.GetLpcwstr());
        }
      }
      DragAcceptFiles(hWnd, TRUE);
      if (!m_csFile.IsEmpty()) {
        m_iLocation = 1;
        const CXString kcsFile = m_csFile;
        // OpenPhonebookFile takes m_csFile for the book shown before and reopens it after a
        // failure. At the start there is none, so the member is emptied and the path goes in
        // through a copy.
        m_csFile.Empty();
        // Filling sorts by the first column, ascending; the column's next
        // click still sorts ascending, as it does in any fresh list.
        OpenPhonebookFile(kcsFile);
      } else {
        m_iLocation = 0;
        EnableWindow(GetDlgItem(hWnd, 1398), FALSE);
        EnableWindow(GetDlgItem(hWnd, 1399), FALSE);
      }
      UpdateTitle();
      return TRUE;
    }
    case WM_SIZE: {
      // A size message may come before the list exists or has columns; the test also keeps the
      // division below from dividing by zero.
      if (m_upoList && m_upoList->GetColumnCount() > 0) {
        RECT rc{};
        GetClientRect(hWnd, &rc);
        // The client width less 24 pixels is shared out evenly: 624 pixels and 4 columns give 600
        // / 4 = 150 each. A remainder stays unused at the edge.
        const int16_t ksWidth = static_cast<int16_t>((rc.right - rc.left - 24) / m_upoList->GetColumnCount());
        for (int i = 0; i < m_upoList->GetColumnCount(); ++i)
          SendMessageW(m_upoList->GetWindow(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), ksWidth);
      }
      return TRUE;
    }
    case WM_GETMINMAXINFO: {
      auto* p = reinterpret_cast<MinMaxInfo*>(lParam);
      if (p != nullptr) p->ptMinTrackSize = POINT{580, 362};
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Control 1410 is drawn only for a read-only book; for a writable one OnListNotify removes
      // the button.
      for (int i = 0; kp != nullptr && i < 7; ++i)
        if (kp->CtlID == kawButtonIds[i] && (kawButtonIds[i] != 1410 || m_upoPhonebook->Database().isPhonebookReadOnly()))
          m_aoButtons[i].DrawItem(kp);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0u) == 16) {
        FaxdeskDialog(100, 32795, m_fRightToLeft, hWnd, AboutBoxProc, 0);
        return TRUE;
      }
      // FALSE leaves moving, sizing, closing and the other system commands to Windows.
      return FALSE;
    case WM_CLOSE: {
      // Modal dialogs and menus keep dispatching messages, so a close can arrive while a handler
      // is still using the book. With an import running the count is 1: the wish is noted here,
      // and the close is posted again when the count is back at 0.
      if (m_cHandling > 0) {
        m_fCloseAsked = true;
        return TRUE;
      }
      m_upoPhonebook.reset();
      m_upoList.reset();
      RECT rc{};
      GetWindowRect(hWnd, &rc);
      StoreWindowSizeValue(Faxdesk().csClassName, u"InitSize_X", static_cast<DWORD>(rc.right - rc.left));
      StoreWindowSizeValue(Faxdesk().csClassName, u"InitSize_Y", static_cast<DWORD>(rc.bottom - rc.top));
      // The hidden window answers with the quit message, which ends the loop in FaxdeskMain.
      PostMessageW(Faxdesk().hMainWindow, WM_CLOSE, 0, 0);
      EndDialog(hWnd, IDOK);
      return TRUE;
    }
    case WM_DESTROY:
      // Covers a window destroyed without WM_CLOSE; after a normal close the pointer is already
      // null and this does nothing.
      m_upoPhonebook.reset();
      return FALSE;
    case WM_COMMAND:
    case WM_NOTIFY: {
      // The close button's command only asks for the close.
      const bool kfCounted = uMsg == WM_NOTIFY || LOWORD(wParam) != 1408;
      // Command 1408 sends WM_CLOSE while it runs, so counting it would make it put off its own
      // close. Pressed during another command, it still finds that command's count and waits.
      m_cHandling += kfCounted ? 1 : 0;
      if (uMsg == WM_COMMAND) OnCommand(LOWORD(wParam), HIWORD(wParam));
      else if (wParam == 1045) OnListNotify(reinterpret_cast<const NMHDR*>(lParam));
      m_cHandling -= kfCounted ? 1 : 0;
      if (m_cHandling == 0 && m_fCloseAsked) {
        m_fCloseAsked = false;
        // Posted rather than sent, so that this handler has returned before the book and the list
        // are released.
        PostMessageW(hWnd, WM_CLOSE, 0, 0);
      }
      return TRUE;
    }
    case WM_DROPFILES: {
      const auto khDrop = reinterpret_cast<HDROP>(wParam);
      // The index 0xFFFFFFFF asks for the number of files. Exactly one is opened; a drop of
      // several is ignored as a whole.
      if (DragQueryFileW(khDrop, 0xFFFFFFFFu, nullptr, 0) == 1) {
        // The length comes without the terminator, hence the one extra character in the buffer.
        const UINT kc = DragQueryFileW(khDrop, 0, nullptr, 0);
        std::vector<WCHAR> v(kc + 1, 0);
        DragQueryFileW(khDrop, 0, v.data(), kc + 1);
        OpenPhonebookFile(CXString(v.data()));
      }
      // Releases the memory of the drop and is therefore reached in both cases.
      DragFinish(khDrop);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void CPhoneBookDlg::OnListNotify(const NMHDR* pHeader) {
  if (!m_upoList || pHeader == nullptr) return;
  const int kc = m_upoList->GetSelectedCount();
  EnableWindow(GetDlgItem(m_hDlg, 1397), kc == 1 && m_fEditable);
  EnableWindow(GetDlgItem(m_hDlg, 1400), kc >= 1 && m_fEditable);
  // The copy button makes sense only for a read-only book. The first notification with a writable
  // book destroys it, and the flag keeps later ones from looking for it again.
  if (!m_fCopyButtonGone) {
    if (m_upoPhonebook->Database().isPhonebookReadOnly()) {
      EnableWindow(GetDlgItem(m_hDlg, 1410), kc >= 1);
    } else {
      DestroyWindow(GetDlgItem(m_hDlg, 1410));
      m_fCopyButtonGone = true;
    }
  }
  m_upoList->HandleNotify(WM_NOTIFY, pHeader);
}

void CPhoneBookDlg::Update(int iSubjectId) {
  // A notice from any other subject is ignored, as is one that arrives after the list has been
  // released.
  if (!m_upoList || iSubjectId != m_upoList->GetId()) return;
  if (m_upoList->m_bDoubleClicked && m_upoList->GetSelectedCount() >= 1) OnEditSelected();
  if (m_upoList->m_bColumnClicked) m_upoPhonebook->SortByColumn(m_upoList->m_nClickedColumn);
}

// Menu commands and buttons that do the same share a case. Only the search box looks at wCode.
void CPhoneBookDlg::OnCommand(WORD wId, WORD wCode) {
  switch (wId) {
    case 1027:
      // The box's cue stands in it only while nothing is searched and the box
      // is not being typed into, so that it never joins the search typed; it
      // is written without searching, the list being the unfiltered one.
      if (wCode == EN_SETFOCUS && m_fFindCue) {
        // Clearing the cue must not start a search, so the flag is lowered around the write, as in
        // SetControlTexts.
        m_fTextsSet = false;
        SetDlgItemTextW(m_hDlg, 1027, u"");
        m_fTextsSet = true;
        m_fFindCue = false;
      } else if (wCode == EN_KILLFOCUS && GetWindowTextLengthW(GetDlgItem(m_hDlg, 1027)) == 0 && !m_fFindCue) {
        m_fTextsSet = false;
        SetDlgItemTextW(m_hDlg, 1027, TextResourceLoader::LoadStringW(4243).GetLpcwstr());
        m_fTextsSet = true;
        m_fFindCue = true;
      }
      if (wCode == EN_CHANGE && m_fTextsSet) m_fFindCue = false;
      if (wCode == EN_CHANGE && m_fTextsSet && m_upoPhonebook) {
        // The box holds at most 100 characters, so the 101 asked for include the terminator and
        // the whole text is always read. An empty text removes the filter again.
        WCHAR sz[102] = {};
        GetDlgItemTextW(m_hDlg, 1027, sz, 101);
        m_upoPhonebook->m_csFilter = CXString(sz);
        m_upoPhonebook->Database().SetPhonebookFilter(m_upoPhonebook->m_csFilter);
        m_upoPhonebook->Reload(true);
      }
      return;
    case 32771: OnNewPhonebook(); return;
    case 32773: OnOpenPhonebook(); return;
    case 32774: OnSaveAs(); return;
    case 32777: OnImport(); return;
    case 32772: OnExport(); return;
    case 32779: case 1397:
      // The same test covers the button and the command id, so a command that arrives with no
      // fitting selection does nothing.
      if (IsAvailable(32779)) OnEditSelected();
      return;
    case 32780: case 1400:
      if (IsAvailable(32780)) m_upoPhonebook->DeleteSelected();
      return;
    case 32781: case 1398: OnNewEntry(); return;
    case 32782: case 1399: OnNewGroup(); return;
    case 32783: case 9: ShowHelpTopic(u"wi_fax_phonebook"); return;
    case 1408: SendMessageW(m_hDlg, WM_CLOSE, 0, 0); return;
    case 1409: ShowFileMenu(); return;
    case 1410:
      if (m_upoPhonebook) m_upoPhonebook->CopySelectedToPersonal(m_csFile, m_csPersonalFile);
      return;
    default:
      return;
  }
}

void CPhoneBookDlg::ShowFileMenu() {
  HMENU h = CreatePopupMenu();
  const std::pair<UINT, UINT> kaItems[] = {{32771, 2870}, {32773, 1968}, {32774, 602}, {32777, 2601}, {32772, 2416}};
  for (const auto& kro : kaItems)
    AppendMenuW(h, MF_STRING | (IsAvailable(kro.first) ? 0u : MF_GRAYED), kro.first,
                TextResourceLoader::LoadStringW(kro.second).GetLpcwstr());
  RECT rc{};
  GetWindowRect(GetDlgItem(m_hDlg, 1409), &rc);
  // With TPM_RETURNCMD the choice comes back as the result instead of as a WM_COMMAND message, and
  // 0 means that the menu was dismissed. The chosen command thus runs within the count of the
  // button's own command, and a close during it is still put off.
  const UINT kuCommand = static_cast<UINT>(
      TrackPopupMenu(h, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, rc.left, rc.bottom, 0, m_hDlg, nullptr));
  DestroyMenu(h);
  if (kuCommand != 0) OnCommand(static_cast<WORD>(kuCommand), 0);
}

// True when the book is open, and also for an empty path, which changes nothing. m_csFile changes
// only at the end, after success, so until then it names the book to go back to.
bool CPhoneBookDlg::OpenPhonebookFile(const CXString& krcsPath) {
  if (krcsPath.IsEmpty()) {
    UpdateTitle();
    return true;
  }
  m_upoPhonebook->Close();
  CXString csKeep = krcsPath;
  PhonebookDB& rDb = m_upoPhonebook->Database();
  // A shared book is opened with the flag set, which means read-only; that also rules out the
  // conversion below.
  if (!rDb.OpenPhonebook(krcsPath, m_fShared)) {
    if (!m_csFile.IsEmpty()) {
      rDb.OpenPhonebook(m_csFile, false);
      m_upoPhonebook->Reload(true);
    }
    UpdateTitle();
    return false;
  }
  if (!rDb.IsPhonebookLatestQBK() && !m_fShared) {
    const int kiDot = krcsPath.ReverseFind(u'.');
    // The converted book lies beside the old one: "C:\Fax.pb" becomes "C:\Fax.qbk2". If that file
    // exists the question is not asked, so a conversion never overwrites it. When the user
    // declines, the old book stays open in its own format.
    const CXString kcsNew = (kiDot >= 0 ? krcsPath.Left(kiDot + 1) : CXString()) + CXString(u"qbk2");
    if (GetFileAttributesW(kcsNew.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES &&
        CConvertPhonebookDlg::Ask(m_hDlg, m_fRightToLeft) == IDYES) {
      CActivityDlg oActivity(TextResourceLoader::LoadStringW(1692), CXString(), m_hDlg);
      oActivity.Start();
      rDb.SetPhonebook(krcsPath);
      // Cleared first so that an error left by an earlier call is not taken for the reason the
      // conversion failed. It is read straight after the conversion, before other calls can
      // replace it.
      SetLastError(ERROR_SUCCESS);
      bool fResult = rDb.ConvertPhonebook(false);
      const DWORD kdwError = fResult ? ERROR_SUCCESS : GetLastError();
      if (fResult) {
        fResult = rDb.OpenPhonebook(kcsNew, false);
        if (fResult) csKeep = kcsNew;
      }
      oActivity.Stop();
      if (!fResult) {
        // A conversion the disk cannot hold is said; the book shown before stays.
        if (kdwError == ERROR_DISK_FULL || kdwError == ERROR_HANDLE_DISK_FULL) ShowSystemError(kdwError);
        if (!m_csFile.IsEmpty()) {
          rDb.OpenPhonebook(m_csFile, false);
          m_upoPhonebook->Reload(true);
        }
        UpdateTitle();
        return false;
      }
    }
  }
  m_upoPhonebook->Reload(true);
  m_csFile = csKeep;
  // The place is judged by the path alone: a drive letter from G to Z or a leading double
  // backslash counts as a network. "H:\Fax.qbk2" gets location 2 and cannot be edited here, even
  // if the file is writable; "D:\Fax.qbk2" gets location 1.
  const bool kfNetwork = (csKeep.GetLength() >= 2 && csKeep[1] == u':' &&
                          ((csKeep[0] >= u'G' && csKeep[0] <= u'Z') || (csKeep[0] >= u'g' && csKeep[0] <= u'z'))) ||
                         csKeep.Find(u"\\\\") == 0;
  m_iLocation = kfNetwork || m_fShared ? 2 : 1;
  m_fEditable = !rDb.isPhonebookReadOnly() && m_iLocation != 2;
  SetEditButtons();
  UpdateTitle();
  return true;
}

namespace {
// A file chosen in the platform's file dialog; false when cancelled.
bool ChooseFile(int iSave, const CXString& krcsExtension, DWORD dwFlags, const ByteBuffer& krFilter, UINT uTitle,
                HWND hOwner, CXString& rcsPath) {
  UIFileSelectionDialog oDialog(iSave, krcsExtension, CXString(), dwFlags, krFilter, hOwner);
  oDialog.setTitle(TextResourceLoader::LoadStringW(uTitle));
  unsigned uError = 0;
  // Cancelling and a failing dialog look the same to the caller, and rcsPath then keeps its old
  // content.
  if (!oDialog.doDialog(uError)) return false;
  rcsPath = oDialog.getPathName();
  return !rcsPath.IsEmpty();
}
}  // namespace

void CPhoneBookDlg::OnNewPhonebook() {
  // Repeats the menu's condition, because the command can reach this method without the menu.
  if (m_fFixedBook || !m_fEditable) return;
  PhonebookDB& rDb = m_upoPhonebook->Database();
  CXString csPath;
  if (ChooseFile(0, u".qbk2", 0x8806, BuildFileFilter({4620, 3682}, {u"*.qbk2;*.qbk; *.pb", u"*.*"}), 522, m_hDlg,
                 csPath)) {
    // Closed only once a file has been chosen, so that cancelling leaves the open book alone.
    m_upoPhonebook->Close();
    if (rDb.CreatePhonebook(csPath, true)) {
      m_csFile = csPath;
      // The filter of the previous book is dropped in both places that hold it; otherwise new
      // entries that do not match it would stay out of sight.
      m_upoPhonebook->m_csFilter.Empty();
      rDb.SetPhonebookFilter(CXString());
    } else {
      rDb.OpenPhonebook(m_csFile, false);
      // The reopened book is listed again (its rows went with the close).
      m_upoPhonebook->Reload(true);
    }
  }
  SetControlTexts();
  UpdateTitle();
  m_iLocation = 1;
  m_fEditable = !rDb.isPhonebookReadOnly();
  SetEditButtons();
}

bool CPhoneBookDlg::OnOpenPhonebook() {
  if (m_fFixedBook) return false;
  CXString csPath;
  if (!ChooseFile(0, u".qbk2", 0x1804, BuildFileFilter({4620, 3682}, {u"*.qbk2; *.qbk; *.pb", u"*.*"}), 515, m_hDlg,
                  csPath))
    return false;
  return OpenPhonebookFile(csPath);
}

void CPhoneBookDlg::ShowSystemError(DWORD dwError) {
  WCHAR szError[512] = {};
  // System texts may contain placeholders such as "%1". No arguments are passed, so the inserts
  // have to be ignored.
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0, szError, 512, nullptr);
  const CXString kcsError(szError);
  MessageBeep(MB_ICONWARNING);
  MessageBoxW(m_hDlg, kcsError.GetLpcwstr(), nullptr, MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
}

void CPhoneBookDlg::OnSaveAs() {
  if (m_fFixedBook || !IsBookOpen()) return;
  PhonebookDB& rDb = m_upoPhonebook->Database();
  // Saving copies the file byte for byte and converts nothing, so only the pattern and extension
  // of the book's present format are offered.
  const bool kfUnicode = rDb.IsPhonebookUnicode();
  const bool kfLatest = rDb.IsPhonebookLatestQBK();
  const CXString kcsPattern = !kfUnicode ? CXString(u"*.pb") : kfLatest ? CXString(u"*.qbk2") : CXString(u"*.qbk");
  const CXString kcsExtension = !kfUnicode ? CXString(u".pb") : kfLatest ? CXString(u".qbk2") : CXString(u".qbk");
  CXString csPath;
  if (!ChooseFile(1, kcsExtension, 0x8806, BuildSingleFileFilter(kcsPattern), 4344, m_hDlg, csPath)) return;
  // The book is closed before its file is copied and is opened again below whether or not the copy
  // succeeds. After a success m_csFile names the copy, and later changes go there; after a failure
  // the old book returns.
  m_upoPhonebook->Close();
  if (CopyFileW(m_csFile.GetLpcwstr(), csPath.GetLpcwstr(), FALSE))
    m_csFile = csPath;
  else
    ShowSystemError(GetLastError());
  rDb.OpenPhonebook(m_csFile, false);
  m_upoPhonebook->Reload(true);
  UpdateTitle();
}

void CPhoneBookDlg::OnImport() {
  PhonebookDB& rDb = m_upoPhonebook->Database();
  // A full book is refused before the dialog opens, with the limit named in the message.
  if (rDb.isPhonebookFull(m_upoList->GetItemCount(), false)) {
    MessageBoxW(m_hDlg, CXString::FormatString(TextResourceLoader::LoadStringW(4324), rDb.GetMaxEntryLimit()).GetLpcwstr(),
                TextResourceLoader::LoadStringW(3605).GetLpcwstr(), MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
    return;
  }
  CImportExportDlg oDlg(m_upoPhonebook.get(), rDb.IsPhonebookUnicode(), rDb.GetMaxEntryLimit(), true);
  oDlg.Run(m_hDlg);
  m_upoPhonebook->Reload(true);
}

void CPhoneBookDlg::OnExport() {
  PhonebookDB& rDb = m_upoPhonebook->Database();
  CImportExportDlg oDlg(m_upoPhonebook.get(), rDb.IsPhonebookUnicode(), rDb.GetMaxEntryLimit(), false);
  oDlg.Run(m_hDlg);
  m_upoPhonebook->Reload(true);
}

void CPhoneBookDlg::OnEditSelected() {
  if (m_upoList->GetSelectedCount() != 1) return;
  const int kiRow = m_upoPhonebook->GetSelectedRow();
  if (!m_upoPhonebook->IsPersonRow(kiRow)) {
    const int kiId = static_cast<int>(m_upoList->GetItemData(kiRow));
    // A row with this value has no group to edit, so nothing opens and the list is left as it is.
    if (kiId == 255) return;
    {
      // The inner block ends the dialog object before the list is attached and filled again.
      CPhonebookGroupDlg oGroup(static_cast<int16_t>(kiId));
      if (oGroup.Initialize(m_upoPhonebook.get(), false))
        FaxdeskDialog(190, 32799, m_fRightToLeft, m_hDlg, &CPhonebookGroupDlg::DialogProc, reinterpret_cast<LPARAM>(&oGroup));
    }
    m_upoPhonebook->AttachList(m_upoList.get());
  } else {
    CPhonebookEntryDlg oEntry(this);
    oEntry.m_fNewEntry = false;
    oEntry.m_fReadOnly = m_upoPhonebook->Database().isPhonebookReadOnly();
    oEntry.m_pPhonebook = m_upoPhonebook.get();
    FaxdeskDialog(186, 32802, m_fRightToLeft, m_hDlg, &CPhonebookEntryDlg::DialogProc, reinterpret_cast<LPARAM>(&oEntry));
  }
  m_upoPhonebook->Reload(true);
  m_upoPhonebook->AttachList(m_upoList.get());
  m_upoPhonebook->Reload(true);
}

void CPhoneBookDlg::OnNewEntry() {
  if (m_upoPhonebook->Database().isPhonebookFull(m_upoList->GetItemCount(), true)) return;
  {
    CPhonebookEntryDlg oEntry(this);
    oEntry.m_fNewEntry = true;
    oEntry.m_fReadOnly = false;
    oEntry.m_pPhonebook = m_upoPhonebook.get();
    FaxdeskDialog(186, 32802, m_fRightToLeft, m_hDlg, &CPhonebookEntryDlg::DialogProc, reinterpret_cast<LPARAM>(&oEntry));
  }
  // Attached anew so that Reload fills this window's list even if the phone book was given another
  // one while the dialog ran. This happens after a cancelled dialog too.
  m_upoPhonebook->AttachList(m_upoList.get());
  m_upoPhonebook->Reload(true);
}

void CPhoneBookDlg::OnNewGroup() {
  if (m_upoPhonebook->Database().isPhonebookFull(m_upoList->GetItemCount(), true)) return;
  {
    CPhonebookGroupDlg oGroup(0);
    // If the group cannot be prepared no dialog appears, but the list is still refreshed.
    if (oGroup.Initialize(m_upoPhonebook.get(), true))
      FaxdeskDialog(190, 32799, m_fRightToLeft, m_hDlg, &CPhonebookGroupDlg::DialogProc, reinterpret_cast<LPARAM>(&oGroup));
  }
  m_upoPhonebook->AttachList(m_upoList.get());
  m_upoPhonebook->Reload(true);
}
