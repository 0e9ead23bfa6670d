#include "DFAFinisherProfileHandler.h"

DFAFinisherProfileHandler::DFAFinisherProfileHandler() = default;

DFAFinisherProfileHandler::~DFAFinisherProfileHandler() = default;

void DFAFinisherProfileHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The two registrations on the finishing templates come with the finishing handlers.
}

void DFAFinisherProfileHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void DFAFinisherProfileHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void DFAFinisherProfileHandler::ProcessNotification(const INotification&, unsigned int) {
  // Rebuilding the profiles comes with the finishing handlers; nothing registers yet.
}
