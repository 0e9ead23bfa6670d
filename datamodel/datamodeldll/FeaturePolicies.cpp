#include "FeaturePolicies.h"

#include "FeatureId.h"
#include "SettingIdentifier.h"

FeaturePolicies::~FeaturePolicies() = default;

bool FeaturePolicies::IsTransactable(const SettingIdentifier& kroSetting) const {
  if (kroSetting.IsCapabilityIdentifier()) return false;
  if (kroSetting.IsFeatJob()) return true;
  const DataModelIds::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
  if (eLeaf == DataModelIds::FEAT_JOB) return true;
  const FeatureId oLeaf(eLeaf);
  return oLeaf.GetStatusFlagEnum() != DataModelIds::E_IS_STATUS &&
         oLeaf.GetStateOnlyFlagEnum() != DataModelIds::E_IS_STATE_ONLY &&
         oLeaf.GetCodeDrivenFlagEnum() != DataModelIds::E_IS_CODE_DRIVEN;
}
