// The job-type prompt: a job name, a folder number and, for a private job, a
// passcode, for printers that keep jobs in numbered folders.
#include <cwchar>

#include "HotKeyHandler.h"
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

// The job-type prompt's thread record: the common one.
using JobTypePrtUiThreadData = prompts::PromptThreadData;

// InitJobType stores the record on the window under this name and JobTypeRecord reads it back.
// Each path that ends the dialog removes it first.
constexpr WCHAR kszJobTypeProperty[] = u"ODQ_JOBTYPEPRT_UI_THREAD_DATA";
constexpr int kidJobTypeName = 1084, kidJobTypeFolder = 1046, kidJobTypePublic = 1036, kidJobTypePrivate = 1038;

// Keeps the window procedure an edit had before its filter was installed, which the filter needs
// for passing messages on.
struct JobTypeSubclass {
  HWND hwnd = nullptr;
  WNDPROC pfnPrevious = nullptr;
};
// A window procedure gets no pointer to its own data, so each of the two filters finds its
// previous procedure in the object named here.
JobTypeSubclass goJobTypeNameEdit, goJobTypeFolderEdit;

// One filter serves both edits. With fAllowedList the loaded text lists the characters that may be
// typed, without it those that may not. If the list were "01", the folder edit would take 0 and
// drop 2, and the name edit the reverse.
LRESULT JobTypeFilter(JobTypeSubclass& rSub, UINT uTextId, bool fAllowedList, HWND hwnd, UINT uMsg, WPARAM wParam,
                      LPARAM lParam) {
  const WNDPROC pfnPrevious = rSub.pfnPrevious;
  // Backspace also arrives as WM_CHAR and must pass, or typing could not be corrected. Pasted text
  // does not come this way, which is why JobTypeFolderUpdate checks the whole folder text again.
  if (uMsg == WM_CHAR && wParam != VK_BACK) {
    const CXString cs = TextResourceLoader::LoadStringW(uTextId);
    const bool fListed = cs.Find(static_cast<WCHAR>(wParam)) >= 0;
    if (fListed != fAllowedList) return 0;
  }
  // The old procedure is put back while the edit still exists, and the message then goes on to it
  // as usual.
  if (uMsg == WM_DESTROY) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevious));
  return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
}

LRESULT JobTypeNameFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return JobTypeFilter(goJobTypeNameEdit, 1339, false, hwnd, uMsg, wParam, lParam);
}
LRESULT JobTypeFolderFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return JobTypeFilter(goJobTypeFolderEdit, 2498, true, hwnd, uMsg, wParam, lParam);
}

// The call that installs pfn returns the procedure it replaces. Run this once for an edit: a
// second run would save the filter as its own predecessor, and each message would then call itself
// without end.
void JobTypeSubclassEdit(JobTypeSubclass& rSub, HWND hwnd, WNDPROC pfn) {
  rSub.hwnd = hwnd;
  rSub.pfnPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfn)));
}

// Gives null before InitJobType has run and again once the dialog is ending; the dialog procedure
// relies on that to ignore such messages.
JobTypePrtUiThreadData* JobTypeRecord(HWND hDlg) {
  return static_cast<JobTypePrtUiThreadData*>(GetPropW(hDlg, kszJobTypeProperty));
}

// Decides whether OK may be pressed. A private job needs two equal passcodes within the length
// limits: with limits 4 and 8, "1234" typed twice passes and "123" does not. The folder need only
// be present here; JobTypeOk checks its range.
bool JobTypeOkValid(HWND hDlg, const JobTypePromptData& krData) {
  const CXString csName = prompts::ItemText(hDlg, kidJobTypeName);
  const CXString csFolder = prompts::ItemText(hDlg, kidJobTypeFolder);
  if (krData.iPublic == 1) return !csName.IsEmpty() && !csFolder.IsEmpty() && !prompts::BeginsWithSpace(csName);
  if (krData.iPrivate == 1) {
    const CXString csPasscode = prompts::ItemText(hDlg, 1019);
    const CXString csConfirm = prompts::ItemText(hDlg, 1021);
    return !csName.IsEmpty() && !csFolder.IsEmpty() && !csPasscode.IsEmpty() && csPasscode.Compare(csConfirm) == 0 &&
           csPasscode.GetLength() >= krData.iMinPasscodeLength && csPasscode.GetLength() <= krData.iMaxPasscodeLength;
  }
  return true;
}

