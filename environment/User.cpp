/*
 * Reads, writes, deletes and lists registry values for one product key, answers questions about
 * the signed-in user and the machine, and names and prepares the low-integrity keys and folders
 * under the V5.0 branch. A registry call chooses a hive, may drop the thread's impersonation,
 * builds its path in BuildRegistryPath and then opens or creates the key. The hive and the
 * low-integrity flag are held in the object and decide where later calls go, so they must be set
 * first. Single reads and writes turn registry exceptions into a debug message, while listing
 * names throws. The logon time is kept once for the process, behind its own lock. The install-time
 * methods create the shared base key and set the rights under which each user adds a sub-key or
 * sub-folder.
 */
#include "User.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPortMonitor.h"
#include "OrdanUtilities.h"
#include "RegistryKey.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Identity.h"
#include "OwnedCriticalResource.h"
#include "PlatformComputerName.h"
#include "PlatformHandles.h"
#include "PlatformLogon.h"
#include "PlatformProcess.h"
#include "PlatformThreadTokens.h"
#include "PlatformTokens.h"
#include "StaticLibCriticalResource.h"
#include "UtilitiesStaticOrder.h"
#include "XMutex.h"
#include "XProcess.h"
#include "Hash32.h"
#include "OperatingSystem.h"
#include "PlatformShell.h"
#include "Printer.h"
#include "XFolder.h"
#include "FileAccessControl.h"
#include "LastError.h"
#include "RegistryAccessControl.h"

namespace {
// Has no closing backslash: the install code uses it as a key name as it stands, and the path
// builders add the separator themselves.
constexpr char16_t kLowIntegrityKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low";

// The logon time the process knows, under its own lock.
struct LogonTimeCache {
  // Guards the two fields below, which must be read and written together.
  StaticLibCriticalResource oLock;
  LONGLONG llTime = 0;
  // A flag of its own, so that no value of llTime has to mean "not asked yet".
  bool fKnown = false;
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOGON_TIME_CACHE) LogonTimeCache goLogonTimeCache;

constexpr DWORD kdwLogonMutexWait = 100;
constexpr DWORD kdwLogonMutexTries = 100;
// In characters, with the NUL. It is both the size of the fall-back buffer and the count given to
// the platform, and the two must agree.
constexpr DWORD kcchComputerName = 32767;
}  // namespace

// Both hive members start equal, so that switching the low-integrity key on and off again comes
// back to the hive given here.
User::User(_HKEYREGISTRY_ eHive, const CXString& krcsBaseKeyName)
    : m_hKey(eHive),
      m_hKeyDefault(eHive),
      m_csBaseKeyName(krcsBaseKeyName),
      m_fUseLowIntegrityAccessibleRegistryKey(false) {}

// m_hKeyDefault is initialised from m_hKey, which works only while the class declares m_hKey
// before it, since members are initialised in the order of their declaration.
User::User(const CXString& krcsBaseKeyName)
    : m_hKey(OrdanUtilities::GetRegistryHiveByContext()),
      m_hKeyDefault(m_hKey),
      m_csBaseKeyName(krcsBaseKeyName),
      m_fUseLowIntegrityAccessibleRegistryKey(false) {}

User::~User() = default;

// Replaces the remembered default too, so a later SetUseLowIntegrityAccessibleRegistryKey(false)
// returns to the new hive. The low-integrity flag stays as it is and goes on deciding the path, so
// choose the hive before turning the flag on.
void User::SetHKEY(_HKEYREGISTRY_ eHive) {
  m_hKey = eHive;
  m_hKeyDefault = eHive;
}

// The low-integrity keys live under HKLM, so the flag and the hive must change together:
// BuildRegistryPath looks at the flag alone, and the callers open the path under m_hKey.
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

// The last part comes from the same call that names the folder in
// GetCurrentUsersLowIntegrityFolderPath, so a user's key and folder carry matching names. Change
// both or neither.
CXString User::GetCurrentUsersLowIntegrityRegKeyName() {
  CXString csPath(kLowIntegrityKey);
  csPath += u'\\';
  csPath += ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false);
  csPath += u'\\';
  return csPath;
}

// The counterpart for the system accounts; GetSpoolersLowIntegrityFolderPath takes its last part
// from the same call.
CXString User::GetSpoolersLowIntegrityRegKeyName() {
  CXString csPath(kLowIntegrityKey);
  csPath += u'\\';
  csPath += ResourceAccessControl::GetRegKeyNameForSystemAccounts(false);
  csPath += u'\\';
  return csPath;
}

// Picks one of three roots and appends the key name. The spooler's key wins over the object's own
// flag; the user's low-integrity key needs both the flag and a versioned path; everything else
// goes to the product's base path. An empty key name is allowed and leaves the root with its
// closing backslash.
CXString User::BuildRegistryPath(const CXString& krcsKeyName, bool fUseVersionedRegPath,
                                 bool fUseSpoolersLowIntegrityKey) const {
  // Should execution go on after a failed check, the second branch below is not taken and the path
  // is the unversioned base path, still to be opened under the hive the flag selected.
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

// Begins with "()" because it is put straight after a function name. Callers that log with it
// therefore pass the name without parentheses.
constexpr char16_t kStoreFailure[] =
    u"() encountered an exception, likely due to registry access issues.  This will be caught, but intended "
    u"functionality likely failed.  If this is occuring in a limited access permission environment, such as "
    u"Internet Explorer Protected Mode, this is likely an expected failure.";

}  // namespace

// In the spooler, machine-wide keys are accessed without the impersonated client's token. Other
// hives, and other processes, keep whatever identity the thread has. The hive is a parameter
// because the HKLM methods work on a hive that need not be m_hKey.
void User::ApplyImpersonationRule(RevertToPrinterSelfWrapper& roScope, _HKEYREGISTRY_ eHive) const {
  if (eHive == HKeyRegistry::Hkey_Local_Machine && DriverLoadedContext().IsSpoolerContext())
    roScope.RemoveImpersonationToken();
}

// Stores under the hive the object has at the time of the call; the HKLM methods go to StoreValue
// directly with a fixed hive.
void User::StoreUserValue(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                          const std::function<void(RegistryKey&)>& krfnStore) {
  StoreValue(pszCaller, m_hKey, krcsKeyName, fUseVersionedRegPath, krfnStore);
}

