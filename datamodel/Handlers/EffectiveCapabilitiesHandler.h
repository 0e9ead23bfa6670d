#pragma once
// Mirrors what a media collection supports in its effective copy: whenever
// the media size or the media type of a media collection becomes supported
// somewhere, kvnd-effective-col, its media-col and the matching members
// (size with its option, units and both dimensions; type) are declared
// supported beside it. Collections inside the effective or the application
// collection get no copy; nothing is ever taken away.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API EffectiveCapabilitiesHandler : public IObserver, public DataSource {
 public:
  EffectiveCapabilitiesHandler();
  ~EffectiveCapabilitiesHandler() override;
  EffectiveCapabilitiesHandler(const EffectiveCapabilitiesHandler&) = delete;
  EffectiveCapabilitiesHandler& operator=(const EffectiveCapabilitiesHandler&) = delete;

  // IObserver. Needs the capabilities integrator of IntegrateSourceData.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  // The effective copy beside the context's media collection.
  void AddEffectiveColCapabilities(const SettingIdentifier& kroContext, const SettingIdentifier& kroMediaCol);
  void AddSupportedEffectiveMediaColMembers(const SettingIdentifier& kroMediaCol,
                                            const SettingIdentifier& kroEffectiveMediaCol);
  void AddSupportedEffectiveMediaSizeDimensions(const SettingIdentifier& kroEffectiveMediaSize);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
