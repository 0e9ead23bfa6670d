// The tracker window's dialog: its menu bar, caption, icon, remembered
// position, the tab frame with its pages, and showing a page.
#include <map>

#include "OrdanAssert.h"
#include "DeviceInterface.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

constexpr int kiTabControl = 5010;
constexpr UINT kuMenuFile = 5461;
constexpr UINT kuMenuView = 5462;
constexpr UINT kuMenuHelp = 5464;
constexpr UINT kuTrackerSetIcon = 0x0080;  // WM_SETICON
constexpr WPARAM kuTrackerIconSmall = 0;
constexpr int kiTrackerIcon = 516;
constexpr const char16_t* kpszTrackerKey = u"Trackwell";
constexpr int kaiPageKinds[] = {TRACKER_TAB_STATUS, TRACKER_TAB_ACTIVE_JOBS, TRACKER_TAB_COMPLETED_JOBS};

std::map<int, TrackerDlg::PageMaker>& PageMakers() {
  static std::map<int, TrackerDlg::PageMaker> s_map;
  return s_map;
}

}  // namespace

void TrackerDlg::SetPageMaker(int iTabKind, PageMaker fnMaker) {
  if (fnMaker)
    PageMakers()[iTabKind] = std::move(fnMaker);
  else
    PageMakers().erase(iTabKind);
}

void TrackerDlg::InitializeDialog() {
  m_hMenu = CreateMenu();
  AppendMenuW(m_hMenu, MF_STRING, kuMenuFile, TextResourceLoader::LoadStringW(1413).GetLpcwstr());
  AppendMenuW(m_hMenu, MF_STRING, kuMenuView, TextResourceLoader::LoadStringW(64).GetLpcwstr());
  AppendMenuW(m_hMenu, MF_STRING, kuMenuHelp, TextResourceLoader::LoadStringW(3072).GetLpcwstr());

  m_hTabCtrl = GetDlgItem(m_hWnd, kiTabControl);
  if (m_hTabCtrl != nullptr) {
    m_pfnTabCtrlProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hTabCtrl, GWLP_WNDPROC));
    SetWindowLongPtrW(m_hTabCtrl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrackerDlg::TabCtrlSubclassProc));
    SendMessageW(m_hTabCtrl, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this));
  }

  SetWindowTextW(m_hWnd, GetTrackerCaption().GetLpcwstr());
  HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
  HANDLE hIcon = LoadImageW(hModule, MAKEINTRESOURCEW(kiTrackerIcon), IMAGE_ICON, 16, 16, LR_SHARED);
  SendMessageW(m_hWnd, kuTrackerSetIcon, kuTrackerIconSmall, reinterpret_cast<LPARAM>(hIcon));
  EnableWindow(m_hWnd, TRUE);
  SetMenu(m_hWnd, m_hMenu);
  DrawMenuBar(m_hWnd);

  const LONG klTopLeft = m_user.GetUserDataLongFromRegistry(CXString(kpszTrackerKey), CXString(u"PosTL"), -1, false);
  const LONG klBottomRight = m_user.GetUserDataLongFromRegistry(CXString(kpszTrackerKey), CXString(u"PosBR"), -1, false);
  RECT rc{};
  if (SavedPositionUsable(klTopLeft, klBottomRight, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), rc))
    SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
  ResizeTabControl();

  CreatePages();
  m_bTabsReady = true;
}

