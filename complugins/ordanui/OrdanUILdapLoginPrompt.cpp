// The LDAP login prompt: the user's e-mail address and password, checked
// against the printer's directory before the job is sent. The password lives
// only for the check and is wiped as soon as the prompt ends.
#include <memory>

#include "CActivityIndicator.h"
#include "HotKeyHandler.h"
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

// InitLdap stores the record on the window under this name and EndLdap, the one way out of the
// dialog, removes it.
constexpr WCHAR kszLdapProperty[] = u"ODQ_LDAPPRT_UI_THREAD_DATA";
constexpr int kidLdapAddress = 1023, kidLdapPassword = 1019;

LdapPrtUiThreadData* LdapRecord(HWND hDlg) { return static_cast<LdapPrtUiThreadData*>(GetPropW(hDlg, kszLdapProperty)); }

// This setting lets jobs through although the directory refused the login. A key that cannot be
// opened counts as no permission.
bool AdministratorAllowsLdapJobs() {
  RegistryKey oRoot(Hkey_Local_Machine_Ordan);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(u""), 0x20019, lStatus) || !apoKey) return false;
  return apoKey->GetBooleanValue(CXString(u"AllowLDAPAuthentication"), false);
}

// An address is needed in each case, a password only if the data asks for one. The address is
// tested first, so the password is not even read while the address is empty.
void UpdateLdapOk(HWND hDlg, const LdapLoginPromptData& krData) {
  bool fEnable = prompts::ItemLength(hDlg, kidLdapAddress) > 0;
  if (fEnable && krData.fPasswordRequired) {
    // Only the length is needed; the text read for it is wiped at once.
    CXString csPassword = prompts::ItemText(hDlg, kidLdapPassword, kcchLdapField);
    fEnable = !csPassword.IsEmpty();
    prompts::WipeText(csPassword);
  }
  prompts::EnableItem(hDlg, IDOK, fEnable);
}

void InitLdap(HWND hDlg, LdapPrtUiThreadData& rRecord) {
  // The record must be in place before the texts are set, because an edit whose text changes can
  // notify the dialog at once.
  SetPropW(hDlg, kszLdapProperty, &rRecord);
  PostMessageW(hDlg, prompts::kuLdapForegroundMessage, 0, 0);
  prompts::InitializeThreadTexts(rRecord.hPrinter);
  const HINSTANCE hText = rRecord.hTextLibrary;
  prompts::SetControlText(hDlg, 0, hText, 4538);
  prompts::SetControlText(hDlg, 1022, hText, 1416);
  prompts::SetControlText(hDlg, 1018, hText, 4537);
  prompts::SetControlText(hDlg, IDOK, hText, 3705);
  for (int id : {kidLdapAddress, kidLdapPassword}) SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, kcchLdapField, 0);
  SetDlgItemTextW(hDlg, kidLdapAddress, rRecord.pData->csAddress);
  SetFocus(GetDlgItem(hDlg, rRecord.pData->csAddress.IsEmpty() ? kidLdapAddress : kidLdapPassword));
  prompts::EnableItem(hDlg, IDOK, true);
}

// Both OK and cancel end here. The check is over by then, so even a successful login hands back
// the address without the password. The property goes before EndDialog so that late messages find
// no record.
void EndLdap(HWND hDlg, LdapPrtUiThreadData& rRecord, INT_PTR nResult) {
  prompts::WipeText(rRecord.pData->csPassword);
  RemovePropW(hDlg, kszLdapProperty);
  EndDialog(hDlg, nResult);
}

void LdapOk(HWND hDlg, LdapPrtUiThreadData& rRecord) {
  LdapLoginPromptData& rData = *rRecord.pData;
  rData.csAddress = prompts::ItemText(hDlg, kidLdapAddress, kcchLdapField);
  // The password of an earlier try is wiped before the new one takes its place, instead of being
  // just overwritten by the assignment.
  prompts::WipeText(rData.csPassword);
  rData.csPassword = prompts::ItemText(hDlg, kidLdapPassword, kcchLdapField);
  // The check runs while the dialog is still open. If it fails the dialog stays, with the address
  // as typed, for another try.
  if (LDAPAuthentication(hDlg, &rRecord)) EndLdap(hDlg, rRecord, IDOK);
}

// Serves the cancel button and the closing of the window. The warning comes first, while the
// dialog still exists to own it.
void LdapCancel(HWND hDlg, LdapPrtUiThreadData& rRecord) {
  prompts::WarningBox(hDlg, rRecord.hTextLibrary, 4538, prompts::LoadText(rRecord.hTextLibrary, 4541));
  EndLdap(hDlg, rRecord, IDCANCEL);
}

