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

namespace {

// The widest media a single print engine takes.
constexpr double kIocSingleEngineMaximumWidthMm = 491.0;

SettingIdentifier IocInstalledOption(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eMember);
}

struct IocObservation {
  DM::tagFeatureEnum eMember;
  unsigned int uiPriority;
};

// In registration order.
constexpr IocObservation kaIocObservations[] = {
    {DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
    {DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
    {DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
    {DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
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
          case DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL:
            ProcessOutputDeliveryUnitChange();
            break;
          case DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL:
            ProcessProductivityPackChange();
            break;
          case DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL:
            ProcessPrintEngineChange();
            break;
          case DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL:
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
      roServices.GetOptionFeature(IocInstalledOption(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
          .GetValue()
          .GetValueEnum();
  if (m_pCapabilitiesIntegrator->IsSupported(
          IocInstalledOption(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL), true, true) &&
      (keUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF || keUnit == DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_PLUS_MFF))
    RemoveMediaCoatingCapabilities();
}

void InstallableOptionsCapabilityHandler::ProcessProductivityPackChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (roServices.GetOptionFeature(IocInstalledOption(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL))
          .GetValue()
          .GetValueEnum() != DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED)
    RemoveMediaNameCapabilities();
}

// Caps rather than sets a maximum that was read: a model whose widest media
// is narrower must not be offered widths up to the engine's limit.
void InstallableOptionsCapabilityHandler::ProcessPrintEngineChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (roServices.GetOptionFeature(IocInstalledOption(DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL))
          .GetValue()
          .GetValueEnum() != DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_SINGLE)
    return;
  const SettingIdentifier koWidth(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION);
  Dimension oLeast;
  Dimension oGreatest;
  const bool kfRead = m_pCapabilitiesIntegrator->GetDimensionRange(koWidth, oLeast, oGreatest, false);
  const Dimension koEngineLimit(kIocSingleEngineMaximumWidthMm, Dimension::UNITS_MMS);
  m_pCapabilitiesIntegrator->AddDimensionRangeCapability(
      koWidth, oLeast, kfRead ? std::min(oGreatest, koEngineLimit) : koEngineLimit);
}

void InstallableOptionsCapabilityHandler::ProcessInserterUnitChange() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  if (!roServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true)) {
    std::vector<ValueId> vInsertMedia;
    m_pCapabilitiesIntegrator->GetSupportedValues(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA),
                                                  vInsertMedia);
    if (std::find(vInsertMedia.begin(), vInsertMedia.end(), ValueId(DM::VAL_MEDIA_POST_FUSER_INSERTER)) !=
        vInsertMedia.end())
      RemoveNamedPaperCapabilities();
    return;
  }
  const SettingIdentifier koInserter = IocInstalledOption(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL);
  if (!m_pCapabilitiesIntegrator->IsSupported(koInserter, true, true) ||
      roServices.GetOptionFeature(koInserter).GetValue().GetValueEnum() != DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED)
    return;
  // The paper is then described by its collection alone.
  for (const SettingIdentifier& kroContext : IocContextsOf(*m_pCapabilitiesIntegrator, DM::FEAT_MEDIA)) {
    OptionFeatureRef oMedia = roServices.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA));
    if (oMedia.GetValue().GetValueEnum() != DM::VAL_MEDIA_POST_FUSER_INSERTER) continue;
    roServices.GetListOfFeatures(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL))
        .SetIsSpecified(true, false);
    oMedia.SetIsSpecified(false, false);
  }
}

void InstallableOptionsCapabilityHandler::RemoveMediaCoatingCapabilities() {
  for (const SettingIdentifier& kroContext :
       IocContextsOf(*m_pCapabilitiesIntegrator, DM::FEAT_MEDIA_SIDES_COATED))
    for (DM::tagFeatureEnum eCoating : {DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_FRONT_COATING,
                                        DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_COATING})
      m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, eCoating));
}

void InstallableOptionsCapabilityHandler::RemoveMediaNameCapabilities() {
  for (const SettingIdentifier& kroContext : IocContextsOf(*m_pCapabilitiesIntegrator, DM::FEAT_MEDIA)) {
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(SettingIdentifier(kroContext, DM::FEAT_MEDIA));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_DESCRIPTION));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_NAMED_PAPER_LIST_ORIGIN));
  }
}

void InstallableOptionsCapabilityHandler::RemoveNamedPaperCapabilities() {
  DataModelFeatureServices& roServices = IocServices(m_pFeatureServices);
  const std::vector<SettingIdentifier> kvContexts =
      IocContextsOf(*m_pCapabilitiesIntegrator, DM::FEAT_USE_MEDIA_BY_NAME);
  const SettingIdentifier koInserter = IocInstalledOption(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL);
  if (m_pCapabilitiesIntegrator->IsSupported(koInserter, true, true) &&
      roServices.GetOptionFeature(koInserter).GetValue().GetValueEnum() == DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED)
    m_bInserterUnitInstalled = true;
  for (const SettingIdentifier& kroContext : kvContexts) {
    const SettingIdentifier koMedia(kroContext, DM::FEAT_MEDIA);
    if (!m_pCapabilitiesIntegrator->IsSupported(koMedia, true, true))
      m_pCapabilitiesIntegrator->RemoveFeatureCapability(
          SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME));
    m_pCapabilitiesIntegrator->RemoveFeatureCapability(
        SettingIdentifier(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
    if (!m_bInserterUnitInstalled) m_pCapabilitiesIntegrator->RemoveFeatureCapability(koMedia);
  }
}
