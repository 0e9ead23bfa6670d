// The saved-job prompt: a name (and for some families a format, or a folder
// and a passcode) for a job the printer keeps.
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "HotKeyHandler.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

// The saved-job prompt's thread record: the common one.
using AdvSavedJobUiThreadData = prompts::PromptThreadData;

// Name of the window property that ties the dialog to its record. InitSavedJob sets it and
// EndSavedJob removes it, so a lookup outside that span gives null.
constexpr WCHAR kszSavedJobProperty[] = u"ODQ_ADVSAVEDJOB_UI_THREAD_DATA";
constexpr UINT kuTextPlaceholder = 1031, kuTextDefaultFolder = 1946, kuTextForbidden = 1339;

// The one saved-job prompt of the process.
DWORD gdwSavedJobFamily = 0;
// Remembers the window procedure a filter replaced. It lives in globals because a plain window
// procedure gets no pointer of its own through which to find it.
struct SavedJobSubclass {
  HWND hwnd = nullptr;
  WNDPROC pfnPrevious = nullptr;
};
// The second one serves the format box or the folder edit, depending on the family. The plain
// dialog has no second field and leaves it alone.
SavedJobSubclass goSavedJobNameEdit, goSavedJobSecondEdit;

// The forbidden characters come from a text resource, which is loaded again for each character
// typed. If that text is missing or empty, no character is refused.
bool IsForbiddenJobNameCharacter(WPARAM wParam) {
  const CXString cs = TextResourceLoader::LoadStringW(kuTextForbidden);
  return !cs.IsEmpty() && cs.Find(static_cast<WCHAR>(wParam)) >= 0;
}

// Swallows a refused WM_CHAR by returning 0, so the edit never sees it. Everything else goes to
// the procedure that was there before.
LRESULT SavedJobFilter(SavedJobSubclass& rSub, bool fRefuseAll, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC pfnPrevious = rSub.pfnPrevious;
  if (uMsg == WM_CHAR && (fRefuseAll || IsForbiddenJobNameCharacter(wParam))) return 0;
  // The old procedure is put back before the message is passed on, so whatever the window still
  // receives while it is destroyed no longer runs through the filter.
  if (uMsg == WM_DESTROY) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnPrevious));
  return CallWindowProcW(pfnPrevious, hwnd, uMsg, wParam, lParam);
}

LRESULT SavedJobNameFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SavedJobFilter(goSavedJobNameEdit, false, hwnd, uMsg, wParam, lParam);
}

// For the QUILLON family the second field is the list of formats, so all typing is refused and
// only a list choice counts. For SORVANE it is the folder name, with the same forbidden characters
// as the job name.
LRESULT SavedJobSecondFilter(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SavedJobFilter(goSavedJobSecondEdit, gdwSavedJobFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, hwnd, uMsg,
                        wParam, lParam);
}

void SavedJobSubclassEdit(SavedJobSubclass& rSub, HWND hwnd, WNDPROC pfnFilter) {
  rSub.hwnd = hwnd;
  rSub.pfnPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnFilter)));
}

// The template, the OK button and the name box each have their own id per family. These three
// functions must agree on the family, because the controls exist only in the matching template.
// Any family not named here gets the plain dialog.
int SavedJobDialogId(DWORD dwFamily) {
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return 110;
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) return 111;
  return 1085;
}
int SavedJobOkId(DWORD dwFamily) {
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return 1053;
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) return 1074;
  return 1039;
}
int SavedJobNameId(DWORD dwFamily) {
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return 1081;
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) return 1032;
  return 1079;
}

