#include "ResourceAccessControl.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "Identity.h"
#include "MessageText.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "PlatformSecurity.h"
#include "PlatformTokens.h"
#include "XProcess.h"
#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"

namespace {
// ERROR_NO_SUCH_LOGON_SESSION: an anonymous token.
constexpr DWORD kdwNoSuchLogonSession = 1347;
constexpr DWORD kdwInheritToChildren = 0x3;
constexpr DWORD kdwInheritedEntry = 0x10;
constexpr DWORD kdwNoWriteUp = 0x1;

CXString ErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, true); }

// The SID text of the thread's token, else the process's.
bool ThreadOwnerSid(std::u16string& rSid) {
  HANDLE hToken = nullptr;
  BOOL fOpened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken);
  if (!fOpened && GetLastError() == ERROR_NO_TOKEN) fOpened = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
  if (!fOpened) return false;
  plat::Identity oOwner;
  const bool fKnown = plat::IdentityOfToken(hToken, oOwner, nullptr) && !oOwner.IsEmpty();
  CloseHandle(hToken);
  if (fKnown) rSid = oOwner.Sid();
  return fKnown;
}
}  // namespace

ResourceAccessControl::ResourceAccessControl()
    : m_eObjectType(0), m_fWriteAccess(false), m_hObject(INVALID_HANDLE_VALUE) {}

ResourceAccessControl::ResourceAccessControl(int eObjectType, HANDLE hObject)
    : m_eObjectType(eObjectType), m_fWriteAccess(false), m_hObject(hObject) {}

ResourceAccessControl::~ResourceAccessControl() = default;

HANDLE ResourceAccessControl::GetHandle() {
  X_ASSERT(m_hObject != ((HANDLE)(LONG_PTR)-1),
           u"An invalid handle value (INVALID_HANDLE_VALUE) was passed into the constructor.");
  return m_hObject;
}

bool ResourceAccessControl::GrantAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee) {
  return ChangeAccessRightsAndIntegrityLevel(dwAccessRights, 1, KEEP_EXISTING_INTEGRITY_LEVEL, pszTrustee);
}

bool ResourceAccessControl::DenyAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee) {
  return ChangeAccessRightsAndIntegrityLevel(dwAccessRights, 3, KEEP_EXISTING_INTEGRITY_LEVEL, pszTrustee);
}

bool ResourceAccessControl::SetAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee) {
  return ChangeAccessRightsAndIntegrityLevel(dwAccessRights, 2, KEEP_EXISTING_INTEGRITY_LEVEL, pszTrustee);
}

bool ResourceAccessControl::SetIntegrityLevel(DWORD dwIntegrityLevel) {
  return ChangeAccessRightsAndIntegrityLevel(KEEP_EXISTING_ACCESS_RIGHTS, 2, dwIntegrityLevel, nullptr);
}

bool ResourceAccessControl::ChangeAccessRightsAndIntegrityLevel(DWORD dwAccessRights, int eAccessMode,
                                                                DWORD dwIntegrityLevel, LPCWSTR pszTrustee,
                                                                DWORD dwInheritance) {
  const bool fLabel = dwIntegrityLevel != 0 && OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0);
  if (dwAccessRights == 0 && !fLabel) return true;
  GetHandle();
  const std::u16string sObject = SecurityObjectName();
  plat::ObjectSecurity oSecurity;
  if (m_hObject == INVALID_HANDLE_VALUE || sObject.empty() || !plat::PlatformSecurity::Read(sObject, oSecurity)) {
    const DWORD dwError = ERROR_INVALID_HANDLE;
    X_ASSERT_AS(dwError == 0L, "dwError==0L", u"GetSecurityInfo() failed: %s", ErrorText(dwError));
    return false;
  }
  // The platform's SetSecurityInfo asks the handle for WRITE_DAC to change
  // the list and WRITE_OWNER to change the label: a handle opened to change
  // the object asked for both, and its open was judged; one opened to read
  // holds neither.
  if (!m_fWriteAccess) {
    const DWORD dwError = ERROR_ACCESS_DENIED;
    X_ASSERT_AS(dwError == 0L, "dwError==0L", u"SetSecurityInfo() failed: %s", ErrorText(dwError));
    SetLastError(dwError);
    return false;
  }
  if (!oSecurity.hasDacl && !oSecurity.hasLabel) {
    X_DEBUG_MSG(DebugMessageCategories::utildll,
                u"::GetSecurityInfo() returned a NULL DACL and SACL. This is expected for FAT32 file systems, but "
                u"would be an error if NTFS.");
    return true;
  }
  if (dwAccessRights != 0) {
    const bool pOldDacl = oSecurity.hasDacl;
    if (!pOldDacl) {
      X_ASSERT(pOldDacl, u"GetSecurityInfo() unexpectedly returned a NULL DACL: %s", ErrorText(GetLastError()));
      return false;
    }
    std::vector<plat::AccessEntry> vNewAcl;
    const DWORD dwError = ReplaceOrAddEntriesInAcl(pszTrustee, eAccessMode, dwAccessRights, dwInheritance,
                                                   oSecurity.dacl, vNewAcl);
    if (dwError != 0) {
      X_ASSERT_AS(dwError == 0L, "dwError==0L", u"SetEntriesInAcl() failed for DACL: %s", ErrorText(dwError));
      return false;
    }
    oSecurity.dacl = std::move(vNewAcl);
  }
  if (fLabel) {
    oSecurity.hasLabel = dwIntegrityLevel != kdwMediumIntegrity;
    oSecurity.labelLevel = oSecurity.hasLabel ? dwIntegrityLevel : 0;
    oSecurity.labelFlags = oSecurity.hasLabel ? static_cast<BYTE>(kdwInheritToChildren) : 0;
    oSecurity.labelPolicy = oSecurity.hasLabel ? kdwNoWriteUp : 0;
  }
  if (!plat::PlatformSecurity::Write(sObject, oSecurity)) {
    const DWORD dwError = ERROR_ACCESS_DENIED;
    X_ASSERT_AS(dwError == 0L, "dwError==0L", u"SetSecurityInfo() failed: %s", ErrorText(dwError));
    return false;
  }
  return true;
}

