#include "UIDataValidator.h"

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "PasscodeModelRules.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "UIMessageHandler.h"
#include "UiDialogs.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace datavalidator {

namespace DM = DataModelIds;

SettingIdentifier Path(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

int Option(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}

}  // namespace datavalidator

using namespace datavalidator;

UIDataValidator::~UIDataValidator() = default;

bool UIDataValidator::nameMissing(int iParent, int iParentFeature, int iName) {
  const SettingIdentifier koName = Path({iParent, iParentFeature, iName});
  const StringFeatureRef koRef = m_pFeatureServices->GetStringFeature(koName);
  if (!koRef.IsRequired()) return false;
  CXString cs;
  koRef.GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs.IsEmpty();
}

bool UIDataValidator::passcodeFollowsRules(int iPasscodeFeature) {
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const SettingIdentifier koPasscode =
      iPasscodeFeature == DM::FEAT_SAVE_PASSWORD
          ? Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_PASSWORD})
          : Path({DM::FEAT_JOB_PASSWORD});
  ByteBuffer oBytes;
  ro.GetBytesFeature(koPasscode).GetValue(oBytes, DM::E_UNSUPPORTED_OK);
  const CXString kcsPasscode = oBytes.getAsStringValueFromAnsiBuffer();
  const PasscodeModelRules::KindEnum keKind = iPasscodeFeature == DM::FEAT_SAVE_PASSWORD
                                                  ? PasscodeModelRules::KIND_SAVED_JOB
                                                  : PasscodeModelRules::KIND_SECURE_PRINT;
  LONG lLength = 0;
  CXString csCharacters;
  if (PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_MINIMUM, lLength, csCharacters) &&
      kcsPasscode.GetLength() < lLength)
    return false;
  if (PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_MAXIMUM, lLength, csCharacters) &&
      kcsPasscode.GetLength() > lLength)
    return false;
  csCharacters.Empty();
  if (PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_CHARACTERS, lLength, csCharacters) &&
      !csCharacters.IsEmpty()) {
    for (int i = 0; i < kcsPasscode.GetLength(); ++i)
      if (csCharacters.Find(kcsPasscode[i]) < 0) return false;
  }
  return true;
}

void UIDataValidator::showMessage(const CXString& krcsText, int iDialog, HWND hwndPage) {
  m_pFeatureServices->GetStringFeature(Path({DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG}))
      .SetValue(krcsText);
  if (m_pEventProcessor == nullptr) return;
  m_pEventProcessor->displayDialog(247, m_pFeatureServices->GetFeatures(), hwndPage);
  m_pEventProcessor->displayDialog(iDialog, m_pFeatureServices->GetFeatures(), hwndPage);
}

void UIDataValidator::showPasscodeMessage(int iPasscodeFeature, int iDigitsFormat, int iGeneralFormat,
                                          bool fWithMaximum, int iTitle, int iDialog, HWND hwndPage) {
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const PasscodeModelRules::KindEnum keKind = iPasscodeFeature == DM::FEAT_SAVE_PASSWORD
                                                  ? PasscodeModelRules::KIND_SAVED_JOB
                                                  : PasscodeModelRules::KIND_SECURE_PRINT;
  // The defaults of rules the model does not give.
  LONG lMinimum = 0;
  LONG lMaximum = keKind == PasscodeModelRules::KIND_SAVED_JOB ? 20 : 12;
  CXString csCharacters(u"0123456789");
  CXString csUnused;
  PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_MINIMUM, lMinimum, csUnused);
  PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_MAXIMUM, lMaximum, csUnused);
  LONG lUnused = 0;
  PasscodeModelRules::GetRule(ro, keKind, PasscodeModelRules::RULE_CHARACTERS, lUnused, csCharacters);
  const bool kfDigits = !csCharacters.IsEmpty() && csCharacters.IsContainNumericCharsOnly() != 0;
  const CXString kcsFormat = TextResourceLoader::LoadStringW(static_cast<UINT>(kfDigits ? iDigitsFormat : iGeneralFormat));
  const CXString kcsTitle = TextResourceLoader::LoadStringW(static_cast<UINT>(iTitle));
  CXString csText;
  if (fWithMaximum)
    csText.Format(kcsFormat.GetLpcwstr(), static_cast<int>(lMinimum), static_cast<int>(lMaximum), kcsTitle.GetLpcwstr());
  else
    csText.Format(kcsFormat.GetLpcwstr(), static_cast<int>(lMinimum), kcsTitle.GetLpcwstr());
  showMessage(csText, iDialog, hwndPage);
}

