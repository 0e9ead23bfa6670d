#pragma once
// On a PCL 5 model that supports custom halftoning, a change of
// "toner-saver" switches three rendering options of the platform's driver:
// "standard" gives raster graphics, no TrueType download and print
// optimisation off; anything else vector graphics, TrueType download and
// optimisation on. The driver's PDL is read once, at the first change, and
// kept for the handler's life.
#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class ProductData;

class HUBMODEL_API TonerSaverHandler : public IObserver, public DataSource {
 public:
  // The product data of the plug-in's services (not owned; may be null).
  explicit TonerSaverHandler(ProductData* pProductData);
  ~TonerSaverHandler() override;
  TonerSaverHandler(const TonerSaverHandler&) = delete;
  TonerSaverHandler& operator=(const TonerSaverHandler&) = delete;

  // IObserver. Changes that arrive before the model's interfaces are ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  bool SupportsCustomHalftoning() const;

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ProductData* m_pProductData;
  // VAL_UNSPECIFIED until the first change has read it.
  DataModelIds::tagValueEnum m_eDriverPdl = DataModelIds::VAL_UNSPECIFIED;
};
