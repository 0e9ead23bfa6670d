#include "MediaNameCapabilitiesHandler.h"

#include "BooleanFeatureRef.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

MediaNameCapabilitiesHandler::MediaNameCapabilitiesHandler() = default;

MediaNameCapabilitiesHandler::~MediaNameCapabilitiesHandler() = default;

void MediaNameCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_ANY, SV::kMedia),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaNameCapabilitiesHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaNameCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

SettingIdentifier MediaNameCapabilitiesHandler::GetMediaColContext(const SettingIdentifier& kroSetting) {
  if (kroSetting.IsFeatJob()) return SettingIdentifier();
  const DM::tagFeatureEnum eLast = kroSetting.GetLeafFeatureEnum();
  SettingIdentifier oContext = kroSetting.GetContextCopy();
  if (eLast != SV::kMedia && eLast != SV::kMediaCol && !oContext.IsFeatJob())
    oContext = oContext.GetContextCopy();
  return oContext;
}

SettingIdentifier MediaNameCapabilitiesHandler::GetMediaColContextFromNotification(
    const FeatureChangeNotification* kpoNotification) {
  return GetMediaColContext(kpoNotification->GetSettingIdWithContext());
}

bool MediaNameCapabilitiesHandler::IsFeatureIdAContextParent(const SettingIdentifier& kroSetting) const {
  return kroSetting.GetFeatureIdByRef().IsContextParentFeature();
}

bool MediaNameCapabilitiesHandler::IsMediaNameSupported(const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(SV::kMedia));
}

bool MediaNameCapabilitiesHandler::IsMediaOrMediaKeyNameSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(SV::kMediaOrMediaKeyName));
}

bool MediaNameCapabilitiesHandler::IsMediaOrMediaKeyNameOriginSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(SV::kNamedPaperListOrigin));
}

bool MediaNameCapabilitiesHandler::IsUseMediaByNameSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(SV::kUseMediaByName));
}

bool MediaNameCapabilitiesHandler::IsFeaturePartOfEffectiveApplicationOrFitToCollection(
    const SettingIdentifier& kroSetting) const {
  if (kroSetting.IsFeatJob()) return false;
  const DM::tagFeatureEnum eLast = kroSetting.GetLeafFeatureEnum();
  return eLast == SV::kEffectiveCol || eLast == SV::kApplicationCol;
}

void MediaNameCapabilitiesHandler::RemoveSupportForFeatureCapabilty(const SettingIdentifier& kroSetting) {
  m_pCapabilitiesIntegrator->RemoveFeatureCapability(kroSetting);
}

void MediaNameCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier koContext = GetMediaColContextFromNotification(&kroChange);
        if (IsFeaturePartOfEffectiveApplicationOrFitToCollection(koContext)) return true;
        const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSets =
            m_pCapabilitiesIntegrator->GetSupportedFeatures(koContext, false);
        if (IsMediaNameSupported(*kshpoSets)) {
          AddSupportForMediaNameRelatedFeatures(*kshpoSets, koContext);
          AddSupportedValuesForMediaOrMediaKeyNameOrigin(koContext);
          AddDefaultValuesForMediaNameRelatedFeatures(koContext);
        } else if (IsFeatureIdAContextParent(koContext)) {
          if (IsMediaOrMediaKeyNameSupported(*kshpoSets))
            RemoveSupportForFeatureCapabilty(SettingIdentifier(koContext, SV::kMediaOrMediaKeyName));
          if (IsMediaOrMediaKeyNameOriginSupported(*kshpoSets))
            RemoveSupportForFeatureCapabilty(SettingIdentifier(koContext, SV::kNamedPaperListOrigin));
          if (IsUseMediaByNameSupported(*kshpoSets))
            RemoveSupportForFeatureCapabilty(SettingIdentifier(koContext, SV::kUseMediaByName));
        }
        return true;
      });
}

void MediaNameCapabilitiesHandler::AddSupportForMediaNameRelatedFeatures(
    const SharedFeatureIdIndexedSets& kroSets, const SettingIdentifier& kroContext) {
  FeatureIdList oFeatures;
  if (!IsUseMediaByNameSupported(kroSets) &&
      m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(kroContext, SV::kMedia), true, true))
    oFeatures.AddFeature(SV::kUseMediaByName);
  if (!IsMediaOrMediaKeyNameSupported(kroSets)) oFeatures.AddFeature(SV::kMediaOrMediaKeyName);
  if (!IsMediaOrMediaKeyNameOriginSupported(kroSets)) oFeatures.AddFeature(SV::kNamedPaperListOrigin);
  if (oFeatures.GetNumberOfFeatures() != 0)
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(kroContext, oFeatures, true);
}

void MediaNameCapabilitiesHandler::AddSupportedValuesForMediaOrMediaKeyNameOrigin(
    const SettingIdentifier& kroContext) {
  m_pCapabilitiesIntegrator->AddOptionsCapability(
      SettingIdentifier(kroContext, SV::kNamedPaperListOrigin),
      {ValueId(SV::kNamedPaperPrinter), ValueId(SV::kNamedPaperUser)}, true);
}

void MediaNameCapabilitiesHandler::AddDefaultValuesForMediaNameRelatedFeatures(
    const SettingIdentifier& kroContext) {
  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  const ListOfFeaturesRef oSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
  const OdqUniquePtr<SettingIdentifier> kapoSupplementalContext =
      oSupplemental.GetAppropriateFeatureForDefaults(kroContext);
  const OdqUniquePtr<SettingIdentifier> kapoDefaultsContext =
      oDefaults.GetAppropriateFeatureForDefaults(kroContext);
  if (!kapoSupplementalContext || !kapoDefaultsContext) return;
  oSupplemental.GetBooleanFeatureFromContext(SettingIdentifier(*kapoSupplementalContext, SV::kUseMediaByName))
      .SetValue(false);
  if (kroContext.IsFeatJob() || kroContext.GetLeafFeatureEnum() != SV::kCoverBackPad) return;
  oDefaults.GetFeatureFromContext(SettingIdentifier(*kapoDefaultsContext, SV::kMediaCol))
      ->SetIsSpecified(true, false);
  oDefaults.GetFeatureFromContext(SettingIdentifier(SV::kPadPrinting, SV::kCoverBackPad))
      ->SetIsSpecified(false, false);
  oDefaults.GetFeatureFromContext(SettingIdentifier(SV::kPadPrinting))->SetIsSpecified(false, false);
}
