#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: where the device prints white layers, declares the white level,
// scope and multi-pass choices of the property sheet (shared values with
// the clear coat) and keeps them in step with the device's white layers.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIWhiteCoatHandler : public DataSource, public IObserver {
 public:
  UIWhiteCoatHandler();
  ~UIWhiteCoatHandler() override;
  UIWhiteCoatHandler(const UIWhiteCoatHandler&) = delete;
  UIWhiteCoatHandler& operator=(const UIWhiteCoatHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void unregisterCurrentSettings();
  void addWhiteUIFeatures(SettingIdentifier oId);
  void showModelInUI(SettingIdentifier oId);
  void writeUIToModel(SettingIdentifier oId);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
