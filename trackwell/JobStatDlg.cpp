#include "JobStatDlg.h"

#include "DeviceInterface.h"
#include "Identity.h"
#include "JobPageRows.h"
#include "PropertySheets.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiCursors.h"
#include "UiListView.h"
#include "UiTabItems.h"
#include "UiDialogs.h"
#include "UiDesktop.h"
#include "UiPainting.h"
#include "UiWindows.h"

#ifndef NM_CLICK
#define NM_CLICK (0u - 2u)
#endif

namespace {
constexpr int kiListId = 5011;
constexpr int kiCancelButton = 5034;
constexpr int kiCancelPanel = 5082;
constexpr size_t kcMaxRows = 30;
constexpr jobpages::Column kaColumns[] = {{10, 29}, {1469, 12}, {2159, 18}, {3659, 10}, {510, 31}};
}  // namespace

JobStatDlg::JobStatDlg(TrackerDlg& rTracker)
    : TabBase(rTracker.m_hTabCtrl, &rTracker.m_productData, rTracker.m_strPrinterName),
      m_pFeatureServices(rTracker.m_pDataModelManager),
      m_pDeviceInterface(rTracker.m_pDeviceInterface),
      m_user(CXString(u"PrinterDriver")),
      m_bCancelAllowed(rTracker.m_productData.GetControllerFamily(false) != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS),
      m_pTrackedJobs(&rTracker.m_jobsToTrack) {
  m_strTitle = TextResourceLoader::LoadStringW(1253);
  User::GetCurrentUserName(m_strCurrentUser);
  m_fnDeleteJob = [this](int iJob) { return m_pDeviceInterface != nullptr ? m_pDeviceInterface->DeleteActivePrintJob(iJob) : -1; };
}

JobStatDlg::~JobStatDlg() {
  if (m_hCancelTip != nullptr) DestroyWindow(m_hCancelTip);
}

void JobStatDlg::Register() {
  TrackerDlg::SetPageMaker(TRACKER_TAB_ACTIVE_JOBS, [](TrackerDlg& rTracker, const CXString&) {
    return std::make_shared<JobStatDlg>(rTracker);
  });
}

void JobStatDlg::CreateTabWindows() {
  const CXString kcsLabel = TextResourceLoader::LoadStringW(3303);
  m_hCancelButton = CreateWindowExW(0, u"BUTTON", kcsLabel.GetLpcwstr(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 0, 200, 25,
                                    m_hTabCtrl, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiCancelButton)), nullptr, nullptr);
  if (m_hCancelButton != nullptr) {
    SendMessageW(m_hCancelButton, WM_SETFONT, static_cast<WPARAM>(SendMessageW(m_hTabCtrl, WM_GETFONT, 0, 0)), 0);
    m_hCancelTip = jobpages::FitButtonLabel(m_hTabCtrl, m_hCancelButton, kcsLabel);
    EnableWindow(m_hCancelButton, FALSE);
  }
  m_hCancelPanel = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 12, 0, 200, 25, m_hTabCtrl,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiCancelPanel)), nullptr, nullptr);
  m_pListView = jobpages::CreateJobList(m_hTabCtrl, kiListId, true, kaColumns, 5);
  HideTab();
}

void JobStatDlg::HideTab() {
  for (HWND h : {m_pListView, m_hCancelButton, m_hCancelPanel})
    if (h != nullptr) ShowWindow(h, SW_HIDE);
}

void JobStatDlg::ShowTab() {
  ResizeTab();
  if (m_hCancelButton != nullptr) EnableWindow(m_hCancelButton, FALSE);
  FillJobList();
}

void JobStatDlg::RefreshJobs() {
  if (m_hCancelButton != nullptr) EnableWindow(m_hCancelButton, FALSE);
  FillJobList();
}

void JobStatDlg::ResizeTab() {
  RECT rc{};
  LONG lTop = 0, lBottom = 0;
  jobpages::ListArea(m_hTabCtrl, rc, lTop, lBottom);
  const int kcx = static_cast<int>(rc.right - rc.left - 4);
  if (m_pListView != nullptr)
    SetWindowPos(m_pListView, nullptr, rc.left + 1, lTop, kcx, static_cast<int>(lBottom - lTop - 45), SWP_SHOWWINDOW);
  if (m_hCancelPanel != nullptr) SetWindowPos(m_hCancelPanel, nullptr, rc.left + 1, lBottom - 44, kcx, 45, SWP_SHOWWINDOW);
  if (m_hCancelButton != nullptr) SetWindowPos(m_hCancelButton, m_hCancelPanel, 12, lBottom - 35, 200, 25, SWP_SHOWWINDOW);
}