// Creates the key when it is missing and hands it, open for writing, to the callback. The callback
// runs inside the try block, so a registry exception from setting the value is logged just like
// one from creating the key. The caller gets no sign of either; exceptions of other types pass
// through.
void User::StoreValue(LPCWSTR pszCaller, _HKEYREGISTRY_ eHive, const CXString& krcsKeyName,
                      bool fUseVersionedRegPath, const std::function<void(RegistryKey&)>& krfnStore) {
  // Declared outside the try block so that it outlives the key objects and is still in force in
  // the handler. The rule must be applied before the first registry access.
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, eHive);
  try {
    // The last argument is false: a store never goes to the spooler's low-integrity key, which can
    // only be read through this class.
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(eHive);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    krfnStore(oKey);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s%s", pszCaller, kStoreFailure);
  }
}

void User::StoreUserDataBytesInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                        const ByteBuffer& krbufValue, bool fUseVersionedRegPath) {
  // The lambda captures by reference. That holds because StoreValue runs it before returning and
  // keeps no copy of it.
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

void User::StoreUserDataBooleanInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool,
                                          bool fValue, bool fUseVersionedRegPath) {
  StoreUserValue(u"User::StoreUserDataBooleanInRegistry", krcsKeyName, fUseVersionedRegPath,
                 [&](RegistryKey& roKey) { roKey.SetBooleanValue(krcsValueName, fValue); });
}

CXString User::GetTempFolderPath() {
  WCHAR szFolder[MAX_PATH + 1] = {0};
  const DWORD cch = GetTempPathW(MAX_PATH + 1, szFolder);
  // GetTempPathW answers 0 on failure and the size it needs when the buffer is too short. The
  // buffer has room for MAX_PATH characters and the NUL, so a result of 260 is still a complete
  // path and 261 or more is refused.
  if (cch == 0 || cch > MAX_PATH) {
    ORDAN_CHECK_FAIL_(Assert, "0", true, u"User::GetTempFileName(): GetTempPath() failed with errorcode: %d",
                      static_cast<int>(GetLastError()));
    return CXString();
  }
  return CXString(szFolder);
}

// Does its own open instead of calling ReadUserKey, because that always passes false for the
// spooler's key. The default comes back for a key that cannot be opened and after a registry
// exception; for a missing value it is left to GetBytesValue.
ByteBuffer User::GetUserDataBytesFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                              const ByteBuffer& krbufDefault, bool fUseVersionedRegPath,
                                              bool fUseSpoolersLowIntegrityKey) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, m_hKey);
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

// False also covers a key that could not be opened and a registry exception, so it does not prove
// that the value is absent.
bool User::DoesUserDataExistInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                       bool fUseVersionedRegPath, bool fUseSpoolersLowIntegrityKey) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, m_hKey);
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

// Opens the key but does not create it, so deleting from a key that is not there does nothing and
// leaves no empty key behind.
void User::DeleteUserDataInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                    bool fUseVersionedRegPath) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, m_hKey);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    if (RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_WRITE)) oKey.DeleteValue(krcsValueName);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::DeleteUserDataInRegistry%s", kStoreFailure);
  }
}

// Deletes a key through its parent: the root is built with an empty key name and opened, and
// krcsKeyName is then removed below it. When the root cannot be opened nothing happens.
void User::DeleteUserKeyInRegistry(const CXString& krcsKeyName, bool fUseVersionedRegPath) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, m_hKey);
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
  // Reads under the object's current hive; the HKLM getters call ReadKey with a fixed one.
  return ReadKey(pszCaller, m_hKey, krcsKeyName, fUseVersionedRegPath, krfnRead);
}

// Opens the key for reading and passes it to the callback. True means that the callback ran to its
// end; a key that cannot be opened gives false without a message, and a registry exception gives
// false with one. Unlike StoreValue, the message format adds the "()" after the caller's name
// itself.
bool User::ReadKey(LPCWSTR pszCaller, _HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                   const std::function<void(RegistryKey&)>& krfnRead) const {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, eHive);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(eHive);
    RegistryKey oKey(eHive);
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
  // Preset to the default, which is why the result of ReadUserKey can be ignored: the callback
  // assigns only after GetStringValue has returned, so a missing key or an exception leaves the
  // default in place. The other typed getters rely on the same order.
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

// Shared by the two listings: fSubKeys chooses sub-key names, otherwise value names. Unlike the
// single-value readers it reports a registry exception to the caller, as ExceptionUserFailure, so
// that a failed listing is not taken for an empty one.
void User::EnumUserNames(LPCWSTR pszCaller, const CXString& krcsKeyName, std::vector<CXString>& rvNames,
                         bool fUseVersionedRegPath, bool fSubKeys) {
  // Emptied before anything can return or throw, so the caller never sees names from an earlier
  // listing.
  rvNames.clear();
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope, m_hKey);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey(m_hKey);
    // A key that cannot be opened gives an empty list and no exception.
    if (!RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_READ)) return;
    if (fSubKeys)
      oKey.EnumKeyNames(rvNames);
    else
      oKey.EnumValueNames(rvNames);
  } catch (const ExceptionRegistryRequest& e) {
    X_THROW(ExceptionUserFailure, u"%s(): failed because %s", pszCaller, e.GetExceptionMesage());
  }
}

void User::EnumUserKeyNames(const CXString& krcsKeyName, std::vector<CXString>& rvNames, bool fUseVersionedRegPath) {
  EnumUserNames(u"User::EnumUserKeyNames", krcsKeyName, rvNames, fUseVersionedRegPath, true);
}

void User::EnumUserValueNames(const CXString& krcsKeyName, std::vector<CXString>& rvNames,
                              bool fUseVersionedRegPath) {
  EnumUserNames(u"User::EnumUserValueNames", krcsKeyName, rvNames, fUseVersionedRegPath, false);
}

// ---------------------------------------------------------------------------
// Machine-wide values
// ---------------------------------------------------------------------------

