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

constexpr int32_t kiInstalledOptions = DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;
constexpr int32_t kiSystem = DataModelIds::FEAT_KVND_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION;
constexpr int32_t kiPromptOption = DM::FEAT_KVND_DEV_ACCOUNTING_PROMPT_OPTION;
constexpr int32_t kiSaveIds = DM::FEAT_KVND_DEV_ACCOUNTING_SAVE_IDS;
constexpr int32_t kiMaskUserId = DM::FEAT_KVND_DEV_ACCOUNTING_MASK_USER_ID;
constexpr int32_t kiMaskAccountId = DM::FEAT_KVND_DEV_ACCOUNTING_MASK_ACCOUNT_ID;
constexpr int32_t kiMaskBillingId = DM::FEAT_KVND_DEV_ACCOUNTING_MASK_BILLING_ID;
constexpr int32_t kiEnterAtDeviceOption = DataModelIds::FEAT_KVND_DEV_JOB_ACCOUNTING_FDI_OPTION_SELECTION;
constexpr int32_t kiPromptToggled = DM::FEAT_KVND_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED;
constexpr int32_t kiProductFamily = DataModelIds::FEAT_INSTALLABLE_PRODUCT_FAMILY_ACTUAL;
constexpr int32_t kiSuspendMinutes = DM::FEAT_KVND_DEVICE_SUSPEND_ACCOUNTING_PROMPT;
constexpr int32_t kiSuspendEnable = DM::FEAT_KVND_DEVICE_SUSPEND_ACCOUNTING_PROMPT_ENABLE;
constexpr int32_t kiSyncBlackAndWhite = DM::FEAT_KVND_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE;
constexpr int32_t kiColorEffects = DM::FEAT_COLOR_EFFECTS_TYPE;
constexpr int32_t kiColorCorrection = DM::FEAT_KVND_COLOR_OUTPUT_CORRECTION;
constexpr int32_t kiJobType = DM::FEAT_KVND_JOB_TYPE;
constexpr int32_t kiUserId = DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID;
constexpr int32_t kiAccountId = DM::FEAT_KVND_JOB_ACCOUNT_ID;
constexpr int32_t kiAccountType = DM::FEAT_KVND_JOB_ACCOUNT_TYPE;
constexpr int32_t kiUserPasscode = DM::FEAT_KVND_JOB_ACCOUNTING_USER_ID_PASSCODE;
constexpr int32_t kiBillingPasscode = DM::FEAT_KVND_JOB_BILLING_ID_PASSCODE;
constexpr int32_t kiBillingId = DM::FEAT_KVND_JOB_BILLING_ID;
constexpr int32_t kiXmlConfigAccountId = DM::FEAT_KVND_JOB_XMLCONFIG_ACCOUNT_ID;

constexpr LONG klSystemNone = DM::VAL_NONE_7620;
constexpr LONG klSystemStandard = DM::VAL_STANDARD_7621;
constexpr LONG klSystemNetwork = DM::VAL_NETWORK;
constexpr LONG klPromptNever = DM::VAL_NEVER_7640;
constexpr LONG klPromptEveryJob = DM::VAL_EVERY_JOB;
constexpr LONG klPromptForColor = DM::VAL_FOR_COLOR;
constexpr LONG klPromptForFax = DM::VAL_FOR_FAX;
constexpr LONG klPromptForColorAndFax = DM::VAL_FOR_COLOR_AND_FAX;
constexpr LONG klPromptForMonochromeAndColor = DM::VAL_FOR_MONOCHROME_AND_COLOR;
constexpr LONG klSaveIdsOn = DM::VAL_ON_7650;
constexpr LONG klSaveIdsOff = DM::VAL_OFF_7651;
constexpr LONG klToggledOff = DM::VAL_OFF_11297;
constexpr LONG klEnterAtDeviceNotInstalled = DM::VAL_NOT_INSTALLED_7642;
constexpr LONG klEnterAtDeviceInstalled = DM::VAL_INSTALLED_7643;
constexpr LONG klSyncBwOn = DM::VAL_SYNC_BW_ON;
constexpr LONG klMonochromeEffects = DM::VAL_MONOCHROME_GRAYSCALE_5971;
constexpr LONG klMonochromeCorrection = DM::VAL_MONOCHROME_GRAYSCALE_6018;
constexpr LONG klJobTypeFax = DM::VAL_FAX_7894;
constexpr LONG klProductFamilyMfp = DM::VAL_DESKFORGE_MFP;
constexpr LONG klDefaultGroupAccount = DM::VAL_DEFAULT_GROUP_ACCOUNT;
constexpr LONG klGeneralAccount = DM::VAL_GENERAL_ACCOUNT;
constexpr LONG klGroupAccount = DM::VAL_GROUP_ACCOUNT;

