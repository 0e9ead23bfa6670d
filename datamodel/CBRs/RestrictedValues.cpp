/*
 * Moves settings off values that the device's restrictions take from the user.
 * GiveRestrictedValuesWay walks the restricted features, checks whether the held value is among
 * those taken, sets the first value still enabled, and carries it to the matching DEVMODE field.
 * The small functions before it hold the rules it applies, and ValueText supplies names for
 * messages.
 */
#include "RestrictedValues.h"

#include "AttributeValue.h"
#include "CbrServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"

namespace restrictedvalues {

DataModelIds::tagFeatureEnum DevmodeFieldOf(DataModelIds::tagFeatureEnum eFeature) {
  return eFeature == DataModelIds::FEAT_COLOR_EFFECTS_TYPE ? DataModelIds::FEAT_MS_COLOR_MODE
                                                           : DataModelIds::FEAT_ANY;
}

// A null loader is allowed and goes straight to the model's names. The fallbacks run only for a
// value whose id exists, so an unknown one yields the empty string.
CXString ValueText(ProductStringLoader* poTexts, const ValueId& kroValue) {
  CXString csText = poTexts != nullptr ? poTexts->GetStringForValue(kroValue.GetValueEnum()) : CXString();
  if (csText.IsEmpty() && ValueId::DoesValueIdExist(kroValue.GetValueEnum())) {
    csText = kroValue.GetDisplayString();
    if (csText.IsEmpty()) csText = kroValue.GetValueName();
  }
  return csText;
}

// Both conditions are needed: an option disabled without a restriction message is unavailable for
// another reason and does not count as taken.
bool IsTakenFromUser(const InterpretedState& kroState) {
  return kroState.IsDisabled() && kroState.HasCbrBtnMsg();
}

// The loop runs to the end even after a candidate is found, since a taken value may come later.
// The result points into kroOffered and must not outlive it.
const OptionWithState* ValueLeftToUser(const OptionCapability& kroOffered) {
  bool fTaken = false;
  const OptionWithState* kpoLeft = nullptr;
  for (int i = 0; i < kroOffered.GetNumberOfValues(); ++i) {
    const OptionWithState& kroOption = kroOffered.GetOptionWithState(static_cast<unsigned int>(i));
    const InterpretedState& kroState = kroOption.GetInterpretedState();
    if (IsTakenFromUser(kroState))
      fTaken = true;
    else if (!kroState.IsDisabled() && kpoLeft == nullptr)
      kpoLeft = &kroOption;
  }
  return fTaken ? kpoLeft : nullptr;
}

std::vector<GivenWay> GiveRestrictedValuesWay(DataModelManager& roModel) {
  std::vector<GivenWay> vGiven;
  for (const FeatureId& kroFeature : roModel.GetCbrServices().GetRestrictedFeatures()) {
    const SettingIdentifier koSetting(kroFeature);
    // Only supported settings of option type have a list of values to choose from; others are
    // skipped.
    if (!roModel.IsFeatureSupported(koSetting, true) ||
        koSetting.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_OPTION)
      continue;
    OptionFeatureRef oFeature = roModel.GetOptionFeature(koSetting);
    ValueId oHeld;
    oFeature.GetValue(oHeld, DataModelIds::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    OdqUniquePtr<const OptionCapability> apoOffered = oFeature.GetOptionCapabilities();
    if (!apoOffered) continue;
    bool fHeldTaken = false;
    for (int i = 0; i < apoOffered->GetNumberOfValues() && !fHeldTaken; ++i) {
      const OptionWithState& kroOption = apoOffered->GetOptionWithState(static_cast<unsigned int>(i));
      // The held value must itself be taken; a restriction on some other value of the setting
      // leaves it alone.
      fHeldTaken = kroOption.GetValueId().GetValueEnum() == oHeld.GetValueEnum() &&
                   IsTakenFromUser(kroOption.GetInterpretedState());
    }
    const OptionWithState* kpoLeft = fHeldTaken ? ValueLeftToUser(*apoOffered) : nullptr;
    if (kpoLeft == nullptr) continue;
    // Copied, because kpoLeft points into apoOffered.
    const ValueId koLeft = kpoLeft->GetValueId();
    oFeature.SetValue(koLeft, true, false);
    const SettingIdentifier koField(DevmodeFieldOf(kroFeature.GetFeatureEnum()));
    if (koField.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY && roModel.IsFeatureSupported(koField, true)) {
      OptionFeatureRef oField = roModel.GetOptionFeature(koField);
      const OdqUniquePtr<const OptionCapability> kapoField = oField.GetOptionCapabilities();
      // The field is written only if it offers the value and does not hold it already.
      if (kapoField && kapoField->ValueIsSupported(koLeft) && oField.GetValue() != koLeft)
        oField.SetValue(koLeft, true, false);
    }
    // The words come from the capabilities fetched before the value was changed.
    vGiven.push_back({kroFeature, koLeft, apoOffered->GetCombinedOptionCbrButtonMsg()});
  }
  return vGiven;
}

}  // namespace restrictedvalues
