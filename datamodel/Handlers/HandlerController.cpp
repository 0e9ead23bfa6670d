#include "HandlerController.h"

#include <iterator>

#include "AppMediaTypeHandler.h"
#include "ApplicationFeatureServicesBase.h"
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "CoatingCapabilitiesHandler.h"
#include "CustomMediaTypesHandler.h"
#include "CustomMediaTypesSourceHandler.h"
#include "CustomSizeDimensionsDefaultHandler.h"
#include "EffectiveCapabilitiesHandler.h"
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"
#include "EffectiveMediaTypeHandler.h"
#include "JtkfImportedMediaColHandler.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaNameChangedSettingsHandler.h"
#include "CustomSizeEventHandler.h"
#include "FeatureCloningHandler.h"
#include "FitToNewSizeCapabilitiesHandler.h"
#include "InstallableOptionsCapabilityHandler.h"
#include "JobNotificationHandler.h"
#include "JobLevelMediaSizeHandler.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "NamedPaperImportEventHandler.h"
#include "ProcessPageSizeChangeHandler.h"
#include "TonerSaverHandler.h"
#include "TrayMediaTypeHandler.h"
#include "UpdateScaleValueHandler.h"
#include "UserDefinableFeaturesChangedHandler.h"

namespace {

typedef DataSource* (*ControllerHandlerFactory)(ProductStringLoader& roLoader,
                                                ApplicationFeatureServicesBase* pServices);

template <class HandlerT>
DataSource* MakeControllerHandlerWithNothing(ProductStringLoader&, ApplicationFeatureServicesBase*) {
  return new HandlerT();
}

template <class HandlerT>
DataSource* MakeControllerHandlerWithServices(ProductStringLoader&, ApplicationFeatureServicesBase* pServices) {
  return new HandlerT(pServices);
}

DataSource* MakeControllerCustomSizeEventHandler(ProductStringLoader& roLoader,
                                                 ApplicationFeatureServicesBase* pServices) {
  return new CustomSizeEventHandler(roLoader, pServices);
}

// Without services (a model built for a query) there is no printer to read the source from.
DataSource* MakeControllerCustomMediaTypesSourceHandler(ProductStringLoader&,
                                                        ApplicationFeatureServicesBase* pServices) {
  return new CustomMediaTypesSourceHandler(pServices ? pServices->GetPrinterHandle() : INVALID_HANDLE_VALUE);
}

DataSource* MakeControllerTonerSaverHandler(ProductStringLoader&, ApplicationFeatureServicesBase* pServices) {
  return new TonerSaverHandler(pServices ? pServices->GetProductData() : nullptr);
}

struct ControllerHandlerCreation {
  HandlerController::HandlerSlotEnum eSlot;
  // Null for a handler whose class has not joined the system yet.
  ControllerHandlerFactory pfnCreate;
};

// The creation order, which is also the order of the model's data sources.
constexpr ControllerHandlerCreation kaControllerHandlerCreationOrder[] = {
    {HandlerController::SLOT_EFFECTIVE_CAPABILITIES_HANDLER, &MakeControllerHandlerWithNothing<EffectiveCapabilitiesHandler>},
    {HandlerController::SLOT_COATING_CAPABILITIES_HANDLER, &MakeControllerHandlerWithNothing<CoatingCapabilitiesHandler>},
    {HandlerController::SLOT_EFFECTIVE_MEDIA_TYPE_HANDLER, &MakeControllerHandlerWithNothing<EffectiveMediaTypeHandler>},
    {HandlerController::SLOT_CUSTOM_MEDIA_TYPES_SOURCE_HANDLER, &MakeControllerCustomMediaTypesSourceHandler},
    {HandlerController::SLOT_CUSTOM_MEDIA_TYPES_HANDLER, &MakeControllerHandlerWithNothing<CustomMediaTypesHandler>},
    {HandlerController::SLOT_MEDIA_NAME_CAPABILITIES_HANDLER, &MakeControllerHandlerWithNothing<MediaNameCapabilitiesHandler>},
    {HandlerController::SLOT_FEATURE_CLONING_HANDLER, &MakeControllerHandlerWithNothing<FeatureCloningHandler>},
    {HandlerController::SLOT_USER_DEFINABLE_FEATURES_CHANGED_HANDLER,
     &MakeControllerHandlerWithNothing<UserDefinableFeaturesChangedHandler>},
    {HandlerController::SLOT_EFFECTIVE_COL_REQUIRED_FEATURE_CAPABILITIES_HANDLER,
     &MakeControllerHandlerWithServices<EffectiveColRequiredFeatureCapabilitiesHandler>},
    {HandlerController::SLOT_JTKF_IMPORTED_MEDIA_COL_HANDLER, &MakeControllerHandlerWithNothing<JtkfImportedMediaColHandler>},
    {HandlerController::SLOT_JOB_LEVEL_MEDIA_SIZE_HANDLER, &MakeControllerHandlerWithNothing<JobLevelMediaSizeHandler>},
    {HandlerController::SLOT_CLEAR_MEDIA_NAME_IF_MEDIA_COL_ATTRIBUTE_CHANGED_HANDLER, &MakeControllerHandlerWithNothing<ClearMediaNameIfMediaColAttributeChangedHandler>},
    {HandlerController::SLOT_MEDIA_SIZE_RANGE_CONDITION_HANDLER,
     &MakeControllerHandlerWithServices<MediaSizeRangeConditionHandler>},
    {HandlerController::SLOT_MEDIA_SIZE_TYPE_CONDITION_HANDLER,
     &MakeControllerHandlerWithServices<MediaSizeTypeConditionHandler>},
    {HandlerController::SLOT_TRAY_MEDIA_TYPE_HANDLER, &MakeControllerHandlerWithServices<TrayMediaTypeHandler>},
    {HandlerController::SLOT_INSTALLABLE_OPTIONS_CAPABILITY_HANDLER,
     &MakeControllerHandlerWithNothing<InstallableOptionsCapabilityHandler>},
    {HandlerController::SLOT_MEDIA_COATING_CHANGED_SETTINGS_HANDLER,
     &MakeControllerHandlerWithNothing<MediaCoatingChangedSettingsHandler>},
    {HandlerController::SLOT_MEDIA_NAME_CHANGED_SETTINGS_HANDLER, &MakeControllerHandlerWithNothing<MediaNameChangedSettingsHandler>},
    {HandlerController::SLOT_CUSTOM_SIZE_DIMENSIONS_DEFAULT_HANDLER,
     &MakeControllerHandlerWithServices<CustomSizeDimensionsDefaultHandler>},
    {HandlerController::SLOT_UPDATE_SCALE_VALUE_HANDLER, &MakeControllerHandlerWithServices<UpdateScaleValueHandler>},
    {HandlerController::SLOT_PROCESS_PAGE_SIZE_CHANGE_HANDLER,
     &MakeControllerHandlerWithServices<ProcessPageSizeChangeHandler>},
    {HandlerController::SLOT_NAMED_PAPER_IMPORT_EVENT_HANDLER,
     &MakeControllerHandlerWithServices<NamedPaperImportEventHandler>},
    {HandlerController::SLOT_CUSTOM_SIZE_EVENT_HANDLER, &MakeControllerCustomSizeEventHandler},
    {HandlerController::SLOT_JOB_NOTIFICATION_HANDLER, &MakeControllerHandlerWithNothing<JobNotificationHandler>},
    {HandlerController::SLOT_FIT_TO_NEW_SIZE_CAPABILITIES_HANDLER, &MakeControllerHandlerWithNothing<FitToNewSizeCapabilitiesHandler>},
    {HandlerController::SLOT_APP_MEDIA_TYPE_HANDLER, &MakeControllerHandlerWithServices<AppMediaTypeHandler>},
    {HandlerController::SLOT_TONER_SAVER_HANDLER, &MakeControllerTonerSaverHandler},
};
static_assert(std::size(kaControllerHandlerCreationOrder) == HandlerController::HANDLER_SLOT_COUNT);

}  // namespace

