#pragma once
// The data source through which covers, inserts and exception pages take
// part in a model: it publishes their features once the capabilities support
// them, keeps the one-or-more flags of the current settings in step, and
// upgrades special pages imported from older drivers. A member data source
// of the data-model manager, which hands it the product data after
// integration.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class ProductData;
class SettingIdentifier;

class HUBMODEL_API SpecialPagesDataSource : public DataSource, public IObserver {
 public:
  SpecialPagesDataSource();
  ~SpecialPagesDataSource() override;
  SpecialPagesDataSource(const SpecialPagesDataSource&) = delete;
  SpecialPagesDataSource& operator=(const SpecialPagesDataSource&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The model's product data (not owned), set by the manager after integration.
  void SetProductData(ProductData* pProductData) { m_pProductData = pProductData; }
  ProductData* GetProductData() const { return m_pProductData; }

 private:
  // A capability change of one of the four features.
  void ProcessSupportedChange(const SettingIdentifier& kroSetting);
  void PublishExceptionFeatures(ICapabilitiesIntegrator& roCapabilities);
  void PublishInsertFeatures(ICapabilitiesIntegrator& roCapabilities);
  void UpdateCoverOptions(ICapabilitiesIntegrator& roCapabilities);
  // "kvnd-one-or-more-..." of the current settings follows its list (and
  // "kvnd-insert-Before-one" the inserts before page one).
  void UpdateOneOrMoreExceptions();
  void UpdateOneOrMoreInserts();
  // Rewrites older-form exceptions or inserts of an import through
  // temporary special pages services, unless the importing driver's data is
  // already in the present form.
  void ProcessImportedSpecialPages(DataModelIds::SettingsEnum eInstance, const SettingIdentifier& kroSetting);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ProductData* m_pProductData = nullptr;
  // "page-overrides" and "insert-sheet" have been found supported; never cleared.
  bool m_fExceptionsSupported = false;
  bool m_fInsertsSupported = false;
};
