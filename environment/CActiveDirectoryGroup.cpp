#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "CActiveDirectoryGroup.h"

#include <ctime>
#include <cstring>
#include <string>

#include "ByteBuffer.h"
#include "CActiveDirectoryServer.h"
#include "Directory.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "HKeyRegistry.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformCrypto.h"
#include "PlatformLogon.h"
#include "PlatformTime.h"
#include "RegistryKey.h"

namespace {

constexpr char16_t kszCacheKey[] = u"Software\\Ordan\\Qmd\\AdsColorAuthorization";
constexpr char16_t kszRecordKeyValue[] = u"RecordKey";
constexpr DWORD kdwNullHash = 0x0F1E2D3Cu;  // stands for a missing text in HashString
constexpr size_t kcchUserName = 257;

bool InServiceContext() { return DriverLoadedContext().IsSpoolerContext(); }

// The field's text after its tag's first occurrence, or false.
bool FieldAfter(const CXString& krcsData, const char16_t* pszTag, CXString& rcsRest) {
  const int i = krcsData.Find(pszTag);
  if (i < 0) return false;
  rcsRest = krcsData.Mid(i + static_cast<int>(std::char_traits<char16_t>::length(pszTag)));
  return true;
}

int LastIndexOf(const CXString& krcsData, const char16_t* pszText) {
  int iLast = -1;
  for (int i = krcsData.Find(pszText); i >= 0; i = krcsData.Find(pszText, i + 1)) iLast = i;
  return iLast;
}

bool NumberAfter(const CXString& krcsData, const char16_t* pszTag, DWORD& rdw) {
  CXString csRest;
  if (!FieldAfter(krcsData, pszTag, csRest)) return false;
  const WCHAR* p = csRest.GetLpcwstr();
  while (*p == u' ' || *p == u'\t') ++p;
  ULONGLONG ull = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) ull = (ull * 10 + static_cast<ULONGLONG>(*p - u'0')) & 0xFFFFFFFFull;
  rdw = static_cast<DWORD>(ull);
  return true;
}

// The record's HMAC key: 32 random bytes kept protected for the user.
bool RecordKey(RegistryKey* poKey, std::vector<BYTE>& rvKey) {
  if (poKey == nullptr) return false;
  ByteBuffer oStored;
  DWORD dwType = 0;
  try {
    if (poKey->GetValue(CXString(kszRecordKeyValue), oStored, &dwType) && oStored.getDword() > 0) {
      DATA_BLOB in{oStored.getDword(), const_cast<BYTE*>(oStored.getLpbyte())}, out{};
      if (CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        rvKey.assign(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        if (rvKey.size() == 32) return true;
      }
    }
    // None, or one this user cannot open: a new key, which voids every record.
    HCRYPTPROV hProv = 0;
    if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
    rvKey.assign(32, 0);
    const BOOL fRandom = CryptGenRandom(hProv, 32, rvKey.data());
    CryptReleaseContext(hProv, 0);
    if (!fRandom) return false;
    DATA_BLOB in{32, rvKey.data()}, out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    poKey->SetBytesValue(CXString(kszRecordKeyValue), ByteBuffer(out.pbData, out.cbData));
    LocalFree(out.pbData);
    return true;
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"The colour authorization key cannot be used: %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Sha256(HCRYPTPROV hProv, const std::vector<BYTE>& kvData, std::vector<BYTE>& rvDigest) {
  HCRYPTHASH hHash = 0;
  if (!CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash)) return false;
  DWORD cb = 32;
  rvDigest.assign(32, 0);
  const bool f = CryptHashData(hHash, kvData.data(), static_cast<DWORD>(kvData.size()), 0) &&
                 CryptGetHashParam(hHash, HP_HASHVAL, rvDigest.data(), &cb, 0) && cb == 32;
  CryptDestroyHash(hHash);
  return f;
}

bool HmacSha256(const std::vector<BYTE>& kvKey, const std::vector<BYTE>& kvMessage, std::vector<BYTE>& rvMac) {
  HCRYPTPROV hProv = 0;
  if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  std::vector<BYTE> vInner(64, 0x36), vOuter(64, 0x5C);
  for (size_t i = 0; i < kvKey.size() && i < 64; ++i) {
    vInner[i] ^= kvKey[i];
    vOuter[i] ^= kvKey[i];
  }
  vInner.insert(vInner.end(), kvMessage.begin(), kvMessage.end());
  std::vector<BYTE> vInnerDigest;
  bool f = Sha256(hProv, vInner, vInnerDigest);
  if (f) {
    vOuter.insert(vOuter.end(), vInnerDigest.begin(), vInnerDigest.end());
    f = Sha256(hProv, vOuter, rvMac);
  }
  CryptReleaseContext(hProv, 0);
  return f;
}

// Each field with its length in front, so no two records share a message.
void AppendField(std::vector<BYTE>& rv, const CXString& krcs) {
  const DWORD cch = static_cast<DWORD>(krcs.GetLength());
  for (int i = 0; i < 4; ++i) rv.push_back(static_cast<BYTE>(cch >> (8 * i)));
  for (int i = 0; i < krcs.GetLength(); ++i) {
    rv.push_back(static_cast<BYTE>(krcs.GetLpcwstr()[i] & 0xFF));
    rv.push_back(static_cast<BYTE>(krcs.GetLpcwstr()[i] >> 8));
  }
}

CXString Decimal(LONG l) { return OrdanUtilities::formatString(u"%ld", l); }

// A security identifier that fits its bytes: 8 bytes of header and the
// sub-authorities it counts.
bool IsWholeSid(const BYTE* pb, size_t cb) { return cb >= 8 && cb >= 8 + 4 * size_t{pb[1]}; }

}  // namespace

