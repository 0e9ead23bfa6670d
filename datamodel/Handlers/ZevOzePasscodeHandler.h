#pragma once
// Decides once, for the two products configured for it, whether the LAN fax
// passcode field is offered: the first time the defaults name
// "kvnd-ui-installable-fax-passcode", the device at the printer's address is
// asked whether it requires a passcode (enable when it is ready and does,
// disable otherwise), and the registration is withdrawn. Any other product
// never asks the device. A member data source of the data-model manager,
// made with the product data of its loader.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ListOfFeaturesRef;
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
  // Sets the passcode choice of the defaults by what the device answers.
  void SetZevOzePassCodeState(const ListOfFeaturesRef& kroDefaults);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  ProductData* m_pProductData;
  FeatureServices* m_pFeatureServices = nullptr;
};
