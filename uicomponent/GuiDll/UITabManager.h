#pragma once
// Builds and runs the pages of one property sheet: one UITab per tab
// definition, each turned into a page (through the common property-sheet
// UI, by message to an existing sheet, or as handles for a sheet of the
// framework's own), and the off-tabs around the tab control, for which it
// grows and subclasses the sheet's frame. It is the primary message handler
// of the pages and the secondary one of the frame: it forwards page
// messages to the tabs and turns OK and Apply into model events.
#include <memory>
#include <vector>

#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UIData.h"
#include "UIMessageHandler.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIOffTab;
class UIServices;
class UITab;
class UITvTabManager;
struct _PROPSHEETPAGEW;
struct _PSP;

// The common property-sheet UI's callback: handle, function, two parameters.
typedef LONG_PTR (*UICpsuiCallback)(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2);

class PANELKIT_API UITabManager : public UIMessageHandler {
 public:
  // The page template, a dialog resource of panelkit.
  static constexpr int kPageTemplateId = 101;
  static constexpr int kOneTouchTabId = 324;
  static constexpr UINT kMsgFirstActivation = 0x8007;  // WM_APP + 7

  UITabManager(UIServices* pServices, UIMessageManager* pMessageManager, HINSTANCE hInstance,
               DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
               ProductData* pProductData, UIEventProcessor* pEventProcessor, UIMode eMode, DWORD dwOffTabMask);
  ~UITabManager() override;
  UITabManager(const UITabManager&) = delete;
  UITabManager& operator=(const UITabManager&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  virtual int createPropertySheetPages(struct _PSP** phPages, const std::vector<const UIContainerData*>& krvTabs,
                                       ListOfFeaturesRef oFeatures, HANDLE hActCtx);
  virtual void addPagesToPropertySheet(HWND hwndSheet, UIData& roData, HANDLE hActCtx);
  virtual void addPagesForCPSUI(HANDLE hComPropSheet, UICpsuiCallback pfnCallback, UIData& roData, HANDLE hActCtx,
                                bool fTvFlag);
  virtual void createOfftabs(std::vector<const UIContainerData*> vOffTabs);
  virtual bool handlePrimaryMessage(const _UIWindowsMessage& krMessage);
  virtual bool handleSecondaryMessage(const _UIWindowsMessage& krMessage);
  void showOfftabs();
  // A tab made elsewhere (a derived manager's, a tool's) joins the pages.
  void addTab(std::unique_ptr<UITab> apoTab);

  // Adjusts a copy of the page template: page size, the id as the
  // seven-character title, the vertical scroll bar for the one-touch tab,
  // right-to-left layout. False (the copy unchanged) for bytes that are no
  // template or lack the placeholder title.
  static bool adjustPageTemplate(std::vector<uint8_t>& rvTemplate, int iTabId, int iWidth, int iHeight, bool fRtl);

  const std::vector<std::unique_ptr<UITab>>& getTabs() const { return m_vTabs; }
  const std::vector<std::unique_ptr<UIOffTab>>& getOffTabs() const { return m_vOffTabs; }
  const std::vector<std::unique_ptr<UITvTabManager>>& getTvTabManagers() const { return m_vTvTabManagers; }
  const std::vector<HANDLE>& getPageHandles() const { return m_vPageHandles; }
  HWND getPropertySheetWindow() const { return m_hwndPropertySheet; }
  HWND getOkButton() const { return m_hwndOk; }
  RECT getFrameGrowth() const { return m_rcGrowth; }

 protected:
  bool m_fPopup = false;

 private:
  UITab* createTab(const UIContainerData& krTab, ListOfFeaturesRef oFeatures, HANDLE hActCtx,
                   struct _PROPSHEETPAGEW& rPage);
  void createAndAddPageForCPSUI(const UIContainerData& krTab, ListOfFeaturesRef oFeatures, HANDLE hActCtx);
  void setUpFrame(HWND hwndPage);
  void restoreFrame();
  bool forwardToTabs(const _UIWindowsMessage& krMessage);
  bool readBoolean(const char16_t* pszKeyword, bool fDefault);

  std::vector<std::unique_ptr<UITab>> m_vTabs;
  std::vector<std::unique_ptr<UITvTabManager>> m_vTvTabManagers;
  std::vector<HANDLE> m_vPageHandles;
  UICpsuiCallback m_pfnCallback = nullptr;
  HANDLE m_hComPropSheet = nullptr;
  std::vector<std::unique_ptr<UIOffTab>> m_vOffTabs;
  HINSTANCE m_hInstance;
  UIMessageManager* m_pMessageManager;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ProductData* m_pProductData;
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  UIMode m_eMode;
  DWORD m_dwOffTabMask;
  bool m_fFirstActivationPending = true;
  LONG_PTR m_pfnPreviousFrameProc = 0;
  HWND m_hwndPropertySheet = nullptr;
  int32_t m_iLargestWidth = 0;
  int32_t m_iLargestHeight = 0;
  int32_t m_iLeftWidth = 0, m_iRightWidth = 0, m_iTopHeight = 0, m_iBottomHeight = 0;
  RECT m_rcInitialFrame{};
  RECT m_rcGrowth{};
  HWND m_hwndTabControl = nullptr, m_hwndOk = nullptr, m_hwndCancel = nullptr, m_hwndApply = nullptr;
  DWORD m_dwSavedExStyle = 0;
  bool m_fSecondaryRegistered = false;
  bool m_fPrimaryRegistered = false;
  // The page templates outlive the pages.
  std::vector<std::unique_ptr<std::vector<uint8_t>>> m_vTemplates;

  friend class UIManager;
};
