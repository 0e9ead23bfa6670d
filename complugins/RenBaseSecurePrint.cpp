// The secure-print group of the generation pass: the password override, the
// working job type of a secure-print-only device, the once-per-job document
// encryption decision with its passphrase, and the job password. A job that
// would send a blank secure-print passcode, or whose decided encryption has
// no encrypted passphrase, gets no ticket at all: the group answers false and
// the encryption stays on, so no page data of it leaves in the clear.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "DeviceSettingsManager.h"
#include "HKeyRegistry.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PDLEncryption.h"
#include "RegistryKey.h"
#include "RenBase.h"
#include "RenBaseRuleSteps.h"
#include "SettingIdentifier.h"
#include "SettingsSecrets.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "XOemPdev.h"

namespace rensecureprint {

namespace DM = DataModelIds;

using renrules::SetOption;
using renrules::Supported;
using renrules::Unspecify;


constexpr DM::tagFeatureEnum kJobType = DM::FEAT_KVND_JOB_TYPE;
constexpr DM::tagFeatureEnum kJobSaveDisposition = DM::FEAT_JOB_SAVE_DISPOSITION;
constexpr DM::tagFeatureEnum kDeviceSecurePrintOnly = DM::FEAT_KVND_DEVICE_SECURE_PRINT_ONLY;
constexpr DM::tagFeatureEnum kJobPassword = DM::FEAT_JOB_PASSWORD;
constexpr DM::tagFeatureEnum kJobPasswordEncryption = DM::FEAT_JOB_PASSWORD_ENCRYPTION;
constexpr DM::tagFeatureEnum kInstalledOptionsCol = DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;
constexpr DM::tagFeatureEnum kHoldForAuthentication = DM::FEAT_HOLD_FOR_AUTHENTICATION;
constexpr DM::tagFeatureEnum kJobPasswordOverride = DM::FEAT_KVND_JOB_PASSWORD_OVERRIDE;
constexpr DM::tagFeatureEnum kJobPasswordBackup = DM::FEAT_KVND_JOB_PASSWORD_BACKUP;
constexpr DM::tagFeatureEnum kPdlEncryptionEnabled = DM::FEAT_KVND_PDL_ENCRYPTION_ENABLED;
constexpr DM::tagFeatureEnum kEncryptionAlgorithm = DM::FEAT_ENCRYPTION_ALGORITHM;
constexpr DM::tagFeatureEnum kDocumentEncryptionCol = DM::FEAT_DOCUMENT_ENCRYPTION_COL;
constexpr DM::tagFeatureEnum kEncryptedPassphrase = DM::FEAT_ENCRYPTED_PASSPHRASE;
constexpr DM::tagFeatureEnum kKeyGenerationIteration = DM::FEAT_KEY_GENERATION_ITERATION;
constexpr DM::tagFeatureEnum kHashAlgorithm = DM::FEAT_HASH_ALGORITHM;
constexpr DM::tagFeatureEnum kEncryptionSalt = DM::FEAT_ENCRYPTION_SALT;
constexpr DM::tagFeatureEnum kDocumentEncryptionAllJob = DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL;
constexpr DM::tagFeatureEnum kAdvDocEncryption = DM::FEAT_KVND_ADV_DOC_ENCRYPTION;

constexpr DM::tagValueEnum kSecurePrint = DM::VAL_SECURE_PRINT;
constexpr DM::tagValueEnum kFax = DM::VAL_FAX_7894;
constexpr DM::tagValueEnum kSecurePrintOnlyEnabled = DM::VAL_SECURE_PRINT_ONLY_ENABLED;
constexpr DM::tagValueEnum kOrdanSimple1 = DM::VAL_ORDAN_SIMPLE_1;
constexpr DM::tagValueEnum kUserId = DM::VAL_USER_ID_10221;
constexpr DM::tagValueEnum kAes256 = DM::VAL_AES_256;
constexpr DM::tagValueEnum kInstalled = DM::VAL_INSTALLED_11216;
constexpr DM::tagValueEnum kManuallyInstalled = DM::VAL_MANUALLY_INSTALLED;
constexpr DM::tagValueEnum kDocEncryptionOn = DM::VAL_DOC_ENCRYPTION_ON;

constexpr LONG kPasscodeItem = 30;
constexpr DWORD kdwPdlEncryptionKeyAccess = 0x20019;

OptionFeatureRef Option(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  return rState.pFeatureServices->GetOptionFeature(kroSetting);
}

CXString StringOf(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature, bool* pfHasValue = nullptr) {
  CXString csValue;
  const bool kfHasValue =
      rState.pFeatureServices->GetStringFeature(SettingIdentifier(eFeature)).GetValue(csValue, DM::E_UNSUPPORTED_OK);
  if (pfHasValue != nullptr) *pfHasValue = kfHasValue;
  return csValue;
}

// The job PINs travel in their protected form; a stored text this user cannot
// read counts as no PIN, so it never goes out as a passcode.
CXString SecretOf(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  const CXString kcsStored = StringOf(rState, eFeature);
  CXString csPin;
  if (kcsStored.IsEmpty() || !settingssecrets::UnprotectSecretText(kcsStored, csPin)) return CXString();
  return csPin;
}

void ApplyPasswordOverride(RenBase& roRenBase, RenBase::JtkfPassState& rState) {
  if (!roRenBase.IsSecurePrintAvailableForOverride(rState)) return;
  if (SecretOf(rState, kJobPasswordOverride).IsEmpty()) return;
  SetOption(rState, SettingIdentifier(kJobType), kSecurePrint);
  SetOption(rState, SettingIdentifier(kJobPasswordEncryption), kOrdanSimple1);
  Unspecify(rState, SettingIdentifier(kJobSaveDisposition));
  X_DEBUG_MSG(DebugMessageCategories::tracemsg,
              u"GenerateJtkf: Job Type forced to Secure Print by FEAT_JOB_PASSWORD_OVERRIDE. This overrides any "
              u"other job type.");
}

void DetermineWorkingJobType(RenBase::JtkfPassState& rState) {
  rState.eWorkingJobType = Option(rState, SettingIdentifier(kJobType)).GetValue().GetValueEnum();
  if (rState.pDeviceSettings == nullptr ||
      rState.pDeviceSettings->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kDeviceSecurePrintOnly)) !=
          kSecurePrintOnlyEnabled)
    return;
  // The model's job type stays: only the later rules treat the job as secure print.
  rState.eWorkingJobType = kSecurePrint;
  if (Supported(rState, SettingIdentifier(kJobPasswordEncryption)))
    SetOption(rState, SettingIdentifier(kJobPasswordEncryption), kOrdanSimple1);
}

