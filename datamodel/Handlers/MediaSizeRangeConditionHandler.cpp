#include "MediaSizeRangeConditionHandler.h"

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "MediaConditionSets.h"
#include "MediaSizeRangeCondition.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

MediaSizeRangeConditionHandler::MediaSizeRangeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeRangeConditionHandler::~MediaSizeRangeConditionHandler() = default;

void MediaSizeRangeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  MediaConditionSets::ForEachChangedSetting(kroNotification, [this](const SettingIdentifier& kroSetting) {
    UpdateRegisteredMediaSizeRangeConditions(kroSetting);
  });
}

// The only registration; nothing removes it.
void MediaSizeRangeConditionHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DataModelIds::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL,
                                                          DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION),
                                        FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                        DataModelIds::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
}

void MediaSizeRangeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaSizeRangeConditionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void MediaSizeRangeConditionHandler::RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& roCondition) {
  MediaConditionSets::Register(m_mapConditions, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeRangeConditionHandler::UpdateRegisteredMediaSizeRangeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditions, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeRangeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeRangeCondition&,
                                                     ValSet&) {}
