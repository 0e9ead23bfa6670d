#include "InstallableOptionsCapabilityHandler.h"

#include <algorithm>
#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "Dimension.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

namespace {

constexpr DM::tagFeatureEnum kIocInsertSheet = DM::FEAT_INSERT_SHEET;

constexpr DM::tagValueEnum kIocPostFuserInserter = DM::VAL_POST_FUSER_INSERTER;
constexpr DM::tagValueEnum kIocInserterNotInstalled = DM::VAL_NOT_INSTALLED_8300;
constexpr DM::tagValueEnum kIocInserterInstalled = DM::VAL_INSTALLED_8301;
constexpr DM::tagValueEnum kIocSingleEngine = DM::VAL_SINGLE;
constexpr DM::tagValueEnum kIocProductivityPackInstalled = DM::VAL_INSTALLED_8681;
constexpr DM::tagValueEnum kIocProfessionalMff = DM::VAL_PROFESSIONAL_MFF;
constexpr DM::tagValueEnum kIocProfessionalPlusMff = DM::VAL_PROFESSIONAL_PLUS_MFF;

// The widest media a single print engine takes.
constexpr double kIocSingleEngineMaximumWidthMm = 491.0;

SettingIdentifier IocInstalledOption(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(SV::kInstallableOptionsActualCol, eMember);
}

struct IocObservation {
  DM::tagFeatureEnum eMember;
  unsigned int uiPriority;
};

// In registration order.
constexpr IocObservation kaIocObservations[] = {
    {SV::kInserterUnitActual, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {SV::kOutputDeliveryUnitActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
    {SV::kProductivityPackActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
    {SV::kPrintEngineActual, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
};

DataModelFeatureServices& IocServices(FeatureServices* pFeatureServices) {
  return dynamic_cast<DataModelFeatureServices&>(*pFeatureServices);
}

std::vector<SettingIdentifier> IocContextsOf(ICapabilitiesIntegrator& roCapabilities,
                                             DM::tagFeatureEnum eFeature) {
  std::vector<SettingIdentifier> vContexts;
  roCapabilities.GetAllSupportedContextsForFeature(FeatureId(eFeature), vContexts);
  return vContexts;
}

}  // namespace

InstallableOptionsCapabilityHandler::InstallableOptionsCapabilityHandler() = default;

InstallableOptionsCapabilityHandler::~InstallableOptionsCapabilityHandler() = default;

void InstallableOptionsCapabilityHandler::Observe(DataModelObserverInterfaces& roObserverInterfaces,
                                                  bool fRegister) {
  for (const IocObservation& kro : kaIocObservations) {
    if (fRegister)
      roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                            IocInstalledOption(kro.eMember), kro.uiPriority);
    else
      roObserverInterfaces.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                              IocInstalledOption(kro.eMember), kro.uiPriority);
  }
}

void InstallableOptionsCapabilityHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  Observe(roObserverInterfaces, true);
}

void InstallableOptionsCapabilityHandler::UnregisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  Observe(roObserverInterfaces, false);
}

void InstallableOptionsCapabilityHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void InstallableOptionsCapabilityHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void InstallableOptionsCapabilityHandler::ProcessNotification(const INotification& kroNotification,
                                                              unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr ||
      dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices) == nullptr)
    return;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        switch (static_cast<int32_t>(kroChange.GetSettingIdWithContext().GetLeafFeatureEnum())) {
          case SV::kOutputDeliveryUnitActual:
            ProcessOutputDeliveryUnitChange();
            break;
          case SV::kProductivityPackActual:
            ProcessProductivityPackChange();
            break;
          case SV::kPrintEngineActual:
            ProcessPrintEngineChange();
            break;
          case SV::kInserterUnitActual:
            ProcessInserterUnitChange();
            break;
          default:
            break;
        }
        return true;
      });
}

void InstallableOptionsCapabilityHandler::ProcessOutputDeliveryUnitChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  const DM::tagValueEnum keUnit =
      roServices.GetOptionFeature(IocInstalledOption(SV::kOutputDeliveryUnitActual))
          .GetValue()
          .GetValueEnum();
  if (m_pCapabilitiesIntegrator->IsSupported(IocInstalledOption(SV::kProductivityPackActual), true, true) &&
      (keUnit == kIocProfessionalMff || keUnit == kIocProfessionalPlusMff))
    RemoveMediaCoatingCapabilities();
}

void InstallableOptionsCapabilityHandler::ProcessProductivityPackChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (roServices.GetOptionFeature(IocInstalledOption(SV::kProductivityPackActual))
          .GetValue()
          .GetValueEnum() != kIocProductivityPackInstalled)
    RemoveMediaNameCapabilities();
}

