// The job-identity group of the generation pass: accounting, LAN fax, hold
// times, job name, requesting user, recipient, host address, originating user
// and domain, and (later in the pass) the client job identifier.
#include "Application.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BytesFeatureRef.h"
#include "CIPAddress.h"
#include "DataModelFeatureServices.h"
#include "DateTimeFeatureRef.h"
#include "FeatureId.h"
#include "JobAccountingVerticalFeature.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PrintJob.h"
#include "Printer.h"
#include "RenBase.h"
#include "RenBaseRuleSteps.h"
#include "RenProductGroups.h"
#include "RenderingHelper.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "User.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XOemPdev.h"
#include "ZevOzeVerticalFeature.h"

namespace renidentity {

namespace DM = DataModelIds;

using renrules::Supported;
using renrules::Unspecify;


constexpr DM::tagFeatureEnum kJobType = DM::FEAT_KVND_JOB_TYPE;
constexpr DM::tagFeatureEnum kJobName = DM::FEAT_JOB_NAME;
constexpr DM::tagFeatureEnum kAccountId = DM::FEAT_JOB_ACCOUNT_ID;
constexpr DM::tagFeatureEnum kAccountingUserId = DM::FEAT_JOB_ACCOUNTING_USER_ID;
constexpr DM::tagFeatureEnum kRequestingUserName = DM::FEAT_REQUESTING_USER_NAME;
constexpr DM::tagFeatureEnum kJobRecipientName = DM::FEAT_JOB_RECIPIENT_NAME;
constexpr DM::tagFeatureEnum kAccountingSystem = DM::FEAT_KVND_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION;
constexpr DM::tagFeatureEnum kOriginatingUserName = DM::FEAT_JOB_ORIGINATING_USER_NAME;
constexpr DM::tagFeatureEnum kFaxOutCol = DM::FEAT_FAX_OUT_COL;
constexpr DM::tagFeatureEnum kDocNameAsJobName = DM::FEAT_KVND_DOC_NAME_AS_JOB_NAME;
constexpr DM::tagFeatureEnum kLoginNameAsSenderName = DM::FEAT_KVND_LOGIN_NAME_AS_SENDER_NAME;
constexpr DM::tagFeatureEnum kLoginNameAsRecipientName = DM::FEAT_KVND_LOGIN_NAME_AS_RECIPIENT_NAME;
constexpr DM::tagFeatureEnum kJobIdFromClient = DM::FEAT_JOB_ID_FROM_CLIENT;
constexpr DM::tagFeatureEnum kOriginatingUserDomain = DM::FEAT_JOB_ORIGINATING_USER_DOMAIN;
constexpr DM::tagFeatureEnum kJobHoldUntilTime = DM::FEAT_JOB_HOLD_UNTIL_TIME;
constexpr DM::tagFeatureEnum kUserPasscode = DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE;
constexpr DM::tagFeatureEnum kUserPasscodeEncryption = DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION;
constexpr DM::tagFeatureEnum kBillingPasscodeEncryption = DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION;
constexpr DM::tagFeatureEnum kBillingId = DM::FEAT_JOB_BILLING_ID;
constexpr DM::tagFeatureEnum kBillingPasscode = DM::FEAT_JOB_BILLING_PASSCODE;
constexpr DM::tagFeatureEnum kHostAddressCol = DM::FEAT_HOST_ADDRESS_COL;
constexpr DM::tagFeatureEnum kHostAddressType = DM::FEAT_HOST_ADDRESS_TYPE;
constexpr DM::tagFeatureEnum kHostAddress = DM::FEAT_HOST_ADDRESS;
constexpr DM::tagFeatureEnum kAccountGeneralId = DM::FEAT_JOB_ACCOUNT_GENERAL_ID;
constexpr DM::tagFeatureEnum kAccountGroupId = DM::FEAT_JOB_ACCOUNT_GROUP_ID;
constexpr DM::tagFeatureEnum kUserNameOverride = DM::FEAT_KVND_USER_NAME_OVERRIDE;
constexpr DM::tagFeatureEnum kJobNameOverride = DM::FEAT_KVND_JOB_NAME_OVERRIDE;
constexpr DM::tagFeatureEnum kProductFamilyActual = DM::FEAT_INSTALLABLE_PRODUCT_FAMILY_ACTUAL;

constexpr DM::tagValueEnum kFax = DM::VAL_FAX_7894;
constexpr DM::tagValueEnum kStandard = DM::VAL_STANDARD_7621;
constexpr DM::tagValueEnum kNetwork = DM::VAL_NETWORK;
constexpr DM::tagValueEnum kFennickUserOnly = DM::VAL_ACCOUNTING_FENNICK_USER_ONLY;
constexpr DM::tagValueEnum kFennickAccountOnly = DM::VAL_ACCOUNTING_FENNICK_ACCOUNT_ONLY;
constexpr DM::tagValueEnum kFennickBillingOnly = DM::VAL_ACCOUNTING_FENNICK_BILLING_ONLY;
constexpr DM::tagValueEnum kFennickUserAndAccount = DM::VAL_ACCOUNTING_FENNICK_USER_AND_ACCOUNT;
constexpr DM::tagValueEnum kFennickAll = DM::VAL_ACCOUNTING_FENNICK_ALL;
constexpr DM::tagValueEnum kLocalBillingSecure = DM::VAL_LOCAL_BILLING_SECURE;
constexpr DM::tagValueEnum kNetworkBilling = DM::VAL_NETWORK_BILLING;
constexpr DM::tagValueEnum kInternalTally = DM::VAL_INTERNAL_TALLOMER;
constexpr DM::tagValueEnum kBilling = DM::VAL_BILLING;
constexpr DM::tagValueEnum kDefaultGroupAccount = DM::VAL_DEFAULT_GROUP_ACCOUNT;
constexpr DM::tagValueEnum kGeneralAccount = DM::VAL_GENERAL_ACCOUNT;
constexpr DM::tagValueEnum kGroupAccount = DM::VAL_GROUP_ACCOUNT;
constexpr DM::tagValueEnum kOrdanSimple1 = DM::VAL_ORDAN_SIMPLE_1;
constexpr DM::tagValueEnum kDeskforgeMfp = DM::VAL_DESKFORGE_MFP;
constexpr DM::tagValueEnum kIpv4 = DM::VAL_IPV4;
constexpr DM::tagValueEnum kIpv6 = DM::VAL_IPV6;
constexpr DM::tagValueEnum kMac = DM::VAL_MAC;

constexpr LONG kInfoItemAccountingSelection = 11;
constexpr WORD kHostAddressItem = 22;
constexpr LONG kJobIdItem = 16;
constexpr LONG kDomainItem = 47;

constexpr ULONGLONG kPdlXps = 0x400;
constexpr ULONGLONG kPdlPdf = 0x80000;

// What each accounting system writes; the columns of the accounting table.
enum class IdWrite { Leave, Value, Unspecify };
struct AccountingRow {
  DM::tagValueEnum eSystem;
  IdWrite eAccount, eUser, eUserPasscode;
  // The user-passcode encryption: Leave, Value ("ordan-simple-1") or
  // Unspecify (the value "unspecified").
  IdWrite eUserEncryption;
  IdWrite eBilling, eBillingPasscode;
};

constexpr IdWrite L = IdWrite::Leave, W = IdWrite::Value, U = IdWrite::Unspecify;
constexpr AccountingRow kaAccountingRows[] = {
    {kStandard, W, W, L, L, L, L},
    {kNetwork, W, W, L, L, L, L},
    {kFennickUserOnly, L, W, W, W, L, L},
    {kFennickAccountOnly, W, L, L, L, L, L},
    {kFennickBillingOnly, L, L, L, L, W, W},
    {kFennickUserAndAccount, W, W, W, W, L, L},
    {kFennickAll, W, W, W, W, W, W},
    {kLocalBillingSecure, W, W, W, W, W, W},
    {kNetworkBilling, W, W, U, U, W, W},
    {kInternalTally, U, W, W, W, W, W},
    {kBilling, U, U, U, U, W, W},
};

// Every text of the job's identity comes from the user or the application.
CXString SetString(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature, const CXString& krcsValue) {
  return renrules::SetJobText(rState, SettingIdentifier(eFeature), krcsValue);
}

void SetOption(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue, bool fSecond) {
  rState.pFeatureServices->GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, fSecond);
}

