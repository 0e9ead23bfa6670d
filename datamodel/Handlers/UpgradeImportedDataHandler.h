#pragma once
// Brings settings imported from outside the model (attribute bytes, job
// tickets) written by an older driver into the present feature set: replaced
// features, renamed values, members moved into new collections. A member
// data source of the data-model manager, always the last of its list. It
// keeps the model's interfaces from the two save steps of start-up; the
// upgrade registrations and rules come with the upgrade work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class HUBMODEL_API UpgradeImportedDataHandler : public DataSource, public IObserver {
 public:
  UpgradeImportedDataHandler();
  ~UpgradeImportedDataHandler() override;
  UpgradeImportedDataHandler(const UpgradeImportedDataHandler&) = delete;
  UpgradeImportedDataHandler& operator=(const UpgradeImportedDataHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
