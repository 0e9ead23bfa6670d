#include "UIPasscodeHelper.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "CXString.h"
#include "CryptoProvider.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PasscodeManager.h"
#include "PasscodeUtility.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace passcodehelper {

namespace DM = DataModelIds;

inline SettingIdentifier Root(int32_t i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
inline SettingIdentifier SaveInfo(int32_t iLeaf) {
  return SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                           static_cast<DM::tagFeatureEnum>(iLeaf));
}

bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}
int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ValueId o;
  if (!Supported(p, kro) || !p->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK)) return 0;
  return static_cast<int32_t>(o.GetValueEnum());
}
// False when unsupported or unreadable.
bool Boolean(DataModelFeatureServices* p, const SettingIdentifier& kro, bool& rf) {
  return Supported(p, kro) && p->GetBooleanFeature(kro).GetValue(rf, DM::E_UNSUPPORTED_OK);
}
CXString String(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  CXString cs;
  if (Supported(p, kro)) p->GetStringFeature(kro).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}
ByteBuffer Bytes(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ByteBuffer buf;
  if (Supported(p, kro)) p->GetBytesFeature(kro).GetValue(buf, DM::E_UNSUPPORTED_OK);
  return buf;
}

// Each change in its own transaction, as the molecules make theirs.
template <class Fn>
void Change(DataModelFeatureServices* p, const SettingIdentifier& kro, Fn fn) {
  if (!Supported(p, kro)) return;
  OdqUniquePtr<TransactionRef> apoTransaction = p->GetOpenTransactionRef();
  fn();
  if (apoTransaction) apoTransaction->Close(true);
}
void SetString(DataModelFeatureServices* p, const SettingIdentifier& kro, const CXString& krcs) {
  Change(p, kro, [&] { p->GetStringFeature(kro).SetValue(krcs); });
}
void SetBytes(DataModelFeatureServices* p, const SettingIdentifier& kro, const ByteBuffer& krbuf) {
  Change(p, kro, [&] { p->GetBytesFeature(kro).SetValue(krbuf); });
}
void SetOption(DataModelFeatureServices* p, const SettingIdentifier& kro, DM::tagValueEnum eValue) {
  Change(p, kro, [&] { p->GetOptionFeature(kro).SetValue(ValueId(eValue), true, false); });
}

CXString Text(ULONGLONG ullId) { return TextResourceLoader::LoadStringW(ullId); }
CXString AsText(const ByteBuffer& krbuf) {
  return CXString(reinterpret_cast<const char*>(krbuf.data()), static_cast<int>(krbuf.size()));
}
ByteBuffer AsBytes(const CXString& krcs) {
  ByteBuffer buf;
  for (int i = 0; i < krcs.GetLength(); ++i) buf.push_back(static_cast<BYTE>(krcs.GetAt(i)));
  return buf;
}
bool DigitsOnly(const CXString& krcs) {
  if (krcs.IsEmpty()) return false;
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetAt(i) < u'0' || krcs.GetAt(i) > u'9') return false;
  return true;
}

// 1000 to 9999, every number as likely: 32-bit draws above the largest
// multiple of 9000 are drawn again. False when the source fails.
bool SuggestedPasscode(int& riNumber) {
  HCRYPTPROV hProvider = 0;
  if (!CryptAcquireContextW(&hProvider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  constexpr uint64_t kullRange = 9000, kullLimit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % kullRange);
  bool fDrawn = false;
  for (int iTry = 0; iTry < 64 && !fDrawn; ++iTry) {
    BYTE ab[4] = {};
    if (!CryptGenRandom(hProvider, sizeof(ab), ab)) break;
    const uint64_t kull = uint64_t{ab[0]} | (uint64_t{ab[1]} << 8) | (uint64_t{ab[2]} << 16) | (uint64_t{ab[3]} << 24);
    if (kull >= kullLimit) continue;
    riNumber = 1000 + static_cast<int>(kull % kullRange);
    fDrawn = true;
  }
  CryptReleaseContext(hProvider, 0);
  return fDrawn;
}

}  // namespace passcodehelper

