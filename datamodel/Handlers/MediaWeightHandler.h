#pragma once
// Keeps the paper weight of every "media-col" in step in both directions:
// "media-weight-metric" (grams per square metre) and the named weight
// "kvnd-media-weight-option", whose values it builds from the printer's
// weight capabilities; for some product codes free weights give way to three
// weight groups. A member data source of the data-model manager, made with
// its loader. This portion keeps the model's interfaces; the clone of the
// nested weights, the registrations and the synchronisation come with the
// media-weight work.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class ProductStringLoader;

class HUBMODEL_API MediaWeightHandler : public DataSource, public IObserver {
 public:
  // The loader is the model's; it outlives the handler.
  explicit MediaWeightHandler(ProductStringLoader& roProductStringLoader);
  ~MediaWeightHandler() override;
  MediaWeightHandler(const MediaWeightHandler&) = delete;
  MediaWeightHandler& operator=(const MediaWeightHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductStringLoader& GetProductStringLoader() const { return m_roProductStringLoader; }

 private:
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  // The weight-groups mode, decided anew at every change of the product code.
  [[maybe_unused]] bool m_bUseWeightGroups = false;
  ProductStringLoader& m_roProductStringLoader;
};