void JobStatDlg::FillJobList() {
  const bool kfOnlyMine = jobpages::OnlyMyJobs(m_user);
  if (m_pListView != nullptr) SendMessageW(m_pListView, LVM_DELETEALLITEMS, 0, 0);
  m_vJobIds.clear();
  if (m_pFeatureServices == nullptr) return;
  const bool kfDataService = m_iDataService >= 0 ? m_iDataService != 0 : jobpages::HasDataService(m_pProductData);
  for (const jobpages::JobRecord& kr : jobpages::ReadJobRecords(*m_pFeatureServices)) {
    if (m_vJobIds.size() >= kcMaxRows) break;
    if (kfOnlyMine && kr.csOwner.Compare(m_strCurrentUser.GetLpcwstr()) != 0) continue;
    if (jobpages::IsFinalState(kr.csState)) continue;
    m_vJobIds.push_back(kr.iJobId);
    const UtcTime koCreated = kr.fCreated ? kr.oCreated : UtcTime();
    jobpages::AppendRow(m_pListView, {kr.csName, kr.csOwner, TextResourceLoader::LoadStringW(jobpages::ActiveStateText(kr.csState, kr.vReasons)),
                                      jobpages::DecimalText(kr.iCopies),
                                      jobpages::FormatJobTime(koCreated, kfDataService)});
  }
}

bool JobStatDlg::SelectionMayBeCancelled() {
  if (!m_bCancelAllowed) return false;
  const int kcRows = m_pListView != nullptr ? static_cast<int>(SendMessageW(m_pListView, LVM_GETITEMCOUNT, 0, 0)) : 0;
  const CXString kcsPlatformUser = User::GetUserNameW();
  // An administrator cancels any job; every other account its own only.
  const bool kfAnyJob = plat::Identity::Current().IsAdministrator();
  bool fAny = false, fAllMine = true;
  for (int i = 0; i < kcRows; ++i) {
    if ((SendMessageW(m_pListView, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    fAny = true;
    const CXString kcsOwner = jobpages::RowText(m_pListView, i, 1, 100);
    if (kcsOwner.Compare(m_strCurrentUser.GetLpcwstr()) != 0 && kcsOwner.Compare(kcsPlatformUser.GetLpcwstr()) != 0)
      fAllMine = false;
  }
  return fAny && (fAllMine || kfAnyJob);
}

bool JobStatDlg::UpdateCancelButton() {
  const bool kfEnable = SelectionMayBeCancelled();
  if (m_hCancelButton != nullptr) EnableWindow(m_hCancelButton, kfEnable ? TRUE : FALSE);
  return kfEnable;
}

void JobStatDlg::CancelSelectedJobs() {
  // The command alone (a disabled button's, sent to the page) cancels only
  // what the button would.
  if (!UpdateCancelButton()) return;
  HCURSOR hOld = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  std::vector<int> vRows;
  for (int i = static_cast<int>(SendMessageW(m_pListView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
       i = static_cast<int>(SendMessageW(m_pListView, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
    vRows.push_back(i);
  // Rows removed before a row move it up by as many; the job numbers go
  // with their rows, so a later cancel never reaches a job it did not show.
  const std::vector<int> kvJobIds = m_vJobIds;
  int cRemoved = 0;
  bool fAllDone = true;
  for (int iRow : vRows) {
    const int kiJob = static_cast<size_t>(iRow) < kvJobIds.size() ? kvJobIds[static_cast<size_t>(iRow)] : 0;
    const int kiResult = m_fnDeleteJob ? m_fnDeleteJob(kiJob) : -1;
    if (m_pTrackedJobs != nullptr && !m_pTrackedJobs->empty()) m_pTrackedJobs->front().m_bCancelRequested = true;
    if (kiResult != 0) {
      fAllDone = false;
      RefreshJobs();
      break;
    }
    const int kiNow = iRow - cRemoved;
    SendMessageW(m_pListView, LVM_DELETEITEM, static_cast<WPARAM>(kiNow), 0);
    if (static_cast<size_t>(kiNow) < m_vJobIds.size()) m_vJobIds.erase(m_vJobIds.begin() + kiNow);
    ++cRemoved;
  }
  if (fAllDone && m_hCancelButton != nullptr) EnableWindow(m_hCancelButton, FALSE);
  SetCursor(hOld);
}

int JobStatDlg::HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NOTIFY) {
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader == nullptr) return 0;
    if (pHeader->code == LVN_ITEMCHANGED) {
      const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if ((pChange->uNewState & LVIS_SELECTED) != 0) UpdateCancelButton();
    } else if (pHeader->code == NM_CLICK) {
      UpdateCancelButton();
    }
    return 0;
  }
  if (uMsg == WM_COMMAND) {
    const UINT kuId = LOWORD(wParam);
    if (kuId == kiCancelButton) {
      CancelSelectedJobs();
    } else if (kuId == 4000 || kuId == 4001) {
      jobpages::StoreOnlyMyJobs(m_user, kuId == 4000);
      RefreshJobs();
    }
    return 0;
  }
  if (uMsg == WM_APP_TRACKER_KEY && wParam == 9) {
    const bool kfButtonOn = m_hCancelButton != nullptr && IsWindowEnabled(m_hCancelButton);
    if (m_focusStop == 0) {
      HWND h = reinterpret_cast<HWND>(lParam);
      SetFocus(h);
      m_focusStop = 1;
    } else if (m_focusStop == 1) {
      SetFocus(m_pListView);
      m_focusStop = kfButtonOn ? 2 : 0;
    } else if (m_focusStop == 2) {
      if (kfButtonOn) {
        SetFocus(m_hCancelButton);
      }
      m_focusStop = 0;
    }
  }
  return 0;
}

bool JobStatDlg::AddViewMenuItems(HMENU hMenu, bool fCurrent) { return jobpages::AddOnlyMyJobsItems(m_user, hMenu, fCurrent); }
