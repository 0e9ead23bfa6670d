#pragma once
// Decides which job types the model offers ("kvnd-job-type") from the job
// features the device supports, adds the secure-saved-job and job-password
// companions, and keeps the hold-until time in step with the delayed-print
// and delayed-fax fields. A member data source of the data-model manager,
// listed first among its built-in sources.
//
// It hears, in bundles, of the typed fields imported into the current or
// default settings and of value changes of the two hold-until times and of
// the job type; its own writes of a hold-until time are made while its
// value registrations of that instance are withdrawn. A default job type of
// "none" gives way to the first enabled other type. Registrations last for
// the life of the model.
#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class ListOfFeaturesRef;
class SettingIdentifier;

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

  // IObserver: a bundle of imported fields or changed values, acted on after
  // the walk in a fixed order (hold times first, then the fields, then the
  // default job type); anything else is ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The registrations of one settings instance (current or default). Each
  // first needs the observer interfaces; registering twice, or withdrawing
  // what is not registered, is reported and carried out all the same.
  void RegisterForUpgradeChanges(DataModelIds::SettingsEnum eInstance);
  void RegisterForValueChanges(DataModelIds::SettingsEnum eInstance);
  void UnregisterForValueChanges(DataModelIds::SettingsEnum eInstance);

 private:
  // Reported when the observer interfaces are not known yet.
  bool HasObserverInterfaces() const;
  // The offered job types, "normal-print" by default.
  void AddJobTypeCapabilities(ICapabilitiesIntegrator& roCapabilities);
  // "kvnd-secure-saved-job" (true by default) and the job-password companions.
  void AddCompanionFeatures(ICapabilitiesIntegrator& roCapabilities);

  // A hold time in the past or more than a day ahead moves into the next day.
  void KeepHoldTimeWithinNextDay(const ListOfFeaturesRef& kroRoot, DataModelIds::SettingsEnum eInstance,
                                 const SettingIdentifier& kroTime);
  // The hold time of delayed print, or of LAN fax, from its typed fields; a
  // time that no longer applies to the job type or send mode is unspecified.
  void SetHoldTimeFromDelayFields(const ListOfFeaturesRef& kroRoot, DataModelIds::SettingsEnum eInstance,
                                  bool fFax);
  // The default job type never stays "none".
  void ReplaceNoneDefaultJobType();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // Which registrations are in place, per settings instance and kind.
  bool m_fRegisteredForCurrentSettingUpgradeChanges = false;
  bool m_fRegisteredForDefaultSettingUpgradeChanges = false;
  bool m_fRegisteredForCurrentSettingValueChanges = false;
  bool m_fRegisteredForDefaultSettingValueChanges = false;
};