namespace ph = passcodehelper;

UIPasscodeHelper::UIPasscodeHelper(UIEventProcessor* pEventProcessor, DataModelFeatureServices* pFeatureServices,
                                   const SettingIdentifier& kroPasscodeFeature, HWND hwndParent)
    : m_apoStore(std::make_unique<PasscodeManager>(pFeatureServices)),
      m_oPasscodeFeature(kroPasscodeFeature),
      m_pEventProcessor(pEventProcessor),
      m_pFeatureServices(pFeatureServices),
      m_hwndParent(hwndParent) {}

UIPasscodeHelper::~UIPasscodeHelper() = default;

bool UIPasscodeHelper::showDialog(int32_t iDialogId) const {
  if (m_pEventProcessor == nullptr) return false;
  return m_pEventProcessor->displayDialog(iDialogId, m_pEventProcessor->getRootFeatures(), m_hwndParent);
}

int32_t UIPasscodeHelper::passcodeFeatureNumber() const {
  return static_cast<int32_t>(m_oPasscodeFeature.GetLeafFeatureEnum());
}

ByteBuffer UIPasscodeHelper::passcodeValue() const { return ph::Bytes(m_pFeatureServices, m_oPasscodeFeature); }

void UIPasscodeHelper::setPasscodeValue(const ByteBuffer& krbufPasscode) {
  ph::SetBytes(m_pFeatureServices, m_oPasscodeFeature, krbufPasscode);
}

bool UIPasscodeHelper::obeysPasscodeRules(const ByteBuffer& krbufPasscode) const {
  return obeysPasscodeRules(m_pFeatureServices, passcodeFeatureNumber(), krbufPasscode);
}

bool UIPasscodeHelper::obeysPasscodeRules(DataModelFeatureServices* pFeatureServices, int32_t iPasscodeFeature,
                                          const ByteBuffer& krbufPasscode) {
  PasscodeUtility oRules(pFeatureServices, nullptr, nullptr);
  const auto keFeature = static_cast<DM::tagFeatureEnum>(iPasscodeFeature);
  const int kiLength = static_cast<int>(krbufPasscode.size());
  bool fFound = false;
  const int kiMinimum = oRules.GetMinimumPasscodeLength(keFeature, fFound);
  if (fFound && kiLength < kiMinimum) return false;
  const int kiMaximum = oRules.GetMaximumPasscodeLength(keFeature, fFound);
  if (fFound && kiLength > kiMaximum) return false;
  const CXString kcsCharacters = oRules.GetValidCharacters(keFeature, fFound);
  // A zero byte is none of the set's characters, though Find finds the
  // set's end for it.
  if (fFound)
    for (BYTE b : krbufPasscode)
      if (b == 0 || kcsCharacters.Find(static_cast<char16_t>(b)) < 0) return false;
  return true;
}

void UIPasscodeHelper::refreshSelectedPasscodeDisplay() {
  std::vector<PasscodeManager::PasscodeData> vEntries;
  m_apoStore->GetPasscodeList(vEntries);
  const int kiSelected = m_apoStore->GetDatabaseIndex();
  CXString csDisplay;
  for (const PasscodeManager::PasscodeData& kroEntry : vEntries) {
    if (kroEntry.iIndex != kiSelected) continue;
    if (obeysPasscodeRules(kroEntry.bufPasscode)) {
      csDisplay = UIDataDrivenStringGenerator::generateMultiPasscodeString(kroEntry.csName, ph::AsText(kroEntry.bufPasscode));
      ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME), kroEntry.csName);
    }
    break;
  }
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY), csDisplay);
}

