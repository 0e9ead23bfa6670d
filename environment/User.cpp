#include "User.h"

#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "RegistryKey.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Identity.h"
#include "OwnedCriticalResource.h"
#include "PlatformComputerName.h"
#include "PlatformHandles.h"
#include "PlatformLogon.h"
#include "StaticLibCriticalResource.h"
#include "UtilitiesStaticOrder.h"
#include "XMutex.h"

namespace {
constexpr char16_t kLowIntegrityKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low";

// The logon time the process knows, under its own lock.
struct LogonTimeCache {
  StaticLibCriticalResource oLock;
  LONGLONG llTime = 0;
  bool fKnown = false;
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOGON_TIME_CACHE) LogonTimeCache goLogonTimeCache;

constexpr DWORD kdwLogonMutexWait = 100;
constexpr DWORD kdwLogonMutexTries = 100;
constexpr DWORD kcchComputerName = 32767;
}  // namespace

User::User(_HKEYREGISTRY_ eHive, const CXString& krcsBaseKeyName)
    : m_hKey(eHive),
      m_hKeyDefault(eHive),
      m_csBaseKeyName(krcsBaseKeyName),
      m_fUseLowIntegrityAccessibleRegistryKey(false) {}

User::User(const CXString& krcsBaseKeyName)
    : m_hKey(OrdanUtilities::GetRegistryHiveByContext()),
      m_hKeyDefault(m_hKey),
      m_csBaseKeyName(krcsBaseKeyName),
      m_fUseLowIntegrityAccessibleRegistryKey(false) {}

User::~User() = default;

void User::SetHKEY(_HKEYREGISTRY_ eHive) {
  m_hKey = eHive;
  m_hKeyDefault = eHive;
}

void User::SetUseLowIntegrityAccessibleRegistryKey(bool fUse) {
  m_fUseLowIntegrityAccessibleRegistryKey = fUse;
  m_hKey = fUse ? HKeyRegistry::Hkey_Local_Machine : m_hKeyDefault;
}

CXString User::GetUserBasePathFromRegistry(bool fUseVersionedRegPath) {
  CXString csPath(u"Software\\Ordan\\PrinterDriver\\");
  if (fUseVersionedRegPath) csPath += u"V5.0\\";
  return csPath;
}

CXString User::GetCurrentUserBasePath(bool fUseVersionedRegPath) const {
  CXString csPath(u"Software\\Ordan\\");
  csPath += m_csBaseKeyName;
  csPath += u'\\';
  if (fUseVersionedRegPath) csPath += u"V5.0\\";
  return csPath;
}

CXString User::GetCurrentUsersLowIntegrityRegKeyName() {
  CXString csPath(kLowIntegrityKey);
  csPath += u'\\';
  csPath += ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false);
  csPath += u'\\';
  return csPath;
}

CXString User::GetSpoolersLowIntegrityRegKeyName() {
  CXString csPath(kLowIntegrityKey);
  csPath += u'\\';
  csPath += ResourceAccessControl::GetRegKeyNameForSystemAccounts(false);
  csPath += u'\\';
  return csPath;
}

CXString User::BuildRegistryPath(const CXString& krcsKeyName, bool fUseVersionedRegPath,
                                 bool fUseSpoolersLowIntegrityKey) const {
  X_ASSERT(
      !m_fUseLowIntegrityAccessibleRegistryKey || fUseVersionedRegPath,
      u"Programming error: The fUseVersionedRegPath argument must be 'true' when the low-integrity process "
      u"accessible registry key is being used because that only exists under the V5.0 key.\n\n New assertion "
      u"added 8-DEC-10.");
  CXString csPath;
  if (fUseSpoolersLowIntegrityKey)
    csPath = GetSpoolersLowIntegrityRegKeyName();
  else if (m_fUseLowIntegrityAccessibleRegistryKey && fUseVersionedRegPath)
    csPath = GetCurrentUsersLowIntegrityRegKeyName();
  else
    csPath = GetCurrentUserBasePath(fUseVersionedRegPath);
  csPath += krcsKeyName;
  return csPath;
}

// ---------------------------------------------------------------------------
// Byte values
// ---------------------------------------------------------------------------

namespace {

constexpr char16_t kStoreFailure[] =
    u"() encountered an exception, likely due to registry access issues.  This will be caught, but intended "
    u"functionality likely failed.  If this is occuring in a limited access permission environment, such as "
    u"Internet Explorer Protected Mode, this is likely an expected failure.";

}  // namespace

