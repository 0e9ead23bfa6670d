#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: where the device can coat with clear dry ink, declares the flat
// clear-coat choices of the property sheet (gloss, scope, level, passes,
// multi-layer, clear print-pass ranges) and translates them both ways,
// rebuilding the device's list of gloss scopes and levels.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIClearDryInkSubHandler : public DataSource, public IObserver {
 public:
  UIClearDryInkSubHandler();
  ~UIClearDryInkSubHandler() override;
  UIClearDryInkSubHandler(const UIClearDryInkSubHandler&) = delete;
  UIClearDryInkSubHandler& operator=(const UIClearDryInkSubHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void unregisterGlossObservers();
  void addSupportedClearDryInkFeatures(SettingIdentifier oId);
  void updateUIOutputGlossFromOutputGloss(SettingIdentifier oId);
  void updateUIFeaturesFromOutputGloss(SettingIdentifier oId);
  void updateOutputGlossFromUIFeatures(SettingIdentifier oId);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