void UIPasscodeHelper::processPasscodeSelection(int iIndex) {
  m_apoStore->SelectPasscode(iIndex);
  PasscodeManager::PasscodeData oEntry;
  const bool bFoundPasscode = m_apoStore->GetPasscodeByIndex(iIndex, oEntry);
  X_ASSERT((bFoundPasscode));
  setPasscodeValue(oEntry.bufPasscode);
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY),
                UIDataDrivenStringGenerator::generateMultiPasscodeString(oEntry.csName,
                                                                         ph::AsText(oEntry.bufPasscode)));
}

void UIPasscodeHelper::handleAddRequest() {
  if (!showDialog(passcodeFeatureNumber() == DM::FEAT_SAVE_PASSWORD ? 267 : 262)) return;
  const ByteBuffer kbufPasscode = passcodeValue();
  const CXString kcsName = ph::String(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME));
  m_apoStore->AddNewPasscode(kcsName, kbufPasscode, PasscodeManager::PM_MULTIPLE_PASSCODES,
                             static_cast<DM::tagFeatureEnum>(passcodeFeatureNumber()));
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY),
                UIDataDrivenStringGenerator::generateMultiPasscodeString(kcsName, ph::AsText(kbufPasscode)));
}

void UIPasscodeHelper::handleEditRequest() {
  const int kiSelected = m_apoStore->GetDatabaseIndex();
  PasscodeManager::PasscodeData oEntry;
  const bool bFoundPasscode = m_apoStore->GetPasscodeByIndex(kiSelected, oEntry);
  X_ASSERT((bFoundPasscode));
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME), oEntry.csName);
  if (!showDialog(passcodeFeatureNumber() == DM::FEAT_SAVE_PASSWORD ? 268 : 263)) return;
  const ByteBuffer kbufPasscode = passcodeValue();
  const CXString kcsName = ph::String(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME));
  m_apoStore->EditPasscode(kiSelected, kcsName, kbufPasscode);
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY),
                UIDataDrivenStringGenerator::generateMultiPasscodeString(kcsName, ph::AsText(kbufPasscode)));
}

bool UIPasscodeHelper::displaySecurePrintDialog() {
  switch (m_apoStore->GetManagementMode()) {
    case PasscodeManager::PM_SINGLE_PASSCODE: {
      if (!ph::Bytes(m_pFeatureServices, ph::Root(DM::FEAT_JOB_PASSWORD)).empty())
        return displaySinglePasscodeDialog(false);
      // A cancelled passcode dialog leaves the job as it was: no refusal.
      if (!showDialog(66)) return true;
      const ByteBuffer kbufPasscode = ph::Bytes(m_pFeatureServices, ph::Root(DM::FEAT_JOB_PASSWORD));
      // Not stored over the kept one: the passcode typed serves this job
      // alone and the kept one stays kept.
      if (!showDialog(265)) return true;
      if (ph::Option(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_PASSCODE_MANAGEMENT_TYPE)) ==
          DM::VAL_PRIV_UI_PASSCODE_MANAGEMENT_TYPE_MANAGE_MULTIPLE_PASSCODES) {
        ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME), CXString());
        if (showDialog(266)) {
          m_apoStore->AddNewPasscode(
              ph::String(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME)), kbufPasscode,
              PasscodeManager::PM_MULTIPLE_PASSCODES, DM::FEAT_JOB_PASSWORD);
          return true;
        }
      }
      m_apoStore->AddNewPasscode(CXString(), kbufPasscode, PasscodeManager::PM_SINGLE_PASSCODE,
                                 DM::FEAT_JOB_PASSWORD);
      return true;
    }
    case PasscodeManager::PM_EMPTY_DATABASE:
    case PasscodeManager::PM_NOT_CONFIGURED:
      return displaySinglePasscodeDialog(false);
    case PasscodeManager::PM_MULTIPLE_PASSCODES: {
      const int kiRemembered = m_apoStore->GetDatabaseIndex();
      const bool kfOk = showDialog(261);
      if (!kfOk) m_apoStore->SelectPasscode(kiRemembered);
      return kfOk;
    }
    default:
      X_UNREACHABLE();
      return false;
  }
}