// For the families without a folder, a name or a list choice is enough. The choice counts by
// itself because the box still shows its old text when CBN_SELCHANGE arrives. SORVANE needs a name
// and a folder, neither beginning with a space, and for a private job two equal passcodes of
// allowed length: with both limits at 4, "1234" twice passes and "123" does not.
bool SavedJobOKButtonToBeEnabled(HWND hDlg, const SavedJobPromptData& krData) {
  const CXString csName = prompts::ItemText(hDlg, SavedJobNameId(gdwSavedJobFamily));
  if (gdwSavedJobFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE)
    return !csName.IsEmpty() || krData.iPickedFromList == 1;
  const CXString csFolder = prompts::ItemText(hDlg, 1070);
  if (csName.IsEmpty() || csFolder.IsEmpty() || prompts::BeginsWithSpace(csName) || prompts::BeginsWithSpace(csFolder))
    return false;
  if (krData.iPrivate != 1) return true;
  const CXString csPasscode = prompts::ItemText(hDlg, 1019);
  const CXString csConfirm = prompts::ItemText(hDlg, 1021);
  return !csPasscode.IsEmpty() && csPasscode.Compare(csConfirm) == 0 && csPasscode.GetLength() >= krData.iMinPasscodeLength &&
         csPasscode.GetLength() <= krData.iMaxPasscodeLength;
}

void UpdateSavedJobOk(HWND hDlg, const SavedJobPromptData& krData) {
  prompts::EnableItem(hDlg, SavedJobOkId(gdwSavedJobFamily), SavedJobOKButtonToBeEnabled(hDlg, krData));
}

// A single lock fixes the value and hides the box. With no lock, or with both set at once, the
// user decides and the box starts unchecked.
void ApplyPrintAndSaveRule(HWND hDlg, int idCheck, SavedJobPromptData& rData) {
  if (rData.fPrintAndSaveLockedOff && !rData.fPrintAndSaveLockedOn) {
    CheckDlgButton(hDlg, idCheck, BST_UNCHECKED);
    prompts::ShowItem(hDlg, idCheck, false);
    rData.iPrintAndSave = 0;
  } else if (rData.fPrintAndSaveLockedOn && !rData.fPrintAndSaveLockedOff) {
    CheckDlgButton(hDlg, idCheck, BST_CHECKED);
    prompts::ShowItem(hDlg, idCheck, false);
    rData.iPrintAndSave = 1;
  } else {
    prompts::ShowItem(hDlg, idCheck, true);
    CheckDlgButton(hDlg, idCheck, BST_UNCHECKED);
  }
}

