#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: shows the job's offset-stacking list (job-offset) as one choice
// (kvnd-ui-offset) and its subset size (pages-per-subset) as kvnd-ui-subset,
// declares both and keeps each pair in step both ways. The mappings run only
// once the model has reported the real features supported; a capability
// notification before IntegrateSourceData is reported and skipped.
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;

class PANELKIT_API UIOffsetHandler : public DataSource, public IObserver {
 public:
  UIOffsetHandler();
  ~UIOffsetHandler() override;
  UIOffsetHandler(const UIOffsetHandler&) = delete;
  UIOffsetHandler& operator=(const UIOffsetHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  bool isJobOffsetSupported() const { return m_bJobOffsetSupported; }
  bool isPagesPerSubsetSupported() const { return m_bPagesPerSubsetSupported; }
  bool areCapabilitiesInitialized() const { return m_bCapabilitiesInitialized; }

 private:
  void initializeCapabilities();
  void mapListToOption(const SettingIdentifier& kroContext);
  void mapOptionToList(const SettingIdentifier& kroContext);
  void copySubset(const SettingIdentifier& kroFrom, const SettingIdentifier& kroTo);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_bCapabilitiesInitialized = false;
  bool m_bJobOffsetSupported = false;
  bool m_bPagesPerSubsetSupported = false;
};
