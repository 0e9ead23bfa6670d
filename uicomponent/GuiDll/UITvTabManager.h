#pragma once
// One advanced (tree-view) page of a property sheet: the platform's common
// property-sheet UI draws the tree from an array of OPTITEMs, one per
// tree-view control of the tab definition; the manager relays the
// platform's callback to the controls, subclasses the page for its own
// messages and the sheet's notifications (OK, Apply, Cancel towards the
// model), keeps the printer sheet's Apply button disabled and observes the
// model's refresh events.
#include <memory>
#include <vector>

#include "CXString.h"
#include "IDataUpdater.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "UITabManager.h"

class UITreeViewTab;
class UITvControl;
class UITvTabData;
struct _OPTITEM;
struct _CPSUICBPARAM;
struct _COMPROPSHEETUI;
struct HHOOK__;
typedef HHOOK__* HHOOK;

class PANELKIT_API UITvTabManager : public IObserver, public IDataUpdater {
 public:
  static constexpr UINT kMsgActivated = 0x8001;  // WM_APP + 1
  static constexpr UINT kMsgRefresh = 0x8002;    // WM_APP + 2
  static constexpr UINT kMsgShortcut = 0x8003;   // WM_APP + 3
  static constexpr int kTreeWindowId = 9110;
  static constexpr int kApplyButtonId = 12321;

  UITvTabManager(const UITvTabData& krData, HINSTANCE hInstance, HANDLE hComPropSheet, UICpsuiCallback pfnCallback,
                 UIEventProcessor* pEventProcessor, UIServices* pServices, DataModelFeatureServices* pFeatureServices,
                 UIMode eMode, UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData,
                 int32_t iPageIndex, int32_t iTvPageCount, bool fReadOnly);
  ~UITvTabManager() override;
  UITvTabManager(const UITvTabManager&) = delete;
  UITvTabManager& operator=(const UITvTabManager&) = delete;

  // The function given to the platform: the manager is the block's user data.
  static LONG TvTabCallback(_CPSUICBPARAM* pParam);
  LONG handleCallback(_CPSUICBPARAM* pParam);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  static LRESULT SubClassTvTabWinProcProxie(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // -1: handled, goes no further.
  LRESULT processPageMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The thread's message filter while the page is active (printer sheet,
  // shortcut flag): Ctrl+S and Ctrl+Shift+X in a dialog ask for dialog 163.
  static LRESULT TvTabMessageFilterProc(int iCode, WPARAM wParam, LPARAM lParam);
  static DWORD uiTlsIndex();

  const std::vector<std::unique_ptr<UITvControl>>& getControls() const { return m_vControls; }
  const std::vector<_OPTITEM>& getOptItems() const { return m_vOptItems; }
  HANDLE getPageHandle() const { return m_hPage; }
  HWND getPageWindow() const { return m_hwndPage; }
  UITreeViewTab* getTreeViewTab() const { return m_apoTreeViewTab.get(); }
  const CXString& getPageName() const { return m_csPageName; }
  const CXString& getCallerName() const { return m_csCallerName; }
  bool hasMessageHook() const { return m_hMessageHook != nullptr; }

 private:
  void refreshPage();
  void setPageTitle();
  void restoreDefaults();
  // After PSN_APPLY: the chosen accounting system lacks its codes while the
  // prompt asks for them.
  bool accountingCheckWarns();
  void subclassPushButton(HWND hDlg);
  void removeMessageHook();

  HWND m_hwndPage = nullptr;
  [[maybe_unused]] HINSTANCE m_hInstance;
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ProductData* m_pProductData;
  HANDLE m_hComPropSheet;
  HANDLE m_hPage = nullptr;
  UICpsuiCallback m_pfnCallback;
  std::vector<_OPTITEM> m_vOptItems;
  std::vector<std::unique_ptr<UITvControl>> m_vControls;
  CXString m_csCallerName;
  CXString m_csPageName;
  bool m_fPageSubclassed = false;
  UIMode m_eMode;
  const UIContainerData* m_pContainerData;
  std::unique_ptr<UITreeViewTab> m_apoTreeViewTab;
  bool m_fShortcutHookWanted;
  bool m_fShortcutDialogOpen = false;
  bool m_fPushButtonSubclassed = false;
  HHOOK m_hMessageHook = nullptr;
  int32_t m_iTvPageCount;
  int32_t m_iPageIndex;
  bool m_fCanUpdateNamesRegistered = false;
};
