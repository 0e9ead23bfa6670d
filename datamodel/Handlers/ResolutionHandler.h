#pragma once
// Offers the printer's resolutions ("printer-resolution") to the user
// interface as options of "kvnd-printer-resolution-option", one run-time
// value per resolution, and keeps the two features in step in the defaults
// and the current settings. A member data source of the data-model manager.
// This portion keeps the model's interfaces; the registrations, the value
// maps and the synchronisation come with the resolution work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class HUBMODEL_API ResolutionHandler : public DataSource, public IObserver {
 public:
  ResolutionHandler();
  ~ResolutionHandler() override;
  ResolutionHandler(const ResolutionHandler&) = delete;
  ResolutionHandler& operator=(const ResolutionHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