void InitSavedJob(HWND hDlg, AdvSavedJobUiThreadData& rRecord) {
  // Set first, because filling the controls below already sends notifications to the dialog, and
  // SavedJobCommand ignores them without this record.
  SetPropW(hDlg, kszSavedJobProperty, &rRecord);
  prompts::InitializeThreadTexts(rRecord.hPrinter);
  // Posted, not sent, so it is handled by the message loop after this initialization has returned.
  PostMessageW(hDlg, prompts::kuForegroundMessage, 0, 0);
  SavedJobPromptData& rData = *static_cast<SavedJobPromptData*>(rRecord.pvPromptData);
  const HINSTANCE hText = rRecord.hTextLibrary;
  const DWORD dwFamily = gdwSavedJobFamily;
  const int idName = SavedJobNameId(dwFamily);
  const int idLabel = dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON   ? 1080
                      : dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ? 1068
                                                                   : 1029;
  prompts::SetControlText(hDlg, 0, hText, 2283);
  prompts::SetControlText(hDlg, idLabel, hText, 3830);
  const CXString csPlaceholder = prompts::LoadText(hText, kuTextPlaceholder);
  if (!csPlaceholder.IsEmpty()) {
    // The placeholder is both a list entry and the starting text. Left unchanged, it is turned
    // into an empty name by ReadJobName.
    SendDlgItemMessageW(hDlg, idName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(csPlaceholder.GetLpcwstr()));
    SetDlgItemTextW(hDlg, idName, csPlaceholder);
  }
  // Keystrokes go to the edit window inside the combo box, so the filter is placed there and not
  // on the box itself.
  SavedJobSubclassEdit(goSavedJobNameEdit, prompts::ComboEdit(hDlg, idName), SavedJobNameFilter);
  SendDlgItemMessageW(hDlg, idName, CB_LIMITTEXT, static_cast<WPARAM>(rData.iMaxJobNameLength), 0);
  prompts::SetControlText(hDlg, SavedJobOkId(dwFamily), hText, 3705);
  prompts::SetControlText(hDlg, IDCANCEL, hText, 2433);
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
    prompts::SetControlText(hDlg, 1088, hText, 1785);
    prompts::SetControlText(hDlg, 1083, hText, 1467);
    // llFormatIndex later takes the selected position in this list, so a change to the entries
    // changes what a stored index means.
    for (UINT uFormat : {2685u, 3559u, 3143u, 4325u}) {
      const CXString cs = prompts::LoadText(hText, uFormat);
      SendDlgItemMessageW(hDlg, 1082, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cs.GetLpcwstr()));
    }
    // Selecting by message raises no CBN_SELCHANGE, so llFormatIndex is not written here. Its
    // default of 0 matches this first entry.
    SendDlgItemMessageW(hDlg, 1082, CB_SETCURSEL, 0, 0);
    SavedJobSubclassEdit(goSavedJobSecondEdit, GetDlgItem(hDlg, 1082), SavedJobSecondFilter);
    prompts::SetControlText(hDlg, 1049, hText, 3789);
    ApplyPrintAndSaveRule(hDlg, 1049, rData);
  } else if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) {
    prompts::SetControlText(hDlg, 1078, hText, 1785);
    prompts::SetControlText(hDlg, 1069, hText, 2822);
    prompts::SetControlText(hDlg, 1077, hText, 1785);
    const CXString csFolder = prompts::LoadText(hText, kuTextDefaultFolder);
    if (!csFolder.IsEmpty()) {
      SendDlgItemMessageW(hDlg, 1070, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(csFolder.GetLpcwstr()));
      SetDlgItemTextW(hDlg, 1070, csFolder);
    }
    SendDlgItemMessageW(hDlg, 1070, CB_LIMITTEXT, static_cast<WPARAM>(rData.iMaxFolderNameLength), 0);
    SavedJobSubclassEdit(goSavedJobSecondEdit, prompts::ComboEdit(hDlg, 1070), SavedJobSecondFilter);
    prompts::SetControlText(hDlg, 1071, hText, 3789);
    prompts::SetControlText(hDlg, 1072, hText, 2533);
    prompts::SetControlText(hDlg, 1073, hText, 61);
    prompts::SetControlText(hDlg, 1018, hText, 83);
    const CXString csLengths = prompts::LoadText(hText, 1229);
    // The text is a format string that takes the shortest and the longest length. Without it the
    // label keeps the plain text set above.
    if (!csLengths.IsEmpty()) {
      CXString cs;
      cs.Format(csLengths.GetLpcwstr(), rData.iMinPasscodeLength, rData.iMaxPasscodeLength);
      SetDlgItemTextW(hDlg, 1018, cs);
    }
    prompts::SetControlText(hDlg, 1020, hText, 2373);
    CheckRadioButton(hDlg, 1072, 1073, 1072);
    for (int id : {1019, 1021}) SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, static_cast<WPARAM>(rData.iMaxPasscodeLength), 0);
    // A passcode shorter than the minimum is not offered. Otherwise both fields get it, so that
    // they already agree if the user turns to private.
    if (rData.csPasscode.GetLength() >= rData.iMinPasscodeLength) {
      SetDlgItemTextW(hDlg, 1019, rData.csPasscode);
      SetDlgItemTextW(hDlg, 1021, rData.csPasscode);
    }
    // Has to follow the pre-filling: setting those fields raises EN_UPDATE, whose handler may
    // enable the confirmation controls although public is selected.
    for (int id = 1018; id <= 1021; ++id) prompts::EnableItem(hDlg, id, false);
    ApplyPrintAndSaveRule(hDlg, 1071, rData);
  } else {
    prompts::SetControlText(hDlg, 1031, hText, 1785);
  }
  // Comes last, because notifications raised while the fields were filled may have enabled the
  // button. The user has to change something before OK can be pressed.
  prompts::EnableItem(hDlg, SavedJobOkId(dwFamily), false);
}

