#include "CActiveDirectoryServer.h"

#include "ComInit.h"
#include "Directory.h"

CActiveDirectoryServer::CActiveDirectoryServer() : CActiveDirectoryServer(nullptr, nullptr, nullptr) {}

CActiveDirectoryServer::CActiveDirectoryServer(LPCWSTR pszLdapPath)
    : CActiveDirectoryServer(pszLdapPath, nullptr, nullptr) {}

CActiveDirectoryServer::CActiveDirectoryServer(LPCWSTR pszLdapPath, LPCWSTR pszUserName, LPCWSTR pszPassword)
    : m_csUserName(pszUserName != nullptr ? pszUserName : u""),
      m_csPassword(pszPassword != nullptr ? pszPassword : u""),
      m_fHasCredentials(pszUserName != nullptr || pszPassword != nullptr),
      m_pSearch(nullptr),
      m_csLdapPath(pszLdapPath != nullptr ? pszLdapPath : u""),
      m_fHasPath(pszLdapPath != nullptr),
      m_hrLast(S_OK),
      m_fAdsiLoadError(FALSE),
      m_fServerOpenFailed(FALSE),
      m_cComInitialisations(0) {}

CActiveDirectoryServer::~CActiveDirectoryServer() {
  if (m_pSearch != nullptr) m_pSearch->Release();
  for (; m_cComInitialisations > 0; --m_cComInitialisations) CoUninitialize();
}

HRESULT CActiveDirectoryServer::Init() {
  if (m_pSearch != nullptr) return S_OK;
  m_hrLast = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(m_hrLast)) return E_FAIL;
  ++m_cComInitialisations;
  if (!m_fHasPath) {
    IADs* pRoot = nullptr;
    m_hrLast = ADsOpenObject(u"LDAP://rootDSE", nullptr, nullptr, ADS_SECURE_AUTHENTICATION, IID_IADs,
                             reinterpret_cast<void**>(&pRoot));
    if (SUCCEEDED(m_hrLast)) {
      std::u16string strContext, strHost;
      m_hrLast = pRoot->Get(u"defaultNamingContext", strContext);
      if (SUCCEEDED(m_hrLast)) {
        m_csLdapPath = CXString(u"LDAP://") + CXString(strContext.c_str());
        m_fHasPath = true;
      }
      if (SUCCEEDED(pRoot->Get(u"dnsHostName", strHost))) m_csDomainName = CXString(strHost.c_str());
      pRoot->Release();
    }
  }
  if (m_fHasPath) {
    m_hrLast = ADsOpenObject(m_csLdapPath.GetLpcwstr(), User(), Password(), ADS_SECURE_AUTHENTICATION,
                             IID_IDirectorySearch, reinterpret_cast<void**>(&m_pSearch));
    if (SUCCEEDED(m_hrLast)) return m_hrLast;
    m_pSearch = nullptr;
  }
  m_fServerOpenFailed = TRUE;
  return m_hrLast;
}

HRESULT CActiveDirectoryServer::CallADsOpenObject(LPCWSTR pszPath, LPCWSTR pszUserName, LPCWSTR pszPassword,
                                                  DWORD dwFlags, const GUID& krIid, void** ppObject) {
  return ADsOpenObject(pszPath, pszUserName, pszPassword, dwFlags, krIid, ppObject);
}

BOOL CActiveDirectoryServer::CallFreeADsMem(LPVOID pMem) { return FreeADsMem(pMem); }

IDirectorySearch* CActiveDirectoryServer::OpenDirectorySearchObjForDN(LPCWSTR pszDistinguishedName) {
  if (pszDistinguishedName == nullptr) return nullptr;
  const int iSlash = m_csLdapPath.ReverseFind(u'/');
  if (iSlash < 0) return nullptr;
  const CXString csPath = m_csLdapPath.Left(iSlash + 1) + CXString(pszDistinguishedName);
  IDirectorySearch* pSearch = nullptr;
  if (FAILED(ADsOpenObject(csPath.GetLpcwstr(), User(), Password(), ADS_SECURE_AUTHENTICATION, IID_IDirectorySearch,
                           reinterpret_cast<void**>(&pSearch))))
    return nullptr;
  return pSearch;
}
