#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: where the device can coat with clear dry ink, declares the flat
// clear-coat choices of the property sheet (gloss, scope, level, passes,
// multi-layer, clear print-pass ranges) and translates them both ways,
// rebuilding the device's list of gloss scopes and levels.
#include <cstdint>

#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "UIObservedTableHandler.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIClearDryInkSubHandler : public UIObservedTableHandler {
 public:
  UIClearDryInkSubHandler();
  ~UIClearDryInkSubHandler() override;
  UIClearDryInkSubHandler(const UIClearDryInkSubHandler&) = delete;
  UIClearDryInkSubHandler& operator=(const UIClearDryInkSubHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  // The ten current-settings observers off; an ObserversOff's end brings them back.
  void unregisterGlossObservers() { unregisterCurrentSettings(); }
  void addSupportedClearDryInkFeatures(SettingIdentifier oId);
  void updateUIOutputGlossFromOutputGloss(SettingIdentifier oId);
  void updateUIFeaturesFromOutputGloss(SettingIdentifier oId);
  void updateOutputGlossFromUIFeatures(SettingIdentifier oId);
};
