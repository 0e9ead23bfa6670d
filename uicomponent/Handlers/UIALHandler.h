#pragma once
// The adaptive-learning handler of the property sheets: it watches the job
// settings the user prints with and offers repeated or complex combinations
// as suggestions. Its construction fixes the watched features, opens the
// model's "AdaptiveLearning\<product id>" key under the user's driver key
// (only once the driver's installation is complete; read-only when the
// process may not write there) and starts reading the model's
// adaptive-learning file on the file's worker thread.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "AdaptiveLearningFileUtil.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "RegistryKey.h"

class DataModelFeatureServices;
class ProductData;
class SettingIdentifier;
class UIEventProcessor;

class PANELKIT_API UIALHandler : public DataSource, public IObserver {
 public:
  static constexpr DWORD kdwReadWrite = 0x2001F, kdwReadOnly = 0x20019;

  UIALHandler(ProductData& roProductData, HANDLE hPrinter);
  ~UIALHandler() override;
  UIALHandler(const UIALHandler&) = delete;
  UIALHandler& operator=(const UIALHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void Dump() const override {}
  using IObserver::Dump;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  ProductData* getProductData() const { return m_pProductData; }
  HANDLE getPrinter() const { return m_hPrinter; }
  const std::vector<DataModelIds::tagFeatureEnum>& getTrackedFeatures() const { return m_veTrackedFeatures; }
  // The key is bound (its handle set) only after a complete installation;
  // the access it was opened with (0 when it was not).
  bool hasAdaptiveLearningKey() const { return m_dwKeyAccess != 0; }
  DWORD getAdaptiveLearningKeyAccess() const { return m_dwKeyAccess; }
  bool isWriteAllowed() const { return m_fWriteAllowed; }
  // The watched settings that differ from their defaults, by leaf feature,
  // each with the text of its current value.
  void ProcessCurrentSettingNotifications(const SettingIdentifier& kroSetting);
  void ProcessDefaultSettingNotifications(const SettingIdentifier& kroSetting);
  const std::map<int, CXString>& getChangedSettings() const { return m_mapChangedSettings; }
  const std::map<int, CXString>& getSuggestedSettings() const { return m_mapSuggestedSettings; }
  // True when it showed the repeated-job suggestion.
  bool ProcessAlLoadDialogEventForRepeatedJob(const std::map<int, CXString>& kroMap);
  // At most one usage event, and only when the user shares diagnostic data.
  void SendUsageEvent(CXString csAction);
  // Joins the file's worker thread before the file is touched.
  AdaptiveLearningFileUtil& getAdaptiveLearningFile();

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  std::vector<DataModelIds::tagFeatureEnum> m_veTrackedFeatures;
  std::map<int, CXString> m_mapChangedSettings;
  RegistryKey m_oAdaptiveLearningKey;
  bool m_fWriteAllowed = false;
  std::map<int, CXString> m_mapSuggestedSettings;
  AdaptiveLearningFileUtil m_oAdaptiveLearningFile;
  HANDLE m_hPrinter;
  ProductData* m_pProductData;
  UIEventProcessor* m_pEventProcessor = nullptr;
  DWORD m_dwKeyAccess = 0;

  void processChange(const SettingIdentifier& kroSetting, bool fDefaultRoutine);
  void processLoadDialog();
  void processSkipAndContinue();
  void processSettingsSaved();
  void processManageSuggestions(const CXString& krcsParam);
  void processSaveOptions();
  bool readBoolean(DataModelIds::tagFeatureEnum eFeature) const;
  void setBoolean(DataModelIds::tagFeatureEnum eFeature, bool fValue);
  void setJobType(DataModelIds::tagValueEnum eValue);
  bool showDialog(int32_t iDialog);
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
};
