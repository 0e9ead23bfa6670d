#pragma once
// Colour printing limited to members of directory groups. The group list
// ("Colour Users; CORP\Printing Staff ,Admins") is matched against the
// user's groups in the directory, nested groups included, and the verdict is
// kept per user in the registry below "Software\Ordan\Qmd\AdsColorAuthorization"
// (value name: the list signature; data "Ses:%u; TS:%u; Group:%s; HR:%u; Sec:%u").
//
// A record authorizes only within the logon session in which a directory
// query confirmed it; a failed or impossible query never authorizes from an
// older record. "Sec" is the first 32 bits of an HMAC-SHA256 of the record's
// fields under a random per-user key kept protected by the platform's data
// protection, so a copied or edited record fails its check and is deleted.
// The check in the user's own process is advisory: it decides what the
// driver offers, not what the user could send to the printer otherwise.
#include <memory>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CActiveDirectoryServer;
class RegistryKey;

enum _XCA_RESULT : LONG { XCA_NOT_AUTHORIZED = 0, XCA_AUTHORIZED = 1, XCA_NOT_CHECKED = 2 };

enum _ADG_RESULT : LONG {
  ADG_MEMBER = 1,
  ADG_NOT_MEMBER = 0,
  ADG_CACHED_MEMBER_OTHER_SESSION = -1,
  ADG_CACHED_NOT_MEMBER_OTHER_SESSION = -2,
  ADG_NO_CACHED_RECORD = -3,
  ADG_NOT_CHECKED = -4,
  ADG_QUERY_FAILED = -5,
  ADG_SERVER_OPEN_FAILED = -6,
  ADG_ADSI_MISSING = -7
};

// 2 in the spooler and the print isolation host (no check made); else
// whether the logged-in user may print in colour.
TOOLBASE_API _XCA_RESULT IsLoggedInUserAuthorizedToPrintColor(LPCWSTR pszGroupList);

// The logon session's value: the token's logon id, low part XOR high part;
// without one, the tick count with its low 20 bits cleared.
TOOLBASE_API DWORD GetLogonSessionValue();

class TOOLBASE_API CActiveDirectoryGroup {
 public:
  static constexpr DWORD kdwMostGroups = 256;

  // The cached verdict of one group list for one user.
  class TOOLBASE_API CActiveDirectoryCache {
   public:
    CActiveDirectoryCache();
    virtual ~CActiveDirectoryCache();
    // True when a record passed its check and was loaded; a record that
    // fails it is deleted.
    bool ReadRecord(LPCWSTR pszValueName, LPCWSTR pszUserName);
    // Nothing for ADG_NOT_CHECKED, an empty value name or no user. A verdict
    // (0, 1) stamps the current session and time; a failure keeps the loaded
    // session, time and group and sets HR to E_FAIL when it was 0.
    bool WriteRecord(LPCWSTR pszValueName, LPCWSTR pszUserName, LPCWSTR pszMatchedGroup, HRESULT hr, LONG lResult);

    DWORD GetSessionValue() const { return m_dwSession; }
    LONGLONG GetTimeStamp() const { return m_llTimeStamp; }
    LPCWSTR GetGroup() const { return m_fHasGroup ? m_csGroup.GetLpcwstr() : nullptr; }
    HRESULT GetHr() const { return m_hr; }

   private:
    // False without a key (none can be made or read).
    bool ComputeCheckValue(LPCWSTR pszValueName, LPCWSTR pszUserName, DWORD& rdwCheck) const;
    bool GetRegString(LPCWSTR pszValueName, CXString& rcsData);
    bool SetRegString(LPCWSTR pszValueName, const CXString& krcsData);
    bool DeleteRegValue(LPCWSTR pszValueName);
    void Clear();

    DWORD m_dwSession;
    LONGLONG m_llTimeStamp;
    CXString m_csGroup;
    bool m_fHasGroup;
    HRESULT m_hr;
    DWORD m_dwCheck;
    std::unique_ptr<RegistryKey> m_poKey;
  };

  // Without a server every check fails (ADG_QUERY_FAILED, E_FAIL).
  explicit CActiveDirectoryGroup(CActiveDirectoryServer* pServer);
  virtual ~CActiveDirectoryGroup();

  // Names split at commas and semicolons, without domain prefix, outer blanks
  // and case; at most 256 are kept (the signature counts all). False when a
  // name was dropped, the list is null or the user's name cannot be read.
  BOOL SetGroupList(LPCWSTR pszGroupList);
  LONG IsLoggedInUserMember(bool fNested);
  LONG IsUserMember(LPCWSTR pszAccountName, bool fNested);
  // 1 or 0 from a record of this session, -1 or -2 from another, -3 for none.
  LONG CheckCachedMembershipStatusForLoggedInUser();

  HRESULT GetLastHresult() const { return m_hrLast; }
  DWORD GetLastQueryTime() const { return m_dwLastQueryTime; }
  LPCWSTR GetPtrToUserDistinguishedName() const;
  LPCWSTR GetPtrToMatchedGroup() const;
  LPCWSTR GetListSignature() const { return m_csListSignature.GetLpcwstr(); }
  LPCWSTR GetLoggedInUserName() const { return m_csUserName.GetLpcwstr(); }
  const std::vector<CXString>& GetGroupNames() const { return m_vGroupNames; }

  // ELF hashes (System V) of a wide text and of a number's signed decimal text.
  static DWORD HashString(LPCWSTR psz);
  static DWORD HashInt(LONG l);
  // The value escaped for an LDAP filter (RFC 4515).
  static CXString EscapeFilterValue(const CXString& krcsValue);

 private:
  struct DirectoryGroup {
    CXString csDistinguishedName;
    std::vector<BYTE> vSid;
  };

  LONG CheckMembership(LPCWSTR pszAccountName, bool fNested);
  LONG CheckMembershipInNestedGroups();
  bool QueryGroupSIDs();
  LONG IsGroupNameInList(LPCWSTR pszDistinguishedName);

  CActiveDirectoryServer* m_pServer;
  std::vector<CXString> m_vGroupNames;
  CXString m_csUserName;
  std::vector<DirectoryGroup> m_vGroups;
  CXString m_csListSignature;
  HRESULT m_hrLast;
  CXString m_csUserDistinguishedName;
  bool m_fHasUserDistinguishedName;
  CXString m_csMatchedGroup;
  bool m_fHasMatchedGroup;
  DWORD m_dwLastQueryTime;
};
