#pragma once
// A data source of the user interface, handed to the model by the UI
// manager. It picks the finishing capability manager that the printer's
// "finishings" values call for (simple, advanced or multiple), creates, owns
// and feeds it at the model's start-up, and on top of it keeps the simple
// menu and the individual finishing features, the booklet selection and the
// page layout in step, adds the pad-printing interface features with the
// pad count, offers the installed finishing profiles as templates and sets
// the device-staple state from the finisher database.
#include <cstdint>

#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;
class FeatureChangeNotification;
class ProductData;
class SettingIdentifier;
class UIEventProcessor;
class UIFinishingCapabilityManager;

class PANELKIT_API UIFinishingHandler : public DataSource, public IObserver {
 public:
  explicit UIFinishingHandler(ProductData& roProductData);
  ~UIFinishingHandler() override;
  UIFinishingHandler(const UIFinishingHandler&) = delete;
  UIFinishingHandler& operator=(const UIFinishingHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }
  UIFinishingCapabilityManager* getFinishingCapabilityManager() const { return m_pFinishingCapabilityManager; }
  bool isSimpleFinishing() const { return m_bSimpleFinishing; }
  bool finisherSupportsStaple() const { return m_bFinisherSupportsStaple; }
  bool isMultipleFinishingSelected() const { return m_bMultipleFinishingSelected; }
  bool isCapabilityManagerInitialized() const { return m_bCapabilityManagerInitialized; }

 private:
  void createFinishingCapabilityManager();
  void processFeatureChange(const FeatureChangeNotification& kroChange);
  void processCurrentChange(DataModelIds::tagFeatureEnum eFeature, DataModelIds::FeatureChangeEnum eChange);
  void applySimpleFinishingSelection();
  void updateSimpleFinishingSelection();
  DataModelIds::tagValueEnum getSimpleFinishingValue(DataModelIds::tagValueEnum eValue);
  void resetSimpleFinishingFeatures(DataModelIds::tagValueEnum eBooklet);
  void syncPageLayoutWithBooklet();
  void clearBookletSelection();
  void pruneBookletFoldFinishing();
  void updateFinishingOptionEnabledFlags(DataModelIds::tagFeatureEnum eFeature);
  void updatePadPrinting();
  void updateFinishingTemplateOptions();
  void initializeFromFinisher();
  void setOptionIfSupported(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagValueEnum eValue);
  // Stops and restarts current-settings delivery of one feature while the
  // handler writes it: its own writes do not come back to it.
  void suspend(DataModelIds::tagFeatureEnum eFeature);
  void resume(DataModelIds::tagFeatureEnum eFeature);

  DataModelFeatureServices* services() const;
  bool supported(DataModelIds::tagFeatureEnum eFeature) const;
  bool capabilitiesSupport(DataModelIds::tagFeatureEnum eFeature) const;
  DataModelIds::tagValueEnum option(DataModelIds::tagFeatureEnum eFeature) const;
  void writeOption(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagValueEnum eValue);
  void writeBoolean(DataModelIds::tagFeatureEnum eFeature, bool fValue);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  UIFinishingCapabilityManager* m_pFinishingCapabilityManager = nullptr;
  bool m_bCapabilityManagerInitialized = false;
  ProductData* m_pProductData;
  bool m_bSimpleFinishing = false;
  bool m_bFinisherSupportsStaple = false;
  bool m_bMultipleFinishingSelected = false;
  // Features whose current-settings delivery is suspended, one bit each.
  uint32_t m_uiSuspended = 0;
};

// The simple finishing capability manager, for the handler.
UIFinishingCapabilityManager* UIFinishingHandlerCreateSimpleManager(ProductData* pProductData);
