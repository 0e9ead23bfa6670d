#pragma once
// Owned by the UI data source (and a second one by the exceptions-and-
// inserts source): ties the interface's tray choice (kvnd-priv-ui-tray) of
// each tray holder - the job, the covers, the separators, the wrap cover, the
// separator sheets and the two temporary collections - to the holder's input
// tray, and offers the trays the device or the model names.
#include <vector>

#include "CXString.h"

#include "DataModelIds.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class FeatureServices;
class ListOfFeaturesRef;
class ProductData;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;
class UIDataDrivenStringGenerator;
class UIEventProcessor;

class PANELKIT_API UITrayHandler : public IObserver {
 public:
  explicit UITrayHandler(ProductData* pProductData);
  ~UITrayHandler() override;
  UITrayHandler(const UITrayHandler&) = delete;
  UITrayHandler& operator=(const UITrayHandler&) = delete;

  void setStringGenerator(UIDataDrivenStringGenerator* p) { m_pStringGenerator = p; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  void setSourceDataIntegratorInterfaces(SourceDataIntegratorInterfaces* p) { m_pSourceDataIntegratorInterfaces = p; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  ProductData* getProductData() const { return m_pProductData; }
  DataModelIds::tagValueEnum getPreferredUITray() const { return m_ePreferredUITray; }
  DataModelIds::tagFeatureEnum getSeparatorFeature() const { return m_eSeparatorFeature; }
  bool ignoresNextTrayFeedChange() const { return m_bIgnoreNextTrayFeedChange; }
  // The message of the last tray-in-use warning (empty before one).
  const CXString& getLastTrayInUseMessage() const { return m_csLastTrayInUse; }

  // Starts the tray handling of one holder (its list of features).
  void initializeForContext(const ListOfFeaturesRef& kroContext, FeatureServices* pFeatureServices);
  // Recomputes the trays offered for the interface's tray choice; true when
  // the UI data source asks.
  void updateUITrayCapabilities(bool fFromDataSource);
  // The offered trays as the last update set them.
  const std::vector<DataModelIds::tagValueEnum>& getOfferedUITrays() const { return m_vOffered; }
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The constraint aliases each holder declares, in their order: the holder
  // (1 the wildcard), the input tray and the interface tray they tie.
  struct TrayAlias {
    int iHolder, iInputTray, iUITray;
  };
  static std::vector<TrayAlias> trayAliases();

  DataModelIds::tagValueEnum getUITrayForInputTray(DataModelIds::tagValueEnum eInputTray, bool fManualFeed) const;
  static DataModelIds::tagValueEnum getInputTrayForUITray(DataModelIds::tagValueEnum eUITray);

 private:
  void updateUIValue(const SettingIdentifier& kroHolder);
  void onInputTrayChanged(const SettingIdentifier& kroChanged);
  void onTrayFeedChanged(const SettingIdentifier& kroChanged);
  void onUITrayChanged(const SettingIdentifier& kroChanged);
  void onSeparatorChanged();
  // Warns when the holder's tray is already another holder's; shows nothing
  // without a string generator.
  void checkTrayInUse(const SettingIdentifier& kroSetting, HWND hwnd);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
  UIDataDrivenStringGenerator* m_pStringGenerator = nullptr;
  DataModelIds::tagValueEnum m_eControllerFamily;
  ProductData* m_pProductData;
  bool m_bIgnoreNextTrayFeedChange = false;
  DataModelIds::tagFeatureEnum m_eSeparatorFeature;
  DataModelIds::tagValueEnum m_ePreferredUITray = DataModelIds::VAL_UNSPECIFIED;
  std::vector<DataModelIds::tagValueEnum> m_vOffered;
  CXString m_csLastTrayInUse;
};
