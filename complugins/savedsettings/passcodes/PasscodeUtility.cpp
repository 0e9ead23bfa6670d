#include "PasscodeUtility.h"

#include <exception>

#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "IntegerFeatureRef.h"
#include "RangeCapability.h"
#include "OrdanAssert.h"
#include "PasscodeModelRules.h"
#include "PasscodeWorkflowRules.h"
#include "SettingIdentifier.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiDefaultMinimum = 0;
constexpr int kiDefaultSecurePrintMaximum = 12;
constexpr int kiDefaultSavedJobMaximum = 20;
constexpr char16_t kszDefaultCharacters[] = u"0123456789";

}  // namespace

PasscodeUtility::PasscodeUtility(DataModelFeatureServices* poFeatureServices, WorkflowObject* poWorkflowObject,
                                 HANDLE hPrinter)
    : m_poFeatureServices(poFeatureServices), m_poWorkflowObject(poWorkflowObject), m_hPrinter(hPrinter) {}

PasscodeUtility::~PasscodeUtility() = default;

PasscodeUtility::PasscodeKindEnum PasscodeUtility::KindOf(DM::tagFeatureEnum ePasscodeFeature) {
  if (ePasscodeFeature == DM::FEAT_JOB_PASSWORD ||
      ePasscodeFeature == DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE)
    return PASSCODE_SECURE_PRINT;
  if (ePasscodeFeature == DM::FEAT_SAVE_PASSWORD || ePasscodeFeature == DM::FEAT_PRIV_UI_SAVE_PASSCODE)
    return PASSCODE_SAVED_JOB;
  return PASSCODE_OTHER;
}

bool PasscodeUtility::GetRule(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength, CXString& rcsCharacters) {
  if (m_poWorkflowObject != nullptr) return GetRuleFromWorkflow(eKind, eRule, rlLength, rcsCharacters);
  return GetRuleFromModel(eKind, eRule, rlLength, rcsCharacters);
}

bool PasscodeUtility::GetRuleFromWorkflow(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength,
                                          CXString& rcsCharacters) {
  const PasscodeWorkflowRules* kpoRules = PasscodeWorkflowRules::Installed();
  if (kpoRules == nullptr) return false;
  // The workflow numbers the rules of each kind from its first.
  constexpr LONG klSecurePrintFirstKind = 2;
  constexpr LONG klSavedJobFirstKind = 5;
  const LONG klKind = (eKind == PASSCODE_SECURE_PRINT ? klSecurePrintFirstKind : klSavedJobFirstKind) + eRule;
  return kpoRules->GetRule(m_poWorkflowObject, m_hPrinter, klKind, rlLength, rcsCharacters);
}

bool PasscodeUtility::GetRuleFromModel(PasscodeKindEnum eKind, RuleEnum eRule, LONG& rlLength,
                                       CXString& rcsCharacters) {
  if (m_poFeatureServices == nullptr) return false;
  return PasscodeModelRules::GetRule(
      *m_poFeatureServices,
      eKind == PASSCODE_SECURE_PRINT ? PasscodeModelRules::KIND_SECURE_PRINT : PasscodeModelRules::KIND_SAVED_JOB,
      static_cast<PasscodeModelRules::RuleEnum>(eRule), rlLength, rcsCharacters);
}

int PasscodeUtility::GetLength(DM::tagFeatureEnum ePasscodeFeature, RuleEnum eRule, bool& rfFound) {
  rfFound = false;
  const PasscodeKindEnum keKind = KindOf(ePasscodeFeature);
  const int kiDefault = eRule == RULE_MINIMUM                ? kiDefaultMinimum
                        : keKind == PASSCODE_SAVED_JOB ? kiDefaultSavedJobMaximum
                                                             : kiDefaultSecurePrintMaximum;
  if (keKind == PASSCODE_OTHER) {
    X_UNREACHABLE();
    return kiDefault;
  }
  LONG lLength = 0;
  CXString csUnused;
  if (!GetRule(keKind, eRule, lLength, csUnused)) return kiDefault;
  rfFound = true;
  return static_cast<int>(lLength);
}

int PasscodeUtility::GetMinimumPasscodeLength(DM::tagFeatureEnum ePasscodeFeature, bool& rfFound) {
  return GetLength(ePasscodeFeature, RULE_MINIMUM, rfFound);
}

int PasscodeUtility::GetMaximumPasscodeLength(DM::tagFeatureEnum ePasscodeFeature, bool& rfFound) {
  return GetLength(ePasscodeFeature, RULE_MAXIMUM, rfFound);
}

