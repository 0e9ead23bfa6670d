#pragma once
// The tracker window's active-jobs page: up to 30 unfinished jobs of the
// printer from the model, only the user's own on request, and cancelling
// the user's own jobs on the device.
#include <functional>
#include <list>
#include <vector>

#include "TabBase.h"
#include "User.h"

class DataModelManager;
class DeviceInterface;
class TrackerDlg;
struct TrackedJob;

class JobStatDlg : public TabBase {
 public:
  explicit JobStatDlg(TrackerDlg& rTracker);
  ~JobStatDlg() override;
  void CreateTabWindows() override;
  void HideTab() override;
  void ShowTab() override;
  const CXString& GetTabTitle() override { return m_strTitle; }
  void ResizeTab() override;
  void RefreshTab() override {}
  void RefreshJobs() override;
  CXString GetHelpTopic() override { return CXString(u"db_active_jobs"); }
  int HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  bool AddViewMenuItems(HMENU hMenu, bool fCurrent) override;

  void FillJobList();
  bool UpdateCancelButton();
  // Whether jobs are selected that this account may cancel: its own, or
  // any for an administrator (never on a Tarvos controller).
  bool SelectionMayBeCancelled();
  // The tracker's maker of this page (tab kind 3).
  static void Register();

  HWND m_pListView = nullptr;
  DataModelManager* m_pFeatureServices = nullptr;
  DeviceInterface* m_pDeviceInterface = nullptr;
  CXString m_strCurrentUser;
  HWND m_hCancelButton = nullptr;
  // The whole label as a tip when the button shows it cut.
  HWND m_hCancelTip = nullptr;
  HWND m_hCancelPanel = nullptr;
  std::vector<int> m_vJobIds;
  User m_user;
  bool m_bCancelAllowed = true;
  std::list<TrackedJob>* m_pTrackedJobs = nullptr;
  int m_focusStop = 0;
  // Whether the product has the device data service: -1 asks the product.
  int m_iDataService = -1;
  // The device's cancel of a job number (0: done); the device interface's.
  std::function<int(int)> m_fnDeleteJob;

 private:
  void CancelSelectedJobs();
};
