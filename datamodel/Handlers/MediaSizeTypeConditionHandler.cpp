#include "MediaSizeTypeConditionHandler.h"

#include "MediaSizeTypeCondition.h"
#include "SettingIdentifier.h"
#include "ValSet.h"

MediaSizeTypeConditionHandler::MediaSizeTypeConditionHandler() = default;
MediaSizeTypeConditionHandler::~MediaSizeTypeConditionHandler() = default;

void MediaSizeTypeConditionHandler::RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& roCondition) {
  // Looked up through a lent pointer; only a new entry copies the condition.
  auto it = m_mapConditions.find(OdqSharedPtr<MediaSizeTypeCondition>(&roCondition, false));
  if (it == m_mapConditions.end()) {
    OdqSharedPtr<ValSet> shpoValues(new ValSet());
    ComputeValueSet(*roCondition.GetMediaSizeOptionFeature(), roCondition, *shpoValues);
    it = m_mapConditions
             .emplace(OdqSharedPtr<MediaSizeTypeCondition>(new MediaSizeTypeCondition(roCondition)), shpoValues)
             .first;
  }
  roCondition.SetValSet(it->second);
}

void MediaSizeTypeConditionHandler::UpdateRegisteredMediaSizeTypeConditions(const SettingIdentifier& kroFeature) {
  for (auto& [kshpoCondition, shpoValues] : m_mapConditions) {
    const OdqSharedPtr<SettingIdentifier> kshpoOption = kshpoCondition->GetMediaSizeOptionFeature();
    if (!(*kshpoOption == kroFeature)) continue;
    *shpoValues = ValSet();
    ComputeValueSet(*kshpoOption, *kshpoCondition, *shpoValues);
  }
}

void MediaSizeTypeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeTypeCondition&, ValSet&) {}
