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

constexpr int kiPmrSixCharacters = 6;

bool PmrIsSixCharacterDevice(DataModelFeatureServices& ro) {
  const SettingIdentifier koSecurePrint(DM::FEAT_DEVICE_SECURE_PRINT);
  if (!ro.IsFeatureSupported(koSecurePrint, false)) return false;
  bool fSecurePrint = false;
  ro.GetBooleanFeature(koSecurePrint).GetValue(fSecurePrint, DM::E_UNSUPPORTED_OK);
  if (!fSecurePrint) return false;
  CXString csProductCode;
  ro.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID)).GetValue(csProductCode, DM::E_UNSUPPORTED_OK);
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SIX_CHARACTER_SECURE_PRINT_PASSCODE, csProductCode);
}

}  // namespace

bool PasscodeModelRules::GetRule(DataModelFeatureServices& ro, KindEnum eKind, RuleEnum eRule, LONG& rlLength,
                                 CXString& rcsCharacters) {
  const SettingIdentifier koFeature = eKind == KIND_SECURE_PRINT
                                          ? SettingIdentifier(DM::FEAT_JOB_PASSWORD)
                                          : SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_PASSWORD);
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