// Turns the untouched placeholder into an empty name. The comparison is by text, so typing exactly
// the placeholder's words has the same effect.
CXString ReadJobName(HWND hDlg, int id, const SavedJobPromptData& krData, HINSTANCE hText) {
  CXString cs = prompts::ItemText(hDlg, id, krData.iMaxJobNameLength + 1);
  const CXString csPlaceholder = prompts::LoadText(hText, kuTextPlaceholder);
  if (!csPlaceholder.IsEmpty() && cs.Compare(csPlaceholder) == 0) cs.Empty();
  return cs;
}

// The property goes before EndDialog, so commands that still arrive while the dialog closes find
// no record and are dropped.
void EndSavedJob(HWND hDlg, INT_PTR nResult) {
  RemovePropW(hDlg, kszSavedJobProperty);
  EndDialog(hDlg, nResult);
}

// Handles the controls of all three templates. Choices are written to the caller's record as they
// are made, while names are read only on OK. After a cancel the record may therefore hold changed
// choices.
void SavedJobCommand(HWND hDlg, int id, int iCode) {
  auto* pRecord = static_cast<AdvSavedJobUiThreadData*>(GetPropW(hDlg, kszSavedJobProperty));
  if (pRecord == nullptr) return;
  SavedJobPromptData& rData = *static_cast<SavedJobPromptData*>(pRecord->pvPromptData);
  const HINSTANCE hText = pRecord->hTextLibrary;
  const DWORD dwFamily = gdwSavedJobFamily;
  if (id == IDCANCEL) {
    EndSavedJob(hDlg, IDCANCEL);
    return;
  }
  if (id == SavedJobNameId(dwFamily)) {
    // Only a change of the name counts: the focus coming to the box or
    // leaving it for OK keeps how the name was chosen.
    if (iCode != CBN_SELCHANGE && iCode != CBN_EDITCHANGE && iCode != CBN_EDITUPDATE) return;
    // Remembers how the name came about: 1 for a list choice, 0 as soon as the user types. The OK
    // rule reads it, so it must be set before the update.
    rData.iPickedFromList = iCode == CBN_SELCHANGE ? 1 : 0;
    UpdateSavedJobOk(hDlg, rData);
    return;
  }
  if (id == SavedJobOkId(dwFamily) && iCode == BN_CLICKED) {
    rData.csJobName = ReadJobName(hDlg, SavedJobNameId(dwFamily), rData, hText);
    if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
      rData.csJobNameAsTyped = prompts::ItemText(hDlg, 1081, rData.iMaxFolderNameLength + 1);
    } else if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) {
      rData.csFolderName = prompts::ItemText(hDlg, 1070, rData.iMaxFolderNameLength + 1);
      const CXString csDefault = prompts::LoadText(hText, kuTextDefaultFolder);
      if (!csDefault.IsEmpty() && rData.csFolderName.Compare(csDefault) == 0) rData.csFolderName.Empty();
      // For a private job OK is enabled only while both passcode fields agree, so reading the
      // confirmation field is enough.
      rData.csPasscode = prompts::ItemText(hDlg, 1021, rData.iMaxPasscodeLength + 1);
    }
    EndSavedJob(hDlg, id);
    return;
  }
  if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
    if (id == 1082 && iCode == CBN_SELCHANGE) {
      rData.llFormatIndex = SendDlgItemMessageW(hDlg, 1082, CB_GETCURSEL, 0, 0);
    } else if (id == 1049 && iCode == BN_CLICKED) {
      rData.iPrintAndSave = IsDlgButtonChecked(hDlg, 1049) == BST_CHECKED ? 1 : 0;
    }
  } else if (dwFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) {
    if (id == 1072 && iCode == BN_CLICKED) {
      rData.iPublic = 1;
      rData.iPrivate = 0;
      // Only the controls are disabled. Text already typed stays in them and is there again if the
      // user returns to private.
      for (int i = 1018; i <= 1021; ++i) prompts::EnableItem(hDlg, i, false);
      UpdateSavedJobOk(hDlg, rData);
    } else if (id == 1073 && iCode == BN_CLICKED) {
      rData.iPrivate = 1;
      rData.iPublic = 0;
      prompts::EnableItem(hDlg, 1018, true);
      prompts::EnableItem(hDlg, 1019, true);
      // The confirmation opens only when the passcode has reached its minimum length: with a
      // minimum of 4, three characters keep it closed and the fourth opens it.
      const bool fLong = prompts::ItemLength(hDlg, 1019) >= rData.iMinPasscodeLength;
      prompts::EnableItem(hDlg, 1020, fLong);
      prompts::EnableItem(hDlg, 1021, fLong);
      UpdateSavedJobOk(hDlg, rData);
    } else if (id == 1070) {
      UpdateSavedJobOk(hDlg, rData);
    } else if ((id == 1019 || id == 1021) && iCode == EN_UPDATE) {
      // Both fields write here, so during typing csPasscode holds the text of the field edited
      // last. OK reads it again from the confirmation field.
      rData.csPasscode = prompts::ItemText(hDlg, id, rData.iMaxPasscodeLength + 1);
      const bool fLong = prompts::ItemLength(hDlg, 1019) >= rData.iMinPasscodeLength;
      prompts::EnableItem(hDlg, 1020, fLong);
      prompts::EnableItem(hDlg, 1021, fLong);
      UpdateSavedJobOk(hDlg, rData);
      rData.csPasscodeCopy = rData.csPasscode;
    } else if (id == 1071 && iCode == BN_CLICKED) {
      rData.iPrintAndSave = IsDlgButtonChecked(hDlg, 1071) == BST_CHECKED ? 1 : 0;
    }
  }
}

