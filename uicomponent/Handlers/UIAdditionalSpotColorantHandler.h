#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: where the device prints a fifth colorant (spot, clear gloss,
// white or an extended-gamut colour), declares the two simple choices of
// the property sheet and keeps them in step with the device's colorant set
// in every context that holds one, page overrides included.
#include <cstdint>

#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "UIObservedTableHandler.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UIAdditionalSpotColorantHandler : public UIObservedTableHandler {
 public:
  explicit UIAdditionalSpotColorantHandler(ProductData& roProductData);
  ~UIAdditionalSpotColorantHandler() override;
  UIAdditionalSpotColorantHandler(const UIAdditionalSpotColorantHandler&) = delete;
  UIAdditionalSpotColorantHandler& operator=(const UIAdditionalSpotColorantHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }

  void UnregisterCurrentSettingsObservers() { unregisterCurrentSettings(); }
  void IntegrateColorantCapabilities(SettingIdentifier oId);
  void UpdateUiFromColorantSet(SettingIdentifier oId);
  void UpdateColorantSetFromUi(SettingIdentifier oId);
  bool ArePrintPassRangesValid(SettingIdentifier oId);

 private:
  ProductData* m_pProductData;
  bool m_fOutputGlossSupported = false;
  bool m_fOutputWhiteSupported = false;
};
