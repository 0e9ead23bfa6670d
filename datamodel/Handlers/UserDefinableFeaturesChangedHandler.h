#pragma once
// Lets a collection accept a user-defined media name whenever it accepts a
// user-defined "media": each time the features that accept user-defined
// values change somewhere, "kvnd-media-or-media-key-name" joins "media"
// there. The media collection itself and the effective and application
// collections are left alone.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API UserDefinableFeaturesChangedHandler : public IObserver, public DataSource {
 public:
  UserDefinableFeaturesChangedHandler();
  ~UserDefinableFeaturesChangedHandler() override;
  UserDefinableFeaturesChangedHandler(const UserDefinableFeaturesChangedHandler&) = delete;
  UserDefinableFeaturesChangedHandler& operator=(const UserDefinableFeaturesChangedHandler&) = delete;

  // IObserver. Needs the capabilities integrator of IntegrateSourceData.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
