#pragma once
// The registration and update the two media-size condition handlers share:
// one value set per distinct condition (the condition class's operator<),
// installed in every condition equal to it and recomputed in place, and the
// walk of the capability changes that recompute them. Used by the handlers'
// sources only.
#include <map>

#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"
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

// Update(setting) for each feature change of a bundle, in bundle order;
// anything but a bundle is not theirs.
template <class UpdateT>
void ForEachChangedSetting(const INotification& kroNotification, UpdateT Update) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange != nullptr) Update(kpoChange->GetSettingIdWithContext());
  }
}

}  // namespace MediaConditionSets
