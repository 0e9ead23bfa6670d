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
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, W, W, L, L, L, L},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, W, W, L, L, L, L},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY, L, W, W, W, L, L},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY, W, L, L, L, L, L},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY, L, L, L, L, W, W},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT, W, W, W, W, L, L},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL, W, W, W, W, W, W},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_LOCAL_BILLING_SECURE, W, W, W, W, W, W},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, W, W, U, U, W, W},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_INTERNAL_TALLOMER, U, W, W, W, W, W},
    {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING, U, U, U, U, W, W},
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
  if (!rfFound ||
      !ValueId::FindValueId(FeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), csOption, oValue)) {
    rfFound = false;
    return DM::VAL_UNSPECIFIED;
  }
  return oValue.GetValueEnum();
}

void WriteAccountId(RenBase::JtkfPassState& rState, DM::tagValueEnum eSystem, DM::tagValueEnum eAccountType,
                    const CXString& krcsAccountId) {
  if (eSystem != DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD) {
    SetString(rState, DM::FEAT_JOB_ACCOUNT_ID, krcsAccountId);
    return;
  }
  if (eAccountType == DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT) return;
  if (eAccountType == DM::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT)
    SetString(rState, DM::FEAT_JOB_ACCOUNT_GENERAL_ID, krcsAccountId);
  else if (eAccountType == DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT)
    SetString(rState, DM::FEAT_JOB_ACCOUNT_GROUP_ID, krcsAccountId);
  else
    SetString(rState, DM::FEAT_JOB_ACCOUNT_ID, krcsAccountId);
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
  if (kpRow->eAccount == U) Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNT_ID));
  if (kpRow->eUser == W) SetString(rState, DM::FEAT_JOB_ACCOUNTING_USER_ID, krcsUserId);
  if (kpRow->eUser == U) Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_ID));
  if (kpRow->eUserPasscode == W)
    roServices.GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE))
        .SetValue(krbufUserPasscode);
  if (kpRow->eUserPasscode == U) Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE));
  if (kpRow->eUserEncryption == W)
    SetOption(rState, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION, DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1, true);
  if (kpRow->eUserEncryption == U)
    SetOption(rState, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION, DM::VAL_UNSPECIFIED, true);
  if (kpRow->eBilling == W) SetString(rState, DM::FEAT_JOB_BILLING_ID, krcsBillingId);
  if (kpRow->eBillingPasscode == W)
    roServices.GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_BILLING_PASSCODE))
        .SetValue(krbufBillingPasscode);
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

  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_BILLING_PASSCODE)) &&
      bufBillingPasscode.getAsStringValue().IsEmpty()) {
    SetOption(rState, DM::FEAT_JOB_BILLING_PASSCODE_ENCRYPTION, DM::VAL_UNSPECIFIED, true);
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_BILLING_PASSCODE));
  }
  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE)) &&
      bufUserPasscode.getAsStringValue().IsEmpty()) {
    SetOption(rState, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION, DM::VAL_UNSPECIFIED, true);
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE));
  }
  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNT_ID)) && csAccountId.IsEmpty())
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNT_ID));
  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_BILLING_ID)) && csBillingId.IsEmpty())
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_BILLING_ID));

  if (RenProductGroups::IsInGroup(RenProductGroups::PG_ACCOUNTING, rState.csProductCode) &&
      rState.pInstalledOptions != nullptr &&
      rState.pInstalledOptions->GetOptionValue(
          AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_PRODUCT_FAMILY_ACTUAL)) == DM::VAL_INSTALLABLE_PRODUCT_FAMILY_ACTUAL_DESKFORGE_MFP &&
      OptionOf(rState, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX) {
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_ID));
    Unspecify(rState, SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE));
    SetOption(rState, DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE_ENCRYPTION, DM::VAL_UNSPECIFIED, true);
  }
}

void ApplyLanFax(RenBase::JtkfPassState& rState) {
  if (rState.pLanFax == nullptr || OptionOf(rState, DM::FEAT_JOB_TYPE) != DM::VAL_JOB_TYPE_FAX) return;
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
       {SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL_TIME),
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_HOLD_UNTIL_TIME)}) {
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
  const CXString kcsOverride = roDevmode.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_JOB_NAME_OVERRIDE), &fOverrideFound);
  if (fOverrideFound && !kcsOverride.IsEmpty()) {
    rState.csJobName = kcsOverride;
  } else if (roDevmode.GetBooleanValueFromAttributeBytes(
                 AttributeBytesFeatureId(DM::FEAT_DOC_NAME_AS_JOB_NAME))) {
    if (RenProductGroups::IsInGroup(RenProductGroups::PG_DOCUMENT_NAME, rState.csProductCode))
      rState.csDocumentName.Replace(u';', u'_');
    rState.csJobName = rState.csDocumentName;
  } else {
    // A job the user named no otherwise (no job notes, or none typed) goes
    // by its document's name, as the spooler lists it.
    const CXString kcsNamed =
        roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_NAME));
    rState.csJobName =
        RenderingHelper::GetJobName(roDevmode, rState.hPrinter, kcsNamed.IsEmpty() ? rState.csDocumentName : kcsNamed);
  }
  // The save name of a saved job follows the name the ticket carries.
  rState.csJobName = SetString(rState, DM::FEAT_JOB_NAME, rState.csJobName);
}

