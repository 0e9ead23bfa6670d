#pragma once
// Offers the simple form of the paper coating wherever the per-side coatings
// are supported: the media collection's kvnd-media-sides-coated ("uncoated"
// and "one-sided"; "two-sided" only with a back coating) and its
// kvnd-media-coating with the front coating's values.
// Collections inside the effective and the application collections get
// nothing. It watches the support of every media-col and only ever adds.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API CoatingCapabilitiesHandler : public IObserver, public DataSource {
 public:
  CoatingCapabilitiesHandler();
  ~CoatingCapabilitiesHandler() override;
  CoatingCapabilitiesHandler(const CoatingCapabilitiesHandler&) = delete;
  CoatingCapabilitiesHandler& operator=(const CoatingCapabilitiesHandler&) = delete;

  // IObserver. Needs the capabilities integrator of IntegrateSourceData.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  // The coating capabilities of the context that holds a media collection.
  void AddCoatingCapabilities(const SettingIdentifier& kroContext);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
