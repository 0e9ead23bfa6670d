#pragma once
// The one way to open pop-up dialogs and pop-up property sheets: each runs
// modally inside the model's open group transaction, which OK keeps and
// Cancel (or a launch that fails) undoes. A number without a record opens
// nothing and takes no transaction.
#include <memory>

#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UIData.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIMoreColorAdjustmentsHandler;
class UIPopupDialog;
class UIServices;

class PANELKIT_API UIPopupLauncher {
 public:
  UIPopupLauncher(UIMessageManager* pMessageManager, HINSTANCE hInstance, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData, UIData* pData,
                  UIEventProcessor* pEventProcessor, UIServices* pServices, HANDLE hActCtx, UIMode eMode);
  virtual ~UIPopupLauncher();
  UIPopupLauncher(const UIPopupLauncher&) = delete;
  UIPopupLauncher& operator=(const UIPopupLauncher&) = delete;

  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  void setRunAsDialog(bool f) { m_fRunAsDialog = f; }
  bool getRunAsDialog() const { return m_fRunAsDialog; }
  UIData* getData() const { return m_pData; }
  UIMessageManager* getMessageManager() const { return m_pMessageManager; }
  HINSTANCE getInstance() const { return m_hInstance; }
  DataModelFeatureServices* getFeatureServices() const { return m_pFeatureServices; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  ProductData* getProductData() const { return m_pProductData; }
  UIServices* getServices() const { return m_pServices; }
  HANDLE getActivationContext() const { return m_hActCtx; }
  UIMode getMode() const { return m_eMode; }
  virtual void dump() const;

  // True when the user closed the dialog (sheet) with OK.
  bool doLaunchDialog(int32_t iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent, void* pvCustomData);
  bool launchPropertySheet(int32_t iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent, void* pvCustomData);
  // A new dialog container of the class the number asks for (the caller's).
  std::unique_ptr<UIPopupDialog> createDialog(int32_t iDialog, const ListOfFeaturesRef& kroFeatures,
                                              const UIContainerData* pkData, void* pvCustomData,
                                              bool fBuildForDisplay, HWND hwndParent);
  ListOfFeaturesRef adjustFeaturePath(const ListOfFeaturesRef& kroFeatures, int32_t iDialog, bool fKeepPending);
  // False when the user cancelled the fax passcode prompt.
  bool runFaxPreCheck(HWND hwndParent);
  // False when the device rejects the fax passcode; an unreachable device
  // accepts it.
  bool checkFaxPasscodeOnDevice(HWND hwndParent);

 private:
  UIMessageManager* m_pMessageManager;
  HINSTANCE m_hInstance;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ProductData* m_pProductData;
  UIData* m_pData;
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  HANDLE m_hActCtx;
  std::unique_ptr<UIMoreColorAdjustmentsHandler> m_apoPendingColorHandler;
  UIMode m_eMode;
  bool m_fRunAsDialog = false;
};
