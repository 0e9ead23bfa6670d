// LDAP authenticated printing at the start of a document: the stored login,
// its expiry, the login prompt and item 51.
#include <cstring>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "ClientJobDataVerticalFeature.h"
#include "Crc32.h"
#include "DataEncrypter.h"
#include "DeviceSettingsManager.h"
#include "LDAPPhonebook.h"
#include "LDAPPrintVerticalFeature.h"
#include "Logger.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUIPromptCommon.h"
#include "OrdanUIPrompts.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "PrintTimeJobData.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

namespace {

constexpr int64_t kllMinute = 600000000LL;
constexpr size_t kcbTail = 28;

ILdapLoginDirectory* g_poTestDirectory = nullptr;

// The phone book as the prompts' directory. The kinds without a password
// look the user's entry up and keep the login name it gives.
class PhonebookLoginDirectory : public ILdapLoginDirectory {
 public:
  explicit PhonebookLoginDirectory(LDAPPhonebook& roBook) : m_roBook(roBook) {}
  bool LDAPAuthentication(const CXString& krcsAddress, const CXString& krcsPassword, int iMode) override {
    CXString csUser = krcsAddress;
    CXString csSecond = krcsPassword;
    const bool kfAccepted = m_roBook.LDAPAuthentication(csUser, csSecond, iMode);
    if (iMode == 1) {
      prompts::WipeText(csSecond);  // the password's copy goes with the call
      m_csResolvedName.Empty();
    } else {
      m_csResolvedName = kfAccepted ? csSecond : CXString();
    }
    return kfAccepted;
  }
  const CXString& ResolvedName() const { return m_csResolvedName; }

 private:
  LDAPPhonebook& m_roBook;
  CXString m_csResolvedName;
};

User LoginStore() { return User(CXString(u"PrinterDriver")); }

// A validity period in FILETIME units for a value of 1028; -1 for an unknown one.
int64_t ExpirationPeriod(LONG lValue) {
  switch (lValue) {
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_1_MINUTE: return kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_5_MINUTES: return 5 * kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_10_MINUTES: return 10 * kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_15_MINUTES: return 15 * kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_20_MINUTES: return 20 * kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_30_MINUTES: return 30 * kllMinute;
    case DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_45_MINUTES: return 45 * kllMinute;
    default: break;
  }
  if (lValue >= DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_HOUR && lValue <= DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_24_HOURS) return int64_t(lValue - DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_HOUR + 1) * 60 * kllMinute;
  return -1;
}

void PutBytes(ByteBuffer& rbuf, uint64_t ull, size_t cb) {
  for (size_t i = 0; i < cb; ++i) rbuf.push_back(BYTE(ull >> (8 * i)));
}

uint64_t GetBytes(const BYTE* kpb, size_t cb) {
  uint64_t ull = 0;
  for (size_t i = cb; i-- > 0;) ull = (ull << 8) | kpb[i];
  return ull;
}

DWORD ContinueCrc(DWORD dwCrc, const void* kpv, size_t cb) {
  return Crc32::GetCrc(static_cast<const BYTE*>(kpv), DWORD(cb), dwCrc);
}

DWORD TextCrc(DWORD dwCrc, const CXString& krcs) {
  return ContinueCrc(dwCrc, krcs.GetLpcwstr(), size_t(krcs.GetLength()) * 2);
}

}  // namespace

void LDAPPrintVerticalFeature::SetLoginDirectoryForTesting(ILdapLoginDirectory* poDirectory) {
  g_poTestDirectory = poDirectory;
}

void LDAPPrintVerticalFeature::ResetLDAPAuthentication(int iKind) {
  if (iKind == 1)
    m_csUserName.Empty();
  else
    User::GetCurrentUserName(m_csUserName);
  m_ftSaveTime = FILETIME{};
  m_ftLogonTime = FILETIME{};
  m_dwTickCount = 0;
  m_lAuthenticated = 0;
  m_dwConfigurationChecksum = 0xFFFFFFFF;
}

