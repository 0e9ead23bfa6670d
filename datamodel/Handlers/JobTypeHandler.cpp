#include "JobTypeHandler.h"

JobTypeHandler::JobTypeHandler() = default;

JobTypeHandler::~JobTypeHandler() = default;

void JobTypeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The upgrade and value-change registrations of the defaults come with the job-type work.
}

void JobTypeHandler::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void JobTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  // The job-type capabilities and their companion features come with the job-type work.
}

void JobTypeHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The registrations of the current settings come with the job-type work.
}

void JobTypeHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void JobTypeHandler::UpdateCurrentSettings(FeatureServices&) {}

void JobTypeHandler::ProcessNotification(const INotification&, unsigned int) {
  // The hold-until synchronisation comes with the job-type work; nothing registers yet.
}
