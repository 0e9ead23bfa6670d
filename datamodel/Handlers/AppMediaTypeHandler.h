#pragma once
// Records who set the job's effective media type last
// ("kvnd-media-type-state": set by the user, the application or the driver)
// and the previous media type ("kvnd-prev_media-type", whose capabilities
// follow the effective media type's). An envelope media type that the driver
// replaced while the paper is no envelope size is put back, and then counts
// as set by the user. Missing interfaces or application feature services are
// reported and the step does nothing.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API AppMediaTypeHandler : public IObserver, public DataSource {
 public:
  // The plug-in's services, not owned; the source of page-size types.
  explicit AppMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~AppMediaTypeHandler() override;
  AppMediaTypeHandler(const AppMediaTypeHandler&) = delete;
  AppMediaTypeHandler& operator=(const AppMediaTypeHandler&) = delete;

  // IObserver: supported changes start the clone, value changes the envelope rule.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Both features supported (the state required) with their defaults.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  void CloneEffectiveMediaTypeCapabilities(const SettingIdentifier& kroEffectiveMediaType);
  void RestoreEnvelopeReplacedByDriver();

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
