/*
 * Runs the modal open and save dialogs on an in-memory template and writes the chosen path back
 * into the caller's OPENFILENAMEW. RunFileDialog checks the structure, lays out the controls and
 * keeps one FileDialogRun on its stack, which FileDialogProc finds again through a window
 * property. OK leads to Finish, which composes the path, tests it against the caller's flags,
 * fills in the results and lets the hook refuse them before the dialog ends with 1. An optional
 * hook runs as the procedure of a child dialog and is told of events through WM_NOTIFY. The error
 * code is kept per thread and cleared at the start of each run, so a cancelled dialog returns
 * FALSE with error 0.
 */
#include "UiFileDialogs.h"

#include <string>
#include <vector>

#include "DialogInternals.h"
#include "PlatformFiles.h"
#include "UiSystemWords.h"

namespace {

thread_local DWORD t_dwFileDialogError = 0;

// State of one dialog run. It lives on RunFileDialog's stack, so pointers to it hold only while
// the modal loop runs.
struct FileDialogRun {
  LPOPENFILENAMEW pOfn = nullptr;
  bool fSave = false;
  HWND hwndHook = nullptr;
  std::u16string strDefExt;  // without a leading "."
  std::vector<std::u16string> vPatterns;
  std::u16string strPath;  // the path of the last OK, for the hook's CDN_FILEOK
};

constexpr const char16_t* kRunProperty = u"PlatFileDialogRun";
constexpr const char16_t* kHookProperty = u"PlatFileDialogHook";

// Null before WM_INITDIALOG has set the property and after WM_NCDESTROY has removed it, so callers
// must test the result.
FileDialogRun* RunOf(HWND hDlg) { return static_cast<FileDialogRun*>(GetPropW(hDlg, kRunProperty)); }

// The hook runs as a child dialog's procedure; the hook pointer waits in a
// thread-local slot until the child window exists.
thread_local LPOFNHOOKPROC t_pfnPendingHook = nullptr;

// The first message to reach the child moves the hook from the pending slot into a window
// property; later messages find it there. Emptying the slot at once keeps another window from
// picking up the same hook.
INT_PTR HookThunk(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LPOFNHOOKPROC pfn = reinterpret_cast<LPOFNHOOKPROC>(GetPropW(hwnd, kHookProperty));
  if (pfn == nullptr && t_pfnPendingHook != nullptr) {
    pfn = t_pfnPendingHook;
    t_pfnPendingHook = nullptr;
    SetPropW(hwnd, kHookProperty, reinterpret_cast<HANDLE>(pfn));
  }
  if (pfn == nullptr) return 0;
  const INT_PTR n = static_cast<INT_PTR>(pfn(hwnd, uMsg, wParam, lParam));
  // The property goes only after the hook has seen its last message.
  if (uMsg == WM_NCDESTROY) RemovePropW(hwnd, kHookProperty);
  return n;
}

// Sends a notification to the hook and returns its answer, 0 when there is no hook. The answer is
// read from DWLP_MSGRESULT, not from SendMessageW's return value.
UINT NotifyHook(FileDialogRun& r, HWND hDlg, UINT uCode) {
  if (r.hwndHook == nullptr) return 0;
  OFNOTIFYW n{};
  n.hdr.hwndFrom = hDlg;
  n.hdr.idFrom = 0;
  n.hdr.code = uCode;
  n.lpOFN = r.pOfn;
  n.pszFile = r.pOfn->lpstrFile;
  // Cleared first, or an answer left from an earlier notification could pass for a refusal of this
  // one.
  SetWindowLongPtrW(r.hwndHook, DWLP_MSGRESULT, 0);
  SendMessageW(r.hwndHook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  return static_cast<UINT>(GetWindowLongPtrW(r.hwndHook, DWLP_MSGRESULT));
}

std::u16string ItemText(HWND hDlg, int id) {
  HWND h = GetDlgItem(hDlg, id);
  if (h == nullptr) return {};
  // One extra unit leaves room for the terminator; the resize then cuts the string to the count
  // actually copied.
  std::u16string s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// True for "C:\x" and "\\server\x". "C:x" and "\x" do not count as full, so ComposePath puts the
// folder box's text in front of them.
bool IsFullPath(const std::u16string& krs) {
  return (krs.size() >= 3 && krs[1] == u':' && krs[2] == u'\\') || krs.rfind(u"\\\\", 0) == 0;
}

bool IsFolder(const std::u16string& krs) {
  const DWORD dw = GetFileAttributesW(krs.c_str());
  return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Not the opposite of IsFolder: both are false for a path that does not exist.
bool IsFile(const std::u16string& krs) {
  const DWORD dw = GetFileAttributesW(krs.c_str());
  return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The path the boxes name, the default extension added to a name without one.
std::u16string ComposePath(const FileDialogRun& r, HWND hDlg) {
  std::u16string strName = ItemText(hDlg, IDC_FILEDLG_NAME);
  // An empty name yields an empty path without a default extension, which Finish turns down with a
  // beep.
  if (strName.empty()) return {};
  std::u16string strPath = strName;
  if (!IsFullPath(strName)) {
    std::u16string strFolder = ItemText(hDlg, IDC_FILEDLG_FOLDER);
    if (!strFolder.empty() && strFolder.back() != u'\\') strFolder += u'\\';
    strPath = strFolder + strName;
  }
  const size_t nSlash = strPath.find_last_of(u'\\');
  const size_t nDot = strPath.find_last_of(u'.');
  // A dot before the last backslash belongs to a folder. With default extension "txt",
  // "C:\v1.2\readme" has its dot at 5 and its backslash at 7, so it becomes "C:\v1.2\readme.txt".
  // A name ending in a dot counts as having an extension and stays as typed.
  if (!r.strDefExt.empty() && (nDot == std::u16string::npos || (nSlash != std::u16string::npos && nDot < nSlash)))
    strPath += u"." + r.strDefExt;
  return strPath;
}

// Handles OK. Each failed check returns without EndDialog, so the user can correct the entry; only
// a buffer that is too small closes the dialog with a failure.
void Finish(FileDialogRun& r, HWND hDlg) {
  const std::u16string strPath = ComposePath(r, hDlg);
  const size_t nSlash = strPath.find_last_of(u'\\');
  const std::u16string strTitle = nSlash == std::u16string::npos ? strPath : strPath.substr(nSlash + 1);
  // The title is what follows the last backslash, so a drive colon in a full path passes, while
  // "C:x" typed as a relative name is refused for its colon.
  if (strTitle.empty() || strTitle.find_first_of(u"<>:\"/|?*") != std::u16string::npos) {
    MessageBeep(0);
    return;
  }
  const DWORD dwFlags = r.pOfn->Flags;
  const std::u16string strFolder = nSlash == std::u16string::npos ? std::u16string() : strPath.substr(0, nSlash);
  if ((dwFlags & OFN_PATHMUSTEXIST) != 0 && !strFolder.empty() && !IsFolder(strFolder)) {
    MessageBoxW(hDlg, uidialogs::SystemWordWith(uidialogs::SystemWord::FolderMissing, strFolder).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!r.fSave && (dwFlags & OFN_FILEMUSTEXIST) != 0 && !IsFile(strPath)) {
    MessageBoxW(hDlg, uidialogs::SystemWordWith(uidialogs::SystemWord::FileNotFound, strPath).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (r.fSave && (dwFlags & OFN_OVERWRITEPROMPT) != 0 && IsFile(strPath) &&
      MessageBoxW(hDlg, uidialogs::SystemWordWith(uidialogs::SystemWord::ReplacePrompt, strPath).c_str(), nullptr,
                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  LPOPENFILENAMEW p = r.pOfn;
  // The terminator counts: a path of 260 characters needs nMaxFile of at least 261. When the
  // buffer has room for one unit, that unit receives the needed size instead of text.
  if (p->lpstrFile == nullptr || strPath.size() + 1 > p->nMaxFile) {
    if (p->lpstrFile != nullptr && p->nMaxFile >= 1) p->lpstrFile[0] = static_cast<WCHAR>(strPath.size() + 1);
    t_dwFileDialogError = FNERR_BUFFERTOOSMALL;
    EndDialog(hDlg, 0);
    return;
  }
  // The results are stored before CDN_FILEOK is sent, so the hook can read them through the
  // structure. If it refuses, they stay there until the next OK overwrites them.
  strPath.copy(p->lpstrFile, strPath.size());
  p->lpstrFile[strPath.size()] = u'\0';
  p->nFileOffset = static_cast<WORD>(nSlash == std::u16string::npos ? 0 : nSlash + 1);
  const size_t nDot = strTitle.find_last_of(u'.');
  // Both offsets count from the start of the full path. For "C:\a\b.txt" the name starts at 5 and
  // its dot is at 1 within the title, so the extension starts at 5 + 1 + 1 = 7. Without a dot the
  // value is 0.
  p->nFileExtension = static_cast<WORD>(nDot == std::u16string::npos ? 0 : p->nFileOffset + nDot + 1);
  if (p->lpstrFileTitle != nullptr && p->nMaxFileTitle > 0) {
    // A long title is cut to fit: with nMaxFileTitle 5, "b.txt" is stored as "b.tx" and a
    // terminator. The test for a size above 0 keeps the subtraction from wrapping.
    const size_t n = std::min<size_t>(strTitle.size(), p->nMaxFileTitle - 1);
    strTitle.copy(p->lpstrFileTitle, n);
    p->lpstrFileTitle[n] = u'\0';
  }
  const std::u16string strExt = nDot == std::u16string::npos ? std::u16string() : strTitle.substr(nDot + 1);
  if (!r.strDefExt.empty() && strExt != r.strDefExt)
    p->Flags |= OFN_EXTENSIONDIFFERENT;
  else
    p->Flags &= ~OFN_EXTENSIONDIFFERENT;
  r.strPath = strPath;
  if (NotifyHook(r, hDlg, CDN_FILEOK) != 0) return;  // the hook keeps the dialog open
  EndDialog(hDlg, 1);
}

INT_PTR FileDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG: {
      FileDialogRun* pRun = reinterpret_cast<FileDialogRun*>(lParam);
      // Set before the hook's child is created, so that a CDM_SETDEFEXT sent by the hook during
      // start-up already finds the run.
      SetPropW(hDlg, kRunProperty, pRun);
      LPOPENFILENAMEW p = pRun->pOfn;
      // The type list: the descriptions of the filter pairs.
      if (p->lpstrFilter != nullptr) {
        // The filter is a run of terminated strings in pairs, closed by an empty one.
        // "Text\0*.txt\0\0" adds one entry, "Text", and keeps "*.txt" as its pattern.
        for (LPCWSTR pwz = p->lpstrFilter; *pwz != u'\0';) {
          const std::u16string strText(pwz);
          pwz += strText.size() + 1;
          const std::u16string strPattern(pwz);
          pwz += strPattern.size() + 1;
          SendDlgItemMessageW(hDlg, IDC_FILEDLG_TYPES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.c_str()));
          pRun->vPatterns.push_back(strPattern);
          // An empty pattern means the list ended in the middle of a pair; pwz is already past the
          // closing terminator and must not be read again.
          if (strPattern.empty()) break;
        }
      }
      const DWORD dwCount = static_cast<DWORD>(pRun->vPatterns.size());
      if (dwCount > 0) {
        // nFilterIndex counts from 1 and the combo box from 0. A value of 0 or beyond the list
        // selects the first entry, and the corrected index is written back to the caller.
        if (p->nFilterIndex == 0 || p->nFilterIndex > dwCount) p->nFilterIndex = 1;
        SendDlgItemMessageW(hDlg, IDC_FILEDLG_TYPES, CB_SETCURSEL, p->nFilterIndex - 1, 0);
      }
      // The folder: the one given, the one of the initial name, or the current one.
      std::u16string strName = p->lpstrFile != nullptr ? std::u16string(p->lpstrFile) : std::u16string();
      std::u16string strFolder = p->lpstrInitialDir != nullptr ? std::u16string(p->lpstrInitialDir) : std::u16string();
      const size_t nSlash = strName.find_last_of(u'\\');
      // "C:\docs\a.txt" puts "a.txt" in the name box and, without an initial directory, "C:\docs"
      // in the folder box. A given initial directory wins, and the name's own folder is dropped.
      if (nSlash != std::u16string::npos) {
        if (strFolder.empty()) strFolder = strName.substr(0, nSlash);
        strName = strName.substr(nSlash + 1);
      }
      if (strFolder.empty()) {
        WCHAR wsz[MAX_PATH] = {};
        if (GetCurrentDirectoryW(MAX_PATH, wsz) != 0) strFolder = wsz;
      }
      SetDlgItemTextW(hDlg, IDC_FILEDLG_FOLDER, strFolder.c_str());
      SetDlgItemTextW(hDlg, IDC_FILEDLG_NAME, strName.c_str());
      if ((p->Flags & (OFN_ENABLEHOOK | OFN_EXPLORER)) == (OFN_ENABLEHOOK | OFN_EXPLORER) && p->lpfnHook != nullptr) {
        uidialogs::DialogTemplate oChild;
        oChild.dwStyle = WS_CHILD;
        t_pfnPendingHook = p->lpfnHook;
        pRun->hwndHook = uidialogs::CreateDialogWindow(oChild, p->hInstance, hDlg, HookThunk,
                                                       reinterpret_cast<LPARAM>(p), true, 0, 0);
        // Cleared even if no message took the hook, so it cannot attach to a later window on this
        // thread.
        t_pfnPendingHook = nullptr;
      }
      // Sent last, once the boxes are filled, so changes the hook makes now are not overwritten by
      // the set-up above.
      NotifyHook(*pRun, hDlg, CDN_INITDONE);
      return TRUE;
    }
    case WM_COMMAND: {
      FileDialogRun* pRun = RunOf(hDlg);
      if (pRun == nullptr) return FALSE;
      if (LOWORD(wParam) == IDC_FILEDLG_TYPES && HIWORD(wParam) == CBN_SELCHANGE) {
        const LRESULT n = SendDlgItemMessageW(hDlg, IDC_FILEDLG_TYPES, CB_GETCURSEL, 0, 0);
        // Updated before the notification, so the hook reads the new type. CB_ERR is negative and
        // leaves the index alone.
        if (n >= 0) pRun->pOfn->nFilterIndex = static_cast<DWORD>(n) + 1;
        NotifyHook(*pRun, hDlg, CDN_TYPECHANGE);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        Finish(*pRun, hDlg);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 0);
        return TRUE;
      }
      return FALSE;
    }
    case CDM_SETCONTROLTEXT:
      SetDlgItemTextW(hDlg, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case CDM_HIDECONTROL:
      ShowWindow(GetDlgItem(hDlg, static_cast<int>(wParam)), SW_HIDE);
      return TRUE;
    case CDM_SETDEFEXT: {
      FileDialogRun* pRun = RunOf(hDlg);
      if (pRun != nullptr) {
        // Leading dots are dropped, so ".txt" is kept as "txt". A null lParam clears the
        // extension, and ComposePath then adds none.
        pRun->strDefExt = lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
        while (!pRun->strDefExt.empty() && pRun->strDefExt.front() == u'.') pRun->strDefExt.erase(0, 1);
      }
      return TRUE;
    }
    // The hook's child is torn down while the run can still be found; the property itself is
    // removed later, at WM_NCDESTROY. Clearing hwndHook stops NotifyHook from sending to the
    // destroyed window.
    case WM_DESTROY: {
      FileDialogRun* pRun = RunOf(hDlg);
      if (pRun != nullptr && pRun->hwndHook != nullptr) {
        DestroyWindow(pRun->hwndHook);
        uidialogs::ForgetDialog(pRun->hwndHook);
        pRun->hwndHook = nullptr;
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      RemovePropW(hDlg, kRunProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

// Takes a position and a size in dialog units and stores corners: 65, 43, 145, 12 becomes the
// rectangle 65, 43, 210, 55. Each control is made visible.
void AddControl(uidialogs::DialogTemplate& rt, int id, const char16_t* pwzClass, DWORD dwStyle, LONG x, LONG y,
                LONG cx, LONG cy, const char16_t* pwzText) {
  uidialogs::ControlTemplate ct;
  ct.id = id;
  ct.strClass = pwzClass;
  ct.dwStyle = dwStyle | WS_VISIBLE;
  ct.rcUnits = RECT{x, y, x + cx, y + cy};
  ct.strText = pwzText;
  rt.vControls.push_back(ct);
}

BOOL RunFileDialog(LPOPENFILENAMEW lpofn, bool fSave) {
  t_dwFileDialogError = 0;
  if (lpofn == nullptr || lpofn->lStructSize != sizeof(OPENFILENAMEW)) {
    t_dwFileDialogError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!uidialogs::IsInteractive()) {
    t_dwFileDialogError = CDERR_INITIALIZATION;
    return FALSE;
  }
  FileDialogRun oRun;
  oRun.pOfn = lpofn;
  oRun.fSave = fSave;
  if (lpofn->lpstrDefExt != nullptr) {
    oRun.strDefExt = lpofn->lpstrDefExt;
    while (!oRun.strDefExt.empty() && oRun.strDefExt.front() == u'.') oRun.strDefExt.erase(0, 1);
  }
  // The labels are wide enough for "Save as type:" in the pictures' font; a
  // language with longer ones widens their column and the dialog with it.
  using uidialogs::SystemWord;
  using uidialogs::SystemWordText;
  // The extra width of the label column over its base of 56 units. With a label width of 70 it is
  // 14: the dialog becomes 294 wide and the boxes start at 79 instead of 65.
  const LONG kdx = uidialogs::SystemWidths().lFileLabel - 56;
  uidialogs::DialogTemplate t;
  t.rcUnits = RECT{0, 0, 280 + kdx, 110};
  t.dwStyle = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.strCaption = lpofn->lpstrTitle != nullptr ? lpofn->lpstrTitle
                                              : SystemWordText(fSave ? SystemWord::SaveAsTitle : SystemWord::OpenTitle);
  AddControl(t, -1, u"STATIC", SS_LEFT, 7, 9, 56 + kdx, 8,
             SystemWordText(fSave ? SystemWord::SaveInLabel : SystemWord::LookInLabel));
  AddControl(t, IDC_FILEDLG_FOLDER, u"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 65 + kdx, 7, 208, 12, u"");
  AddControl(t, IDC_FILEDLG_RECENT, u"COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP, 65 + kdx, 25, 208, 40, u"");
  AddControl(t, IDC_FILEDLG_NAMELABEL, u"STATIC", SS_LEFT, 7, 45, 56 + kdx, 8, SystemWordText(SystemWord::FileNameLabel));
  AddControl(t, IDC_FILEDLG_NAME, u"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 65 + kdx, 43, 145, 12, u"");
  AddControl(t, IDC_FILEDLG_TYPELABEL, u"STATIC", SS_LEFT, 7, 63, 56 + kdx, 8,
             SystemWordText(fSave ? SystemWord::SaveAsTypeLabel : SystemWord::FilesOfTypeLabel));
  AddControl(t, IDC_FILEDLG_TYPES, u"COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP, 65 + kdx, 61, 145, 60, u"");
  AddControl(t, IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 216 + kdx, 43, 57, 14,
             SystemWordText(fSave ? SystemWord::SaveButton : SystemWord::OpenButton));
  AddControl(t, IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 216 + kdx, 61, 57, 14, SystemWordText(SystemWord::Cancel));
  const INT_PTR n = uidialogs::RunModalDialog(t, lpofn->hInstance, lpofn->hwndOwner, FileDialogProc,
                                              reinterpret_cast<LPARAM>(&oRun), NEWFILEOPENORD);
  // -1 means the dialog never ran; a more specific error already recorded is kept.
  if (n == -1 && t_dwFileDialogError == 0) t_dwFileDialogError = CDERR_INITIALIZATION;
  if (n != 1) return FALSE;
  // On success the current directory follows the chosen file unless the caller forbids it. For
  // "C:\docs\a.txt" nFileOffset is 8, so the first 7 characters, "C:\docs", are used.
  if ((lpofn->Flags & OFN_NOCHANGEDIR) == 0 && lpofn->nFileOffset > 0) {
    const std::u16string strFolder(lpofn->lpstrFile, lpofn->nFileOffset - 1);
    SetCurrentDirectoryW(strFolder.c_str());
  }
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog(lpofn, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog(lpofn, true); }

// Reading the code does not clear it; it stands until the next file dialog call on the same
// thread.
DWORD CommDlgExtendedError() { return t_dwFileDialogError; }
