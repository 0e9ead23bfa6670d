#pragma once
// Owns the feature and media handlers of one model that the data-model
// manager does not hold itself, creates them the first time the model
// gathers its data sources and hands them over as additional data sources,
// in a fixed creation order (which also orders their observer ids, and so
// their deliveries within one priority). It contributes no data of its own.
// Besides the handing-over, it answers the three media handlers that
// constraint conditions register with; they are null until the handlers
// exist. A slot whose handler class has not joined the system stays empty.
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
  // The handler slots, in declaration order.
  enum HandlerSlotEnum {
    SLOT_EFFECTIVE_CAPABILITIES_HANDLER,
    SLOT_COATING_CAPABILITIES_HANDLER,
    SLOT_EFFECTIVE_MEDIA_TYPE_HANDLER,
    SLOT_CUSTOM_MEDIA_TYPES_SOURCE_HANDLER,
    SLOT_MEDIA_NAME_CAPABILITIES_HANDLER,
    SLOT_FEATURE_CLONING_HANDLER,
    SLOT_USER_DEFINABLE_FEATURES_CHANGED_HANDLER,
    SLOT_EFFECTIVE_COL_REQUIRED_FEATURE_CAPABILITIES_HANDLER,
    SLOT_JTKF_IMPORTED_MEDIA_COL_HANDLER,
    SLOT_JOB_LEVEL_MEDIA_SIZE_HANDLER,
    SLOT_CLEAR_MEDIA_NAME_IF_MEDIA_COL_ATTRIBUTE_CHANGED_HANDLER,
    SLOT_MEDIA_SIZE_RANGE_CONDITION_HANDLER,
    SLOT_MEDIA_SIZE_TYPE_CONDITION_HANDLER,
    SLOT_TRAY_MEDIA_TYPE_HANDLER,
    SLOT_INSTALLABLE_OPTIONS_CAPABILITY_HANDLER,
    SLOT_MEDIA_COATING_CHANGED_SETTINGS_HANDLER,
    SLOT_MEDIA_NAME_CHANGED_SETTINGS_HANDLER,
    SLOT_CUSTOM_SIZE_DIMENSIONS_DEFAULT_HANDLER,
    SLOT_UPDATE_SCALE_VALUE_HANDLER,
    SLOT_PROCESS_PAGE_SIZE_CHANGE_HANDLER,
    SLOT_NAMED_PAPER_IMPORT_EVENT_HANDLER,
    SLOT_CUSTOM_SIZE_EVENT_HANDLER,
    SLOT_JOB_NOTIFICATION_HANDLER,
    SLOT_FIT_TO_NEW_SIZE_CAPABILITIES_HANDLER,
    SLOT_TONER_SAVER_HANDLER,
    SLOT_APP_MEDIA_TYPE_HANDLER,
    SLOT_CUSTOM_MEDIA_TYPES_HANDLER,
    HANDLER_SLOT_COUNT
  };

  // Neither is owned; both are the data-model manager's. The application
  // feature services may be null: the handlers built from them check.
  HandlerController(ProductStringLoader& roProductStringLoader,
                    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  // Releases the handlers in the reverse of the declaration order.
  ~HandlerController() override;
  HandlerController(const HandlerController&) = delete;
  HandlerController& operator=(const HandlerController&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The handlers, or null before the first ProvideAdditionalDataSourceObjects.
  virtual MediaSizeRangeConditionHandler* GetMediaSizeRangeConditionHandler();
  virtual MediaSizeTypeConditionHandler* GetMediaSizeTypeConditionHandler();
  virtual TrayMediaTypeHandler* GetTrayMediaTypeHandler();

  // DataSource. Creates each handler once, in creation order, and appends
  // all of them, in that order, on every call.
  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) override;
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The handler of a slot (its data-source part), null while it has none.
  DataSource* GetHandler(HandlerSlotEnum eSlot) const { return m_ashpoHandlers[eSlot].get(); }

 private:
  OdqSharedPtr<DataSource> m_ashpoHandlers[HANDLER_SLOT_COUNT];
  ProductStringLoader* m_pProductStringLoader;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