CXString PasscodeUtility::GetValidCharacters(DM::tagFeatureEnum ePasscodeFeature, bool& rfFound) {
  rfFound = false;
  const PasscodeKindEnum keKind = KindOf(ePasscodeFeature);
  if (keKind == PASSCODE_OTHER) {
    X_UNREACHABLE();
    return CXString(kszDefaultCharacters);
  }
  LONG lUnused = 0;
  CXString csCharacters;
  if (!GetRule(keKind, RULE_CHARACTERS, lUnused, csCharacters)) return CXString(kszDefaultCharacters);
  rfFound = true;
  return csCharacters;
}

void PasscodeUtility::GetValidCharacters(CXString& rcsValidCharacters, DM::tagFeatureEnum ePasscodeFeature,
                                         bool& rfFound) {
  rcsValidCharacters = GetValidCharacters(ePasscodeFeature, rfFound);
}

bool PasscodeUtility::IsValidPasscode(DM::tagFeatureEnum ePasscodeFeature, const CXString& krcsPasscode) {
  const int kiLength = krcsPasscode.GetLength();
  bool fFound = false;
  const int kiMinimum = GetMinimumPasscodeLength(ePasscodeFeature, fFound);
  if (fFound && kiLength < kiMinimum) return false;
  const int kiMaximum = GetMaximumPasscodeLength(ePasscodeFeature, fFound);
  if (fFound && kiLength > kiMaximum) return false;
  const CXString kcsCharacters = GetValidCharacters(ePasscodeFeature, fFound);
  // An empty character rule names no characters: it restricts nothing.
  if (fFound && !kcsCharacters.IsEmpty()) {
    for (int i = 0; i < kiLength; ++i)
      if (kcsCharacters.Find(krcsPasscode.GetAt(i)) < 0) return false;
  }
  return true;
}

void PasscodeUtility::GetSavedJobLengthInfo(DM::tagFeatureEnum eFeature, bool& rfFromModel, int& riMinimum,
                                            int& riMaximum) {
  constexpr int kiSaveTextMaximum = 40;
  if (eFeature == 0) {
    X_UNREACHABLE();
    return;
  }
  const PasscodeWorkflowRules* kpoRules = PasscodeWorkflowRules::Installed();
  if (m_poWorkflowObject != nullptr && kpoRules != nullptr) {
    LONG lMinimumItem = 0;
    if (eFeature == DM::FEAT_SAVE_NAME) lMinimumItem = 13;
    if (eFeature == DM::FEAT_SAVE_LOCATION) lMinimumItem = 15;
    if (eFeature == DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER) lMinimumItem = 17;
    if (lMinimumItem == 0) return;
    kpoRules->GetCachedLimits(m_poWorkflowObject, m_hPrinter, lMinimumItem, rfFromModel, riMinimum, riMaximum);
    return;
  }
  if (m_poFeatureServices == nullptr) return;
  const SettingIdentifier koSetting(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, eFeature);
  if (eFeature == DM::FEAT_SAVE_NAME) {
    rfFromModel = m_poFeatureServices->IsFeatureSupported(koSetting, false);
    riMinimum = 1;
    if (rfFromModel) {
      const OdqUniquePtr<StringCapability> kapoCapability =
          m_poFeatureServices->GetStringFeature(koSetting).GetStringCapabilities();
      if (kapoCapability) riMinimum = kapoCapability->GetMinCharacters();
    }
    riMaximum = kiSaveTextMaximum;
  } else if (eFeature == DM::FEAT_SAVE_LOCATION) {
    rfFromModel = false;
    riMinimum = 1;
    riMaximum = kiSaveTextMaximum;
  } else if (eFeature == DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER) {
    rfFromModel = m_poFeatureServices->IsFeatureSupported(koSetting, false);
    if (rfFromModel) {
      const OdqUniquePtr<RangeCapability> kapoRange =
          m_poFeatureServices->GetIntegerFeature(koSetting).GetRangeCapabilities();
      if (kapoRange) kapoRange->GetRangeValues(riMinimum, riMaximum);
      return;
    }
    CXString csProductCode;
    m_poFeatureServices->GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
        .GetValue(csProductCode, DM::E_UNSUPPORTED_OK);
    if (csProductCode.IsEmpty()) return;
    riMinimum = 1;
    riMaximum = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SAVED_JOB_MAILBOX_NUMBERS_UP_TO_200,
                                                 csProductCode)
                    ? 200
                    : 500;
  }
}

namespace {
const PasscodeWorkflowRules* gpoInstalledRules = nullptr;
}  // namespace

const PasscodeWorkflowRules* PasscodeWorkflowRules::Installed() { return gpoInstalledRules; }

void PasscodeWorkflowRules::Install(const PasscodeWorkflowRules* poRules) { gpoInstalledRules = poRules; }