// Caps rather than sets a maximum that was read: a model whose widest media
// is narrower must not be offered widths up to the engine's limit.
void InstallableOptionsCapabilityHandler::ProcessPrintEngineChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (roServices.GetOptionFeature(IocInstalledOption(SV::kPrintEngineActual)).GetValue().GetValueEnum() !=
      kIocSingleEngine)
    return;
  const SettingIdentifier koWidth(SV::kMediaCol, SV::kMediaSize, SV::kXDimension);
  Dimension oLeast;
  Dimension oGreatest;
  const bool kfRead = m_pCapabilitiesIntegrator->GetDimensionRange(koWidth, oLeast, oGreatest, false);
  const Dimension koEngineLimit(kIocSingleEngineMaximumWidthMm, Dimension::UNITS_MMS);
  m_pCapabilitiesIntegrator->AddDimensionRangeCapability(
      koWidth, oLeast, kfRead ? std::min(oGreatest, koEngineLimit) : koEngineLimit);
}

void InstallableOptionsCapabilityHandler::ProcessInserterUnitChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (!roServices.IsFeatureSupported(SettingIdentifier(SV::kPaperCatalog), true)) {
    std::vector<ValueId> vInsertMedia;
    m_pCapabilitiesIntegrator->GetSupportedValues(SettingIdentifier(kIocInsertSheet, SV::kMedia),
                                                  vInsertMedia);
    if (std::find(vInsertMedia.begin(), vInsertMedia.end(), ValueId(kIocPostFuserInserter)) !=
        vInsertMedia.end())
      RemoveNamedPaperCapabilities();
    return;
  }
  const SettingIdentifier koInserter = IocInstalledOption(SV::kInserterUnitActual);
  if (!m_pCapabilitiesIntegrator->IsSupported(koInserter, true, true) ||
      roServices.GetOptionFeature(koInserter).GetValue().GetValueEnum() != kIocInserterNotInstalled)
    return;
  // The paper is then described by its collection alone.
  for (const SettingIdentifier& kroContext : IocContextsOf(*m_pCapabilitiesIntegrator, SV::kMedia)) {
    OptionFeatureRef oMedia = roServices.GetOptionFeature(SettingIdentifier(kroContext, SV::kMedia));
    if (oMedia.GetValue().GetValueEnum() != kIocPostFuserInserter) continue;
    roServices.GetListOfFeatures(SettingIdentifier(kroContext, SV::kMediaCol)).SetIsSpecified(true, false);
    oMedia.SetIsSpecified(false, false);
  }
}

void InstallableOptionsCapabilityHandler::RemoveMediaCoatingCapabilities() {
  for (const SettingIdentifier& kroContext : IocContextsOf(*m_pCapabilitiesIntegrator, SV::kMediaSidesCoated))
    for (DM::tagFeatureEnum eCoating :
         {SV::kMediaSidesCoated, SV::kMediaFrontCoating, SV::kMediaBackCoating, SV::kMediaCoating})
      m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, eCoating));
}

void InstallableOptionsCapabilityHandler::RemoveMediaNameCapabilities() {
  for (const SettingIdentifier& kroContext : IocContextsOf(*m_pCapabilitiesIntegrator, SV::kMedia)) {
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, SV::kMedia));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, SV::kMediaCol, SV::kMediaKey));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, SV::kMediaCol, SV::kMediaDescription));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, SV::kUseMediaByName));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, SV::kMediaOrMediaKeyName));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, SV::kNamedPaperListOrigin));
  }
}

void InstallableOptionsCapabilityHandler::RemoveNamedPaperCapabilities() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  const std::vector<SettingIdentifier> kvContexts =
      IocContextsOf(*m_pCapabilitiesIntegrator, SV::kUseMediaByName);
  const SettingIdentifier koInserter = IocInstalledOption(SV::kInserterUnitActual);
  if (m_pCapabilitiesIntegrator->IsSupported(koInserter, true, true) &&
      roServices.GetOptionFeature(koInserter).GetValue().GetValueEnum() == kIocInserterInstalled)
    m_bInserterUnitInstalled = true;
  for (const SettingIdentifier& kroContext : kvContexts) {
    const SettingIdentifier koMedia(kroContext, SV::kMedia);
    if (!m_pCapabilitiesIntegrator->IsSupported(koMedia, true, true))
      m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, SV::kUseMediaByName));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, SV::kMediaOrMediaKeyName));
    if (!m_bInserterUnitInstalled) m_pCapabilitiesIntegrator->RemoveFeatureCapability(koMedia);
  }
}
