#include "MediaSizeTypeConditionHandler.h"

#include "MediaConditionSets.h"
#include "MediaSizeTypeCondition.h"

MediaSizeTypeConditionHandler::MediaSizeTypeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeTypeConditionHandler::~MediaSizeTypeConditionHandler() = default;

void MediaSizeTypeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  MediaConditionSets::ForEachChangedSetting(kroNotification, [this](const SettingIdentifier& kroSetting) {
    UpdateRegisteredMediaSizeTypeConditions(kroSetting);
  });
}

void MediaSizeTypeConditionHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The registration on the supported values comes with the media handlers.
}

void MediaSizeTypeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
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