constexpr LONG klPellor = DM::VAL_KVND_PELLOR;
constexpr LONG klQuillon = DM::VAL_KVND_QUILLON;
constexpr LONG klFennick = DM::VAL_KVND_FENNICK;
constexpr LONG klCorvane = DataModelIds::VAL_KVND_SORVANE;
constexpr LONG klTamsel = DataModelIds::VAL_KVND_TIDEWICK;
constexpr LONG klTolve = DataModelIds::VAL_KVND_A1;
constexpr LONG klMarlet = DataModelIds::VAL_KVND_DAREVI;

constexpr const char16_t* kapszLastUserValues[] = {u"LastUserId", u"LastAcctId", u"LastBillId", u"LastUserPass",
                                                   u"LastBillPass"};
constexpr const char16_t* kapszDecryptFailures[] = {
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the UserId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the AccountId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the BillingId: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the User Passcode: %s",
    u"ExceptionDataEncrypterFailure occurred while attempting to decrypt the Billing Passcode: %s"};

DataCache PrinterCache(HANDLE hPrinter) { return DataCache(hPrinter, false, 0xFFFFFFFF, true); }

bool IsColourJob(const AttributeBytesReader& kroDevice, const AttributeBytesReader& kroJob,
                 MsDevmodeValueMapper* pJobSettingsView) {
  if (ReadOption(kroDevice, kiSyncBlackAndWhite) == klSyncBwOn)
    return pJobSettingsView == nullptr || !RenderingHelper::AsksForMonochrome(*pJobSettingsView);
  return ReadOption(kroJob, kiColorEffects) != klMonochromeEffects &&
         ReadOption(kroJob, kiColorCorrection) != klMonochromeCorrection;
}

}  // namespace

bool JobAccountingVerticalFeature::IsPromptRequiredForAccounting(const AttributeBytesReader& kroDevice,
                                                                 const AttributeBytesReader& kroJobSettings,
                                                                 LONG lPromptOption, bool fUseGiven,
                                                                 MsDevmodeValueMapper* pJobSettingsView) {
  const LONG klOption = fUseGiven ? lPromptOption : ReadOption(kroDevice, kiPromptOption);
  const bool kfFax = ReadOption(kroJobSettings, kiJobType) == klJobTypeFax;
  switch (klOption) {
    case klPromptEveryJob:
      return true;
    case klPromptForColor:
      return IsColourJob(kroDevice, kroJobSettings, pJobSettingsView);
    case klPromptForColorAndFax:
      return IsColourJob(kroDevice, kroJobSettings, pJobSettingsView) || kfFax;
    case klPromptForFax:
      return kfFax;
    case klPromptForMonochromeAndColor:
      return !kfFax;
    default:
      return false;
  }
}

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
    try {
      CXString cs = DataEncrypter::DecryptString(buf);
      if (!cs.IsEmpty()) *apcsOut[i] = cs;
    } catch (const ExceptionDataEncrypterFailure& kro) {
      X_ASSERT(false, kapszDecryptFailures[i], CXString(kro.what()).GetLpcwstr());
    }
  }
  if (oCache.DoesCacheExist(u"LastQuorvetTypeXMLConfig", false))
    rcsListAccountId = oCache.GetCachedStringValue(u"LastQuorvetTypeXMLConfig", rcsListAccountId, nullptr);
}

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
  if (krcsListAccountId.IsEmpty())
    oCache.DeleteCache(u"LastQuorvetTypeXMLConfig", false);
  else
    oCache.SetCachedValue(u"LastQuorvetTypeXMLConfig", krcsListAccountId, false);
}

