#pragma once
// Keeps the generic custom size ("OrdanCustom", what a new custom size
// starts from) in the units the user works in: when the paper's display
// units of the current settings change, the page-size dictionary's generic
// entry is rebuilt Letter-sized for inches and A4-sized otherwise, and its
// width, length and units are copied into the custom-size settings of the
// defaults and, once they are known, of the current settings. Made by the
// handler controller with the plug-in's application feature services.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;
class ValueId;

class HUBMODEL_API CustomSizeDimensionsDefaultHandler : public IObserver, public DataSource {
 public:
  // The services are the plug-in's, not owned; may be null (each use reports it).
  explicit CustomSizeDimensionsDefaultHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~CustomSizeDimensionsDefaultHandler() override;
  CustomSizeDimensionsDefaultHandler(const CustomSizeDimensionsDefaultHandler&) = delete;
  CustomSizeDimensionsDefaultHandler& operator=(const CustomSizeDimensionsDefaultHandler&) = delete;

  // IObserver: each notification of a bundle applies the current display
  // units, when they are specified (the notification itself is not read).
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Rebuilds the generic custom size for the units and writes it to the
  // custom-size settings. Without application feature services or their
  // dictionary a failed check and nothing changes. IntegrateSourceData must
  // have run.
  void DefaultCustomSizeUnitsChanged(const ValueId& kroUnits);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  [[maybe_unused]] ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
