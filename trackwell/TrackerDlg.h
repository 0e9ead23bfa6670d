#pragma once
// The tracker window object: everything the monitor knows about its
// printer (model, device interface, listener, product data, the jobs it
// follows) and the rules of its window: saved position, pages, caption,
// showing and closing. One per monitor process.
#include <ctime>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "CXString.h"
#include "ProductData.h"
#include "User.h"
#include "UiTypes.h"
#include "WorkflowObject.h"
#include "popupdlg.h"

class ApplicationFeatureServices;
class CActivityIndicator;
class DataModelManager;
class DeviceInterface;
class Listener;
class ProductStringLoader;
class TabBase;
class UserPreferenceVerticalFeature;

#define WM_APP_EXIT (WM_APP + 1)
#define WM_APP_TRACKER_KEY (WM_APP + 4)

// The monitor's hidden main window, the target of WM_APP_EXIT.
extern HWND g_hMonitorMainWindow;
// The tracker dialog the keyboard hook posts its keys to.
extern HWND g_hTrackerHookDialog;

struct TrackedJob {
  CXString m_strJobKey;  // double quotes removed
  CXString m_strDocumentName;
  struct tm m_addedAt {};
  bool m_bNotified = false;
  bool m_bCancelRequested = false;
};

// The tab a launch of the tracker brings forward. Kinds 2 and 5 (the "/t"
// and "/r" switches) have no tab of their own and leave the window as it is.
enum TrackerTabKind : int {
  TRACKER_TAB_KEEP_SELECTED = 0,
  TRACKER_TAB_STATUS = 1,
  TRACKER_TAB_ACTIVE_JOBS = 3,
  TRACKER_TAB_COMPLETED_JOBS = 4,
};

// How a finished job is announced.
enum class JobAnnouncement {
  None,
  Completed,
  CompletedWithErrors,        // text 4748
  CompletedWithRestrictions,  // with the job-state-message
  Canceled,
  AbortedWithRestrictions,    // with the job-state-message
  Unknown,                    // reported as a failed check
};

class TrackerDlg {
 public:
  TrackerDlg();
  ~TrackerDlg();
  TrackerDlg(const TrackerDlg&) = delete;
  TrackerDlg& operator=(const TrackerDlg&) = delete;

  bool OpenPrinterInterface(CXString strPrinterName, CXString strDeviceAddress);
  void ShowTracker(int iTabKind);
  void OnClose();
  CXString GetTrackerCaption();
  void AddJobToTrack(CXString strDocumentName, CXString strJobKey, CXString strWindowHandle);
  void CheckJobsToTrack();
  // While jobs are followed, their age is checked each second on this timer
  // of the window: a device's list that never changes again (a held job)
  // brings no check of its own, and the job must still go after 600 seconds.
  static constexpr UINT_PTR kuTimerJobAge = 33287;
  static constexpr UINT kuJobAgeCheckMs = 1000;
  // One usage event when the device settings share diagnostic data; the
  // flag stays false otherwise, so the next opening asks again.
  void SendUsageEvent();
  static CXString UsageRunContext(LONG lDevSettingsMode);
  static CXString UsageUserType(bool fAdmin, bool fGuest);
  // The model-independent driver's family names are reported by their names.
  static CXString UsageProductModel(const CXString& krcsModelName, const CXString& krcsProductId);
  void InitializeDialog();
  void SelectTab(int iTabIndex);
  void ResizeTabControl();
  // The busy indicator while the device is not connected with data.
  void CheckConnection();
  // Held, stopped and alerted jobs.
  void CheckJobAlerts();
  // How long the busy indicator shown at that tick must still stay (it
  // stays at least 2 seconds); 0: it goes now.
  static DWORD IndicatorRemovalDelay(DWORD dwShownAt, DWORD dwNow);
  static LRESULT TabCtrlSubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // Announcements, each as the user's options and the printer's job
  // notification allow.
  void NotifyJobCompleted(const CXString& krcsJobName);
  void NotifyJobCompletedWithErrors(const CXString& krcsJobName, const CXString& krcsMessage);
  void NotifyJobCompletedWithRestrictions(const CXString& krcsJobName, const CXString& krcsDetail);
  void NotifyJobCanceled(const CXString& krcsJobName);
  void NotifyJobAbortedWithRestrictions(const CXString& krcsJobName, const CXString& krcsDetail);
  void LaunchFadeWindowMsg(CXString strMessage, CXString strJobName, CXString strPrinter, CXString strDetail1,
                           CXString strDetail2, int iLayout);
  // The message of the pop-up for a tracked job held ("4") or stopped ("6")
  // on the device: text 4747 or 3897; 0 for none (waiting for its password).
  static UINT HeldJobMessage(const CXString& krcsJobState, const std::vector<CXString>& krvReasons);

