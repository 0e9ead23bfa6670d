// The secure-print and saved-job prompts at the start of a document.
#include <memory>

#include "AdvSecurePrintVerticalFeature.h"
#include "ByteBuffer.h"
#include "ClientJobDataVerticalFeature.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "JobDataEscape.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUIPrompts.h"
#include "OrdanUtilities.h"
#include "PasscodeManager.h"
#include "PasscodeUtility.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "PrintTimeJobData.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "UserPreferenceVerticalFeature.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

namespace {

namespace DM = DataModelIds;

// FILETIME counts steps of 100 ns, and 3600 s times 10,000,000 steps is one hour. All periods
// below are in this unit so that they can be added to a FILETIME.
constexpr int64_t kllHour = 36000000000LL;
// The job's item that its user, who cancelled the passcode prompt, was told
// there that the job is not sent: the renderer's refusal does not say it again.
constexpr LONG kiCancelSaidItem = 67;

// The validity of a stored passcode for a value of 646; 0 for none.
int64_t ExpirationPeriod(LONG lValue) {
  constexpr int64_t kllDay = 24 * kllHour;
  switch (lValue) {
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_HOUR: return kllHour;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_2_HOUR: return 2 * kllHour;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_3_HOUR: return 3 * kllHour;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_4_HOUR: return 4 * kllHour;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_8_HOUR: return 8 * kllHour;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_DAY: return kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_5_DAY: return 5 * kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_WEEK: return 7 * kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_2_WEEK: return 14 * kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_3_WEEK: return 21 * kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_MONTH: return 30 * kllDay;
    // Months count as 30 days each, whatever the calendar says.
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_2_MONTH: return 60 * kllDay;
    case DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_3_MONTH: return 90 * kllDay;
    // An unknown value gives 0, so the passcode counts as expired as soon as the clock has moved
    // past the time it was stored.
    default: return 0;
  }
}

// "PasscodeTime": the FILETIME the passcode was stored; fewer than 8 bytes
// read as 0.
int64_t StoredPasscodeTime() {
  const ByteBuffer kbuf = User(CXString(u"PrinterDriver"))
                              .GetUserDataBytesFromRegistry(CXString(u"UserPreferenceVerticalFeature"),
                                                            CXString(u"PasscodeTime"), ByteBuffer(), true, false);
  if (kbuf.size() < 8) return 0;
  uint64_t ull = 0;
  // The bytes are little-endian, so the loop starts at the highest, byte 7, and shifts each lower
  // one in. The bytes 0, 1 and then six zeros give 256.
  for (int i = 7; i >= 0; --i) ull = (ull << 8) | kbuf[size_t(i)];
  return static_cast<int64_t>(ull);
}

// Tells whether the kept passcode has outlived the printer's setting. The two values without a
// period, never and every, are answered first, because ExpirationPeriod would give 0 for both.
bool PasscodeExpired(DeviceSettingsManager& roDevice) {
  const LONG klExpiration =
      printtimejob::ReadOption(roDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION);
  if (klExpiration == DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_NEVER) return false;
  if (klExpiration == DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION_ADVANCED_SECURE_PRINT_EXPIRE_EVERY) return true;
  FILETIME ftNow = plat::Int64ToFileTime(printtimejob::NowFileTime());
  // Without a stored time the limit is just the period after the start of 1601, so the passcode
  // counts as expired.
  FILETIME ftLimit = plat::Int64ToFileTime(StoredPasscodeTime() + ExpirationPeriod(klExpiration));
  // Only a time strictly past the limit counts. With 2 hours the limit is 72,000,000,000 steps
  // after storing: at that very step the passcode is still good, one step later it is not.
  return CompareFileTime(&ftNow, &ftLimit) == 1;
}

// The length of the printed number gives the digits: 9 gives 1 and 100 gives 3. A minus sign would
// count as well.
int DecimalDigits(int i) { return OrdanUtilities::formatString(u"%d", i).GetLength(); }

// Each rule of the printer must be specified; the value is used anyway.
int Length(PasscodeUtility& roRules, DM::tagFeatureEnum eFeature, bool fMaximum) {
  bool fIsSpecified = false;
  const int ki = fMaximum ? roRules.GetMaximumPasscodeLength(eFeature, fIsSpecified)
                          : roRules.GetMinimumPasscodeLength(eFeature, fIsSpecified);
  X_ASSERT((fIsSpecified));
  return ki;
}

CXString Characters(PasscodeUtility& roRules, DM::tagFeatureEnum eFeature) {
  bool fIsSpecified = false;
  CXString cs = roRules.GetValidCharacters(eFeature, fIsSpecified);
  X_ASSERT((fIsSpecified));
  return cs;
}

// The passcode is encrypted before the manager gets it. It is kept under FEAT_JOB_PASSWORD even
// when a saved-job prompt supplied it, so all three prompts share one kept passcode.
void RememberPasscode(PasscodeManager& roManager, const CXString& krcsPasscode) {
  roManager.AddNewPasscode(CXString(), DataEncrypter::EncryptString(krcsPasscode), 0, DM::FEAT_JOB_PASSWORD,
                           true, true);
}

}  // namespace

