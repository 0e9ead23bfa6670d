#include "Directory.h"

#include "ComObject.h"

#include <ldap.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CoTaskText.h"
#include "CodePages.h"
#include "LastError.h"
#include "NetText.h"
#include "PlatformHandles.h"
#include "WideString.h"

const IID IID_IADs = {0xFD8256D0, 0xFD15, 0x11CE, {0xAB, 0xC4, 0x02, 0x60, 0x8C, 0x9E, 0x75, 0x53}};
const IID IID_IDirectorySearch = {0x109BA8EC, 0x92F0, 0x11D0, {0xA7, 0x90, 0x00, 0xC0, 0x4F, 0xD8, 0xD5, 0xA8}};

namespace {

std::mutex g_serverLock;
std::string g_strServer;
std::atomic<bool> g_fNetworkAlive{true};

using platnet::Utf8;

std::u16string Utf16(const char* pch, size_t cb) {
  if (cb == 0) return {};
  const int cch = MultiByteToWideChar(CP_UTF8, 0, pch, static_cast<int>(cb), nullptr, 0);
  std::u16string str(static_cast<size_t>(std::max(cch, 0)), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, pch, static_cast<int>(cb), str.data(), cch);
  return str;
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// One LDAP connection, shared by the objects opened through it.
struct Connection {
  LDAP* ld = nullptr;
  std::string strHost;
  ~Connection() {
    if (ld != nullptr) ldap_unbind_ext_s(ld, nullptr, nullptr);
  }
};

HRESULT Connect(LPCWSTR pszUser, LPCWSTR pszPassword, std::shared_ptr<Connection>& rsp) {
  std::string strUri;
  {
    std::lock_guard<std::mutex> lock(g_serverLock);
    strUri = g_strServer;
  }
  if (strUri.empty()) return HRESULT_FROM_WIN32(1355);  // ERROR_NO_SUCH_DOMAIN
  auto sp = std::make_shared<Connection>();
  if (ldap_initialize(&sp->ld, strUri.c_str()) != LDAP_SUCCESS) return HRESULT_SERVER_DOWN;
  const int iVersion = LDAP_VERSION3;
  ldap_set_option(sp->ld, LDAP_OPT_PROTOCOL_VERSION, &iVersion);
  const timeval tv{5, 0};
  ldap_set_option(sp->ld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
  std::string strPassword = Utf8(pszPassword);
  berval cred{strPassword.size(), strPassword.data()};
  const std::string strUser = Utf8(pszUser);
  const int rc = ldap_sasl_bind_s(sp->ld, pszUser != nullptr ? strUser.c_str() : nullptr, LDAP_SASL_SIMPLE, &cred,
                                  nullptr, nullptr, nullptr);
  if (rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR || rc == LDAP_TIMEOUT) return HRESULT_SERVER_DOWN;
  if (rc != LDAP_SUCCESS) return HRESULT_FROM_WIN32(1326);  // ERROR_LOGON_FAILURE
  const size_t iHost = strUri.find("://");
  sp->strHost = iHost == std::string::npos ? strUri : strUri.substr(iHost + 3);
  sp->strHost = sp->strHost.substr(0, sp->strHost.find_first_of(":/"));
  rsp = sp;
  return S_OK;
}

class RootDse : public ComObject<IADs> {
 public:
  explicit RootDse(std::shared_ptr<Connection> sp) : ComObject(IID_IADs), m_sp(std::move(sp)) {}
  HRESULT Get(LPCWSTR pszName, std::u16string& rstrValue) override {
    const std::string strName = Utf8(pszName);
    if (SameText(strName, "dnsHostName")) {
      rstrValue = Utf16(m_sp->strHost.data(), m_sp->strHost.size());
      return S_OK;
    }
    const bool fDefault = SameText(strName, "defaultNamingContext");
    char achContexts[] = "namingContexts";
    char* apszAttrs[] = {fDefault ? achContexts : const_cast<char*>(strName.c_str()), nullptr};
    LDAPMessage* pResult = nullptr;
    const int rc = ldap_search_ext_s(m_sp->ld, "", LDAP_SCOPE_BASE, "(objectClass=*)", apszAttrs, 0, nullptr, nullptr,
                                     nullptr, LDAP_NO_LIMIT, &pResult);
    HRESULT hr = rc == LDAP_SUCCESS ? E_ADS_PROPERTY_NOT_FOUND : HRESULT_SERVER_DOWN;
    if (LDAPMessage* pEntry = rc == LDAP_SUCCESS ? ldap_first_entry(m_sp->ld, pResult) : nullptr) {
      if (berval** ppValues = ldap_get_values_len(m_sp->ld, pEntry, apszAttrs[0])) {
        if (ppValues[0] != nullptr) {
          rstrValue = Utf16(ppValues[0]->bv_val, ppValues[0]->bv_len);
          hr = S_OK;
        }
        ldap_value_free_len(ppValues);
      }
    }
    ldap_msgfree(pResult);
    return hr;
  }

 private:
  std::shared_ptr<Connection> m_sp;
};

struct Column {
  std::u16string strName;
  ADSTYPE eType;
  std::vector<std::string> vValues;  // UTF-8 texts or octets
};

struct ColumnHolder {
  std::vector<ADSVALUE> vValues;
  std::vector<std::u16string> vTexts;
  std::vector<std::string> vOctets;
};

struct SearchState {
  std::string strFilter;
  std::vector<std::string> vAttributes;  // as requested
  std::vector<std::string> vLdapAttributes;
  bool fStarted = false;
  LDAPMessage* pPage = nullptr;
  LDAPMessage* pEntry = nullptr;
  berval* pCookie = nullptr;
  bool fMorePages = false;
  std::vector<Column> vRow;
  size_t iNextColumn = 0;
  ~SearchState() {
    if (pPage != nullptr) ldap_msgfree(pPage);
    if (pCookie != nullptr) ber_bvfree(pCookie);
  }
};

class Search : public ComObject<IDirectorySearch> {
 public:
  Search(std::shared_ptr<Connection> sp, std::string strBase)
      : ComObject(IID_IDirectorySearch), m_sp(std::move(sp)), m_strBase(std::move(strBase)) {}

  HRESULT SetSearchPreference(PADS_SEARCHPREF_INFO pPrefs, DWORD dwCount) override {
    if (pPrefs == nullptr && dwCount > 0) return E_POINTER;
    HRESULT hr = S_OK;
    for (DWORD i = 0; i < dwCount; ++i) {
      ADS_SEARCHPREF_INFO& r = pPrefs[i];
      r.dwStatus = ADS_STATUS_S_OK;
      if (r.dwSearchPref == ADS_SEARCHPREF_PAGESIZE) {
        m_iPageSize = static_cast<int>(r.vValue.Integer);
      } else if (r.dwSearchPref == ADS_SEARCHPREF_SEARCH_SCOPE && r.vValue.Integer <= ADS_SCOPE_SUBTREE) {
        m_iScope = r.vValue.Integer == ADS_SCOPE_BASE       ? LDAP_SCOPE_BASE
                   : r.vValue.Integer == ADS_SCOPE_ONELEVEL ? LDAP_SCOPE_ONELEVEL
                                                            : LDAP_SCOPE_SUBTREE;
      } else {
        r.dwStatus = ADS_STATUS_INVALID_SEARCHPREF;
        hr = S_ADS_ERRORSOCCURRED;
      }
    }
    return hr;
  }

  HRESULT ExecuteSearch(LPCWSTR pszFilter, LPWSTR* ppszAttributes, DWORD dwCount,
                        ADS_SEARCH_HANDLE* phSearch) override {
    if (phSearch == nullptr || pszFilter == nullptr) return E_POINTER;
    auto up = std::make_unique<SearchState>();
    // The directory's own name for an entry's distinguished name.
    up->strFilter = Utf8(pszFilter);
    for (size_t i = 0; (i = up->strFilter.find("(distinguishedName=", i)) != std::string::npos;)
      up->strFilter.replace(i, 19, "(entryDN=");
    for (DWORD i = 0; i < dwCount; ++i) {
      const std::string strAttribute = Utf8(ppszAttributes[i]);
      up->vAttributes.push_back(strAttribute);
      if (!SameText(strAttribute, "distinguishedName") && !SameText(strAttribute, "tokenGroups"))
        up->vLdapAttributes.push_back(strAttribute);
    }
    if (up->vLdapAttributes.empty()) up->vLdapAttributes.push_back("1.1");
    const HRESULT hr = FetchPage(*up);
    if (FAILED(hr)) return hr;
    *phSearch = up.release();
    return S_OK;
  }

  HRESULT GetFirstRow(ADS_SEARCH_HANDLE h) override {
    auto* p = static_cast<SearchState*>(h);
    if (p == nullptr) return E_INVALIDARG;
    p->fStarted = true;
    p->pEntry = ldap_first_entry(m_sp->ld, p->pPage);
    return SettleRow(*p);
  }

  HRESULT GetNextRow(ADS_SEARCH_HANDLE h) override {
    auto* p = static_cast<SearchState*>(h);
    if (p == nullptr) return E_INVALIDARG;
    if (!p->fStarted) return GetFirstRow(h);
    if (p->pEntry == nullptr) return S_ADS_NOMORE_ROWS;
    p->pEntry = ldap_next_entry(m_sp->ld, p->pEntry);
    return SettleRow(*p);
  }

  HRESULT GetNextColumnName(ADS_SEARCH_HANDLE h, LPWSTR* ppszName) override {
    auto* p = static_cast<SearchState*>(h);
    if (p == nullptr || ppszName == nullptr) return E_INVALIDARG;
    *ppszName = nullptr;
    if (p->pEntry == nullptr || p->iNextColumn >= p->vRow.size()) return S_ADS_NOMORE_COLUMNS;
    *ppszName = platnet::CoTaskDuplicate(p->vRow[p->iNextColumn++].strName);
    return *ppszName != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT GetColumn(ADS_SEARCH_HANDLE h, LPWSTR pszName, PADS_SEARCH_COLUMN pColumn) override {
    auto* p = static_cast<SearchState*>(h);
    if (p == nullptr || pszName == nullptr || pColumn == nullptr) return E_INVALIDARG;
    std::memset(pColumn, 0, sizeof *pColumn);
    const std::string strName = Utf8(pszName);
    auto it = std::find_if(p->vRow.begin(), p->vRow.end(),
                           [&](const Column& c) { return SameText(Utf8(c.strName.c_str()), strName); });
    if (p->pEntry == nullptr || it == p->vRow.end()) return E_ADS_COLUMN_NOT_SET;
    auto* pHolder = new ColumnHolder;
    for (const std::string& krstr : it->vValues) {
      if (it->eType == ADSTYPE_OCTET_STRING)
        pHolder->vOctets.push_back(krstr);
      else
        pHolder->vTexts.push_back(Utf16(krstr.data(), krstr.size()));
    }
    for (size_t i = 0; i < it->vValues.size(); ++i) {
      ADSVALUE v{};
      v.dwType = it->eType;
      if (it->eType == ADSTYPE_OCTET_STRING)
        v.OctetString = {static_cast<DWORD>(pHolder->vOctets[i].size()),
                         reinterpret_cast<LPBYTE>(pHolder->vOctets[i].data())};
      else
        v.DNString = pHolder->vTexts[i].data();
      pHolder->vValues.push_back(v);
    }
    pColumn->pszAttrName = platnet::CoTaskDuplicate(it->strName);
    pColumn->dwADsType = it->eType;
    pColumn->pADsValues = pHolder->vValues.data();
    pColumn->dwNumValues = static_cast<DWORD>(pHolder->vValues.size());
    pColumn->hReserved = pHolder;
    return S_OK;
  }

  HRESULT FreeColumn(PADS_SEARCH_COLUMN pColumn) override {
    if (pColumn == nullptr) return E_INVALIDARG;
    delete static_cast<ColumnHolder*>(pColumn->hReserved);
    CoTaskMemFree(pColumn->pszAttrName);
    std::memset(pColumn, 0, sizeof *pColumn);
    return S_OK;
  }

  HRESULT CloseSearchHandle(ADS_SEARCH_HANDLE h) override {
    delete static_cast<SearchState*>(h);
    return S_OK;
  }

 private:
  HRESULT FetchPage(SearchState& r) {
    if (r.pPage != nullptr) ldap_msgfree(r.pPage);
    r.pPage = nullptr;
    r.pEntry = nullptr;
    LDAPControl* pPageControl = nullptr;
    if (m_iPageSize > 0 &&
        ldap_create_page_control(m_sp->ld, static_cast<ber_int_t>(m_iPageSize), r.pCookie, 0, &pPageControl) !=
            LDAP_SUCCESS)
      return E_FAIL;
    LDAPControl* apControls[] = {pPageControl, nullptr};
    std::vector<char*> vAttrs;
    for (std::string& s : r.vLdapAttributes) vAttrs.push_back(s.data());
    vAttrs.push_back(nullptr);
    const int rc = ldap_search_ext_s(m_sp->ld, m_strBase.c_str(), m_iScope, r.strFilter.c_str(), vAttrs.data(), 0,
                                     pPageControl != nullptr ? apControls : nullptr, nullptr, nullptr, LDAP_NO_LIMIT,
                                     &r.pPage);
    if (pPageControl != nullptr) ldap_control_free(pPageControl);
    r.fMorePages = false;
    if (rc == LDAP_NO_SUCH_OBJECT) return HRESULT_FROM_WIN32(8240);  // ERROR_DS_NO_SUCH_OBJECT
    if (rc == LDAP_FILTER_ERROR) return E_INVALIDARG;
    if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED) return HRESULT_SERVER_DOWN;
    LDAPControl** ppServerControls = nullptr;
    int rcResult = 0;
    if (ldap_parse_result(m_sp->ld, r.pPage, &rcResult, nullptr, nullptr, nullptr, &ppServerControls, 0) ==
            LDAP_SUCCESS &&
        ppServerControls != nullptr) {
      if (LDAPControl* pResponse = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, ppServerControls, nullptr)) {
        ber_int_t iCount = 0;
        berval cookie{};
        if (ldap_parse_pageresponse_control(m_sp->ld, pResponse, &iCount, &cookie) == LDAP_SUCCESS) {
          if (r.pCookie != nullptr) ber_bvfree(r.pCookie);
          r.pCookie = ber_bvdup(&cookie);
          r.fMorePages = cookie.bv_len > 0;
          ber_memfree(cookie.bv_val);
        }
      }
      ldap_controls_free(ppServerControls);
    }
    return S_OK;
  }

  // Moves past the page's end into the next page, and reads the row's columns.
  HRESULT SettleRow(SearchState& r) {
    while (r.pEntry == nullptr && r.fMorePages) {
      const HRESULT hr = FetchPage(r);
      if (FAILED(hr)) return hr;
      r.pEntry = ldap_first_entry(m_sp->ld, r.pPage);
    }
    r.vRow.clear();
    r.iNextColumn = 0;
    if (r.pEntry == nullptr) return S_ADS_NOMORE_ROWS;
    char* pszDn = ldap_get_dn(m_sp->ld, r.pEntry);
    const std::string strDn = pszDn != nullptr ? pszDn : "";
    ldap_memfree(pszDn);
    for (const std::string& krstrAttribute : r.vAttributes) {
      Column c{Utf16(krstrAttribute.data(), krstrAttribute.size()), ADSTYPE_DN_STRING, {}};
      if (SameText(krstrAttribute, "distinguishedName")) {
        c.vValues.push_back(strDn);
      } else if (SameText(krstrAttribute, "tokenGroups")) {
        c.eType = ADSTYPE_OCTET_STRING;
        c.vValues = TokenGroups(strDn);
      } else {
        c.eType = SameText(krstrAttribute, "objectSid") ? ADSTYPE_OCTET_STRING : ADSTYPE_DN_STRING;
        if (berval** ppValues = ldap_get_values_len(m_sp->ld, r.pEntry, krstrAttribute.c_str())) {
          for (berval** pp = ppValues; *pp != nullptr; ++pp) c.vValues.emplace_back((*pp)->bv_val, (*pp)->bv_len);
          ldap_value_free_len(ppValues);
        }
      }
      if (!c.vValues.empty()) r.vRow.push_back(std::move(c));
    }
    return S_OK;
  }

  // The values of attributes of one entry, read alone.
  std::vector<std::string> Values(const std::string& krstrDn, const char* pszAttribute) {
    std::vector<std::string> v;
    char* apszAttrs[] = {const_cast<char*>(pszAttribute), nullptr};
    LDAPMessage* pResult = nullptr;
    if (ldap_search_ext_s(m_sp->ld, krstrDn.c_str(), LDAP_SCOPE_BASE, "(objectClass=*)", apszAttrs, 0, nullptr,
                          nullptr, nullptr, LDAP_NO_LIMIT, &pResult) == LDAP_SUCCESS) {
      if (LDAPMessage* pEntry = ldap_first_entry(m_sp->ld, pResult)) {
        if (berval** ppValues = ldap_get_values_len(m_sp->ld, pEntry, pszAttribute)) {
          for (berval** pp = ppValues; *pp != nullptr; ++pp) v.emplace_back((*pp)->bv_val, (*pp)->bv_len);
          ldap_value_free_len(ppValues);
        }
      }
    }
    ldap_msgfree(pResult);
    return v;
  }

  // The objectSid of every group the entry belongs to, through memberOf.
  std::vector<std::string> TokenGroups(const std::string& krstrDn) {
    std::vector<std::string> vSids;
    std::set<std::string> seen;
    std::deque<std::string> queue;
    for (std::string& s : Values(krstrDn, "memberOf")) queue.push_back(std::move(s));
    while (!queue.empty()) {
      std::string strGroup = std::move(queue.front());
      queue.pop_front();
      std::string strKey = strGroup;
      std::transform(strKey.begin(), strKey.end(), strKey.begin(), [](unsigned char c) { return std::tolower(c); });
      if (!seen.insert(strKey).second) continue;
      for (std::string& s : Values(strGroup, "objectSid")) vSids.push_back(std::move(s));
      for (std::string& s : Values(strGroup, "memberOf")) queue.push_back(std::move(s));
    }
    return vSids;
  }

  std::shared_ptr<Connection> m_sp;
  std::string m_strBase;
  int m_iScope = LDAP_SCOPE_SUBTREE;
  int m_iPageSize = 0;
};

}  // namespace

HRESULT ADsOpenObject(LPCWSTR lpszPathName, LPCWSTR lpszUserName, LPCWSTR lpszPassword, DWORD, REFIID riid,
                      void** ppObject) {
  if (ppObject == nullptr) return E_POINTER;
  *ppObject = nullptr;
  const std::string strPath = Utf8(lpszPathName);
  if (strPath.size() < 7 || !SameText(strPath.substr(0, 7), "LDAP://")) return E_ADS_BAD_PATHNAME;
  std::string strRest = strPath.substr(7);
  const size_t iSlash = strRest.find('/');
  if (iSlash != std::string::npos) strRest = strRest.substr(iSlash + 1);  // the server is the configured one
  std::shared_ptr<Connection> sp;
  const HRESULT hr = Connect(lpszUserName, lpszPassword, sp);
  if (FAILED(hr)) return hr;
  IUnknown* pObject = nullptr;
  if (SameText(strRest, "rootDSE"))
    pObject = new RootDse(sp);
  else
    pObject = new Search(sp, strRest);
  const HRESULT hrQuery = pObject->QueryInterface(riid, ppObject);
  pObject->Release();
  return hrQuery;
}

BOOL FreeADsMem(LPVOID pMem) {
  CoTaskMemFree(pMem);
  return TRUE;
}

BOOL EqualSid(const void* pSid1, const void* pSid2) {
  if (pSid1 == nullptr || pSid2 == nullptr) return FALSE;
  const BYTE* a = static_cast<const BYTE*>(pSid1);
  const BYTE* b = static_cast<const BYTE*>(pSid2);
  if (a[0] != b[0] || a[1] != b[1]) return FALSE;
  return std::memcmp(a, b, 8 + 4 * size_t{a[1]}) == 0 ? TRUE : FALSE;
}

BOOL IsNetworkAlive(LPDWORD lpdwFlags) {
  if (!g_fNetworkAlive) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  if (lpdwFlags != nullptr) *lpdwFlags = NETWORK_ALIVE_LAN;
  return TRUE;
}

void plat::SetDirectoryServer(const std::string& strUri) {
  std::lock_guard<std::mutex> lock(g_serverLock);
  g_strServer = strUri;
}

std::string plat::GetDirectoryServer() {
  std::lock_guard<std::mutex> lock(g_serverLock);
  return g_strServer;
}

void plat::SetNetworkAliveForTesting(bool fAlive) { g_fNetworkAlive = fAlive; }
