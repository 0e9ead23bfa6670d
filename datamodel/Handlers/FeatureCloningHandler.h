#pragma once
// Makes every media size option ("kvnd-media-size-option") that becomes
// supported somewhere in the model a clone of the job's own, "media-col" +
// "kvnd-media-size-option", together with its "media-size" width and height,
// so that the page sizes and size ranges offered there follow the job's.
// The master itself and the options inside the fax collection are left
// alone. A setting becomes a clone once and stays one. Created and owned by
// the handler controller.
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SettingIdentifier.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API FeatureCloningHandler : public IObserver, public DataSource {
 public:
  FeatureCloningHandler();
  ~FeatureCloningHandler() override;
  FeatureCloningHandler(const FeatureCloningHandler&) = delete;
  FeatureCloningHandler& operator=(const FeatureCloningHandler&) = delete;

  // IObserver: supported-changed notifications of media size options.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The tests a notified setting passes before it is cloned.
  static bool IsNotifiedFeatureMediaSizeOption(const SettingIdentifier& kroSetting);
  // False (reported) before the capabilities integrator is known.
  bool IsMediaSizeSupported(const SettingIdentifier& kroSetting);
  static bool IsFaxFeature(const SettingIdentifier& kroSetting);
  static bool IsMasterFeature(const SettingIdentifier& kroSetting);

  // The option and its width and height become clones of the master's; a
  // setting already cloned is left as it is.
  void BeginCloning(const SettingIdentifier& kroSetting);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  std::set<SettingIdentifier> m_oClonedFeatures;
};