HandlerController::HandlerController(ProductStringLoader& roProductStringLoader,
                                     ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pProductStringLoader(&roProductStringLoader),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

HandlerController::~HandlerController() {
  for (int i = HANDLER_SLOT_COUNT - 1; i >= 0; --i) m_ashpoHandlers[i] = OdqSharedPtr<DataSource>();
}

void HandlerController::ProcessNotification(const INotification&, unsigned int) {}

MediaSizeRangeConditionHandler* HandlerController::GetMediaSizeRangeConditionHandler() {
  return static_cast<MediaSizeRangeConditionHandler*>(GetHandler(SLOT_MEDIA_SIZE_RANGE_CONDITION_HANDLER));
}

MediaSizeTypeConditionHandler* HandlerController::GetMediaSizeTypeConditionHandler() {
  return static_cast<MediaSizeTypeConditionHandler*>(GetHandler(SLOT_MEDIA_SIZE_TYPE_CONDITION_HANDLER));
}

TrayMediaTypeHandler* HandlerController::GetTrayMediaTypeHandler() {
  return static_cast<TrayMediaTypeHandler*>(GetHandler(SLOT_TRAY_MEDIA_TYPE_HANDLER));
}

void HandlerController::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) {
  for (const ControllerHandlerCreation& kroCreation : kaControllerHandlerCreationOrder) {
    if (kroCreation.pfnCreate == nullptr) continue;
    OdqSharedPtr<DataSource>& rshpoHandler = m_ashpoHandlers[kroCreation.eSlot];
    if (!rshpoHandler)
      rshpoHandler = OdqSharedPtr<DataSource>(
          kroCreation.pfnCreate(*m_pProductStringLoader, m_pApplicationFeatureServicesBase));
    rvpoAdditionalSources.push_back(rshpoHandler.get());
  }
}

void HandlerController::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void HandlerController::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void HandlerController::UpdateCurrentSettings(FeatureServices&) {}
