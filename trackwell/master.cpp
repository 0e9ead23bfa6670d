#include "master.h"

#include <algorithm>
#include <cstdio>

#include "CodePages.h"
#include "Identity.h"
#include "Localize.h"
#include "MonitorCommandLine.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"
#include "ProgramArgs.h"
#include "PlatformRoot.h"
#include "RootGeneration.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiMenuResources.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiSessionWindows.h"
#include "UiWindows.h"

HINSTANCE g_hProgramInstance = nullptr;
HANDLE g_hSingleInstanceMutex = nullptr;
bool g_fStartupFailed = false;
UINT g_uTaskbarCreatedMessage = 0;
CXString g_csMonitorIdentity;

namespace {

DWORD g_dwStartDelay = 5000;

constexpr UINT kuTextWindowTitle = 503;
constexpr UINT kuTextClassName = 507;
constexpr UINT kuTextFirstTip = 481;
constexpr UINT kuTextBlankLine = 1933;
constexpr UINT kuTextBlankLineCaption = 2065;
constexpr UINT kuTextStopService = 2711;
constexpr UINT kuTextAttachFailed = 3020;
constexpr UINT kuTextAttachFailedCaption = 3353;
constexpr int kiTrayIcon = 516;
constexpr int kiTrayMenu = 517;
#ifndef WS_OVERLAPPEDWINDOW
constexpr DWORD kdwOverlappedWindow = 0x00CF0000u;
#else
constexpr DWORD kdwOverlappedWindow = WS_OVERLAPPEDWINDOW;
#endif

CXString ProgramString(UINT uId) {
  WCHAR sz[1000] = {};
  const int kcch = LoadStringW(g_hProgramInstance, uId, sz, 1000);
  return CXString(sz, kcch > 0 ? kcch : 0);
}

UINT MessageBoxReading() { return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u; }

void CopyTip(WCHAR (&szTip)[128], const CXString& krcs) {
  const std::u16string kstr = static_cast<LPCWSTR>(krcs);
  const size_t kcch = std::min<size_t>(kstr.size(), 127);
  std::fill(std::begin(szTip), std::end(szTip), u'\0');
  std::copy_n(kstr.data(), kcch, szTip);
}

}  // namespace

Master::Master() = default;

void Master::SetStartDelayForTesting(DWORD dwMilliseconds) { g_dwStartDelay = dwMilliseconds; }

Master::~Master() {
  if (m_pTrackerDlg != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"========== WinMain(): Destroying m_pTrackerDlg %s",
                g_csMonitorIdentity.GetLpcwstr());
    delete m_pTrackerDlg;
    m_pTrackerDlg = nullptr;
  }
  if (m_hTrayMenu != nullptr) DestroyMenu(m_hTrayMenu);
}

void Master::DeleteTrayIcon() { Shell_NotifyIconW(NIM_DELETE, &m_iconData); }

bool Master::bRunningStateElseMutex(const CXString& krcsName) {
  // The name lives in the user's session: another user's monitor neither
  // blocks this one nor is blocked by it.
  const CXString kcsName = CXString(plat::Identity::Process().Sid().c_str()) + CXString(u"\\") + krcsName;
  g_hSingleInstanceMutex = CreateMutexW(nullptr, FALSE, kcsName.GetLpcwstr());
  const DWORD kdwError = GetLastError();
  if (g_hSingleInstanceMutex == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Mutex Not Created.  Error: %d", static_cast<int>(kdwError));
    return true;
  }
  return kdwError == ERROR_ALREADY_EXISTS;
}

CXString Master::GetTrackerCaption(bool fHasQueuelookPath) {
  const bool kfQueuelook = m_pTrackerDlg != nullptr ? m_pTrackerDlg->m_bHasQueuelookPath : fHasQueuelookPath;
  const CXString kcsFormat = TextResourceLoader::LoadStringW(kfQueuelook ? 3248 : 3276);
  return OrdanUtilities::SafeFormatString(kcsFormat.GetLpcwstr(), g_csMonitorIdentity.GetLpcwstr());
}

