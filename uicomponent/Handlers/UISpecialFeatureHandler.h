#pragma once
// The hidden device features that a typed access code switches on. The
// handler keeps kvnd-device-special-features (666) listing the table's
// features that are on and allowed, turns a feature on for its code, opens
// its set-up dialog and turns it off after confirmation. Features that the
// driver's configuration file fixes are neither added nor removed here.
// At construction time the UI manager also has it keep the printer's copy
// of the configuration file in step between a print server and its
// clients. Typed codes never reach a debug line.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "ConfiguredSettings.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class ProductData;
class UIEventProcessor;
class DataModelFeatureServices;
class ICapabilitiesIntegrator;
class ValueId;

class PANELKIT_API UISpecialFeatureHandler : public DataSource, public IObserver {
 public:
  static constexpr int32_t kiSpecialFeatureCount = 15;

  UISpecialFeatureHandler(ProductData& roProductData, HANDLE hPrinter, int32_t iWorkflow);
  ~UISpecialFeatureHandler() override;
  UISpecialFeatureHandler(const UISpecialFeatureHandler&) = delete;
  UISpecialFeatureHandler& operator=(const UISpecialFeatureHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpaces, AttributeBytesRawList& roList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // Publishes (server, local printer) or caches (client copy) the driver's
  // configuration file, then notes the special features it configures.
  void GetSpecialFeaturesFromXMLPreconfig();

  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  ProductData* getProductData() const { return m_pProductData; }
  HANDLE getPrinter() const { return m_hPrinter; }
  int32_t getWorkflow() const { return m_eWorkflow; }
  const std::vector<SettingIdentifier>& getPreconfiguredSpecialFeatures() const { return m_voPreconfiguredSpecialFeatures; }

  void processSetCode(HWND hwnd);
  void processSetup(HWND hwnd);
  void processDisable(HWND hwnd);
  void rebuildSpecialFeatureList();
  bool isSpecialFeatureAllowed(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsCode, HWND hwnd);
  void reportInvalidCode(HWND hwnd, const CXString& krcsCode, bool fEmptyCode);

 private:
  DataModelFeatureServices* services() const;
  ICapabilitiesIntegrator* capabilities() const;
  CXString rowName(int iRow) const;
  int findRowByName(const CXString& krcsName) const;
  bool isPreconfigured(DataModelIds::tagFeatureEnum eFeature) const;
  bool currentSpecialFeature(ValueId& roValue) const;
  void setCode(const CXString& krcsCode);
  void setBoolean(int iFeature, bool fValue);
  void showDialog(int32_t iDialog, HWND hwnd);
  bool isAccountingPromptAllowed();
  bool isSuspendCustomPromptAllowed();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
  int32_t m_nSpecialFeatureCount = kiSpecialFeatureCount;
  HANDLE m_hPrinter;
  int32_t m_eWorkflow;
  std::vector<SettingIdentifier> m_voPreconfiguredSpecialFeatures;
  ProductData* m_pProductData;
  // Row 11's name text for this printer.
  uint32_t m_uiBlackAndWhiteNameId = 3258;
};
