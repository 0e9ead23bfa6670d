#pragma once
// Sets the default glinter module (and, for two models, the high-capacity
// trays) of the installable options once, for the Lumora 9340 models and the
// VANTREL C480, when the defaults first name a glinter module. A member data
// source of the data-model manager, made with the product data of its
// loader.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ListOfFeaturesRef;
class ProductData;

class HUBMODEL_API Lumora9340DefaultGlinterModelHandler : public DataSource, public IObserver {
 public:
  // The product data is not owned; it outlives the model.
  explicit Lumora9340DefaultGlinterModelHandler(ProductData* pProductData);
  ~Lumora9340DefaultGlinterModelHandler() override;
  Lumora9340DefaultGlinterModelHandler(const Lumora9340DefaultGlinterModelHandler&) = delete;
  Lumora9340DefaultGlinterModelHandler& operator=(const Lumora9340DefaultGlinterModelHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* GetProductData() const { return m_pProductData; }

 private:
  // Sets the module (and trays) of the default installable options by the whole model name.
  void SetDefaultGlinterModule(const ListOfFeaturesRef& kroDefaults);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  ProductData* m_pProductData;
  FeatureServices* m_pFeatureServices = nullptr;
};
