#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: shows the job's integer line weight (-2 to 2 steps) as a
// five-step option a control can offer, and keeps the two in step.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class PANELKIT_API UILineWeightAdjustmentHandler : public DataSource, public IObserver {
 public:
  UILineWeightAdjustmentHandler();
  ~UILineWeightAdjustmentHandler() override;
  UILineWeightAdjustmentHandler(const UILineWeightAdjustmentHandler&) = delete;
  UILineWeightAdjustmentHandler& operator=(const UILineWeightAdjustmentHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void IntegrateLineWeightCapabilities();
  void UpdateUiFromLineWeight();
  void UpdateLineWeightFromUi();

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
