// The warning shown when the printing application is a viewer version known
// to cause printing problems, and the smart-card message.
#include <vector>

#include "Application.h"
#include "PlatformResources.h"
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

constexpr WCHAR kszViewerProperty[] = u"ODQ_ACROBAT_READER_UI_THREAD_DATA";
#ifndef MB_TOPMOST
constexpr UINT kuMbTopmost = 0x00040000u;
#else
constexpr UINT kuMbTopmost = MB_TOPMOST;
#endif

struct AcrobatReaderUiThreadData {
  HANDLE hPrinter = nullptr;
  HINSTANCE hModule = nullptr;
  HINSTANCE hTextLibrary = nullptr;
  uint8_t* pbResults = nullptr;
  LONG lCancelled = 0;
  WORD wHotKeyId = 0;
  DWORD dwDialogId = 8;
};

struct CacMessagePromptThreadData {
  HANDLE hPrinter = nullptr;
  HINSTANCE hModule = nullptr;
  HINSTANCE hTextLibrary = nullptr;
  DWORD dwReserved = 0;
  UINT uCaptionId = 0;
  UINT uMessageId = 0;
};

CXString FilledText(HINSTANCE hText, UINT uId, const CXString& krcsVersion) {
  const CXString csFormat = prompts::LoadText(hText, uId);
  CXString cs;
  if (!csFormat.IsEmpty()) cs.Format(csFormat.GetLpcwstr(), krcsVersion.GetLpcwstr(), krcsVersion.GetLpcwstr(), krcsVersion.GetLpcwstr());
  return cs;
}

void InitViewerWarning(HWND hDlg, AcrobatReaderUiThreadData& rRecord) {
  SetPropW(hDlg, kszViewerProperty, &rRecord);
  PostMessageW(hDlg, prompts::kuForegroundMessage, 0, 0);
  const std::vector<CXString> vParts = Application().GetCallingApplicationOrDllVersionString().Tokenize(u'.');
  const CXString csMajor = vParts.empty() ? CXString() : vParts.front();
  const HINSTANCE hText = rRecord.hTextLibrary;
  SetWindowTextW(hDlg, prompts::LoadText(hText, 1689));
  CXString csExplanation = FilledText(hText, 4568, csMajor);
  csExplanation += u"\r\n\r\n";
  csExplanation += FilledText(hText, 4570, csMajor);
  csExplanation += u"\r\n\r\n";
  csExplanation += FilledText(hText, 4569, csMajor);
  SetDlgItemTextW(hDlg, 2000, csExplanation);
  SetDlgItemTextW(hDlg, 2007, FilledText(hText, 4567, csMajor));
  SetDlgItemTextW(hDlg, 2005, FilledText(hText, 4572, csMajor));
  SetDlgItemTextW(hDlg, 2004, prompts::LoadText(hText, 378));
  SetDlgItemTextW(hDlg, 2006, prompts::LoadText(hText, 3371));
  rRecord.pbResults[0] = 0;
  rRecord.pbResults[1] = 0;
  CheckRadioButton(hDlg, 2004, 2007, 2007);
}

INT_PTR ViewerWarningDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    InitViewerWarning(hDlg, *reinterpret_cast<AcrobatReaderUiThreadData*>(lParam));
    return 1;
  }
  auto* pRecord = static_cast<AcrobatReaderUiThreadData*>(GetPropW(hDlg, kszViewerProperty));
  if (pRecord == nullptr) return 0;
  switch (uMsg) {
    case prompts::kuForegroundMessage:
      prompts::BringToFront(hDlg, u"HandleSetForegroundHotKey():");
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        pRecord->pbResults[0] = IsDlgButtonChecked(hDlg, 2007) == BST_CHECKED ? 1 : 0;
        pRecord->pbResults[1] = IsDlgButtonChecked(hDlg, 2006) == BST_CHECKED ? 1 : 0;
        RemovePropW(hDlg, kszViewerProperty);
        EndDialog(hDlg, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        RemovePropW(hDlg, kszViewerProperty);
        EndDialog(hDlg, IDCANCEL);
      }
      return 1;
    case WM_CLOSE:
      RemovePropW(hDlg, kszViewerProperty);
      EndDialog(hDlg, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

DWORD CacMessageThread(LPVOID pv) {
  const auto& krRecord = *static_cast<const CacMessagePromptThreadData*>(pv);
  WCHAR szCaption[128] = {};
  WCHAR szMessage[511] = {};
  if (krRecord.hTextLibrary != nullptr) {
    LoadStringW(krRecord.hTextLibrary, krRecord.uCaptionId, szCaption, 128);
    LoadStringW(krRecord.hTextLibrary, krRecord.uMessageId, szMessage, 511);
  }
  prompts::InitializeThreadTexts(krRecord.hPrinter);
  const UINT uRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0;
  MessageBoxW(nullptr, szMessage, szCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL | kuMbTopmost | MB_SETFOREGROUND | uRtl);
  return 0;
}

}  // namespace

bool LaunchAcrobatReaderWarningDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, uint8_t* pbResults) {
  if (pbResults == nullptr) return true;
  AcrobatReaderUiThreadData oRecord;
  oRecord.hPrinter = hPrinter;
  oRecord.hModule = prompts::PromptModule();
  oRecord.hTextLibrary = hTextLibrary;
  oRecord.pbResults = pbResults;
  const INT_PTR nResult = prompts::RunModalDialog(oRecord.hModule, oRecord.dwDialogId, ViewerWarningDialogProc,
                                                  reinterpret_cast<LPARAM>(&oRecord));
  // A warning that cannot be shown holds nothing the job needs: it goes on.
  oRecord.lCancelled = nResult == IDCANCEL ? 1 : 0;
  return oRecord.lCancelled == 0;
}

void LaunchCACMessagePromptDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, UINT uCaptionId, UINT uMessageId) {
  CacMessagePromptThreadData oRecord;
  oRecord.hPrinter = hPrinter;
  oRecord.hModule = prompts::PromptModule();
  oRecord.hTextLibrary = hTextLibrary;
  oRecord.uCaptionId = uCaptionId;
  oRecord.uMessageId = uMessageId;
  prompts::RunOnOwnThread(CacMessageThread, &oRecord, prompts::Wait::Unbounded, u"CACMessagePrompt:");
}
