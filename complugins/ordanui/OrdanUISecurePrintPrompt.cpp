// The secure-print prompt: the passcode, typed twice, that the printer asks
// for before it prints the held job.
#include <algorithm>

#include "HotKeyHandler.h"
#include "OrdanAssert.h"
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "UiWindows.h"

namespace {

// The secure-print prompt's thread record: the common one.
using AdvSecPrtUiThreadData = prompts::PromptThreadData;

constexpr WCHAR kszSecurePrintProperty[] = u"ODQ_ADVSECPRT_UI_THREAD_DATA";

AdvSecPrtUiThreadData* SecurePrintRecord(HWND hDlg) {
  return static_cast<AdvSecPrtUiThreadData*>(GetPropW(hDlg, kszSecurePrintProperty));
}

bool OKButtonToBeEnabled(HWND hDlg) {
  AdvSecPrtUiThreadData* pRecord = SecurePrintRecord(hDlg);
  if (pRecord == nullptr) {
    X_ASSERT(pRecord != nullptr, u"Thread data not available in OKButtonToBeEnabled.");
    return true;
  }
  const auto& krData = *static_cast<const SecurePrintPromptData*>(pRecord->pvPromptData);
  const CXString csPasscode = prompts::ItemText(hDlg, 1019);
  const CXString csConfirm = prompts::ItemText(hDlg, 1021);
  return !csPasscode.IsEmpty() && csPasscode.Compare(csConfirm) == 0 && csPasscode.GetLength() >= krData.iMinLength &&
         csPasscode.GetLength() <= krData.iMaxLength;
}

void InitSecurePrint(HWND hDlg, AdvSecPrtUiThreadData& rRecord) {
  SetPropW(hDlg, kszSecurePrintProperty, &rRecord);
  prompts::InitializeThreadTexts(rRecord.hPrinter);
  PostMessageW(hDlg, prompts::kuForegroundMessage, 0, 0);
  auto& rData = *static_cast<SecurePrintPromptData*>(rRecord.pvPromptData);
  const HINSTANCE hText = rRecord.hTextLibrary;
  prompts::SetControlText(hDlg, 0, hText, 1169);
  // The passcode's own label: the library's 83 words a suggested passcode.
  prompts::SetControlText(hDlg, 1018, hText, 5150);
  prompts::SetControlText(hDlg, 1020, hText, 2373);
  prompts::SetControlText(hDlg, 1022, hText, 4317);
  prompts::SetControlText(hDlg, 1024, hText, 113);
  prompts::SetControlText(hDlg, IDOK, hText, 3705);
  prompts::SetControlText(hDlg, IDCANCEL, hText, 2433);
  CXString csHint;
  if (rData.iMinLength != rData.iMaxLength) {
    const CXString csFormat = prompts::LoadText(hText, 2017);
    if (!csFormat.IsEmpty()) csHint.Format(csFormat.GetLpcwstr(), rData.iMinLength, rData.iMaxLength);
  } else {
    const CXString csFormat = prompts::LoadText(hText, rData.fBeyondDigits ? 197 : 1447);
    if (!csFormat.IsEmpty()) csHint.Format(csFormat.GetLpcwstr(), rData.iMinLength);
  }
  if (!csHint.IsEmpty()) {
    SetDlgItemTextW(hDlg, 1025, csHint);
    SetDlgItemTextW(hDlg, 1026, csHint);
  }
  for (int id : {1019, 1021}) {
    SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, static_cast<WPARAM>(rData.iMaxLength), 0);
    if (!rData.fBeyondDigits) {
      HWND hEdit = GetDlgItem(hDlg, id);
      SetWindowLongW(hEdit, GWL_STYLE, GetWindowLongW(hEdit, GWL_STYLE) | static_cast<LONG>(ES_NUMBER));
    }
  }
  SetDlgItemTextW(hDlg, 1023, rData.csUserName);
  SetDlgItemTextW(hDlg, 1019, rData.csPasscode);
  SetDlgItemTextW(hDlg, 1021, rData.csPasscode);
  rData.csLastAccepted = rData.csPasscode;
  rData.csLastAcceptedConfirmation = rData.csPasscode;
  SetFocus(GetDlgItem(hDlg, 1019));
  prompts::EnableItem(hDlg, IDOK, !rData.csPasscode.IsEmpty());
}

void SecurePrintTyped(HWND hDlg, int id, SecurePrintPromptData& rData) {
  if (!rData.fBeyondDigits) {
    prompts::EnableItem(hDlg, IDOK, OKButtonToBeEnabled(hDlg));
    return;
  }
  const CXString csText = prompts::ItemText(hDlg, id, rData.iMaxLength + 1);
  // The field's own: the other's text put into the confirmation would
  // confirm a passcode the user never typed there.
  CXString& rcsLastAccepted = id == 1021 ? rData.csLastAcceptedConfirmation : rData.csLastAccepted;
  bool fValid = true;
  for (int i = 0; i < csText.GetLength() && fValid; ++i) fValid = rData.csValidCharacters.Find(csText[i]) >= 0;
  if (fValid) {
    rData.csPasscode = csText;
    prompts::EnableItem(hDlg, IDOK, OKButtonToBeEnabled(hDlg));
    rcsLastAccepted = csText;
    return;
  }
  Beep(1000, 200);
  DWORD dwStart = 0;
  SendDlgItemMessageW(hDlg, id, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), 0);
  // Putting the accepted text back notifies again; that text passes.
  SetDlgItemTextW(hDlg, id, rcsLastAccepted);
  const int iCaret = dwStart > 0 ? static_cast<int>(dwStart) - 1 : 0;
  SendDlgItemMessageW(hDlg, id, EM_SETSEL, static_cast<WPARAM>(iCaret), iCaret);
}

