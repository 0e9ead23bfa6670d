#include "ResolutionHandler.h"

ResolutionHandler::ResolutionHandler() = default;

ResolutionHandler::~ResolutionHandler() = default;

void ResolutionHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  // The six capability and default observations come with the resolution work.
}

void ResolutionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void ResolutionHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The two current-settings observations come with the resolution work.
}

void ResolutionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ResolutionHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // Withdrawing the capability observations comes with their registration.
}

void ResolutionHandler::ProcessNotification(const INotification&, unsigned int) {
  // The resolution synchronisation comes with the resolution work; nothing registers yet.
}
