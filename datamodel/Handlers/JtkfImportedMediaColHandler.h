#pragma once
// While a job ticket is imported (between the pre- and post-import events)
// an imported named paper wins over an imported media collection: each
// context whose "media" ends up specified is switched to choosing its paper
// by name and its "media-col" is marked unspecified. Outside an import it
// watches nothing but the two events.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API JtkfImportedMediaColHandler : public IObserver, public DataSource {
 public:
  JtkfImportedMediaColHandler();
  ~JtkfImportedMediaColHandler() override;
  JtkfImportedMediaColHandler(const JtkfImportedMediaColHandler&) = delete;
  JtkfImportedMediaColHandler& operator=(const JtkfImportedMediaColHandler&) = delete;

  // IObserver: the events start and end the watch on "media"; its changes switch their context.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  // Keeps the interfaces for the watch an import starts; registers nothing.
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
};
