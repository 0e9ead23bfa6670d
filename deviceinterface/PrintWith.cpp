#include "PrintWith.h"

PrintWith::PrintWith() = default;

PrintWith::~PrintWith() = default;

void PrintWith::ProcessNotification(const INotification&, unsigned int) {
  // Offering "print-with" and the stored-jobs download come with the device interface work.
}

void PrintWith::IntegrateSourceData(SourceDataIntegratorInterfaces&) {
  // The stored-job features follow once the integrator interfaces are declared.
}

void PrintWith::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The registrations on the device connection and the hard disk come with the device interface work.
}

void PrintWith::UpdateCurrentSettings(FeatureServices& roFeatureServices) { m_pFeatureServices = &roFeatureServices; }