DM::tagValueEnum OptionOf(RenBase::JtkfPassState& rState, DM::tagFeatureEnum eFeature) {
  return rState.pFeatureServices->GetOptionFeature(SettingIdentifier(eFeature)).GetValue().GetValueEnum();
}

// The option of information item 11, as a value of the accounting system.
DM::tagValueEnum AccountingSelection(WorkflowBase& roWorkflow, HANDLE hPrinter, bool& rfFound) {
  CXString csOption;
  rfFound = false;
  roWorkflow.GetOptionFromCachedDataModelInfoNuggets(hPrinter, kInfoItemAccountingSelection, csOption, rfFound);
  ValueId oValue;
  if (!rfFound || !ValueId::FindValueId(FeatureId(kAccountingSystem), csOption, oValue)) {
    rfFound = false;
    return DM::VAL_UNSPECIFIED;
  }
  return oValue.GetValueEnum();
}

void WriteAccountId(RenBase::JtkfPassState& rState, DM::tagValueEnum eSystem, DM::tagValueEnum eAccountType,
                    const CXString& krcsAccountId) {
  if (eSystem != kStandard) {
    SetString(rState, kAccountId, krcsAccountId);
    return;
  }
  if (eAccountType == kDefaultGroupAccount) return;
  if (eAccountType == kGeneralAccount)
    SetString(rState, kAccountGeneralId, krcsAccountId);
  else if (eAccountType == kGroupAccount)
    SetString(rState, kAccountGroupId, krcsAccountId);
  else
    SetString(rState, kAccountId, krcsAccountId);
}

