#pragma once
// Offers "kvnd-fit-to-new-size" (scaling the printed pages to another page
// size) when the model supports page layout, booklets and page-layout
// outlines: the feature becomes supported with "unspecified" (no fitting) as
// default, a clone of the job's media size option (so it offers the same
// page sizes), and gets the constraints that tie it to job type, anchor
// point, scaling and output size. In the current settings a chosen target
// size becomes the effective media size, and a changed effective size is
// carried back while fitting is on ("Mixed_Sizes" turns it off). Its own
// writes echo without effect. Created and owned by the handler controller.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API FitToNewSizeCapabilitiesHandler : public IObserver, public DataSource {
 public:
  FitToNewSizeCapabilitiesHandler();
  ~FitToNewSizeCapabilitiesHandler() override;
  FitToNewSizeCapabilitiesHandler(const FitToNewSizeCapabilitiesHandler&) = delete;
  FitToNewSizeCapabilitiesHandler& operator=(const FitToNewSizeCapabilitiesHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Registers only when the feature is offered.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  void AddConstraints(SourceDataIntegratorInterfaces& roIntegratorInterfaces);
  void ProcessCurrentValueChange(const SettingIdentifier& kroSetting);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  bool m_fFitToNewSizeSupported = false;
};
