// Job accounting at the start of a document: the ids of the job, the prompt,
// the last user's ids and the time of the last accounting decision.
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "ClientJobDataVerticalFeature.h"
#include "CommonFeatureConfigMgr.h"
#include "ConfiguredProductCodes.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "JobAccountingVerticalFeature.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUIPrompts.h"
#include "Printer.h"
#include "PrintTimeJobData.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "TextResourceLoader.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XDevmode.h"
#include "WorkflowBase.h"

namespace {

namespace DM = DataModelIds;
using printtimejob::ReadBoolean;
using printtimejob::ReadInteger;
using printtimejob::ReadOption;

// The order is user, account, billing, user passcode, billing passcode. The failure texts below
// and the pointer arrays in the read and the write method use the same index, so a change of order
// in one alone would store or restore an id under another's name.
constexpr const char16_t* kapszLastUserValues[] = {u"LastUserId", u"LastAcctId", u"LastBillId", u"LastUserPass",
                                                   u"LastBillPass"};
constexpr const char16_t* kapszDecryptFailures[] = {
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the UserId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the AccountId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the BillingId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the User Passcode: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the Billing Passcode: %s"};

// Every cache access here goes through this one construction, so values are looked up with the
// same arguments they were stored with.
DataCache PrinterCache(HANDLE hPrinter) { return DataCache(hPrinter, false, 0xFFFFFFFF, true); }

// With the synchronisation on, the application's own setting decides, and a missing view counts as
// colour. Otherwise the driver's two settings decide, and either of them being monochrome is
// enough to make the job not a colour job.
bool IsColourJob(const AttributeBytesReader& kroDevice, const AttributeBytesReader& kroJob,
                 MsDevmodeValueMapper* pJobSettingsView) {
  if (ReadOption(kroDevice, DM::FEAT_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE) == DM::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON)
    return pJobSettingsView == nullptr || !RenderingHelper::AsksForMonochrome(*pJobSettingsView);
  return ReadOption(kroJob, DM::FEAT_COLOR_EFFECTS_TYPE) != DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE &&
         ReadOption(kroJob, DM::FEAT_COLOR_OUTPUT_CORRECTION) != DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE;
}

}  // namespace

// With fUseGiven the caller's option is taken, otherwise the device's own. As an example, a
// monochrome fax is prompted for under the colour-and-fax option but not under the colour option,
// and the monochrome-and-color option covers every job except a fax. "Never" and unknown options
// fall to the default and need no prompt.
bool JobAccountingVerticalFeature::IsPromptRequiredForAccounting(const AttributeBytesReader& kroDevice,
                                                                 const AttributeBytesReader& kroJobSettings,
                                                                 LONG lPromptOption, bool fUseGiven,
                                                                 MsDevmodeValueMapper* pJobSettingsView) {
  const LONG klOption =
      fUseGiven ? lPromptOption : ReadOption(kroDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION);
  const bool kfFax = ReadOption(kroJobSettings, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX;
  switch (klOption) {
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB:
      return true;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR:
      return IsColourJob(kroDevice, kroJobSettings, pJobSettingsView);
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR_AND_FAX:
      return IsColourJob(kroDevice, kroJobSettings, pJobSettingsView) || kfFax;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_FAX:
      return kfFax;
    case DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_MONOCHROME_AND_COLOR:
      return !kfFax;
    default:
      return false;
  }
}

// The strings are both input and output: one is replaced only when a non-empty value was stored
// and decrypted, so the caller's presets survive a missing, empty or unreadable entry.
void JobAccountingVerticalFeature::ReadAndDecryptLastUserData(CXString& rcsUserId, CXString& rcsAccountId,
                                                              CXString& rcsBillingId, CXString& rcsUserPasscode,
                                                              CXString& rcsBillingPasscode,
                                                              CXString& rcsListAccountId) {
  X_ASSERT(m_hPrinter != nullptr,
           u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  DataCache oCache = PrinterCache(m_hPrinter);
  CXString* apcsOut[] = {&rcsUserId, &rcsAccountId, &rcsBillingId, &rcsUserPasscode, &rcsBillingPasscode};
  for (size_t i = 0; i < 5; ++i) {
    ByteBuffer buf;
    oCache.GetCachedBytesValue(kapszLastUserValues[i], buf, nullptr, false);
    if (buf.empty()) continue;
    // The try block sits inside the loop so that one value that fails to decrypt is reported and
    // the remaining ones are still read.
    try {
      CXString cs = DataEncrypter::DecryptString(buf);
      if (!cs.IsEmpty()) *apcsOut[i] = cs;
    } catch (const ExceptionDataEncrypterFailure& kro) {
      X_ASSERT(false, kapszDecryptFailures[i], CXString(kro.what()).GetLpcwstr());
    }
  }
  // This one is stored as a string and not as encrypted bytes, so it does not pass through
  // DecryptString.
  if (oCache.DoesCacheExist(u"LastQuorvetTypeXMLConfig", false))
    rcsListAccountId = oCache.GetCachedStringValue(u"LastQuorvetTypeXMLConfig", rcsListAccountId, nullptr);
}

// The counterpart of ReadAndDecryptLastUserData, with the same value names and order. What is
// deleted here leaves the caller's preset in place at the next read.
void JobAccountingVerticalFeature::EncryptAndWriteLastUserData(const CXString& krcsUserId,
                                                               const CXString& krcsAccountId,
                                                               const CXString& krcsBillingId,
                                                               const CXString& krcsUserPasscode,
                                                               const CXString& krcsBillingPasscode,
                                                               const CXString& krcsListAccountId) {
  X_ASSERT(m_hPrinter != nullptr,
           u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  DataCache oCache = PrinterCache(m_hPrinter);
  const CXString* apkcsIn[] = {&krcsUserId, &krcsAccountId, &krcsBillingId, &krcsUserPasscode,
                               &krcsBillingPasscode};
  for (size_t i = 0; i < 5; ++i) {
    // An empty id is remembered as none.
    if (apkcsIn[i]->IsEmpty())
      oCache.DeleteCache(kapszLastUserValues[i], false);
    else
      oCache.SetCachedValue(kapszLastUserValues[i], DataEncrypter::EncryptString(*apkcsIn[i]), false);
  }
  // The caller passes an empty string when no account list is in use, which removes an account
  // remembered from an earlier job.
  if (krcsListAccountId.IsEmpty())
    oCache.DeleteCache(u"LastQuorvetTypeXMLConfig", false);
  else
    oCache.SetCachedValue(u"LastQuorvetTypeXMLConfig", krcsListAccountId, false);
}

// Stores the time, in seconds since 1970, as 8 bytes with the lowest first, independent of the
// machine's byte order: 1700000000 (0x6553F100) becomes 00 F1 53 65 00 00 00 00. A time of 0
// stands for no accounting decision to remember.
void JobAccountingVerticalFeature::WriteAccountingTimeStamp(int64_t llTime) {
  ByteBuffer buf(8, 0);
  for (size_t i = 0; i < 8; ++i) buf[i] = BYTE(uint64_t(llTime) >> (8 * i));
  PrinterCache(m_hPrinter).SetCachedValue(u"AcctTimeStamp", buf, false);
}

// Rebuilds the number from the highest byte down, the reverse of the write. A missing or short
// value gives 0, which lies so far back that no suspend window of ordinary length reaches it.
int64_t JobAccountingVerticalFeature::ReadAccountingTimeStamp() {
  ByteBuffer buf;
  PrinterCache(m_hPrinter).GetCachedBytesValue(u"AcctTimeStamp", buf, nullptr, false);
  if (buf.size() < 8) return 0;
  uint64_t ull = 0;
  for (int i = 7; i >= 0; --i) ull = (ull << 8) | buf[size_t(i)];
  return int64_t(ull);
}

// Returns false only when the user cancels the dialog; true lets the job go on, with or without
// accounting. The ids are gathered first from the configuration, the device settings and the last
// user's values. Then the accounting system, the family and the suspend window decide whether a
// prompt is needed and may be shown. Only a job that requires accounting gets its ids remembered
// and added to its job data.
bool JobAccountingVerticalFeature::Handle_STARTDOCPOST(HANDLE hDc, const AttributeBytesReader& kroJobSettings,
                                                      DWORD dwJobId, bool fInteractive) {
  X_ASSERT(m_hPrinter != nullptr,
           u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  X_ASSERT(m_poProductData != nullptr,
           u"ERROR: ProductData object not initialized before calling a member that depends on it!");
  // The assertions above only report; a job without a printer or product data goes on without
  // accounting.
  if (m_hPrinter == nullptr || m_poProductData == nullptr) return true;
  if (printtimejob::IsSideJobOrUnknown(m_hPrinter, hDc)) return true;

  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  const LONG klFamily = m_poProductData->GetControllerFamily(true);
  AcctPromptData oData;
  // Stands for no account type chosen; the switch on the account type below replaces it with 0, 1
  // or 2.
  oData.iStandardChoice = -1;
  oData.iControllerFamily = klFamily;

  // The driver's configured ids.
  {
    // Configured ids go into the "supplied" fields, apart from the ids that are read from the
    // device further down, and an empty configured value does not count as supplied.
    CommonFeatureConfigMgr oConfig;
    CXString csPrinterName;
    oPrinter.GetPrinterName(csPrinterName);
    oConfig.Initialize(m_hPrinter, m_poProductData->GetModelName(), csPrinterName,
                       m_poWorkflow != nullptr ? int(m_poWorkflow->GetWorkFlowType()) : 0);
    std::vector<ConfigSettingEntry> vEntries;
    oConfig.GetConfiguredSettings(vEntries);
    struct Configured {
      int32_t iFeature;
      uint8_t* pfFlag;
      CXString* pcsValue;
    } aConfigured[] = {
        {DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID, &oData.fUserIdSupplied, &oData.csSuppliedUserId},
        {DM::FEAT_KVND_JOB_ACCOUNT_ID, &oData.fAccountIdSupplied, &oData.csSuppliedAccountId},
        {DM::FEAT_KVND_JOB_BILLING_ID, &oData.fBillingIdSupplied, &oData.csSuppliedBillingId},
        {DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE, &oData.fUserPasscodeSupplied,
         &oData.csSuppliedUserPasscode},
        {DM::FEAT_JOB_BILLING_ID_PASSCODE, &oData.fBillingPasscodeSupplied,
         &oData.csSuppliedBillingPasscode}};
    for (const Configured& krc : aConfigured) {
      ConfigSettingEntry oEntry;
      if (oConfig.FindConfiguredSetting(static_cast<DM::tagFeatureEnum>(krc.iFeature), oEntry) &&
          !oEntry.m_csStringValue.IsEmpty()) {
        *krc.pfFlag = 1;
        *krc.pcsValue = oEntry.m_csStringValue;
      }
    }
  }

  AttributeBytesIndexedList oInstalled;
  oDevice.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                          oInstalled);
  bool fSystemFound = false, fEnterOptionFound = false, fPromptFound = false;
  LONG lSystem = oInstalled.GetOptionValue(
      AttributeBytesFeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), &fSystemFound);
  LONG lEnterOption = oInstalled.GetOptionValue(
      AttributeBytesFeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION), &fEnterOptionFound);
  LONG lPrompt = ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION, &fPromptFound);
  // Written by an earlier job at the end of this method as 1 or 0; any value but 0 counts as on.
  bool fEnterAtDevice = PrinterCache(m_hPrinter).GetCachedLongValue(u"AcctEnterAtDevice", 1, nullptr) != 0;
  oData.csProductCode = m_poProductData->GetPrinterProductUniqueId();
  // All three must hold: a listed product, the matching installed family and a fax job. Such a job
  // is then handled as if no accounting system were installed.
  const bool kfMfpFax =
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ACCOUNTING_MFP_FAX_JOBS,
                                       oData.csProductCode) &&
      oInstalled.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_PRODUCT_FAMILY_ACTUAL)) ==
          DM::VAL_INSTALLABLE_PRODUCT_FAMILY_ACTUAL_DESKFORGE_MFP &&
      ReadOption(kroJobSettings, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX;
  // A missing setting switches accounting off for the job. With the prompt at "never", kfRequired
  // below becomes false, a time stamp of 0 is written, and neither the dialog nor the job data is
  // reached.
  if (!fSystemFound || !fPromptFound || lSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE || lSystem == DM::VAL_UNSPECIFIED ||
      kfMfpFax) {
    lSystem = DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE;
    lPrompt = DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER;
  }
  LONG lSaveIds = ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_SAVE_IDS);
  bool fToggledFound = false;
  const LONG klToggled =
      ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED, &fToggledFound);
  // Toggling the prompt off also stops the last user's ids from being loaded, whatever the save
  // setting says.
  if (klToggled == DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF) lSaveIds = DM::VAL_DEV_ACCOUNTING_SAVE_IDS_OFF;
  // True for "off" as well as "on": both read the device's ids here and write the used ids back at
  // the end. The difference is that only "on" loads the last user's ids.
  const bool kfSavesIds = lSaveIds == DM::VAL_DEV_ACCOUNTING_SAVE_IDS_ON || lSaveIds == DM::VAL_DEV_ACCOUNTING_SAVE_IDS_OFF;
  if (kfSavesIds) {
    oData.csUserId = printtimejob::ReadString(oDevice, DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID);
    oData.csAccountId = printtimejob::ReadString(oDevice, DM::FEAT_KVND_JOB_ACCOUNT_ID);
    oData.csBillingId = printtimejob::ReadString(oDevice, DM::FEAT_KVND_JOB_BILLING_ID);
    oData.csUserPasscode = printtimejob::ReadString(oDevice, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE);
    oData.csBillingPasscode = printtimejob::ReadString(oDevice, DM::FEAT_JOB_BILLING_ID_PASSCODE);
    // A list that loads but is empty does not count as in use, so the plain account id is sent for
    // the job instead.
    if (LoadAccountIDs(oData.vAccountList) && !oData.vAccountList.empty()) oData.fAccountListInUse = 1;
    const CXString kcsListAccount = printtimejob::ReadString(oDevice, DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID);
    if (!kcsListAccount.IsEmpty()) oData.csSelectedAccount = kcsListAccount;
    switch (ReadOption(oDevice, DM::FEAT_JOB_ACCOUNT_TYPE)) {
      case DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT: oData.iStandardChoice = 0; break;
      case DM::VAL_JOB_ACCOUNT_TYPE_GENERAL_ACCOUNT: oData.iStandardChoice = 1; break;
      case DM::VAL_JOB_ACCOUNT_TYPE_GROUP_ACCOUNT: oData.iStandardChoice = 2; break;
      default: break;
    }
    if (lSaveIds == DM::VAL_DEV_ACCOUNTING_SAVE_IDS_ON) {
      // A copy receives the last list account, because it may replace the selection only while a
      // list is in use. With "A" from the device and "B" remembered, the selection becomes "B"
      // with a list and stays "A" without one.
      CXString csListAccount = oData.csSelectedAccount;
      // Overwrites only the ids that were remembered; the device's ids read above stay for the
      // rest.
      ReadAndDecryptLastUserData(oData.csUserId, oData.csAccountId, oData.csBillingId, oData.csUserPasscode,
                                 oData.csBillingPasscode, csListAccount);
      if (oData.fAccountListInUse) oData.csSelectedAccount = csListAccount;
      if (oData.csSelectedAccount.IsEmpty()) oData.csSelectedAccount = kcsListAccount;
    }
  }
  if (lSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD) {
    oData.fSingleChoice = m_poProductData->IsHideAccountType() ? 1 : 0;
    oData.fTwoChoices = m_poProductData->IsHideGroupAccount() ? 1 : 0;
  }
  const bool kfEnterFamily = klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
                             klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 ||
                             klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
  // Entering ids at the device is offered only for the five families above under the standard
  // system. Elsewhere the option is set to not installed, so neither its cached value nor item 29
  // is written below.
  if (!kfEnterFamily || lSystem != DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD) {
    lEnterOption = DM::VAL_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION_NOT_INSTALLED;
    fEnterAtDevice = false;
  }
  oData.iUserIdMasking = ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_MASK_USER_ID);
  oData.iAccountIdMasking = ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_MASK_ACCOUNT_ID);
  oData.iBillingIdMasking = ReadOption(oDevice, DM::FEAT_DEV_ACCOUNTING_MASK_BILLING_ID);
  const bool kfNetwork = lSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK;
  // Sets the length limit, the character rule and the long-id flag for the dialog by controller
  // family. The rule numbers must match what the dialog understands.
  switch (klFamily) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
      oData.iMaxIdLength = 65;
      oData.iCharacterRule = 0;
      // The list names products without long ids, so being listed gives 0.
      oData.fLongIds =
          ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ACCOUNTING_NO_LONG_IDS, oData.csProductCode) ? 0
                                                                                                                 : 1;
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON: oData.iMaxIdLength = 33; oData.iCharacterRule = 1; oData.fLongIds = 0; break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK: oData.iMaxIdLength = 33; oData.iCharacterRule = 2; oData.fLongIds = 0; break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
      oData.iMaxIdLength = 33;
      oData.iCharacterRule = 3;
      // Under the network system this family loses its long ids; the three families below follow
      // the same rule.
      oData.fLongIds = kfNetwork ? 0 : 1;
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      oData.iMaxIdLength = 33;
      oData.iCharacterRule = 4;
      oData.fLongIds = kfNetwork ? 0 : 1;
      break;
    default:
      // Families outside the table: the widest rule, as settled.
      oData.iMaxIdLength = 33;
      // The same rule and length as the group above, but without long ids under any system.
      oData.iCharacterRule = 4;
      oData.fLongIds = 0;
      break;
  }
  // Copied only now, because the code above may still have changed the system, the save setting
  // and the enter option.
  oData.iMode = lSystem;
  oData.iPrefill = lSaveIds;
  oData.iInstalledOption = lEnterOption;
  oData.fSkipAccounting = fEnterAtDevice ? 1 : 0;
  // Comes before the dialog, which is given the loader's instance.
  TextResourceLoader::Initialize(m_hPrinter, false);

  bool fSuspendEnableFound = false;
  const bool kfSuspendEnabled =
      ReadBoolean(oDevice, DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT_ENABLE, &fSuspendEnableFound);
  // With the suspension off the window is 0 minutes, so no elapsed time of 0 or more falls within
  // it.
  const LONG klWindowMinutes =
      kfSuspendEnabled ? ReadInteger(oDevice, DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT) : 0;
  // Turns a count of 100-nanosecond steps since 1601 into seconds since 1970: the subtracted
  // number is 1970 on the first scale, and 10000000 steps make a second. For example,
  // 116444736600000000 gives 60.
  const int64_t kllNow = (printtimejob::NowFileTime() - 116444736000000000LL) / 10000000LL;
  int64_t llTimeStamp = 0;
  bool fMayPrompt = false;
  std::unique_ptr<MsFeatureManager> apoJobSettings;
  // The view is made only for an XDevmode that has a public DEVMODE. In other cases it stays null,
  // which IsColourJob takes as a colour job when the synchronisation is on.
  if (const auto* kpXDevmode = dynamic_cast<const XDevmode*>(&kroJobSettings))
    if (const_cast<XDevmode*>(kpXDevmode)->GetPPublicDevmode() != nullptr)
      apoJobSettings = MsFeatureManager::CreateJobSettingsView(m_hPrinter, *const_cast<XDevmode*>(kpXDevmode));
  // When the device had no prompt option, lPrompt was set to "never" above, so the call is reached
  // only with fPromptFound true and the given option is the one used.
  const bool kfRequired =
      lPrompt != DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_NEVER &&
      IsPromptRequiredForAccounting(oDevice, kroJobSettings, lPrompt, fPromptFound, apoJobSettings.get());
  if (fSystemFound && fPromptFound && fToggledFound && klToggled != DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF &&
      lSystem != DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE && lSystem != DM::VAL_UNSPECIFIED) {
    // Has to be read before the write below replaces it.
    const int64_t kllLast = ReadAccountingTimeStamp();
    // With a window of 5 minutes and a last stamp of 1000, a job at 1299 is within it (299 < 300)
    // and one at 1300 is not.
    const bool kfWithinWindow = kllNow - kllLast < int64_t(klWindowMinutes) * 60;
    // The prompt is held back only when the last user's ids were loaded to stand in for it; with
    // the save setting off, the user is asked even within the window.
    fMayPrompt = !(kfWithinWindow && kfRequired && lSaveIds == DM::VAL_DEV_ACCOUNTING_SAVE_IDS_ON);
    // The stamp moves on whether or not a prompt is shown, so the window counts from the last job
    // and not from the last prompt.
    llTimeStamp = kllNow;
  }
  // Also runs for jobs that need no prompt; a job outside the conditions above resets the stamp to
  // 0.
  WriteAccountingTimeStamp(llTimeStamp);

  if (kfRequired) {
    // Without a user to ask, or within the window, the job goes on with the ids gathered so far
    // and no dialog.
    if (fInteractive && fMayPrompt) {
      oData.fStartEmpty = kfSuspendEnabled ? 1 : 0;
      CXString csHelp;
      if (m_poWorkflow != nullptr) csHelp = m_poWorkflow->GetHelpFilePath(m_poWorkflow->m_pFeatureServices);
      if (!LaunchJobAccountingDlg(m_hPrinter, TextResourceLoader::GetInstance(),
                                  csHelp.IsEmpty() ? nullptr : csHelp.GetLpcwstr(), &oData)) {
        // A cancelled prompt must not open a suspend window; with the stamp at 0 the next job is
        // asked again.
        WriteAccountingTimeStamp(0);
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"JobAccountingVerticalFeature: Job CANCELED by user.");
        return false;
      }
    }
    // Needed where the toggle setting was not found: 0 was written above, yet the job is accounted
    // for. The value is the time taken before the dialog opened.
    WriteAccountingTimeStamp(kllNow);
    // Runs after the dialog, so that what the user entered is remembered and not the values it
    // started with.
    if (kfSavesIds)
      EncryptAndWriteLastUserData(oData.csUserId, oData.csAccountId, oData.csBillingId, oData.csUserPasscode,
                                  oData.csBillingPasscode,
                                  oData.fAccountListInUse ? oData.csSelectedAccount : CXString());
    if (lEnterOption == DM::VAL_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION_INSTALLED)
      PrinterCache(m_hPrinter).SetCachedValue(u"AcctEnterAtDevice", LONG(oData.fSkipAccounting ? 1 : 0), false);
    ClientJobDataVerticalFeature oJobData(m_hPrinter, dwJobId, hDc);
    VirtualizedPDevJobDataMgr& roShared = oJobData.GetJobSharedData();
    // Puts a number both into the shared job data and into the parameter list. The old entry is
    // removed from the list first, so that the id does not stand there twice.
    auto StoreLong = [&](int iId, LONG lValue) {
      roShared.StorePDevItemViaVirtualizedPDev(LONG(iId), lValue);
      oJobData.RemoveFromParameterList(iId);
      oJobData.AddToParameterList(iId, lValue);
    };
    oJobData.AddClientJobDataString(13, oData.csUserId);
    // The account item carries the list's selection while a list is in use and the typed account
    // id otherwise, so a reader of item 14 need not know which it was.
    oJobData.AddClientJobDataString(14, oData.fAccountListInUse ? oData.csSelectedAccount : oData.csAccountId);
    oJobData.AddClientJobDataString(25, oData.csBillingId);
    // Still -1 when neither the device settings nor the dialog chose an account type.
    StoreLong(15, oData.iStandardChoice);
    oJobData.AddClientJobDataString(26, oData.csUserPasscode);
    oJobData.AddClientJobDataString(27, oData.csBillingPasscode);
    if (lEnterOption == DM::VAL_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION_INSTALLED) StoreLong(29, oData.fSkipAccounting ? 1 : 0);
    // Comes last, after every item of the job has been added.
    oJobData.CommitAdditions();
  }
  return true;
}
