#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: keeps for which jobs the device requires accounting codes
// (job-accounting-required, a list) and when the driver prompts for them
// (kvnd-dev-accounting-prompt-option) in step both ways, once the
// capabilities have reported the list supported.
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class SettingIdentifier;

class PANELKIT_API UIJobAccountingPromptHandler : public DataSource, public IObserver {
 public:
  UIJobAccountingPromptHandler();
  ~UIJobAccountingPromptHandler() override;
  UIJobAccountingPromptHandler(const UIJobAccountingPromptHandler&) = delete;
  UIJobAccountingPromptHandler& operator=(const UIJobAccountingPromptHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  bool isAccountingRequiredSupported() const { return m_fAccountingRequiredSupported; }

 private:
  void syncPromptFromRequired(const SettingIdentifier& kroContext);
  void syncRequiredFromPrompt(const SettingIdentifier& kroContext);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_fAccountingRequiredSupported = false;
};