void WriteAccounting(RenBase::JtkfPassState& rState, DM::tagValueEnum eSystem, DM::tagValueEnum eAccountType,
                     const CXString& krcsUserId, const CXString& krcsAccountId, const CXString& krcsBillingId,
                     const ByteBuffer& krbufUserPasscode, const ByteBuffer& krbufBillingPasscode) {
  const AccountingRow* kpRow = nullptr;
  for (const AccountingRow& krRow : kaAccountingRows)
    if (krRow.eSystem == eSystem) kpRow = &krRow;
  if (kpRow == nullptr) return;
  DataModelFeatureServices& roServices = *rState.pFeatureServices;
  if (kpRow->eAccount == W) WriteAccountId(rState, eSystem, eAccountType, krcsAccountId);
  if (kpRow->eAccount == U) Unspecify(rState, SettingIdentifier(kAccountId));
  if (kpRow->eUser == W) SetString(rState, kAccountingUserId, krcsUserId);
  if (kpRow->eUser == U) Unspecify(rState, SettingIdentifier(kAccountingUserId));
  if (kpRow->eUserPasscode == W) roServices.GetBytesFeature(SettingIdentifier(kUserPasscode)).SetValue(krbufUserPasscode);
  if (kpRow->eUserPasscode == U) Unspecify(rState, SettingIdentifier(kUserPasscode));
  if (kpRow->eUserEncryption == W) SetOption(rState, kUserPasscodeEncryption, kOrdanSimple1, true);
  if (kpRow->eUserEncryption == U) SetOption(rState, kUserPasscodeEncryption, DM::VAL_UNSPECIFIED, true);
  if (kpRow->eBilling == W) SetString(rState, kBillingId, krcsBillingId);
  if (kpRow->eBillingPasscode == W)
    roServices.GetBytesFeature(SettingIdentifier(kBillingPasscode)).SetValue(krbufBillingPasscode);
}

