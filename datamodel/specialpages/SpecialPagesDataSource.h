#pragma once
// The data source through which covers, inserts and exception pages take
// part in a model: it publishes their features once the capabilities support
// them, keeps the one-or-more flags of the current settings in step, and
// upgrades special pages imported from older drivers. A member data source
// of the data-model manager, which hands it the product data after
// integration. This portion keeps the model's interfaces and the product
// data; the observations, the flags and the upgrade come with the special
// pages work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ProductData;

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
  void Dump() const override {}

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The model's product data (not owned), set by the manager after integration.
  void SetProductData(ProductData* pProductData) { m_pProductData = pProductData; }
  ProductData* GetProductData() const { return m_pProductData; }

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ProductData* m_pProductData = nullptr;
  // "page-overrides" and "insert-sheet" have been found supported; never cleared.
  [[maybe_unused]] bool m_fExceptionsSupported = false;
  [[maybe_unused]] bool m_fInsertsSupported = false;
};
