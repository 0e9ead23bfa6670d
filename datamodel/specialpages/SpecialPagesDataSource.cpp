#include "SpecialPagesDataSource.h"

SpecialPagesDataSource::SpecialPagesDataSource() = default;

SpecialPagesDataSource::~SpecialPagesDataSource() = default;

void SpecialPagesDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The capability and upgrade observations come with the special pages work.
}

void SpecialPagesDataSource::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void SpecialPagesDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

// No registration is removed: the cover observations stay for the life of the model.
void SpecialPagesDataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void SpecialPagesDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // Moving the observations to the current values comes with the special pages work.
}

void SpecialPagesDataSource::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void SpecialPagesDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  // The one-or-more flags come with the special pages work.
}

void SpecialPagesDataSource::ProcessNotification(const INotification&, unsigned int) {
  // Publishing the features and the upgrade come with the special pages work; nothing registers yet.
}