bool UIPasscodeHelper::displaySinglePasscodeDialog(bool fKeepStore) {
  if (!showDialog(66)) return false;
  if (!fKeepStore)
    m_apoStore->AddNewPasscode(CXString(), ph::Bytes(m_pFeatureServices, ph::Root(DM::FEAT_JOB_PASSWORD)),
                               PasscodeManager::PM_SINGLE_PASSCODE, DM::FEAT_JOB_PASSWORD);
  return true;
}

bool UIPasscodeHelper::displaySavedJobDialog(int32_t iDialogId) {
  if (!ph::Supported(m_pFeatureServices, ph::SaveInfo(DM::FEAT_SAVE_PASSWORD))) return showDialog(iDialogId);
  const PasscodeManager::ManagementModeEnum keMode = m_apoStore->GetManagementMode();
  ph::SetOption(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_PASSCODE_BRANCH),
                keMode == PasscodeManager::PM_MULTIPLE_PASSCODES ? DM::VAL_PRIV_UI_PASSCODE_BRANCH_MULTI_MODE
                                                                 : DM::VAL_PRIV_UI_PASSCODE_BRANCH_BASIC_MODE);
  if (!showDialog(iDialogId)) return false;
  bool fProtected = false;
  if (ph::Supported(m_pFeatureServices, ph::Root(DM::FEAT_SECURE_SAVED_JOB))) {
    if (!ph::Boolean(m_pFeatureServices, ph::Root(DM::FEAT_SECURE_SAVED_JOB), fProtected)) return true;
  } else if (ph::Supported(m_pFeatureServices, ph::SaveInfo(DM::FEAT_SAVE_CONTEXT))) {
    fProtected = ph::Option(m_pFeatureServices, ph::SaveInfo(DM::FEAT_SAVE_CONTEXT)) == DM::VAL_SAVE_CONTEXT_PRIVATE;
  } else {
    return true;
  }
  if (!fProtected) return true;
  const auto keFeature = static_cast<DM::tagFeatureEnum>(passcodeFeatureNumber());
  if (keMode == PasscodeManager::PM_MULTIPLE_PASSCODES) return true;
  const ByteBuffer kbufPasscode = passcodeValue();
  if (keMode == PasscodeManager::PM_SINGLE_PASSCODE &&
      ph::Bytes(m_pFeatureServices, ph::Root(DM::FEAT_JOB_PASSWORD)) !=
          ph::Bytes(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_SAVE_PASSCODE)) &&
      showDialog(265) &&
      ph::Option(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_PASSCODE_MANAGEMENT_TYPE)) ==
          DM::VAL_PRIV_UI_PASSCODE_MANAGEMENT_TYPE_MANAGE_MULTIPLE_PASSCODES) {
    ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME), CXString());
    if (showDialog(266)) {
      m_apoStore->AddNewPasscode(
          ph::String(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME)), kbufPasscode,
          PasscodeManager::PM_MULTIPLE_PASSCODES, keFeature);
      return true;
    }
  }
  m_apoStore->AddNewPasscode(CXString(), kbufPasscode, PasscodeManager::PM_SINGLE_PASSCODE, keFeature);
  return true;
}

CXString UIPasscodeHelper::jobTypeWord() const {
  switch (ph::Option(m_pFeatureServices, ph::Root(DM::FEAT_JOB_TYPE))) {
    case DM::VAL_JOB_TYPE_SECURE_PRINT:
      return ph::Text(1169);
    case DM::VAL_JOB_TYPE_SAVED_PRINT:
      return ph::Text(1602);
    case DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT:
      return ph::Text(2805);
    case DM::VAL_JOB_TYPE_SAVE:
      return ph::Text(222);
    default:
      X_UNREACHABLE();
      return CXString();
  }
}

