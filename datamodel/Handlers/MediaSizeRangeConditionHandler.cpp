#include "MediaSizeRangeConditionHandler.h"

#include "MediaConditionSets.h"
#include "MediaSizeRangeCondition.h"

MediaSizeRangeConditionHandler::MediaSizeRangeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeRangeConditionHandler::~MediaSizeRangeConditionHandler() = default;

void MediaSizeRangeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  MediaConditionSets::ForEachChangedSetting(kroNotification, [this](const SettingIdentifier& kroSetting) {
    UpdateRegisteredMediaSizeRangeConditions(kroSetting);
  });
}

void MediaSizeRangeConditionHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The registration on the supported values comes with the media handlers.
}

void MediaSizeRangeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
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
