#pragma once
// Owns the feature handlers of one model that the data-model manager does
// not hold itself, creates them the first time the model gathers its data
// sources and hands them over as additional data sources. It contributes no
// data of its own. Besides the handing-over, it answers the three media
// handlers that constraint conditions register with; they are null until the
// handlers exist. This portion creates the three condition handlers; the
// other handlers join with their subsystems, in their creation order.
#include <vector>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"

class ApplicationFeatureServicesBase;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class ProductStringLoader;
class TrayMediaTypeHandler;

class HUBMODEL_API HandlerController : public IObserver, public DataSource {
 public:
  // Neither is owned; both are the data-model manager's.
  HandlerController(ProductStringLoader& roProductStringLoader,
                    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~HandlerController() override;
  HandlerController(const HandlerController&) = delete;
  HandlerController& operator=(const HandlerController&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The handlers, or null before the first ProvideAdditionalDataSourceObjects.
  virtual MediaSizeRangeConditionHandler* GetMediaSizeRangeConditionHandler();
  virtual MediaSizeTypeConditionHandler* GetMediaSizeTypeConditionHandler();
  virtual TrayMediaTypeHandler* GetTrayMediaTypeHandler();

  // DataSource. Creates each handler once and appends all of them, in
  // creation order, on every call.
  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) override;
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  OdqSharedPtr<MediaSizeRangeConditionHandler> m_shpoMediaSizeRangeConditionHandler;
  OdqSharedPtr<MediaSizeTypeConditionHandler> m_shpoMediaSizeTypeConditionHandler;
  OdqSharedPtr<TrayMediaTypeHandler> m_shpoTrayMediaTypeHandler;
  [[maybe_unused]] ProductStringLoader* m_pProductStringLoader;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
