// The tracker window's messages, commands and timers.
#include "CActivityIndicator.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "OptionFeatureRef.h"
#include "PlatformTime.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "MenuHelper.h"
#include "MouseCursor.h"
#include "UiCursors.h"
#include "UiListNotifications.h"
#include "UiMenuBar.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiMenus.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "listener.h"

namespace {
constexpr UINT_PTR kuTimerActivity = 3;
constexpr UINT_PTR kuTimerJobPoll = 33284;
constexpr UINT_PTR kuTimerConnection = 33285;
constexpr UINT kuCommandClose = 5044;
constexpr DWORD kdwConnectionLimit = 600000;
constexpr UINT kuMenuFile = 5461;
constexpr UINT kuMenuView = 5462;
constexpr UINT kuMenuHelpCommand = 5464;
constexpr UINT kuCommandRefresh = 5475;
constexpr UINT kuCommandExit = 5476;

constexpr UINT_PTR kuTimerTarvosJobs = 33284;
constexpr LONG kcxMinimumTracker = 470;
constexpr LONG kcyMinimumTracker = 330;
constexpr UINT kuTrackerGetMinMaxInfo = 0x0024;  // WM_GETMINMAXINFO
constexpr UINT kuTrackerSize = 0x0005;           // WM_SIZE

struct TrackerMinMaxInfo {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Tracks a drop-down menu of the menu bar under the caption, at the left
// edge of the bar's item, and returns the chosen command (0: none).
UINT TrackMenuBarDropDown(HWND hwnd, HMENU hMenu, HMENU hBar, UINT uBarItem) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  RECT rcItem{};
  const int x = hBar != nullptr && GetMenuItemRect(hwnd, hBar, uBarItem, &rcItem) ? rcItem.left : rc.left;
  const int y = rc.top + GetSystemMetrics(SM_CYMENUSIZE) + GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYCAPTION);
  SetForegroundWindow(hwnd);
  const UINT uCommand = static_cast<UINT>(TrackPopupMenu(hMenu, TPM_RETURNCMD, x, y, 0, hwnd, nullptr));
  DestroyMenu(hMenu);
  return uCommand;
}
DWORD g_dwDisconnectedAt = 0;
int g_iTabIndexBeforeChange = -1;
}  // namespace

void TrackerDlg::HandleHelpMenu() {
  HMENU hMenu = CreatePopupMenu();
  BuildHelpMenu(hMenu, SupportLinksAllowed(m_productData.GetControllerFamily(true), m_productData.GetPrinterProductUniqueId()));
  const int kcBarItems = m_hMenu != nullptr ? GetMenuItemCount(m_hMenu) : 0;
  RunHelpCommand(TrackMenuBarDropDown(m_hWnd, hMenu, m_hMenu, kcBarItems > 0 ? static_cast<UINT>(kcBarItems - 1) : 0));
}

INT_PTR TrackerDlg::StaticDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  if (uMsg == WM_GETDLGCODE) return 1;  // DLGC_WANTARROWS
  auto* pTracker = reinterpret_cast<TrackerDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pTracker != nullptr ? pTracker->WndProcHandler(hwnd, uMsg, wParam, lParam) : 0;
}

bool TrackerDlg::ConnectionWaitExpired(DWORD dwDisconnectedAt, DWORD dwNow) {
  return static_cast<DWORD>(dwNow - dwDisconnectedAt) >= kdwConnectionLimit;
}

bool TrackerDlg::IsDeviceConnected() {
  if (m_pDataModelManager == nullptr) return false;
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  m_pDataModelManager->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_CONNECTION))
      .GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  const int iValue = static_cast<int>(oValue.GetValueEnum());
  return iValue == DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED ||
         iValue == DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA;
}

TabBase* TrackerDlg::CurrentPage() {
  if (!m_bTabsReady || m_hTabCtrl == nullptr) return nullptr;
  const int iIndex = static_cast<int>(SendMessageW(m_hTabCtrl, TCM_GETCURSEL, 0, 0));
  auto it = m_tabsByIndex.find(iIndex);
  return it != m_tabsByIndex.end() ? it->second.get() : nullptr;
}

