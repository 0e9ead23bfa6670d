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
#include "OpenLdapLink.h"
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

// One LDAP connection, shared by the objects opened through it. Its
// answers are read as the LDAP client's are: one at a time, within the
// client's bounds of entries and bytes, each wait bounded.
struct Connection {
  void* pHandle = nullptr;
  std::string strHost;
  ~Connection() { platldap::Close(pHandle); }
};

// The entries of one search (a page of it with poPaging): LDAP's result code.
int SearchWithin(const Connection& krConnection, const std::string& krstrBase, int iScope,
                 const std::string& krstrFilter, const std::vector<std::string>& krvAttributes,
                 std::vector<platldap::Entry>& rvEntries, platldap::Paging* poPaging = nullptr) {
  size_t iKeep = 0, cbKeep = 0;
  platldap::KeptAtMost(iKeep, cbKeep);
  return platldap::Search(krConnection.pHandle, krstrBase, iScope, krstrFilter, &krvAttributes, false, 0, 0, iKeep,
                          cbKeep, rvEntries, poPaging);
}

// The values of an attribute of an entry (names compare as the directory's do).
const std::vector<std::string>* ValuesOf(const platldap::Entry& krEntry, const std::string& krstrAttribute) {
  for (const auto& kr : krEntry.vAttributes)
    if (SameText(kr.first, krstrAttribute)) return &kr.second;
  return nullptr;
}

HRESULT Connect(LPCWSTR pszUser, LPCWSTR pszPassword, std::shared_ptr<Connection>& rsp) {
  std::string strUri;
  {
    std::lock_guard<std::mutex> lock(g_serverLock);
    strUri = g_strServer;
  }
  if (strUri.empty()) return HRESULT_FROM_WIN32(1355);  // ERROR_NO_SUCH_DOMAIN
  auto sp = std::make_shared<Connection>();
  sp->pHandle = platldap::Connect(strUri, platldap::ConnectOptions());
  if (sp->pHandle == nullptr) return HRESULT_SERVER_DOWN;
  const int rc = platldap::SimpleBind(sp->pHandle, Utf8(pszUser), Utf8(pszPassword));
  if (rc < 0) return HRESULT_SERVER_DOWN;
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
    const std::vector<std::string> vAttributes{SameText(strName, "defaultNamingContext") ? "namingContexts"
                                                                                          : strName};
    std::vector<platldap::Entry> vEntries;
    const int rc = SearchWithin(*m_sp, "", LDAP_SCOPE_BASE, "(objectClass=*)", vAttributes, vEntries);
    if (rc != LDAP_SUCCESS) return HRESULT_SERVER_DOWN;
    const std::vector<std::string>* kpvValues = vEntries.empty() ? nullptr : ValuesOf(vEntries[0], vAttributes[0]);
    if (kpvValues == nullptr || kpvValues->empty()) return E_ADS_PROPERTY_NOT_FOUND;
    rstrValue = Utf16(kpvValues->front().data(), kpvValues->front().size());
    return S_OK;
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
  std::vector<platldap::Entry> vPage;
  const platldap::Entry* pEntry = nullptr;  // the row's, in vPage
  platldap::Paging oPaging;
  bool fMorePages = false;
  std::vector<Column> vRow;
  size_t iNextColumn = 0;

  const platldap::Entry* First() const { return vPage.empty() ? nullptr : vPage.data(); }
  const platldap::Entry* Next() const { return pEntry + 1 < vPage.data() + vPage.size() ? pEntry + 1 : nullptr; }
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
    p->pEntry = p->First();
    return SettleRow(*p);
  }

  HRESULT GetNextRow(ADS_SEARCH_HANDLE h) override {
    auto* p = static_cast<SearchState*>(h);
    if (p == nullptr) return E_INVALIDARG;
    if (!p->fStarted) return GetFirstRow(h);
    if (p->pEntry == nullptr) return S_ADS_NOMORE_ROWS;
    p->pEntry = p->Next();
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
    r.pEntry = nullptr;
    r.oPaging.iPageSize = m_iPageSize;
    const int rc = SearchWithin(*m_sp, m_strBase, m_iScope, r.strFilter, r.vLdapAttributes, r.vPage,
                                m_iPageSize > 0 ? &r.oPaging : nullptr);
    r.fMorePages = false;
    if (rc == LDAP_NO_SUCH_OBJECT) return HRESULT_FROM_WIN32(8240);  // ERROR_DS_NO_SUCH_OBJECT
    if (rc == LDAP_FILTER_ERROR) return E_INVALIDARG;
    // A search cut at a size limit (the server's or the client's bound) ends with its last kept row.
    if (rc != LDAP_SUCCESS && rc != LDAP_SIZELIMIT_EXCEEDED) return HRESULT_SERVER_DOWN;
    r.fMorePages = m_iPageSize > 0 && !r.oPaging.strCookie.empty();
    return S_OK;
  }

  // Moves past the page's end into the next page, and reads the row's columns.
  HRESULT SettleRow(SearchState& r) {
    while (r.pEntry == nullptr && r.fMorePages) {
      const HRESULT hr = FetchPage(r);
      if (FAILED(hr)) return hr;
      r.pEntry = r.First();
    }
    r.vRow.clear();
    r.iNextColumn = 0;
    if (r.pEntry == nullptr) return S_ADS_NOMORE_ROWS;
    const std::string strDn = r.pEntry->strDn;
    for (const std::string& krstrAttribute : r.vAttributes) {
      Column c{Utf16(krstrAttribute.data(), krstrAttribute.size()), ADSTYPE_DN_STRING, {}};
      if (SameText(krstrAttribute, "distinguishedName")) {
        c.vValues.push_back(strDn);
      } else if (SameText(krstrAttribute, "tokenGroups")) {
        c.eType = ADSTYPE_OCTET_STRING;
        c.vValues = TokenGroups(strDn);
      } else {
        c.eType = SameText(krstrAttribute, "objectSid") ? ADSTYPE_OCTET_STRING : ADSTYPE_DN_STRING;
        if (const std::vector<std::string>* kpvValues = ValuesOf(*r.pEntry, krstrAttribute)) c.vValues = *kpvValues;
      }
      if (!c.vValues.empty()) r.vRow.push_back(std::move(c));
    }
    return S_OK;
  }

  // The values of attributes of one entry, read alone.
  std::vector<std::string> Values(const std::string& krstrDn, const char* pszAttribute) {
    std::vector<platldap::Entry> vEntries;
    if (SearchWithin(*m_sp, krstrDn, LDAP_SCOPE_BASE, "(objectClass=*)", {pszAttribute}, vEntries) != LDAP_SUCCESS ||
        vEntries.empty())
      return {};
    const std::vector<std::string>* kpvValues = ValuesOf(vEntries[0], pszAttribute);
    return kpvValues != nullptr ? *kpvValues : std::vector<std::string>();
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
