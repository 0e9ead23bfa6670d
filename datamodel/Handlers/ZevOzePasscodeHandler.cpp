#include "ZevOzePasscodeHandler.h"

ZevOzePasscodeHandler::ZevOzePasscodeHandler(ProductData* pProductData) : m_pProductData(pProductData) {}

ZevOzePasscodeHandler::~ZevOzePasscodeHandler() = default;

void ZevOzePasscodeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The registration for the defaults comes with the model-specific handlers.
}

void ZevOzePasscodeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void ZevOzePasscodeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ZevOzePasscodeHandler::ProcessNotification(const INotification&, unsigned int) {
  // Acting on the defaults comes with the model-specific handlers; nothing registers yet.
}
