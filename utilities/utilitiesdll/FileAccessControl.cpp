#include "FileAccessControl.h"

#include "ByteBuffer.h"
#include "LastError.h"
#include "MessageText.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "PlatformTokens.h"

namespace {
constexpr DWORD kdwInvalidSecurityDescriptor = 1338;
}  // namespace

const std::vector<DWORD> FileAccessControl::vRead_permissions = {0x80120089};
const std::vector<DWORD> FileAccessControl::vWrite_permissions = {0x40120116};
const std::vector<DWORD> FileAccessControl::vReadWrite_permissions = {0x80120089, 0x40120116};

FileAccessControl::FileAccessControl(const CXString& krcsPath, bool fWriteAccess) : m_sPath(krcsPath) {
  m_eObjectType = 1;
  m_fWriteAccess = fWriteAccess;
  OperatingSystem::RemoveTrailingBackslashIfPresent(m_sPath);
}

FileAccessControl::~FileAccessControl() {
  if (m_hObject != INVALID_HANDLE_VALUE) CloseHandle(m_hObject);
}

HANDLE FileAccessControl::GetHandle() {
  if (m_hObject == INVALID_HANDLE_VALUE) {
    m_hObject = CreateFileW(m_sPath, m_fWriteAccess ? 0x000F0000 : 0x80000000, 7, nullptr, 3, 0x02000000, nullptr);
    X_ASSERT(m_hObject != ((HANDLE)(LONG_PTR)-1), u"CreateFile() failed opening %s: %s", m_sPath,
             OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
  }
  return m_hObject;
}

std::u16string FileAccessControl::SecurityObjectName() const {
  return plat::PlatformSecurity::FileObjectName(m_sPath);
}

DWORD FileAccessControl::HasExpectedPermissions(const std::vector<DWORD>& krvMasks, PSID pSid) {
  X_ASSERT_AS(pSid != 0, "pSID != 0", u"This SID parameter is not allowed to be NULL");
  if (!pSid) return ERROR_INVALID_PARAMETER;
  if (GetFileAttributesW(m_sPath) == INVALID_FILE_ATTRIBUTES) {
    const DWORD dwLastError = GetLastError();
    if (dwLastError == ERROR_FILE_NOT_FOUND || dwLastError == ERROR_PATH_NOT_FOUND) return dwLastError;
    X_ASSERT(dwLastError == 0L, u"GetFileSecurity() failed for %s due to %s", m_sPath,
             OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true));
    return dwLastError;
  }
  plat::ObjectSecurity oSecurity;
  if (!plat::PlatformSecurity::Read(SecurityObjectName(), oSecurity)) {
    X_ASSERT(false, u"GetSecurityDescriptorDacl() failed for %s due to %s", m_sPath,
             OrdanUtilities::FormatLastErrorDisplayString(kdwInvalidSecurityDescriptor, true));
    return 0;
  }
  // An object without an access list grants everything.
  if (!oSecurity.hasDacl) return 0;
  LPWSTR pszSid = nullptr;
  if (!ConvertSidToStringSidW(pSid, &pszSid)) return GetLastError();
  const DWORD dwRights = plat::PlatformSecurity::EffectiveRights(oSecurity, pszSid);
  LocalFree(pszSid);
  // Every right of each set must be effective: one of them alone (say
  // synchronize) is no permission to read or write.
  for (DWORD dwMask : krvMasks) {
    const DWORD dwNeeded = plat::PlatformSecurity::MapGenericFileRights(dwMask);
    if ((dwNeeded & dwRights) != dwNeeded) return ERROR_ACCESS_DENIED;
  }
  return 0;
}

DWORD FileAccessControl::HasExpectedPermissions(const std::vector<DWORD>& krvMasks, LPCWSTR pszSid) {
  PSID pSid = nullptr;
  if (pszSid && !ConvertStringSidToSidW(pszSid, &pSid)) pSid = nullptr;
  const DWORD dwResult = HasExpectedPermissions(krvMasks, pSid);
  if (pSid) LocalFree(pSid);
  return dwResult;
}

DWORD FileAccessControl::HasExpectedPermissionsOfOwner(const std::vector<DWORD>& krvMasks) {
  ByteBuffer bufSid;
  if (!GetNameBasedOnThreadOwner(bufSid)) return ERROR_ACCESS_DENIED;
  return HasExpectedPermissions(krvMasks, static_cast<PSID>(bufSid.getLpbyte()));
}

DWORD FileAccessControl::HasReadPermission() { return HasExpectedPermissionsOfOwner(vRead_permissions); }
DWORD FileAccessControl::HasReadPermission(LPCWSTR pszSid) { return HasExpectedPermissions(vRead_permissions, pszSid); }
DWORD FileAccessControl::HasWritePermission() { return HasExpectedPermissionsOfOwner(vWrite_permissions); }
DWORD FileAccessControl::HasWritePermission(LPCWSTR pszSid) {
  return HasExpectedPermissions(vWrite_permissions, pszSid);
}
DWORD FileAccessControl::HasReadWritePermission() { return HasExpectedPermissionsOfOwner(vReadWrite_permissions); }
DWORD FileAccessControl::HasReadWritePermission(LPCWSTR pszSid) {
  return HasExpectedPermissions(vReadWrite_permissions, pszSid);
}
