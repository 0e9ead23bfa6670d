#include "JobTypeHandler.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kJobType = static_cast<DM::tagFeatureEnum>(36);
constexpr DM::tagFeatureEnum kSecureSavedJob = static_cast<DM::tagFeatureEnum>(38);
constexpr DM::tagFeatureEnum kSaveLocation = static_cast<DM::tagFeatureEnum>(66);
constexpr DM::tagFeatureEnum kJobHoldUntil = static_cast<DM::tagFeatureEnum>(153);
constexpr DM::tagFeatureEnum kJobSaveDisposition = static_cast<DM::tagFeatureEnum>(202);
constexpr DM::tagFeatureEnum kSaveInfo = static_cast<DM::tagFeatureEnum>(203);
constexpr DM::tagFeatureEnum kFormSave = static_cast<DM::tagFeatureEnum>(204);
constexpr DM::tagFeatureEnum kFaxOutCol = static_cast<DM::tagFeatureEnum>(332);
constexpr DM::tagFeatureEnum kJobPrintWithSavedJobs = static_cast<DM::tagFeatureEnum>(636);
constexpr DM::tagFeatureEnum kJobPassword = static_cast<DM::tagFeatureEnum>(638);
constexpr DM::tagFeatureEnum kProofPrint = static_cast<DM::tagFeatureEnum>(642);
constexpr DM::tagFeatureEnum kJobHoldUntilTime = static_cast<DM::tagFeatureEnum>(827);
constexpr DM::tagFeatureEnum kSaveLocationMailboxNumber = static_cast<DM::tagFeatureEnum>(839);
constexpr DM::tagFeatureEnum kJobPasswordOverride = static_cast<DM::tagFeatureEnum>(960);
constexpr DM::tagFeatureEnum kJobPasswordBackup = static_cast<DM::tagFeatureEnum>(965);

constexpr DM::tagValueEnum kNormalPrint = static_cast<DM::tagValueEnum>(7890);
constexpr DM::tagValueEnum kSecurePrint = static_cast<DM::tagValueEnum>(7891);
constexpr DM::tagValueEnum kDelayedPrint = static_cast<DM::tagValueEnum>(7893);
constexpr DM::tagValueEnum kFax = static_cast<DM::tagValueEnum>(7894);
constexpr DM::tagValueEnum kSave = static_cast<DM::tagValueEnum>(7895);
constexpr DM::tagValueEnum kPersonalPrint = static_cast<DM::tagValueEnum>(7897);
constexpr DM::tagValueEnum kPersonalSavedPrint = static_cast<DM::tagValueEnum>(7898);
constexpr DM::tagValueEnum kProofPrintJob = static_cast<DM::tagValueEnum>(7899);
constexpr DM::tagValueEnum kSavedPrint = static_cast<DM::tagValueEnum>(7900);
constexpr DM::tagValueEnum kPrintWith = static_cast<DM::tagValueEnum>(7901);
constexpr DM::tagValueEnum kHoldJob = static_cast<DM::tagValueEnum>(7902);
constexpr DM::tagValueEnum kCreateBackgroundForm = static_cast<DM::tagValueEnum>(7903);
constexpr DM::tagValueEnum kNone = static_cast<DM::tagValueEnum>(7904);
constexpr DM::tagValueEnum kIndefinite = static_cast<DM::tagValueEnum>(7090);
constexpr DM::tagValueEnum kPersonalRelease = static_cast<DM::tagValueEnum>(7092);

bool Contains(const std::vector<ValueId>& krvValues, DM::tagValueEnum eValue) {
  for (const ValueId& kroValue : krvValues)
    if (kroValue.GetValueEnum() == eValue) return true;
  return false;
}

}  // namespace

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
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  AddJobTypeCapabilities(roCapabilities);
  AddCompanionFeatures(roCapabilities);
}

void JobTypeHandler::AddJobTypeCapabilities(ICapabilitiesIntegrator& roCapabilities) {
  auto Supported = [&roCapabilities](const SettingIdentifier& kroSetting) {
    return roCapabilities.IsSupported(kroSetting, true, true);
  };
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(kJobType), true);
  std::vector<ValueId> vTypes{ValueId(kNormalPrint), ValueId(kNone)};
  if (Supported(SettingIdentifier(kJobPassword))) vTypes.emplace_back(kSecurePrint);
  if (Supported(SettingIdentifier(kProofPrint))) vTypes.emplace_back(kProofPrintJob);
  if (Supported(SettingIdentifier(kJobHoldUntilTime))) vTypes.emplace_back(kDelayedPrint);
  if (Supported(SettingIdentifier(kFaxOutCol))) vTypes.emplace_back(kFax);
  if (Supported(SettingIdentifier(kJobSaveDisposition))) {
    if (Supported(SettingIdentifier(kJobSaveDisposition, kSaveInfo, kSaveLocationMailboxNumber)))
      vTypes.emplace_back(kSave);
    else if (Supported(SettingIdentifier(kJobSaveDisposition, kSaveInfo, kSaveLocation)))
      vTypes.emplace_back(kSavedPrint);
    else  // The two product codes that offer no personal saved print come with the job-type work.
      vTypes.emplace_back(kPersonalSavedPrint);
  }
  if (Supported(SettingIdentifier(kJobHoldUntil))) {
    std::vector<ValueId> vHolds;
    roCapabilities.GetSupportedValues(SettingIdentifier(kJobHoldUntil), vHolds);
    if (Contains(vHolds, kPersonalRelease))
      vTypes.emplace_back(kPersonalPrint);
    else if (Contains(vHolds, kIndefinite))
      vTypes.emplace_back(kHoldJob);
  }
  if (Supported(SettingIdentifier(kJobPrintWithSavedJobs))) vTypes.emplace_back(kPrintWith);
  if (Supported(SettingIdentifier(kFormSave))) vTypes.emplace_back(kCreateBackgroundForm);
  roCapabilities.AddOptionsCapability(SettingIdentifier(kJobType), vTypes, false);
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(kJobType))
      .SetValue(ValueId(kNormalPrint), true, false);
}

void JobTypeHandler::AddCompanionFeatures(ICapabilitiesIntegrator& roCapabilities) {
  FeatureIdList oCompanions;
  const bool fSecureSavedJob = roCapabilities.IsSupported(
      SettingIdentifier(kJobSaveDisposition, kSaveInfo, kSaveLocationMailboxNumber), true, true);
  if (fSecureSavedJob) oCompanions.AddFeature(kSecureSavedJob);
  if (roCapabilities.IsSupported(SettingIdentifier(kJobPassword), true, true)) {
    oCompanions.AddFeature(kJobPasswordOverride);
    oCompanions.AddFeature(kJobPasswordBackup);
  }
  if (oCompanions.GetNumberOfFeatures() == 0) return;
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oCompanions, true);
  if (fSecureSavedJob)
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetBooleanFeature(FeatureId(kSecureSavedJob))
        .SetValue(true);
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
