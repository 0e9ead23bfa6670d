#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: offers LAN fax jobs the confirmation choice (never, to the
// printer, by e-mail) inside fax-out-col and keeps it in step with the fax
// job's confirmation-sheet and e-mail confirmation features.
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class PANELKIT_API UIZEVOzeConfirmationSheetHandler : public DataSource, public IObserver {
 public:
  UIZEVOzeConfirmationSheetHandler();
  ~UIZEVOzeConfirmationSheetHandler() override;
  UIZEVOzeConfirmationSheetHandler(const UIZEVOzeConfirmationSheetHandler&) = delete;
  UIZEVOzeConfirmationSheetHandler& operator=(const UIZEVOzeConfirmationSheetHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void addConfirmationSheetChoice();
  void syncChoiceFromJob();
  void syncJobFromChoice();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