DWORD GetLogonSessionValue() {
  LUID oLogonId{};
  DWORD dwValue = 0;
  if (plat::GetCurrentLogonId(&oLogonId)) dwValue = oLogonId.LowPart ^ static_cast<DWORD>(oLogonId.HighPart);
  if (dwValue == 0) dwValue = GetTickCount() & ~0xFFFFFu;
  return dwValue;
}

// ---- The cache ----------------------------------------------------------------------

CActiveDirectoryGroup::CActiveDirectoryCache::CActiveDirectoryCache() { Clear(); }

CActiveDirectoryGroup::CActiveDirectoryCache::~CActiveDirectoryCache() = default;

void CActiveDirectoryGroup::CActiveDirectoryCache::Clear() {
  m_dwSession = 0;
  m_llTimeStamp = 0;
  m_csGroup = CXString();
  m_fHasGroup = false;
  m_hr = S_OK;
  m_dwCheck = 0;
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::ComputeCheckValue(LPCWSTR pszValueName, LPCWSTR pszUserName,
                                                                     DWORD& rdwCheck) const {
  std::vector<BYTE> vKey;
  try {
    RegistryKey oRoot(Hkey_Current_User, false, false);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> poKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(kszCacheKey), KEY_READ | KEY_WRITE, lStatus, false);
    if (!RecordKey(poKey.get(), vKey)) return false;
  } catch (const OrdanException&) {
    return false;
  }
  std::vector<BYTE> vMessage;
  AppendField(vMessage, CXString(pszValueName));
  AppendField(vMessage, CXString(pszUserName));
  vMessage.push_back(m_fHasGroup && !m_csGroup.IsEmpty() ? 1 : 0);
  AppendField(vMessage, m_fHasGroup ? m_csGroup : CXString());
  AppendField(vMessage, Decimal(static_cast<LONG>(m_dwSession)));
  AppendField(vMessage, Decimal(static_cast<LONG>(static_cast<DWORD>(m_llTimeStamp))));
  AppendField(vMessage, Decimal(static_cast<LONG>(m_hr)));
  std::vector<BYTE> vMac;
  if (!HmacSha256(vKey, vMessage, vMac)) return false;
  rdwCheck = DWORD(vMac[0]) << 24 | DWORD(vMac[1]) << 16 | DWORD(vMac[2]) << 8 | DWORD(vMac[3]);
  return true;
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::GetRegString(LPCWSTR pszValueName, CXString& rcsData) {
  try {
    RegistryKey oRoot(Hkey_Current_User, false, false);
    std::unique_ptr<RegistryKey> poKey;
    LONG lStatus = 0;
    if (!RegistryKey::OpenRegistryKey(poKey, oRoot, CXString(kszCacheKey), KEY_READ, lStatus)) return false;
    rcsData = poKey->GetStringValue(CXString(pszValueName), CXString());
    CXString csTrimmed = rcsData;
    csTrimmed.TrimLeft();
    csTrimmed.TrimRight();
    return !csTrimmed.IsEmpty();
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Reading the colour authorization record failed: %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::SetRegString(LPCWSTR pszValueName, const CXString& krcsData) {
  try {
    RegistryKey oRoot(Hkey_Current_User, false, false);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> poKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(kszCacheKey), KEY_WRITE, lStatus, false);
    if (!poKey) return false;
    poKey->SetStringValue(CXString(pszValueName), krcsData);
    return true;
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Writing the colour authorization record failed: %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::DeleteRegValue(LPCWSTR pszValueName) {
  try {
    RegistryKey oRoot(Hkey_Current_User, false, false);
    std::unique_ptr<RegistryKey> poKey;
    LONG lStatus = 0;
    if (!RegistryKey::OpenRegistryKey(poKey, oRoot, CXString(kszCacheKey), KEY_WRITE, lStatus))
      return lStatus == ERROR_FILE_NOT_FOUND;
    const LONG l = poKey->DeleteValue(CXString(pszValueName));
    X_ASSERT(l == ERROR_SUCCESS || l == ERROR_FILE_NOT_FOUND);
    return l == ERROR_SUCCESS || l == ERROR_FILE_NOT_FOUND;
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Deleting the colour authorization record failed: %s",
                e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::ReadRecord(LPCWSTR pszValueName, LPCWSTR pszUserName) {
  Clear();
  if (pszValueName == nullptr || *pszValueName == u'\0' || pszUserName == nullptr) return false;
  CXString csData;
  if (!GetRegString(pszValueName, csData)) return false;
  DWORD dwSession = 0, dwTime = 0, dwHr = 0, dwCheck = 0;
  // The group runs to the last "; HR:", so that no group text can stand in
  // for the fields after it.
  CXString csGroup, csTail;
  const int iTail = LastIndexOf(csData, u"; HR:");
  const bool fParsed = iTail >= 0 && NumberAfter(csData, u"Ses:", dwSession) && NumberAfter(csData, u"TS:", dwTime) &&
                       FieldAfter(csData.Left(iTail), u"Group:", csGroup) &&
                       NumberAfter(csTail = csData.Mid(iTail), u"HR:", dwHr) && NumberAfter(csTail, u"Sec:", dwCheck);
  if (fParsed) {
    m_dwSession = dwSession;
    m_llTimeStamp = dwTime;
    m_csGroup = csGroup;
    m_fHasGroup = !csGroup.IsEmpty();
    m_hr = static_cast<HRESULT>(dwHr);
  }
  DWORD dwExpected = 0;
  if (!fParsed || !ComputeCheckValue(pszValueName, pszUserName, dwExpected) || dwExpected != dwCheck) {
    DeleteRegValue(pszValueName);
    Clear();
    return false;
  }
  m_dwCheck = dwCheck;
  return true;
}

bool CActiveDirectoryGroup::CActiveDirectoryCache::WriteRecord(LPCWSTR pszValueName, LPCWSTR pszUserName,
                                                               LPCWSTR pszMatchedGroup, HRESULT hr, LONG lResult) {
  if (lResult == ADG_NOT_CHECKED || pszValueName == nullptr || *pszValueName == u'\0' || pszUserName == nullptr)
    return false;
  ReadRecord(pszValueName, pszUserName);
  if (lResult == ADG_MEMBER || lResult == ADG_NOT_MEMBER) {
    m_dwSession = GetLogonSessionValue();
    m_llTimeStamp = static_cast<LONGLONG>(std::time(nullptr));
    m_csGroup = CXString(pszMatchedGroup != nullptr ? pszMatchedGroup : u"");
    m_fHasGroup = !m_csGroup.IsEmpty();
    m_hr = hr;
  } else if (m_hr == S_OK) {
    // A failed query never moves an older verdict into this session.
    m_hr = E_FAIL;
  }
  if (!ComputeCheckValue(pszValueName, pszUserName, m_dwCheck)) return false;
  const CXString csData = OrdanUtilities::formatString(
      u"Ses:%u; TS:%u; Group:%s; HR:%u; Sec:%u", m_dwSession, static_cast<DWORD>(m_llTimeStamp),
      m_fHasGroup ? m_csGroup.GetLpcwstr() : u"", static_cast<DWORD>(m_hr), m_dwCheck);
  return SetRegString(pszValueName, csData);
}

// ---- The group -----------------------------------------------------------------------

CActiveDirectoryGroup::CActiveDirectoryGroup(CActiveDirectoryServer* pServer)
    : m_pServer(pServer),
      m_hrLast(pServer != nullptr ? S_OK : E_FAIL),
      m_fHasUserDistinguishedName(false),
      m_fHasMatchedGroup(false),
      m_dwLastQueryTime(0) {}

CActiveDirectoryGroup::~CActiveDirectoryGroup() = default;

LPCWSTR CActiveDirectoryGroup::GetPtrToUserDistinguishedName() const {
  return m_fHasUserDistinguishedName ? m_csUserDistinguishedName.GetLpcwstr() : nullptr;
}

LPCWSTR CActiveDirectoryGroup::GetPtrToMatchedGroup() const {
  return m_fHasMatchedGroup ? m_csMatchedGroup.GetLpcwstr() : nullptr;
}

DWORD CActiveDirectoryGroup::HashString(LPCWSTR psz) {
  if (psz == nullptr) return kdwNullHash;
  DWORD h = 0;
  for (; *psz != u'\0'; ++psz) {
    h = (h << 4) + *psz;
    const DWORD g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

DWORD CActiveDirectoryGroup::HashInt(LONG l) { return HashString(Decimal(l).GetLpcwstr()); }

CXString CActiveDirectoryGroup::EscapeFilterValue(const CXString& krcsValue) {
  CXString csResult;
  for (int i = 0; i < krcsValue.GetLength(); ++i) {
    const WCHAR c = krcsValue.GetLpcwstr()[i];
    switch (c) {
      case u'*': csResult += u"\\2a"; break;
      case u'(': csResult += u"\\28"; break;
      case u')': csResult += u"\\29"; break;
      case u'\\': csResult += u"\\5c"; break;
      case u'\0': csResult += u"\\00"; break;
      default: csResult += c;
    }
  }
  return csResult;
}

BOOL CActiveDirectoryGroup::SetGroupList(LPCWSTR pszGroupList) {
  m_vGroupNames.clear();
  m_csListSignature = CXString();
  if (pszGroupList == nullptr) return FALSE;
  bool fDropped = false;
  DWORD dwLengths = 0, dwHashes = 0;
  const std::u16string strList(pszGroupList);
  size_t iStart = 0;
  while (iStart <= strList.size()) {
    const size_t iEnd = std::min(strList.find_first_of(u",;", iStart), strList.size());
    std::u16string strPiece = strList.substr(iStart, iEnd - iStart);
    iStart = iEnd + 1;
    const size_t iFirst = strPiece.find_first_not_of(u' ');
    strPiece = iFirst == std::u16string::npos ? std::u16string() : strPiece.substr(iFirst);
    const size_t iSlash = strPiece.find_last_of(u'\\');
    if (iSlash != std::u16string::npos) strPiece = strPiece.substr(iSlash + 1);
    CXString csName(strPiece.c_str(), static_cast<int>(strPiece.size()));
    csName.TrimRight();
    csName.MakeLower();
    if (csName.IsEmpty()) continue;
    dwLengths += static_cast<DWORD>(csName.GetLength());
    dwHashes += HashString(csName.GetLpcwstr());
    if (m_vGroupNames.size() < kdwMostGroups)
      m_vGroupNames.push_back(csName);
    else
      fDropped = true;
  }
  if (!m_vGroupNames.empty())
    m_csListSignature = OrdanUtilities::formatString(u"{%s-%u-%u-%u}", u"A", static_cast<DWORD>(m_vGroupNames.size()),
                                                     dwLengths, dwHashes);
  WCHAR awcUser[kcchUserName] = {};
  DWORD cchUser = kcchUserName;
  if (!GetUserNameW(awcUser, &cchUser)) {
    m_hrLast = E_FAIL;
    return FALSE;
  }
  m_csUserName = CXString(awcUser);
  return fDropped ? FALSE : TRUE;
}

LONG CActiveDirectoryGroup::CheckCachedMembershipStatusForLoggedInUser() {
  CActiveDirectoryCache oCache;
  if (!oCache.ReadRecord(m_csListSignature.GetLpcwstr(), m_csUserName.GetLpcwstr())) return ADG_NO_CACHED_RECORD;
  const bool fMember = oCache.GetGroup() != nullptr;
  if (oCache.GetSessionValue() == GetLogonSessionValue()) return fMember ? ADG_MEMBER : ADG_NOT_MEMBER;
  return fMember ? ADG_CACHED_MEMBER_OTHER_SESSION : ADG_CACHED_NOT_MEMBER_OTHER_SESSION;
}

LONG CActiveDirectoryGroup::IsLoggedInUserMember(bool fNested) {
  return IsUserMember(m_csUserName.GetLpcwstr(), fNested);
}

LONG CActiveDirectoryGroup::IsUserMember(LPCWSTR pszAccountName, bool fNested) {
  m_dwLastQueryTime = 0;
  const DWORD dwStart = GetTickCount();
  const LONG lResult = CheckMembership(pszAccountName, fNested);
  if (lResult != ADG_NOT_CHECKED)
    CActiveDirectoryCache().WriteRecord(m_csListSignature.GetLpcwstr(), m_csUserName.GetLpcwstr(),
                                        GetPtrToMatchedGroup(), m_hrLast, lResult);
  m_dwLastQueryTime = GetTickCount() - dwStart;
  return lResult;
}

LONG CActiveDirectoryGroup::IsGroupNameInList(LPCWSTR pszDistinguishedName) {
  m_csMatchedGroup = CXString();
  m_fHasMatchedGroup = false;
  if (pszDistinguishedName == nullptr) return -1;
  CXString csName(pszDistinguishedName);
  csName.MakeUpper();
  const int iCn = csName.Find(u"CN=");
  if (iCn >= 0) {
    csName = csName.Mid(iCn + 3);
    const int iComma = csName.Find(u",");
    if (iComma >= 0) csName = csName.Left(iComma);
  }
  for (const CXString& krcsGroup : m_vGroupNames) {
    if (csName.CompareNoCase(krcsGroup.GetLpcwstr()) == 0) {
      m_csMatchedGroup = krcsGroup;
      m_fHasMatchedGroup = true;
      return 1;
    }
  }
  return 0;
}

LONG CActiveDirectoryGroup::CheckMembership(LPCWSTR pszAccountName, bool fNested) {
  if (InServiceContext()) return ADG_NOT_CHECKED;
  if (m_vGroupNames.empty()) return ADG_NOT_MEMBER;
  if (m_pServer == nullptr || pszAccountName == nullptr) return ADG_QUERY_FAILED;
  m_pServer->Init();
  if (m_pServer->IsAdsiLoadError()) return ADG_ADSI_MISSING;
  if (m_pServer->IsServerOpenFailedError()) return ADG_SERVER_OPEN_FAILED;
  IDirectorySearch* pSearch = m_pServer->GetPtrToDirectorySearchObj();
  if (pSearch == nullptr) return ADG_QUERY_FAILED;
  m_csUserDistinguishedName = CXString();
  m_fHasUserDistinguishedName = false;
  m_csMatchedGroup = CXString();
  m_fHasMatchedGroup = false;

  ADS_SEARCHPREF_INFO oPref{};
  oPref.dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
  oPref.vValue.Integer = 1;
  m_hrLast = pSearch->SetSearchPreference(&oPref, 1);
  if (FAILED(m_hrLast)) return ADG_QUERY_FAILED;
  const CXString csFilter = CXString(u"(&(objectClass=user)(sAMAccountName=") +
                            EscapeFilterValue(CXString(pszAccountName)) + u"))";
  LPWSTR apszAttributes[] = {const_cast<LPWSTR>(u"distinguishedName"), const_cast<LPWSTR>(u"memberOf")};
  ADS_SEARCH_HANDLE hSearch = nullptr;
  m_hrLast = pSearch->ExecuteSearch(csFilter.GetLpcwstr(), apszAttributes, 2, &hSearch);
  if (FAILED(m_hrLast)) return ADG_QUERY_FAILED;
  bool fMember = false;
  m_hrLast = pSearch->GetFirstRow(hSearch);
  if (m_hrLast == S_OK) {
    LPWSTR pszColumn = nullptr;
    while ((m_hrLast = pSearch->GetNextColumnName(hSearch, &pszColumn)) == S_OK) {
      ADS_SEARCH_COLUMN oColumn;
      m_hrLast = pSearch->GetColumn(hSearch, pszColumn, &oColumn);
      if (SUCCEEDED(m_hrLast)) {
        if (oColumn.dwADsType == ADSTYPE_DN_STRING && oColumn.dwNumValues > 0) {
          const CXString csName(pszColumn);
          if (csName.CompareNoCase(u"distinguishedName") == 0) {
            m_csUserDistinguishedName = CXString(oColumn.pADsValues[0].DNString);
            m_fHasUserDistinguishedName = true;
          } else if (csName.CompareNoCase(u"memberOf") == 0) {
            for (DWORD i = 0; i < oColumn.dwNumValues && !fMember; ++i)
              fMember = IsGroupNameInList(oColumn.pADsValues[i].DNString) == 1;
          }
        }
        pSearch->FreeColumn(&oColumn);
      }
      FreeADsMem(pszColumn);
      if (FAILED(m_hrLast)) break;
    }
    if (m_hrLast == S_ADS_NOMORE_COLUMNS) m_hrLast = S_OK;
  }
  pSearch->CloseSearchHandle(hSearch);
  LONG lResult = fMember ? ADG_MEMBER : ADG_NOT_MEMBER;
  if (!fMember && fNested && SUCCEEDED(m_hrLast)) lResult = CheckMembershipInNestedGroups();
  if (FAILED(m_hrLast)) return ADG_QUERY_FAILED;
  return lResult;
}

bool CActiveDirectoryGroup::QueryGroupSIDs() {
  m_vGroups.clear();
  IDirectorySearch* pSearch = m_pServer->GetPtrToDirectorySearchObj();
  if (pSearch == nullptr) return false;
  ADS_SEARCHPREF_INFO oPref{};
  oPref.dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
  oPref.vValue.Integer = kdwMostGroups;
  if (FAILED(pSearch->SetSearchPreference(&oPref, 1))) return false;
  CXString csFilter(u"(&(objectClass=group)(|");
  for (const CXString& krcsName : m_vGroupNames)
    csFilter += CXString(u"(sAMAccountName=") + EscapeFilterValue(krcsName) + u")";
  csFilter += u"))";
  LPWSTR apszAttributes[] = {const_cast<LPWSTR>(u"distinguishedName"), const_cast<LPWSTR>(u"objectSID")};
  ADS_SEARCH_HANDLE hSearch = nullptr;
  if (FAILED(pSearch->ExecuteSearch(csFilter.GetLpcwstr(), apszAttributes, 2, &hSearch))) return false;
  for (HRESULT hr = pSearch->GetFirstRow(hSearch); hr == S_OK && m_vGroups.size() < kdwMostGroups;
       hr = pSearch->GetNextRow(hSearch)) {
    DirectoryGroup oGroup;
    ADS_SEARCH_COLUMN oColumn;
    if (SUCCEEDED(pSearch->GetColumn(hSearch, const_cast<LPWSTR>(u"distinguishedName"), &oColumn))) {
      if (oColumn.dwNumValues > 0 && oColumn.dwADsType == ADSTYPE_DN_STRING)
        oGroup.csDistinguishedName = CXString(oColumn.pADsValues[0].DNString);
      pSearch->FreeColumn(&oColumn);
    }
    if (SUCCEEDED(pSearch->GetColumn(hSearch, const_cast<LPWSTR>(u"objectSID"), &oColumn))) {
      if (oColumn.dwNumValues > 0 && oColumn.dwADsType == ADSTYPE_OCTET_STRING) {
        const ADS_OCTET_STRING& kr = oColumn.pADsValues[0].OctetString;
        oGroup.vSid.assign(kr.lpValue, kr.lpValue + kr.dwLength);
      }
      pSearch->FreeColumn(&oColumn);
    }
    if (IsWholeSid(oGroup.vSid.data(), oGroup.vSid.size())) m_vGroups.push_back(std::move(oGroup));
  }
  pSearch->CloseSearchHandle(hSearch);
  return !m_vGroups.empty();
}

LONG CActiveDirectoryGroup::CheckMembershipInNestedGroups() {
  if (!m_fHasUserDistinguishedName) return ADG_QUERY_FAILED;
  if (!QueryGroupSIDs()) return ADG_NOT_MEMBER;
  IDirectorySearch* pUser = m_pServer->OpenDirectorySearchObjForDN(m_csUserDistinguishedName.GetLpcwstr());
  if (pUser == nullptr) return ADG_QUERY_FAILED;
  ADS_SEARCHPREF_INFO aoPrefs[2] = {};
  aoPrefs[0].dwSearchPref = ADS_SEARCHPREF_PAGESIZE;
  aoPrefs[0].vValue.Integer = 1;
  aoPrefs[1].dwSearchPref = ADS_SEARCHPREF_SEARCH_SCOPE;
  aoPrefs[1].vValue.Integer = ADS_SCOPE_BASE;
  if (FAILED(pUser->SetSearchPreference(aoPrefs, 2))) {
    pUser->Release();
    return ADG_QUERY_FAILED;
  }
  const CXString csFilter = CXString(u"(&(objectClass=user)(distinguishedName=") +
                            EscapeFilterValue(m_csUserDistinguishedName) + u"))";
  LPWSTR apszAttributes[] = {const_cast<LPWSTR>(u"tokenGroups")};
  ADS_SEARCH_HANDLE hSearch = nullptr;
  LONG lResult = ADG_NOT_MEMBER;
  if (SUCCEEDED(pUser->ExecuteSearch(csFilter.GetLpcwstr(), apszAttributes, 1, &hSearch))) {
    ADS_SEARCH_COLUMN oColumn;
    if (pUser->GetFirstRow(hSearch) == S_OK &&
        SUCCEEDED(pUser->GetColumn(hSearch, const_cast<LPWSTR>(u"tokenGroups"), &oColumn))) {
      for (DWORD i = 0; oColumn.dwADsType == ADSTYPE_OCTET_STRING && i < oColumn.dwNumValues; ++i) {
        const ADS_OCTET_STRING& kr = oColumn.pADsValues[i].OctetString;
        // Only whole identifiers are compared: the directory's bytes are outside input.
        if (!IsWholeSid(kr.lpValue, kr.dwLength)) continue;
        for (const DirectoryGroup& krGroup : m_vGroups) {
          if (EqualSid(kr.lpValue, krGroup.vSid.data())) {
            m_csMatchedGroup = krGroup.csDistinguishedName;
            m_fHasMatchedGroup = true;
            lResult = ADG_MEMBER;
          }
        }
      }
      pUser->FreeColumn(&oColumn);
    }
    pUser->CloseSearchHandle(hSearch);
  }
  pUser->Release();
  return lResult;
}

_XCA_RESULT IsLoggedInUserAuthorizedToPrintColor(LPCWSTR pszGroupList) {
  CActiveDirectoryServer oServer;
  CActiveDirectoryGroup oGroup(&oServer);
  oGroup.SetGroupList(pszGroupList);
  if (InServiceContext()) return XCA_NOT_CHECKED;
  if (*oGroup.GetListSignature() == u'\0') return XCA_NOT_AUTHORIZED;
  const LONG lCached = oGroup.CheckCachedMembershipStatusForLoggedInUser();
  if (lCached == ADG_MEMBER) return XCA_AUTHORIZED;
  if (lCached == ADG_NOT_MEMBER) return XCA_NOT_AUTHORIZED;
  // Only a verdict of this logon session's directory query authorizes.
  DWORD dwFlags = 0;
  if (IsNetworkAlive(&dwFlags) && oGroup.IsLoggedInUserMember(true) == ADG_MEMBER) return XCA_AUTHORIZED;
  return XCA_NOT_AUTHORIZED;
}

#undef ORDAN_FILE_CATEGORIES
