#include "UpgradeImportedDataHandler.h"

UpgradeImportedDataHandler::UpgradeImportedDataHandler() = default;

UpgradeImportedDataHandler::~UpgradeImportedDataHandler() = default;

void UpgradeImportedDataHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The upgrade registrations of the defaults come with the upgrade work.
}

void UpgradeImportedDataHandler::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void UpgradeImportedDataHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UpgradeImportedDataHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The upgrade registrations of the current settings come with the upgrade work.
}

void UpgradeImportedDataHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void UpgradeImportedDataHandler::UpdateCurrentSettings(FeatureServices&) {}

void UpgradeImportedDataHandler::ProcessNotification(const INotification&, unsigned int) {
  // The upgrade rules come with the upgrade work; nothing registers yet.
}
