#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: declares the private custom highlight colour (0-255 RGB, HSV in
// whole degrees and percent), the custom colour numbers, the same-rendering
// flag of the production colour features and the more-adjustments choice
// when the device supports the real features, and keeps both sides in step
// in every context. During start-up it only copies real components to the
// private ones; afterwards the private edits flow back.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIColorHandler : public DataSource, public IObserver {
 public:
  explicit UIColorHandler(ProductData& roProductData);
  ~UIColorHandler() override;
  UIColorHandler(const UIColorHandler&) = delete;
  UIColorHandler& operator=(const UIColorHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }

 private:
  void addSupportedCustomHighlightColorFeatures();
  void addSupportedMoreColorAdjustmentsFeature(SettingIdentifier oId);
  void addSupportedProductionColorFeatures();
  void updateCustomHighlightColorFromColorComponent(SettingIdentifier oId);
  void updateColorComponentFromCustomHighlightColor(SettingIdentifier oId);
  void updateCustomHighlightColorSpecifiedState(SettingIdentifier oId);
  void updateCustomColorNumberFromColorOption(SettingIdentifier oId);
  void updateColorOptionFromCustomColorNumber(SettingIdentifier oId);
  void updateSameRenderingFromRenderingIntents(SettingIdentifier oId);
  void updateColorTypeFromColorSpace(SettingIdentifier oId);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_bCustomHighlightColorFeaturesAdded = false;
  ProductData* m_pProductData;
};