INT_PTR LdapDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    InitLdap(hDlg, *reinterpret_cast<LdapPrtUiThreadData*>(lParam));
    return 1;
  }
  LdapPrtUiThreadData* pRecord = LdapRecord(hDlg);
  if (pRecord == nullptr) return 0;
  switch (uMsg) {
    case prompts::kuLdapForegroundMessage:
      prompts::BringToFront(hDlg, u"HandleSetForegroundHotKey():");
      return 1;
    case WM_HOTKEY:
      if (wParam == pRecord->wHotKeyId) HotKeyHandler::HandleSetForegroundHotKey(hDlg, pRecord->wHotKeyId);
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int iCode = HIWORD(wParam);
      if ((id == kidLdapAddress || id == kidLdapPassword) && iCode == EN_UPDATE)
        UpdateLdapOk(hDlg, *pRecord->pData);
      else if (id == IDOK && iCode == BN_CLICKED)
        LdapOk(hDlg, *pRecord);
      else if (id == IDCANCEL)
        LdapCancel(hDlg, *pRecord);
      return 1;
    }
    case WM_CLOSE:
      LdapCancel(hDlg, *pRecord);
      return 1;
    default:
      return 0;
  }
}

DWORD LdapThread(LPVOID pv) {
  auto& rRecord = *static_cast<LdapPrtUiThreadData*>(pv);
  // The record reaches the dialog through the creation parameter, and the outcome goes back to the
  // waiting caller in fCancelled rather than in the exit code.
  const INT_PTR nResult = prompts::RunModalDialog(rRecord.hModule, rRecord.dwDialogId, LdapDialogProc,
                                                  reinterpret_cast<LPARAM>(&rRecord));
  // No dialog means no login was given.
  rRecord.fCancelled = static_cast<uint8_t>(prompts::CancelledByResult(nResult, rRecord.dwDialogId));
  return 0;
}

}  // namespace

// Returns true if the directory accepts the login or the administrator allows jobs regardless. A
// null record or null data is refused before anything is shown.
bool LDAPAuthentication(HWND hWnd, LdapPrtUiThreadData* pRecord) {
  if (pRecord == nullptr || pRecord->pData == nullptr) return false;
  LdapLoginPromptData& rData = *pRecord->pData;
  const HINSTANCE hText = pRecord->hTextLibrary;
  {
    // The inner block ends the indicator's life before a warning box can appear.
    CActivityIndicator oIndicator(hWnd, 4, nullptr);
    oIndicator.StartActivity(prompts::LoadText(hText, rData.iMode == 1 ? 4542 : 4556), CXString(), 100, 200);
    // With no directory object the login counts as not authenticated; the administrator's setting
    // can still accept it.
    pRecord->fAuthenticated =
        rData.pDirectory != nullptr && rData.pDirectory->LDAPAuthentication(rData.csAddress, rData.csPassword, rData.iMode)
            ? 1
            : 0;
    oIndicator.StopActivity(true);
  }
  // The registry is read only after a refusal. Such an acceptance leaves fAuthenticated at 0, so
  // the record still shows what the directory said.
  const bool fAccepted = pRecord->fAuthenticated != 0 || AdministratorAllowsLdapJobs();
  if (fAccepted) return true;
  // A login refused without a dialog refuses the job as well: letting it
  // pass would make the directory's answer meaningless.
  if (rData.iMode == 1) prompts::WarningBox(hWnd, hText, 4538, prompts::LoadText(hText, 4553));
  return false;
}

bool LaunchLDAPPrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, LdapLoginPromptData* pData) {
  if (pData == nullptr) return false;
  LdapPrtUiThreadData oRecord;
  oRecord.hPrinter = hPrinter;
  oRecord.hModule = prompts::PromptModule();
  oRecord.hTextLibrary = hTextLibrary;
  oRecord.pszHelpPath = pszHelpPath;
  oRecord.pData = pData;
  // The thread works on oRecord, which lives on this function's stack, so the wait has no time
  // limit. If the thread cannot be run, that counts as a cancelled prompt.
  if (!prompts::RunOnOwnThread(LdapThread, &oRecord, prompts::Wait::Unbounded, u"LaunchLDAPPrintDlg:"))
    oRecord.fCancelled = 1;
  // Whatever ended the prompt, no password outlives it.
  prompts::WipeText(pData->csPassword);
  // After a cancel the address is emptied too, so the caller is left with no part of the login.
  if (oRecord.fCancelled != 0) {
    pData->csAddress.Empty();
    return false;
  }
  return true;
}
