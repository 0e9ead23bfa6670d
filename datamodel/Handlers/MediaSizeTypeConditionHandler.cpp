#include "MediaSizeTypeConditionHandler.h"

#include "MediaConditionSets.h"
#include "MediaSizeTypeCondition.h"

MediaSizeTypeConditionHandler::MediaSizeTypeConditionHandler() = default;
MediaSizeTypeConditionHandler::~MediaSizeTypeConditionHandler() = default;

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