INT_PTR SavedJobDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitSavedJob(hDlg, *reinterpret_cast<AdvSavedJobUiThreadData*>(lParam));
      return 1;
    case prompts::kuForegroundMessage:
    case WM_HOTKEY: {
      // The posted message brings the dialog forward and then shares the hot-key test below. It
      // carries 0 in wParam, so it is compared with the record's key id like a real hot key.
      if (uMsg == prompts::kuForegroundMessage) prompts::BringToFront(hDlg, u"HandleSetForegroundHotKey():");
      auto* pRecord = static_cast<AdvSavedJobUiThreadData*>(GetPropW(hDlg, kszSavedJobProperty));
      if (pRecord != nullptr && wParam == pRecord->wHotKeyId) HotKeyHandler::HandleSetForegroundHotKey(hDlg, pRecord->wHotKeyId);
      return 1;
    }
    case WM_COMMAND:
      SavedJobCommand(hDlg, LOWORD(wParam), HIWORD(wParam));
      return 1;
    case WM_CLOSE:
      EndSavedJob(hDlg, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

// The record belongs to the launching side, which waits for this thread, so it is used here but
// not freed.
DWORD SavedJobThread(LPVOID pv) {
  prompts::RunRecordDialog(*static_cast<AdvSavedJobUiThreadData*>(pv), SavedJobDialogProc);
  return 0;
}

}  // namespace

// Returns true when the prompt was confirmed or could not be shown. On false the passcode is
// emptied, so that a cancelled entry does not stay in the caller's record.
bool LaunchAdvSavedJobDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath,
                          SavedJobPromptData& rData, DWORD dwControllerFamily) {
  // Set before the prompt's thread starts, because the dialog code reads the family from this
  // global and not from its record. Two prompts at once would share it.
  gdwSavedJobFamily = dwControllerFamily;
  if (!prompts::RunPromptOnOwnThread(hPrinter, hTextLibrary, pszHelpPath, &rData,
                                     static_cast<DWORD>(SavedJobDialogId(dwControllerFamily)), SavedJobThread,
                                     u"AdvSavedJob:")) {
    rData.csPasscode.Empty();
    return false;
  }
  return true;
}
