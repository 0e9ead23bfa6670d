#pragma once
// The print-time prompts: the questions the job features ask before a job
// may go on (saved job, secure print, accounting, job type, LDAP login, the
// viewer warning and the smart-card message). Each is a modal dialog of the
// plug-in's own resources without owner; all but the viewer warning run on a
// thread of their own while the caller waits. The caller's record carries the
// values in and out and outlives the prompt. Where no dialog can be made (no
// interactive desktop, a missing template) a prompt counts as confirmed and
// leaves the record as it was; the LDAP login counts as refused.
#include <vector>

#include "CXString.h"
#include "DataModelVocabulary.h"
#include "PlatformTypes.h"

struct SavedJobPromptData {
  CXString csJobName;         // empty when the placeholder entry was left
  CXString csFolderName;      // empty when the default folder was left
  CXString csJobNameAsTyped;  // the format dialog only
  CXString csPasscode;        // emptied when the prompt is cancelled
  int32_t iPrintAndSave = 0;
  int32_t iPickedFromList = 0;
  int32_t iPublic = 1;
  int32_t iPrivate = 0;
  CXString csPasscodeCopy;
  int64_t llFormatIndex = 0;
  int32_t iMinPasscodeLength = 4;
  int32_t iMaxPasscodeLength = 4;
  int32_t iMaxFolderNameLength = 16;
  int32_t iMaxJobNameLength = 16;
  uint8_t fPrintAndSaveLockedOn = 0;
  uint8_t fPrintAndSaveLockedOff = 0;
};

struct SecurePrintPromptData {
  CXString csUserName;
  CXString csPasscode;  // in: pre-filled; out: confirmed; emptied on cancel
  uint8_t fBeyondDigits = 0;
  CXString csValidCharacters;
  // Each field's last accepted text, put back when a refused character is typed.
  CXString csLastAccepted;
  CXString csLastAcceptedConfirmation;
  int32_t iMinLength = 4;
  int32_t iMaxLength = 4;
  uint8_t fSavedJobWording = 0;
  // out: the prompt's Cancel said the job is not sent.
  uint8_t fCancelSaid = 0;
};

struct AcctPromptData {
  CXString csUserId;
  CXString csAccountId;
  CXString csProductCode;
  CXString csSelectedAccount;
  std::vector<CXString> vAccountList;
  uint8_t fAccountListInUse = 0;
  int32_t iStandardChoice = 0;  // -1 after cancel
  int32_t iMode = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD;
  int32_t iPrefill = DataModelIds::VAL_DEV_ACCOUNTING_SAVE_IDS_ON;  // or VAL_DEV_ACCOUNTING_SAVE_IDS_OFF; others start empty
  int32_t iUserIdMasking = 0;
  int32_t iAccountIdMasking = 0;
  int32_t iBillingIdMasking = 0;
  int32_t iControllerFamily = 0;
  int32_t iInstalledOption = 0;
  CXString csBillingId;
  CXString csUserPasscode;
  CXString csBillingPasscode;
  uint8_t fStartEmpty = 0;
  uint8_t fSingleChoice = 0;
  uint8_t fTwoChoices = 0;
  uint8_t fSkipAccounting = 0;
  int32_t iMaxIdLength = 65;
  uint8_t fLongIds = 0;
  uint8_t fUserIdSupplied = 0;
  CXString csSuppliedUserId;
  uint8_t fAccountIdSupplied = 0;
  CXString csSuppliedAccountId;
  uint8_t fBillingIdSupplied = 0;
  CXString csSuppliedBillingId;
  uint8_t fUserPasscodeSupplied = 0;
  CXString csSuppliedUserPasscode;
  uint8_t fBillingPasscodeSupplied = 0;
  CXString csSuppliedBillingPasscode;
  int32_t iCharacterRule = 0;
};

struct JobTypePromptData {
  CXString csJobName;
  CXString csFolderNumber;
  CXString csPasscode;
  int32_t iPublic = 0;
  int32_t iPrivate = 1;
  int32_t iPickedFromList = 0;
  CXString csValidFolderCharacters;
  CXString csLastAcceptedFolder;
  CXString csPasscodeCopy;
  int32_t iMinPasscodeLength = 4;
  int32_t iMaxPasscodeLength = 4;
  int32_t iLowestFolder = 1;
  int32_t iHighestFolder = 999;
  int32_t iMaxFolderLength = 3;
  int32_t iMaxJobNameLength = 16;
};

// Asks the printer's directory whether it accepts a login (mode 1 LDAP
// server, 2 domain).
class ILdapLoginDirectory {
 public:
  virtual ~ILdapLoginDirectory() = default;
  virtual bool LDAPAuthentication(const CXString& krcsAddress, const CXString& krcsPassword, int iMode) = 0;
};

constexpr int kcchLdapField = 257;

struct LdapLoginPromptData {
  CXString csAddress;   // emptied on cancel
  CXString csPassword;  // wiped and emptied when the prompt ends
  uint8_t fPasswordRequired = 1;
  int32_t iMode = 0;  // 1 "ldap-print-authentication-ldapserver", 2 "...-domain"
  ILdapLoginDirectory* pDirectory = nullptr;
};

// The thread record the LDAP check reads; the direct (dialog-less) caller
// fills printer, text library, help path and prompt data.
struct LdapPrtUiThreadData {
  HANDLE hPrinter = nullptr;
  HINSTANCE hModule = nullptr;
  HINSTANCE hTextLibrary = nullptr;
  LPCWSTR pszHelpPath = nullptr;
  LdapLoginPromptData* pData = nullptr;
  uint8_t fCancelled = 0;
  uint8_t fAuthenticated = 0;
  WORD wHotKeyId = 0;
  DWORD dwDialogId = 1030;
};

bool LaunchAdvSavedJobDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, SavedJobPromptData& rData,
                          DWORD dwControllerFamily);
bool LaunchAdvSecurePrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath,
                             SecurePrintPromptData& rData);
bool LaunchJobAccountingDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, AcctPromptData* pData);
bool LaunchJobTypePrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, JobTypePromptData& rData);
bool LaunchLDAPPrintDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, LPCWSTR pszHelpPath, LdapLoginPromptData* pData);
// True when the job may go on: the directory accepted the login, or the
// administrator's "AllowLDAPAuthentication" lets refused logins pass. In
// mode 1 a refusal is shown to the user; in the other modes it only refuses.
bool LDAPAuthentication(HWND hWnd, LdapPrtUiThreadData* pRecord);
// Result byte 0: fix the problem; byte 1: do not warn again.
bool LaunchAcrobatReaderWarningDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, uint8_t* pbResults);
void LaunchCACMessagePromptDlg(HANDLE hPrinter, HINSTANCE hTextLibrary, UINT uCaptionId, UINT uMessageId);