void ApplyUserNames(RenBase::JtkfPassState& rState) {
  XDevmode& roDevmode = *rState.pPrivateDevmode;
  bool fOverrideFound = false;
  const CXString kcsOverride = roDevmode.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_USER_NAME_OVERRIDE), &fOverrideFound);
  if (fOverrideFound && !kcsOverride.IsEmpty())
    SetString(rState, DM::FEAT_REQUESTING_USER_NAME, kcsOverride);
  else if (roDevmode.GetBooleanValueFromAttributeBytes(
               AttributeBytesFeatureId(DM::FEAT_LOGIN_NAME_AS_SENDER_NAME)) ||
           rState.fDeviceUsesUpnName)
    SetString(rState, DM::FEAT_REQUESTING_USER_NAME, rState.csJobUserName);
  else
    SetString(
        rState, DM::FEAT_REQUESTING_USER_NAME,
        roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_REQUESTING_USER_NAME)));

  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_RECIPIENT_NAME)) &&
      roDevmode.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME)))
    SetString(rState, DM::FEAT_JOB_RECIPIENT_NAME, rState.csJobUserName);
  else
    SetString(
        rState, DM::FEAT_JOB_RECIPIENT_NAME,
        roDevmode.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_RECIPIENT_NAME)));
}

DM::tagValueEnum HostAddressType(const CXString& krcsAddress) {
  switch (CIPAddress(krcsAddress.GetLpcwstr()).GetIPVer()) {
    case 1: return DM::VAL_HOST_ADDRESS_TYPE_IPV4;
    case 2: return DM::VAL_HOST_ADDRESS_TYPE_IPV6;
    case 0: return DM::VAL_HOST_ADDRESS_TYPE_MAC;
    default: return DM::VAL_UNSPECIFIED;
  }
}

void ApplyHostAndOriginator(RenBase::JtkfPassState& rState) {
  CXString csHost;
  rState.pPrivateDevmode->GetStringItem(kHostAddressItem, csHost);
  if (!csHost.IsEmpty()) {
    if (Supported(rState, SettingIdentifier(DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS)))
      rState.pFeatureServices
          ->GetStringFeature(SettingIdentifier(DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS))
          .SetValue(csHost);
    if (Supported(rState, SettingIdentifier(DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS_TYPE)))
      rState.pFeatureServices
          ->GetOptionFeature(SettingIdentifier(DM::FEAT_HOST_ADDRESS_COL, DM::FEAT_HOST_ADDRESS_TYPE))
          .SetValue(ValueId(HostAddressType(csHost)), true, false);
  }

  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_ORIGINATING_USER_NAME)))
    SetString(rState, DM::FEAT_JOB_ORIGINATING_USER_NAME, rState.csJobUserName);
  if (Supported(rState, SettingIdentifier(DM::FEAT_JOB_ORIGINATING_USER_DOMAIN))) {
    CXString csDomain;
    rState.pXOemPdev->GetStringItem(kDomainItem, csDomain);
    if (csDomain.IsEmpty()) User::GetCurrentUsersDomain(csDomain);
    if (csDomain.IsEmpty()) X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Error: Domain name is blank.");
    SetString(rState, DM::FEAT_JOB_ORIGINATING_USER_DOMAIN, csDomain);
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
  if (!Supported(rState, SettingIdentifier(DataModelIds::FEAT_JOB_ID_FROM_CLIENT)) ||
      !rState.pXOemPdev->GetLongItem(kJobIdItem, lJobId))
    return;
  // A modern application's local job is counted one ahead of the spooler's.
  if (Application::IsCallingApplicationModernAPP() && !rState.pPrinter->IsRemotePrinterConnection()) --lJobId;
  CXString csUser = rState.csJobUserName;
  SetString(rState, DataModelIds::FEAT_JOB_ID_FROM_CLIENT,
            PrintJob().GetGlinterPrintJobIDkey(rState.hPrinter, static_cast<DWORD>(lJobId), csUser));
}
