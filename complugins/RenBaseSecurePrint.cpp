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
#include "PasscodeModelRules.h"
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

constexpr LONG kPasscodeItem = 30;
constexpr DWORD kdwPdlEncryptionKeyAccess = 0x20019;
// "Secure Print Settings": "The job was not sent. Secure print needs a
// passcode."; "Ordan Printer Driver": "An unexpected error occurred in the
// printer driver."
// "The job was not sent. Its secure-print passcode is not one the printer
// takes."
constexpr UINT kuSecurePrintTitle = 1169, kuNoPasscodeText = 1349, kuBrokenPasscodeText = 5362;
constexpr UINT kuDriverTitle = 962, kuDriverErrorText = 766;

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
  if (SecretOf(rState, DM::FEAT_JOB_PASSWORD_OVERRIDE).IsEmpty()) return;
  SetOption(rState, SettingIdentifier(DM::FEAT_JOB_TYPE), DM::VAL_JOB_TYPE_SECURE_PRINT);
  SetOption(rState, SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION), DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION));
  X_DEBUG_MSG(DebugMessageCategories::tracemsg,
              u"GenerateJtkf: Job Type forced to Secure Print by FEAT_JOB_PASSWORD_OVERRIDE. This overrides any "
              u"other job type.");
}

void DetermineWorkingJobType(RenBase::JtkfPassState& rState) {
  rState.eWorkingJobType =
      Option(rState, SettingIdentifier(DM::FEAT_JOB_TYPE)).GetValue().GetValueEnum();
  if (rState.pDeviceSettings == nullptr ||
      rState.pDeviceSettings->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DM::FEAT_DEVICE_SECURE_PRINT_ONLY)) != DM::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)
    return;
  // The model's job type stays: only the later rules treat the job as secure print.
  rState.eWorkingJobType = DM::VAL_JOB_TYPE_SECURE_PRINT;
  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION)))
    SetOption(rState, SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION), DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
}

LONG InstalledOption(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  if (rState.pInstalledOptions == nullptr) return DM::VAL_UNSPECIFIED;
  return rState.pInstalledOptions->GetOptionValue(AttributeBytesFeatureId(eFeature));
}

void DecideDocumentEncryption(RenBase::JtkfPassState& rState) {
  XOemPdev& roPdev = *rState.pXOemPdev;
  if (roPdev.m_fDocumentEncryptionDecided ||
      !Supported(rState, SettingIdentifier(DM::FEAT_PDL_ENCRYPTION_ENABLED)))
    return;
  bool fEnabled = false;
  if (rState.eWorkingJobType == DM::VAL_JOB_TYPE_SECURE_PRINT)
    rState.pFeatureServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_PDL_ENCRYPTION_ENABLED))
        .GetValue(fEnabled, DM::E_UNSUPPORTED_OK);
  roPdev.m_fDocumentEncryptionDecided = true;
  if (Supported(rState, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                          DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL)) &&
      rState.eWorkingJobType != DM::VAL_JOB_TYPE_FAX) {
    const LONG klInstalled = InstalledOption(rState, DM::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL);
    if (klInstalled == DM::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL_INSTALLED ||
        (klInstalled == DM::VAL_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL_MANUALLY_INSTALLED &&
         Option(rState, SettingIdentifier(DM::FEAT_ADV_DOC_ENCRYPTION)).GetValue().GetValueEnum() ==
             DM::VAL_ADV_DOC_ENCRYPTION_ON))
      fEnabled = true;
  }
  roPdev.m_fDocumentEncryptionEnabled = fEnabled;
  roPdev.PDLEncryption_InitializeState()->SetEnabled(fEnabled);
  SetOption(rState, SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_ENCRYPTION_ALGORITHM),
            fEnabled ? DM::VAL_ENCRYPTION_ALGORITHM_AES_256 : DM::VAL_UNSPECIFIED);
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
    SetOption(rState, SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_ENCRYPTION_ALGORITHM),
              DM::VAL_UNSPECIFIED);
    SetOption(rState, SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_HASH_ALGORITHM),
              DM::VAL_UNSPECIFIED);
    Unspecify(rState, SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_KEY_GENERATION_ITERATION));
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
    rState.pFeatureServices
        ->GetBytesFeature(SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_ENCRYPTION_SALT))
        .SetValue(bufSalt);
    poState->SetEmitSalt(false);
  }
  rState.pFeatureServices
      ->GetBytesFeature(SettingIdentifier(DM::FEAT_DOCUMENT_ENCRYPTION_COL, DM::FEAT_ENCRYPTED_PASSPHRASE))
      .SetValue(bbEncryptedPassword_AES_256_CBC);
  return true;
}

// The printer's rule of secure-print passcodes, as its model declares it:
// the length (a range) and the characters. A rule not declared holds
// nothing back.
bool ObeysPasscodeRule(RenBase::JtkfPassState& rState, const CXString& krcsPasscode) {
  DataModelFeatureServices& ro = *rState.pFeatureServices;
  LONG lLength = 0;
  CXString csCharacters;
  using Rules = PasscodeModelRules;
  if (Rules::GetRule(ro, Rules::KIND_SECURE_PRINT, Rules::RULE_MINIMUM, lLength, csCharacters) &&
      krcsPasscode.GetLength() < lLength)
    return false;
  if (Rules::GetRule(ro, Rules::KIND_SECURE_PRINT, Rules::RULE_MAXIMUM, lLength, csCharacters) &&
      krcsPasscode.GetLength() > lLength)
    return false;
  csCharacters.Empty();
  if (Rules::GetRule(ro, Rules::KIND_SECURE_PRINT, Rules::RULE_CHARACTERS, lLength, csCharacters) &&
      !csCharacters.IsEmpty())
    for (int i = 0; i < krcsPasscode.GetLength(); ++i)
      if (csCharacters.Find(krcsPasscode.GetAt(i)) < 0) return false;
  return true;
}

