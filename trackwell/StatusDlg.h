#pragma once
// The tracker window's device-status page: a page written from the
// monitor's HTML template (the device's picture, name, address, location,
// toners, trays and alerts) and shown in the hosted browser, or the
// device's own web page for some families; two support buttons over it.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "StatusPageText.h"
#include "TabBase.h"

class DataModelManager;
class ProductStringLoader;
class TrackerDlg;

// The hosted browser as the page uses it: started in the tab control,
// sent to an address, placed, shown and hidden.
class StatusPageBrowser {
 public:
  virtual ~StatusPageBrowser() = default;
  virtual int StartBrowser(HWND hParent, RECT* prcArea) = 0;
  virtual void Navigate2Site(const CXString& krcsAddress, bool fWait) = 0;
  virtual void ResizeWebControl(RECT* prcArea) = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
};

struct SupplyEntry {
  int kind = 0;  // 0 cyan, 1 magenta, 2 yellow, 3 black, 4 white, 5 paper tray
  CXString image;
  CXString name;
  int level = 0;
  CXString type, size, color, contents;
  bool levelAssumed = false;
};

struct AlertEntry {
  CXString title, description, link, linkText;
  int severity = 0;
};

class StatusDlg : public TabBase {
 public:
  StatusDlg(HWND hTabCtrl, DataModelManager* pFeatureServices, ProductStringLoader* pProductStringLoader,
            ProductData* pProductData, bool fHasStatusHelp, CXString strPrinterName, CXString strDeviceAddress);
  ~StatusDlg() override;
  void CreateTabWindows() override;
  void HideTab() override;
  void ShowTab() override;
  const CXString& GetTabTitle() override { return m_strTitle; }
  void ResizeTab() override { ResizeControls(); }
  void RefreshTab() override;
  void RefreshJobs() override {}
  CXString GetHelpTopic() override { return CXString(u"db_status_device"); }
  int HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  bool AddViewMenuItems(HMENU, bool) override { return false; }

  void InitializeJSVariables();
  void SetJSVariable(CXString strKey, CXString strValue);
  void BuildStatusPage();
  bool CreateHTMLStatusPage();
  void CreateHTMLNoStatusFound();
  void NavigateToStatusPage();
  void ResizeControls();
  CXString GetDeviceMimicImage();
  // Toners and trays.
  void UpdateSupplies();
  void AddColorant(int iColorant, int iLevel);
  void SetSupplyVariables();
  static int TrayImageColumn(int iLevel);
  static int TonerImageColumn(int iLevel);
  CXString TonerLevelText(int iLevel) const;
  CXString TrayLevelText(int iLevel, bool fAssumed) const;
  // Alerts.
  bool SetAlertVariables();
  CXString GetAlertImage(int iSeverity) const;
  // Support links.
  void SupportButtonPressed();
  void SystemLinkPressed();
  CXString GetSupportURL();
  CXString GetDeviceSerialNumber();
  CXString GetCollectionTag();
  bool QuerySupportLink(std::string& rstrBody);
  static void ParseSupportLink(const std::string& krstrBody, const CXString& krcsSupportSite, const CXString& krcsLanguage,
                               CXString& rcsLink, CXString& rcsFallback);
  static CXString GetModelFromPrinterElements(const std::string& krstrBody);
  static void SplitURL(const CXString& krcsAddress, CXString& rcsHost, CXString& rcsPath);
  // The support site's scheme and host: the setting "SupportSite" under
  // "Trackwell" (no default; empty: no support addresses).
  static CXString SupportSiteAddress();
  // The worker of a device-named support link: the redirect it answers,
  // or the fallback; opened only by the side that sets the done flag.
  struct SupportLinkRequest {
    StatusDlg* pTab = nullptr;
    CXString link, language, fallback;
    std::shared_ptr<std::atomic<LONG>> spDone;  // the press's done flag
  };
  void OpenSupportLinkWithProgress(const CXString& krcsLink, const CXString& krcsFallback);
  static DWORD ResolveSupportLink(const std::shared_ptr<SupportLinkRequest>& krspRequest);
  static INT_PTR ProgressDlgHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The shell's open of a web address (only http(s) opens).
  void OpenInShell(const CXString& krcsAddress, const char16_t* pszVerb);

  // The page file: the working folder followed by "HTMSt.htm".
  CXString PagePath() const;
  // The maker of the hosted browser (tests give a recorder; none: no browser).
  using BrowserMaker = std::function<std::unique_ptr<StatusPageBrowser>()>;
  static void SetBrowserMaker(BrowserMaker fnMaker);
  // The tracker's maker of this page (tab kind 1).
  static void Register();

  std::list<AlertEntry>::iterator m_currentAlert;
  std::list<AlertEntry> m_alerts;
  DataModelManager* m_pFeatureServices;
  std::unique_ptr<StatusPageBrowser> m_webControl;
  bool m_bUseDeviceWebPage = false;
  bool m_bTroubleshootingImages = false;
  CXString m_strDeviceAddress;
  int m_focusStep = 0;
  CXString m_strImageBase;
  HWND m_hSupportButton = nullptr;
  HWND m_hSystemLinkButton = nullptr;
  int m_progressInterval = 0, m_progressMax = 0;
  unsigned int m_progressPos = 0;
  int m_progressTicks = 0;
  HWND m_hProgressOwner = nullptr;
  CXString m_strHelpFolder;
  bool m_bRightToLeft = false;
  bool m_bPageShown = false;
  statuspage::PageVariables m_pageVariables;
  HANDLE m_hAbortEvent = nullptr;
  ProductStringLoader* m_pProductStringLoader;
  int m_supplyCount = 0;
  SupplyEntry m_supplies[20];
  struct ColorName {
    int value;
    UINT text;
  };
  ColorName m_colorNames[26] = {};
  CXString m_trayImages[10][7];
  int m_colorantCount = 0, m_trayTotal = 0, m_trayShown = 0;
  // The done flag of the last support press.
  std::shared_ptr<std::atomic<LONG>> m_spDone;
  // The tooltips of buttons whose text was cut.
  std::vector<HWND> m_vTooltips;

 private:
  int Family() const;
  CXString ProductId() const;
  CXString MonitorProgramPath() const;
  void MakeButton(HWND& rhButton, int iControlId, UINT uText, int iIcon);
  // The workers of the support presses; the destructor signals the abort
  // event and joins them.
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> spFinished;
  };
  std::vector<Worker> m_vWorkers;
};