bool UIPasscodeHelper::validatePasscodeConfirmationAndNotifyUserOfProblems(const ByteBuffer& krbufEntry,
                                                                          const ByteBuffer& krbufPasscode,
                                                                          int32_t iDialogId) {
  const int32_t kiJobType = ph::Option(m_pFeatureServices, ph::Root(DM::FEAT_JOB_TYPE));
  const SettingIdentifier koHold(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL);
  if (kiJobType == DM::VAL_JOB_TYPE_SECURE_PRINT && ph::Option(m_pFeatureServices, koHold) == DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID)
    return true;
  const PasscodeManager::ManagementModeEnum keMode = m_apoStore->GetManagementMode();
  if ((iDialogId == 72 || iDialogId == 83) && keMode == PasscodeManager::PM_MULTIPLE_PASSCODES) return true;

  PasscodeUtility oRules(m_pFeatureServices, nullptr, nullptr);
  const auto keFeature = static_cast<DM::tagFeatureEnum>(passcodeFeatureNumber());
  bool fFound = false;
  const int kiMinimum = oRules.GetMinimumPasscodeLength(keFeature, fFound);
  const int kiMaximum = oRules.GetMaximumPasscodeLength(keFeature, fFound);
  const bool kfDigits = ph::DigitsOnly(oRules.GetValidCharacters(keFeature, fFound));

  if (!krbufEntry.empty() || !krbufPasscode.empty()) {
    const bool kfObeys = obeysPasscodeRules(krbufEntry);
    if (krbufEntry == krbufPasscode && kfObeys) {
      if (keMode == PasscodeManager::PM_MULTIPLE_PASSCODES &&
          ph::Supported(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME)) &&
          ph::String(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_FRIENDLY_NAME)).IsEmpty())
        return false;
      return true;
    }
    // A passcode that breaks the device's rule is said by the rule; one that
    // keeps it, confirmed by another typing, as two that differ.
    const CXString kcsWord = jobTypeWord();
    const CXString kcsMessage =
        kfObeys ? ph::Text(5361)
        : kiMinimum == kiMaximum
            ? CXString::FormatString(ph::Text(kfDigits ? 2983 : 4059).GetLpcwstr(), kiMinimum, kcsWord.GetLpcwstr())
            : CXString::FormatString(ph::Text(kfDigits ? 2899 : 4003).GetLpcwstr(), kiMinimum, kiMaximum,
                                     kcsWord.GetLpcwstr());
    MessageBoxW(m_hwndParent, kcsMessage.GetLpcwstr(), ph::Text(2412).GetLpcwstr(),
                MB_OK | MB_ICONEXCLAMATION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
    setPasscodeValue(ByteBuffer());
    return false;
  }

  X_ASSERT((false), u"Brannt thought this code was unreachable.  Please let him know what you did to generate this message!");
  bool fAdvanced = false;
  if (kiJobType == DM::VAL_JOB_TYPE_SECURE_PRINT &&
      ph::Boolean(m_pFeatureServices, ph::Root(DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT), fAdvanced) &&
      fAdvanced)
    return true;

  int iSuggested = 0;
  if (!ph::SuggestedPasscode(iSuggested)) {
    X_ASSERT((false), u"No random source for a suggested passcode");
    return false;
  }
  const CXString kcsWord = jobTypeWord();
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_RANDOM_PASSCODE),
                ph::Text(83) + CXString(u" ") + CXString::FormatString(u"%d", iSuggested));
  const CXString kcsRequired =
      kiMinimum == kiMaximum
          ? CXString::FormatString(ph::Text(kfDigits ? 249 : 730).GetLpcwstr(), kcsWord.GetLpcwstr(), kiMinimum)
          : CXString::FormatString(ph::Text(kfDigits ? 2582 : 1664).GetLpcwstr(), kcsWord.GetLpcwstr(), kiMinimum,
                                   kiMaximum);
  ph::SetString(m_pFeatureServices, ph::Root(DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG), kcsRequired);
  if (!showDialog(89)) return false;
  setPasscodeValue(ph::AsBytes(CXString::FormatString(u"%d", iSuggested)));
  return true;
}
