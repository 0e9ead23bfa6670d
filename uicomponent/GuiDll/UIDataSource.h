#pragma once
// The user interface's own data source, integrated first among the UI's
// sources. This portion: its construction (with its tray and misc handlers)
// and destruction; the features, rules and notifications it adds come with
// its Parts.
#include <memory>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class ProductData;
class UIEventProcessor;
class UIMiscHandler;
class UITrayHandler;

class PANELKIT_API UIDataSource : public DataSource, public IObserver {
 public:
  UIDataSource(ProductData& roProductData, HANDLE hPrinter);
  ~UIDataSource() override;
  UIDataSource(const UIDataSource&) = delete;
  UIDataSource& operator=(const UIDataSource&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UITrayHandler& getTrayHandler() { return *m_apoTrayHandler; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  ProductData* getProductData() const { return m_pProductData; }
  HANDLE getPrinter() const { return m_hPrinter; }

 private:
  ProductData* m_pProductData;
  HANDLE m_hPrinter;
  std::unique_ptr<UITrayHandler> m_apoTrayHandler;
  std::unique_ptr<UIMiscHandler> m_apoMiscHandler;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
