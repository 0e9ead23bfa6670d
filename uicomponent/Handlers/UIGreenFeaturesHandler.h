#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: declares the eco choices of the property sheet (set duplex,
// banner page off, draft mode, smart 2-up, smart proof print, job
// identification) as private features of the job, removes each one as soon
// as the real feature behind it goes or loses the value it needs, mirrors
// the real features' disabled states into state flags, settles three
// interactions with the advanced features and asks the tree view to refresh.
// A removed eco feature stays removed until the capabilities are rebuilt.
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class ICapabilitiesIntegrator;

class PANELKIT_API UIGreenFeaturesHandler : public DataSource, public IObserver {
 public:
  UIGreenFeaturesHandler();
  ~UIGreenFeaturesHandler() override;
  UIGreenFeaturesHandler(const UIGreenFeaturesHandler&) = delete;
  UIGreenFeaturesHandler& operator=(const UIGreenFeaturesHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void initializeGreenDuplexValues();
  void initializeGreenFeatureValues();
  void sendRefreshTreeViewEvent();
  void remove(ICapabilitiesIntegrator& roCaps, int iFeature);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
