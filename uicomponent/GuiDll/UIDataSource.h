#pragma once
// The user interface's own data source, integrated first among the UI's
// sources: it puts the interface's private features into the model with
// their capabilities, values, defaults and code-built rules, adds the LAN-fax
// features once fax becomes a supported job type, and follows the model's
// changes while the interface is shown.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class CXString;
class DataModelFeatureServices;
class DataModelObserverInterfaces;
class FeatureChangeNotification;
class FeatureServices;
class IConstraintsIntegratorMkII;
class ProductData;
class UIEventProcessor;
class UIImageShiftHandler;
class UIMiscHandler;
class UIMultiUnspecifiedHandler;
class UITrayHandler;
class ValueId;

class PANELKIT_API UIDataSource : public DataSource, public IObserver {
 public:
  UIDataSource(ProductData& roProductData, HANDLE hPrinter);
  ~UIDataSource() override;
  UIDataSource(const UIDataSource&) = delete;
  UIDataSource& operator=(const UIDataSource&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The LAN-fax features, values, rules and defaults; runs once per source.
  void addZEVOzeUIFeatures();
  // The interface's own rules: common ones, cover rules and the family's
  // and product's; once per model build.
  void addConstraints(IConstraintsIntegratorMkII& roIntegrator, DataModelIds::tagValueEnum eFamily);
  // The rules of the device's restriction events, added on every arrival.
  void addColorRestrictedConstraints(IConstraintsIntegratorMkII& roIntegrator);
  void addSidesRestrictedConstraints(IConstraintsIntegratorMkII& roIntegrator);
  void addProofPrintRestrictedConstraints(IConstraintsIntegratorMkII& roIntegrator);
  // Restriction events add their rules here instead of the model's engine.
  void setConstraintsIntegratorForTesting(IConstraintsIntegratorMkII* p) { m_pConstraintsIntegratorForTesting = p; }

  UITrayHandler& getTrayHandler() { return *m_pTrayHandler; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  ProductData* getProductData() const { return m_pProductData; }
  HANDLE getPrinter() const { return m_pClientContext; }
  bool isPageOverridesSupported() const { return m_bPageOverridesSupported; }
  bool areZEVOzeUIFeaturesAdded() const { return m_fZEVOzeUIFeaturesAdded; }
  UIImageShiftHandler* getImageShiftHandler() const { return m_pImageShiftHandler.get(); }
  UIMultiUnspecifiedHandler* getMultiUnspecifiedHandler() const { return m_pMultiUnspecifiedHandler.get(); }

  // The decisions the integration takes from outside texts and product
  // facts, readable on their own.
  static bool isOrientationLockedApplication(const CXString& krcsApplication);
  static bool isGreenInfoCompany(DataModelIds::tagValueEnum eCompany);
  static bool familyGetsCoverInsertRule(DataModelIds::tagValueEnum eFamily);
  // The colour-access placeholder PIN of the machine's settings-interface
  // key: four digits, else empty (no default is written then).
  static CXString readColorAccessPlaceholder();
  // Every feature the integration names, with the kind of its value
  // (B Boolean, I integer, O option, T text, S octet string, D dimension,
  // C collection), and the sizes of the fixed lists A, D and F.
  static std::vector<std::pair<const char16_t*, char>> declaredFeatureKinds();
  static size_t fixedListSize(char cList);
  // The LAN-fax rules always added (the one for the mailbox number aside).
  static size_t zevozeRuleTableSize();
  // The image-options branch value of a family, a language and the product.
  static int imageOptionsBranch(int iFamily, int iLanguage, bool fMono, bool fHighlight, const CXString& krcsProduct);
  // The features insert pages (false) or exception pages (true) do not copy.
  static std::vector<int> specialPageCopyExclusions(bool fExceptions);
  // The ranges every capabilities change adds.
  static size_t capabilityRangeCount();
  bool areCurrentHandlersInitialized() const { return m_bCurrentHandlersInitialized; }
  bool areCapabilitiesInitialized() const { return m_bCapabilitiesInitialized; }
  bool isHighlightColorSupported() const { return m_bHighlightColorSupported; }
  UIMiscHandler& getMiscHandler() { return *m_pMiscHandler; }
  void excludeFeaturesFromSpecialPageCopies();

 private:
  void addCommonConstraints(IConstraintsIntegratorMkII& ro);
  void addCoverConstraints(IConstraintsIntegratorMkII& ro, DataModelIds::tagValueEnum eFamily);
  void addTrayConstraintsForHallmere(IConstraintsIntegratorMkII& ro);
  void addSeparatorColorConstraints(IConstraintsIntegratorMkII& ro);
  void addPellorConstraints(IConstraintsIntegratorMkII& ro);
  void addFennickColorConstraints(IConstraintsIntegratorMkII& ro);
  void addFennickFinishingConstraints(IConstraintsIntegratorMkII& ro);
  void addTarvosConstraints(IConstraintsIntegratorMkII& ro);
  void addQuillonConstraints(IConstraintsIntegratorMkII& ro);
  void updateBranchFeatures(DataModelFeatureServices& ro);
  void addFeatureLists(DataModelIds::tagValueEnum eFamily);
  void addOptionValues(DataModelIds::tagValueEnum eFamily);
  void addFirstDefaults(const ValueId& kroInsert2399);
  void addIntegrationConstraints(DataModelIds::tagValueEnum eFamily, const ValueId& kroInsert1565);
  void addLaterSteps(DataModelIds::tagValueEnum eFamily);
  void processFeatureChange(const INotification& kroNotification);
  void processCapabilitiesChange(const FeatureChangeNotification& kro);
  void processCurrentSettingsChange(const FeatureChangeNotification& kro);

  DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ProductData* m_pProductData;
  HANDLE m_pClientContext;
  std::unique_ptr<UITrayHandler> m_pTrayHandler;
  std::unique_ptr<UIMiscHandler> m_pMiscHandler;
  std::unique_ptr<UIImageShiftHandler> m_pImageShiftHandler;
  std::unique_ptr<UIMultiUnspecifiedHandler> m_pMultiUnspecifiedHandler;
  UIEventProcessor* m_pEventProcessor = nullptr;
  IConstraintsIntegratorMkII* m_pConstraintsIntegratorForTesting = nullptr;
  bool m_bCurrentHandlersInitialized = false;
  bool m_bCapabilitiesInitialized = false;
  bool m_bPageOverridesSupported = false;
  bool m_fZEVOzeUIFeaturesAdded = false;
  bool m_bHighlightColorSupported = false;
};
