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

class PANELKIT_API UITrayMappingHandler : public DataSource, public IObserver {
 public:
  explicit UITrayMappingHandler(HANDLE hPrinter);
  ~UITrayMappingHandler() override;
  UITrayMappingHandler(const UITrayMappingHandler&) = delete;
  UITrayMappingHandler& operator=(const UITrayMappingHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  HANDLE getPrinter() const { return m_hPrinter; }

 private:
  HANDLE m_hPrinter;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