// The refusal's text for a secure-print job without a passcode, or with one
// the printer's rule refuses (which is not sent); 0 when the job may go.
UINT ApplyJobPassword(RenBase::JtkfPassState& rState) {
  XOemPdev& rXOemPdev = *rState.pXOemPdev;
  if (rState.pPrivateDevmode->GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_HOLD_FOR_AUTHENTICATION)) == DM::VAL_HOLD_FOR_AUTHENTICATION_USER_ID) {
    for (DM::tagFeatureEnum eFeature : {DM::FEAT_JOB_PASSWORD, DM::FEAT_JOB_PASSWORD_ENCRYPTION})
      if (Supported(rState, SettingIdentifier(eFeature))) Unspecify(rState, SettingIdentifier(eFeature));
    return 0;
  }
  if (!Supported(rState, SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION)) ||
      rState.eWorkingJobType != DM::VAL_JOB_TYPE_SECURE_PRINT)
    return 0;
  rXOemPdev.m_sJobPassword = SecretOf(rState, DM::FEAT_JOB_PASSWORD_OVERRIDE);
  if (rXOemPdev.m_sJobPassword.IsEmpty()) rXOemPdev.GetStringItem(kPasscodeItem, rXOemPdev.m_sJobPassword);
  if (rXOemPdev.m_sJobPassword.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"Secure Print passcode not found in ClientJob Data. Falling back to FEAT_JOB_PASSWORD_BACKUP in "
                u"devmode.");
    rXOemPdev.m_sJobPassword = SecretOf(rState, DM::FEAT_JOB_PASSWORD_BACKUP);
  }
  if (rXOemPdev.m_sJobPassword.GetLength() == 0) {
    X_ASSERT(rXOemPdev.m_sJobPassword.GetLength() > 0,
             u"Error: Job Type is Secure Print, but the Passcode is blank. (As of 30-JUN-10, Fenmarch devices will "
             u"crash if a blank passcode is sent in an XPS job. (Hopefully fixed before launch).  PS will report job "
             u"'Deleted at user's request'.\n\nNew assertion added 30-JUN-10.");
    return kuNoPasscodeText;
  }
  // The ticket's encoding carries the passcode whole or not at all: one it
  // would change or blank would never release the job.
  if (!ObeysPasscodeRule(rState, rXOemPdev.m_sJobPassword) ||
      !DataEncrypter::CarriesWithOrdanSimple1(rXOemPdev.m_sJobPassword)) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"The secure-print passcode breaks the printer's passcode rule; the job gets no ticket.");
    rXOemPdev.m_sJobPassword.Empty();
    return kuBrokenPasscodeText;
  }
  rState.pFeatureServices->GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD))
      .SetValue(DataEncrypter::EncryptStringWithOrdanSimple1(rXOemPdev.m_sJobPassword));
  // The ticket names the encryption its password is in, whatever the job asked.
  SetOption(rState, SettingIdentifier(DM::FEAT_JOB_PASSWORD_ENCRYPTION),
            DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1);
  return 0;
}

}  // namespace rensecureprint

bool RenBase::IsSecurePrintAvailableForOverride(JtkfPassState& rState) {
  using namespace rensecureprint;
  if (!Supported(rState, SettingIdentifier(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE)) ||
      !Supported(rState, SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)))
    return false;
  const OdqUniquePtr<const OptionCapability> kapoCapabilities =
      Option(rState, SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)).GetOptionCapabilities();
  return kapoCapabilities && kapoCapabilities->ValueIsSupported(ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT));
}

bool RenBase::ApplySecurePrintAndEncryptionRules(JtkfPassState& rState) {
  using namespace rensecureprint;
  ApplyPasswordOverride(*this, rState);
  DetermineWorkingJobType(rState);
  DecideDocumentEncryption(rState);
  if (rState.eWorkingJobType != DataModelIds::VAL_JOB_TYPE_SECURE_PRINT &&
      !(Supported(rState,
                  SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                    DataModelIds::FEAT_INSTALLABLE_DOCUMENT_ENCRYPTION_ALL_JOB_ACTUAL)) &&
        rState.eWorkingJobType != DataModelIds::VAL_JOB_TYPE_FAX))
    return true;
  if (!CreateEncryptedPassphrase(rState)) {
    m_uJobRefusalTextId = kuDriverErrorText;
    return false;
  }
  if (const UINT kuRefusal = ApplyJobPassword(rState)) {
    m_uJobRefusalTextId = kuRefusal;
    return false;
  }
  return true;
}

UINT RenBase::JobRefusalTitleId() const {
  return m_uJobRefusalTextId == rensecureprint::kuNoPasscodeText ||
                 m_uJobRefusalTextId == rensecureprint::kuBrokenPasscodeText
             ? rensecureprint::kuSecurePrintTitle
             : rensecureprint::kuDriverTitle;
}
