#pragma once
// What every print-time prompt shares: the thread record, running the
// dialog on a thread of its own (or the caller's), bringing it to the front,
// and its texts.
#include "CXString.h"
#include "PlatformTypes.h"
#include "PlatformThreadCreation.h"
#include "UiDialogs.h"

namespace prompts {

constexpr int kcchText = 257;
constexpr UINT kuForegroundMessage = 0x8064;      // WM_APP + 100
constexpr UINT kuLdapForegroundMessage = 0x812C;  // WM_APP + 300

// The common thread record; prompts with other fields keep their own.
struct PromptThreadData {
  HANDLE hPrinter = nullptr;
  HINSTANCE hModule = nullptr;
  HINSTANCE hTextLibrary = nullptr;
  LPCWSTR pszHelpPath = nullptr;
  void* pvPromptData = nullptr;
  LONG lCancelled = 0;
  WORD wHotKeyId = 0;
  DWORD dwDialogId = 0;
};

enum class Wait { Polling, Unbounded };

// The module the dialog templates come from.
HINSTANCE PromptModule();

// Runs the dialog (template dwDialogId of hModule, no owner) and answers its
// result; -1 when none could be made.
INT_PTR RunModalDialog(HINSTANCE hModule, DWORD dwDialogId, DLGPROC pfnProc, LPARAM lParam);

// Runs pfnProc(pvParameter) on a new thread and waits for it: polling keeps
// delivering the messages other threads send to this thread's windows.
// False when no thread could be made (the routine then never ran).
bool RunOnOwnThread(LPTHREAD_START_ROUTINE pfnRoutine, void* pvParameter, Wait eWait, LPCWSTR pszWho);

// 1 when a prompt's dialog result cancels the job: IDCANCEL, or -1 (no
// dialog could be made, reported) for a prompt whose answer the job needs.
LONG CancelledByResult(INT_PTR nResult, DWORD dwDialogId);

// The record's dialog with cancelled set by CancelledByResult.
void RunRecordDialog(PromptThreadData& rRecord, DLGPROC pfnProc);

// A record for the prompt's data and dialog, run on its own thread with
// polling; false when the user cancelled, or when no thread or dialog could
// be made.
bool RunPromptOnOwnThread(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, void* pvPromptData,
                          DWORD dwDialogId, LPTHREAD_START_ROUTINE pfnRoutine, LPCWSTR pszWho);

// The three foreground calls, each failure logged under its own text.
void BringToFront(HWND hDlg, LPCWSTR pszPrefix);

// The calling thread's text library for the printer (without a printer, the
// library another thread of the process uses).
void InitializeThreadTexts(HANDLE hPrinter);

// The text of an id from the text library; empty when it has none.
CXString LoadText(HINSTANCE hTextLibrary, UINT uTextId);
// Sets a control's (0: the window's) text from the library; a missing text
// leaves the template's.
void SetControlText(HWND hDlg, int id, HINSTANCE hTextLibrary, UINT uTextId);
// A control's text, at most cchMax - 1 characters.
CXString ItemText(HWND hDlg, int id, int cchMax = kcchText);
int ItemLength(HWND hDlg, int id);
void EnableItem(HWND hDlg, int id, bool fEnable);
void ShowItem(HWND hDlg, int id, bool fShow);
// A warning box owned by the window (none for null), texts from the library.
int WarningBox(HWND hOwner, HINSTANCE hTextLibrary, UINT uCaptionId, const CXString& krcsMessage, UINT uExtra = 0);
// The edit of a combo box (the control itself when it is none).
HWND ComboEdit(HWND hDlg, int id);
// A text holding only spaces, or beginning with one.
bool BeginsWithSpace(const CXString& krcs);
// Overwrites a text's characters with zeros in a way the compiler keeps.
void WipeText(CXString& rcs);

}  // namespace prompts
