#include "User.h"

#include "OrdanAssert.h"
#include "ResourceAccessControl.h"

namespace {
constexpr char16_t kLowIntegrityKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low";
}

User::User(_HKEYREGISTRY_ eHive, const CXString& krcsBaseKeyName)
    : m_hKey(eHive),
      m_hKeyDefault(eHive),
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