// The radio flags in krData choose the rule, so set them before calling this.
void UpdateJobTypeOk(HWND hDlg, const JobTypePromptData& krData) { prompts::EnableItem(hDlg, IDOK, JobTypeOkValid(hDlg, krData)); }

// The confirmation label and edit open together once the first passcode is long enough. With a
// minimum of 4, three characters keep them closed and the fourth opens them.
void EnableJobTypeConfirm(HWND hDlg, const JobTypePromptData& krData) {
  const bool fLong = prompts::ItemLength(hDlg, 1019) >= krData.iMinPasscodeLength;
  prompts::EnableItem(hDlg, 1020, fLong);
  prompts::EnableItem(hDlg, 1021, fLong);
}

void InitJobType(HWND hDlg, JobTypePrtUiThreadData& rRecord) {
  // Comes first because setting texts further down can send notifications to the dialog at once,
  // and their handler needs the record.
  SetPropW(hDlg, kszJobTypeProperty, &rRecord);
  prompts::InitializeThreadTexts(rRecord.hPrinter);
  // Posted rather than sent, so it is handled after the dialog has been set up.
  PostMessageW(hDlg, prompts::kuForegroundMessage, 0, 0);
  auto& rData = *static_cast<JobTypePromptData*>(rRecord.pvPromptData);
  const HINSTANCE hText = rRecord.hTextLibrary;
  prompts::SetControlText(hDlg, 0, hText, 222);
  prompts::SetControlText(hDlg, 1033, hText, 3830);
  prompts::SetControlText(hDlg, 1087, hText, 1785);
  prompts::SetControlText(hDlg, 1086, hText, 1785);
  const CXString csFolderLabel = prompts::LoadText(hText, 2602);
  // The loaded text is a format for the lowest and highest folder. If it is empty, the label is
  // left as it was.
  if (!csFolderLabel.IsEmpty()) {
    CXString cs;
    cs.Format(csFolderLabel.GetLpcwstr(), rData.iLowestFolder, rData.iHighestFolder);
    SetDlgItemTextW(hDlg, 1034, cs);
  }
  prompts::SetControlText(hDlg, kidJobTypePublic, hText, 2533);
  prompts::SetControlText(hDlg, kidJobTypePrivate, hText, 61);
  const CXString csLengths = prompts::LoadText(hText, 1229);
  if (!csLengths.IsEmpty()) {
    CXString cs;
    cs.Format(csLengths.GetLpcwstr(), rData.iMinPasscodeLength, rData.iMaxPasscodeLength);
    SetDlgItemTextW(hDlg, 1018, cs);
  }
  prompts::SetControlText(hDlg, 1020, hText, 2373);
  const CXString csPlaceholder = prompts::LoadText(hText, 1031);
  if (!csPlaceholder.IsEmpty()) {
    // The placeholder becomes both a list entry and the starting name. JobTypeOk recognises it by
    // its text and turns it back into an empty name.
    SendDlgItemMessageW(hDlg, kidJobTypeName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(csPlaceholder.GetLpcwstr()));
    SetDlgItemTextW(hDlg, kidJobTypeName, csPlaceholder);
  }
  JobTypeSubclassEdit(goJobTypeNameEdit, prompts::ComboEdit(hDlg, kidJobTypeName), JobTypeNameFilter);
  JobTypeSubclassEdit(goJobTypeFolderEdit, prompts::ComboEdit(hDlg, kidJobTypeFolder), JobTypeFolderFilter);
  for (int id : {1019, 1021}) SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, static_cast<WPARAM>(rData.iMaxPasscodeLength), 0);
  SendDlgItemMessageW(hDlg, kidJobTypeName, CB_LIMITTEXT, static_cast<WPARAM>(rData.iMaxJobNameLength), 0);
  SendDlgItemMessageW(hDlg, kidJobTypeFolder, CB_LIMITTEXT, static_cast<WPARAM>(rData.iMaxFolderLength), 0);
  CheckRadioButton(hDlg, kidJobTypePublic, kidJobTypePrivate, kidJobTypePrivate);
  // Checking a radio button from code sends no click, so the flags are set by hand to match the
  // private button.
  rData.iPrivate = 1;
  rData.iPublic = 0;
  prompts::EnableItem(hDlg, 1018, true);
  prompts::EnableItem(hDlg, 1019, true);
  SetDlgItemTextW(hDlg, 1019, rData.csPasscode);
  SetDlgItemTextW(hDlg, 1021, rData.csPasscode);
  // This has the last word on the buttons, whatever the notifications from the texts above have
  // set. With a passcode supplied OK starts open; without one the confirmation and OK wait for
  // typing.
  if (!rData.csPasscode.IsEmpty()) {
    prompts::EnableItem(hDlg, IDOK, true);
  } else {
    prompts::EnableItem(hDlg, 1020, false);
    prompts::EnableItem(hDlg, 1021, false);
    prompts::EnableItem(hDlg, IDOK, false);
  }
}

