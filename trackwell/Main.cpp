// mondesk: the job-status monitor program. Started with the printer (and a
// job, or a view switch) on its command line; always ends with 0.
#include <string>

#include "ComInit.h"
#include "DevlinkPeers.h"
#include "HistoryDlg.h"
#include "StatusDlg.h"
#include "StatusPageWebControl.h"
#include "JobStatDlg.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformResources.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "UiModeless.h"
#include "master.h"

int wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR pszCommandLine, int) {
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  g_hProgramInstance = hInstance;
  WCHAR szPath[260] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szPath, 260);
  std::u16string strFolder(szPath, kcch < 260 ? kcch : 0);
  const size_t kSlash = strFolder.rfind(u'\\');
  if (kSlash != std::u16string::npos) {
    strFolder.resize(kSlash);
    SetCurrentDirectoryW(strFolder.c_str());
  }
  CoInitialize(nullptr);
  // A test that starts the monitor names its loopback device here.
  DevlinkPeers::LoadMappingsFromEnvironment();
  JobStatDlg::Register();
  HistoryDlg::Register();
  StatusDlg::Register();
  UseHostedWebBrowser();
  {
    Master oMaster;
    if (oMaster.Initialize(pszCommandLine != nullptr ? pszCommandLine : u"")) {
      HACCEL hAccelerators = LoadAcceleratorsW(g_hProgramInstance, MAKEINTRESOURCEW(514));
      MSG msg{};
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (hAccelerators != nullptr && TranslateAcceleratorW(msg.hwnd, hAccelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (hAccelerators != nullptr) DestroyAcceleratorTable(hAccelerators);
    }
    oMaster.DeleteTrayIcon();
    if (g_hSingleInstanceMutex != nullptr) {
      CloseHandle(g_hSingleInstanceMutex);
      g_hSingleInstanceMutex = nullptr;
    }
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"========== WinMain(): Zero Jobs to monitor, EXITING %s",
                g_csMonitorIdentity.GetLpcwstr());
    CoUninitialize();
  }
  return 0;
}

int main() {
  // The starter's line without the program's own token.
  const std::u16string kstrLine = GetCommandLineW();
  size_t i = 0;
  if (!kstrLine.empty() && kstrLine[0] == u'"') {
    i = kstrLine.find(u'"', 1);
    i = i == std::u16string::npos ? kstrLine.size() : i + 1;
  } else {
    while (i < kstrLine.size() && kstrLine[i] != u' ' && kstrLine[i] != u'\t') ++i;
  }
  while (i < kstrLine.size() && (kstrLine[i] == u' ' || kstrLine[i] == u'\t')) ++i;
  std::u16string strArguments = kstrLine.substr(i);
  return wWinMain(nullptr, nullptr, strArguments.data(), 1);
}
