#pragma once
// The registration and update the two media-size condition handlers share:
// one value set per distinct condition (the condition class's operator<),
// installed in every condition equal to it and recomputed in place, and the
// one registration through which the capabilities keep the sets current.
// Used by the handlers' sources only.
#include <map>

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValSet.h"

namespace MediaConditionSets {

template <class ConditionT>
using MapType = std::map<OdqSharedPtr<ConditionT>, OdqSharedPtr<ValSet>>;

// Compute(option, condition, set) fills an empty set.
template <class ConditionT, class ComputeT>
void Register(MapType<ConditionT>& rmapConditions, ConditionT& roCondition, ComputeT Compute) {
  // Looked up through a lent pointer; only a new entry copies the condition.
  auto it = rmapConditions.find(OdqSharedPtr<ConditionT>(&roCondition, false));
  if (it == rmapConditions.end()) {
    OdqSharedPtr<ValSet> shpoValues(new ValSet());
    Compute(*roCondition.GetMediaSizeOptionFeature(), roCondition, *shpoValues);
    it = rmapConditions.emplace(OdqSharedPtr<ConditionT>(new ConditionT(roCondition)), shpoValues).first;
  }
  roCondition.SetValSet(it->second);
}

template <class ConditionT, class ComputeT>
void Update(MapType<ConditionT>& rmapConditions, const SettingIdentifier& kroFeature, ComputeT Compute) {
  for (auto& [kshpoCondition, shpoValues] : rmapConditions) {
    const OdqSharedPtr<SettingIdentifier> kshpoOption = kshpoCondition->GetMediaSizeOptionFeature();
    if (!(*kshpoOption == kroFeature)) continue;
    *shpoValues = ValSet();
    Compute(*kshpoOption, *kshpoCondition, *shpoValues);
  }
}

// The supported sizes of every media collection's size option, in the
// capabilities; nothing removes the registration.
inline void RegisterForSupportedSizes(DataModelObserverInterfaces& roInterfaces, IObserver& roHandler) {
  roInterfaces.RegisterObserver(roHandler, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                SettingIdentifier(DataModelIds::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL,
                                                  DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION),
                                FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                DataModelIds::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
}

}  // namespace MediaConditionSets
