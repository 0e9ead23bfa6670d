#pragma once
// Decides which job types the model offers ("kvnd-job-type") from the job
// features the device supports, adds the secure-saved-job and job-password
// companions, and keeps the hold-until time in step with the delayed-print
// and delayed-fax fields. A member data source of the data-model manager,
// listed first among its built-in sources. The registrations and the
// hold-until synchronisation come with the job-type work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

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

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  // The offered job types, "normal-print" by default.
  void AddJobTypeCapabilities(ICapabilitiesIntegrator& roCapabilities);
  // "kvnd-secure-saved-job" (true by default) and the job-password companions.
  void AddCompanionFeatures(ICapabilitiesIntegrator& roCapabilities);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // Which registrations are in place, per settings instance and kind.
  [[maybe_unused]] bool m_fRegisteredForCurrentSettingUpgradeChanges = false;
  [[maybe_unused]] bool m_fRegisteredForDefaultSettingUpgradeChanges = false;
  [[maybe_unused]] bool m_fRegisteredForCurrentSettingValueChanges = false;
  [[maybe_unused]] bool m_fRegisteredForDefaultSettingValueChanges = false;
};