void JobAccountingVerticalFeature::WriteAccountingTimeStamp(int64_t llTime) {
  ByteBuffer buf(8, 0);
  for (size_t i = 0; i < 8; ++i) buf[i] = BYTE(uint64_t(llTime) >> (8 * i));
  PrinterCache(m_hPrinter).SetCachedValue(u"AcctTimeStamp", buf, false);
}

int64_t JobAccountingVerticalFeature::ReadAccountingTimeStamp() {
  ByteBuffer buf;
  PrinterCache(m_hPrinter).GetCachedBytesValue(u"AcctTimeStamp", buf, nullptr, false);
  if (buf.size() < 8) return 0;
  uint64_t ull = 0;
  for (int i = 7; i >= 0; --i) ull = (ull << 8) | buf[size_t(i)];
  return int64_t(ull);
}

bool JobAccountingVerticalFeature::Handle_STARTDOCPOST(HANDLE hDc, const AttributeBytesReader& kroJobSettings,
                                                      DWORD dwJobId, bool fInteractive) {
  X_ASSERT(m_hPrinter != nullptr,
           u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  X_ASSERT(m_poProductData != nullptr,
           u"ERROR: ProductData object not initialized before calling a member that depends on it!");
  if (m_hPrinter == nullptr || m_poProductData == nullptr) return true;
  if (printtimejob::IsSideJobOrUnknown(m_hPrinter, hDc)) return true;

  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  const LONG klFamily = m_poProductData->GetControllerFamily(true);
  AcctPromptData oData;
  oData.iStandardChoice = -1;
  oData.iControllerFamily = klFamily;

  // The driver's configured ids.
  {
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
    } aConfigured[] = {{kiUserId, &oData.fUserIdSupplied, &oData.csSuppliedUserId},
                       {kiAccountId, &oData.fAccountIdSupplied, &oData.csSuppliedAccountId},
                       {kiBillingId, &oData.fBillingIdSupplied, &oData.csSuppliedBillingId},
                       {kiUserPasscode, &oData.fUserPasscodeSupplied, &oData.csSuppliedUserPasscode},
                       {kiBillingPasscode, &oData.fBillingPasscodeSupplied, &oData.csSuppliedBillingPasscode}};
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
  oDevice.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(kiInstalledOptions), oInstalled);
  bool fSystemFound = false, fEnterOptionFound = false, fPromptFound = false;
  LONG lSystem = oInstalled.GetOptionValue(AttributeBytesFeatureId(kiSystem), &fSystemFound);
  LONG lEnterOption = oInstalled.GetOptionValue(AttributeBytesFeatureId(kiEnterAtDeviceOption), &fEnterOptionFound);
  LONG lPrompt = ReadOption(oDevice, kiPromptOption, &fPromptFound);
  bool fEnterAtDevice = PrinterCache(m_hPrinter).GetCachedLongValue(u"AcctEnterAtDevice", 1, nullptr) != 0;
  oData.csProductCode = m_poProductData->GetPrinterProductUniqueId();
  const bool kfMfpFax = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ACCOUNTING_MFP_FAX_JOBS,
                                                         oData.csProductCode) &&
                        oInstalled.GetOptionValue(AttributeBytesFeatureId(kiProductFamily)) == klProductFamilyMfp &&
                        ReadOption(kroJobSettings, kiJobType) == klJobTypeFax;
  if (!fSystemFound || !fPromptFound || lSystem == klSystemNone || lSystem == DM::VAL_UNSPECIFIED || kfMfpFax) {
    lSystem = klSystemNone;
    lPrompt = klPromptNever;
  }
  LONG lSaveIds = ReadOption(oDevice, kiSaveIds);
  bool fToggledFound = false;
  const LONG klToggled = ReadOption(oDevice, kiPromptToggled, &fToggledFound);
  if (klToggled == klToggledOff) lSaveIds = klSaveIdsOff;
  const bool kfSavesIds = lSaveIds == klSaveIdsOn || lSaveIds == klSaveIdsOff;
  if (kfSavesIds) {
    oData.csUserId = printtimejob::ReadString(oDevice, kiUserId);
    oData.csAccountId = printtimejob::ReadString(oDevice, kiAccountId);
    oData.csBillingId = printtimejob::ReadString(oDevice, kiBillingId);
    oData.csUserPasscode = printtimejob::ReadString(oDevice, kiUserPasscode);
    oData.csBillingPasscode = printtimejob::ReadString(oDevice, kiBillingPasscode);
    if (LoadAccountIDs(oData.vAccountList) && !oData.vAccountList.empty()) oData.fAccountListInUse = 1;
    const CXString kcsListAccount = printtimejob::ReadString(oDevice, kiXmlConfigAccountId);
    if (!kcsListAccount.IsEmpty()) oData.csSelectedAccount = kcsListAccount;
    switch (ReadOption(oDevice, kiAccountType)) {
      case klDefaultGroupAccount: oData.iStandardChoice = 0; break;
      case klGeneralAccount: oData.iStandardChoice = 1; break;
      case klGroupAccount: oData.iStandardChoice = 2; break;
      default: break;
    }
    if (lSaveIds == klSaveIdsOn) {
      CXString csListAccount = oData.csSelectedAccount;
      ReadAndDecryptLastUserData(oData.csUserId, oData.csAccountId, oData.csBillingId, oData.csUserPasscode,
                                 oData.csBillingPasscode, csListAccount);
      if (oData.fAccountListInUse) oData.csSelectedAccount = csListAccount;
      if (oData.csSelectedAccount.IsEmpty()) oData.csSelectedAccount = kcsListAccount;
    }
  }
  if (lSystem == klSystemStandard) {
    oData.fSingleChoice = m_poProductData->IsHideAccountType() ? 1 : 0;
    oData.fTwoChoices = m_poProductData->IsHideGroupAccount() ? 1 : 0;
  }
  const bool kfEnterFamily = klFamily == klPellor || klFamily == klCorvane || klFamily == klTamsel ||
                             klFamily == klTolve || klFamily == klMarlet;
  if (!kfEnterFamily || lSystem != klSystemStandard) {
    lEnterOption = klEnterAtDeviceNotInstalled;
    fEnterAtDevice = false;
  }
  oData.iUserIdMasking = ReadOption(oDevice, kiMaskUserId);
  oData.iAccountIdMasking = ReadOption(oDevice, kiMaskAccountId);
  oData.iBillingIdMasking = ReadOption(oDevice, kiMaskBillingId);
  const bool kfNetwork = lSystem == klSystemNetwork;
  switch (klFamily) {
    case klPellor:
      oData.iMaxIdLength = 65;
      oData.iCharacterRule = 0;
      oData.fLongIds =
          ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ACCOUNTING_NO_LONG_IDS, oData.csProductCode) ? 0
                                                                                                                 : 1;
      break;
    case klQuillon: oData.iMaxIdLength = 33; oData.iCharacterRule = 1; oData.fLongIds = 0; break;
    case klFennick: oData.iMaxIdLength = 33; oData.iCharacterRule = 2; oData.fLongIds = 0; break;
    case klCorvane: oData.iMaxIdLength = 33; oData.iCharacterRule = 3; oData.fLongIds = kfNetwork ? 0 : 1; break;
    case klTamsel:
    case klTolve:
    case klMarlet: oData.iMaxIdLength = 33; oData.iCharacterRule = 4; oData.fLongIds = kfNetwork ? 0 : 1; break;
    default:
      // Families outside the table: the widest rule, as settled.
      oData.iMaxIdLength = 33;
      oData.iCharacterRule = 4;
      oData.fLongIds = 0;
      break;
  }
  oData.iMode = lSystem;
  oData.iPrefill = lSaveIds;
  oData.iInstalledOption = lEnterOption;
  oData.fSkipAccounting = fEnterAtDevice ? 1 : 0;
  TextResourceLoader::Initialize(m_hPrinter, false);

  bool fSuspendEnableFound = false;
  const bool kfSuspendEnabled = ReadBoolean(oDevice, kiSuspendEnable, &fSuspendEnableFound);
  const LONG klWindowMinutes = kfSuspendEnabled ? ReadInteger(oDevice, kiSuspendMinutes) : 0;
  const int64_t kllNow = (printtimejob::NowFileTime() - 116444736000000000LL) / 10000000LL;
  int64_t llTimeStamp = 0;
  bool fMayPrompt = false;
  std::unique_ptr<MsFeatureManager> apoJobSettings;
  if (const auto* kpXDevmode = dynamic_cast<const XDevmode*>(&kroJobSettings))
    if (const_cast<XDevmode*>(kpXDevmode)->GetPPublicDevmode() != nullptr)
      apoJobSettings = MsFeatureManager::CreateJobSettingsView(m_hPrinter, *const_cast<XDevmode*>(kpXDevmode));
  const bool kfRequired = lPrompt != klPromptNever && IsPromptRequiredForAccounting(oDevice, kroJobSettings, lPrompt,
                                                                                    fPromptFound, apoJobSettings.get());
  if (fSystemFound && fPromptFound && fToggledFound && klToggled != klToggledOff && lSystem != klSystemNone &&
      lSystem != DM::VAL_UNSPECIFIED) {
    const int64_t kllLast = ReadAccountingTimeStamp();
    const bool kfWithinWindow = kllNow - kllLast < int64_t(klWindowMinutes) * 60;
    fMayPrompt = !(kfWithinWindow && kfRequired && lSaveIds == klSaveIdsOn);
    llTimeStamp = kllNow;
  }
  WriteAccountingTimeStamp(llTimeStamp);

  if (kfRequired) {
    if (fInteractive && fMayPrompt) {
      oData.fStartEmpty = kfSuspendEnabled ? 1 : 0;
      CXString csHelp;
      if (m_poWorkflow != nullptr) csHelp = m_poWorkflow->GetHelpFilePath(m_poWorkflow->m_pFeatureServices);
      if (!LaunchJobAccountingDlg(m_hPrinter, TextResourceLoader::GetInstance(),
                                  csHelp.IsEmpty() ? nullptr : csHelp.GetLpcwstr(), &oData)) {
        WriteAccountingTimeStamp(0);
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"JobAccountingVerticalFeature: Job CANCELED by user.");
        return false;
      }
    }
    WriteAccountingTimeStamp(kllNow);
    if (kfSavesIds)
      EncryptAndWriteLastUserData(oData.csUserId, oData.csAccountId, oData.csBillingId, oData.csUserPasscode,
                                  oData.csBillingPasscode,
                                  oData.fAccountListInUse ? oData.csSelectedAccount : CXString());
    if (lEnterOption == klEnterAtDeviceInstalled)
      PrinterCache(m_hPrinter).SetCachedValue(u"AcctEnterAtDevice", LONG(oData.fSkipAccounting ? 1 : 0), false);
    ClientJobDataVerticalFeature oJobData(m_hPrinter, dwJobId, hDc);
    VirtualizedPDevJobDataMgr& roShared = oJobData.GetJobSharedData();
    auto StoreLong = [&](int iId, LONG lValue) {
      roShared.StorePDevItemViaVirtualizedPDev(LONG(iId), lValue);
      oJobData.RemoveFromParameterList(iId);
      oJobData.AddToParameterList(iId, lValue);
    };
    oJobData.AddClientJobDataString(13, oData.csUserId);
    oJobData.AddClientJobDataString(14, oData.fAccountListInUse ? oData.csSelectedAccount : oData.csAccountId);
    oJobData.AddClientJobDataString(25, oData.csBillingId);
    StoreLong(15, oData.iStandardChoice);
    oJobData.AddClientJobDataString(26, oData.csUserPasscode);
    oJobData.AddClientJobDataString(27, oData.csBillingPasscode);
    if (lEnterOption == klEnterAtDeviceInstalled) StoreLong(29, oData.fSkipAccounting ? 1 : 0);
    oJobData.CommitAdditions();
  }
  return true;
}
