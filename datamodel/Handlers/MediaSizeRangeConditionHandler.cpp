#include "MediaSizeRangeConditionHandler.h"

#include "MediaSizeRangeCondition.h"
#include "SettingIdentifier.h"
#include "ValSet.h"

MediaSizeRangeConditionHandler::MediaSizeRangeConditionHandler() = default;
MediaSizeRangeConditionHandler::~MediaSizeRangeConditionHandler() = default;

void MediaSizeRangeConditionHandler::RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& roCondition) {
  // Looked up through a lent pointer; only a new entry copies the condition.
  auto it = m_mapConditions.find(OdqSharedPtr<MediaSizeRangeCondition>(&roCondition, false));
  if (it == m_mapConditions.end()) {
    OdqSharedPtr<ValSet> shpoValues(new ValSet());
    ComputeValueSet(*roCondition.GetMediaSizeOptionFeature(), roCondition, *shpoValues);
    it = m_mapConditions
             .emplace(OdqSharedPtr<MediaSizeRangeCondition>(new MediaSizeRangeCondition(roCondition)), shpoValues)
             .first;
  }
  roCondition.SetValSet(it->second);
}

void MediaSizeRangeConditionHandler::UpdateRegisteredMediaSizeRangeConditions(const SettingIdentifier& kroFeature) {
  for (auto& [kshpoCondition, shpoValues] : m_mapConditions) {
    const OdqSharedPtr<SettingIdentifier> kshpoOption = kshpoCondition->GetMediaSizeOptionFeature();
    if (!(*kshpoOption == kroFeature)) continue;
    *shpoValues = ValSet();
    ComputeValueSet(*kshpoOption, *kshpoCondition, *shpoValues);
  }
}

void MediaSizeRangeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeRangeCondition&, ValSet&) {}
