#include "Lumora9340DefaultGlinterModelHandler.h"

Lumora9340DefaultGlinterModelHandler::Lumora9340DefaultGlinterModelHandler(ProductData* pProductData)
    : m_pProductData(pProductData) {}

Lumora9340DefaultGlinterModelHandler::~Lumora9340DefaultGlinterModelHandler() = default;

void Lumora9340DefaultGlinterModelHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The registration for the defaults comes with the model-specific handlers.
}

void Lumora9340DefaultGlinterModelHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void Lumora9340DefaultGlinterModelHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void Lumora9340DefaultGlinterModelHandler::ProcessNotification(const INotification&, unsigned int) {
  // Acting on the defaults comes with the model-specific handlers; nothing registers yet.
}
