#pragma once
// Links the job notification features of a model to the current user's
// stored choices ("NotifyOnCompletedJobs", "NotifyOnOtherJobs", "PlaySound"
// below the key "Trackwell" of the driver's per-user storage), which the
// job-status monitor reads too. When the device supports job notification
// the three features are offered and enabled by default, the stored choices
// (a missing key or value reads as enabled) are loaded into the current
// settings, and the choices are stored again on OK or Apply, or at once on a
// change for a connection to a shared printer whose driver is not fully
// installed here. Nothing is stored while job notification is off, nor
// before a registered feature change has shown it on.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class OptionFeatureRef;

class HUBMODEL_API JobNotificationHandler : public IObserver, public DataSource {
 public:
  JobNotificationHandler();
  ~JobNotificationHandler() override;
  JobNotificationHandler(const JobNotificationHandler&) = delete;
  JobNotificationHandler& operator=(const JobNotificationHandler&) = delete;

  // IObserver. Ignores everything until UpdateCurrentSettings.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  bool IsJobNotificationSupported() const;
  void AddJobNotificationCapabilities();
  void LoadStoredNotificationChoices();
  void ProcessNotificationChanges(const INotification& kroNotification);
  // The current value of one of the three features, as its stored Boolean.
  void StoreNotificationChoice(unsigned int uiChoice);
  OptionFeatureRef CurrentOption(int iFeature) const;

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  // "kvnd-job-notification" was "kvnd-notification-on" at the last feature change received.
  bool m_fJobNotificationEnabled = false;
};
