#pragma once
// The tab manager of a pop-up property sheet: its pages apply without
// sending OK or Apply to the model (the launcher sends its own events), the
// data validator runs at each apply unless the model's automatic colour
// event asked to skip it once, and the sheet's OK button is enabled only
// while every tab is valid.
#include "IObserver.h"
#include "PanelkitExport.h"
#include "UITabManager.h"

class PANELKIT_API UIPopupTabManager : public UITabManager, public IObserver {
 public:
  UIPopupTabManager(UIServices* pServices, UIMessageManager* pMessageManager, HINSTANCE hInstance,
                    DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                    ProductData* pProductData, UIEventProcessor* pEventProcessor, UIMode eMode);
  ~UIPopupTabManager() override;

  bool handlePrimaryMessage(const _UIWindowsMessage& krMessage) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  int getInitialisedPageCount() const { return m_iInitialisedPages; }
  int getAppliedPageCount() const { return m_iAppliedPages; }
  HWND getSheetOkButton() const { return m_hwndOkButton; }

 protected:
  void updateOkButton();
  bool forwardToPopupTabs(const _UIWindowsMessage& krMessage);

 private:
  // The base keeps its own; the pop-up's work reads these.
  UIServices* m_pPopupServices;
  DataModelFeatureServices* m_pPopupFeatureServices;
  UIEventProcessor* m_pPopupEventProcessor;
  HWND m_hwndFrame = nullptr;
  HWND m_hwndOkButton = nullptr;
  int m_iInitialisedPages = 0;
  int m_iAppliedPages = 0;
  bool m_fSkipValidation = false;
};