void ApplyAccounting(RenBase::JtkfPassState& rState, WorkflowObjectWithReusableDataModel& roRenderingWorkflow) {
  // An unbound workflow raises ExceptionWorkflowObjectNotInitialized here,
  // which leaves the pass.
  WorkflowBase* poWorkflow = roRenderingWorkflow.GetWorkflowPtr();
  bool fSelectionFound = false;
  const DM::tagValueEnum keSelection = AccountingSelection(*poWorkflow, rState.hPrinter, fSelectionFound);
  DM::tagValueEnum eSystem = DM::VAL_UNSPECIFIED, eAccountType = DM::VAL_UNSPECIFIED;
  CXString csUserId, csAccountId, csBillingId;
  ByteBuffer bufUserPasscode, bufBillingPasscode;
  JobAccountingVerticalFeature::GetJobAccountingData(rState.hPrinter, *rState.pProductData, *rState.pXOemPdev,
                                                     *rState.pPrivateDevmode, eSystem, csUserId, csAccountId,
                                                     eAccountType, csBillingId, bufUserPasscode, bufBillingPasscode,
                                                     keSelection, fSelectionFound);
  WriteAccounting(rState, eSystem, eAccountType, csUserId, csAccountId, csBillingId, bufUserPasscode,
                  bufBillingPasscode);

  if (Supported(rState, SettingIdentifier(kBillingPasscode)) && bufBillingPasscode.getAsStringValue().IsEmpty()) {
    SetOption(rState, kBillingPasscodeEncryption, DM::VAL_UNSPECIFIED, true);
    Unspecify(rState, SettingIdentifier(kBillingPasscode));
  }
  if (Supported(rState, SettingIdentifier(kUserPasscode)) && bufUserPasscode.getAsStringValue().IsEmpty()) {
    SetOption(rState, kUserPasscodeEncryption, DM::VAL_UNSPECIFIED, true);
    Unspecify(rState, SettingIdentifier(kUserPasscode));
  }
  if (Supported(rState, SettingIdentifier(kAccountId)) && csAccountId.IsEmpty())
    Unspecify(rState, SettingIdentifier(kAccountId));
  if (Supported(rState, SettingIdentifier(kBillingId)) && csBillingId.IsEmpty())
    Unspecify(rState, SettingIdentifier(kBillingId));

  if (RenProductGroups::IsInGroup(RenProductGroups::PG_ACCOUNTING, rState.csProductCode) &&
      rState.pInstalledOptions != nullptr &&
      rState.pInstalledOptions->GetOptionValue(AttributeBytesFeatureId(kProductFamilyActual)) == kDeskforgeMfp &&
      OptionOf(rState, kJobType) == kFax) {
    Unspecify(rState, SettingIdentifier(kAccountingUserId));
    Unspecify(rState, SettingIdentifier(kUserPasscode));
    SetOption(rState, kUserPasscodeEncryption, DM::VAL_UNSPECIFIED, true);
  }
}

void ApplyLanFax(RenBase::JtkfPassState& rState) {
  if (rState.pLanFax == nullptr || OptionOf(rState, kJobType) != kFax) return;
  bool fRead = false;
  if ((rState.ullPdlType & (kPdlXps | kPdlPdf)) != 0) {
    // XPS and PDF drivers read it with the client's impersonation set aside.
    RevertToPrinterSelfWrapper oRevert;
    oRevert.RemoveImpersonationToken();
    fRead = rState.pLanFax->ReadFaxDataFile(true, true, false, true);
  } else {
    fRead = rState.pLanFax->ReadFaxDataFile(true, true, false, true);
  }
  if (!fRead) return;
  rState.pLanFax->ApplyFaxDataToSettings(*rState.pFeatureServices, false, true);
  rState.pLanFax->UpdateFaxDataFileAfterUse();
}

void ApplyHoldTimes(RenBase::JtkfPassState& rState) {
  for (const SettingIdentifier& kroSetting :
       {SettingIdentifier(kJobHoldUntilTime), SettingIdentifier(kFaxOutCol, kJobHoldUntilTime)}) {
    if (!Supported(rState, kroSetting)) continue;
    DateTimeFeatureRef oRef = rState.pFeatureServices->GetDateTimeFeature(kroSetting);
    UtcTime oTime;
    if (!oRef.GetValue(oTime, DM::E_UNSUPPORTED_OK)) continue;
    if (oTime.EnsureTimeIsWithinOneDayAfterCurrentTime()) oRef.SetValue(oTime);
  }
}

void ApplyJobName(RenBase::JtkfPassState& rState) {
  XDevmode& roDevmode = *rState.pPrivateDevmode;
  bool fOverrideFound = false;
  const CXString kcsOverride =
      roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(kJobNameOverride), &fOverrideFound);
  if (fOverrideFound && !kcsOverride.IsEmpty()) {
    rState.csJobName = kcsOverride;
  } else if (roDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(kDocNameAsJobName))) {
    if (RenProductGroups::IsInGroup(RenProductGroups::PG_DOCUMENT_NAME, rState.csProductCode))
      rState.csDocumentName.Replace(u';', u'_');
    rState.csJobName = rState.csDocumentName;
  } else {
    // A job the user named no otherwise (no job notes, or none typed) goes
    // by its document's name, as the spooler lists it.
    const CXString kcsNamed = roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(kJobName));
    rState.csJobName =
        RenderingHelper::GetJobName(roDevmode, rState.hPrinter, kcsNamed.IsEmpty() ? rState.csDocumentName : kcsNamed);
  }
  // The save name of a saved job follows the name the ticket carries.
  rState.csJobName = SetString(rState, kJobName, rState.csJobName);
}

