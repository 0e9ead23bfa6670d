#include "MediaSizeTypeConditionHandler.h"

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "MediaConditionSets.h"
#include "MediaSizeTypeCondition.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

MediaSizeTypeConditionHandler::MediaSizeTypeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeTypeConditionHandler::~MediaSizeTypeConditionHandler() = default;

void MediaSizeTypeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  MediaConditionSets::ForEachChangedSetting(kroNotification, [this](const SettingIdentifier& kroSetting) {
    UpdateRegisteredMediaSizeTypeConditions(kroSetting);
  });
}

// The only registration; nothing removes it.
void MediaSizeTypeConditionHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DataModelIds::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL,
                                                          DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION),
                                        FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                        DataModelIds::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
}

void MediaSizeTypeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaSizeTypeConditionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void MediaSizeTypeConditionHandler::RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& roCondition) {
  MediaConditionSets::Register(m_mapConditions, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeTypeConditionHandler::UpdateRegisteredMediaSizeTypeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditions, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeTypeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeTypeCondition&, ValSet&) {}
