// mondesk: the job-status monitor program. Started with the printer (and a
// job, or a view switch) on its command line; ends with 0, or 1 when it
// could not start watching the printer (the reason went to standard error).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProgramArgs.h"

#include "CodePages.h"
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
#include "MonitorCommandLine.h"
#include "master.h"
#include "popupdlg.h"

namespace {

DWORD g_dwMainThread = 0;

}  // namespace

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
  const std::u16string kstrLine = pszCommandLine != nullptr ? pszCommandLine : u"";
  // Started by a user at a terminal (a view, no job to follow), the monitor
  // would look hung: it asks the printer's device before it answers (a few
  // seconds), and no desktop here shows its window.
  const MonitorCommandLine koLine = MonitorCommandLine::Parse(kstrLine);
  const bool kfUserAtTerminal = isatty(STDERR_FILENO) && !koLine.fBlank && koLine.strDocumentName.empty();
  if (kfUserAtTerminal)
    std::fprintf(stderr, "mondesk.exe: opening \"%s\": asking its device for its status (a few seconds)\n",
                 CXString(koLine.strPrinterName.c_str()).GetAsMultiByte(CP_UTF8).data());
  {
    Master oMaster;
    if (oMaster.Initialize(kstrLine)) {
      if (kfUserAtTerminal)
        std::fprintf(stderr,
                     "mondesk.exe: watching \"%s\"; the window system here is headless, so no desktop shows "
                     "its window (Ctrl-C ends it)\n",
                     g_csMonitorIdentity.GetAsMultiByte(CP_UTF8).data());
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
  if (const int kiInterrupted = progargs::InterruptedExit()) return kiInterrupted;
  return g_fStartupFailed ? 1 : 0;
}

namespace {

const progargs::ProgramUsage kUsage{
    "mondesk.exe", "the job-status monitor: watches a printer's jobs and shows its device's status",
    "\"PRINTER\" [\"JOB KEY\" \"DOCUMENT\" \"PORT\" \"WINDOW\"]\n"
    "       mondesk.exe \"PRINTER\" /s | /t | /a | /c | /r   (opens the tracker window on that page)",
    "  the printer is one of the platform root's ($ORDAN_PLATFORM_ROOT); printjob --list names them",
    "mondesk.exe \"Ordan Office C5540 MFP\" /s"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("mondesk.exe");
  // Ctrl-C or SIGTERM (a session's end, samplemodel done with its page) ends
  // the monitor as closing it does: its browser's profile and its socket go.
  g_dwMainThread = GetCurrentThreadId();
  progargs::QuitOnInterruption("mondesk.exe", [] { return PostThreadMessageW(g_dwMainThread, WM_QUIT, 0, 0) != FALSE; });
  // Only the first word can be an option: the later ones are a job's key and
  // document name, which may read like anything.
  if (argc > 1) {
    if (const int kiExit = progargs::HandleStandardArguments(kUsage, 2, argv); kiExit >= 0) return kiExit;
    if (progargs::IsOption(argv[1])) return progargs::WrongUsage(kUsage, std::string("unknown option ") + argv[1]);
    // An empty name would be taken for a printer whose device does not answer.
    if (argv[1][0] == '\0')
      return progargs::Failure("mondesk.exe", "the printer's name is empty (printjob --list names the printers)");
    // A page switch of another letter would open the status page unasked.
    const std::string kstrSecond = argc > 2 ? argv[2] : "";
    if (kstrSecond.size() == 2 && kstrSecond[0] == '/' && std::string("stacr").find(kstrSecond[1]) == std::string::npos)
      return progargs::WrongUsage(kUsage, "unknown page switch " + kstrSecond + " (/s, /t, /a, /c or /r)");
    if (argc > 6)
      return progargs::WrongUsage(kUsage, "too many arguments: the printer, then at most a job key, document, port and window");
  }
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
  std::u16string strArguments = QuotedShellLine(kstrLine.substr(i));
  // The monitor's own blank-line message is a window's, under its internal
  // caption: a user at a terminal is told in the program's words.
  if (MonitorCommandLine::Parse(strArguments).fBlank)
    return progargs::Failure("mondesk.exe", "no printer is named: mondesk.exe \"PRINTER\" (printjob --list names the printers)");
  // A shorter start for the tests that start the program.
  if (const char* psz = std::getenv("ORDAN_TEST_MONDESK_START_DELAY_MS"); psz != nullptr && std::atoi(psz) > 0)
    Master::SetStartDelayForTesting(static_cast<DWORD>(std::atoi(psz)));
  if (const char* psz = std::getenv("ORDAN_TEST_MONDESK_POPUP_TICK_MS"); psz != nullptr && std::atoi(psz) > 0)
    PopupDlg::SetTickForTesting(static_cast<UINT>(std::atoi(psz)));
  return wWinMain(nullptr, nullptr, strArguments.data(), 1);
}