DWORD ResourceAccessControl::ReplaceOrAddEntriesInAcl(LPCWSTR pszTrustee, int eAccessMode, DWORD dwAccessRights,
                                                      DWORD dwInheritance,
                                                      const std::vector<plat::AccessEntry>& krvOldAcl,
                                                      std::vector<plat::AccessEntry>& rvNewAcl) {
  const ByteBuffer bufSid = GetSidFromTrustee(pszTrustee);
  LPWSTR pszSid = nullptr;
  if (bufSid.getDword() == 0 || !ConvertSidToStringSidW(const_cast<BYTE*>(bufSid.getLpbyte()), &pszSid))
    return ERROR_NONE_MAPPED;
  const std::u16string sSid(pszSid);
  LocalFree(pszSid);
  rvNewAcl.clear();
  for (const auto& e : krvOldAcl) {
    const bool fReplaced = !(e.flags & kdwInheritedEntry) && e.sid == sSid &&
                           ((e.type == 0 && eAccessMode == 1) || (e.type == 1 && eAccessMode == 3));
    if (!fReplaced) rvNewAcl.push_back(e);
  }
  plat::PlatformSecurity::MergeEntry(rvNewAcl, eAccessMode, {0, static_cast<BYTE>(dwInheritance), dwAccessRights, sSid});
  return 0;
}

DWORD ResourceAccessControl::GetIntegrityLevel(DWORD& rdwResultOut) {
  rdwResultOut = 0;
  GetHandle();
  const std::u16string sObject = SecurityObjectName();
  plat::ObjectSecurity oSecurity;
  if (m_hObject == INVALID_HANDLE_VALUE || sObject.empty() || !plat::PlatformSecurity::Read(sObject, oSecurity))
    rdwResultOut = ERROR_INVALID_HANDLE;
  X_ASSERT(0L == rdwResultOut, u"GetSecurityInfo() failed: %s", ErrorText(rdwResultOut));
  if (rdwResultOut != 0 || !oSecurity.hasLabel) return kdwMediumIntegrity;
  return oSecurity.labelLevel;
}

ByteBuffer ResourceAccessControl::GetSidFromTrustee(LPCWSTR pszTrustee) {
  DWORD cbSid = 32, cchDomain = 32;
  std::vector<BYTE> vSid(cbSid);
  std::vector<WCHAR> vDomain(cchDomain);
  SID_NAME_USE eUse;
  BOOL bOK = LookupAccountNameW(nullptr, pszTrustee, vSid.data(), &cbSid, vDomain.data(), &cchDomain, &eUse);
  if (!bOK && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    vSid.resize(cbSid);
    vDomain.resize(cchDomain);
    bOK = LookupAccountNameW(nullptr, pszTrustee, vSid.data(), &cbSid, vDomain.data(), &cchDomain, &eUse);
  }
  X_ASSERT(bOK, u"LookupAccountName() failed for %s: %s", pszTrustee ? pszTrustee : u"", ErrorText(GetLastError()));
  return bOK ? ByteBuffer(vSid.data(), cbSid) : ByteBuffer();
}

bool ResourceAccessControl::GetTrusteeNameFromSid(PSID pSid, CXString& rcsName) {
  rcsName = u"";
  DWORD cchName = 32, cchDomain = 32;
  std::vector<WCHAR> vName(cchName), vDomain(cchDomain);
  SID_NAME_USE eUse;
  BOOL bOK = LookupAccountSidW(nullptr, pSid, vName.data(), &cchName, vDomain.data(), &cchDomain, &eUse);
  if (!bOK && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    vName.resize(cchName);
    vDomain.resize(cchDomain);
    bOK = LookupAccountSidW(nullptr, pSid, vName.data(), &cchName, vDomain.data(), &cchDomain, &eUse);
  }
  X_ASSERT(bOK, u"LookupAccountSid() failed: %s", ErrorText(GetLastError()));
  if (bOK) rcsName = vName.data();
  return bOK;
}

