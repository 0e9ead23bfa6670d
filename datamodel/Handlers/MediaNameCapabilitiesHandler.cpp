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

MediaNameCapabilitiesHandler::MediaNameCapabilitiesHandler() = default;

MediaNameCapabilitiesHandler::~MediaNameCapabilitiesHandler() = default;

void MediaNameCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA),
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
  if (eLast != DM::FEAT_MEDIA && eLast != DM::FEAT_MEDIA_COL && !oContext.IsFeatJob())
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
  return kroSets.IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA));
}

bool MediaNameCapabilitiesHandler::IsMediaOrMediaKeyNameSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
}

bool MediaNameCapabilitiesHandler::IsMediaOrMediaKeyNameOriginSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(DM::FEAT_NAMED_PAPER_LIST_ORIGIN));
}

bool MediaNameCapabilitiesHandler::IsUseMediaByNameSupported(
    const SharedFeatureIdIndexedSets& kroSets) const {
  return kroSets.IsFeatureIdInAnySet(FeatureId(DM::FEAT_USE_MEDIA_BY_NAME));
}

bool MediaNameCapabilitiesHandler::IsFeaturePartOfEffectiveApplicationOrFitToCollection(
    const SettingIdentifier& kroSetting) const {
  if (kroSetting.IsFeatJob()) return false;
  const DM::tagFeatureEnum eLast = kroSetting.GetLeafFeatureEnum();
  return eLast == DM::FEAT_EFFECTIVE_COL || eLast == DM::FEAT_APPLICATION_COL;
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
            RemoveSupportForFeatureCapabilty(
                SettingIdentifier(koContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
          if (IsMediaOrMediaKeyNameOriginSupported(*kshpoSets))
            RemoveSupportForFeatureCapabilty(
                SettingIdentifier(koContext, DM::FEAT_NAMED_PAPER_LIST_ORIGIN));
          if (IsUseMediaByNameSupported(*kshpoSets))
            RemoveSupportForFeatureCapabilty(SettingIdentifier(koContext, DM::FEAT_USE_MEDIA_BY_NAME));
        }
        return true;
      });
}

void MediaNameCapabilitiesHandler::AddSupportForMediaNameRelatedFeatures(
    const SharedFeatureIdIndexedSets& kroSets, const SettingIdentifier& kroContext) {
  FeatureIdList oFeatures;
  if (!IsUseMediaByNameSupported(kroSets) &&
      m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(kroContext, DM::FEAT_MEDIA), true, true))
    oFeatures.AddFeature(DM::FEAT_USE_MEDIA_BY_NAME);
  if (!IsMediaOrMediaKeyNameSupported(kroSets)) oFeatures.AddFeature(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME);
  if (!IsMediaOrMediaKeyNameOriginSupported(kroSets))
    oFeatures.AddFeature(DM::FEAT_NAMED_PAPER_LIST_ORIGIN);
  if (oFeatures.GetNumberOfFeatures() != 0)
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(kroContext, oFeatures, true);
}

void MediaNameCapabilitiesHandler::AddSupportedValuesForMediaOrMediaKeyNameOrigin(
    const SettingIdentifier& kroContext) {
  m_pCapabilitiesIntegrator->AddOptionsCapability(
      SettingIdentifier(kroContext, DM::FEAT_NAMED_PAPER_LIST_ORIGIN),
      {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER), ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)}, true);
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
  oSupplemental
      .GetBooleanFeatureFromContext(
          SettingIdentifier(*kapoSupplementalContext, DM::FEAT_USE_MEDIA_BY_NAME))
      .SetValue(false);
  if (kroContext.IsFeatJob() || kroContext.GetLeafFeatureEnum() != DM::FEAT_COVER_BACK_PAD) return;
  oDefaults.GetFeatureFromContext(SettingIdentifier(*kapoDefaultsContext, DM::FEAT_MEDIA_COL))
      ->SetIsSpecified(true, false);
  oDefaults.GetFeatureFromContext(SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_COVER_BACK_PAD))
      ->SetIsSpecified(false, false);
  oDefaults.GetFeatureFromContext(SettingIdentifier(DM::FEAT_PAD_PRINTING))->SetIsSpecified(false, false);
}