void User::ApplyImpersonationRule(RevertToPrinterSelfWrapper& roScope) const {
  if (m_hKey == HKeyRegistry::Hkey_Local_Machine && DriverLoadedContext().IsSpoolerContext())
    roScope.RemoveImpersonationToken();
}

void User::StoreUserValue(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                          const std::function<void(RegistryKey&)>& krfnStore) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    krfnStore(oKey);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s%s", pszCaller, kStoreFailure);
  }
}

void User::StoreUserDataBytesInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                        const ByteBuffer& krbufValue, bool fUseVersionedRegPath) {
  StoreUserValue(u"User::StoreUserDataBytesInRegistry", krcsKeyName, fUseVersionedRegPath,
                 [&](RegistryKey& roKey) { roKey.SetBytesValue(krcsValueName, krbufValue); });
}

void User::StoreUserDataLongInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                       LONG lValue, bool fUseVersionedRegPath) {
  StoreUserValue(u"User::StoreUserDataLongInRegistry", krcsKeyName, fUseVersionedRegPath,
                 [&](RegistryKey& roKey) { roKey.SetLongValue(krcsValueName, lValue); });
}

void User::StoreUserDataStringInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                         const CXString& krcsValue, bool fUseVersionedRegPath) {
  StoreUserValue(u"User::StoreUserDataStringInRegistry", krcsKeyName, fUseVersionedRegPath,
                 [&](RegistryKey& roKey) { roKey.SetStringValue(krcsValueName, krcsValue); });
}

void User::StoreDataStringInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                         bool fUseLowIntegrityKey, const CXString& krcsValue,
                                         bool fUseVersionedRegPath) {
  X_ASSERT(!fUseLowIntegrityKey,
           u"The flag selecting the low-integrity accessible registry key should not be 'true' for a call to write "
           u"specifically to HKLM");
  X_ASSERT(m_hKey == HKeyRegistry::Hkey_Local_Machine,
           u"The user object was not created using a key that points to HKLM");
  // The machine hive whatever the object was made on; the object's own hive
  // comes back afterwards, also on an exception.
  struct HiveScope {
    _HKEYREGISTRY_& rhKey;
    _HKEYREGISTRY_ hSaved;
    ~HiveScope() { rhKey = hSaved; }
  } oHive{m_hKey, m_hKey};
  m_hKey = HKeyRegistry::Hkey_Local_Machine;
  StoreUserValue(u"User::StoreDataStringInHklmRegistry", krcsKeyName, fUseVersionedRegPath,
                 [&](RegistryKey& roKey) { roKey.SetStringValue(krcsValueName, krcsValue); });
}

CXString User::GetTempFolderPath() {
  WCHAR szFolder[MAX_PATH + 1] = {0};
  const DWORD cch = GetTempPathW(MAX_PATH + 1, szFolder);
  if (cch == 0 || cch > MAX_PATH) {
    ORDAN_CHECK_FAIL_(Assert, "0", true, u"User::GetTempFileName(): GetTempPath() failed with errorcode: %d",
                      static_cast<int>(GetLastError()));
    return CXString();
  }
  return CXString(szFolder);
}

ByteBuffer User::GetUserDataBytesFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                              const ByteBuffer& krbufDefault, bool fUseVersionedRegPath,
                                              bool fUseSpoolersLowIntegrityKey) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, fUseSpoolersLowIntegrityKey);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (!RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_READ)) return krbufDefault;
    return oKey.GetBytesValue(krcsValueName, krbufDefault);
  } catch (const ExceptionRegistryRequest& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::GetUserDataBytesFromRegistry(): failed because %s",
                e.GetExceptionMesage());
  }
  return krbufDefault;
}

bool User::DoesUserDataExistInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                       bool fUseVersionedRegPath, bool fUseSpoolersLowIntegrityKey) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, fUseSpoolersLowIntegrityKey);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (!RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_READ)) return false;
    return oKey.DoesValueExist(krcsValueName);
  } catch (const ExceptionRegistryRequest& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::DoesUserDataExistInRegistry(): failed because %s",
                e.GetExceptionMesage());
  }
  return false;
}

void User::DeleteUserDataInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                    bool fUseVersionedRegPath) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_WRITE)) oKey.DeleteValue(krcsValueName);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::DeleteUserDataInRegistry%s", kStoreFailure);
  }
}

void User::DeleteUserKeyInRegistry(const CXString& krcsKeyName, bool fUseVersionedRegPath) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(CXString(), fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_WRITE)) oKey.DeleteKey(krcsKeyName);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::DeleteUserKeyInRegistry%s", kStoreFailure);
  }
}