// Kind 0 asks for the secure-print passcode, 1 for the job type and 2 for a saved job. True lets
// the job go on, also where there is nothing to ask. False comes only from a prompt that was
// cancelled or could not be shown, and no job data has been added by then.
bool AdvSecurePrintVerticalFeature::Handle_STARTDOCPOST(HANDLE hDc, DWORD dwJobId, bool fInteractive,
                                                       int iPromptKind) {
  X_ASSERT(m_hPrinter != 0, u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  if (printtimejob::IsSideJobOrUnknown(m_hPrinter, hDc)) return true;
  if (iPromptKind < 0 || iPromptKind > 2) return true;

  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  const LONG klFamily = m_apoProductData->GetControllerFamily(true);
  // The text resources have to be loaded before GetInstance is called below, as the dialogs take
  // their texts from that module.
  TextResourceLoader::Initialize(m_hPrinter, false);
  PasscodeUtility oRules(nullptr, m_pWorkflow, m_hPrinter);
  UserPreferenceVerticalFeature oPreferences(klFamily);
  // A manager is supplied only if the preferences have none, so the reference taken next always
  // has an object behind it.
  if (!oPreferences.HasPasscodeManager())
    oPreferences.SetPasscodeManager(std::make_unique<PasscodeManager>(nullptr, m_pWorkflow, m_hPrinter));
  PasscodeManager& roManager = *oPreferences.GetPasscodeManager();
  CXString csStored;
  roManager.GetPasscode(csStored, DM::FEAT_JOB_PASSWORD, static_cast<DM::tagValueEnum>(klFamily));
  // A kept passcode the printer's rule refuses (one kept before its rule was
  // known) is none: it is never sent, and the user is asked again.
  if (!csStored.IsEmpty() && !oRules.IsValidPasscode(DM::FEAT_JOB_PASSWORD, csStored)) csStored.Empty();

  const HINSTANCE khText = TextResourceLoader::GetInstance();
  CXString csHelp;
  if (m_pWorkflow != nullptr && m_pWorkflow->IsWorkflowInitialized())
    if (WorkflowBase* poBase = m_pWorkflow->GetWorkflowPtr()) csHelp = poBase->GetHelpFilePath(poBase->m_pFeatureServices);
  // The pointer refers to the text held by csHelp, which must stay alive and unchanged until the
  // dialogs return. No workflow or no help file gives null.
  const LPCWSTR kpszHelp = csHelp.IsEmpty() ? nullptr : csHelp.GetLpcwstr();
  const CXString kcsValidCharacters = Characters(oRules, DM::FEAT_JOB_PASSWORD);
  const bool kfAlphanumeric = !kcsValidCharacters.IsContainNumericCharsOnly();
  ClientJobDataVerticalFeature oJobData(m_hPrinter, dwJobId, hDc);

  // Logs the reason and gives the false that each cancelled branch returns.
  auto Cancelled = [&](const char16_t* kpszMessage) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s", kpszMessage);
    return false;
  };

  if (iPromptKind == 0) {
    SecurePrintPromptData oData;
    oData.csUserName = oPreferences.GetCurrentUserName();
    oData.fBeyondDigits = kfAlphanumeric ? 1 : 0;
    oData.csValidCharacters = kcsValidCharacters;
    oData.iMinLength = Length(oRules, DM::FEAT_JOB_PASSWORD, false);
    oData.iMaxLength = Length(oRules, DM::FEAT_JOB_PASSWORD, true);
    bool fReentry = false;
    if (!csStored.IsEmpty()) {
      // With a kept passcode but the feature off on the printer, the job goes on without a prompt
      // and without item 30.
      if (!printtimejob::ReadBoolean(oDevice, DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT)) return true;
      fReentry = true;
      const bool kfExpired = PasscodeExpired(oDevice);
      const bool kfPromptEvery =
          printtimejob::ReadOption(oDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_PROMPT) ==
          DM::VAL_DEVICE_SECURE_PRINT_PASSWORD_PROMPT_ADVANCED_SECURE_PRINT_PROMPT_EVERY;
      // A passcode that is still valid is sent silently, unless the printer is set to prompt for
      // every job.
      if (!kfExpired && !kfPromptEvery) {
        oJobData.AddClientJobDataString(30, csStored);
        oJobData.CommitAdditions();
        return true;
      }
      // An expired passcode is not filled in, so the user has to type one.
      if (!kfExpired) oData.csPasscode = csStored;
    }
    oData.fSavedJobWording = fReentry ? 1 : 0;
    // Copied before the dialog, which puts the user's entry into the same field. It is empty if
    // the passcode had expired or none was kept.
    const CXString kcsPrevious = oData.csPasscode;
    // A job that cannot show a dialog is treated as cancelled, because without a passcode it must
    // not go out. The test of fInteractive comes first, so the dialog is not opened for it.
    if (!fInteractive || !LaunchAdvSecurePrintDlg(m_hPrinter, khText, kpszHelp, oData)) {
      // Straight to the context's renderer: on every driver's path, the
      // renderer that refuses the job is the one its pages go through.
      if (oData.fCancelSaid && hDc != nullptr && hDc != INVALID_HANDLE_VALUE)
        SendJobDataEscape(static_cast<HDC>(hDc), kiCancelSaidItem, ByteBuffer::createFromLongValue(1));
      return Cancelled(u"AdvSecurePrintVerticalFeature: Job CANCELED by user.");
    }
    oJobData.AddClientJobDataString(30, oData.csPasscode);
    oJobData.CommitAdditions();
    // An unchanged passcode is not stored again, so its validity still runs from the first time.
    // If 1234 had expired and is typed again, it is compared with an empty text, counts as new and
    // is stored afresh.
    if (!oData.csPasscode.IsEmpty() && (!fReentry || oData.csPasscode.CompareNoCase(kcsPrevious) != 0))
      RememberPasscode(roManager, oData.csPasscode);
    return true;
  }

  if (iPromptKind == 1) {
    JobTypePromptData oData;
    oData.csPasscode = csStored;
    // The dialog opens with the public choice selected, although a kept passcode is already filled
    // in for the private one.
    oData.iPublic = 1;
    oData.csValidFolderCharacters = kcsValidCharacters;
    oData.iMinPasscodeLength = Length(oRules, DM::FEAT_SAVE_PASSWORD, false);
    oData.iMaxPasscodeLength = Length(oRules, DM::FEAT_SAVE_PASSWORD, true);
    bool fFromModel = false;
    oRules.GetSavedJobLengthInfo(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER, fFromModel, oData.iLowestFolder,
                                 oData.iHighestFolder);
    // The folder field gets as many places as the highest number needs, so a highest folder of 200
    // allows 3 digits.
    oData.iMaxFolderLength = DecimalDigits(oData.iHighestFolder);
    int iNameMinimum = 0;
    oRules.GetSavedJobLengthInfo(DM::FEAT_SAVE_NAME, fFromModel, iNameMinimum, oData.iMaxJobNameLength);
    if (!fInteractive || !LaunchJobTypePrintDlg(m_hPrinter, khText, kpszHelp, oData))
      return Cancelled(u"AdvSecurePrintVerticalFeature: Job CANCELED by user.");
    oJobData.AddClientJobDataString(60, oData.csJobName);
    oJobData.AddClientJobDataString(61, oData.csFolderNumber);
    // A private job carries its passcode in item 62, and a non-empty one is also kept for later
    // prompts. Any other job is marked as public in item 64.
    if (oData.iPrivate == 1) {
      if (!oData.csPasscode.IsEmpty()) RememberPasscode(roManager, oData.csPasscode);
      oJobData.AddClientJobDataString(62, oData.csPasscode);
    } else {
      oJobData.AddClientJobDataString(64, CXString(u"Public"));
    }
    oJobData.CommitAdditions();
    return true;
  }

  // Saved job: the families with a saved-job dialog.
  const DWORD kdwFamily = DWORD(klFamily);
  const bool kfOrsolan = kdwFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE;
  const bool kfNameOnly = kdwFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || kdwFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1;
  const bool kfQuillon = kdwFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
  // Other controller families have no saved-job dialog, so their jobs go on unchanged.
  if (!kfOrsolan && !kfNameOnly && !kfQuillon) return true;
  SavedJobPromptData oData;
  oData.csPasscode = csStored;
  oData.iPublic = 1;
  oData.iPrivate = 0;
  oData.iMinPasscodeLength = Length(oRules, DM::FEAT_SAVE_PASSWORD, false);
  oData.iMaxPasscodeLength = Length(oRules, DM::FEAT_SAVE_PASSWORD, true);
  bool fFromModel = false;
  // The call needs somewhere to put the minimum, but only the two maximum lengths are passed to
  // the dialog.
  int iMinimum = 0;
  oRules.GetSavedJobLengthInfo(DM::FEAT_SAVE_LOCATION, fFromModel, iMinimum, oData.iMaxFolderNameLength);
  oRules.GetSavedJobLengthInfo(DM::FEAT_SAVE_NAME, fFromModel, iMinimum, oData.iMaxJobNameLength);
  bool fFound = false;
  // A setting the printer does not report counts as allowed. The read comes first and sets fFound
  // for the test behind it: found and true gives true, found and false gives false, not found
  // gives true.
  const bool kfSaveAndPrint =
      printtimejob::ReadBoolean(oDevice, DM::FEAT_DEVICE_CONFIGURE_JOB_TYPE_SAVE_AND_PRINT, &fFound) ||
      !fFound;
  const bool kfSavedPrint =
      printtimejob::ReadBoolean(oDevice, DM::FEAT_DEVICE_CONFIGURE_JOB_TYPE_SAVED_PRINT, &fFound) ||
      !fFound;
  // A printer that does not allow save-and-print holds the choice off, and one that does not allow
  // saving alone holds it on.
  oData.fPrintAndSaveLockedOff = kfSaveAndPrint ? 0 : 1;
  oData.fPrintAndSaveLockedOn = kfSavedPrint ? 0 : 1;
  if (!fInteractive || !LaunchAdvSavedJobDlg(m_hPrinter, khText, kpszHelp, oData, kdwFamily))
    return Cancelled(kfQuillon ? u"AdvSaveJobVerticalFeature: Job CANCELED by user."
                               : u"AdvSavedJobVerticalFeature: Job CANCELED by user.");
  // The job name is the one item all these families get, and the name-only families get nothing
  // more.
  oJobData.AddClientJobDataString(60, oData.csJobName);
  if (kfOrsolan) {
    oJobData.AddClientJobDataString(61, oData.csFolderName);
    oJobData.AddClientJobDataString(65, CXString(oData.iPrintAndSave == 1 ? u"True" : u"False"));
    if (oData.iPrivate == 1) {
      oJobData.AddClientJobDataString(64, CXString(u"Private"));
      if (!oData.csPasscode.IsEmpty()) RememberPasscode(roManager, oData.csPasscode);
      oJobData.AddClientJobDataString(62, oData.csPasscode);
    } else {
      oJobData.AddClientJobDataString(64, CXString(u"Public"));
    }
  } else if (kfQuillon) {
    static const char16_t* const kapszFormats[] = {u"", u"application/X-single-page-tiff",
                                                   u"application/X-multi-page-tiff", u"application/pdf"};
    oJobData.AddClientJobDataString(61, CXString(u"file:///job-repository/"));
    oJobData.AddClientJobDataString(65, CXString(oData.iPrintAndSave == 1 ? u"True" : u"False"));
    // The index picks the format, 3 being application/pdf, and index 0 sends an empty text.
    // Outside 0 to 3 item 66 is left out, which also keeps the array access within bounds.
    if (oData.llFormatIndex >= 0 && oData.llFormatIndex <= 3)
      oJobData.AddClientJobDataString(66, CXString(kapszFormats[oData.llFormatIndex]));
  }
  // The items were only collected until now, and this one call hands them over together for every
  // family.
  oJobData.CommitAdditions();
  return true;
}
