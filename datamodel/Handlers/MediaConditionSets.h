#pragma once
// The registration, computation and update the two media-size condition
// handlers share: one value set per distinct condition, installed in every
// condition equal to it and recomputed in place, and the one registration
// through which the capabilities keep the sets current.
//
// Conditions are told apart by their comparison as well as by their class's
// operator< (setting, treatment of unspecified values, bounds or types):
// whether a set holds VAL_UNSPECIFIED and Mixed_Sizes depends on comparison
// and treatment, so a set shared by an EQUAL_TO and a NOT_EQUAL_TO condition
// would answer one of them wrongly. Used by the handlers' sources only.
#include <map>
#include <vector>

#include "ConditionOptions.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaConditionKeyLess.h"
#include "OdqSharedPtr.h"
#include "OrdanAssert.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValSet.h"

namespace MediaConditionSets {

template <class ConditionT>
using MapType = std::map<OdqSharedPtr<ConditionT>, OdqSharedPtr<ValSet>, MediaConditionKeyLess<ConditionT>>;

// VAL_UNSPECIFIED and Mixed_Sizes join a computed set when the condition is
// EQUAL_TO or-unspecified, or NOT_EQUAL_TO and-not-unspecified.
template <class ConditionT>
void AddUnspecifiedAndMixedSizes(const ConditionT& kroCondition, ValSet& roValues) {
  const DataModelIds::tagComparisonEnum keComparison = kroCondition.GetComparisonEnum();
  const ConditionOptions::TreatmentOfUnspecifiedEnum keTreatment =
      kroCondition.GetConditionOptions().GetInterpretedTreatmentOfUnspecified();
  if ((keComparison == DataModelIds::EQUAL_TO && keTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) ||
      (keComparison == DataModelIds::NOT_EQUAL_TO && keTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)) {
    roValues.Add(ValueId(DataModelIds::VAL_UNSPECIFIED));
    roValues.Add(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));
  }
}

// Compute(option, condition, set) fills an empty set with the supported sizes.
template <class ConditionT, class ComputeT>
void Register(MapType<ConditionT>& rmapConditions, ConditionT& roCondition, ComputeT Compute) {
  // Looked up through a lent pointer; only a new entry copies the condition.
  auto it = rmapConditions.find(OdqSharedPtr<ConditionT>(&roCondition, false));
  if (it == rmapConditions.end()) {
    OdqSharedPtr<ValSet> shpoValues(new ValSet());
    Compute(*roCondition.GetMediaSizeOptionFeature(), roCondition, *shpoValues);
    AddUnspecifiedAndMixedSizes(roCondition, *shpoValues);
    it = rmapConditions.emplace(OdqSharedPtr<ConditionT>(new ConditionT(roCondition)), shpoValues).first;
  }
  roCondition.SetValSet(it->second);
}

template <class ConditionT, class ComputeT>
void Update(MapType<ConditionT>& rmapConditions, const SettingIdentifier& kroFeature, ComputeT Compute) {
  for (auto& [kshpoCondition, shpoValues] : rmapConditions) {
    const OdqSharedPtr<SettingIdentifier> kshpoOption = kshpoCondition->GetMediaSizeOptionFeature();
    if (!(*kshpoOption == kroFeature)) continue;
    shpoValues->Clear();
    Compute(*kshpoOption, *kshpoCondition, *shpoValues);
    AddUnspecifiedAndMixedSizes(*kshpoCondition, *shpoValues);
  }
}

// The supported values of the option, in the capabilities' order, that
// name real sizes and pass the test; the set is cleared first. The page
// sizes come from GetPageSize, which answers false when it has none to give
// (the walk then stops: a missing source is reported once, not per size).
template <class GetPageSizeT, class IsInsideT>
void AddSupportedSizes(ICapabilitiesIntegrator* pCapabilitiesIntegrator, const SettingIdentifier& kroOption,
                       ValSet& roValues, GetPageSizeT GetPageSizeOf, IsInsideT IsInside) {
  roValues.Clear();
  X_VERIFY(pCapabilitiesIntegrator);
  if (pCapabilitiesIntegrator == nullptr) return;
  std::vector<ValueId> vSupported;
  pCapabilitiesIntegrator->GetSupportedValues(kroOption, vSupported);
  for (const ValueId& kroValue : vSupported) {
    const DataModelIds::tagValueEnum keValue = kroValue.GetValueEnum();
    if (keValue == DataModelIds::VAL_UNSPECIFIED || keValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) continue;
    PageSize oPageSize;
    if (!GetPageSizeOf(kroValue, oPageSize)) return;
    if (IsInside(oPageSize)) roValues.Add(oPageSize.GetValueId());
  }
}

// The supported sizes of every media collection's size option, in the
// capabilities; nothing removes the registration.
inline void RegisterForSupportedSizes(DataModelObserverInterfaces& roInterfaces, IObserver& roHandler) {
  roInterfaces.RegisterObserver(roHandler, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                SettingIdentifier(DataModelIds::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL,
                                                  DataModelIds::FEAT_MEDIA_SIZE_OPTION),
                                FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                DataModelIds::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
}

}  // namespace MediaConditionSets
