#include "RenBaseRuleSteps.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace renrules {

namespace DM = DataModelIds;

bool Supported(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  return rState.pFeatureServices->IsFeatureSupported(kroSetting, true);
}

bool Specified(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  return rState.pFeatureServices->GetFeature(kroSetting)->IsSpecified();
}

void Unspecify(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  rState.pFeatureServices->GetFeature(kroSetting)->SetIsSpecified(false, true);
}

DM::tagValueEnum OptionOf(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  return rState.pFeatureServices->GetOptionFeature(kroSetting).GetValue().GetValueEnum();
}

void SetOption(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
  rState.pFeatureServices->GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
}

bool BooleanOf(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  bool fValue = false;
  rState.pFeatureServices->GetBooleanFeature(SettingIdentifier(eFeature))
      .GetValue(fValue, DM::E_UNSUPPORTED_OK);
  return fValue;
}

}  // namespace renrules
