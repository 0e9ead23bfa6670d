#pragma once
// Keeps the installed finishing profiles ("kvnd-installable-finishing-profiles")
// in step with the finishing templates the device supports: the list is made
// supported, with user-defined values, once templates are, and rebuilt from
// them while the device is connected. A member data source of the data-model
// manager.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API DFAFinisherProfileHandler : public DataSource, public IObserver {
 public:
  DFAFinisherProfileHandler();
  ~DFAFinisherProfileHandler() override;
  DFAFinisherProfileHandler(const DFAFinisherProfileHandler&) = delete;
  DFAFinisherProfileHandler& operator=(const DFAFinisherProfileHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void AddProfilesCapabilities();
  // The current profiles become the supported templates, in their order; a
  // template whose profile value the dictionary refuses is reported and left out.
  void RebuildProfilesFromTemplates();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