void EndSecurePrint(HWND hDlg, INT_PTR nResult) {
  RemovePropW(hDlg, kszSecurePrintProperty);
  EndDialog(hDlg, nResult);
}

void SecurePrintCancel(HWND hDlg, const AdvSecPrtUiThreadData& krRecord) {
  auto& rData = *static_cast<SecurePrintPromptData*>(krRecord.pvPromptData);
  const HINSTANCE hText = krRecord.hTextLibrary;
  if (rData.fSavedJobWording)
    prompts::WarningBox(hDlg, hText, 1802, prompts::LoadText(hText, 1758));
  else
    prompts::WarningBox(hDlg, hText, 1169, prompts::LoadText(hText, 1349));
  rData.fCancelSaid = 1;
  EndSecurePrint(hDlg, IDCANCEL);
}

void SecurePrintOk(HWND hDlg, const AdvSecPrtUiThreadData& krRecord) {
  auto& rData = *static_cast<SecurePrintPromptData*>(krRecord.pvPromptData);
  const HINSTANCE hText = krRecord.hTextLibrary;
  // Both fields whole: a passcode filled in before may be longer than the
  // rule's longest, and read only that far its first characters passed.
  const int kcchRead = std::max(prompts::ItemLength(hDlg, 1019), prompts::ItemLength(hDlg, 1021)) + 1;
  rData.csPasscode = prompts::ItemText(hDlg, 1021, kcchRead);
  // OK is on for a passcode filled in before, which the typing filter may
  // have changed in one field only: the confirmation must be the passcode.
  if (prompts::ItemText(hDlg, 1019, kcchRead).Compare(rData.csPasscode) != 0) {
    prompts::WarningBox(hDlg, hText, 2412, prompts::LoadText(hText, 5361));
    return;
  }
  const int cch = rData.csPasscode.GetLength();
  // Only a passcode filled in before can hold a character the rule does
  // not take: typing refuses one.
  bool fOfRule = true;
  for (int i = 0; i < cch && fOfRule; ++i) {
    const WCHAR c = rData.csPasscode[i];
    fOfRule = rData.fBeyondDigits ? rData.csValidCharacters.Find(c) >= 0 : c >= u'0' && c <= u'9';
  }
  if (fOfRule && cch >= rData.iMinLength && cch <= rData.iMaxLength) {
    EndSecurePrint(hDlg, IDOK);
    return;
  }
  const CXString csCaption = prompts::LoadText(hText, 1169);
  CXString csMessage;
  if (rData.iMinLength == rData.iMaxLength) {
    const CXString csFormat = prompts::LoadText(hText, 2983);
    csMessage.Format(csFormat.GetLpcwstr(), rData.iMinLength, csCaption.GetLpcwstr());
  } else {
    const CXString csFormat = prompts::LoadText(hText, 2899);
    csMessage.Format(csFormat.GetLpcwstr(), rData.iMinLength, rData.iMaxLength, csCaption.GetLpcwstr());
  }
  prompts::WarningBox(hDlg, hText, 2412, csMessage);
}

INT_PTR SecurePrintDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    InitSecurePrint(hDlg, *reinterpret_cast<AdvSecPrtUiThreadData*>(lParam));
    return 1;
  }
  AdvSecPrtUiThreadData* pRecord = SecurePrintRecord(hDlg);
  if (pRecord == nullptr) return 0;
  switch (uMsg) {
    case prompts::kuForegroundMessage:
    case WM_HOTKEY:
      if (uMsg == prompts::kuForegroundMessage) prompts::BringToFront(hDlg, u"HandleSetForegroundHotKey():");
      if (wParam == pRecord->wHotKeyId) HotKeyHandler::HandleSetForegroundHotKey(hDlg, pRecord->wHotKeyId);
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int iCode = HIWORD(wParam);
      if ((id == 1019 || id == 1021) && iCode == EN_UPDATE)
        SecurePrintTyped(hDlg, id, *static_cast<SecurePrintPromptData*>(pRecord->pvPromptData));
      else if (id == IDOK && iCode == BN_CLICKED)
        SecurePrintOk(hDlg, *pRecord);
      else if (id == IDCANCEL)
        SecurePrintCancel(hDlg, *pRecord);
      return 1;
    }
    case WM_CLOSE:
      SecurePrintCancel(hDlg, *pRecord);
      return 1;
    default:
      return 0;
  }
}

DWORD SecurePrintThread(LPVOID pv) {
  prompts::RunRecordDialog(*static_cast<AdvSecPrtUiThreadData*>(pv), SecurePrintDialogProc);
  return 0;
}

}  // namespace

bool LaunchAdvSecurePrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath,
                             SecurePrintPromptData& rData) {
  if (!prompts::RunPromptOnOwnThread(hPrinter, hTextLibrary, pszHelpPath, &rData, 104, SecurePrintThread,
                                     u"AdvSecurePrint:")) {
    rData.csPasscode.Empty();
    return false;
  }
  return true;
}