bool LDAPPrintVerticalFeature::ReadLoginRecord(const ByteBuffer& krbufPlain) {
  const size_t kcb = krbufPlain.size();
  const BYTE* kpb = krbufPlain.data();
  // The name ends at its first zero unit; a record without one is incomplete.
  size_t cchName = 0;
  bool fTerminated = false;
  for (; 2 * cchName + 1 < kcb; ++cchName) {
    if (kpb[2 * cchName] == 0 && kpb[2 * cchName + 1] == 0) {
      fTerminated = true;
      break;
    }
  }
  if (!fTerminated || kcb < 2 * cchName + 2 + kcbTail) return false;
  std::u16string strName(cchName, u'\0');
  std::memcpy(strName.data(), kpb, 2 * cchName);
  const BYTE* kpbTail = kpb + 2 * cchName + 2;
  m_csUserName = CXString(strName.c_str());
  m_ftSaveTime = plat::Int64ToFileTime(int64_t(GetBytes(kpbTail, 8)));
  m_ftLogonTime = plat::Int64ToFileTime(int64_t(GetBytes(kpbTail + 8, 8)));
  m_dwTickCount = DWORD(GetBytes(kpbTail + 16, 4));
  m_dwConfigurationChecksum = DWORD(GetBytes(kpbTail + 20, 4));
  m_lAuthenticated = LONG(GetBytes(kpbTail + 24, 4));
  return true;
}

bool LDAPPrintVerticalFeature::LoadLDAPAuthentication(bool fLdapServerKind) {
  const int kiKind = fLdapServerKind ? 1 : 0;
  const ByteBuffer kbufStored = LoginStore().GetUserDataBytesFromRegistry(
      CXString(u"UserPreferenceVerticalFeature"), CXString(u"LDAPAuthentication"), ByteBuffer(), true, false);
  if (kbufStored.empty()) return false;
  ByteBuffer bufPlain;
  try {
    bufPlain = DataEncrypter::DecryptBytes(kbufStored);
  } catch (const std::exception&) {
    bufPlain.clear();
  }
  if (bufPlain.empty() || !ReadLoginRecord(bufPlain)) {
    ResetLDAPAuthentication(kiKind);
    return false;
  }
  if (m_lAuthenticated == 1) return true;
  ResetLDAPAuthentication(kiKind);
  return false;
}

void LDAPPrintVerticalFeature::SaveLDAPAuthentication() {
  User::GetCurrentUserLogonTime(&m_ftLogonTime, false);
  m_dwTickCount = GetTickCount();
  GetSystemTimeAsFileTime(&m_ftSaveTime);
  ByteBuffer buf;
  const size_t kcch = size_t(m_csUserName.GetLength());
  const auto* kpb = reinterpret_cast<const BYTE*>(m_csUserName.GetLpcwstr());
  buf.insert(buf.end(), kpb, kpb + 2 * kcch);
  PutBytes(buf, 0, 2);
  PutBytes(buf, uint64_t(plat::FileTimeToInt64(m_ftSaveTime)), 8);
  PutBytes(buf, uint64_t(plat::FileTimeToInt64(m_ftLogonTime)), 8);
  PutBytes(buf, m_dwTickCount, 4);
  PutBytes(buf, m_dwConfigurationChecksum, 4);
  PutBytes(buf, DWORD(m_lAuthenticated), 4);
  LoginStore().StoreUserDataBytesInRegistry(CXString(u"UserPreferenceVerticalFeature"),
                                            CXString(u"LDAPAuthentication"), false, DataEncrypter::EncryptBytes(buf),
                                            true);
}

void LDAPPrintVerticalFeature::TraceLDAPUserName(const CXString& krcsUserName) {
  CXString csLine = OrdanUtilities::formatString(u"Name of user being persisted from LDAP is %s\r\n",
                                                 krcsUserName.GetLpcwstr());
  if (!Logger::IsLoggingEnabledW(CXString(u"LDAP"))) return;
  Logger oLog;
  oLog.OpenFile(CXString(u"LDAPTraceLog.txt"), CXString(u"LDAPAuthentication"), false);
  oLog.LogMessage(csLine);
}