void User::CheckHklmUse(bool fStore) const {
  // With the flag set, BuildRegistryPath would turn a versioned path into the user's low-integrity
  // key, and the call would miss the product's own key under HKLM.
  X_ASSERT(!m_fUseLowIntegrityAccessibleRegistryKey,
           u"The flag selecting the low-integrity accessible registry key should not be 'true' for a call to write "
           u"specifically to HKLM.  This is probably a programming mistake. \n\nNew assertion added 8-DEC-10.");
  // Asked of writers only. A reader may belong to an object for another hive, because ReadKey is
  // given HKLM explicitly and does not look at m_hKey.
  if (fStore)
    X_ASSERT(OrdanPortMonitor::GetRegHkeyFromContext(m_hKey, false) == HKEY_LOCAL_MACHINE,
             u"The user object was not created using a key that points to HKLM");
}

void User::StoreDataStringInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool,
                                         const CXString& krcsValue, bool fUseVersionedRegPath) {
  CheckHklmUse(true);
  // The hive is named here and not taken from the object, so the impersonation rule is also
  // applied for HKLM.
  StoreValue(u"User::StoreDataStringInHklmRegistry", HKeyRegistry::Hkey_Local_Machine, krcsKeyName,
             fUseVersionedRegPath, [&](RegistryKey& roKey) { roKey.SetStringValue(krcsValueName, krcsValue); });
}

void User::StoreDataLongInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool,
                                       LONG lValue, bool fUseVersionedRegPath) {
  CheckHklmUse(true);
  StoreValue(u"User::StoreDataLongInHklmRegistry", HKeyRegistry::Hkey_Local_Machine, krcsKeyName,
             fUseVersionedRegPath, [&](RegistryKey& roKey) { roKey.SetLongValue(krcsValueName, lValue); });
}

// Lets an object made for the user's hive read a machine-wide value without changing its own hive.
CXString User::GetDataStringFromHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                             const CXString& krcsDefault, bool fUseVersionedRegPath) {
  CheckHklmUse(false);
  CXString csValue = krcsDefault;
  ReadKey(u"User::GetDataStringFromHklmRegistry", HKeyRegistry::Hkey_Local_Machine, krcsKeyName,
          fUseVersionedRegPath,
          [&](RegistryKey& roKey) { csValue = roKey.GetStringValue(krcsValueName, krcsDefault); });
  return csValue;
}

LONG User::GetDataLongFromHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, LONG lDefault,
                                       bool fUseVersionedRegPath) {
  CheckHklmUse(false);
  LONG lValue = lDefault;
  ReadKey(u"User::GetDataLongFromHklmRegistry", HKeyRegistry::Hkey_Local_Machine, krcsKeyName,
          fUseVersionedRegPath, [&](RegistryKey& roKey) { lValue = roKey.GetLongValue(krcsValueName, lDefault); });
  return lValue;
}

// ---------------------------------------------------------------------------
// The signed-in user and the machine
// ---------------------------------------------------------------------------

namespace {

// The logon time of the thread's logon session when it is an interactive
// logon of the workstation's user.
bool QueryLogonTime(const CXString& krcsUser, LUID oLogonId, LONGLONG& rllTime) {
  // The buffer belongs to the security subsystem's allocator and has to go back through
  // LsaFreeReturnBuffer once the query has succeeded.
  PSECURITY_LOGON_SESSION_DATA pData = nullptr;
  const NTSTATUS lStatus = LsaGetLogonSessionData(&oLogonId, &pData);
  if (lStatus != STATUS_SUCCESS || pData == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"LsaGetLogonSessionData() failed with status 0x%08X",
                static_cast<DWORD>(lStatus));
    return false;
  }
  const ULONG ulType = pData->LogonType;
  // Service, batch and network sessions are left out, since their logon time says nothing about
  // when a person signed in. The cached types are interactive logons checked against stored
  // credentials.
  const bool fInteractive = ulType == LOGON_TYPE_INTERACTIVE || ulType == LOGON_TYPE_REMOTE_INTERACTIVE ||
                            ulType == LOGON_TYPE_CACHED_INTERACTIVE || ulType == LOGON_TYPE_CACHED_REMOTE_INTERACTIVE;
  // Length counts bytes, not characters, and the text need not end in a NUL: a Length of 10 means
  // 5 characters. The string below is therefore built from pointer and count.
  const size_t cchName = pData->UserName.Length / 2;
  // The order matters: the pointer and count are tested before a string is made from them. The
  // names are compared exactly, case included.
  const bool fFound = fInteractive && pData->Sid != nullptr && pData->UserName.Buffer != nullptr && cchName != 0 &&
                      std::u16string(pData->UserName.Buffer, cchName) ==
                          std::u16string(krcsUser.GetLpcwstr(), krcsUser.GetLength());
  // Must be copied before the buffer is released on the next line. A session that does not match
  // leaves rllTime alone.
  if (fFound) rllTime = pData->LogonTime.QuadPart;
  LsaFreeReturnBuffer(pData);
  return fFound;
}

// Reads flag and time under one lock, so the time is never seen without the flag that vouches for
// it. The output is untouched when nothing is known yet.
bool CachedLogonTime(LONGLONG& rllTime) {
  OwnedCriticalResource oOwner(goLogonTimeCache.oLock);
  if (!goLogonTimeCache.fKnown) return false;
  rllTime = goLogonTimeCache.llTime;
  return true;
}

}  // namespace

// Takes the session of the token the thread acts under, so an impersonating thread gets its
// client's session and not that of the process. *pId is written only on success.
bool User::GetCurrentLoginSessionID(LUID* pId) {
  HANDLE hToken = nullptr;
  BOOL fOpened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken);
  // Falls back to the process token only when the thread has none. Any other error, such as a
  // thread token that may not be opened, makes the call fail; otherwise the process's session
  // would be reported for an impersonated user.
  if (!fOpened && GetLastError() == ERROR_NO_TOKEN) fOpened = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
  if (!fOpened) return false;
  DWORD cbNeeded = 0;
  bool fOk = false;
  // The first call has no buffer and is expected to fail with the needed size; any other outcome
  // counts as a failure.
  if (!GetTokenInformation(hToken, TokenStatistics, nullptr, 0, &cbNeeded) &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER && cbNeeded != 0) {
    std::vector<BYTE> vStatistics(cbNeeded);
    if (GetTokenInformation(hToken, TokenStatistics, vStatistics.data(), cbNeeded, &cbNeeded) &&
        cbNeeded >= sizeof(TOKEN_STATISTICS)) {
      TOKEN_STATISTICS oStatistics;
      // Copied out of the byte buffer instead of being read through a cast pointer, so nothing
      // depends on the buffer's alignment.
      std::memcpy(&oStatistics, vStatistics.data(), sizeof(oStatistics));
      *pId = oStatistics.AuthenticationId;
      fOk = true;
    }
  }
  CloseHandle(hToken);
  return fOk;
}

