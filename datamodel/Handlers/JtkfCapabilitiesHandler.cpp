#include "JtkfCapabilitiesHandler.h"

JtkfCapabilitiesHandler::JtkfCapabilitiesHandler(ProductData* pProductData) : m_pProductData(pProductData) {}

JtkfCapabilitiesHandler::~JtkfCapabilitiesHandler() = default;

void JtkfCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void JtkfCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  (void)m_pProductData;
  // The job-ticket capabilities follow once the integrator interfaces are declared.
}

void JtkfCapabilitiesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void JtkfCapabilitiesHandler::UpdateCurrentSettings(FeatureServices&) {}

void JtkfCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
