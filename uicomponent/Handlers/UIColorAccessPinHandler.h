#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: keeps the job's colour access PIN and the entry field of the
// page-description language in use in step. The PIN is passed on as typed
// and never written to a debug line or dump.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIColorAccessPinHandler : public DataSource, public IObserver {
 public:
  UIColorAccessPinHandler();
  ~UIColorAccessPinHandler() override;
  UIColorAccessPinHandler(const UIColorAccessPinHandler&) = delete;
  UIColorAccessPinHandler& operator=(const UIColorAccessPinHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void CopyPinToPdlEntry();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