// Looks in the cache, then takes a named mutex, looks again and only then queries the system. With
// fQueryAgain both looks are skipped and a successful answer replaces the cached one. Failures are
// not cached, so the next call asks again; an older cached time survives a failed fresh query.
bool User::GetCurrentUserLogonTime(FILETIME* pftLogonTime, bool fQueryAgain) {
  X_ASSERT_AS((pftLogonTime != nullptr), "pFT != 0", u"Invalid FILETIME pointer");
  if (pftLogonTime == nullptr) return false;
  LONGLONG llTime = 0;
  bool fKnown = !fQueryAgain && CachedLogonTime(llTime);
  if (!fKnown) {
    XMutex oMutex(CXString(u"GetCurrentUserLogonTime"));
    // Gives up with false when the mutex cannot be had, rather than querying beside its holder.
    if (!oMutex.WaitWithRetry(kdwLogonMutexWait, kdwLogonMutexTries)) return false;
    // Another thread may have asked meanwhile.
    fKnown = !fQueryAgain && CachedLogonTime(llTime);
    CXString csUser;
    LUID oLogonId{};
    // Evaluated left to right: the query needs both the user name and the session id, and a time
    // already found in the cache skips all three calls.
    if (!fKnown && GetCurrentUserName(csUser) && GetCurrentLoginSessionID(&oLogonId) &&
        QueryLogonTime(csUser, oLogonId, llTime)) {
      // The cache lock is taken only to store the result, not during the slow query, so threads
      // reading a known time are not held up by it.
      OwnedCriticalResource oOwner(goLogonTimeCache.oLock);
      goLogonTimeCache.llTime = llTime;
      goLogonTimeCache.fKnown = true;
      fKnown = true;
    }
  }
  if (!fKnown) return false;
  // Splits the 64-bit count into the two halves of a FILETIME: 0x01D0000012345678 gives low
  // 0x12345678 and high 0x01D00000. The casts to unsigned keep the shift free of sign extension.
  pftLogonTime->dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(llTime) & 0xFFFFFFFFu);
  pftLogonTime->dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(llTime) >> 32);
  return true;
}

// For callers that want a value instead of a status: a FILETIME of zero stands for failure.
FILETIME User::GetCurrentUserLogonTime(bool fQueryAgain) {
  FILETIME ft{0, 0};
  if (!GetCurrentUserLogonTime(&ft, fQueryAgain)) ft = FILETIME{0, 0};
  return ft;
}

namespace {
// A field of the workstation-user query; false when it fails.
bool WorkstationUser(DWORD dwLevel, CXString& rcsValue) {
  // Allocated by the network API, so it must be released with NetApiBufferFree, which is done
  // below for every outcome that left a buffer.
  LPBYTE pBuffer = nullptr;
  const DWORD dwStatus = NetWkstaUserGetInfo(nullptr, dwLevel, &pBuffer);
  bool fResult = false;
  if (dwStatus == 0 && pBuffer != nullptr) {
    // The level decides the structure in the buffer: 0 has the user name, anything else is read as
    // level 1 for the logon domain, so only 0 and 1 may be passed. The text lies inside the buffer
    // and must be taken over before the release.
    const LPCWSTR psz = dwLevel == 0 ? reinterpret_cast<PWKSTA_USER_INFO_0>(pBuffer)->wkui0_username
                                     : reinterpret_cast<PWKSTA_USER_INFO_1>(pBuffer)->wkui1_logon_domain;
    rcsValue = psz;
    fResult = true;
  }
  if (pBuffer != nullptr) NetApiBufferFree(pBuffer);
  return fResult;
}
}  // namespace

bool User::GetCurrentUserName(CXString& rcsName) { return WorkstationUser(0, rcsName); }

bool User::GetCurrentUsersDomain(CXString& rcsDomain) { return WorkstationUser(1, rcsDomain); }

// Turns failure into an empty name; call GetCurrentUserName where the two must be told apart.
CXString User::GetUserNameW() {
  CXString csName;
  if (!GetCurrentUserName(csName)) csName.Empty();
  return csName;
}

bool User::GetFullyQualifyDomainName(CXString& rcsDomain) {
  WCHAR szName[MAX_PATH] = {0};
  ULONG cch = MAX_PATH;
  // Fails for an account that has no canonical name, such as a local one, and for a name too long
  // for the buffer. rcsDomain then keeps its old content.
  if (!GetUserNameExW(NameCanonical, szName, &cch)) return false;
  CXString csName(szName);
  // The canonical form puts the domain before the first slash: in "corp.local/Users/name" the
  // slash is at index 10, and Left(10) gives "corp.local". Without a slash, or with one at index
  // 0, the whole text is returned.
  const int iSlash = csName.Find(u'/');
  rcsDomain = iSlash > 0 ? csName.Left(iSlash) : csName;
  return true;
}

// Like the domain query, this fails for accounts without such a name and leaves rcsUpn unchanged.
bool User::GetUserPrincipalName(CXString& rcsUpn) {
  WCHAR szName[MAX_PATH] = {0};
  ULONG cch = MAX_PATH;
  if (!GetUserNameExW(NameUserPrincipal, szName, &cch)) return false;
  rcsUpn = szName;
  return true;
}

