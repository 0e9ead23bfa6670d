#pragma once
// Narrows the capabilities to the installed hardware when one of four
// members of installable-options-actual-col changes in the current settings:
// a professional mailbox delivery unit (with the productivity pack offered)
// takes the coating features away, a productivity pack that is not installed
// the media naming features, a single print engine caps the job's media
// width at 491 mm, and the inserter unit either moves the media of the
// contexts off a post-fuser inserter that is not installed (paper catalog)
// or takes the named-paper features away. It only removes and narrows; what
// it writes is never one of the settings it watches. Created and owned by
// the handler controller.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API InstallableOptionsCapabilityHandler : public IObserver, public DataSource {
 public:
  InstallableOptionsCapabilityHandler();
  ~InstallableOptionsCapabilityHandler() override;
  InstallableOptionsCapabilityHandler(const InstallableOptionsCapabilityHandler&) = delete;
  InstallableOptionsCapabilityHandler& operator=(const InstallableOptionsCapabilityHandler&) = delete;

  // IObserver: a bundle of changes of the watched members; other elements
  // and other features are passed over. Needs IntegrateSourceData and
  // UpdateCurrentSettings first (before them nothing is done). Exceptions of
  // the capabilities travel to the caller.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

 private:
  void ProcessOutputDeliveryUnitChange();
  void ProcessProductivityPackChange();
  void ProcessPrintEngineChange();
  void ProcessInserterUnitChange();
  void RemoveMediaCoatingCapabilities();
  void RemoveMediaNameCapabilities();
  void RemoveNamedPaperCapabilities();
  // Registers (true) or unregisters the four observations.
  void Observe(DataModelObserverInterfaces& roObserverInterfaces, bool fRegister);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  // Once the inserter has been seen installed, "media" stays offered.
  bool m_bInserterUnitInstalled = false;
};