// ---------------------------------------------------------------------------
// Typed values
// ---------------------------------------------------------------------------

bool User::ReadUserKey(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                       const std::function<void(RegistryKey&)>& krfnRead) const {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (!RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_READ)) return false;
    krfnRead(oKey);
    return true;
  } catch (const ExceptionRegistryRequest& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s(): failed because %s", pszCaller, e.GetExceptionMesage());
  }
  return false;
}

CXString User::GetUserDataStringFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                             const CXString& krcsDefault, bool fUseVersionedRegPath) {
  CXString csValue = krcsDefault;
  ReadUserKey(u"User::GetUserDataStringFromRegistry", krcsKeyName, fUseVersionedRegPath,
              [&](RegistryKey& roKey) { csValue = roKey.GetStringValue(krcsValueName, krcsDefault); });
  return csValue;
}

LONG User::GetUserDataLongFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, LONG lDefault,
                                       bool fUseVersionedRegPath) {
  LONG lValue = lDefault;
  ReadUserKey(u"User::GetUserDataLongFromRegistry", krcsKeyName, fUseVersionedRegPath,
              [&](RegistryKey& roKey) { lValue = roKey.GetLongValue(krcsValueName, lDefault); });
  return lValue;
}

bool User::GetUserDataBooleanFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fDefault,
                                          bool fUseVersionedRegPath) {
  bool fValue = fDefault;
  ReadUserKey(u"User::GetUserDataBooleanFromRegistry", krcsKeyName, fUseVersionedRegPath,
              [&](RegistryKey& roKey) { fValue = roKey.GetBooleanValue(krcsValueName, fDefault); });
  return fValue;
}

// ---------------------------------------------------------------------------
// The signed-in user and the machine
// ---------------------------------------------------------------------------

namespace {

bool QueryLogonTime(LONGLONG& rllTime) {
  LUID oLogonId{};
  if (!plat::GetCurrentLogonId(&oLogonId)) return false;
  PSECURITY_LOGON_SESSION_DATA pData = nullptr;
  const NTSTATUS lStatus = LsaGetLogonSessionData(&oLogonId, &pData);
  if (lStatus != STATUS_SUCCESS || pData == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"LsaGetLogonSessionData() failed with status 0x%08X",
                static_cast<DWORD>(lStatus));
    return false;
  }
  rllTime = pData->LogonTime.QuadPart;
  LsaFreeReturnBuffer(pData);
  return true;
}

bool CachedLogonTime(LONGLONG& rllTime) {
  OwnedCriticalResource oOwner(goLogonTimeCache.oLock);
  if (!goLogonTimeCache.fKnown) return false;
  rllTime = goLogonTimeCache.llTime;
  return true;
}

}  // namespace

bool User::GetCurrentUserLogonTime(FILETIME* pftLogonTime, bool fQueryAgain) {
  X_ASSERT((pftLogonTime != nullptr), u"Invalid FILETIME pointer");
  if (pftLogonTime == nullptr) return false;
  LONGLONG llTime = 0;
  bool fKnown = !fQueryAgain && CachedLogonTime(llTime);
  if (!fKnown) {
    XMutex oMutex(CXString(u"GetCurrentUserLogonTime"));
    if (!oMutex.WaitWithRetry(kdwLogonMutexWait, kdwLogonMutexTries)) return false;
    // Another thread may have asked meanwhile.
    fKnown = !fQueryAgain && CachedLogonTime(llTime);
    if (!fKnown && QueryLogonTime(llTime)) {
      OwnedCriticalResource oOwner(goLogonTimeCache.oLock);
      goLogonTimeCache.llTime = llTime;
      goLogonTimeCache.fKnown = true;
      fKnown = true;
    }
  }
  if (!fKnown) return false;
  pftLogonTime->dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(llTime) & 0xFFFFFFFFu);
  pftLogonTime->dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(llTime) >> 32);
  return true;
}

FILETIME User::GetCurrentUserLogonTime(bool fQueryAgain) {
  FILETIME ft{0, 0};
  if (!GetCurrentUserLogonTime(&ft, fQueryAgain)) ft = FILETIME{0, 0};
  return ft;
}

CXString User::GetFullComputerName() {
  std::vector<WCHAR> vBuffer(kcchComputerName, 0);
  DWORD cch = kcchComputerName;
  if (!GetComputerNameExW(ComputerNameDnsFullyQualified, vBuffer.data(), &cch)) return CXString();
  return CXString(vBuffer.data());
}

bool User::IsThreadRunningAsAdmin() { return plat::Identity::Current().IsAdministrator(); }