CXString User::getUserProfileDirectory() {
  XProcess oProcess;
  const HANDLE hToken = oProcess.CreateProcessToken(TOKEN_QUERY);
  try {
    DWORD cch = 0;
    // Called without a buffer only to learn the size, so its failure is expected and not checked;
    // a count still at 0 is caught below.
    GetUserProfileDirectoryW(hToken, nullptr, &cch);
    // One element more than asked for, so the buffer is never empty and ends in a NUL.
    std::vector<WCHAR> vBuffer(cch + 1, 0);
    if (cch == 0 || !GetUserProfileDirectoryW(hToken, vBuffer.data(), &cch))
      X_THROW(ExceptionUserFailure, u"%s", OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
    return CXString(vBuffer.data());
  } catch (const ExceptionOperatingSystemFailure& e) {
    X_THROW(ExceptionUserFailure, u"User::GetUsersProfileDirectory(): failed because %s", e.GetExceptionMesage());
  }
}

CXString User::GetFullComputerName() {
  // A name fits a small buffer; the largest one is cleared only for a name
  // that does not, and not for every call.
  WCHAR awszShort[256] = {};
  DWORD cch = static_cast<DWORD>(std::size(awszShort));
  if (GetComputerNameW(awszShort, &cch)) return CXString(awszShort);
  std::vector<WCHAR> vBuffer(kcchComputerName, 0);
  // The failed first call may have overwritten cch with the size it needed, so the count must be
  // set anew to describe this buffer.
  cch = kcchComputerName;
  // An empty result means that the name could not be read even with the large buffer.
  if (!GetComputerNameW(vBuffer.data(), &cch)) return CXString();
  return CXString(vBuffer.data());
}

namespace {

// Membership of the thread's effective token in a built-in group.
bool IsThreadInBuiltinGroup(DWORD dwGroup, LPCWSTR pszCaller) {
  SID_IDENTIFIER_AUTHORITY oNtAuthority = SECURITY_NT_AUTHORITY;
  PSID pGroup = nullptr;
  // Builds S-1-5-32-group from two sub-authorities: the built-in domain, 32, and the alias.
  // Administrators, alias 544, become S-1-5-32-544.
  if (!AllocateAndInitializeSid(&oNtAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, dwGroup, 0, 0, 0, 0, 0, 0, &pGroup))
    X_THROW(ExceptionUserFailure, u"%s(): AllocateAndInitializeSid failed with Windows error %s!", pszCaller,
            OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
  BOOL fMember = FALSE;
  // A null token means the thread's impersonation token or, without one, the process's identity.
  // Only enabled groups count, so an administrator running with a filtered token is not a member
  // here.
  if (!CheckTokenMembership(nullptr, pGroup, &fMember)) {
    fMember = FALSE;
    // Fetched before the formatting below can change it. Access denied is accepted as "not a
    // member"; other errors trip the assertion.
    const DWORD dwError = GetLastError();
    X_ASSERT(dwError == ERROR_ACCESS_DENIED, u"%s(): CheckTokenMembership failed with Windows error %s!", pszCaller,
             OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
  }
  // A SID from AllocateAndInitializeSid has to be released with FreeSid.
  FreeSid(pGroup);
  return fMember != FALSE;
}

// Reads the last error itself, so it must be called directly after the failed function, with no
// clean-up between. The text names IsUserAdmin, which makes it of use to that method only.
[[noreturn]] void ThrowUserFailure(LPCWSTR pszCall) {
  X_THROW(ExceptionUserFailure, u"User::IsUserAdmin(): %s failed with Windows error %s!", pszCall,
          OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
}

}  // namespace

// Answers for the rights the thread has now. IsUserAdmin also says true for an administrator who
// is not elevated.
bool User::IsThreadRunningAsAdmin() {
  return IsThreadInBuiltinGroup(DOMAIN_ALIAS_RID_ADMINS, u"User::IsThreadRunningAsAdmin");
}

bool User::IsThreadRunningAsGuest() {
  return IsThreadInBuiltinGroup(DOMAIN_ALIAS_RID_GUESTS, u"User::IsThreadRunningAsGuest");
}

// Tells whether the user could act as an administrator. It first checks the thread's effective
// token and then, where the system has split tokens, the elevated counterpart linked to the
// process token. Unexpected platform errors throw instead of answering false.
bool User::IsUserAdmin() {
  HANDLE hProcessToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hProcessToken)) ThrowUserFailure(u"OpenProcessToken");
  // Closes the tokens on every path.
  struct Tokens {
    HANDLE hProcess;
    // Stays null until the linked token has been fetched, so the destructor knows whether there is
    // a second handle to close.
    HANDLE hLinked = nullptr;
    // Also runs when ThrowUserFailure unwinds, so the checks below need no clean-up of their own.
    ~Tokens() {
      CloseHandle(hProcess);
      if (hLinked != nullptr) CloseHandle(hLinked);
    }
  } oTokens{hProcessToken};
  // A buffer of the largest size a SID can have, on the stack; unlike the SID in
  // IsThreadInBuiltinGroup it needs no release.
  BYTE abAdministrators[SECURITY_MAX_SID_SIZE];
  DWORD cbSid = sizeof(abAdministrators);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, abAdministrators, &cbSid))
    ThrowUserFailure(u"CreateWellKnownSid");
  BOOL fMember = FALSE;
  if (!CheckTokenMembership(nullptr, abAdministrators, &fMember)) ThrowUserFailure(u"CheckTokenMembership");
  if (fMember) return true;
  OSVERSIONINFOW oVersion{};
  // GetVersionExW refuses a structure whose size field is not filled in.
  oVersion.dwOSVersionInfoSize = sizeof(oVersion);
  if (!GetVersionExW(&oVersion)) ThrowUserFailure(u"GetVersionEx");
  // Linked tokens came with major version 6. Before that, the membership check above is already
  // the final answer.
  if (oVersion.dwMajorVersion < 6) return false;
  TOKEN_LINKED_TOKEN oLinked{};
  DWORD cbReturned = 0;
  if (!GetTokenInformation(oTokens.hProcess, TokenLinkedToken, &oLinked, sizeof(oLinked), &cbReturned)) {
    const DWORD dwError = GetLastError();
    // These two errors mean that there is no linked token to be had, which counts as "not an
    // administrator". Any other error throws.
    if (dwError == ERROR_NO_SUCH_LOGON_SESSION || dwError == ERROR_PRIVILEGE_NOT_HELD) return false;
    ThrowUserFailure(u"GetTokenInformation(TokenLinkedToken)");
  }
  // Handed to the owner at once, so that the handle is closed even if the next check throws.
  oTokens.hLinked = oLinked.LinkedToken;
  if (!CheckTokenMembership(oTokens.hLinked, abAdministrators, &fMember)) ThrowUserFailure(u"CheckTokenMembership");
  return fMember != FALSE;
}

