#pragma once
// Decides which job types the model offers ("kvnd-job-type") from the job
// features the device supports, adds the secure-saved-job and job-password
// companions, and keeps the hold-until time in step with the delayed-print
// and delayed-fax fields. A member data source of the data-model manager,
// listed first among its built-in sources. This portion keeps the model's
// interfaces as the phases hand them over; the capabilities and the
// synchronisation come with the job-type work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class HUBMODEL_API JobTypeHandler : public DataSource, public IObserver {
 public:
  JobTypeHandler();
  ~JobTypeHandler() override;
  JobTypeHandler(const JobTypeHandler&) = delete;
  JobTypeHandler& operator=(const JobTypeHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // Which registrations are in place, per settings instance and kind.
  [[maybe_unused]] bool m_fRegisteredForCurrentSettingUpgradeChanges = false;
  [[maybe_unused]] bool m_fRegisteredForDefaultSettingUpgradeChanges = false;
  [[maybe_unused]] bool m_fRegisteredForCurrentSettingValueChanges = false;
  [[maybe_unused]] bool m_fRegisteredForDefaultSettingValueChanges = false;
};
