#include "PerfectBindingHandler.h"

#include "SourceDataIntegratorInterfaces.h"

PerfectBindingHandler::PerfectBindingHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

PerfectBindingHandler::~PerfectBindingHandler() = default;

void PerfectBindingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The registration on the finished-size collection comes with the finishing handlers.
}

void PerfectBindingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void PerfectBindingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The five registrations of the current settings come with the finishing handlers.
}

void PerfectBindingHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void PerfectBindingHandler::ProcessNotification(const INotification&, unsigned int) {
  // The trim-size synchronisation comes with the finishing handlers; nothing registers yet.
}