CXString User::GetTempFileNameW() {
  const CXString csFolder = GetTempFolderPath();
  WCHAR szName[MAX_PATH + 1] = {0};
  // The :: is needed, since the plain name would find this method. The folder is tested first, so
  // the platform is not called without one. A unique number of 0 makes the platform pick a free
  // name and create an empty file there, which the caller then has to delete. Only the first three
  // letters of the prefix are used, so names start with RVK.
  if (csFolder.IsEmpty() || ::GetTempFileNameW(csFolder.GetLpcwstr(), u"RVKTMP", 0, szName) == 0) {
    ORDAN_CHECK_FAIL_(Assert, "0", true, u"User::GetTempFileName(): GetTempFileName() failed with errorcode: %d",
                      static_cast<int>(GetLastError()));
    return CXString();
  }
  return CXString(szName);
}

// ---------------------------------------------------------------------------
// Folders
// ---------------------------------------------------------------------------

CXString User::GetPersonalFolderPath(int iCsidl) {
  // Stays null for a number the switch does not list; such a call goes straight to the Windows
  // directory at the end.
  const KNOWNFOLDERID* pFolder = nullptr;
  const char16_t* pszBelow = nullptr;
  switch (iCsidl) {
    case 0x1A: pFolder = &FOLDERID_RoamingAppData; break;
    case 0x1C: pFolder = &FOLDERID_LocalAppData; break;
    case 0x23: pFolder = &FOLDERID_ProgramData; break;
    // Built from the profile folder plus a fixed name, so a profile of C:\Users\x gives
    // C:\Users\x\Documents. The system is not asked where the Documents folder itself is.
    case 5:
      pFolder = &FOLDERID_Profile;
      pszBelow = u"\\Documents";
      break;
    default: break;
  }
  CXString csPath;
  PWSTR pszPath = nullptr;
  // A null token asks for the current user's folder. The pointer stays null until the platform
  // fills it.
  if (pFolder != nullptr && SUCCEEDED(SHGetKnownFolderPath(*pFolder, 0, nullptr, &pszPath)) && pszPath != nullptr) {
    csPath = pszPath;
    if (pszBelow != nullptr && !csPath.IsEmpty()) csPath += pszBelow;
  }
  // The platform allocates the text with the COM task allocator, and the caller must free it.
  if (pszPath != nullptr) CoTaskMemFree(pszPath);
  // Everything that failed above falls through to the Windows directory, so a non-empty result
  // does not prove that the requested folder was found.
  if (!csPath.IsEmpty()) return csPath;
  WCHAR szWindows[MAX_PATH] = {0};
  if (GetWindowsDirectoryW(szWindows, MAX_PATH) == 0) {
    X_ASSERT(false, u"0 != GetWindowsDirectoryW( szPath, 260 )");
    return CXString();
  }
  return CXString(szWindows);
}

CXString User::GetUserApplicationDirectory() { return GetPersonalFolderPath(0x1A); }

CXString User::GetPersonalFolder() { return GetPersonalFolderPath(5); }

// ---------------------------------------------------------------------------
// Low-integrity folders and cache locations
// ---------------------------------------------------------------------------

namespace {

// Becomes part of the folder name, so raising it moves all users to a new base folder. The install
// clean-up knows only this number and the unnumbered old folder; a number once used and then left
// would need its own entry there.
constexpr LONG klLowIntegrityFolderVersion = 2;

// A throw-away object is enough, since GetPersonalFolderPath reads no member.
CXString CommonAppData() { return User().GetPersonalFolderPath(0x23); }

CXString WithSlash(CXString cs, bool fAppendSlash) {
  if (fAppendSlash) cs += u'\\';
  return cs;
}

// Hashes the lower-case key as UTF-16 with the low byte first, so keys differing only in case
// share a hash: "A" becomes "a" and is hashed as 61 00. The hash is part of a file name, so
// changing the byte order or the casing would leave existing cache files unfound.
DWORD MergeCacheHash(const CXString& krcsKey) {
  CXString csLower = krcsKey;
  csLower.MakeLower();
  std::vector<BYTE> vBytes;
  for (int i = 0; i < csLower.GetLength(); ++i) {
    vBytes.push_back(static_cast<BYTE>(csLower[i]));
    vBytes.push_back(static_cast<BYTE>(csLower[i] >> 8));
  }
  return Hash32::GetHash32(vBytes.data(), static_cast<DWORD>(vBytes.size()));
}

// Whether a merge-cache key names one folder: not empty, no separator, drive
// or control character, and not only full stops and blanks (which the
// platform reads as the folder itself or its parent).
bool IsMergeCacheKeyOneFolderName(const CXString& krcsKey) {
  // Stays true for an empty key, which is how that is refused without a test of its own. ".." and
  // ". ." are refused the same way, while "a.b" passes because of its letters.
  bool fOnlyDotsAndBlanks = true;
  for (int i = 0; i < krcsKey.GetLength(); ++i) {
    const WCHAR wc = krcsKey[i];
    if (wc < 0x20 || wc == u'\\' || wc == u'/' || wc == u':') return false;
    if (wc != u'.' && wc != u' ') fOnlyDotsAndBlanks = false;
  }
  return !fOnlyDotsAndBlanks;
}

}  // namespace

// With program data in C:\ProgramData this gives C:\ProgramData\Ordan\PrinterDriver\V5.0\Low2, the
// parent of the folders of users and spooler.
CXString User::GetBaseLowIntegrityFolderPathCreatedAtInstall(bool fAppendSlash) {
  CXString csPath;
  csPath.Format(u"%s\\Ordan\\PrinterDriver\\V5.0\\Low%ld", CommonAppData().GetLpcwstr(),
                klLowIntegrityFolderVersion);
  return WithSlash(csPath, fAppendSlash);
}

// The folder name without a number; here it serves only to find the folder for the install
// clean-up.
CXString User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(bool fAppendSlash) {
  CXString csPath = CommonAppData();
  csPath += u"\\Ordan\\PrinterDriver\\V5.0\\Low";
  return WithSlash(csPath, fAppendSlash);
}

CXString User::GetBaseLowIntegrityFolderPathToCleanUpCreatedAtInstall(bool fCurrent, bool fAppendSlash) {
  return fCurrent ? GetBaseLowIntegrityFolderPathCreatedAtInstall(fAppendSlash)
                  : GetBaseLowIntegrityFolderPathCreatedAtInstallOld(fAppendSlash);
}

