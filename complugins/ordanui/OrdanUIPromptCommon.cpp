#include "OrdanUIPromptCommon.h"

#include <atomic>

#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "PlatformThreadCreation.h"
#include "PluginModuleInstance.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiWindows.h"

namespace prompts {

HINSTANCE PromptModule() { return ghInstance; }

INT_PTR RunModalDialog(HINSTANCE hModule, DWORD dwDialogId, DLGPROC pfnProc, LPARAM lParam) {
  // The window system has one kind of common controls, so there is no
  // activation context to switch to for them.
  return DialogBoxParamW(hModule, MAKEINTRESOURCEW(dwDialogId), nullptr, pfnProc, lParam);
}

bool RunOnOwnThread(LPTHREAD_START_ROUTINE pfnRoutine, void* pvParameter, Wait eWait, LPCWSTR pszWho) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s  Creating Thread  for Pop-Up UI.", pszWho);
  HANDLE hThread = CreateThread(nullptr, 0, pfnRoutine, pvParameter, 0, nullptr);
  if (hThread == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s The prompt's thread could not be created (error %u).", pszWho,
                static_cast<unsigned>(GetLastError()));
    return false;
  }
  if (eWait == Wait::Unbounded) {
    WaitForSingleObject(hThread, INFINITE);
  } else {
    while (WaitForSingleObject(hThread, 0) == WAIT_TIMEOUT) {
      WaitForSingleObject(hThread, 100);
      MSG msg{};
      for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i) {
      }
    }
  }
  CloseHandle(hThread);
  return true;
}

LONG CancelledByResult(INT_PTR nResult, DWORD dwDialogId) {
  if (nResult == IDCANCEL) return 1;
  if (nResult != -1) return 0;
  // No dialog, no answer: going on would print the job without what the
  // user was to give (a name, a passcode, ids), so the job stops here.
  X_DEBUG_MSG(DebugMessageCategories::errors,
              u"The print-time prompt (dialog %u) could not be shown (error %u): the job is cancelled.",
              static_cast<unsigned>(dwDialogId), static_cast<unsigned>(GetLastError()));
  return 1;
}

void RunRecordDialog(PromptThreadData& rRecord, DLGPROC pfnProc) {
  const INT_PTR nResult =
      RunModalDialog(rRecord.hModule, rRecord.dwDialogId, pfnProc, reinterpret_cast<LPARAM>(&rRecord));
  rRecord.lCancelled = CancelledByResult(nResult, rRecord.dwDialogId);
}

bool RunPromptOnOwnThread(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, void* pvPromptData,
                          DWORD dwDialogId, LPTHREAD_START_ROUTINE pfnRoutine, LPCWSTR pszWho) {
  PromptThreadData oRecord;
  oRecord.hPrinter = hPrinter;
  oRecord.hModule = PromptModule();
  oRecord.hTextLibrary = hTextLibrary;
  oRecord.pszHelpPath = pszHelpPath;
  oRecord.pvPromptData = pvPromptData;
  oRecord.dwDialogId = dwDialogId;
  if (!RunOnOwnThread(pfnRoutine, &oRecord, Wait::Polling, pszWho)) return false;
  return oRecord.lCancelled == 0;
}

void BringToFront(HWND hDlg, LPCWSTR pszPrefix) {
  if (!SetForegroundWindow(hDlg))
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s SetForegroundWindow() FAILED!", pszPrefix);
  if (!SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s SetWindowPos(HWND_TOPMOST) FAILED!", pszPrefix);
  if (!BringWindowToTop(hDlg))
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s BringWindowToTop() FAILED!", pszPrefix);
}

void InitializeThreadTexts(HANDLE hPrinter) {
  if (hPrinter != nullptr)
    TextResourceLoader::Initialize(hPrinter, false);
  else
    TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
}

CXString LoadText(HINSTANCE hTextLibrary, UINT uTextId) {
  WCHAR sz[kcchText] = {};
  if (hTextLibrary == nullptr || LoadStringW(hTextLibrary, uTextId, sz, kcchText) <= 0) return CXString();
  return CXString(sz);
}

void SetControlText(HWND hDlg, int id, HINSTANCE hTextLibrary, UINT uTextId) {
  const CXString cs = LoadText(hTextLibrary, uTextId);
  if (cs.IsEmpty()) return;
  if (id == 0)
    SetWindowTextW(hDlg, cs);
  else
    SetDlgItemTextW(hDlg, id, cs);
}

CXString ItemText(HWND hDlg, int id, int cchMax) {
  if (cchMax <= 0) return CXString();
  CXString cs;
  LPWSTR psz = cs.GetBuffer(cchMax);
  psz[0] = 0;
  const UINT cch = GetDlgItemTextW(hDlg, id, psz, cchMax);
  cs.ReleaseBuffer(static_cast<int>(cch));
  return cs;
}

int ItemLength(HWND hDlg, int id) { return GetWindowTextLengthW(GetDlgItem(hDlg, id)); }

void EnableItem(HWND hDlg, int id, bool fEnable) { EnableWindow(GetDlgItem(hDlg, id), fEnable ? TRUE : FALSE); }

void ShowItem(HWND hDlg, int id, bool fShow) { ShowWindow(GetDlgItem(hDlg, id), fShow ? SW_SHOW : SW_HIDE); }

int WarningBox(HWND hOwner, HINSTANCE hTextLibrary, UINT uCaptionId, const CXString& krcsMessage, UINT uExtra) {
  const UINT uRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0;
  return MessageBoxW(hOwner, krcsMessage, LoadText(hTextLibrary, uCaptionId), MB_OK | MB_ICONWARNING | uRtl | uExtra);
}

HWND ComboEdit(HWND hDlg, int id) {
  HWND hCombo = GetDlgItem(hDlg, id);
  COMBOBOXINFO cbi{};
  cbi.cbSize = sizeof(cbi);
  if (GetComboBoxInfo(hCombo, &cbi) && cbi.hwndItem != nullptr) return cbi.hwndItem;
  return hCombo;
}

bool BeginsWithSpace(const CXString& krcs) { return krcs.GetLength() > 0 && krcs[0] == u' '; }

void WipeText(CXString& rcs) {
  // The buffer stays the text's own (empty, all zeros), so nothing of the
  // secret is left in freed memory either.
  const int cch = rcs.GetLength();
  if (cch == 0) return;
  volatile WCHAR* p = rcs.GetBuffer(cch);
  const int cchAll = rcs.GetAllocLength();
  for (int i = 0; i < cchAll; ++i) p[i] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rcs.ReleaseBuffer(0);
}

}  // namespace prompts
