#include "PasscodeModelRules.h"

#include <exception>

#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum PmrFeature(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }
constexpr int kiPmrSixCharacters = 6;

bool PmrIsSixCharacterDevice(DataModelFeatureServices& ro) {
  const SettingIdentifier koSecurePrint(PmrFeature(978));
  if (!ro.IsFeatureSupported(koSecurePrint, false)) return false;
  bool fSecurePrint = false;
  ro.GetBooleanFeature(koSecurePrint).GetValue(fSecurePrint, DM::E_UNSUPPORTED_OK);
  if (!fSecurePrint) return false;
  CXString csProductCode;
  ro.GetStringFeature(SettingIdentifier(PmrFeature(543))).GetValue(csProductCode, DM::E_UNSUPPORTED_OK);
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SIX_CHARACTER_SECURE_PRINT_PASSCODE, csProductCode);
}

}  // namespace

bool PasscodeModelRules::GetRule(DataModelFeatureServices& ro, KindEnum eKind, RuleEnum eRule, LONG& rlLength,
                                 CXString& rcsCharacters) {
  const SettingIdentifier koFeature = eKind == KIND_SECURE_PRINT
                                          ? SettingIdentifier(PmrFeature(638))
                                          : SettingIdentifier(PmrFeature(202), PmrFeature(203), PmrFeature(640));
  try {
    if (!ro.IsFeatureSupported(koFeature, false)) return false;
    const OdqUniquePtr<StringCapability> kapoCapability = ro.GetBytesFeature(koFeature).GetStringCapabilities();
    if (!kapoCapability) return false;
    switch (eRule) {
      case RULE_MINIMUM:
        rlLength = PmrIsSixCharacterDevice(ro) ? kiPmrSixCharacters : kapoCapability->GetMinCharacters();
        break;
      case RULE_MAXIMUM:
        rlLength = PmrIsSixCharacterDevice(ro) ? kiPmrSixCharacters : kapoCapability->GetMaxCharacters();
        break;
      case RULE_CHARACTERS:
        rcsCharacters = kapoCapability->GetSupportedCharacters();
        break;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
