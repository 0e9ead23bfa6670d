#include "MediaSizeRangeConditionHandler.h"

#include "MediaConditionSets.h"
#include "MediaSizeRangeCondition.h"

MediaSizeRangeConditionHandler::MediaSizeRangeConditionHandler() = default;
MediaSizeRangeConditionHandler::~MediaSizeRangeConditionHandler() = default;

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

void MediaSizeRangeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeRangeCondition&, ValSet&) {}