void JobTypeFolderUpdate(HWND hDlg, JobTypePromptData& rData) {
  const CXString csText = prompts::ItemText(hDlg, kidJobTypeFolder, rData.iMaxFolderLength + 1);
  rData.csFolderNumber = csText;
  bool fValid = true;
  for (int i = 0; i < csText.GetLength() && fValid; ++i) fValid = rData.csValidFolderCharacters.Find(csText[i]) >= 0;
  // A rejected text is replaced by the last accepted one. That replacement can come back as an
  // update of its own, which ends at once because the text has passed before.
  if (!fValid) {
    Beep(1000, 200);
    HWND hEdit = prompts::ComboEdit(hDlg, kidJobTypeFolder);
    DWORD dwStart = 0;
    // The caret must be read before the text is replaced, since replacing it resets the selection.
    // Typing x into "12" gives "1x2" with the caret at 2; afterwards the text is "12" again with
    // the caret at 1.
    SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), 0);
    SetWindowTextW(hEdit, rData.csLastAcceptedFolder);
    const int iCaret = dwStart > 0 ? static_cast<int>(dwStart) - 1 : 0;
    SendMessageW(hEdit, EM_SETSEL, static_cast<WPARAM>(iCaret), iCaret);
    return;
  }
  rData.csLastAcceptedFolder = csText;
  UpdateJobTypeOk(hDlg, rData);
}

// Copies the fields to the caller's data and ends the dialog only if the folder number is in
// range. Otherwise a warning names the range and the dialog stays open.
void JobTypeOk(HWND hDlg, const JobTypePrtUiThreadData& krRecord) {
  auto& rData = *static_cast<JobTypePromptData*>(krRecord.pvPromptData);
  rData.csJobName = prompts::ItemText(hDlg, kidJobTypeName, rData.iMaxJobNameLength + 1);
  const CXString csPlaceholder = prompts::LoadText(krRecord.hTextLibrary, 1031);
  if (!csPlaceholder.IsEmpty() && rData.csJobName.Compare(csPlaceholder) == 0) rData.csJobName.Empty();
  rData.csFolderNumber = prompts::ItemText(hDlg, kidJobTypeFolder, rData.iMaxFolderLength + 1);
  rData.csPasscode = prompts::ItemText(hDlg, 1021, rData.iMaxPasscodeLength + 1);
  // Leading decimal digits only; a number too long to hold is out of range.
  long long llFolder = 0;
  // "12a3" gives 12, "007" gives 7 and an empty text gives 0. Another digit is added only while
  // the value is at most 2147483647, so it cannot grow beyond 21474836479, which a long long holds
  // easily.
  for (int i = 0; i < rData.csFolderNumber.GetLength() && rData.csFolderNumber[i] >= u'0' &&
                  rData.csFolderNumber[i] <= u'9' && llFolder <= 0x7FFFFFFF;
       ++i)
    llFolder = llFolder * 10 + (rData.csFolderNumber[i] - u'0');
  if (llFolder >= rData.iLowestFolder && llFolder <= rData.iHighestFolder) {
    // EndDialog only marks the dialog as finished and messages can still follow. With the property
    // gone they find no record and are left alone.
    RemovePropW(hDlg, kszJobTypeProperty);
    EndDialog(hDlg, IDOK);
    return;
  }
  CXString csMessage;
  csMessage.Format(TextResourceLoader::LoadStringW(4664).GetLpcwstr(), rData.iLowestFolder, rData.iHighestFolder);
  const UINT uRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0;
  MessageBoxW(hDlg, csMessage, TextResourceLoader::LoadStringW(4641), MB_OK | MB_ICONWARNING | uRtl);
}

