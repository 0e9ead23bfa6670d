#pragma once
// Decides once, for two product codes, whether the LAN fax passcode field is
// offered, by asking the device whether it requires a passcode. A member data
// source of the data-model manager, made with the product data of its
// loader. This portion keeps the product data and the model's interfaces;
// the registration and the device question come with the model-specific
// handlers.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ProductData;

class HUBMODEL_API ZevOzePasscodeHandler : public DataSource, public IObserver {
 public:
  // The product data is not owned; it outlives the model.
  explicit ZevOzePasscodeHandler(ProductData* pProductData);
  ~ZevOzePasscodeHandler() override;
  ZevOzePasscodeHandler(const ZevOzePasscodeHandler&) = delete;
  ZevOzePasscodeHandler& operator=(const ZevOzePasscodeHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* GetProductData() const { return m_pProductData; }

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  ProductData* m_pProductData;
  FeatureServices* m_pFeatureServices = nullptr;
};
