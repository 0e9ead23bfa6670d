#pragma once
// The binding to the directory: the domain's LDAP path (from the root entry
// when none is given), its host name and a search object over the domain.
// Init joins the calling thread to a single-threaded COM apartment; the
// destructor undoes exactly the initialisations that succeeded.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class IDirectorySearch;

class TOOLBASE_API CActiveDirectoryServer {
 public:
  CActiveDirectoryServer();
  explicit CActiveDirectoryServer(LPCWSTR pszLdapPath);
  // A null user name and password bind with the caller's own credentials.
  CActiveDirectoryServer(LPCWSTR pszLdapPath, LPCWSTR pszUserName, LPCWSTR pszPassword);
  virtual ~CActiveDirectoryServer();
  CActiveDirectoryServer(const CActiveDirectoryServer&) = delete;
  CActiveDirectoryServer& operator=(const CActiveDirectoryServer&) = delete;

  HRESULT Init();

  bool IsInitialized() const { return m_pSearch != nullptr; }
  BOOL IsAdsiLoadError() const { return m_fAdsiLoadError; }
  BOOL IsServerOpenFailedError() const { return m_fServerOpenFailed; }
  LPCWSTR GetPtrToLdapAdsPath() const { return m_fHasPath ? m_csLdapPath.GetLpcwstr() : nullptr; }
  LPCWSTR GetPtrToLdapAdsDomainName() const { return m_csDomainName.IsEmpty() ? nullptr : m_csDomainName.GetLpcwstr(); }
  // No reference is added.
  IDirectorySearch* GetPtrToDirectorySearchObj() const { return m_pSearch; }
  HRESULT GetLastHresult() const { return m_hrLast; }

  HRESULT CallADsOpenObject(LPCWSTR pszPath, LPCWSTR pszUserName, LPCWSTR pszPassword, DWORD dwFlags,
                            const struct _GUID& krIid, void** ppObject);
  BOOL CallFreeADsMem(LPVOID pMem);
  // A new search object bound to the entry (the caller releases it): the
  // LDAP path up to its last slash, then the name. Null for no name, a path
  // without a slash or a failed bind.
  IDirectorySearch* OpenDirectorySearchObjForDN(LPCWSTR pszDistinguishedName);

 private:
  const WCHAR* User() const { return m_fHasCredentials ? m_csUserName.GetLpcwstr() : nullptr; }
  const WCHAR* Password() const { return m_fHasCredentials ? m_csPassword.GetLpcwstr() : nullptr; }

  CXString m_csUserName;
  CXString m_csPassword;
  bool m_fHasCredentials;
  IDirectorySearch* m_pSearch;
  CXString m_csLdapPath;
  bool m_fHasPath;
  CXString m_csDomainName;
  HRESULT m_hrLast;
  BOOL m_fAdsiLoadError;
  BOOL m_fServerOpenFailed;
  int m_cComInitialisations;
};