void ApplyUserNames(RenBase::JtkfPassState& rState) {
  XDevmode& roDevmode = *rState.pPrivateDevmode;
  bool fOverrideFound = false;
  const CXString kcsOverride =
      roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(kUserNameOverride), &fOverrideFound);
  if (fOverrideFound && !kcsOverride.IsEmpty())
    SetString(rState, kRequestingUserName, kcsOverride);
  else if (roDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(kLoginNameAsSenderName)) ||
           rState.fDeviceUsesUpnName)
    SetString(rState, kRequestingUserName, rState.csJobUserName);
  else
    SetString(rState, kRequestingUserName,
              roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(kRequestingUserName)));

  if (Supported(rState, SettingIdentifier(kJobRecipientName)) &&
      roDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(kLoginNameAsRecipientName)))
    SetString(rState, kJobRecipientName, rState.csJobUserName);
  else
    SetString(rState, kJobRecipientName,
              roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(kJobRecipientName)));
}

DM::tagValueEnum HostAddressType(const CXString& krcsAddress) {
  switch (CIPAddress(krcsAddress.GetLpcwstr()).GetIPVer()) {
    case 1: return kIpv4;
    case 2: return kIpv6;
    case 0: return kMac;
    default: return DM::VAL_UNSPECIFIED;
  }
}

void ApplyHostAndOriginator(RenBase::JtkfPassState& rState) {
  CXString csHost;
  rState.pPrivateDevmode->GetStringItem(kHostAddressItem, csHost);
  if (!csHost.IsEmpty()) {
    if (Supported(rState, SettingIdentifier(kHostAddressCol, kHostAddress)))
      rState.pFeatureServices->GetStringFeature(SettingIdentifier(kHostAddressCol, kHostAddress)).SetValue(csHost);
    if (Supported(rState, SettingIdentifier(kHostAddressCol, kHostAddressType)))
      rState.pFeatureServices->GetOptionFeature(SettingIdentifier(kHostAddressCol, kHostAddressType))
          .SetValue(ValueId(HostAddressType(csHost)), true, false);
  }

  if (Supported(rState, SettingIdentifier(kOriginatingUserName)))
    SetString(rState, kOriginatingUserName, rState.csJobUserName);
  if (Supported(rState, SettingIdentifier(kOriginatingUserDomain))) {
    CXString csDomain;
    rState.pXOemPdev->GetStringItem(kDomainItem, csDomain);
    if (csDomain.IsEmpty()) User::GetCurrentUsersDomain(csDomain);
    if (csDomain.IsEmpty()) X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Error: Domain name is blank.");
    SetString(rState, kOriginatingUserDomain, csDomain);
  }
}

}  // namespace renidentity

void RenBase::ApplyJobIdentityAndAccountingRules(JtkfPassState& rState) {
  using namespace renidentity;
  ApplyAccounting(rState, *m_apWorkflowWrapperWithRenderingDataModel);
  rState.csJobUserName =
      GetJobUserName(rState.hPrinter, *rState.pXOemPdev, *rState.pPrivateDevmode, rState.fDeviceUsesUpnName);
  ApplyLanFax(rState);
  ApplyHoldTimes(rState);
  ApplyJobName(rState);
  ApplyUserNames(rState);
  ApplyHostAndOriginator(rState);
}

void RenBase::ApplyClientJobIdRule(JtkfPassState& rState) {
  using namespace renidentity;
  LONG lJobId = 0;
  if (!Supported(rState, SettingIdentifier(kJobIdFromClient)) || !rState.pXOemPdev->GetLongItem(kJobIdItem, lJobId))
    return;
  // A modern application's local job is counted one ahead of the spooler's.
  if (Application::IsCallingApplicationModernAPP() && !rState.pPrinter->IsRemotePrinterConnection()) --lJobId;
  CXString csUser = rState.csJobUserName;
  SetString(rState, kJobIdFromClient,
            PrintJob().GetGlinterPrintJobIDkey(rState.hPrinter, static_cast<DWORD>(lJobId), csUser));
}