void Master::LaunchTrackerDlg(int iTabKind) {
  X_ASSERT(m_pTrackerDlg != 0, u"ERROR: Smoking Gun m_pTrackerDlg cannot be NULL!");
  if (m_pTrackerDlg == nullptr) return;
  m_pTrackerDlg->m_bLaunchedByUser = true;
  if (!m_pTrackerDlg->m_bUsageEventSent) m_pTrackerDlg->SendUsageEvent();
  m_pTrackerDlg->ShowTracker(iTabKind);
}

bool Master::Initialize(const std::u16string& krstrCommandLine) {
  const MonitorCommandLine koLine = MonitorCommandLine::Parse(krstrCommandLine);
  if (koLine.fBlank) {
    CLocalize oLocalize{CXString()};
    MessageBoxW(nullptr, TextResourceLoader::LoadStringW(kuTextBlankLine).GetLpcwstr(),
                TextResourceLoader::LoadStringW(kuTextBlankLineCaption).GetLpcwstr(), MB_OK | MessageBoxReading());
    g_fStartupFailed = true;
    return false;
  }
  m_csClassName = ProgramString(kuTextClassName);
  m_csWindowTitle = ProgramString(kuTextWindowTitle);
  m_csMenuName = ProgramString(kuTextClassName);
  m_csClassName = CXString(koLine.ClassName(static_cast<LPCWSTR>(m_csClassName)).c_str());
  g_csMonitorIdentity = CXString(koLine.Identity().c_str());
  m_csApplicationWindow = CXString(koLine.strApplicationWindow.c_str());
  if (!koLine.fSwitchMode) Sleep(g_dwStartDelay);
  try {
    CLocalize oLocalize{CXString(koLine.strPrinterName.c_str())};
  } catch (...) {
    X_ASSERT(0, u"Invalid Printer name provided. Trackwell exiting.");
    // No window exists to say it in: the starter's terminal hears it.
    const std::string kstrName = CXString(koLine.strPrinterName.c_str()).GetAsMultiByte(CP_UTF8).data();
    progargs::Failure("mondesk.exe", "the printer " + progargs::Quoted(kstrName, '"') + " is not known");
    g_fStartupFailed = true;
    return false;
  }
  if (HWND hRunning = FindWindowW(m_csClassName.GetLpcwstr(), nullptr)) {
    if (koLine.fSwitchMode) {
      SendMessageW(hRunning, WM_TRAYNOTIFY, IDM_SHOW_TRACKER, 1);
    } else if (!koLine.strDocumentName.empty()) {
      JobHandOver oRecord;
      oRecord.Fill(koLine.strJobKey, koLine.strDocumentName);
      COPYDATASTRUCT cds{0, static_cast<DWORD>(sizeof(oRecord)), &oRecord};
      SendMessageW(hRunning, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
      X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                  u"========== WinMain(): Sending the true window a IDM_INCREMENT_PRINT_JOBS message %s",
                  g_csMonitorIdentity.GetLpcwstr());
      SendMessageW(hRunning, WM_TRAYNOTIFY, IDM_INCREMENT_PRINT_JOBS, 1);
    }
  }
  if (bRunningStateElseMutex(m_csClassName)) return false;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = 0x0003;  // CS_HREDRAW | CS_VREDRAW
  wc.lpfnWndProc = &Master::StaticWndProc;
  wc.hInstance = g_hProgramInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
  wc.lpszMenuName = m_csMenuName.GetLpcwstr();
  wc.lpszClassName = m_csClassName.GetLpcwstr();
  if (RegisterClassExW(&wc) == 0 && GetLastError() != 0) return false;
  HWND hwnd = CreateWindowExW(0, m_csClassName.GetLpcwstr(), m_csWindowTitle.GetLpcwstr(), kdwOverlappedWindow,
                              CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, HWND_MESSAGE, nullptr, g_hProgramInstance, this);
  if (hwnd == nullptr && GetLastError() != 0) return false;
  g_hMonitorMainWindow = m_hWnd;
  m_pTrackerDlg = new TrackerDlg();
  X_ASSERT(m_pTrackerDlg, u"m_pTrackerDlg unexpectedly NULL in Master::Initialize()");
  if (koLine.fSwitchMode) {
    m_pTrackerDlg->m_bLaunchedByUser = true;
    if (!m_pTrackerDlg->m_bUsageEventSent) m_pTrackerDlg->SendUsageEvent();
  } else {
    m_pTrackerDlg->m_bLaunchedByUser = false;
  }
  // The printer's data are read as one whole learning left them; the
  // monitor then follows the device, and holds no learning off for its life.
  progargs::RootGeneration oGeneration;
  const bool kfRead = progargs::HoldRootForReading(oGeneration, plat::PlatformRoot::Get(), "mondesk.exe") &&
                      m_pTrackerDlg->OpenPrinterInterface(CXString(koLine.strPrinterName.c_str()),
                                                          CXString(koLine.strPort.c_str()));
  oGeneration.LetGo();
  if (!kfRead) {
    g_fStartupFailed = true;
    MessageBoxW(m_hWnd, TextResourceLoader::LoadStringW(kuTextAttachFailed).GetLpcwstr(),
                TextResourceLoader::LoadStringW(kuTextAttachFailedCaption).GetLpcwstr(), MB_OK | MessageBoxReading());
    m_pTrackerDlg->m_bLaunchedByUser = false;
    SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return false;
  }
  CopyTip(m_iconData.szTip, GetTrackerCaption(false));
  Shell_NotifyIconW(NIM_MODIFY, &m_iconData);
  if (koLine.fSwitchMode) {
    LaunchTrackerDlg(koLine.iTabKind);
  } else if (!koLine.strDocumentName.empty()) {
    m_pTrackerDlg->AddJobToTrack(CXString(koLine.strDocumentName.c_str()), CXString(koLine.strJobKey.c_str()),
                                 m_csApplicationWindow);
    m_pTrackerDlg->CheckJobsToTrack();
  }
  return true;
}

