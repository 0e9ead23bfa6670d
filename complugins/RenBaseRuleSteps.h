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
// A name of the job (job, document, user, account) as the ticket takes it:
// on one line, and no longer than the setting may hold. Returns what was
// written.
CXString SetJobText(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, const CXString& krcsText);
// False for a feature without a value or an unsupported one.
bool BooleanOf(RenBase::JtkfPassState& rState, DataModelIds::tagFeatureEnum eFeature);

}  // namespace renrules
