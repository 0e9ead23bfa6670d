#pragma once
// The small reads and edits of the model that the generation pass's rule
// groups make the same way, on the pass state's feature services.
#include "DataModelIds.h"
#include "RenBase.h"

class SettingIdentifier;

namespace renrules {

bool Supported(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting);
bool Specified(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting);
void Unspecify(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting);
DataModelIds::tagValueEnum OptionOf(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting);
// Set as a user's choice, not firmly.
void SetOption(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting,
               DataModelIds::tagValueEnum eValue);
// False for a feature without a value or an unsupported one.
bool BooleanOf(RenBase::JtkfPassState& rState, DataModelIds::tagFeatureEnum eFeature);

}  // namespace renrules