LONG InstalledOption(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  if (rState.pInstalledOptions == nullptr) return DM::VAL_UNSPECIFIED;
  return rState.pInstalledOptions->GetOptionValue(AttributeBytesFeatureId(eFeature));
}

void DecideDocumentEncryption(RenBase::JtkfPassState& rState) {
  XOemPdev& roPdev = *rState.pXOemPdev;
  if (roPdev.m_fDocumentEncryptionDecided || !Supported(rState, SettingIdentifier(kPdlEncryptionEnabled))) return;
  bool fEnabled = false;
  if (rState.eWorkingJobType == kSecurePrint)
    rState.pFeatureServices->GetBooleanFeature(SettingIdentifier(kPdlEncryptionEnabled))
        .GetValue(fEnabled, DM::E_UNSUPPORTED_OK);
  roPdev.m_fDocumentEncryptionDecided = true;
  if (Supported(rState, SettingIdentifier(kInstalledOptionsCol, kDocumentEncryptionAllJob)) &&
      rState.eWorkingJobType != kFax) {
    const LONG klInstalled = InstalledOption(rState, kDocumentEncryptionAllJob);
    if (klInstalled == kInstalled ||
        (klInstalled == kManuallyInstalled &&
         Option(rState, SettingIdentifier(kAdvDocEncryption)).GetValue().GetValueEnum() == kDocEncryptionOn))
      fEnabled = true;
  }
  roPdev.m_fDocumentEncryptionEnabled = fEnabled;
  roPdev.PDLEncryption_InitializeState()->SetEnabled(fEnabled);
  SetOption(rState, SettingIdentifier(kDocumentEncryptionCol, kEncryptionAlgorithm),
            fEnabled ? kAes256 : DM::VAL_UNSPECIFIED);
}

bool ReadEmitFullEncryptionHeaders() {
  RegistryKey oRoot(Hkey_Local_Machine_Ordan);
  RegistryKey oKey(Hkey_Local_Machine_Ordan);
  if (!RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(u"PdlEncryption"), kdwPdlEncryptionKeyAccess)) return false;
  return oKey.GetBooleanValue(CXString(u"EmitFullEncryptionHeaders"), false);
}