bool UIDataValidator::validateOnApply(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0) return true;
  if (reinterpret_cast<const NMHDR*>(krMessage.lParam)->code != static_cast<UINT>(PSN_APPLY)) return true;
  if (m_pFeatureServices == nullptr) return true;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  const HWND khwnd = krMessage.hwnd;
  bool fValid = true;
  switch (Option(ro, Path({DM::FEAT_JOB_TYPE}))) {
    case DM::VAL_JOB_TYPE_SAVED_PRINT:  // saved print
      if (nameMissing(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_NAME)) {
        showMessage(TextResourceLoader::LoadStringW(911), 72, khwnd);
        fValid = false;
      } else if (ro.IsFeatureSupported(
                     Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_CONTEXT}),
                     true) &&
                 Option(ro, Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                  DM::FEAT_SAVE_CONTEXT})) == DM::VAL_SAVE_CONTEXT_PRIVATE &&
                 !passcodeFollowsRules(DM::FEAT_SAVE_PASSWORD)) {
        showPasscodeMessage(DM::FEAT_SAVE_PASSWORD, 2899, 4003, true, 2283, 72, khwnd);
        fValid = false;
      }
      break;
    case DM::VAL_JOB_TYPE_SAVE: {  // save
      if (Option(ro, Path({DM::FEAT_UI_SAVE_LOCATION})) == DM::VAL_UNSPECIFIED) {
        showMessage(TextResourceLoader::LoadStringW(268), 83, khwnd);
        fValid = false;
        break;
      }
      bool fSecure = false;
      if (ro.IsFeatureSupported(Path({DM::FEAT_SECURE_SAVED_JOB}), true))
        ro.GetBooleanFeature(Path({DM::FEAT_SECURE_SAVED_JOB})).GetValue(fSecure, DM::E_UNSUPPORTED_OK);
      if (fSecure && !passcodeFollowsRules(DM::FEAT_SAVE_PASSWORD)) {
        showPasscodeMessage(DM::FEAT_SAVE_PASSWORD, 2899, 4003, true, 222, 83, khwnd);
        fValid = false;
      }
      break;
    }
    case DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT:  // personal saved print
      if (Option(ro, Path({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, DM::FEAT_SAVE_CONTEXT})) ==
              DM::VAL_SAVE_CONTEXT_PRIVATE &&
          !passcodeFollowsRules(DM::FEAT_SAVE_PASSWORD)) {
        showPasscodeMessage(DM::FEAT_SAVE_PASSWORD, 2983, 4059, false, 2805, 72, khwnd);
        fValid = false;
      }
      break;
    case DM::VAL_JOB_TYPE_SECURE_PRINT: {  // secure print
      const SettingIdentifier koHold = Path(
          {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL});
      if (ro.IsFeatureSupported(koHold, true) && Option(ro, koHold) == DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID) break;
      bool fAdvanced = false;
      if (ro.GetBooleanFeature(Path({DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT}))
              .GetValue(fAdvanced, DM::E_UNSUPPORTED_OK) &&
          fAdvanced)
        break;
      // The dialog asks for the passcode; one it ended with OK and that
      // obeys the rules lets the sheet close.
      if (!passcodeFollowsRules(DM::FEAT_JOB_PASSWORD))
        fValid = m_pEventProcessor != nullptr &&
                 m_pEventProcessor->calculateAndDisplayDialog(66, ro.GetFeatures(), khwnd) &&
                 passcodeFollowsRules(DM::FEAT_JOB_PASSWORD);
      break;
    }
    case DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM:  // create background form
      if (nameMissing(DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_INFO, DM::FEAT_FORM_SAVE_NAME)) {
        showMessage(TextResourceLoader::LoadStringW(2188), 86, khwnd);
        fValid = false;
      }
      break;
    default:
      break;
  }
  if (fValid) return true;
  SetWindowLongPtrW(khwnd, DWLP_MSGRESULT, PSNRET_INVALID);
  krMessage.result = PSNRET_INVALID;
  return false;
}
