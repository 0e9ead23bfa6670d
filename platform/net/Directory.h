#pragma once
// The directory through ADSI over LDAP, on an LDAP server of the test's or
// the administrator's choosing (plat::SetDirectoryServer; none: every open
// fails as with no domain). "LDAP://rootDSE" opens the root entry (IADs):
// "defaultNamingContext" is the server's first naming context and
// "dnsHostName" its host. "LDAP://<dn>" and "LDAP://<host>/<dn>" open a
// search object bound to that entry. Searches run with the paged-results
// control when a page size is set, fetching pages as rows are walked.
// Values come back as distinguished-name strings, except "objectSid" and
// "tokenGroups" (octet strings). "tokenGroups" is computed: the objectSid of
// every group the entry belongs to through "memberOf", transitively.
#include "ComBase.h"
#include "PlatnetExport.h"
#include "PlatformTypes.h"

#include <string>

#define ADS_SECURE_AUTHENTICATION 0x1u
#define S_ADS_ERRORSOCCURRED static_cast<HRESULT>(0x00005011)
#define S_ADS_NOMORE_ROWS static_cast<HRESULT>(0x00005012)
#define S_ADS_NOMORE_COLUMNS static_cast<HRESULT>(0x00005013)
#define E_ADS_BAD_PATHNAME static_cast<HRESULT>(0x80005000)
#define E_ADS_PROPERTY_NOT_FOUND static_cast<HRESULT>(0x8000500D)
#define E_ADS_COLUMN_NOT_SET static_cast<HRESULT>(0x80005011)
// "The server is not operational."
#define HRESULT_SERVER_DOWN static_cast<HRESULT>(0x8007203A)

typedef void* ADS_SEARCH_HANDLE;
typedef enum { ADSTYPE_INVALID = 0, ADSTYPE_DN_STRING = 1, ADSTYPE_OCTET_STRING = 8 } ADSTYPE;
typedef enum { ADS_SEARCHPREF_SEARCH_SCOPE = 5, ADS_SEARCHPREF_PAGESIZE = 11 } ADS_SEARCHPREF;
typedef enum { ADS_SCOPE_BASE = 0, ADS_SCOPE_ONELEVEL = 1, ADS_SCOPE_SUBTREE = 2 } ADS_SCOPE;
typedef enum { ADS_STATUS_S_OK = 0, ADS_STATUS_INVALID_SEARCHPREF = 1 } ADS_STATUS;

typedef struct {
  DWORD dwLength;
  LPBYTE lpValue;
} ADS_OCTET_STRING;

typedef struct _adsvalue {
  ADSTYPE dwType;
  union {
    LPWSTR DNString;
    ADS_OCTET_STRING OctetString;
    DWORD Integer;
  };
} ADSVALUE, *PADSVALUE;

typedef struct ads_searchpref_info {
  ADS_SEARCHPREF dwSearchPref;
  ADSVALUE vValue;  // dwType ADSTYPE_INVALID here: the Integer member is read
  ADS_STATUS dwStatus;
} ADS_SEARCHPREF_INFO, *PADS_SEARCHPREF_INFO;

typedef struct ads_search_column {
  LPWSTR pszAttrName;
  ADSTYPE dwADsType;
  PADSVALUE pADsValues;
  DWORD dwNumValues;
  HANDLE hReserved;
} ADS_SEARCH_COLUMN, *PADS_SEARCH_COLUMN;

PLATNET_API extern const IID IID_IADs;
PLATNET_API extern const IID IID_IDirectorySearch;

class PLATNET_API IADs : public IUnknown {
 public:
  // A text attribute; E_ADS_PROPERTY_NOT_FOUND when the entry has none.
  virtual HRESULT Get(LPCWSTR pszName, std::u16string& rstrValue) = 0;
};

class PLATNET_API IDirectorySearch : public IUnknown {
 public:
  virtual HRESULT SetSearchPreference(PADS_SEARCHPREF_INFO pSearchPrefs, DWORD dwNumPrefs) = 0;
  virtual HRESULT ExecuteSearch(LPCWSTR pszSearchFilter, LPWSTR* pAttributeNames, DWORD dwNumberAttributes,
                                ADS_SEARCH_HANDLE* phSearchResult) = 0;
  virtual HRESULT GetFirstRow(ADS_SEARCH_HANDLE hSearchResult) = 0;
  // S_ADS_NOMORE_ROWS after the last row.
  virtual HRESULT GetNextRow(ADS_SEARCH_HANDLE hSearchResult) = 0;
  // The next requested attribute the row holds (freed with FreeADsMem);
  // S_ADS_NOMORE_COLUMNS after the last.
  virtual HRESULT GetNextColumnName(ADS_SEARCH_HANDLE hSearchHandle, LPWSTR* ppszColumnName) = 0;
  virtual HRESULT GetColumn(ADS_SEARCH_HANDLE hSearchResult, LPWSTR szColumnName, PADS_SEARCH_COLUMN pSearchColumn) = 0;
  virtual HRESULT FreeColumn(PADS_SEARCH_COLUMN pSearchColumn) = 0;
  virtual HRESULT CloseSearchHandle(ADS_SEARCH_HANDLE hSearchResult) = 0;
};

PLATNET_API HRESULT ADsOpenObject(LPCWSTR lpszPathName, LPCWSTR lpszUserName, LPCWSTR lpszPassword,
                                  DWORD dwReserved, REFIID riid, void** ppObject);
PLATNET_API BOOL FreeADsMem(LPVOID pMem);

// Two security identifiers in their binary form: equal when their bytes
// (revision, count, authority and the sub-authorities it counts) are.
PLATNET_API BOOL EqualSid(const void* pSid1, const void* pSid2);

#define NETWORK_ALIVE_LAN 0x00000001u
// TRUE with NETWORK_ALIVE_LAN unless a test says the network is down.
PLATNET_API BOOL IsNetworkAlive(LPDWORD lpdwFlags);

namespace plat {

// The LDAP server behind "LDAP://" paths ("ldap://host:port"); empty: none.
PLATNET_API void SetDirectoryServer(const std::string& strUri);
PLATNET_API std::string GetDirectoryServer();
PLATNET_API void SetNetworkAliveForTesting(bool fAlive);

}  // namespace plat
