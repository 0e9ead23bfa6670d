#include "JobAccountingVerticalFeature.h"

#include "AccountIDSourceManager.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"
#include "ProductData.h"
#include "User.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

// PDEV items of the print-time accounting prompt.
constexpr LONG kJavItemUserId = 13;
constexpr LONG kJavItemAccountId = 14;
constexpr LONG kJavItemAccountType = 15;
constexpr LONG kJavItemBillingId = 25;
constexpr LONG kJavItemUserIdPasscode = 26;
constexpr LONG kJavItemBillingIdPasscode = 27;
constexpr LONG kJavItemAccountingDone = 29;

bool PromptsForTheJob(LONG lPrompt) {
  switch (lPrompt) {
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB:
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR:
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_FAX:
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR_AND_FAX:
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_MONOCHROME_AND_COLOR:
      return true;
    default:
      return false;
  }
}

DM::tagValueEnum AccountTypeOfItem(LONG lItem) {
  switch (lItem) {
    case 0:
      return DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT;
    case 1:
      return DM::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT;
    case 2:
      return DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT;
    default:
      return DM::VAL_UNSPECIFIED;
  }
}

}  // namespace

JobAccountingVerticalFeature::JobAccountingVerticalFeature()
    : m_hPrinter(nullptr), m_poProductData(nullptr), m_poWorkflow(nullptr) {}

JobAccountingVerticalFeature::~JobAccountingVerticalFeature() = default;

void JobAccountingVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void JobAccountingVerticalFeature::UpdateCurrentSettings(FeatureServices&) {}

void JobAccountingVerticalFeature::Initialize(HANDLE hPrinter, ProductData* poProductData,
                                              WorkflowBase* poWorkflow) {
  m_hPrinter = hPrinter;
  m_poProductData = poProductData;
  m_poWorkflow = poWorkflow;
}

bool JobAccountingVerticalFeature::GetJobAccountingData(
    HANDLE hPrinter, ProductData&, XOemPdev& roPdev, const AttributeBytesReader& kroJobSettings,
    DM::tagValueEnum& reAccountingSystem, CXString& rcsUserId, CXString& rcsAccountId,
    DM::tagValueEnum& reAccountType, CXString& rcsBillingId, ByteBuffer& rbufUserIdPasscode,
    ByteBuffer& rbufBillingIdPasscode, DM::tagValueEnum eDefaultSystem, bool fForceDefault) {
  reAccountingSystem = DM::VAL_UNSPECIFIED;
  reAccountType = DM::VAL_UNSPECIFIED;
  rcsUserId.Empty();
  rcsAccountId.Empty();
  rcsBillingId.Empty();
  rbufUserIdPasscode = ByteBuffer();
  rbufBillingIdPasscode = ByteBuffer();

  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  LONG lSystem = DM::VAL_UNSPECIFIED;
  bool fSystemFound = false;
  AttributeBytesIndexedList oInstalled;
  if (oDevice.GetCollectionFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
    lSystem = oInstalled.GetOptionValue(
        AttributeBytesFeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), &fSystemFound);
  if (fForceDefault && !oDevice.GetBooleanValueFromAttributeBytes(
                           AttributeBytesFeatureId(DM::FEAT_DEV_LAST_UPDATED_BY_API))) {
    lSystem = eDefaultSystem;
    fSystemFound = eDefaultSystem != DM::VAL_UNSPECIFIED;
  }
  bool fPromptFound = false;
  const LONG klPrompt = oDevice.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION), &fPromptFound);
  if (!fSystemFound || !fPromptFound || lSystem == DM::VAL_UNSPECIFIED || lSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE ||
      klPrompt == DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER)
    return false;
  if (lSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && PromptsForTheJob(klPrompt)) {
    // The print-time prompt was already answered for this job.
    LONG lDone = 0;
    if (roPdev.GetLongItem(kJavItemAccountingDone, lDone) && lDone != 0) return false;
  }

  CXString csUserPasscode, csBillingPasscode;
  LONG lAccountTypeItem = -1;
  if (roPdev.GetStringItem(kJavItemUserId, rcsUserId)) {
    roPdev.GetStringItem(kJavItemAccountId, rcsAccountId);
    roPdev.GetStringItem(kJavItemBillingId, rcsBillingId);
    roPdev.GetStringItem(kJavItemUserIdPasscode, csUserPasscode);
    roPdev.GetStringItem(kJavItemBillingIdPasscode, csBillingPasscode);
    if (roPdev.GetLongItem(kJavItemAccountType, lAccountTypeItem))
      reAccountType = AccountTypeOfItem(lAccountTypeItem);
  } else {
    rcsUserId = kroJobSettings.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID));
    bool fXmlConfigFound = false;
    rcsAccountId = kroJobSettings.GetNewValueIdFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_UI_BOOKLET_TRIM_HEIGHT), &fXmlConfigFound);
    if (!fXmlConfigFound || rcsAccountId.IsEmpty())
      rcsAccountId = kroJobSettings.GetStringValueFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_KVND_JOB_ACCOUNT_ID));
    reAccountType = static_cast<DM::tagValueEnum>(kroJobSettings.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_JOB_ACCOUNT_TYPE), DM::VAL_UNSPECIFIED));
    rcsBillingId = kroJobSettings.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_KVND_JOB_BILLING_ID));
    csUserPasscode = kroJobSettings.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE));
    csBillingPasscode = kroJobSettings.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_JOB_BILLING_ID_PASSCODE));
  }
  // The device accounts jobs to the logged-on user.
  if (oDevice.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_DEV_USE_LOGIN_NAME_STATUS)))
    rcsUserId = User::GetUserNameW();

  if (kroJobSettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE_ENCRYPTION)) == DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1)
    rbufUserIdPasscode = DataEncrypter::EncryptStringWithOrdanSimple1(csUserPasscode);
  if (kroJobSettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DM::FEAT_JOB_BILLING_ID_PASSCODE_ENCRYPTION)) == DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1)
    rbufBillingIdPasscode = DataEncrypter::EncryptStringWithOrdanSimple1(csBillingPasscode);

  if (lSystem != DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD) reAccountType = DM::VAL_UNSPECIFIED;
  reAccountingSystem = static_cast<DM::tagValueEnum>(lSystem);
  return true;
}

bool JobAccountingVerticalFeature::LoadAccountIDs(std::vector<CXString>& rvcsAccountIDs) {
  rvcsAccountIDs.clear();
  CXString csPrinterName;
  if (m_hPrinter != nullptr) Printer(m_hPrinter).GetPrinterName(csPrinterName);
  if (!m_apoAccountIDSourceManager ||
      m_apoAccountIDSourceManager->GetPrinterName().Compare(csPrinterName.GetLpcwstr()) != 0)
    m_apoAccountIDSourceManager = std::make_unique<AccountIDSourceManager>(csPrinterName);
  CXString csSource;
  if (!m_apoAccountIDSourceManager->GetAccountIDFileName(csSource, false) || csSource.IsBlank()) return false;
  rvcsAccountIDs = m_apoAccountIDSourceManager->GetAccountIDs(csSource);
  return !rvcsAccountIDs.empty();
}