INT_PTR JobTypeDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    InitJobType(hDlg, *reinterpret_cast<JobTypePrtUiThreadData*>(lParam));
    return 1;
  }
  JobTypePrtUiThreadData* pRecord = JobTypeRecord(hDlg);
  // Windows sends some messages before WM_INITDIALOG; they have no record yet and get the default
  // handling.
  if (pRecord == nullptr) return 0;
  auto& rData = *static_cast<JobTypePromptData*>(pRecord->pvPromptData);
  switch (uMsg) {
    case prompts::kuForegroundMessage:
    case WM_HOTKEY:
      if (uMsg == prompts::kuForegroundMessage) prompts::BringToFront(hDlg, u"HandleSetForegroundHotKey():");
      if (wParam == pRecord->wHotKeyId) HotKeyHandler::HandleSetForegroundHotKey(hDlg, pRecord->wHotKeyId);
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int iCode = HIWORD(wParam);
      if (id == kidJobTypePublic && iCode == BN_CLICKED) {
        rData.iPublic = 1;
        rData.iPrivate = 0;
        // A public job takes no passcode, so its whole group is closed. Going back to private
        // reopens the confirmation only if the first passcode is still long enough.
        for (int i = 1018; i <= 1021; ++i) prompts::EnableItem(hDlg, i, false);
        UpdateJobTypeOk(hDlg, rData);
      } else if (id == kidJobTypePrivate && iCode == BN_CLICKED) {
        rData.iPrivate = 1;
        rData.iPublic = 0;
        prompts::EnableItem(hDlg, 1018, true);
        prompts::EnableItem(hDlg, 1019, true);
        EnableJobTypeConfirm(hDlg, rData);
        UpdateJobTypeOk(hDlg, rData);
      } else if (id == kidJobTypeName) {
        // Only a change of the name counts, not the focus coming or going.
        if (iCode == CBN_SELCHANGE || iCode == CBN_EDITCHANGE || iCode == CBN_EDITUPDATE) {
          rData.iPickedFromList = iCode == CBN_SELCHANGE ? 1 : 0;
          UpdateJobTypeOk(hDlg, rData);
        }
      } else if (id == kidJobTypeFolder) {
        if (iCode == CBN_EDITUPDATE || iCode == EN_UPDATE)
          JobTypeFolderUpdate(hDlg, rData);
        else
          UpdateJobTypeOk(hDlg, rData);
      } else if ((id == 1019 || id == 1021) && iCode == EN_UPDATE) {
        // Whichever passcode edit changed last supplies this value. JobTypeOk later reads the
        // confirmation edit, which must equal the first for OK to be open.
        rData.csPasscode = prompts::ItemText(hDlg, id, rData.iMaxPasscodeLength + 1);
        EnableJobTypeConfirm(hDlg, rData);
        UpdateJobTypeOk(hDlg, rData);
        rData.csPasscodeCopy = rData.csPasscode;
      } else if (id == IDOK && iCode == BN_CLICKED) {
        JobTypeOk(hDlg, *pRecord);
      } else if (id == IDCANCEL) {
        RemovePropW(hDlg, kszJobTypeProperty);
        EndDialog(hDlg, IDCANCEL);
      }
      return 1;
    }
    case WM_CLOSE:
      RemovePropW(hDlg, kszJobTypeProperty);
      EndDialog(hDlg, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// The exit code is 0 however the prompt ended, so it says nothing about the user's choice.
DWORD JobTypeThread(LPVOID pv) {
  prompts::RunRecordDialog(*static_cast<JobTypePrtUiThreadData*>(pv), JobTypeDialogProc);
  return 0;
}

}  // namespace

// The thread works directly on rData, which must therefore outlive the prompt. When the prompt
// fails or is cancelled the passcode is emptied, but other fields may still hold what was typed.
bool LaunchJobTypePrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, JobTypePromptData& rData) {
  if (!prompts::RunPromptOnOwnThread(hPrinter, hTextLibrary, pszHelpPath, &rData, 108, JobTypeThread,
                                     u"JobTypePrint:")) {
    rData.csPasscode.Empty();
    return false;
  }
  return true;
}
