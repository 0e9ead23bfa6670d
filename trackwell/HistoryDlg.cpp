#include "HistoryDlg.h"

#include <vector>

#include "JobPageRows.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiDesktop.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {
constexpr int kiHistoryListId = 5061;
// 110 per cent together: the list scrolls sideways.
constexpr jobpages::Column kaHistoryColumns[] = {{10, 35}, {1469, 20}, {2159, 20}, {3659, 10}, {2082, 25}};
}  // namespace

HistoryDlg::HistoryDlg(TrackerDlg& rTracker)
    : TabBase(rTracker.m_hTabCtrl, &rTracker.m_productData, rTracker.m_strPrinterName),
      m_pFeatureServices(rTracker.m_pDataModelManager),
      m_user(CXString(u"PrinterDriver")) {
  m_strTitle = TextResourceLoader::LoadStringW(1505);
  User::GetCurrentUserName(m_strCurrentUser);
}

HistoryDlg::~HistoryDlg() = default;

void HistoryDlg::Register() {
  TrackerDlg::SetPageMaker(TRACKER_TAB_COMPLETED_JOBS, [](TrackerDlg& rTracker, const CXString&) {
    return std::make_shared<HistoryDlg>(rTracker);
  });
}

void HistoryDlg::CreateTabWindows() {
  m_pListView = jobpages::CreateJobList(m_hTabCtrl, kiHistoryListId, false, kaHistoryColumns, 5);
  HideTab();
}

void HistoryDlg::HideTab() {
  if (m_pListView != nullptr) ShowWindow(m_pListView, SW_HIDE);
}

void HistoryDlg::ShowTab() {
  ResizeTab();
  FillJobList();
}

void HistoryDlg::ResizeTab() {
  RECT rc{};
  LONG lTop = 0, lBottom = 0;
  jobpages::ListArea(m_hTabCtrl, rc, lTop, lBottom);
  if (m_pListView != nullptr)
    SetWindowPos(m_pListView, nullptr, rc.left + 1, lTop, static_cast<int>(rc.right - rc.left - 4),
                 static_cast<int>(lBottom - lTop), SWP_SHOWWINDOW);
}

void HistoryDlg::FillJobList() {
  const bool kfOnlyMine = jobpages::OnlyMyJobs(m_user);
  if (m_pListView != nullptr) SendMessageW(m_pListView, LVM_DELETEALLITEMS, 0, 0);
  if (m_pFeatureServices == nullptr) return;
  const bool kfDataService = m_iDataService >= 0 ? m_iDataService != 0 : jobpages::HasDataService(m_pProductData);
  std::vector<std::vector<CXString>> vBuffered;
  for (const jobpages::JobRecord& kr : jobpages::ReadJobRecords(*m_pFeatureServices)) {
    if (kr.csName.IsEmpty() && kr.csOwner.IsEmpty()) continue;
    if (kfOnlyMine && kr.csOwner.Compare(m_strCurrentUser.GetLpcwstr()) != 0) continue;
    const UINT kuOutcome = jobpages::CompletedOutcomeText(kr.csState, kr.vReasons);
    if (kuOutcome == 0) continue;
    UtcTime oCompleted;
    oCompleted.SetToCurrentTime();
    if (kr.fCompleted) oCompleted = kr.oCompleted;
    std::vector<CXString> vRow{kr.csName, kr.csOwner, TextResourceLoader::LoadStringW(kuOutcome),
                               jobpages::DecimalText(kr.iCopies), jobpages::FormatJobTime(oCompleted, kfDataService)};
    if (kfDataService)
      vBuffered.push_back(std::move(vRow));
    else
      jobpages::AppendRow(m_pListView, vRow);
  }
  // The device data service lists the oldest first: the newest goes on top.
  for (auto it = vBuffered.rbegin(); it != vBuffered.rend(); ++it) jobpages::AppendRow(m_pListView, *it);
}

int HistoryDlg::HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg != WM_COMMAND) return 0;
  const UINT kuId = LOWORD(wParam);
  if (kuId == 4000 || kuId == 4001) {
    jobpages::StoreOnlyMyJobs(m_user, kuId == 4000);
    RefreshJobs();
  }
  return 0;
}

bool HistoryDlg::AddViewMenuItems(HMENU hMenu, bool fCurrent) { return jobpages::AddOnlyMyJobsItems(m_user, hMenu, fCurrent); }
