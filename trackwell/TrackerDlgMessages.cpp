// The tracker window's messages, commands and timers.
#include "CActivityIndicator.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "OptionFeatureRef.h"
#include "PlatformTime.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "TabBase.h"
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
DWORD g_dwDisconnectedAt = 0;
}  // namespace

bool TrackerDlg::ConnectionWaitExpired(DWORD dwDisconnectedAt, DWORD dwNow) {
  return static_cast<DWORD>(dwNow - dwDisconnectedAt) >= kdwConnectionLimit;
}

bool TrackerDlg::IsDeviceConnected() {
  if (m_pDataModelManager == nullptr) return false;
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  m_pDataModelManager->GetOptionFeature(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(421)))
      .GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  const int iValue = static_cast<int>(oValue.GetValueEnum());
  return iValue == 8201 || iValue == 8202;
}

TabBase* TrackerDlg::CurrentPage() {
  if (!m_bTabsReady || m_hTabCtrl == nullptr) return nullptr;
  const int iIndex = static_cast<int>(SendMessageW(m_hTabCtrl, TCM_GETCURSEL, 0, 0));
  auto it = m_tabsByIndex.find(iIndex);
  return it != m_tabsByIndex.end() ? it->second.get() : nullptr;
}

int TrackerDlg::WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kuCommandClose) {
        OnClose();
        return 1;
      }
      return 0;
    case WM_TIMER:
      if (wParam == kuTimerActivity) {
        KillTimer(hwnd, kuTimerActivity);
        delete m_pActivityIndicator;
        m_pActivityIndicator = nullptr;
      }
      if (wParam == kuTimerJobPoll) SendMessageW(hwnd, WM_APP_JOBS_CHANGED, 0, 0);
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
      CheckJobsToTrack();
      if (TabBase* pPage = CurrentPage()) pPage->RefreshJobs();
      if (m_jobsToTrack.empty() && !m_bVisible && m_popupDlg.m_hWnd == nullptr) OnClose();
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
