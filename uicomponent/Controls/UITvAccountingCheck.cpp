/*
 * Decides whether the codes that the selected accounting system asks for are absent, and can show
 * a warning about it. UITvAccountingCodesMissing reads the settings through two helpers that test
 * support first, condenses the results into flags for user, account and billing, and lets a switch
 * combine them. It changes no setting and shows nothing itself; its caller decides whether to call
 * UITvShowAccountingWarning.
 */
#include "UITvAccountingCheck.h"

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// Empties rcs before the read, so an unsupported feature leaves an empty text; rfSupported tells
// that case from a supported feature without text.
bool AcctString(DataModelFeatureServices& ro, DM::tagFeatureEnum eFeature, CXString& rcs, bool& rfSupported) {
  const SettingIdentifier koId = SettingIdentifier(eFeature);
  rfSupported = ro.IsFeatureSupported(koId, true);
  rcs.Empty();
  if (rfSupported) ro.GetStringFeature(koId).GetValue(rcs, DM::E_UNSUPPORTED_OK);
  return rfSupported;
}

// VAL_UNSPECIFIED stands for both an unsupported feature and a failed read; rfSupported separates
// them.
int AcctOption(DataModelFeatureServices& ro, const SettingIdentifier& kroId, bool& rfSupported) {
  rfSupported = ro.IsFeatureSupported(kroId, true);
  ValueId oValue;
  if (!rfSupported || !ro.GetOptionFeature(kroId).GetValue(oValue, DM::E_UNSUPPORTED_OK)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(oValue.GetValueEnum());
}

}  // namespace

bool UITvAccountingCodesMissing(DataModelFeatureServices& ro) {
  bool fSystemSupported = false;
  const int kiSystem = AcctOption(ro, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
                                  fSystemSupported);
  CXString csUser, csAccount, csBilling;
  bool fUser = false, fAccount = false, fBilling = false, fXmlAccount = false, fType = false;
  AcctString(ro, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID, csUser, fUser);
  AcctString(ro, DM::FEAT_KVND_JOB_ACCOUNT_ID, csAccount, fAccount);
  AcctString(ro, DM::FEAT_KVND_JOB_BILLING_ID, csBilling, fBilling);
  const int kiXmlAccount =
      AcctOption(ro, SettingIdentifier(DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID), fXmlAccount);
  const int kiType = AcctOption(ro, SettingIdentifier(DM::FEAT_JOB_ACCOUNT_TYPE), fType);
  // No support flag is consulted for the user and billing ids, so an unsupported one counts as
  // empty.
  const bool kfUserEmpty = csUser.IsEmpty();
  // Either account source can report the account as missing, but just when it is supported. A
  // supported, empty account id gives true even if the configured account has a value; with both
  // unsupported the result is false.
  const bool kfAccountMissing = (fAccount && csAccount.IsEmpty()) || (fXmlAccount && kiXmlAccount == DM::VAL_UNSPECIFIED);
  const bool kfBillingEmpty = csBilling.IsEmpty();
  switch (kiSystem) {
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD:  // standard
      // With the default group account the account codes are not looked at: a filled user id with
      // a supported but empty account id gives false here, and true for another account type.
      return kiType == DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT ? kfUserEmpty : kfAccountMissing || kfUserEmpty;
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK:  // network
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT:  // accounting-fennick-user-and-account
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING:  // network-billing
      return kfUserEmpty || kfAccountMissing;
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY:  // accounting-fennick-user-only
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE:  // local-billing-secure
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER:  // internal-ziruvazi
      return kfUserEmpty;
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY:  // accounting-fennick-account-only
      return kfAccountMissing;
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY:  // accounting-fennick-billing-only
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING:  // billing
      return kfBillingEmpty;
    case DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL:  // accounting-fennick-all
      return kfUserEmpty || kfAccountMissing || kfBillingEmpty;
    // A system that is unsupported or could not be read lands here too, so nothing is reported
    // missing.
    default:
      return false;
  }
}

void UITvShowAccountingWarning() {
  const CXString kcsText = TextResourceLoader::LoadStringW(4476);
  const CXString kcsCaption = TextResourceLoader::LoadStringW(3540);
  MessageBoxW(GetForegroundWindow(), kcsText.GetLpcwstr(), kcsCaption.GetLpcwstr(),
              MB_OK | MB_ICONWARNING | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
}
