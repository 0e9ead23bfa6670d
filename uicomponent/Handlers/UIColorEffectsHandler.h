#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: ties the colour-effects preset of the property sheet to the
// real colour effects (and the adjustment set that goes with them) in every
// context. The print-server family adds printer-default and custom-colour
// presets, custom colour following the colour-management settings.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIColorEffectsHandler : public DataSource, public IObserver {
 public:
  explicit UIColorEffectsHandler(ProductData& roProductData);
  ~UIColorEffectsHandler() override;
  UIColorEffectsHandler(const UIColorEffectsHandler&) = delete;
  UIColorEffectsHandler& operator=(const UIColorEffectsHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }

 private:
  void addSupportedColorEffectsFeatures(SettingIdentifier oId);
  void updateUIColorEffectsFromColorEffectsType(SettingIdentifier oId);
  void updateColorEffectsTypeFromUIColorEffects(SettingIdentifier oId);
  bool isPrintServerFamily();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ProductData* m_pProductData;
};
