#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: when pad printing's type becomes a single back cover, the back
// cover's media collection is marked chosen and its paper left to follow the
// job (unless a productivity pack is reported and not installed).
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class ICapabilitiesIntegrator;

class PANELKIT_API UIPadPrintingHandler : public DataSource, public IObserver {
 public:
  UIPadPrintingHandler();
  ~UIPadPrintingHandler() override;
  UIPadPrintingHandler(const UIPadPrintingHandler&) = delete;
  UIPadPrintingHandler& operator=(const UIPadPrintingHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