// The passphrase of an encrypted job into its PDL-encryption state and, in
// encrypted form, into the ticket. False when none can be made or encrypted:
// the job must not go out, and its state stays enabled.
bool CreateEncryptedPassphrase(RenBase::JtkfPassState& rState) {
  XOemPdev& roPdev = *rState.pXOemPdev;
  if (!roPdev.m_fDocumentEncryptionEnabled) return true;
  const bool kfFullHeaders = ReadEmitFullEncryptionHeaders();
  if (!kfFullHeaders) {
    SetOption(rState, SettingIdentifier(kDocumentEncryptionCol, kEncryptionAlgorithm), DM::VAL_UNSPECIFIED);
    SetOption(rState, SettingIdentifier(kDocumentEncryptionCol, kHashAlgorithm), DM::VAL_UNSPECIFIED);
    Unspecify(rState, SettingIdentifier(kDocumentEncryptionCol, kKeyGenerationIteration));
  }
  PDLEncryption* poState = roPdev.PDLEncryption_InitializeState();
  ByteBuffer bufPassphrase;
  if (!PDLEncryption::CreatePassphrase(bufPassphrase)) {
    X_ASSERT(false, u"No passphrase could be made for the job's document encryption; the job gets no ticket.");
    return false;
  }
  const CXString kcsPassphrase = bufPassphrase.getAsStringValue();
  poState->SetPassphrase(kcsPassphrase);
  const ByteBuffer bbEncryptedPassword_AES_256_CBC = poState->EncryptPassphrase(kcsPassphrase);
  if (bbEncryptedPassword_AES_256_CBC.empty()) {
    X_ASSERT(false == bbEncryptedPassword_AES_256_CBC.empty(), u"job-password encryption using aes-256-cbc failed");
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"job-password encryption using aes-256-cbc failed");
    return false;
  }
  if (kfFullHeaders) {
    // The object knows its salt from its last encryption: the passphrase's.
    ByteBuffer bufSalt;
    poState->GetSalt(true, bufSalt);
    rState.pFeatureServices->GetBytesFeature(SettingIdentifier(kDocumentEncryptionCol, kEncryptionSalt))
        .SetValue(bufSalt);
    poState->SetEmitSalt(false);
  }
  rState.pFeatureServices->GetBytesFeature(SettingIdentifier(kDocumentEncryptionCol, kEncryptedPassphrase))
      .SetValue(bbEncryptedPassword_AES_256_CBC);
  return true;
}

// False for a secure-print job without a passcode.
bool ApplyJobPassword(RenBase::JtkfPassState& rState) {
  XOemPdev& rXOemPdev = *rState.pXOemPdev;
  if (rState.pPrivateDevmode->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kHoldForAuthentication)) ==
      kUserId) {
    for (DM::tagFeatureEnum eFeature : {kJobPassword, kJobPasswordEncryption})
      if (Supported(rState, SettingIdentifier(eFeature))) Unspecify(rState, SettingIdentifier(eFeature));
    return true;
  }
  if (!Supported(rState, SettingIdentifier(kJobPasswordEncryption)) || rState.eWorkingJobType != kSecurePrint)
    return true;
  rXOemPdev.m_sJobPassword = SecretOf(rState, kJobPasswordOverride);
  if (rXOemPdev.m_sJobPassword.IsEmpty()) rXOemPdev.GetStringItem(kPasscodeItem, rXOemPdev.m_sJobPassword);
  if (rXOemPdev.m_sJobPassword.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"Secure Print passcode not found in ClientJob Data. Falling back to FEAT_JOB_PASSWORD_BACKUP in "
                u"devmode.");
    rXOemPdev.m_sJobPassword = SecretOf(rState, kJobPasswordBackup);
  }
  if (rXOemPdev.m_sJobPassword.GetLength() == 0) {
    X_ASSERT(rXOemPdev.m_sJobPassword.GetLength() > 0,
             u"Error: Job Type is Secure Print, but the Passcode is blank. (As of 30-JUN-10, Fenmarch devices will "
             u"crash if a blank passcode is sent in an XPS job. (Hopefully fixed before launch).  PS will report job "
             u"'Deleted at user's request'.\n\nNew assertion added 30-JUN-10.");
    return false;
  }
  rState.pFeatureServices->GetBytesFeature(SettingIdentifier(kJobPassword))
      .SetValue(DataEncrypter::EncryptStringWithOrdanSimple1(rXOemPdev.m_sJobPassword));
  return true;
}

}  // namespace rensecureprint

bool RenBase::IsSecurePrintAvailableForOverride(JtkfPassState& rState) {
  using namespace rensecureprint;
  if (!Supported(rState, SettingIdentifier(kJobPasswordOverride)) || !Supported(rState, SettingIdentifier(kJobType)))
    return false;
  const OdqUniquePtr<const OptionCapability> kapoCapabilities =
      Option(rState, SettingIdentifier(kJobType)).GetOptionCapabilities();
  return kapoCapabilities && kapoCapabilities->ValueIsSupported(ValueId(kSecurePrint));
}

bool RenBase::ApplySecurePrintAndEncryptionRules(JtkfPassState& rState) {
  using namespace rensecureprint;
  ApplyPasswordOverride(*this, rState);
  DetermineWorkingJobType(rState);
  DecideDocumentEncryption(rState);
  if (rState.eWorkingJobType != kSecurePrint &&
      !(Supported(rState, SettingIdentifier(kInstalledOptionsCol, kDocumentEncryptionAllJob)) &&
        rState.eWorkingJobType != kFax))
    return true;
  if (!CreateEncryptedPassphrase(rState)) return false;
  return ApplyJobPassword(rState);
}
