#include "PrintWith.h"

#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kJobPrintWithSavedJobs = static_cast<DM::tagFeatureEnum>(636);
constexpr DM::tagFeatureEnum kPersonalSavedJobs = static_cast<DM::tagFeatureEnum>(461);
constexpr DM::tagFeatureEnum kSharedSavedJobs = static_cast<DM::tagFeatureEnum>(462);
constexpr DM::tagFeatureEnum kSavedJobKey = static_cast<DM::tagFeatureEnum>(464);

}  // namespace

PrintWith::PrintWith() = default;

PrintWith::~PrintWith() = default;

void PrintWith::ProcessNotification(const INotification&, unsigned int) {
  // Offering "print-with" and the stored-jobs download come with the device interface work.
}

void PrintWith::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(kJobPrintWithSavedJobs), true, true)) return;
  FeatureIdList oLists;
  oLists.AddFeature(kPersonalSavedJobs);
  oLists.AddFeature(kSharedSavedJobs);
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(), oLists, true);
  for (DM::tagFeatureEnum eList : {kPersonalSavedJobs, kSharedSavedJobs})
    m_pCapabilitiesIntegrator->AddSupportedFeatureCapability(SettingIdentifier(eList), FeatureId(kSavedJobKey), true);
}

void PrintWith::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The registrations on the device connection and the hard disk come with the device interface work.
}

void PrintWith::UpdateCurrentSettings(FeatureServices& roFeatureServices) { m_pFeatureServices = &roFeatureServices; }