bool ResourceAccessControl::GetTrusteeNameFromStringSid(LPCWSTR pszSid, CXString& rcsName) {
  rcsName = u"";
  PSID pSid = nullptr;
  const bool bSidOk = pszSid && ConvertStringSidToSidW(pszSid, &pSid);
  X_ASSERT(bSidOk && pSid != 0, u"ConvertStringSidToSid() failed for %s: %s", pszSid ? pszSid : u"",
           ErrorText(GetLastError()));
  if (!bSidOk || !pSid) return false;
  const bool fOk = GetTrusteeNameFromSid(pSid, rcsName);
  LocalFree(pSid);
  return fOk;
}

bool ResourceAccessControl::GetNameBasedOnThreadOwner(ByteBuffer& rbufSid) {
  rbufSid = ByteBuffer();
  std::u16string sSid;
  if (!ThreadOwnerSid(sSid)) return false;
  PSID pSid = nullptr;
  if (!ConvertStringSidToSidW(sSid.c_str(), &pSid)) return false;
  const BYTE* pb = static_cast<const BYTE*>(pSid);
  rbufSid.setWithLpbyte(pb, 8 + 4 * pb[1]);
  LocalFree(pSid);
  return rbufSid.getDword() != 0;
}

int ResourceAccessControl::GetCurrentUserAndDomain(LPWSTR pszName, DWORD* pcchName, LPWSTR pszDomain,
                                                   DWORD* pcchDomain) {
  try {
    XProcess oProcess;
    const HANDLE hToken = oProcess.GetTokenForLoggedInUser();
    if (hToken == INVALID_HANDLE_VALUE || !hToken) return 0;
    TOKEN_USER* pUser = nullptr;
    int iResult = 0;
    if (GetUserStringSidFromToken(hToken, pUser)) {
      SID_NAME_USE eUse;
      iResult = LookupAccountSidW(nullptr, pUser->User.Sid, pszName, pcchName, pszDomain, pcchDomain, &eUse) ? 1 : 0;
      std::free(pUser);
    }
    oProcess.FreeUserToken();
    return iResult;
  } catch (...) {
    return 0;
  }
}

bool ResourceAccessControl::GetUserStringSidFromToken(HANDLE hToken, _TOKEN_USER*& rpRecord) {
  DWORD cbNeeded = 0;
  if (GetTokenInformation(hToken, TokenUser, nullptr, 0, &cbNeeded) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  void* pRecord = std::malloc(cbNeeded);
  if (!pRecord) return false;
  if (!GetTokenInformation(hToken, TokenUser, pRecord, cbNeeded, &cbNeeded)) {
    std::free(pRecord);
    return false;
  }
  rpRecord = static_cast<TOKEN_USER*>(pRecord);
  return true;
}

CXString ResourceAccessControl::GetNameBasedOnThreadOwner() {
  CXString csName(u"S-UNKNOWN");
  HANDLE hToken = nullptr;
  BOOL fOpened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken);
  if (!fOpened && GetLastError() == ERROR_NO_TOKEN) fOpened = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
  if (fOpened) {
    plat::Identity oOwner;
    if (plat::IdentityOfToken(hToken, oOwner, nullptr) && !oOwner.IsEmpty())
      csName = CXString(oOwner.Sid().c_str(), static_cast<int>(oOwner.Sid().size()));
    CloseHandle(hToken);
  } else {
    const DWORD dwError = GetLastError();
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Could not open thread or process token: %s",
                OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
    if (dwError == kdwNoSuchLogonSession) csName = u"S-ANONYMOUS";
    if (dwError == ERROR_ACCESS_DENIED) csName = u"S-LOW";
  }
  GetSIDForUPCQueue(csName);
  return csName;
}

CXString ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(bool fSystemAccountAsDefaultProfile) {
  const CXString csName = GetNameBasedOnThreadOwner();
  // "S-1-5-NN", two digits: one of the system accounts.
  const std::u16string_view kName(csName.GetLpcwstr(), static_cast<size_t>(csName.GetLength()));
  const auto IsDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (kName.size() == 8 && kName.substr(0, 6) == u"S-1-5-" && IsDigit(kName[6]) && IsDigit(kName[7]))
    return GetRegKeyNameForSystemAccounts(fSystemAccountAsDefaultProfile && kName.substr(6) == u"18");
  return csName;
}

CXString ResourceAccessControl::GetRegKeyNameForSystemAccounts(bool fSystemAccountAsDefaultProfile) {
  return CXString(fSystemAccountAsDefaultProfile ? u".DEFAULT" : u"S-1-5-XX");
}

void ResourceAccessControl::GetSIDForUPCQueue(CXString& rcsName) {
  if (rcsName.Compare(u"S-1-5-18") != 0) return;
  const CXString csModule = OrdanUtilities::getModuleName(nullptr);
  const int iSlash = csModule.ReverseFind(u'\\');
  const CXString csFile = iSlash >= 0 ? csModule.Mid(iSlash + 1) : csModule;
  if (csFile.CompareNoCase(u"printconnectorsvc.exe") == 0) rcsName = u".DEFAULT";
}
