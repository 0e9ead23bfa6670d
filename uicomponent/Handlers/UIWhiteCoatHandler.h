#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: where the device prints white layers, declares the white level,
// scope and multi-pass choices of the property sheet (shared values with
// the clear coat) and keeps them in step with the device's white layers.
#include <cstdint>

#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "UIObservedTableHandler.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIWhiteCoatHandler : public UIObservedTableHandler {
 public:
  UIWhiteCoatHandler();
  ~UIWhiteCoatHandler() override;
  UIWhiteCoatHandler(const UIWhiteCoatHandler&) = delete;
  UIWhiteCoatHandler& operator=(const UIWhiteCoatHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void addWhiteUIFeatures(SettingIdentifier oId);
  void showModelInUI(SettingIdentifier oId);
  void writeUIToModel(SettingIdentifier oId);
};
