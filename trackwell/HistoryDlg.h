#pragma once
// The tracker window's completed-jobs page: the printer's canceled, aborted
// and completed jobs from the model with their outcome.
#include "TabBase.h"
#include "User.h"

class DataModelManager;
class TrackerDlg;

class HistoryDlg : public TabBase {
 public:
  explicit HistoryDlg(TrackerDlg& rTracker);
  ~HistoryDlg() override;
  void CreateTabWindows() override;
  void HideTab() override;
  void ShowTab() override;
  const CXString& GetTabTitle() override { return m_strTitle; }
  void ResizeTab() override;
  void RefreshTab() override {}
  void RefreshJobs() override { FillJobList(); }
  CXString GetHelpTopic() override { return CXString(u"db_completed_jobs"); }
  int HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  bool AddViewMenuItems(HMENU hMenu, bool fCurrent) override;

  void FillJobList();
  // The tracker's maker of this page (tab kind 4).
  static void Register();

  CXString m_strCurrentUser;
  HWND m_pListView = nullptr;
  DataModelManager* m_pFeatureServices = nullptr;
  User m_user;
  // Whether the product has the device data service: -1 asks the product.
  int m_iDataService = -1;
};