int TrackerDlg::WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      m_hWnd = hwnd;
      g_hTrackerHookDialog = hwnd;
      if (hwnd != nullptr) InitializeDialog();
      if (m_pDataModelManager != nullptr && m_pListener == nullptr)
        m_pListener = new Listener(m_hWnd, &m_pDataModelManager->GetFeatureServices());
      if (m_pDataModelManager != nullptr && m_productData.GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS &&
          m_productData.GetPlatformVersion() < 3.7)
        SetTimer(hwnd, kuTimerTarvosJobs, 5000, nullptr);
      return 1;
    case kuTrackerSize:
      if (m_bTabsReady) {
        ResizeTabControl();
        if (TabBase* pPage = CurrentPage()) pPage->ResizeTab();
      }
      return 0;
    case kuTrackerGetMinMaxInfo:
      if (lParam != 0) reinterpret_cast<TrackerMinMaxInfo*>(lParam)->ptMinTrackSize = POINT{kcxMinimumTracker, kcyMinimumTracker};
      return 0;
    case WM_NOTIFY: {
      const auto* kpHeader = reinterpret_cast<const NMHDR*>(lParam);
      if (kpHeader == nullptr || m_hTabCtrl == nullptr || kpHeader->hwndFrom != m_hTabCtrl) return 0;
      if (kpHeader->code == TCN_SELCHANGING) {
        g_iTabIndexBeforeChange = static_cast<int>(SendMessageW(m_hTabCtrl, TCM_GETCURSEL, 0, 0));
      } else if (kpHeader->code == TCN_SELCHANGE) {
        const auto it = m_tabsByIndex.find(g_iTabIndexBeforeChange);
        if (it != m_tabsByIndex.end()) it->second->HideTab();
        SelectTab(static_cast<int>(SendMessageW(m_hTabCtrl, TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_APP_DEVICE_UPDATED:
      CheckConnection();
      return 1;
    case WM_APP_STATUS_CHANGED: {
      CheckConnection();
      CheckJobAlerts();
      MouseCursor oWait(IDC_WAIT, nullptr);
      if (m_bVisible)
        if (TabBase* pPage = CurrentPage()) pPage->RefreshTab();
      return 1;
    }
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kuCommandClose) {
        OnClose();
        return 1;
      }
      if (LOWORD(wParam) == kuMenuFile) {
        HMENU hMenu = CreatePopupMenu();
        MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(1883), 0, kuCommandRefresh, MFS_ENABLED);
        MenuHelper::InsertSeparator(hMenu, 1);
        MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(20), 2, kuCommandExit, MFS_ENABLED);
        const UINT uCommand = TrackMenuBarDropDown(hwnd, hMenu, m_hMenu, 0);
        if (uCommand == kuCommandRefresh && m_pDeviceInterface != nullptr) m_pDeviceInterface->ForcedRefreshDeviceStatus();
        if (uCommand == kuCommandExit) SendMessageW(hwnd, WM_COMMAND, kuCommandClose, 0);
      } else if (LOWORD(wParam) == kuMenuView) {
        HMENU hMenu = CreatePopupMenu();
        TabBase* pCurrent = CurrentPage();
        for (auto& rEntry : m_tabsByIndex) rEntry.second->AddViewMenuItems(hMenu, rEntry.second.get() == pCurrent);
        const UINT uCommand = TrackMenuBarDropDown(hwnd, hMenu, m_hMenu, 1);
        if (uCommand != 0 && m_hTabCtrl != nullptr) SendMessageW(m_hTabCtrl, WM_COMMAND, uCommand, 0);
      } else if (LOWORD(wParam) == kuMenuHelpCommand) {
        HandleHelpMenu();
      }
      return 0;
    case WM_TIMER:
      if (wParam == kuTimerActivity) {
        KillTimer(hwnd, kuTimerActivity);
        RemoveActivityIndicator();
      }
      if (wParam == kuTimerJobPoll) SendMessageW(hwnd, WM_APP_JOBS_CHANGED, 0, 0);
      if (wParam == kuTimerJobAge) {
        CheckJobsToTrack();
        CloseWhenIdle();
      }
      if (m_pDataModelManager != nullptr && wParam == kuTimerConnection && IsDeviceConnected())
        KillTimer(hwnd, kuTimerConnection);
      if (wParam == kuTimerConnection) SendMessageW(hwnd, WM_APP_CONNECTION_WAIT, 0, 0);
      return 0;
    case WM_APP_POPUP_CLOSED:
      if (!m_bVisible) OnClose();
      return 0;
    case WM_APP_TRACKER_KEY:
      if (wParam == 9) {
        if (TabBase* pPage = CurrentPage()) pPage->HandleTabMessage(WM_APP_TRACKER_KEY, 9, reinterpret_cast<LPARAM>(m_hTabCtrl));
      } else if (wParam == 112) {
        if (TabBase* pPage = CurrentPage()) OpenHelpTopic(pPage->GetHelpTopic());
      } else if (wParam == 116 && m_pDeviceInterface != nullptr) {
        m_pDeviceInterface->ForcedRefreshDeviceStatus();
      }
      return 0;
    case WM_APP_JOBS_CHANGED:
      CheckJobAlerts();
      CheckJobsToTrack();
      {
        MouseCursor oWait(IDC_WAIT, nullptr);
        if (TabBase* pPage = CurrentPage()) pPage->RefreshJobs();
      }
      CloseWhenIdle();
      return 1;
    case WM_APP_CONNECTION_WAIT:
      if (m_pDataModelManager != nullptr && !IsDeviceConnected() &&
          ConnectionWaitExpired(g_dwDisconnectedAt, GetTickCount())) {
        PostMessageW(g_hMonitorMainWindow, WM_APP_EXIT, 0, 0);
        KillTimer(hwnd, kuTimerConnection);
      }
      return 1;
    case WM_APP_CONNECTION_CHANGED:
      if (m_pDataModelManager != nullptr && !IsDeviceConnected()) {
        g_dwDisconnectedAt = GetTickCount();
        SetTimer(hwnd, kuTimerConnection, 0, nullptr);
      }
      return 1;
    default:
      return 0;
  }
}
