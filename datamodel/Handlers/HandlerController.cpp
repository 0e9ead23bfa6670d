#include "HandlerController.h"

#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "TrayMediaTypeHandler.h"

HandlerController::HandlerController(ProductStringLoader& roProductStringLoader,
                                     ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pProductStringLoader(&roProductStringLoader),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

HandlerController::~HandlerController() = default;

void HandlerController::ProcessNotification(const INotification&, unsigned int) {}

MediaSizeRangeConditionHandler* HandlerController::GetMediaSizeRangeConditionHandler() {
  return m_shpoMediaSizeRangeConditionHandler.get();
}

MediaSizeTypeConditionHandler* HandlerController::GetMediaSizeTypeConditionHandler() {
  return m_shpoMediaSizeTypeConditionHandler.get();
}

TrayMediaTypeHandler* HandlerController::GetTrayMediaTypeHandler() { return m_shpoTrayMediaTypeHandler.get(); }

namespace {

template <class HandlerT>
void CreateOnceAndAppend(OdqSharedPtr<HandlerT>& rshpoHandler, ApplicationFeatureServicesBase* pApplicationServices,
                         std::vector<DataSource*>& rvpoSources) {
  if (!rshpoHandler) rshpoHandler = OdqSharedPtr<HandlerT>(new HandlerT(pApplicationServices));
  rvpoSources.push_back(rshpoHandler.get());
}

}  // namespace

void HandlerController::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) {
  // The handlers of the media, feature and special-page work join here in
  // their creation order as they are built.
  CreateOnceAndAppend(m_shpoMediaSizeRangeConditionHandler, m_pApplicationFeatureServicesBase, rvpoAdditionalSources);
  CreateOnceAndAppend(m_shpoMediaSizeTypeConditionHandler, m_pApplicationFeatureServicesBase, rvpoAdditionalSources);
  CreateOnceAndAppend(m_shpoTrayMediaTypeHandler, m_pApplicationFeatureServicesBase, rvpoAdditionalSources);
}

void HandlerController::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void HandlerController::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void HandlerController::UpdateCurrentSettings(FeatureServices&) {}