LRESULT Master::StaticWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) {
    const auto* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* pMaster = pcs != nullptr ? static_cast<Master*>(pcs->lpCreateParams) : nullptr;
    if (pMaster != nullptr) {
      pMaster->m_hWnd = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pMaster));
    }
  }
  auto* pMaster = reinterpret_cast<Master*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pMaster != nullptr ? pMaster->WndProcHandler(hwnd, uMsg, wParam, lParam) : DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

void Master::ExitPath() {
  if (m_pTrackerDlg != nullptr) m_pTrackerDlg->m_bLaunchedByUser = false;
  SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT Master::WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE: {
      m_hInitialForeground = GetForegroundWindow();
      m_iIconAdded = 1;
      const auto* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      m_hIconInstance = pcs != nullptr ? pcs->hInstance : g_hProgramInstance;
      m_iconData = NOTIFYICONDATAW{};
      m_iconData.cbSize = sizeof(NOTIFYICONDATAW);
      m_iconData.uID = TRAY_ICON_ID;
      m_iconData.uCallbackMessage = WM_TRAYNOTIFY;
      m_iconData.hIcon = static_cast<HICON>(LoadImageW(m_hIconInstance, MAKEINTRESOURCEW(kiTrayIcon), IMAGE_ICON, 13, 14, LR_SHARED));
      CopyTip(m_iconData.szTip, TextResourceLoader::LoadStringW(kuTextFirstTip));
      m_iconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
      m_hTrayMenu = LoadMenuW(m_hIconInstance, MAKEINTRESOURCEW(kiTrayMenu));
      m_hTraySubMenu = m_hTrayMenu != nullptr ? GetSubMenu(m_hTrayMenu, 0) : nullptr;
      if (m_hTraySubMenu != nullptr)
        ModifyMenuW(m_hTraySubMenu, IDM_QUIT, MF_BYCOMMAND | MF_STRING, IDM_QUIT,
                    TextResourceLoader::LoadStringW(kuTextStopService).GetLpcwstr());
      m_iconData.hWnd = hwnd;
      Shell_NotifyIconW(NIM_ADD, &m_iconData);
      g_uTaskbarCreatedMessage = RegisterWindowMessageW(u"TaskbarCreated");
      return 0;
    }
    case WM_DESTROY:
      X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                  u"========== WndProc(): WM_DESTROY Received, Deleting TaskTray Icon, sending PostQuitMessage and "
                  u"Destroying m_pTrackerDlg %s",
                  g_csMonitorIdentity.GetLpcwstr());
      DeleteTrayIcon();
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                  u"========== WndProc(): WM_CLOSE Received, Deleting TaskTray Icon and sending PostQuitMessage");
      DeleteTrayIcon();
      DestroyWindow(m_hWnd);
      return 0;
    case WM_COPYDATA: {
      if (g_fStartupFailed) return 0;
      const auto* pcds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      std::u16string strKey, strDocument;
      if (pcds != nullptr && JobHandOver::Read(pcds->lpData, pcds->cbData, strKey, strDocument) &&
          m_pTrackerDlg != nullptr && (!IsBlankText(strKey) || !IsBlankText(strDocument))) {
        m_pTrackerDlg->AddJobToTrack(CXString(strDocument.c_str()), CXString(strKey.c_str()), CXString());
        m_pTrackerDlg->CheckJobsToTrack();
      }
      return 1;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDM_EXIT) {
        X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"========== WndProc(): IDM_EXIT Received, Sending WM_CLOSE message");
        ExitPath();
        return 0;
      }
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    case WM_APP_EXIT:
      ExitPath();
      return 0;
    case WM_APP_SHOW_TRACKER:
      LaunchTrackerDlg(static_cast<int>(wParam));
      return 0;
    case WM_TRAYNOTIFY: {
      if (wParam == IDM_QUIT) {
        X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                    u"========== WndProc(): IDM_QUIT from TASKTRAY_ICON Received, Sending WM_CLOSE message");
        if (m_pTrackerDlg != nullptr) m_pTrackerDlg->m_bLaunchedByUser = false;
        SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
      } else if (wParam == IDM_RESTORE_WINDOW) {
        X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"========== WndProc(): IDM_RESTORE_WINDOW=%s",
                    g_csMonitorIdentity.GetLpcwstr());
        if (HWND hTracker = FindWindowW(nullptr, GetTrackerCaption(false).GetLpcwstr())) {
          FLASHWINFO fi{sizeof(FLASHWINFO), hTracker, FLASHW_ALL, 5, 250};
          FlashWindowEx(&fi);
          return 0;
        }
      } else if (wParam == IDM_SHOW_TRACKER) {
        if (m_pTrackerDlg != nullptr && !m_pTrackerDlg->m_bLaunchedByUser) {
          m_pTrackerDlg->m_bLaunchedByUser = true;
          if (!m_pTrackerDlg->m_bUsageEventSent) m_pTrackerDlg->SendUsageEvent();
          LaunchTrackerDlg(TRACKER_TAB_STATUS);
        }
      }
      if (m_iIconAdded != 0 && m_hWnd != nullptr) {
        if (wParam == TRAY_ICON_ID && lParam == WM_LBUTTONUP) {
          SendMessageW(m_hWnd, WM_APP_SHOW_TRACKER, 0, 0);
        } else if (wParam == TRAY_ICON_ID && lParam == WM_RBUTTONUP) {
          POINT pt{};
          const UINT kuChosen = TrackPopupMenu(m_hTraySubMenu, TPM_RETURNCMD, pt.x, pt.y, 0, m_hWnd, nullptr);
          PostMessageW(m_hWnd, WM_NULL, 0, 0);
          if (kuChosen == IDM_QUIT) {
            X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                        u"========== WndProc(): IDM_QUIT from cTaskTray Received, Sending WM_CLOSE message");
            ExitPath();
          }
        }
      }
      return 0;
    }
    default:
      if (g_uTaskbarCreatedMessage != 0 && uMsg == g_uTaskbarCreatedMessage) {
        Shell_NotifyIconW(NIM_ADD, &m_iconData);
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);
      }
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}
