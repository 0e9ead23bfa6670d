#include "User.h"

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

namespace {
constexpr char16_t kLowIntegrityKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low";
}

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

void User::StoreUserDataBytesInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                        const ByteBuffer& krbufValue, bool fUseVersionedRegPath) {
  RevertToPrinterSelfWrapper oScope;
  ApplyImpersonationRule(oScope);
  try {
    const CXString csPath = BuildRegistryPath(krcsKeyName, fUseVersionedRegPath, false);
    RegistryKey oParent(m_hKey);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    oKey.SetBytesValue(krcsValueName, krbufValue);
  } catch (const ExceptionRegistryRequest&) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"User::StoreUserDataBytesInRegistry%s", kStoreFailure);
  }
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