// Gives the name without a closing backslash, ready for creating the key; the per-user names are
// built below the same key.
void User::GetBaseLowIntegrityRegKeyNameCreatedAtInstall(_HKEYREGISTRY_& reHive, CXString& rcsKeyName) {
  reHive = HKeyRegistry::Hkey_Local_Machine;
  rcsKeyName = kLowIntegrityKey;
}

// A sub-folder of the shared base, named by ResourceAccessControl. The first parameter has no
// effect; the second decides on the closing backslash.
CXString User::GetCurrentUsersLowIntegrityFolderPath(bool, bool fAppendSlash) {
  CXString csPath = GetBaseLowIntegrityFolderPathCreatedAtInstall(true);
  csPath += ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false);
  return WithSlash(csPath, fAppendSlash);
}

CXString User::GetSpoolersLowIntegrityFolderPath(bool) {
  CXString csPath = GetBaseLowIntegrityFolderPathCreatedAtInstall(true);
  csPath += ResourceAccessControl::GetRegKeyNameForSystemAccounts(false);
  csPath += u'\\';
  return csPath;
}

void User::GetCurrentUsersRegKeyNameForPrinter(HANDLE hPrinter, LPCWSTR pszPrinterName, _HKEYREGISTRY_& reHive,
                                               CXString& rcsKeyName) {
  CXString csPrinterName(pszPrinterName != nullptr ? pszPrinterName : u"");
  // Callers may pass null or an empty name; the name is then obtained through the printer handle,
  // which must be usable in that case.
  if (csPrinterName.IsEmpty()) {
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    csPrinterName = oPrinter.GetPrinterName();
  }
  reHive = HKeyRegistry::Hkey_Local_Machine;
  // Already ends in a backslash, so the converted printer name is appended directly. The result
  // has none, and the cache methods below add their own.
  rcsKeyName = GetCurrentUsersLowIntegrityRegKeyName();
  rcsKeyName += OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinterName, hPrinter);
}

void User::GetCurrentUsersRegKeyForPtPcCache(HANDLE hPrinter, LPCWSTR pszPrinterName, _HKEYREGISTRY_& reHive,
                                             CXString& rcsKeyName) {
  GetCurrentUsersRegKeyNameForPrinter(hPrinter, pszPrinterName, reHive, rcsKeyName);
  rcsKeyName += u'\\';
  rcsKeyName += GetPtPcCacheRegKeyName();
}

void User::GetCurrentUsersRegKeyForDevmodeMergeCache(HANDLE hPrinter, LPCWSTR pszPrinterName, _HKEYREGISTRY_& reHive,
                                                     CXString& rcsKeyName) {
  GetCurrentUsersRegKeyNameForPrinter(hPrinter, pszPrinterName, reHive, rcsKeyName);
  rcsKeyName += u'\\';
  rcsKeyName += GetDevmodeMergeCacheEntriesRegKeyName();
}

CXString User::GetCurrentUsersFolderPathForPtPcCache(HANDLE hPrinter, CXString& rcsPrinterName, bool fCreate,
                                                     LONG& rlError, LPCWSTR pszBaseFolder) {
  rlError = 0;
  CXString csFolder;
  if (pszBaseFolder != nullptr && pszBaseFolder[0] != 0) {
    csFolder = pszBaseFolder;
    if (csFolder[csFolder.GetLength() - 1] != u'\\') csFolder += u'\\';
  } else {
    csFolder = GetCurrentUsersLowIntegrityFolderPath(true, true);
  }
  csFolder += OrdanUtilities::ConvertPrinterNameToRegistryKey(rcsPrinterName, hPrinter);
  csFolder += u'\\';
  csFolder += GetPtPcCacheRegKeyName();
  // A folder that cannot be made is still named.
  if (fCreate) OperatingSystem::CreateDirectoryW(csFolder);
  return csFolder;
}

// The hash is written in hexadecimal without leading zeros, so a hash of 0x1F gives l2c_1f.cache.
// Different keys with the same hash get the same file name.
CXString User::GetCurrentUsersDevmodeMergeCacheFileName(CXString& rcsKey) {
  CXString csName;
  csName.Format(u"l2c_%x.cache", static_cast<unsigned int>(MergeCacheHash(rcsKey)));
  return csName;
}

CXString User::GetCurrentUsersDevmodeMergeCacheFileNameAndPath(CXString& rcsKey, LPCWSTR, LPCWSTR pszFolderName,
                                                               LPCWSTR, bool fCreate) {
  CXString csFolder;
  // A folder name stands in for the current user's own sub-folder; both lie below the same base.
  if (pszFolderName != nullptr && pszFolderName[0] != 0) {
    csFolder = GetBaseLowIntegrityFolderPathCreatedAtInstall(true);
    csFolder += pszFolderName;
    csFolder += u'\\';
  } else {
    csFolder = GetCurrentUsersLowIntegrityFolderPath(true, true);
  }
  // A key that is no folder name leaves its folder out; the file name, made
  // from the key's hash, still tells the keys apart.
  if (IsMergeCacheKeyOneFolderName(rcsKey)) {
    // A copy is lower-cased, matching the casing used for the hash, and the caller's key stays as
    // it was.
    CXString csLowerKey = rcsKey;
    csLowerKey.MakeLower();
    csFolder += csLowerKey;
    csFolder += u'\\';
  }
  csFolder += GetDevmodeMergeCacheEntriesRegKeyName();
  // Must come before the file name is appended, or a folder would be made where the cache file
  // belongs.
  if (fCreate) OperatingSystem::CreateDirectoryW(csFolder);
  csFolder += u'\\';
  csFolder += GetCurrentUsersDevmodeMergeCacheFileName(rcsKey);
  return csFolder;
}

// Removes the numbered and the old base folder with everything in them, for all users, so it
// belongs to set-up and not to normal running.
void User::DeleteExistingLowIntegrityFolderAtInstall() {
  for (bool fCurrent : {true, false}) {
    const CXString csFolder = GetBaseLowIntegrityFolderPathToCleanUpCreatedAtInstall(fCurrent, true);
    if (XFolder::DoesFolderExist(csFolder.GetLpcwstr()) == 1) OperatingSystem::DeleteDirectoryRecursively(csFolder, true);
  }
}