bool LDAPPrintVerticalFeature::Handle_STARTDOCPOST(HANDLE hDc, DWORD dwJobId, bool fInteractive) {
  bool fResult = fInteractive;
  X_ASSERT(m_hPrinter != 0, u"ERROR: Printer handle not initialized before calling a member that depends on it!");
  if (printtimejob::IsSideJobOrUnknown(m_hPrinter, hDc)) return fResult;
  auto Fail = [](const char16_t* kpszMessage) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s", kpszMessage);
    return false;
  };
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  AttributeBytesIndexedList oServer;
  if (!oDevice.GetCollectionFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_PRINT_COL), oServer))
    return Fail(u"LDAPPrintVerticalFeature: Job CANCELED by user.");
  auto Text = [&](int32_t iMember) { return oServer.GetStringValue(AttributeBytesFeatureId(iMember)); };
  auto Port = [&](int32_t iMember) {
    const LONG kl = oServer.GetIntegerValue(AttributeBytesFeatureId(iMember));
    return kl == 0 ? ULONG(389) : ULONG(kl);
  };
  const CXString kcsPrimary = Text(DataModelIds::FEAT_LDAP_PRIMARY_HOST),
                 kcsBackup = Text(DataModelIds::FEAT_LDAP_BACKUP_HOST),
                 kcsRoot = Text(DataModelIds::FEAT_LDAP_SEARCH_ROOT);
  const CXString kcsLoginName = Text(DataModelIds::FEAT_LDAP_LOGIN_NAME),
                 kcsEmail = Text(DataModelIds::FEAT_LDAP_EMAIL_ADDRESS);
  const ULONG kulPrimaryPort = Port(DataModelIds::FEAT_LDAP_PRIMARY_PORT),
              kulBackupPort = Port(DataModelIds::FEAT_LDAP_BACKUP_PORT);
  const LONG klKindValue =
      printtimejob::ReadOption(oDevice, DataModelIds::FEAT_DEVICE_LDAP_PRINT_AUTHENTICATION);
  const int kiKind = klKindValue == DataModelIds::VAL_DEVICE_LDAP_PRINT_AUTHENTICATION_LDAPSERVER ? 1
                     : klKindValue == DataModelIds::VAL_DEVICE_LDAP_PRINT_AUTHENTICATION_DOMAIN   ? 2
                                                                                           : 0;
  DWORD dwChecksum = Crc32::GetCrc(reinterpret_cast<const BYTE*>(kcsPrimary.GetLpcwstr()),
                                   DWORD(kcsPrimary.GetLength()) * 2);
  for (const CXString* kpcs : {&kcsBackup, &kcsRoot, &kcsLoginName, &kcsEmail}) dwChecksum = TextCrc(dwChecksum, *kpcs);
  const uint32_t kauNumbers[] = {uint32_t(kulPrimaryPort), uint32_t(kulBackupPort), uint32_t(kiKind)};
  for (uint32_t u : kauNumbers) dwChecksum = ContinueCrc(dwChecksum, &u, 4);
  if (kcsLoginName.IsEmpty() || kcsEmail.IsEmpty()) return Fail(u"LDAPPrintVerticalFeature: Job CANCELED by user.");

  LDAPPhonebook::_XLDAPServerData oData;
  oData.pszPrimaryHostName = kcsPrimary.GetLpcwstr();
  oData.pszBackupHostName = kcsBackup.GetLpcwstr();
  oData.ulPrimaryPort = kulPrimaryPort;
  oData.ulBackupPort = kulBackupPort;
  oData.pszSearchRoot = kcsRoot.GetLpcwstr();
  oData.apszAttributes[0] = kcsLoginName.GetLpcwstr();
  oData.apszAttributes[2] = kcsEmail.GetLpcwstr();
  CXString csPrinterName;
  oPrinter.GetPrinterName(csPrinterName);
  LDAPPhonebook oBook(m_hPrinter, csPrinterName);
  oBook.SetLDAPServerData(&oData);
  PhonebookLoginDirectory oBookDirectory(oBook);
  LdapLoginPromptData oPrompt;
  oPrompt.fPasswordRequired = 1;
  oPrompt.iMode = kiKind;
  oPrompt.pDirectory = g_poTestDirectory != nullptr ? g_poTestDirectory : &oBookDirectory;
  TextResourceLoader::Initialize(m_hPrinter, false);
  const HINSTANCE khText = TextResourceLoader::GetInstance();
  CXString csHelp;
  if (m_pWorkflow != nullptr && m_pWorkflow->IsWorkflowInitialized())
    if (WorkflowBase* poBase = m_pWorkflow->GetWorkflowPtr()) csHelp = poBase->GetHelpFilePath(poBase->m_pFeatureServices);
  const LPCWSTR kpszHelp = csHelp.IsEmpty() ? nullptr : csHelp.GetLpcwstr();

  const bool kfLdapPrint = printtimejob::ReadBoolean(oDevice, DataModelIds::FEAT_DEVICE_LDAP_PRINT);
  LoadLDAPAuthentication(kiKind == 1);
  auto Authenticate = [&]() {
    oPrompt.csAddress = m_csUserName;
    if (kiKind == 1) return LaunchLDAPPrintDlg(m_hPrinter, khText, kpszHelp, &oPrompt);
    LdapPrtUiThreadData oRecord;
    oRecord.hPrinter = m_hPrinter;
    oRecord.hTextLibrary = khText;
    oRecord.pszHelpPath = kpszHelp;
    oRecord.pData = &oPrompt;
    oRecord.dwDialogId = 0;
    return LDAPAuthentication(nullptr, &oRecord);
  };
  auto Accept = [&]() {
    // The kinds without a dialog keep the platform user's name unless the
    // directory gave a login name.
    if (kiKind == 1)
      m_csUserName = oPrompt.csAddress;
    else if (oPrompt.pDirectory == &oBookDirectory && !oBookDirectory.ResolvedName().IsEmpty())
      m_csUserName = oBookDirectory.ResolvedName();
    m_dwConfigurationChecksum = dwChecksum;
    m_lAuthenticated = 1;
    TraceLDAPUserName(m_csUserName);
    ClientJobDataVerticalFeature oJobData(m_hPrinter, dwJobId, hDc);
    oJobData.AddClientJobDataString(51, m_csUserName);
    oJobData.CommitAdditions();
    SaveLDAPAuthentication();
    return fResult;
  };

  if (m_csUserName.IsEmpty() || m_dwConfigurationChecksum != dwChecksum) {
    ResetLDAPAuthentication(kiKind);
    SaveLDAPAuthentication();
    if (!fInteractive || !Authenticate()) return Fail(u"LDAPPrintVerticalFeature: Job CANCELLED by user.");
    return Accept();
  }
  if (!kfLdapPrint) return fResult;
  const LONG klPrompt =
      printtimejob::ReadOption(oDevice, DataModelIds::FEAT_DEVICE_LDAP_PRINT_PASSWORD_PROMPT);
  const LONG klExpiration =
      printtimejob::ReadOption(oDevice, DataModelIds::FEAT_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION);
  bool fExpired = false;
  if (klExpiration != DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_NEVER) {
    FILETIME ftLogon{};
    const bool kfLogonKnown = User::GetCurrentUserLogonTime(&ftLogon, false);
    const bool kfLoggedOnAgain =
        kfLogonKnown ? CompareFileTime(&ftLogon, &m_ftLogonTime) != 0 : GetTickCount() <= m_dwTickCount;
    if (klExpiration == DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_EVERY ||
        klPrompt == DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_PROMPT_LDAP_PRINT_PROMPT_EVERY || kfLoggedOnAgain) {
      fExpired = true;
    } else if (klExpiration == DataModelIds::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_LOGON) {
      fExpired = kfLogonKnown && CompareFileTime(&ftLogon, &m_ftLogonTime) != 0;
    } else {
      int64_t llPeriod = ExpirationPeriod(klExpiration);
      if (llPeriod < 0) {
        X_ASSERT(false, u"ERROR: Unknown LDAP Expiration ValueEnum (%d)", int(klExpiration));
        llPeriod = 0;
      }
      FILETIME ftNow = plat::Int64ToFileTime(printtimejob::NowFileTime());
      FILETIME ftLimit = plat::Int64ToFileTime(plat::FileTimeToInt64(m_ftSaveTime) + llPeriod);
      fExpired = CompareFileTime(&ftNow, &ftLimit) == 1;
    }
  }
  if (!fExpired) {
    ClientJobDataVerticalFeature oJobData(m_hPrinter, dwJobId, hDc);
    oJobData.AddClientJobDataString(51, m_csUserName);
    oJobData.CommitAdditions();
    return fResult;
  }
  ResetLDAPAuthentication(kiKind);
  if (!fInteractive || !Authenticate()) return Fail(u"LDAPPrintVerticalFeature: Job CANCELED by user.");
  return Accept();
}
