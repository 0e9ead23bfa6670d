#pragma once
// The one way to open pop-up dialogs and pop-up property sheets. This
// portion holds what the UI manager gives it; the launches come with their
// Part.
#include "PanelkitExport.h"
#include "UIData.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIServices;

class PANELKIT_API UIPopupLauncher {
 public:
  UIPopupLauncher(UIMessageManager* pMessageManager, HINSTANCE hInstance, DataModelFeatureServices* pFeatureServices,
                  UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData, UIData* pData,
                  UIEventProcessor* pEventProcessor, UIServices* pServices, HANDLE hActCtx, UIMode eMode)
      : m_pMessageManager(pMessageManager),
        m_hInstance(hInstance),
        m_pFeatureServices(pFeatureServices),
        m_pStringGenerator(pStringGenerator),
        m_pProductData(pProductData),
        m_pData(pData),
        m_pEventProcessor(pEventProcessor),
        m_pServices(pServices),
        m_hActCtx(hActCtx),
        m_eMode(eMode) {}
  virtual ~UIPopupLauncher() = default;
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
  UIMode m_eMode;
  bool m_fRunAsDialog = false;
};