void TrackerDlg::CreatePages() {
  const CXString kcsStatusAddress = StatusPageAddress(m_strDeviceAddress);
  for (int iKind : kaiPageKinds) {
    const auto it = PageMakers().find(iKind);
    if (it == PageMakers().end()) continue;
    if (iKind != TRACKER_TAB_STATUS) {
      bool fActive = false, fCompleted = false;
      JobPagesFor(m_pDeviceInterface != nullptr && m_pDeviceInterface->DoesPrinterTrackJobs(),
                  m_productData.GetControllerFamily(true), m_productData.GetPlatformVersion(),
                  m_productData.GetPrinterProductUniqueId(), fActive, fCompleted);
      if ((iKind == TRACKER_TAB_ACTIVE_JOBS && !fActive) ||
          (iKind == TRACKER_TAB_COMPLETED_JOBS && !fCompleted))
        continue;
    }
    std::shared_ptr<TabBase> spPage = it->second(*this, kcsStatusAddress);
    if (!spPage) continue;
    // The status page makes its windows as it is built; the job pages now.
    if (iKind != TRACKER_TAB_STATUS) spPage->CreateTabWindows();
    m_tabsByKind[iKind] = spPage;
  }
  int iIndex = 0;
  for (auto& rEntry : m_tabsByKind) {
    CXString csTitle = rEntry.second->GetTabTitle();
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT | 0x0002u | 0x0008u;  // TCIF_IMAGE, TCIF_PARAM
    oItem.pszText = const_cast<LPWSTR>(csTitle.GetLpcwstr());
    oItem.iImage = -1;
    oItem.lParam = 0;
    if (m_hTabCtrl == nullptr || SendMessageW(m_hTabCtrl, TCM_INSERTITEMW, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(&oItem)) == -1)
      X_ASSERT(0, u"TabCtrl_InsertItem() failed to insert Tab");
    m_tabsByIndex[iIndex] = rEntry.second;
    ++iIndex;
  }
}

void TrackerDlg::ResizeTabControl() {
  if (m_hWnd == nullptr || m_hTabCtrl == nullptr) return;
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  SetWindowPos(m_hTabCtrl, reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)) /* HWND_BOTTOM */, 0, 0, rc.right - rc.left + 2,
               rc.bottom - rc.top, 0);
}

void TrackerDlg::ShowTracker(int iTabKind) {
  if (m_hWnd == nullptr || m_pActivityIndicator != nullptr) return;
  m_bVisible = true;
  ShowWindow(m_hWnd, SW_SHOW);
  SetForegroundWindow(m_hWnd);
  CheckConnection();
  if (iTabKind == TRACKER_TAB_KEEP_SELECTED) {
    if (TabBase* pPage = CurrentPage()) pPage->ShowTab();
    return;
  }
  const auto itKind = m_tabsByKind.find(iTabKind);
  if (itKind == m_tabsByKind.end()) return;
  for (auto& rEntry : m_tabsByIndex) {
    if (rEntry.second != itKind->second) continue;
    if (m_hTabCtrl != nullptr) SendMessageW(m_hTabCtrl, TCM_SETCURSEL, static_cast<WPARAM>(rEntry.first), 0);
    SelectTab(rEntry.first);
    return;
  }
}

void TrackerDlg::SelectTab(int iTabIndex) {
  bool fViewItems = false;
  for (auto& rEntry : m_tabsByIndex)
    if (rEntry.second->AddViewMenuItems(nullptr, rEntry.first == iTabIndex)) fViewItems = true;
  if (m_hMenu != nullptr) {
    EnableMenuItem(m_hMenu, kuMenuView, MF_BYCOMMAND | (fViewItems ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
    DrawMenuBar(m_hWnd);
  }
  const auto it = m_tabsByIndex.find(iTabIndex);
  if (it != m_tabsByIndex.end()) it->second->ShowTab();
}

LRESULT TrackerDlg::TabCtrlSubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pTracker = reinterpret_cast<TrackerDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (pTracker == nullptr) return 0;
  if ((uMsg == WM_NOTIFY || uMsg == WM_COMMAND) && pTracker->m_bTabsReady) {
    if (TabBase* pPage = pTracker->CurrentPage()) pPage->HandleTabMessage(uMsg, wParam, lParam);
  }
  return CallWindowProcW(pTracker->m_pfnTabCtrlProc, hwnd, uMsg, wParam, lParam);
}
