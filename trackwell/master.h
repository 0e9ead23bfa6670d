#pragma once
// The monitor's spine: reads the command line, keeps one monitor per
// printer and port in the user's session (a second start hands its job
// over and ends), owns the hidden main window with the notification-area
// icon and its menu, and the tracker window object.
#include <string>

#include "CXString.h"
#include "UiNotifyIcon.h"
#include "UiTypes.h"

class TrackerDlg;

#define WM_TRAYNOTIFY (WM_USER + 4)
#define IDM_RESTORE_WINDOW 32771
#define IDM_QUIT 32773
#define IDM_SHOW_TRACKER 32775
#define IDM_INCREMENT_PRINT_JOBS 32776
#define IDM_ABOUT 521
#define IDM_EXIT 522
#define TRAY_ICON_ID 501

extern HINSTANCE g_hProgramInstance;
extern HANDLE g_hSingleInstanceMutex;
extern bool g_fStartupFailed;
extern UINT g_uTaskbarCreatedMessage;
extern CXString g_csMonitorIdentity;

class Master {
 public:
  Master();
  ~Master();
  Master(const Master&) = delete;
  Master& operator=(const Master&) = delete;

  bool Initialize(const std::u16string& krstrCommandLine);
  // True when another monitor of that name runs in the session (or the
  // mutex cannot be made); false when this process now holds it open.
  static bool bRunningStateElseMutex(const CXString& krcsName);
  void LaunchTrackerDlg(int iTabKind);
  CXString GetTrackerCaption(bool fHasQueuelookPath);
  static LRESULT StaticWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  LRESULT WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void DeleteTrayIcon();
  // The pause before a job's monitor starts following it (5000 ms); a test
  // that starts the program shortens it.
  static void SetStartDelayForTesting(DWORD dwMilliseconds);

  HWND m_hWnd = nullptr;
  CXString m_csClassName;
  CXString m_csWindowTitle;
  CXString m_csMenuName;
  CXString m_csApplicationWindow;
  TrackerDlg* m_pTrackerDlg = nullptr;
  NOTIFYICONDATAW m_iconData{};
  int m_iIconAdded = 0;
  HINSTANCE m_hIconInstance = nullptr;
  HMENU m_hTrayMenu = nullptr;
  HMENU m_hTraySubMenu = nullptr;
  HWND m_hInitialForeground = nullptr;

 private:
  void ExitPath();
};
