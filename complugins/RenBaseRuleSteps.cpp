/*
 * Reads and changes single settings through rState.pFeatureServices, which must be set before any
 * of these functions is called. Nothing is kept between calls; every edit lands in the model
 * behind that pointer. SetJobText does the most, as it also fits the text to the setting's limit
 * before writing it.
 */
#include "RenBaseRuleSteps.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "RenderingHelper.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace renrules {

namespace DM = DataModelIds;

bool Supported(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  return rState.pFeatureServices->IsFeatureSupported(kroSetting, true);
}

bool Specified(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  // The result of GetFeature is dereferenced unchecked, so the setting must be one the model can
  // hand out.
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

CXString SetJobText(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, const CXString& krcsText) {
  StringFeatureRef oText = rState.pFeatureServices->GetStringFeature(kroSetting);
  // Joined to one line before measuring, so the limit applies to the text that is written.
  CXString csText = RenderingHelper::OneLine(krcsText);
  // A document name comes in any length.
  if (const OdqUniquePtr<StringCapability> kapoCaps = oText.GetStringCapabilities();
      kapoCaps && kapoCaps->GetMaxCharacters() >= 0 && csText.GetLength() > kapoCaps->GetMaxCharacters()) {
    // A missing capabilities object or a negative maximum means no cut. With a maximum of 5, four
    // letters and a surrogate pair make 6 units; unit 4 is a high surrogate, so cch drops to 4 and
    // only the letters stay.
    int cch = kapoCaps->GetMaxCharacters();
    // A character of two code units is kept whole or not at all.
    if (cch > 0 && csText[cch - 1] >= 0xD800 && csText[cch - 1] <= 0xDBFF) --cch;
    csText = csText.Left(cch);
  }
  oText.SetValue(csText);
  return csText;
}

bool BooleanOf(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  // Keeps its initial false when GetValue supplies nothing.
  bool fValue = false;
  rState.pFeatureServices->GetBooleanFeature(SettingIdentifier(eFeature))
      .GetValue(fValue, DM::E_UNSUPPORTED_OK);
  return fValue;
}

}  // namespace renrules