namespace {

// Users may list the base and add their own sub-folder or key, not reach into
// another user's; the creator of each gets full control of it.
constexpr DWORD kdwUsersFolderRights = 0x1200A5;  // list, traverse, add sub-folder, attributes, read control
// The right to set values, 0x2, is not among these bits: users can add a key of their own but
// cannot write values into the shared base key.
constexpr DWORD kdwUsersKeyRights = 0x2001D;      // read, enumerate, notify, create sub-key
constexpr DWORD kdwCreatorFolderRights = 0x1F01FF;
constexpr DWORD kdwCreatorKeyRights = 0xF003F;
constexpr DWORD kdwServiceFolderRights = 0x1301DF;
constexpr DWORD kdwServiceKeyRights = 0xC003001F;
constexpr DWORD kdwThisObjectOnly = 0x0;
// The entry is inherited by sub-objects and files but does not apply to the base itself. When a
// child is made, the system replaces the creator-owner entry by the account that made it, which
// gives each user control of just their own branch.
constexpr DWORD kdwChildrenOnly = 0xB;
constexpr DWORD kdwFileExecute = 0x20;

// The account name of a well-known SID; the fall-back (or empty) when it has none.
CXString TrusteeName(LPCWSTR pszSid, LPCWSTR pszFallback) {
  CXString csName;
  // Looked up by SID because account names differ with the system's language. Without a fall-back
  // the caller gets an empty name and has to test for it.
  if (!ResourceAccessControl::GetTrusteeNameFromStringSid(pszSid, csName)) csName = pszFallback ? pszFallback : u"";
  return csName;
}

// Users and the creator owner as above, Network Service the service rights; all at low integrity.
bool PrepareLowIntegrityObject(ResourceAccessControl& roObject, DWORD dwUsers, DWORD dwCreator, DWORD dwService) {
  const CXString csUsers = TrusteeName(u"S-1-5-32-545", nullptr);
  const CXString csCreator = TrusteeName(u"S-1-3-0", nullptr);
  const CXString csService = TrusteeName(u"S-1-5-20", nullptr);
  // A missing name makes the result false, but the entries for the names that were found are still
  // set.
  bool fOk = !csUsers.IsEmpty() && !csCreator.IsEmpty() && !csService.IsEmpty();
  // The call stands before "&& fOk" on purpose: the other way round, an earlier failure would skip
  // it, and the remaining entries would not be made.
  if (!csUsers.IsEmpty())
    fOk = roObject.ChangeAccessRightsAndIntegrityLevel(dwUsers, 1, ResourceAccessControl::kdwLowIntegrity, csUsers,
                                                       kdwThisObjectOnly) && fOk;
  if (!csCreator.IsEmpty())
    fOk = roObject.ChangeAccessRightsAndIntegrityLevel(dwCreator, 1, ResourceAccessControl::kdwLowIntegrity,
                                                       csCreator, kdwChildrenOnly) && fOk;
  if (!csService.IsEmpty())
    fOk = roObject.ChangeAccessRightsAndIntegrityLevel(dwService, 1, ResourceAccessControl::kdwLowIntegrity,
                                                       csService) && fOk;
  return fOk;
}

// Denies only the execute bit, so the entries granted elsewhere keep their other rights.
bool DenyEveryoneExecute(const CXString& krcsFolder) {
  FileAccessControl oFolder(krcsFolder, true);
  return oFolder.DenyAccessRights(kdwFileExecute, TrusteeName(u"S-1-1-0", u"Everyone"));
}

}  // namespace

// Creates the shared base key, or opens it if present, and then sets the rights on it. True needs
// both steps and all three account entries to succeed.
bool User::CreateBaseLowIntegrityRegSubkeyAndSetAccessControl() {
  SetLastError(0);
  _HKEYREGISTRY_ eHive;
  CXString csKeyName;
  GetBaseLowIntegrityRegKeyNameCreatedAtInstall(eHive, csKeyName);
  RegistryKey oRoot(eHive);
  LONG lStatus = 0;
  const bool bOk = RegistryKey::CreateRegistryKey(oRoot, csKeyName, 0xF003F, lStatus, false) != nullptr;
  X_ASSERT(bOk, u"Failed to create reg key HKLM\\%s: %s", csKeyName,
           OrdanUtilities::FormatLastErrorDisplayString(static_cast<DWORD>(lStatus), true));
  // Without the key there is nothing to set rights on, so the access step is left out even if the
  // assertion above lets execution continue.
  if (!bOk) return false;
  RegistryAccessControl oKey(eHive, csKeyName, true);
  return PrepareLowIntegrityObject(oKey, kdwUsersKeyRights, kdwCreatorKeyRights, kdwServiceKeyRights);
}

bool User::SetBaseLowIntegrityFolderPathAccessControl(CXString& rcsPath) {
  // Works on a copy, so the caller's path keeps its closing backslash.
  CXString csPath = rcsPath;
  OperatingSystem::RemoveTrailingBackslashIfPresent(csPath);
  FileAccessControl oFolder(csPath, true);
  bool fOk = PrepareLowIntegrityObject(oFolder, kdwUsersFolderRights, kdwCreatorFolderRights, kdwServiceFolderRights);
  // Run even if granting the rights failed, because the call comes before "&& fOk"; the result is
  // true only when both parts succeeded.
  fOk = oFolder.DenyAccessRights(kdwFileExecute, TrusteeName(u"S-1-1-0", u"Everyone")) && fOk;
  return fOk;
}

bool User::RemoveExecutePermissionOnExistingLowIntegrityFolderV5AtInstall() {
  CXString csBase;
  // Starts one level above the Low folders, so the pass covers the V5.0 folder with all its
  // sub-folders.
  csBase.Format(u"%s\\Ordan\\PrinterDriver\\V5.0", CommonAppData().GetLpcwstr());
  std::vector<CXString> vFolders;
  // If the V5.0 folder does not exist the list stays empty, nothing is changed and the result is
  // false.
  if (XFolder::DoesFolderExist(csBase.GetLpcwstr()) == 1) {
    vFolders.push_back(csBase);
    XFolder::EnumChildFoldersRecursively(csBase, vFolders);
  }
  bool fResult = false;
  for (const CXString& krcsFolder : vFolders) fResult = DenyEveryoneExecute(krcsFolder);
  return fResult;
}
