#pragma once
// Offers the perfect-binding trim size in the user interface as a page-size
// option ("kvnd-pb-trim-size-col" + "kvnd-pb-trim-size-custom") with custom
// width, height and units, and keeps those private settings and the trim
// width and height of "finishings-col" + "perfect-binding" +
// "perfect-bind-finished-size-col" in step both ways. A member data source of
// the data-model manager, made with the application feature services, which
// answer the page sizes. Its own writes come back to it as current-settings
// changes; the trim control decides which way a change goes, so the echo ends.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;

class HUBMODEL_API PerfectBindingHandler : public DataSource, public IObserver {
 public:
  // The application feature services are not owned; without them the trim
  // size of a named page size is reported and left unchanged.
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

  // Once the finished size is supported: the user-interface features, their
  // options, ranges and defaults.
  void AddPerfectTrimSizeUIFeatureSupport();
  // The user-interface choice into the trim width and height, as the trim
  // control allows; nothing while the choice is not specified.
  void UpdateTrimSIzeQTSYFeatures();
  // The trim width and height back into the user-interface choice: letter or
  // A4 when they name one, else the custom size.
  void UpdateTrimSizeUIFeatures();

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
