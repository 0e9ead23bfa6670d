#pragma once
// A data source of the user interface, handed to the model by the UI
// manager. This portion takes part in no phase yet: what it adds to the
// model comes with its own Parts.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UISpecialFeatureHandler : public DataSource, public IObserver {
 public:
  UISpecialFeatureHandler(ProductData& roProductData, HANDLE hPrinter, int32_t iWorkflow);
  ~UISpecialFeatureHandler() override;
  UISpecialFeatureHandler(const UISpecialFeatureHandler&) = delete;
  UISpecialFeatureHandler& operator=(const UISpecialFeatureHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  ProductData* getProductData() const { return m_pProductData; }
  HANDLE getPrinter() const { return m_hPrinter; }
  int32_t getWorkflow() const { return m_iWorkflow; }

 private:
  ProductData* m_pProductData;
  HANDLE m_hPrinter;
  int32_t m_iWorkflow;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