  // The pages: the status page issue's and the job pages' makers, by tab
  // kind (1 status, 3 active jobs, 4 completed jobs); a kind without one
  // gets no page.
  using PageMaker = std::function<std::shared_ptr<TabBase>(TrackerDlg& rTracker, const CXString& krcsStatusAddress)>;
  static void SetPageMaker(int iTabKind, PageMaker fnMaker);
  // The dialog procedure: WM_INITDIALOG's lParam is the object.
  static INT_PTR StaticDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The tracker window's message table.
  int WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Whether the device has stayed disconnected long enough (10 minutes,
  // unsigned tick difference) for the monitor to end.
  static bool ConnectionWaitExpired(DWORD dwDisconnectedAt, DWORD dwNow);
  // Tab, F1 and F5 never reach a window of the main thread; their repeats
  // and releases go to the tracker dialog as WM_APP_TRACKER_KEY.
  static LRESULT KeyboardHookProc(int nCode, WPARAM wVirtualKey, LPARAM lKeyData);
  // Opens a page's help topic; web help without internet access warns.
  void OpenHelpTopic(CXString strTopic);
  // Command 5464: the help menu below the menu bar's last item.
  void HandleHelpMenu();
  // The help menu's items: topic, about box, device page and, when allowed
  // for the model, the support link.
  void BuildHelpMenu(HMENU hMenu, bool fSupportAllowed);
  void RunHelpCommand(UINT uCommand);
  static bool SupportLinksAllowed(DataModelIds::tagValueEnum eControllerFamily, const CXString& krcsProductId);
  // Only http and https addresses are opened.
  static bool OpensAsWebLink(const CXString& krcsAddress);

  // The status page's form of a device address: a shortened IPv6 address
  // written out in full and bracketed; others unchanged.
  static CXString StatusPageAddress(const CXString& krcsAddress);
  // Whether a saved position (the registry's PosTL and PosBR) may be
  // applied on a screen of that size; the rectangle it gives.
  static bool SavedPositionUsable(LONG lTopLeft, LONG lBottomRight, int cxScreen, int cyScreen, RECT& rrc);
  // Which job pages a printer gets: the active-jobs page, and with it the
  // completed-jobs page.
  static void JobPagesFor(bool fTracksJobs, DataModelIds::tagValueEnum eControllerFamily, double dPlatformVersion,
                          const CXString& krcsProductId, bool& rfActiveJobs, bool& rfCompletedJobs);
  // The outcome of a final job on the Qlnk path; false while the job runs.
  static bool QlnkOutcome(const CXString& krcsJobState, const std::vector<CXString>& krvReasons,
                          JobAnnouncement& reAnnouncement);
  // Whether a job added at that time is dropped now (after 600 seconds).
  static bool JobAgedOut(const struct tm& krAddedAt, const struct tm& krNow);
  // The outcome of a final Tarvos job by its completion code keyword.
  static JobAnnouncement TarvosOutcome(const CXString& krcsCode);
  // Saves the window rectangle under "Trackwell" (PosTL, PosBR).
  void SaveWindowPosition();

  bool m_bVisible = false;
  bool m_bCancelRequested = false;
  bool m_bUsageEventSent = false;
  std::map<int, std::shared_ptr<TabBase>> m_tabsByIndex;
  std::map<int, std::shared_ptr<TabBase>> m_tabsByKind;
  HWND m_hWnd = nullptr;
  HWND m_hTabCtrl = nullptr;
  bool m_bTabsReady = false;
  CActivityIndicator* m_pActivityIndicator = nullptr;
  WNDPROC m_pfnTabCtrlProc = nullptr;
  bool m_bLaunchedByUser = false;
  bool m_bJobNotificationOn = true;
  CXString m_strPrinterName;
  CXString m_strDeviceAddress;
  std::list<TrackedJob> m_jobsToTrack;
  DataModelManager* m_pDataModelManager = nullptr;
  ApplicationFeatureServices* m_pApplicationFeatureServices = nullptr;
  Listener* m_pListener = nullptr;
  WorkflowObject m_workflowObject;
  PopupDlg m_popupDlg;
  ProductStringLoader* m_pProductStringLoader = nullptr;
  User m_user;
  HGLOBAL m_hDialogResource = nullptr;
  DeviceInterface* m_pDeviceInterface = nullptr;
  ProductData m_productData;
  bool m_bHasQueuelookPath = false;
  HANDLE m_hPrinter;
  unsigned int m_idleRefreshInterval = 30000;
  HMENU m_hMenu = nullptr;
  bool m_bRightToLeft = false;

 private:
  enum class JobVerdict { Running, Finished };
  JobVerdict CheckTarvosJob(const TrackedJob& krJob);
  JobVerdict CheckQlnkJob(const TrackedJob& krJob);
  JobVerdict CheckGenericJob(const TrackedJob& krJob, const CXString& krcsUser);
  // "kvnd-device-connection" is connected (8201, 8202); false without a model.
  bool IsDeviceConnected();
  TabBase* CurrentPage();
  void Announce(JobAnnouncement eKind, const CXString& krcsJobName, const CXString& krcsDetail);
  void CreatePages();
  // Timer 3: the indicator goes (one whose modal loop still runs is stopped
  // and deleted by the check that runs it).
  void RemoveActivityIndicator();
  // Hidden, without jobs to follow or a pop-up: the window closes, which
  // ends the program.
  void CloseWhenIdle();
  bool UserOption(const char16_t* pszName);

  // The model's data sources outlive it.
  std::unique_ptr<UserPreferenceVerticalFeature> m_apUserPreferences;
};
