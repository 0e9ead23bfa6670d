#pragma once
// Offers the perfect-binding trim size in the user interface as a page-size
// option with custom width and height, and keeps those private settings and
// the trim width and height of the binding in step. A member data source of
// the data-model manager, made with the application feature services. This
// portion keeps the model's interfaces; the registrations and the
// synchronisation come with the finishing handlers.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;

class HUBMODEL_API PerfectBindingHandler : public DataSource, public IObserver {
 public:
  // The application feature services are not owned and may be null.
  explicit PerfectBindingHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~PerfectBindingHandler() override;
  PerfectBindingHandler(const PerfectBindingHandler&) = delete;
  PerfectBindingHandler& operator=(const PerfectBindingHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  [[maybe_unused]] ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
