#pragma once
// The one road from the interface to dialogs, help, the browser and the
// model. This portion: the page counters, the current help key, events to
// the model, the browser and help. Only http and https addresses are opened
// in the browser; help opens an http(s) address or a help file that exists,
// the topic put in the template's one "%s" as text.
#include "CXString.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIPopupLauncher;

class PANELKIT_API UIEventProcessor {
 public:
  UIEventProcessor(UIPopupLauncher* pLauncher, DataModelFeatureServices* pFeatureServices, ProductData* pProductData,
                   UIDataDrivenStringGenerator* pStringGenerator);
  virtual ~UIEventProcessor();
  UIEventProcessor(const UIEventProcessor&) = delete;
  UIEventProcessor& operator=(const UIEventProcessor&) = delete;

  void notifyDataModel(DataModelIds::EventEnum eEvent, void* pvParam);
  // False (nothing opened) for an address that is not http or https.
  bool launchBrowser(const CXString& krcsUrl, HWND hwndParent);
  // A blank topic takes the stored help id; false when nothing is opened.
  bool launchHelp(const CXString& krcsTopic);
  void setHelpId(const CXString& krcsHelpId) { m_csHelpId = krcsHelpId; }
  CXString getHelpId() const { return m_csHelpId; }

  void incrementVisitedTabCount() { ++m_iVisitedTabCount; }
  int getVisitedTabCount() const { return m_iVisitedTabCount; }
  void resetNotificationCount() { m_iNotificationCount = 0; }
  // True when the new count is a multiple of the visited-tab count (never
  // with no page visited).
  bool incrementNotificationCount();
  int getNotificationCount() const { return m_iNotificationCount; }
  UIPopupLauncher* getPopupLauncher() const { return m_pLauncher; }
  ProductData* getProductData() const { return m_pProductData; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }

 private:
  UIPopupLauncher* m_pLauncher;
  DataModelFeatureServices* m_pFeatureServices;
  ProductData* m_pProductData;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  int m_iVisitedTabCount = 0;
  int m_iNotificationCount = 0;
  CXString m_csHelpId;
};
